// The twelve-sheet sky atlas printed headless into PDF files, with the sky
// chart installed on the hooks the shell's print command calls (as the
// program's wiring does), and the scripted desktop services.
#include <gtest/gtest.h>

#include <regex>

#include "entorno_carta_cielo.h"
#include "platform/fabricalienzos.h"
#include "shell/ganchos.h"
#include "shell/impresion.h"

using namespace pruebas_cielo;

namespace {

// Returns 0 when the file can't be read or doesn't begin with "%PDF-", so a missing or broken
// sheet fails a comparison with 1 instead of stopping the test.
int PaginasPDF(const fs::path& ruta) {
    std::string d;
    if (!LeerArchivo(ruta, d) || d.compare(0, 5, "%PDF-") != 0) return 0;
    // The character class after "/Page" keeps the page-tree node out: "/Type /Pages" is skipped,
    // while "/Type /Page" followed by a space, line break or slash counts as one page.
    const std::regex pagina(R"(/Type\s*/Page[^s])");
    return int(std::distance(std::sregex_iterator(d.begin(), d.end(), pagina), std::sregex_iterator()));
}

}  // namespace

class AtlasCielo : public EntornoCartaCielo {
protected:
    void SetUp() override {
        // Runs first because the base saves DispositivoActual here, before the screen device below
        // replaces it; the base TearDown then puts the saved one back.
        EntornoCartaCielo::SetUp();
        AsegurarAplicacionQt();
        anteriores_ = InstalarServicios(&servicios);
        RestablecerGanchosSalida();
        dibujante_ = GanchosPrincipal().DibujarCartaTelescopio;
        // Notes the size of the device each sheet is drawn on, then passes the call unchanged to
        // the real chart, so lados[i] belongs to sheet i.
        GanchosPrincipal().DibujarCartaTelescopio = [this](TDispositivo& d, double a, double b, double c, double e,
                                                           double f, double g) {
            lados.push_back({d.Ancho, d.Alto});
            DibujarCartaTelescopio(d, a, b, c, e, f, g);
        };
        GanchosSalida().FijarCampoCartaCielo = [](double c) { FijarAperturaCartaCielo(c); };
        PrepararDispositivoPantalla(DispositivoActual, pantalla, 300);
        OpcionesImpresora = OpcionesImpresion{};
        OpcionesImpresora.Aceptado = true;
        OpcionesImpresora.AArchivoPDF = true;
        // The name is a stem: the tests look for the sheets as "atlas-1.pdf", "atlas-2.pdf" and so
        // on.
        OpcionesImpresora.ArchivoPDF = RutaA1252(carpeta_ / "atlas.pdf");
        EscribirCatalogos();
    }
    void TearDown() override {
        GanchosPrincipal().DibujarCartaTelescopio = dibujante_;
        RestablecerGanchosSalida();
        OpcionesImpresora = OpcionesImpresion{};
        InstalarServicios(anteriores_);
        EntornoCartaCielo::TearDown();
    }

    ServiciosGuionados servicios;
    LienzoGrabador pantalla{300, 300, 96};
    std::vector<std::pair<int, int>> lados;

private:
    Servicios* anteriores_ = nullptr;
    std::function<void(TDispositivo&, double, double, double, double, double, double)> dibujante_;
};

TEST_F(AtlasCielo, DoceHojasCuadradas) {
    // An empty answer accepts the sheet with its values untouched. Twelve are needed, since the
    // scripted editor cancels once the list runs out.
    guion.assign(12, TRespuestaHoja{});
    ASSERT_EQ(ImprimirSerieEstelar(), 12);
    ASSERT_EQ(vistas.size(), 12u);
    // Declination of each sheet's centre; right ascension advances 30 degrees a sheet, so sheet 5
    // is expected at 150.00 and -20.00.
    const double declinaciones[12] = {-10, 0, 0, 0, 0, -20, -30, -40, -40, -40, -30, -20};
    char ar[16], dec[16];
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        std::snprintf(ar, sizeof ar, "%.2f", 30.0 * i);
        std::snprintf(dec, sizeof dec, "%.2f", declinaciones[i]);
        EXPECT_EQ(Recortar(*Valor(vistas[i], "1")), "40.00");  // the aperture the atlas set
        EXPECT_EQ(Recortar(*Valor(vistas[i], "2")), ar);
        EXPECT_EQ(Recortar(*Valor(vistas[i], "3")), dec);
        EXPECT_EQ(Recortar(*Valor(vistas[i], "4")), "40.00");
        EXPECT_EQ(Recortar(*Valor(vistas[i], "5")), "40.00");
        EXPECT_EQ(Recortar(*Valor(vistas[i], "6")), "6.00");
        EXPECT_EQ(Recortar(*Valor(vistas[i], "7")), "6.00");
        EXPECT_EQ(lados[i].first, lados[i].second);
        EXPECT_GT(lados[i].first, 2000);
        EXPECT_EQ(PaginasPDF(carpeta_ / ("atlas-" + std::to_string(i + 1) + ".pdf")), 1);
    }
    EXPECT_EQ(servicios.Pitidos, 0);
    // The print run must hand the current device back to the screen canvas.
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
}

TEST_F(AtlasCielo, HojaFallidaDejaLasAnterioresYUnPitido) {
    int vistas4 = 0;
    // Replaces the scripted editor, so vistas stays empty here; the base TearDown restores the
    // hook before another test can call this lambda, which refers to a local counter.
    GanchoEditorLista = [&] {
        if (++vistas4 == 4) throw std::runtime_error("hoja ilegible");
        return static_cast<int>(mrOk);
    };
    // The fourth showing throws, so three sheets count as printed.
    EXPECT_EQ(ImprimirSerieEstelar(), 3);
    EXPECT_EQ(servicios.Pitidos, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(PaginasPDF(carpeta_ / ("atlas-" + std::to_string(i) + ".pdf")), 1) << i;
    EXPECT_FALSE(fs::exists(carpeta_ / "atlas-4.pdf"));
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
}
