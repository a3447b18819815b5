// Shared fixture of the scene tests: each test runs in its own empty working
// folder (the shared test environment) with a recording canvas as the current device; the shared values it
// may change are put back after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "scenes3d/patches/parches.h"
#include "scenes3d/patches/visorkino.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"

namespace pruebas_escenas {

namespace fs = std::filesystem;

using entorno::Escribir;
using entorno::LeerTodo;
using entorno::Lineas;

// One patch as the six lines of a file.
inline std::string TextoParche(const std::string& nombre, const std::string& c1, const std::string& c2,
                               const std::string& v1, const std::string& v2, const std::string& v3) {
    return Lineas({nombre, c1, c2, v1, v2, v3});
}

// The patches of a text, in order (empty title and L when not needed).
inline std::vector<TParche> Leer(const std::string& texto, TCabeceraParches* cab = nullptr) {
    std::vector<TParche> v;
    TCabeceraParches c;
    LeerParchesDeTexto(texto, "prueba.ptc", [&](const TParche& p) { v.push_back(p); }, c);
    if (cab) *cab = c;
    return v;
}

// Default crystal and pad files: one wave, one unit-sphere block.
inline const char* CristalSimple = "1 0 0 0 Cristal de prueba\r\n";
inline const char* PadEsfera = "A\r\n1 1.0 1\r\n3\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n";

// A picture drawn for a person to look at, with the calls that drew it.
struct TFigura {
    std::unique_ptr<LienzoImagen> Imagen;
    std::vector<LlamadaLienzo> Llamadas;
    // Painted (not white) pixels of the box, sampled every `paso` pixels.
    int Pintados(const TRect& caja, int paso = 2) const {
        int n = 0;
        if (!Imagen) return 0;
        for (int y = caja.Top; y < caja.Bottom; y += paso)
            for (int x = caja.Left; x < caja.Right; x += paso)
                if ((Imagen->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    }
    // The texts drawn, in order.
    std::vector<const LlamadaLienzo*> Textos() const {
        std::vector<const LlamadaLienzo*> t;
        for (const auto& l : Llamadas)
            if (l.Op == "TextOut") t.push_back(&l);
        return t;
    }
};

// Draws with `dibujar` on a white ancho x alto bitmap made the current
// device, checks that every text and line stays in the element's box and no
// two texts overlap, and saves the PNG in the build folder.
template <class F>
TFigura Figura(const std::string& png, int ancho, int alto, const TRect& caja, F dibujar,
               const Holguras& holguras = {}) {
    AsegurarAplicacionQt();
    TFigura f;
    f.Imagen = CrearLienzoImagen(ancho, alto, 96);
    EXPECT_NE(f.Imagen, nullptr);
    if (!f.Imagen) return f;
    LienzoGrabadorCopia copia(*f.Imagen);
    TDispositivo b;
    PrepararDispositivoMapaBits(b, *f.Imagen, ancho, alto, 96);
    b.Lienzo = &copia;
    b.ModoColor = 2;
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = b;
    dibujar(b);
    DispositivoActual = antes;
    EXPECT_TRUE(ComprobarTextosLegibles(copia, caja, holguras)) << png;
    const auto salida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
    EXPECT_TRUE(f.Imagen->GuardarPNG((salida / png).string())) << png;
    f.Llamadas = std::move(copia.Llamadas);
    return f;
}

class EntornoEscenas : public ::testing::Test {
protected:
    void SetUp() override {
        dispositivoAntes_ = DispositivoActual;
        composicionAntes_ = ComposicionRueda;
        escalaAntes_ = EscalaOndas;
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 1000;
        d.Alto = 1000;
        d.ModoColor = 2;
        DispositivoActual = d;
        ComposicionRueda = "";
        EscalaOndas = "0.7";
        VaciarParametros();
        Escribir("Xtal.Xtl", CristalSimple);
        Escribir("ANOVA.PAD", PadEsfera);
    }
    void TearDown() override {
        CerrarKino();
        VaciarParametros();
        DispositivoActual = dispositivoAntes_;
        ComposicionRueda = composicionAntes_;
        EscalaOndas = escalaAntes_;
    }
    // Sets option line 1 (the option text).
    static void Opciones(const std::string& linea) {
        TablaParametros[1] = linea;
        if (NumLineasParametros < 1) NumLineasParametros = 1;
    }
    std::vector<const LlamadaLienzo*> Poligonos() const { return lienzo.Buscar("Polygon"); }

    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
    LienzoGrabador lienzo{1000, 1000, 96};
    TDispositivo d;
    TDispositivo dispositivoAntes_;
    std::string composicionAntes_, escalaAntes_;
};

}  // namespace pruebas_escenas
