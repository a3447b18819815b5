// Spring nets ("slast"): a closed triangulated surface (geodesic sphere or
// torus, see constructoresred.h) whose triangle edges are springs, either
// relaxed on the unit sphere or integrated in time under spring forces,
// damping and the pull of one attracting point. Snapshots go to patch files
// ("surf0.ptc", "surf1.ptc", ..., "surf.ptc") for the viewer, with the net
// "ikos.str" and the trace "ffields.zil". Nothing is drawn.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/vectores.h"
#include "platform/bloquesparches.h"

// The settings of a run. The process-wide copy (AjustesRed) keeps the
// carried ones from run to run; the others go back to their default on every
// read of the option text.
struct TAjustesRed {
    // Carried.
    int Unidos = 999999;                        // "unidos=": merge window in triangles
    int VerParte = 111;                         // "ver_parte=": visibility code
    double B1p5 = 1e31;                         // "b1p5=": bound on drawn x and y
    double Hooke = 1.0;                         // "hooke=": spring constant k
    double DeltaT = 0.1;                        // "deltat="
    double Epsilon = 0.01;                      // "epsilon=": shrink of drawn triangles
    double Retardo = 1.0;                       // "retardo=": gravitation delay / skip count
    std::string Cifra = "1aaaabbbbbsssssiiiii"; // "cifra=": group mask
    int Diezmo = 999999;                        // "diezmo=": decimation
    // Every run.
    bool Cine = false;                          // "cine=si"
    int Tonos = 0;                              // "tonos="
    bool UsarViejo = false, Donut = false, Stretch = false, Gravitate = false;
    bool TensoSi = false, TensoNo = false, Turbo = false;
    double Omega = 0.1;                         // "omega="
    double Mx = 0.0, My = 2.0, Mz = 0.0;        // "mx=", "my=", "mz="
    double Masa = 0.1;                          // "masa="
};
TAjustesRed& AjustesRed();

// Whether the frames are coloured by displacement: "tonos=" above 0 or a
// mode text beginning "A"; by strain otherwise.
bool ColoresPorDesplazamiento(const TAjustesRed& a, const std::string& modo);
// Reads the option text into `a`: carried settings default to what `a`
// holds, the others to their listed value. An empty "cifra=" text counts as "1".
void LeerAjustesRed(TAjustesRed& a);

// One triangle of the net. Vertex numbers count from 1.
struct TTrianguloRed {
    std::array<int, 3> V{};
    bool Oculto = false;
    std::array<float, 3> Reposo{}, Actual{}, Previa{};  // edges 1-2, 2-3, 3-1
    float Longitud = 0.0f;       // of corner 1 at load, degrees 0..360
    float Direccion = 0.0f;      // displacement of the last frame, degrees
    float Desplazamiento = 0.0f; // and its magnitude
};

// The net and the state of its run. Vertex k is entry k - 1 of each table.
struct TRedElastica {
    TAjustesRed A;
    std::vector<TVector3> Pos, Vel, Fuerza, Previa;  // position, velocity, force, before the last group
    std::vector<TTrianguloRed> Tri;
    double Longitud = 0.0;       // mean edge length at load
    bool Dinamico = false;
    double Rho = 0.1;            // relaxation factor of the schedule running
    double Amortiguamiento = 2;  // c = sqrt(4 k)
    long long Pasos = 0;         // dynamic steps done
    long long Retardo = 0;       // gravitation starts after this many steps
    double MaximoDesplazamiento = 0.0;  // running maximum of the schedule
    std::string Modo;            // mode text (the place field)
    std::string Traza;           // "ffields.zil" not yet written
    long long TrazaEscrita = 0;  // bytes of the trace written (it stops at 64 MB)
    std::vector<std::string> Archivos;  // frames written, in order
    std::optional<TBloquesParches> BloquesCine;  // the blocks of "surf.ptc" with "cine=si", from its first frame
    bool Inestable = false;      // a step ran away (positions, speeds or forces past bounds)
    bool Cancelado = false;      // stopped by the progress window's "Cancelar"
    bool ConProgreso = false;    // the progress window shows (not for small nets)
    int Gauge = 0;               // its gauge now
    long long TrabajoSinLatido = 0;  // triangle-steps since the window last heard of the run
    bool Pequena() const { return Pos.size() <= 100 && Tri.size() <= 100; }
};

// Loads a net from the text of a patch file: the first line skipped, then
// patches of three skipped lines and three vertex lines (first three numbers
// of each); a patch cut short is dropped. Coincident corners (each coordinate
// within 1e-5) of the same merge group are one vertex. Visibility, mask and
// decimation set the hidden flags; every rest length becomes the mean edge
// length. The tables have no fixed capacity. A vertex line without three
// numbers, or with a coordinate past LimiteCoordenadaRed, throws
// std::runtime_error naming `nombre` and the line.
TRedElastica CargarRed(std::string_view texto, const std::string& nombre, const TAjustesRed& a);
// The text of "ikos.str".
std::string TextoEstructuraRed(const TRedElastica& r);

// One step group: d relaxation iterations (unit sphere) or d dynamic steps.
void PasoRed(TRedElastica& r, int d);
// The schedule: frame "surf0.ptc", S single groups, F - 1 frames after P + 1
// groups each (group size from D0, growing by dD), P + 1 more groups and
// "surf.ptc".
void EjecutarPlanRed(TRedElastica& r, long long s, int d0, int dD, double rho, long long f, long long p);

// Hue of a strain: 60 + 1800 e up to 240 when stretched, 60 + 1200 e down to -60.
double TonoDeformacion(double e);
// The patches of one frame (no header line).
std::string TextoFotogramaRed(TRedElastica& r);
// The header line of a frame file: "999999" and the block title, which the
// viewer writes over the scene, saying what the colours are. A frame file
// repeats it after every 999 999 patches, and so does "surf.ptc" with
// "cine=si" over its frames.
std::string CabeceraFotogramaRed(const TRedElastica& r);
// Writes a frame: appended to "surf.ptc" with "cine=si", else `nombre`
// rewritten starting with its header line. A failed write throws std::runtime_error.
void EscribirFotogramaRed(TRedElastica& r, const std::string& nombre);

// The run on a net file of the working folder; a missing file does nothing
// (an empty net is returned). Writes "ikos.str" (as `estructura`),
// "ffields.zil" and the frames. A run past the limits throws ErrorLimite
// before writing; a net that runs away throws std::runtime_error, and a run
// cancelled from the progress window ErrorCancelado, each with the Spanish
// notice, keeping the files written whole. "Cancelar" is heard between the
// stages of a large run and every megabyte of the files it writes.
TRedElastica SimularRedDesdeArchivo(const std::string& entrada, const std::string& estructura, long long s,
                                    long long p, long long f, int dD, int d0, double rho, const std::string& modo);

// What the keyword takes from the page: S the whole part of the harmonic-scale
// text read as a number (0 when none), the level trunc(age), P and F from H,
// dD and D0 from W, rho the fraction of the age.
struct TValoresRed {
    long long S = 0, P = 0, F = 1;
    int Nivel = 0, DeltaD = 0, D0 = 1;
    double Rho = 0.0;
};
// Limits of one run (see the README): triangle-steps of the skip steps
// ("armescala=") and, as many again, of the frames' steps; frames; the
// patches of all frames (and so the triangles of a net, whose first and last
// frames must fit); the bytes of each file the viewer reads (a frame, or
// "surf.ptc" of all frames with "cine=si") within LimiteArchivoParches. The
// refusal text, empty when within them; `estirar` adds the two frames of the
// stretch phase, `desplazamiento` says the frames are coloured by
// displacement (one patch a triangle).
constexpr long long LimiteRedTrabajo = 20000000;
constexpr long long LimiteRedFotogramas = 1000;
constexpr long long LimiteRedParches = 3000000;
std::string LimitesRed(std::size_t triangulos, bool dinamico, bool cine, long long s, long long p, long long f,
                       int dD, int d0, bool estirar = false, bool desplazamiento = false);

// The most bytes a triangle takes in a frame: its three patches coloured by
// strain (the name "13" and its line end, 4 bytes; two colour lines of 15;
// three vertex lines of three numbers of 14 characters, 46 bytes, the net's
// points staying within 10 000 in size), or its one patch coloured by
// displacement (the first colour line 42 with its three numbers); in dynamic
// mode the velocity and force after the three vertex lines of one patch (52
// bytes each while they stay under 1000 in size: a faster net is stopped
// when its file passes the bound).
long long BytesTrianguloFotograma(bool desplazamiento, bool dinamico);
// The header line of a frame file at its longest (the title keeps within 128 characters).
constexpr long long BytesCabeceraFotograma = 136;

TValoresRed ValoresRedDePagina(const std::string& escala, double h, double w, double edad);

// The keyword "slast": options, clamps (level 1..5, D0 >= 1, rho kept within
// 1e-6..2 in size and 0 made 0.1), the net built unless "usarviejo", then the
// run on "ikos.ptc".
TRedElastica SimularRedElastica(const std::string& lugar, long long s, int nivel, long long p, long long f, int dD,
                                int d0, double rho);
