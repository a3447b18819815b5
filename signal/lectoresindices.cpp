/*
 * Loads time series from text files of the working folder into the shared load context: Kp, Ap,
 * Dst and solar wind from sets of files matched by pattern, daily and monthly sunspot numbers from
 * one fixed file each. A Cargar function finds the files and a Leer function parses their text, so
 * the parsers can also be run on text already in memory. Samples go into c.Principal from index 1
 * and c.NumMuestras ends as their count. The context must be set beforehand, and the title, sample
 * interval and axis units are left in globals beside it.
 */
#include "signal/lectoresindices.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/fuentesondas.h"
#include "signal/senalesprueba.h"

namespace {


// The readers reach the context through here, so a load started without one ends in a logic_error
// and not in a null dereference.
TContextoCarga& Contexto() {
    if (!ContextoOndas) throw std::logic_error("Fuente de series sin contexto de carga");
    return *ContextoOndas;
}

// Columns a..b of a line, 1-based and inclusive (empty past its end).
std::string Campo(const std::string& linea, int a, int b) {
    // The test on a is needed because substr throws when it starts beyond the end; a b past the
    // end is simply cut. Campo("19570305", 5, 6) gives "03".
    if (a < 1 || a > static_cast<int>(linea.size())) return {};
    return linea.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

// A request times r, cut to the buffer.
int LimitarPedido(long long n) {
    // The product arrives as long long, so a large count of days times r is compared before it is
    // narrowed. Recortada records that the request was cut; a negative request becomes 0.
    if (n > CapacidadOndas) {
        Contexto().Recortada = true;
        return CapacidadOndas;
    }
    return static_cast<int>(std::max(0LL, n));
}

// Sets the hours that close a sample, as a bit mask, for r samples a day. With r = 4 the index
// files close at 3, 9, 15 and 21, and Dst at 5, 11, 17 and 23. An r other than 1, 4 or 8 leaves
// the mask and the label hour as they were.
void FijarHoras(bool dst, int r) {
    TContextoCarga& c = Contexto();
    const int cierre = dst ? 2 : 0;  // Dst closes two hours later in each block of three
    const auto Horas = [&](int primera, int paso) {
        c.Horas = 0;
        for (int h = primera; h < 24; h += paso) c.Horas |= 1u << h;
        c.HoraEtiqueta = primera;
    };
    if (r == 1) Horas(21 + cierre, 24);
    if (r == 4) Horas(3 + cierre, 6);
    if (r == 8) Horas(0 + cierre, 3);
}

// Files of a pattern in the working folder, in name order, each read whole.
template <typename Lector>
void LeerPatron(const char* patron, Lector leer) {
    // For the index series the order of the files is the order of the samples, since LeerIndice
    // appends after c.NumMuestras; the wind reader places its values by date. With no matching
    // file nothing is read and no error is raised.
    for (const std::string& nombre : ListarArchivos(CarpetaTrabajo(), patron)) {
        std::string texto;
        if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), nombre), texto))
            throw std::runtime_error("No se puede leer " + nombre);
        leer(nombre, texto);
    }
}

// The 3-hourly and hourly index files: one sample per closing hour of the set,
// r times the sum of the values read since the previous sample.
bool LeerIndice(bool dst, const std::string& nombre, const std::string& texto, int r, int N, double inicio) {
    TContextoCarga& c = Contexto();
    // LeerArchivoKpAp and LeerArchivoDst come here without passing LimitarPedido, so the limit is
    // applied again, this time without setting Recortada.
    N = std::min(N, CapacidadOndas);
    {
        // The years covered stand in the file name: "kpap6064.kpa" runs from 60 to 64. A file that
        // does not overlap the window of N / r days is left before its text is split.
        const int y1 = AnoDeDosCifras(TextoAEntero(Campo(nombre, 5, 6), 0)),
                  y2 = AnoDeDosCifras(TextoAEntero(Campo(nombre, 7, 8), 0));
        if (!(inicio + double(N) / r >= FechaANumeroDia(y1, 1, 1, 0, 0, 0) &&
              FechaANumeroDia(y2, 12, 31, 23, 59, 59) >= inicio))
            return false;
    }
    const std::vector<std::string> lineas = DividirLineas(texto);
    std::size_t i = 0;
    {
        // The data start after the fourth line with dashes in its first 60 columns. With fewer
        // than four, i reaches the end and the file adds no sample.
        int guiones = 0;
        for (; i < lineas.size() && guiones < 4; ++i)
            if (lineas[i].substr(0, 60).find("---") != std::string::npos) ++guiones;
        // Values left over from the previous file must not enter the first sample of this one.
        c.Acumuladores.fill(0.0f);
    }
    const bool ap = EnGuante("apap");
    // Step between lines in days: one hour for Dst, three hours for the others. The tolerances are
    // about a quarter of an hour and one hour.
    const double paso = dst ? 1.0 / 24.0 : 0.125, tolerancia = dst ? 0.01 : 0.04;
    bool hayPrevio = false;
    double previo = 0;
    for (; i < lineas.size() && c.NumMuestras < N; ++i) {
        const std::string linea = Recortar(lineas[i]);
        // Data lines are told from the rest by their exact length.
        if (dst ? (linea.size() != 37 || linea[0] != '1') : linea.size() != 44) continue;
        const int anio = TextoAEntero(Campo(linea, 1, 4), 0), mes = TextoAEntero(Campo(linea, 10, 11), 0);
        const int dia = TextoAEntero(Campo(linea, 17, 18), 0), hora = TextoAEntero(Campo(linea, 24, 25), 0);
        const double t = FechaANumeroDia(anio, mes, dia, hora, 0, 0);
        // A gap or a change of step ends this file; the next file goes on.
        if (c.NumMuestras > 1 && hayPrevio && std::fabs(t - previo - paso) > tolerancia) break;
        if (t < inicio) continue;
        if (hora < 0 || hora > 23) continue;
        double valor;
        if (dst)
            valor = TextoAReal(Campo(linea, 26, 37), 0);
        else
            valor = ap ? TextoAEntero(Campo(linea, 38, 44), 0) : 3.0 * TextoAReal(Campo(linea, 31, 37), 0);
        // One slot per hour of the day; the slots filled since the last closing hour make up the
        // next sample.
        c.Acumuladores[static_cast<std::size_t>(hora)] = static_cast<float>(valor);
        if (c.Horas & (1u << hora)) {
            // The factor r brings the sums to the scale of a whole day, whatever the sampling.
            // With a steady Kp of 3 each value is 9: r = 1 adds eight of them for 72, r = 8 takes
            // one and gives 8 * 9 = 72.
            double suma = 0;
            for (float a : c.Acumuladores) suma += a;
            ++c.NumMuestras;
            (*c.Principal)[static_cast<std::size_t>(c.NumMuestras)] = static_cast<std::int32_t>(Round(r * suma));
            c.Acumuladores.fill(0.0f);
            // The year label goes on the first sample that closes on 1 January, so each year is
            // marked once.
            if (mes == 1 && dia == 1 && hora == c.HoraEtiqueta) AnadirMarcaSerie(Campo(linea, 1, 4), c.NumMuestras);
        }
        previo = t;
        hayPrevio = true;
    }
    return true;
}

// Here muestras counts days, so N is days times r. FijarHoras and the reset of NumMuestras must
// come before the files are read, because LeerIndice relies on the hour mask and continues from
// the count it finds.
void CargarIndice(bool dst, int r, int muestras, double inicio) {
    TContextoCarga& c = Contexto();
    const int N = LimitarPedido(static_cast<long long>(muestras) * r);
    IntervaloMuestra = 1.0 / r;
    FijarHoras(dst, r);
    // Starting at midnight lets the first sample gather its full set of hours; a start at noon
    // with r = 1 would sum only the afternoon.
    inicio = std::trunc(inicio);
    c.NumMuestras = 0;
    LeerPatron(dst ? "dstp*.dst" : "kpap*.kpa", [&](const std::string& nombre, const std::string& texto) {
        LeerIndice(dst, nombre, texto, r, N, inicio);
    });
    TituloSerie = dst ? "DST" : (EnGuante("apap") ? "Ap" : "Kp");
    const bool freq = EnGuante("freq");
    EjeEnTiempo = !freq;
    // With "freq" the unit is the number of samples in a year, otherwise the length of the series.
    UnidadFrecuencia = freq ? r * 365.2422 : c.NumMuestras;
}

// A sunspot line whose date columns (year 1-4, month from 5, day from 7 when
// `conDia`) read as a date; anything else is not a line of the file.
bool FechaManchasLegible(const std::string& l, int finMes, bool conDia) {
    bool ok1 = false, ok2 = false, ok3 = true;
    const int anio = TextoAEntero(Campo(l, 1, 4), 0, ok1), mes = TextoAEntero(Campo(l, 5, finMes), 0, ok2);
    const int dia = conDia ? TextoAEntero(Campo(l, 7, 8), 0, ok3) : 1;
    // The month is proved to be 1 to 12 here, before it indexes DiasDelMes below.
    if (!(ok1 && ok2 && ok3 && anio > 0 && mes >= 1 && mes <= 12 && dia >= 1)) return false;
    // The century rule matters for old records: 29 February is refused in 1900 and accepted in
    // 2000.
    const bool bisiesto = anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0);
    return dia <= DiasDelMes[static_cast<std::size_t>(mes)] + (mes == 2 && bisiesto ? 1 : 0);
}
bool LineaManchasFechada(const std::string& l) { return FechaManchasLegible(l, 6, true); }
bool LineaMensualFechada(const std::string& l) { return FechaManchasLegible(l, 7, false); }

}  // namespace

// Like LeerArchivoDst, needs c.Horas and c.HoraEtiqueta already set and appends after
// c.NumMuestras; false means the file lies outside the window.
bool LeerArchivoKpAp(const std::string& nombre, const std::string& texto, int r, int muestras, double inicio) {
    return LeerIndice(false, nombre, texto, r, muestras, inicio);
}

bool LeerArchivoDst(const std::string& nombre, const std::string& texto, int r, int muestras, double inicio) {
    return LeerIndice(true, nombre, texto, r, muestras, inicio);
}

void CargarSerieKpAp(int r, int muestras, double inicio) { CargarIndice(false, r, muestras, inicio); }
void CargarSerieDst(int r, int muestras, double inicio) { CargarIndice(true, r, muestras, inicio); }

// Adds each hourly value to the sum and the count of its sample, so c.Principal and c.Cuentas must
// start from zero and several files may share a sample. The averages are left to the caller.
bool LeerArchivoViento(const std::string& nombre, const std::string& texto, int r, int N, double inicio) {
    TContextoCarga& c = Contexto();
    N = std::min(N, CapacidadOndas);
    const double fin = inicio + double(N) / r;
    const int anioArchivo = TextoAEntero(Campo(nombre, 3, 6), 0);
    if (!(fin >= FechaANumeroDia(anioArchivo, 1, 1, 0, 0, 0) &&
          FechaANumeroDia(anioArchivo, 12, 31, 23, 59, 59) >= inicio))
        return false;
    for (const std::string& cruda : DividirLineas(texto)) {
        const std::string linea = Recortar(cruda.substr(0, 255));
        if (linea.size() != 112 || Campo(linea, 7, 9) != "-19") continue;
        const int dia = TextoAEntero(Campo(linea, 1, 2), 0), mes = NumeroMes(Campo(linea, 4, 6));
        const int anio = TextoAEntero(Campo(linea, 8, 11), 0), hora = TextoAEntero(Campo(linea, 13, 14), 0);
        // An unreadable field becomes 999.9 and so counts as a gap.
        double v = TextoAReal(Campo(linea, 62, 67), 999.9);
        const double t = FechaANumeroDia(anio, mes, dia, hora, 0, 0);
        if (t < inicio) continue;
        if (t > fin) break;
        // Samples are placed by date, so gaps do not shift later ones. With r = 4, a line half a
        // day after the start gives trunc(2) + 1 = 3.
        const long long k = static_cast<long long>(std::trunc((t - inicio) * r)) + 1;
        if (k > N) break;  // the end of the window, or the end of the buffer
        if (!MarcarHuecosBZ9) {
            if (v < 999) {
                // Signed square root: -9 becomes -3, stored as -30 after the factor 10. Zero is
                // kept out because it would divide by zero.
                if (v != 0) v = v / std::sqrt(std::fabs(v));
                (*c.Principal)[static_cast<std::size_t>(k)] += static_cast<std::int32_t>(Round(10 * v));
                (*c.Cuentas)[static_cast<std::size_t>(k)] += 1;
            }
        } else if (v > 999) {
            (*c.Principal)[static_cast<std::size_t>(k)] += 10;
            (*c.Cuentas)[static_cast<std::size_t>(k)] += 1;
        }
        if (dia == 1 && mes == 1 && hora == 0) AnadirMarcaSerie(Campo(linea, 8, 11), static_cast<std::int32_t>(k));
    }
    return true;
}

void CargarSerieViento(int r, int muestras, double inicio) {
    TContextoCarga& c = Contexto();
    const int N = LimitarPedido(static_cast<long long>(muestras) * r);
    IntervaloMuestra = 1.0 / r;
    inicio = std::trunc(inicio);
    LeerPatron("om*.hwn", [&](const std::string& nombre, const std::string& texto) {
        LeerArchivoViento(nombre, texto, r, N, inicio);
    });
    // Averaging waits until the last file is in, since it would spoil sums still being added to.
    // The count is then N even where no data were found, unlike the index series, which counts the
    // samples it stored.
    PromediarPorCuentas();
    c.NumMuestras = N;
    TituloSerie = "WIND";
    const bool freq = EnGuante("freq");
    EjeEnTiempo = !freq;
    UnidadFrecuencia = freq ? r * 365.2422 : N;
}

namespace {

// A fixed file is required: its absence throws, whereas a pattern without matches gives an empty
// series.
std::string TextoFijo(const char* nombre) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::string texto;
    if (!fs::is_regular_file(ruta) || !LeerArchivo(ruta, texto))
        throw std::runtime_error(std::string("No se encuentra el archivo ") + nombre);
    return texto;
}

// Zero padding makes the digits compare as dates once read as a number: 5 March 1957 gives
// 19570305.
std::string Fecha8(int anio, int mes, int dia) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", anio, mes, dia);
    return buf;
}

// The keys do not exclude each other: each one present makes its own pass over c.Principal, in the
// order of the table.
void Suavizados(int n, int escala) {
    TContextoCarga& c = Contexto();
    const struct {
        const char* clave;
        int ventana;
    } pasos[] = {{"smootar", 30}, {"Smootar", 10}, {"SMootar", 5}};
    for (const auto& p : pasos)
        if (BuscarParametro(p.clave)) SuavizarSerie(*c.Principal, n, p.ventana, 8, escala, 1.0);
}

}  // namespace

void CargarManchasDiarias(int salto, int& muestras, double inicio) {
    LeerManchasDiarias(TextoFijo("DAYSSN2.DAT"), salto, muestras, inicio);
}

// Finds the start day, then stores the values that follow, repeats the last one up to N unless
// "nofill" is given, and returns the final count through muestras. When that count is 0, muestras
// keeps the caller's request.
void LeerManchasDiarias(const std::string& texto, int salto, int& muestras, double inicio) {
    TContextoCarga& c = Contexto();
    const int N = LimitarPedido(muestras);
    const std::vector<std::string> lineas = DividirLineas(texto);
    std::size_t i = 0;

    // A file with no dated line (empty, or not this file at all) holds no
    // series: loading it would give a run of zeros under a made-up title.
    if (std::none_of(lineas.begin(), lineas.end(), LineaManchasFechada))
        throw std::runtime_error(std::string("El archivo DAYSSN2.DAT no tiene ninguna línea legible"_cp));

    // 2. Search for the start. An allowance of no line at all would load from
    // the file's first line under the wanted day's title: the search then
    // runs to the wanted day, so title, start day and samples agree.
    std::int32_t ai, mi, di, hh, mm, ss;
    NumeroDiaAFecha(inicio, ai, mi, di, hh, mm, ss);
    const long long S = std::stoll(Fecha8(ai, mi, di));
    const long long permitidas = 11314LL + salto > 0 ? 11314LL + salto : static_cast<long long>(lineas.size());
    bool leida = false;
    int anio = ai, mes = mi, dia = di;
    // If the allowance or the file runs out before the wanted day, the last dated line read stands
    // as the start.
    for (long long k = 0; k < permitidas && i < lineas.size(); ++k) {
        const std::string& l = lineas[i++];
        // Only a dated line can be where the series starts: its date is the title.
        if (!LineaManchasFechada(l)) continue;
        anio = TextoAEntero(Campo(l, 1, 4), 0);
        mes = TextoAEntero(Campo(l, 5, 6), 0);
        dia = TextoAEntero(Campo(l, 7, 8), 0);
        leida = true;
        if (anio * 10000LL + mes * 100 + dia >= S) break;
    }
    // With no line read the wanted start stands.
    if (!leida) anio = ai, mes = mi, dia = di;
    c.DiaInicio = FechaANumeroDia(anio, mes, dia, 0, 0, 0);
    // The shipped file's name and the day the series starts there, as the figures show them.
    TituloSerie = "dayssn2.dat desde " + FechaATexto(c.DiaInicio);

    // 3. Random generator.
    if (ArmonicoActual < 7) FijarSemilla(12345678u);
    if (BuscarParametro("rseed="))
        FijarSemilla(static_cast<std::uint32_t>(LeerValorEnteroParametro("rseed", 12345678)));

    // 4-6. Samples.
    long long contador = 0;
    int g = 0;
    int valor = 0;
    double ultimoDia = c.DiaInicio;
    for (; i < lineas.size() && g < N; ++i) {
        const std::string& l = lineas[i];
        // With a decimation of 3, three lines write to the same g and the last one stays. The loop
        // stops as soon as g reaches N, so the final sample holds the first line of its group.
        if (contador % std::max(1, DecimacionOndas) == 0) ++g;
        ++contador;
        // An unreadable value repeats the previous one. The random variant goes into v, so valor
        // keeps the number from the file for that purpose.
        valor = TextoAEntero(Campo(l, 19, 22), valor);
        long long v = valor;
        if (OndasPorosas) v = Round((2.0L * Random() - 1.0L) * v);
        (*c.Principal)[static_cast<std::size_t>(g)] = static_cast<std::int32_t>(v);
        const int a = TextoAEntero(Campo(l, 1, 4), 0), m = TextoAEntero(Campo(l, 5, 6), 0),
                  d = TextoAEntero(Campo(l, 7, 8), 0);
        ultimoDia = FechaANumeroDia(a, m, d, 0, 0, 0);
        // Long series get shorter and fewer labels: for 1950 the text is "1950" up to N = 8192,
        // "950" above it and "50" above 12000. Above 8192, years not ending in 0 get a mark with
        // empty text.
        if (Campo(l, 5, 8) == " 1 1") {
            std::string etiqueta = Campo(l, 1, 4);
            if (N > 8192) etiqueta = Campo(l, 2, 4);
            if (N > 12000) etiqueta = Campo(l, 3, 4);
            if (N > 8192 && (l.size() < 4 || l[3] != '0')) etiqueta.clear();
            AnadirMarcaSerie(etiqueta, g);
        }
        // Runs after the file's value has been stored in g, and once per line read, not once per
        // sample.
        if (ArmonicoActual > 1) AplicarSenalPrueba(g, N, salto);
    }

    // 7. End, tail and count.
    c.DiaFin = ultimoDia;
    // Both arrays are continued with their last sample, so the tail does not drop to zero. With g
    // = 0 there is nothing to repeat and they stay as they are.
    if (g > 0)
        for (int k = g + 1; k <= N; ++k) {
            (*c.Principal)[static_cast<std::size_t>(k)] = (*c.Principal)[static_cast<std::size_t>(g)];
            (*c.Segundo)[static_cast<std::size_t>(k)] = (*c.Segundo)[static_cast<std::size_t>(g)];
        }
    if (!EnGuante("nofill")) {
        g = N;
        c.DiaFin = c.DiaInicio + N;
    }
    c.NumMuestras = g;
    if (g > 0) muestras = g;

    // 8-10.
    if (RuidoGrueso) AnadirRuidoGrueso(g);
    UnidadFrecuencia = g;
    if (EnGuante("freq") && ArmonicoActual <= 1) UnidadFrecuencia = 365.2422;
    EjeEnTiempo = !EnGuante("freq");
    IntervaloMuestra = 1.0;
    c.EscalaSuavizado = 30;
    Suavizados(g, 30);
    DiasAnioOndas = 365.0;
}

void CargarManchasMensuales(int muestras, double inicio) {
    LeerManchasMensuales(TextoFijo("MONTSN.TXT"), muestras, inicio);
}

// Turns monthly values into a daily series by repeating each month's value for its number of days.
// The tail is not filled: NumMuestras is what the file gave, and 0 when its months all start
// before the wanted day.
void LeerManchasMensuales(const std::string& texto, int muestras, double inicio) {
    TContextoCarga& c = Contexto();
    const int N = LimitarPedido(muestras);
    const std::vector<std::string> lineasArchivo = DividirLineas(texto);
    if (std::none_of(lineasArchivo.begin(), lineasArchivo.end(), LineaMensualFechada))
        throw std::runtime_error(std::string("El archivo MONTSN.TXT no tiene ninguna línea legible"_cp));
    std::int32_t ai, mi, di, hh, mm, ss;
    NumeroDiaAFecha(inicio, ai, mi, di, hh, mm, ss);
    const long long S = ai * 10000LL + mi * 100 + di;
    bool primera = true;
    double valor = 0;
    long long contador = 0;
    int indice = 0;
    for (const std::string& l : lineasArchivo) {
        if (indice >= N) break;
        // A line whose year and month are no date ("1e9" in the month
        // columns) is not a month of the file: it would stand for no days.
        if (!LineaMensualFechada(l)) continue;
        const int anio = TextoAEntero(Campo(l, 1, 4), 0), mes = TextoAEntero(Campo(l, 5, 7), 0);
        // Read before the skip below, so that an unreadable first month can still take the value
        // of the month before it.
        valor = TextoAReal(Campo(l, 8, 13), valor);
        const long long clave = anio * 10000LL + mes * 100LL + 1;
        // A month counts by its first day, so a start on 15 March 1957 (19570315) skips 19570301
        // and the series begins on 1 April.
        if (clave < S) continue;
        const double primero = FechaANumeroDia(anio, mes, 1, 0, 0, 0);
        if (primera) {
            primera = false;
            TituloSerie = "MS" + std::to_string(clave) + ".DAT";
            c.DiaInicio = primero;
        }
        if (Campo(l, 5, 7) == "  1") {
            std::string etiqueta = Campo(l, 1, 4);
            if (N > 8192 && (l.size() < 4 || l[3] != '0')) etiqueta.clear();
            AnadirMarcaSerie(etiqueta, indice);
        }
        std::int32_t as, ms, ds, h2, m2, s2;
        // The first of a month plus 32 days falls in the next month whatever the length: 1
        // February leads to 4 or 5 March. The distance between the two firsts is the number of
        // days.
        NumeroDiaAFecha(primero + 32, as, ms, ds, h2, m2, s2);
        const long long dias = Round(FechaANumeroDia(as, ms, 1, 0, 0, 0) - primero);
        for (long long d = 0; d < dias && indice < N; ++d) {
            // Decimation counts days across months, so a group may straddle two of them; the later
            // day's value stays.
            if (contador % std::max(1, DecimacionOndas) == 0) ++indice;
            ++contador;
            (*c.Principal)[static_cast<std::size_t>(indice)] = static_cast<std::int32_t>(Round(10 * valor));
        }
    }
    c.DiaFin = c.DiaInicio + indice;
    c.NumMuestras = indice;
    const bool freq = EnGuante("freq");
    EjeEnTiempo = !freq;
    UnidadFrecuencia = freq ? 365.2422 : indice;
    IntervaloMuestra = 1.0;
    c.EscalaSuavizado = 3;
    Suavizados(indice, 3);
    // The samples were stored times 10 to keep one decimal in an integer, 57.3 as 573; this
    // records the factor.
    FactorEscalaOndas = 10.0;
    DiasAnioOndas = 365.0;
}
