// The manual's pictures (docs/imagenes/) are the pages they show, as the
// program draws them now. Each picture is drawn again here the way
// `scripts/cartabel.sh imagenes` draws it, and compared with the stored one.
//
// With CARTABEL_IMAGENES_MANUAL naming a folder the pictures are written there
// instead of compared: that is the command's way of redrawing them.
//
// The drawing is made repeatable the way the other page tests make it: the
// clock stands still (the header's "now" and the elapsed time footer read the
// scripted services' fixed values), the random numbers start from one seed, and
// the record is the test record. What may still move from one machine to the
// next is the rasterising of a font version; so a picture is taken as
// unchanged while at most kTolerancia of its pixels differ visibly, far below
// what any change of a page's content makes (a moved map cell changed over a
// quarter of the globe page's pixels).
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/ventanas/TMLista.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/rejillapagina.h"
#include "shell/valores.h"
#include "tests/comun/figuras.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 1000;
constexpr double kTolerancia = 0.005;  // share of the pixels that may differ
constexpr int kDiferenciaCanal = 48;   // a pixel differs when a channel moves more than this

constexpr const char* kComando = "scripts/cartabel.sh imagenes";

struct ImagenManual {
    const char* Archivo;  // under docs/imagenes/
    const char* Guion;    // the design file in the data folder
    const char* Diseno;   // the design's title
};

// Every picture of the manual and the page it shows.
const ImagenManual kImagenes[] = {
    {"carta_natal.png", "dibujos.scr", "*Carta natal"},
    {"globo_y_mapa.png", "investigacion.scr", "*Globo y mapa del mundo"},
    {"figuras_armonicas.png", "investigacion.scr", "*Figuras armónicas"},
    {"calendario_ortos.png", "investigacion.scr", "*Calendario, ortos y ocasos"},
    {"pagina_ondas.png", "investigacion.scr", "*Ondas y espectros"},
    {"trazador_rayos.png", "investigacion.scr", "*Trazador de rayos"},
    {"estacion_meteo.png", "investigacion.scr", "*Estación meteorológica (muestra sintética)"},
    {"hipercubo.png", "investigacion.scr", "*Hipercubo"},
    {"campo_geomagnetico.png", "investigacion.scr", "*Observatorio magnético (muestra sintética)"},
    {"grupos_manchas.png", "investigacion.scr", "*Grupos de manchas (muestra sintética)"},
};

const fs::path kCarpetaManual = fs::path(CARTABEL_SOURCE_DIR) / "docs" / "imagenes";

// Pixels of two pictures of one size that differ visibly.
long long PixelesDistintos(const QImage& a, const QImage& b) {
    long long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(pa[x]) - qRed(pb[x])) > kDiferenciaCanal ||
                std::abs(qGreen(pa[x]) - qGreen(pb[x])) > kDiferenciaCanal ||
                std::abs(qBlue(pa[x]) - qBlue(pb[x])) > kDiferenciaCanal)
                ++n;
    }
    return n;
}

class ImagenesManual : public EntornoPaginas, public ::testing::WithParamInterface<int> {
protected:

    // The design drawn as the program draws a page picked from the quick menu,
    // in colour, on a picture of the manual's size.
    std::unique_ptr<LienzoImagen> Dibujar(const ImagenManual& m) {
        std::string cargado;
        std::vector<std::string> lineas;
        EXPECT_TRUE(CargarDisenoScript(999999, Utf8A1252(m.Diseno), CarpetaDatos + m.Guion, 255, cargado, lineas))
            << m.Diseno;
        if (std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) { return l.starts_with("ajusta=waltz"); }))
            Responder<TMLista>([](TMLista* v) { QTest::mouseClick(v->Vale, Qt::LeftButton); });
        auto imagen = CrearLienzoImagen(kLado, kLado, 96);
        if (!imagen) return imagen;
        FijarSemilla(1);
        guionados.Registro.clear();
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        DibujarPagina(*imagen, kLado, kLado);
        for (const std::string& r : guionados.Registro) ADD_FAILURE() << "message: " << r;
        return imagen;
    }
};

// Each picture is its page as drawn now (or, asked by the command, is drawn anew).
TEST_P(ImagenesManual, SonLaPaginaComoSeDibuja) {
    const ImagenManual& m = kImagenes[GetParam()];
    SCOPED_TRACE(m.Archivo);
    auto imagen = Dibujar(m);
    ASSERT_NE(imagen, nullptr);

    if (const char* destino = std::getenv("CARTABEL_IMAGENES_MANUAL"); destino && *destino) {
        fs::create_directories(destino);
        ASSERT_TRUE(imagen->GuardarPNG((fs::path(destino) / m.Archivo).string()));
        return;
    }

    const fs::path guardada = kCarpetaManual / m.Archivo;
    QImage antes(QString::fromStdString(guardada.string()));
    ASSERT_FALSE(antes.isNull()) << guardada << " is missing; draw it with " << kComando;
    // The page as drawn now, read back as the stored picture was written.
    const fs::path nueva = CarpetaConstruccion() / "imagenes_manual" / m.Archivo;
    fs::create_directories(nueva.parent_path());
    DescribirFigura(std::string("The manual's picture ") + m.Archivo + " as drawn now: the page \"" + (m.Diseno + 1) +
                    "\" of " + m.Guion);
    ASSERT_TRUE(imagen->GuardarPNG(nueva.string()));
    QImage ahora(QString::fromStdString(nueva.string()));
    ASSERT_FALSE(ahora.isNull());
    antes = antes.convertToFormat(QImage::Format_RGB32);
    ahora = ahora.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(antes.size(), ahora.size())
        << "docs/imagenes/" << m.Archivo << " is not the size of the page it shows; redraw the manual's pictures with "
        << kComando;
    const long long distintos = PixelesDistintos(antes, ahora);
    EXPECT_LE(distintos, (long long)(kTolerancia * antes.width() * antes.height()))
        << "docs/imagenes/" << m.Archivo << " no longer shows the page \"" << (m.Diseno + 1) << "\" as it draws: "
        << distintos << " pixels differ (drawn now: " << nueva << "); redraw the manual's pictures with " << kComando;
}

INSTANTIATE_TEST_SUITE_P(Docs, ImagenesManual, ::testing::Range(0, int(std::size(kImagenes))),
                         [](const ::testing::TestParamInfo<int>& i) {
                             std::string n = fs::path(kImagenes[i.param].Archivo).stem().string();
                             std::erase(n, '_');
                             return n;
                         });

// Every picture in docs/imagenes/ is one of the pages above, so none is left behind.
TEST(ImagenesDelManual, TodasTienenSuPagina) {
    std::set<std::string> enCarpeta, enTabla;
    for (const auto& e : fs::directory_iterator(kCarpetaManual))
        if (e.path().extension() == ".png") enCarpeta.insert(e.path().filename().string());
    for (const ImagenManual& m : kImagenes) enTabla.insert(m.Archivo);
    EXPECT_EQ(enCarpeta, enTabla) << "a picture of docs/imagenes/ without its page in this test";
}

}  // namespace
