/*
 * Builds the start-up data of the scenes: an icosahedron written out as three text files, and a
 * ring of 36 equal charges whose rotation rate is found by a numeric search and saved with the
 * resulting orbits. The text builders only format what the geometry and search functions return,
 * and one helper writes to the work folder and throws on failure. The start-up routine runs both
 * jobs, turning exceptions into a shared list of notes, log lines and messages. A separate
 * function completes a perpendicular frame around a given vector.
 */
#include "scenes3d/raytracer/poliedros.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/servicios.h"

namespace {

constexpr double LatitudAnillo = 26.5650512;  // arctan(1/2) in degrees

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

std::string Terna(const TVector3& v, const char* f) {
    return Formato(f, v.x) + Formato(f, v.y) + Formato(f, v.z);
}

void Escribir(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / nombre, texto))
        throw std::runtime_error("No se puede escribir " + nombre + " en la carpeta de trabajo");
}

std::vector<std::string>& Notas() {
    // Built on first use and shared by the start-up routine and the two functions that read and
    // clear it.
    static std::vector<std::string> notas;
    return notas;
}

void Unitario(TVector3& v) {
    // A zero vector is left as it is, which VectoresTransversales relies on to detect a failed
    // product.
    const double l = LongitudVector(v);
    if (l > 0) EscalarVector(v, 1.0 / l);
}

}  // namespace

// Vertices are numbered from 1: 1 is the top pole, 2..6 the upper ring, 7..11 the lower ring
// turned by 36 degrees, 12 the bottom pole. Edges and faces hold these numbers, so users subtract
// 1 to index Vertices.
TIcosaedro ConstruirIcosaedro(double radio) {
    TIcosaedro ico;
    ico.Vertices.resize(12);
    EsfericasACartesianas(ico.Vertices[0], 0, 90, radio);
    for (int k = 2; k <= 6; ++k) EsfericasACartesianas(ico.Vertices[k - 1], 72.0 * (k - 2), LatitudAnillo, radio);
    for (int k = 7; k <= 11; ++k)
        EsfericasACartesianas(ico.Vertices[k - 1], 72.0 * (k - 7) + 36, -LatitudAnillo, radio);
    EsfericasACartesianas(ico.Vertices[11], 0, -90, radio);

    auto& a = ico.Aristas;
    for (int k = 2; k <= 6; ++k) a.push_back({1, k});
    for (int k = 2; k <= 5; ++k) a.push_back({k, k + 1});
    a.push_back({6, 2});
    for (int k = 7; k <= 10; ++k) a.push_back({k, k + 1});
    a.push_back({11, 7});
    // Each upper vertex joins the two lower ones 36 degrees to either side, k + 5 and k + 4; for
    // vertex 2 the second wraps round to 11.
    for (int k = 2; k <= 6; ++k) a.push_back({k, k + 5});
    for (int k = 3; k <= 6; ++k) a.push_back({k, k + 4});
    a.push_back({11, 2});
    for (int k = 11; k >= 7; --k) a.push_back({12, k});

    auto& c = ico.Caras;
    // The remainder closes the ring: m = 2 gives 3, m = 6 gives 2.
    for (int m = 2; m <= 6; ++m) c.push_back({1, m, ((m - 1) % 5) + 2});
    // The ring vertices come in the opposite order to the top cap, so that all 20 faces turn the
    // same way seen from outside.
    for (int e = 7; e <= 11; ++e) c.push_back({12, ((e - 6) % 5) + 7, e});
    for (int f = 2; f <= 6; ++f) c.push_back({f, f + 5, ((f - 1) % 5) + 2});
    for (int g = 7; g <= 11; ++g) {
        const int h = (g - 6) % 5;
        c.push_back({g, h + 7, h + 2});
    }
    return ico;
}

std::string TextoDropsCor(const TIcosaedro& ico) {
    char b[80];
    std::snprintf(b, sizeof b, "%6d\r\n", int(ico.Vertices.size()));
    std::string s = b;
    for (const auto& v : ico.Vertices) s += Terna(v, "%12.7f") + "\r\n";
    std::snprintf(b, sizeof b, "%6d\r\n", int(ico.Caras.size()));
    s += b;
    for (const auto& f : ico.Caras) {
        std::snprintf(b, sizeof b, "%6d%6d%6d%9.4f%9.4f\r\n", f[0], f[1], f[2], 0.0, 0.0);
        s += b;
    }
    return s;
}

// Writes the 12 vertices and then the 30 edge midpoints. The midpoints are pushed out to length 1,
// so they share the vertices' sphere when the radius is 1, as at start-up.
std::string TextoBuckyCor(const TIcosaedro& ico) {
    std::string s;
    for (const auto& v : ico.Vertices) s += Terna(v, "%11.7f") + "\r\n";
    for (const auto& e : ico.Aristas) {
        TVector3 m;
        CombinarVectores(ico.Vertices[e[0] - 1], ico.Vertices[e[1] - 1], m, 0.5, 0.5);
        Unitario(m);
        s += Terna(m, "%11.7f") + "\r\n";
    }
    return s;
}

// Each face repeats its own three corners after its header, so no vertex numbers are needed.
std::string TextoBuckyPtc(const TIcosaedro& ico) {
    std::string s;
    for (const auto& f : ico.Caras) {
        s += "12313\r\n255 255 255 0\r\n255 128 128 0\r\n";
        for (int k : f) s += Terna(ico.Vertices[k - 1], "%11.7f") + "\r\n";
    }
    return s;
}

void GenerarPoliedrosInicio(double radio) {
    const TIcosaedro ico = ConstruirIcosaedro(radio);
    Escribir("drops.cor", TextoDropsCor(ico));
    Escribir("bucky.cor", TextoBuckyCor(ico));
    Escribir("bucky.ptc", TextoBuckyPtc(ico));
}

namespace {
constexpr int CargasAnillo = 36;
constexpr double CargaAnillo = 0.5, RadioAnillo = 1.5, DistanciaMinima = 0.01;
}  // namespace

// A term growing with the squared rotation rate and radius is added to the pull of the other 35
// charges. The distance floor of 0.01 limits one charge to 0.5 / 0.01 = 50, so the sum stays
// finite on top of a charge.
double PotencialAnillo(double x, double y, double w) {
    double u = w * w * (x * x + y * y) / 2;
    // The charge at angle 0 (c = n) is the one being tested: left out.
    for (int c = 1; c < CargasAnillo; ++c) {
        const double t = 2 * M_PI * c / CargasAnillo;
        const double d = std::hypot(x - RadioAnillo * std::cos(t), y - RadioAnillo * std::sin(t));
        u += CargaAnillo / std::max(d, DistanciaMinima);
    }
    return u;
}

// Tries 101 rates from 1.75 to 1.80 in steps of 0.0005 and keeps the one where the potential is
// flattest at the ring, judged by one-sided differences outward and inward.
TAnilloHexet CalcularAnilloHexet() {
    TAnilloHexet r;
    const double px = RadioAnillo, py = 0, h = 0.0001;
    double mejor = 1e35;
    char b[200];
    for (int i = 0; i <= 100; ++i) {
        const double w = 1.75 + (1.8 - 1.75) * i / 100;
        const double u = PotencialAnillo(px, py, w);
        const double g1 = (PotencialAnillo(px + h, py, w) - u) / h;
        const double g2 = (PotencialAnillo(px - h, py, w) - u) / h;
        std::snprintf(b, sizeof b, "%12.6f%12.6f%12.6f\r\n", w, g1, g2);
        r.Tabla += b;
        // The strict comparison keeps the lower rate when two score the same.
        if (std::fabs(g1) + std::fabs(g2) < mejor) {
            mejor = std::fabs(g1) + std::fabs(g2);
            r.MejorRitmo = w;
        }
    }
    const double w = r.MejorRitmo;
    for (int c = 1; c <= CargasAnillo; ++c) {
        const double t = 2 * M_PI * c / CargasAnillo;
        // One row a charge, every 10 degrees up to 360: charge, position, velocity and angle. The
        // velocity is a quarter turn ahead of the position with size w x radius, which is circular
        // motion at the chosen rate.
        std::snprintf(b, sizeof b, "%9.4f  %18.14f%18.14f%18.14f  %18.14f%18.14f%18.14f  %9.4f\r\n", CargaAnillo,
                      RadioAnillo * std::cos(t), RadioAnillo * std::sin(t), 0.0,
                      w * RadioAnillo * std::cos(t + M_PI / 2), w * RadioAnillo * std::sin(t + M_PI / 2), 0.0,
                      360.0 * c / CargasAnillo);
        r.Orbitas += b;
    }
    return r;
}

double GenerarAnilloHexet() {
    const TAnilloHexet r = CalcularAnilloHexet();
    Escribir("HEXET.zil", r.Tabla);
    Escribir("HEXET.ORR", r.Orbitas);
    return r.MejorRitmo;
}

// Replaces W with a unit vector perpendicular to V and sets U perpendicular to both, so the
// caller's W is lost. V = (0,0,1) and W = (1,0,0) give W = (0,1,0) and U = (-1,0,0). After
// Unitario the squared length is about 1 or exactly 0, so 0.5 tells them apart.
void VectoresTransversales(TTransversales& t) {
    TVector3 n;
    ProductoVectorial(t.V, t.W, n);
    Unitario(n);
    // A W along V (or zero) gives no perpendicular: try random ones. A zero V never
    // gives one, so the tries are bounded and n stays whatever was found last.
    for (int intento = 0; ProductoEscalar(n, n) <= 0.5 && intento < 1000; ++intento) {
        AsignarVector(t.W, Random(), Random(), Random());
        ProductoVectorial(t.V, t.W, n);
        Unitario(n);
    }
    ProductoVectorial(t.V, n, t.U);
    Unitario(t.U);
    t.W = n;
    t.Cuenta = 0;
}

// Returns false when either job failed. Notes are appended without clearing earlier ones, so a
// second run adds to the list.
bool PoliedrosDeArranque() {
    bool bien = true;
    // The two jobs are independent: a failure of one leaves the other to run.
    auto paso = [&](const char* nombre, void (*trabajo)()) {
        try {
            trabajo();
        } catch (const std::exception& e) {
            bien = false;
            Notas().push_back(std::string(nombre) + ": " + e.what());
            std::clog << Notas().back() << '\n';
            Plataforma().Mensaje("Error al preparar los archivos de inicio (" + Notas().back() + ")",
                                 TipoMensaje::Error, mbOK);
        }
    };
    // Lambdas without captures convert to the plain function pointer that paso takes.
    paso("Poliedros de inicio", [] { GenerarPoliedrosInicio(1.0); });
    paso("Anillo de cargas", [] { GenerarAnilloHexet(); });
    return bien;
}

// Gives a reference to the live list, so its contents change with later failures or a clear.
const std::vector<std::string>& NotasArranqueEscenas() { return Notas(); }
void BorrarNotasArranqueEscenas() { Notas().clear(); }
