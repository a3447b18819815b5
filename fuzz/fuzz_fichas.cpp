// The interpretation cards: the command text (first line) and the pair
// keyword file "alpher_a.txt" (the other lines). The pair list must hold the
// file's trimmed non-empty lines, a look-up must give the rest of the lines
// of its key, and the page must hold one framed card per body with its five
// column separators inside the box.
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/lienzo_grabador.h"
#include "sky/fichasplanetas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lineas = LineasDe(datos, largo, 40);
    const std::string orden = lineas.empty() ? std::string() : lineas[0];
    std::string archivo;
    for (std::size_t k = 1; k < lineas.size(); ++k) archivo += lineas[k] + "\r\n";

    std::vector<std::string> pares;
    LeerAdjetivosDeTexto(archivo, pares);
    for (const std::string& p : pares)
        if (p.empty() || p.size() > 255 || p != Recortar(p)) FalloFuzz("línea de pares mal recortada");
    EscribirEnTrabajo("alpher_a.txt", archivo);
    ListaAdjetivos.clear();
    if (!pares.empty() && pares[0].size() >= 2) {
        const std::string clave = "a" + pares[0].substr(0, pares[0].find(','));
        std::vector<std::string> r;
        BuscarAdjetivos(clave, r);
        for (const std::string& t : r) {
            bool hallada = false;
            for (const std::string& p : pares) hallada = hallada || p == clave.substr(1) + "," + t;
            if (!hallada) FalloFuzz("texto de par que no está en el archivo");
        }
    }

    static TCarta carta = [] {
        TCarta c;
        c.FijarLugar(-1, 40.4, -3.7);
        c.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
        return c;
    }();
    LienzoGrabador lienzo(1200, 900, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    DominiosArmonicos = "elhs";
    DibujarFichasPlanetas(carta, orden, 20, 40, 1000, 800, d);
    if (lienzo.Contar("Rectangle") != 4) FalloFuzz("una ficha por cuerpo");
    int separadores = 0;
    for (const auto* l : lienzo.Buscar("LineTo"))
        if (l->Desde.x == l->Args[0] && l->Args[1] > l->Desde.y) {
            ++separadores;
            if (l->Args[0] < 20 || l->Args[0] > 1020) FalloFuzz("separador fuera de la caja");
        }
    if (separadores != 20) FalloFuzz("cinco separadores por ficha");
    return 0;
}
