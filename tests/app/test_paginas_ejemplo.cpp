// The example pages of "investigacion.scr", each as a reader meets it: drawn
// as the program draws it on a recording copy of a 1000-pixel picture (texts
// measured as the picture measures them), with no message and no notice on
// the page, its title line written in the header, the header's texts clear
// of one another, and every element inside its cell with legible texts.
//
// The drawers are watched while a page draws: the cell elements, the element
// drawers and the research hooks; each call they make belongs to the
// outermost one, and is checked against that one's box.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/elementosinvestigacion.h"
#include "shell/rejillapagina.h"
#include "shell/valores.h"
#include "tests/comun/contraste.h"
#include "tests/comun/fichasgeneradas.h"
#include "tests/comun/figuras.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 1000;

// The pages, in the order of the file.
const char* const kPaginas[] = {
    "*Figuras armónicas",
    "*Diales armónicos",
    "*Flor armónica y triángulo de potencia",
    "*Globo y mapa del mundo",
    "*Carta con mapa estelar",
    "*Mapa del eclipse",
    "*Calendario, ortos y ocasos",
    "*Ondas y espectros",
    "*Danza planetaria",
    "*Escena kino",
    "*Superficie kinoSurf",
    "*Trazador de rayos",
    "*Holograma de color",
    "*Apertura, dibujo y helecho",
    "*Estación meteorológica (muestra sintética)",
    "*Hipercubo",
    "*Tablas de la carta",
    "*Color, orbes y rayos del Sol",
    "*Carta dirigida por la edad",
    "*Observatorio magnético (muestra sintética)",
    "*Mapa de fases geomagnético (muestra sintética)",
    "*Manchas solares mensuales (muestra sintética)",
    "*Tabla orbital (muestra sintética)",
    "*Serie de Plutón (muestra sintética)",
    "*Análisis de una estación (muestra sintética)",
    "*Serie contra un ángulo (muestra sintética)",
    "*Grupos de manchas (muestra sintética)",
    "*Puntos en la esfera (muestra sintética)",
    "*Rosas armónicas (muestra sintética)",
    "*Ciclos estacionales",
    "*Verificación de posiciones",
    "*Color del nombre, croma y rueda pi",
    "*Neptuno y Plutón",
    "*Imagen y espectros kinoFur",
    "*Densidad de cartas al azar",
    "*Doriforias y diagrama domal",
    "*Figura de alumnos e interpretación",
    "*Placa anular y red elástica",
    "*Balanza y abanico armónicos (pesar, libra)",
    "*Análisis de ondas (muestra sintética)",
};

// Drawers that do not draw in the box they are handed, by design: the fern
// has its own place at the page's upper left, the verification table
// ("verify") and the dial figures are written over the page.
const char* const kFueraDeCaja[] = {"DibujarHelecho", "verify", "DibujarFiguraDial"};
template <std::size_t N>
bool Nombrado(const char* const (&lista)[N], const std::string& quien) {
    return std::any_of(std::begin(lista), std::end(lista), [&](const char* n) { return quien == n; });
}
bool FueraDeCaja(const std::string& quien) { return Nombrado(kFueraDeCaja, quien); }

// Every text stands 3 to 1 against what it is written on, except in the chart
// wheels: their degree labels and numbered points still take the bodies' own
// colours, pale ones (the Sun's amber, Jupiter's cyan) under that on white.
const char* const kSinContraste[] = {"carta", "direccion"};
bool SinContraste(const std::string& quien) { return Nombrado(kSinContraste, quien); }

// One element: who drew it, its box and the range of calls it made.
struct Tramo {
    std::string Quien;
    TRect Caja{};
    std::size_t Desde = 0, Hasta = 0;
    std::string Leyenda;  // a cell element's caption, written above the box
};

// Watches the drawers while alive and puts them back afterwards.
class Vigia {
public:
    explicit Vigia(const LienzoGrabador& lienzo) : lienzo_(lienzo) {
        for (auto& [nombre, f] : DibujantesElemento()) {
            elementos_.push_back({nombre, f});
            if (!f) continue;
            f = [this, n = nombre, original = f](TElementoDibujo& e) {
                Medir(n, {e.Izquierda, e.Arriba, e.Izquierda + e.Ancho, e.Arriba + e.Alto}, "", [&] { original(e); });
            };
        }
        for (auto& [nombre, f] : GanchosInvestigacion()) {
            ganchos_.push_back({nombre, f});
            if (!f) continue;
            f = [this, n = nombre, original = f](TPeticionInvestigacion& p) {
                Medir(n, p.Caja, "", [&] { original(p); });
            };
        }
        // The header's keywords: the calls they make are the header's lines.
        for (const char* clave : {"ahora", "laedad", "sujeto", "texto"}) {
            auto& f = ManejadoresOrden()[clave];
            cabecera_.push_back({clave, f});
            if (!f) continue;
            f = [this, original = f](const std::string& orden, TContextoElemento& c) {
                const std::size_t desde = lienzo_.Llamadas.size();
                original(orden, c);
                for (std::size_t i = desde; i < lienzo_.Llamadas.size(); ++i) Cabecera.push_back(i);
            };
        }
        auto& celda = GanchosPagina().DibujarElementoEnCelda;
        celda_ = celda;
        celda = [this, original = celda](const std::string& orden, const std::string& nombre,
                                          const std::string& leyenda, TContextoElemento& c) {
            double ancho, alto, fila, columna;
            LeerColocacion(0, ValorDeOrden(orden), ancho, alto, fila, columna);
            Medir(orden.substr(0, orden.find('=')), CajaDeColocacion(ancho, alto, fila, columna), leyenda,
                  [&] { original(orden, nombre, leyenda, c); });
        };
    }
    ~Vigia() {
        for (auto& [n, f] : elementos_) DibujantesElemento()[n] = f;
        for (auto& [n, f] : ganchos_) GanchosInvestigacion()[n] = f;
        GanchosPagina().DibujarElementoEnCelda = celda_;
        for (auto& [n, f] : cabecera_) ManejadoresOrden()[n] = f;
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    std::vector<Tramo> Tramos;
    std::vector<std::size_t> Cabecera;  // the calls of the header's lines

private:
    void Medir(const std::string& quien, TRect caja, const std::string& leyenda, const std::function<void()>& dibujar) {
        if (profundidad_ > 0) return dibujar();  // a drawer inside another: the outer one answers for it
        ++profundidad_;
        Tramo t{quien, caja, lienzo_.Llamadas.size(), 0, leyenda};
        try {
            dibujar();
        } catch (...) {
            --profundidad_;
            throw;
        }
        --profundidad_;
        t.Hasta = lienzo_.Llamadas.size();
        if (t.Hasta > t.Desde) Tramos.push_back(t);
    }
    const LienzoGrabador& lienzo_;
    int profundidad_ = 0;
    std::vector<std::pair<std::string, TDibujanteElemento>> elementos_;
    std::vector<std::pair<std::string, TGanchoInvestigacion>> ganchos_;
    decltype(TGanchosPagina::DibujarElementoEnCelda) celda_;
    std::vector<std::pair<std::string, TManejadorOrden>> cabecera_;
};

// The calls at the given indexes, with the picture's measures of their texts.
std::unique_ptr<LienzoGrabadorCopia> Parte(const LienzoGrabadorCopia& todo, const std::vector<std::size_t>& indices,
                                           Lienzo& otro) {
    auto parte = std::make_unique<LienzoGrabadorCopia>(otro);
    for (std::size_t i : indices) {
        if (auto m = todo.Medidas.find(i); m != todo.Medidas.end()) parte->Medidas[parte->Llamadas.size()] = m->second;
        parte->Llamadas.push_back(todo.Llamadas[i]);
    }
    return parte;
}

// Texts a drawer leaves instead of its picture.
std::vector<std::string> Avisos(const LienzoGrabador& l) {
    static const std::string marcas[] = {"NO DISPONIBLE TODAV", "NO EXISTE", "NO SE PUDO", "NO HAY DATOS", "ERROR"};
    std::vector<std::string> avisos;
    for (const std::string& t : l.Textos())
        for (const std::string& m : marcas)
            if (MayusculasSinAcentos(t).find(m) != std::string::npos) avisos.push_back(t);
    return avisos;
}

// Every text on a page at least 9 pixels high on the 1000-pixel page (the
// recorder's font height; capitals and digits then stand about 6-7 pixels),
// every text under it listed element by element; and no word drawn with a
// space's gap between its letters.
Holguras HolgurasDePagina() {
    Holguras h;
    h.AlturaMinima = 9;
    h.Espaciado = true;
    return h;
}

// Where two recordings of a page part: the first few calls that differ.
std::string Diferencias(const LienzoGrabador& a, const LienzoGrabador& b) {
    auto linea = [](const LlamadaLienzo& c) {
        std::ostringstream o;
        o << c.Op;
        for (int v : c.Args) o << ' ' << v;
        if (!c.Texto.empty()) o << " \"" << c.Texto << "\"";
        o << " font " << c.Font.Nombre << ':' << c.Font.Size << ':' << c.Font.Height << " pen " << c.Pen.Color << ':'
          << c.Pen.Ancho << " brush " << c.Brush.Color;
        return o.str();
    };
    std::ostringstream o;
    int vistas = 0;
    const std::size_t n = std::max(a.Llamadas.size(), b.Llamadas.size());
    for (std::size_t i = 0; i < n && vistas < 5; ++i) {
        const std::string x = i < a.Llamadas.size() ? linea(a.Llamadas[i]) : "(none)";
        const std::string y = i < b.Llamadas.size() ? linea(b.Llamadas[i]) : "(none)";
        if (x == y) continue;
        o << "\n  call " << i << ": " << x << "\n       now: " << y;
        ++vistas;
    }
    return o.str();
}

// The example pages' checks, on the program as EntornoPaginas starts it.
class ComprobacionPaginas : public EntornoPaginas {
protected:
    // The checks of one loaded design, drawn as a picture `lado` pixels a side
    // (saved as `png` under the build folder unless empty) or on the main
    // window's screen image of that side: no message, no notice, its header's
    // title line (when it has one) above the cells, the header legible, every
    // element in its cell.
    // `textos`, when given, grows by the number of texts drawn on the page.
    void ComprobarDiseno(const std::string& cargado, const std::vector<std::string>& lineas,
                         const std::string& tituloPagina, bool pantalla, const std::string& png, int lado = kLado,
                         long long* textos = nullptr);

    // Draws a design of a shipped design file as the program draws a page picked
    // from the menu (the record read from the form, the option text emptied), with
    // the random numbers from a fixed seed.
    void DibujarDiseno(const std::string& archivo, const std::string& titulo1252, Lienzo& lienzo) {
        std::string cargado;
        std::vector<std::string> lineas;
        ASSERT_TRUE(CargarDisenoScript(999999, titulo1252, CarpetaDatos + archivo, 255, cargado, lineas))
            << titulo1252;
        if (std::any_of(lineas.begin(), lineas.end(),
                        [](const std::string& l) { return l.starts_with("ajusta=waltz"); }))
            Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        FijarSemilla(1);
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        DibujarPagina(lienzo, kLado, kLado);
    }
};

class PaginasEjemplo : public ComprobacionPaginas, public ::testing::WithParamInterface<int> {
protected:
    // The checks of one page of "investigacion.scr", its title line included.
    void ComprobarPagina(bool pantalla);
};

// Pictures paginas/pagina_N.png: each example page of "investigacion.scr" as the program draws it, 1000
// pixels a side, numbered in the order of the file.
// Each page draws with no message and no notice, writes its title in the
// header, keeps its header legible and every element in its cell.
void PaginasEjemplo::ComprobarPagina(bool pantalla) {
    const std::string titulo = Utf8A1252(kPaginas[GetParam()]);
    SCOPED_TRACE(kPaginas[GetParam()]);
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "investigacion.scr", 255, cargado, lineas));
    ASSERT_EQ(cargado, titulo);

    // The title line the page writes: field 4 of its one "texto".
    std::vector<std::string> titulos;
    for (const std::string& l : lineas)
        if (l.starts_with("texto=")) titulos.push_back(ExtraerCampoComa(ValorDeOrden(l), "", 4));
    ASSERT_EQ(titulos.size(), 1u) << "one title line per page";
    ASSERT_FALSE(titulos[0].empty());
    const std::string png =
        pantalla ? "" : "paginas/pagina_" + std::to_string(GetParam() + 1) + ".png";
    if (!pantalla)
        DescribirFigura("Example page \"" + std::string(kPaginas[GetParam()]).substr(kPaginas[GetParam()][0] == '*') +
                        "\" of investigacion.scr, headed \"" + A1252Utf8(titulos[0]) + "\"");
    ComprobarDiseno(cargado, lineas, titulos[0], pantalla, png);
}

// The design's checks, with the title line it writes in its header (none when empty).
void ComprobacionPaginas::ComprobarDiseno(const std::string& cargado, const std::vector<std::string>& lineas,
                                     const std::string& tituloPagina, bool pantalla, const std::string& png, int lado,
                                     long long* textos) {
    if (std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) { return l.starts_with("ajusta=waltz"); }))
        Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
    auto imagen = CrearLienzoImagen(lado, lado, 96);
    auto otra = CrearLienzoImagen(lado, lado, 96);
    ASSERT_TRUE(imagen && otra);
    LienzoGrabadorCopia copia(*imagen);
    std::vector<Tramo> tramos;
    std::vector<std::size_t> cabecera;
    {
        Vigia vigia(copia);
        guionados.Registro.clear();
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        if (pantalla) {
            TDispositivo d;
            PrepararDispositivoPantalla(d, copia, lado);
            const TDispositivo antes = DispositivoActual;
            DispositivoActual = d;
            DibujarPaginaActual();
            DispositivoActual = antes;
        } else {
            DibujarPagina(copia, lado, lado);
        }
        tramos = vigia.Tramos;
        cabecera = vigia.Cabecera;
    }
    if (!png.empty()) {
        fs::create_directories((CarpetaConstruccion() / png).parent_path());
        imagen->GuardarPNG((CarpetaConstruccion() / png).string());
    }

    if (textos) *textos += copia.Contar("TextOut");
    for (const std::string& m : guionados.Registro) ADD_FAILURE() << "message: " << m;
    for (const std::string& a : Avisos(copia)) ADD_FAILURE() << "notice on the page: " << a;
    ASSERT_FALSE(tramos.empty()) << "no element drew";

    // The title, in the header above every element's box.
    int arribaCeldas = lado;
    for (const Tramo& t : tramos)
        if (!FueraDeCaja(t.Quien)) arribaCeldas = std::min(arribaCeldas, t.Caja.Top);
    if (!tituloPagina.empty()) {
        const LlamadaLienzo* t = copia.BuscarTexto(tituloPagina);
        ASSERT_NE(t, nullptr) << "title \"" << tituloPagina << "\" not written";
        const auto& medida = copia.Medidas.at(std::size_t(t - copia.Llamadas.data()));
        EXPECT_LE(t->Args[1] + medida.Alto, arribaCeldas + 1) << "the title runs into the cells";
    }

    // The page's own texts (header lines, the cells' captions) clear of one
    // another and on the page.
    std::vector<int> dueno(copia.Llamadas.size(), -1);
    for (std::size_t k = 0; k < tramos.size(); ++k)
        for (std::size_t i = tramos[k].Desde; i < tramos[k].Hasta; ++i) {
            const LlamadaLienzo& c = copia.Llamadas[i];
            const bool leyenda = c.Op == "TextOut" && !tramos[k].Leyenda.empty() && c.Texto == tramos[k].Leyenda;
            if (!leyenda) dueno[i] = int(k);
        }
    std::vector<std::size_t> propias;
    for (std::size_t i = 0; i < copia.Llamadas.size(); ++i)
        if (dueno[i] < 0) propias.push_back(i);
    const auto textosPagina = Parte(copia, propias, *otra);
    EXPECT_TRUE(ComprobarTextosLegibles(*textosPagina, {0, 0, lado, lado}, HolgurasDePagina())) << "page texts";
    EXPECT_TRUE(ComprobarContraste(*textosPagina)) << "page texts";

    // The header's lines ("ahora", "laedad", "sujeto", "texto") above the cells: none reaches down into an
    // element.
    for (std::size_t i : cabecera) {
        const LlamadaLienzo& c = copia.Llamadas[i];
        if (c.Op != "TextOut" || !copia.Medidas.count(i) || copia.Medidas.at(i).Ancho == 0) continue;
        EXPECT_LE(c.Args[1] + copia.Medidas.at(i).Alto, arribaCeldas + 1)
            << "the header line \"" << c.Texto << "\" runs into the cells (their top at " << arribaCeldas << ")";
    }

    // No element writes over them (a heading a drawer puts above its box included).
    auto rectangulo = [&](std::size_t i) {
        const LlamadaLienzo& c = copia.Llamadas[i];
        const auto& m = copia.Medidas.at(i);
        return TRect{c.Args[0] + m.Izquierda, c.Args[1], c.Args[0] + m.Izquierda + m.Ancho, c.Args[1] + m.Alto};
    };
    for (std::size_t i : propias) {
        if (copia.Llamadas[i].Op != "TextOut" || !copia.Medidas.count(i) || copia.Medidas.at(i).Ancho == 0) continue;
        const TRect a = rectangulo(i);
        for (std::size_t j = 0; j < copia.Llamadas.size(); ++j) {
            if (dueno[j] < 0 || copia.Llamadas[j].Op != "TextOut" || !copia.Medidas.count(j)) continue;
            const TRect b = rectangulo(j);
            if (std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > 1 &&
                std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) > 1)
                ADD_FAILURE() << tramos[std::size_t(dueno[j])].Quien << " writes \"" << copia.Llamadas[j].Texto
                              << "\" over the page's \"" << copia.Llamadas[i].Texto << "\"";
        }
    }

    // Each element in its box (the page, for those written over it), its texts legible.
    for (std::size_t k = 0; k < tramos.size(); ++k) {
        const Tramo& tr = tramos[k];
        std::vector<std::size_t> suyas;
        for (std::size_t i = tr.Desde; i < tr.Hasta; ++i)
            if (dueno[i] == int(k)) suyas.push_back(i);
        const TRect caja = FueraDeCaja(tr.Quien) ? TRect{0, 0, lado, lado} : tr.Caja;
        const auto parte = Parte(copia, suyas, *otra);
        EXPECT_TRUE(ComprobarTextosLegibles(*parte, caja, HolgurasDePagina())) << tr.Quien;
        if (!SinContraste(tr.Quien)) EXPECT_TRUE(ComprobarContraste(*parte)) << tr.Quien;
    }
}

}  // namespace

TEST_P(PaginasEjemplo, SeLeeSola) { ComprobarPagina(false); }

// The same page on the main window's screen image: other margins, no top
// margin, the same dots per inch per side. (The globe page's map header rose
// into the sphere's longitude labels there.)
TEST_P(PaginasEjemplo, SeLeeSolaEnPantalla) { ComprobarPagina(true); }

// A page draws the same whatever was drawn before it: drawn first, then again
// after the designs of "dibujos.scr" and the page before it in the file. (The
// chart designs' larger letters ("fontfact") stayed on for the pages drawn
// after them: the globe page's glyphs grew.)
TEST_P(PaginasEjemplo, DibujaIgualTrasOtrasPaginas) {
    const std::string titulo = Utf8A1252(kPaginas[GetParam()]);
    SCOPED_TRACE(kPaginas[GetParam()]);
    LienzoGrabador primera(kLado, kLado, 96);
    DibujarDiseno("investigacion.scr", titulo, primera);
    ASSERT_FALSE(primera.Llamadas.empty());

    for (const std::string& d : ListarDisenosScript(CarpetaDatos + "dibujos.scr", "=")) {
        LienzoGrabador antes(kLado, kLado, 96);
        DibujarDiseno("dibujos.scr", Recortar(d), antes);
    }
    const int n = int(std::size(kPaginas));
    LienzoGrabador anterior(kLado, kLado, 96);
    DibujarDiseno("investigacion.scr", Utf8A1252(kPaginas[(GetParam() + n - 1) % n]), anterior);
    guionados.Registro.clear();

    LienzoGrabador despues(kLado, kLado, 96);
    DibujarDiseno("investigacion.scr", titulo, despues);
    const std::string d = Diferencias(primera, despues);
    EXPECT_TRUE(d.empty()) << "drawn after other pages, the page changed:" << d;
}

INSTANTIATE_TEST_SUITE_P(Investigacion, PaginasEjemplo, ::testing::Range(0, int(std::size(kPaginas))),
                         [](const ::testing::TestParamInfo<int>& i) { return "Pagina" + std::to_string(i.param + 1); });

// The designs the quick menu "rapido.men" offers from "dibujos.scr", the first
// pages a new user meets: held to the example pages' rules. They write no title
// line of their own.
const char* const kDisenosRapidos[] = {"*Carta natal", "*Sinastría", "*Carta y harmograma"};

class DisenosRapidos : public ComprobacionPaginas, public ::testing::WithParamInterface<int> {
protected:
    void Comprobar(bool pantalla) {
        const std::string titulo = Utf8A1252(kDisenosRapidos[GetParam()]);
        SCOPED_TRACE(kDisenosRapidos[GetParam()]);
        std::string cargado;
        std::vector<std::string> lineas;
        ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "dibujos.scr", 255, cargado, lineas));
        ASSERT_EQ(cargado, titulo);
        FijarSemilla(1);
        ComprobarDiseno(cargado, lineas, "", pantalla, "");
    }
};

TEST_P(DisenosRapidos, SeLeeSolo) { Comprobar(false); }
TEST_P(DisenosRapidos, SeLeeSoloEnPantalla) { Comprobar(true); }

// A record of another century, the harmogram's title moments longer
// ("12 (-1:00) | 1/6/1851"): still no text under 9 pixels.
TEST_P(DisenosRapidos, SeLeeSoloConOtraFicha) {
    FichaDePrueba("1/6/1851", "12:00", "-1:00");
    ventana->Nombre->setText("Isaac Peral");
    LeerFichaDeFormulario(*RegistroActual);
    Comprobar(false);
}

INSTANTIATE_TEST_SUITE_P(Dibujos, DisenosRapidos, ::testing::Range(0, int(std::size(kDisenosRapidos))),
                         [](const ::testing::TestParamInfo<int>& i) { return "Diseno" + std::to_string(i.param + 1); });

// The synastry design with a remembered record other than the current one:
// the right-hand corner column (each record's name, Ascendant and Midheaven,
// the houses, the data block) holds both records, and with the design's large
// letters it reached into the wheel and wrote "MC Leo 10:39:16" over the
// Moon's degrees in the outer ring. On a smaller page the column, at its
// smallest legible letters, still reaches into the outer ring: its last line
// (the figure's name, "COLUMPIO") lay over a degree label or a glyph there.
// The page's checks then find text over text.
struct DosFichas {
    const char* fecha;  // the current record, at Madrid (zone -2:00)
    const char* hora;
    const char* fechaRecordada;  // the remembered record, same place
    const char* horaRecordada;
    int lado = kLado;  // the page's side, pixels
};
const DosFichas kDosFichas[] = {
    {"15/6/1980", "2:10", "3/2/1975", "2:17"},
    {"15/6/1980", "3:30", "1/8/1999", "11:00", 600},   // a leader-line label under the column
    {"15/6/1980", "15:50", "1/8/1999", "11:00", 600},  // a glyph under the column
    {"15/6/1980", "10:50", "14/3/1950", "6:30", 650},  // a label of the stacked levels under it
};

class SinastriaConDosFichas : public ComprobacionPaginas, public ::testing::WithParamInterface<int> {};

TEST_P(SinastriaConDosFichas, SeLeeSola) {
    const DosFichas& caso = kDosFichas[GetParam()];
    SCOPED_TRACE(std::string(caso.fecha) + " " + caso.hora + " / " + caso.fechaRecordada + " " + caso.horaRecordada +
                 ", " + std::to_string(caso.lado) + " px");
    FichaDePrueba(caso.fechaRecordada, caso.horaRecordada);
    TRegistroNatal* r = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "archivo");
    LimpiarRegistroNatal(*r);
    InsertarRegistroNatal(r);  // the old current record becomes the remembered one
    FichaDePrueba(caso.fecha, caso.hora);
    ASSERT_NE(RegistroRecordado, RegistroActual);

    const std::string titulo = Utf8A1252("*Sinastría");
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "dibujos.scr", 255, cargado, lineas));
    FijarSemilla(1);
    DescribirFigura(std::string("Design \"Sinastría\" of dibujos.scr with two records: ") + caso.fecha + " " +
                    caso.hora + " inside, " + caso.fechaRecordada + " " + caso.horaRecordada + " outside, " +
                    std::to_string(caso.lado) + " pixels a side");
    ComprobarDiseno(cargado, lineas, "", false,
                    "disenos/sinastria_dos_fichas_" + std::to_string(GetParam() + 1) + ".png", caso.lado);
    ComprobarDiseno(cargado, lineas, "", true, "", caso.lado);
}

INSTANTIATE_TEST_SUITE_P(Dibujos, SinastriaConDosFichas, ::testing::Range(0, int(std::size(kDosFichas))),
                         [](const ::testing::TestParamInfo<int>& i) { return "Caso" + std::to_string(i.param + 1); });

// Every example page with any record: the records of the seeded generator
// (CARTABEL_SEMILLA, CARTABEL_FICHAS; more from the file CARTABEL_FICHAS_ARCHIVO)
// and a few fixed ones, each drawn on the 40 pages at 1000, 1200 and 1461 pixels
// in turn, under the example pages' checks: the header's lines clear of one
// another and above the cells, no element's text over them, each element's
// texts (its keys among them) clear of one another and inside its cell. The
// record's texts reach the page in its header and in some elements' keys; a
// long zone or time made the rise/set page's "Fecha" line run into the angle
// plot beside it.
class PaginasEjemploConCualquierFicha : public ComprobacionPaginas {
protected:
    // The record into the main window's fields, as a user types it.
    void PonerEnFormulario(const fichas::Ficha& f) {
        fichas::PonerFicha(f, *RegistroActual);
        MostrarFichaEnFormulario(*RegistroActual);
        LeerFichaDeFormulario(*RegistroActual);
    }
};

namespace {

// Records a user typed that the generator does not make: the time and zone
// with their seconds (Tokyo, zone 9 hours east: the "Fecha" line of the
// rise/set page ran into the angle plot), and every text at its longest.
const char* const kFichasFijas[] = {
    "nombre=Tokio 2003;fecha=23/11/2003;hora=17:45:00;difHGMT=-9:00:00;lugar=Tokio;latitud=35:41 N;"
    "longitud=139:42 E",
    "nombre=Mar\xED" "a de los \xC1ngeles Fern\xE1ndez Ortiz;fecha=28/12/1999;hora=23:59:59;"
    "difHGMT=-12:45:00;lugar=San Crist\xF3" "bal de La Laguna, Tenerife;latitud=28:29 N;longitud=16:19 W",
    // The Sun, last of a crowd, taken along the ring into the page's corner,
    // where its degrees ran into the star map's key (page 5 at 1000 pixels).
    "nombre=Racimo 6003.24;fecha=16/10/1982;hora=17:05;difHGMT=-5:45;lugar=Anchorage;latitud=38:22 N;"
    "longitud=98:23 E",
};

const int kLadosFicha[] = {1000, 1200, 1461};

}  // namespace

TEST_F(PaginasEjemploConCualquierFicha, CabecerasYClavesDespejadas) {
    const fichas::Pedido pedido = fichas::PedidoDelEntorno(20261217, 8);
    std::vector<fichas::Ficha> todas;
    for (const char* l : kFichasFijas) todas.push_back(fichas::FichaDeLinea(l));
    for (fichas::Ficha& f : fichas::FichasDelPedido(pedido)) todas.push_back(std::move(f));

    const int nPaginas = int(std::size(kPaginas));
    long long textos = 0;
    int paginas = 0, conFallos = 0;
    for (std::size_t k = 0; k < todas.size() && conFallos < 10; ++k) {
        const fichas::Ficha& f = todas[k];
        // A record of the file (a failure to replay) at every size; the others at one size a page, in turn.
        const bool deArchivo = k >= std::size(kFichasFijas) + std::size_t(pedido.Cuantas);
        for (int q = 0; q < nPaginas * (deArchivo ? 3 : 1) && conFallos < 10; ++q) {
            const int p = q % nPaginas;
            const int lado = kLadosFicha[(deArchivo ? std::size_t(q / nPaginas) : k + std::size_t(p)) %
                                         std::size(kLadosFicha)];
            SCOPED_TRACE(std::string("record ") + f.Descripcion() + ", page " + std::to_string(p + 1) + " \"" +
                         kPaginas[p] + "\", " + std::to_string(lado) + " px");
            const auto* resultado = ::testing::UnitTest::GetInstance()->current_test_info()->result();
            const int antes = resultado->total_part_count();
            PonerEnFormulario(f);
            const std::string titulo = Utf8A1252(kPaginas[p]);
            std::string cargado;
            std::vector<std::string> lineas;
            ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "investigacion.scr", 255, cargado, lineas));
            std::string tituloPagina;
            for (const std::string& l : lineas)
                if (l.starts_with("texto=")) tituloPagina = ExtraerCampoComa(ValorDeOrden(l), "", 4);
            FijarSemilla(1);
            ComprobarDiseno(cargado, lineas, tituloPagina, false, "", lado, &textos);
            ++paginas;
            if (resultado->total_part_count() > antes) ++conFallos;
        }
    }
    if (conFallos >= 10) ADD_FAILURE() << "stopped after 10 pages with faults";
    std::printf("[ CualquierFicha ] %zu records (%zu fixed, %d of seed %llu%s%s) on %d example pages: %d pages "
                "drawn at 1000, 1200 and 1461 px, %lld texts checked\n",
                todas.size(), std::size(kFichasFijas), pedido.Cuantas,
                static_cast<unsigned long long>(pedido.Semilla), pedido.Archivo.empty() ? "" : ", the rest from ",
                pedido.Archivo.string().c_str(), nPaginas, paginas, textos);
}

class PaginasDeEjemplo : public EntornoPrograma {};

// The quick menu offers exactly the designs checked above, from "dibujos.scr".
TEST_F(PaginasDeEjemplo, ElMenuRapidoOfreceLosDisenosComprobados) {
    std::string titulo;
    std::vector<std::string> entradas, destinos, esperados;
    LeerMenu("rapido.men", titulo, 255, entradas);
    for (const std::string& e : entradas)
        if (const std::size_t a = e.find('@'); a != std::string::npos && Recortar(e.substr(a + 1)).starts_with("*"))
            destinos.push_back(Recortar(e.substr(a + 1)));
    for (const char* d : kDisenosRapidos) esperados.push_back(Utf8A1252(d));
    EXPECT_EQ(destinos, esperados);
}

// The file holds exactly these pages, so a new page gets its check.
TEST_F(PaginasDeEjemplo, SonLasComprobadas) {
    std::vector<std::string> esperados;
    for (const char* p : kPaginas) esperados.push_back(" " + Utf8A1252(p));
    EXPECT_EQ(ListarDisenosScript(CarpetaDatos + "investigacion.scr", "="), esperados);
}

// The quick menu's submenu offers every page, in the file's order: a page
// left out of it is reached only by typing its title.
TEST_F(PaginasDeEjemplo, ElMenuLasOfreceTodas) {
    std::string titulo;
    std::vector<std::string> entradas, destinos, esperados;
    LeerMenu("investigacion.men", titulo, 255, entradas);
    for (const std::string& e : entradas) destinos.push_back(Recortar(e.substr(e.find('@') + 1)));
    for (const char* p : kPaginas) esperados.push_back("investigacion:" + Utf8A1252(p));
    EXPECT_EQ(destinos, esperados);
}

