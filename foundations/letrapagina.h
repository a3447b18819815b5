// Letter floors that grow with the page: the legibility minimum a drawer keeps
// is set for a page of 1000 pixels and grows with a larger page's side as its
// other letters do (the device's resolution over its reference). Fixed in
// pixels, a floor left the small letters behind on a larger bitmap of the same
// page, while everything round them grew. On a smaller page it stays as it is:
// below it a reader no longer makes the letters out.
#pragma once

#include <algorithm>

#include "foundations/dispositivo.h"
#include "platform/lienzo.h"

// How much a letter floor grows on the current page: its resolution over its
// reference when that is above 1, else 1.
inline double FactorLetraLegible() {
    const TDispositivo& d = DispositivoActual;
    return d.ReferenciaY > 0 && d.PuntosPulgadaY > d.ReferenciaY ? double(d.PuntosPulgadaY) / d.ReferenciaY : 1.0;
}

// The smallest font size in points whose height on `l` reaches `pixeles` on a
// page of 1000 pixels, grown with a larger current page. A device without a
// reference resolution keeps the pixels as given.
inline int PuntosAlturaEnPagina(const Lienzo& l, int pixeles) {
    const TDispositivo& d = DispositivoActual;
    const bool conPagina = d.ReferenciaY > 0 && d.PuntosPulgadaY > d.ReferenciaY;
    const long long ppp = std::max(1, l.PuntosPulgadaY());
    const long long n = static_cast<long long>(pixeles) * 72 * (conPagina ? d.PuntosPulgadaY : 1);
    const long long m = ppp * (conPagina ? d.ReferenciaY : 1);
    return static_cast<int>((n + m - 1) / m);
}
