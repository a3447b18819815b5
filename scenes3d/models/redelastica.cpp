#include "scenes3d/models/redelastica.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/bloquesparches.h"
#include "platform/lecturabloques.h"
#include "platform/texto1252.h"
#include "scenes3d/models/constructoresred.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/vectordoble.h"

namespace {

using namespace vector_doble;

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}
std::string Entero(const char* f, long long n) {
    char b[64];
    std::snprintf(b, sizeof b, f, n);
    return b;
}
std::string Vector9(V3 v) {
    char b[128];
    std::snprintf(b, sizeof b, "%9.4f %9.4f %9.4f", v.x, v.y, v.z);
    return b;
}
std::string Etiquetado(const char* etiqueta, V3 v) { return std::string(" ") + etiqueta + " " + Vector9(v); }

void Escribir(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / nombre, texto))
        throw std::runtime_error("No se puede escribir " + nombre + " en la carpeta de trabajo");
}

constexpr const char* ArchivoTraza = "ffields.zil";
constexpr std::size_t TrazaMaxima = 1 << 20;
constexpr long long TrazaTope = 64LL << 20;

// The trace goes out in pieces so a long dynamic run does not hold it all.
void VolcarTraza(TRedElastica& r, bool todo) {
    if (r.Traza.empty() || (!todo && r.Traza.size() < TrazaMaxima)) return;
    // The trace of a long run stops at a bound with a last line that says so.
    if (r.TrazaEscrita >= TrazaTope) {
        r.Traza.clear();
        return;
    }
    r.TrazaEscrita += (long long)r.Traza.size();
    if (r.TrazaEscrita >= TrazaTope) r.Traza += "traza cortada: " + std::to_string(TrazaTope) + " bytes\r\n";
    if (!AnadirAArchivo(CarpetaTrabajo() / ArchivoTraza, r.Traza))
        throw std::runtime_error(std::string("No se puede escribir ") + ArchivoTraza + " en la carpeta de trabajo");
    r.Traza.clear();
}

// Cells of the merge look-up: a corner within the tolerance of a vertex lies
// in the vertex's cell or a neighbouring one.
constexpr double Tolerancia = 1e-5;
struct TClave {
    long long x, y, z;
    bool operator==(const TClave&) const = default;
};
struct THashClave {
    std::size_t operator()(const TClave& c) const {
        std::size_t h = std::hash<long long>()(c.x);
        h = h * 1000003u ^ std::hash<long long>()(c.y);
        return h * 1000003u ^ std::hash<long long>()(c.z);
    }
};
long long Celda(float v) { return (long long)std::clamp(std::floor(double(v) / Tolerancia), -1e15, 1e15); }

float Grados(double y, double x) { return float(RadianesAGrados(ArcoTangenteCompleta(y, x))); }

V3 Arista(const TRedElastica& r, const TTrianguloRed& t, int e) {
    return D(r.Pos[t.V[(e + 1) % 3] - 1]) - D(r.Pos[t.V[e] - 1]);
}

void ReposoGeometrico(TRedElastica& r) {
    for (auto& t : r.Tri)
        for (int e = 0; e < 3; ++e) t.Reposo[e] = float(Lon(Arista(r, t, e)));
}

// A rest length of 0 (a degenerate edge) has no strain to speak of.
double Deformacion(double l, double l0) { return l0 != 0 ? (l - l0) / l0 : 0.0; }

// Inside a long group: every 2^16 triangle-steps (a few milliseconds) the
// progress window gets its gauge again, so it repaints and hears
// "Cancelar"; true once it was pressed (the group stops there).
bool Latido(TRedElastica& r) {
    r.TrabajoSinLatido += (long long)std::max<std::size_t>(r.Tri.size(), 1);
    if (r.TrabajoSinLatido < (1LL << 16)) return false;
    r.TrabajoSinLatido = 0;
    if (r.ConProgreso) AvanzarProgreso(r.Gauge);
    return ProgresoCancelado();
}

void PasoRelajacion(TRedElastica& r, int d) {
    r.Previa = r.Pos;
    std::vector<V3> copia(r.Pos.size());
    for (int it = 0; it < d && !Latido(r); ++it) {
        for (std::size_t i = 0; i < r.Pos.size(); ++i) copia[i] = D(r.Pos[i]);
        for (auto& t : r.Tri) {
            t.Previa = t.Actual;
            for (int e = 0; e < 3; ++e) {
                const V3 u = Arista(r, t, e);
                const double l = Lon(u);
                t.Actual[e] = float(l);
                const double s = r.Rho * Deformacion(l, t.Reposo[e]) / 2;
                copia[t.V[e] - 1] += s * u;
                copia[t.V[(e + 1) % 3] - 1] -= s * u;
            }
        }
        for (std::size_t i = 0; i < r.Pos.size(); ++i) {
            const double l = Lon(copia[i]);
            r.Pos[i] = S(l > 0 ? (1.0 / l) * copia[i] : copia[i]);
        }
    }
}

// A net of unit size whose points leave a box of 1e4, or whose speeds or
// forces overflow, has run away: the step is too long for the springs.
bool Acotado(const TVector3& v, double cota) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= cota &&
           std::fabs(v.y) <= cota && std::fabs(v.z) <= cota;
}

// The notice of a net that ran away, with the settings that drove it.
std::string MensajeInestable(const TRedElastica& r) {
    const TAjustesRed& a = r.A;
    char b[256];
    std::snprintf(b, sizeof b, " (hooke=%g deltat=%g masa=%g omega=%g%s%s)", a.Hooke, a.DeltaT, a.Masa, a.Omega,
                  a.Gravitate ? " gravitate" : "", a.Donut ? " donut" : "");
    return "slast: la red se ha vuelto inestable en el paso " + std::to_string(r.Pasos) + b +
           std::string("; reduzca \"deltat=\" o \"hooke=\". Quedan los fotogramas escritos hasta ahora."_cp);
}

// Stops the run after a group that ran away or was cancelled: the trace is
// written out whole and the page hears why.
void ComprobarGrupo(TRedElastica& r) {
    if (r.Inestable) {
        VolcarTraza(r, true);
        throw std::runtime_error(MensajeInestable(r));
    }
    if (ProgresoCancelado()) {
        r.Cancelado = true;
        VolcarTraza(r, true);
        throw ErrorCancelado(MensajeCancelado("slast"));
    }
}

// Between the long stages of a large run (the net built, read back, its
// structure written, a frame written) and within them every megabyte: the
// progress window repaints and a press of "Cancelar" is heard there. The
// file being written is dropped whole; the trace is written out.
void Escuchar(TRedElastica* r = nullptr) {
    if (!ProgresoCancelado()) return;
    if (r) {
        r->Cancelado = true;
        VolcarTraza(*r, true);
    }
    throw ErrorCancelado(MensajeCancelado("slast"));
}

void PasoDinamico(TRedElastica& r, int d) {
    const double k = r.A.Hooke, c = r.Amortiguamiento, dt = r.A.DeltaT;
    const V3 atractor{r.A.Mx, r.A.My, r.A.Mz};
    std::vector<V3> fuerza(r.Pos.size());
    for (int paso = 0; paso < d && !r.Inestable && !Latido(r); ++paso) {
        // Once the trace reached its bound its lines are no longer made.
        const bool traza = !r.Tri.empty() && r.TrazaEscrita < TrazaTope;
        ++r.Pasos;
        const std::size_t trazaAntes = r.Traza.size();
        std::fill(fuerza.begin(), fuerza.end(), V3{});
        r.Previa = r.Pos;
        for (std::size_t ti = 0; ti < r.Tri.size(); ++ti) {
            TTrianguloRed& t = r.Tri[ti];
            t.Previa = t.Actual;
            for (int e = 0; e < 3; ++e) {
                const int a = t.V[e], b = t.V[(e + 1) % 3];
                const V3 u = Arista(r, t, e);
                const double l = Lon(u);
                t.Actual[e] = float(l);
                const double x = l - t.Reposo[e];
                const double ritmo = dt != 0 ? (l - t.Previa[e]) / dt : 0.0;
                const double f = -k * x / 2 - c * ritmo / 2;
                // Two corners at one point give the spring no direction.
                if (l > 0) {
                    fuerza[a - 1] -= (f / l) * u;
                    fuerza[b - 1] += (f / l) * u;
                }
                if (ti == 0 && traza)
                    r.Traza += Entero("%3lld", e + 1) + Entero("%7lld", a) + Entero("%7lld", b) +
                               Formato("%9.4f", x) + Formato("%9.4f", ritmo) + Etiquetado("vab", u) +
                               Etiquetado("ffa", fuerza[a - 1]) + Etiquetado("  a", D(r.Pos[a - 1])) + "\r\n";
            }
        }
        if (r.Pasos > r.Retardo)
            for (std::size_t i = 0; i < r.Pos.size(); ++i) {
                const V3 q = atractor - D(r.Pos[i]);
                double s = q.x * q.x + q.y * q.y + q.z * q.z;
                if (s < 0.1) s = 0.1;
                fuerza[i] += (r.A.Masa / (std::sqrt(s) * s)) * q;
            }
        for (std::size_t i = 0; i < r.Pos.size(); ++i) {
            const V3 v = D(r.Vel[i]) + dt * fuerza[i];
            r.Vel[i] = S(v);
            r.Pos[i] = S(D(r.Pos[i]) + dt * D(r.Vel[i]));
            r.Fuerza[i] = S(fuerza[i]);
            if (!Acotado(r.Pos[i], 1e4) || !Acotado(r.Vel[i], 1e15) || !Acotado(r.Fuerza[i], 1e30)) r.Inestable = true;
            if (traza) {
                const auto& v1 = r.Tri[0].V;
                const int n = int(i) + 1;
                if (n == v1[0] || n == v1[1] || n == v1[2])
                    r.Traza += Entero("%17lld", n) + Etiquetado("ffi", fuerza[i]) + Etiquetado("vfi", D(r.Vel[i])) +
                               Etiquetado("poi", D(r.Pos[i])) + "\r\n";
            }
        }
        if (r.Inestable) {
            // This step's lines would carry the runaway values: they go,
            // and the positions of the step before stay for the record.
            r.Traza.resize(trazaAntes);
            r.Pos = r.Previa;
            break;
        }
        VolcarTraza(r, false);
    }
}

std::string Canal3(int c) { return Entero("%3lld", c); }

std::string Nota(const TRedElastica& r, int v) {
    const V3 vel = D(r.Vel[v - 1]), f = D(r.Fuerza[v - 1]);
    char b[160];
    std::snprintf(b, sizeof b, " V %7.3f %7.3f %7.3f F %7.3f %7.3f %7.3f", vel.x, vel.y, vel.z, f.x, f.y, f.z);
    return b;
}

void EscribirParcheRed(const TRedElastica& r, const std::array<V3, 3>& q, int rojo, int verde, int azul,
                       const std::string& extra, const std::array<std::string, 3>& notas, std::string& texto) {
    const double cota = r.A.B1p5;
    for (const V3& p : q)
        if (std::fabs(p.x) > cota || std::fabs(p.y) > cota) return;
    const V3 g = (1.0 / 3.0) * (q[0] + q[1] + q[2]);
    const double eps = r.A.Epsilon;
    texto += "13\r\n";
    texto += Canal3(rojo) + " " + Canal3(verde) + " " + Canal3(azul) + extra + "\r\n";
    texto += Canal3(255 - (255 - rojo) / 2) + " " + Canal3(255 - (255 - verde) / 2) + " " +
             Canal3(255 - (255 - azul) / 2) + " 0\r\n";
    for (int k = 0; k < 3; ++k) {
        const V3 p = (1 - eps) * q[k] + eps * g;
        texto += FormatearReal("14.7", p.x) + " " + FormatearReal("14.7", p.y) + " " + FormatearReal("14.7", p.z) +
                 notas[k] + "\r\n";
    }
}

class GuardaProgreso {
public:
    explicit GuardaProgreso(TRedElastica& r) : r_(r), activo_(!r.Pequena()) { r_.ConProgreso = activo_; }
    ~GuardaProgreso() {
        r_.ConProgreso = false;
        if (activo_) OcultarProgreso();
    }
    void Titulo(const std::string& t) {
        if (activo_) MostrarProgreso(t);
    }
    void Gauge(long long i, long long n) {
        if (!activo_ || n <= 0) return;
        r_.Gauge = int(Round(double(i) / double(n) * 100.0));
        AvanzarProgreso(r_.Gauge);
    }

private:
    TRedElastica& r_;
    bool activo_;
};

// A large net takes seconds to build and read before its steps begin: the
// progress window (and its "Cancelar") is up from the start of that.
// Building a net and reading it back share one showing.
class VentanaPreparacion {
public:
    VentanaPreparacion() = default;
    ~VentanaPreparacion() {
        if (!activa_) return;
        abierta_ = false;
        OcultarProgreso();
    }
    VentanaPreparacion(const VentanaPreparacion&) = delete;
    VentanaPreparacion& operator=(const VentanaPreparacion&) = delete;
    void Mostrar() {
        if (abierta_) return;
        activa_ = abierta_ = true;
        MostrarProgreso("slast: preparando la red ...");
        AvanzarProgreso(0);
    }

private:
    bool activa_ = false;
    static inline bool abierta_ = false;
};

}  // namespace

TAjustesRed& AjustesRed() {
    static TAjustesRed a;
    return a;
}

void LeerAjustesRed(TAjustesRed& a) {
    TAjustesRed n;
    n.Unidos = std::max(LeerParametroEntero("unidos=", a.Unidos), 1);
    n.VerParte = LeerParametroEntero("ver_parte=", a.VerParte);
    n.B1p5 = LeerParametroReal("b1p5=", a.B1p5);
    n.Hooke = LeerParametroReal("hooke=", a.Hooke);
    n.DeltaT = LeerParametroReal("deltat=", a.DeltaT);
    n.Epsilon = LeerParametroReal("epsilon=", a.Epsilon);
    n.Retardo = LeerParametroReal("retardo=", a.Retardo);
    bool ok = false;
    const std::string cifra = LeerParametroTexto("cifra=", a.Cifra, ok);
    n.Cifra = ok ? CortarTexto(cifra, 255) : a.Cifra;
    if (n.Cifra.empty()) n.Cifra = "1";
    n.Diezmo = std::max(LeerParametroEntero("diezmo=", a.Diezmo), 1);
    n.Cine = BuscarParametro("cine=si");
    n.Tonos = LeerParametroEntero("tonos=", 0);
    n.UsarViejo = BuscarParametro("usarviejo");
    n.Donut = BuscarParametro("donut");
    n.Stretch = BuscarParametro("stretch");
    n.Gravitate = BuscarParametro("gravitate");
    n.TensoSi = BuscarParametro("tenso=si");
    n.TensoNo = BuscarParametro("tenso=no");
    n.Turbo = BuscarParametro("turbo");
    n.Omega = LeerParametroReal("omega=", 0.1);
    n.Mx = LeerParametroReal("mx=", 0.0);
    n.My = LeerParametroReal("my=", 2.0);
    n.Mz = LeerParametroReal("mz=", 0.0);
    n.Masa = LeerParametroReal("masa=", 0.1);
    a = n;
}

TRedElastica CargarRed(std::string_view texto, const std::string& nombre, const TAjustesRed& ajustes) {
    TRedElastica r;
    r.A = ajustes;
    r.A.Unidos = std::max(r.A.Unidos, 1);
    r.A.Diezmo = std::max(r.A.Diezmo, 1);
    if (r.A.Cifra.empty()) r.A.Cifra = "1";
    const TAjustesRed& a = r.A;

    LectorTextoEscena l(texto, nombre);
    l.SaltarLinea();
    std::unordered_map<TClave, std::vector<int>, THashClave> celdas;
    int grupo = 0;
    int inicio = 0;  // first vertex (from 0) of the merge window
    auto buscar = [&](const TVector3& c) {
        const long long cx = Celda(c.x), cy = Celda(c.y), cz = Celda(c.z);
        int mejor = -1;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = celdas.find({cx + dx, cy + dy, cz + dz});
                    if (it == celdas.end()) continue;
                    const auto& lista = it->second;
                    for (auto j = std::lower_bound(lista.begin(), lista.end(), inicio); j != lista.end(); ++j) {
                        if (mejor >= 0 && *j >= mejor) break;
                        const TVector3& p = r.Pos[*j];
                        if (std::fabs(double(p.x) - c.x) <= Tolerancia && std::fabs(double(p.y) - c.y) <= Tolerancia &&
                            std::fabs(double(p.z) - c.z) <= Tolerancia) {
                            mejor = *j;
                            break;
                        }
                    }
                }
        if (mejor >= 0) return mejor + 1;
        r.Pos.push_back(c);
        const int nuevo = int(r.Pos.size()) - 1;
        celdas[{cx, cy, cz}].push_back(nuevo);
        return nuevo + 1;
    };
    // A torus of 400 000 triangles takes a while to read: the window hears
    // of the run every few thousand.
    long long leidos = 0;
    while (!l.Fin()) {
        if (++leidos % 4096 == 0) Escuchar();
        for (int k = 0; k < 3; ++k) l.SaltarLinea();
        std::array<TVector3, 3> esquinas;
        bool completo = true;
        for (auto& v : esquinas) {
            double x = 0, y = 0, z = 0;
            if (!l.Real(x) || !l.Real(y) || !l.Real(z)) {
                completo = false;
                break;
            }
            ComprobarCoordenadasRed(x, y, z, nombre, l.Linea());
            v = {float(x), float(y), float(z)};
            l.SaltarLinea();
        }
        if (!completo) break;
        if (r.Tri.size() % 4096 == 4095) {
            AvanzarProgreso(0);
            if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("slast"));
        }
        if (grupo == 0) inicio = int(r.Pos.size());
        TTrianguloRed t;
        for (int k = 0; k < 3; ++k) t.V[k] = buscar(esquinas[k]);
        const TVector3& p1 = r.Pos[t.V[0] - 1];
        t.Longitud = Grados(p1.y, p1.x);
        bool z = false, y = false, x = false;
        for (int v : t.V) {
            z = z || r.Pos[v - 1].z > 0;
            y = y || r.Pos[v - 1].y > 0;
            x = x || r.Pos[v - 1].x > 0;
        }
        const int c = a.VerParte;
        const bool visible = (z || c == 1 || c == 11 || c == 101 || c == 111) &&
                             (y || c == 10 || c == 11 || c == 110 || c == 111) &&
                             (x || c == 100 || c == 101 || c == 110 || c == 111);
        t.Oculto = !visible;
        r.Tri.push_back(t);
        grupo = (grupo + 1) % a.Unidos;
    }

    // Mask and decimation over groups of consecutive triangles.
    const long long tn = (long long)r.Tri.size(), g = (long long)a.Cifra.size();
    const long long guardar = std::max<long long>(1, Trunc(double(tn) / (double(g) * double(a.Diezmo))));
    long long grupoActual = 0, enGrupo = 0;
    for (long long v = 1; v <= tn; ++v) {
        const long long gr = Trunc(double(v - 1) / double(tn) * double(g)) + 1;
        if (gr != grupoActual) grupoActual = gr, enGrupo = 0;
        ++enGrupo;
        if (enGrupo > guardar || a.Cifra[std::size_t(std::min(gr, g) - 1)] != '1') r.Tri[v - 1].Oculto = true;
    }

    double suma = 0;
    for (const auto& t : r.Tri)
        for (int e = 0; e < 3; ++e) suma += Lon(Arista(r, t, e));
    r.Longitud = tn > 0 ? suma / (3.0 * double(tn)) : 0.0;
    for (auto& t : r.Tri) t.Reposo.fill(float(r.Longitud));
    r.Vel.assign(r.Pos.size(), TVector3{});
    r.Fuerza.assign(r.Pos.size(), TVector3{});
    r.Previa = r.Pos;
    return r;
}

namespace {

// The text of "ikos.str", handed to `volcar` about a megabyte at a time.
template <class F>
void GenerarEstructuraRed(const TRedElastica& r, F volcar) {
    std::string s = std::to_string(r.Pos.size()) + "\r\n";
    auto tanda = [&] {
        if (s.size() < (1u << 20)) return;
        volcar(s);
        s.clear();
    };
    for (const auto& p : r.Pos) {
        s += Formato("%11.7f", p.x) + Formato("%11.7f", p.y) + Formato("%11.7f", p.z) + "\r\n";
        tanda();
    }
    s += std::to_string(r.Tri.size()) + "\r\n";
    for (const auto& t : r.Tri) {
        s += Entero("%5lld", t.V[0]) + Entero("%5lld", t.V[1]) + Entero("%5lld", t.V[2]) + "\r\n";
        tanda();
    }
    s += Formato("%16.10f", r.Longitud) + "\r\n";
    for (const auto& t : r.Tri) {
        for (int e = 0; e < 3; ++e) {
            const int i = t.V[e], j = t.V[(e + 1) % 3];
            if (i < j) s += Entero("%5lld", i) + Entero("%5lld", j) + "\r\n";
        }
        tanda();
    }
    volcar(s);
}

}  // namespace

std::string TextoEstructuraRed(const TRedElastica& r) {
    std::string todo;
    GenerarEstructuraRed(r, [&](const std::string& trozo) { todo += trozo; });
    return todo;
}

void PasoRed(TRedElastica& r, int d) {
    if (r.Dinamico)
        PasoDinamico(r, d);
    else
        PasoRelajacion(r, d);
}

void EjecutarPlanRed(TRedElastica& r, long long s, int d0, int dD, double rho, long long f, long long p) {
    r.Rho = rho;
    r.Fuerza.assign(r.Pos.size(), TVector3{});
    r.Previa = r.Pos;
    r.MaximoDesplazamiento = 0;
    EscribirFotogramaRed(r, "surf0.ptc");
    GuardaProgreso progreso(r);
    progreso.Titulo("Saltando " + std::to_string(s) + " iteraciones ...");
    progreso.Gauge(0, 1);
    for (long long i = 1; i <= s; ++i) {
        progreso.Gauge(i, s);
        PasoRed(r, 1);
        ComprobarGrupo(r);
    }
    long long d = r.Dinamico ? d0 : 1;
    auto grupos = [&] {
        for (long long j = 1; j <= p + 1; ++j) {
            progreso.Gauge(j, p + 1);
            PasoRed(r, int(std::clamp<long long>(d, INT_MIN, INT_MAX)));
            ComprobarGrupo(r);
        }
    };
    for (long long k = 1; k <= f - 1; ++k) {
        progreso.Titulo("Calculando " + std::to_string(k) + " de " + std::to_string(f - 1) + " iteraciones ...");
        grupos();
        EscribirFotogramaRed(r, "surf" + std::to_string(k) + ".ptc");
        d += dD;
    }
    if (f >= 1) {
        progreso.Titulo("Calculando " + std::to_string(f) + " de " + std::to_string(f) + " iteraciones ...");
        grupos();
    }
    EscribirFotogramaRed(r, "surf.ptc");
}

bool ColoresPorDesplazamiento(const TAjustesRed& a, const std::string& modo) {
    return a.Tonos > 0 || (!modo.empty() && modo[0] == 'A');
}

double TonoDeformacion(double e) {
    return e >= 0 ? std::min(60 + 1800 * e, 240.0) : std::max(60 + 1200 * e, -60.0);
}

namespace {

// The patches of one frame, handed to `volcar` a piece at a time (about a
// megabyte each) so a large frame is never held whole.
template <class F>
void GenerarFotogramaRed(TRedElastica& r, F volcar) {
    std::string texto;
    auto tanda = [&] {
        if (texto.size() < (1u << 20)) return;
        volcar(texto);
        texto.clear();
        Escuchar(&r);
    };
    const bool desplazamiento = ColoresPorDesplazamiento(r.A, r.Modo);
    std::array<std::string, 3> notas;
    auto anotar = [&](const TTrianguloRed& t) {
        if (r.Dinamico)
            for (int k = 0; k < 3; ++k) notas[k] = Nota(r, t.V[k]);
    };
    auto esquina = [&](const TTrianguloRed& t, int k) { return D(r.Pos[t.V[k] - 1]); };
    if (!desplazamiento) {
        for (const auto& t : r.Tri) {
            if (t.Oculto) continue;
            std::array<double, 3> def;
            for (int e = 0; e < 3; ++e) def[e] = Deformacion(Lon(Arista(r, t, e)), t.Reposo[e]);
            const V3 z = (1.0 / 3.0) * (esquina(t, 0) + esquina(t, 1) + esquina(t, 2));
            anotar(t);
            for (int e = 0; e < 3; ++e) {
                int rojo = 0, verde = 0, azul = 0;
                HsbARgb(TonoDeformacion(def[e]), 0.5, 1, rojo, verde, azul);
                EscribirParcheRed(r, {esquina(t, e), z, esquina(t, (e + 1) % 3)}, rojo, verde, azul, " 0", notas,
                                  texto);
                notas = {};
            }
            tanda();
        }
        volcar(texto);
        return;
    }
    double suma = 0, maximo = 0;
    for (auto& t : r.Tri) {
        V3 antes, ahora;
        for (int k = 0; k < 3; ++k) {
            antes += D(r.Previa[t.V[k] - 1]);
            ahora += esquina(t, k);
        }
        double lat0, lon0, rh, rr, lat1, lon1;
        CartesianasAEsfericasConRadio(lat0, lon0, rh, antes.x / 3, antes.y / 3, antes.z / 3, rr);
        CartesianasAEsfericasConRadio(lat1, lon1, rh, ahora.x / 3, ahora.y / 3, ahora.z / 3, rr);
        const double dlon = DiferenciaAngular180(lon1 - lon0), dlat = lat1 - lat0;
        const double mu = std::hypot(dlat, std::cos(GradosARadianes(lat0)) * dlon);
        t.Direccion = Grados(dlat, dlon);
        t.Desplazamiento = float(mu);
        suma += mu;
        maximo = std::max(maximo, mu);
    }
    r.MaximoDesplazamiento = std::max(r.MaximoDesplazamiento, maximo);
    if (r.MaximoDesplazamiento == 0) r.MaximoDesplazamiento = 1e-7;
    const double media = r.Tri.empty() ? 0.0 : suma / double(r.Tri.size());
    for (std::size_t i = 0; i < r.Tri.size(); ++i) {
        const TTrianguloRed& t = r.Tri[i];
        if (t.Oculto) continue;
        const double sat = std::min(1.5 * t.Desplazamiento / r.MaximoDesplazamiento, 1.0);
        double tono = t.Direccion;
        if (r.A.Tonos == 1) tono = double(i + 1) / double(r.Tri.size()) * 360.0;
        if (r.A.Tonos == 2) tono = t.Longitud;
        int rojo = 0, verde = 0, azul = 0;
        HsbARgb(tono, sat, 1, rojo, verde, azul);
        char extra[96];
        std::snprintf(extra, sizeof extra, " 0 %8.4f %8.4f %8.4f", double(t.Desplazamiento), media, maximo);
        notas = {};
        anotar(t);
        EscribirParcheRed(r, {esquina(t, 0), esquina(t, 1), esquina(t, 2)}, rojo, verde, azul, extra, notas, texto);
        tanda();
    }
    volcar(texto);
}

}  // namespace

namespace {

// What follows the count on a frame's header line. The title stays within
// the 128 characters a patch file's title line keeps.
std::string TituloFotogramaRed(const TRedElastica& r) {
    std::string t;
    if (r.A.Tonos == 1)
        t = "color por el número del triángulo, más vivo cuanto más se mueve"_cp;
    else if (r.A.Tonos == 2)
        t = "color por la longitud de cada triángulo, más vivo cuanto más se mueve"_cp;
    else if (!r.Modo.empty() && r.Modo[0] == 'A')
        t = "color por la dirección en que se mueve cada triángulo, más vivo cuanto más se mueve"_cp;
    else
        t = "arista amarilla sin cambio; hacia azul estirada (azul +10 %), hacia magenta encogida (magenta -10 %)"_cp;
    return " Red elástica: "_cp + t;
}

}  // namespace

std::string CabeceraFotogramaRed(const TRedElastica& r) { return TBloquesParches(TituloFotogramaRed(r)).Cabecera(); }

std::string TextoFotogramaRed(TRedElastica& r) {
    std::string todo;
    GenerarFotogramaRed(r, [&](const std::string& trozo) { todo += trozo; });
    return todo;
}

void EscribirFotogramaRed(TRedElastica& r, const std::string& nombre) {
    // A frame of a large net, and "surf.ptc" of many frames, pass a block's
    // 999 999 patches: the header line is repeated there.
    const std::string titulo = TituloFotogramaRed(r);
    // The bounds of the run keep every file within what the viewer reads at
    // the planned widths; a velocity or force past them widens the patches,
    // and the run stops before the file passes the bound.
    auto comprobar = [](const TBloquesParches& b, const std::string& archivo) {
        if (b.PasaDelLimite())
            throw ErrorLimite(MensajeLimite("slast", "bytes de " + archivo + " (velocidades o fuerzas de 1000 o m\xE1s)",
                                            double(b.Bytes()), double(LimiteArchivoParchesEscritos())));
    };
    if (r.A.Cine) {
        // Appended in one write, so "surf.ptc" never ends in half a frame.
        if (!r.BloquesCine) r.BloquesCine = TBloquesParches(titulo);
        std::string texto;
        r.BloquesCine->Anadir(texto, TextoFotogramaRed(r));
        comprobar(*r.BloquesCine, "surf.ptc");
        if (!AnadirAArchivo(CarpetaTrabajo() / "surf.ptc", texto))
            throw std::runtime_error("No se puede escribir surf.ptc en la carpeta de trabajo");
    } else {
        EscritorArchivoSeguro salida(CarpetaTrabajo() / nombre);
        TBloquesParches bloques(titulo);
        salida.Escribir(bloques.Cabecera());
        GenerarFotogramaRed(r, [&](const std::string& trozo) {
            bloques.Pasar(trozo, [&salida](std::string_view t) { salida.Escribir(t); });
            comprobar(bloques, nombre);
        });
        if (!salida.Cerrar()) throw std::runtime_error("No se puede escribir " + nombre + " en la carpeta de trabajo");
    }
    r.Archivos.push_back(nombre);
    Escuchar(&r);
}

TRedElastica SimularRedDesdeArchivo(const std::string& entrada, const std::string& estructura, long long s,
                                    long long p, long long f, int dD, int d0, double rho, const std::string& modo) {
    TRedElastica r;
    r.A = AjustesRed();
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), entrada);
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return r;
    // Some 250 bytes a triangle: past 100 of them the window is up while the net is read.
    VentanaPreparacion ventana;
    if (fs::file_size(ruta, ec) > 100 * 250 && !ec) ventana.Mostrar();
    std::string texto;
    // A torus of 400 000 triangles is a file of 100 MB: read 4 MB at a time,
    // the window hearing of the run between the pieces.
    if (!LeerArchivoPorBloques(ruta, texto, [](std::uintmax_t, std::uintmax_t) { Escuchar(); }, std::size_t(4) << 20))
        throw std::runtime_error("No se puede leer " + entrada);
    const TAjustesRed& a = AjustesRed();
    // A negative constant would give no real damping: take none.
    const double c = std::sqrt(std::max(4 * a.Hooke, 0.0));
    r = CargarRed(texto, entrada, a);
    texto = std::string();
    Escuchar();
    // Refused before anything is written.
    const std::string limite =
        LimitesRed(r.Tri.size(), a.Gravitate, a.Cine, s, p, f, dD, d0, a.Stretch, ColoresPorDesplazamiento(a, modo));
    if (!limite.empty()) throw ErrorLimite(limite);
    Escribir(ArchivoTraza, Formato("%12.3f", a.Hooke) + Formato("%12.5f", c) + "\r\n");
    AjustesRed().Diezmo = r.A.Diezmo;
    r.Amortiguamiento = c;
    r.Modo = modo;
    {
        EscritorArchivoSeguro salida(CarpetaTrabajo() / estructura);
        GenerarEstructuraRed(r, [&](const std::string& trozo) {
            salida.Escribir(trozo);
            Escuchar();
        });
        if (!CerrarRedEscuchando(salida))
            throw std::runtime_error("No se puede escribir " + estructura + " en la carpeta de trabajo");
    }
    Escuchar();
    if (a.Cine) {
        r.BloquesCine.emplace(TituloFotogramaRed(r));
        Escribir("surf.ptc", r.BloquesCine->Cabecera());
    }
    if (a.Stretch) {
        r.Dinamico = false;
        EjecutarPlanRed(r, 0, 1, 0, 0.1, 1, 30);
        ReposoGeometrico(r);
    }
    r.Dinamico = a.Gravitate;
    if ((a.Donut && !a.TensoSi) || (!a.Donut && a.TensoNo)) ReposoGeometrico(r);
    const V3 w{0, 0, a.Omega};
    const double rg = RadioAnilloRed();
    for (std::size_t i = 0; i < r.Pos.size(); ++i) {
        const V3 q = D(r.Pos[i]);
        if (a.Donut && a.Turbo) {
            const V3 h{q.x, q.y, 0};
            const double rad = std::max(Lon(h), 1e-4);
            const V3 centro = (rg / rad) * h;
            const V3 eje = (a.Omega / rad) * V3{-centro.y, centro.x, 0};
            r.Vel[i] = S(Pv(eje, q - centro));
        } else {
            r.Vel[i] = S(Pv(w, q));
        }
    }
    for (auto& t : r.Tri) t.Previa = t.Actual = t.Reposo;
    r.Pasos = 0;
    r.Retardo = Round(double(s) * a.Retardo);
    EjecutarPlanRed(r, s, d0, dD, rho, f, p);
    VolcarTraza(r, true);
    return r;
}

long long BytesTrianguloFotograma(bool desplazamiento, bool dinamico) {
    const long long notas = dinamico ? 3 * 52 : 0;
    return desplazamiento ? 4 + 42 + 15 + 3 * 46 + notas : 3 * (4 + 15 + 15 + 3 * 46) + notas;
}

namespace {

// The bytes of a file of `fotogramas` frames of `tri` triangles at their
// widest, the header line repeated before every block.
double BytesFotogramasRed(double tri, double fotogramas, bool desplazamiento, bool dinamico) {
    const double parches = tri * fotogramas * (desplazamiento ? 1 : 3);
    const double bloques = std::max(1.0, std::ceil(parches / double(ParchesPorBloqueEscritos())));
    return bloques * double(BytesCabeceraFotograma) +
           tri * fotogramas * double(BytesTrianguloFotograma(desplazamiento, dinamico));
}

// The largest n (at least 0) for which bytes(n) stays within the viewer's
// bound, from the estimate that leaves out the headers.
template <class F>
double MayorDentroDelLimite(double estimado, F bytes) {
    const double limite = double(LimiteArchivoParchesEscritos());
    double n = std::max(0.0, std::floor(estimado));
    while (n > 0 && bytes(n) > limite) --n;
    return n;
}

}  // namespace

std::string LimitesRed(std::size_t triangulos, bool dinamico, bool cine, long long s, long long p, long long f,
                       int dD, int d0, bool estirar, bool desplazamiento) {
    // Every run writes at least "surf0.ptc" and "surf.ptc" (two more with
    // "stretch"): a net whose frames alone pass the patch bound is refused,
    // and so is one of which a frame file (or, with "cine=si", those frames
    // together in "surf.ptc") would be larger than the viewer reads.
    const double extra = estirar ? 2.0 : 0.0;
    const double porArchivo = cine ? 2 + extra : 1;
    const double porTri = double(BytesTrianguloFotograma(desplazamiento, dinamico));
    const double limite = double(LimiteArchivoParchesEscritos());
    const double triMax = std::min(
        std::floor(double(LimiteRedParches) / (3 * (2 + extra))),
        MayorDentroDelLimite(limite / (porArchivo * porTri), [&](double t) {
            return BytesFotogramasRed(t, porArchivo, desplazamiento, dinamico);
        }));
    if (double(triangulos) > triMax)
        return MensajeLimite("slast", std::string("triángulos de la red"_cp), double(triangulos), triMax);
    const double tri = double(std::max<std::size_t>(triangulos, 1));
    // The skip steps and the steps of the frames have a budget each.
    const double pasosMax = std::floor(double(LimiteRedTrabajo) / tri);
    if (double(s) > pasosMax) return MensajeLimite("slast", "armescala=", double(s), pasosMax);
    // One file per frame, or every frame in "surf.ptc" with "cine=si": the
    // patches of the whole run are bounded.
    double fotogramasMax =
        std::min<double>(LimiteRedFotogramas, std::floor(double(LimiteRedParches) / (3 * tri)) - 1 - extra);
    if (cine)
        fotogramasMax = std::min(fotogramasMax, MayorDentroDelLimite(limite / (tri * porTri), [&](double n) {
                                                    return BytesFotogramasRed(tri, n, desplazamiento, dinamico);
                                                }) - 1 - extra);
    if (double(f) > std::max(fotogramasMax, 1.0))
        return MensajeLimite("slast", cine ? "armonico= (fotogramas en surf.ptc)" : "armonico= (fotogramas)",
                             double(f), std::max(fotogramasMax, 1.0));
    // Steps of the frames: F - 1 frames and the last, P + 1 groups each, the
    // group of D0 steps growing by dD from frame to frame (one step when relaxing).
    const double grupos = double(std::max<long long>(f, 1)) * double(p + 1);
    double pasos = grupos;
    if (dinamico) {
        const double fn = double(std::max<long long>(f, 1));
        pasos = double(p + 1) * (fn * double(d0) + double(dD) * fn * (fn - 1) / 2);
    }
    if (pasos > pasosMax) return MensajeLimite("slast", "armonico= y ondaarm= (pasos)", pasos, pasosMax);
    return {};
}

TValoresRed ValoresRedDePagina(const std::string& escala, double h, double w, double edad) {
    auto entero = [](long long x) { return int(std::clamp<long long>(x, INT_MIN, INT_MAX)); };
    TValoresRed v;
    v.S = Trunc(TextoAReal(Recortar(escala), 0.0));
    v.Nivel = entero(Trunc(edad));
    v.P = Round(Frac(h) * 1000);
    v.F = Trunc(h);
    v.DeltaD = entero(Round(Frac(w) * 100));
    v.D0 = entero(Trunc(w));
    v.Rho = Frac(edad);
    return v;
}

TRedElastica SimularRedElastica(const std::string& lugar, long long s, int nivel, long long p, long long f, int dD,
                                int d0, double rho) {
    LeerAjustesRed(AjustesRed());
    const TAjustesRed& a = AjustesRed();
    const int l = std::clamp(nivel, 1, 5);
    if (rho == 0) rho = 0.1;
    if (std::fabs(rho) < 1e-6) rho = std::copysign(1e-6, rho);
    if (std::fabs(rho) > 2) rho = std::copysign(2.0, rho);
    d0 = std::max(d0, 1);
    VentanaPreparacion ventana;
    if (!a.UsarViejo) {
        // The net the builder would write is counted first: a run past the
        // limits is refused before "ikos.ptc" is touched. (The loaded net
        // has one triangle per patch of the file.)
        if (a.Donut)
            if (const std::string r = LimiteRadiosToro(AjustesConstructorDeOpciones()); !r.empty()) throw ErrorLimite(r);
        const long long triangulos = a.Donut ? TriangulosRedToro(l) : TriangulosRedIcosaedrica(l);
        const std::string limite = LimitesRed(std::size_t(triangulos), a.Gravitate, a.Cine, s, p, f, dD, d0,
                                              a.Stretch, ColoresPorDesplazamiento(a, lugar));
        if (!limite.empty()) throw ErrorLimite(limite);
        if (triangulos > 100) ventana.Mostrar();
        if (a.Donut)
            ConstruirRedToro(l);
        else
            ConstruirRedIcosaedrica(l);
        Escuchar();
    }
    return SimularRedDesdeArchivo("ikos.ptc", "ikos.str", s, p, f, dD, d0, rho, lugar);
}
