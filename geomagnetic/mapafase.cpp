/*
 * Sorts the days of a geomagnetic station, or sunspot data, into cells given by two angles of the
 * day, and sums harmonic coefficients there for a phase map. The entry decodes the name, refuses
 * an out-of-range harmonic, clears the tables, derives grid sizes and axis modes, reads the data
 * and hands the result to the cell and drawing routines. TMapaFase carries all state between these
 * steps, so sizes, modes and letters must be set before a day is accumulated. Each station line
 * passes through LeerDiaFase, which parses it, feeds the annual series and prepares Diferencia;
 * complete days then go to the grids or to the wave sums.
 */
#include "geomagnetic/mapafase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/planetas.h"
#include "astronomy/solluna.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

template <class... A>
std::string Formato(const char* f, A... v) {
    // Longer results are cut at 255 characters; snprintf still ends the text with a zero.
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Clamping before the cast keeps huge typed values within int and leaves room for small additions
// afterwards, such as a cell index plus its spill.
int Entero(long long v) { return int(std::clamp<long long>(v, -1000000000LL, 1000000000LL)); }

// Packs a date so that plain integer comparison follows the calendar: 1 July 1957 becomes
// 19570701.
std::int32_t FechaEntera(int anno, int mes, int dia) { return anno * 10000 + mes * 100 + dia; }

// Undoes FechaEntera by division: 19570701 gives year 1957, then 195707 % 100 = 7 and 19570701 %
// 100 = 1.
double DiaDeFechaEntera(std::int32_t f) {
    return FechaANumeroDia(f / 10000, (f / 100) % 100, f % 100, 0, 0, 0);
}

// Hides the progress window however the reading ends.
struct ProgresoFase {
    ProgresoFase() {
        MostrarProgreso("");
        AvanzarProgreso(0);
    }
    ~ProgresoFase() { OcultarProgreso(); }
};

}  // namespace

// ---- Grids ----------------------------------------------------------------------------------

TCeldaFase& TRejillaFase::operator()(int columna, int fila) {
    // Both maxima are themselves valid indices, which is why the stride in the index below is
    // MaxFilasFase + 1. The rows of one column lie next to each other.
    if (columna < 0 || columna > MaxColumnasFase || fila < 0 || fila > MaxFilasFase)
        throw std::out_of_range("Mapa de fases: casilla fuera de rango");
    return celdas_[std::size_t(columna) * (MaxFilasFase + 1) + std::size_t(fila)];
}

const TCeldaFase& TRejillaFase::operator()(int columna, int fila) const {
    // Borrows the bounds check of the writable operator; the cast is harmless because that
    // operator changes nothing and the result goes out as const.
    return const_cast<TRejillaFase&>(*this)(columna, fila);
}

void TRejillaFase::Vaciar() { std::fill(celdas_.begin(), celdas_.end(), TCeldaFase{}); }

void TExtremos::Ampliar(int columna, int fila) {
    ColumnaMin = std::min(ColumnaMin, columna);
    ColumnaMax = std::max(ColumnaMax, columna);
    FilaMin = std::min(FilaMin, fila);
    FilaMax = std::max(FilaMax, fila);
}

TRejillaFase& TMapaFase::RejillaDe(int armonico) {
    if (armonico < -MaxArmonicoFase || armonico > MaxArmonicoFase)
        throw std::out_of_range("Mapa de fases: el armónico debe estar entre -6 y 6"_cp);
    // Shifts the signed harmonic to a zero-based place: with a limit of 6, harmonic -6 is grid 0,
    // the mean is grid 6 and harmonic 6 is grid 12.
    return Rejilla[std::size_t(armonico + MaxArmonicoFase)];
}

std::string RechazoArmonicoFase(const TMapaFase& m) {
    // Judged on the typed value before PrepararMapaFase rounds it into
    // Armonico (the entry asks first of all), and on Armonico after.
    auto fuera = [](int h) { return h < -MaxArmonicoFase || h > MaxArmonicoFase; };
    const int redondeado = Entero(Round(m.ArmonicoReal));
    // An Armonico already out of range takes precedence; otherwise the rounded typed value is
    // judged. A typed 6.4 rounds to 6 and passes, while 7.2 rounds to 7 and is refused, quoting
    // 7.2. An empty result means accepted.
    const int h = fuera(m.Armonico) ? m.Armonico : redondeado;
    if (!fuera(h)) return {};
    // The value as typed when it is the one the map rounded.
    const double v = h == redondeado ? m.ArmonicoReal : double(h);
    return h > 0 ? MensajeLimite("Mapa de fases", "armonico=", v, MaxArmonicoFase)
                 : MensajeMinimo("Mapa de fases", "armonico=", v, -MaxArmonicoFase);
}

// ---- The map's name ----------------------------------------------------------------------------

std::string PalabraClase(char clase, bool grupos) {
    // Sunspot groups have their own meanings for the class letter, so the same 'R' or 'M' reads
    // differently here. Every word is four characters wide, blanks included.
    if (grupos) {
        switch (clase) {
        case 'L': return "Lat ";
        case 'R': return "CrL ";
        case 'M': return "cmd ";
        default: return "... ";
        }
    }
    switch (clase) {
    case 'C': case 'c': return "cos ";
    case 'F': case 'W': case 'f': case 'w': return "fase";
    case 'M': case 'R': case 'm': case 'r': return "mod ";
    case 'S': case 's': return "sin ";
    default: return "... ";
    }
}

char ModoDeLetra(char letra) {
    // The mode decides how IndiceCasilla scales a value and whether the axis wraps. Case matters:
    // 'L' and 't' are linear axes, whereas 'l' and 'T' fall to 'z', the circular 360-degree axis,
    // as does an unknown or blank letter.
    switch (letra) {
    case 'L': return 'L';
    case 'R': case 'r': return 'R';
    case 't': return 't';
    default: return 'z';
    }
}

int AnnoMinimoCiclo(int ciclo) {
    static constexpr int annos[] = {1902, 1913, 1923, 1933, 1944, 1954, 1964, 1976, 1986, 1996, 2006, 2016};
    // Outside the table the start is estimated at ten years per cycle: 13 gives 2020 and 0 gives
    // 1890. This lets callers ask for cycle c + 1 without a check of their own.
    if (ciclo >= 1 && ciclo <= 12) return annos[ciclo - 1];
    return 1900 + 10 * (ciclo - 1);
}

void DecodificarNombreMapa(TMapaFase& m, const std::string& especificacion) {
    // The form is a three-character code, a component part and an optional '@' part. "abcxr/d@et"
    // gives code "ABC", component "XR/D" and angles "@et". The angles are cut off before
    // upper-casing because their letters are case-sensitive.
    std::string nombre = especificacion;
    const auto arroba = nombre.find('@');
    m.ParteAngulos.clear();
    if (arroba != std::string::npos) {
        m.ParteAngulos = CortarTexto(nombre.substr(arroba), 12);
        nombre.resize(arroba);
    }
    const std::string mayusculas = Recortar(MayusculasSinAcentos(nombre));
    m.Codigo = Recortar(mayusculas.substr(0, std::min<std::size_t>(3, mayusculas.size())));
    m.ParteComponente = CortarTexto(Recortar(mayusculas.size() > 3 ? mayusculas.substr(3) : std::string()), 64);

    m.ModoOndas = m.ParteComponente.find("/W") != std::string::npos;
    const auto d = m.ParteComponente.find("/D");
    m.PanelesAnuales = d != std::string::npos;
    // The panel letter is the character right after "/D"; a text ending in "/D" gets 'a'.
    if (m.PanelesAnuales) m.LetraPaneles = d + 2 < m.ParteComponente.size() ? m.ParteComponente[d + 2] : 'a';

    // The span includes its first year: a start of 1957 and a span of 25 end in 1981. The entry
    // uses these years to choose .gmf files by name.
    if (BuscarParametro("rango_temporal=")) {
        m.AnnoInicial = LeerParametroEntero("anno_inicial=", 1957);
        // The last year held within int: a start and a span past it end at its end.
        m.AnnoFinal =
            EnteroEnRango(static_cast<long double>(m.AnnoInicial) + LeerParametroEntero("rango_temporal=", 25) - 1);
    } else {
        m.AnnoInicial = 1900;
        m.AnnoFinal = 1999;
    }
    m.Derivada = BuscarParametro("Derivative");
}

void CompletarAngulosDias(TMapaFase& m) {
    // The second character is the column angle and the third the row angle. Nothing, or a lone
    // '@', becomes "@et"; "@j" becomes "@jt", so missing rows default to time.
    if (m.ParteAngulos.empty() || m.ParteAngulos == "@") m.ParteAngulos = "@et";
    else if (m.ParteAngulos.size() == 2) m.ParteAngulos += "t";
}

// ---- Set-up ---------------------------------------------------------------------------------

void PrepararTablasFase(TMapaFase& m) {
    m.SerieAnual = CrearSerieAnual();
    m.Filtro = TFiltroDias{};
    m.ExtremosCasilla = TExtremos{};
    for (auto& r : m.Rejilla) r.Vaciar();
    // Edad packs a day filter that AgregarDiaAnual applies to the annual series; the grids do not
    // consult it. The whole part is a length and the fraction times 100000 an offset. 30.001 skips
    // 100 days and ends at index 130, so days 101 to 130 count. Zero or a non-finite value leaves
    // the filter at its defaults.
    const double a = m.Edad;
    if (a == 0 || !std::isfinite(a)) return;
    const double absoluta = std::fabs(a);
    const long long n = Trunc(absoluta);
    const double f = Frac(absoluta) * 100000.0;
    if (a > 0) {
        m.Filtro.DiasSaltar = Entero(Round(f));
        m.Filtro.UltimoIndice = m.Filtro.DiasSaltar + n;
    } else if (n > 0) {
        // Negative values use years instead of days: -2.00005 skips five years, 1826 days, and
        // then admits 730 days, up to index 2556.
        m.Filtro.DiasSaltar = Entero(Round(f * 365.2422));
        m.Filtro.UltimoIndice = m.Filtro.DiasSaltar + Round(double(n) * 365.2422);
    } else {
        // With no whole part the fraction names a solar cycle: -0.00003 gives cycle 3, hence 1
        // January 1923 to 31 December 1933, the end of the year in which cycle 4 begins.
        const int c = Entero(Round(f));
        m.Filtro.PrimeraFecha = FechaEntera(AnnoMinimoCiclo(c), 1, 1);
        m.Filtro.UltimaFecha = FechaEntera(AnnoMinimoCiclo(c + 1), 12, 31);
    }
}

void PrepararMapaFase(TMapaFase& m, const std::string& nombre) {
    m.Nombre = nombre;
    // Padding guarantees two characters, since the component and class letters are read by
    // position below. An empty part becomes "xr" and "X" becomes "Xr"; a lone "R" gets a blank so
    // that it does not pick up the class 'r'.
    std::string& parte = m.ParteComponente;
    if (parte.empty()) parte = "x";
    if (parte == "R") parte = "R ";
    if (parte.size() < 2) parte += "r";
    m.Componente = parte[0];
    m.ClaseValor = parte[1];

    m.LetraX = m.ParteAngulos.size() > 1 ? m.ParteAngulos[1] : ' ';
    m.LetraY = m.ParteAngulos.size() > 2 ? m.ParteAngulos[2] : ' ';
    m.ModoX = ModoDeLetra(m.LetraX);
    m.ModoY = ModoDeLetra(m.LetraY);

    const double w = m.Onda;
    // The sign of Onda chooses its meaning. Zero or more is a spill over 64 columns; a negative
    // value is a column width in degrees, so -5 gives 72 columns and a spill of one.
    if (w >= 0) {
        m.DerrameX = Entero(Round(std::fabs(w)));
        m.NX = 64;
    } else {
        m.DerrameX = 1;
        m.NX = Entero(Round(-360.0 / w));
    }
    m.DerrameY = m.PanelesAnuales ? 0 : Entero(Round(std::fabs(m.Edad)));
    m.NY = m.ModoY == 'L' ? 91 : m.ModoY == 'R' ? 51 : 100;
    // Axes of the same mode share one scale, so the grid is made square before either size is
    // clamped.
    if (m.ModoX == m.ModoY) m.NY = m.NX;
    constexpr double movimientoLuna = 13.176677281;
    m.NX = std::clamp(m.NX, 1, MaxColumnasFase);
    // The Moon moves about 13.18 degrees a day, so a day is spread over the columns it crosses:
    // with 72 columns of 5 degrees, 2.64 rounds to 3. NX must be clamped first, because it sets
    // the column width and must not be zero.
    if (m.LetraX == 'l') m.DerrameX = Entero(Round(movimientoLuna / (360.0 / m.NX)));
    if (m.LetraY == 'l') m.DerrameY = Entero(Round(movimientoLuna / (360.0 / std::max(m.NY, 1))));
    m.NY = std::clamp(m.NY, 1, MaxFilasFase);
    // A spill wider than the grid only repeats cells (and a huge one would never end).
    m.DerrameX = std::clamp(m.DerrameX, 1, m.NX);
    // The lower bound of 1 also matters: a yearly-panel map, or an Edad that rounds to zero,
    // arrives here with a spill of 0 and would otherwise store nothing.
    m.DerrameY = std::clamp(m.DerrameY, 1, m.NY);
    // The start of the 90-degree latitude axis: -45 to 45 for sunspot groups, 0 to 90 for other
    // maps.
    m.LimiteL = m.Codigo == "SSG" ? -45.0 : 0.0;

    m.Armonico = Entero(Round(m.ArmonicoReal));
    m.NumComponente = 1;
    // Matches either case and numbers X, Y, Z, U, V from 1 to 5. Another letter keeps 1, so later
    // indexing with NumComponente - 1 stays within the five components.
    for (int i = 0; i < 5; ++i)
        if (m.Componente == "XYZUV"[i] || m.Componente == "xyzuv"[i]) m.NumComponente = i + 1;

    double latitud = 0, longitud = 0;
    BuscarObservatorio(m.Codigo, latitud, longitud);
    m.Etiqueta = CortarTexto(" " + Recortar(Formato("%9.3f", latitud)) + "  " + Recortar(Formato("%9.3f", longitud)) +
                                 "  " + m.Codigo + m.ParteComponente + m.ParteAngulos +
                                 Formato(" |%9.3f |%9.3f |%9.3f", m.Onda, m.ArmonicoReal, m.Edad),
                             180);
    m.TextoComponente =
        CortarTexto("Componente " + std::string(1, m.Componente) + "/" + PalabraClase(m.ClaseValor, m.Codigo == "SSG") +
                        "   Armónico "_cp + std::to_string(m.Armonico) + (m.Derivada ? "    Delta D" : ""),
                    64);
    m.TextoNX = CortarTexto(std::string{m.LetraX, m.ModoX, ' '} + Formato("NX = %3d   spill = %3d", m.NX, m.DerrameX), 64);
    m.TextoNY = CortarTexto(std::string{m.LetraY, m.ModoY, ' '} + Formato("NY = %3d   spill = %3d", m.NY, m.DerrameY), 64);

    m.Manchas = TTablaManchas{};
    m.MediaManchasFila.fill(0);
    m.CuentaManchasFila.fill(0);
    m.ManchasPresentes = LeerTablaManchas(m.Manchas);
    for (int anno = PrimerAnnoManchas; anno <= UltimoAnnoManchas; ++anno) {
        const TAnnoManchas& a = m.Manchas[anno - PrimerAnnoManchas];
        if (!a.ConDatos) continue;
        // A mid-year date puts the value well inside its one-year row instead of on the border: 17
        // July 1957 is about 57.54 years after 1900, hence row 57. Mode 't' is used whatever the
        // row axis of the map is.
        const double v = (FechaANumeroDia(anno, 7, 17, 0, 0, 0) - DiaBase1900()) / 365.2422;
        const int fila = IndiceCasilla(m, v, m.NY, 't');
        if (fila < 0 || fila >= m.NY) continue;
        m.MediaManchasFila[fila] = a.Media;
        m.CuentaManchasFila[fila] = a.NumValores;
    }
}

// ---- Angles -----------------------------------------------------------------------------------

int IndiceCasilla(const TMapaFase& m, double v, int n, char modo) {
    // The result is not confined to 0..n-1, so callers must test it. In mode 'z' with 72 columns,
    // 123 degrees gives 24.6 and cell 24. In mode 't' with n equal to NY the factor cancels,
    // leaving one row per year. Latitude is rounded to the nearest row, while the others are
    // truncated.
    switch (modo) {
    case 'L': return Entero(Round(n * (v - m.LimiteL) / 90.0));
    case 'R': return Entero(Trunc(n * v / 250.0));
    case 't': return Entero(Trunc(n * v / m.NY));
    case 'z': return Entero(Trunc(n * v / 360.0));
    default: return 1;
    }
}

double DiaBase1900() {
    static const double base = FechaANumeroDia(1900, 1, 1, 0, 0, 0);
    return base;
}

double AnguloDelDia(const TMapaFase& m, char letra, bool ejeX, double dia, const TDiaArmonico& r) {
    const double T = dia + 364.5;  // the theory counts days from 1900 January 0.5
    // Letters pick the quantity and must agree with ModoDeLetra: 't' returns years since 1900 for
    // a linear axis, while the planets and the Moon return positions for a circular one.
    switch (letra) {
    case 'h': case 'v': case 'm': case 'j': case 's': {
        double deps, M, R, LE, beta, lh, bh;
        // The order is forced by the arguments: the nutation goes into the Sun's position, and the
        // Sun's values and the elements go into the planet's.
        const double dpsi = CalcularNutacion(T, deps);
        LongitudSolAparente(T, dpsi, M, R, LE);
        TElementosPlanetas elementos;
        ElementosPlanetarios(elementos, T);
        const int k = int(std::string_view(LetrasPlanetas).find(letra)) + 1;
        return PosicionPlaneta(k, T, elementos, LE, R, M, beta, lh, bh);
    }
    case 'l': {
        double nodo, beta, paralaje;
        return PosicionLuna(T, nodo, beta, paralaje);
    }
    case 't': return (dia - DiaBase1900()) / 365.2422;
    case 'T': return (dia - m.DiaCarta) * m.RitmoT / 365.2422;
    // A day without a sunspot number gives a negative value; AcumularDiaFase drops such days
    // before asking for this angle.
    case 'R': return ManchaDelDia(m.Manchas, r.Anno, r.Mes, r.Dia);
    // An unlisted letter depends on the axis: columns take the Sun's longitude stored with the
    // day, rows take years since 1900. This is how the default "@et" works, since 'e' has no case
    // of its own.
    default: return ejeX ? double(r.LongitudSol) : (dia - DiaBase1900()) / 365.2422;
    }
}

// ---- Days -------------------------------------------------------------------------------------

bool LeerLineaDiaFase(std::string_view linea, TDiaArmonico& destino) {
    std::vector<std::string_view> t;
    for (std::size_t p = 0; p < linea.size();) {
        while (p < linea.size() && (linea[p] == ' ' || linea[p] == '\t' || linea[p] == '\r' || linea[p] == '\n')) ++p;
        const std::size_t q = p;
        while (p < linea.size() && !(linea[p] == ' ' || linea[p] == '\t' || linea[p] == '\r' || linea[p] == '\n')) ++p;
        if (p > q) t.push_back(linea.substr(q, p - q));
    }
    std::size_t i = 0;
    bool ok = true;
    // Both readers record a failure in ok and return 0, so the fields can be taken in sequence and
    // tested once afterwards. Missing, unreadable and non-finite numbers all count as failures.
    auto real = [&]() -> double {
        if (i >= t.size()) {
            ok = false;
            return 0;
        }
        bool leido;
        const double v = TextoAReal(t[i++], 0, leido);
        ok = ok && leido && std::isfinite(v);
        return v;
    };
    auto entero = [&]() -> int {
        if (i >= t.size()) {
            ok = false;
            return 0;
        }
        bool leido;
        const int v = TextoAEntero(t[i++], 0, leido);
        ok = ok && leido;
        return v;
    };
    // Fields are parsed into a copy, and destino is assigned at the very end, so a rejected line
    // leaves the caller's day as it was.
    TDiaArmonico d = destino;
    d.Anno = entero();
    d.Mes = entero();
    d.Dia = entero();
    d.LongitudSol = float(real());
    d.AnguloHorarioSol = float(real());
    d.MediaX = float(real());
    // Each mean is followed by its sample count, so the alternation of real and integer reads must
    // follow the line exactly.
    const int vx = entero();
    d.MediaY = float(real());
    const int vy = entero();
    d.MediaZ = float(real());
    const int vz = entero();
    const int h = entero();
    if (!ok || d.Anno < 1 || d.Anno > 9999 || d.Mes < 1 || d.Mes > 12 || d.Dia < 1 || d.Dia > 31) return false;
    // A negative count is read as none and a larger one is cut to the limit; the surplus groups at
    // the end of the line are ignored. A line that breaks off inside the groups it needs is
    // rejected.
    const int leidos = std::clamp(h, 0, MaxArmonicoFase);
    for (int k = 1; k <= leidos; ++k) {
        real();  // the harmonic's number
        for (int c = 0; c < 3; ++c) {
            d.Coseno[c][k] = float(real());
            d.Seno[c][k] = float(real());
        }
    }
    if (!ok) return false;
    d.NumArmonicos = leidos;
    // The daily mean is stored as harmonic 0, a cosine with no sine, so that later loops from 0
    // treat it like the other harmonics.
    const float medias[3] = {d.MediaX, d.MediaY, d.MediaZ};
    for (int c = 0; c < 3; ++c) {
        d.Coseno[c][0] = medias[c];
        d.Seno[c][0] = 0;
    }
    CalcularComponentesCirculares(d);
    // Counts of samples times 60, kept in range however large the field.
    auto por60 = [](int v) { return std::int32_t(std::clamp<long long>(60LL * v, -2000000000LL, 2000000000LL)); };
    d.MuestrasX = por60(vx);
    d.MuestrasY = por60(vy);
    d.MuestrasZ = por60(vz);
    destino = d;
    return true;
}

void AgregarDiaAnual(TMapaFase& m, const TDiaArmonico& d) {
    TFiltroDias& f = m.Filtro;
    // Every parsed day advances the index, even one rejected below, because DiasSaltar and
    // UltimoIndice count days in reading order from 1.
    ++f.DiasVistos;
    const std::int32_t fecha = FechaEntera(d.Anno, d.Mes, d.Dia);
    if (f.DiasVistos <= f.DiasSaltar || fecha < f.PrimeraFecha || f.DiasVistos > f.UltimoIndice ||
        fecha > f.UltimaFecha || d.Anno < 1900 || !m.SerieAnual)
        return;
    if (f.PrimeraAceptada < 0) f.PrimeraAceptada = fecha;
    f.UltimaAceptada = fecha;
    ++f.DiasAceptados;
    // The year 1900 goes to entry 1, and years beyond the series are gathered in its last entry.
    const int k = std::min(d.Anno - 1899, EntradasSerieAnual);
    TSumaAnual& e = m.SerieAnual->Entradas.at(std::size_t(k));
    ++e.Cuenta;
    for (int c = 0; c < 5; ++c)
        for (int h = 0; h <= MaxArmonicoFase; ++h) {
            e.Suma.Coseno[c][h] += d.Coseno[c][h];
            e.Suma.Seno[c][h] += d.Seno[c][h];
        }
}

bool LeerDiaFase(TMapaFase& m, std::string_view linea, bool primeroDelArchivo) {
    // True means the line held a day, not that the day is complete; the caller must still look at
    // DiaCompleto. A rejected line leaves the stored days, date limits and annual series
    // untouched.
    if (!LeerLineaDiaFase(linea, m.Dia)) return false;
    const TDiaArmonico& d = m.Dia;
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - m.UltimoRotulo >= std::chrono::milliseconds(100)) {
        // Each caption repaints the progress window: not for every one of thousands of days.
        MostrarProgreso("Procesado  " + std::to_string(d.Anno) + " " + std::to_string(d.Mes) + " " +
                        std::to_string(d.Dia));
        m.UltimoRotulo = ahora;
    }
    const std::int32_t fecha = FechaEntera(d.Anno, d.Mes, d.Dia);
    m.FechaMinima = std::min(m.FechaMinima, fecha);
    m.FechaMaxima = std::max(m.FechaMaxima, fecha);
    AgregarDiaAnual(m, d);
    const long long n = (long long)d.MuestrasX + d.MuestrasY + d.MuestrasZ;
    // The threshold applies to the three counts together: 24 samples in each component give 72
    // times 60 = 4320, which passes, while 71 samples give 4260 and do not.
    m.DiaCompleto = n > 4319;
    // Breaks the chain at a new file, so that its first day is not compared with the last day of
    // the previous file.
    if (primeroDelArchivo) m.AnteriorCompleto = false;
    m.Diferencia = d;
    if (m.Derivada && m.DiaCompleto && m.AnteriorCompleto) {
        for (int c = 0; c < 5; ++c)
            for (int h = 0; h <= MaxArmonicoFase; ++h) {
                const double dc = double(d.Coseno[c][h]) - m.DiaAnterior.Coseno[c][h];
                const double ds = double(d.Seno[c][h]) - m.DiaAnterior.Seno[c][h];
                // The change is the length of the vector between the two days' coefficients, so a
                // shift of phase counts even at equal amplitude: differences of 3 and 4 give 5. It
                // is stored as a cosine with zero sine and has no phase.
                m.Diferencia.Coseno[c][h] = float(std::sqrt(dc * dc + ds * ds));
                m.Diferencia.Seno[c][h] = 0;
            }
    }
    // Must follow the comparison above, which would otherwise subtract the day from itself.
    m.DiaAnterior = d;
    m.AnteriorCompleto = m.DiaCompleto;
    return true;
}

void AcumularDiaFase(TMapaFase& m, const TDiaArmonico& d) {
    const double dia = FechaANumeroDia(d.Anno, d.Mes, d.Dia, 0, 0, 0);
    const bool manchas = m.Componente == 'R';
    const double mancha = manchas ? ManchaDelDia(m.Manchas, d.Anno, d.Mes, d.Dia) : 0.0;
    // A day without a sunspot number has no value (component "R") or no row or
    // column (angle "R"): it is left out and counted, never taken as spotless.
    if ((manchas || m.LetraX == 'R' || m.LetraY == 'R') && ManchaDelDia(m.Manchas, d.Anno, d.Mes, d.Dia) < 0) {
        ++m.DiasSinManchas;
        return;
    }
    bool calculados = false, fuera = false, alguno = false;
    int bx = 0, by = 0;
    const int c = m.NumComponente - 1;
    // A negative harmonic is the counterpart with reversed rotation. For X, Y and Z it is the same
    // coefficient with the sine negated; for U and V it is taken from the other circular
    // component, so -2 of U reads harmonic 2 of V.
    for (int i = -MaxArmonicoFase; i <= MaxArmonicoFase; ++i) {
        const int a = std::abs(i);
        double re, im;
        if (manchas) {
            re = mancha;
            im = 0;
        } else if (i >= 0 || c < 3) {
            re = d.Coseno[c][a];
            im = i < 0 ? -double(d.Seno[c][a]) : double(d.Seno[c][a]);
        } else {
            const int otro = c == ComponenteU ? ComponenteV : ComponenteU;
            re = d.Coseno[otro][a];
            im = d.Seno[otro][a];
        }
        // A pair that is exactly zero adds nothing, not even to Cuenta.
        if (std::fabs(re) + std::fabs(im) == 0) continue;
        // The cell is the same for all harmonics of the day, and its angles may need a full
        // planetary calculation, so it is found once and not before something has to be stored.
        if (!calculados) {
            bx = IndiceCasilla(m, AnguloDelDia(m, m.LetraX, true, dia, d), m.NX, m.ModoX);
            by = IndiceCasilla(m, AnguloDelDia(m, m.LetraY, false, dia, d), m.NY, m.ModoY);
            // A day past the last row or column of a linear axis (a year after the
            // time rows) has no cell at all: left out and counted like one below.
            fuera = bx < 0 || by < 0 || (m.ModoX != 'z' && bx >= m.NX) || (m.ModoY != 'z' && by >= m.NY);
            calculados = true;
        }
        if (fuera) {
            // Remembers that the day had something to store, so it is counted once after the loop
            // and not once per harmonic.
            alguno = true;
            continue;
        }
        TRejillaFase& g = m.RejillaDe(i);
        // The day is added at full weight to a block starting at its own cell, so the counts of
        // all cells can exceed the number of days. Circular axes wrap: with 72 columns, column 71
        // and a spill of 3 fill 71, 0 and 1. Linear axes drop the part beyond the edge.
        for (int dx = 0; dx < m.DerrameX; ++dx) {
            int b = bx + dx;
            if (m.ModoX == 'z') {
                while (b >= m.NX) b -= m.NX;
            } else if (b >= m.NX) {
                continue;
            }
            for (int dy = 0; dy < m.DerrameY; ++dy) {
                int r = by + dy;
                if (m.ModoY == 'z') {
                    while (r >= m.NY) r -= m.NY;
                } else if (r >= m.NY) {
                    continue;
                }
                TCeldaFase& celda = g(b, r);
                celda.Coseno += re;
                celda.Seno += im;
                celda.Cuenta += 1;
                m.ExtremosCasilla.Ampliar(b, r);
            }
        }
    }
    if (alguno) {
        ++m.FueraDeRejilla;
        // A subset of the days outside the grid: those past the end of a time axis, which
        // TextoDiasOmitidos reports separately.
        if ((m.ModoY == 't' && by >= m.NY) || (m.ModoX == 't' && bx >= m.NX)) ++m.DespuesDeRejilla;
    }
}

std::string TextoDiasOmitidos(const TMapaFase& m) {
    std::string t;
    if (m.FueraDeRejilla > 0) {
        t = std::to_string(m.FueraDeRejilla) + " días fuera del mapa"_cp;
        if (m.DespuesDeRejilla > 0) {
            // The first year without a cell: 100 time rows give 2000, and the text then says that
            // the rows cover 1900-1999. Stays empty overall when no day was left out.
            const int ultimo = 1900 + (m.ModoY == 't' ? m.NY : m.NX);
            t += " (" + std::to_string(m.DespuesDeRejilla) + " de " + std::to_string(ultimo) +
                 " en adelante: las filas cubren 1900-" + std::to_string(ultimo - 1) + ")";
        }
    }
    if (m.DiasSinManchas > 0)
        t += (t.empty() ? "" : "; ") + std::to_string(m.DiasSinManchas) + " días sin número de manchas"_cp;
    return t.empty() ? t : "Omitidos: " + t;
}

// ---- Entry ------------------------------------------------------------------------------------

void DibujarMapaArmonicoGeofisico(const std::string& especificacion, const std::string& fechaTexto,
                                  const std::string& cuerpo, TDispositivo& dispositivo, int x, int y, int ancho,
                                  int alto, int columnas, TCarta& carta) {
    (void)fechaTexto;
    (void)cuerpo;
    (void)columnas;
    auto m = std::make_unique<TMapaFase>();
    m->Dispositivo = &dispositivo;
    m->DiaCarta = carta.Dia;
    m->Onda = Subarmonico;
    m->ArmonicoReal = ArmonicoActual;
    m->Edad = EdadDirecciones;
    DecodificarNombreMapa(*m, especificacion);
    // Refuses before any table is filled or file is read, since RejillaDe would throw for such a
    // harmonic anyway.
    if (const std::string r = RechazoArmonicoFase(*m); !r.empty()) throw ErrorLimite(r);

    if (m->Codigo == "SSG") {
        const double dias = LeerParametroReal("rango_temporal=", 40);
        m->RitmoT = dias != 0 && std::isfinite(360.0 / dias) ? 360.0 / dias : 9.0;  // no period: the 40 days
        PrepararTablasFase(*m);
        // The defaults must be in place before PrepararMapaFase, which pads an empty component to
        // "xr" and reads the axis letters by position.
        if (m->ParteComponente.empty()) m->ParteComponente = "VL";
        if (m->ParteAngulos.empty()) m->ParteAngulos = "@TL";
        PrepararMapaFase(*m, "SSG");
        {
            ProgresoFase progreso;
            LeerGruposManchas(*m, "grp*.zil");
        }
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, x, y, ancho, alto);
        return;
    }
    if (m->Codigo == "SSN" || m->Codigo == "WOL") {
        // Component "R" makes AcumularDiaFase use the sunspot number in place of field
        // coefficients. The default "@jR" puts that number on the rows as well.
        m->ParteComponente = "R ";
        if (m->ParteAngulos.empty() || m->ParteAngulos[0] != '@') m->ParteAngulos = "@jR";
        PrepararTablasFase(*m);
        PrepararMapaFase(*m, "WOLFF");
        ExpandirManchasMensuales(*m, "montssn.txt");
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, x, y, ancho, alto);
        return;
    }

    CompletarAngulosDias(*m);
    std::string patron = m->Codigo + "*.fur";
    std::vector<std::string> archivos = ListarArchivos(Carpeta36f, patron);
    // The .gmf files are a fallback, tried when the station has no .fur file; with neither, the
    // entry returns without drawing.
    if (archivos.empty()) {
        patron = m->Codigo + "*.gmf";
        archivos = ListarArchivos(Carpeta36f, patron);
        m->ArchivosGmf = true;
    }
    if (archivos.empty()) return;

    PrepararTablasFase(*m);
    PrepararMapaFase(*m, "magne");
    if (m->ModoOndas) PrepararOndas(*m);
    {
        ProgresoFase progreso;
        AbrirListadoManchasDiarias(*m);
        const int cuenta = int(archivos.size());
        for (int k = 1; k <= cuenta; ++k) {
            const std::string& nombre = archivos[std::size_t(k - 1)];
            MostrarProgreso(std::to_string(k) + " Procesando " + nombre + " ...");
            AvanzarProgreso(int(Trunc(double(k) / cuenta * 100)));
            if (m->ArchivosGmf) {
                bool ok = false;
                // The year is the fourth and fifth characters of the name, as in "ABC57.gmf".
                // Names without a readable number there, or outside the chosen years, are skipped;
                // .fur files are not filtered this way.
                const int yy = nombre.size() >= 5 ? TextoAEntero(nombre.substr(3, 2), 0, ok) : 0;
                if (!ok || AnoDeDosCifras(yy) < m->AnnoInicial || AnoDeDosCifras(yy) > m->AnnoFinal) continue;
            }
            std::string contenido;
            if (!LeerArchivo(BuscarArchivo(Carpeta36f, nombre), contenido))
                throw std::runtime_error("No se pudo leer el archivo " + nombre);
            bool primero = true;
            for (const std::string& linea : DividirLineas(contenido)) {
                // Lines that are not days are passed over and leave primero set, so the first day
                // actually read is the one that restarts the comparison.
                if (!LeerDiaFase(*m, linea, primero)) continue;
                primero = false;
                // Comes before the completeness test, so the daily sunspot listing also receives
                // days that the map leaves out.
                EscribirManchaDiaria(*m, m->Dia);
                if (!m->DiaCompleto) continue;
                if (m->ModoOndas) AcumularOndasDia(*m, m->Diferencia);
                else AcumularDiaFase(*m, m->Diferencia);
            }
        }
        CerrarListadoManchasDiarias(*m);
    }

    const std::string fechas = CortarTexto(FechaATexto(DiaDeFechaEntera(m->FechaMinima)) + "->" +
                                               FechaATexto(DiaDeFechaEntera(m->FechaMaxima)) + " \\" + patron,
                                           64);
    const std::string fuera =
        m->FueraDeRejilla > 0 ? " | " + std::to_string(m->FueraDeRejilla) + " días fuera de la rejilla"_cp : "";
    std::string sinManchas;
    if (m->DiasSinManchas > 0) sinManchas += " | " + std::to_string(m->DiasSinManchas) + " días sin manchas"_cp;
    // Without any sunspot file every year lacks data: only a loaded table makes the count news.
    if (m->ManchasPresentes && !m->AnnosSinManchas.empty())
        sinManchas += " | " + std::to_string(m->AnnosSinManchas.size()) + " años sin manchas en ssnwaves.txt"_cp;
    const std::string notas = CortarTexto(fuera + sinManchas, 120);
    // Room is reserved for the notes before the label is cut: 40 characters of notes leave 140 for
    // the rest. As the notes hold at most 120, the label keeps at least 60.
    m->Etiqueta = CortarTexto(m->Etiqueta + " |   " + fechas, 180 - notas.size()) + notas;
    m->TextoOmitidos = TextoDiasOmitidos(*m);

    if (m->PanelesAnuales) {
        // The component part was upper-cased on decoding, so a typed 'a' arrives as 'A' and is
        // turned back here; other letters are passed on unchanged.
        DibujarPanelesAnuales(*m, m->LetraPaneles == 'A' ? 'a' : m->LetraPaneles, x, y, ancho, alto);
    } else if (m->ModoOndas) {
        EscribirOndas(*m);
        DibujarOndas(*m, x, y, ancho, alto);
        LiberarOndas(*m);
    } else {
        CalcularCeldasFase(*m);
        DibujarMapaFase(*m, x, y, ancho, alto);
    }
}
