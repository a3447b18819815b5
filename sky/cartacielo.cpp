#include "sky/cartacielo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "chartdrawing/listapuntos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/recorte.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "sky/catalogoestelar.h"
#include "sky/trayectorias.h"
#include "sky/letralegible.h"

TEstadoCartaCielo EstadoCartaCielo;

namespace {

constexpr TColor kNegro = 0;
constexpr TColor kGris = RGB(128, 128, 128);

int ACoordenada(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1e9, 1e9)));
}

bool EnPagina(const TPunto& p, int ancho, int alto) { return p.x >= 0 && p.x <= ancho && p.y >= 0 && p.y <= alto; }

// Diameter in pixels of the disc of a star of that magnitude.
int DiametroDisco(double magnitud, int ppi) {
    const auto& e = EstadoCartaCielo;
    const double c = std::fabs(e.RangoAR) > 10.0 ? 80.0 / std::fabs(e.RangoAR) : 8.0;
    const double bruto = c * 1.5 * e.Zoom * (11.0 - magnitud) * ppi / 300.0;
    return static_cast<int>(std::isfinite(bruto) ? std::clamp<long long>(Round(bruto), 0, 100000) : 0);
}

// A text beside a mark of half-width r at p, vertically centred on it: on the
// preferred side when it fits on the sheet, else on the other; left out when
// it fits on neither or would cover another text. Right: " Name" after the
// mark; left: "Name" a blank before it.
void RotuloJunto(Lienzo& l, const TPunto& p, int r, const std::string& texto, bool derechaPrimero) {
    const std::string limpio = Recortar(texto);
    if (limpio.empty()) return;
    const std::string derecho = " " + limpio, izquierdo = limpio + " ";
    const int alto = l.TextHeight(limpio);
    const int y = std::clamp(p.y - alto / 2, 0, std::max(0, EstadoCartaCielo.Alto - alto));
    const int xd = p.x + r + 1, xi = p.x - r - 1 - l.TextWidth(izquierdo);
    const TRect derecha{xd, y, xd + l.TextWidth(derecho), y + alto};
    const TRect izquierda{xi, y, xi + l.TextWidth(izquierdo), y + alto};
    // A star listed twice in the model: its label is on the sheet already.
    const auto& ocupados = EstadoCartaCielo.Ocupados;
    for (const TRect& c : {derecha, izquierda})
        if (std::find(ocupados.begin(), ocupados.end(), c) != ocupados.end()) return;
    if (derechaPrimero && LibreEnCarta(derecha, true))
        l.TextOut(xd, y, derecho);
    else if (LibreEnCarta(izquierda, true))
        l.TextOut(xi, y, limpio);
    else if (!derechaPrimero && LibreEnCarta(derecha, true))
        l.TextOut(xd, y, derecho);
}

std::string Numero72(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.2f", v);
    return buf;
}

// The shared values the chart changes, put back however it ends: chart
// options, obliquity and the point-selection list.
class GuardaCarta {
public:
    GuardaCarta()
        : opciones_(OpcionesCarta), oblicuidad_(OblicuidadVigente), lista_(ListaSeleccionPuntos),
          cuenta_(NumPuntosSeleccion) {}
    ~GuardaCarta() {
        OpcionesCarta = opciones_;
        OblicuidadVigente = oblicuidad_;
        ListaSeleccionPuntos = lista_;
        NumPuntosSeleccion = cuenta_;
    }
    GuardaCarta(const GuardaCarta&) = delete;
    GuardaCarta& operator=(const GuardaCarta&) = delete;

private:
    TOpcionesCarta opciones_;
    double oblicuidad_;
    std::array<TCodigoPunto, MaxPuntosSeleccion + 1> lista_;
    int cuenta_;
};

// The point-selection list written out, one code a line (none when empty).
void GuardarListaPuntos() {
    EscritorTexto escritor(CarpetaTrabajo() / ArchivoListaPuntosCarta);
    const int n = std::clamp(NumPuntosSeleccion, 0, MaxPuntosSeleccion);
    for (int i = 1; i <= n; ++i) escritor.EscribirLinea(ListaSeleccionPuntos[static_cast<std::size_t>(i)]);
    if (!escritor.CerrarSinDejarVacio())
        throw std::runtime_error(std::string("No se pudo escribir la lista de puntos \"") + ArchivoListaPuntosCarta +
                                 "\".");
}

// A segment of the ecliptic grid from (l1, b1) to (l2, b2), ecliptic
// degrees, under the shared obliquity; skipped when its ends lie far apart
// on the page (it crosses the wrap of right ascension).
void SegmentoEcliptico(Lienzo& l, double l1, double b1, double l2, double b2) {
    double a1 = 0, d1 = 0, a2 = 0, d2 = 0;
    EclipticasAEcuatoriales(a1, d1, l1, b1);
    EclipticasAEcuatoriales(a2, d2, l2, b2);
    const TPunto p = ProyectarCarta(a1, d1), q = ProyectarCarta(a2, d2);
    const auto& e = EstadoCartaCielo;
    const long long limite = (static_cast<long long>(e.Ancho) + e.Alto) / 4;
    if (std::llabs(static_cast<long long>(q.x) - p.x) + std::llabs(static_cast<long long>(q.y) - p.y) >= limite)
        return;
    LineaEnCarta(l, p, q);
}

// The kind colours of a deep-sky object: fill, outline, text.
void ColoresDeTipo(char tipo, TColor& relleno, TColor& borde, TColor& texto) {
    double tono = 270;
    switch (tipo) {
        case 'C':
            relleno = ColorHsb(180, 0.2, 0.8);
            borde = ColorHsb(30, 1, 1);
            texto = ColorHsb(15, 1, 1);
            return;
        case 'D':
            relleno = ColorHsb(0, 0, 0.85);
            borde = ColorHsb(0, 0, 0.8);
            texto = ColorHsb(180, 0, 0.4);
            return;
        case 'K':
            relleno = ColorHsb(230, 0.2, 1);
            borde = ColorHsb(230, 1, 0.9);
            texto = ColorHsb(230, 1, 0.9);
            return;
        case 'N':
            relleno = ColorHsb(180, 0.2, 0.8);
            borde = ColorHsb(180, 1, 1);
            texto = ColorHsb(180, 1, 1);
            return;
        case 'B': tono = 130; break;
        case 'G': tono = 230; break;
        case 'O': tono = 30; break;
        case 'P': tono = 330; break;
        default: break;
    }
    borde = ColorHsb(tono, 1, 1);
    relleno = ColorHsb(tono, 0.4, 1);
    texto = OscurecerColor(borde, 255);
}

// The smallest overlay letters that can still be read on the screen.
constexpr int kAlturaLegible = 8;

// Height in pixels of the overlay letters for a letter size on a page, at
// least the readable height.
int AlturaLetraCatalogos(double tamanoLetra, int ancho, int alto) {
    const double h = tamanoLetra * ancho / 640.0 * 0.7 * 1.375 * 6.0 / 7.0;
    if (!std::isfinite(h)) return kAlturaLegible;
    return static_cast<int>(std::clamp<long long>(Round(std::fabs(h)), kAlturaLegible, std::max(kAlturaLegible, alto)));
}

void FuenteCatalogos(Lienzo& l, int altura) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Cursiva = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(kNegro);
    l.Font.FijarHeight(-altura);
    l.Fondo = ModoFondo::Transparente;
}

// The label of a named star of the model: its name, else designation and
// constellation, else the constellation; each after a blank.
std::string EtiquetaEstrella(const TEstrellaFija& f) {
    const std::string nombre = Recortar(f.Nombre);
    if (!nombre.empty()) return " " + nombre;
    const std::string constelacion = MayusculasSinAcentos(Recortar(f.Constelacion));
    const std::string designacion = Recortar(f.Designacion);
    if (!designacion.empty()) return " " + PasarAMinusculas(designacion) + " " + constelacion;
    return " " + constelacion;
}

}  // namespace

void ReiniciarEstadoCartaCielo() { EstadoCartaCielo = TEstadoCartaCielo{}; }

void FijarAperturaCartaCielo(double apertura) { EstadoCartaCielo.Apertura = apertura; }

double DiferenciaAngularCarta(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (std::isnan(d)) return 0.0;
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d > 180.0 ? d - 360.0 : d;
}

TPunto ProyectarCarta(double ascension, double declinacion) {
    const auto& e = EstadoCartaCielo;
    const double d = DiferenciaAngularCarta(e.AR0, ascension);
    const double x = (1.0 - d / e.RangoAR) * (e.Ancho - 60);
    const double y = (1.0 - (declinacion - e.D0) / e.RangoDec) * (e.Alto - 60);
    return {ACoordenada(x) + 10, ACoordenada(y) + 10};
}

bool CabeEnCarta(int x1, int y1, int x2, int y2) {
    const auto& e = EstadoCartaCielo;
    return x1 >= 0 && y1 >= 0 && x2 <= e.Ancho && y2 <= e.Alto;
}

bool LibreEnCarta(const TRect& c, bool ocupar) {
    auto& e = EstadoCartaCielo;
    if (!CabeEnCarta(c.Left, c.Top, c.Right, c.Bottom)) return false;
    for (const TRect& o : e.Ocupados)
        if (c.Left < o.Right && o.Left < c.Right && c.Top < o.Bottom && o.Top < c.Bottom) return false;
    if (ocupar) e.Ocupados.push_back(c);
    return true;
}

void LineaEnCarta(Lienzo& l, const TPunto& p, const TPunto& q) {
    const auto& e = EstadoCartaCielo;
    double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y;
    if (!RecortarSegmento(x1, y1, x2, y2, 0.0, 0.0, e.Ancho, e.Alto)) return;
    l.MoveTo(ACoordenada(x1), ACoordenada(y1));
    l.LineTo(ACoordenada(x2), ACoordenada(y2));
}

bool DiscoEnCarta(const TPunto& p, double magnitud, int ppi) {
    const int d = DiametroDisco(magnitud, ppi);
    if (d == 0) return EnPagina(p, EstadoCartaCielo.Ancho - 1, EstadoCartaCielo.Alto - 1);
    const int r = (d + 1) / 2;
    return CabeEnCarta(p.x - r, p.y - r, p.x - r + d, p.y - r + d);
}

// ---- The sheet ----------------------------------------------------------------------------------

namespace {

struct TPreguntaCarta {
    const char* Clave;
    const char* Etiqueta;
};
// Labels padded to 29 characters, as the sheet file keeps them. The two
// faintest magnitudes, of stars and of deep-sky objects, say which is which.
const TPreguntaCarta PreguntasCarta[16] = {
    {"1", "Apertura del Telescopio      "},
    {"2", "A. R. del centro             "},
    {"3", "Declinación del centro       "_cp},
    {"4", "Rango de Ascensión Recta     "_cp},
    {"5", "Rango de Declinación         "_cp},
    {"6", "Máxima magnitud que se rotula (estrellas)"_cp},
    {"7", "Tamaño de letra              "_cp},
    {"8", "Cálculos de Precisión (s/n)  "_cp},
    {"9", "Coord. para Presentación     "_cp},
    {"10", "Fecha inicial                "},
    {"11", "Incremento en días           "_cp},
    {"12", "Número de Cálculos           "_cp},
    {"13", "Puntos que se calculan       "},
    {"14", "Objetos de Cielo Profundo    "},
    {"15", "Máxima magnitud que se rotula (cielo profundo)"_cp},
    {"16", "Zoom sobre discos estelares  "},
};

// The answer of key n. The key is looked for right after the ";" in every
// line, so that "6" never takes the answer of "16".
bool BuscarRespuesta(int n, std::string& valor) {
    valor.clear();
    if (!HojaParametros) return false;
    for (const std::string& buscado : {"; " + std::to_string(n) + "=", ";" + std::to_string(n) + "="})
        for (const auto& linea : *HojaParametros) {
            const std::size_t p = linea.find(buscado);
            if (p == std::string::npos) continue;
            valor = linea.substr(p + buscado.size());
            return true;
        }
    return false;
}

std::string Respuesta(int n) {
    std::string valor;
    BuscarRespuesta(n, valor);
    return Recortar(valor);
}

bool EmpiezaCon(const std::string& t, const char* caracteres) {
    return !t.empty() && std::string(caracteres).find(t[0]) != std::string::npos;
}

// What each numeric answer takes, named as the sheet names it. The ranges
// are those a chart can be drawn from: a range of 0 would divide by zero, a
// letter size past 72 fills the page with one glyph.
TCampoNumerico CampoCarta(int n) {
    const char* e = PreguntasCarta[n - 1].Etiqueta;
    switch (n) {
        case 1: return {e, 0.0, 360.0};
        case 2: return {e, -360.0, 360.0};
        case 3: return {e, -90.0, 90.0};
        case 4: return {e, 0.001, 360.0};
        case 5: return {e, 0.001, 180.0};
        case 6: return {e, -30.0, 30.0};
        case 7: return {e, 1.0, 72.0};
        case 11: return {e, -36525.0, 36525.0};
        case 12: return {e, 1.0, double(LimiteTrayectoriasPosiciones), true};
        case 15: return {e, -30.0, 30.0};
        default: return {e, 0.0, 100.0};  // 16, the zoom
    }
}

// Answer n read against its range; `vacio` for an empty answer.
double NumeroCarta(int n, double vacio) { return LeerCampoNumerico(Respuesta(n), CampoCarta(n), &vacio); }

}  // namespace

std::string MensajeObjetoNoHallado(const std::string& respuesta) {
    // Named first: clang 14 crashes on these literals inside an initializer.
    const std::string vacio = "está vacío"_cp;
    const std::string escriba =
        ": escriba la ascensión recta del centro en grados (entre -360 y 360) o el nombre de un objeto de "_cp;
    const std::string campo = "\"" + Recortar(PreguntasCarta[1].Etiqueta) + "\" ";
    const std::string toma = escriba + ArchivoCieloProfundo + ".";
    const std::string r = Recortar(respuesta);
    if (r.empty()) return campo + vacio + toma;
    return campo + "vale \"" + CortarTexto(r, 40) + "\", que no es un objeto de " + ArchivoCieloProfundo + toma;
}

void PrepararHojaCarta(const TValoresCarta& v, double apertura, double zoom, bool cargar) {
    if (cargar || !HojaParametros) CargarHojaParametros(ArchivoHojaCarta);
    const bool ar = v.CentroAR >= 0.0 && v.CentroAR <= 360.0;
    const bool dec = v.CentroDec >= -90.0 && v.CentroDec <= 90.0;
    const std::string defectos[16] = {
        apertura > 0.0 ? Numero72(apertura) : "",
        ar ? Numero72(v.CentroAR) : "",
        dec ? Numero72(v.CentroDec) : "",
        v.RangoAR > 0.0 ? Numero72(v.RangoAR) : "",
        v.RangoDec > 0.0 ? Numero72(v.RangoDec) : "",
        v.MagnitudRotulo > 1.0 ? Numero72(v.MagnitudRotulo) : "",
        v.TamanoLetra > 2.0 ? Numero72(v.TamanoLetra) : "",
        "", "", "", "", "", "", "", "",
        Numero72(zoom),
    };
    // What the chart takes when an answer is left empty, offered where the
    // sheet holds none: the sheet opens with values it can draw from (an
    // empty aperture would frame Pegasus, an empty centre name no object).
    const std::string documentados[16] = {
        Numero72(40.0), Numero72(180.0), Numero72(0.0), Numero72(40.0), "", Numero72(8.0), Numero72(6.0),
        "", "", "", "", "", "", "", "", "",
    };
    for (int i = 0; i < 16; ++i) {
        const TPreguntaCarta& p = PreguntasCarta[i];
        std::string valor;
        if (!defectos[i].empty())
            AnadirPreguntaHoja(p.Etiqueta, p.Clave, defectos[i]);
        else if (!BuscarRespuesta(i + 1, valor))
            // Without a row the answer could not be typed at all.
            HojaParametros->push_back(" " + Recortar(p.Etiqueta) + "; " + p.Clave + "=" + documentados[i]);
        else if (Recortar(valor).empty() && !documentados[i].empty())
            AnadirPreguntaHoja(p.Etiqueta, p.Clave, documentados[i]);
        else
            // A sheet saved before may name the row otherwise (rows 6 and 15 once
            // shared one caption): the row gets its caption, the answer stays.
            CambiarEnListaParametros(*HojaParametros, p.Etiqueta, p.Clave, valor);
    }
}

ResultadoHojaCarta LeerHojaCarta(TValoresCarta& v, TRespuestasCarta& r, double zoomAnterior, int ancho, int alto) {
    const std::string r1 = Respuesta(1), r2 = Respuesta(2);
    r.Encuadrar = !EmpiezaCon(r1, "+-0123456789");
    r.Apertura = r.Encuadrar ? 40.0 : NumeroCarta(1, 40.0);
    if (EmpiezaCon(r2, "01234567890-+")) {
        v.CentroAR = NumeroCarta(2, 180.0);
        v.CentroDec = NumeroCarta(3, 0.0);
    } else {
        double a = 0, d = 0;
        std::string ta, td;
        if (!BuscarEnCatalogo(ArchivoCieloProfundo, r2, a, ta, td, d)) return ResultadoHojaCarta::ObjetoNoHallado;
        v.CentroAR = a;
        v.CentroDec = d;
    }
    v.RangoAR = NumeroCarta(4, 40.0);
    const double proporcion = ancho > 0 && alto > 0 ? static_cast<double>(alto) / ancho : 1.0;
    v.RangoDec = NumeroCarta(5, v.RangoAR * proporcion);

    v.MagnitudRotulo = NumeroCarta(6, 8.0);
    r.LimiteCieloProfundo = v.MagnitudRotulo + 1.0;
    r.Zoom = NumeroCarta(16, zoomAnterior);
    v.TamanoLetra = NumeroCarta(7, 6.0);
    // Step and count are read by the tracks; a count past its range must not
    // become the default there.
    NumeroCarta(11, 1.0);
    NumeroCarta(12, 15.0);
    r.Precision = CortarTexto(Respuesta(8), 24);
    r.Coordenadas = CortarTexto(Respuesta(9), 24);
    r.FechaInicial = CortarTexto(Respuesta(10), 24);
    r.Incremento = CortarTexto(Respuesta(11), 24);
    r.NumeroCalculos = CortarTexto(Respuesta(12), 24);
    r.Puntos = CortarTexto(Respuesta(13), 24);
    r.SeleccionCieloProfundo = CortarTexto(Respuesta(14), 19);
    r.LimiteCieloProfundo = NumeroCarta(15, r.LimiteCieloProfundo);

    r.ListaConstelaciones = r.Encuadrar ? r1 : std::string();
    return r.Encuadrar ? ResultadoHojaCarta::Encuadrar : ResultadoHojaCarta::Dibujar;
}

// ---- Framing ----------------------------------------------------------------------------------

std::string LimpiarListaConstelaciones(const std::string& lista) {
    std::string t;
    for (char c : lista)
        if (c != ' ') t += c;
    const std::size_t i = t.find_first_not_of(',');
    t = i == std::string::npos ? std::string() : t.substr(i);
    t = "," + t + ",";
    for (std::size_t p; (p = t.find(",,")) != std::string::npos;) t.erase(p, 1);
    t = CortarTexto(t, 255);
    // A cut through an item drops that item, so that the list still ends in a comma.
    if (t.back() != ',') t.erase(t.rfind(',') + 1);
    return t.size() < 5 ? std::string(",Peg,") : t;
}

bool EncuadrarConstelaciones(const std::string& lista, TValoresCarta& v, double& apertura) {
    if (!AbrirCatalogoEstelar("", "yalestar.nov")) return false;
    bool primera = true;
    double esquinaA = 0, esquinaD = 0, rangoA = 0, rangoD = 0;
    TEstrellaYale e;
    while (LeerRegistroYale(e)) {
        if (!EnListaComas(e.Constelacion, lista)) continue;
        if (primera) {
            primera = false;
            esquinaA = e.AscensionRecta;
            esquinaD = e.Declinacion;
            continue;
        }
        if (e.Declinacion < esquinaD) {
            rangoD += esquinaD - e.Declinacion;
            esquinaD = e.Declinacion;
        } else if (e.Declinacion > esquinaD + rangoD) {
            rangoD = e.Declinacion - esquinaD;
        }
        const double d = DiferenciaAngularCarta(esquinaA, e.AscensionRecta);
        if (d > rangoA) {
            rangoA = d;
        } else if (d < 0) {
            esquinaA = NormalizarGrados(esquinaA + d);
            rangoA -= d;
        }
    }
    CerrarCatalogoEstelar(false);
    if (primera) return false;
    // The middle of the box becomes the centre; the widening then leaves a
    // margin on both sides.
    v.CentroAR = NormalizarGrados(esquinaA + rangoA / 2.0);
    v.CentroDec = esquinaD + rangoD / 2.0;
    v.RangoAR = rangoA < 240.0 ? rangoA * 1.2 : rangoA;
    v.RangoDec = rangoD;
    apertura = static_cast<double>(Round(std::max(v.RangoAR, v.RangoDec)));
    return true;
}

// ---- The grid -------------------------------------------------------------------------------------

static void RotularRejillaEcliptica(Lienzo& l, long long desde, long long ultimo);

void DibujarRejillaCarta(TDispositivo& dispositivo) {
    Lienzo& l = *dispositivo.Lienzo;
    auto& e = EstadoCartaCielo;
    const int W = e.Ancho, H = e.Alto;
    const TColor gris = ColorDeDispositivo(ColorHsb(0, 0, 0.4));
    const TColor grisOscuro = ColorDeDispositivo(ColorHsb(0, 0, 0.2));
    const TColor ecliptica = ColorDeDispositivo(ColorHsb(180, 0.7, 1));
    const bool fino = dispositivo.PuntosPulgadaX > 250;
    const int grueso = dispositivo.EsImpresora && dispositivo.PuntosPulgadaX >= 240 ? 5 : 3;
    const TPluma pluma = l.Pen;
    const TFuente fuente = l.Font;
    const ModoFondo fondo = l.Fondo;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 1;
    l.Font.Nombre = "Arial";
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(std::clamp<std::int64_t>(EscalarAPixeles(8), 1, 288)));
    l.Font.Color = gris;
    l.Fondo = ModoFondo::Transparente;

    if (OpcionesCarta.Modo == ModoAscensionRecta) {
        const bool detalle = e.RangoAR <= 30.0;
        const int finLinea = W - l.TextWidth("-90°"_cp) - 2;
        for (int dec = -90; dec <= 95; dec += 5) {
            if (dec % 10 != 0 && !detalle) continue;
            const int y = ProyectarCarta(e.AR0, dec).y;
            if (y < 0 || y > H) continue;
            l.Pen.Ancho = dec == 0 ? grueso : 1;
            l.Pen.Color = dec == 0 ? gris : grisOscuro;
            l.MoveTo(0, y);
            l.LineTo(finLinea, y);
            const std::string rotulo = std::to_string(dec) + "° "_cp;
            const int alto = l.TextHeight(rotulo);
            const int yr = std::clamp(y - alto / 2, 0, std::max(0, H - alto));
            l.TextOut(finLinea + 1, yr, rotulo);
            e.Ocupados.push_back({finLinea + 1, yr, finLinea + 1 + l.TextWidth(rotulo), yr + alto});
        }
        l.Pen.Ancho = 1;
        l.Pen.Color = grisOscuro;
        const int finHora = H - l.TextHeight("24h") - 2;
        for (int cuarto = 0; cuarto < 96; ++cuarto) {
            const int minutos = (cuarto % 4) * 15;
            if (minutos != 0 && !detalle) continue;
            const double ar = cuarto * 3.75;
            const double d = DiferenciaAngularCarta(e.AR0, ar);
            if (d < 0.0 || d > e.RangoAR) continue;
            const int x = ProyectarCarta(ar, e.D0).x;
            l.MoveTo(x, 0);
            l.LineTo(x, finHora);
            const std::string hora = std::to_string(cuarto / 4);
            const std::string rotulo = minutos == 0 ? hora + "h" : hora + ":" + std::to_string(minutos) + "'";
            const int ancho = l.TextWidth(rotulo);
            const int xr = std::clamp(x - ancho / 2, 0, std::max(0, W - ancho));
            l.TextOut(xr, finHora + 1, rotulo);
            e.Ocupados.push_back({xr, finHora + 1, xr + ancho, finHora + 1 + l.TextHeight(rotulo)});
        }
    }

    // The ecliptic grid, segment by segment.
    l.Pen.Color = ecliptica;
    const long long desde = Round(e.AR0 - 15.0), hasta = Round(e.AR0 + e.RangoAR + 15.0);
    // A field wider than the whole sky needs its degrees only once around.
    const long long ultimo = std::min(hasta, desde + 400);
    for (long long f = desde; f <= ultimo; ++f) {
        l.Pen.Ancho = grueso;
        SegmentoEcliptico(l, f - 0.5, 0.0, f + 0.5, 0.0);
    }
    const int n = fino ? 10 : 2, s = fino ? 1 : 5;
    for (int k = 1; k <= n; ++k)
        for (int signo : {1, -1})
            for (long long f = desde; f <= ultimo; ++f) {
                const bool marcado = s == 1 && (k * s) % 5 == 0 && f % 5 == 0;
                l.Pen.Ancho = marcado ? grueso : 1;
                const double b = signo * k * s;
                SegmentoEcliptico(l, f - 0.5, b, f + 0.5, b);
            }
    const int m = fino ? 29 : 5, t = fino ? 1 : 5;
    for (int borde = 0; borde <= 360; borde += 30) {
        double ar = 0, dec = 0;
        EclipticasAEcuatoriales(ar, dec, borde, 0.0);
        const double d = DiferenciaAngularCarta(e.AR0, ar);
        if (d < -30.0 || d > e.RangoAR + 30.0) continue;
        l.Pen.Ancho = grueso;
        for (int paso = -10; paso <= 10; ++paso) SegmentoEcliptico(l, borde, paso - 0.5, borde, paso + 0.5);
        for (int j = 1; j <= m; ++j) {
            const double lon = borde + j * t;
            for (int paso = -10; paso <= 10; ++paso) {
                const bool marcado = t == 1 && (j * t) % 5 == 0 && paso % 5 == 0;
                l.Pen.Ancho = marcado ? grueso : 1;
                SegmentoEcliptico(l, lon, paso - 0.5, lon, paso + 0.5);
            }
        }
    }
    if (OpcionesCarta.Modo != ModoAscensionRecta) RotularRejillaEcliptica(l, desde, ultimo);
    l.Pen = pluma;
    l.Font = fuente;
    l.Fondo = fondo;
}

// Without the equatorial grid the ecliptic one is the sheet's only scale: its
// latitudes are written where their lines leave the sheet on the right, its
// longitudes (every 5 degrees) under the lines' lower ends.
static void RotularRejillaEcliptica(Lienzo& l, long long desde, long long ultimo) {
    auto& e = EstadoCartaCielo;
    const int W = e.Ancho, H = e.Alto;
    l.Font.FijarSize(PuntosLegibles(l, l.Font.Size));
    l.Font.Color = ColorDeDispositivo(ColorHsb(180, 1, 0.45));
    const int alto = l.TextHeight("M");
    auto punto = [](double lon, double lat) {
        double ar = 0, dec = 0;
        EclipticasAEcuatoriales(ar, dec, lon, lat);
        return ProyectarCarta(ar, dec);
    };
    auto dentro = [&](const TPunto& p, int w) { return p.x >= 0 && p.x + w <= W && p.y >= 0 && p.y + alto <= H; };
    auto poner = [&](int x, int y, const std::string& t) {
        const TRect r{x, y, x + l.TextWidth(t), y + alto};
        for (const TRect& o : e.Ocupados)
            if (r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom) return;
        l.TextOut(x, y, t);
        e.Ocupados.push_back(r);
    };
    for (int b = -10; b <= 10; b += 5) {
        const std::string t = (b > 0 ? "+" : "") + std::to_string(b) + "\xBA lat.";
        const int w = l.TextWidth(t);
        TPunto mejor{-1, -1};
        for (long long f = desde; f <= ultimo; ++f) {
            const TPunto p = punto(static_cast<double>(f), b);
            if (p.x >= 0 && p.x <= W && p.y >= alto && p.y <= H && p.x > mejor.x) mejor = p;
        }
        if (mejor.x >= 0) poner(std::max(0, std::min(mejor.x, W) - w - 2), mejor.y - alto, t);
    }
    for (long long f = (desde / 5) * 5; f <= ultimo; f += 5) {
        const double lon = NormalizarGrados(static_cast<double>(f));
        const std::string t = std::to_string(static_cast<long long>(Round(lon))) + "\xBA";
        const int w = l.TextWidth(t);
        for (const int b : {-10, 10}) {
            const TPunto p = punto(lon, b);
            const TPunto q{p.x - w / 2, b < 0 ? p.y + 2 : p.y - alto - 2};
            if (!dentro(q, w)) continue;
            poner(q.x, q.y, t);
            break;
        }
    }
}

// ---- Catalogues ----------------------------------------------------------------------------------

void DibujarDiscoCarta(Lienzo& l, int x, int y, double magnitud, bool anillo, int ppi) {
    const int d = DiametroDisco(magnitud, ppi);
    if (d == 0) {
        l.SetPixel(x, y, anillo ? ColorDeDispositivo(ColorHsb(0, 1, 1)) : ColorDeDispositivo(kNegro));
        return;
    }
    const int di = d;
    const int r = (di + 1) / 2;
    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    l.Pen.Estilo = EstiloPluma::Solida;
    if (anillo) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
        l.Pen.Ancho = DecimasMmAPixeles(3);
        l.Brush.Estilo = EstiloBrocha::Clara;
    } else {
        l.Pen.Color = ColorDeDispositivo(kNegro);
        l.Pen.Ancho = 1;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(kNegro);
    }
    l.Ellipse(x - r, y - r, x - r + di, y - r + di);
    l.Pen = pluma;
    l.Brush = brocha;
}

void DibujarObjetoCielo(TDispositivo& dispositivo, const TObjetoCielo& o, double tamanoLetra, double limiteEtiqueta) {
    Lienzo& l = *dispositivo.Lienzo;
    const auto& e = EstadoCartaCielo;
    const char tipo = o.Tipo.empty() ? ' ' : o.Tipo[0];
    ContarTipoObjeto(tipo);
    if (e.SeleccionCieloProfundo.find(tipo) == std::string::npos) return;
    const TPunto p = ProyectarCarta(o.AscensionRecta, o.Declinacion);
    if (!EnPagina(p, e.Ancho, e.Alto)) return;

    l.Font.FijarSize(static_cast<int>(std::clamp<std::int64_t>(EscalarAPixeles(tamanoLetra), 1, 288)));
    const int alturaLetra = static_cast<int>(Round(l.Font.Size * static_cast<double>(l.PuntosPulgadaY()) / 72.0));
    const int minimo = std::max(2, alturaLetra / 3);
    if (alturaLetra < kAlturaLegible) l.Font.FijarHeight(-kAlturaLegible);
    auto radio = [&](double tamano) {
        const double r = (e.Ancho - 60) * 0.5 * (std::max(0.0, tamano) / 60.0) / e.RangoAR;
        const long long v = std::isfinite(r) ? std::clamp<long long>(Round(r), 0, 1000000) : 0;
        return std::max(minimo, static_cast<int>(v));
    };
    const int rx = radio(o.TamanoA), ry = radio(o.TamanoB);
    // An object that does not lie wholly on the sheet (a planetary nebula with
    // its strokes to twice its radii) is left out.
    const int ex = tipo == 'P' ? 2 * rx : rx + 1, ey = tipo == 'P' ? 2 * ry : ry + 1;
    if (!CabeEnCarta(p.x - ex, p.y - ey, p.x + ex, p.y + ey)) return;
    TColor relleno = 0, borde = 0, texto = 0;
    ColoresDeTipo(tipo, relleno, borde, texto);

    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = rx < 10 ? 1 : 2;
    l.Pen.Color = ColorDeDispositivo(borde);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(relleno);
    l.Ellipse(p.x - rx, p.y - ry, p.x + rx, p.y + ry);
    if (tipo == 'P') {
        for (int s : {-1, 1}) {
            l.MoveTo(p.x + s * rx, p.y);
            l.LineTo(p.x + s * 2 * rx, p.y);
            l.MoveTo(p.x, p.y + s * ry);
            l.LineTo(p.x, p.y + s * 2 * ry);
        }
    }
    l.Pen = pluma;
    l.Brush = brocha;

    if (!(o.Magnitud <= limiteEtiqueta)) return;
    std::string etiqueta = Recortar(o.Prefijo + " " + Recortar(o.Designacion));
    if (rx >= e.Apertura) {
        const std::string descripcion = Recortar(o.OtroNombre.empty() ? o.Notas : o.OtroNombre);
        if (!descripcion.empty()) etiqueta += " | " + descripcion;
    }
    etiqueta = CortarTexto(etiqueta, 64);
    const ModoFondo fondo = l.Fondo;
    l.Font.Color = ColorDeDispositivo(texto);
    l.Fondo = ModoFondo::Transparente;
    RotuloJunto(l, p, rx, etiqueta, false);
    l.Fondo = fondo;
}

void DibujarCatalogosCarta(TDispositivo& dispositivo, const TValoresCarta& v, double limiteCieloProfundo) {
    Lienzo& l = *dispositivo.Lienzo;
    const auto& e = EstadoCartaCielo;
    const int altura = AlturaLetraCatalogos(v.TamanoLetra, e.Ancho, e.Alto);
    const int ppi = dispositivo.PuntosPulgadaX;

    FuenteCatalogos(l, altura);
    if (AbrirCatalogoEstelar("", ArchivoCieloProfundo)) {
        TObjetoCielo o;
        while (LeerObjetoCielo(o)) {
            DibujarObjetoCielo(dispositivo, o, v.TamanoLetra, limiteCieloProfundo);
            FuenteCatalogos(l, altura);
        }
        CerrarCatalogoEstelar(false);
    }

    bool anillos = false;
    if (e.SeleccionCieloProfundo.find('*') != std::string::npos &&
        AbrirCatalogoEstelar(CarpetaEstrellasDebiles, ArchivoEstrellasDebiles)) {
        anillos = true;
        TEstrellaBarras b;
        while (LeerEstrellaDebil(b)) {
            const TPunto p = ProyectarCarta(b.AscensionRecta, b.Declinacion);
            if (DiscoEnCarta(p, b.Valor1, ppi)) DibujarDiscoCarta(l, p.x, p.y, b.Valor1, false, ppi);
        }
        CerrarCatalogoEstelar(true);
    }

    FuenteCatalogos(l, altura);
    if (AbrirCatalogoEstelar("", "StarsNew.mod")) {
        TEstrellaFija f;
        while (LeerEstrellaModelo(f)) {
            // The model's parser has set the catalogue's obliquity.
            double ar = 0, dec = 0;
            EclipticasAEcuatoriales(ar, dec, f.Longitud, f.Latitud);
            const TPunto p = ProyectarCarta(ar, dec);
            if (!DiscoEnCarta(p, f.Magnitud, ppi)) continue;
            DibujarDiscoCarta(l, p.x, p.y, f.Magnitud, anillos, ppi);
            if (!(f.Magnitud <= v.MagnitudRotulo)) continue;
            if (!e.FiltroEtiquetas.empty() && !EnListaComas(f.Constelacion, e.FiltroEtiquetas)) continue;
            const int r = (DiametroDisco(f.Magnitud, ppi) + 1) / 2;
            l.Font.Color = ColorDeDispositivo(ColorHsb(180, 1, 1));
            RotuloJunto(l, p, r, EtiquetaEstrella(f), true);
        }
        CerrarCatalogoEstelar(false);
    }
}

// ---- Title ----------------------------------------------------------------------------------------

namespace {

// The title's three lines, font and box, from the current font: the track
// text and the centre and range lines, each value after its word.
struct TTituloCarta {
    std::string Lineas[3];
    int Margen = 0, Alto = 0, Derecha = 0;
};

// What each line of the title holds: the tracks' start, step in days, count
// and points; the field's centre and width in right ascension; its centre
// and height in declination, all in degrees.
const char* const kClavesTitulo[3] = {"trayectorias (fecha:días:n.º:puntos):"_cp,
                                      "A. R. centro y ancho (°):"_cp, "Dec. centro y alto (°):"_cp};

TTituloCarta PrepararTitulo(Lienzo& l, const std::string& textoTrayectorias, const TValoresCarta& v) {
    TTituloCarta t;
    char buf[128];
    t.Lineas[0] = textoTrayectorias;
    std::snprintf(buf, sizeof buf, "%9.3f %9.3f", v.CentroAR, v.RangoAR);
    t.Lineas[1] = buf;
    std::snprintf(buf, sizeof buf, "%9.3f %9.3f", v.CentroDec, v.RangoDec);
    t.Lineas[2] = buf;
    for (auto& linea : t.Lineas) linea = CortarTexto(Recortar(linea), 24);
    const int actual = l.TextHeight("M");
    l.Font.Nombre = "Arial";
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(kGris);
    l.Font.FijarHeight(-std::max(1, actual * 4 / 3));
    t.Margen = l.TextWidth("   ");
    t.Alto = l.TextHeight("M");
    int ancho = 0;
    for (int i = 0; i < 3; ++i)
        ancho = std::max(ancho, l.TextWidth(kClavesTitulo[i]) + t.Margen + l.TextWidth(t.Lineas[i]));
    t.Derecha = ancho + 2 * t.Margen;
    return t;
}

}  // namespace

TRect CajaTituloCarta(Lienzo& l, const std::string& textoTrayectorias, const TValoresCarta& v) {
    const TFuente fuente = l.Font;
    const TTituloCarta t = PrepararTitulo(l, textoTrayectorias, v);
    l.Font = fuente;
    return {0, 0, t.Derecha, 4 * t.Alto};
}

void DibujarTituloCarta(TDispositivo& dispositivo, const std::string& textoTrayectorias, const TValoresCarta& v) {
    Lienzo& l = *dispositivo.Lienzo;
    const TFuente fuente = l.Font;
    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    const ModoFondo fondo = l.Fondo;
    const TTituloCarta t = PrepararTitulo(l, textoTrayectorias, v);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(ColorHsb(300, 0.2, 1));
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 1;
    l.Pen.Color = ColorDeDispositivo(kGris);
    l.Fondo = ModoFondo::Opaco;
    l.Rectangle(0, 0, t.Derecha, 4 * t.Alto);
    for (int i = 0; i < 3; ++i) {
        // The word at the left margin, the value right-aligned.
        l.TextOut(t.Margen, t.Alto / 2 + i * t.Alto, kClavesTitulo[i]);
        l.TextOut(t.Derecha - t.Margen - l.TextWidth(t.Lineas[i]), t.Alto / 2 + i * t.Alto, t.Lineas[i]);
    }

    l.Font = fuente;
    l.Pen = pluma;
    l.Brush = brocha;
    l.Fondo = fondo;
}

// ---- The chart ------------------------------------------------------------------------------------

void DibujarCartaTelescopio(TDispositivo& dispositivo, double centroAR, double centroDec, double rangoAR,
                            double rangoDec, double magnitudRotulo, double tamanoLetra) {
    if (!dispositivo.Lienzo) return;
    auto& e = EstadoCartaCielo;
    const int ancho = dispositivo.Ancho, alto = dispositivo.Alto;
    TValoresCarta v{centroAR, centroDec, rangoAR, rangoDec, magnitudRotulo, tamanoLetra};
    TRespuestasCarta r;
    e.Zoom = 2.0;
    // The list of a framing filters the labels of the chart drawn after it.
    e.FiltroEtiquetas.clear();

    // The sheet comes back, as the user left it, after a name that was not
    // found and after a framing; only the first showing reads the file.
    for (bool primera = true;; primera = false) {
        PrepararHojaCarta(v, e.Apertura, e.Zoom, primera);
        if (!EditarHojaParametros("Ajustes de la carta del cielo", 2)) {
            HojaParametros.reset();
            return;
        }
        // A value the chart cannot use is named, and the sheet comes back as left.
        ResultadoHojaCarta resultado;
        try {
            resultado = LeerHojaCarta(v, r, e.Zoom, ancho, alto);
        } catch (const ErrorLimite& error) {
            Plataforma().Mensaje(error.what(), TipoMensaje::Aviso, mbOK);
            continue;
        }
        if (resultado == ResultadoHojaCarta::ObjetoNoHallado) {
            Plataforma().Mensaje(MensajeObjetoNoHallado(Respuesta(2)), TipoMensaje::Aviso, mbOK);
            continue;
        }
        e.Zoom = r.Zoom;
        e.SeleccionCieloProfundo = r.SeleccionCieloProfundo;
        if (resultado == ResultadoHojaCarta::Dibujar) {
            e.Apertura = r.Apertura;
            break;
        }
        const std::string lista = LimpiarListaConstelaciones(r.ListaConstelaciones);
        e.FiltroEtiquetas = lista;
        double apertura = e.Apertura;
        if (EncuadrarConstelaciones(lista, v, apertura)) e.Apertura = apertura;
    }

    e.Ancho = ancho;
    e.Alto = alto;
    e.RangoAR = v.RangoAR;
    e.RangoDec = v.RangoDec;
    e.AR0 = v.CentroAR - v.RangoAR / 2.0;
    e.D0 = v.CentroDec - v.RangoDec / 2.0;
    GuardarHojaParametros(ArchivoHojaCarta);

    // Tracks past their limit refuse the chart before anything is drawn
    // (a "//" list is counted as its edit would make it, then put back).
    {
        GuardaCarta lista;
        std::string puntos = r.Puntos;
        if (puntos.find("//") != std::string::npos) {
            EditarListaPuntos(' ', puntos.substr(2));
            puntos = "/";
        }
        const std::string rechazo =
            RechazoTrayectorias(r.FechaInicial + ":" + r.Incremento + ":" + r.NumeroCalculos + ":" + puntos);
        if (!rechazo.empty()) throw ErrorLimite(rechazo);
    }

    GuardaCarta guarda;
    ConservarDispositivo vigente(dispositivo);
    auto carta = std::make_unique<TEfemerides>();
    carta->FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0.0);
    e.Oblicuidad2000 = carta->Oblicuidad();
    e.Ayanamsa2000 = carta->Ayanamsa();
    carta->FijarFechaTextos(r.FechaInicial, "0:00", "0:00", carta->Dia);
    e.OblicuidadInicio = carta->Oblicuidad();
    e.AyanamsaInicio = carta->Ayanamsa();
    e.DiferenciaAyanamsa = e.AyanamsaInicio - e.Ayanamsa2000;
    carta.reset();

    OblicuidadVigente = e.OblicuidadInicio;
    e.Ocupados.clear();
    DibujarRejillaCarta(dispositivo);
    // The title box, drawn last over the chart, is kept free of labels and glyphs:
    // it is measured in the font the catalogues leave, which the title starts from.
    {
        Lienzo& l = *dispositivo.Lienzo;
        const TFuente fuente = l.Font;
        const std::string puntosTitulo = r.Puntos.find("//") != std::string::npos ? "/" : r.Puntos;
        FuenteCatalogos(l, AlturaLetraCatalogos(v.TamanoLetra, e.Ancho, e.Alto));
        e.Ocupados.push_back(CajaTituloCarta(
            l, r.FechaInicial + ":" + r.Incremento + ":" + r.NumeroCalculos + ":" + puntosTitulo, v));
        l.Font = fuente;
    }
    DibujarCatalogosCarta(dispositivo, v, r.LimiteCieloProfundo);

    // The tracks, under their own options and, with "//", their own point list.
    std::string puntos = r.Puntos;
    GuardarListaPuntos();
    if (puntos.find("//") != std::string::npos) {
        EditarListaPuntos(' ', puntos.substr(2));
        puntos = "/";
    }
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Modo = ModoEcliptica;
    OpcionesCarta.Sideral = 1;
    OblicuidadVigente = e.OblicuidadInicio;
    const std::string textoTrayectorias = r.FechaInicial + ":" + r.Incremento + ":" + r.NumeroCalculos + ":" + puntos;
    DibujarTrayectorias(dispositivo, textoTrayectorias, r.Precision, r.Coordenadas, alto, ancho, v.CentroDec,
                        v.CentroAR);

    DibujarTituloCarta(dispositivo, textoTrayectorias, v);
}
