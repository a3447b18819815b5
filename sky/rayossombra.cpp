#include "sky/rayossombra.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/estadoinicial.h"
#include "foundations/formato.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablasnombres.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// The observing point of the scene and the longest cylinder.
constexpr double kQx = 10.0, kQy = 0.0, kQz = 8.0;
constexpr double kLargo = 18.0;

bool Elegida(const TOpcionesRayos& o, int k, int mes, int dia, int hora) {
    switch (o.Trazas) {
    case '1': return dia == 1 && (hora == 6 || hora == 9 || hora == 12 || hora == 15 || hora == 18);
    case '2': return hora == 12 && k % 15 == 0;
    case '3': return mes == 3 && dia == 21 && hora >= 6 && hora <= 18;
    case '4': return mes == 6 && dia == 21 && hora >= 6 && hora <= 18;
    case '5': return mes == o.MesCarta && dia == o.DiaCarta && hora >= 6 && hora <= 18;
    default: return true;
    }
}

// The shared chart options read horizontally and geocentrically while the
// guard lives: the track is the sky of the place (azimuth + 90 and altitude),
// whatever mode the page left; in ecliptic mode every dot would lie on the
// 0 degree line. Put back on every way out.
class EnCieloLocal {
public:
    EnCieloLocal() : opciones_(OpcionesCarta) {
        OpcionesCarta.Modo = ModoHorizontal;
        OpcionesCarta.Helio = 0;
    }
    ~EnCieloLocal() { OpcionesCarta = opciones_; }
    EnCieloLocal(const EnCieloLocal&) = delete;
    EnCieloLocal& operator=(const EnCieloLocal&) = delete;

private:
    TOpcionesCarta opciones_;
};

// One cylinder from the observing point along (x, y, z) for `largo`.
void Cilindro(EscritorTexto& e, bool fantasma, double radio, double tono, double x, double y, double z,
              double largo) {
    e.EscribirLinea(fantasma ? "C fanthome" : "C");
    e.EscribirLinea(" " + Fmt("%9.5f%9.5f%9.5f%9.5f%4.0f", kQx, kQy, kQz, radio, tono) + " 1 1 ");
    e.EscribirLinea(" " + Fmt("%9.5f%9.5f%9.5f", x, y, z) + "  0.0 " + Fmt("%9.2f%6.0f", largo, 0.0));
}

// The hue of a sample at an hour and minute (UT); odd hours are grey.
TColor ColorDeHora(int hora, int minuto) {
    const double tono = NormalizarGrados(15.0 * hora + minuto / 4.0 + 240.0);
    return hora % 2 == 0 ? ColorHsb(tono, 1, 1) : ColorHsb(tono, 0, 0.65);
}

void FuenteRayos(Lienzo& L, TColor color) {
    L.Font.Nombre = "Arial";
    L.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    L.Font.Color = ColorDeDispositivo(color);
    L.Font.Negrita = L.Font.Cursiva = L.Font.Subrayado = false;
    L.Font.Escapamiento = 0;
    L.Fondo = ModoFondo::Transparente;
}

// The width of `t` in the rays' letters as the 1000-pixel page measures
// it, grown on a larger page: in that page's own hinted letters the hour key
// and the caption after the place ran narrower and stood 15 pixels left of
// the scaled place.
int AnchoRayos(Lienzo& L, const std::string& t) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return L.TextWidth(t);
    const TFuente letra = L.Font;
    int w = 0;
    {
        ComoPaginaDeMil mil;
        L.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
        w = L.TextWidth(t);
    }
    L.Font = letra;
    return static_cast<int>(std::lround(w * f));
}

// Room round the frame for its labels: left for the altitudes, two rows
// over it (caption and hour key) and two under it (azimuths, axis names).
struct TMargenesRayos {
    int Izquierda = 0, Arriba = 0, Abajo = 0;
};
TMargenesRayos MargenesRayos(Lienzo& L, int ancho, int alto) {
    const int th = L.TextHeight("M"), hueco = std::max(2, th / 4);
    TMargenesRayos m{L.TextWidth("-90°"_cp) + 2 * hueco, 2 * th + 2 * hueco, 2 * th + 2 * hueco};
    // A cell too small for them keeps the whole cell for the frame.
    if (ancho < 6 * m.Izquierda || alto < 4 * (m.Arriba + m.Abajo)) m = {};
    return m;
}

// The first of the texts that fits in the width; empty when none does.
std::string QueCabe(Lienzo& L, int ancho, std::initializer_list<std::string> textos) {
    for (const std::string& t : textos)
        if (L.TextWidth(t) <= ancho) return t;
    return {};
}

// Altitude every 45 degrees at the left, azimuth every 90 under the frame
// with the cardinal points (x grows from the north through the west), and
// the axes' names under those.
void RotularMarcoRayos(Lienzo& L, const TMarcoRayos& m) {
    FuenteRayos(L, RGB(0, 0, 0));
    const int th = L.TextHeight("M"), hueco = std::max(2, th / 4);
    for (int b = -90; b <= 90; b += 45) {
        const std::string t = (b > 0 ? "+" : "") + std::to_string(b) + "°"_cp;
        const TPunto p = m.Punto(0, b);
        L.TextOut(p.x - hueco - L.TextWidth(t), std::clamp(p.y - th / 2, m.Punto(0, 90).y, m.Punto(0, -90).y - th), t);
    }
    static const char* const cardinales[] = {"N", "O", "S", "E", "N"};
    const int abajo = m.Punto(0, -90).y + hueco;
    int fin = m.X0 - th;
    for (int k = 0; k <= 4; ++k) {
        const std::string t = std::to_string(90 * k) + "° "_cp + cardinales[k];
        const TPunto p = m.Punto(90.0 * k, -90);
        const int x = std::clamp(p.x - L.TextWidth(t) / 2, m.X0, m.X0 + static_cast<int>(m.R) - L.TextWidth(t));
        if (x < fin + hueco) continue;
        L.TextOut(x, abajo, t);
        fin = x + L.TextWidth(t);
    }
    L.TextOut(m.X0, abajo + th,
              QueCabe(L, static_cast<int>(m.R),
                      {"altura (°) contra acimut (°, desde el norte hacia el oeste); 0° y 360° son el mismo acimut: "
                       "la curva que corta un borde sigue en el otro"_cp,
                       "altura (°) contra acimut (°, del norte al oeste); 0° = 360°: lo cortado sigue al otro lado"_cp,
                       "altura contra acimut (°); 0° = 360°"_cp}));
}

// The colour key of the hours over the frame: the even hours in their hues,
// the odd ones grey; thick dots every day of the year at the full hour, fine
// ones every 3 minutes on the first day of each month.
void DibujarClaveHoras(Lienzo& L, int x, int y, int derecha) {
    FuenteRayos(L, RGB(0, 0, 0));
    const int th = L.TextHeight("M"), lado = std::max(4, th * 2 / 3);
    auto anchoMuestra = [&](const std::string& t) { return lado + 2 + AnchoRayos(L, t + " "); };
    // Every even hour when they fit, else every fourth.
    int paso = 2;
    for (int p : {2, 4, 6}) {
        paso = p;
        int w = AnchoRayos(L, "hora UT: ") + anchoMuestra("impares");
        for (int h = 0; h < 24; h += p) w += anchoMuestra(std::to_string(h));
        if (x + w <= derecha) break;
    }
    L.TextOut(x, y, "hora UT:");
    x += AnchoRayos(L, "hora UT: ");
    const TBrocha brocha = L.Brush;
    L.Brush.Estilo = EstiloBrocha::Solida;
    auto muestra = [&](TColor color, const std::string& t) {
        if (x + anchoMuestra(t) > derecha) return;
        L.Brush.Color = ColorDeDispositivo(color);
        L.FillRect({x, y + (th - lado) / 2, x + lado, y + (th - lado) / 2 + lado});
        L.TextOut(x + lado + 2, y, t);
        x += anchoMuestra(t);
    };
    for (int h = 0; h < 24; h += paso) muestra(ColorDeHora(h, 0), std::to_string(h));
    muestra(ColorDeHora(1, 0), "impares");
    L.Brush = brocha;
    const std::string nota = "; gruesos: cada día a la hora; finos: día 1 de cada mes, cada 3 min"_cp;
    if (x + L.TextWidth(nota) <= derecha) L.TextOut(x, y, nota);
}

}  // namespace

TPunto TMarcoRayos::Punto(double a, double b) const {
    return {static_cast<int>(Round(R * a / 360.0)) + X0, Y0 - static_cast<int>(Round(S * b / 180.0))};
}

TMarcoRayos MarcoRayos(int x, int y, int ancho, int alto) {
    TMarcoRayos m;
    m.R = ancho;
    m.S = alto / 2.0;
    if (2.0 * alto >= ancho)
        m.S = ancho / 2.0;
    else
        m.R = alto;
    m.X0 = static_cast<int>(Round((ancho - m.R) / 2.0 + x));
    m.Y0 = static_cast<int>(Round((alto - m.S) / 2.0 + y + m.S / 2.0));
    return m;
}

std::vector<std::string> LineasModeloObservatorio(std::string_view texto) {
    std::vector<std::string> r;
    for (std::string l : DividirLineas(texto)) {
        if (l.size() > 120) l.resize(120);
        if (l.find("fin") != std::string::npos) break;
        r.push_back(std::move(l));
    }
    return r;
}

void EscribirRayoSolar(EscritorTexto& escena, EscritorTexto& muestras, const TOpcionesRayos& o, int k, int mes,
                       int dia, int hora, int minuto, double a, double b, double tono) {
    TVector3 D;
    EsfericasACartesianas(D, a, b, 1.0);
    muestras.EscribirLinea(Fmt("%3d%3d%3d%3d%7.2f%7.2f%9.5f%9.5f%9.5f", mes, dia, hora, minuto, a, b, double(D.x),
                             double(D.y), double(D.z)));
    if (!Elegida(o, k, mes, dia, hora)) return;
    if (o.Trazas == '2') tono = k / 365.0 * 360.0;
    if (o.Incidentes) Cilindro(escena, o.FantasmaIncidente, 0.1, tono, D.x, D.y, D.z, kLargo);
    // The ray continued past the observing point, down to the ground z = 0.
    const double ex = D.x, ey = -D.y, ez = -D.z;
    double largo = kLargo;
    if (ez != 0.0) {
        largo = std::fabs(8.0 * std::sqrt(ex * ex + ey * ey + ez * ez) / ez);
        if (largo > kLargo) largo = kLargo;
    }
    Cilindro(escena, o.FantasmaSombra, o.Incidentes ? 0.2 : 0.1, tono, ex, ey, ez, largo);
}

void DibujarRayosSombra(int x, int y, int ancho, TDispositivo& dispositivo, TCarta& carta, int alto) {
    if (!dispositivo.Lienzo) return;
    Lienzo& L = *dispositivo.Lienzo;
    const std::string letra(1, DominiosArmonicos.empty() ? 'e' : DominiosArmonicos[0]);
    const bool rayos = !BuscarParametro("noray");
    TOpcionesRayos o;
    o.Incidentes = BuscarParametro("incidentes");
    o.FantasmaIncidente = BuscarParametro("nosombrai");
    o.FantasmaSombra = BuscarParametro("nosombrar");
    const std::string trazas = LeerParametroTexto("trazas=", "5");
    o.Trazas = trazas.empty() ? '5' : trazas[0];

    const fs::path carpeta = CarpetaTrabajo();
    EscritorTexto escena(carpeta / "vosk.ryt"), muestras(carpeta / "vosk.zil");
    if (rayos) {
        std::string modelo;
        if (!LeerArchivo(BuscarArchivo(carpeta, "observat.ryt"), modelo))
            throw std::runtime_error("No se puede leer el modelo del observatorio \"observat.ryt\"");
        for (const std::string& l : LineasModeloObservatorio(modelo)) escena.EscribirLinea(l);
    }

    std::int32_t anio, mes, dia, hh, mm, ss;
    double zona;
    carta.ObtenerFecha(anio, mes, dia, hh, mm, ss, zona);
    o.MesCarta = mes;
    o.DiaCarta = dia;

    // The frame sits inside the cell by the largest dot's radius, so that a dot
    // at azimuth 0 or 360 or on a limb of the frame stays in the cell.
    const int radioGrande = DecimasMmAPixeles(4), radioPequeno = DecimasMmAPixeles(2);
    const int borde = std::clamp(radioGrande, 0, std::max(0, std::min(ancho, alto) / 4));
    FuenteRayos(L, RGB(0, 128, 0));
    const TMargenesRayos margen = MargenesRayos(L, ancho - 2 * borde, alto - 2 * borde);
    const TMarcoRayos m = MarcoRayos(x + borde + margen.Izquierda, y + borde + margen.Arriba,
                                     ancho - 2 * borde - margen.Izquierda,
                                     alto - 2 * borde - margen.Arriba - margen.Abajo);
    L.Pen.Ancho = DecimasMmAPixeles(2);
    L.Pen.Estilo = EstiloPluma::Solida;
    L.Pen.Color = ColorDeDispositivo(ColorHsb(240, 1, 1));
    auto linea = [&](double a1, double b1, double a2, double b2) {
        const TPunto p = m.Punto(a1, b1), q = m.Punto(a2, b2);
        L.MoveTo(p.x, p.y);
        L.LineTo(q.x, q.y);
    };
    for (int a = 0; a <= 360; a += 90) linea(a, -90, a, 90);
    for (int a = 0; a <= 360; a += 5) {
        const int u = a % 10 == 0 ? 4 : 2;
        linea(a, u, a, -u);
    }
    for (int b = -90; b <= 90; b += 45) linea(0, b, 360, b);

    FuenteRayos(L, RGB(0, 128, 0));
    // Two lines above the frame, or at the cell's top when the frame leaves no room.
    const int arribaTitulo = m.Y0 - static_cast<int>(Round(m.S / 2.0)) - 2 * L.TextHeight("M");
    const std::string lugar = Fmt("Lat%7.2f   Lon%7.2f", carta.Latitud, carta.Longitud);
    L.TextOut(m.X0, std::max(y, arribaTitulo), lugar);
    if (margen.Arriba > 0) {
        // What the dots are, after the place; then the hour key and the frame's labels.
        const std::string cuerpo = Recortar(NombreCuerpoDeLetra(letra[0]));
        const std::string nombre = cuerpo.empty() ? letra : cuerpo, anioTexto = std::to_string(anio);
        const int xTitulo = m.X0 + AnchoRayos(L, lugar + "   ");
        L.TextOut(xTitulo, std::max(y, arribaTitulo),
                  QueCabe(L, x + ancho - xTitulo,
                          {nombre + ": posición en el cielo del lugar a cada hora de cada día de "_cp + anioTexto,
                           nombre + ", cada hora de " + anioTexto}));
        DibujarClaveHoras(L, m.X0, std::max(y, arribaTitulo) + L.TextHeight("M"), x + ancho);
        RotularMarcoRayos(L, m);
    }

    const double base = FechaANumeroDia(anio, 1, 1, 1, 0, 0);
    const EnCieloLocal horizontal;
    auto muestra = [&](bool escribir, int k, std::int32_t a, std::int32_t me, std::int32_t d, int hora, int minuto,
                       int radio) {
        carta.FijarFechaNumeros(a, me, d, hora, minuto, 0, 0.0);
        double B, distancia;
        const double Lon = PosicionDeTexto(carta, letra, B, distancia);
        const double az = NormalizarGrados(90.0 - Lon);
        const double tono = NormalizarGrados(15.0 * hora + minuto / 4.0 + 240.0);
        const TColor c = ColorDeDispositivo(ColorDeHora(hora, minuto));
        const TPunto p = m.Punto(az, B);
        DibujarElipseLlena(L, p.x, p.y, radio, radio, c, c, 1);
        if (escribir && rayos) EscribirRayoSolar(escena, muestras, o, k, me, d, hora, minuto, az, B, tono);
    };
    for (int pasada = 1; pasada <= 2; ++pasada) {
        for (int k = 0; k < 365; ++k) {
            carta.FijarFecha(base + k);
            std::int32_t a, me, d;
            carta.ObtenerFecha(a, me, d, hh, mm, ss, zona);
            if (pasada == 2 && d != 1) continue;
            for (int hora = 0; hora < 24; ++hora) {
                if (pasada == 2 && hora % 2 == 0) {
                    for (int minuto = 0; minuto < 60; minuto += 3)
                        muestra(false, k, a, me, d, hora, minuto, radioPequeno);
                } else {
                    muestra(pasada == 1, k, a, me, d, hora, 0, radioGrande);
                }
            }
        }
    }
    if (rayos) {
        escena.EscribirLinea("fin");
        const bool okEscena = escena.Cerrar();
        const bool okMuestras = muestras.Cerrar();
        if (!okEscena || !okMuestras) throw std::runtime_error("No se pueden escribir \"vosk.ryt\" y \"vosk.zil\"");
    }
}
