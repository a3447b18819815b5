// Sunspot sources of the phase maps (monthly numbers, sunspot groups) and the
// daily sunspot listing of the day-record road.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "astronomy/planetas.h"
#include "astronomy/solluna.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "geomagnetic/mapafase.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Text past 255 characters is cut, so this suits short rows. The arguments go to snprintf
// unchecked and must match the format in type and number.
template <class... A>
std::string Formato(const char* f, A... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Throws when the file cannot be written, so the callers have no result to test.
void Escribir(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(nombre), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// The words are views into the line, which must outlive them. A run of blanks counts as one
// separator, so no word is empty.
std::vector<std::string_view> Palabras(std::string_view linea) {
    std::vector<std::string_view> t;
    for (std::size_t p = 0; p < linea.size();) {
        while (p < linea.size() && (linea[p] == ' ' || linea[p] == '\t' || linea[p] == '\r' || linea[p] == '\n')) ++p;
        const std::size_t q = p;
        while (p < linea.size() && !(linea[p] == ' ' || linea[p] == '\t' || linea[p] == '\r' || linea[p] == '\n')) ++p;
        if (p > q) t.push_back(linea.substr(q, p - q));
    }
    return t;
}

// Infinite and NaN values are refused, since one of them would spoil each sum it entered and has
// no place on a scale.
bool Real(std::string_view t, double& v) {
    bool ok = false;
    v = TextoAReal(t, 0, ok);
    return ok && std::isfinite(v);
}

bool Entero(std::string_view t, int& v) {
    bool ok = false;
    v = TextoAEntero(t, 0, ok);
    return ok;
}

// Longitude of a body letter at day number d; the Sun ("e") is computed here,
// since the sunspot sources have no day record that carries it.
double LongitudCuerpo(const TMapaFase& m, char letra, bool ejeX, double d) {
    if (letra == 'e') {
        const double T = d + 364.5;
        double deps, M, R, LE;
        const double dpsi = CalcularNutacion(T, deps);
        return Normalizar360(LongitudSolAparente(T, dpsi, M, R, LE));
    }
    TDiaArmonico r;
    return AnguloDelDia(m, letra, ejeX, d, r);
}

// The order is fixed: the nutation feeds the Sun's longitude, and the M, R and LE which that call
// fills feed PosicionPlaneta.
double LongitudPlaneta(int k, double d) {
    const double T = d + 364.5;
    double deps, M, R, LE, beta, lh, bh;
    const double dpsi = CalcularNutacion(T, deps);
    LongitudSolAparente(T, dpsi, M, R, LE);
    TElementosPlanetas elementos;
    ElementosPlanetarios(elementos, T);
    return Normalizar360(PosicionPlaneta(k, T, elementos, LE, R, M, beta, lh, bh));
}

// Adds the same value to the grid of each harmonic. Coseno takes a value already multiplied by its
// weight and Cuenta the weight, so their quotient is a weighted mean. Column and row must be
// inside the grid: the callers test them first.
void SumarEnRejillas(TMapaFase& m, int columna, int fila, double valor, double cuenta) {
    for (int h = -MaxArmonicoFase; h <= MaxArmonicoFase; ++h) {
        TCeldaFase& c = m.RejillaDe(h)(columna, fila);
        c.Coseno += valor;
        c.Cuenta += float(cuenta);
    }
    m.ExtremosCasilla.Ampliar(columna, fila);
}

// Number of parts a month is cut into. Longitudes are computed at the ends of a part and
// interpolated between them modulo 360, so a body must not make a full turn within one part.
int SubPasos(char letra) { return letra == 'h' ? 6 : letra == 'v' ? 3 : 1; }

}  // namespace

void AnnoDecimal(double dia, double& anno, double& fechaEmpaquetada) {
    std::int32_t a, me, d, h, mi, s;
    NumeroDiaAFecha(dia + 3.4722222222222224e-06, a, me, d, h, mi, s);
    const double inicio = FechaANumeroDia(a, 1, 1, 0, 0, 0);
    const double siguiente = FechaANumeroDia(a + 1, 1, 1, 0, 0, 0);
    anno = a + (dia - inicio) / (siguiente - inicio);
    fechaEmpaquetada = (double(a) * 100 + me) * 100 + d + ((s / 60.0 + mi) / 60.0 + h) / 24.0;
}

// ---- Monthly sunspot numbers --------------------------------------------------------------

std::vector<TMesManchas> LeerMesesManchas(std::string_view texto) {
    std::vector<TMesManchas> meses;
    for (const std::string& linea : DividirLineas(texto)) {
        const auto t = Palabras(linea);
        TMesManchas mes;
        // Words after the third are ignored, so further columns do no harm, and a title line fails
        // on its first word.
        if (t.size() < 3 || !Entero(t[0], mes.Anno) || !Entero(t[1], mes.Mes) || !Real(t[2], mes.Valor)) continue;
        // A month outside 1-12 has no length: the line is skipped like one that does not read.
        if (mes.Anno < 1749 || mes.Anno > 9999 || mes.Mes < 1 || mes.Mes > 12) continue;
        meses.push_back(mes);
    }
    return meses;
}

void ExpandirManchasMensuales(TMapaFase& m, const std::string& archivo) {
    // sqrt(|H|) points a day: a harmonic past the grids is refused before anything is read or written.
    if (const std::string r = RechazoArmonicoFase(m); !r.empty()) throw ErrorLimite(r);
    std::string contenido;
    if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), archivo), contenido)) return;  // the map is drawn empty
    const auto meses = LeerMesesManchas(contenido);
    contenido.clear();

    // The expanded listing (some 70 lines a month) goes to its file as it
    // grows; both files replace the old ones only when every month is done.
    EscritorArchivoSeguro expandido(CarpetaTrabajo() / "mthssnws.txt");
    expandido.Escribir(m.ParteAngulos + "  Expanded Monthly Averages\r\n");
    // The destructor hides the progress display on each way out, including the exceptions thrown
    // for a cancelled run or a failed write.
    struct Progreso {
        Progreso() { MostrarProgreso("Mapa de fases: expandiendo los meses de manchas ..."); }
        ~Progreso() { OcultarProgreso(); }
    } progreso;
    const std::size_t cuentaMeses = meses.size();
    std::size_t hechos = 0;

    // With 'R' or 'r' the vertical axis is the monthly number itself; otherwise it is the
    // longitude of a second body.
    const bool dosLetras = !(m.LetraY == 'R' || m.LetraY == 'r');
    std::string planetas, lineas;
    // Both axes share one division of the month, the finer of the two, so that each point has its
    // column and row at the same moment.
    const int pasos = std::max(SubPasos(m.LetraX), dosLetras ? SubPasos(m.LetraY) : 1);
    const int H = m.Armonico;
    double primero = 1e31, ultimo = -1e31;
    for (const TMesManchas& mes : meses) {
        AvanzarProgreso(int(100 * hechos++ / std::max<std::size_t>(cuentaMeses, 1)));
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("Mapa de fases"));
        // s and e are the first midnights of this month and the next, so consecutive months meet
        // without a gap; December ends in the following year.
        const double s = FechaANumeroDia(mes.Anno, mes.Mes, 1, 0, 0, 0);
        const double e = mes.Mes == 12 ? FechaANumeroDia(mes.Anno + 1, 1, 1, 0, 0, 0)
                                       : FechaANumeroDia(mes.Anno, mes.Mes + 1, 1, 0, 0, 0);
        primero = std::min(primero, s);
        ultimo = std::max(ultimo, e);
        double anno, empaquetada;
        AnnoDecimal((s + e) / 2, anno, empaquetada);
        for (int k = 4; k <= 7; ++k) planetas += Formato("%9.3f", LongitudPlaneta(k, (s + e) / 2));
        planetas += Formato("%7.1f%11.4f\r\n", mes.Valor, anno);

        double viejoX = LongitudCuerpo(m, m.LetraX, true, s);
        double viejoY = dosLetras ? LongitudCuerpo(m, m.LetraY, false, s) : 0;
        // This count holds for each part, not for the month: H = 4 and 31 days give 2 * 31 = 62,
        // and with six parts 372 points. With H = 0 the point loop does not run, so nothing is
        // divided by zero.
        const int puntos = int(Round(std::sqrt(std::fabs(double(H))) * (e - s)));
        double fin = s;
        for (int k = 1; k <= pasos; ++k) {
            const double inicioPaso = fin;
            fin = inicioPaso + (e - s) / pasos;
            const double nuevoX = LongitudCuerpo(m, m.LetraX, true, fin);
            const double nuevoY = dosLetras ? LongitudCuerpo(m, m.LetraY, false, fin) : 0;
            // The difference is folded so that passing 0 counts as going forward: from 350 to 20
            // is an advance of 30, not a step back of 330.
            const double deltaX = Normalizar360(nuevoX - viejoX), deltaY = Normalizar360(nuevoY - viejoY);
            for (int q = 1; q <= puntos; ++q) {
                // Points sit in the middle of equal slices. With 62 points f runs from about 0.008
                // to 0.992, so none falls on the border of two parts and is counted twice.
                const double f = (q - 0.5) / puntos;
                const double x = Normalizar360(viejoX + f * deltaX);
                // The longitude is multiplied first and folded afterwards: x = 100 with H = 4
                // gives 400, placed at 40.
                const int columna = IndiceCasilla(m, Normalizar360(H * x), m.NX, 'z');
                const int fila = dosLetras ? IndiceCasilla(m, Normalizar360(H * Normalizar360(viejoY + f * deltaY)), m.NY, 'z')
                                           : IndiceCasilla(m, mes.Valor, m.NY, 'R');
                const double fecha = inicioPaso + (fin - inicioPaso) * f;
                double a, p;
                AnnoDecimal(fecha, a, p);
                std::string signo;
                LongitudATexto(signo, x);
                // The listing row is added before the range test below, so a point that has no
                // cell on the map is still listed, with its longitude not multiplied by H.
                lineas += Formato("%9.3f %7.1f %11.4f %13.2f ", x, mes.Valor, a, p) + signo + "\r\n";
                // A value beyond the scale (or a negative "missing" number) has no row: left out.
                if (columna < 0 || columna >= m.NX || fila < 0 || fila >= m.NY) continue;
                SumarEnRejillas(m, columna, fila, mes.Valor, 1);
            }
            // The end of this part is the start of the next, which saves computing each inner
            // longitude twice.
            viejoX = nuevoX;
            viejoY = nuevoY;
        }
        expandido.Escribir(lineas);
        lineas.clear();
    }
    expandido.Escribir("-1 -1 -1 zzz\r\n");
    Escribir("plnssn.txt", planetas + "-1 -1 -1 -1 -1\r\n");
    if (!expandido.Cerrar()) throw std::runtime_error("No se pudo escribir el archivo mthssnws.txt");
    // Without months primero and ultimo still hold their starting values of 1e31 and -1e31, which
    // are no dates, so the source text is left as it was.
    if (!meses.empty())
        m.TextoFuente = CortarTexto("Medias mensuales " + FechaATexto(primero) + "->" + FechaATexto(ultimo), 64);
}

// ---- Sunspot groups ----------------------------------------------------------------------------

std::vector<TGrupoManchas> LeerBloquesGrupos(std::string_view texto) {
    // A block is a first line, a header with the title in 28 characters and then the count n, a
    // third line that is not read, n observations and a status line, followed by nine fit lines
    // when the group was fitted. Reading ends at a line starting with '>' or at the first block
    // that is cut short or does not read; the groups gathered until then are returned.
    const auto lineas = DividirLineas(texto);
    std::vector<TGrupoManchas> grupos;
    std::size_t i = 0;
    // Extra words are ignored. On false v may be partly filled, so its values must not be used.
    auto reales = [](std::string_view resto, int n, double* v) {
        const auto t = Palabras(resto);
        if (int(t.size()) < n) return false;
        for (int k = 0; k < n; ++k)
            if (!Real(t[std::size_t(k)], v[k])) return false;
        return true;
    };
    while (i < lineas.size()) {
        const std::string& primera = lineas[i];
        if (!primera.empty() && primera[0] == '>') break;
        if (i + 2 >= lineas.size()) break;
        TGrupoManchas g;
        const std::string& cabecera = lineas[i + 1];
        g.Titulo = Recortar(cabecera.substr(0, std::min<std::size_t>(28, cabecera.size())));
        const auto tn = Palabras(cabecera.size() > 28 ? std::string_view(cabecera).substr(28) : std::string_view());
        int n = 0;
        if (tn.empty() || !Entero(tn[0], n) || n < 0) break;
        i += 3;
        if (i + std::size_t(n) >= lineas.size()) break;  // the observations and the status line must be there
        double suma = 0;
        bool ok = true;
        for (int k = 0; k < n && ok; ++k) {
            // The second word is the day number, and the plain mean of these days dates the group.
            const auto t = Palabras(lineas[i + std::size_t(k)]);
            double dia = 0;
            ok = t.size() >= 2 && Real(t[1], dia);
            suma += dia;
        }
        if (!ok) break;
        i += std::size_t(n);
        const std::string& estado = lineas[i++];
        g.Observaciones = n;
        g.FechaMedia = n > 0 ? suma / n : 0;
        // A group that was not fitted has no nine lines after its status. It is still returned,
        // with Ajustado false, so that it counts among the groups read.
        if (estado.substr(0, std::min<std::size_t>(17, estado.size())).find("no se ajusta") != std::string::npos ||
            n == 0) {
            grupos.push_back(g);
            continue;
        }
        if (i + 9 > lineas.size()) break;
        double ajuste[9][4];
        for (int k = 0; k < 9 && ok; ++k) {
            const std::string& l = lineas[i + std::size_t(k)];
            // The first four characters of a fit line are passed over unread, and four numbers
            // must follow.
            ok = l.size() > 4 && reales(std::string_view(l).substr(4), 4, ajuste[k]);
        }
        if (!ok) break;
        i += 9;
        g.Ajustado = true;
        // Indices count from 0: ajuste[7][1] is the second number of the eighth line. Just four of
        // the 36 numbers are kept, yet all must read or the block is dropped.
        g.RitmoLatitud = ajuste[1][1];
        g.Latitud = ajuste[1][3];
        g.RitmoCarrington = ajuste[4][1];
        g.MeridianoCentral = ajuste[7][1];
        grupos.push_back(g);
    }
    return grupos;
}

void AgregarGruposManchas(TMapaFase& m, const std::vector<TGrupoManchas>& grupos, TCuentaGrupos& cuenta) {
    const int H = m.Armonico;
    for (const TGrupoManchas& g : grupos) {
        ++cuenta.Leidos;
        if (!g.Ajustado) continue;
        double v;
        switch (m.ClaseValor) {
        case 'L': v = 60 * g.RitmoLatitud; break;
        case 'R': v = 60 * g.RitmoCarrington; break;
        case 'M': v = g.MeridianoCentral; break;
        default: continue;  // a kind without a value
        }
        // A group weighs its observations less one: five observations weigh 4, and a single one
        // weighs 0 and adds nothing to the sums.
        const double A = g.FechaMedia, W = g.Observaciones - 1;
        const int columna = IndiceCasilla(m, Normalizar360(H * LongitudCuerpo(m, m.LetraX, true, A)), m.NX, 'z');
        int fila;
        if (m.ModoY == 'L') fila = IndiceCasilla(m, g.Latitud, m.NY, 'L');
        else if (m.ModoY == 'z') fila = IndiceCasilla(m, Normalizar360(H * LongitudCuerpo(m, m.LetraY, false, A)), m.NY, 'z');
        else continue;  // no row for this vertical mode
        // A group off the scale stays in Leidos but not in Usados, which is why the two numbers in
        // the source text can differ.
        if (columna < 0 || columna >= m.NX || fila < 0 || fila >= m.NY) continue;
        SumarEnRejillas(m, columna, fila, v * W, W);
        ++cuenta.Usados;
        // Only groups that reached a cell widen the period, so the dates shown are those of the
        // data on the map.
        cuenta.Primera = std::min(cuenta.Primera, A);
        cuenta.Ultima = std::max(cuenta.Ultima, A);
    }
}

// One count runs through all the files, so the source text sums them up together. Files that
// cannot be read are passed over, and when no group was read at all the earlier TextoFuente stays.
void LeerGruposManchas(TMapaFase& m, const std::string& patron) {
    TCuentaGrupos cuenta;
    for (const std::string& nombre : ListarArchivos(CarpetaTrabajo(), patron)) {
        std::string contenido;
        if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), nombre), contenido)) continue;
        const auto grupos = LeerBloquesGrupos(contenido);
        if (!grupos.empty()) MostrarProgreso("Procesado " + nombre + " " + grupos.back().Titulo);
        AvanzarProgreso(50);
        AgregarGruposManchas(m, grupos, cuenta);
    }
    if (cuenta.Leidos == 0) return;
    std::string t = std::to_string(cuenta.Usados) + " de " + std::to_string(cuenta.Leidos) + " Grupos [pond (n-1)] ";
    // With no group used there is no first or last date to print.
    if (cuenta.Usados > 0) t += FechaATexto(cuenta.Primera) + "->" + FechaATexto(cuenta.Ultima);
    m.TextoFuente = CortarTexto(t, 64);
}

// ---- Daily sunspot listing ------------------------------------------------------------------------

void AbrirListadoManchasDiarias(TMapaFase& m) {
    // The listing is gathered in memory from here on. EscribirManchaDiaria adds rows only while it
    // is open, and CerrarListadoManchasDiarias writes the file in one go. The minimum starts high
    // so that the first listed day replaces it.
    m.ListadoManchas = m.Etiqueta + "\r\n";
    m.MinimoDiaListado = 999999;
    m.ListadoAbierto = true;
}

void EscribirManchaDiaria(TMapaFase& m, const TDiaArmonico& d) {
    if (!m.ListadoAbierto) return;
    // A year without sunspot data has no line: it is counted once, and the run goes on.
    const bool enTabla = d.Anno >= PrimerAnnoManchas && d.Anno <= UltimoAnnoManchas;
    if (!enTabla || !m.Manchas[std::size_t(d.Anno - PrimerAnnoManchas)].ConDatos) {
        // The binary search keeps the years sorted and inserts each one once, however many of its
        // days come by.
        const auto p = std::lower_bound(m.AnnosSinManchas.begin(), m.AnnosSinManchas.end(), d.Anno);
        if (p == m.AnnosSinManchas.end() || *p != d.Anno) m.AnnosSinManchas.insert(p, d.Anno);
        return;
    }
    const TAnnoManchas& a = m.Manchas[std::size_t(d.Anno - PrimerAnnoManchas)];
    const int numero = d.Mes >= 1 && d.Mes <= 12 && d.Dia >= 1 && d.Dia <= 31
                           ? a.Valores[std::size_t(d.Mes - 1)][std::size_t(d.Dia - 1)]
                           : -1;
    // Zero is a real count and gets its row; only negative values mean that the day has no number.
    if (numero < 0) return;
    // The same completeness test as the grids (more than 4319 valid samples x 60 over X, Y, Z):
    // a fixed count of X samples alone would keep the wrong days of hourly data.
    const long long n = (long long)d.MuestrasX + d.MuestrasY + d.MuestrasZ;
    // With 1440 for each of X, Y and Z the sum is 4320 and the day is kept; one less gives 4319
    // and it is left out.
    if (n <= 4319) return;
    const double dia = FechaANumeroDia(d.Anno, d.Mes, d.Dia, 0, 0, 0);
    // NumComponente counts from 1 and the arrays from 0. The harmonic is taken without its sign,
    // so -3 and 3 list the same coefficients, and both indices are held inside their arrays.
    const int c = std::clamp(m.NumComponente - 1, 0, 4), k = std::min(std::abs(m.Armonico), MaxArmonicoFase);
    m.ListadoManchas += Formato("%4d %2d %2d %6.0f %9.3f %9.3f %3d\r\n", d.Anno, d.Mes, d.Dia, dia,
                                double(d.Coseno[c][k]), double(d.Seno[c][k]), numero);
    m.MinimoDiaListado = std::min(m.MinimoDiaListado, dia);
}

// A second call does nothing. The flag falls before the write, so if Escribir throws, another call
// does not try again.
void CerrarListadoManchasDiarias(TMapaFase& m) {
    if (!m.ListadoAbierto) return;
    m.ListadoAbierto = false;
    // The closing row carries the lowest day number listed, or 999999 when no day was.
    Escribir("ssnwaves.txt", m.ListadoManchas + Formato("-1 -1 -1 %.0f\r\n", m.MinimoDiaListado));
    m.ListadoManchas.clear();
}
