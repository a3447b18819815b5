#include "scenes3d/patches/visorkino.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/patches/superficies.h"
#include "signal/letraslegibles.h"

namespace {

TEstadoKino& Estado() {
    static TEstadoKino e;
    return e;
}

std::string Formato(const char* f, double a, double b, double c) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

std::string Columnas(const char* f, double x) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, x);
    return buf;
}

void Extender(TCajaKino& c, const std::array<TVector3, 3>& v) {
    double menor = 1e300, mayor = -1e300;
    for (const auto& p : v) {
        c.XMin = std::min<double>(c.XMin, p.x);
        c.XMax = std::max<double>(c.XMax, p.x);
        c.YMin = std::min<double>(c.YMin, p.y);
        c.YMax = std::max<double>(c.YMax, p.y);
        menor = std::min<double>(menor, p.z);
        mayor = std::max<double>(mayor, p.z);
    }
    c.ProfMin = std::min(c.ProfMin, menor);
    c.ProfMax = std::max(c.ProfMax, menor);
    c.ZMax = std::max(c.ZMax, mayor);
}

TVector3 Rotar(const TMatriz3& m, const TVector3& p) {
    const double x = p.x, y = p.y, z = p.z;
    return {float(m[0][0] * x + m[0][1] * y + m[0][2] * z), float(m[1][0] * x + m[1][1] * y + m[1][2] * z),
            float(m[2][0] * x + m[2][1] * y + m[2][2] * z)};
}

void Multiplicar(const TMatriz3& r, TMatriz3& m) {
    TMatriz3 s{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) s[i][j] += r[i][k] * m[k][j];
    m = s;
}

// Rounded as Round does (halves to even), in doubles: a large scene rounds
// millions of coordinates, and the long double rounding took a twentieth of
// its drawing.
int APixel(double v) {
    if (std::isnan(v)) return 0;
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

TPunto Pixel(const TEstadoKino& e, const TVector3& v) {
    return {e.Izquierda + APixel((v.x - e.CajaVista.XMin) * e.Escala),
            e.Arriba + e.Alto - APixel((v.y - e.CajaVista.YMin) * e.Escala)};
}

bool Contiene(const std::string& t, const char* s) { return t.find(s) != std::string::npos; }

// The captions as they fit the box's width: the font smaller when the
// longest line would run out of a narrow cell, but never below 7 points nor
// below a legible height on the canvas (on a page the points shrink with
// the page, and at 5 pixels a minus sign was a single dot); lines still too
// wide are broken at their blanks. A page larger than 1000 pixels breaks
// them where that page does (its point sizes round otherwise, so the same
// width held other words), in the font that then fits its box.
//
// `paso` receives the lines' step on a larger page: the 1000-pixel page's
// line height grown, where the larger page's own letters, set a little smaller
// to keep to the box, stepped each line short and a long key took the lines
// under it 15-20 pixels up; 0 on a page of 1000 pixels or less.
std::vector<std::string> LeyendaKinoEnCaja(Lienzo& l, const TEstadoKino& e, const std::vector<std::string>& lineas,
                                           int ancho, double* paso = nullptr) {
    if (paso) *paso = 0;
    if (FactorLetraLegible() > 1) {
        const int anchoEnMil = PixelesEnPaginaDeMil(ancho);
        const double escala = double(ancho) / std::max(1, anchoEnMil);
        std::vector<std::string> comoEnMil;
        int tallaEnMil = 0;
        {
            ComoPaginaDeMil mil;
            comoEnMil = LeyendaKinoEnCaja(l, e, lineas, anchoEnMil);
            tallaEnMil = l.Font.Size;
            if (paso) *paso = l.TextHeight("M") * escala;
        }
        // Set in whole pixels, as high as the scale gives or a little less
        // until they keep to the box: these letters' widths jump with the
        // point size (5 pixels a letter at 7 points, 7 at 8), so the size
        // in points that fits was too small for the scale.
        const double alto = tallaEnMil * std::max(1, l.PuntosPulgadaY()) / 72.0 * escala;
        int pixeles = int(std::lround(alto));
        const int menor = std::max(1, int(std::ceil(0.85 * alto)));
        auto mayor = [&] {
            int m = 0;
            for (const std::string& t : comoEnMil) m = std::max(m, l.TextWidth(t));
            return m;
        };
        l.Font.FijarHeight(-pixeles);
        while (pixeles > menor && mayor() > ancho) l.Font.FijarHeight(-(--pixeles));
        return comoEnMil;
    }
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = false;
    int talla = PuntosLegibles(l, int(EscalarAPixeles(8 * e.FactorTexto)));
    const int minima = PuntosLegibles(l, std::min(talla, int(EscalarAPixeles(7))));
    l.Font.FijarSize(talla);
    l.Font.Color = ColorDeDispositivo(255);
    auto mayor = [&] {
        int m = 0;
        for (const std::string& t : lineas) m = std::max(m, l.TextWidth(t));
        return m;
    };
    while (talla > std::max(minima, 1) && mayor() > ancho) l.Font.FijarSize(--talla);
    std::vector<std::string> r;
    for (const std::string& t : lineas) {
        if (l.TextWidth(t) <= ancho) {
            r.push_back(t);
            continue;
        }
        for (std::string& renglon : RenglonesComoEnPaginaDeMil(l, t, std::max(1, ancho))) r.push_back(std::move(renglon));
    }
    return r;
}

// The key lines noted for patch files, by path, with what the file was when
// noted.
struct TNotaColores {
    std::string Clave, PrimeraLinea;
    std::uintmax_t Tamano = 0;
};
std::map<std::string, TNotaColores>& NotasColores() {
    static std::map<std::string, TNotaColores> notas;
    return notas;
}

// Size and first line of a file (false when it cannot be read).
bool Huella(const fs::path& ruta, std::uintmax_t& tamano, std::string& primera) {
    std::error_code ec;
    tamano = fs::file_size(ruta, ec);
    if (ec) return false;
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    std::getline(f, primera);
    return true;
}

std::string ClaveAnotada(const std::string& escena) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), escena).lexically_normal();
    const auto it = NotasColores().find(ruta.string());
    if (it == NotasColores().end()) return "";
    std::uintmax_t tamano = 0;
    std::string primera;
    if (!Huella(ruta, tamano, primera)) return "";
    return tamano == it->second.Tamano && primera == it->second.PrimeraLinea ? it->second.Clave : "";
}

// The caption lines: the block title and the colours' key when noted; the
// scene file with the model's lower corner; the view and the upper corner;
// the patch count; then the wave number and the crystal title when shown.
std::vector<std::string> LineasLeyendaKino(const TEstadoKino& e, long long total) {
    const TCajaKino& cm = e.CajaModelo;
    std::vector<std::string> lineas;
    lineas.push_back(e.TituloBloque);
    if (!e.ClaveColores.empty()) lineas.push_back(e.ClaveColores);
    // Each number has its word: the model's lower and upper corners (x, y, z),
    // the view's latitude and longitude, the polygon count and the wave number.
    const std::string minimos = " mín."_cp, maximos = " máx."_cp, poligonos = "polígonos "_cp;
    lineas.push_back(e.NombreEscena + minimos +
                     Formato(" %7.3f %7.3f %7.3f", cm.XMin, cm.YMin, cm.ProfMin).substr(0, 48));
    std::string tercera = "vista " + AnguloATextoHemisferioCorto("NS", e.Vista.Latitud) + " " +
                          AnguloATextoHemisferioCorto("EW", e.Vista.Longitud) + maximos +
                          Formato(" %7.3f %7.3f %7.3f", cm.XMax, cm.YMax, cm.ZMax);
    lineas.push_back(tercera.substr(0, 72));
    lineas.push_back(poligonos + RecortarEscena(Columnas("%12.0f", double(total))));
    if (e.MostrarK) lineas.push_back("onda " + RecortarEscena(Columnas("%12.2f", e.K)));
    if (e.MostrarCristal) lineas.push_back(e.TituloCristal);
    return lineas;
}

}  // namespace

TEstadoKino& EstadoKino() { return Estado(); }

bool EsArchivoParches(const std::string& nombre) {
    std::string minusculas = nombre;
    for (char& c : minusculas) c = char(std::tolower(static_cast<unsigned char>(c)));
    return Contiene(minusculas, ".ptc");
}

void AnotarClaveColores(const std::string& archivo, const std::string& clave) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), archivo).lexically_normal();
    TNotaColores nota{clave, "", 0};
    if (Huella(ruta, nota.Tamano, nota.PrimeraLinea))
        NotasColores()[ruta.string()] = nota;
    else
        NotasColores().erase(ruta.string());
}

double NumeroDeOnda(const std::string& escala) {
    const std::string t = RecortarEscena(escala);
    if (t == "0.7") return 1.0;
    double k = 1.0;
    return RealCompleto(t, k) ? k : 1.0;
}

void GirarVista(TVistaKino& v, double longitud, double latitud) {
    const double a = GradosARadianes(longitud + 90.0), b = GradosARadianes(90.0 - latitud);
    const TMatriz3 rz{{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
    const TMatriz3 rx{{{1, 0, 0}, {0, std::cos(b), std::sin(b)}, {0, -std::sin(b), std::cos(b)}}};
    Multiplicar(rz, v.M);
    Multiplicar(rx, v.M);
}

TVector3 NormalDeParche(const TParche& p) {
    TVector3 a, b, n;
    RestarVectores(p.V[0], p.V[1], a);
    RestarVectores(p.V[0], p.V[2], b);
    ProductoVectorial(a, b, n);
    return n;
}

namespace {
// Closes the spool and removes its temporary.
void DescartarSpool(TEstadoKino& e) {
    if (e.Spool) std::fclose(e.Spool);
    e.Spool = nullptr;
    if (!e.RutaSpool.empty()) ::unlink(e.RutaSpool.c_str());
    e.RutaSpool.clear();
}
}  // namespace

void PrepararVistaKino(const std::string& archivoCristal, const std::string& archivoPad) {
    TEstadoKino& e = Estado();
    DescartarSpool(e);
    e = TEstadoKino{};
    // "anova.ryt" is written when the drawing ends whole, with "v.zil".
    e.EscenaAnova = LeerCristalYPad(archivoCristal, archivoPad);
    e.Cubetas.clear();
    // The spool grows in a temporary of the safe writes beside "v.zil" (one a
    // killed run leaves is swept at start-up): a cancelled drawing leaves the
    // last "v.zil" as it was.
    std::string plantilla = (CarpetaTrabajo() / ".cartabel-tmp.v.zil.XXXXXX").native();
    const int fd = ::mkstemp(plantilla.data());
    if (fd >= 0) {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        ::fchmod(fd, 0666 & ~mascara);
        e.Spool = ::fdopen(fd, "wb");
        if (e.Spool) e.RutaSpool = plantilla;
        else {
            ::close(fd);
            ::unlink(plantilla.c_str());
        }
    }
    if (!e.Spool) throw std::runtime_error("No se puede escribir el archivo v.zil de la carpeta de trabajo");
    e.Registro = std::make_unique<EscritorTexto>(CarpetaTrabajo() / "view.zil");
}

void TransformarParche(TParche& p) {
    TEstadoKino& e = Estado();
    Extender(e.CajaModelo, p.V);
    if (!Contiene(p.Nombre, ":ball")) {
        for (auto& v : p.V) v = Rotar(e.Vista.M, v);
        p.Normal = Rotar(e.Vista.M, p.Normal);
    } else {
        const float dx = std::fabs(p.V[1].x - p.V[0].x), dy = std::fabs(p.V[1].y - p.V[0].y),
                    dz = std::fabs(p.V[0].z - p.V[1].z);
        const TVector3 c = Rotar(e.Vista.M, p.V[0]);
        p.V[0] = c;
        p.V[1] = {c.x + dx, c.y + dy, c.z - dz};
        p.V[2] = {c.x - dx, c.y - dy, c.z + dz};
    }
    p.Profundidad = std::min({p.V[0].z, p.V[1].z, p.V[2].z});
    Extender(e.CajaVista, p.V);
}

void VolcarParche(TParche p, bool calcularNormal) {
    TEstadoKino& e = Estado();
    if (calcularNormal) p.Normal = NormalDeParche(p);
    TransformarParche(p);
    std::uint8_t r[TamanoRegistroParche];
    ParcheARegistro(p, r);
    if (!e.Spool || std::fwrite(r, 1, sizeof r, e.Spool) != sizeof r)
        throw std::runtime_error("No se puede escribir el archivo v.zil de la carpeta de trabajo");
    ++e.Volcados;
    if (e.Volcados >= LimiteVolcadoKino) e.Lleno = true;
}

void VolcarParcheConNormal(const TParche& p) { VolcarParche(p, true); }

void VolcarParcheSuperficie(TParche p) {
    const TEstadoKino& e = Estado();
    const TCajaGeneradora& g = e.CajaGen;
    p.Nombre.clear();
    for (int i = 0; i < 3; ++i) {
        const float c[3] = {p.V[i].x, p.V[i].y, p.V[i].z};
        bool enCara = false;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(c[k] - g.Min[k]) <= g.Tolerancia || std::fabs(c[k] - g.Max[k]) <= g.Tolerancia)
                enCara = true;
        if (enCara) p.Nombre += char('1' + i);
    }
    VolcarParche(p, e.InterruptorNormal == 0);
}

void VolcarParcheOrientado(TParche p, const TVector3& referencia) {
    p.Normal = NormalDeParche(p);
    TVector3 d;
    RestarVectores(p.V[0], referencia, d);
    if (ProductoEscalar(p.Normal, d) < 0.0) std::swap(p.V[0], p.V[1]);
    VolcarParcheSuperficie(p);
}

namespace {

// The selection sort itself: each position takes the first entry of least
// key among it and those after it, swapped in.
void OrdenarCubetaPorSeleccion(const std::vector<float>& claves, std::vector<int>& orden) {
    const std::size_t n = orden.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t m = i;
        float menor = claves[orden[i]];
        for (std::size_t j = i + 1; j < n; ++j)
            if (claves[orden[j]] < menor) {
                menor = claves[orden[j]];
                m = j;
            }
        std::swap(orden[i], orden[m]);
    }
}

}  // namespace

// The order the selection sort leaves, equal keys included, found in
// n log n steps: a tournament over the positions not yet placed names the
// first of the least keys, as the scan did. (A full bin's scan took 8
// million comparisons; a large scene's 512 bins, some 4 s.)
void OrdenarCubeta(const std::vector<float>& claves, std::vector<int>& orden) {
    const std::size_t n = orden.size();
    if (n < 64 || std::any_of(orden.begin(), orden.end(), [&](int k) { return std::isnan(claves[k]); })) {
        // A NaN key is no least key, so the scan stays where it is: kept.
        OrdenarCubetaPorSeleccion(claves, orden);
        return;
    }
    std::size_t hojas = 1;
    while (hojas < n) hojas <<= 1;
    constexpr std::uint32_t Vacio = 0xFFFFFFFFu;
    std::vector<float> clave(n);
    for (std::size_t i = 0; i < n; ++i) clave[i] = claves[orden[i]];
    // Each node holds the position that wins below it: the lesser key, the
    // left one (the earlier position) on a tie.
    std::vector<std::uint32_t> gana(2 * hojas, Vacio);
    auto mejor = [&](std::uint32_t a, std::uint32_t b) {
        if (a == Vacio) return b;
        if (b == Vacio) return a;
        return clave[b] < clave[a] ? b : a;
    };
    for (std::size_t i = 0; i < n; ++i) gana[hojas + i] = std::uint32_t(i);
    for (std::size_t k = hojas - 1; k >= 1; --k) gana[k] = mejor(gana[2 * k], gana[2 * k + 1]);
    auto subir = [&](std::size_t posicion) {
        for (std::size_t k = (hojas + posicion) / 2; k >= 1; k /= 2) gana[k] = mejor(gana[2 * k], gana[2 * k + 1]);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t m = gana[1];
        std::swap(orden[i], orden[m]);
        std::swap(clave[i], clave[m]);
        gana[hojas + i] = Vacio;
        subir(i);
        if (m != i) subir(m);
    }
}

TColor ColorIluminado(const std::array<std::uint8_t, 4>& c, double sombra) {
    const TEstadoKino& e = Estado();
    const double f = e.Ambiente + std::fabs(sombra) * (1.0 - e.Ambiente);
    auto canal = [f](std::uint8_t v) {
        // A negative ambient share would give channels below 0: kept in 0..255.
        const double x = v * f;
        return std::isnan(x) ? 0 : int(std::nearbyint(std::clamp(x, 0.0, 255.0)));
    };
    return RGB(canal(c[0]), canal(c[1]), canal(c[2]));
}

void DibujarParche(Lienzo& l, const TParche& p) {
    const TEstadoKino& e = Estado();
    const std::string& comp = e.Composicion;
    if (Contiene(p.Nombre, ":ball")) {
        const TPunto c = Pixel(e, p.V[0]);
        const int rx = std::max(1, APixel(double(p.V[1].x - p.V[0].x) * e.Escala));
        const int ry = std::max(1, APixel(double(p.V[1].y - p.V[0].y) * e.Escala));
        DibujarElipseLlena(l, c.x, c.y, rx, ry, ColorIluminado(p.Color1, 1.0), ColorIluminado(p.Color1, 0.0),
                           DecimasMmAPixeles(0.5));
        return;
    }
    l.Pen.Ancho = DecimasMmAPixeles(Contiene(comp, "Q") ? 0.95 : 0.45);
    // Light: half the vertex sum as reference point (as the stored scenes expect).
    const long double cx = 0.5L * ((long double)p.V[0].x + p.V[1].x + p.V[2].x);
    const long double cy = 0.5L * ((long double)p.V[0].y + p.V[1].y + p.V[2].y);
    const long double cz = 0.5L * ((long double)p.V[0].z + p.V[1].z + p.V[2].z);
    const long double dx = e.Luz.x - cx, dy = e.Luz.y - cy, dz = e.Luz.z - cz;
    const long double nd = std::max(1e-8L, std::sqrt(dx * dx + dy * dy + dz * dz));
    const long double nn = std::max(
        1e-8L, std::sqrt((long double)p.Normal.x * p.Normal.x + (long double)p.Normal.y * p.Normal.y +
                         (long double)p.Normal.z * p.Normal.z));
    const long double coseno = (p.Normal.x * dx + p.Normal.y * dy + p.Normal.z * dz) / (nn * nd);
    double sombra = double(coseno * e.Flash * (e.LDis / nd));
    if (sombra * p.Normal.z < 0.0) sombra = 0.0;
    if (Contiene(p.Nombre, ".") || Contiene(comp, "ND") || (p.Normal.z > 0 && p.Color1[3] > 0) ||
        (p.Normal.z < 0 && p.Color2[3] > 0))
        sombra = sombra >= 0.0 ? 1.0 : -1.0;
    const TColor color = ColorDeDispositivo(ColorIluminado(p.Normal.z > 0 ? p.Color1 : p.Color2, sombra));
    l.Brush.Color = color;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = color;
    const TPunto q[3] = {Pixel(e, p.V[0]), Pixel(e, p.V[1]), Pixel(e, p.V[2])};
    const char c0 = p.Nombre.empty() ? '\0' : p.Nombre[0];
    if (p.Nombre.empty() || c0 == '1' || c0 == '2' || c0 == '3') {
        if (!(p.Nombre.empty() && Contiene(comp, "//"))) l.Polygon({q[0], q[1], q[2]});
        if (Contiene(comp, "h") && !p.Nombre.empty()) {
            l.Pen.Ancho = DecimasMmAPixeles(2);
            if (!Contiene(p.Nombre, "=")) {
                l.Pen.Color = ColorHsb(60, 1, 0);
                l.Pen.Ancho = DecimasMmAPixeles(1);
            }
            if (Contiene(comp, "^")) {
                l.Pen.Color = ColorHsb(300, 0.25, 1);
                l.Pen.Ancho = DecimasMmAPixeles(1);
            }
            static const char* pares[3] = {"12", "13", "23"};
            static const int ext[3][2] = {{0, 1}, {0, 2}, {1, 2}};
            for (int k = 0; k < 3; ++k)
                if (Contiene(p.Nombre, pares[k])) {
                    l.MoveTo(q[ext[k][0]].x, q[ext[k][0]].y);
                    l.LineTo(q[ext[k][1]].x, q[ext[k][1]].y);
                }
        }
        return;
    }
    // A label, "text::size" setting its own font size.
    std::string texto = p.Nombre;
    const int tamanoAntes = l.Font.Size;
    const std::size_t dos = texto.find("::");
    if (dos != std::string::npos) {
        double n = 1.0;
        if (!RealCompleto(RecortarEscena(texto.substr(dos + 2)), n)) n = 1.0;
        texto.resize(dos);
        l.Font.FijarSize(int(EscalarAPixeles(n * e.FactorTexto)));
    }
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.TextOut(q[0].x - l.TextWidth(texto) / 2, q[0].y - l.TextHeight(texto) / 2, texto);
    if (dos != std::string::npos) l.Font.FijarSize(tamanoAntes);
}

namespace {

// Reading and drawing a large scene ask for "Cancelar" every few thousand
// records or a few hundred polygons: well within a tenth of a second.
constexpr int RegistrosEntreEscuchas = 4096;
constexpr int PoligonosEntreEscuchas = 256;

void EscucharCancelarKino() {
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("kino"));
}

// The pixels of the scene's box (and a margin for pens and labels) as they
// were before the scene was painted, put back when the drawing is cancelled,
// so that a cancel leaves the page as it was. A canvas that cannot tell its
// pixels (a document, a recorder) keeps nothing.
class TRespaldoCaja {
public:
    // `escuchar` is called after every few rows: a large box takes a while.
    TRespaldoCaja(Lienzo& l, int izquierda, int arriba, int ancho, int alto, const std::function<void()>& escuchar) {
        const int margen = 8;
        x0_ = std::max(0, izquierda - margen);
        y0_ = std::max(0, arriba - margen);
        x1_ = std::min(l.Ancho(), izquierda + ancho + margen);
        y1_ = std::min(l.Alto(), arriba + alto + margen);
        if (x1_ <= x0_ || y1_ <= y0_) return;
        pixeles_.reserve(std::size_t(x1_ - x0_) * std::size_t(y1_ - y0_));
        for (int y = y0_; y < y1_; ++y) {
            for (int x = x0_; x < x1_; ++x) {
                const TColor c = l.GetPixel(x, y);
                if (c == TColor(0xFFFFFFFF)) {
                    pixeles_.clear();
                    return;
                }
                pixeles_.push_back(c);
            }
            if ((y - y0_) % 32 == 31) escuchar();
        }
    }
    void Restaurar(Lienzo& l) const {
        if (pixeles_.empty()) return;
        std::size_t i = 0;
        for (int y = y0_; y < y1_; ++y)
            for (int x = x0_; x < x1_; ++x) l.SetPixel(x, y, pixeles_[i++]);
    }

private:
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    std::vector<TColor> pixeles_;
};

}  // namespace

double PixelesDeParche(const TParche& p) {
    const TEstadoKino& e = Estado();
    if (Contiene(p.Nombre, ":ball")) {
        const double rx = std::min(std::fabs(double(p.V[1].x - p.V[0].x) * e.Escala), double(e.Ancho)),
                     ry = std::min(std::fabs(double(p.V[1].y - p.V[0].y) * e.Escala), double(e.Alto));
        return 3.14159 * rx * ry + 2 * (rx + ry) + 1;
    }
    const TPunto q[3] = {Pixel(e, p.V[0]), Pixel(e, p.V[1]), Pixel(e, p.V[2])};
    const double area = 0.5 * std::fabs(double(q[1].x - q[0].x) * double(q[2].y - q[0].y) -
                                        double(q[2].x - q[0].x) * double(q[1].y - q[0].y));
    double borde = 0;
    for (int k = 0; k < 3; ++k) {
        const TPunto& a = q[k];
        const TPunto& b = q[(k + 1) % 3];
        borde += std::max(std::fabs(double(b.x) - a.x), std::fabs(double(b.y) - a.y));
    }
    return area + borde + 1;
}

void DibujarParchesKino(const TVistaKino& vista, int izquierda, int arriba, int ancho, int alto,
                        TDispositivo& dispositivo) {
    TEstadoKino& e = Estado();
    (void)vista;
    if (e.Spool) {
        std::fclose(e.Spool);
        e.Spool = nullptr;
    }
    e.Cubetas.assign(NumCubetasKino, TCubetaKino{});
    TCajaKino& cv = e.CajaVista;
    if (!(cv.ProfMax > cv.ProfMin)) cv.ProfMax = cv.ProfMin + 1.0;

    const long long total = e.Volcados;
    const long long n = std::min<long long>(total, 100000);
    const bool mostrarLectura = total >= 1200;
    if (mostrarLectura) MostrarProgreso("Leyendo "_cp + std::to_string(n) + " Polígonos ..."_cp);
    const fs::path rutaSpool = e.RutaSpool.empty() ? CarpetaTrabajo() / "v.zil" : fs::path(e.RutaSpool);
    std::FILE* f = std::fopen(rutaSpool.c_str(), "rb");
    if (!f) throw std::runtime_error("No se puede leer el archivo v.zil de la carpeta de trabajo");
    std::vector<std::uint8_t> bloque(TamanoRegistroParche * RegistrosEntreEscuchas);
    long long i = 0;
    const double rango = cv.ProfMax - cv.ProfMin;
    for (;;) {
        const std::size_t leidos = std::fread(bloque.data(), TamanoRegistroParche, RegistrosEntreEscuchas, f);
        if (leidos == 0) break;
        if (mostrarLectura && ProgresoCancelado()) {
            std::fclose(f);
            OcultarProgreso();
            throw ErrorCancelado(MensajeCancelado("kino"));
        }
        for (std::size_t r = 0; r < leidos; ++r, ++i) {
            const std::uint8_t* registro = bloque.data() + r * TamanoRegistroParche;
            double pos = (double(ProfundidadDeRegistro(registro)) - cv.ProfMin) * NumCubetasKino / rango;
            int b = 0;
            if (pos >= NumCubetasKino) b = NumCubetasKino - 1;
            else if (pos > 0) b = int(pos);
            TCubetaKino& c = e.Cubetas[b];
            // A full bin's patches are dropped before they are unpacked.
            if (c.Cuenta() >= c.Capacidad) {
                c.Lleno = true;
                c.Capacidad = c.Cuenta();
                continue;
            }
            TParche p = RegistroAParche(registro);
            c.Claves.push_back(p.Profundidad);
            c.Orden.push_back(c.Cuenta());
            c.Parches.push_back(std::move(p));
            if (mostrarLectura && i % 10 == 0) AvanzarProgreso(int(Round(double(i) / double(total) * 100.0)));
        }
    }
    std::fclose(f);
    if (mostrarLectura) OcultarProgreso();

    if (!(cv.XMax > cv.XMin)) cv.XMax = 2.0 * std::fabs(cv.XMin) + 1.0;
    if (!(cv.YMax > cv.YMin)) cv.YMax = 2.0 * std::fabs(cv.YMin) + 1.0;
    // The captions take a band at the top of the box; the scene fits below it.
    std::vector<std::string> lineas = LineasLeyendaKino(e, total);
    // The captions keep clear of the box's right edge: a scene in the cell to the right would otherwise
    // start its own captions where these end, and the two read as one line.
    const int margen = std::max(4, ancho / 40);
    int banda = 0;
    if (dispositivo.Lienzo) {
        double paso = 0;
        lineas = LeyendaKinoEnCaja(*dispositivo.Lienzo, e, lineas, ancho - margen, &paso);
        if (paso > 0)
            banda = int(std::lround(paso * double(lineas.size())));
        else
            for (const std::string& t : lineas) banda += dispositivo.Lienzo->TextHeight(t);
        banda = std::min(banda, alto / 2);
    }
    e.Escala = std::min(ancho / (cv.XMax - cv.XMin), (alto - banda) / (cv.YMax - cv.YMin));
    // The scene centred in the room its scale leaves across or down, instead
    // of pressed against the box's left or bottom side.
    const int sobraX = std::max(0, ancho - APixel((cv.XMax - cv.XMin) * e.Escala));
    const int sobraY = std::max(0, alto - banda - APixel((cv.YMax - cv.YMin) * e.Escala));
    e.Izquierda = izquierda + sobraX / 2;
    e.Arriba = arriba + banda;
    e.Ancho = ancho - sobraX;
    e.Alto = alto - banda - sobraY / 2;

    if (!dispositivo.Lienzo) return;
    Lienzo& l = *dispositivo.Lienzo;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Font.Nombre = "Arial";
    l.Font.Negrita = true;
    l.Font.Cursiva = false;
    l.Font.FijarSize(int(EscalarAPixeles(18 * e.FactorTexto)));
    l.Font.Color = ColorDeDispositivo(0);

    const bool mostrarDibujo = total >= 1200;
    if (mostrarDibujo) MostrarProgreso("Dibujando "_cp + std::to_string(total) + " Polígonos ..."_cp);
    e.LDis = 1000.0;
    e.Flash = 1.0;
    e.Luz = {0, 0, 1000};
    if (BuscarParametro("lightat")) {
        const double lat = LeerParametroReal("LLat=", 0.0), lon = LeerParametroReal("LLon=", 0.0);
        e.Flash = LeerParametroReal("Flash=", 1.0);
        e.LDis = LeerParametroReal("LDis=", 1000.0);
        EsfericasACartesianas(e.Luz, lon, lat, e.LDis);
    }
    std::optional<TRespaldoCaja> respaldo;
    try {
        // Painting a bitmap costs the pixels the polygons cover and outline: a
        // few million large triangles would take minutes. Refused before a
        // pixel of the page changes, naming what they cover and the bound. (A
        // document records each polygon whatever its size.)
        e.Pixeles = 0;
        long long sumados = 0;
        for (const TCubetaKino& c : e.Cubetas)
            for (const TParche& p : c.Parches) {
                e.Pixeles += PixelesDeParche(p);
                if (mostrarDibujo && ++sumados % RegistrosEntreEscuchas == 0) EscucharCancelarKino();
            }
        const bool mapaBits = l.GetPixel(std::clamp(izquierda, 0, std::max(0, l.Ancho() - 1)),
                                         std::clamp(arriba, 0, std::max(0, l.Alto() - 1))) != TColor(0xFFFFFFFF);
        if (mapaBits && e.Pixeles > LimitePixelesKino) {
            const std::string pixeles = "píxeles que pintan los polígonos de "_cp;
            const std::string opcion = pixeles + e.NombreEscena + " en su caja de " + std::to_string(e.Ancho) +
                                       " x " + std::to_string(e.Alto);
            throw ErrorLimite(MensajeLimite("kino", opcion, std::round(e.Pixeles), double(LimitePixelesKino)));
        }
        if (mostrarDibujo) respaldo.emplace(l, izquierda, arriba, ancho, alto, EscucharCancelarKino);
        long long pintados = 0;
        for (int b = 0; b < NumCubetasKino; ++b) {
            TCubetaKino& c = e.Cubetas[b];
            OrdenarCubeta(c.Claves, c.Orden);
            for (int k : c.Orden) {
                DibujarParche(l, c.Parches[k]);
                if (mostrarDibujo && ++pintados % PoligonosEntreEscuchas == 0) EscucharCancelarKino();
            }
            if (mostrarDibujo) {
                AvanzarProgreso(int(Round((b + 1) * 100.0 / NumCubetasKino)));
                EscucharCancelarKino();
            }
        }
    } catch (const ErrorCancelado&) {
        if (respaldo) respaldo->Restaurar(l);
        OcultarProgreso();
        throw;
    } catch (const ErrorLimite&) {
        OcultarProgreso();
        throw;
    }
    if (mostrarDibujo) OcultarProgreso();

    // Captions, right-aligned at the box's right edge, in the band above the scene.
    double paso = 0;
    lineas = LeyendaKinoEnCaja(l, e, LineasLeyendaKino(e, total), ancho - margen, &paso);
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    int y = arriba;
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        const std::string& t = lineas[k];
        const int yk = paso > 0 ? arriba + int(std::lround(paso * double(k))) : y;
        l.TextOut(izquierda + ancho - margen - l.TextWidth(t), yk, t);
        y += l.TextHeight(t);
    }
}

void CerrarKino(bool completo) {
    TEstadoKino& e = Estado();
    bool spoolEnSuSitio = true;
    if (completo && !e.RutaSpool.empty()) {
        bool ok = true;
        if (e.Spool) ok = std::fclose(e.Spool) == 0;
        e.Spool = nullptr;
        ok = ok && std::rename(e.RutaSpool.c_str(), (CarpetaTrabajo() / "v.zil").c_str()) == 0;
        if (ok) e.RutaSpool.clear();
        spoolEnSuSitio = ok;
    }
    bool anovaEscrita = true;
    if (completo && !e.EscenaAnova.empty())
        anovaEscrita = EscribirArchivoSeguro(CarpetaTrabajo() / "anova.ryt", e.EscenaAnova);
    e.EscenaAnova.clear();
    DescartarSpool(e);
    if (e.Registro) {
        EscritorTexto& r = *e.Registro;
        r.EscribirLinea("");
        double suma = 0, cuadrados = 0, mayor = 0;
        char buf[128];
        for (int i = 0; i < NumCubetasKino; ++i) {
            const int n = i < int(e.Cubetas.size()) ? e.Cubetas[i].Cuenta() : 0;
            const bool lleno = i < int(e.Cubetas.size()) && e.Cubetas[i].Lleno;
            std::snprintf(buf, sizeof buf, "%4d%6d  %s", i + 1, n, lleno ? "XXX" : "");
            r.EscribirLinea(buf);
            suma += n;
            cuadrados += double(n) * n;
            mayor = std::max<double>(mayor, n);
        }
        const double media = suma / NumCubetasKino;
        r.EscribirLinea("");
        std::snprintf(buf, sizeof buf, "%12.3f%12.3f%9.0f", media,
                      std::sqrt(std::fabs(cuadrados / NumCubetasKino - media * media)), mayor);
        r.EscribirLinea(buf);
        r.EscribirLinea("");
        std::snprintf(buf, sizeof buf, "Indexes memory = %10d", NumCubetasKino * 49152);
        r.EscribirLinea(buf);
        std::snprintf(buf, sizeof buf, "Patches memory = %10.0f", double(e.Volcados) * 76.0);
        r.EscribirLinea(buf);
        std::snprintf(buf, sizeof buf, "Z extremes %12.5f%12.5f", e.CajaVista.ProfMin, e.CajaVista.ProfMax);
        r.EscribirLinea(buf);
        r.Cerrar();
        e.Registro.reset();
    }
    e.Cubetas.clear();
    e.Cubetas.shrink_to_fit();
    e.Cristal.clear();
    e.Pad.clear();
    if (!spoolEnSuSitio) throw std::runtime_error("No se puede escribir el archivo v.zil de la carpeta de trabajo");
    if (!anovaEscrita) throw std::runtime_error("No se puede escribir anova.ryt en la carpeta de trabajo");
}

void DibujarKino(const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho, int alto,
                 TDispositivo& dispositivo, double longitud, double latitud, double dia, double edad, double h,
                 double w, double factorTexto) {
    std::string pad = "ANOVA.PAD";
    int linea = 0;
    if (BuscarParametro(".PAD", linea) && linea > 0 && linea < int(TablaParametros.size())) {
        const std::string elegido = NombreSeguro(RecortarEscena(TablaParametros[linea].substr(0, 12)));
        if (!elegido.empty()) pad = elegido;
    }
    const std::string escena = NombreSeguro(RecortarEscena(nombre));
    // The file is found whatever the letter case of its name, and so is the
    // reader chosen: "GRANDE.PTC" is a patch file, held to its bound.
    const bool archivoParches = EsArchivoParches(escena);
    // A patch file past the limit is refused before a file is touched.
    if (archivoParches) ComprobarArchivoParches(escena);
    try {
        PrepararVistaKino(ResolverArchivoCristal(lugar), pad);
        TEstadoKino& e = Estado();
        e.K = NumeroDeOnda(EscalaOndas);
        EsfericasACartesianas(e.DireccionVista, longitud, latitud, 1.0);
        e.FactorTexto = factorTexto;
        e.Composicion = ComposicionRueda;
        e.Vista.Latitud = latitud;
        e.Vista.Longitud = longitud;
        GirarVista(e.Vista, longitud, latitud);
        e.Vista2 = TVistaKino{};
        std::int32_t an = 0, me = 0, di = 0, ho = 0, mi = 0, se = 0;
        NumeroDiaAFecha(dia, an, me, di, ho, mi, se);
        double lat2 = 0, lon2 = 0, rh = 0;
        CartesianasAEsfericas(lat2, lon2, rh, di - 1.0, me - 1.0, double(an % 100));
        e.Vista2.Latitud = lat2;
        e.Vista2.Longitud = lon2;
        GirarVista(e.Vista2, lon2, lat2);
        if (escena.empty()) throw std::runtime_error("El elemento kino necesita un archivo de escena en el nombre de la ficha");
        if (archivoParches) {
            e.NombreEscena = escena;
            TCabeceraParches cab;
            try {
                LeerArchivoParches(escena, VolcarParcheConNormal, cab);
            } catch (...) {
                e.Ambiente = cab.Ambiente;
                e.TituloBloque = cab.Titulo;
                throw;
            }
            e.Ambiente = cab.Ambiente;
            e.TituloBloque = cab.Titulo;
            e.ClaveColores = ClaveAnotada(escena);
        } else {
            LeerDescripcionSuperficies(escena, edad, h, w);
        }
        DibujarParchesKino(e.Vista, izquierda, arriba, ancho, alto, dispositivo);
    } catch (const ErrorLimite&) {
        // Refused: the old log and spool stay as they were.
        Estado().Registro.reset();
        CerrarKino(false);
        throw;
    } catch (const ErrorCancelado&) {
        // Cancelled: the old log and spool stay as they were.
        Estado().Registro.reset();
        CerrarKino(false);
        throw;
    } catch (...) {
        CerrarKino(false);
        throw;
    }
    CerrarKino();
}
