/*
 * Samples orb models around the circle, extracts harmonics from them and builds the
 * aspect-intensity curve. The curve writers fill samples 0..n of a caller's array, and the
 * spectrum routines read such an array back. Aspect definitions come from parsed text or from the
 * default aspect model, and both feed the same lobe summation. That summation adds to its result,
 * so the caller must hand over a zeroed curve. PrepararCurvasModelo ties the parts together and
 * reports which source it used.
 */
#include "harmonics/curvasorbe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <stdexcept>

#include "chartdrawing/modeloasp.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Keeps indexes up to n inside the curve arrays; an n above 1440 is silently shortened, which also
// changes the angular step.
int UltimoValido(int n) { return std::clamp(n, 0, UltimoIndiceCurva); }

double FaseEnGrados(double seno, double coseno) {
    const double f = RadianesAGrados(ArcoTangenteCompleta(seno, coseno));
    return f >= 360.0 ? f - 360.0 : f;
}

}  // namespace

// The fold makes the distance signed: with n = 1440 and h = 5, sample 216 gives 270 degrees and
// returns -90, while sample 288 gives a full turn, the next conjunction.
double DistanciaMuestra(int i, int n, double h) {
    double d = NormalizarGrados(static_cast<double>(i) * h / n * 360.0);
    if (d > 180.0) d -= 360.0;
    return d;
}

// The orb is measured in the harmonic chart and must be above 0 because it divides; an orb of 12
// with h = 5 covers 2.4 degrees of the circle on each side of a peak.
void CurvaTriangular(CurvaOrbe& curva, int n, double orbe, double h) {
    n = UltimoValido(n);
    for (int i = 0; i <= n; ++i) {
        const double d = std::fabs(DistanciaMuestra(i, n, h));
        curva[i] = d <= orbe ? static_cast<float>((orbe - d) / orbe) : 0.0f;
    }
    // Only the aspect lobes of harmonic h stay: the conjunction lobe goes.
    const long long k = std::clamp<long long>(Round(n * 0.5 / h), 0, n);
    // With n = 1440 and h = 5, k is 144, half the way to the next peak at sample 288, so samples
    // 0..144 and 1296..1440 are cleared. Both ends go because they are two halves of the same
    // lobe.
    for (long long i = 0; i <= k; ++i) {
        curva[i] = 0.0f;
        curva[n - i] = 0.0f;
    }
}

void CurvaGaussiana(CurvaOrbe& curva, int n, double orbe, double h) {
    n = UltimoValido(n);
    for (int i = 0; i <= n; ++i) {
        const double d = DistanciaMuestra(i, n, h);
        const double x = d / orbe;
        // At the cut of two orbs the exponential is exp(-8), about 0.0003, so the drop to 0 there
        // is a tiny step.
        curva[i] = std::fabs(d) <= 2.0 * orbe ? static_cast<float>(std::exp(-2.0 * x * x)) : 0.0f;
    }
}

void CurvaCosenos(CurvaOrbe& curva, int n) {
    n = UltimoValido(n);
    for (int i = 0; i <= n; ++i) {
        const double t = 2.0 * Pi * i / n;
        // At t = 0 the cosines add up to 5.614, so the peak is 8.314 / 7, about 1.19: this curve
        // is not bounded by 1. The fastest term, cos 32t, still gets 45 samples per wave when n is
        // 1440.
        curva[i] = static_cast<float>((std::cos(4 * t) + 0.985 * std::cos(2 * t) + 0.967 * std::cos(8 * t) +
                                       0.955 * std::cos(32 * t) + 0.884 * std::cos(6 * t) + 0.823 * std::cos(12 * t) +
                                       2.7) /
                                      7.0);
    }
}

void CurvaOndaTriangular(CurvaOrbe& curva, int n) {
    n = UltimoValido(n);
    for (int l = 0; l <= n; ++l) curva[l] = static_cast<float>(std::abs(n / 2 - l) * 2.0 / n);
}

void CoeficienteArmonicoCurva(const CurvaOrbe& curva, int n, double k, double& amplitud, double& fase) {
    n = UltimoValido(n);
    if (n == 0) {
        amplitud = std::fabs(curva[0]);
        fase = 0.0;
        return;
    }
    // Samples 0 and n are the same point, so each counts half. They enter with cosine 1 and sine
    // 0, which is exact at the far end only for a whole k.
    double C = (static_cast<double>(curva[0]) + curva[n]) / (2.0 * n);
    double S = 0.0;
    for (int i = 1; i < n; ++i) {
        const double a = 2.0 * Pi * k * i / n;
        C += curva[i] * std::cos(a) / n;
        S += curva[i] * std::sin(a) / n;
    }
    const double modulo = std::sqrt(C * C + S * S);
    // A cosine of amplitude A gives a modulus of A / 2 in these averages, hence the factor 2; at k
    // = 0 the modulus is already the absolute value of the mean.
    amplitud = k != 0.0 ? 2.0 * modulo : modulo;
    fase = FaseEnGrados(S, C);
}

void EspectroDeCurva(const CurvaOrbe& curva, int n, int K, EspectroCurva& amplitudes, EspectroCurva& fases) {
    K = std::clamp(K, 0, MaxArmonicoEspectro);
    for (int k = 0; k <= K; ++k) CoeficienteArmonicoCurva(curva, n, k, amplitudes[k], fases[k]);
}

void VectorMedioArmonico(std::span<const float> angulos, int m, double x, double& amplitud, double& fase) {
    m = std::clamp(m, 0, std::min(144, static_cast<int>(angulos.size()) - 1));
    double sc = 0.0, ss = 0.0;
    for (int i = 1; i <= m; ++i) {
        // Multiplying by x folds the circle: at x = 3 the angles 10 and 130 become 30 and 390, the
        // same direction, so those two alone give length 1 and phase 30.
        const double a = GradosARadianes(NormalizarGrados(x * angulos[i]));
        sc += std::cos(a);
        ss += std::sin(a);
    }
    amplitud = m > 0 ? std::hypot(sc, ss) / m : 0.0;
    fase = FaseEnGrados(ss, sc);
}

std::vector<TDefinicionAspecto> LeerDefinicionesAspectos(std::string_view contenido) {
    std::vector<TDefinicionAspecto> definiciones;
    for (const std::string& bruta : DividirLineas(contenido)) {
        std::string linea = Recortar(std::string_view(bruta).substr(0, 255));
        if (linea.empty()) continue;
        // Tabs count as blanks: files typed by hand mix them.
        std::replace(linea.begin(), linea.end(), '\t', ' ');
        for (std::size_t p; (p = linea.find("  ")) != std::string::npos;) linea.erase(p, 1);
        linea = Recortar(linea);
        std::array<std::string, 3> campos;
        std::size_t inicio = 0;
        int cuantos = 0;
        for (; cuantos < 3 && inicio < linea.size(); ++cuantos) {
            // When no blank follows, the minimum turns the failed search into the end of the line;
            // the start then passes the end, which stops the loop and leaves the name empty.
            const std::size_t fin = std::min(linea.find(' ', inicio), linea.size());
            campos[cuantos] = linea.substr(inicio, fin - inicio);
            inicio = fin + 1;
        }
        if (cuantos < 3) continue;
        TDefinicionAspecto d;
        d.Angulo = TextoAReal(campos[0], 0.0);
        d.Orbe = TextoAReal(campos[1], 0.0);
        d.Peso = TextoAReal(campos[2], 0.0);
        if (inicio < linea.size()) d.Nombre = MayusculasSinAcentos(Recortar(std::string_view(linea).substr(inicio)));
        if (!std::isfinite(d.Angulo) || !std::isfinite(d.Peso) || !std::isfinite(d.Orbe)) continue;
        if (!(d.Orbe > 0.0) || d.Orbe > 360.0) continue;
        definiciones.push_back(std::move(d));
    }
    return definiciones;
}

void SumarLobulosAspectos(std::span<const TDefinicionAspecto> definiciones, std::span<const double> posiciones,
                          CurvaOrbe& trabajo, CurvaOrbe& resultado) {
    trabajo.fill(0.0f);
    for (const TDefinicionAspecto& def : definiciones) {
        const double O = def.Orbe;
        // A quarter-degree step from -2 orb to 2 orb, counted so that the
        // rounding of a running sum cannot drop or add the last step.
        const long long pasos = static_cast<long long>(std::floor(4.0 * O / 0.25 + 1e-9));
        for (const double P : posiciones) {
            if (!std::isfinite(P)) continue;
            for (long long j = 0; j <= pasos; ++j) {
                // An orb of 8 gives 128 steps, from -16 to 16 degrees. The two end steps, at |x| =
                // 2, add 0.
                const double d = -2.0 * O + 0.25 * j;
                const double x = d / O;
                const double g = std::fabs(x) < 2.0 ? std::exp(-2.0 * x * x) : 0.0;
                // Adding 0.5 before the cut rounds to the nearest sample. An angle of 359.9
                // degrees gives 1440.1, which is the starting point again and so goes to sample 0.
                long long indice = static_cast<long long>(NormalizarGrados(360.0 + P + def.Angulo + d) / 0.25 + 0.5);
                if (indice >= UltimoIndiceCurva) indice = 0;
                trabajo[static_cast<std::size_t>(std::max(0LL, indice))] += static_cast<float>(g * def.Peso);
            }
        }
        // The loop above fills only samples 0..1439, so the closing sample is copied from its twin
        // before the sum; otherwise the curve would miss these lobes at 360 degrees.
        trabajo[UltimoIndiceCurva] = trabajo[0];
        for (int i = 0; i <= UltimoIndiceCurva; ++i) resultado[i] += trabajo[i];
        trabajo.fill(0.0f);
    }
}

std::string MensajeSinDefinicionAspectos() {
    return std::string("Sin el archivo "_cp) + CarpetaDefinicionAspectos + "/" + ArchivoDefinicionAspectos +
           ": curva del modelo de aspectos \"" + ModeloAspectosSustituto + "\"";
}

namespace {

std::string NombreDeAspecto(double angulo) {
    static const struct {
        double angulo;
        const char* nombre;
    } nombres[] = {{0, "CONJ"},    {180, "OPOS"},   {120, "TRIG"},  {90, "CUAD"},  {60, "SEX"},
                   {45, "SMCUAD"}, {135, "SQCUAD"}, {30, "SMSEX"}, {150, "QUINC"}, {72, "QTIL"},
                   {144, "BQTIL"}};
    // An angle and its mirror share a name: 240 folds to 120 and gives TRIG.
    const double a = angulo > 180.0 ? 360.0 - angulo : angulo;
    for (const auto& n : nombres)
        if (std::fabs(n.angulo - a) < 1e-6) return n.nombre;
    return "NOASP";
}

}  // namespace

std::vector<TDefinicionAspecto> DefinicionesAspectosPorDefecto() {
    // Reading a model moves the orb that later entries without one take: put it back.
    const double orbe = OrbePorDefecto;
    TModeloAspectos modelo;
    LeerModeloAspectos(ModeloAspectosSustituto, modelo);
    OrbePorDefecto = orbe;
    std::vector<TDefinicionAspecto> v;
    for (int i = 1; i <= modelo.NumLineas; ++i) {
        const TLineaAspecto& a = modelo.Lineas[i];
        if (a.Armonico != 1 && a.Armonico != ArmonicoAnguloExplicito) continue;
        if (!(a.Orbe > 0.0)) continue;
        const double angulo = NormalizarGrados(a.Angulo);
        v.push_back({angulo, a.Orbe, a.Peso, NombreDeAspecto(angulo)});
        // An aspect at 120 is listed again at 240; 0 and 180 would mirror onto themselves and
        // count double.
        if (angulo > 0.0 && angulo < 180.0) v.push_back({360.0 - angulo, a.Orbe, a.Peso, NombreDeAspecto(angulo)});
    }
    return v;
}

std::string TextoDefinicionesAspectosPorDefecto() {
    std::string t;
    char b[96];
    for (const TDefinicionAspecto& d : DefinicionesAspectosPorDefecto()) {
        std::snprintf(b, sizeof b, "%g %g %g %s\r\n", d.Angulo, d.Orbe, d.Peso, d.Nombre.c_str());
        t += b;
    }
    return t;
}

bool CargarCurvaAspectos(std::span<const double> posiciones, CurvaOrbe& trabajo, CurvaOrbe& resultado) {
    trabajo.fill(0.0f);
    resultado.fill(0.0f);
    const std::string nombre = std::string(CarpetaDefinicionAspectos) + "/" + ArchivoDefinicionAspectos;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::error_code ec;
    // A missing file is an ordinary outcome and returns false; a file that exists but cannot be
    // read throws, so the caller can tell them apart.
    if (!fs::is_regular_file(ruta, ec)) return false;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido))
        throw std::runtime_error("Error de entrada/salida al leer " + nombre);
    SumarLobulosAspectos(LeerDefinicionesAspectos(contenido), posiciones, trabajo, resultado);
    return true;
}

// Returns false when curve 7 was drawn from the default aspect model instead of the file.
bool PrepararCurvasModelo(CurvasModelo& m) {
    const int n = UltimoIndiceCurva;
    m.TablaA = {};
    m.TablaA.Cuenta = 12;
    m.TablaA.Paso = 0.2;
    for (int j = 0; j <= 12; ++j) m.TablaA.Pesos[j] = static_cast<float>((12 - j) / 12.0);
    m.TablaB = {};
    m.TablaB.Cuenta = 60;
    m.TablaB.Paso = 0.15;
    for (int j = 0; j <= 60; ++j) {
        const double x = j / 30.0;
        // x reaches 2 at j = 60, so the table ends two orbs out: 9 degrees at step 0.15, an orb of
        // 4.5. Table C keeps the weights and shrinks the step, ending at 3.6 degrees.
        m.TablaB.Pesos[j] = static_cast<float>(std::exp(-2.0 * x * x));
    }
    m.TablaC = m.TablaB;
    m.TablaC.Paso = 0.06;

    m.Ultimos.fill(n);
    m.Ultimos[0] = 0;
    CurvaTriangular(m.Curvas[1], n, 12.0, 5.0);
    CurvaGaussiana(m.Curvas[2], n, 360.0 / 13.0, 5.0);
    CurvaGaussiana(m.Curvas[3], n, 9.6, 5.0);
    CurvaGaussiana(m.Curvas[4], n, 12.0, 1.0);
    CurvaGaussiana(m.Curvas[5], n, 12.0, 3.0);
    CurvaCosenos(m.Curvas[6], n);
    CurvaOrbe trabajo;
    const double cero[] = {0.0};
    const bool leido = CargarCurvaAspectos(cero, trabajo, m.Curvas[7]);
    // Without a definition file the default aspect model draws the curve.
    if (!leido) SumarLobulosAspectos(DefinicionesAspectosPorDefecto(), cero, trabajo, m.Curvas[7]);
    CurvaOndaTriangular(m.Curvas[8], n);

    m.PasoRotulosTriangular = 2;
    m.DesfaseRotulosTriangular = 1;
    m.ArmonicoMaximoTriangular = 15;
    return leido;
}
