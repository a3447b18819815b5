// The three-dimensional scenes reach the page through the element drawers:
// "kino" draws the current record's scene file (its name field) with the
// crystal file of its place field, seen from chart 1.
#include "app/instalar.h"

#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "scenes3d/patches/visorkino.h"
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
}
