/*
 * Moves coloured triangles between scene text, memory and fixed-size binary records, and writes
 * subdivided triangles back as text. A file is checked for size, loaded whole, then parsed by one
 * shared reader that hands each finished patch to the caller's `destino`, so the caller decides
 * what is stored. Writing runs the other way: two functions call each other, splitting a triangle
 * until the depth reaches zero, and append text to the output held in the shared context.
 */
#include "scenes3d/patches/parches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/lecturabloques.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"

namespace {

// Copies the bits of the single and stores them lowest byte first by shifting, so the record is
// the same whatever the machine's byte order: 1.0 (0x3F800000) becomes 00 00 80 3F.
void PonerReal(std::uint8_t* d, float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, 4);
    for (int i = 0; i < 4; ++i) d[i] = std::uint8_t(u >> (8 * i));
}

float TomarReal(const std::uint8_t* d) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(d[i]) << (8 * i);
    float x;
    std::memcpy(&x, &u, 4);
    return x;
}

void PonerVector(std::uint8_t* d, const TVector3& v) {
    PonerReal(d, v.x);
    PonerReal(d + 4, v.y);
    PonerReal(d + 8, v.z);
}

TVector3 TomarVector(const std::uint8_t* d) { return {TomarReal(d), TomarReal(d + 4), TomarReal(d + 8)}; }

// Reads four channels, which may spread over several lines because the number reader passes line
// ends. False means the text ended first; a value outside 0..255 throws instead of wrapping in the
// byte.
bool LeerColor(LectorTextoEscena& l, std::array<std::uint8_t, 4>& c) {
    for (int i = 0; i < 4; ++i) {
        long long n = 0;
        if (!l.Entero(n)) return false;
        if (n < 0 || n > 255)
            throw std::out_of_range("Línea "_cp + std::to_string(l.Linea()) + ": canal de color " +
                                    std::to_string(n) + " fuera de 0..255");
        c[i] = std::uint8_t(n);
    }
    // Drops whatever follows the fourth channel, so reading resumes at the start of a line.
    l.SaltarLinea();
    return true;
}

bool LeerVertice(LectorTextoEscena& l, TVector3& v) {
    double c[3] = {};
    for (double& x : c)
        if (!l.Real(x)) return false;
    // Vertices are kept in single precision: a coordinate is taken when it
    // rounds to a finite single, so that the single written back (to its
    // nine digits) reads again; a larger one would become infinite.
    for (int i = 0; i < 3; ++i) {
        // The bound lies a little above the largest single, so a double that rounds down to that
        // maximum is still accepted; 3.45e38 passes the comparison, turns infinite in the
        // conversion and is refused by the next test.
        const float f = std::isfinite(c[i]) && std::fabs(c[i]) < 3.5e38 ? float(c[i]) : INFINITY;
        if (!std::isfinite(f)) {
            char valor[32];
            std::snprintf(valor, sizeof valor, "%.9g", c[i]);
            throw std::out_of_range("Línea "_cp + std::to_string(l.Linea()) + ": coordenada " + valor +
                                    " fuera del rango de precisión simple (el máximo es 3.40282347e+38)"_cp);
        }
    }
    v = {float(c[0]), float(c[1]), float(c[2])};
    l.SaltarLinea();
    return true;
}

}  // namespace

// Layout: vertices at 0, 12 and 24, normal at 36, the colours at 48 and 52, depth at 56, name
// length at 60 and the name from 61. RegistroAParche and ProfundidadDeRegistro read the same
// offsets, so a change here must be made there too. `r` must have room for TamanoRegistroParche
// bytes.
void ParcheARegistro(const TParche& p, std::uint8_t* r) {
    std::memset(r, 0, TamanoRegistroParche);
    for (int i = 0; i < 3; ++i) PonerVector(r + 12 * i, p.V[i]);
    PonerVector(r + 36, p.Normal);
    std::memcpy(r + 48, p.Color1.data(), 4);
    std::memcpy(r + 52, p.Color2.data(), 4);
    PonerReal(r + 56, p.Profundidad);
    const std::size_t n = std::min(p.Nombre.size(), MaxNombreParche);
    r[60] = std::uint8_t(n);
    std::memcpy(r + 61, p.Nombre.data(), n);
}

float ProfundidadDeRegistro(const std::uint8_t* r) { return TomarReal(r + 56); }

TParche RegistroAParche(const std::uint8_t* r) {
    TParche p;
    for (int i = 0; i < 3; ++i) p.V[i] = TomarVector(r + 12 * i);
    p.Normal = TomarVector(r + 36);
    std::memcpy(p.Color1.data(), r + 48, 4);
    std::memcpy(p.Color2.data(), r + 52, 4);
    p.Profundidad = TomarReal(r + 56);
    // A length byte above MaxNombreParche is cut to it, so the copy cannot run past the room for
    // the name.
    p.Nombre.assign(reinterpret_cast<const char*>(r + 61), std::min<std::size_t>(r[60], MaxNombreParche));
    return p;
}

// Splits an optional light prefix from the title: "@L0.3 Casa" sets the ambient to 0.3 and leaves
// "Casa". Without "@L" both arguments stay as they were; with it, an unreadable number gives 0,
// and a title with no blank becomes empty.
void AplicarCabeceraLuz(std::string& titulo, double& ambiente) {
    if (titulo.rfind("@L", 0) != 0) return;
    const std::size_t blanco = titulo.find(' ');
    const std::string palabra = titulo.substr(0, blanco);
    double l = 0.0;
    ambiente = RealCompleto(std::string_view(palabra).substr(2), l) ? l : 0.0;
    titulo = blanco == std::string::npos ? std::string() : titulo.substr(blanco + 1);
}

// On false the text ended early and `p` is only partly filled, so it must not be used. The normal
// and depth are not in the text and keep their defaults.
bool LeerParche(LectorTextoEscena& l, TParche& p) {
    p = TParche{};
    p.Nombre = RecortarEscena(l.TextoDeLinea(24));
    // Trimmed again after the cut, so that the name written back reads the same.
    if (p.Nombre.size() > MaxNombreParche) p.Nombre = RecortarEscena(p.Nombre.substr(0, MaxNombreParche));
    l.SaltarLinea();
    if (!LeerColor(l, p.Color1) || !LeerColor(l, p.Color2)) return false;
    for (auto& v : p.V)
        if (!LeerVertice(l, v)) return false;
    return true;
}

// The text is a series of blocks, each a count and title on one line followed by that many
// patches. The title kept is the last block's, and an ambient set by one block holds until another
// sets it. `cab.Parches` is added to, not reset, here. A count of zero or less yields no patches.
void LeerParchesDeTexto(std::string_view texto, const std::string& nombre,
                        const std::function<void(const TParche&)>& destino, TCabeceraParches& cab,
                        const std::function<void(int)>& progreso) {
    LectorTextoEscena l(texto, nombre);
    cab.Ambiente = LuzAmbientePorDefecto;
    const double tamano = std::max<double>(1.0, double(texto.size()));
    double contador = 10.0;
    TParche p;
    while (!l.Fin()) {
        long long cuenta = 0;
        if (!l.Entero(cuenta)) break;
        std::string titulo = RecortarEscena(l.TextoDeLinea(128));
        l.SaltarLinea();
        AplicarCabeceraLuz(titulo, cab.Ambiente);
        cab.Titulo = titulo;
        for (long long i = 1; i <= cuenta; ++i) {
            if (l.Fin()) break;
            // A file that ends inside a patch yields nothing for that patch.
            if (!LeerParche(l, p)) return;
            destino(p);
            ++cab.Parches;
            contador += 143.0;
            // Progress is estimated from a fixed step per patch, not from the reading position, so
            // it could pass 100 and is held at 99. For 14300 bytes, ten patches give 1440 / 14300,
            // about 10 %.
            if (progreso && i % 10 == 0) progreso(int(std::min<long long>(99, Round(contador / tamano * 100.0))));
        }
    }
}

namespace {
[[noreturn]] void RehusarArchivoParches(const std::string& nombre, std::uintmax_t bytes) {
    throw ErrorLimite("kino: el archivo de parches " + nombre + " tiene " + std::to_string(bytes) +
                      " bytes; el máximo es "_cp + std::to_string(LimiteArchivoParches) + " bytes.");
}
}  // namespace

// A size that cannot be obtained passes without complaint here; LeerArchivoParches reports a file
// it cannot read.
void ComprobarArchivoParches(const std::string& nombre) {
    std::error_code ec;
    const std::uintmax_t tamano = fs::file_size(BuscarArchivo(CarpetaTrabajo(), nombre), ec);
    if (!ec && tamano > LimiteArchivoParches) RehusarArchivoParches(nombre, tamano);
}

void LeerArchivoParches(const std::string& nombre, const std::function<void(const TParche&)>& destino,
                        TCabeceraParches& cab) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::error_code ec;
    const std::uintmax_t tamano = fs::file_size(ruta, ec);
    auto rehusar = [&nombre](std::uintmax_t bytes) { RehusarArchivoParches(nombre, bytes); };
    if (!ec && tamano > LimiteArchivoParches) rehusar(tamano);
    const bool mostrar = !ec && tamano >= 360000;
    AvanzarProgreso(0);
    if (mostrar) MostrarProgreso("Leyendo " + nombre + ": " + std::to_string(tamano) + " Bytes ...");
    // The destructor hides the progress display on every way out, including the exceptions for
    // size, cancellation and bad text.
    struct Ocultar {
        bool activo;
        ~Ocultar() {
            if (activo) OcultarProgreso();
        }
    } ocultar{mostrar};
    // A large file is read a block at a time and parsed ten patches at a
    // time, each step asking for "Cancelar": nothing of the scene is kept then.
    const auto escuchar = [mostrar] {
        if (mostrar && ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("kino"));
    };
    std::string texto;
    // A file that grew since it was measured is held to the same limit.
    if (!LeerArchivoPorBloques(ruta, texto, [&](std::uintmax_t leidos, std::uintmax_t) {
            if (leidos > LimiteArchivoParches) rehusar(leidos);
            escuchar();
        }))
        throw std::runtime_error("No se puede leer el archivo de parches " + nombre);
    // Stays empty for a small file, which the parser tests before calling it.
    std::function<void(int)> progreso;
    if (mostrar)
        progreso = [&escuchar](int g) {
            AvanzarProgreso(g);
            escuchar();
        };
    // Patches reach `destino` as they are parsed, so after an exception the caller may already
    // hold some of them.
    LeerParchesDeTexto(texto, nombre, destino, cab, progreso);
}

// ---- Writing ---------------------------------------------------------------------

namespace {
// {255, 0, 12} gives " 255   0  12 0"; the closing 0 is the fourth channel that LeerColor expects.
std::string Canales(const std::array<int, 3>& c) {
    std::string s;
    char b[16];
    for (int v : c) {
        std::snprintf(b, sizeof b, "%4d", v);
        s += b;
    }
    return s + " 0";
}
}  // namespace

// Only depth zero or less writes a patch and counts it in `Escritos`; a greater depth is passed on
// to be split. `blanco` replaces the front colour with white and leaves the back as it is. Scale
// and origin are applied only here, so the recursion works on unscaled vectors.
void EscribirParche(bool blanco, int profundidad, const TVector3& a, const TVector3& b, const TVector3& c,
                    TContextoEscritorParches& ctx) {
    if (profundidad > 0) {
        SubdividirParche(blanco, profundidad, a, b, c, ctx);
        return;
    }
    std::string& s = ctx.Salida;
    const std::size_t desde = s.size();
    s += ctx.Nombre + "\r\n";
    s += (blanco ? std::string("255 255 255 0") : Canales(ctx.Frente)) + "\r\n";
    s += Canales(ctx.Dorso) + "\r\n";
    for (const TVector3* p : {&a, &b, &c}) {
        s += FormatearReal("12.6", ctx.Escala * p->x + ctx.OrigenX) + " " +
             FormatearReal("12.6", ctx.Escala * p->y + ctx.OrigenY) + " " +
             FormatearReal("12.6", ctx.Escala * p->z + ctx.OrigenZ) + "\r\n";
    }
    // With `Bloques` set, the new patch is cut off the end of the output again and passed to it
    // separately, along with the text that stood before.
    if (ctx.Bloques) {
        const std::string parche = s.substr(desde);
        s.resize(desde);
        ctx.Bloques->Anadir(s, parche);
    }
    ++ctx.Escritos;
}

// Splits at the edge midpoints, which are normalised so that corners of unit length keep their
// descendants on the unit sphere. Each piece lists its corners in the same turning sense as a, b,
// c. Depth 2 gives 16 patches with the middle triangle and 9 without.
void SubdividirParche(bool blanco, int profundidad, const TVector3& a, const TVector3& b, const TVector3& c,
                      TContextoEscritorParches& ctx) {
    TVector3 ab, bc, ca;
    CombinarVectores(a, b, ab, 0.5, 0.5);
    CombinarVectores(b, c, bc, 0.5, 0.5);
    CombinarVectores(c, a, ca, 0.5, 0.5);
    NormalizarVector(ab);
    NormalizarVector(bc);
    NormalizarVector(ca);
    EscribirParche(blanco, profundidad - 1, a, ab, ca, ctx);
    EscribirParche(blanco, profundidad - 1, b, bc, ab, ctx);
    EscribirParche(blanco, profundidad - 1, c, ca, bc, ctx);
    // The middle piece is written white whatever `blanco` was, and so is everything split from it.
    if (ctx.TrianguloMedio) EscribirParche(true, profundidad - 1, ab, bc, ca, ctx);
}
