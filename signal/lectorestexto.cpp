/*
 * Fills the sample buffers of the load in progress from text columns, a sound file or computed
 * axis crossings, and sets the shared module state that describes the series. The text sources
 * come in pairs: a Cargar function finds and reads the file, and its Leer partner parses the text,
 * scales the values to 32-bit integers and publishes the count and dates. The context must be set
 * before a series is parsed or built. Samples start at element 1, except in the nine-column
 * series, whose first used line goes to element 0.
 */
#include "signal/lectorestexto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/carga.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/cabecerawav.h"
#include "signal/fuentesondas.h"
#include "signal/lectornumeros.h"

namespace {

constexpr double Pi2 = 2.0 * std::numbers::pi;


// An unset context is a programming error, hence logic_error and not the runtime_error that bad
// files give.
TContextoCarga& Contexto() {
    if (!ContextoOndas) throw std::logic_error("Fuente de series sin contexto de carga");
    return *ContextoOndas;
}

// Saturates, because a plain cast is undefined for values outside the 32-bit range: 3e9 becomes
// 2147483647. The first negated comparison is also true for NaN, which therefore gives the
// minimum.
std::int32_t A32(long double v) {
    if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (!(v < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
std::int32_t R32(long double v) { return A32(static_cast<long double>(Round(v))); }

// The text of a file named by a record or a fixed name: a bare name in the
// working folder. False when there is no such file.
bool TextoDeArchivo(const std::string& archivo, std::string& texto) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return false;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    if (!fs::is_regular_file(ruta)) return false;
    // A file that exists but cannot be read is an error, while a missing one only returns false.
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + nombre);
    return true;
}

// The next real of a line-oriented number file; false at the end of the text.
bool Real(LectorNumeros& l, double& x, const char* que) {
    if (l.Real(x)) return true;
    // The reader returns false both at the end of the text and on a malformed item. Fallo() tells
    // them apart, so only the real end stops a caller's loop quietly.
    if (l.Fallo()) throw std::runtime_error(std::string(que) + ": se esperaba un número"_cp);
    return false;
}
double RealObligado(LectorNumeros& l, const char* que) {
    double x = 0;
    // For the columns after the first: once a record has begun, the end of the text is an error
    // too.
    if (!Real(l, x, que)) throw std::runtime_error(std::string(que) + ": línea incompleta al final"_cp);
    return x;
}

void Reemplazar(std::string& s, const std::string& de, const std::string& a) {
    // The search resumes after the inserted text, so a replacement that contains its own pattern
    // cannot loop forever. `de` must not be empty.
    for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + a.size())) s.replace(p, de.size(), a);
}

}  // namespace

double JulianoReducidoADia(double x) {
    // The scale counts 1901-01-01 at 0h as day 1. The reduced date 51545, noon of 2000-01-01,
    // gives 36159 + 1.5 + 0 = 36160.5.
    return (FechaANumeroDia(2000, 1, 1, 0, 0, 0) - FechaANumeroDia(1901, 1, 1, 0, 0, 0) + 1.5) +
           (x + 2400000.0 - 2451545.0);
}

// ---- haroscil.txt ------------------------------------------------------------------------------

void CargarSerieHaroscil(const std::string& archivo, int& muestras) {
    std::string texto;
    if (TextoDeArchivo(archivo, texto)) LeerSerieHaroscil(texto, muestras);
}

// Values are dated by their order, one a day from 1901-01-01. A line whose value does not convert
// uses up no day, so the values after it move up.
void LeerSerieHaroscil(const std::string& texto, int& muestras) {
    TContextoCarga& c = Contexto();
    c.DiaInicio = FechaANumeroDia(1901, 1, 1, 0, 0, 0);
    int indice = 0;
    for (const std::string& cruda : DividirLineas(texto)) {
        std::string s = Recortar(cruda);
        // The first column is dropped; a line of one column keeps it.
        if (const std::size_t p = s.find(' '); p != std::string::npos) s.erase(0, p + 1);
        // The added blank marks the end of the value and lets a trailing point match ". ". The
        // steps below turn ".5" into "0.5", "5." into "5.0" and "-.5" into "-0.5" before the
        // conversion.
        s = Recortar(s) + " ";
        if (s[0] == '.') s.insert(0, "0");
        Reemplazar(s, ". ", ".0 ");
        Reemplazar(s, "-.", "-0.");
        bool ok = false;
        const double v = TextoAReal(s.substr(0, s.find(' ')), 0.0, ok);
        if (!ok) continue;
        // Tested only with a further value in hand, so a file that fills the buffer exactly is not
        // marked as cut.
        if (indice >= CapacidadOndas) {
            c.Recortada = true;
            break;
        }
        // Raised before the store, since samples start at 1. Two decimals survive the scaling:
        // 1.234 is stored as 123.
        ++indice;
        (*c.Principal)[indice] = R32(100.0L * v);
        (*c.Cuentas)[indice] += 1;
    }
    muestras = indice;
    c.NumMuestras = indice;
    c.DiaFin = c.DiaInicio + indice;
    UnidadFrecuencia = indice;
    IntervaloMuestra = 1.0;
    TituloSerie = "HAROSCIL";
    EjeEnTiempo = !EnGuante("freq");
}

// ---- psi_cos2.txt ------------------------------------------------------------------------------

void CargarSeriePsiCos2(const std::string& archivo, int& muestras) {
    std::string texto;
    if (TextoDeArchivo(archivo, texto)) LeerSeriePsiCos2(texto, muestras);
}

void LeerSeriePsiCos2(const std::string& texto, int& muestras) {
    TContextoCarga& c = Contexto();
    // Days between samples and reduced Julian date of the first one. The series is dated from
    // these two, not from the file.
    constexpr double d = 5.81447, t0 = 45576.28;
    LectorNumeros l(texto);
    const bool prueba = BuscarParametro("unaprueba");
    int n = 0;
    double x = 0;
    while (Real(l, x, "psi_cos2.txt")) {
        if (n >= CapacidadOndas) {
            c.Recortada = true;
            break;
        }
        ++n;
        // Steps since the first sample, so a * d is the elapsed time in days. With "unaprueba" the
        // file only decides the length: the values become two cosines with periods of 40 and 20
        // days, starting at 2000.
        const double a = n - 1;
        (*c.Principal)[n] = prueba ? R32((std::cos(Pi2 * a * d / 40) + std::cos(Pi2 * a * d / 20)) * 1000.0)
                                   : R32(10000.0L * x);
        (*c.Cuentas)[n] = 1;
        l.SaltarLinea();
    }
    c.DiaInicio = JulianoReducidoADia(t0);
    c.DiaFin = JulianoReducidoADia((n - 1) * d + t0);
    muestras = n;
    c.NumMuestras = n;
    UnidadFrecuencia = n;
    IntervaloMuestra = d;
    TituloSerie = "PSI_COS2";
    EjeEnTiempo = !EnGuante("freq");
    if (BuscarParametro("smootar")) SuavizarSerie(*c.Principal, n, 3, 1, 3, 1.0);
}

// ---- Earth orientation ------------------------------------------------------------------------

void CargarSerieIers(const std::string& archivo, int& muestras) {
    std::string texto;
    if (TextoDeArchivo(archivo, texto)) LeerSerieIers(NombreSeguro(archivo), texto, muestras);
}

// Each line gives a date and a value, but only the date of the first line kept is used. The other
// samples are taken to follow it at steps of one day.
void LeerSerieIers(const std::string& archivo, const std::string& texto, int& muestras) {
    TContextoCarga& c = Contexto();
    TSerieOndas& b = *c.Principal;
    TSerieOndas& cu = *c.Cuentas;
    const int salto = std::max(0, LeerValorEnteroParametro("dataskip", 0));
    const int puntos = LeerValorEnteroParametro("datapoints", -1);
    const bool chandler = BuscarParametro("chandler");
    // Wide integers, because both paddings are added to the count before they are limited.
    long long izquierda = std::max(0, LeerValorEnteroParametro("padleft", 0));
    long long derecha = std::max(0, LeerValorEnteroParametro("padright", 0));
    // The name chooses the scale: 0.25 is stored as 12500 with EOPY in it and as 25000 otherwise.
    const double F = MayusculasSinAcentos(archivo).find("EOPY") != std::string::npos ? 50000.0 : 100000.0;

    LectorNumeros l(texto);
    double t0 = 0, t = 0;
    int n = 0;
    for (long long j = 0; Real(l, t, "Archivo de orientación terrestre"_cp); ++j) {
        const double v = RealObligado(l, "Archivo de orientación terrestre"_cp);
        l.SaltarLinea();
        if (j == salto) t0 = t;
        // Skipped lines are still parsed, so a malformed number among them also stops the load.
        if (j < salto) continue;
        if (n >= CapacidadOndas) {
            c.Recortada = true;
            break;
        }
        ++n;
        b[n] = chandler ? R32((std::cos(Pi2 * (n - 1) / 214.0) + std::cos(Pi2 * (n - 1) / 182.625)) * 3000.0)
                        : R32(F * static_cast<long double>(v));
        cu[n] = 1;
    }
    const int leidas = n;
    // The series is shortened after reading, and the samples beyond the new end are cleared. A
    // count below 1 keeps everything.
    if (puntos >= 1 && puntos < n) n = puntos;
    for (int i = n + 1; i <= leidas; ++i) b[i] = cu[i] = 0;
    TituloSerie = archivo.substr(0, 36);

    // Padding never takes the series past the buffer.
    if (izquierda + n + derecha > CapacidadOndas) {
        c.Recortada = true;
        // The right padding gives way first, then the left. With 10 free places, 20 asked for on
        // the left and 5 on the right, 10 and 0 remain.
        derecha = std::max(0LL, CapacidadOndas - n - izquierda);
        izquierda = std::min<long long>(izquierda, CapacidadOndas - n);
    }
    const int ci = static_cast<int>(izquierda), pd = static_cast<int>(derecha);
    if (ci > 0) {
        // Runs from the last sample down because source and target overlap; going upwards would
        // overwrite samples not yet moved. The freed places then repeat the first sample.
        for (int i = n; i >= 1; --i) b[i + ci] = b[i], cu[i + ci] = cu[i];
        for (int i = 1; i <= ci; ++i) b[i] = b[ci + 1], cu[i] = cu[ci + 1];
    }
    for (int i = ci + n + 1; i <= ci + n + pd; ++i) b[i] = b[ci + n], cu[i] = cu[ci + n];
    n = ci + n + pd;

    // Left padding moves the start back one day per added sample: a first date of 50000 with 10
    // samples of padding starts at 49990.
    c.DiaInicio = JulianoReducidoADia(t0 - ci);
    c.DiaFin = JulianoReducidoADia(t0 - ci + (n - 1));
    muestras = n;
    c.NumMuestras = n;
    UnidadFrecuencia = n;
    IntervaloMuestra = 1.0;
    EjeEnTiempo = !EnGuante("freq");
    if (BuscarParametro("smootar")) SuavizarSerie(b, n, 3, 1, 3, 1.0);
    // The test patterns replace the values after padding and smoothing, so the impulses stay
    // sharp. With a single sample the second assignment wins and leaves -6000.
    if (BuscarParametro("TEST1") && n >= 1) {
        std::fill(b.begin() + 1, b.begin() + n + 1, 0);
        b[1] = 6000;
        b[n] = -6000;
    }
    // Opposite impulses on neighbouring samples, 2 and 3 when n is 5. The minimum of two samples
    // keeps n / 2 at 1 or more.
    if (BuscarParametro("TEST2") && n >= 2) {
        std::fill(b.begin() + 1, b.begin() + n + 1, 0);
        b[n / 2] = 6000;
        b[n / 2 + 1] = -6000;
    }
}

// ---- Nine-column error series -----------------------------------------------------------------

void CargarSerieErrores(const std::string& archivo, int& muestras) {
    std::string texto;
    if (TextoDeArchivo(archivo, texto)) LeerSerieErrores(NombreSeguro(archivo), texto, muestras);
}

// Lines are placed by their time, with `expandt` slots to each unit, and those sharing a slot are
// averaged. The count buffer holds the divisors meanwhile, so both buffers must start at zero.
void LeerSerieErrores(const std::string& archivo, const std::string& texto, int& muestras) {
    TContextoCarga& c = Contexto();
    TSerieOndas& b = *c.Principal;
    TSerieOndas& cu = *c.Cuentas;
    const int E = LeerValorEnteroParametro("expandt", 1);
    const int ventana = LeerValorEnteroParametro("smoowid", 7);
    const int salto = std::max(0, LeerValorEnteroParametro("dataskip", 0));
    const int puntos = LeerValorEnteroParametro("datapoints", 1000);
    const bool soloMuestras = BuscarParametro("solomuestras");
    const bool periodos = BuscarParametro("periodos");
    int columna = LeerValorEnteroParametro("deps", 1);
    if (columna < 1 || columna > 8) columna = 1;
    b.fill(0);
    cu.fill(0);

    const char* que = "Serie de errores";
    LectorNumeros l(texto);
    double t = 0, t0 = 0, tPrevio = 0, tUltimo = 0;
    bool hayPrevio = false, hayUsada = false;
    long long aUltimo = 0;
    int usadas = 0;
    for (long long j = 0; usadas < puntos && Real(l, t, que); ++j) {
        double valores[9] = {};
        for (int k = 1; k <= 8; ++k) valores[k] = RealObligado(l, que);
        l.SaltarLinea();
        // Taken before the skip test, so the first used line measures its gap from the last
        // skipped one.
        const double paso = hayPrevio ? t - tPrevio : 0.0;
        tPrevio = t;
        hayPrevio = true;
        if (j == salto) {
            t0 = t;
            c.DiaInicio = JulianoReducidoADia(t);
        }
        if (j < salto) continue;
        // A line earlier than the first used one has no place in the series.
        const long long a = std::min(Trunc(static_cast<long double>(t - t0) * E), 32000LL);
        if (a < 0) continue;
        double w = 50.0 * valores[columna];
        if (periodos) w = paso;
        // Tested last, so "solomuestras" wins over "periodos".
        if (soloMuestras) w = 100.0;
        const long double k = cu[a];
        // Running mean: the stored mean times its count restores the sum. A value of 0.2 stores
        // 100, and 0.4 in the same slot then gives (100 * 1 + 200) / 2 = 150.
        b[a] = R32((b[a] * k + 10.0L * w) / (k + 1));
        cu[a] += 1;
        ++usadas;
        hayUsada = true;
        tUltimo = t;
        aUltimo = a;
    }
    // The divisors have done their work; from here each slot counts as one sample, empty ones
    // included.
    cu.fill(1);
    const int n = static_cast<int>(aUltimo);
    if (hayUsada) c.DiaFin = JulianoReducidoADia(tUltimo);
    muestras = n;
    c.NumMuestras = n;
    TituloSerie = archivo.substr(0, 36);
    UnidadFrecuencia = n;
    IntervaloMuestra = 1.0;
    EjeEnTiempo = !EnGuante("freq");
    if (BuscarParametro("smootar")) SuavizarSerie(b, n, ventana, 2, 1, 1.0);
}

// ---- Sound -------------------------------------------------------------------------------------

void CargarSerieVoz(int pedidas) {
    TContextoCarga& c = Contexto();
    EjeEnTiempo = false;
    // 72 samples a day over the 300 days centred on the chart's date, 21600 before any cut.
    // Without a chart nothing is loaded.
    if (ArmonicoActual > 100) {
        if (c.Carta) CargarSerieOrtos(*c.Carta, 72, c.Carta->Dia - 150.0, c.Carta->Dia + 150.0);
        return;
    }
    const std::string nombre = NombreSeguro(TituloSerie);
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::string bytes;
    if (nombre.empty() || !fs::is_regular_file(ruta))
        throw std::runtime_error("No se encuentra el archivo de sonido " + (nombre.empty() ? TituloSerie : nombre));
    if (!LeerArchivo(ruta, bytes)) throw std::runtime_error("No se puede leer " + nombre);
    LeerSerieVoz(bytes, pedidas);
}

void LeerSerieVoz(const std::string& bytes, int pedidas) {
    TContextoCarga& c = Contexto();
    EjeEnTiempo = false;
    const TSonidoWav s = LeerSonidoWav(bytes, TituloSerie);
    c.CabeceraWav = s.Cabecera;
    long long n = s.TamanoDatos / 2;
    // A negative age skips nothing.
    const long long salto = std::max(0LL, Round(static_cast<long double>(s.Frecuencia) * EdadDirecciones));
    UnidadFrecuencia = s.Frecuencia;
    // At 8000 samples a second an age of 1.5 skips 12000 samples. A skip past the end makes the
    // count negative, and it is raised to 0 below.
    n = std::min<long long>(n - salto, pedidas);
    if (n > CapacidadOndas) {
        n = CapacidadOndas;
        c.Recortada = true;
    }
    n = std::max(0LL, n);
    for (long long k = 1; k <= n; ++k)
        (*c.Principal)[static_cast<std::size_t>(k)] = MuestraWav(bytes, s, static_cast<std::size_t>(salto + k - 1));
    c.NumMuestras = static_cast<std::int32_t>(n);
    // Five marks at the quarters of the series, labelled 0.00 to 1.00; for 1000 samples they stand
    // at 0, 250, 500, 750 and 1000.
    MarcasSerie.Cuenta = 5;
    for (int i = 0; i <= 4; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%8.2f", i / 4.0);
        MarcasSerie.Etiquetas[i + 1] = Recortar(buf);
        MarcasSerie.Posiciones[i + 1] = static_cast<std::int32_t>(Round(static_cast<long double>(n) * i / 4.0L));
    }
}

// ---- Axis crossings -----------------------------------------------------------------------------

void RepartirImpulso(double re, double im, double x) {
    TContextoCarga& c = Contexto();
    const long long k = Trunc(x);
    const double f = Frac(x);
    const auto Sumar = [&](TSerieOndas& b, double a) {
        const auto Poner = [&](long long i, long double v) {
            // NumMuestras must be set before the first impulse, or everything is dropped here.
            // Impulses add up where they overlap, and the sum saturates.
            if (i >= 1 && i <= c.NumMuestras) b[static_cast<std::size_t>(i)] = A32(b[static_cast<std::size_t>(i)] + v);
        };
        Poner(k, Round(a));
        Poner(k - 1, Round((1.0 - f) * a));
        Poner(k + 1, Round(f * a));
    };
    Sumar(*c.Principal, re);
    if (OndasComplejas && c.Segundo) Sumar(*c.Segundo, im);
}

// Fixes the sample count first, then walks each chosen axis and body from crossing to crossing,
// moving the chart's own date as the search position.
void CargarSerieOrtos(TEfemerides& carta, int porDia, double primerDia, double ultimoDia) {
    TContextoCarga& c = Contexto();
    const bool stat = EnGuante("stat"), spin = EnGuante("spin"), despin = EnGuante("despin"), untau = EnGuante("untau");
    EscritorTexto lista(BuscarArchivo(CarpetaTrabajo(), "rises.zil"));
    TCarta segunda;
    CargarCartaDeRegistro(c.Registro, segunda);
    const double guardada = carta.Dia;
    // Puts the date back on every way out, exceptions included.
    struct Restaurar {
        TEfemerides& carta;
        double dia;
        ~Restaurar() { carta.FijarFecha(dia); }
    } restaurar{carta, guardada};

    porDia = std::max(1, porDia);
    const double paso = 1.0 / porDia;
    int n = 0;
    for (double t = primerDia; t < ultimoDia; t += paso) {
        if (n >= CapacidadOndas) {
            c.Recortada = true;
            break;
        }
        ++n;
    }
    c.NumMuestras = n;

    std::string titulo;
    const auto Cortar = [&] { titulo = titulo.substr(0, 12); };
    if (stat) titulo = ":St";
    if (spin) titulo = ":S" + titulo, Cortar();
    if (despin && !titulo.empty()) titulo[0] = 'D';

    // In complex mode the four axes point a quarter turn apart, while real mode gives them all
    // 100. Desfase is a shift in days: 0.25 at 72 samples a day moves an impulse by 18 samples.
    static constexpr struct {
        int Eje;
        char Letra, Capital;
        double Re, Im, Desfase;
    } ejes[] = {{-1, 'd', 'D', -100, 0, -0.5}, {0, 'c', 'C', 0, 100, -0.25}, {1, 'a', 'A', 100, 0, 0.0},
                {2, 'f', 'F', 0, -100, 0.25}};
    // At most two crossings a day of one body are expected; the cap only
    // guards against an answer that never moves on.
    const long long tope = static_cast<long long>(std::max(0.0, ultimoDia - primerDia) * 4.0) + 16;
    for (const auto& e : ejes) {
        if (TextoGuante.find(e.Letra) == std::string::npos) continue;
        titulo += e.Capital;
        Cortar();
        // The small letter goes in front and the capital at the end: choosing d and then a gives
        // "dD" and then "adDA".
        titulo.insert(titulo.begin(), e.Letra);
        Cortar();
        double re = OndasComplejas ? e.Re : 100.0, im = OndasComplejas ? e.Im : 0.0, desfase = e.Desfase;
        if (untau) {
            titulo.erase(0, 1);
            desfase = 0.0;
        }
        for (char cuerpo : DominiosArmonicos) {
            const std::string codigo(1, cuerpo);
            carta.FijarFecha(primerDia);
            double tPrevio = primerDia, t = primerDia;
            for (long long vuelta = 0; vuelta < tope; ++vuelta) {
                t = stat ? DiaDePasoPorEjeCarta(e.Eje, codigo, segunda, carta) : DiaDePasoPorEje(e.Eje, codigo, carta);
                if (!std::isfinite(t)) break;
                if (spin) {
                    // The impulse's direction now follows the time of day, overriding the axis
                    // direction: a fraction of 0.25 gives (0, 100), or (0, -100) with "despin".
                    OndasComplejas = true;
                    re = 100.0 * std::cos(Pi2 * Frac(t));
                    im = 100.0 * std::sin(Pi2 * Frac(t));
                    if (despin) im = -im;
                }
                const double x = (t - primerDia + desfase) * porDia;
                RepartirImpulso(re, im, x);
                char buf[96];
                std::snprintf(buf, sizeof buf, "%3d %c%12.4f", e.Eje, cuerpo, x);
                std::string linea = buf + FechaATextoCompleto(t);
                // Minutes by which the crossing departs from one day after the previous one: an
                // interval of 0.997 days gives -4.32. The first line of a body is measured from
                // `primerDia`.
                std::snprintf(buf, sizeof buf, "%12.7f", (t - 1.0 - tPrevio) * 1440.0);
                lista.EscribirLinea(linea + buf);
                tPrevio = t;
                // The next search starts half a day on, and always later than the last one.
                carta.FijarFecha(std::max(t + 0.5, carta.Dia + 0.5));
                // Tested after the impulse is placed, since a negative shift can bring a crossing
                // just past the end back into the series.
                if (t > ultimoDia) break;
            }
        }
    }
    // Needed before the date is written below, which would otherwise show where the last search
    // stopped.
    carta.FijarFecha(guardada);
    if (!lista.Cerrar()) throw std::runtime_error("No se puede escribir rises.zil");
    UnidadFrecuencia = porDia;
    std::string fecha;
    carta.FechaATexto(fecha);
    AnadirMarcaSerie(fecha, static_cast<std::int32_t>(Round(n / 2.0L)));
    TituloSerie = (titulo + ":" + DominiosArmonicos).substr(0, 36);
}
