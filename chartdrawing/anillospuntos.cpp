/*
 * Paints a ring of sectors that run from one longitude of a point set to the next, and prepares
 * the sets themselves. DibujarAnilloConjunto has GenerarPuntosGenericos refill the buffer from
 * built-in tables, the mansion catalogues, an installed callback or a file, then sizes the
 * lettering by the narrowest gap and paints sectors, boundaries and labels. Generation closes the
 * set with a copy of the first point, which the drawing reads for the last gap, so a buffer filled
 * by LeerConjuntoPuntos alone is not ready to be drawn. Mansion rings also leave in
 * NumerosMansionesOmitidos whether their numbers fitted.
 */
#include "chartdrawing/anillospuntos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/ornamentos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

TBuferConjunto ConjuntoPuntos;
int NumerosMansionesOmitidos = -1;
LectorPuntosHarmonic FuentePuntosHarmonic = nullptr;

namespace {

constexpr double kPi = std::numbers::pi;

int R(double x) { return int(Round(x)); }

// fmod keeps the sign of its first operand, so a negative remainder is moved up one turn: -340
// becomes 20.
double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

// Angles grow counterclockwise from the right; the sine is subtracted because y grows downward on
// the canvas.
TPunto Polar(int cx, int cy, double angulo, double radio) {
    return {cx + R(radio * std::cos(angulo)), cy - R(radio * std::sin(angulo))};
}

constexpr const char* kGriegas[27] = {"Aa", "Bb", "Gg", "Dd", "Ee", "dig", "Zz", "Hh", "Qq",
                                      "Ii", "Kk", "Ll", "Mm", "Nn", "Xx", "Oo", "Pp", "kop",
                                      "Rr", "Ss", "Tt", "Uu", "Ff", "Cc", "Yy", "Ww", "sam"};
constexpr const char* kLatinas[27] = {"A", "B", "G", "D", "E", "V", "Z", "E", "Th", "I", "K", "L", "M", "N",
                                      "X", "O", "P", "Q", "R", "S", "T", "U", "F", "J", "Ps", "W", "LL"};
constexpr const char* kTriplicidades[4] = {"s  je", "m  lv", "j  hs", "l  mv"};

// Bandera 0 marks a generated point; LeerConjuntoPuntos sets it to 1, and the ring draws dignity
// marks on those points alone.
TConjuntoPuntos PuntoNuevo(double longitud, char clase, const std::string& etiqueta, float tamano) {
    TConjuntoPuntos p;
    p.Longitud = longitud;
    p.Clase = clase;
    p.Caracter = ' ';
    p.Etiqueta = etiqueta.substr(0, 12);
    p.Tamano = tamano;
    p.Bandera = 0;
    p.Color = 0xFFFFFF;
    p.ColorSecundario = 0;
    return p;
}

// A point beyond the 60th is dropped silently, which keeps the array's last entry free for the
// closing copy of the first point.
void Anadir(TBuferConjunto& b, const TConjuntoPuntos& p) {
    if (b.Cuenta < MaxPuntosConjunto) b.Puntos[b.Cuenta++] = p;
}

// Runs of blanks and tabs count as one separator, so no field comes out empty and a column cannot
// be skipped: leaving one out shifts the later ones to the left.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
        if (i >= linea.size()) break;
        std::size_t j = i;
        while (j < linea.size() && linea[j] != ' ' && linea[j] != '\t') ++j;
        campos.push_back(linea.substr(i, j - i));
        i = j;
    }
    return campos;
}

}  // namespace

// ---- Sets ------------------------------------------------------------------------------------

std::string ArchivoDeConjunto(char tipo) { return NombreSeguro("generic" + std::string(1, tipo) + ".man"); }

bool LeerConjuntoPuntos(const std::string& archivo, TBuferConjunto& bufer, int& cuenta) {
    // Emptied before anything can fail, so a false return leaves no points of the previous set
    // behind.
    bufer.Cuenta = 0;
    cuenta = 0;
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return false;
    fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    if (!fs::exists(ruta)) ruta = RutaDe1252(RutaEnCarpetaDatos(nombre));
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) return false;
    const std::vector<std::string> lineas = DividirLineas(contenido);
    if (lineas.empty()) return true;

    const std::vector<std::string> cabecera = Campos(lineas[0]);
    const auto campo = [](const std::vector<std::string>& c, std::size_t k) {
        return k < c.size() ? c[k] : std::string();
    };
    // A count beyond the buffer is cut to its 60 points; a negative one reads nothing.
    const int anunciados = std::clamp(TextoAEntero(campo(cabecera, 0), 0), 0, MaxPuntosConjunto);
    const double F = TextoAReal(campo(cabecera, 1), 1.0);
    const TColor segundoDefecto = TColor(TextoAEntero(campo(cabecera, 2), 0));
    const TColor rellenoDefecto = TColor(TextoAEntero(campo(cabecera, 3), 0xFFFFFF));

    double anterior = 0.0;
    for (int k = 1; k <= anunciados && k < int(lineas.size()); ++k) {
        const std::vector<std::string> c = Campos(lineas[k]);
        if (c.empty()) continue;
        const double v = TextoAReal(c[0], 0.0);
        // Lines of 10, -15 and -30 give 10, 25 and 55. The sum may pass 360, since gaps are
        // reduced when they are measured; a negative first line counts from 0.
        const double longitud = v >= 0 ? v : anterior - v;
        anterior = longitud;
        const char clase = c.size() > 1 && !c[1].empty() ? c[1][0] : ' ';
        const std::string etiqueta = c.size() >= 3 ? c[2] : std::to_string(bufer.Cuenta + 1);
        const float tamano = float(c.size() >= 4 ? TextoAReal(c[3], 1.0) * F : F);
        TConjuntoPuntos p = PuntoNuevo(longitud, clase, "", tamano);
        // Taken from the label as written in the file, before TextoDeClase converts it, because
        // the dignity marks look up their rulers by this character.
        p.Caracter = etiqueta.empty() ? ' ' : etiqueta[0];
        // The second cut holds the 12-character limit whatever length the conversion returns.
        p.Etiqueta = TextoDeClase(clase, etiqueta.substr(0, 12)).substr(0, 12);
        p.Bandera = 1;
        p.ColorSecundario = std::int32_t(c.size() >= 5 ? LeerColor(c[4], segundoDefecto) : segundoDefecto);
        p.Color = std::int32_t(c.size() >= 6 ? LeerColor(c[5], rellenoDefecto) : rellenoDefecto);
        Anadir(bufer, p);
    }
    cuenta = bufer.Cuenta;
    return true;
}

void GenerarPuntosGenericos(TBuferConjunto& bufer, char tipo, double desfase) {
    bufer.Cuenta = 0;
    switch (tipo) {
        case 'G':
        case 'g':
            for (int i = 0; i < 27; ++i) {
                // Sectors of 13.33 degrees; with no offset the first starts at 39.12 and the last
                // at 385.79, reduced to 25.79.
                const double l = Reducir360(desfase + i * 360.0 / 27 + 39.121026641);
                Anadir(bufer, tipo == 'G' ? PuntoNuevo(l, 'G', kGriegas[i], 0.9f) : PuntoNuevo(l, 'S', kLatinas[i], 0.9f));
            }
            break;
        case 'b': {
            const int n = std::clamp<int>(NumMansionesLongitud, 0, 28);
            for (int k = 0; k < n; ++k) {
                const TMansionLongitud& m = MansionesPorLongitud[k];
                TConjuntoPuntos p =
                    PuntoNuevo(desfase + m.Longitud - AyanamsaMansiones, 'A', std::to_string(k + 1), 1.0f);
                // Without a semicolon find returns npos and the whole text serves as the name;
                // Texto keeps the full entry either way.
                const std::size_t punto = m.Nombre.find(';');
                p.Nombre = Recortar(m.Nombre.substr(0, punto)).substr(0, 36);
                p.Texto = m.Nombre;
                Anadir(bufer, p);
            }
            break;
        }
        case 'c': {
            const int n = std::clamp<int>(NumMansionesChinas, 0, 28);
            for (int k = 0; k < n; ++k) {
                const TPuntoGenerico& m = MansionesChinas[k];
                TConjuntoPuntos p = PuntoNuevo(desfase + m.Longitud, 'A', std::to_string(k + 1), 1.0f);
                p.Nombre = m.Nombre;
                p.Texto = m.Texto;
                p.Descripcion = m.Descripcion;
                Anadir(bufer, p);
            }
            break;
        }
        case 'h': {
            double longitudes[MaxPuntosHarmonicTabla];
            int etiquetas[MaxPuntosHarmonicTabla];
            // The callback's count is clamped to the capacity of the local arrays, so a wrong
            // count cannot lead the loop past their ends.
            const int n = FuentePuntosHarmonic
                              ? std::clamp(FuentePuntosHarmonic(longitudes, etiquetas, MaxPuntosHarmonicTabla), 0,
                                           MaxPuntosHarmonicTabla)
                              : 0;
            for (int k = 0; k < n; ++k) {
                TConjuntoPuntos p = PuntoNuevo(desfase + longitudes[k], 'K', std::to_string(etiquetas[k]), 1.75f);
                p.Caracter = p.Etiqueta.empty() ? ' ' : p.Etiqueta[0];
                Anadir(bufer, p);
            }
            break;
        }
        case 't':
            for (int i = 0; i < 12; ++i) {
                // The four texts repeat every four signs, so signs 0, 4 and 8 share one. The
                // offset is not applied here, nor to sets read from files.
                TConjuntoPuntos p = PuntoNuevo(30.0 * i, 'P', TextoDeClase('P', kTriplicidades[i % 4]), 1.0f);
                p.Caracter = kTriplicidades[i % 4][0];
                Anadir(bufer, p);
            }
            break;
        default: {
            int cuenta = 0;
            // The result is not needed: a failed read leaves Cuenta at 0, and the code after the
            // switch treats that as an empty set.
            LeerConjuntoPuntos(ArchivoDeConjunto(tipo), bufer, cuenta);
            break;
        }
    }

    const int n = bufer.Cuenta;
    bufer.HuecoMinimo = 720.0;
    bufer.HuecoMedio = n > 0 ? 360.0 / n : 0.0;
    if (n == 0) return;
    // Closes the circle, so that the gap after point k is read at k + 1 for the last point too:
    // from 350 to a first point at 10, -340 reduces to 20. The array has 61 entries to leave room
    // for this at 60 points.
    bufer.Puntos[n] = bufer.Puntos[0];
    for (int k = 0; k < n; ++k)
        bufer.HuecoMinimo =
            std::min(bufer.HuecoMinimo, Reducir360(bufer.Puntos[k + 1].Longitud - bufer.Puntos[k].Longitud));
}

std::string ClaveAnilloMansiones(char tipo, bool sinNumeros) {
    if (tipo != 'b' && tipo != 'c') return {};
    // Clamped as in GenerarPuntosGenericos, so the range named in the text matches the numbers the
    // ring generates.
    const int n = std::clamp<int>(tipo == 'b' ? NumMansionesLongitud : NumMansionesChinas, 0, 28);
    if (n < 1) return {};
    const std::string clase = tipo == 'b' ? "por longitud" : "chinas";
    if (sinNumeros) return "anillo: mansiones lunares " + clase + ", sin n\xFAmeros";
    return "anillo 1-" + std::to_string(n) + ": mansiones lunares " + clase;
}

// ---- The ring --------------------------------------------------------------------------------

void DibujarAnilloConjunto(char tipo, int cx, int cy, Lienzo& lienzo, TBuferConjunto& bufer, bool grueso,
                           double desfase, double rho, double h, int e, int s, TColor colorEtiqueta,
                           double alturaMinima) {
    GenerarPuntosGenericos(bufer, tipo, desfase);
    const int n = bufer.Cuenta;
    const int rl = (s + e) / 2;

    double Hl = e, cuerda = e;
    if (n > 0) {
        // One letter height serves the whole ring: three quarters of the band's width or of the
        // narrowest sector's chord at mid-band, whichever is smaller. With s = 180, e = 220 and
        // gaps of 13.33 degrees, the chord is about 46 and the band 40, so Hl is 30.
        Hl = 1e300;
        for (int k = 0; k < n; ++k) {
            const double gap = Reducir360(bufer.Puntos[k + 1].Longitud - bufer.Puntos[k].Longitud) * kPi / 180;
            cuerda = std::min(cuerda, 2.0 * rl * std::sin(gap / 2));
            Hl = std::min(Hl, 0.75 * std::min(2.0 * rl * std::sin(gap / 2), double(e - s)));
        }
    }
    // The mansions' numbers read at their floor (a wheel in a page's cell
    // shrank them to 4 pixels); where the ring's band or its narrowest
    // mansion cannot hold the widest number at that height they are left out.
    const bool mansiones = (tipo == 'b' || tipo == 'c') && n > 0;
    int alturaNumeros = 0;
    bool sinNumeros = false;
    if (mansiones && alturaMinima > 0) {
        // The small subtraction keeps a floor such as 9.0000000001, a product of rounding, from
        // being raised to 10.
        alturaNumeros = int(std::ceil(alturaMinima - 1e-9));
        // Class 'A' is the one both mansion sets give their points, so the widths are measured in
        // the face the labels are drawn with, and unrotated.
        lienzo.Font.Nombre = FuenteDeGlifo('A', CuentaEtiquetasAnillo()).Cara;
        lienzo.Font.Escapamiento = 0;
        lienzo.Font.Height = -alturaNumeros;
        int ancho = 0;
        for (int k = 0; k < n; ++k) ancho = std::max(ancho, lienzo.TextWidth(bufer.Puntos[k].Etiqueta));
        // One pixel is kept free on each side: numbers 9 high need a band of at least 11.
        sinNumeros = alturaNumeros > e - s - 2 || ancho > cuerda - 2;
    }
    // Other kinds of ring leave this untouched, so it keeps the answer of the last mansion ring.
    if (mansiones) NumerosMansionesOmitidos = sinNumeros ? 1 : 0;

    double r1 = 3, r2 = 5;
    AjustarRadios(s, e, r1, r2);
    ReservarCaja(e + EscalarRadio(r2), e - EscalarRadio(r1));
    AmpliarBandaAspectos(s, e);
    // Screen angles are longitude - rho + 180 degrees: a point whose longitude equals rho falls at
    // the far left, and greater longitudes follow counterclockwise.
    const double phi = -rho * kPi / 180;
    const ModoFondo fondo = lienzo.Fondo;
    lienzo.Fondo = ModoFondo::Transparente;

    DibujarCirculo(lienzo, cx, cy, e, -1, 0, grueso ? AnchosFigura.Grueso : AnchosFigura.Intermedio);

    const bool dignidades = ComposicionRueda.find('g') != std::string::npos;
    // Sets the pen on each call, so the line does not depend on what the sector painting left in
    // it.
    const auto limite = [&](double longitud) {
        const double a = longitud * kPi / 180 + phi + kPi;
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Pen.Color = ColorDeDispositivo(0);
        lienzo.Pen.Ancho = AnchosFigura.Intermedio;
        const TPunto p = Polar(cx, cy, a, s), q = Polar(cx, cy, a, e);
        lienzo.MoveTo(p.x, p.y);
        lienzo.LineTo(q.x, q.y);
    };

    for (int k = 0; k < n; ++k) {
        const TConjuntoPuntos& p = bufer.Puntos[k];
        const double gapGrados = Reducir360(bufer.Puntos[k + 1].Longitud - p.Longitud);
        lienzo.Font.Nombre = FuenteDeGlifo(p.Clase, CuentaEtiquetasAnillo()).Cara;
        // alturaNumeros is 0 unless a mansion ring was given a floor, so elsewhere the size comes
        // from the point's own multiplier.
        lienzo.Font.Height = -std::max(R(p.Tamano * Hl), alturaNumeros);
        const double a = p.Longitud * kPi / 180 + phi + kPi;
        const double w = gapGrados * kPi / 180;
        if (dignidades && p.Bandera == 1) {
            const std::string marcas = TextoRegentesDivisiones(PosicionesRegentes(p.Caracter), 12, Round(h));
            DibujarGraduacion(marcas, 0xFFFFFF, lienzo, cx, cy, s, e, a, a + w);
        } else {
            DibujarSectorAnillo(TColor(p.Color), lienzo, cx, cy, s, e, a, a + w);
        }
        limite(p.Longitud);
        // The last sector is painted after the first boundary and may cover it, so that line is
        // drawn again through the closing copy.
        if (k == n - 1) limite(bufer.Puntos[n].Longitud);

        if (k > 1200 || p.Etiqueta.empty() || sinNumeros) continue;
        // Half the reduced gap is added, so a sector from 350 to 10 has its middle at 360, not at
        // 180.
        const double lm = p.Longitud + gapGrados / 2;
        const double theta = (180 + lm - rho) * kPi / 180;
        const TPunto q = Polar(cx, cy, theta, rl);
        lienzo.Font.Color = ColorDeDispositivo(colorEtiqueta);
        // Tenths of a degree. The text is turned to theta - 90, so its top faces outward; at the
        // far left it reads upward, at 900.
        lienzo.Font.Escapamiento = R(10 * Reducir360(90 - rho + lm));
        // A factor above one half moves the text box slightly outward from mid-band.
        const double f = (tipo == 'b' || tipo == 'g') ? 0.5 : 0.5539906;
        const int tw = lienzo.TextWidth(p.Etiqueta), th = lienzo.TextHeight(p.Etiqueta);
        // TextOut takes the text's top left corner, so the origin goes back half the width along
        // the text and f heights outward. At the far left, a text 20 wide and 10 high with f = 0.5
        // starts 5 pixels left of q and 10 below it.
        lienzo.TextOut(q.x + R(-std::sin(theta) * 0.5 * tw + std::cos(theta) * f * th),
                       q.y - R(0.5 * tw * std::cos(theta) + std::sin(theta) * f * th), p.Etiqueta);
        // For the star map, which keeps its discs off the ring's labels:
        // turned, the number takes at most its longer side each way from its place.
        if (GeometriaFigura.MapaEstelar) {
            const int lado = std::max(tw, th);
            // Subtracting the half from the side keeps odd sizes whole: a side of 9 spans from -4
            // to 5.
            GeometriaFigura.RotulosAnillos.push_back(
                {q.x - lado / 2, q.y - lado / 2, q.x + lado - lado / 2, q.y + lado - lado / 2});
        }
    }

    // Repeated because the sectors reach out to e and may have covered part of the first circle.
    DibujarCirculo(lienzo, cx, cy, e, -1, 0, AnchosFigura.Intermedio);
    // The rotation is cleared and the background mode restored for whoever draws next; the font's
    // face, height and colour stay as the last label left them.
    lienzo.Font.Escapamiento = 0;
    lienzo.Fondo = fondo;
}
