/*
 * Samples a set of bodies at even time steps, averages harmonics of one body's position over bins
 * of another's, and Fourier-analyses the resulting profiles. CalcularFourierCruzado does this in
 * one pass: the sampling loop fills the sums and counts of a table, the banner loop turns them
 * into amplitudes and phases kept in the same table, and the two later texts only read those. The
 * banner loop must therefore run before them. The global chart options are changed for the run and
 * put back on the way out.
 */
#include "scenes3d/models/fouriercruzado.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/generadores.h"

namespace {

constexpr double Rad = M_PI / 180.0;
constexpr int Bins = 192, Armonicos = 25;

// One ordered pair at one harmonic. Suma and Cuenta grow while sampling; Amplitud and Fase
// (degrees) are derived from their quotients afterwards.
struct TPerfil {
    std::array<double, Bins> Suma{}, Cuenta{};
    std::array<double, Armonicos> Amplitud{}, Fase{};
};

// Arguments reach snprintf unconverted, so each must already have the type its format asks for,
// hence double(n) with "%7.0f". Text past 159 characters is cut.
template <class... T>
std::string F(const char* f, T... x) {
    char b[160];
    std::snprintf(b, sizeof b, f, x...);
    return b;
}

}  // namespace

std::string CuerposCruzados() {
    std::string c = "Glhvemjs";
    if (BuscarParametro("espeluna")) c = "Gel";
    if (BuscarParametro("espejupi")) c = "Gej";
    return c;
}

void CalcularFourierCruzado(double s, double longitud, double latitud, double anios, double inicio) {
    const std::string cuerpos = CuerposCruzados();
    const int nc = int(cuerpos.size());
    const std::string raiz = anios > 1.01 ? "dross" : "cross";
    const double span = anios * 365.2422, fin = inicio + span;
    // The sample count is made whole and the step refitted to the span: one year at 24 a day gives
    // 8765.8, so 8766 steps. The minimum of 1 keeps the step's division defined.
    long long d = std::llround(span * s);
    if (d < 1) d = 1;
    const double paso = span / double(d);

    const TOpcionesCarta guardadas = OpcionesCarta;
    // The destructor puts the options back on every exit, also when writing a file throws.
    struct Restaurar {
        TOpcionesCarta o;
        ~Restaurar() { OpcionesCarta = o; }
    } restaurar{guardadas};
    OpcionesCarta.Modo = ModoDomal;
    OpcionesCarta.Sideral = 0;
    std::unique_ptr<TEfemerides> propia;
    TEfemerides* carta = EfemeridesProgresiones;
    if (!carta) {
        propia = std::make_unique<TEfemerides>();
        carta = propia.get();
    }
    carta->FijarFecha(inicio);
    carta->FijarLatitud(latitud);
    carta->FijarLongitud(longitud);
    carta->FijarHusoHorario(0);

    // Table (n, A, B) at index (n * nc + A) * nc + B.
    std::vector<TPerfil> t(std::size_t(Armonicos) * nc * nc);
    auto tabla = [&](int n, int a, int b) -> TPerfil& { return t[(std::size_t(n) * nc + a) * nc + b]; };
    MostrarProgreso("Calculando Efemérides"_cp);
    AvanzarProgreso(0);
    std::vector<double> L(nc);
    // Samples go in blocks of ten, and the inner break cuts the block that passes the end date.
    // Since g stops at d / 10, g / d * 1000 runs from 0 to about 100.
    for (long long g = 0; g <= d / 10; ++g) {
        const double base = inicio + double(g) * 10 * paso;
        if (g % 10 == 0) AvanzarProgreso(int(std::lround(double(g) / double(d) * 1000)));
        for (int o = 0; o <= 9; ++o) {
            const double dia = base + o * paso;
            if (dia > fin && span > 0) break;
            carta->FijarFecha(dia);
            for (int x = 0; x < nc; ++x) {
                TPosicion p;
                carta->PosicionPorCodigo(OpcionesCarta, std::string(1, cuerpos[x]), p);
                L[x] = p.Longitud;
            }
            for (int b = 0; b < nc; ++b) {
                // 100 degrees gives 53.33, so bin 53; a position of exactly 360 gives 192 and
                // wraps to bin 0.
                int j = int(std::trunc(L[b] * Bins / 360.0));
                if (j < 0) j = 0;
                while (j > Bins - 1) j -= Bins;
                for (int n = 0; n < Armonicos; ++n)
                    for (int a = 0; a < nc; ++a) {
                        TPerfil& p = tabla(n, a, b);
                        // Harmonic 0 adds cos 0 = 1, so its mean is 1 in every visited bin and its
                        // profile shows only which bins were reached.
                        p.Suma[j] += std::cos(n * L[a] * Rad);
                        p.Cuenta[j] += 1;
                    }
            }
        }
    }
    OcultarProgreso();

    // The literal is split after \xED because the "a" that follows would otherwise be read as one
    // more hexadecimal digit.
    const std::string cabecera = "# Fecha inicial  " + FechaATextoAlineado(inicio) + "\r\n# Fecha final    " +
                                 FechaATextoAlineado(fin) + "\r\n# Partes por d\xED" "a " + F("%12.5f", s) + "\r\n";
    std::string banner = cabecera;
    for (int a = 0; a < nc; ++a)
        for (int b = 0; b < nc; ++b)
            for (int n = 0; n < Armonicos; ++n) {
                TPerfil& p = tabla(n, a, b);
                banner += " \r\n Coeficientes de Fourier " + F("%7.0f", double(n)) + cuerpos[a] + "->" + cuerpos[b] +
                          "\r\n \r\n";
                bool vacio = false;
                std::array<double, Bins> media{};
                for (int j = 0; j < Bins; ++j) {
                    if (p.Cuenta[j] == 0) vacio = true;
                    // A bin without samples enters the Fourier sums as 0, which distorts the
                    // coefficients; the note after the table tells the reader so.
                    media[j] = p.Cuenta[j] != 0 ? p.Suma[j] / p.Cuenta[j] : 0.0;
                }
                for (int k = 0; k < Armonicos; ++k) {
                    double C = 0, S = 0;
                    for (int j = 0; j < Bins; ++j) {
                        // The angle is that of the bin's centre, hence the half.
                        const double x = (j + 0.5) * 2 * M_PI * k / Bins;
                        C += media[j] * std::cos(x);
                        S += media[j] * std::sin(x);
                    }
                    // A profile cos(kx) sums to 192 / 2 = 96 against its own cosine, so k > 0
                    // needs the factor 2 to give amplitude 1; k = 0 is the plain mean.
                    p.Amplitud[k] = std::sqrt(C * C + S * S) / Bins * (k > 0 ? 2 : 1);
                    p.Fase[k] = ArcoTangenteCompleta(S, C) / Rad;
                    banner += " " + F("%4d%13.8f%9.3f", k, p.Amplitud[k], p.Fase[k]) + "\r\n";
                }
                banner += "\r\n" + std::string(vacio ? "Puntos sin muestras" : "") + "\r\n\r\n";
            }
    EscribirTextoEscena("o", "banner.fur", banner);

    std::string mws = cabecera;
    for (int a = 0; a < nc; ++a)
        for (int b = 0; b < nc; ++b)
            for (int n = 0; n < Armonicos; ++n) {
                const std::string U = std::string(1, cuerpos[a]) + F("%02d", n), T = U + cuerpos[b];
                mws += T + ":= 0\r\n";
                for (int m = 0; m < Armonicos; ++m) {
                    // The pair is reversed here: b is the source and a the receiver, so the term
                    // carries harmonic m of b into harmonic n of a.
                    const TPerfil& q = tabla(m, b, a);
                    mws += "     +" + std::string(1, cuerpos[b]) + F("%02d", m) + "*(" + F("%12.9f", q.Amplitud[n]) +
                           "*exp(I*Pi*" + F("%9.4f", q.Fase[n]) + "/180) )\r\n";
                }
                mws += ": " + T + ":=evalf(" + T + ");\r\n";
                mws += "`transmitido`,abs(" + T + "),180*argument(" + T + ")/3.141592654;\r\n\r\n";
                // The leading # signs make this line a comment in the written worksheet.
                mws += "######  " + U + ":=evalf(" + U + "):\r\n";
                mws += U + "x:=evalf(" + U + "-" + U + cuerpos[b] + "):\r\n";
                mws += "`bruto      `,abs(" + U + " ),180*argument(" + U + " )/3.141592654;\r\n";
                mws += "`neto       `,abs(" + U + "x),180*argument(" + U + "x)/3.141592654;\r\n\r\n\r\n";
            }
    EscribirTextoEscena("o", raiz + ".mws", mws);

    std::string ii = cabecera;
    for (int n = 0; n < Armonicos; ++n)
        for (int m = 0; m < Armonicos; ++m) {
            ii += "\r\nMatriz de Interacciones " + std::to_string(n) + "->" + std::to_string(m) + "\r\n\r\n";
            // Seven blanks, the letter and four blanks make 12 characters, the width of the
            // "%12.7f" columns below.
            for (int c = 0; c < nc; ++c) ii += (std::string(7, ' ') + cuerpos[c] + std::string(7, ' ')).substr(0, 12);
            for (int r = 0; r < nc; ++r) {
                ii += "\r\n " + std::string(1, cuerpos[r]);
                for (int c = 0; c < nc; ++c) ii += F("%12.7f", tabla(n, r, c).Amplitud[m]);
                ii += "\r\n  ";
                for (int c = 0; c < nc; ++c) ii += F("%12.7f", tabla(n, r, c).Fase[m]);
                ii += "\r\n";
            }
        }
    EscribirTextoEscena("o", raiz + "ii.fur", ii);
}
