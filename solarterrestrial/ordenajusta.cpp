/*
 * Takes one page sub-command, sorts it by name and either changes shared settings at once or
 * passes it to a function held in a table of destinations. The table is built once and can be
 * altered afterwards, so other code plugs its drawers in without touching the dispatch. Commands
 * that only set options leave their result in globals such as PolinomioCorreccion and EstadoSerie,
 * which later commands then find. The second half draws the local-angle plot: it measures its
 * texts first, fits a square into the remaining room, steps a private chart through the month and
 * labels the square last.
 */
#include "solarterrestrial/ordenajusta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"
#include "signal/rosasarmonicas.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/lectorserie.h"
#include "solarterrestrial/seriecontraangulo.h"
#include "solarterrestrial/seriesderivadas.h"
#include "solarterrestrial/seriesgeofisicas.h"
#include "solarterrestrial/tablasorbitales.h"

namespace {

bool Contiene(const std::string& t, const char* parte) { return t.find(parte) != std::string::npos; }

// Field n (from 1) of a "/" text; `defecto` when absent or empty.
std::string CampoBarra(const std::string& texto, int n, const std::string& defecto) {
    // Each pass moves just past one more slash. In "a/b/c" with n = 2, inicio ends at 2 and the
    // cut before the next slash gives "b".
    std::size_t inicio = 0;
    for (int i = 1; i < n; ++i) {
        inicio = texto.find('/', inicio);
        if (inicio == std::string::npos) return defecto;
        ++inicio;
    }
    // For the last field find returns npos; the huge length that results is clamped by substr to
    // the end of the text. After a trailing slash inicio equals the length, which substr accepts,
    // giving an empty field.
    const std::string t = texto.substr(inicio, texto.find('/', inicio) - inicio);
    return t.empty() ? defecto : t;
}

// A field that is no number counts as 0.
double Real(const std::string& t) {
    double x = 0;
    st::RealDeCampo(t, x);
    return x;
}

// Splits at "^" into Campo[1] to Campo[11]; Campo[0] stays unused so that indices match field
// numbers. "magne^1/1/1996" fills fields 1 and 2 and leaves the others empty, which later code
// reads as "not given". Text after an eleventh separator is dropped.
TCamposSoho PartirSoho(const std::string& parametros) {
    TCamposSoho c;
    std::size_t inicio = 0;
    for (int i = 1; i <= 11; ++i) {
        const std::size_t fin = parametros.find('^', inicio);
        const std::string t = parametros.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        // Field 7 gets the longer limit of 80; the others are cut with a limit of 12.
        c.Campo[std::size_t(i)] = CortarTexto(t, i == 7 ? 80 : 12);
        if (fin == std::string::npos) break;
        inicio = fin + 1;
    }
    return c;
}

std::string O(const std::string& t, const char* defecto) { return t.empty() ? std::string(defecto) : t; }

// Without a device the canvas pointer is null and the box is still filled, so the receiver has to
// cope with a null Canvas.
TCajaSerie Caja(const TContextoAjusta& c) {
    TCajaSerie k;
    k.Canvas = c.Dispositivo ? c.Dispositivo->Lienzo : nullptr;
    k.X = c.X;
    k.Y = c.Y;
    k.Ancho = c.Ancho;
    k.Alto = c.Alto;
    return k;
}

}  // namespace

// Fills the entries this library serves itself. FichasPlanetas, MapaGlobal and DatosGeomagneticos
// stay empty here, and the dispatcher skips an empty entry.
TDestinosAjusta DestinosAjustaPropios() {
    TDestinosAjusta d;
    d.Riseth = [](const std::string&, const std::string& texto, const std::string&, TContextoAjusta& c) {
        DibujarRiseth(texto, c);
    };
    d.Oscilar = [](const std::string&, const std::string& texto, const std::string& parametros, TContextoAjusta&) {
        OscilarArchivos(texto, parametros);
    };
    d.Derive = [](const std::string&, const std::string&, const std::string&, TContextoAjusta&) { DerivarSeriesHWN(); };
    d.Detrend = [](const std::string&, const std::string& texto, const std::string& parametros, TContextoAjusta&) {
        // Both files are bare names of the working folder.
        const std::string entrada = NombreSeguro(CampoBarra(parametros, 1, ""));
        // The default name is needed twice: here for a missing field, and below for a given name
        // that NombreSeguro reduces to nothing.
        const std::string salida = NombreSeguro(CampoBarra(parametros, 2, "zil.zil"));
        // Runs before the filter and repeats its fallback name, so the path compared is the one
        // that will be written.
        ExigirSalidaDistinta(st::RutaTrabajo(entrada), st::RutaTrabajo(salida.empty() ? "zil.zil" : salida));
        std::string error;
        // A false return becomes an exception carrying the filter's own message, which passes
        // through EjecutarAjusta to the page.
        if (!FiltrarMediaMovil(texto, entrada, salida.empty() ? "zil.zil" : salida, &error))
            throw std::runtime_error(error);
    };
    d.Rivoz = [](const std::string&, const std::string& texto, const std::string& parametros, TContextoAjusta& c) {
        if (!c.Dispositivo || !c.Dispositivo->Lienzo) return;
        // The roses write their file pattern and key on a line over the area they are given: that line
        // is the first of the element's box.
        Lienzo& l = *c.Dispositivo->Lienzo;
        // The font is changed only to measure the line; this copy is put back before the roses are
        // drawn.
        const TFuente fuente = l.Font;
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(static_cast<int>(EscalarAPixeles(9 * FactorSeries)));
        // Kept between 0 and one pixel less than the box, so the roses keep some height: a
        // 14-pixel line in a 10-pixel box counts as 9 and leaves 1.
        const int linea = std::max(0, std::min(l.TextHeight("M"), c.Alto - 1));
        // The roses lay themselves out in the box the 1000-pixel page's grid
        // gives, below that line as high as it stands there: shrunk from this
        // page's box the cells came out a pixel or two off, and points that
        // shared a label there got one each.
        const TCajaDeMil caja = CajaElementoDeMil;
        // The global box is used only if it describes exactly this element; one left from another
        // element would give the wrong grid.
        if (caja.Vale && caja.X == c.X && caja.Y == c.Y && caja.Ancho == c.Ancho && caja.Alto == c.Alto) {
            {
                // Lives only for this block, so just the font size is computed under the
                // 1000-pixel page's scale. The size itself stays set for the measurement below.
                ComoPaginaDeMil mil;
                l.Font.FijarSize(static_cast<int>(EscalarAPixeles(9 * FactorSeries)));
            }
            const int lineaMil = std::max(0, std::min(l.TextHeight("M"), caja.AltoMil - 1));
            // Both descriptions lose their own line height at the top. With Y = 100, Alto = 200
            // and a line of 14, the page box becomes Y = 114, Alto = 186, matching the arguments
            // passed to the roses below.
            CajaElementoDeMil = {c.X, c.Y + linea, c.Ancho, c.Alto - linea,
                                 caja.XMil, caja.YMil + lineaMil, caja.AnchoMil, caja.AltoMil - lineaMil, true};
        }
        l.Font = fuente;
        DibujarSeriesArchivos(texto, parametros, c.X, c.Y + linea, c.Ancho, c.Alto - linea, l);
        // The box is shared state, so the copy taken before the line was cut off is written back
        // after drawing.
        CajaElementoDeMil = caja;
    };
    d.Sunspotter = [](const std::string&, const std::string&, const std::string&, TContextoAjusta&) {
        ConvertirTablaMensual("sunspots.txt", "ssn1749.ssn");
    };
    d.AbInitio = [](const std::string&, const std::string&, const std::string& parametros, TContextoAjusta&) {
        auto t = std::make_unique<TTablaOrbital>();
        LeerTablaAbInitio(parametros, *t);  // the analyses that would follow leave no output
    };
    d.TablaOrbital = [](const std::string& sub, const std::string& texto, const std::string& parametros,
                        TContextoAjusta& c) {
        if (!c.Carta) return;
        TPaginaOrbital p;
        p.Canvas = c.Dispositivo ? c.Dispositivo->Lienzo : nullptr;
        p.X = c.X;
        p.Y = c.Y;
        p.Ancho = c.Ancho;
        p.Alto = c.Alto;
        p.Carpeta = c.Carpeta;
        EjecutarTablaOrbital(*c.Carta, sub, texto, parametros, p);
    };
    d.SerieContraAngulo = [](const TCamposSoho& f, const std::string& texto, TContextoAjusta& c) {
        if (!c.Carta) return;
        const auto& k = f.Campo;
        // The arguments do not follow field order: field 7 goes first. Empty dates open the range
        // to 1900 through 2050. Field 8 is not passed, since EjecutarAjusta has already turned it
        // into EstadoSerie.Retardo.
        AnalizarSerieContraAngulo(*c.Carta, k[7], texto, k[1], O(k[2], "1/1/1900"), k[3], O(k[4], "1/1/2050"), k[5],
                                  O(k[6], "0"), k[9], k[10], Caja(c));
    };
    d.ComparacionViento = [](const std::string& texto, const std::string& cantidad, TContextoAjusta& c) {
        if (!c.Carta) return;
        // File names and period are fixed, 21 January to 0 h of 31 December 1996; the command
        // supplies only the text and the quantity.
        CompararVientoSolar(*c.Carta, "pm*.swn", "om199601.hwn", texto, FechaANumeroDia(1996, 1, 21, 0, 0, 0),
                            FechaANumeroDia(1996, 12, 31, 0, 0, 0), cantidad, Caja(c));
    };
    return d;
}

TDestinosAjusta& DestinosAjusta() {
    // Built on the first call and kept for the whole run. Callers get a reference, so an entry
    // installed through it stays in force for later commands.
    static TDestinosAjusta d = DestinosAjustaPropios();
    return d;
}

// Retardo, the correction polynomial and the stored file names are not touched here, so they carry
// over from one command to the next.
void ReiniciarAjusta() {
    EstadoSerie.UltimoFactor = 1.0;
    EstadoSerie.RotuloEstacion.clear();
}

void EjecutarAjusta(const std::string& sub, const std::string& texto, const std::string& parametros,
                    TContextoAjusta& c) {
    ReiniciarAjusta();
    TDestinosAjusta& d = DestinosAjusta();
    // Calling an empty std::function throws, so the test is what makes an uninstalled destination
    // a silent no-op.
    auto ir = [&](const TDestinoAjusta& f) {
        if (f) f(sub, texto, parametros, c);
    };
    TPolinomioCorreccion& p = PolinomioCorreccion;
    if (sub == "riseth") {
        ir(d.Riseth);
    } else if (sub == "oscilar") {
        ir(d.Oscilar);
    } else if (sub == "derive") {
        ir(d.Derive);
    } else if (sub == "leak") {
        // Epoca, Grado and the coefficients keep their earlier values; only the point, the title
        // and the active flag change.
        p.Activo = true;
        p.PuntoFuga = CortarTexto(texto, 6);
        p.Titulo = CortarTexto("LEAK=" + texto, 80);
    } else if (sub == "detrend") {
        ir(d.Detrend);
    } else if (sub == "poly") {
        // An empty name switches the correction off. Otherwise the polynomial is read from the
        // working folder into the shared object.
        const std::string nombre = NombreSeguro(texto);
        if (nombre.empty())
            p.Activo = false;
        else
            LeerPolinomioCorreccion(RutaA1252(CarpetaTrabajo() / RutaDe1252(nombre)), p);
    } else if (sub == "flat") {
        p.Activo = true;
        // Emptied so that a point set by an earlier "leak" does not linger beside the new
        // coefficients.
        p.PuntoFuga.clear();
        p.Titulo = CortarTexto(texto + "," + parametros, 80);
        p.Epoca = Real(texto);
        p.Grado = 5;
        p.C.fill(0);
        p.C[0] = Real(CampoBarra(parametros, 1, "0"));
        // Only the constant term is taken as written; the higher ones are given in
        // ten-thousandths. "3/25" yields C[0] = 3, C[1] = 0.0025 and zeros for the rest, with
        // Grado still 5.
        for (int i = 1; i <= 5; ++i) p.C[std::size_t(i)] = Real(CampoBarra(parametros, i + 1, "0")) / 10000.0;
    } else if (sub == "file") {
        // Stored as bare names: the tools that read them open the working folder only.
        if (texto == "in") ArchivoEntradaAjusta = CortarTexto(NombreSeguro(parametros), 79);
        // Any text other than "in" or "out" leaves both names as they were.
        if (texto == "out") ArchivoSalidaAjusta = CortarTexto(NombreSeguro(parametros), 79);
    } else if (sub.starts_with("interpre")) {
        ir(d.FichasPlanetas);
    } else if (sub == "legend") {
        ir(d.MapaGlobal);
    } else if (sub == "rivoz") {
        ir(d.Rivoz);
    } else if (sub == "sunspotter") {
        ir(d.Sunspotter);
    } else if (sub == "soho") {
        // Tested before the split, and case-sensitively. This branch returns without changing
        // Retardo.
        if (Contiene(parametros, ".GHO")) {
            ir(d.DatosGeomagneticos);
            return;
        }
        const TCamposSoho f = PartirSoho(parametros);
        const std::string& cantidad = f.Campo[1];
        // These quantities, or a text with a colon in second place as in "C:\x", turn the delay
        // off. In other cases the value from an earlier command stands until field 8 is looked at.
        if (cantidad == "magne" || cantidad == "storm" || cantidad == "force" || (texto.size() >= 2 && texto[1] == ':'))
            EstadoSerie.Retardo = false;
        const std::string& viaje = f.Campo[8];
        // Field 8 comes after the rule above and therefore wins: "magne^^^^^^^S" first clears
        // Retardo and then sets it. Only the first letter counts, in either case.
        if (!viaje.empty() && (viaje[0] == 'S' || viaje[0] == 's')) EstadoSerie.Retardo = true;
        if (!viaje.empty() && (viaje[0] == 'N' || viaje[0] == 'n')) EstadoSerie.Retardo = false;
        // A filled field 7 selects the series against an angle; an empty one selects the solar
        // wind comparison.
        if (!f.Campo[7].empty()) {
            if (d.SerieContraAngulo) d.SerieContraAngulo(f, texto, c);
        } else if (d.ComparacionViento) {
            d.ComparacionViento(texto, cantidad, c);
        }
    } else if (sub == "abinitio") {
        ir(d.AbInitio);
    } else {
        // Any name not matched above lands here, unknown ones included; the destination receives
        // sub and has to tell them apart.
        ir(d.TablaOrbital);
    }
}

namespace {

// The body's name in the plot's title.
std::string NombreCuerpoRiseth(const std::string& cuerpo) {
    // Case matters: "S" is the Sun and "s" is Saturn. A letter missing from the table is shown in
    // quotes instead of failing.
    static const std::map<std::string, std::string> nombres = {
        {"S", "del Sol"},        {"e", "del Sol"},       {"l", "de la Luna"},   {"L", "de la Luna"},
        {"h", "de Mercurio"},    {"v", "de Venus"},      {"m", "de Marte"},     {"j", "de Júpiter"_cp},
        {"s", "de Saturno"},     {"u", "de Urano"},      {"n", "de Neptuno"},   {"p", "de Plutón"_cp}};
    const auto nombre = nombres.find(cuerpo);
    return nombre != nombres.end() ? nombre->second : "de \"" + cuerpo + "\"";
}

// The plot's title, broken at blanks into lines no wider than `ancho` (a word longer than that keeps
// its own line), in the canvas' current font.
std::vector<std::string> LineasTituloRiseth(Lienzo& l, const std::string& cuerpo, const TMuestraRiseth& m,
                                            int ancho) {
    char fecha[96];
    // Day comes before month. The default sample reads "1/1/2000 0 h TU, lat. 40.42, long. -3.70".
    std::snprintf(fecha, sizeof fecha, "%d/%d/%d 0 h TU, lat. %.2f, long. %.2f", m.Dia, m.Mes, m.Anio, m.Latitud,
                  m.Longitud);
    const std::string titulo =
        "Ángulos locales "_cp + NombreCuerpoRiseth(cuerpo) + " durante un mes sidéreo desde "_cp + fecha;
    return RenglonesComoEnPaginaDeMil(l, titulo, std::max(1, ancho));
}

// The plot's title lines from (xTitulo, yTitulo), its scales (the two angles every 90 degrees), the
// axes' names and the key of the declination's hues, around the square at (x, y) of side `lado`.
void RotularRiseth(Lienzo& l, const std::vector<std::string>& titulo, int xTitulo, int yTitulo, int x, int y,
                   int lado) {
    const TFuente fuente = l.Font;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M"), blanco = l.TextWidth(" ");
    for (std::size_t k = 0; k < titulo.size(); ++k) l.TextOut(xTitulo, yTitulo + int(k) * h, titulo[k]);
    for (int g = 0; g <= 360; g += 90) {
        const std::string t = std::to_string(g);
        // Pixel rows grow downwards, so the vertical scale is counted from the bottom edge. With
        // lado = 200, 90 degrees falls at x + 50 and y + 150.
        const int xg = x + int(std::lround(lado * g / 360.0)), yg = y + lado - int(std::lround(lado * g / 360.0));
        l.TextOut(xg - l.TextWidth(t) / 2, y + lado + 2, t);
        l.TextOut(x - blanco - l.TextWidth(t), yg - h / 2, t);
    }
    // The hour angle still to go until the next rising: 0 at the rising, 360 less twice the semi-diurnal
    // arc at the setting (the kink where the mundane position passes 180).
    const std::string nx = "ángulo horario hasta el orto (°)"_cp, ny = "posición mundana (°, casa 1 en 0)"_cp;
    l.TextOut(x + (lado - l.TextWidth(nx)) / 2, y + lado + 2 + h, nx);
    const int escape = l.Font.Escapamiento;
    // The angle is in tenths of a degree, so 900 makes the text run upwards.
    l.Font.Escapamiento = 900;
    // Turned text starts at its lower end, hence half its width is added to centre it: 120 pixels
    // on a side of 200 start at y + 160 and end at y + 40. The x offset clears the widest label,
    // "360 ".
    l.TextOut(x - blanco - l.TextWidth("360 ") - h, y + (lado + l.TextWidth(ny)) / 2, ny);
    l.Font.Escapamiento = escape;
    // The declination's hues: 5 degrees of hue a degree of declination, -25 to +25.
    const std::string antes = "color: declinación -25° "_cp, despues = " +25°"_cp;
    const int barra = lado / 4, yk = y + lado + 2 + 2 * h + h / 4;
    int xk = x + (lado - (l.TextWidth(antes + despues) + barra)) / 2;
    l.TextOut(xk, yk, antes);
    xk += l.TextWidth(antes);
    const TBrocha brocha = l.Brush;
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int pasos = 25;
    for (int k = 0; k < pasos; ++k) {
        // Each cell takes the hue at its middle: the first stands for -24 degrees, hue -120,
        // normalised to 240; the thirteenth for 0; the last for +24, hue 120. The factor 5 must
        // match the one used for the strokes in DibujarRiseth, or the key misreads the plot.
        l.Brush.Color = ColorDeDispositivo(ColorHsb(Normalizar360((-25 + 50.0 * (k + 0.5) / pasos) * 5), 1, 1));
        // A cell's right edge uses the same integer formula as the next one's left edge, so
        // rounding leaves no gaps or overlaps.
        l.FillRect(TRect{xk + barra * k / pasos, yk + h / 5, xk + barra * (k + 1) / pasos, yk + 4 * h / 5});
    }
    l.Brush = brocha;
    l.TextOut(xk + barra, yk, despues);
    l.Font = fuente;
}

}  // namespace

TMuestraRiseth MuestraRiseth(const TContextoAjusta& c) {
    TMuestraRiseth m;
    // One missing or non-finite value rejects the chart as a whole; day and place are never mixed
    // with the defaults.
    if (!c.Carta || !std::isfinite(c.Carta->Dia) || !std::isfinite(c.Carta->Latitud) ||
        !std::isfinite(c.Carta->Longitud))
        return m;
    std::int32_t anio, mes, dia, hora, minuto, segundo;
    // The time of day is discarded, which moves the start of the plot back to 0 h.
    NumeroDiaAFecha(c.Carta->Dia, anio, mes, dia, hora, minuto, segundo);
    m.Anio = anio, m.Mes = mes, m.Dia = dia;
    m.Latitud = c.Carta->Latitud;
    m.Longitud = c.Carta->Longitud;
    return m;
}

int DibujarRiseth(const std::string& texto, TContextoAjusta& c) {
    if (!c.Dispositivo || !c.Dispositivo->Lienzo) return 0;
    Lienzo& l = *c.Dispositivo->Lienzo;
    // Only the first character names the body, and an empty text means the Sun.
    const std::string cuerpo = texto.empty() ? std::string("S") : texto.substr(0, 1);
    // Room for the title above (in as many lines as the box's width needs), the angle labels and the
    // turned name at the left, half the last label's width at the right, and under the square the
    // labels, the name and the key.
    l.Font.Nombre = "Arial";
    // Must be the font and size RotularRiseth writes with, since the margins below are measured in
    // it.
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    const int h = l.TextHeight("M");
    const int margen = l.TextWidth(" 360 ") + h + h / 2, derecha = l.TextWidth("360") / 2 + 2;
    const int xTitulo = c.X + 10, yTitulo = c.Y + 2;
    const TMuestraRiseth muestra = MuestraRiseth(c);
    // Broken into lines before the square is sized, because the number of lines decides how far
    // down the square begins.
    const std::vector<std::string> titulo = LineasTituloRiseth(l, cuerpo, muestra, std::max(1, c.Ancho - 10 - 4));
    const int arriba = 2 + int(titulo.size()) * h + h / 2;
    int x = c.X + 10 + margen, y = c.Y + arriba;
    // The tighter direction sets the side. For a 400 by 300 box with h = 12, margen = 48, derecha
    // = 12 and arriba = 32, the width leaves 330 and the height 216, so lado is 216. A box too
    // small still gives 1.
    const int lado = std::max(1, std::min(c.Ancho - 10 - margen - derecha, c.Alto - 10 - arriba - 3 * h - h / 2));
    const int ancho = lado, alto = lado;
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
    l.Pen.Ancho = std::max(1, int(DecimasMmAPixeles(1)));
    l.Rectangle(x, y, x + ancho, y + alto);
    l.Pen.Ancho = std::max(1, int(DecimasMmAPixeles(3)));
    l.Font.Nombre = "Arial";
    l.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    l.Font.FijarSize(6);
    l.Fondo = ModoFondo::Transparente;

    // A chart of its own: the page's chart keeps its place and moment.
    auto carta = std::make_unique<TCarta>();
    carta->FijarLugar(0, muestra.Latitud, muestra.Longitud);
    const double inicio = FechaANumeroDia(muestra.Anio, muestra.Mes, muestra.Dia, 0, 0, 0);
    const double fin = inicio + 27.321;
    int trazos = 0;
    for (long i = 0;; ++i) {
        // Computed from the counter instead of by adding steps, so rounding does not build up.
        // 27.321 days at 360 steps a day gives i from 0 to 9835, that is 9836 strokes.
        const double t = inicio + double(i) / 360.0;
        if (t > fin) break;
        double linea = 0;
        // Inside the loop h is an angle and hides the text height of the same name.
        const double h = AnguloLocalDePunto(*carta, false, "r:" + cuerpo, linea, 1.0, t);
        const double v = AnguloLocalDePunto(*carta, false, "h:" + cuerpo, linea, 1.0, t);
        double lat = 0, dist = 0, ar = 0, dec = 0;
        // Posicion takes no time argument, so the chart has to be moved to t before it is asked
        // for the body's place.
        carta->FijarFecha(t);
        const double lon = Posicion(*carta, cuerpo, lat, dist);
        EclipticasAEcuatoriales(ar, dec, lon, lat);
        // Negative declinations wrap round the colour circle: -20 degrees gives -100, drawn as hue
        // 260.
        l.Pen.Color = ColorDeDispositivo(ColorHsb(Normalizar360(dec * 5), 1, 1));
        const int px = x + int(std::lround(ancho * h / 360.0));
        const int py = y + alto - int(std::lround(alto * v / 360.0));
        l.MoveTo(px - 1, py - 1);
        l.LineTo(px + 1, py + 1);
        ++trazos;
    }
    // Labels come after the strokes, using the title lines already broken to fit and the same
    // square.
    RotularRiseth(l, titulo, xTitulo, yTitulo, x, y, lado);
    return trazos;
}
