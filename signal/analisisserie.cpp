/*
 * Reads a series of times and values from a text file, tabulates the steps between records and
 * computes spectra of the stored points. CalcularEspectrosSerie finds the file,
 * CalcularEspectrosSerieTexto prepares a TContextoEspectros, and AnalizarArchivoSerie fills it in
 * one pass, writes the step table and has the page drawn. CalcularEspectroPuntos works on the
 * points P1 to P2 of that context. Block, file kind, table and store must all be set before the
 * reading, which depends on them. Tables and listings go to .zil files in the working folder.
 */
#include "signal/analisisserie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/formato.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/lectorestexto.h"

namespace {


// Words in the place text serve as switches. The match is by substring and case, so "sharpen" also
// turns on "sharp".
bool EnLugar(const TContextoEspectros& c, const char* palabra) {
    return c.Lugar.find(palabra) != std::string::npos;
}

// A failed write throws and so ends the calculation under way.
void Escribir(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(fs::current_path() / nombre, texto))
        throw std::runtime_error("No se pudo escribir el archivo "_cp + nombre);
}

// The store and the grid are released on every way out of a call.
struct LiberarAlSalir {
    TContextoEspectros& c;
    ~LiberarAlSalir() {
        LiberarPuntosSerie(c);
        LiberarVectorPaginado(c.Rejilla);
    }
};

// Accepts 1, 2, 4 and so on up to 256; 3 or 512 gives false.
bool PotenciaDeDosFactor(int m) {
    for (int p = 1; p <= 256; p *= 2)
        if (m == p) return true;
    return false;
}

}  // namespace

// ---- Opening and reading ----------------------------------------------------------------------

LectorNumeros AbrirArchivoSerie(TContextoEspectros& c, const std::string& archivo, const std::string& texto) {
    c.Archivo = archivo.substr(0, 79);
    std::string mayus = archivo;
    for (char& ch : mayus) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The two eop names are matched in lower case as given, the other three in any case.
    c.EsEopc03 = archivo.find("eopc03") != std::string::npos;
    c.EsEop04 = archivo.find("eop04") != std::string::npos;
    c.EsWWN = mayus.find("WWN") != std::string::npos;
    c.EsSSN = mayus.find("SSN") != std::string::npos;
    c.EsWDC = mayus.find("WDC") != std::string::npos;
    // Later tests override earlier ones: a name holding both WWN and SSN ends with the unit of
    // SSN.
    c.Unidad = "mcsa";
    if (c.EsEop04) c.Unidad = "mlsa";
    if (c.EsWWN) {
        // The letter before the first dot picks the unit: "WWNv.txt" gives Km/s. Capitals and
        // other letters leave the unit as it was.
        const std::size_t p = archivo.find('.');
        const char letra = (p != std::string::npos && p > 0) ? archivo[p - 1] : '\0';
        if (letra == 'e') c.Unidad = "n*(Mm/s)^2";
        else if (letra == 'n') c.Unidad = "nºPr"_cp;
        else if (letra == 'p') c.Unidad = "n*(Mm/s)";
        else if (letra == 'v') c.Unidad = "Km/s";
    }
    if (c.EsSSN) c.Unidad = "nºSS"_cp;
    if (c.EsWDC) c.Unidad = "\"D";

    std::size_t inicio = 0;
    // Here the first line is a title, not data: it replaces the file name, cut to 79 characters,
    // and reading starts after it. A line end of "\r\n", "\r" or "\n" is passed over as one.
    if (c.EsWDC) {
        std::size_t fin = texto.find_first_of("\r\n");
        if (fin == std::string::npos) fin = texto.size();
        c.Archivo = texto.substr(0, std::min<std::size_t>(fin, 79));
        inicio = fin;
        if (inicio < texto.size() && texto[inicio] == '\r') ++inicio;
        if (inicio < texto.size() && texto[inicio] == '\n') ++inicio;
    }
    LectorNumeros lector(texto.substr(inicio));
    if (c.EsEopc03)
        for (int k = 0; k < 3; ++k) lector.SaltarLinea();
    return lector;
}

// Reads a time and then one, two or eight values into v[1] onwards; v[0] is not used. Columns the
// file lacks stay 0. Text that ends in the middle of a record returns false, so the partial record
// is dropped, while something that is not a number throws.
bool LeerRegistroSerie(const TContextoEspectros& c, LectorNumeros& lector, double& t, std::array<double, 9>& v) {
    v.fill(0.0);
    const int cuantos = (c.EsWWN || c.EsSSN || c.EsWDC) ? 1 : c.EsEopc03 ? 2 : 8;
    auto leer = [&](double& x) {
        if (lector.Real(x)) return true;
        if (lector.Fallo()) throw std::runtime_error("Dato no numérico en la serie "_cp + c.Archivo);
        return false;
    };
    if (!leer(t)) return false;
    for (int k = 1; k <= cuantos; ++k)
        if (!leer(v[k])) return false;
    if (c.EsEopc03) {
        // Brings these values to the scale of the unit set on opening: 0.1234 becomes 123.4.
        v[1] *= 1000.0;
        v[2] *= 1000.0;
        lector.SaltarLinea();  // each record takes two lines
    }
    // Whatever follows the wanted values on the line is ignored.
    lector.SaltarLinea();
    return true;
}

// Unpacks two numbers into the block to read. The whole part of edad is the block number and its
// five decimals the length: 3.02048 gives block 3 and length 2048. Without decimals it is block 0
// of 1024. A positive armonico is the column, at most 8; a negative one is the step, so -4 means
// step 4 on column 1.
void FijarBloqueSerie(TContextoEspectros& c, double edad, double armonico) {
    const double a = std::fabs(edad);
    c.Bloque = Trunc(a);
    c.Largo = Round((a - std::trunc(a)) * 100000.0);
    if (c.Largo == 0) {
        c.Bloque = 0;
        c.Largo = 1024;
    }
    long long col = std::max(1LL, Round(std::fabs(armonico)));
    c.Paso = 1;
    if (armonico < 0) {
        c.Paso = static_cast<int>(std::min<long long>(col, 1 << 20));
        col = 1;
    }
    c.Columna = static_cast<int>(std::min(col, 8LL));
    const long long S = c.Paso * c.Largo;
    // The sign of edad decides how the block number counts. With step 1, 3.02048 skips 3 records,
    // while -3.02048 skips 3 whole blocks, 6144 records, plus "dataskip=".
    c.Salto = edad >= 0 ? c.Paso * c.Bloque : LeerParametroEntero("dataskip=", 0) + c.Bloque * S;
}

void AnalizarArchivoSerie(TContextoEspectros& c, LectorNumeros& lector, int alto, int ancho, int arriba,
                          int izquierda) {
    const long long S = c.Paso * c.Largo;
    // The last index is included, so S + 2 records are stored if the file has them: a skip of 3
    // and S of 2048 read records 0 to 2052 and store 2050.
    const long long ultimo = c.Salto + S + 1;
    double t = 0, tPrevio = 0, vPrevio = 0;
    std::array<double, 9> v{};
    for (long long i = 0; i <= ultimo; ++i) {
        // A file that ends early is no error: the table and the page are made from what was read.
        if (!LeerRegistroSerie(c, lector, t, v)) break;
        // The first record has no step before it: dt and dv 0.
        double dt = 0, dv = 0;
        if (i > 0) {
            dt = t - tPrevio;
            if (dt < 0) break;  // the times went backwards: the rest is not read
            dv = v[c.Columna] - vPrevio;
        }
        // Kept for skipped records too, so that the first stored record after a skip has its true
        // step from the one before it.
        vPrevio = v[c.Columna];
        // Records from the skip on enter the store (with a skip of 0 the first
        // record too); steps are counted between stored records.
        if (i >= c.Salto) AnadirPuntoSerie(c, v[c.Columna], t, dv, dt);
        if (i > c.Salto) ContarSalto(c, std::fabs(dv), std::fabs(dt));
        tPrevio = t;
        if (i == c.Salto) c.PrimerDia = JulianoReducidoADia(t);
    }
    c.UltimoDia = JulianoReducidoADia(tPrevio);
    // Written before the drawing, so the table is there even if the drawing throws.
    EscribirTablaSaltos(c);
    DibujarPaginaEspectros(c, alto, ancho, arriba, izquierda);
}

void CalcularEspectrosSerieTexto(TDispositivo& dispositivo, int alto, int ancho, int arriba, int izquierda,
                                 const TRegistroNatal& registro, const std::string& archivo,
                                 const std::string& texto) {
    ConservarDispositivo vigente(dispositivo);
    auto c = std::make_unique<TContextoEspectros>();
    c->Dispositivo = &dispositivo;
    c->Lugar = registro.Lugar(1).Lugar;
    // Declared after the context, so it is destroyed before it and frees the vectors while the
    // context still exists, also when a later call throws.
    LiberarAlSalir liberar{*c};
    FijarBloqueSerie(*c, EdadDirecciones, ArmonicoActual);
    LectorNumeros lector = AbrirArchivoSerie(*c, archivo, texto);
    IniciarTablaSaltos(*c);
    IniciarPuntosSerie(*c);
    AnalizarArchivoSerie(*c, lector, alto, ancho, arriba, izquierda);
}

void CalcularEspectrosSerie(TDispositivo& dispositivo, int alto, int ancho, int arriba, int izquierda,
                            const TRegistroNatal& registro) {
    // The record's name may hold folders or drive letters: only a bare name
    // in the working folder is read.
    const std::string nombre = (NombreSeguro(registro.Nombre) + ".txt").substr(0, 79);
    // A record without a usable name has no file. This and a file that is missing or cannot be
    // read end the call without a message.
    if (nombre == ".txt") return;
    const fs::path ruta = BuscarArchivo(fs::current_path(), nombre);
    std::string texto;
    if (!fs::is_regular_file(ruta) || !LeerArchivo(ruta, texto)) return;
    CalcularEspectrosSerieTexto(dispositivo, alto, ancho, arriba, izquierda, registro, nombre, texto);
}

// ---- Point store ------------------------------------------------------------------------------

void IniciarPuntosSerie(TContextoEspectros& c) {
    // Releasing first lets the store be started again on the same context without keeping old
    // pages.
    LiberarPuntosSerie(c);
    CrearVectorPaginado(c.Tiempos);
    CrearVectorPaginado(c.Valores);
    c.NumPuntos = 0;
}

// The tests for pages allow a call before the store exists, or a second one after it was released.
void LiberarPuntosSerie(TContextoEspectros& c) {
    if (!c.Tiempos.Paginas.empty()) LiberarVectorPaginado(c.Tiempos);
    if (!c.Valores.Paginas.empty()) LiberarVectorPaginado(c.Valores);
}

// Point n takes places 2n-1 and 2n in both vectors: time and time step in Tiempos, value step and
// value in Valores. Point 3 is at 5 and 6. ValorDePuntoSerie relies on this order. Points beyond
// MaxPuntosSerieTexto are dropped silently.
void AnadirPuntoSerie(TContextoEspectros& c, double v, double t, double dv, double dt) {
    if (c.NumPuntos >= MaxPuntosSerieTexto || c.Tiempos.Paginas.empty()) return;
    const int n = ++c.NumPuntos;
    PonerValorPaginado(c.Tiempos, 2 * n - 1, t);
    PonerValorPaginado(c.Tiempos, 2 * n, dt);
    PonerValorPaginado(c.Valores, 2 * n - 1, dv);
    PonerValorPaginado(c.Valores, 2 * n, v);
}

// Points count from 1. A number out of range or an unknown name gives 0, which the caller cannot
// tell from a stored 0.
double ValorDePuntoSerie(const TContextoEspectros& c, const std::string& nombre, int n) {
    if (n < 1 || n > c.NumPuntos) return 0.0;
    if (nombre == "tj") return TomarValorPaginado(c.Tiempos, 2 * n - 1);
    if (nombre == "dt") return TomarValorPaginado(c.Tiempos, 2 * n);
    if (nombre == "dv") return TomarValorPaginado(c.Valores, 2 * n - 1);
    if (nombre == "ep") return TomarValorPaginado(c.Valores, 2 * n);
    return 0.0;
}

// ---- Step table -------------------------------------------------------------------------------

void IniciarTablaSaltos(TContextoEspectros& c) {
    for (auto& fila : c.Saltos) fila.fill(0);
    c.FilaUsada.fill(false);
    // The limits start crossed, so the first step counted sets both; with no steps the column
    // loops of the table do not run.
    c.ColumnaMinima = 30;
    c.ColumnaMaxima = -30;
}

// Classes are tenths of a decade: a dt of 2 gives 10 * log10(2) = 3.01, class 3, kept at index 34.
// The clamp gives a step of 0 a logarithm and keeps the indexes inside the table. Small dv share
// column -15: 0.01 would be -20 and is counted at index 16.
void ContarSalto(TContextoEspectros& c, double dv, double dt) {
    dt = std::clamp(dt, 0.001, 1000.0);
    dv = std::clamp(std::fabs(dv), 0.001, 1000.0);
    long long fila = Trunc(10.0 * std::log10(dt));
    long long col = Trunc(10.0 * std::log10(dv));
    if (fila < -30) fila = -31;
    if (col < -30) col = -31;
    if (col < -15) col = -15;
    fila = std::min(fila, 30LL);
    col = std::min(col, 30LL);
    ++c.Saltos[fila + 31][col + 31];
    c.FilaUsada[fila + 31] = true;
    c.ColumnaMinima = std::min<int>(c.ColumnaMinima, static_cast<int>(col));
    c.ColumnaMaxima = std::max<int>(c.ColumnaMaxima, static_cast<int>(col));
}

// Two heading lines, with the size and the count of each column, then one line per time class in
// use. Just the columns between the smallest and largest seen are written.
std::string TextoTablaSaltos(const TContextoEspectros& c) {
    const std::string cabeza = Fmt("%4d%10.4f0 %3d%5d0 ", 0, 0.0, 0, 0);
    std::string t = cabeza;
    for (int k = c.ColumnaMinima; k <= c.ColumnaMaxima; ++k) {
        double x = std::pow(10.0, k / 10.0);
        // Sizes below 1 are shown in thousandths to fit four places without decimals. Columns -10
        // and 20 thus both read 100, the first for 0.1 and the second for 100.
        if (x < 1) x *= 1000.0;
        t += Fmt("%4.0f", x);
    }
    t += "\n" + cabeza;
    for (int k = c.ColumnaMinima; k <= c.ColumnaMaxima; ++k) {
        long long suma = 0;
        for (int r = 0; r < ClasesSaltos; ++r)
            if (c.FilaUsada[r]) suma += c.Saltos[r][k + 31];
        t += Fmt("%4lld", suma);
    }
    t += "\n";
    for (int r = -30; r <= 30; ++r) {
        // Unused classes get no line.
        if (!c.FilaUsada[r + 31]) continue;
        long long total = 0;
        for (int k = 0; k < ClasesSaltos; ++k) total += c.Saltos[r + 31][k];
        t += Fmt("%4d%10.4fd %3d%5lldt ", r, std::pow(10.0, r / 10.0), c.ColumnaMinima, total);
        for (int k = c.ColumnaMinima; k <= c.ColumnaMaxima; ++k) t += Fmt("%4d", c.Saltos[r + 31][k + 31]);
        t += "\n";
    }
    return t;
}

void EscribirTablaSaltos(const TContextoEspectros& c) {
    // The column is part of the name, so column 2 goes to deltas2.zil and other columns keep their
    // own tables.
    Escribir("deltas" + std::to_string(c.Columna) + ".zil", TextoTablaSaltos(c));
}

// ---- Spectrum ---------------------------------------------------------------------------------

double ValorParaEspectro(const TContextoEspectros& c, double v, double t) {
    // Mode 'd' takes the reading itself. Mode 's' puts a pure cosine of period Periodo at the same
    // times, so Periodo must not be 0. Any other mode gives a constant, and the spectrum then
    // shows the spacing of the times alone.
    if (c.Modo == 'd') return v;
    if (c.Modo == 's') return 2000.0 * std::cos(2.0 * std::numbers::pi * t / c.Periodo);
    return 2000.0;
}

// Slot k, from 1, holds a pair of values: real and imaginary part before PotenciaYFase, power and
// phase after it. This reads the first of the pair and FaseRejilla the second.
double PotenciaRejilla(const TContextoEspectros& c, int k) { return TomarValorPaginado(c.Rejilla, 2 * k - 1); }
double FaseRejilla(const TContextoEspectros& c, int k) { return TomarValorPaginado(c.Rejilla, 2 * k); }

// Running mean of three that leaves the first and last slots alone. The unsmoothed left neighbour
// is kept in previo, as its place has already been overwritten: 3, 9, 0, 0 becomes 3, 4, 3, 0.
void SuavizarEspectro(TContextoEspectros& c) {
    if (c.N < 3) return;
    double previo = PotenciaRejilla(c, 1);
    for (int k = 2; k <= c.N - 1; ++k) {
        const double actual = PotenciaRejilla(c, k);
        PonerValorPaginado(c.Rejilla, 2 * k - 1, (previo + actual + PotenciaRejilla(c, k + 1)) / 3.0);
        previo = actual;
    }
}

// Chooses the grid size, spreads the points P1 to P2 over it, transforms it, then draws and lists
// the spectrum. The points must be in the store already. Where an option can come both as a
// parameter and in the place text, the place text wins.
void CalcularEspectroPuntos(TContextoEspectros& c, int x0, int x1, int arriba, int alto, int inferior) {
    // Switches.
    c.Interpolar = !BuscarParametro("sharp");
    if (EnLugar(c, "sharp")) c.Interpolar = false;
    if (EnLugar(c, "mello")) c.Interpolar = true;
    // The last rule wins: mode 'm' does not interpolate, whatever the switches say.
    if (c.Modo == 'm') c.Interpolar = false;
    bool ok = false;
    int M = LeerParametroEntero("Mw=", 0);
    const double mLugar = LeerRealTrasClaveEnTexto("Mw=", c.Lugar, 0, ok);
    if (ok) M = static_cast<int>(Round(mLugar));
    long long m = LeerParametroEntero("FFTboost=", 1);
    const double fb = LeerRealTrasClaveEnTexto("Fb=", c.Lugar, 1, ok);
    if (ok) m = Round(fb);
    m *= c.Paso;
    // A factor that is not a power of two up to 256 falls back to 4: boost 2 with step 3 makes 6,
    // hence 4 and 4096 slots, while boost 2 with step 4 makes 8 and 8192.
    if (m < 1 || m > 256 || !PotenciaDeDosFactor(static_cast<int>(m))) m = 4;
    long long N = 1024 * m;
    c.G = 1;
    const bool periodograma = BuscarParametro("periodograma");
    if (periodograma) c.G = std::max(1, LeerParametroEntero("periodograma=", 16));
    // A slot takes two values, so half the vector's capacity is the limit. Checked before the grid
    // is created.
    if (N * c.G > ValoresVectorPaginado / 2)
        throw std::runtime_error("La rejilla del espectro no cabe: "_cp + std::to_string(N * c.G) + " puntos");
    N *= c.G;
    c.N = static_cast<int>(N);

    const int p1 = c.P1, p2 = c.P2;
    const double t1 = ValorDePuntoSerie(c, "tj", p1);
    // The last point's own step is added, so that evenly spaced points cover as many steps as
    // there are points: times 0, 1, 2, 3 give 4.
    c.Lapso = ValorDePuntoSerie(c, "tj", p2) + ValorDePuntoSerie(c, "dt", p2) - t1;
    c.Total = c.Lapso;
    if (BuscarParametro("totper")) c.Total = LeerParametroReal("totper=", c.Total);
    double porPaso = 0;
    bool fijado = false;
    const double b = LeerParametroReal("byday=", 0, ok);
    if (ok && b > 0) porPaso = b, fijado = true;
    const double d = LeerRealTrasClaveEnTexto("dt=", c.Lugar, 0, ok);
    if (ok && d > 0) porPaso = d, fijado = true;
    if (fijado) {
        // A given time per slot fixes the rate, and the total follows from the grid: 0.5 with 1024
        // slots gives rate 2 and total 512. Otherwise the rate is chosen so that the span fills
        // the grid.
        c.Ritmo = 1.0 / porPaso;
        c.Total = N / c.Ritmo;
    } else {
        c.Ritmo = c.Total > 0 ? N / c.Total : 0.0;
    }
    // A single point or a zero span has no grid rate: the page says so and
    // no spectrum is listed.
    c.SinDatos = p2 <= p1 || !(c.Ritmo > 0) || !std::isfinite(c.Ritmo) || !(c.Total > 0);
    if (c.SinDatos) return;

    CrearVectorPaginado(c.Rejilla);
    LimpiarVectorPaginado(c.Rejilla);
    // With "periodograma" the whole grid of N slots is filled: the rate is
    // fitted to the whole grid and the G segments are meant to be summed, so a
    // limit at the first segment would leave the others empty.
    const long long limite = N;
    c.Introducidos = 0;
    c.Suma = 0;
    // Values are added, so points that fall in the same slot pile up. Introducidos counts entries,
    // not slots filled.
    auto Entrar = [&](long long k, double valor) {
        PonerValorPaginado(c.Rejilla, static_cast<int>(2 * k - 1), PotenciaRejilla(c, static_cast<int>(k)) + valor);
        ++c.Introducidos;
        c.Suma += valor;
    };
    // Nearest slot for the time of point n, with the first point in slot 1: at rate 2, a time 3
    // later falls in slot 7.
    auto Slot = [&](int n) { return Round(c.Ritmo * (ValorDePuntoSerie(c, "tj", n) - t1)) + 1; };
    if (!c.Interpolar) {
        for (int n = p1; n <= p2; ++n) {
            const long long k = Slot(n);
            // The reading stops at a time that goes backwards, so once a point lies past the grid
            // the later ones do too.
            if (k > limite) break;
            if (k < 1) continue;
            Entrar(k, ValorParaEspectro(c, ValorDePuntoSerie(c, "ep", n), ValorDePuntoSerie(c, "tj", n)));
        }
    } else {
        double vPrevio = ValorParaEspectro(c, ValorDePuntoSerie(c, "ep", p1), t1);
        Entrar(1, vPrevio);
        bool lleno = false;
        for (int n = p1 + 1; n <= p2 && !lleno; ++n) {
            const long long k0 = Slot(n - 1), k1 = Slot(n);
            const double v1 = ValorParaEspectro(c, ValorDePuntoSerie(c, "ep", n), ValorDePuntoSerie(c, "tj", n));
            // Fills the slots after the previous point up to this one along a straight line: from
            // slot 5 with 10 to slot 9 with 18 it enters 12, 14, 16 and 18. Two points in one slot
            // run no turn of the loop, so nothing is divided by 0.
            for (long long j = 1; j <= k1 - k0; ++j) {
                if (k0 + j > limite) {
                    lleno = true;
                    break;
                }
                Entrar(k0 + j, vPrevio + (v1 - vPrevio) * static_cast<double>(j) / static_cast<double>(k1 - k0));
            }
            vPrevio = v1;
        }
    }

    if (periodograma) {
        EspectroPorSegmentos(c.Rejilla, c.N / c.G, c.G);
        // Slots and total shrink together, so the time per slot stays the same: 16384 slots in 16
        // segments leave 1024.
        c.N /= c.G;
        c.Total /= c.G;
        // No mean was taken out on this path, so the zero-frequency power is cleared instead.
        PonerValorPaginado(c.Rejilla, 1, 0.0);
    } else {
        // The mean is taken over all slots, empty ones included, which removes the zero-frequency
        // term. Mode 'm' keeps it.
        const double media = (c.Modo == 'm' || c.N < 1) ? 0.0 : c.Suma / c.N;
        for (int k = 1; k <= c.N; ++k) PonerValorPaginado(c.Rejilla, 2 * k - 1, PotenciaRejilla(c, k) - media);
        TransformarFourierPaginado(c.Rejilla, c.N, 1);
        PotenciaYFase(c.Rejilla, c.N);
    }

    c.Etiqueta = M > 0 ? " [" + std::to_string(M) + "x1]" : std::string();
    // Each pass smooths the result of the one before. The smoothed powers go into the drawing, the
    // listing and, in mode 'm', the autocorrelation.
    for (int k = 0; k < M; ++k) SuavizarEspectro(c);

    const int abajo = inferior + alto;
    if (c.MuyEspectral) {
        DibujarEspectroPaneles(c, x0, x1, arriba, abajo);
    } else if (c.Modo == 'm') {
        // The upper 40 per cent is left for the autocorrelation: from 100 to 600 the spectrum
        // starts at 300.
        DibujarEspectroLogPeriodo(c, x0, x1, arriba + static_cast<int>(Round(0.4 * (abajo - arriba))), abajo);
    } else {
        DibujarEspectroLogPeriodo(c, x0, x1, arriba, abajo);
    }

    // Amplitudes are listed per entry made; 1 stands in when there were none, to avoid dividing by
    // 0.
    const double K = c.Introducidos > 0 ? static_cast<double>(c.Introducidos) : 1.0;
    std::string lista;
    lista.reserve(static_cast<std::size_t>(c.N) * 50);
    for (int k = 1; k <= c.N; ++k) {
        int e = k - 1;
        // The upper half of the grid holds negative frequencies: of 1024 slots, slot 513 is 512
        // and slot 514 is -511. Frequency 0 has no period and is listed with 0.
        if (e > c.N / 2) e -= c.N;
        const double periodo = e == 0 ? 0.0 : c.Total / e;
        lista += Fmt("%5d%7d%16.8f%11.4f%9.2f\n", k, e, periodo, std::sqrt(std::max(0.0, PotenciaRejilla(c, k))) / K,
                   FaseRejilla(c, k));
    }
    Escribir("qrxfur.zil", lista);

    if (c.Modo == 'm') {
        // The inverse transform of the power, with phases cleared, is the autocorrelation. It
        // overwrites the spectrum in the grid, so it must come after the drawing and the listing
        // above.
        LimpiarImaginariosPaginado(c.Rejilla, c.N);
        TransformarFourierPaginado(c.Rejilla, c.N, -1);
        std::string cor;
        c.MayorCorrelacion = 0;
        for (int k = 1; k <= c.N; ++k) {
            const double re = PotenciaRejilla(c, k);
            c.MayorCorrelacion = std::max(c.MayorCorrelacion, re);
            // The second column is the lag in time: at rate 2, slot 5 is a lag of 2.
            cor += Fmt("%5d%12.4f %12.4f %15.2f\n", k, (k - 1) / c.Ritmo, std::sqrt(std::fabs(re)), re);
        }
        Escribir("qrxcor.zil", cor);
        if (!c.MuyEspectral)
            DibujarAutocorrelacion(c, x0, x1, arriba, arriba + static_cast<int>(Round(0.4 * (abajo - arriba))));
    }
    // The grid's values are gone after this, so whatever needs them must be drawn or written
    // earlier.
    LiberarVectorPaginado(c.Rejilla);
}
