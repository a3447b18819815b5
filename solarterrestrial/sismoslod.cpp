/*
 * Sets the earthquakes of a catalogue against the Earth's length of day. EstudiarSismosLOD goes
 * through the catalogue line by line, turns a quake in the magnitude range into a natal-data line,
 * looks up length of day and its two derivatives at that moment, and counts them in histograms and
 * sign quadrants. The running state sits in one TEstudioSismos: PlantillaSismo has to fill it
 * before the first EscribirSismoNatal, and the report comes last because it reads the finished
 * counts.
 */
#include "solarterrestrial/sismoslod.h"

#include <algorithm>
#include <cmath>

#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "nataldata/archivonatal.h"
#include "solarterrestrial/archivosst.h"

using st::Columnas;
using st::Fmt;

namespace {

bool CuatroCifras(std::string_view s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives exactly ancho characters, cutting or padding with blanks, so that whatever follows this
// text in a listing line keeps its column.
std::string Rellenar(std::string_view s, std::size_t ancho) {
    std::string r(s.substr(0, ancho));
    r.resize(ancho, ' ');
    return r;
}

struct TSerieInforme {
    const char* Titulo;
    const THistogramaEOP* Referencia;
    const THistogramaEOP* Sismos;
    TRangoEOP Rango;
};

}  // namespace

bool LeerLineaCatalogo(std::string_view texto, TSismoCatalogo& s) {
    std::string linea(texto);
    linea += "      ";
    if (!CuatroCifras(Columnas(linea, 1, 4))) return false;
    // Each conversion reports into its own flag and the verdict is taken once, below. The numbers
    // of s are overwritten before that verdict, so after a false s may mix this line's numbers
    // with an earlier line's texts and must not be used.
    bool ok[7] = {};
    s.Anio = TextoAEntero(Columnas(linea, 1, 4), 0, ok[0]);
    s.Mes = TextoAEntero(Columnas(linea, 6, 2), 0, ok[1]);
    s.Dia = TextoAEntero(Columnas(linea, 9, 2), 0, ok[2]);
    s.Hora = TextoAEntero(Columnas(linea, 12, 2), 0, ok[3]);
    s.Minuto = TextoAEntero(Columnas(linea, 15, 2), 0, ok[4]);
    s.Segundos = TextoAReal(Columnas(linea, 18, 5), 0.0, ok[5]);
    s.Magnitud = TextoAReal(Columnas(linea, 49, 6), 0.0, ok[6]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) return false;
    // Seconds past a minute (leap second included) make the line unreadable: "3e111" fits the column.
    if (!(s.Segundos >= 0.0 && s.Segundos < 61.0)) return false;
    s.Latitud = std::string(Columnas(linea, 23, 7).substr(0, 12));
    s.Longitud = std::string(Columnas(linea, 32, 8).substr(0, 12));
    s.Profundidad = Recortar(Columnas(linea, 42, 7));
    s.MagnitudTexto = Recortar(Columnas(linea, 49, 6));
    s.Columnas23a54 = Rellenar(Columnas(linea, 23, 32), 32);
    return true;
}

double MomentoSismo(const TSismoCatalogo& s) {
    // The calendar function takes whole seconds, so the rest is added as a fraction of a day: 12.5
    // s passes 12 and adds 0.5 / 86400, about 0.0000058 day.
    const double entero = std::trunc(s.Segundos);
    return FechaANumeroDia(s.Anio, s.Mes, s.Dia, s.Hora, s.Minuto, static_cast<std::int32_t>(entero)) +
           (s.Segundos - entero) / 86400.0;
}

void PlantillaSismo(TEstudioSismos& e) {
    // A fixed filing moment at the built-in default place, zone -1.00, in the
    // layout every natal-data line has.
    TFichaNatal archivo, principal;
    archivo.Anno = 2000;
    archivo.Mes = 1;
    archivo.Dia = 1;
    archivo.Hora = 12;
    archivo.Zona = -1.0;
    archivo.Latitud = LugarPorDefecto.LatitudNum;
    archivo.Longitud = LugarPorDefecto.LongitudNum;
    principal = archivo;
    const std::string l = FormatearLineaNatal(archivo, principal, "");
    // What stands before the first \S> is kept as the common start of the earthquake lines;
    // EscribirSismoNatal appends its own \S> block straight after it.
    e.BloqueArchivo = l.substr(0, l.find("\\S>"));
    e.Numero = 0;
}

std::string EscribirSismoNatal(TEstudioSismos& e, const TSismoCatalogo& s) {
    // The number goes up with each call, so the order of the calls decides the number in the name.
    ++e.Numero;
    // Blank texts become 0.0 so that the R= and K= fields are not left empty; the name field still
    // shows the magnitude text as it was read.
    const std::string mag = s.MagnitudTexto.empty() ? "0.0" : s.MagnitudTexto;
    const std::string prof = s.Profundidad.empty() ? "0.0" : s.Profundidad;
    std::string l = e.BloqueArchivo;
    l += Fmt("\\S>%4d-%2d-%2d %2d:%2d  0.00", s.Anio, s.Mes, s.Dia, s.Hora, s.Minuto);
    l += s.Latitud + s.Longitud + "  0.01";
    l += "\\N>terremoto ANSS Mag=" + s.MagnitudTexto + " #" + std::to_string(e.Numero);
    l += "\\L><coord>";
    l += "\\D>:E: R=" + mag + " K=" + prof;
    l += Fmt(" s(%2d)", static_cast<int>(std::trunc(s.Segundos)));
    return l;
}

std::string TextoEstadisticaLOD(int n, const TEstudioSismos& e) {
    const TEstadisticaEOP& ref = EstadisticaEOP;
    // Factor that brings a bin of the whole series down to a sample of n earthquakes, which gives
    // the count expected in that bin.
    const double f = FraccionMuestra(n);
    const double muestras = double(ref.Muestras);
    const TSerieInforme series[3] = {
        {"Statistics for Length Of Day", &ref.L, &e.L, RangoL},
        {"Statistics for Derivative of LOD", &ref.DL, &e.DL, RangoDL},
        {"Statistics for Second Derivative of LOD", &ref.SL, &e.SL, RangoSL},
    };
    std::string t;
    auto linea = [&t](const std::string& s) { t += s + "\r\n"; };
    for (const TSerieInforme& s : series) {
        linea("");
        linea(Fmt("%4d earthquakes with Mag>=%3.1f  %s", n, e.MagnitudMenor, s.Titulo));
        linea("");
        // Without earthquakes there is nothing to compare.
        if (n <= 0) continue;
        double fr = 0, fs = 0, xi = 0, d = 0;
        int nu = 0;
        for (int j = 0; j <= 120; ++j) {
            const double r = (*s.Referencia)[std::size_t(j)];
            const double o = (*s.Sismos)[std::size_t(j)];
            const double esperado = f * r;
            const double m = o - esperado;
            if (muestras > 0) fr += r / muestras;
            // fr and fs are the running shares of the whole series and of the earthquakes up to
            // this bin; their widest gap becomes d, the Kolmogorov-Smirnov distance.
            fs += o / n;
            // A bin the series never reaches has no expectation to test against.
            if (o >= 5 && esperado > 0) {
                ++nu;
                // One chi-square term: with 10 expected and 13 observed, m is 3 and the bin adds
                // 0.9. nu counts the bins that entered the sum.
                xi += m * m / esperado;
            }
            d = std::max(d, std::fabs(fs - fr));
            linea(Fmt(",[%4d,%14.9f,%7.0f,%8.1f,%6.0f,%8.2f,%9.4f,%9.4f,%9.4f]", j, s.Rango.Menor + j * s.Rango.Ancho,
                      r, esperado, o, m, fr, fs, fs - fr));
        }
        linea("");
        // vKS is the distance times the square root of the sample size: d = 0.1 with n = 100 gives
        // 1.000.
        linea(Fmt(" nu = %3d   xi = %6.2f   dKS = %9.4f   vKS = %9.3f", nu, xi, d, d * std::sqrt(double(n))));
    }
    linea("");
    linea(Fmt("%6d earthquakes with Mag>=%4.2f   Cuadrant Distribution by x=LOD' and y=LOD''", n, e.MagnitudMenor));
    linea("");
    if (n <= 0) return t;
    TCuadrantesEOP esperado;
    EsperadoCuadrantes(esperado, n);
    double xi = 0;
    // First the block of LOD'' >= 0, then that of LOD'' < 0; columns LOD' < 0, LOD' >= 0.
    for (int y : {1, 0}) {
        const double o0 = e.Cuadrantes[0][std::size_t(y)], o1 = e.Cuadrantes[1][std::size_t(y)];
        const double e0 = esperado[0][std::size_t(y)], e1 = esperado[1][std::size_t(y)];
        linea(Fmt("%13.0f  %11.0f", o0, o1));
        linea(Fmt("%15.2f%13.2f", e0, e1));
        linea(Fmt("%15.2f%13.2f", o0 - e0, o1 - e1));
        linea("");
        // A quadrant with nothing expected adds no term, which also keeps the division away from
        // zero.
        if (e0 > 0) xi += (o0 - e0) * (o0 - e0) / e0;
        if (e1 > 0) xi += (o1 - e1) * (o1 - e1) / e1;
    }
    // Four cells that share a fixed total leave three degrees of freedom, hence the constant 3.
    linea(Fmt(" nu = %3d   xi = %6.3f", 3, xi));
    return t;
}

void EstadisticaLODSismos(int n, const TEstudioSismos& e) { st::GuardarTrabajo(e.Informe, TextoEstadisticaLOD(n, e)); }

// The upper magnitude limit comes before the lower one. Both are doubles, so swapped arguments
// still compile and then select no earthquake.
int EstudiarSismosLOD(const std::string& catalogo, const std::string& natal, const std::string& listado,
                      const std::string& informe, double mayor, double menor) {
    // Leaves before the writers exist, so the files of an earlier run stay as they were.
    if (!st::ExisteEnTrabajo(catalogo)) return 0;
    const std::string texto = st::LeerTrabajo(catalogo);
    EscritorTexto natales(st::RutaTrabajo(natal));
    EscritorTexto datos(st::RutaTrabajo(listado));
    TEstudioSismos e;
    PlantillaSismo(e);
    e.Informe = informe;
    e.MagnitudMenor = menor;
    int n = 0;
    TSismoCatalogo s;
    for (const std::string& linea : DividirLineas(texto)) {
        if (!LeerLineaCatalogo(linea, s)) continue;
        // Written as a negated range test so that a magnitude that is not a number is rejected as
        // well.
        if (!(s.Magnitud >= menor && s.Magnitud <= mayor)) continue;
        const double t = MomentoSismo(s);
        // The natal line is written before the depth and series tests below, so the number in its
        // name can run ahead of n, which counts the quakes that reach the statistics.
        natales.EscribirLinea(EscribirSismoNatal(e, s));
        double v[3];
        // A quake without a depth, or at a moment for which the series gives no value, stays out
        // of the listing and the counts.
        if (s.Profundidad.empty() || !ValorEOP("L", t, v[0], v[1], v[2])) continue;
        const int b0 = ContarHistograma(e.L, v[0], RangoL.Menor, RangoL.Mayor);
        const int b1 = ContarHistograma(e.DL, v[1], RangoDL.Menor, RangoDL.Mayor);
        const int b2 = ContarHistograma(e.SL, v[2], RangoSL.Menor, RangoSL.Mayor);
        ContarCuadrante(e.Cuadrantes, v[1], v[2]);
        ++n;
        datos.EscribirLinea(Fmt("%4d %2d %2d %5.3f%13.5f", s.Anio, s.Mes, s.Dia, t - std::floor(t), t) +
                            s.Columnas23a54 +
                            Fmt("%12.8f%4d%12.8f%4d%12.8f%4d", v[0], b0, v[1], b1, v[2], b2));
    }
    // Both files are closed and checked before the report is written, so a failed write stops the
    // run ahead of the report.
    st::CerrarOFallar(natales, natal);
    st::CerrarOFallar(datos, listado);
    EstadisticaLODSismos(n, e);
    return n;
}
