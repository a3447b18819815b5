// Shared fixture of the statistics, condition-search, time-series and
// statistics-page tests: each test runs in its own empty working folder with
// scripted platform services, and the shared statistics and option state is
// put back afterwards. Pictures for a person to look at go to the build
// folder's "paginas_estadistica/".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/estadisticas.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/busqueda.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "tests/comun/entorno.h"
#include "tests/comun/figuras.h"
#include "tests/comun/textoslegibles.h"

namespace pruebas_estadistica {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;

// The lines of a text written with CR LF.
inline std::vector<std::string> LineasDe(const std::string& contenido) { return DividirLineas(contenido); }

class EntornoEstadistica : public ::testing::Test {
protected:
    void SetUp() override {
        servicios_ = std::make_unique<ServiciosGuionados>();
        serviciosAntes_ = InstalarServicios(servicios_.get());

        tabla_ = TablaParametros;
        numLineas_ = NumLineasParametros;
        esAngulo_ = EsFilaAngulo;
        filaInicial_ = FilaInicial;
        filaFinal_ = FilaFinal;
        ajustes_ = AjustesBusqueda;
        textoBusqueda_ = TextoBusqueda;
        armonico_ = ArmonicoActual;
        dispositivo_ = DispositivoActual;
        evaluador_ = EvaluadorCondiciones;
        visor_ = VistaVisor;
        semilla_ = RandSeed;

        VaciarParametros();
        FilaInicial = 1;
        FilaFinal = 0;
        AjustesBusqueda = TAjustesBusqueda{};
        ArmonicoActual = 1.0;
        for (auto& t : TablasClases) t.reset();
        for (auto& d : Distribuciones360) d.reset();
        LongitudesCirculo.fill(360.0);
        ClasesVariable.fill(0);
        TablaPares.Limpiar();
        ParesContados = 0;
        NumVariables = 0;
        NumIndividuos = 0;
        IndividuosOmitidos = 0;
        Replicaciones = 1;
        CartasContadas = 1;
        ArchivoBuscado = "cartas.dat";
        TextoBuscado = ":P:";
        TrazaBusquedaCiclos = nullptr;
        VistaVisor = nullptr;
        FijarSemilla(12345);
    }

    void TearDown() override {
        InstalarServicios(serviciosAntes_);
        TablaParametros = tabla_;
        NumLineasParametros = numLineas_;
        EsFilaAngulo = esAngulo_;
        FilaInicial = filaInicial_;
        FilaFinal = filaFinal_;
        AjustesBusqueda = ajustes_;
        TextoBusqueda = textoBusqueda_;
        ArmonicoActual = armonico_;
        DispositivoActual = dispositivo_;
        EvaluadorCondiciones = evaluador_;
        VistaVisor = visor_;
        TrazaBusquedaCiclos = nullptr;
        FijarSemilla(semilla_);
    }

    // Statistics rows: option lines 1..n holding the texts.
    void Filas(const std::vector<std::string>& textos) {
        for (std::size_t i = 0; i < textos.size(); ++i) TablaParametros[i + 1] = textos[i];
        NumLineasParametros = int(textos.size());
        FilaInicial = 1;
        FilaFinal = int(textos.size());
    }

    std::string LeerTrabajo(const std::string& nombre) const { return LeerTodo(carpeta_ / nombre); }
    bool ExisteTrabajo(const std::string& nombre) const { return fs::exists(carpeta_ / nombre); }
    void Trabajo(const std::string& nombre, const std::string& contenido) { Escribir(carpeta_ / nombre, contenido); }

    // Where the pictures of the pages go (the build folder the tests start in).
    fs::path CarpetaPaginas() const {
        fs::path p = entorno::CarpetaConstruccion() / "paginas_estadistica";
        fs::create_directories(p);
        return p;
    }

    // A landscape A4 page printed at 150 dots per inch with margins of 1 cm,
    // as the printer record describes it.
    static TDispositivo Impresa(Lienzo& l) {
        TDispositivo d;
        d.Lienzo = &l;
        d.EsImpresora = 1;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 150;
        d.ReferenciaX = d.ReferenciaY = 150;
        d.Ancho = 1754;
        d.Alto = 1240;
        d.MargenIzquierdo = d.MargenDerecho = d.MargenSuperior = d.MargenInferior = 59;
        d.ModoColor = 2;
        return d;
    }
    // The picture viewer's screen page: 1280 x 1024 pixels, lengths at 69
    // dots per inch against a reference of 96, as the screen record has them.
    static TDispositivo Pantalla(Lienzo& l) {
        TDispositivo d;
        d.Lienzo = &l;
        d.EsPantalla = 1;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 69;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 1280;
        d.Alto = 1024;
        d.MargenIzquierdo = d.MargenDerecho = d.MargenInferior = 6;
        d.MargenSuperior = 0;
        d.ModoColor = 2;
        return d;
    }

    // A recording canvas as the printed page.
    TDispositivo DispositivoGrabador(LienzoGrabador& l) {
        l.FijarTamano(1754, 1240);
        l.FijarResolucion(150, 150);
        return Impresa(l);
    }

    // The page drawn on a bitmap of the printed page and on one of the
    // viewer's screen page, saved as PNG for a person to look at. Both must
    // read: every text and line inside the page, no text over another.
    // `descripcion` says what the page shows, for the contact sheet.
    // `comprobar`, when given, looks at what each form of the page drew ("impresa", "pantalla").
    using Comprobacion = std::function<void(const LienzoGrabadorCopia&, const std::string&)>;
    template <class Dibujo>
    void GuardarPagina(const std::string& nombre, const std::string& descripcion, Dibujo dibujar,
                       const Holguras& holguras = {}, const Comprobacion& comprobar = {}) {
        AsegurarAplicacionQt();
        auto impresa = CrearLienzoImagen(1754, 1240, 150);
        ASSERT_TRUE(impresa);
        LienzoGrabadorCopia copiaImpresa(*impresa);
        TDispositivo d = Impresa(copiaImpresa);
        dibujar(d);
        EXPECT_TRUE(ComprobarTextosLegibles(copiaImpresa, {0, 0, 1754, 1240}, holguras)) << nombre << " impresa";
        if (comprobar) comprobar(copiaImpresa, nombre + " impresa");
        DescribirFigura(descripcion + " (printed page, A4 landscape at 150 dpi)");
        EXPECT_TRUE(impresa->GuardarPNG((CarpetaPaginas() / (nombre + "_impresa.png")).string()));
        auto pantalla = CrearLienzoImagen(1280, 1024, 96);
        ASSERT_TRUE(pantalla);
        LienzoGrabadorCopia copiaPantalla(*pantalla);
        TDispositivo p = Pantalla(copiaPantalla);
        dibujar(p);
        EXPECT_TRUE(ComprobarTextosLegibles(copiaPantalla, {0, 0, 1280, 1024}, holguras)) << nombre << " pantalla";
        if (comprobar) comprobar(copiaPantalla, nombre + " pantalla");
        DescribirFigura(descripcion + " (the viewer's screen page, 1280 x 1024)");
        EXPECT_TRUE(pantalla->GuardarPNG((CarpetaPaginas() / (nombre + "_pantalla.png")).string()));
    }

    std::unique_ptr<ServiciosGuionados> servicios_;
    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();

private:
    Servicios* serviciosAntes_ = nullptr;
    std::array<std::string, MaxLineasParametros + 1> tabla_;
    int numLineas_ = 0;
    std::array<std::uint8_t, MaxLineasParametros + 1> esAngulo_{};
    int filaInicial_ = 1, filaFinal_ = 0;
    TAjustesBusqueda ajustes_;
    std::string textoBusqueda_;
    double armonico_ = 1.0;
    TDispositivo dispositivo_;
    TEvaluadorPunto evaluador_;
    TVistaVisor* visor_ = nullptr;
    std::uint32_t semilla_ = 0;
};

}  // namespace pruebas_estadistica
