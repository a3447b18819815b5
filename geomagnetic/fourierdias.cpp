// Day spectra of a station map: the two-dimensional spectrum as boxes
// ("carefour.ptc"), the spectrum of every longitude row as boxes or spirals
// ("longfour.ptc") with its listing (".fh"), and the low-pass filtered map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/escritorptc.h"
#include "geomagnetic/paginaestacion.h"
#include "platform/archivos.h"
#include "signal/informes2d.h"
#include "signal/rejilla.h"

namespace {

constexpr double kPi = std::numbers::pi;

TVector3 V(double x, double y, double z) { return TVector3{float(x), float(y), float(z)}; }

void Extender(double x, double y, double& xMin, double& xMax, double& yMin, double& yMax) {
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

double Amplitud(const TComplejo& z) { return std::hypot(double(z.Re), double(z.Im)); }
double Fase(const TComplejo& z) { return ArcoTangenteCompleta(z.Im, z.Re); }  // radians, 0..2 pi

}  // namespace

// Signed frequency of a transform bin counted from 1: with n = 8, bins 1..4 give 0..3 and bins
// 5..8 give -4..-1. A side of 1 gives -1, not 0.
int FrecuenciaConSigno(int indice, int n) { return indice <= n / 2 ? indice - 1 : indice - n - 1; }

namespace {

// The bytes of a file of `parches` patches of `porParche` bytes, its header
// line ("999999" and its line end) repeated before every block.
double BytesArchivoPtc(double parches, double porParche) {
    const double cabecera = double(TBloquesParches().Cabecera().size());
    return std::max(1.0, std::ceil(parches / double(ParchesPorBloqueEscritos()))) * cabecera + parches * porParche;
}

// A patch of the writer: name and line end, two colour lines of 16 bytes and
// three vertex lines of two fields of 10 characters and one of `anchoZ`.
double BytesParcheEspectro(int nombre, int anchoZ) { return nombre + 2 + 32 + 3 * (10 + 1 + 10 + 1 + anchoZ + 2); }

}  // namespace

// Estimates the size of both patch files from the options alone and returns an empty text when
// they fit, else a message with the yFFT found by bisection. The counts repeat the selection tests
// of CalcularFourier2DDias and EscribirEspirales, so a change there must be made here too.
std::string LimiteEspectrosDias(int g, int xFFT, int yFFT, bool mitad, bool barrado, int highFlower,
                                bool pulsoNegativo) {
    g = std::max(g, 1);
    auto cuenta = [g](auto dentro) {
        double n = 0;
        for (int i = 1; i <= g; ++i) n += dentro(FrecuenciaConSigno(i, g)) ? 1 : 0;
        return n;
    };
    const double filas = cuenta([&](int f) { return std::abs(f) <= xFFT && !(mitad && f < 0); });
    // A box stands as high as (xFFT + yFFT) / 2 at the spectrum's largest amplitude.
    auto cajas = [&](double n, int y) {
        char b[64];
        // snprintf reports the full length even when it passes 10 characters: a height of 9999
        // fills exactly 10, while 10000 needs 11 and lengthens every vertex line.
        const int anchoZ = std::max(10, std::snprintf(b, sizeof b, "%10.5f", (double(xFFT) + y) / 2));
        return BytesArchivoPtc(12 * n, BytesParcheEspectro(1, anchoZ));
    };
    const double limite = double(LimiteArchivoParchesEscritos());
    auto carefour = [&](int y) { return cajas(filas * cuenta([y](int f) { return std::abs(f) <= y; }), y); };
    auto longfour = [&](int y) {
        if (barrado) return cajas(double(g) * cuenta([&](int f) { return std::abs(f) <= y && !(mitad && f > 0); }), y);
        const double m = std::clamp(double(y), 0.0, double(g / 2 - 1));
        const double anillos = 1 + std::clamp(highFlower, 0, 12);
        // Harmonic H winds H turns of g ribbons, so m harmonics give g m (m + 1) / 2: with g = 8
        // and m = 3, 48 ribbons. This is an upper count, since EscribirEspirales leaves out
        // ribbons across phase jumps.
        const double cintas = double(g) * m * (m + 1) / 2 + 24 * anillos + (pulsoNegativo ? 1 : 0);
        return BytesArchivoPtc(2 * cintas, BytesParcheEspectro(0, 10));
    };
    auto cabe = [&](int y) { return carefour(y) <= limite && longfour(y) <= limite; };
    if (cabe(yFFT)) return {};
    int bajo = 0, alto = yFFT;  // the counts grow with y: cabe(bajo), not cabe(alto)
    while (alto - bajo > 1) {
        const int medio = bajo + (alto - bajo) / 2;
        (cabe(medio) ? bajo : alto) = medio;
    }
    const std::string malla = "gFFT= " + std::to_string(g);
    const std::string que = carefour(yFFT) > limite
                                ? "cajas de carefour.ptc con " + malla + " y xFFT= " + std::to_string(xFFT)
                            : barrado ? "cajas de longfour.ptc con " + malla
                                      : "espirales de longfour.ptc con " + malla;
    return MensajeLimite("ajusta", "yFFT= (" + que + ")", yFFT, bajo);
}

// Two year digits, "98" from "1998", go between the code and `lapso`. The name is cut at 12
// characters: with a three-character code, a `lapso` of up to three leaves the component letter at
// the end intact.
std::string NombreListadoFh(const std::string& codigo, double primerDia, const std::string& lapso, char letra) {
    const std::string ano = AnoDeFecha(primerDia);
    const std::string cifras = ano.size() >= 4 ? ano.substr(2, 2) : ano;
    return NombreSeguro((codigo + cifras + lapso + ".fh" + std::string(1, letra)).substr(0, 12));
}

// Draws 24 radial marks, 15 degrees apart, between the radii b d and c d. They lie at height -1,
// under the spirals, whose heights start at 1. Odd marks carry their own angle as colour, so a
// colour comes every 30 degrees, the same step the spirals use for their rows.
void EscribirAnilloEscala(TEscritorPtc& ptc, double cx, double cy, double d, double b, double c, double f,
                          double& xMin, double& xMax, double& yMin, double& yMax) {
    for (int numero = 1; numero <= 24; ++numero) {
        const double angulo = (numero - 1) * 15.0 * kPi / 180.0;
        const double x0 = cx + b * d * std::cos(angulo), y0 = cy + b * d * std::sin(angulo);
        const double x1 = cx + c * d * std::cos(angulo), y1 = cy + c * d * std::sin(angulo);
        const bool impar = numero % 2 == 1;
        ptc.EscribirCintaPtc(V(x0, y0, -1), V(x1, y1, -1), d / f, impar ? 15.0 * (numero - 1) : 0.0, impar ? 1 : 0,
                             impar ? 1 : 0.45);
        Extender(x0, y0, xMin, xMax, yMin, yMax);
        Extender(x1, y1, xMin, xMax, yMin, yMax);
    }
}

// Draws each harmonic as a curve in polar form: radius from the amplitude, angle from the phase,
// height from the row. Row j - 1 of `espectro` must hold the spectrum of longitude row j. rhoMax
// and the limits are only widened, so the caller must give them starting values.
void EscribirEspirales(TEscritorPtc& ptc, const TRejillaCompleja& espectro, int g, int yFFT, int highFlower,
                       bool pulsoNegativo, double ancho, double& rhoMax, double& xMin, double& xMax, double& yMin,
                       double& yMax) {
    // Rows are summed with their neighbours over the shared second harmonic, a third of the rows at most.
    const int t = int(std::clamp<long long>(Round(Subarmonico), 0, g / 3));
    std::vector<double> rho(std::size_t(g) + 2), phi(std::size_t(g) + 2);
    for (int H = 1; H <= yFFT && H < g / 2; ++H) {
        const double w = highFlower == 3 ? double(H) * H
                         : highFlower == 2 ? std::pow(double(H), 1.5)
                         : highFlower == 1 ? double(H)
                                           : 1.0;
        for (int j = 1; j <= g; ++j) {
            double re = 0, im = 0;
            for (int d = -t; d <= t; ++d) {
                // The rows form a ring in longitude, so row 1 has row g as a neighbour. The added
                // g is needed because % keeps the sign: with g = 8, -1 becomes 7.
                const int q = ((j - 1 + d) % g + g) % g;
                re += espectro(q, H).Re;
                im += espectro(q, H).Im;
            }
            rho[std::size_t(j)] = w * std::hypot(re, im) / (2 * t + 1);
            phi[std::size_t(j)] = ArcoTangenteCompleta(im, re) - (pulsoNegativo ? kPi : 0.0);
        }
        // One turn per cycle of the harmonic; no ribbon across a jump of the phase.
        for (int vuelta = 0; vuelta < H; ++vuelta)
            for (int j = 1; j <= g; ++j) {
                const int s = j < g ? j + 1 : 1;
                // The negated form also skips a NaN phase.
                if (!(std::fabs(phi[std::size_t(s)] - phi[std::size_t(j)]) < kPi)) continue;
                // A phase fixes the angle only up to steps of 360 / H degrees: for H = 2 and a
                // phase of 180, the two turns place the point at 90 and at 270.
                const double th0 = phi[std::size_t(j)] / H + 2 * kPi * vuelta / H;
                const double th1 = phi[std::size_t(s)] / H + 2 * kPi * vuelta / H;
                const double r0 = rho[std::size_t(j)], r1 = rho[std::size_t(s)];
                const TVector3 p0 = V(r0 * std::cos(th0), r0 * std::sin(th0), j);
                const TVector3 p1 = V(r1 * std::cos(th1), r1 * std::sin(th1), j);
                // Twelve colours, one per 30 degrees of longitude: with g = 24, rows 1 and 2 give
                // 0, row 3 gives 30 and row 24 gives 330.
                ptc.EscribirCintaPtc(p0, p1, ancho, 30.0 * Trunc((j - 0.5) * 12 / g), 1, 1);
                rhoMax = std::max({rhoMax, r0, r1});
                Extender(p0.x, p0.y, xMin, xMax, yMin, yMax);
                Extender(p1.x, p1.y, xMin, xMax, yMin, yMax);
            }
    }
}

// Transforms the map of one component, writes both patch files and the listing, and replaces the
// map by its low-pass version. Cells are read without dividing by their weights, so they must
// already be means. The result is the side of the map in use afterwards.
int CalcularFourier2DDias(int componente, int filas, int columnas, int y360, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = componente >= 1 && componente <= 7 ? r.Acumulados[std::size_t(componente)].get() : nullptr;
    y360 = std::clamp(y360, 1, TAcumuladoComponente::LadoMapa - 2);
    if (BuscarParametro("nofft2d") || !a) {
        EscribirSuperficieVacia("carefour.ptc");
        EscribirSuperficieVacia("longfour.ptc");
        return y360;  // the map stays as it was prepared
    }
    // A square grid whose side the transform accepts (a power of two, 512 at most).
    int g = std::clamp(std::min(filas, columnas), 1, LadoRejilla);
    while (g & (g - 1)) --g;
    // The null test above also covers the range: an accumulator is found only for components 1..7,
    // so the index is valid here.
    const char letra = LetrasComponentes[componente - 1];
    double escala = 1, escalaAltura = 1;
    EscalasComponente(letra, escala, escalaAltura);
    const int xFFT = std::max(0, r.XFFT), yFFT = std::max(0, r.YFFT);
    const bool mitad = BuscarParametro("halfstacked");
    const bool barrado = BuscarParametro("barrado");
    const double f90 = r.F90 > 0 ? r.F90 : 90.0;

    TRejillaCompleja malla, espectro;
    ReservarRejillaCompleja(malla);
    ReservarRejillaCompleja(espectro);
    auto mapa = [&](long long fila, long long columna) {
        return escala * a->CeldaMapa(int(std::clamp<long long>(fila, 0, TAcumuladoComponente::LadoMapa - 1)),
                                     int(std::clamp<long long>(columna, 0, TAcumuladoComponente::LadoMapa - 1)));
    };
    // Picks the nearest map cell, counted from 1: with y360 = 360 and g = 256, column 1 falls on
    // 1.41 and reads cell 2, and column 255 reads cell 360.
    auto columnaMapa = [&](int j) { return Round(double(y360) * j / g) + 1; };
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) malla(i, j) = TComplejo{float(mapa(Round(double(i) / g * y360) + 1, columnaMapa(j))), 0.0f};

    // Two-dimensional spectrum.
    const std::filesystem::path carpeta = CarpetaTrabajo();
    TEscritorPtc ptc;
    ptc.AbrirPtc(carpeta / "carefour.ptc");
    TransformarFourier2D(malla, g, g, 1);
    // The largest amplitude within the band, negative rows included even with "halfstacked". It
    // scales the boxes and later sets the ribbon width and ring radius of the spirals.
    double aMax = 0;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j)
            if (std::abs(FrecuenciaConSigno(i + 1, g)) <= xFFT && std::abs(FrecuenciaConSigno(j + 1, g)) <= yFFT)
                aMax = std::max(aMax, Amplitud(malla(i, j)));
    const double divisor = aMax > 0 ? aMax : 1.0;  // an all-zero map gives flat boxes
    const double altura = (xFFT + yFFT) / 2.0;
    auto caja = [&](double x, double y, const TComplejo& z) {
        const double amp = Amplitud(z);
        // At a quarter of the largest amplitude a box has a quarter of the full height but passes
        // 0.5 as its second colour value, because of the square root.
        ptc.EscribirCajaPtc(V(x - 0.35, y - 0.35, 0), V(x + 0.35, y + 0.35, amp / divisor * altura),
                            Fase(z) * 180.0 / kPi, std::sqrt(amp / divisor), 1);
    };
    for (int i = 0; i < g; ++i) {
        const int fi = FrecuenciaConSigno(i + 1, g);
        if (std::abs(fi) > xFFT || (mitad && fi < 0)) continue;
        for (int j = 0; j < g; ++j) {
            const int fj = FrecuenciaConSigno(j + 1, g);
            if (std::abs(fj) <= yFFT) caja(fi, fj, malla(i, j));
        }
    }
    ptc.CerrarPtc();

    // Spectrum of every longitude row along the hour angle.
    ptc.AbrirPtc(carpeta / "longfour.ptc");
    const std::string nombreFh = NombreListadoFh(r.Codigo, r.PrimerDia, r.CodigoLapso, letra);
    EscritorTexto listado(carpeta / RutaDe1252(nombreFh));
    // The second number is the count of frequencies per listed row. Up to g = 16 they all lie
    // within 12, so g are listed; from 32 on, -12..12 makes 25.
    listado.EscribirLinea(std::to_string(g) + " " + std::to_string(g / 2 <= 12 ? g : 25));
    // Counts down because row 0 is the work row of every transform: each result is copied to its
    // own row, and the spectrum of row 1, made last, stays where it is. Counting up would
    // overwrite it.
    for (int fila = g; fila >= 1; --fila) {
        const long long filaMapa = Round(double(fila - 1) / g * y360) + 1;
        for (int j = 0; j < g; ++j) espectro(0, j) = TComplejo{float(mapa(filaMapa, columnaMapa(j))), 0.0f};
        TransformarFourier2D(espectro, 1, g, 1);
        if (fila > 1)
            for (int j = 0; j < g; ++j) espectro(fila - 1, j) = espectro(0, j);
        if (barrado)
            for (int j = 0; j < g; ++j) {
                const int fj = FrecuenciaConSigno(j + 1, g);
                if (std::abs(fj) > yFFT || (mitad && fj > 0)) continue;
                caja(FrecuenciaConSigno(1, 1) + (fila - 1), fj, espectro(fila - 1, j));
            }
        // Both lines start with six characters and then use 12 per frequency, so each phase stands
        // under its amplitude.
        std::string amplitudes = CampoReal((fila - 0.5) / g * 360.0, 6, 1), fases = "      ";
        for (int j = 0; j < g; ++j) {
            const int t = FrecuenciaConSigno(j + 1, g);
            if (std::abs(t) > 12) continue;
            const TComplejo& z = espectro(fila - 1, j);
            // The zero frequency is listed as its real part, which keeps the sign of the level,
            // with phase 0.
            amplitudes += CampoEntero(t, 5) + CampoReal(t == 0 ? z.Re : Amplitud(z), 7, 2);
            fases += CampoReal(t == 0 ? 0.0 : Fase(z) * 180.0 / kPi, 12, 2);
        }
        listado.EscribirLinea(amplitudes);
        listado.EscribirLinea(fases);
        listado.EscribirLinea("");
    }

    if (!barrado) {
        const double ancho = aMax / f90;
        double rhoMax = 0, xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // Comes before the small rings and the marker, whose places depend on the rhoMax and
        // limits it leaves.
        EscribirEspirales(ptc, espectro, g, yFFT, r.HighFlower, r.PulsoNegativo, ancho, rhoMax, xMin, xMax, yMin, yMax);
        EscribirAnilloEscala(ptc, 0, 0, aMax, 1, 0.6666, f90, xMin, xMax, yMin, yMax);
        // One small ring per unit of "highflower=" (a few at most: they only show the scale).
        const int anillos = std::clamp(r.HighFlower, 0, 12);
        for (int k = 0; k < anillos; ++k)
            EscribirAnilloEscala(ptc, -0.7 * rhoMax, 0.7 * rhoMax + k * aMax / 10, aMax, 0.05, 0.0333, f90 / 3, xMin,
                                 xMax, yMin, yMax);
        if (r.PulsoNegativo)
            ptc.EscribirCintaPtc(V(xMax, yMin, 0), V(xMax + aMax / 10, yMin, 0), ancho, 210, 1, 1);
    }
    ptc.CerrarPtc();
    if (!listado.Cerrar()) throw std::runtime_error("Error de escritura en el archivo " + nombreFh);

    // Low-pass filter and the filtered map.
    const std::string ano = AnoDeFecha(r.PrimerDia);
    const std::string tabla = NombreSeguro(std::string(1, letra) + ano + r.CodigoLapso + "." + r.Codigo);
    FiltrarEspectro2D(malla, g, g, xFFT, yFFT, true, tabla, r.TextoEstacion);
    TransformarFourier2D(malla, g, g, -1);
    // The map holds 360 cells a side: a 512 grid is taken every second cell.
    int paso = 1;
    while (g / paso > TAcumuladoComponente::LadoMapa - 2) paso *= 2;
    const int m = g / paso;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            // Undoes the scale applied on reading. Nothing here divides by g x g, so the forward
            // and inverse transforms together must return values at their original size.
            a->CeldaMapa(i + 1, j + 1) = malla(i * paso, j * paso).Re / escala;
            a->PesoMapa(i + 1, j + 1) = 1.0;
        }
    // Cells beyond m keep their earlier contents, so the caller must take m as the new side.
    return m;
}
