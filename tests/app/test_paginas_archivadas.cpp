// Pages archived as BMP files ("Archivo" -> "Archivar Dibujo"): each example
// page of "investigacion.scr" and each design of the quick menu, saved at the
// size the question proposes and at another, comes out as the 1000-pixel
// picture scaled to the bitmap: every text of the one on the other, each as
// high, as wide and where it was there times the scale, the header's record
// line written, the resolution asked for in the file's header only. (Drawn at the resolution typed, the texts outgrew the boxes
// laid out in pixels for them: the density page's title covered its time
// stamp, the eclipse page's labels ran together, the record line was lost.)
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chartdrawing/pintorcarta.h"
#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/ventanas/TMLista.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "platform/fuentes.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/impresion.h"
#include "shell/recalculo.h"
#include "shell/rejillapagina.h"
#include "tests/app/ruedas_legibles.h"
#include "tests/comun/figuras.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

constexpr int kPaginasInvestigacion = 40;
constexpr int kDisenosRapidos = 3;

// The size the archive question proposes, and one more: larger, at a high
// resolution (drawn at it, every letter came out four times too high).
const char* const kRespuestas[] = {"225", "<1200,1200,600>"};

// How close a text of the larger page is held to the 1000-pixel one times
// the scale. Font hinting rounds a letter's height to whole pixels and its
// point size to whole points (a point is 1.33 pixels on the 96-dpi bitmap),
// so a height may miss the scaled one by 1.5 pixels and 2 %; it rounds each
// letter's advance too, so that small letters run relatively wider than large
// ones: a width may miss by 15 %. A text is in place when its left edge, its
// centre or its right edge (and its top, middle or bottom) is within half
// its height plus 5 pixels of the 1000-pixel page's (the page's own grid
// rounds its boxes to whole pixels); a piece of a line written where the
// piece before ended may move by the hinted widths before it as well.
constexpr double kAltoPixeles = 1.5, kAltoParte = 0.02, kAnchoParte = 0.15;

// One text as the page drew it: the font's pixel height, where it was
// written and the box its letters take on the bitmap. A line written in
// pieces, each where the one before ended (a word in another colour), keeps
// where it starts: a later piece starts where the hinted widths before it
// end.
struct Texto {
    std::string Cadena;
    int Alto = 0;
    int X = 0, Y = 0;
    int Ancho = 0, AltoCaja = 0;
    int Linea = 0;  // where the line it is a piece of starts
};

std::vector<Texto> TextosDe(const LienzoGrabadorCopia& l) {
    std::vector<Texto> textos;
    bool seguido = false;  // the call before wrote a text
    int linea = 0;
    for (std::size_t i = 0; i < l.Llamadas.size(); ++i) {
        const LlamadaLienzo& c = l.Llamadas[i];
        if (c.Op != "TextOut") {
            seguido = false;
            continue;
        }
        const auto m = l.Medidas.find(i);
        const LienzoGrabadorCopia::Medida medida = m != l.Medidas.end() ? m->second : LienzoGrabadorCopia::Medida{};
        if (!(seguido && c.Args[0] == c.Desde.x && c.Args[1] == c.Desde.y)) linea = c.Args[0];
        seguido = true;
        if (c.Texto.find_first_not_of(' ') == std::string::npos) continue;
        textos.push_back({c.Texto, l.AlturaFuente(c.Font), c.Args[0] + medida.Izquierda, c.Args[1], medida.Ancho,
                          medida.Alto, linea});
    }
    return textos;
}

// The file's header: size and resolution.
struct Cabecera {
    int Ancho = 0, Alto = 0, PuntosMetro = 0;
};
Cabecera LeerCabecera(const fs::path& ruta) {
    const std::string b = LeerTodo(ruta);
    auto n32 = [&](std::size_t i) {
        return int(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8 | std::uint8_t(b[i + 2]) << 16 |
                   std::uint32_t(std::uint8_t(b[i + 3])) << 24);
    };
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return {};
    return {n32(18), n32(22), n32(38)};
}

// The texts of a page drawn `escala` times the 1000-pixel one against that
// page's: every text paired with the same text there, in order, none left
// over on either side; each pair's font as high as there times the scale,
// the text written where it was there and as wide, times the scale; and two
// texts clear of each other there are clear here too (grown letters that
// round wider than the scale ran a label into its neighbour).
// Answers what differs, one paragraph a kind of fault; empty when nothing does.
std::string CompararConLaDeMil(const std::vector<Texto>& base, const std::vector<Texto>& textos, double escala) {
    std::ostringstream faltas_;
    // Every text paired with the same text of the 1000-pixel picture, in
    // order; none left over on either side.
    std::map<std::string, std::vector<const Texto*>> deBase;
    for (const Texto& t : base) deBase[t.Cadena].push_back(&t);
    std::map<std::string, std::size_t> usados;
    std::vector<std::pair<const Texto*, const Texto*>> pares;
    std::ostringstream sobran;
    int nSobran = 0;
    for (const Texto& t : textos) {
        auto b = deBase.find(t.Cadena);
        std::size_t& k = usados[t.Cadena];
        if (b == deBase.end() || k >= b->second.size()) {
            if (++nSobran <= 12) sobran << " \"" << t.Cadena << "\"";
            continue;
        }
        pares.push_back({b->second[k++], &t});
    }
    std::ostringstream faltan;
    int nFaltan = 0;
    for (const auto& [cadena, lista] : deBase)
        for (std::size_t k = usados[cadena]; k < lista.size(); ++k)
            if (++nFaltan <= 12) faltan << " \"" << cadena << "\"";
    if (nSobran > 0) faltas_ << nSobran << " texts not on the 1000-pixel page:" << sobran.str() << "\n";
    if (nFaltan > 0) faltas_ << nFaltan << " texts of the 1000-pixel page missing:" << faltan.str() << "\n";

    // Each pair: the font as high as there times the scale, the text
    // written where it was there and as wide, times the scale.
    int fuera = 0, fueraCaja = 0;
    std::ostringstream faltas, cajas;
    for (const auto& [b, t] : pares) {
        const double alto = b->Alto * escala;
        if (std::fabs(t->Alto - alto) > kAltoPixeles + kAltoParte * alto) {
            if (++fuera <= 12)
                faltas << "\n  \"" << t->Cadena << "\": " << t->Alto << " px, " << alto << " expected";
        }
        const double tol = 0.5 * alto + 5 * escala;
        const double x0 = b->X * escala, w0 = b->Ancho * escala, y0 = b->Y * escala, h0 = b->AltoCaja * escala;
        const bool anchoBien = std::fabs(t->Ancho - w0) <= kAnchoParte * w0 + tol;
        const double tolX = tol + kAnchoParte * escala * (b->X - b->Linea);
        const bool xBien = std::fabs(t->X - x0) <= tolX || std::fabs(t->X + t->Ancho - x0 - w0) <= tolX ||
                           std::fabs(t->X + t->Ancho / 2.0 - x0 - w0 / 2) <= tolX;
        const bool yBien = std::fabs(t->Y - y0) <= tol || std::fabs(t->Y + t->AltoCaja - y0 - h0) <= tol ||
                           std::fabs(t->Y + t->AltoCaja / 2.0 - y0 - h0 / 2) <= tol;
        if (!anchoBien || !xBien || !yBien) {
            if (++fueraCaja <= 12)
                cajas << "\n  \"" << t->Cadena << "\": " << t->X << "," << t->Y << " " << t->Ancho << "x"
                      << t->AltoCaja << " where " << x0 << "," << y0 << " " << w0 << "x" << h0 << " expected";
        }
    }
    if (fuera > 0) faltas_ << fuera << " of " << pares.size() << " texts out of scale:" << faltas.str() << "\n";
    if (fueraCaja > 0)
        faltas_ << fueraCaja << " of " << pares.size() << " texts out of place:" << cajas.str() << "\n";

    // Overprinting: pairs more than a pixel apart on the 1000-pixel page may
    // not overlap by more than a pixel each way.
    auto solape = [](int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0); };
    int encima = 0;
    std::ostringstream solapes;
    for (std::size_t i = 0; i < pares.size(); ++i)
        for (std::size_t j = i + 1; j < pares.size(); ++j) {
            const Texto &b1 = *pares[i].first, &b2 = *pares[j].first;
            const Texto &t1 = *pares[i].second, &t2 = *pares[j].second;
            if (b1.Ancho <= 0 || b2.Ancho <= 0 || t1.Ancho <= 0 || t2.Ancho <= 0) continue;
            const bool apartados = solape(b1.X, b1.X + b1.Ancho, b2.X, b2.X + b2.Ancho) < -1 ||
                                   solape(b1.Y, b1.Y + b1.AltoCaja, b2.Y, b2.Y + b2.AltoCaja) < -1;
            const bool encimados = solape(t1.X, t1.X + t1.Ancho, t2.X, t2.X + t2.Ancho) > 1 &&
                                   solape(t1.Y, t1.Y + t1.AltoCaja, t2.Y, t2.Y + t2.AltoCaja) > 1;
            if (apartados && encimados && ++encima <= 12)
                solapes << "\n  \"" << t1.Cadena << "\" and \"" << t2.Cadena << "\" at " << t1.X << "," << t1.Y;
        }
    if (encima > 0)
        faltas_ << encima << " pairs of texts clear of each other at 1000 pixels overlap:" << solapes.str() << "\n";
    return faltas_.str();
}

// ---- The wheel's labels, glyphs and axes ----------------------------------------------------

// A box on the page, pixels, right and bottom excluded.
struct CajaTexto {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string Cadena;
    bool Etiqueta = false;  // a planet's degree label ("18º" and "36'")
    bool Glifo = false;     // a glyph or a body's letters
};

bool Digitos(const std::string& t, std::size_t n) {
    return t.size() >= n && std::all_of(t.begin(), t.begin() + std::ptrdiff_t(n), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// Whether the segment from a to b crosses the box (inclusive).
bool SegmentoCruza(double ax, double ay, double bx, double by, const CajaTexto& c) {
    return ruedas_legibles::SegmentoCruza(ax, ay, bx, by, {c.x1, c.y1, c.x2, c.y2});
}

// Whether a polygon (its edges, or the box inside it) meets the box.
bool PoligonoCruza(const std::vector<TPunto>& p, const CajaTexto& c) {
    if (p.size() < 2) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TPunto& a = p[i];
        const TPunto& b = p[(i + 1) % p.size()];
        if (SegmentoCruza(a.x, a.y, b.x, b.y, c)) return true;
    }
    // The box wholly inside: its centre by the crossings of a ray.
    const double x = (c.x1 + c.x2) / 2.0, y = (c.y1 + c.y2) / 2.0;
    bool dentro = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / double(p[j].y - p[i].y) + p[i].x)
            dentro = !dentro;
    return dentro;
}

// The chart wheels of a page drawn, read as a reader reads them: every
// planet's degree label ("18º" in bold, then "36'") clear of every glyph,
// a quarter of a letter's height clear of every other text on its line, and
// clear of the axes' arrows and of the cusps' lines; every glyph
// clear of the heads of the axes' arrows. Boxes are the letters' cells, with
// a pixel given for the pens' and the letters' rounding. Answers the faults,
// one a line; empty when the wheels read clear.
std::string FaltasDeLasRuedas(const LienzoGrabadorCopia& l) {
    std::vector<CajaTexto> textos;
    const auto& ll = l.Llamadas;
    for (std::size_t i = 0; i < ll.size(); ++i) {
        const LlamadaLienzo& c = ll[i];
        if (c.Op != "TextOut" || c.Font.Escapamiento != 0 || c.Texto.find_first_not_of(' ') == std::string::npos)
            continue;
        const auto m = l.Medidas.find(i);
        if (m == l.Medidas.end() || m->second.Ancho <= 0) continue;
        CajaTexto t{c.Args[0] + m->second.Izquierda, c.Args[1], c.Args[0] + m->second.Izquierda + m->second.Ancho,
                    c.Args[1] + m->second.Alto, c.Texto};
        t.Glifo = EsCaraDeSimbolos(c.Font.Nombre) ||
                  (c.Font.Negrita && c.Texto.size() <= 2 && std::isalpha(static_cast<unsigned char>(c.Texto[0])));
        // A degree label: the bold degrees and the minutes written right after them.
        if (c.Font.Negrita && c.Texto.size() == 3 && Digitos(c.Texto, 2) && c.Texto[2] == '\xBA' &&
            i + 1 < ll.size() && ll[i + 1].Op == "TextOut" && ll[i + 1].Texto.size() == 3 &&
            Digitos(ll[i + 1].Texto, 2) && ll[i + 1].Texto[2] == '\'') {
            const auto m2 = l.Medidas.find(i + 1);
            if (m2 != l.Medidas.end()) {
                const LlamadaLienzo& d = ll[i + 1];
                t.x2 = std::max(t.x2, d.Args[0] + m2->second.Izquierda + m2->second.Ancho);
                t.y2 = std::max(t.y2, d.Args[1] + m2->second.Alto);
                t.y1 = std::min(t.y1, d.Args[1]);
                t.Cadena += d.Texto;
                t.Etiqueta = true;
                t.Glifo = false;
                ++i;
            }
        }
        textos.push_back(t);
    }
    auto encogida = [](CajaTexto c) {
        ++c.x1, ++c.y1, --c.x2, --c.y2;
        return c;
    };
    auto enUtf8 = [](const CajaTexto& t) {
        return "\"" + A1252Utf8(t.Cadena) + "\" at " + std::to_string(t.x1) + "," + std::to_string(t.y1);
    };
    std::ostringstream faltas;
    int n = 0;
    auto falta = [&](const std::string& s) {
        if (++n <= 16) faltas << "\n  " << s;
    };
    // Labels against every other text.
    for (std::size_t i = 0; i < textos.size(); ++i)
        for (std::size_t j = 0; j < textos.size(); ++j) {
            if (i == j || !textos[i].Etiqueta || (textos[j].Etiqueta && j < i)) continue;
            const CajaTexto& a = textos[i];
            const CajaTexto& b = textos[j];
            // Two texts on one line need a gap of a quarter of a letter's
            // height between them: closer, "07º27'07º47'" reads as one run.
            const int hueco = b.Glifo ? 0 : (std::max(a.y2 - a.y1, b.y2 - b.y1) + 3) / 4;
            if (std::min(a.x2, b.x2) - std::max(a.x1, b.x1) > -hueco &&
                std::min(a.y2, b.y2) - std::max(a.y1, b.y1) > 0)
                falta("label " + enUtf8(a) + " runs into " + (b.Glifo ? "glyph " : "text ") + enUtf8(b));
        }
    // The axes' arrows (filled in their pen's colour: the thin wedge along a
    // shaft, the heads at its end) and the cusps' lines (black, across a
    // ring: not the points' short ticks) against the labels; the heads against the glyphs too (a
    // glyph may stand on its angle's line).
    auto negro = [](TColor c) { return c == 0 || c == ColorNegro || c == ColorNegro + MarcaColorPaleta; };
    for (const LlamadaLienzo& c : ll) {
        const bool linea = c.Op == "LineTo" && negro(c.Pen.Color) && c.Pen.Estilo == EstiloPluma::Solida &&
                           std::hypot(c.Args[0] - c.Desde.x, c.Args[1] - c.Desde.y) >= 12;
        const bool flecha = c.Op == "Polygon" && c.Brush.Estilo == EstiloBrocha::Solida &&
                            c.Brush.Color == c.Pen.Color && c.Args.size() == 8;
        if (!linea && !flecha) continue;
        std::vector<TPunto> p;
        if (linea) p = {c.Desde, {c.Args[0], c.Args[1]}};
        else
            for (std::size_t k = 0; k + 1 < c.Args.size(); k += 2) p.push_back({c.Args[k], c.Args[k + 1]});
        // A wedge is long and thin: four times as long as wide at least.
        bool cabeza = false;
        if (flecha) {
            const double largo = std::hypot(p[2].x - p[0].x, p[2].y - p[0].y);
            const double ancho = std::hypot(p[3].x - p[1].x, p[3].y - p[1].y);
            cabeza = largo < 4 * ancho;
        }
        for (const CajaTexto& t : textos) {
            if (!t.Etiqueta && !(cabeza && t.Glifo)) continue;
            const CajaTexto e = encogida(t);
            if (e.x2 <= e.x1 || e.y2 <= e.y1) continue;
            const bool cruza = linea ? SegmentoCruza(p[0].x, p[0].y, p[1].x, p[1].y, e) : PoligonoCruza(p, e);
            if (cruza)
                falta(std::string(linea ? "a cusp's line" : cabeza ? "an axis' arrow head" : "an axis' arrow") +
                      " from " + std::to_string(p[0].x) + "," + std::to_string(p[0].y) + " runs through " +
                      (t.Etiqueta ? "label " : "glyph ") + enUtf8(t));
        }
    }
    if (n == 0) return "";
    return std::to_string(n) + " fault(s):" + faltas.str() + (n > 16 ? "\n  ..." : "");
}

// Records the wheels are drawn with: the tests' own, one met with labels
// against each other on a large screen (Bilbao, 1960), and one of another
// century.
struct FichaRueda {
    const char *Nombre, *Fecha, *Hora, *Zona, *Lugar, *Latitud, *Longitud;
};
const FichaRueda kFichasRueda[] = {
    {"Prueba", "15/6/1980", "14:30", "-2:00", "Madrid", "40:25 N", "3:42 W"},
    {"Bilbao", "2/3/1960", "14:30", "-1:00", "Bilbao", "43:16 N", "2:56 W"},
    {"Isaac Peral", "1/6/1851", "12:00", "-1:00", "Cartagena", "37:36 N", "0:59 W"},
};

class PaginasArchivadas : public EntornoPaginas, public ::testing::WithParamInterface<int> {
protected:

    // The design of this case: file and title (Windows-1252).
    void Diseno(std::string& archivo, std::string& titulo) {
        const int i = GetParam();
        if (i < kPaginasInvestigacion) {
            const auto titulos = ListarDisenosScript(CarpetaDatos + "investigacion.scr", "=");
            ASSERT_EQ(titulos.size(), std::size_t(kPaginasInvestigacion));
            archivo = "investigacion.scr";
            titulo = Recortar(titulos[std::size_t(i)]);
            return;
        }
        // The quick menu's designs, from the design script it draws from.
        std::string cabecera;
        std::vector<std::string> entradas, disenos;
        LeerMenu("rapido.men", cabecera, 255, entradas);
        for (const std::string& e : entradas) {
            const std::string destino = Recortar(e.substr(e.find('@') + 1));
            if (!destino.starts_with("<")) disenos.push_back(destino);
        }
        ASSERT_EQ(disenos.size(), std::size_t(kDisenosRapidos));
        archivo = "dibujos.scr";
        titulo = disenos[std::size_t(i - kPaginasInvestigacion)];
    }

    // Archives the design at the size answer given, as "Archivar Dibujo" does,
    // and answers what the page drew on the bitmap.
    std::unique_ptr<LienzoGrabadorCopia> Archivar(const std::string& archivo, const std::string& titulo,
                                                  const std::string& respuesta, const fs::path& bmp) {
        int ancho = 0, alto = 0, resolucion = 0;
        EXPECT_TRUE(LeerResolucion(respuesta, ancho, alto, resolucion)) << respuesta;
        Cargar(archivo, titulo);
        return Grabar([&] { ArchivarDibujoBMP(RutaA1252(bmp), ancho, alto, resolucion); });
    }

    // Draws the design as the main window's square page of `lado` pixels
    // draws it, and answers what the page drew.
    // Saved as `png` (under the build folder) unless empty.
    std::unique_ptr<LienzoGrabadorCopia> EnPantalla(const std::string& archivo, const std::string& titulo, int lado,
                                                    const std::string& png = "") {
        Cargar(archivo, titulo);
        auto imagen = CrearLienzoImagen(lado, lado, 96);
        ConservarDispositivo conservar;
        auto copia = Grabar([&] {
            PrepararDispositivoPantalla(DispositivoActual, *imagen, lado);
            DibujarPaginaConMuestra();
        });
        if (!png.empty()) {
            fs::create_directories((CarpetaConstruccion() / png).parent_path());
            EXPECT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / png).string()));
        }
        return copia;
    }

    // The record in the main window's fields, read as the page reads it.
    void FijarFicha(const FichaRueda& f) {
        ventana->Nombre->setText(f.Nombre);
        ventana->Fecha->setText(f.Fecha);
        ventana->Hora->setText(f.Hora);
        ventana->DifHGMT->setText(f.Zona);
        ventana->Lugar->setText(f.Lugar);
        ventana->Latitud->setText(f.Latitud);
        ventana->Longitud->setText(f.Longitud);
        LeerFichaDeFormulario(*RegistroActual);
    }

private:
    // Makes the design the current page, with the random sample of the
    // screen's last draw (which the archive keeps) and the record's fields.
    void Cargar(const std::string& archivo, const std::string& titulo) {
        std::string cargado;
        std::vector<std::string> lineas;
        EXPECT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + archivo, 255, cargado, lineas)) << titulo;
        if (std::any_of(lineas.begin(), lineas.end(),
                        [](const std::string& l) { return l.starts_with("ajusta=waltz"); }))
            Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        SemillaPagina = 1;
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
    }

    // Runs `dibujar`, what the page draws going through a recording copy.
    template <class Dibujar>
    std::unique_ptr<LienzoGrabadorCopia> Grabar(Dibujar dibujar) {
        std::unique_ptr<LienzoGrabadorCopia> copia;
        auto& gancho = GanchosSalida().DibujarPagina;
        const auto original = gancho;
        gancho = [&] {
            Lienzo& mapa = *DispositivoActual.Lienzo;
            copia = std::make_unique<LienzoGrabadorCopia>(mapa);
            DispositivoActual.Lienzo = copia.get();
            original();
            DispositivoActual.Lienzo = &mapa;
        };
        try {
            dibujar();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        gancho = original;
        return copia;
    }
};

// Pictures archivadas/*.png: the density page, the eclipse page and the quick menu's "Carta y harmograma"
// read back from the BMP files archived at 1500 x 1500 (225 dots per inch) and 1200 x 1200 (600).
TEST_P(PaginasArchivadas, SonLaPaginaDeMilPixelsAEscala) {
    std::string archivo, titulo;
    Diseno(archivo, titulo);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(A1252Utf8(titulo));
    // Every text of every page is held to the scale and to its place, none left over.
    const auto referencia = Archivar(archivo, titulo, "<1000,1000,96>", trabajo / "mil.bmp");
    ASSERT_TRUE(referencia);
    const std::vector<Texto> base = TextosDe(*referencia);
    ASSERT_FALSE(base.empty());
    // The header's record line: the name, date and place of the record.
    auto lineaFicha = [](const std::vector<Texto>& textos) {
        return std::find_if(textos.begin(), textos.end(), [](const Texto& t) {
                   return t.Cadena.find("Prueba") != std::string::npos &&
                          t.Cadena.find("15/6/1980") != std::string::npos;
               }) != textos.end();
    };
    const bool conFicha = lineaFicha(base);

    for (const char* respuesta : kRespuestas) {
        SCOPED_TRACE(respuesta);
        int ancho = 0, alto = 0, resolucion = 0;
        ASSERT_TRUE(LeerResolucion(respuesta, ancho, alto, resolucion));
        const double escala = std::min(ancho, alto) / 1000.0;
        const fs::path bmp = trabajo / "archivada.bmp";
        const auto pagina = Archivar(archivo, titulo, respuesta, bmp);
        ASSERT_TRUE(pagina);
        for (const std::string& m : guionados.Registro) ADD_FAILURE() << "message: " << m;
        guionados.Registro.clear();

        // The file: the size asked, the resolution typed in its header.
        const Cabecera c = LeerCabecera(bmp);
        EXPECT_EQ(c.Ancho, ancho);
        EXPECT_EQ(c.Alto, alto);
        EXPECT_NEAR(c.PuntosMetro, resolucion / 0.0254, 1);

        const std::vector<Texto> textos = TextosDe(*pagina);
        EXPECT_EQ(CompararConLaDeMil(base, textos, escala), "");
        EXPECT_EQ(lineaFicha(textos), conFicha) << "the record line";
        const bool mirada = titulo.find("Densidad de cartas") != std::string::npos ||
                            titulo.find("eclipse") != std::string::npos ||
                            titulo.find("Carta y harmograma") != std::string::npos;
        if (mirada) {
            QImage imagen;
            ASSERT_TRUE(imagen.load(QString::fromStdString(bmp.string())));
            fs::create_directories(CarpetaConstruccion() / "archivadas");
            std::string nombre = MayusculasSinAcentos(titulo);
            for (char& ch : nombre)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            DescribirFigura("\"" + A1252Utf8(titulo).substr(titulo[0] == '*') + "\" archived as a BMP of " +
                            std::to_string(ancho) + " x " + std::to_string(alto) + " pixels at " +
                            std::to_string(resolucion) + " dots per inch, read back from the file");
            EXPECT_TRUE(imagen.save(QString::fromStdString(
                (CarpetaConstruccion() / "archivadas" /
                 (nombre + "_" + std::to_string(ancho) + "_" + std::to_string(resolucion) + ".png"))
                    .string())));
        }
    }
}

// The page on the screen, on a monitor whose page is larger than 1000
// pixels, is the screen's 1000-pixel page grown, as an archived page is the
// 1000-pixel bitmap grown: every text as high, as wide and where it is there
// times the scale, nothing overprinted that stands clear there. (Laid out in
// the bitmap page's smaller letters, the wheel's ring on a 1461-pixel screen
// page ran its grown labels into each other, and a harmogram's legend ran
// into the header.)
TEST_P(PaginasArchivadas, EnPantallaMayorEsLaDeMilAEscala) {
    std::string archivo, titulo;
    Diseno(archivo, titulo);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(A1252Utf8(titulo));
    const auto referencia = EnPantalla(archivo, titulo, 1000);
    ASSERT_TRUE(referencia);
    const std::vector<Texto> base = TextosDe(*referencia);
    ASSERT_FALSE(base.empty());
    for (const int lado : {1461, 1200}) {
        SCOPED_TRACE(lado);
        const auto pagina = EnPantalla(archivo, titulo, lado);
        ASSERT_TRUE(pagina);
        for (const std::string& m : guionados.Registro) ADD_FAILURE() << "message: " << m;
        guionados.Registro.clear();
        EXPECT_EQ(CompararConLaDeMil(base, TextosDe(*pagina), lado / 1000.0), "");
    }
}

// Pictures ruedas/<page>_<record>_<side>.png: the pages that draw a chart wheel, on the screen, with each
// record, at 1000 and 1461 pixels.
// The wheels read clear with any record at any page size: no planet's
// degree label on another text or glyph, nor under an axis' arrow or a
// cusp's line, and no glyph under an axis' arrow head, on the screen's page
// of 1000, 1200 and 1461 pixels and on a BMP archived at those sides. (A
// cusp's line ran through Pluto's degrees on the quick-menu designs and the
// star map page, and through other records' labels at every size.)
TEST_P(PaginasArchivadas, LasRuedasSeLeenConCadaFichaYTamano) {
    std::string archivo, titulo;
    Diseno(archivo, titulo);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(A1252Utf8(titulo));
    const std::string pagina = GetParam() < kPaginasInvestigacion
                                   ? "pagina" + std::to_string(GetParam() + 1)
                                   : "diseno" + std::to_string(GetParam() - kPaginasInvestigacion + 1);
    bool conRueda = false;
    for (const FichaRueda& ficha : kFichasRueda) {
        SCOPED_TRACE(ficha.Nombre);
        FijarFicha(ficha);
        for (const int lado : {1000, 1200, 1461}) {
            SCOPED_TRACE(lado);
            const std::string png = "ruedas/" + pagina + "_" + MayusculasSinAcentos(ficha.Nombre).substr(0, 5) +
                                    "_" + std::to_string(lado) + ".png";
            if (lado != 1200)
                DescribirFigura("\"" + A1252Utf8(titulo).substr(titulo[0] == '*') + "\" on a screen page of " +
                                std::to_string(lado) + " pixels, record " + ficha.Nombre + " " + ficha.Fecha + " " +
                                ficha.Hora + " (" + ficha.Zona + "), " + ficha.Lugar);
            const auto enPantalla = EnPantalla(archivo, titulo, lado, lado == 1200 ? "" : png);
            ASSERT_TRUE(enPantalla);
            // Pages with no degree label draw no wheel: one look is enough.
            if (!conRueda) {
                conRueda = std::any_of(enPantalla->Llamadas.begin(), enPantalla->Llamadas.end(),
                                       [](const LlamadaLienzo& c) {
                                           return c.Op == "TextOut" && c.Font.Negrita && c.Texto.size() == 3 &&
                                                  c.Texto[2] == '\xBA';
                                       });
                if (!conRueda) {
                    fs::remove(CarpetaConstruccion() / png);
                    return;
                }
            }
            const std::string faltas = FaltasDeLasRuedas(*enPantalla);
            EXPECT_TRUE(faltas.empty()) << "on the screen: " << faltas;
            // Each label by its own glyph, nothing through a glyph or a label
            // (the Sun's degrees stood by Mercury's glyph for the Bilbao record).
            for (const std::string& f :
                 ruedas_legibles::LeerRueda(*enPantalla, GeometriaFigura.CentroX, GeometriaFigura.CentroY).faltas)
                ADD_FAILURE() << "on the screen: " << f;
            const std::string respuesta = "<" + std::to_string(lado) + "," + std::to_string(lado) + ",96>";
            const auto archivada = Archivar(archivo, titulo, respuesta, trabajo / "rueda.bmp");
            ASSERT_TRUE(archivada);
            const std::string faltasBMP = FaltasDeLasRuedas(*archivada);
            EXPECT_TRUE(faltasBMP.empty()) << "archived: " << faltasBMP;
            for (const std::string& m : guionados.Registro) ADD_FAILURE() << "message: " << m;
            guionados.Registro.clear();
        }
    }
}

// ---- The random sample the screen shows ----------------------------------------------------

class MuestraDeLaPantalla : public EntornoPaginas {
protected:
    // The density map's cells as each draw paints them: the fill colour of
    // every cell (and of its key) in the order painted. The same sample paints
    // the same cells in the same bands at any size and on any device.
    std::vector<std::vector<TColor>> celdas;

    void SetUp() override {
        EntornoPaginas::SetUp();
        if (HasFatalFailure()) return;
        auto& dibujante = DibujantesElemento()["DibujarDensidadCartasAzar"];
        original_ = dibujante;
        ASSERT_TRUE(original_);
        dibujante = [this](TElementoDibujo& e) {
            Lienzo& real = *e.Dispositivo->Lienzo;
            LienzoGrabadorCopia copia(real);
            e.Dispositivo->Lienzo = &copia;
            original_(e);
            e.Dispositivo->Lienzo = &real;
            std::vector<TColor> colores;
            for (const LlamadaLienzo* c : copia.Buscar("FillRect")) colores.push_back(c->Brush.Color);
            celdas.push_back(colores);
        };
    }
    void TearDown() override {
        if (original_) DibujantesElemento()["DibujarDensidadCartasAzar"] = original_;
        OpcionesImpresora = {};
        EntornoPaginas::TearDown();
    }

private:
    TDibujanteElemento original_;
};

// Pictures muestra/densidad_*.png: the density page of random charts as the screen shows it, and the BMP
// archived after it, read back from the file.
// "Densidad de cartas al azar" casts random charts: the BMP and the PDF of
// the page are the sample the screen shows, not new ones (each output drew
// its own, so the file saved was never the figure looked at), and so is a
// second BMP after them. "Calcular" again casts a new sample.
TEST_F(MuestraDeLaPantalla, ElArchivoYLaImpresionGuardanLaMuestraDeLaPantalla) {
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, "*Densidad de cartas al azar", CarpetaDatos + "investigacion.scr", 255,
                                   cargado, lineas));
    DisenoActual = lineas;
    TituloDisenoActual = cargado;
    ModoColorImpresora = 2;

    Recalcular();
    ASSERT_EQ(celdas.size(), 1u) << "the screen drew no density map";
    ASSERT_GT(celdas[0].size(), 40u) << "no cells";
    LienzoImagen* pantalla = ventana->Imagen->Mapa();
    ASSERT_NE(pantalla, nullptr);
    fs::create_directories(CarpetaConstruccion() / "muestra");
    DescribirFigura("\"Densidad de cartas al azar\" as the main window's screen shows it");
    ASSERT_TRUE(pantalla->GuardarPNG((CarpetaConstruccion() / "muestra" / "densidad_pantalla.png").string()));

    const fs::path bmp = trabajo / "densidad.bmp";
    ArchivarDibujoBMP(RutaA1252(bmp), 1500, 1500, 225);
    OpcionesImpresora.AArchivoPDF = true;
    OpcionesImpresora.ArchivoPDF = RutaA1252(trabajo / "densidad.pdf");
    ImprimirPagina();
    EXPECT_GT(fs::file_size(trabajo / "densidad.pdf"), 1000u);
    ArchivarDibujoBMP(RutaA1252(trabajo / "otra.bmp"), 1000, 1000, 96);
    ASSERT_EQ(celdas.size(), 4u);
    EXPECT_EQ(celdas[1], celdas[0]) << "the BMP drew another sample";
    EXPECT_EQ(celdas[2], celdas[0]) << "the PDF drew another sample";
    EXPECT_EQ(celdas[3], celdas[0]) << "the second BMP drew another sample";
    QImage imagen;
    ASSERT_TRUE(imagen.load(QString::fromStdString(bmp.string())));
    DescribirFigura("\"Densidad de cartas al azar\" archived as a BMP of 1500 x 1500 pixels after the screen drew "
                    "it, read back from the file: the same cells");
    EXPECT_TRUE(imagen.save(QString::fromStdString((CarpetaConstruccion() / "muestra" / "densidad_1500.png").string())));

    Recalcular();
    ASSERT_EQ(celdas.size(), 5u);
    EXPECT_NE(celdas[4], celdas[0]) << "a new draw kept the old sample";
    ArchivarDibujoBMP(RutaA1252(bmp), 1000, 1000, 96);
    ASSERT_EQ(celdas.size(), 6u);
    EXPECT_EQ(celdas[5], celdas[4]) << "the BMP did not keep the new sample";
}

INSTANTIATE_TEST_SUITE_P(Archivo, PaginasArchivadas, ::testing::Range(0, kPaginasInvestigacion + kDisenosRapidos),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param < kPaginasInvestigacion
                                        ? "Pagina" + std::to_string(i.param + 1)
                                        : "Diseno" + std::to_string(i.param - kPaginasInvestigacion + 1);
                         });

}  // namespace
