// Options and arrays of a station analysis, the "QRXWDC.txt" export, the
// daily harmonic listing (".foo") and the harmonics binned by the second
// point's longitude ("zil360.fou" and the "FastFour" panels).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "astronomy/motor.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/paginaestacion.h"
#include "platform/archivos.h"
#include "signal/graficoserie.h"

namespace {

// Turns one station's day table into text output and small plots, with TAnalisisEstacion carrying
// all state between calls. PrepararAnalisisEstacion reads the options and sizes the arrays first,
// and LiberarAnalisisEstacion undoes it at the end. Between them, the export writes the loaded
// year hour by hour, while the harmonic path opens its tables, takes one complete day at a time
// and adds it both to the run's sums and to longitude bins. Closing the listing writes the mean
// over the days and hands the bins to AnalizarFastFour, which divides them in place, so each set
// of bins can be used once.
constexpr double kPi = std::numbers::pi;

// Builds a notice from the value read and the value used: y360=400 gives "Aviso: y360=400 fuera de
// 1..360; se usa 360".
std::string Nota(const char* clave, long long leido, long long usado, const char* regla) {
    return std::string("Aviso: ") + clave + std::to_string(leido) + " " + regla + "; se usa " + std::to_string(usado);
}

// n & (n - 1) clears the lowest set bit, so a power of two leaves 0: 64 & 63 is 0, but 96 & 95 is
// 64. Zero and negative values are refused first.
bool PotenciaDeDos(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Closes a writer and reports a failed write as an exception. The pointer is emptied before the
// throw, so it is null even after a failure and a second call returns at once.
void Cerrar(std::unique_ptr<EscritorTexto>& e, const std::string& nombre) {
    if (!e) return;
    const bool ok = e->Cerrar();
    e.reset();
    if (!ok) throw std::runtime_error("Error de escritura en el archivo " + nombre);
}

std::string Fijo(const char* f, double x) {
    char t[64];
    std::snprintf(t, sizeof t, f, x);
    return t;
}

// The sine part comes first, the cosine part second, as in atan2. The result is not brought to
// 0..360 here; callers that need that range apply Normalizar360.
double Grados(double y, double x) { return ArcoTangenteCompleta(y, x) * 180.0 / kPi; }

}  // namespace

// ---- Options and arrays --------------------------------------------------------------------

void PrepararAnalisisEstacion(TAnalisisEstacion& r) {
    // A negative EdadDirecciones has the same effect as the option text; AnalizarFastFour also
    // reads that global to choose its amplitude and phase panels.
    r.PulsoNegativo = BuscarParametro("pulso negativo") || EdadDirecciones < 0;
    r.HighFlower = LeerParametroEntero("highflower=", 0);
    r.PrefijoFoo = LeerParametroTexto("foo=", "").substr(0, 79);
    r.F90 = LeerParametroReal("f90=", 90);
    if (!(r.F90 > 0)) r.F90 = 90;
    r.CompX = LeerParametroEntero("compX=", 1);
    if (r.CompX <= 0) r.CompX = 1;
    r.CompY = LeerParametroEntero("compY=", 4);
    if (r.CompY <= 0) r.CompY = 1;
    r.Suavizar24H = std::max(0, LeerParametroEntero("suavizar24H=", 0));
    // The notices gathered below are written at the head of the listing by AbrirListadoArmonicos,
    // so this method has to run before it.
    r.NotasOpciones.clear();
    const int gfft = LeerParametroEntero("gFFT=", 128);
    // An odd value falls back to 128 and is not rounded; even values go on to the test below.
    r.GFFT = gfft % 2 != 0 ? 128 : gfft;
    // The day spectrum grid is 512 x 512 and the transform needs a power of two.
    if (!PotenciaDeDos(r.GFFT) || r.GFFT < 4 || r.GFFT > 512) {
        // Clamped first, then lowered to the next power of two: 100 becomes 64, 1000 becomes 512
        // and 0 becomes 4. The loop ends at 4 at the latest, since the clamp keeps g at 4 or more.
        int g = std::clamp(r.GFFT, 4, 512);
        while (!PotenciaDeDos(g)) --g;
        r.GFFT = g;
    }
    if (r.GFFT != gfft) r.NotasOpciones.push_back(Nota("gFFT=", gfft, r.GFFT, "no es potencia de dos de 4 a 512"));
    r.XFFT = std::max(0, LeerParametroEntero("xFFT=", 128));
    r.YFFT = std::max(0, LeerParametroEntero("yFFT=", 12));
    // The day spectra's patch files stay within what the viewer reads:
    // refused before anything is written.
    if (!BuscarParametro("nofft2d"))
        if (const std::string m = LimiteEspectrosDias(r.GFFT, r.XFFT, r.YFFT, BuscarParametro("halfstacked"),
                                                      BuscarParametro("barrado"), r.HighFlower, r.PulsoNegativo);
            !m.empty())
            throw ErrorLimite(m);
    const int y360 = LeerParametroEntero("y360=", 36);
    r.Y360 = std::clamp(y360, 1, 360);
    if (r.Y360 != y360) r.NotasOpciones.push_back(Nota("y360=", y360, r.Y360, "fuera de 1..360"));
    r.Exportar = BuscarParametro("QRXSpecial");
    r.FastFour = BuscarParametro("FastFour");
    r.FastPol = LeerParametroEntero("FastPol=", 3);
    r.Mediar = BuscarParametro("mediar");
    r.Redondo = BuscarParametro("redondo");
    r.Seccion = BuscarParametro("seccion");

    // Five-day bins over the run's period (one spare bin past each end).
    const double inicio = std::min(r.Inicio, r.Fin), fin = std::max(r.Inicio, r.Fin);
    // For a period from day 100 to day 112 the first bin is 20 - 1 = 19 and the count is 22 + 2 -
    // 19 + 1 = 6, which covers bins 19 to 24. Start and end are put in order beforehand, so a
    // reversed period cannot give a negative count.
    r.PrimerBinCincoDias = (long long)std::floor(inicio / 5.0) - 1;
    const std::size_t bins = std::size_t((long long)std::floor(fin / 5.0) + 2 - r.PrimerBinCincoDias + 1);
    for (char c : r.Componentes) {
        const int i = IndiceComponente(c);
        // Characters that name no component get no accumulator, and their slot in Acumulados stays
        // null.
        if (i == 0) continue;
        auto a = std::make_unique<TAcumuladoComponente>();
        a->CincoDias.assign(bins, 0.0);
        a->PesosCincoDias.assign(bins, 0.0);
        r.Acumulados[std::size_t(i)] = std::move(a);
    }
    r.RejillaComun.assign(std::size_t(TAcumuladoComponente::LadoMapa) * TAcumuladoComponente::LadoMapa, 0.0);
    LimpiarTablaDias(r);
    for (auto* v : {&r.Valores, &r.Pesos, &r.Angulos1, &r.Angulos2, &r.AngulosSol, &r.CorreccionSol, &r.CurvaSol})
        v->assign(361, 0.0);
    r.Serie = std::make_unique<TSerie>();
    LimpiarSerie(*r.Serie);
    r.Kern = std::make_unique<TCKern>();
    IniciarKern(*r.Kern);
    // The previous pointer is kept so that LiberarAnalisisEstacion can put it back; without that,
    // the global would point to a destroyed object after the run.
    r.KernAnterior = KernActual;
    KernActual = r.Kern.get();
    r.MuestrasValidas = 0;
    r.PrimerDia = 1e31;
    r.UltimoDia = -1e31;
    r.PrefijoTitulo.clear();
    r.MediaDeclinacion = r.MediaInclinacion = 720;
    // Set last: if a limit error leaves this method earlier, KernActual has not been touched and
    // LiberarAnalisisEstacion has nothing to undo.
    r.Preparado = true;
}

// Does nothing unless preparation was completed, and clears the flag first, so a repeated call is
// harmless.
void LiberarAnalisisEstacion(TAnalisisEstacion& r) {
    if (!r.Preparado) return;
    r.Preparado = false;
    // Must come before r.Kern is destroyed. The comparison leaves the global alone if something
    // else has replaced it meanwhile.
    if (KernActual == r.Kern.get()) KernActual = r.KernAnterior;
    // Dropping the writers here reports no write error; that check belongs to the two Cerrar...
    // methods, which a normal run calls before this.
    r.Listado.reset();
    r.Exportacion.reset();
    for (auto& a : r.Acumulados) a.reset();
    r.Serie.reset();
    r.Kern.reset();
    for (auto* v : {&r.Valores, &r.Pesos, &r.Angulos1, &r.Angulos2, &r.AngulosSol, &r.CorreccionSol, &r.CurvaSol}) {
        v->clear();
        v->shrink_to_fit();
    }
    r.RejillaComun.clear();
    r.RejillaComun.shrink_to_fit();
}

// ---- Export --------------------------------------------------------------------------------

void AbrirExportacionQRX(TAnalisisEstacion& r) {
    // Without the option the writer stays null, and that null is what makes EscribirExportacionQRX
    // and CerrarExportacionQRX do nothing.
    if (!r.Exportar) return;
    r.Exportacion = std::make_unique<EscritorTexto>(CarpetaTrabajo() / "QRXWDC.txt");
    r.Exportacion->EscribirLinea("Mag" + r.Selector + r.Codigo);
}

// Writes one component of the year now in the day table, so it has to be called after each year is
// loaded and before the table is reused for the next.
void EscribirExportacionQRX(TAnalisisEstacion& r, int componente) {
    if (!r.Exportacion || componente < 1 || componente > 7) return;
    const double factor = (componente == ComponenteD || componente == ComponenteI) ? 3600.0 : 1.0;
    for (int mes = 1; mes <= 12; ++mes)
        for (int dia = 1; dia <= DiasMesEstacion(r.Ano, mes); ++dia) {
            TDiaEstacion& d = r.DiaTabla(mes, dia);
            if (!d.ConDatos) continue;
            // The day number is also stored back in the table, not just used for the period test.
            d.Dia = FechaANumeroDia(r.Ano, mes, 1, 0, 0, 0) + (dia - 1);
            // The test looks at 0 h alone. A period starting at 12 h leaves out its first day
            // entirely, while a day whose 0 h is not after the end is written through its last
            // hour.
            if (d.Dia < r.Inicio || d.Dia > r.Fin) continue;
            // Comes before the Presente test because it works on the whole set of blocks and may
            // fill the one read next.
            DerivarComponenteHorizontal(d.Bloques, componente);
            const TBloqueComponente& b = d.Bloques[std::size_t(componente)];
            if (!b.Presente) continue;
            for (int h = 0; h < 24; ++h) {
                // A missing hour gives no line at all, so the lines in the file are not evenly
                // spaced in time.
                if (!b.Validos[h]) continue;
                // Reduced Julian day (JD - 2400000) of the middle of the hour.
                const double t = d.Dia + 15384.5 + (h + 0.5) / 24.0;
                r.Exportacion->EscribirLinea(CampoReal(t, 11, 4) + CampoReal(b.Valores[h] * factor, 16, 3));
            }
        }
}

void CerrarExportacionQRX(TAnalisisEstacion& r) { Cerrar(r.Exportacion, "QRXWDC.txt"); }

// ---- Daily harmonic listing ----------------------------------------------------------------

void AbrirListadoArmonicos(TAnalisisEstacion& r, int n) {
    // The tables have 24 columns, so n is held within them.
    n = std::clamp(n, 1, 24);
    r.A.assign(BinsLongitud, {});
    r.B.assign(BinsLongitud, {});
    r.W.assign(BinsLongitud, {});
    r.SumaC.fill(0);
    r.SumaS.fill(0);
    r.DiasCompletos = 0;
    // Each column stands for the middle of an hour. With n = 24, l = 1 and m = 0 the angle is 23.5
    // x 15 = 352.5 degrees, that is -7.5. The reversed sign makes the sums c = R cos(phase) and s
    // = R sin(phase) for a wave R cos(l x angle + phase). Harmonic 0 has weight 1/n, so it yields
    // the plain daily mean.
    for (int l = 0; l < ArmonicosDia; ++l)
        for (int m = 0; m < n; ++m) {
            const double f = l == 0 ? 1.0 : 2.0;
            const double x = l * 2.0 * kPi * (n - m - 0.5) / n;
            r.TablaCos[l][m] = f * std::cos(x) / n;
            r.TablaSen[l][m] = f * std::sin(x) / n;
        }
    std::string nombre = NombreSeguro(r.PrefijoFoo + r.Codigo + "_" + std::string(1, r.Componente) + ".foo");
    // Used when cleaning the name with its "foo=" prefix leaves nothing; the second try drops the
    // prefix.
    if (nombre.empty()) nombre = NombreSeguro(r.Codigo + "_" + std::string(1, r.Componente) + ".foo");
    r.NombreListado = nombre.substr(0, 79);
    r.Listado = std::make_unique<EscritorTexto>(CarpetaTrabajo() / RutaDe1252(r.NombreListado));
    for (const std::string& nota : r.NotasOpciones) r.Listado->EscribirLinea(nota);
}

// Needs the tables filled by AbrirListadoArmonicos. Each harmonic is found by multiplying the 24
// values by its cosine and sine rows, then turned to the body's hour angle before it is added to
// any sum.
bool AnalizarDiaArmonicos(TAnalisisEstacion& r, int anio, int mes, int dia, const std::uint8_t validos[25],
                          const float valores[25], double longitudSegundo, double anguloHorario0) {
    // Checked before anything is changed, so a day with one missing hour leaves the listing, the
    // sums and the bins untouched. The 25th entry, the daily mean, is not looked at.
    for (int m = 0; m < 24; ++m)
        if (validos[m] != 1) return false;
    std::string linea = CampoEntero(anio, 5) + CampoEntero(mes, 3) + CampoEntero(dia, 3) + CampoReal(anguloHorario0, 6, 1);
    double potencia = 0;
    for (int l = 0; l < ArmonicosDia; ++l) {
        double c = 0, s = 0;
        for (int m = 0; m < 24; ++m) {
            c += valores[m] * r.TablaCos[l][m];
            s += valores[m] * r.TablaSen[l][m];
        }
        // For harmonic 0 the sine part is 0, so the listed amplitude is the mean without its sign;
        // the sign is carried by the phase.
        const double amplitud = std::hypot(c, s);
        // Phase referred to the body's upper culmination at 0 h.
        const double p = Normalizar360(Grados(s, c) - (anguloHorario0 + 90.0) * l);
        // Rebuilt from the turned phase so that days add as vectors with a common origin. With an
        // hour angle of 30 degrees, harmonic 2 and a raw phase of 300, the phase becomes 300 - 120
        // x 2 = 60.
        c = amplitud * std::cos(p * kPi / 180.0);
        s = amplitud * std::sin(p * kPi / 180.0);
        linea += CampoEntero(l, 3) + CampoReal(amplitud, 8, l == 0 ? 1 : 2) + CampoReal(p, 6, 1);
        r.SumaC[std::size_t(l)] += c;
        r.SumaS[std::size_t(l)] += s;
        r.DiaC[std::size_t(l)] = c;
        r.DiaS[std::size_t(l)] = s;
        // The daily mean is left out, so the last column measures the variation within the day and
        // not the level of the field.
        if (l > 0) potencia += amplitud * amplitud;
    }
    linea += CampoReal(potencia, 10, 1);
    if (r.Listado) r.Listado->EscribirLinea(linea);
    ++r.DiasCompletos;

    // Without bins the day still counts as used: it has already been listed and summed.
    if (r.A.empty()) return true;
    const double lambda = Normalizar360(longitudSegundo);
    // The day is shared between two neighbouring bins. Longitude 123.7 gives 124.2, so bin 124
    // receives 0.8 and bin 125 receives 0.2. Longitude 359.8 gives 360.3, which wraps to bins 0
    // and 1 with 0.7 and 0.3.
    int t = int(Trunc(lambda + 0.5));
    const double u = lambda + 0.5 - Trunc(lambda + 0.5);
    if (t >= 360) t -= 360;
    const int t1 = t + 1 >= 360 ? 0 : t + 1;
    for (int l = 0; l < ArmonicosDia; ++l) {
        const std::size_t k = std::size_t(l);
        r.A[std::size_t(t)][k] += (1 - u) * r.DiaC[k];
        r.B[std::size_t(t)][k] += (1 - u) * r.DiaS[k];
        // The weights are kept beside the sums, so AnalizarFastFour can divide by them; the two
        // shares of a day add up to 1.
        r.W[std::size_t(t)][k] += 1 - u;
        r.A[std::size_t(t1)][k] += u * r.DiaC[k];
        r.B[std::size_t(t1)][k] += u * r.DiaS[k];
        r.W[std::size_t(t1)][k] += u;
    }
    return true;
}

void CerrarListadoArmonicos(TAnalisisEstacion& r, int n) {
    if (r.Listado && r.DiasCompletos > 0) {
        // The -1 in the date and hour angle fields sets this line of means apart from the days.
        std::string linea = CampoEntero(-1, 5) + CampoEntero(-1, 3) + CampoEntero(-1, 3) + CampoReal(-1.0, 6, 1);
        for (int l = 0; l < ArmonicosDia; ++l) {
            // A vector mean: two days of amplitude 10 with phases 0 and 180 give 0, not 10. The
            // test for DiasCompletos above prevents a division by zero.
            const double c = r.SumaC[std::size_t(l)] / r.DiasCompletos, s = r.SumaS[std::size_t(l)] / r.DiasCompletos;
            linea += CampoEntero(l, 3) + CampoReal(std::hypot(c, s), 8, l == 0 ? 1 : 2) + CampoReal(Grados(s, c), 6, 1);
        }
        r.Listado->EscribirLinea(linea);
    }
    // Closed before the bins are processed; if closing fails, the exception leaves here and
    // "zil360.fou" is not written.
    Cerrar(r.Listado, r.NombreListado);
    AnalizarFastFour(r, n);
    r.A.clear();
    r.B.clear();
    r.W.clear();
}

// ---- Harmonics by the second point's longitude -----------------------------------------------

namespace {

// Copies two globals when constructed and puts them back when destroyed, so an exception while
// drawing cannot leave them changed. It must be created before either is modified.
struct Restaurar {
    double factor = FactorSeries;
    std::int32_t grado = GradoAjuste;
    ~Restaurar() {
        FactorSeries = factor;
        GradoAjuste = grado;
    }
};

}  // namespace

namespace {

// The line that keys the panels' verticals: the ascending node of the Sun's equator and the points a
// quarter, a half and three quarters round from it, each value after a short stroke of its line's
// colour. Drawn from (x, y) within `ancho`; returns the height it takes.
int ClaveVerticalesFastFour(Lienzo& l, const double (&marcas)[4], const double (&codigos)[4], int x, int y, int ancho) {
    // Font, pen and background are saved here and restored at the end, because the canvas is
    // shared with the rest of the page.
    const TFuente fuente = l.Font;
    const TPluma pluma = l.Pen;
    const ModoFondo fondo = l.Fondo;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Fondo = ModoFondo::Transparente;
    // Measured after the font is set, since these sizes depend on it.
    const int h = l.TextHeight("M"), trazo = l.TextWidth("MM"), hueco = l.TextWidth(" ");
    // The remainder is taken after rounding, so 359.6 reads as 0° and not 360°.
    auto grados = [](double v) { return std::to_string(int(std::lround(Normalizar360(v))) % 360) + "°"_cp; };
    const std::string cola = ", a 90°, 180° y 270° de él"_cp;
    const std::vector<std::string> textos{"verticales de los paneles:",
                                          grados(marcas[0]) + " nodo ascendente del ecuador solar;", grados(marcas[1]) + ",",
                                          grados(marcas[2]) + " y", grados(marcas[3]) + cola};
    int xx = x;
    for (std::size_t k = 0; k < textos.size(); ++k) {
        if (k > 0) {
            l.Pen.Estilo = EstiloPluma::Solida;
            // The first text is a heading without a stroke, hence k - 1: text 1 goes with
            // codigos[0].
            l.Pen.Color = ColorDeDispositivo(ColorHsbSinGuardar(codigos[k - 1], 1, 1));
            l.Pen.Ancho = DecimasMmAPixeles(3);
            l.MoveTo(xx + trazo / 2, y + 1);
            l.LineTo(xx + trazo / 2, y + h);
            xx += trazo;
        }
        // A text that would pass the right edge is left out, but xx still advances by its width,
        // so no later text is squeezed into its place.
        if (xx + l.TextWidth(textos[k]) <= x + ancho) l.TextOut(xx, y, textos[k]);
        xx += l.TextWidth(textos[k]) + hueco;
    }
    l.Font = fuente;
    l.Pen = pluma;
    l.Fondo = fondo;
    return h + 2;
}

}  // namespace

// Writes the mean harmonics of 360 longitude bins, then, under "FastFour", draws two smoothed
// panels for each harmonic. The file is written whenever bins exist, whatever the option says.
void AnalizarFastFour(TAnalisisEstacion& r, int n) {
    (void)n;
    if (r.A.size() < BinsLongitud) return;
    std::array<double, ArmonicosDia> totalA{}, totalB{}, totalW{};
    EscritorTexto salida(CarpetaTrabajo() / "zil360.fou");
    for (int q = 0; q < 360; ++q) {
        std::string linea = CampoReal(q + 0.5, 6, 1);
        for (int l = 0; l < ArmonicosDia; ++l) {
            const std::size_t k = std::size_t(l);
            // References, so the division below turns the stored sums into means inside r.A and
            // r.B; the panel loop relies on that when it multiplies by the weight again.
            double& a = r.A[std::size_t(q)][k];
            double& b = r.B[std::size_t(q)][k];
            const double w = r.W[std::size_t(q)][k];
            // Totals are taken before the division, while a and b are still weighted sums. They
            // give the phase of the whole run.
            totalA[k] += a;
            totalB[k] += b;
            totalW[k] += w;
            // An empty bin keeps its zeros and is still listed, so the file has 360 lines in each
            // case.
            if (w != 0) {
                a /= w;
                b /= w;
            }
            linea += CampoEntero(l, 3) + CampoReal(std::hypot(a, b), 8, l == 0 ? 1 : 3) + CampoReal(Grados(b, a), 6, 1);
        }
        salida.EscribirLinea(linea);
    }
    if (!salida.Cerrar()) throw std::runtime_error("Error de escritura en el archivo zil360.fou");

    if (!r.FastFour || !r.Dispositivo || !r.Dispositivo->Lienzo || !r.Serie || !r.Kern) return;
    std::array<double, ArmonicosDia> fase{};
    for (int l = 0; l < ArmonicosDia; ++l)
        fase[std::size_t(l)] = totalW[std::size_t(l)] != 0 ? Grados(totalB[std::size_t(l)], totalA[std::size_t(l)]) : 0;
    const bool vectorial = EdadDirecciones < 0;
    // Half-width of the smoothing window, which spans 2C + 1 bins. The upper limit of 179 gives
    // 359 bins, so no bin enters one window twice.
    const int C = int(std::clamp<long long>(Round(Subarmonico - 1), 0, 179));

    Restaurar restaurar;
    FactorSeries *= 0.75;
    GradoAjuste = r.FastPol;
    TSerie& serie = *r.Serie;
    double inclinacion = 0;
    const double omega = NodoEcuadorSolar(inclinacion, 0);
    const double marcas[4] = {omega, omega + 90, omega + 180, omega + 270};
    // The same four values go to the key line and to the series' verticals, which ties each stroke
    // to its line.
    const double codigos[4] = {180, 270, 0, 90};
    // When no day was recorded the two limits still hold their starting values of 1e31 and -1e31,
    // and the run's period is shown instead.
    const std::string subtitulo = FechaATexto(r.PrimerDia < 1e30 ? r.PrimerDia : r.Inicio) + "  " +
                                  FechaATexto(r.UltimoDia > -1e30 ? r.UltimoDia : r.Fin);
    const int ultimo = r.Redondo ? 3 : 6;
    // The verticals of every panel keyed on one line over the panels, each value after a stroke of
    // its colour; the panels share the height left under it.
    const int claveAlto = ClaveVerticalesFastFour(*r.Dispositivo->Lienzo, marcas, codigos, r.Izquierda,
                                                  r.Arriba + r.AltoPrincipal, r.Ancho);
    // Three harmonics to a row, each with two panels one above the other: 6 harmonics need 4 rows,
    // 3 need 2.
    const int filasPaneles = 2 * ((ultimo - 1) / 3 + 1);
    const int altoPanel = std::max(1, (r.Alto - r.AltoPrincipal - claveAlto) / filasPaneles);
    for (int l = 1; l <= ultimo; ++l)
        for (int u = 0; u <= 1; ++u) {
            const std::size_t k = std::size_t(l);
            for (int q = 0; q < 360; ++q) {
                double G = 0, P = 0, Q = 0;
                for (int j = q - C; j <= q + C; ++j) {
                    // The window wraps round the circle in both directions: j = -2 gives bin 358
                    // and j = 361 gives bin 1.
                    const std::size_t b = std::size_t(((j % 360) + 360) % 360);
                    const double w = r.W[b][k];
                    G += w;
                    P += w * r.A[b][k];
                    Q += w * r.B[b][k];
                }
                double V = vectorial ? (u == 0 ? std::hypot(P, Q) : Grados(Q, P)) : (u == 0 ? P : Q);
                // The phase is not divided, since the angle of (P, Q) is the same for sums and for
                // means.
                if (G > 0 && !(vectorial && u == 1)) V /= G;
                if (vectorial && u == 1) {
                    // The phase is shown as its departure from the run's phase, within -180 to
                    // 180: a phase of 350 against a mean of 20 gives 330, plotted as -30.
                    V = Normalizar360(V - fase[k]);
                    if (V > 180) V -= 360;
                } else if (std::fabs(V) < 1e-6) {
                    // Rounding residue of a harmonic the data do not hold (a millionth of a nanotesla):
                    // zero, so that its panel reads as a flat 0, not a scale of "-4e-08".
                    V = 0;
                }
                // Points occupy indices 1 to 360, one above their longitude; the negative indices
                // -1 to -4 hold the verticals.
                TPuntoSerie& p = serie[q + 1];
                p.X = float(q);
                p.Y = float(V);
                p.Peso = float(G);
                // A longitude whose whole window holds no data is hidden, so its 0 is not taken
                // for a measured value.
                p.Visible = G > 0 ? 1 : 0;
                p.CodigoAngulo = CodificarAngulo(120.0 * u);
            }
            for (int m = 0; m < 4; ++m) {
                serie[-(m + 1)].X = float(Normalizar360(marcas[m]));
                serie[-(m + 1)].CodigoAngulo = CodificarAngulo(codigos[m]);
            }
            const char* etiqueta = vectorial ? (u == 0 ? "  Rho " : "  Phi ") : (u == 0 ? "  CCos" : "  CSin");
            std::string titulo = "H " + std::to_string(l) + "  " + r.Codigo + etiqueta + "  s=" + std::to_string(C);
            if (vectorial && u == 1) titulo += "  mean " + Fijo("%5.1f", fase[k]);
            PrepararKern(false, false, false, false, true, false, false, false, 300.0, titulo, "", "n");
            TCKern& kern = *r.Kern;
            // These fields are set after PrepararKern so that its general settings do not replace
            // them.
            kern.Suavizado = C;
            kern.Descripcion = subtitulo.substr(0, 36);
            kern.Nombre = r.TextoEstacion;
            kern.Rotulo = "Ze";
            const int anchoPanel = r.Ancho / 3;
            kern.Grado = 2;
            // Nine harmonic rows, or as many as the panel holds beside the fit's column.
            Lienzo& lienzo = *r.Dispositivo->Lienzo;
            // The text height is measured at this size, so the font must be set first. A panel 200
            // high with text 12 high gives 200 / 4 / 12 = 4 rows.
            lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * FactorSeries)));
            const int alto = std::max(1, lienzo.TextHeight("M"));
            kern.FilasFourier = std::clamp(altoPanel / 4 / alto, 0, 9);
            // Harmonic 5 with u = 1 falls in column 1 and row 2 x 1 + 1 = 3, directly below its
            // companion panel.
            const int columna = (l - 1) % 3, fila = 2 * ((l - 1) / 3) + u;
            // Axis titles: the second point's longitude, and the coefficient or amplitude in the component's
            // unit (the phase in degrees).
            const std::string tituloY = vectorial && u == 1 ? std::string("fase (grados)")
                                                             : TituloEjeComponente(IndiceComponente(r.Componente));
            // The panel is small: its fit and table stand beside or above the dots, never on them.
            TCKern panel = kern;
            // Set on a copy, so the run's own settings in r.Kern keep their value.
            panel.BloqueFuera = true;
            DibujarSerie(panel, serie, 360, 360, 4, 0, r.Izquierda + columna * anchoPanel,
                         r.Arriba + r.AltoPrincipal + claveAlto + fila * altoPanel, anchoPanel, altoPanel,
                         *r.Dispositivo->Lienzo,
                         {"longitud (grados)", tituloY});
        }
}
