#include "scenes3d/models/libra.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/generadores.h"
#include "scenes3d/patches/tubos.h"
#include "scenes3d/patches/visorkino.h"

namespace {

// Runs `cerrar` (the last flush and commit of a large file, which can take a
// second on a loaded disk) on a thread of its own while the progress window
// keeps being asked, so that a press meanwhile is heard once the file is whole.
bool CerrarEscuchando(const std::function<bool()>& cerrar) {
    auto cierre = std::async(std::launch::async, cerrar);
    while (cierre.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) ProgresoCancelado();
    return cierre.get();
}

constexpr double Rad = M_PI / 180.0;

bool Tiene(const std::string& texto, const char* clave) { return texto.find(clave) != std::string::npos; }

TVector3 Mezcla(const TVector3& a, const TVector3& b, double ra, double rb) {
    TVector3 r;
    CombinarVectores(a, b, r, ra, rb);
    return r;
}

// One tube block of the balance.
struct TFilaTubo {
    TVector3 Eje, U, V, Origen;
    double Inicio, Fin, RadioInicio, RadioFin, Tono, Saturacion, Brillo;
    std::string Marcas;
    int Lados, Paso, Anillos;
    double Desfase;
};

std::string Tubo(const TFilaTubo& f) {
    TRama r;
    r.Origen = f.Origen;
    r.Eje = f.Eje;
    r.Traves1 = f.U;
    r.Traves2 = f.V;
    r.Inicio = f.Inicio;
    r.Fin = f.Fin;
    r.RadioInicio = f.RadioInicio;
    r.RadioFin = f.RadioFin;
    r.Tono = f.Tono;
    r.Saturacion = f.Saturacion;
    r.Brillo = f.Brillo;
    r.Marcas = f.Marcas;
    return TextoTuboPtc(r, f.Paso, 1, f.Lados, f.Anillos, f.Desfase);
}

}  // namespace

TValoresLibra ValoresLibraDePagina() {
    TValoresLibra v;
    v.H = ArmonicoActual;
    v.W = Subarmonico;
    v.Edad = EdadDirecciones;
    v.Puntos = DominiosArmonicos;
    v.Escala = EscalaOndas;
    // The option words and values live in the page's option table; one text
    // of its lines (a line per row) keeps the word and "key=" look-ups simple.
    for (int i = 1; i <= NumLineasParametros && i <= MaxLineasParametros; ++i) {
        if (TablaParametros[i].empty()) continue;
        v.Opciones += TablaParametros[i];
        v.Opciones += '\n';
    }
    return v;
}

TGanchosLibra& GanchosLibra() {
    static TGanchosLibra g;
    return g;
}

double TonoPorArmonico(int armonico) {
    switch (armonico) {
        case 2: return 40;
        case 3: return 130;
        case 4: return 10;
        case 5: return 180;
        case 6: return 100;
        case 7: return 50;
        case 8: return 350;
        case 9: return 240;
        default: return 60;
    }
}

void ColorDePlaneta(const std::string& codigo, double& tono, double& saturacion, double& valor) {
    tono = 60;
    saturacion = valor = 1.0;
    if (codigo == "e") tono = 50;
    else if (codigo == "j") tono = 180;
    else if (codigo == "l") {
        tono = 210;
        saturacion = 0.35;
    } else if (codigo == "s") valor = 0.85;
}

// ---- Resultant -------------------------------------------------------------------------

TResultanteLibra CalcularResultanteLibra(const std::vector<TPuntoAnillo>& puntos, const TValoresLibra& v) {
    TResultanteLibra r;
    double h = v.H;
    if (Tiene(v.Opciones, "fakearm")) h = LeerRealTrasClave(v.Opciones, "fakearm=", " ", 1);
    double c = 0, s = 0;
    for (const auto& p : puntos) {
        if (p.Codigo.empty() || v.Puntos.find(p.Codigo) == std::string::npos) continue;
        const double a = h * p.Longitud;
        c += std::cos(a * Rad);
        s += std::sin(a * Rad);
        r.Valores.push_back(NormalizarGrados(a));
    }
    const double escala = TextoAReal(v.Escala, 1.0);
    r.EscalaNula = escala == 0.0 || !std::isfinite(escala);
    r.Modulo = std::sqrt(c * c + s * s);
    r.Escala = escala;
    r.Amplitud = r.EscalaNula ? 0.0 : r.Modulo / escala;
    r.Fase = ArcoTangenteCompleta(s, c) / Rad;
    return r;
}

// ---- Balance -----------------------------------------------------------------------------

TVector3 NormalPlatoLibra(double amplitud, double fase) {
    const double phi = fase * Rad, beta = amplitud * 175.0 / 48.0 * Rad;
    const TVector3 u{float(std::sin(phi)), float(-std::cos(phi)), 0};
    return {float(std::sin(beta) * u.x), float(std::sin(beta) * u.y), float(std::cos(beta))};
}

std::string TextoBalanza(std::vector<double>& valores, double amplitud, double fase, const TVector3& d0,
                         const TVector3& x0, const TVector3& z0, double L, double n, double P, double F) {
    // Selection sort, as the coins are stacked in ascending order.
    for (std::size_t i = 0; i + 1 < valores.size(); ++i) {
        std::size_t m = i;
        for (std::size_t j = i + 1; j < valores.size(); ++j)
            if (valores[j] < valores[m]) m = j;
        std::swap(valores[i], valores[m]);
    }
    const double t = -fase * Rad;
    const TVector3 u = Mezcla(d0, x0, std::cos(t), -std::sin(t));
    const TVector3 w = Mezcla(d0, x0, std::sin(t), std::cos(t));
    const double beta = amplitud * 175.0 / 48.0 * Rad;
    const TVector3 u2 = Mezcla(u, z0, std::cos(beta), -std::sin(beta));
    const TVector3 z2 = Mezcla(u, z0, std::sin(beta), std::cos(beta));
    const TVector3 cero{};

    std::string s;
    auto plato = [&](double ini, double fin, double r0, double r1, double tono, double sat, double bri,
                     const char* marcas, int lados, int paso) {
        s += Tubo({z2, u2, w, cero, ini, fin, r0, r1, tono, sat, bri, marcas, lados, paso, 1, fase});
    };
    plato(-0.002, -0.002, 0.99 * P, 0.03 * P, 0, 0.125, 1, "ND", 360, 1);
    plato(-0.002, -0.002, F, P, 180, 0.25, 1, "ND", 360, 1);
    plato(0, 0, F, 0.05 * P + 0.95 * F, 0, 0.5, 1, "d3", 1080, 3);
    plato(0.001, 0.001, F, 0.12 * P + 0.88 * F, 0, 0.5, 1, "IrND", 1080, 15);
    plato(0.001, 0.001, F, 0.25 * P + 0.75 * F, 0, 0.5, 1, "IrND", 1080, 30);
    plato(0.001, 0.001, F, 0.75 * P + 0.25 * F, 0, 0.5, 1, "IrND", 720, 60);
    plato(0.001, 0.001, F, 0.95 * P, 0, 0.5, 1, "IrND", 720, 720);

    std::string marcasAguja = "IrND";
    int nivel = 0;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        nivel = (i == 0 || valores[i] >= valores[i - 1] + 5) ? 0 : nivel + 1;
        const double a = (valores[i] - fase) * Rad;
        const TVector3 c = Mezcla(u2, w, 0.9 * F * std::cos(a), 0.9 * F * std::sin(a));
        const double k = nivel;
        s += Tubo({z2, u2, w, c, (k - 0.975) * 0.05, (k + 0.025) * 0.05, 0.05 * F, 0.05 * P, 0, 0, 0.8, "", 24, 1, 1,
                   0});
        s += Tubo({z2, u2, w, c, (k + 0.025) * 0.05, (k + 0.025) * 0.05, 0.05 * P, 0.0025 * P, 0, 0, 0.8, "", 24, 1,
                   1, 0});
        marcasAguja.clear();
    }
    s += Tubo({z2, u2, w, cero, 0, L, n, 0.025 * n, 0, 0.25, 1, marcasAguja, 36, 1, 5, fase});

    auto marco = [&](const TVector3& o, double ini, double fin, double r0, double r1, double tono, double sat,
                     double bri, const char* marcas, int paso, double desfase) {
        s += Tubo({z0, d0, x0, o, ini, fin, r0, r1, tono, sat, bri, marcas, 360, paso, 1, desfase});
    };
    marco(cero, -0.002, -0.002, 1.025 * F, 1.05 * F, 120, 0.5, 1, "ND", 1, fase);
    marco(cero, -0.002, -0.05 * L, 1.025 * F, 1.025 * F, 120, 0, 1, "", 1, fase);
    marco(cero, -0.002, -0.05 * L, 1.05 * F, 1.05 * F, 120, 0.5, 1, "", 1, fase);
    const double g = 3.6 * Rad;
    for (int j = 1; j <= 7; ++j) {
        const double p0 = L * std::cos((j + 0.1) * g), p1 = L * std::cos(j * g);
        const double r0 = L * std::sin((j + 0.1) * g), r1 = L * std::sin(j * g);
        marco(cero, p0, p1, r0, r1, 120, 0.5, 1, "", 1, -0.5);
        marco({0, 0, 0.0025f}, p0, p1, r0, r1, 120, 1, 0.75, "Ir", 30, -0.5);
        marco({0, 0, 0.005f}, p0, p1 - std::fabs(p1 - p0), r0, r1 - std::fabs(r1 - r0), 0, 1, 1, "Ir", 360, -0.5);
    }
    return s;
}

void EscribirBalanza(const std::string& modo, const std::string& archivo, std::vector<double>& valores,
                     double amplitud, double fase, const TVector3& d0, const TVector3& x0, const TVector3& z0,
                     double aguja, double grosor, double plato, double marco) {
    EscribirTextoEscena(modo, archivo, TextoBalanza(valores, amplitud, fase, d0, x0, z0, aguja, grosor, plato, marco));
}

void EscribirBalanzaPtc(std::vector<double> valores, double amplitud, double fase) {
    EscribirBalanza("o", "surf.ptc", valores, amplitud, fase, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 2.25, 0.025, 0.75,
                    1.0);
}

void GenerarSuperficieLibra(double amplitud, double fase) {
    EscribirBalanzaPtc({}, amplitud, fase);
    AnotarClaveColores("surf.ptc", ClaveBalanzaLibra(amplitud, fase));
}

namespace {

std::string Numero(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return b;
}

// What the balance's parts stand for, shared by both balances.
std::string PartesBalanza(double amplitud) {
    return "; inclinación "_cp + Numero("%.1f", amplitud * 175.0 / 48.0) +
           "° (3.65° por unidad), que marca la aguja, normal del plato, en las bandas verdes del marco, una cada "
           "3.6°; rayas del plato cada 1, 5, 10 y 30°, de color según su ángulo"_cp;
}

// The amplitude as the run made it: the resultant's length, the scale it
// was divided by and what came out (the length alone is the concentration:
// n points on one longitude give n).
std::string TextoAmplitud(const TResultanteLibra& r) {
    const std::string modulo = "amplitud "_cp + Numero("%.2f", r.Modulo) + " (de " +
                               std::to_string(r.Valores.size()) + " posibles)";
    if (r.EscalaNula) return modulo + " con \"armescala\" 0: se toma 0";
    return modulo + " ÷ \"armescala\" "_cp + Numero("%g", r.Escala) + " = " + Numero("%.2f", r.Amplitud);
}

}  // namespace

std::string ClaveBalanzaLibra(double amplitud, double fase) {
    return "libra: balanza sin monedas, inclinada por la edad ("_cp + Numero("%.2f", amplitud) +
           ") hacia la fase W (" + Numero("%.1f", fase) + "°)"_cp + PartesBalanza(amplitud);
}

std::string ClaveBalanzaPesar(const TValoresLibra& v, const TResultanteLibra& r) {
    return "pesar: balanza de la resultante del armónico "_cp + Numero("%g", v.H) + " de los puntos " + v.Puntos +
           " (\"armpln\"), inclinada por su " + TextoAmplitud(r) + " hacia su fase (" +
           Numero("%.1f", r.Fase) + "°); una moneda por punto en su longitud armónica, apiladas a menos de 5°"_cp +
           PartesBalanza(r.Amplitud);
}

std::string ClaveAbanicoPesar(const TValoresLibra& v, const TResultanteLibra& r) {
    return "pesar: abanico de "_cp + std::to_string(12 * std::max(0LL, std::llround(v.W))) +
           " varillas; el amarillo llega, en cada varilla, a la altura de la onda resultante (" +
           TextoAmplitud(r) + ", fase " + Numero("%.1f", r.Fase) + "°"_cp +
           "), el resto es blanco (gris en la sombra)";
}

// ---- Fan -----------------------------------------------------------------------------------

namespace {

// x as FormatearReal("12.4", x) writes it (fixed, four decimals, blanks and
// trailing zeros dropped, one decimal kept), appended without temporaries:
// a large fan writes tens of millions of them.
void AnadirReal4(std::string& s, double x) {
    char b[64];
    int n = std::snprintf(b, sizeof b, "%.4f", x);
    if (n <= 0 || n >= int(sizeof b)) {
        s += FormatearReal("12.4", x);
        return;
    }
    if (std::memchr(b, '.', std::size_t(n))) {
        while (n > 0 && b[n - 1] == '0') --n;
        if (n > 0 && b[n - 1] == '.') b[n++] = '0';
    }
    s.append(b, std::size_t(n));
}

// Bands across a rib and cells along a band, as the options ask.
long long BandasAbanico(long long R, const std::string& o) {
    return (Tiene(o, "especen") ? R * 5 / 4 : R * 5 / 6) * (Tiene(o, "extrafine") ? 2 : 1);
}
long long CeldasAbanico(const std::string& o) { return Tiene(o, "extrafine") ? 10 : 5; }

// The text is handed over in pieces of about this size, each followed by a
// word with the progress window (a few milliseconds of work).
constexpr std::size_t TrozoAbanico = 1 << 18;

// The fan's ribs (12 a unit of W) and harmonic: W and H rounded, halves to
// the even neighbour, but a value of 0.5, the least of their range, gives one
// (rounded to 0 it left a fan of no rib, a file of its count line alone).
long long CostillasAbanico(double w) { return 12LL * (w >= 0.5 ? std::max(1, EnteroEnRango(w)) : 0); }
long long ArmonicoAbanico(double h) { return h >= 0.5 ? std::max(1LL, Round(h)) : 0; }

}  // namespace

double TriangulosAbanicos(double w, double h, const std::string& opciones) {
    const double R = double(CostillasAbanico(w)), hn = double(ArmonicoAbanico(h));
    if (R < 1 || hn < 1) return 0;
    // In reals: a typed W far past any bound must not wrap the count.
    const double bandas = std::floor(R * (Tiene(opciones, "especen") ? 5.0 / 4 : 5.0 / 6)) *
                          (Tiene(opciones, "extrafine") ? 2 : 1);
    return R * 2 * double(CeldasAbanico(opciones)) * bandas * (Tiene(opciones, "truearm") ? hn : 1.0);
}

void EscribirAbanico(const TAbanico& a, const std::string& opciones, std::string& salida,
                     const std::function<void(std::string&, long long)>& volcar) {
    const double tono0 = Tiene(opciones, "truecolor") ? TonoPorArmonico(a.Hn) : 60.0;
    const bool cenefa = Tiene(opciones, "cenefa");
    const std::string patron = cenefa ? a.Patron : std::string("  ");
    const bool friso = cenefa && patron != "  " && patron.size() >= 2;
    const int R = a.Costillas;
    const int B = int(BandasAbanico(R, opciones)), f = int(CeldasAbanico(opciones));
    salida += std::to_string(R * 2 * f * B) + "\r\n";
    const double h = a.N * 2 * M_PI * a.Sigma / R;
    const TVector3 abajo = Mezcla(a.Eje, a.Eje, -h / 2, 0), arriba = Mezcla(a.Eje, a.Eje, h / 2, 0);
    const double rho = a.J / a.Sigma;
    const double c0 = a.Sigma * (a.J - a.N) / a.J;
    const double fi = a.Fase * Rad;
    const int p0 = (unsigned char)(patron.size() > 0 ? patron[0] : ' ');
    const int p1 = (unsigned char)(patron.size() > 1 ? patron[1] : ' ');
    auto borde = [&](int i) {
        const double ang = double(i) / R * a.Alfa;
        return Mezcla(a.E2, a.E1, rho * std::cos(ang), rho * std::sin(ang));
    };
    auto linea = [&salida](const TVector3& p) {
        AnadirReal4(salida, p.x);
        salida += ' ';
        AnadirReal4(salida, p.y);
        salida += ' ';
        AnadirReal4(salida, p.z);
        salida += "\r\n";
    };
    long long hechos = 0;
    auto triangulo = [&](const char* color, const TVector3& p, const TVector3& q, const TVector3& r) {
        salida += "\r\n";
        salida += color;
        salida += "\r\n";
        salida += color;
        salida += "\r\n";
        linea(p);
        linea(q);
        linea(r);
        ++hechos;
    };
    bool invertido = false;
    for (int i = 0; i < R; ++i) {
        const TVector3& v1 = invertido ? arriba : abajo;
        const TVector3& v2 = invertido ? abajo : arriba;
        const TVector3 b1 = borde(i), b2 = borde(i + 1);
        // The point at edge parameter t (0 apex, 1 rim) and fraction u across the rib.
        auto punto = [&](double t, double u) {
            const TVector3 e1 = Mezcla(v1, b1, 1 - t, t), e2 = Mezcla(v2, b2, 1 - t, t);
            return Mezcla(e1, e2, 1 - u, u);
        };
        for (int b = 0; b < B; ++b) {
            const double ta = c0 + double(b) / B * (a.Sigma - c0), tb = c0 + double(b + 1) / B * (a.Sigma - c0);
            for (int q = 0; q < f; ++q) {
                const double t = (i + (q + 0.5) / f) * 2 * M_PI / R;
                double tono = tono0, sat = 1.0;
                if ((b + 0.5) / B > std::cos(t - fi) * a.Amplitud / a.Hn) sat = 0.0;
                const int d = B - 1 - b;
                if (friso && d <= 3) {
                    const double tg = t / Rad;
                    const double x = d <= 1 ? (p0 * 360.0 + tg) / p1 : tg;
                    const long long sector = Trunc(NormalizarGrados(x - 60) / 30);
                    tono = double(sector * 30 + 15);
                    sat = (d % 2 == 1 && sector % 2 != 0) ? 0.00125 : 1.0;
                }
                std::array<std::uint8_t, 4> c{};
                HsbACuaternaRgb(c, tono, sat, 1.0);
                char color[32];
                std::snprintf(color, sizeof color, "%4d%4d%4d%4d", c[0], c[1], c[2], 0);
                const double ua = double(q) / f, ub = double(q + 1) / f;
                const TVector3 q00 = punto(ta, ua), q01 = punto(ta, ub), q10 = punto(tb, ua), q11 = punto(tb, ub);
                triangulo(color, q00, q01, q11);
                triangulo(color, q00, q11, q10);
            }
            if (volcar && salida.size() >= TrozoAbanico) {
                volcar(salida, hechos);
                hechos = 0;
            }
        }
        invertido = !invertido;
    }
    if (volcar) volcar(salida, hechos);
}

void EscribirAbanico(std::string& salida, const TAbanico& a, const std::string& opciones) {
    EscribirAbanico(a, opciones, salida, nullptr);
}

std::string RehusoAbanico(const TValoresLibra& v) {
    const std::string& o = v.Opciones;
    // The largest W the options allow with one harmonic (what a fan costs, in
    // time and in bytes, is its triangles).
    const double maximo = double(TriangulosMaximosAbanico);
    long long wMaximo = 0;
    while (TriangulosAbanicos(double(wMaximo + 1), 1, o) <= maximo) ++wMaximo;
    // A W that rounds to no rib, or no number at all, is outside the range,
    // as is a harmonic that rounds below 1.
    if (!(v.W >= 0.5)) return MensajeRango("pesar", "ondaarm=", v.W, 0.5, double(wMaximo));
    if (!(v.H >= 0.5)) return MensajeRango("pesar", "armonico=", v.H, 0.5, double(ArmonicoMaximoAbanico));
    if (Round(v.H) > ArmonicoMaximoAbanico)
        return MensajeLimite("pesar", "armonico=", v.H, double(ArmonicoMaximoAbanico));
    if (TriangulosAbanicos(v.W, v.H, o) > maximo) {
        // Past the bound: the one typed too large is named, with the largest
        // value that the other one and the options allow.
        const double unAbanico = TriangulosAbanicos(v.W, 1, o);
        if (Tiene(o, "truearm") && unAbanico <= maximo)
            return MensajeLimite("pesar", "armonico=", v.H, std::floor(maximo / unAbanico));
        return MensajeLimite("pesar", "ondaarm=", v.W, double(wMaximo));
    }
    return "";
}

namespace {

// The fan streamed into `archivo` (not closed) under the progress window
// that the caller shows; "Cancelar" throws ErrorCancelado.
void EscribirAbanicosEn(EscritorArchivoSeguro& archivo, int n, double fase, double amplitud, const TValoresLibra& v) {
    const long long hn = ArmonicoAbanico(v.H);
    const long long R = CostillasAbanico(v.W);
    const std::string& o = v.Opciones;
    const bool truearm = Tiene(o, "truearm");
    const double total = TriangulosAbanicos(v.W, v.H, o);
    auto alfaDe = [](double grados) { return std::fabs(grados) * Rad <= 0.01 ? 0.01 : std::fabs(grados) * Rad; };
    TAbanico a;
    a.N = n;
    a.Hn = int(hn);
    a.Costillas = int(R);
    a.Fase = fase;
    a.Amplitud = amplitud;
    a.Eje = {0, 0, 1};
    const TVector3 x0{1, 0, 0}, d0{0, -1, 0};
    long long escritos = 0;
    const auto volcar = [&](std::string& trozo, long long triangulos) {
        archivo.Escribir(trozo);
        trozo.clear();
        escritos += triangulos;
        AvanzarProgreso(int(100.0 * double(escritos) / std::max(total, 1.0)));
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("pesar"));
    };
    std::string s;
    s.reserve(TrozoAbanico + 4096);
    if (!truearm) {
        a.Sigma = Tiene(o, "truesigma") ? 1.0 / double(hn) : 1.0;
        a.Alfa = alfaDe(v.Edad);
        a.J = n * 2 * M_PI * a.Sigma / a.Alfa;
        a.E1 = x0;
        a.E2 = d0;
        a.Patron = "  ";
        EscribirAbanico(a, o, s, volcar);
    } else {
        const double e = std::max(std::fabs(LeerRealTrasClave(o, "extrasigma=", " ", 1)), 0.001);
        for (long long c = 0; c < hn; ++c) {
            const double g = double(c) / double(hn) * e * 2 * M_PI;
            a.E1 = Mezcla(x0, d0, std::cos(g), std::sin(g));
            a.E2 = Mezcla(d0, x0, std::cos(g), -std::sin(g));
            a.Sigma = e / double(hn);
            a.Alfa = alfaDe(v.Edad * e);
            a.J = n * 2 * M_PI * a.Sigma / (e * a.Alfa);
            a.Patron = std::string(1, char(hn - c - 1)) + std::string(1, char(hn));
            EscribirAbanico(a, o, s, volcar);
        }
    }
}

const char* const SinPuntosAbanico = "ningún punto toma parte en el abanico"_cp;

// The progress window for as long as it lives.
struct TVentanaProgreso {
    explicit TVentanaProgreso(const std::string& titulo) { MostrarProgreso(titulo); }
    ~TVentanaProgreso() { OcultarProgreso(); }
};

std::string TituloProgresoAbanico(const TValoresLibra& v) {
    return "pesar: escribiendo paipai.ptc ("_cp + std::to_string((long long)TriangulosAbanicos(v.W, v.H, v.Opciones)) +
           " triángulos) ..."_cp;
}

}  // namespace

std::string EscribirAbanicosLibra(int n, double fase, double amplitud, const TValoresLibra& v) {
    const std::string cabeza = "No se escribe paipai.ptc: "_cp;
    const std::string rehuso = RehusoAbanico(v);
    if (!rehuso.empty()) return cabeza + rehuso;
    if (n <= 0) return cabeza + SinPuntosAbanico;
    // Streamed into a temporary that replaces the old file only when the fan
    // is whole: a cancel or a failure leaves the old "paipai.ptc" as it was.
    EscritorArchivoSeguro archivo(CarpetaTrabajo() / "paipai.ptc");
    const TVentanaProgreso progreso(TituloProgresoAbanico(v));
    EscribirAbanicosEn(archivo, n, fase, amplitud, v);
    // Flushing a large file to the disk can take a second: the progress
    // window is still asked meanwhile, and a press then keeps the old file.
    if (!CerrarEscuchando([&archivo] { return archivo.Preparar(); }))
        throw std::runtime_error("No se puede escribir paipai.ptc en la carpeta de trabajo");
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("pesar"));
    if (!archivo.Cerrar()) throw std::runtime_error("No se puede escribir paipai.ptc en la carpeta de trabajo");
    return "";
}

// ---- The element -------------------------------------------------------------------------

std::vector<std::string> GenerarSuperficiesLibra(const TEntradaLibra& entrada, const TValoresLibra& v) {
    const TGanchosLibra& g = GanchosLibra();
    const struct {
        const char* Palabra;
        const std::function<void(const TEntradaLibra&, const TValoresLibra&)>& Herramienta;
    } rutas[] = {{"CrossFire", g.FourierCruzado}, {"magneticos", g.FourierMagnetico}, {"vaivenes", g.Vaivenes}};
    for (const auto& r : rutas) {
        if (!Tiene(v.Opciones, r.Palabra)) continue;
        if (!r.Herramienta) throw std::runtime_error(std::string(r.Palabra) + ": no disponible todavía"_cp);
        r.Herramienta(entrada, v);
        return {};
    }
    // Every value typed is checked before any file is touched: a refused run
    // writes neither file, and the page is refused as for any value past its
    // limit (the page shown before stays).
    const std::string rehuso = RehusoAbanico(v);
    if (!rehuso.empty()) throw ErrorLimite("No se escriben surf.ptc ni paipai.ptc: "_cp + rehuso);
    std::vector<std::string> notas;
    const TResultanteLibra res = CalcularResultanteLibra(entrada.Puntos, v);
    if (res.EscalaNula)
        notas.push_back("La escala armónica es 0: la balanza se escribe sin inclinar"_cp);
    const int n = int(res.Valores.size());
    // Both files go into temporaries that are made whole and only then put in
    // place of the old ones: a cancel or a failure at any moment before that
    // leaves both old files as they were.
    std::vector<double> valores = res.Valores;
    EscritorArchivoSeguro balanza(CarpetaTrabajo() / "surf.ptc");
    balanza.Escribir(TextoBalanza(valores, res.Amplitud, res.Fase, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 2.25, 0.025,
                                  0.75, 1.0));
    std::optional<EscritorArchivoSeguro> abanico;
    std::optional<TVentanaProgreso> progreso;
    if (n > 0) {
        abanico.emplace(CarpetaTrabajo() / "paipai.ptc");
        progreso.emplace(TituloProgresoAbanico(v));
        EscribirAbanicosEn(*abanico, n, res.Fase, res.Amplitud, v);
    } else {
        notas.push_back(std::string("No se escribe paipai.ptc: ") + SinPuntosAbanico);
    }
    const auto preparar = [&] { return balanza.Preparar() && (!abanico || abanico->Preparar()); };
    // Flushing a large fan to the disk can take a second: the progress window
    // is still asked meanwhile, and a press then keeps the old files.
    if (!(abanico ? CerrarEscuchando(preparar) : preparar()))
        throw std::runtime_error("No se pueden escribir surf.ptc y paipai.ptc en la carpeta de trabajo");
    if (abanico && ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("pesar"));
    if (!balanza.Cerrar()) throw std::runtime_error("No se puede escribir surf.ptc en la carpeta de trabajo");
    AnotarClaveColores("surf.ptc", ClaveBalanzaPesar(v, res));
    if (abanico) {
        if (!abanico->Cerrar()) throw std::runtime_error("No se puede escribir paipai.ptc en la carpeta de trabajo");
        AnotarClaveColores("paipai.ptc", ClaveAbanicoPesar(v, res));
    }
    for (const auto& nota : notas) std::clog << nota << '\n';
    return notas;
}
