/*
 * Builds nets of triangles for a sphere, by splitting the faces of an icosahedron, and for a
 * torus, by stepping round its ring and tube. Each generator hands cells to EscribirCeldaPanal,
 * which turns one into flat or honeycomb triangles, and these end in EscribirTrianguloRed. A
 * TEscritorRed goes through all of them with the settings, the text and the count, so the same
 * path can fill a string, stream to "ikos.ptc" or just count. The building functions read the
 * settings from the program's options, while the text functions take them as an argument.
 */
#include "scenes3d/models/constructoresred.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/raytracer/poliedros.h"
#include "scenes3d/vectordoble.h"

namespace {

constexpr double Pi = std::numbers::pi;

// The ring radius of the last torus ConstruirRedToro was asked for, or 0.75 before the first;
// RadioAnilloRed gives it out.
double& RadioAnilloGuardado() {
    static double rg = 0.75;
    return rg;
}

using namespace vector_doble;

TVector3 Suma(const TVector3& a, const TVector3& n, double s) { return S(D(a) + s * D(n)); }

// The middle of a chord lies inside the sphere; Unit brings it back to the surface, which is what
// rounds the net at each split.
TVector3 MedioUnitario(const TVector3& a, const TVector3& b) {
    return S(Unit(0.5 * (D(a) + D(b))));
}

// Each number is right-aligned in four columns: {255, 0, 10} gives " 255   0  10 0". The buffer
// holds three ints of any size.
std::string Canales(const std::array<int, 3>& c) {
    char b[48];
    std::snprintf(b, sizeof b, "%4d%4d%4d 0", c[0], c[1], c[2]);
    return b;
}

// The fourth number of the line is the length of the edge from p to `siguiente`.
std::string LineaVertice(const TVector3& p, const TVector3& siguiente) {
    const double l = Lon(D(siguiente) - D(p));
    return FormatearReal("14.7", p.x) + " " + FormatearReal("14.7", p.y) + " " + FormatearReal("14.7", p.z) + " " +
           FormatearReal("14.7", l) + "\r\n";
}

// Splits depth first; `resto` more splits to go.
void Dividir(const TTrianguloConstructor& t, int resto, TEscritorRed& e) {
    // Each split makes four triangles, so a face with `resto` splits to go ends as 4^resto cells;
    // 2 gives 16.
    if (resto <= 0) {
        EscribirCeldaPanal(t, e);
        return;
    }
    const TVector3 &a = t.V[0], &b = t.V[1], &c = t.V[2];
    const TVector3 ab = MedioUnitario(a, b), bc = MedioUnitario(b, c), ca = MedioUnitario(c, a);
    // The child starts as a copy, so it inherits the values not set here. The points lie on the
    // unit sphere, where a point is its own normal, hence N = V.
    auto hijo = [&](const TVector3& p, const TVector3& q, const TVector3& r, bool blanco, bool alterno) {
        TTrianguloConstructor h = t;
        h.V = {p, q, r};
        h.N = h.V;
        h.Blanco = blanco;
        h.Alterno = alterno;
        Dividir(h, resto - 1, e);
    };
    // The corner triangles touch just the middle one within a split. Flipping Alterno in them and
    // not in the middle one gives neighbours opposite values, which the alternating walls of
    // EscribirCeldaPanal need. All four keep the turning order of a, b, c.
    hijo(a, ab, ca, t.Blanco, !t.Alterno);
    hijo(b, bc, ab, t.Blanco, !t.Alterno);
    hijo(c, ca, bc, t.Blanco, !t.Alterno);
    hijo(ab, bc, ca, true, t.Alterno);
}

}  // namespace

// The options are read again at each call. Without "torsion=" the value is 3, which GenerarRedToro
// handles in its default branch.
TAjustesConstructorRed AjustesConstructorDeOpciones() {
    TAjustesConstructorRed a;
    a.Panal = LeerParametroEntero("panal=", 0);
    a.Interior = BuscarParametro("inner=si");
    a.Exterior = BuscarParametro("outer=si");
    a.LaMitad = BuscarParametro("la_mitad=si");
    a.Torsion = LeerParametroEntero("torsion=", 3);
    a.Fraccion = LeerParametroReal("fraccion=", 1.0);
    a.RadioAnillo = LeerParametroReal("RG=", 0.75);
    a.RadioTubo = LeerParametroReal("rp=", 0.25);
    return a;
}

void EscribirTrianguloRed(bool blanco, const TVector3& c1, const TVector3& c2, const TVector3& c3,
                          TEscritorRed& e) {
    // Comes before the counting, so counts and written nets agree. A triangle goes when all three
    // corners are at or below z = 0; one that crosses the plane stays whole.
    if (e.A.LaMitad && c1.z <= 0 && c2.z <= 0 && c3.z <= 0) return;
    if (e.SoloContar) {
        ++e.Escritos;
        return;
    }
    // With an output file the text is handed over each time it reaches 1 MiB; without one it keeps
    // growing until the caller takes it.
    if (e.Salida && e.Texto.size() >= (1u << 20)) {
        e.Salida->Escribir(e.Texto);
        e.Texto.clear();
    }
    // Every 4096 triangles written (a few hundredths of a second) the progress
    // window of "slast" hears its clicks; a cancelled build leaves the old "ikos.ptc".
    if (e.Salida && e.Escritos % 4096 == 4095) {
        // Escritos rises at the end of the function, so this runs just before triangle 4096, 8192
        // and so on is written.
        AvanzarProgreso(0);
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("slast"));
    }
    e.Texto += "\r\n";
    e.Texto += (blanco ? std::string("255 255 255 0") : Canales(e.Frente)) + "\r\n";
    e.Texto += Canales(e.Dorso) + "\r\n";
    // The corners go out as c3, c2, c1, the reverse of the arguments, so swapping them would turn
    // the face round. Each line carries the length to the corner on the line before, and the first
    // one to the last, so each edge appears once.
    e.Texto += LineaVertice(c3, c1);
    e.Texto += LineaVertice(c2, c3);
    e.Texto += LineaVertice(c1, c2);
    ++e.Escritos;
}

// Panal 0 or less writes the plain triangle. Otherwise `v` is the inner triangle and `o` the outer
// one, b + c further along the normals, and the value of Panal decides what joins them. Above 7
// nothing does, and just the inner and outer faces asked for are written.
void EscribirCeldaPanal(const TTrianguloConstructor& t, TEscritorRed& e) {
    const int p = e.A.Panal;
    const bool w = t.Blanco;
    const auto& v = t.V;
    if (p <= 0) {
        EscribirTrianguloRed(w, v[0], v[1], v[2], e);
        return;
    }
    const double b = (p == 2 || p == 3) ? 0.0 : t.B, c = t.C;
    std::array<TVector3, 3> o;
    for (int k = 0; k < 3; ++k) o[k] = Suma(v[k], t.N[k], b + c);
    if (e.A.Interior) EscribirTrianguloRed(w, v[0], v[1], v[2], e);
    if (e.A.Exterior) EscribirTrianguloRed(w, o[0], o[1], o[2], e);
    if (p == 1) {
        V3 z;
        // Weighing v by b and o by c gives a point c above v and b below o. `zc` is the centre of
        // the three such points, and the two fans below are pyramids, one on each face, that meet
        // there.
        for (int k = 0; k < 3; ++k) z = z + (1.0 / (b + c)) * (b * D(v[k]) + c * D(o[k]));
        const TVector3 zc = S((1.0 / 3.0) * z);
        for (int k = 0; k < 3; ++k) EscribirTrianguloRed(w, v[k], v[(k + 1) % 3], zc, e);
        for (int k = 0; k < 3; ++k) EscribirTrianguloRed(w, o[k], o[(k + 1) % 3], zc, e);
    } else if (p == 2 || (p == 3 && t.Alterno)) {
        for (int k = 0; k < 3; ++k) EscribirTrianguloRed(w, v[k], v[(k + 1) % 3], o[k], e);
    } else if (p == 3) {
        for (int k = 0; k < 3; ++k) EscribirTrianguloRed(w, o[k], o[(k + 1) % 3], v[k], e);
    } else if (p >= 4 && p <= 7) {
        // Each ek is the middle of a side at the same level, c above the inner edge. With 4 there
        // are just side triangles, with 5 those and the middle triangle, with 6 the middle
        // triangle alone, and with 7 the middle triangle in all cells and sides in those with
        // Alterno.
        std::array<TVector3, 3> ek;
        for (int k = 0; k < 3; ++k) {
            const int k1 = (k + 1) % 3;
            const V3 m = 0.5 * (D(v[k]) + D(v[k1])), m2 = 0.5 * (D(o[k]) + D(o[k1]));
            ek[k] = S((1.0 / (b + c)) * (b * m + c * m2));
            const bool lado = p == 4 || p == 5 || (p == 7 && t.Alterno);
            if (!lado) continue;
            // Cells with Alterno build their sides from the inner edge and the others from the
            // outer edge, both reaching for the middle level.
            if (t.Alterno)
                EscribirTrianguloRed(w, v[k], v[k1], ek[k], e);
            else
                EscribirTrianguloRed(w, o[k], o[k1], ek[k], e);
        }
        if (p >= 5) EscribirTrianguloRed(w, ek[0], ek[1], ek[2], e);
    }
}

// The test is written as "not within" so that NaN, for which every comparison fails, is refused
// too. The exception names the file and the line.
void ComprobarCoordenadasRed(double x, double y, double z, const std::string& nombre, int linea) {
    for (const double c : {x, y, z})
        if (!(std::fabs(c) <= LimiteCoordenadaRed)) {
            char b[96];
            std::snprintf(b, sizeof b, ": coordenada %g fuera de -%g..%g", c, LimiteCoordenadaRed, LimiteCoordenadaRed);
            throw std::runtime_error(nombre + ", línea "_cp + std::to_string(linea) + b +
                                     " (una red tiene el tamaño de la unidad)"_cp);
        }
}

// Returns the message for the first radius out of range, or an empty text when both fit. NaN
// passes neither comparison, so it is asked for by name. Negative radii are accepted down to the
// opposite limit.
std::string LimiteRadiosToro(const TAjustesConstructorRed& a) {
    for (const auto& [opcion, valor] : {std::pair{"RG=", a.RadioAnillo}, std::pair{"rp=", a.RadioTubo}}) {
        if (std::isnan(valor) || valor > LimiteRadioToro) return MensajeLimite("slast", opcion, valor, LimiteRadioToro);
        if (valor < -LimiteRadioToro) return MensajeMinimo("slast", opcion, valor, -LimiteRadioToro);
    }
    return {};
}

// Stops at 20 faces, at the end of the text or at the first thing that is not a number, and
// returns the complete faces read so far; the caller has to check how many there are. A coordinate
// out of range throws instead.
std::vector<std::array<TVector3, 3>> LeerCarasBucky(std::string_view texto, const std::string& nombre,
                                                    int* lineaFinal) {
    std::vector<std::array<TVector3, 3>> caras;
    LectorTextoEscena l(texto, nombre);
    // Its destructor stores the line reached on every way out, the exception included. It must be
    // declared after `l`, so that it is destroyed while the reader still exists.
    struct Anotar {
        const LectorTextoEscena& l;
        int* linea;
        ~Anotar() {
            if (linea) *linea = l.Linea();
        }
    } anotar{l, lineaFinal};
    while (caras.size() < 20 && !l.Fin()) {
        // Three lines stand before the vertices of each face.
        for (int k = 0; k < 3; ++k) l.SaltarLinea();
        std::array<TVector3, 3> cara;
        for (auto& v : cara) {
            double x = 0, y = 0, z = 0;
            if (!l.Real(x) || !l.Real(y) || !l.Real(z)) return caras;
            ComprobarCoordenadasRed(x, y, z, nombre, l.Linea());
            v = {float(x), float(y), float(z)};
            // Drops what follows the three coordinates on the line, such as the edge length
            // LineaVertice writes.
            l.SaltarLinea();
        }
        caras.push_back(cara);
    }
    return caras;
}

namespace {

void GenerarRedIcosaedrica(int nivel, const std::vector<std::array<TVector3, 3>>& caras, TEscritorRed& e) {
    nivel = std::clamp(nivel, 1, 5);
    const TAjustesConstructorRed& a = e.A;
    // 5, 10, 20, 40 or 80 for levels 1 to 5, and `s` is the chord of a circle of radius 1 cut into
    // that many parts: 0.618 at level 2.
    const double u = 5.0 * std::pow(2.0, nivel - 1);
    double s = 2 * std::sin(Pi / u), b = 0, c = 0;
    if (a.Panal == 2) {
        b = c = s / 2;
    } else {
        const double k = 2 / std::sqrt(3.0);
        // At level 1 `s` is 2 sin 36° = 1.176, and the root below would be of a negative number.
        // With 0.95, d is 0.312 and k * s / 2 is 0.549, so the next test shrinks `s` again to make
        // c = 0.95 d. That keeps the divisor d - c above zero.
        if (s >= 1) s = 0.95;
        const double d = std::sqrt(1 - s * s);
        if (k * s / 2 >= d) s = 1.9 * d / k;
        c = k * s / 2;
        b = (k / 2) * s * (d + c) / (d - c);
    }
    for (const auto& cara : caras) {
        TTrianguloConstructor t;
        t.V = cara;
        t.N = cara;
        t.B = b;
        t.C = c;
        Dividir(t, nivel - 1, e);
    }
}

void GenerarRedToro(int nivel, TEscritorRed& e) {
    nivel = std::clamp(nivel, 1, 25);
    const TAjustesConstructorRed& a = e.A;
    const double rg = a.RadioAnillo, rp = a.RadioTubo, fr = a.Fraccion;
    // Sides round the tube. Level 2 gives 8, and with a whole ring, radius 0.75 and tube 0.25, m
    // is 8 * 0.75 / 0.25 = 24 steps, or 8 * 24 * 2 = 384 cells.
    const int n = 4 * nivel;
    // A tube radius of 0 (or a ring of no length) leaves no ring steps; a
    // count beyond what a net can hold is cut rather than allowed to run away.
    const double pasos = rp != 0 ? double(n) * fr * rg / rp : 0.0;
    // Infinity and NaN are replaced before rounding, as they have no integer value. A negative
    // count becomes 0, and then the loop that divides by m does not run.
    const int m = int(std::clamp<long long>(Round(std::isfinite(pasos) ? pasos : 0.0), 0, 10000));
    const double bc = 2 * std::sin(Pi / n);
    // `nn` goes from the centre of the tube to the point and is not a unit vector: its length is
    // the tube radius. The height of a honeycomb cell therefore shrinks and grows with the tube.
    auto punto = [&](double th, double ph, TVector3& p, TVector3& nn) {
        const V3 q{(rg + rp * std::cos(th)) * std::cos(ph), (rg + rp * std::cos(th)) * std::sin(ph), rp * std::sin(th)};
        p = S(q);
        nn = S(q - V3{rg * std::cos(ph), rg * std::sin(ph), 0});
    };
    for (int q = 1; q <= m; ++q) {
        const double f1 = 2 * Pi * fr * (q - 1) / m, f2 = 2 * Pi * fr * q / m;
        double t1 = 0, t2 = 0;
        // t1 and t2 turn the start and the end of a ring step, in units of one tube side. In each
        // case the t2 of one step equals the t1 of the next, so that their edges meet: with 1,
        // step 1 goes from 0.5 to 0 and step 2 from 0 to 0.5.
        switch (a.Torsion) {
            case 0: break;
            case 1: t1 = (q % 2) / 2.0, t2 = ((q + 1) % 2) / 2.0; break;
            case 2: t1 = q / 2.0, t2 = (q + 1) / 2.0; break;
            default: t1 = -q / 2.0, t2 = -(q + 1) / 2.0; break;
        }
        for (int o = 1; o <= n; ++o) {
            const double h1 = (t1 + o - 1) * 2 * Pi / n, h2 = (t1 + o) * 2 * Pi / n;
            const double h3 = (t2 + o - 1) * 2 * Pi / n, h4 = (t2 + o) * 2 * Pi / n;
            TVector3 p1, p2, p3, p4, n1, n2, n3, n4;
            punto(h1, f1, p1, n1);
            punto(h2, f1, p2, n2);
            punto(h3, f2, p3, n3);
            punto(h4, f2, p4, n4);
            TTrianguloConstructor t;
            t.B = t.C = bc;
            t.Blanco = true;
            // The four-sided piece is cut along p1-p4, and both halves list their corners in the
            // same turning sense.
            t.V = {p1, p2, p4};
            t.N = {n1, n2, n4};
            EscribirCeldaPanal(t, e);
            t.V = {p4, p3, p1};
            t.N = {n4, n3, n1};
            EscribirCeldaPanal(t, e);
        }
    }
}

// The faces of the sphere: "bucky.ptc", or the start-up's icosahedron when
// that file is missing or holds fewer than 20 faces. A file that is there
// but refused is said (`avisar`), naming its line, before the icosahedron
// takes its place: a sphere the user did not ask for is never drawn unsaid.
std::vector<std::array<TVector3, 3>> CarasDeLaEsfera(bool avisar) {
    std::vector<std::array<TVector3, 3>> caras;
    std::string texto, motivo;
    // A file that cannot be read leaves `motivo` empty, so the icosahedron takes over without a
    // message.
    if (LeerArchivo(BuscarArchivo(CarpetaTrabajo(), "bucky.ptc"), texto)) {
        int linea = 0;
        try {
            caras = LeerCarasBucky(texto, "bucky.ptc", &linea);
        } catch (const std::exception& e) {
            caras.clear();
            motivo = e.what();
        }
        // With 12 faces read, the message names face 13 and says the file gives 12 of 20.
        if (motivo.empty() && caras.size() < 20) {
            // Named first: clang 14 crashes on these literals inside a sum.
            const std::string cabeza = "bucky.ptc, línea "_cp;
            const std::string sinNumeros = " no tiene tres números en cada vértice (el archivo da "_cp;
            motivo = cabeza + std::to_string(linea) + ": la cara " + std::to_string(caras.size() + 1) + sinNumeros +
                     std::to_string(caras.size()) + " de las 20 caras)";
        }
    }
    if (caras.size() < 20) {
        if (avisar && !motivo.empty()) {
            const std::string cola = "; se usa el icosaedro de inicio."_cp;
            Plataforma().Mensaje(motivo + cola, TipoMensaje::Aviso, mbOK);
        }
        // The start-up writes this very icosahedron; a damaged copy of it
        // must not leave a sphere with holes.
        const TIcosaedro ico = ConstruirIcosaedro(1.0);
        // Faces already read are dropped, not completed, so the two sources do not mix. The
        // indices in Caras start at 1, hence the -1 below.
        caras.clear();
        for (const auto& f : ico.Caras)
            caras.push_back({ico.Vertices[f[0] - 1], ico.Vertices[f[1] - 1], ico.Vertices[f[2] - 1]});
    }
    return caras;
}

}  // namespace

bool CerrarRedEscuchando(EscritorArchivoSeguro& salida) {
    // The file is closed on another thread while this one keeps calling ProgresoCancelado every 50
    // ms. Its answer is ignored: a cancel no longer stops the closing. `salida` is held by
    // reference and must not be touched meanwhile; get() also passes on an exception from Cerrar.
    auto cierre = std::async(std::launch::async, [&salida] { return salida.Cerrar(); });
    while (cierre.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) ProgresoCancelado();
    return cierre.get();
}

namespace {

// Streams the net of `generar` into "ikos.ptc" (never held whole in memory).
template <class F>
void EscribirRed(F generar) {
    // If `generar` throws, as on a cancel, Cerrar is not reached.
    EscritorArchivoSeguro salida(CarpetaTrabajo() / "ikos.ptc");
    TEscritorRed e;
    e.A = AjustesConstructorDeOpciones();
    e.Salida = &salida;
    e.Texto = "999999\r\n";
    generar(e);
    // Hands over the last piece, which did not reach the 1 MiB that EscribirTrianguloRed waits
    // for.
    salida.Escribir(e.Texto);
    if (!CerrarRedEscuchando(salida)) throw std::runtime_error("No se puede escribir ikos.ptc en la carpeta de trabajo");
}

template <class F>
long long ContarRed(F generar) {
    // Runs the whole generator without making text, so the cost is the geometry alone. The count
    // matches what EscribirRed writes as long as the options do not change in between.
    TEscritorRed e;
    e.A = AjustesConstructorDeOpciones();
    e.SoloContar = true;
    generar(e);
    return e.Escritos;
}

}  // namespace

std::string TextoRedIcosaedrica(int nivel, const std::vector<std::array<TVector3, 3>>& caras,
                                const TAjustesConstructorRed& a) {
    // Salida is not set, so the net stays in memory whole and the progress window is not
    // consulted.
    TEscritorRed e;
    e.A = a;
    e.Texto = "999999\r\n";
    GenerarRedIcosaedrica(nivel, caras, e);
    return e.Texto;
}

std::string TextoRedToro(int nivel, const TAjustesConstructorRed& a) {
    TEscritorRed e;
    e.A = a;
    e.Texto = "999999\r\n";
    GenerarRedToro(nivel, e);
    return e.Texto;
}

void ConstruirRedIcosaedrica(int nivel) {
    // Read before the output file is opened, so any warning about "bucky.ptc" comes first.
    const auto caras = CarasDeLaEsfera(true);
    EscribirRed([&](TEscritorRed& e) { GenerarRedIcosaedrica(nivel, caras, e); });
}

void ConstruirRedToro(int nivel) {
    // Stored before the net is written, so it stays changed even if the build is cancelled or
    // fails.
    RadioAnilloGuardado() = AjustesConstructorDeOpciones().RadioAnillo;
    EscribirRed([&](TEscritorRed& e) { GenerarRedToro(nivel, e); });
}

long long TriangulosRedIcosaedrica(int nivel) {
    // Counted before the net is built, which says a refused file once.
    const auto caras = CarasDeLaEsfera(false);
    return ContarRed([&](TEscritorRed& e) { GenerarRedIcosaedrica(nivel, caras, e); });
}

// Counting does not touch the stored ring radius.
long long TriangulosRedToro(int nivel) {
    return ContarRed([&](TEscritorRed& e) { GenerarRedToro(nivel, e); });
}

double RadioAnilloRed() { return RadioAnilloGuardado(); }
