/*
 * Turns a polyhedron given as face planes (a normal and a distance each) into corners, edges and
 * one triangle per face. AnalizarPoliedro loads the planes and hands them to
 * AnalizarCarasPoliedro, which intersects them three at a time and keeps the points that no other
 * plane cuts off. Each face collects its corners, which are sorted into a ring; neighbours in the
 * ring become edges, and three well-spread corners become the triangle. The steps are logged in a
 * report, which must close properly before the grid file is written. Grid arrays count from 1,
 * with their sizes in the Num fields.
 */
#include "globes/analisispoliedro.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Begins every report line except the corner rows, which carry the longitude and latitude in that
// place.
const std::string Separador = " 999.0 999.0 ";

// Working vector in long double: the intersection divides by determinants as small as 1e-4, which
// magnifies rounding. Results go back to double only when a corner is stored.
struct V3 {
    long double x = 0, y = 0, z = 0;
};
V3 De(const TVector3& v) { return {v.x, v.y, v.z}; }
V3 Cruz(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
long double Punto(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Menos(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
long double Largo(const V3& a) { return std::sqrt(Punto(a, a)); }
// A zero vector comes back unchanged instead of being divided by zero; this happens for a face
// with a single corner, whose centroid is the corner itself.
V3 Unitario(const V3& a) {
    const long double l = Largo(a);
    return l == 0 ? a : V3{a.x / l, a.y / l, a.z / l};
}

fs::path RutaSalida(const std::string& archivo) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Nombre de archivo no válido: "_cp + archivo);
    return CarpetaTrabajo() / RutaDe1252(nombre);
}

// The corner of P, merged with an existing corner within 0.001 (latitude
// difference plus the cosine-weighted longitude difference the short way round).
int AgregarVerticeUnico(TRejillaPoliedro& r, const V3& p) {
    double lat = 0, lon = 0, rh = 0, radio = 0;
    CartesianasAEsfericasConRadio(lat, lon, rh, static_cast<double>(p.x), static_cast<double>(p.y),
                                  static_cast<double>(p.z), radio);
    // Degrees of longitude shrink towards the poles, so the difference is weighted by the cosine
    // of the latitude. At latitude 60, longitudes 359.9996 and 0.0004 differ by 0.0008 the short
    // way, which counts as 0.0004 and merges. The radius is not compared: one direction from the
    // centre holds one corner.
    const double c = std::cos(GradosARadianes(lat));
    for (int i = 1; i <= r.NumVertices; ++i) {
        const TVerticePoliedro& v = r.Vertices[i];
        double d = Normalizar360(lon - v.Longitud);
        if (d > 180.0) d = 360.0 - d;
        if (std::fabs(lat - v.Latitud) + c * d < 0.001) return i;
    }
    const int n = r.NumVertices + 1;
    AsignarVector(r.Posiciones[n], static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    r.Vertices[n] = {static_cast<float>(lon), static_cast<float>(lat), static_cast<float>(radio)};
    r.NumVertices = n;
    return n;
}

// Corners of one face put in ring order about its normal: angles from the
// first corner around the centroid, the first repeated at the end with 360.
void OrdenarVerticesCara(const TRejillaPoliedro& r, const TVector3& normal, std::vector<int>& esquinas,
                         std::vector<double>& angulos) {
    // Needs at least one corner, since the first one fixes the zero direction; the caller skips
    // empty faces.
    const std::size_t c = esquinas.size();
    V3 g;
    for (int v : esquinas) {
        const V3 p = De(r.Posiciones[v]);
        g = {g.x + p.x, g.y + p.y, g.z + p.z};
    }
    g = {g.x / c, g.y / c, g.z / c};
    // b points from the centroid to the first corner and e is a quarter turn further about the
    // normal, so the components along e and b are the sine and cosine parts of each corner's
    // angle.
    const V3 b = Unitario(Menos(De(r.Posiciones[esquinas[0]]), g));
    const V3 e = Unitario(Cruz(De(normal), b));
    angulos.assign(c, 0.0);
    for (std::size_t m = 1; m < c; ++m) {
        const V3 d = Menos(De(r.Posiciones[esquinas[m]]), g);
        angulos[m] = RadianesAGrados(
            ArcoTangenteCompleta(static_cast<double>(Punto(d, e)), static_cast<double>(Punto(d, b))));
    }
    // Selection sort from index 1, so the first corner keeps its place and its angle 0. Angles and
    // corners are swapped together: 0, 180, 90, 270 becomes 0, 90, 180, 270, and the closing 360
    // follows.
    for (std::size_t m = 1; m + 1 < c; ++m) {
        std::size_t menor = m;
        for (std::size_t k = m + 1; k < c; ++k)
            if (angulos[k] < angulos[menor]) menor = k;
        std::swap(angulos[m], angulos[menor]);
        std::swap(esquinas[m], esquinas[menor]);
    }
    esquinas.push_back(esquinas[0]);
    angulos.push_back(360.0);
}

// Expects a < b, so that both faces of an edge find the same entry. The direction of the walk
// picks the slot: a face running 3 to 7 is passed as cara1, its neighbour running 7 to 3 as cara2.
// A value of -1 leaves that slot as it was, and 0 in a slot means no face has filled it yet.
void RegistrarArista(TRejillaPoliedro& r, int a, int b, int cara1, int cara2, EscritorTexto& informe) {
    int e = 0;
    for (int i = 1; i <= r.NumAristas; ++i)
        if (r.Aristas[i][0] == a && r.Aristas[i][1] == b) {
            e = i;
            break;
        }
    if (e == 0) {
        e = r.NumAristas + 1;
        r.Aristas[e] = {a, b, 0, 0, 1};
        r.NumAristas = e;
    }
    if (cara1 > 0) r.Aristas[e][2] = cara1;
    if (cara2 > 0) r.Aristas[e][3] = cara2;
    informe.EscribirLinea(Separador + CampoEntero(a, 5) + CampoEntero(b, 5) + CampoEntero(cara1, 5) +
                          CampoEntero(cara2, 5) + " arista " + CampoEntero(r.Aristas[e][2], 5) +
                          CampoEntero(r.Aristas[e][3], 5) + CampoEntero(r.NumAristas, 4));
}

}  // namespace

// The distances in `entrada` are changed by a tiny random shift, so the caller's grid does not
// come back identical. `resultado` must already be allocated, as only its counts are reset here.
void AnalizarCarasPoliedro(TRejillaPoliedro& entrada, TRejillaPoliedro& resultado, const std::string& informe,
                           const std::string& archivoPol) {
    EscritorTexto rep(RutaSalida(informe));
    const int n = entrada.NumCaras;
    resultado.NumVertices = resultado.NumAristas = resultado.NumCaras = 0;
    double radioMayor = 0.0;
    std::vector<std::vector<int>> conjuntos(static_cast<std::size_t>(std::max(n, 0)) + 1);
    // Adds a corner to a face once, however many plane triples lead to it. When the face is full,
    // the newcomer replaces the last corner.
    const auto anadir = [&](int cara, int v) {
        std::vector<int>& s = conjuntos[static_cast<std::size_t>(cara)];
        if (std::find(s.begin(), s.end(), v) != s.end()) return;
        if (static_cast<int>(s.size()) < MaxVerticesPoliedro)
            s.push_back(v);
        else
            s.back() = v;
    };

    // No three planes may meet exactly on a fourth.
    for (int k = 1; k <= n; ++k) entrada.Distancias[k] += Random() * 5e-12;

    std::vector<V3> normales(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int k = 1; k <= n; ++k) normales[k] = De(entrada.Normales[k]);
    // The line for every single plane test is kept to small inputs: 60 planes already give 34220
    // triples with up to 57 tests each, nearly two million lines.
    const bool pruebas = n <= 60;
    std::vector<int> tocan;
    for (int i = 1; i <= n - 2; ++i)
        for (int j = i + 1; j <= n - 1; ++j) {
            const V3 ij = Cruz(normales[i], normales[j]);
            // Nearly parallel planes have a cross product close to zero and no usable common line,
            // so the whole k loop is skipped.
            if (Largo(ij) < 1e-4L) continue;
            for (int k = j + 1; k <= n; ++k) {
                const V3 jk = Cruz(normales[j], normales[k]), ki = Cruz(normales[k], normales[i]);
                // Triple product of the normals, the determinant of the three plane equations.
                // Near zero, the planes share no single well-defined point, and dividing by it
                // would throw the corner far away.
                const long double D = Punto(normales[i], jk);
                if (std::fabs(D) < 1e-4L) continue;
                const long double di = entrada.Distancias[i], dj = entrada.Distancias[j], dk = entrada.Distancias[k];
                // Cramer's rule in vector form. For the planes x = 1, y = 1 and z = 1, the cross
                // products are the axes themselves and D is 1, giving the corner (1, 1, 1).
                const V3 p{(di * jk.x + dj * ki.x + dk * ij.x) / D, (di * jk.y + dj * ki.y + dk * ij.y) / D,
                           (di * jk.z + dj * ki.z + dk * ij.z) / D};
                bool dentro = true;
                tocan.clear();
                for (int l = 1; l <= n; ++l) {
                    if (l == i || l == j || l == k) continue;
                    const long double s = Punto(p, normales[l]);
                    const double dl = entrada.Distancias[l];
                    if (pruebas)
                        rep.EscribirLinea(Separador + CampoEntero(i, 3) + CampoEntero(j, 3) + CampoEntero(k, 3) +
                                          CampoEntero(l, 3) + CampoReal(s, 11, 6) + CampoReal(dl, 11, 6) + " " +
                                          (s > dl ? "TRUE" : "FALSE"));
                    // A point beyond any other plane lies outside the solid. The slack of one part
                    // in ten thousand keeps corners where more than three planes meet, which
                    // rounding and the random shift would otherwise reject.
                    if (s > 1.0001L * dl) {
                        dentro = false;
                        break;
                    }
                    // Another plane passing through this point owns the corner too. At an
                    // octahedron's tip four faces meet: each triple finds the same point,
                    // AgregarVerticeUnico merges them, and the fourth face is added from here.
                    if (std::fabs(s - dl) <= 1e-4L) tocan.push_back(l);
                }
                if (!dentro) continue;
                const int v = AgregarVerticeUnico(resultado, p);
                const TVerticePoliedro& w = resultado.Vertices[v];
                radioMayor = std::max(radioMayor, static_cast<double>(w.Radio));
                rep.EscribirLinea(CampoReal(w.Longitud, 9, 2) + CampoReal(w.Latitud, 9, 2) + CampoReal(w.Radio, 9, 5) +
                                  "  TRUE " + CampoReal(p.x, 9, 5) + CampoReal(p.y, 9, 5) + CampoReal(p.z, 9, 5) +
                                  CampoEntero(v, 5) + CampoEntero(resultado.NumVertices, 5));
                anadir(i, v);
                anadir(j, v);
                anadir(k, v);
                for (int l : tocan) anadir(l, v);
            }
        }

    // Without any corner the divisor would be zero. Otherwise radii are scaled so the largest
    // becomes 1 (2 and 4 become 0.5 and 1), while Posiciones keeps the unscaled coordinates that
    // the face ordering below relies on.
    if (radioMayor == 0.0) radioMayor = 1.0;
    for (int v = 1; v <= resultado.NumVertices; ++v)
        resultado.Vertices[v].Radio = static_cast<float>(resultado.Vertices[v].Radio / radioMayor);

    int caras = 0;
    std::vector<double> angulos;
    // Faces are taken from last to first and numbered anew in the result, so a face number in the
    // edges or in Caras is not the plane number p printed in the report.
    for (int p = n; p >= 1; --p) {
        std::vector<int> esquinas = std::move(conjuntos[static_cast<std::size_t>(p)]);
        const int c = static_cast<int>(esquinas.size());
        std::string linea = Separador + "cara " + CampoEntero(p, 5) + CampoEntero(c, 6) + "   ";
        for (int v : esquinas) linea += CampoEntero(v, 4) + "   ";
        rep.EscribirLinea(linea + " vertices ");
        // A plane that touches no corner contributes nothing to the solid; it only leaves its line
        // in the report.
        if (c == 0) continue;
        OrdenarVerticesCara(resultado, entrada.Normales[p], esquinas, angulos);
        linea = Separador + "cara " + CampoEntero(p, 5) + CampoEntero(c, 6) + "   ";
        for (int v : esquinas) linea += CampoEntero(v, 4) + "   ";
        rep.EscribirLinea(linea + " sorted vertices ");
        linea = Separador + "     " + CampoEntero(p, 5) + CampoEntero(c, 6) + "   ";
        for (double a : angulos) linea += CampoReal(a, 7, 2);
        rep.EscribirLinea(linea + " angles ");
        if (c > 2) {
            // The ring now holds c + 1 entries, so m + 1 also reaches the repeated first corner
            // and closes the outline. The number caras + 1 is used because the counter advances
            // only when the triangle is stored below.
            for (int m = 0; m < c; ++m) {
                const int a = esquinas[m], b = esquinas[m + 1];
                if (a < b)
                    RegistrarArista(resultado, a, b, caras + 1, -1, rep);
                else
                    RegistrarArista(resultado, b, a, -1, caras + 1, rep);
            }
        }
        // The face's triangle: corners at least 5 degrees of turn apart.
        int segunda = 0, tercera = 0;
        // With angles 0, 2, 90, 93, 180 the second corner is the one at 90 and the third the one
        // at 180, since 93 is only 3 degrees further on. This avoids sliver triangles; the closing
        // 360 is never considered.
        for (int m = 1; m < c; ++m)
            if (angulos[m] >= 5.0) {
                segunda = m;
                break;
            }
        if (segunda > 0)
            for (int m = segunda + 1; m < c; ++m)
                if (angulos[m] - angulos[segunda] >= 5.0) {
                    tercera = m;
                    break;
                }
        if (segunda > 0 && tercera > 0) {
            ++caras;
            resultado.Caras[caras] = {esquinas[0], esquinas[segunda], esquinas[tercera]};
        }
    }
    resultado.NumCaras = caras;

    for (int v = 1; v <= resultado.NumVertices; ++v)
        rep.EscribirLinea(Separador + ";" + CampoReal(resultado.Vertices[v].Latitud, 11, 5) + ";" +
                          CampoReal(resultado.Vertices[v].Longitud, 11, 5) + ";");
    if (!rep.Cerrar()) throw std::runtime_error("No se pudo escribir el informe "_cp + informe);
    EscribirArchivoPol(resultado, archivoPol);
}

// Three blocks, each led by its count: corners as longitude, latitude and scaled radius; edges as
// two corners, two faces and a fifth number; faces as three corners. Corner and face numbers start
// at 1, matching the order of the rows.
std::string TextoArchivoPol(const TRejillaPoliedro& r) {
    std::string t = " " + std::to_string(r.NumVertices) + " ecuatorial\r\n";
    for (int i = 1; i <= r.NumVertices; ++i)
        t += CampoReal(r.Vertices[i].Longitud, 11, 5) + CampoReal(r.Vertices[i].Latitud, 11, 5) +
             CampoReal(r.Vertices[i].Radio, 12, 8) + "\r\n";
    t += " " + std::to_string(r.NumAristas) + "\r\n";
    for (int i = 1; i <= r.NumAristas; ++i) {
        for (int k = 0; k < 5; ++k) t += (k ? " " : "") + CampoEntero(r.Aristas[i][k], 4);
        t += "\r\n";
    }
    t += " " + std::to_string(r.NumCaras) + "\r\n";
    for (int i = 1; i <= r.NumCaras; ++i) {
        for (int k = 0; k < 3; ++k) t += (k ? " " : "") + CampoEntero(r.Caras[i][k], 4);
        t += "\r\n";
    }
    return t;
}

// An empty name selects "zil.pol" in the working folder; a failed write is raised as an exception.
void EscribirArchivoPol(const TRejillaPoliedro& r, const std::string& archivo) {
    const fs::path ruta = RutaSalida(archivo.empty() ? std::string("zil.pol") : archivo);
    if (!EscribirArchivoSeguro(ruta, TextoArchivoPol(r)))
        throw std::runtime_error("No se pudo escribir la rejilla "_cp + NombreSeguro(archivo));
}

// Both grids live only for this call, so the two written files are its whole result. An empty
// `nombre` is passed on empty rather than as a bare ".pol", which lets EscribirArchivoPol choose
// its default.
void AnalizarPoliedro(const std::string& archivo, const std::string& informe, const std::string& nombre) {
    std::unique_ptr<TRejillaPoliedro> entrada, resultado;
    CargarRejillaPoliedro(archivo, "ecuatorial", "", entrada, 0.0);
    CrearRejillaVacia(resultado);
    AnalizarCarasPoliedro(*entrada, *resultado, informe, nombre.empty() ? std::string() : nombre + ".pol");
}
