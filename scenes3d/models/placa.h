// Bending of a thin annular plate (inner radius r0, outer r1) under a
// uniform or Gaussian load: damped relaxation of D lap(lap W) = q on a polar
// grid, the chosen fields written after every block as coloured surfaces in
// "surf.ptc", "surf1.ptc", "surf2.ptc"... A test mode applies the difference
// operators once to a known function. Nothing is drawn.
#pragma once

#include <string>
#include <vector>

// One field on the grid with its ghost rows and columns: rows 0..nr+1,
// columns 0..nt+1.
struct TCampoPlaca {
    int Filas = 0, Columnas = 0;
    std::vector<double> V;
    void Dimensionar(int nr, int nt) {
        Filas = nr + 2;
        Columnas = nt + 2;
        V.assign(std::size_t(Filas) * std::size_t(Columnas), 0.0);
    }
    double& operator()(int j, int i) { return V[std::size_t(j) * std::size_t(Columnas) + std::size_t(i)]; }
    double operator()(int j, int i) const { return V[std::size_t(j) * std::size_t(Columnas) + std::size_t(i)]; }
};

// Limits of one run, refused past them with a message naming the option:
// radial nodes ("ondaarm=" + 1), angular columns ("armonico=" x sectors + 1),
// blocks ("iter=", one file each), patches written by the whole run, and
// node-steps ("inner=" x "iter=" x nodes). The patches (about 3 s of
// writing) and the node-steps (about 3 s of relaxation) keep the largest run
// well under 10 s (a million patches and 2.5e8 node-steps took 11-12 s).
constexpr int LimitePlacaFilas = 91;
constexpr int LimitePlacaColumnas = 721;
constexpr long long LimitePlacaBloques = 500;
constexpr long long LimitePlacaParches = 750000;
constexpr long long LimitePlacaPasos = 100000;
constexpr long long LimitePlacaTrabajo = 200000000;

// The settings of one run: page values, record texts and option words.
struct TAjustesPlaca {
    std::string Nombre, Lugar;       // folded name (codes, "NORAD", "NOG"), place text
    double W = 1.0, H = 1.0, Edad = 0.0;
    double Fcd = 400, Ep = 52000, E = 0, Nu = 1.0 / 6.0, Grosor = 17, Carga = -0.06, UT = 1;
    bool EDado = false;              // "E=" given; otherwise Ep * fcd^(1/3)
    std::string Archivo = "C1";
    double R0 = 800, R1 = 1600;
    int Sectores = 12, Bloques = 7, Pasos = 3;
    bool BloquesDados = false, PasosDados = false;  // "iter=", "inner=" set by the page (else the defaults)
    bool Prueba = false;
    double Resistencia = 0.1, DeltaT = 0.1, Extra = 1, XCarga = 1, YCarga = 1, SCarga = 1, WCarga = 1;
};
// The options of the option table over the given record texts and page values.
TAjustesPlaca AjustesPlacaDeOpciones(const std::string& nombre, const std::string& lugar, double w, double h,
                                     double edad);

// The state of a run, left for inspection when it ends.
struct TPlaca {
    TAjustesPlaca A;
    int Nr = 2, Nt = 2, H = 0, Sectores = 1;
    bool Anillo = false;             // full ring ("gaus", "todo", "total")
    bool Norad = false, Nog = false;
    char LetraPrueba = 'o';
    double D = 0, Escala = 1, Paso = 0, Span = 0, Inicio = 0;
    std::vector<double> R, Th, Cos, Sin;
    TCampoPlaca X, Y, W, V, Q, Res;
    TCampoPlaca Wr, Wrr, Wt, Wtt, Lap1, Lap2, Lr, Lrr, Ltt;
    TCampoPlaca Wrt, Wxx, Wyy, Wxy, Gx, Gy, Mx, My, Mxy, Qx, Qy;
    std::vector<int> Apoyos;         // support columns
    int PasosHechos = 0;
    bool Empotrado = false;          // zero slope at the edges (the run; not the operator test)
    double PasoLimite = 0;           // stability limit of the step on this grid
    bool Cancelado = false;          // stopped by the progress window's "Cancelar"
    bool Rehusado = false;           // a value past its limit: nothing run
    bool FalloArchivo = false;       // a file could not be written
    std::string Mensaje;             // Spanish notice: refusal, reduced step or early stop
    std::vector<std::string> Archivos;  // files written, in order
};

// Operators on f at the nodes j = 1..nr, i = 1..nt.
void RellenarFantasmas(const TPlaca& p, TCampoPlaca& f);
// The same with a clamped edge (zero slope) on rows 0 and nr + 1.
void RellenarFantasmasEmpotrado(const TPlaca& p, TCampoPlaca& f);
void D2R(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out);
void D2W(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out);
void D1R(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out);
void D1W(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out);

// The whole run with the given settings; returns the final state. Values past
// the limits are refused (nothing written, Mensaje set); a step past the
// stability limit is cut (Mensaje says so). A run whose fields stop being
// finite or grow without bound, or that is cancelled (between steps or while
// a block's surfaces are written), ends keeping the files of the blocks
// done, whole, with Mensaje set.
TPlaca EjecutarPlaca(const TAjustesPlaca& ajustes);

// What the face colours of a run's surfaces mean, one line: with no field
// code in the name ("ZZ") the deflection W around the hue circle from its
// least to its greatest value; with codes (and in the test mode) the signed
// scheme, yellow at 0.
std::string ClaveColoresPlaca(const TPlaca& p);
// What the title's words of a run's files are: its name (and, from the
// second file on, the field drawn), sectors x columns | rings of the grid,
// relaxation steps, the time they reach (steps x "deltat=") and the factor
// the faces' heights are drawn at (the age). One sentence, Windows-1252.
std::string ClaveTituloPlaca(const TPlaca& p);
// Leaves that sentence and the colour line for the patch viewer's caption of each file the run wrote
// (AnotarClaveColores): a title line cannot carry it, its words are values.
void AnotarClavesPlaca(const TPlaca& p);

// The keyword: options from the option table; returns the notice of a run
// stopped early (empty when it ran through). A value past its limit throws
// ErrorLimite, a cancel ErrorCancelado and a file that cannot be written
// std::runtime_error, each with the run's notice. The files' colour key is
// noted for the viewer.
std::string CalcularPlaca(const std::string& nombre, const std::string& lugar, double w, double h, double edad);
