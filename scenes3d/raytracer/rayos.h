// The ray tracer: scene files (objects, lights, bounds and their keys), the
// camera and the intersections of the six object kinds, shading with
// secondary rays, and the driver that renders a scene onto a page box.
//
// Everything one rendering needs lives in TContextoRayos; the parser, the
// nearest-hit search and the shading all work on it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/vectores.h"
#include "platform/lienzo.h"
#include "signal/rejilla.h"

struct TDispositivo;

inline constexpr int MaxObjetosEscena = 1881;
inline constexpr int MaxLucesEscena = 36;
inline constexpr int MaxLimitesEscena = 6;
inline constexpr double LejosRayos = 1e34;

// Clipping bound: kind 1 slab (keeps d0 < p . vector < d1), kind 3 sphere
// around vector with signed radius d0 and d1 = d0^2.
struct TLimiteEscena {
    int Tipo = 3;
    TVector3 Vector;
    double D0 = 0.0, D1 = 0.0;
};

struct TObjetoEscena {
    std::string Nombre;             // the header line, at most 47 characters
    int Linea = 0;                  // line of the header
    bool ProyectaSombra = true;     // false with "fan"
    bool Vampiro = false;           // "vam": not seen by reflected rays
    bool Inmaculado = false;        // "inm": no shadows on it
    bool AmbasCaras = false;        // "equ"
    bool Reflejo = false;           // "ref"
    bool AnillosEsfericos = false;  // "G="
    double Tono = 0.0, Saturacion = 0.0, Brillo = 1.0;
    double Refraccion = 1.0;
    double Pelicula = 0.0;      // "f="
    double Tintado = 0.0;       // "*="
    double Irisacion = 0.0;     // "i="
    double Ambiente = 0.5;      // "a="
    double Difusa = 0.5;        // "d="
    double Brillos = 0.5;       // "h="
    double Reflejada = 0.0;     // " r="
    double Transmitida = 0.0;   // "t="
    double Activa = 0.0;        // "v="
    double IluminacionGeneral = 1.0;  // "l="
    double Psiquica = 0.0;      // "p="
    double EspecularFuera = 0.0, EspecularDentro = 0.0;
    double Franjas = 0.0;       // fringes
    double Vueltas = 0.0;       // turns
    double FraccionFranjas = 0.0, FraccionVueltas = 0.0;
    int TipoPatron = 1;         // "fringer"
    int FranjasEnteras = 0, VueltasEnteras = 0;
    int Perfide = 0;            // "per="
    int NumLimites = 0;
    std::array<TLimiteEscena, MaxLimitesEscena> Limites{};
    TVector3 Desplazamiento;    // quadric "off" point
    std::string Otros;          // the key text, at most 128 characters
    int Tipo = 3;               // 1 plane, 2 screen, 3 sphere, 4 cylinder, 5 cone, 6 quadric
    // Geometry (roles by kind, see the scene format).
    TVector3 P, A, B, C;
    double Distancia = 0.0;               // plane offset d
    TVector3 Centro, Foco;                // screen centre offset M and focus F
    double UMin = 0, UMax = 0, VMin = 0, VMax = 0, Mb = 0.0;
    double Radio = 0.0;                   // sphere
    double T0 = 0.0, T1 = 0.0, Medida = 0.0;  // cylinder radius or cone half-angle
    double Constante = 0.0;               // quadric
};

struct TLuzEscena {
    TVector3 Vector;
    double Rojo = 255, Verde = 255, Azul = 255;
    double Distancia = 1e15;
    bool Puntual = false;
    bool RelativaAlObjeto = false;
};

struct TCamaraEscena {
    TVector3 U, V, W, Desplazamiento;
};

struct TRayoEscena {
    double Fila = 0.0, Columna = 0.0;
    bool Sombra = false, Reflejado = false, Transmitido = false;
    double LongitudDireccion = 1.0;
    TVector3 Origen, Direccion;
};

struct TImpactoEscena {
    double T = 0.0, Axial = 0.0, U = 0.0, V = 0.0;
    TVector3 Punto, Normal;
};

// Screen of cells: centre column and row, width and height in cells.
struct TPantallaRayos {
    int CentroColumna = 0, CentroFila = 0, Ancho = 1, Alto = 1;
};

struct TContextoRayos {
    std::vector<TObjetoEscena> Objetos;  // MaxObjetosEscena records; object k is Objetos[k - 1]
    int NumObjetos = 0;
    int Linea = 0;
    std::array<TLuzEscena, MaxLucesEscena> Luces{};
    int NumLuces = 0;
    bool LucesDadas = false;
    TImagenRGB Textura;
    std::unique_ptr<TTopografia> Topografia;
    int CeldasAncho = 10, CeldasAlto = 10;
    double PasoAncho = 1.0, PasoAlto = 1.0;
    bool ModoPixel = false;
    double Profundidad = 0.0;
    int PresupuestoReflexion = 0, PresupuestoTransmision = 0;
    int Anidamiento = 0;  // nested secondary rays now being followed
    TCamaraEscena Camara;
    TPantallaRayos Pantalla;

    TContextoRayos();
    TObjetoEscena& Objeto(int k) { return Objetos[std::size_t(k - 1)]; }
    const TObjetoEscena& Objeto(int k) const { return Objetos[std::size_t(k - 1)]; }
};

// ---- Scene files ------------------------------------------------------------------------

void IniciarObjetoEscena(TObjetoEscena& o);
// Reads the scene text into the context (tables reset first) and returns the
// text of the log "scene.zil". Throws std::runtime_error (Spanish) when a
// number cannot be read.
std::string LeerEscenaDeTexto(std::string_view texto, const std::string& nombre, TContextoRayos& ctx);
// The file of the working folder ("balls.ryt" when the name holds no ".ryt");
// a missing file reads nothing and writes no log. Writes "scene.zil".
void LeerEscenaRayos(const std::string& archivo, TContextoRayos& ctx);
// Spherical form of a data line: longitude, latitude, radius in v, converted
// in place; the form character "P" swaps x and z.
void EsfericasAEscena(char forma, TVector3& v);
// The pattern reader on the object's key text.
void LeerTexturaObjeto(TObjetoEscena& o, const std::string& claves);

// ---- Camera, rays and intersections ---------------------------------------------------

void FijarCentroPantalla(TPantallaRayos& p, int izquierda, int derecha, int arriba, int abajo);
void CrearCamara(TCamaraEscena& c, const TVector3& u, const TVector3& v, double escala);
void ProyectarEnPantalla(const TContextoRayos& ctx, TRayoEscena& rayo, double fila, double columna);
void RegistrarImpactoA(const TVector3& l, double t, const TRayoEscena& rayo, TRayoEscena& sec);
void RegistrarImpactoB(const TVector3& r, double t, const TRayoEscena& rayo, TRayoEscena& sec);
void RegistrarImpactoC(const TVector3& punto, const TVector3& n, double razon, double t, const TRayoEscena& rayo,
                       TRayoEscena& sec);
bool PuntoRecortado(const TVector3& p, int cuenta, const std::array<TLimiteEscena, MaxLimitesEscena>& limites);
using TImpactos = std::array<TImpactoEscena, 2>;
bool IntersectarPlano(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
bool IntersectarParalelogramo(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
bool IntersectarEsfera(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
bool IntersectarCuerpoEje(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
bool IntersectarCono(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
bool IntersectarCuadrica(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano);
// Closest approach of the ray line and the axis line through p along unit a:
// distance (1e34 for parallel lines) and the ray parameter s there.
double DistanciaAlEje(const TRayoEscena& r, const TVector3& p, const TVector3& a, double& s);
// Perpendicular distance of a point from the ray line; s the projection on it.
double DistanciaPuntoEje(const TRayoEscena& r, const TVector3& p, double& s);
// x.x P + x.y A + x.z B.
TVector3 MultiplicarMatrizVector(const TObjetoEscena& o, const TVector3& x);

struct TResultadoImpacto {
    int Objeto = 0;  // 0 when nothing was hit
    bool Dentro = false;
    TVector3 Normal, Punto;
    double U = 0.0, V = 0.0;
};
// The nearest hit; cercano is the limit in (unless mantener is false: 1e34)
// and the hit distance out.
TResultadoImpacto BuscarImpactoCercano(bool mantener, const TRayoEscena& rayo, double& cercano,
                                       const TContextoRayos& ctx);

// ---- Shading ----------------------------------------------------------------------------

struct TColorReal {
    double R = 255, G = 255, B = 255;
};
TColorReal SombrearImpacto(int objeto, bool dentro, double t, TVector3 n, const TVector3& punto,
                           const TRayoEscena& rayo, double v, double u, TContextoRayos& ctx);
TColorReal SeguirRayo(const TRayoEscena& rayo, TContextoRayos& ctx);
int AtenuarPorPelicula(double pelicula, double canal, double coseno);
bool ImpactoEnTesela(TRayoEscena& rayo, const TObjetoEscena& o, double u, double v);
void IterarFractalTextura(double u, double v, double m, double& us, double& vs);

// ---- Driver -----------------------------------------------------------------------------

struct TEntradaTrazado {
    std::string Texto;          // element text
    std::string ArchivoEscena;  // the record's name field
    std::string Textura;        // the record's place field
    double Longitud = 0.0, Latitud = 0.0;
    double Profundidad = 0.0;   // recursion depth (the age value)
    double FactorAlto = 1.0;    // cells down (the harmonic)
    double FactorAncho = 1.0;   // cells across (the sub-harmonic)
    int Ancho = 0, Alto = 0, Arriba = 0, Izquierda = 0;
    TDispositivo* Dispositivo = nullptr;
};

// Cells across and down, steps and mode for an area of n pixels.
void CalcularCeldas(int n, double factorAncho, double factorAlto, TContextoRayos& ctx);
// Camera distance from the harmonic scale text.
double DistanciaCamara(const std::string& escala);
TColor ColorDePixelTrazado(int objeto, bool dentro, const TVector3& n, const TVector3& punto,
                           const TRayoEscena& rayo, double v, double u, double t, TContextoRayos& ctx);
// Sets up the camera for the chart's longitude and latitude.
void PrepararCamara(double longitud, double latitud, double distancia, TContextoRayos& ctx);
void TrazarRayos(const TEntradaTrazado& e);
