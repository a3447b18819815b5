/*
 * Turns yearly text of daily group observations into tables, histories, fits and a log for one
 * time window, then hands the filled state to the plots. PrepararGruposManchas fixes the order:
 * settings, empty stores, reading, log and scales. While reading, each line in the window moves
 * the chart to its own moment, enters the buffer and the body sectors, then joins its group's
 * history and the pair table. The log text summarises and fits the histories and stamps the grids;
 * after it the sector and pair sums become means. Everything passes through one TEstadoGrupos, and
 * the shared chart is put back once the reading has moved it.
 */
#include "solarterrestrial/gruposmanchas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/graficosgrupos.h"

namespace {

constexpr double kGrado = 3.14159265358979323846 / 180.0;

// Both ends are columns counted from 1 and both are included, so 13 to 20 takes eight characters.
std::string_view Col(std::string_view l, std::size_t desde, std::size_t hasta) {
    return st::Columnas(l, desde, hasta - desde + 1);
}

// Square root of an area for the tables; a negative area counts as 0.
double RaizArea(std::int32_t area) { return std::sqrt(double(std::max(area, 0))); }

double Cantidad(const TObservacionGrupo& o, const std::string& cantidad) {
    if (cantidad == "car") return o.LongitudCarrington;
    if (cantidad == "cmd") return o.DistanciaMeridiano;
    return o.Latitud;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------

bool LeerLineaGrupo(std::string_view entrada, TObservacionGrupo& o, double& sello) {
    // Only the length test uses the trimmed text; the columns are cut from the line as it came, so
    // leading blanks keep their place.
    if (Recortar(entrada).size() < 72) return false;
    std::string l(entrada);
    // Filling columns 5 to 8 lets year, month and day read as one number: "1999 3 7.500" becomes
    // "19990307.500", which gives the stamp 19990307.5, month 3 and day 7.5.
    for (std::size_t i = 4; i < 8 && i < l.size(); ++i)
        if (l[i] == ' ') l[i] = '0';
    o = TObservacionGrupo{};
    sello = TextoAReal(Col(l, 1, 12), 1.9e7);
    std::string fecha(Col(l, 1, 8));
    for (char& c : fecha)
        if (c == ' ') c = '0';
    o.FechaTexto = fecha;
    const int anio = TextoAEntero(Col(l, 1, 4), 1900);
    const int mes = TextoAEntero(Col(l, 5, 6), 1);
    // The range test below is written as a negation so that a NaN, which fails every comparison,
    // also falls back to day 1.
    double dia = TextoAReal(Col(l, 7, 12), 1.0);
    // A day far outside any calendar would overflow the day count: such a
    // line is read at its default day instead.
    if (!(std::fabs(dia) < 1e6)) dia = 1.0;
    // The calendar takes whole days only, so the fraction is split off and added again: day 7.5 is
    // the number of day 7 plus 0.5.
    o.Dia = FechaANumeroDia(anio, mes, static_cast<std::int32_t>(Trunc(dia)), 0, 0, 0) + Frac(dia);
    o.Grupo = TextoAEntero(Col(l, 13, 20), 0);
    o.Tipo1 = l.size() >= 21 ? l[20] : ' ';
    o.Tipo2 = l.size() >= 22 ? l[21] : ' ';
    o.TipoGrupo = std::string(Col(l, 23, 24));
    o.Area1 = TextoAEntero(Col(l, 25, 29), 0);
    o.Area2 = TextoAEntero(Col(l, 30, 34), 0);
    o.Area3 = TextoAEntero(Col(l, 35, 39), 0);
    o.Area = TextoAEntero(Col(l, 40, 44), 0);
    o.Distancia = float(TextoAReal(Col(l, 46, 50), 0));
    o.AnguloPosicion = float(TextoAReal(Col(l, 52, 56), 0));
    o.LongitudCarrington = float(TextoAReal(Col(l, 58, 62), 0));
    o.Latitud = float(TextoAReal(Col(l, 64, 68), 0));
    o.DistanciaMeridiano = float(TextoAReal(Col(l, 70, 74), 0));
    return true;
}

// Mode 'c' ignores the file and follows a wave of 3949.195897188 days. At day 19540.4577 x is 0
// and the area is 100 * 1.1 = 110. The three sines together fall no lower than about -1.087, so
// the 1.1 keeps the result at 1 or more.
std::int32_t AreaSegunModo(char modo, double dia, std::int32_t areaArchivo) {
    if (modo == 'f') return 100;
    if (modo != 'c') return areaArchivo;
    const double x = (dia - 19540.4577) * 2.0 * 3.14159265358979323846 / 3949.195897188;
    return static_cast<std::int32_t>(
        Round(100.0 * (std::sin(x) + 1.1 + std::sin(2 * x) / 4.0 + std::sin(3 * x) / 8.0)));
}

// The difference is brought into one turn before it is cut into 15-degree steps: longitude 10
// against a body at 350 gives 20 degrees, 20 * 24 / 360 = 1.33, sector 1. The clamp keeps the
// result a valid index of the tables.
int SectorDe(double longitud, double cuerpo) {
    const long long s = Trunc(Normalizar360(longitud - cuerpo) * 24.0 / 360.0);
    return static_cast<int>(std::clamp<long long>(s, 0, NumSectores - 1));
}

// The bodies are taken where the chart stands now, so the caller must already have set it to the
// observation's moment. A pair of fewer than two letters counts as "js".
void SectoresDePareja(TEfemerides& carta, const std::string& pareja, double longitudMancha, int& a, int& b) {
    const std::string p = pareja.size() >= 2 ? pareja : std::string("js");
    a = SectorDe(longitudMancha, ValorDePunto(carta, std::string(1, p[0])));
    b = SectorDe(longitudMancha, ValorDePunto(carta, std::string(1, p[1])));
}

namespace {

// Steps 4 to 9 of one used line.
void TomarObservacion(TEstadoGrupos& e, TObservacionGrupo o, double sello) {
    TEfemerides& carta = *e.Carta;
    e.SelloMenor = std::min(e.SelloMenor, sello);
    e.SelloMayor = std::max(e.SelloMayor, sello);
    // At 400 the count stops and each later observation replaces entry 400. Buffer[Cuenta] is
    // therefore the latest one taken, which LeerTextoGrupos relies on; the day limits and tables
    // still include them all.
    if (e.Cuenta < CapacidadBuffer) ++e.Cuenta;
    e.DiaMenor = std::min(e.DiaMenor, o.Dia);
    e.DiaMayor = std::max(e.DiaMayor, o.Dia);
    // The mode's area replaces the file's before anything is summed or stored, so the sectors, the
    // buffer and the histories all work with the same value.
    o.Area = AreaSegunModo(e.ModoArea, o.Dia, o.Area);
    // Must come before the first ValorDePunto, which reads the chart at its present date.
    // Successive lines of the same moment skip the change.
    if (carta.Dia != o.Dia) carta.FijarFecha(o.Dia);
    o.LongitudTierra = float(ValorDePunto(carta, "t"));
    o.LongitudE = float(ValorDePunto(carta, "E"));
    // The sum can pass a full turn: the Earth at 350 with a meridian distance of 25 puts the spot
    // at 15.
    o.LongitudMancha = float(Normalizar360(double(o.LongitudTierra) + o.DistanciaMeridiano));
    o.LetraReferencia = 'G';
    o.LongitudReferencia = o.LongitudMancha;
    const double raiz = RaizArea(o.Area);
    // The reference is the spot itself under 'G' unless the first letter of DominiosArmonicos is
    // one of the sector bodies; then the loop below puts in that body's letter and longitude.
    const char primera = DominiosArmonicos.empty() ? '\0' : DominiosArmonicos[0];
    for (int i = 1; i <= NumCuerposSector; ++i) {
        const char letra = CuerposSector[i - 1];
        const double p = ValorDePunto(carta, std::string(1, letra));
        // Table rows count bodies from 1 and the letters from 0, hence the i - 1 above; row 0
        // stays unused.
        TCeldaSector& c = e.Sectores[std::size_t(i)][std::size_t(SectorDe(o.LongitudMancha, p))];
        c.Suma += raiz;
        c.Cuenta += 1;
        if (primera == letra) {
            o.LetraReferencia = letra;
            o.LongitudReferencia = float(p);
        }
    }
    e.Buffer[std::size_t(e.Cuenta)] = o;
}

}  // namespace

// Takes the lines whose day lies from the chart's whole day to that day plus the span, both ends
// included: a chart at 100.7 with a span of 30 accepts 100.0 to 130.0. It adds to what earlier
// calls gathered, so it can run once per file. Without a chart it does nothing and returns true.
bool LeerTextoGrupos(TEstadoGrupos& e, std::string_view texto) {
    if (!e.Carta) return true;
    TEfemerides& carta = *e.Carta;
    // Kept because every observation moves the chart; the window is measured from this moment, and
    // the chart returns to it at the end.
    const double T = carta.Dia;
    const double inicio = double(Trunc(T));
    bool completo = true;
    for (const std::string& linea : DividirLineas(texto)) {
        TObservacionGrupo o;
        double sello = 0;
        if (!LeerLineaGrupo(linea, o, sello)) continue;
        if (inicio > o.Dia) continue;
        // The first line past the window ends the reading, which counts on the lines being in date
        // order. An early line is merely skipped.
        if (o.Dia > inicio + e.Span) {
            completo = false;
            break;
        }
        TomarObservacion(e, o, sello);
        // Refers to the stored copy, which has the mode's area and the longitudes that the local
        // `o` lacks.
        const TObservacionGrupo& tomada = e.Buffer[std::size_t(e.Cuenta)];
        // The group key: the group number with the character of column 21.
        std::string clave(st::Columnas(linea, 13, 9));
        int pagina = 1, ranura = 1;
        bool hay = BuscarHistoriaGrupo(e.Historias, clave, pagina, ranura);
        if (!hay) hay = CrearHistoriaGrupo(e.Historias, clave, pagina, ranura);
        if (hay)
            AnadirObservacion(tomada, HistoriaEn(e.Historias, pagina, ranura));
        else
            e.SinHistoria.insert(clave);
        // The chart still stands at this observation's moment, as SectoresDePareja requires;
        // nothing since TomarObservacion has moved it.
        int a = 0, b = 0;
        SectoresDePareja(carta, e.Pareja, tomada.LongitudMancha, a, b);
        TCeldaSector& c = e.Parejas[std::size_t(a)][std::size_t(b)];
        c.Suma += RaizArea(tomada.Area);
        c.Cuenta += 1;
    }
    // The window's dates, then the chart back to its moment.
    carta.FijarFecha(inicio);
    carta.FechaATexto(e.TextoInicio);
    e.TextoInicio = CortarTexto(e.TextoInicio, 36);
    carta.FijarFecha(inicio + e.Span);
    carta.FechaATexto(e.TextoFin);
    e.TextoFin = CortarTexto(e.TextoFin, 36);
    carta.FijarFecha(T);
    if (e.Cuenta > 0) {
        // Done again after each file, over the whole buffer, since the count runs on from one year
        // to the next.
        e.Buffer[0] = e.Buffer[1];
        e.Buffer[0].Dia -= 1.0;
    }
    // Area order: selection sort, the first smallest wins.
    e.OrdenArea.resize(std::size_t(e.Cuenta));
    for (int i = 0; i < e.Cuenta; ++i) e.OrdenArea[std::size_t(i)] = i + 1;
    // Compares every pair, at most 400 * 399 / 2 = 79,800 times, because the buffer bounds the
    // count. Only indexes move; the buffer stays in reading order.
    for (int p = 0; p + 1 < e.Cuenta; ++p) {
        int menor = p;
        for (int q = p + 1; q < e.Cuenta; ++q)
            if (e.Buffer[std::size_t(e.OrdenArea[std::size_t(q)])].Area <
                e.Buffer[std::size_t(e.OrdenArea[std::size_t(menor)])].Area)
                menor = q;
        std::swap(e.OrdenArea[std::size_t(p)], e.OrdenArea[std::size_t(menor)]);
    }
    return completo;
}

// The result of the reading is dropped, so the loop over the years goes on past the window's end;
// a later file is then left at its first line beyond the window.
void LeerArchivoGrupos(TEstadoGrupos& e, const std::string& nombre) {
    if (!st::ExisteEnTrabajo(nombre)) return;
    LeerTextoGrupos(e, st::LeerTrabajo(nombre));
}

// Four-digit years give their last two digits, so 1999 and 2001 make "GRP9901.zil". A three-digit
// year gives only its last digit, a shorter one nothing.
std::string NombreRegistroGrupos(int y0, int yn) {
    auto dos = [](int y) {
        const std::string t = std::to_string(y);
        return t.size() >= 4 ? t.substr(2, 2) : t.size() >= 3 ? t.substr(2) : std::string();
    };
    return "GRP" + dos(y0) + dos(yn) + ".zil";
}

// Needs e.Carta set, as the first year comes from its date.
void LeerAnosGrupos(TEstadoGrupos& e, const std::string& prefijo, const std::string& extension) {
    std::int32_t y0 = 0, mes, dia, hora, minuto, segundo;
    double zona;
    e.Carta->ObtenerFecha(y0, mes, dia, hora, minuto, segundo, zona);
    // A span of 800 days gives trunc(2.19) = 2, so the years run from y0 to y0 + 3. The extra year
    // covers a window that crosses into the next one; a negative span counts as 0 here.
    const long long extra = Trunc(std::max(e.Span, 0.0) / 365.25);
    const int yn = int(std::min<long long>(y0 + 1 + extra, y0 + 10000));
    // The buffer restarts here, once for the run and not for each file, so that the years follow
    // one another in it.
    e.Cuenta = 0;
    MostrarProgreso("");
    AvanzarProgreso(0);
    // A destructor closes the progress window, so it also goes away when reading a file throws.
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    for (int y = y0; y <= yn; ++y) {
        const std::string nombre = prefijo + std::to_string(y) + extension;
        MostrarProgreso("Procesado " + nombre.substr(0, 12));
        AvanzarProgreso(int(Trunc((y - y0) * 100.0 / (yn - y0 + 0.001))));
        LeerArchivoGrupos(e, nombre);
    }
    e.NombreRegistro = NombreRegistroGrupos(y0, yn);
}

// ---- Histories -------------------------------------------------------------------

void IniciarHistorias(THistorias& h) {
    h.Paginas.clear();
    h.Paginas.reserve(16);
    h.Cuenta = 0;
    h.PaginasEnUso = 0;
    h.Ultima.clear();
}

// Gives back the page list's memory as well as the pages. References obtained from HistoriaEn or
// HistoriaGrupo are dead after this.
void LiberarHistorias(THistorias& h) {
    h.Paginas.clear();
    h.Paginas.shrink_to_fit();
    h.Cuenta = 0;
    h.PaginasEnUso = 0;
    h.Ultima.clear();
}

// Finds the history number by key and splits it into page and slot, both from 1: number 23 is page
// 3, slot 3, and number 20 is page 2, slot 10. The key is cut to 9 characters just as in
// CrearHistoriaGrupo, otherwise the two would not match.
bool BuscarHistoriaGrupo(const THistorias& h, const std::string& clave, int& pagina, int& ranura) {
    pagina = ranura = 1;
    const auto it = h.Ultima.find(CortarTexto(clave, 9));
    if (it == h.Ultima.end()) return false;
    pagina = (it->second - 1) / HistoriasPorPagina + 1;
    ranura = (it->second - 1) % HistoriasPorPagina + 1;
    return true;
}

// Does not look for an existing key: a second history with the same key takes over the entry in
// Ultima, and the older one is then reached only by its number.
bool CrearHistoriaGrupo(THistorias& h, const std::string& clave, int& pagina, int& ranura) {
    pagina = ranura = 1;
    auto nuevaPagina = [&h] {
        // Each page is its own allocation, so references to histories stay valid while the page
        // list grows.
        h.Paginas.push_back(std::make_unique<std::array<THistoriaGrupo, HistoriasPorPagina>>());
        h.PaginasEnUso = int(h.Paginas.size());
    };
    // Comes before the test for a full store, so the page 1, slot 1 reported on failure exists.
    if (h.Paginas.empty()) nuevaPagina();
    // Full store: the group gets no history rather than another group's.
    if (h.Cuenta >= MaxHistorias) return false;
    const int n = ++h.Cuenta;
    pagina = (n - 1) / HistoriasPorPagina + 1;
    ranura = (n - 1) % HistoriasPorPagina + 1;
    while (int(h.Paginas.size()) < pagina) nuevaPagina();
    THistoriaGrupo& g = (*h.Paginas[std::size_t(pagina - 1)])[std::size_t(ranura - 1)];
    g = THistoriaGrupo{};
    g.Clave = CortarTexto(clave, 9);
    h.Ultima[g.Clave] = n;
    return true;
}

// Once the history is full, further observations are dropped without a sign. N must equal the size
// of Obs, since the loops use it as the limit for O(i).
void AnadirObservacion(const TObservacionGrupo& o, THistoriaGrupo& historia) {
    if (historia.N >= MaxObservacionesHistoria) return;
    historia.Obs.push_back(o);
    historia.N = int(historia.Obs.size());
}

THistoriaGrupo& HistoriaEn(THistorias& h, int pagina, int ranura) {
    if (pagina < 1 || pagina > int(h.Paginas.size()) || ranura < 1 || ranura > HistoriasPorPagina)
        throw std::out_of_range("Historia de grupo fuera de la tabla");
    return (*h.Paginas[std::size_t(pagina - 1)])[std::size_t(ranura - 1)];
}

// Number 0 works out as page 1, slot 0, which HistoriaEn rejects with an exception; negative
// numbers are rejected too.
THistoriaGrupo& HistoriaGrupo(THistorias& h, int numero) {
    return HistoriaEn(h, (numero - 1) / HistoriasPorPagina + 1, (numero - 1) % HistoriasPorPagina + 1);
}

// Casting the const away is harmless because HistoriaEn only looks up the slot, and the result is
// const again.
const THistoriaGrupo& HistoriaGrupo(const THistorias& h, int numero) {
    return HistoriaGrupo(const_cast<THistorias&>(h), numero);
}

// Needs the final day limits, so it runs after all reading. With no observations the smallest area
// stays at 1000000 and the marks are left as they were.
void ResumirHistoria(THistoriaGrupo& g, double diaMenor, double diaMayor) {
    g.AreaMayor = 0;
    g.AreaMenor = 1000000;
    g.Envuelta = 0;
    if (g.N <= 0) return;
    double suma = 0;
    for (int i = 1; i <= g.N; ++i) {
        const TObservacionGrupo& o = g.O(i);
        g.AreaMayor = std::max(g.AreaMayor, o.Area);
        g.AreaMenor = std::min(g.AreaMenor, o.Area);
        suma += o.Area;
        // A step from 359 to 2 degrees differs by 357 and sets the flag. TextoRegistroGrupos then
        // fits no polynomial to the group, whose numbers are not continuous.
        if (i > 1 && std::fabs(double(o.LongitudCarrington) - g.O(i - 1).LongitudCarrington) > 90.0) g.Envuelta = 1;
    }
    g.AreaMedia = float(suma / g.N);
    const TObservacionGrupo& primera = g.O(1);
    const TObservacionGrupo& ultima = g.O(g.N);
    // A birth or death is marked only when it could be seen: more than 2 days inside the run's
    // limits and away from the limb where groups turn into or out of view. If the run starts on
    // day 100, a group first seen on day 103 at -40 degrees is marked; on day 102 it is not.
    if (diaMenor + 2 < primera.Dia && primera.DistanciaMeridiano > -70) g.Nacimiento = 1;
    if (ultima.Dia < diaMayor - 2 && ultima.DistanciaMeridiano < 70) g.Muerte = g.N;
}

// ---- Tables, fits and grids -------------------------------------------------------

void IniciarTablasGrupos(TEstadoGrupos& e) {
    // The limits start reversed, so that the first observation sets both.
    e.SelloMenor = e.DiaMenor = 1e35;
    e.SelloMayor = e.DiaMayor = -1e35;
    e.TextoInicio = e.TextoFin = "sin datos";
    for (auto& fila : e.Sectores) fila.fill(TCeldaSector{});
    for (auto& fila : e.Parejas) fila.fill(TCeldaSector{});
    e.Cuenta = 0;
    e.OrdenArea.clear();
    e.SinHistoria.clear();
    e.Contados = e.Contabilizados = e.Analizados = 0;
}

// Fits by normal equations without the excluded observations, then measures the residuals of all
// of them, keeping fitted and excluded apart.
TAjusteGrupo AjustarPolinomioGrupo(const std::bitset<256>& excluidos, const THistoriaGrupo& g, int n, int grado,
                                   const std::string& cantidad) {
    TAjusteGrupo r;
    n = std::min(n, g.N);
    if (n <= 0) return r;
    // With two or more observations this leaves at most n - 1 coefficients, so the points still
    // suffice when one is excluded. Three observations allow a straight line, two only a constant.
    const int d = std::max(0, std::min(grado, n - 2));
    r.Grado = d;
    const double x0 = g.O(1).Dia;
    TMatrizNormal M;
    TVectorNormal R, coef{};
    LimpiarEcuacionesNormales(M, R);
    // The bound comes first because test() throws beyond the bitset's 256 places; a higher number
    // is never excluded.
    auto fuera = [&](int i) { return i <= 255 && excluidos.test(std::size_t(i)); };
    for (int i = 1; i <= n; ++i)
        if (!fuera(i)) SumarPuntoPolinomio(M, R, d, (long double)(g.O(i).Dia - x0), Cantidad(g.O(i), cantidad));
    ResolverEcuacionesNormales(M, R, d, coef);
    for (int k = 0; k <= std::min(d, 2); ++k) r.Coef[std::size_t(k)] = double(coef[std::size_t(k)]);
    // Observations over days 0 to 6 are evaluated at day 3, whatever days were in fact observed.
    r.Medio = EvaluarPolinomio(coef, d, (long double)(g.O(n).Dia - x0) / 2.0L);
    double suma = 0;
    int ajustados = 0;
    for (int i = 1; i <= n; ++i) {
        const double res =
            std::fabs(Cantidad(g.O(i), cantidad) - EvaluarPolinomio(coef, d, (long double)(g.O(i).Dia - x0)));
        if (fuera(i)) {
            r.MayorExcluido = std::max(r.MayorExcluido, res);
        } else {
            r.MayorAjustado = std::max(r.MayorAjustado, res);
            suma += res;
            ++ajustados;
        }
    }
    // Scaled to n so that callers dividing by n get the mean residual even with a point left out:
    // 2.0 summed over 4 fitted of 5 gives 2.5, and 2.5 / 5 = 0.5.
    r.Total = ajustados > 0 ? n * suma / ajustados : 0.0;
    return r;
}

// Fits n times, each time without one observation, and measures how far that one lies from the
// curve of the others. On equal residuals the earlier one stands; an empty history gives the
// default result.
TAjusteGrupo AjustarSinPeorPunto(const THistoriaGrupo& g, int n, int grado, const std::string& cantidad) {
    TAjusteGrupo mejor;
    double peor = 0;
    n = std::min(n, g.N);
    for (int i = 1; i <= n; ++i) {
        std::bitset<256> fuera;
        if (i <= 255) fuera.set(std::size_t(i));
        TAjusteGrupo a = AjustarPolinomioGrupo(fuera, g, n, grado, cantidad);
        a.Excluido = i;
        // The first fit stands until a larger excluded residual is found.
        if (i == 1 || a.MayorExcluido > peor) {
            mejor = a;
            peor = std::max(peor, a.MayorExcluido);
        }
    }
    return mejor;
}

// The y limits come before the x limits, as y does in EstamparRejilla. Neither range may be empty,
// since stamping divides by its width.
void IniciarRejilla(TRejillaGrupos& r, double yMenor, double yMayor, double xMenor, double xMayor) {
    r.YMenor = yMenor;
    r.YMayor = yMayor;
    r.XMenor = xMenor;
    r.XMayor = xMayor;
    for (auto& c : r.Celdas) c.fill(0);
}

// Adds a 3 x 3 stamp centred at (c + 1, f + 1), with 0.707 of the weight in the corners. In the
// motion grid, 13 degrees at latitude 0 gives c = 8 * 95 / 19 = 40 and f = 50 * 84 / 100 = 42;
// weight 10 puts 7 in the corners and 10 elsewhere. Points outside the range are dropped.
void EstamparRejilla(TRejillaGrupos& r, double y, double x, double peso) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(peso)) return;
    const long long c = Round((x - r.XMenor) * 95.0 / (r.XMayor - r.XMenor));
    const long long f = Round((y - r.YMenor) * 84.0 / (r.YMayor - r.YMenor));
    // With c up to 95 and f up to 84 the stamp reaches column 97 and row 86, the last ones of the
    // grid.
    if (c < 0 || c > 95 || f < 0 || f > 84) return;
    const auto g = std::int32_t(Round(peso));
    const auto esquina = std::int32_t(Round(0.707 * peso));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.Celdas[std::size_t(c + i)][std::size_t(f + j)] += (i != 1 && j != 1) ? esquina : g;
}

// Each row gives its number, the column where the sum of three neighbours is largest, their mean,
// and then the cells. Numbers are printed less 1 to undo the stamp's offset. The outer border is
// not printed.
std::string VolcarRejilla(const TRejillaGrupos& r) {
    std::string s = ">\r\n";
    for (int f = 1; f <= 85; ++f) {
        auto celda = [&](int c) { return double(r.Celdas[std::size_t(c)][std::size_t(f)]); };
        int pico = 1;
        double mayor = -1e300;
        for (int c = 1; c <= 96; ++c) {
            // At either edge the cell itself stands in for the missing neighbour, so the sum
            // always has three terms. Of equal sums the first column wins.
            const double v = (c > 1 ? celda(c - 1) : celda(c)) + celda(c) + (c < 96 ? celda(c + 1) : celda(c));
            if (v > mayor) {
                mayor = v;
                pico = c;
            }
        }
        s += ">" + st::Fmt("%2d%3d%6.1f", f - 1, pico - 1, mayor / 3.0) + " / ";
        for (int c = 1; c <= 96; ++c) s += st::Fmt("%4d", r.Celdas[std::size_t(c)][std::size_t(f)]);
        s += "\r\n";
    }
    return s;
}

namespace {

std::string LineaAjuste(const char* etiqueta, const TAjusteGrupo& a, int n, bool robusto) {
    std::string s = etiqueta;
    // Coefficients above the fitted degree print as a filler of the same ten characters, which
    // keeps the columns aligned.
    for (int k = 0; k <= 2; ++k) s += k <= a.Grado ? st::Fmt("%10.5f", a.Coef[std::size_t(k)]) : "   0.0    ";
    s += st::Fmt("%10.2f%12.4f%10.5f%10.5f", a.Medio, a.Total, a.Total / n, a.MayorAjustado);
    if (robusto) s += st::Fmt("%7d%10.5f", a.Excluido, a.MayorExcluido);
    return s;
}

}  // namespace

std::string TextoRegistroGrupos(TEstadoGrupos& e) {
    // The grids and counts start afresh here, so making the text again does not stamp or count
    // twice.
    IniciarRejilla(e.Movimiento, -50, 50, 5, 24);
    IniciarRejilla(e.Deriva, -50, 50, -1.4, 1.4);
    IniciarRejilla(e.Inclinacion, -0.4, 0.4, 0, 360);
    e.Contados = e.Contabilizados = e.Analizados = 0;
    THistorias& hs = e.Historias;
    for (int h = 1; h <= hs.Cuenta; ++h) ResumirHistoria(HistoriaGrupo(hs, h), e.DiaMenor, e.DiaMayor);
    std::string s;
    for (int h = 1; h <= hs.Cuenta; ++h) {
        THistoriaGrupo& g = HistoriaGrupo(hs, h);
        const int n = g.N;
        if (n <= 0) continue;
        const int pagina = (h - 1) / HistoriasPorPagina + 1, ranura = (h - 1) % HistoriasPorPagina + 1;
        s += "\r\n";
        s += "Grupo " + st::Fmt("%5d%5d%3d", h, pagina, ranura) + g.Clave +
             st::Fmt("%4d%7.1f%5d", n, double(g.AreaMedia), g.AreaMayor) + "  Grow " + st::Fmt("%2d", g.Nacimiento) +
             "  Die " + st::Fmt("%2d", g.Muerte) + "\r\n";
        s += "   fecha       jul T  G    n  zs-zh  CRLon    Lat   cmdi     zs     ze  delta\r\n";
        for (int i = 1; i <= n; ++i) {
            const TObservacionGrupo& o = g.O(i);
            s += o.FechaTexto + st::Fmt("%10.3f", o.Dia) + " " + std::string(1, o.Tipo2) + " " + o.TipoGrupo +
                 st::Fmt("%5d", o.Area) +
                 st::Fmt("%7.1f%7.1f%7.1f%7.1f%7.1f%7.1f",
                         Normalizar360(double(o.LongitudMancha) - o.LongitudE), double(o.LongitudCarrington),
                         double(o.Latitud), double(o.DistanciaMeridiano), double(o.LongitudMancha),
                         double(o.LongitudTierra));
            if (i > 1) s += st::Fmt("%7.1f", double(o.DistanciaMeridiano) - g.O(i - 1).DistanciaMeridiano);
            s += "\r\n";
        }
        for (int i = 2; i <= n; ++i) {
            // The gain from one observation to the next, not divided by the days between: 350 to 3
            // gives 13. Only 5 to 24, the grid's own x range, is stamped.
            const double v = Normalizar360(double(g.O(i).LongitudMancha) - g.O(i - 1).LongitudMancha);
            if (v >= 5 && v <= 24)
                EstamparRejilla(e.Movimiento, (double(g.O(i - 1).Latitud) + g.O(i).Latitud) / 2.0, v, 10);
        }
        ++e.Contados;
        // Four observations are the fewest for which the degree limit n - 2 still allows the
        // quadratic fit below. Groups stopped here are in Contados but not in Analizados.
        if (n < 4 || g.Envuelta) {
            s += "no se ajusta       0.0 0.0\r\n";
            continue;
        }
        ++e.Analizados;
        // The values for the first and last observation: 7.25 with the Earth at 75.55 degrees,
        // falling to 0 a quarter turn away.
        const double A = 7.25 * std::cos((75.55 - g.O(1).LongitudTierra) * kGrado);
        const double B = 7.25 * std::cos((75.55 - g.O(n).LongitudTierra) * kGrado);
        s += "Inclinacion Polar " + st::Fmt("%7.3f%7.3f", A, B) + "\r\n";
        const std::bitset<256> nada;
        TAjusteGrupo latRobusto;
        bool contabilizado = false;
        // The order matters: "car" uses the robust latitude fit of "lat", and "cmd" reports
        // whether "car" was accepted.
        for (const char* cantidad : {"lat", "car", "cmd"}) {
            const std::string q = cantidad;
            const bool lat = q == "lat", car = q == "car";
            const char* e1 = lat ? "Lat  " : car ? "CrL  " : "cmd  ";
            const char* e2 = lat ? "Lati " : car ? "CrLi " : "Cmdi ";
            const TAjusteGrupo cuadratico = AjustarPolinomioGrupo(nada, g, n, 2, q);
            s += LineaAjuste(e1, cuadratico, n, false) + "\r\n";
            const TAjusteGrupo lineal = AjustarPolinomioGrupo(nada, g, n, 1, q);
            s += LineaAjuste(e1, lineal, n, false) + "\r\n";
            if (lat) {
                // The middle observation, or the earlier of the two middle ones: 3 of 5, 2 of 4.
                const TObservacionGrupo& medio = g.O((n + 1) / 2);
                EstamparRejilla(e.Inclinacion, lineal.Coef[1], Normalizar360(75.55 - medio.LongitudTierra),
                                std::cos(lineal.Medio * kGrado) * (n - 1));
            }
            const TAjusteGrupo robusto = AjustarSinPeorPunto(g, n, 1, q);
            if (lat) latRobusto = robusto;
            s += LineaAjuste(e2, robusto, n, true);
            // Accepts the group when the robust longitude fit has a mean residual of at most 0.6
            // degrees. The stamp puts the daily drift against latitude, weighted by n - 1; a drift
            // beyond 1.4 is counted but falls outside the grid.
            if (car && robusto.Total / n <= 0.6) {
                contabilizado = true;
                ++e.Contabilizados;
                EstamparRejilla(e.Deriva, latRobusto.Medio, robusto.Coef[1], n - 1);
            }
            if (q == "cmd" && contabilizado) s += "  accounted";
            s += "\r\n";
        }
    }
    s += ">\r\n";
    s += ">Total de Grupos " + std::to_string(e.Contados) + "  contabilizados " + std::to_string(e.Contabilizados) +
         "  analizados " + std::to_string(e.Analizados) + "\r\n";
    if (!e.SinHistoria.empty())
        s += ">Grupos sin historia (tabla llena) " + std::to_string(e.SinHistoria.size()) + "\r\n";
    s += VolcarRejilla(e.Deriva);
    s += VolcarRejilla(e.Movimiento);
    return s;
}

void EscribirRegistroGrupos(TEstadoGrupos& e, const std::string& nombre) {
    st::GuardarTrabajo(nombre, TextoRegistroGrupos(e));
}

// Run it once per reading: it replaces the sums by means in place, and a second call would divide
// them again.
void CalcularEscalasGrupos(TEstadoGrupos& e) {
    EscribirRegistroGrupos(e, e.NombreRegistro.empty() ? std::string("GRP.zil") : e.NombreRegistro);
    e.SectorMenor = 1e35;
    e.SectorMayor = -1e35;
    double sp = 0, smp = 0;
    for (int i = 1; i <= NumCuerposSector; ++i)
        for (TCeldaSector& c : e.Sectores[std::size_t(i)])
            if (c.Cuenta != 0) {
                c.Suma /= c.Cuenta;
                e.SectorMenor = std::min(e.SectorMenor, c.Suma);
                e.SectorMayor = std::max(e.SectorMayor, c.Suma);
                // Cells weigh by the root of their count. Means 4 (count 1) and 10 (count 4) give
                // M = (4 + 2 * 10) / 3 = 8, then s = sqrt((16 + 2 * 4) / 3) = 2.83 and a display
                // range of about 2.34 to 13.66.
                sp += std::sqrt(c.Cuenta);
                smp += c.Suma * std::sqrt(c.Cuenta);
            }
    const double M = sp > 0 ? smp / sp : 0.0;
    double s = 1.0;
    if (sp > 0) {
        double v = 0;
        for (int i = 1; i <= NumCuerposSector; ++i)
            for (const TCeldaSector& c : e.Sectores[std::size_t(i)])
                if (c.Cuenta != 0) v += std::sqrt(c.Cuenta) * (c.Suma - M) * (c.Suma - M);
        s = std::sqrt(v / sp);
    }
    // Keeps the display range from having zero width when there are no data or all means are
    // equal.
    s = std::max(s, 0.001);
    e.SectorMedia = M;
    e.SectorDesvio = s;
    e.RangoInferior = M - 2 * s;
    e.RangoSuperior = M + 2 * s;
    e.ParejaMenor = 1e35;
    e.ParejaMayor = -1e35;
    for (auto& fila : e.Parejas)
        for (TCeldaSector& c : fila)
            if (c.Cuenta != 0) {
                c.Suma /= c.Cuenta;
                e.ParejaMenor = std::min(e.ParejaMenor, c.Suma);
                e.ParejaMayor = std::max(e.ParejaMayor, c.Suma);
            }
}

// ---- Entry -------------------------------------------------------------------------

double SpanDeEdad(const std::string& textoEdad, double edad, double diaCarta) {
    int separadores = 0;
    for (char c : textoEdad)
        if (c == '-' || c == '/') ++separadores;
    if (separadores == 2 || separadores == 3) {
        std::int32_t a, m, d;
        // Both ends are whole days, so the chart's hour does not shorten the span: a date numbered
        // 1030 against a chart at 1000.6 gives 30. A date that cannot be read falls through to
        // `edad`; an earlier one gives a negative span, for which no line is taken.
        if (LeerFecha(Recortar(textoEdad), a, m, d)) return FechaANumeroDia(a, m, d, 0, 0, 0) - double(Trunc(diaCarta));
    }
    return edad;
}

void TomarAjustesGrupos(TEstadoGrupos& e, const TRegistroNatal& r) {
    e.Registro = r;
    // The copy is cut loose from its neighbours so that the state holds no links into the caller's
    // records.
    e.Registro.Anterior = e.Registro.Siguiente = nullptr;
    const std::string letras = DejarLetras(r.Nombre, CuerposSector);
    e.Pareja = letras.size() >= 2 ? letras.substr(0, 2) : std::string("js");
    e.Lugar = r.Lugar(r.LugarActivo).Lugar;
    e.Clase = e.Lugar.empty() ? '\0' : e.Lugar[0];
    e.ModoArea = e.Lugar.size() >= 2 ? e.Lugar[1] : '\0';
}

// The order is needed: the pair letters and area mode act while the lines are read, the stores
// must be empty before that, and the scales need the finished sums.
void PrepararGruposManchas(TEstadoGrupos& e, const TRegistroNatal& registro, TEfemerides& carta, double span) {
    TomarAjustesGrupos(e, registro);
    e.Carta = &carta;
    e.Span = std::isfinite(span) ? span : 0.0;
    IniciarHistorias(e.Historias);
    IniciarTablasGrupos(e);
    LeerAnosGrupos(e, "g", ".txt");
    CalcularEscalasGrupos(e);
}

void AnalizarGruposManchas(TDispositivo& dispositivo, const TRegistroNatal& registro, TEfemerides& carta,
                           int izquierda, int arriba, int ancho, int alto, double span) {
    // Held on the heap because the state is large: its three grids alone take about 100,000 bytes.
    auto e = std::make_unique<TEstadoGrupos>();
    const double dia = carta.Dia;
    // Puts the chart back on every way out, exceptions included.
    struct Volver {
        TEfemerides& c;
        double d;
        ~Volver() {
            if (c.Dia != d) c.FijarFecha(d);
        }
    } volver{carta, dia};
    e->Dispositivo = &dispositivo;
    e->Izquierda = izquierda;
    e->Arriba = arriba;
    e->Ancho = ancho;
    e->Alto = alto;
    PrepararGruposManchas(*e, registro, carta, span);
    DibujarGraficoGrupos(*e);
    LiberarHistorias(e->Historias);
}
