/*
 * Projects border lines, stations and places onto the frame's canvas, later layers over earlier
 * ones. DibujarCapasMapa runs CalcularVistaMapa first, because that call also shifts the frame's
 * centre longitude, and the resulting view then picks border files and is passed to the graticule.
 * A border file goes from text to point pairs to drawn segments; stations and places are parsed
 * line by line and projected one at a time. The drawing functions share the canvas pen, brush and
 * font, so what one of them leaves set is what the next one finds. Parsing and selection are kept
 * apart from drawing and need no canvas.
 */
#include "globes/capasmapa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "chartdrawing/disenorueda.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/vectores.h"
#include "globes/lecturamapa.h"
#include "globes/reticula.h"
#include "nataldata/lugares.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace fs = std::filesystem;

namespace {

std::string Recortar(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Trimmed, runs of blanks reduced to one (tabs count as blanks).
std::string Compactar(const std::string& linea) {
    std::string r;
    bool blanco = false;
    for (char c : Recortar(linea)) {
        if (c == ' ' || c == '\t') {
            blanco = true;
            continue;
        }
        if (blanco && !r.empty()) r += ' ';
        blanco = false;
        r += c;
    }
    return r;
}

// Splits at blanks and tabs; runs of them give no empty fields. A carriage return is not a
// separator and would stay attached to its field.
std::vector<std::string> Campos(const std::string& s) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) r.push_back(s.substr(i, j - i));
        i = j;
    }
    return r;
}

// True when the whole token is a finite number. The plus sign is removed because std::from_chars
// refuses it, and the finite test is needed because it accepts "inf" and "nan". On false, v may
// already have been overwritten: "12x" stores 12 and then fails, so callers reset or ignore the
// value.
bool Numero(std::string t, double& v) {
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

std::vector<std::string> Lineas(const std::string& texto) { return DividirLineas(texto); }

std::string Mayusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Probes the middle of the top and bottom edges. If either falls off the globe, the whole globe
// counts as visible and the defaults are returned. Otherwise the two longitudes tell the cases
// apart: equal means one meridian runs down the view, different means a pole lies between the
// probes.
TVistaMapa CalcularVistaMapa(TMarcoMapa& marco) {
    TVistaMapa v;
    const double w = marco.XMax - marco.XMin;
    const double h = std::abs(marco.YMax - marco.YMin);
    // Moves both longitudes by the same whole turns, so their difference is kept: a centre of -400
    // becomes 320.
    auto centroPositivo = [&] {
        while (marco.LongitudCentro < 0) {
            marco.LongitudCentro += 360.0;
            marco.LongitudCarta += 360.0;
        }
    };
    auto leer = [&](double x, double y, double& lat, double& lon) {
        return PuntoGloboALatLon(x, y, w / 2, h / 2, w, lat, lon);
    };
    double latA, lonA, latB, lonB;
    const bool fueraA = leer(w / 2, 0, latA, lonA);
    const bool fueraB = leer(w / 2, h, latB, lonB);
    if (fueraA || fueraB) {
        centroPositivo();
        return v;
    }
    if (std::abs(lonA - lonB) < 0.001) {
        v.MedioArcoLat = (latA - latB) / 2;
        double la1, lo1, la2, lo2;
        double mayor = 0;
        for (double y : {0.0, h}) {
            const bool f1 = leer(0, y, la1, lo1);
            const bool f2 = leer(w, y, la2, lo2);
            // The reduction handles a span across 0: left 350 and right 20 give 30. A row with a
            // corner off the globe counts as 180. The wider of the two rows is used, since the
            // edge nearer a pole crosses more meridians.
            const double tramo = (f1 || f2) ? 180.0 : Normalizar360(lo2 - lo1);
            mayor = std::max(mayor, tramo);
        }
        v.MedioArcoLon = mayor / 2;
    } else {
        // With a pole in view the arc runs over it, so the two distances to the pole are added.
        // When the top edge lies on the centre meridian it is the south pole: latitudes -60 and
        // -70 give (30 + 20) / 2 = 25. Otherwise distances are taken from the north pole. Every
        // longitude is then in view.
        v.PoloVisible = true;
        if (std::abs(lonA - marco.LongitudCentro) <= 0.001)
            v.MedioArcoLat = ((latA + 90) + (latB + 90)) / 2;
        else
            v.MedioArcoLat = ((90 - latA) + (90 - latB)) / 2;
        v.MedioArcoLon = 180.0;
    }
    v.LatMin = std::max(marco.LatitudCentro - v.MedioArcoLat, -90.0);
    v.LatMax = std::min(marco.LatitudCentro + v.MedioArcoLat, 90.0);
    centroPositivo();
    v.LonMin = marco.LongitudCentro - v.MedioArcoLon;
    v.LonMax = marco.LongitudCentro + v.MedioArcoLon;
    // Keeps LonMin at 0 or more and lets LonMax pass 360. A centre of 10 with a half arc of 30
    // starts at -20, which becomes 340; the frame's centre becomes 370 and LonMax 400.
    // AceptarArchivoGgr relies on this form.
    if (v.LonMin < 0) {
        v.LonMin += 360.0;
        marco.LongitudCentro = v.LonMin + v.MedioArcoLon;
        v.LonMax = marco.LongitudCentro + v.MedioArcoLon;
    }
    return v;
}

// The name takes the first 12 columns and the numbers follow, split at blanks, in the order
// LonMin, LonMax, LatMin, LatMax. A missing or unreadable number counts as 0. On return LonMin is
// not negative, while LonMax may exceed 360.
std::vector<TCajaGgr> LeerTablaCajasGgr(const std::string& texto) {
    std::vector<TCajaGgr> r;
    for (const std::string& bruta : Lineas(texto)) {
        std::string linea = bruta;
        // Left in place, the carriage return would stick to the last number, which Numero would
        // then refuse.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        const std::string nombre = linea.substr(0, std::min<std::size_t>(12, linea.size()));
        if (nombre.find(".GGR") == std::string::npos) continue;
        const auto c = Campos(linea.size() > 12 ? linea.substr(12) : std::string());
        TCajaGgr caja;
        caja.Nombre = Recortar(nombre);
        double* destino[4] = {&caja.LonMin, &caja.LonMax, &caja.LatMin, &caja.LatMax};
        for (std::size_t i = 0; i < 4; ++i)
            if (i >= c.size() || !Numero(c[i], *destino[i])) *destino[i] = 0.0;
        // A box that crosses 0 arrives reversed: 350 to 20 becomes -10 to 20, and the next step
        // lifts it to 350 to 380.
        if (caja.LonMin > caja.LonMax) caja.LonMin -= 360.0;
        if (caja.LonMin < 0) {
            // Whole turns: a reversed box of two negative longitudes starts below -360.
            const double vueltas = std::ceil(-caja.LonMin / 360.0) * 360.0;
            // For -30 to -50 the previous step gives -390 to -50; two turns are needed, and the
            // box ends as 330 to 670.
            caja.LonMin += vueltas;
            caja.LonMax += vueltas;
        }
        if (static_cast<int>(r.size()) >= MaximoCajasGgr)
            throw std::runtime_error("Demasiadas cajas en \"Zggr.bnd\" (más de 365)."_cp);
        r.push_back(caja);
    }
    return r;
}

// With no table, or for names starting with X, the file is accepted without a box test. Other
// names are looked up with their first letter replaced by Z, so files differing only in that
// letter share a box. The first box whose name starts with the key decides, and a file without a
// box is rejected.
bool AceptarArchivoGgr(const std::string& nombre, const std::vector<TCajaGgr>& cajas, const TVistaMapa& vista) {
    const std::string mayus = Mayusculas(nombre);
    if (cajas.empty() || (!mayus.empty() && mayus[0] == 'X')) return true;
    if (nombre.empty()) return false;
    const std::string clave = "Z" + nombre.substr(1);
    for (const TCajaGgr& c : cajas) {
        if (c.Nombre.compare(0, clave.size(), clave) != 0) continue;
        if (!(c.LatMax >= vista.LatMin && c.LatMin <= vista.LatMax)) return false;
        if (c.LonMax >= vista.LonMin && c.LonMin <= vista.LonMax) return true;
        // The view may run past 360, so the box is tried again one turn on. A box of 0 to 30
        // misses a view of 340 to 400, but as 360 to 390 it meets it.
        return c.LonMax + 360.0 >= vista.LonMin && c.LonMin + 360.0 <= vista.LonMax;
    }
    return false;
}

// The kind sets the layout: X has latitude first and no "END" lines, the others have longitude
// first. In kind Z the first point of each line is a heading and is dropped. A line of n points
// thus gives n - 1 pairs, or n - 2 in kind Z. Blank lines, "END" and unreadable points lift the
// pen.
std::vector<TParGgr> LeerParesGgr(const std::string& texto, char tipo, double desplazamiento) {
    tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo)));
    const bool latPrimero = tipo == 'X';
    const bool conEnd = tipo != 'X';
    std::vector<TParGgr> r;
    const auto lineas = Lineas(texto);
    std::size_t i = 0;
    bool abajo = false;       // the pen: a previous point exists on this line
    bool cabecera = tipo == 'Z';
    if (tipo == 'Z') i = 2;   // the two header lines of the file
    double lonAnt = 0, latAnt = 0;
    auto nuevaLinea = [&] {
        abajo = false;
        cabecera = tipo == 'Z';
    };
    while (i < lineas.size()) {
        std::string bruta = lineas[i++];
        // Anything past column 80 is ignored, box markers included.
        if (bruta.size() > 80) bruta.resize(80);
        const std::string linea = Compactar(bruta);
        if (linea.empty()) {
            nuevaLinea();
            continue;
        }
        if (conEnd && linea == "END") {
            if (tipo == 'Z') ++i;  // the line after "END" is not part of any line
            nuevaLinea();
            continue;
        }
        std::string puntos = linea, marcador;
        std::size_t m = linea.find("\\GB");
        if (m == std::string::npos) m = linea.find("\\BB");
        if (m != std::string::npos) {
            puntos = linea.substr(0, m);
            marcador = linea.substr(m);
        }
        const auto c = Campos(puntos);
        double a = 0, b = 0;
        const bool leido = c.size() >= 2 && Numero(c[0], a) && Numero(c[1], b);
        if (!marcador.empty()) {
            // The tests treat the numbers as lower longitude, lower latitude, upper longitude and
            // upper latitude. Missing ones count as 0, which passes every test, so an incomplete
            // marker does not by itself discard anything.
            const auto mc = Campos(marcador.substr(3));
            double v[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < 4 && k < mc.size(); ++k)
                if (!Numero(mc[k], v[k])) v[k] = 0;
            const bool fuera = v[3] <= -90 || v[1] >= 90 || v[2] <= -360 || v[0] >= 360;
            if (fuera) {
                // An out-of-range "\GB" stops reading but keeps the pairs already found. The other
                // marker skips to the next blank line, consumes it and goes on.
                if (marcador[1] == 'G') break;
                while (i < lineas.size() && !Compactar(lineas[i]).empty()) ++i;
                if (i < lineas.size()) ++i;
                nuevaLinea();
                continue;
            }
        }
        if (!leido) {
            // A point that does not read breaks the line rather than joining garbage.
            nuevaLinea();
            continue;
        }
        const double lat = latPrimero ? a : b;
        // An offset of 350 with a longitude of 20 gives 10. Because of this reduction neighbouring
        // points can land at opposite ends of the range, which TrazarTramoGgr handles.
        const double lon = Normalizar360(desplazamiento + (latPrimero ? b : a));
        if (cabecera) {
            cabecera = false;
            abajo = false;
            continue;
        }
        if (abajo) r.push_back({lonAnt, latAnt, lon, lat});
        lonAnt = lon;
        latAnt = lat;
        abajo = true;
    }
    return r;
}

bool TrazarTramoGgr(const TMarcoMapa& marco, const TParGgr& par) {
    // Longitudes 359 and 1 differ by 358 here, so a segment across the 0 seam is dropped instead
    // of being drawn right across the map.
    if (std::abs(par.Lon1 - par.Lon2) > 30.0) return false;
    std::int32_t x1, y1, x2, y2;
    bool f1, f2;
    ProyectarPuntoMapa(marco, par.Lon1, par.Lat1, x1, y1, f1);
    if (f1) return false;
    ProyectarPuntoMapa(marco, par.Lon2, par.Lat2, x2, y2, f2);
    if (f2) return false;
    // In these frames the projected seam need not lie at longitude 0, so the wrap is detected from
    // the columns instead.
    if ((marco.Ecliptica || marco.Girado) && std::abs(static_cast<double>(x1) - x2) > marco.AnchoMapa / 2.0)
        return false;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
    return true;
}

// The file is read before the canvas is checked, so a missing file throws even when there is
// nothing to draw on. The first letter of the name chooses the format. The border pen stays set on
// return.
void DibujarArchivoGgr(const TMarcoMapa& marco, const std::string& ruta) {
    std::string texto;
    if (!LeerArchivo(ruta, texto))
        throw std::runtime_error("No se puede abrir el archivo de bordes \"" + fs::path(ruta).filename().string() +
                                 "\".");
    if (marco.Dispositivo == nullptr || marco.Dispositivo->Lienzo == nullptr) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    l.Pen.Ancho = marco.GrosorBordes;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(marco.TonoBordes, marco.SaturacionBordes, marco.BrilloBordes));
    const std::string nombre = fs::path(ruta).filename().string();
    const char tipo = nombre.empty() ? 'X' : static_cast<char>(std::toupper(static_cast<unsigned char>(nombre[0])));
    const auto pares = LeerParesGgr(texto, tipo, marco.DesplazamientoBordes);
    double entera = 0.0;
    const double fraccion = std::modf(DivisionesCirculo, &entera);
    // A fractional part above 0.1 in DivisionesCirculo, such as 12.5, turns on circles at segment
    // ends: radius 3 at the start, 5 at the end. A point joining two segments gets both. They
    // appear even where the segment itself was rejected.
    const bool circulos = std::abs(fraccion) > 0.1;
    for (const TParGgr& p : pares) {
        TrazarTramoGgr(marco, p);
        if (!circulos) continue;
        const TPluma pluma = l.Pen;
        const TBrocha brocha = l.Brush;
        l.Brush.Estilo = EstiloBrocha::Clara;
        const struct { double lon, lat, tono; int radio; } marcas[2] = {{p.Lon1, p.Lat1, 180, 3},
                                                                         {p.Lon2, p.Lat2, 0, 5}};
        for (const auto& mk : marcas) {
            std::int32_t x, y;
            bool fuera;
            ProyectarPuntoMapa(marco, mk.lon, mk.lat, x, y, fuera);
            if (fuera) continue;
            l.Pen.Color = ColorHsbSinGuardar(mk.tono, 1, 1);
            l.Ellipse(x - mk.radio, y - mk.radio, x + mk.radio, y + mk.radio);
        }
        // The next segment must be drawn with the border pen again, not with a circle's colour.
        l.Pen = pluma;
        l.Brush = brocha;
    }
}

// Fields are counted back from the last of at most eight: longitude, latitude, closing date, then
// one field holding the three-character code joined to the opening date. Lines with fewer than
// four fields or unreadable coordinates are skipped.
std::vector<TObservatorioMapa> LeerObservatoriosMapa(const std::string& texto) {
    static const std::string codigos =
        "gho95AAEgho95CDPgho95APIgho95ASPgho95BDVgho95BELgho95BNGgho95CNBgho95COIgho95DRVgho95EYRLNP UJJ SJG VQS CLH";
    double zona = 0;
    const double desde = TextosAFecha("1/1/1800", "0:00", "0", 0, zona);
    const double hasta = TextosAFecha("1/1/2100", "0:00", "0", 0, zona);
    auto fecha = [&](const std::string& s) {
        if (s.size() < 10) return 0.0;
        // Reorders year, month, day into day/month/year: "1990-01-31" becomes "31/01/1990". Text
        // shorter than 10 characters gives day number 0.
        const std::string t = s.substr(8, 2) + "/" + s.substr(5, 2) + "/" + s.substr(0, 4);
        double z = 0;
        return TextosAFecha(t, "0:00", "0", 0, z);
    };
    std::vector<TObservatorioMapa> r;
    for (const std::string& bruta : Lineas(texto)) {
        auto c = Campos(Recortar(bruta));
        if (c.size() > 8) c.resize(8);
        if (c.size() < 4) continue;
        const std::size_t n = c.size();
        TObservatorioMapa o;
        if (!Numero(c[n - 1], o.Longitud) || !Numero(c[n - 2], o.Latitud)) continue;
        o.Fin = fecha(c[n - 3]);
        const std::string& cod = c[n - 4];
        // Needed before the substr(3) below, which throws on a shorter string.
        if (cod.size() < 3) continue;
        o.Codigo = cod.substr(0, 3);
        o.Inicio = fecha(cod.substr(3));
        if (codigos.find(o.Codigo) == std::string::npos) continue;
        // Keeps a station whose period overlaps the range, even if it starts before or ends after
        // it.
        if (o.Fin < desde || o.Inicio > hasta) continue;
        r.push_back(o);
    }
    return r;
}

void DibujarObservatorios(const TMarcoMapa& marco) {
    std::string texto;
    if (!LeerArchivo(BuscarArchivo(fs::current_path(), "gmostat.txt"), texto)) return;
    if (marco.Dispositivo == nullptr || marco.Dispositivo->Lienzo == nullptr) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(6);
    l.Font.Negrita = true;
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
    for (const auto& o : LeerObservatoriosMapa(texto)) {
        std::int32_t x, y;
        bool fuera;
        // Uses the same offset as the border lines, so that stations stay aligned with the coasts.
        ProyectarPuntoMapa(marco, Normalizar360(marco.DesplazamientoBordes + o.Longitud), o.Latitud, x, y, fuera);
        if (fuera) continue;
        l.TextOut(x - l.TextWidth(o.Codigo) / 2, y - l.TextHeight(o.Codigo) / 2, o.Codigo);
    }
    l.Font.Negrita = false;
}

// Reads the leading integer after an optional "#" and ignores what follows: "# 2 x" gives 2. The
// value is not limited to any range.
int RangoLugarGeo(const std::string& comentario) {
    std::string t = Recortar(comentario);
    if (!t.empty() && t[0] == '#') t = Recortar(t.substr(1));
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p == t.data()) return 3;
    return v;
}

// A place is named only when the absolute value of edadDirecciones reaches its rank. Text from "("
// on is cut, and a negative value shortens the name to three characters: "Madrid (x)" with rank 3
// gives "Madrid" at 5, "Mad" at -5 and nothing at 2.
std::string NombreLugarGeo(const std::string& nombre, int rango, double edadDirecciones) {
    if (std::abs(edadDirecciones) < rango) return {};
    std::string n = Recortar(nombre.substr(0, nombre.find('(')));
    if (edadDirecciones < 0) n = Recortar(n.substr(0, 3));
    return n;
}

void DibujarLugaresGeo(const TMarcoMapa& marco) {
    // Places belong to the observer's sky: a flat map shows none.
    if (!marco.Horizonte) return;
    std::string texto;
    if (!LeerArchivo(BuscarArchivo(fs::current_path(), "geo.dat"), texto)) return;
    if (marco.Dispositivo == nullptr || marco.Dispositivo->Lienzo == nullptr) return;
    Lienzo& l = *marco.Dispositivo->Lienzo;
    const TBrocha brocha = l.Brush;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Fondo = ModoFondo::Transparente;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(marco.Dispositivo->EsPantalla ? 10 : 8)));
    for (const std::string& bruta : Lineas(texto)) {
        std::string linea = bruta;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        double lat, lon;
        std::string comentario, corchete, nombre;
        if (!LeerLineaGeo(linea, lat, comentario, corchete, nombre, lon)) continue;
        const int rango = RangoLugarGeo(comentario);
        // A higher rank needs a higher ArmonicoActual to appear at all; NombreLugarGeo then
        // decides separately whether the disc gets a name.
        if (static_cast<float>(rango) > static_cast<float>(ArmonicoActual)) continue;
        std::int32_t x, y;
        bool fuera;
        // The sidereal angle carries the geographic longitude into the sky, and LongitudCarta
        // makes it relative to the chart. The reduction absorbs the whole turns CalcularVistaMapa
        // may have added.
        ProyectarPuntoMapa(marco, Normalizar360(lon + marco.AnguloSidereo - marco.LongitudCarta), lat, x, y, fuera);
        if (fuera) continue;
        // Lower ranks get larger discs: rank 1 gives 7 tenths of a millimetre, rank 3 gives 5.
        const int radio = DecimasMmAPixeles(8 - rango);
        const TColor disco = ColorHsbSinGuardar(30, 0.333, 0.9);
        DibujarElipseLlena(l, x, y, radio, radio, disco, disco, DecimasMmAPixeles(2));
        const std::string n = NombreLugarGeo(nombre, rango, EdadDirecciones);
        if (n.empty()) continue;
        l.Font.Color = ColorDeDispositivo(ColorHsbSinGuardar(30, 0.333, 0.8));
        l.TextOut(x - l.TextWidth(n) / 2, y - radio - 2 - l.TextHeight(n), n);
    }
    l.Fondo = ModoFondo::Opaco;
    l.Brush = brocha;
}

void DibujarCapasMapa(const std::string& carpeta, const std::string& mascara, const std::string& opciones,
                      TMarcoMapa& marco) {
    TVistaMapa vista = CalcularVistaMapa(marco);
    std::vector<TCajaGgr> cajas;
    {
        std::string texto;
        // If the table cannot be read, the list stays empty and AceptarArchivoGgr lets every file
        // through.
        if (LeerArchivo(BuscarArchivo(fs::current_path(), "Zggr.bnd"), texto)) cajas = LeerTablaCajasGgr(texto);
    }
    fs::path dir = carpeta.empty() ? fs::current_path() : fs::path(carpeta);
    auto nombres = ListarArchivos(dir, mascara);
    // The working folder is tried only when the given folder has no match at all; the two lists
    // are not merged.
    if (nombres.empty()) {
        dir = fs::current_path();
        nombres = ListarArchivos(dir, mascara);
    }
    const bool sinXP = opciones.find("NP") != std::string::npos;
    for (const std::string& n : nombres) {
        const std::string base = fs::path(n).filename().string();
        const std::string mayus = Mayusculas(base);
        if (sinXP && !mayus.empty() && mayus[0] == 'X' && mayus.find("XP") != std::string::npos) continue;
        if (!AceptarArchivoGgr(base, cajas, vista)) continue;
        // An exception from an unreadable file ends the whole call, so the remaining files and the
        // layers below are not drawn.
        DibujarArchivoGgr(marco, (dir / base).string());
    }
    if (opciones.find('g') != std::string::npos) DibujarObservatorios(marco);
    if (marco.Horizonte) DibujarLugaresGeo(marco);
    if (opciones.find("//") != std::string::npos) DibujarReticula(marco, vista);
}


