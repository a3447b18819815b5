/*
 * Turns triangles, markers, ribbons, quads and boxes into six-line patch records for one open
 * file. Every shape ends in Registro, which formats one triangle, hands it to the block object
 * that also supplies the header line, and counts it. AbrirPtc has to come before any shape and
 * CerrarPtc after the last, since a file that is not closed is dropped. Quads take their colour
 * from the writer's own state, which the box method sets.
 */
#include "geomagnetic/escritorptc.h"

#include <cmath>
#include <cstdio>

#include "foundations/colores.h"
#include "foundations/limites.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// The result is built in r before salida is assigned, so salida may be a or b itself. With a = (0,
// 0, 0), b = (2, 4, 6) and fractions (1, 0, 0.5) it gives (2, 0, 3).
void InterpolarPunto3D(const TVector3& a, const TVector3& b, TVector3& salida, float fx, float fy, float fz) {
    const TVector3 r{(1 - fx) * a.x + fx * b.x, (1 - fy) * a.y + fy * b.y, (1 - fz) * a.z + fz * b.z};
    salida = r;
}

TEscritorPtc::TEscritorPtc() = default;
TEscritorPtc::~TEscritorPtc() = default;

void TEscritorPtc::AbrirPtc(const std::filesystem::path& ruta) {
    if (salida_) CerrarPtc();
    salida_ = std::make_unique<EscritorTexto>(ruta);
    ruta_ = ruta;
    registros_ = 0;
    // A new block object for each file, so block and byte counts start from zero.
    bloques_.emplace();
    salida_->Escribir(bloques_->Cabecera());
}

void TEscritorPtc::CerrarPtc() {
    if (!salida_) return;
    // Ownership moves out first, so the writer counts as closed even when this throws, and a
    // second call does nothing.
    std::unique_ptr<EscritorTexto> s = std::move(salida_);
    if (!s->Cerrar()) throw ErrorPtc("No se pudo escribir el archivo " + RutaA1252(ruta_.filename()));
}

EscritorTexto& TEscritorPtc::Salida() {
    if (!salida_) throw ErrorPtc("No hay ningún archivo de parches abierto"_cp);
    return *salida_;
}

void TEscritorPtc::Registro(const std::string& nombre, int r, int g, int b, const TVector3& v1, const TVector3& v2,
                            const TVector3& v3) {
    EscritorTexto& s = Salida();
    char linea[160];
    std::string registro = nombre + "\r\n";
    std::snprintf(linea, sizeof linea, "%4d%4d%4d 0\r\n", r, g, b);
    registro += linea;
    registro += linea;
    for (const TVector3* v : {&v1, &v2, &v3}) {
        std::snprintf(linea, sizeof linea, "%10.5f %10.5f %10.5f\r\n", double(v->x), double(v->y), double(v->z));
        registro += linea;
    }
    bloques_->Pasar(registro, [&s](std::string_view t) { s.Escribir(t); });
    ++registros_;
    if (bloques_->PasaDelLimite()) {
        // Dropped unwritten: the old file stays as it was.
        const std::string archivo = RutaA1252(ruta_.filename());
        // Read before the resets below, which destroy the object that holds the count. Afterwards
        // the writer has no open file, and further records raise ErrorPtc.
        const double bytes = double(bloques_->Bytes());
        salida_.reset();
        bloques_.reset();
        throw ErrorLimite(MensajeLimite(archivo, "bytes del archivo de parches", bytes,
                                        double(LimiteArchivoParchesEscritos())));
    }
}

void TEscritorPtc::EscribirTrianguloPtc(const TVector3& a, const TVector3& b, const TVector3& c,
                                        const std::string& nombre, int r, int g, int b_) {
    Registro(nombre, r, g, b_, a, b, c);
}

void TEscritorPtc::EscribirMarcaPtc(const TVector3& p, const std::string& nombre, int r, int g, int b) {
    const TVector3 px{p.x + 0.1f, p.y, p.z};
    const TVector3 py{p.x, p.y + 0.1f, p.z};
    Registro(nombre + "::6", r, g, b, p, px, py);
}

void TEscritorPtc::EscribirCintaPtc(const TVector3& a, const TVector3& b, double ancho, double tono,
                                    double saturacion, double brillo) {
    // Called only for its check: a ribbon of zero length would otherwise return quietly with no
    // file open.
    Salida();
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double largo = std::sqrt(dx * dx + dy * dy);
    if (largo == 0) return;
    // The direction turned by a right angle and scaled to ancho. From (0, 0) to (3, 4) with ancho
    // 1, largo is 5 and the offset (-0.8, 0.6), so the full width is 2.
    const float nx = float(-ancho * dy / largo), ny = float(ancho * dx / largo);
    int r = 0, g = 0, az = 0;
    HsbARgb(tono, saturacion, brillo, r, g, az);
    const TVector3 amas{a.x + nx, a.y + ny, a.z}, amenos{a.x - nx, a.y - ny, a.z};
    const TVector3 bmas{b.x + nx, b.y + ny, b.z}, bmenos{b.x - nx, b.y - ny, b.z};
    // The two triangles share the diagonal from amas to bmenos and together cover the ribbon.
    Registro("", r, g, az, amas, amenos, bmenos);
    Registro("", r, g, az, bmenos, bmas, amas);
}

void TEscritorPtc::EscribirCuadPtc(const TVector3& p1, const TVector3& p2, const TVector3& p3, const TVector3& p4) {
    Registro(" ", rojo_, verde_, azul_, p1, p2, p3);
    Registro(" ", rojo_, verde_, azul_, p3, p4, p1);
}

void TEscritorPtc::EscribirCajaPtc(const TVector3& a, const TVector3& b, double tono, double saturacion,
                                   double brillo) {
    // Checks for an open file before the stored colour changes.
    Salida();
    HsbARgb(tono, saturacion, brillo, rojo_, verde_, azul_);
    // Corners as interpolation fractions between a (0) and b (1) per axis.
    static constexpr float kCaras[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // y of a
        {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},  // x of b
        {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},  // z of b
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // x of a
        {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},  // y of b
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // z of a
    };
    // Each row lists its corners in order around the face, as the split in EscribirCuadPtc needs;
    // crossed corners would leave a gap. With a = (0, 0, 0) and b = (2, 4, 6), the fractions {1,
    // 0, 1} give (2, 0, 6).
    for (const auto& cara : kCaras) {
        TVector3 p[4];
        for (int i = 0; i < 4; ++i) InterpolarPunto3D(a, b, p[i], cara[i][0], cara[i][1], cara[i][2]);
        EscribirCuadPtc(p[0], p[1], p[2], p[3]);
    }
}
