// The globe element "esfera": the page keyword hands its box, fields and
// factors to DibujarEsfera, which leaves the read-out mode of the drawing
// ("gz", "ge" or "gg") for the main window's mouse.
#include "app/instalar.h"

#include "astronomy/carta.h"
#include "globes/esfera.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/principal.h"

void InstalarGlobos() {
    GanchosInvestigacion()["DibujarEsfera"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.size() < 3 || p.Numeros.size() < 3) return;
        TEntradaEsfera e;
        e.Opciones = p.Textos[0];
        e.Campo5 = p.Textos[1];
        e.Campo8 = p.Textos[2];
        e.Dispositivo = p.Dispositivo;
        e.X0 = p.Caja.Left;
        e.Y0 = p.Caja.Top;
        e.Ancho = p.Caja.Right - p.Caja.Left;
        e.Alto = p.Caja.Bottom - p.Caja.Top;
        e.XMin = e.X0;
        e.XMax = e.X0 + e.Ancho;
        e.YMin = e.Y0;
        e.YMax = e.Y0 + e.Alto;
        e.Edad = p.Numeros[0];
        e.EscalaGlifos = p.Numeros[1] * 0.75;
        e.EscalaTexto = p.Numeros[2] * 0.75;
        e.Registro = p.Registro;
        e.Carta = p.Cartas.empty() ? nullptr : p.Cartas[0];
        e.AltoImagen = AltoImagen;
        DibujarEsfera(e);
        if (!e.ModoRaton.empty()) ModoLecturaRaton = e.ModoRaton;
    };
}
