// A synthetic observatory for whole runs of the single-station analysis:
// WDC hourly records of 120 columns, a run-state fixture that keeps the
// shared plot and option values, and the station page installed as the
// program installs it (tests only).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "tests/comun/entorno.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/medianasestacion.h"
#include "geomagnetic/paginaestacion.h"
#include "platform/lienzo_grabador.h"
#include "signal/fourierfases.h"
#include "signal/serie.h"

namespace estacion_sintetica {

using namespace entorno;
inline constexpr double kPi = std::numbers::pi;

// Code, two-digit year, month, element, day, six unused columns, base, 24 hourly values and the daily mean.
inline std::string Registro(const std::string& codigo, int anio, int mes, char letra, int dia, int base,
                            const std::array<int, 24>& v, int media) {
    char t[32];
    std::string s = codigo;
    std::snprintf(t, sizeof t, "%02d%02d%c%02d", anio % 100, mes, letra, dia);
    s += t;
    s += "      ";
    std::snprintf(t, sizeof t, "%4d", base);
    s += t;
    for (int x : v) {
        std::snprintf(t, sizeof t, "%4d", x);
        s += t;
    }
    std::snprintf(t, sizeof t, "%4d", media);
    return s + t;
}

inline std::array<int, 24> Constante(int x) {
    std::array<int, 24> v;
    v.fill(x);
    return v;
}

// A 12-hour wave of amplitude a (nT) around `media`.
inline std::array<int, 24> Onda12(double a, double phi, int media = 500) {
    std::array<int, 24> v;
    for (int m = 0; m < 24; ++m)
        v[std::size_t(m)] = int(std::lround(media + a * std::cos(2 * 2 * kPi * (m + 0.5) / 24 - phi * kPi / 180)));
    return v;
}

inline std::vector<std::string> Campos(const std::string& linea) {
    std::istringstream e(linea);
    std::vector<std::string> r;
    for (std::string t; e >> t;) r.push_back(t);
    return r;
}

// The weighted mean of a component's phase bins (`vacia` when no bin has weight:
// not a number unless asked, so that an empty run fails any comparison).
inline double MediaDeFase(const TAcumuladoComponente& a, double vacia = std::numeric_limits<double>::quiet_NaN()) {
    double s = 0, w = 0;
    for (int b = 0; b <= 360; ++b) {
        s += a.SumasFase[std::size_t(b)];
        w += a.PesosFase[std::size_t(b)];
    }
    return w > 0 ? s / w : vacia;
}

class Estacion : public ::testing::Test {
protected:
    void SetUp() override {
        edad_ = EdadDirecciones;
        onda_ = Subarmonico;
        grado_ = GradoAjuste;
        kern_ = KernActual;
        oblicuidad_ = OblicuidadVigente;
        EdadDirecciones = 0;
        Subarmonico = 1;
        VaciarParametros();
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        NumCoeficientes = 0;
        dispositivo_.Lienzo = &lienzo_;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
        carta_.FijarFecha(FechaANumeroDia(1985, 6, 1, 0, 0, 0));
        GanchoMedianasEstacion() = [](TAnalisisEstacion& r) { LeerMedianasEstacion(r.Codigo, r); };
        GanchoPaginaEstacion() = [](TAnalisisEstacion& r, int c) { DibujarEstacion(c, r); };
    }
    void TearDown() override {
        GanchoMedianasEstacion() = nullptr;
        GanchoPaginaEstacion() = nullptr;
        EdadDirecciones = edad_;
        Subarmonico = onda_;
        GradoAjuste = grado_;
        KernActual = kern_;
        OblicuidadVigente = oblicuidad_;
        VaciarParametros();
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        NumCoeficientes = 0;
    }
    void Opciones(std::initializer_list<const char*> lineas) {
        for (const char* l : lineas) AnadirLineaParametro("+", l);
    }
    void Ejecutar(const std::string& parametros, const std::string& selector = ":(Z)",
                  const std::string& cuerpo = "::l") {
        AnalizarDatosGeomagneticos("soho", cuerpo, parametros, "Prueba", "Lugar", 0, 0, 900, 900, carta_, 23.44, 40.0,
                                   -3.0, 0, 0, dispositivo_, selector);
    }
    std::vector<std::string> Lineas(const std::string& nombre) { return DividirLineas(LeerTodo(carpeta_.Ruta() / nombre)); }
    // A run state with one component prepared under the current options.
    void Preparar(TAnalisisEstacion& r, char componente = 'Z', double inicio = 0, double fin = 40000) {
        r.Codigo = "ABC";
        r.TextoEstacion = "ABC Prueba";
        r.Componente = componente;
        r.Componentes = std::string(1, componente);
        r.Inicio = inicio;
        r.Fin = fin;
        r.Izquierda = 0;
        r.Arriba = 0;
        r.Ancho = 900;
        r.Alto = 900;
        r.Dispositivo = &dispositivo_;
        PrepararAnalisisEstacion(r);
        FijarCajasDibujo(r);
    }
    // Station ABC, 1984-1987: Z a 12-hour wave of 20 nT around 40500, H 20000, D 2.5 degrees.
    void Datos(int desde = 1984, int hasta = 1987) {
        Escribir(carpeta_.Ruta() / "gmostat.txt", "X ABC1980-01-01 2000-12-31 40.5 10.25\r\n");
        for (int anio = desde; anio <= hasta; ++anio) {
            std::string t;
            for (int mes = 1; mes <= 12; ++mes)
                for (int dia = 1; dia <= DiasMesEstacion(anio, mes); ++dia) {
                    t += Registro("ABC", anio, mes, 'Z', dia, 400, Onda12(20, 30), 500) + "\r\n";
                    t += Registro("ABC", anio, mes, 'H', dia, 200, Constante(0), 0) + "\r\n";
                    t += Registro("ABC", anio, mes, 'D', dia, 2, Constante(300), 300) + "\r\n";
                }
            Escribir(carpeta_.Ruta() / ("ABC" + std::to_string(anio) + ".GHO"), t);
        }
    }

    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{1000, 1000, 96};
    TDispositivo dispositivo_;
    TCarta carta_;
    double edad_ = 0, onda_ = 1, oblicuidad_ = 23.439;
    std::int32_t grado_ = 3;
    TCKern* kern_ = nullptr;
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
};

}  // namespace estacion_sintetica
