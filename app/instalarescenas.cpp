// The three-dimensional scenes reach the page through the element drawers:
// "kino" draws the current record's scene file (its name field) with the
// crystal file of its place field, seen from chart 1; "hol..." draws colour
// hologram layers, or with "miconos" ray-traces the record's scene file
// (its place field the texture), seen from chart 1.
#include "app/instalar.h"

#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "scenes3d/patches/visorkino.h"
#include "scenes3d/raytracer/holograma.h"
#include "shell/despachador.h"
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
}
