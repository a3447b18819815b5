/*
 * Derives two text series from raw records. The first path walks a fixed list of hourly files and
 * writes the rounded change between valid readings; the last time and last value travel by
 * reference from line to line and file to file, so the reading order matters. The second path
 * pushes one-minute readings into a small window, writes a block when it fills and empties it at a
 * gap. Both paths gather their output in one string and save it at the end, and the first also
 * saves it when a file fails.
 */
#include "solarterrestrial/seriesderivadas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "solarterrestrial/archivosst.h"

using st::Columnas;
using st::Fmt;

namespace {

constexpr double MinutoEnDias = 1.0 / 1440.0;

// Whole and real number fields: false when a field holds anything else.
bool Entero(std::string_view campo, int& n) { return st::EnteroDeCampo(campo, n); }
bool Real(std::string_view campo, double& x) { return st::RealDeCampo(campo, x); }

// "hh:mm" (blanks allowed); false when unreadable or out of range.
bool HoraMinuto(std::string_view texto, int& h, int& m) {
    const std::string t = Recortar(std::string(texto));
    const auto dos = t.find(':');
    if (dos == std::string::npos) return false;
    if (!Entero(std::string_view(t).substr(0, dos), h) || !Entero(std::string_view(t).substr(dos + 1), m))
        return false;
    // Hour 24 passes, so "24:00" goes on to the day-number conversion unchanged.
    return h >= 0 && h <= 24 && m >= 0 && m < 60;
}

}  // namespace

// ---- "derive" ---------------------------------------------------------------------------------

std::vector<std::string> ArchivosDerivarHWN() {
    // Names run in time order, "om196401.hwn" to "om198601.hwn", then "om199307.hwn", then 1994 to
    // 1997, because DerivarTextoHWN compares each file's first line with the last line of the file
    // before.
    std::vector<std::string> r;
    for (int a = 1964; a <= 1986; ++a) r.push_back("om" + std::to_string(a) + "01.hwn");
    r.push_back("om199307.hwn");
    for (int a = 1994; a <= 1997; ++a) r.push_back("om" + std::to_string(a) + "01.hwn");
    return r;
}

void DerivarTextoHWN(std::string_view texto, std::string& salida, double& ultimoTiempo, double& ultimoValor) {
    for (const std::string& todo : DividirLineas(texto)) {
        const std::string_view l = std::string_view(todo).substr(0, std::min<std::size_t>(todo.size(), 180));
        int dia = 0, anio = 0, h = 0, mi = 0;
        const int mes = NumeroMes(Recortar(std::string(Columnas(l, 4, 3))));
        // A line without its date is not a sample: it neither writes nor moves the last time.
        if (!Entero(Columnas(l, 1, 2), dia) || mes == 0 || dia < 1 || dia > 31 || !Entero(Columnas(l, 8, 4), anio) ||
            !HoraMinuto(Columnas(l, 13, 5), h, mi))
            continue;
        const double t = FechaANumeroDia(anio, mes, dia, h, mi, 0);
        const std::string campo = Recortar(std::string(Columnas(l, 108, 5)));
        double v = 0;
        const bool valido = campo != "99999" && Real(campo, v);
        // A line is written only when the last dated line is less than a day older, so repeated
        // times, steps back and long gaps write nothing.
        if (valido && t - ultimoTiempo > 0 && t - ultimoTiempo < 1) {
            const double d = std::round(v - ultimoValor);
            // Builds the fixed columns LeerTormenta reads: year 1-2, month 3-4, day 5-6, hour 7-8,
            // value from 10. 12 March 1964, 05 h, change -7 gives "64 31205 -7". The double modulo
            // keeps the year within 0 to 99 even for a negative one.
            salida += Fmt("%02d%2d", ((anio % 100) + 100) % 100, mes) + std::string(Columnas(l, 1, 2)) +
                      std::string(Columnas(l, 13, 2)) + " " + Fmt("%.0f", d) + "\r\n";
        }
        if (valido) ultimoValor = v;
        // The time moves on even when the value is missing, but the value does not: 10, missing,
        // 14 in three successive hours writes 4 on the third.
        ultimoTiempo = t;
    }
}

void DerivarArchivoHWN(const std::string& nombre, std::string& salida, double& ultimoTiempo, double& ultimoValor) {
    DerivarTextoHWN(st::LeerTrabajo(nombre), salida, ultimoTiempo, ultimoValor);
}

void DerivarSeriesHWN() {
    std::string salida;
    // The far-off start time makes the first step huge, so the very first sample only sets the
    // starting value.
    double ultimoTiempo = -1e32, ultimoValor = 0;
    for (const std::string& nombre : ArchivosDerivarHWN()) {
        try {
            DerivarArchivoHWN(nombre, salida, ultimoTiempo, ultimoValor);
        } catch (...) {
            st::GuardarTrabajo("hwn6397.mwn", salida);  // what was derived so far stays
            throw;
        }
    }
    st::GuardarTrabajo("hwn6397.mwn", salida);
}

// ---- "oscilar" --------------------------------------------------------------------------------

void VaciarVentanas(TVentanasOscilar& v) { v.N = 0; }

// Entries stay oldest first, which ContinuaVentana relies on when it takes the last one as the
// newest. OscilarTexto empties a full window at once, so its own pushes never reach the shift.
void EmpujarVentana(TVentanasOscilar& v, double valor, double tiempo) {
    if (v.N == LargoVentanaOscilar) {
        for (int i = 1; i < v.N; ++i) {
            v.Valores[i - 1] = v.Valores[i];
            v.Tiempos[i - 1] = v.Tiempos[i];
        }
        --v.N;
    }
    v.Valores[v.N] = valor;
    v.Tiempos[v.N] = tiempo;
    ++v.N;
}

double MediaVentana(const TVentanasOscilar& v) {
    if (v.N == 0) return 0;
    double s = 0;
    for (int i = 0; i < v.N; ++i) s += v.Valores[i];
    return s / v.N;
}

double MediaTiemposVentana(const TVentanasOscilar& v) {
    if (v.N == 0) return 0;
    double s = 0;
    for (int i = 0; i < v.N; ++i) s += v.Tiempos[i];
    return s / v.N;
}

double VariacionMediaVentana(const TVentanasOscilar& v) {
    if (v.N < 2) return 0;
    double s = 0;
    for (int i = 1; i < v.N; ++i) s += std::fabs(v.Valores[i] - v.Valores[i - 1]);
    // There is one difference fewer than values: 1, 3, 2, 2, 5 gives (2 + 1 + 0 + 3) / 4 = 1.5.
    return s / (v.N - 1);
}

bool ContinuaVentana(const TVentanasOscilar& v, double limite, double t) {
    if (v.N == 0) return true;
    const double d = t - v.Tiempos[v.N - 1];
    // The strict lower bound makes a repeated or earlier time break the run just as a gap does.
    return d > 0 && d <= limite;
}

bool VentanaLlena(const TVentanasOscilar& v) { return v.N == LargoVentanaOscilar; }

std::string FechaCompacta(double dia) {
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(dia, a, m, d, h, mi, s);
    return Fmt("%4d%2d%2d %2d%2d", a, m, d, h, mi);
}

void OscilarTexto(std::string_view texto, std::string& salida) {
    // The window is local, so a block never joins minutes of two files.
    TVentanasOscilar v;
    for (const std::string& todo : DividirLineas(texto)) {
        // Lines of another length are passed over without emptying the window; if a minute was
        // lost with them, the time test below finds the gap.
        if (todo.size() != 126) continue;
        const std::string_view l = todo;
        int anio = 0, mes = 0, dia = 0, h = 0, mi = 0;
        // An unreadable date breaks the run of minutes like a gap does.
        if (!Entero(Columnas(l, 1, 4), anio) || !Entero(Columnas(l, 10, 2), mes) || !Entero(Columnas(l, 17, 2), dia) ||
            !Entero(Columnas(l, 24, 2), h) || !Entero(Columnas(l, 31, 2), mi) || mes < 1 || mes > 12 || dia < 1 ||
            dia > 31 || h < 0 || h > 24 || mi < 0 || mi > 59) {
            VaciarVentanas(v);
            continue;
        }
        const double t = FechaANumeroDia(anio, mes, dia, h, mi, 0);
        const std::string campo(Columnas(l, 103, 9));
        double valor = 0;
        const bool valido = campo.find("99999") == std::string::npos && Real(campo, valor);
        // The extra hundredth of a minute absorbs rounding in the day numbers, while a two-minute
        // step still fails. The reading that reveals a gap is not kept: after minutes 0, 1, 2, 5
        // the next window starts at 6.
        if (valido && ContinuaVentana(v, 1.01 * MinutoEnDias, t))
            EmpujarVentana(v, valor, t);
        else
            VaciarVentanas(v);
        if (VentanaLlena(v)) {
            // Just under half a minute is added so that a mean a hair short of 10:02 still falls
            // in that minute without reaching 10:03. The finished line has 30 characters, the
            // length LeerMagnetometro demands.
            salida += FechaCompacta(MediaTiemposVentana(v) + 0.49999 * MinutoEnDias) + " " +
                      Fmt("%9.3f%7.3f", MediaVentana(v), VariacionMediaVentana(v)) + "\r\n";
            VaciarVentanas(v);
        }
    }
}

void OscilarArchivo(const std::string& ruta, std::string& salida) {
    std::string texto;
    if (!LeerArchivo(RutaDe1252(ruta), texto)) throw std::runtime_error("No se ha podido leer el archivo " + ruta);
    OscilarTexto(texto, salida);
}

void OscilarArchivos(const std::string& mascara, const std::string& salidaPedida) {
    const std::string salida = NombreSeguro(salidaPedida);
    if (salida.empty()) throw std::runtime_error("Falta el nombre del archivo de salida de \"oscilar\"");
    const std::string patron = NombreSeguro(mascara);
    // An empty pattern lists no files, and the run then saves an empty output.
    std::vector<std::string> nombres = patron.empty() ? std::vector<std::string>{} : ListarArchivos(st::CarpetaDeDatos(), patron);
    std::sort(nombres.begin(), nombres.end());  // byte order
    if (nombres.size() > 300) nombres.resize(300);  // the first 300 in name order
    // All names are checked before the first file is read, and the output is saved only after the
    // last, so an exception on the way leaves an existing output untouched.
    for (const std::string& n : nombres) ExigirSalidaDistinta(st::CarpetaDeDatos() / RutaDe1252(n), st::RutaTrabajo(salida));
    std::string texto;
    for (const std::string& n : nombres) OscilarArchivo(RutaA1252(st::CarpetaDeDatos() / RutaDe1252(n)), texto);
    st::GuardarTrabajo(salida, texto);
}
