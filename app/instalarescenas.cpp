// The three-dimensional scenes reach the page through the element drawers:
// "kino" draws the current record's scene file (its name field) with the
// crystal file of its place field, seen from chart 1; "hol..." draws colour
// hologram layers, or with "miconos" ray-traces the record's scene file
// (its place field the texture), seen from chart 1. "kinoSurf" writes a
// generated scene under the record's name field; "libra..." writes the
// harmonic balance and fan of chart 1's points, and the keyword "libra" the
// balance alone.
#include "app/instalar.h"

#include <iostream>

#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "scenes3d/patches/visorkino.h"
#include "scenes3d/raytracer/holograma.h"
#include "platform/servicios.h"
#include "scenes3d/models/libra.h"
#include "scenes3d/models/fouriercruzado.h"
#include "scenes3d/models/fouriermagnetico.h"
#include "scenes3d/models/vaivenes.h"
#include "scenes3d/patches/kinosurf.h"
#include "scenes3d/raytracer/escenasolar.h"
#include "shell/elementosinvestigacion.h"
#include "chartdrawing/enlaces.h"
#include "shell/despachador.h"
#include "shell/interprete.h"
#include "astronomy/carta.h"

void InstalarEscenas() {
    DibujantesElemento()["DibujarKino"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        DibujarKino(r.Nombre, r.Lugares[0].Lugar, e.Izquierda, e.Arriba, e.Ancho, e.Alto, *e.Dispositivo,
                    c ? c->Longitud : 0.0, c ? c->Latitud : 0.0, c ? c->Dia : 0.0, EdadDirecciones, ArmonicoActual,
                    Subarmonico, e.FactorTexto);
    };
    DibujantesElemento()["DibujarHologramaColor"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        TEntradaTrazado t;
        t.Texto = e.Nombre;
        t.ArchivoEscena = r.Nombre;
        t.Textura = r.Lugares[0].Lugar;
        t.Longitud = c ? c->Longitud : 0.0;
        t.Latitud = c ? c->Latitud : 0.0;
        t.Profundidad = EdadDirecciones;
        t.FactorAlto = ArmonicoActual;
        t.FactorAncho = Subarmonico;
        t.Ancho = e.Ancho;
        t.Alto = e.Alto;
        t.Arriba = e.Arriba;
        t.Izquierda = e.Izquierda;
        t.Dispositivo = e.Dispositivo;
        DibujarHologramaColor(t);
    };
    DibujantesElemento()["DibujarKinoSurf"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        DibujarKinoSurf(r.Nombre, r.Lugares[0].Lugar, e.Izquierda, e.Arriba, e.Ancho, e.Alto, *e.Dispositivo,
                        c ? c->Longitud : 0.0, c ? c->Latitud : 0.0, c ? c->Dia : 0.0, EdadDirecciones,
                        ArmonicoActual, Subarmonico);
    };
    DibujantesElemento()["GenerarSuperficiesLibra"] = [](TElementoDibujo& e) {
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        TEntradaLibra entrada;
        entrada.Nombre = RegistroActual ? RegistroActual->Nombre : std::string();
        for (const TPuntoElemento& p : e.Tablas[1].Puntos)
            entrada.Puntos.push_back({p.Codigo, p.Longitud, p.Latitud, p.Movimiento});
        std::copy(e.Tablas[1].Cuspides.begin(), e.Tablas[1].Cuspides.end(), entrada.Cuspides.begin());
        entrada.Longitud = c ? c->Longitud : 0.0;
        entrada.Latitud = c ? c->Latitud : 0.0;
        entrada.Dia = c ? c->Dia : 0.0;
        const auto notas = GenerarSuperficiesLibra(entrada, ValoresLibraDePagina());
        if (!notas.empty()) {
            std::string texto;
            for (const auto& n : notas) texto += (texto.empty() ? "" : "\n") + n;
            Plataforma().Mensaje(texto, TipoMensaje::Aviso, mbOK);
        }
    };
    // The tools of the "libra" family by option word, and the solar-system scene.
    GanchosLibra().FourierCruzado = [](const TEntradaLibra& e, const TValoresLibra& v) {
        CalcularFourierCruzado(v.W, e.Longitud, e.Latitud, v.Edad, e.Dia);
    };
    GanchosLibra().FourierMagnetico = [](const TEntradaLibra&, const TValoresLibra& v) {
        CalcularFourierMagnetico("gua", v.Puntos, v.Edad);
    };
    GanchosLibra().Vaivenes = [](const TEntradaLibra& e, const TValoresLibra& v) {
        const auto notas = GenerarVaivenes(e.Puntos, v);
        if (notas.empty()) return;
        std::string texto;
        for (const auto& n : notas) texto += (texto.empty() ? "" : "\n") + n;
        Plataforma().Mensaje(texto, TipoMensaje::Aviso, mbOK);
    };
    GanchosInvestigacion()["EscribirEscenaSolar"] = [](TPeticionInvestigacion& p) { EscribirEscenaSolar(p.Cartas); };
    // The keyword's own handler, when the page language installs one, takes
    // precedence: this one only fills an empty slot.
    ManejadoresOrden().try_emplace("libra", [](const std::string&, TContextoElemento&) {
        GenerarSuperficieLibra(EdadDirecciones, Subarmonico);
    });
}
