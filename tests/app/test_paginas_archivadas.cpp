// Pages archived as BMP files ("Archivo" -> "Archivar Dibujo"): each example
// page of "investigacion.scr" and each design of the quick menu, saved at the
// size the question proposes and at another, comes out as the 1000-pixel
// picture scaled to the bitmap: every text as high as there times the scale,
// the header's record line written, the resolution asked for in the file's
// header only. (Drawn at the resolution typed, the texts outgrew the boxes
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

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/ventanas/TMLista.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/impresion.h"
#include "shell/recalculo.h"
#include "shell/rejillapagina.h"
#include "tests/comun/figuras.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

constexpr int kPaginasInvestigacion = 40;
constexpr int kDisenosRapidos = 3;

// The size the archive question proposes, and one more: larger, at a high
// resolution (drawn at it, every letter came out four times too high).
const char* const kRespuestas[] = {"225", "<1200,1200,600>"};

// One text as the page drew it.
struct Texto {
    std::string Cadena;
    int Alto = 0;  // the font's pixel height
};

std::vector<Texto> TextosDe(const LienzoGrabador& l) {
    std::vector<Texto> textos;
    for (const LlamadaLienzo* c : l.Buscar("TextOut"))
        if (c->Texto.find_first_not_of(' ') != std::string::npos) textos.push_back({c->Texto, l.AlturaFuente(c->Font)});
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
        std::unique_ptr<LienzoGrabadorCopia> copia;
        int ancho = 0, alto = 0, resolucion = 0;
        EXPECT_TRUE(LeerResolucion(respuesta, ancho, alto, resolucion)) << respuesta;
        std::string cargado;
        std::vector<std::string> lineas;
        EXPECT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + archivo, 255, cargado, lineas)) << titulo;
        if (std::any_of(lineas.begin(), lineas.end(),
                        [](const std::string& l) { return l.starts_with("ajusta=waltz"); }))
            Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        // The random sample of the screen's last draw, which the archive keeps.
        SemillaPagina = 1;
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;

        // What the page draws on the bitmap goes through a recording copy.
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
            ArchivarDibujoBMP(RutaA1252(bmp), ancho, alto, resolucion);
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

        // Every text as high as in the 1000-pixel picture times the scale,
        // each paired with the same text there, in order.
        const std::vector<Texto> textos = TextosDe(*pagina);
        std::map<std::string, std::vector<int>> altosBase;
        for (const Texto& t : base) altosBase[t.Cadena].push_back(t.Alto);
        std::map<std::string, std::size_t> usados;
        int comparados = 0, fuera = 0;
        std::ostringstream faltas;
        for (const Texto& t : textos) {
            auto b = altosBase.find(t.Cadena);
            if (b == altosBase.end()) continue;
            std::size_t& k = usados[t.Cadena];
            if (k >= b->second.size()) continue;
            const double esperado = b->second[k++] * escala;
            ++comparados;
            if (std::fabs(t.Alto - esperado) > 0.15 * esperado) {
                if (++fuera <= 12)
                    faltas << "\n  \"" << t.Cadena << "\": " << t.Alto << " px, " << esperado << " expected";
            }
        }
        EXPECT_EQ(lineaFicha(textos), conFicha) << "the record line";
        EXPECT_EQ(fuera, 0) << fuera << " of " << comparados << " texts out of scale:" << faltas.str();
        // The texts of the picture are those of the 1000-pixel one.
        EXPECT_GE(comparados, int(0.9 * base.size())) << comparados << " of " << base.size() << " texts found";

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
