/*
 * Loads a polyhedron grid for the globe and finds which face a direction from the centre meets.
 * LeerOpcionesPoliedro takes the file and frames from the option text; CargarRejillaPoliedro then
 * reads the file and lets its first line and name decide between a native grid, with vertices,
 * edges and faces, and a list of points, each made into a face of its own. Both loaders fill
 * tables indexed from 1, valid only up to their counts, and give each usable face an outward
 * normal and a plane distance. The face queries rely on those normals, so loading comes first.
 */
#include "globes/rejillapoliedro.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "astronomy/esfera.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

void ErrorIndicePoliedro(int indice, int capacidad) {
    throw std::out_of_range("Rejilla de poliedro: índice "_cp + std::to_string(indice) + " fuera de 1.." +
                            std::to_string(capacidad));
}

namespace {

// Touches ASCII letters only and keeps the length, so a position found in the copy is valid in the
// original; LeerOpcionesPoliedro depends on that.
std::string Mayusculas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// The blank-separated words of a line (tabs count as blanks).
std::vector<std::string> Palabras(std::string_view linea) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
        const std::size_t inicio = i;
        while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t') ++i;
        // Runs of blanks, and blanks at either end, give no empty words.
        if (i > inicio) w.emplace_back(linea.substr(inicio, i - inicio));
    }
    return w;
}

// Reads the lines of a file one record at a time; past the end every line is empty.
class LectorLineas {
public:
    explicit LectorLineas(std::string_view contenido) : lineas_(DividirLineas(contenido)) {}
    // An empty line past the end lets the loaders go on without testing for it: missing counts and
    // coordinates read 0, and the checks on vertex numbers decide about the rest.
    std::string Siguiente() { return i_ < lineas_.size() ? lineas_[i_++] : std::string(); }
    bool Fin() const { return i_ >= lineas_.size(); }
    std::size_t Numero() const { return i_; }  // of the line last read, from 1

private:
    std::vector<std::string> lineas_;
    std::size_t i_ = 0;
};

// The k-th number (from 0) of a line; what does not convert reads 0.
double Numero(const std::vector<std::string>& w, std::size_t k) {
    return k < w.size() ? TextoAReal(w[k], 0.0) : 0.0;
}
int Entero(const std::vector<std::string>& w, std::size_t k) {
    if (k >= w.size()) return 0;
    const double x = TextoAReal(w[k], 0.0);
    // Written as a negation so that NaN also gives 0; converting NaN or a value too large for int
    // would be undefined. The fraction is dropped, so 3.9 reads 3.
    if (!(std::fabs(x) < 2e9)) return 0;
    return static_cast<int>(std::trunc(x));
}

void Vaciar(TRejillaPoliedro& r) {
    r.Nombre.clear();
    // Only the counts go to zero; the tables keep their old contents, which is why nothing beyond
    // a count may be read.
    r.NumVertices = r.NumAristas = r.NumCaras = 0;
}

// A value of a ".pol" file outside its range stops the load with a range
// error that names the file, the line, what the value is and its bounds.
[[noreturn]] void ErrorPol(const std::string& archivo, std::size_t linea, const std::string& que, double valor,
                           double minimo, double maximo) {
    const std::string donde = "Rejilla " + archivo + std::string(", línea "_cp) + std::to_string(linea);
    throw std::out_of_range(valor < minimo ? MensajeMinimo(donde, que, valor, minimo)
                                           : MensajeLimite(donde, que, valor, maximo));
}

// A vertex number of a face (0: none) or of an edge (no "none": the globe
// draws every edge between its two ends) naming no vertex of the grid is
// refused: that corner would be drawn at some other place, or at the centre.
int NumeroDeVertice(const std::vector<std::string>& w, std::size_t k, int minimo, int vertices,
                    const std::string& archivo, std::size_t linea, const std::string& que) {
    const double x = k < w.size() ? TextoAReal(w[k], 0.0) : 0.0;
    // The upper bound is open because the fraction is dropped afterwards: with 12 vertices, 12.7
    // names vertex 12 and 13 is refused. A missing word reads 0, which passes for a face corner
    // and fails for an edge end. The negated test refuses NaN too.
    if (!(x >= minimo && x < vertices + 1.0)) ErrorPol(archivo, linea, que, x, minimo, vertices);
    return static_cast<int>(std::trunc(x));
}

// The count that opens a block of the file (its first word; none reads 0),
// refused when it is no whole number within the table's capacity: a count
// too large for an integer is refused too, never read as an empty block.
int Cuenta(const std::vector<std::string>& w, int capacidad, const std::string& archivo, std::size_t linea,
           const std::string& que) {
    if (w.empty()) return 0;
    bool ok = false;
    const double x = TextoAReal(w[0], 0.0, ok);
    // A first word that is not a number also gives 0, and a fraction is dropped: 12.5 opens a
    // block of 12.
    if (!ok) return 0;
    if (!(x >= 0 && x <= capacidad)) ErrorPol(archivo, linea, que, x, 0, capacidad);
    return static_cast<int>(std::trunc(x));
}

std::string PrimeraLinea(std::string_view contenido, std::size_t largo) {
    const std::vector<std::string> lineas = DividirLineas(contenido);
    // An empty file answers with the separator pair, two numbers, so EsRejillaNativaTexto does not
    // take it for a native grid.
    if (lineas.empty()) return "999.0 999.0";
    return lineas.front().substr(0, largo);
}

// The file as the loaders see it: a bare name in the working folder.
fs::path RutaDe(const std::string& archivo) { return BuscarArchivo(CarpetaTrabajo(), NombreSeguro(archivo)); }

}  // namespace

// ---- Option words ------------------------------------------------------------------

TOpcionesPoliedro LeerOpcionesPoliedro(const std::string& texto) {
    TOpcionesPoliedro o;
    const std::string mayus = Mayusculas(texto);
    // The fixed words are tried in order and each overwrites the last, so with several present /P3
    // beats /P2 and /P2 beats /P1, wherever they stand in the text.
    const auto fijo = [&](const char* palabra, const char* archivo) {
        if (!Contiene(mayus, palabra)) return;
        o.Archivo = archivo;
        o.MarcoDestino = o.MarcoOrigen = "ecuatorial";
        o.Ecuatorial = false;
    };
    fijo("/P1", "octal7.pol");
    fijo("/P2", "cubo7.pol");
    fijo("/P3", "tetra7.pol");
    // "/X=name,frame": the value trimmed and cut at its first blank.
    const auto valor = [&](const char* palabra, std::string& nombre, std::string& marco) {
        // The search runs on the capitals but the value is cut from the original text, so the file
        // name keeps its case. Every option word is three characters long, hence p + 3.
        const auto p = mayus.find(palabra);
        if (p == std::string::npos) return false;
        std::string v = Recortar(std::string_view(texto).substr(p + 3));
        v = v.substr(0, v.find(' '));
        const auto coma = v.find(',');
        nombre = v.substr(0, coma);
        // "/P=cubo7.pol,ecliptica" gives the name cubo7.pol and the frame ecliptica; without a
        // comma the frame is empty.
        marco = coma == std::string::npos ? std::string() : v.substr(coma + 1);
        return true;
    };
    std::string nombre, marco;
    // These come after the fixed words and override them; among themselves /M= beats /F= and /F=
    // beats /P=, again whatever their order in the text.
    if (valor("/P=", nombre, marco)) {
        o.Archivo = NombreSeguro(nombre);
        o.MarcoDestino = marco;
        o.MarcoOrigen = "ecuatorial";
        // Any N in the frame, in either case, switches this off; "ecuatorial" holds none and
        // leaves it on.
        o.Ecuatorial = !Contiene(Mayusculas(marco), "N");
    }
    if (valor("/F=", nombre, marco)) {
        o.Archivo = NombreSeguro(nombre);
        o.MarcoDestino = marco;
        o.MarcoOrigen = "ecuatorial";
        o.Ecuatorial = true;
    }
    // Ecuatorial is left alone here, so it keeps its default or what an earlier option set.
    if (valor("/M=", nombre, marco)) {
        o.Archivo = NombreSeguro(nombre);
        o.MarcoDestino = marco;
        o.MarcoOrigen = "ecuatorial";
    }
    o.Hay = !o.Archivo.empty();
    return o;
}

// ---- Loading -----------------------------------------------------------------------

void CrearRejillaVacia(std::unique_ptr<TRejillaPoliedro>& rejilla) {
    // An existing grid is reused, so pointers to it stay valid across loads.
    if (!rejilla) rejilla = std::make_unique<TRejillaPoliedro>();
    Vaciar(*rejilla);
}

void LiberarRejillaPoliedro(std::unique_ptr<TRejillaPoliedro>& rejilla) { rejilla.reset(); }

void CargarRejillaPoliedro(const std::string& archivo, const std::string& marco, const std::string& opciones,
                           std::unique_ptr<TRejillaPoliedro>& rejilla, double desplazamiento) {
    // Emptied before anything can fail: a missing or unreadable file leaves an empty grid, not a
    // null one and not the previous one. Bad values in a native file do throw.
    CrearRejillaVacia(rejilla);
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing.
    if (!fs::is_regular_file(ruta, ec)) return;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) return;
    // Only the point loader takes the options, since the radius they can carry matters to it
    // alone.
    if (EsRejillaNativaTexto(nombre, contenido))
        LeerArchivoPol(*rejilla, nombre, contenido, marco, desplazamiento);
    else
        CargarPuntosComoCaras(*rejilla, nombre, contenido, marco, opciones, desplazamiento);
}

void LeerArchivoPol(TRejillaPoliedro& r, const std::string& nombre, std::string_view contenido,
                    const std::string& marco, double desplazamiento) {
    r.Nombre = nombre.substr(0, 80);
    LectorLineas f(contenido);
    const std::string cabecera = f.Siguiente();
    const std::vector<std::string> w = Palabras(cabecera);
    const int n = Cuenta(w, MaxVerticesPoliedro, nombre, f.Numero(), std::string("vértices"_cp));
    std::string titulo;
    // The title is what follows the count on the first line. It tells the frame the file is
    // written in, while marco names the frame wanted.
    if (!w.empty()) titulo = Recortar(std::string_view(cabecera).substr(cabecera.find(w[0]) + w[0].size())).substr(0, 64);
    const std::string t = Mayusculas(titulo), m = Mayusculas(marco);
    const bool ecuatorial = Contiene(t, "ECUATOR"), ecliptica = Contiene(t, "ECLIPTI");

    // Set before the edges and faces are read, because their vertex numbers are checked against
    // it.
    r.NumVertices = std::max(n, 0);
    for (int i = 1; i <= n; ++i) {
        const std::vector<std::string> v = Palabras(f.Siguiente());
        double lon = Numero(v, 0), lat = Numero(v, 1);
        // The offset is a turn about the equatorial axis, so it applies to equatorial files only
        // and must come before the change to ecliptic coordinates.
        if (ecuatorial) lon = Normalizar360(desplazamiento + lon);
        // Converts only when the file's frame and the wanted one differ; in the other cases the
        // coordinates pass as they are. The results go through temporaries because lon and lat are
        // still the input.
        if (Contiene(m, "ECLIPTI") && ecuatorial) {
            double l = 0.0, b = 0.0;
            EcuatorialesAEclipticas(l, b, lon, lat);
            lon = l;
            lat = b;
        } else if (Contiene(m, "ECUATOR") && ecliptica) {
            double a = 0.0, d = 0.0;
            EclipticasAEcuatoriales(a, d, lon, lat);
            lon = a;
            lat = d;
        }
        r.Vertices[i] = {static_cast<float>(lon), static_cast<float>(lat), static_cast<float>(Numero(v, 2))};
    }
    const std::vector<std::string> lineaAristas = Palabras(f.Siguiente());
    const int aristas = Cuenta(lineaAristas, MaxAristasPoliedro, nombre, f.Numero(), "aristas");
    r.NumAristas = std::max(aristas, 0);
    for (int i = 1; i <= aristas; ++i) {
        const std::vector<std::string> v = Palabras(f.Siguiente());
        // All five words are read leniently first; the two ends are then read again with the
        // strict check, so only the last three keep the lenient value.
        for (int k = 0; k < 5; ++k) r.Aristas[i][k] = Entero(v, k);
        for (std::size_t k = 0; k < 2; ++k)
            r.Aristas[i][k] = NumeroDeVertice(v, k, 1, r.NumVertices, nombre, f.Numero(), "vértice de la arista"_cp);
    }
    const std::vector<std::string> lineaCaras = Palabras(f.Siguiente());
    const int caras = Cuenta(lineaCaras, MaxCarasPoliedro, nombre, f.Numero(), "caras");
    r.NumCaras = std::max(caras, 0);
    for (int i = 1; i <= caras; ++i) {
        const std::vector<std::string> v = Palabras(f.Siguiente());
        // Unlike an edge end, a corner may be 0, meaning none; the normals below treat such a face
        // apart.
        for (std::size_t k = 0; k < 3; ++k)
            r.Caras[i][k] = NumeroDeVertice(v, k, 0, r.NumVertices, nombre, f.Numero(), "vértice de la cara"_cp);
    }

    // The normals below are built from these positions, so this loop has to come first.
    for (int i = 1; i <= r.NumVertices; ++i)
        EsfericasACartesianas(r.Posiciones[i], r.Vertices[i].Longitud, r.Vertices[i].Latitud, r.Vertices[i].Radio);
    for (int k = 1; k <= r.NumCaras; ++k) {
        auto& c = r.Caras[k];
        // A face lacking a corner has no plane. Its zero normal makes the denominator in
        // BuscarCaraPoliedro zero, so that search passes it over.
        if (c[0] == 0 || c[1] == 0 || c[2] == 0) {
            r.Normales[k] = TVector3{};
            r.Distancias[k] = 1.0;
            continue;
        }
        TVector3 n = NormalDeTriangulo(r.Posiciones[c[0]], r.Posiciones[c[1]], r.Posiciones[c[2]]);
        NormalizarVector(n);
        // Outward means away from the centre, so the corners must not lie on the negative side of
        // the normal. The corners (0,0,1), (0,1,0), (1,0,0) give a normal along (-1,-1,-1) and are
        // turned round.
        if (ProductoEscalar(n, r.Posiciones[c[0]]) < 0 || ProductoEscalar(n, r.Posiciones[c[1]]) < 0 ||
            ProductoEscalar(n, r.Posiciones[c[2]]) < 0) {
            // Listed clockwise seen from outside: store it turned.
            std::swap(c[0], c[2]);
            // The normal has to turn together with the corner order, or the two would disagree.
            EscalarVector(n, -1.0);
        }
        r.Normales[k] = n;
        // Distance of the face plane from the centre, measured along the unit normal.
        r.Distancias[k] = ProductoEscalar(n, r.Posiciones[c[0]]);
    }
}

// Each point becomes a vertex and a face at once: the face plane is perpendicular to the point's
// direction and lies at the chosen radius from the centre. There are no edges.
void CargarPuntosComoCaras(TRejillaPoliedro& r, const std::string& nombre, std::string_view contenido,
                           const std::string& marco, const std::string& opciones, double desplazamiento) {
    r.Nombre = nombre.substr(0, 80);
    const bool lista = EsListaDePuntosTexto(nombre, contenido);
    std::vector<std::pair<double, double>> puntos;  // longitude, latitude
    int cuenta = 0;
    for (const std::string& bruta : DividirLineas(contenido)) {
        double lon = 999.0, lat = 999.0;
        if (lista) {
            const std::string linea = bruta.substr(0, 128);
            bool ok1 = false, ok2 = false;
            // In a list the third field is the longitude and the second the latitude. West is
            // negative, so 75W becomes -75 and then 285.
            const double l = LeerNumeroHemisferio(ExtraerCampo(";", linea, "", 3), "EW", ok1, -999.0);
            const double b = LeerNumeroHemisferio(ExtraerCampo(";", linea, "", 2), "NS", ok2, -999.0);
            if (ok1 && ok2) {
                lon = Normalizar360(l);
                lat = b;
            }
        } else {
            const std::vector<std::string> w = Palabras(bruta);
            bool ok1 = false, ok2 = false;
            if (w.size() >= 2) {
                const double l = TextoAReal(w[0], 0.0, ok1), b = TextoAReal(w[1], 0.0, ok2);
                if (ok1 && ok2) {
                    // Kept raw here: normalising now would turn the separator 999 into 279 and
                    // hide it from the test below.
                    lon = l;
                    lat = b;
                }
            }
        }
        // Separators ("999.0 999.0") and lines that hold no point vanish; they
        // never take the place of a point already read.
        if (lon > 998.0 && lat > 998.0) continue;
        // Once the table is full the count stops, and each further point replaces the one in the
        // last slot.
        if (cuenta < MaxCarasPoliedro) ++cuenta;
        if (static_cast<int>(puntos.size()) < cuenta)
            puntos.emplace_back(lon, lat);
        else
            puntos[cuenta - 1] = {lon, lat};
    }

    const std::string m = Mayusculas(marco);
    // A name holding ".R" has its points moved to the opposite side of the sphere: longitude 10,
    // latitude 20 becomes 190, -20.
    const bool antipodas = Contiene(Mayusculas(nombre), ".R");
    for (auto& [lon, lat] : puntos) {
        // The points are taken as equatorial, so the offset is added before any change to ecliptic
        // coordinates, as in LeerArchivoPol.
        lon = Normalizar360(desplazamiento + lon);
        if (Contiene(m, "ECLIPTI")) {
            double l = 0.0, b = 0.0;
            EcuatorialesAEclipticas(l, b, lon, lat);
            lon = l;
            lat = b;
        }
        if (antipodas) {
            lon = Normalizar360(lon + 180.0);
            lat = -lat;
        }
    }

    r.NumAristas = 0;
    r.NumCaras = r.NumVertices = cuenta;
    // Default radius by number of points; 3, 5, 7 and 9 to 11 keep this 0.5.
    double radio = 0.5;
    if (cuenta <= 2)
        radio = 0.4;
    else if (cuenta == 4)
        radio = 1.0 / 3.0;
    else if (cuenta == 6 || cuenta == 8)
        radio = 0.5773502693;
    else if (cuenta >= 12)
        radio = 0.7946544722;
    const std::string o = Mayusculas(opciones);
    // "R=" in the options replaces the default radius. The value ends at a blank, comma, semicolon
    // or slash, so "R=0.6,x" gives 0.6; text that is no number leaves the default.
    if (const auto p = o.find("R="); p != std::string::npos) {
        std::string v = o.substr(p + 2);
        v = v.substr(0, v.find_first_of(" ,;/"));
        bool ok = false;
        const double x = TextoAReal(v, radio, ok);
        if (ok) radio = x;
    }
    for (int i = 1; i <= cuenta; ++i) {
        const auto [lon, lat] = puntos[i - 1];
        r.Vertices[i] = {static_cast<float>(lon), static_cast<float>(lat), static_cast<float>(radio)};
        EsfericasACartesianas(r.Posiciones[i], lon, lat, radio);
        r.Distancias[i] = radio;
        // The face's only corner is its own point. BuscarCaraPoliedro reads just this first one,
        // to place the plane.
        r.Caras[i][0] = i;
        TVector3 n = r.Posiciones[i];
        NormalizarVector(n);
        r.Normales[i] = n;
    }
}

// ---- Format tests ------------------------------------------------------------------

bool EsListaDePuntosTexto(const std::string& archivo, std::string_view contenido) {
    const std::string n = Mayusculas(archivo);
    if (Contiene(n, ".TXB") || Contiene(n, ".MUL")) return true;
    return ContarCampos(";", PrimeraLinea(contenido, 64)) > 2;
}

bool EsListaDePuntos(const std::string& archivo) {
    const std::string n = Mayusculas(archivo);
    if (Contiene(n, ".TXB") || Contiene(n, ".MUL")) return true;
    const fs::path ruta = RutaDe(archivo);
    std::error_code ec;
    std::string contenido;
    // A file that cannot be read counts as a list, so EsRejillaNativa answers false for it.
    if (NombreSeguro(archivo).empty() || !fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido))
        return true;
    return EsListaDePuntosTexto(archivo, contenido);
}

bool EsRejillaNativaTexto(const std::string& archivo, std::string_view contenido) {
    if (EsListaDePuntosTexto(archivo, contenido)) return false;
    const std::vector<std::string> w = Palabras(Recortar(PrimeraLinea(contenido, std::string::npos)));
    bool ok1 = false, ok2 = false;
    TextoAReal(w.size() > 0 ? w[0] : "zzz", 0.0, ok1);
    TextoAReal(w.size() > 1 ? w[1] : "zzz", 0.0, ok2);
    // A native file opens with a count followed by a title or nothing, a plain point file with two
    // numbers: "12 Ecuatorial" and "12" are native, "12.5 30.2" is not. The "zzz" for a missing
    // word is there because it does not convert.
    return ok1 && !ok2;
}

bool EsRejillaNativa(const std::string& archivo) {
    if (EsListaDePuntos(archivo)) return false;
    std::string contenido;
    if (!LeerArchivo(RutaDe(archivo), contenido)) return false;
    return EsRejillaNativaTexto(archivo, contenido);
}

double LeerNumeroHemisferio(std::string texto, const std::string& letras, bool& ok, double defecto) {
    double signo = 1.0;
    // The first letter is the positive side and the second the negative: "33.5S" with "NS" gives
    // -33.5. Only capitals count, and with "EW" an E means east and not an exponent, so "1E1"
    // reads 11.
    if (letras.size() >= 2 && texto.find_first_of(letras.substr(0, 2)) != std::string::npos) {
        if (texto.find(letras[1]) != std::string::npos) signo = -1.0;
        std::string limpio;
        for (char c : texto)
            if (c != letras[0] && c != letras[1]) limpio += c;
        texto = limpio;
    }
    // The sign also applies to the default, so a caller should look at ok before using the result.
    return TextoAReal(texto, defecto, ok) * signo;
}

// ---- Face queries ------------------------------------------------------------------

double BuscarCaraPoliedro(const TRejillaPoliedro& r, double longitud, double latitud, int& cara) {
    TVector3 v;
    EsfericasACartesianas(v, longitud, latitud, 1.0);
    double mejor = std::numeric_limits<double>::infinity();
    cara = 0;
    for (int k = 1; k <= r.NumCaras; ++k) {
        const TVector3& n = r.Normales[k];
        const double d = ProductoEscalar(n, v);
        const int primero = r.Caras[k][0];
        // Plane distance over the cosine between ray and normal: a plane at 0.577 met 30 degrees
        // off its normal gives 0.577 / 0.866, about 0.667. A ray nearly parallel to the face, or a
        // face without a first corner, gets a distance too large to be accepted.
        const double t = std::fabs(d) < 1e-6 || primero == 0 ? 1e31 : ProductoEscalar(r.Posiciones[primero], n) / d;
        // Negative values are planes behind the centre; on a tie the lower face number stays.
        if (t >= 0.0 && t < mejor) {
            mejor = t;
            cara = k;
        }
    }
    // A hit beyond the unit sphere counts as none: the answer is then face 0 and distance 1, the
    // sphere itself.
    if (cara == 0 || mejor > 1.0) {
        cara = 0;
        return 1.0;
    }
    return mejor;
}

// Only the sign of the product with the face normal counts; Distancias is not taken into account.
// A product of exactly 0 gives true, and a face number outside the grid gives false.
bool PuntoFueraDeCara(const TRejillaPoliedro& r, int cara, const TVector3& p) {
    if (cara < 1 || cara > r.NumCaras) return false;
    return ProductoEscalar(p, r.Normales[cara]) >= 0.0;
}

// Points to the side from which a, b, c run counter-clockwise: (1,0,0), (0,1,0), (0,0,1) give
// (1,1,1). The length is twice the triangle's area, so callers normalise it; corners on one line
// give the zero vector.
TVector3 NormalDeTriangulo(const TVector3& a, const TVector3& b, const TVector3& c) {
    TVector3 ab, bc, n;
    RestarVectores(a, b, ab);  // b - a
    RestarVectores(b, c, bc);  // c - b
    ProductoVectorial(ab, bc, n);
    return n;
}
