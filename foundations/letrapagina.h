// Letter floors that grow with the page: the legibility minimum a drawer keeps
// is set for a page of 1000 pixels and grows with a larger page's side as its
// other letters do (the device's resolution over its reference). Fixed in
// pixels, a floor left the small letters behind on a larger bitmap of the same
// page, while everything round them grew. On a smaller page it stays as it is:
// below it a reader no longer makes the letters out.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"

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

// While alive, the current page measures as the 1000-pixel page it scales:
// its resolution put back to its reference. A layout settled by measuring
// letters (where a line breaks, which labels fit, which rows a map labels)
// is settled there, so a larger page lays out the same texts instead of
// following the rounding of its own font sizes. On a page of 1000 pixels or
// smaller it changes nothing. The horizontal resolution shrinks by the same
// factor and keeps its reference: a drawer may have grown that reference to
// set its letters smaller (the verification table, to fit its rows on the
// page), and the 1000-pixel page keeps its resolution under it; put to the
// reference, the page measured the letters as if nothing had been shrunk.
class ComoPaginaDeMil {
public:
    ComoPaginaDeMil() {
        TDispositivo& d = DispositivoActual;
        if (d.ReferenciaY > 0 && d.PuntosPulgadaY > d.ReferenciaY) {
            const double f = double(d.PuntosPulgadaY) / d.ReferenciaY;
            d.PuntosPulgadaY = d.ReferenciaY;
            d.PuntosPulgadaX = std::max(1, static_cast<int>(std::lround(d.PuntosPulgadaX / f)));
        } else if (d.ReferenciaX > 0 && d.PuntosPulgadaX > d.ReferenciaX) {
            d.PuntosPulgadaX = d.ReferenciaX;
        }
    }
    ComoPaginaDeMil(const ComoPaginaDeMil&) = delete;
    ComoPaginaDeMil& operator=(const ComoPaginaDeMil&) = delete;

private:
    ConservarDispositivo guardado_;
};

// How many times the current page is the 1000-pixel page it scales (1 on
// that page or a smaller one), and a length in pixels of the current page as
// it is on the 1000-pixel page, never counted longer than there. The
// resolution is rounded to whole dots per inch; the page's side, when it is
// what that rounds from, gives the scale exactly (at 1200 pixels the rounded
// one made a width 3 pixels short). A page's grid divides both the
// resolution and its reference by its scale and rounds each: at a reference
// of 20 the 1500-pixel page measured 29/20, 1.45 where 1.5 is the scale, and
// a table's letters came out a size small.
inline double EscalaSobrePaginaDeMil() {
    const TDispositivo& d = DispositivoActual;
    double f = FactorLetraLegible();
    const double lado = std::min(d.Ancho, d.Alto) / 1000.0;
    if (f > 1 && lado > 1 && std::fabs(lado - f) * d.ReferenciaY <= 0.5 * (1 + lado)) f = lado;
    return f;
}
inline int PixelesEnPaginaDeMil(int pixeles) {
    return static_cast<int>(std::floor(pixeles / EscalaSobrePaginaDeMil() + 1e-9));
}

// The box the page's grid last gave an element, on the current page and on
// the 1000-pixel page it scales (that page's own grid, its header measured
// there); not valid on that page or a smaller one. A layout settled as on
// the 1000-pixel page starts from the box that page has: shrunk from the
// larger page's box, whose header and margins round apart from the scale,
// it came out 1-2 pixels off, and a label that just fitted there no longer
// did.
struct TCajaDeMil {
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
    int XMil = 0, YMil = 0, AnchoMil = 0, AltoMil = 0;
    bool Vale = false;
};
inline TCajaDeMil CajaElementoDeMil;

// The box (x, y, ancho, alto) of the current page as the 1000-pixel page has
// it: the grid's box there when the grid gave this one, else shrunk by the
// scale and rounded.
inline void CajaEnPaginaDeMil(int x, int y, int ancho, int alto, int& xMil, int& yMil, int& anchoMil, int& altoMil) {
    const TCajaDeMil& c = CajaElementoDeMil;
    if (c.Vale && c.X == x && c.Y == y && c.Ancho == ancho && c.Alto == alto) {
        xMil = c.XMil;
        yMil = c.YMil;
        anchoMil = c.AnchoMil;
        altoMil = c.AltoMil;
        return;
    }
    const double f = EscalaSobrePaginaDeMil();
    auto enMil = [f](int v) { return static_cast<int>(std::lround(v / f)); };
    xMil = enMil(x);
    yMil = enMil(y);
    anchoMil = enMil(ancho);
    altoMil = enMil(alto);
}

// The canvas's font as the 1000-pixel page has it: its height or size
// divided by the page's scale `f`.
inline void LetraDePaginaDeMil(Lienzo& l, double f) {
    const TFuente letra = l.Font;
    if (letra.Height != 0) {
        const int h = std::max(1, static_cast<int>(std::lround(std::abs(letra.Height) / f)));
        l.Font.FijarHeight(letra.Height < 0 ? -h : h);
    } else {
        l.Font.FijarSize(std::max(1, static_cast<int>(std::lround(letra.Size / f))));
    }
}

// The words of `texto` in lines of at most `ancho` pixels, broken where the
// 1000-pixel page breaks them: on a larger page the lines are measured in the
// font and width that page has. Measured in the larger page's own letters,
// whose hinted widths do not grow in step, a caption broke its lines at other
// words than the page it scales.
// `anchoMil`, when given, is the width on the 1000-pixel page (that page's
// box, see CajaEnPaginaDeMil), else `ancho` shrunk.
inline std::vector<std::string> RenglonesComoEnPaginaDeMil(Lienzo& l, const std::string& texto, int ancho,
                                                           int anchoMil = 0) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1 || ancho <= 0) return RenglonesQueCaben(l, texto, ancho);
    const TFuente letra = l.Font;
    LetraDePaginaDeMil(l, f);
    std::vector<std::string> renglones =
        RenglonesQueCaben(l, texto, std::max(1, anchoMil > 0 ? anchoMil : PixelesEnPaginaDeMil(ancho)));
    l.Font = letra;
    return renglones;
}

// What `medir` measures on the canvas in its font as the 1000-pixel page has
// it (the font put back after).
template <class Medir>
inline int MedidaEnPaginaDeMil(Lienzo& l, Medir medir) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return medir();
    const TFuente letra = l.Font;
    LetraDePaginaDeMil(l, f);
    const int m = medir();
    l.Font = letra;
    return m;
}

// The width of `texto` in the canvas's font as the 1000-pixel page measures
// it, in that page's pixels. A choice between a long and a short form, or of
// what fits beside what, made on these widths against the widths of that
// page (PixelesEnPaginaDeMil) is the choice the 1000-pixel page makes: in a
// larger page's own hinted letters a text runs wider or narrower than its
// scale and a label took its short form on one page and not on the other.
inline int AnchoEnPaginaDeMil(Lienzo& l, const std::string& texto) {
    return MedidaEnPaginaDeMil(l, [&] { return l.TextWidth(texto); });
}

// The same width grown to the current page: where a text placed after
// another, or a margin left for labels, stands on the 1000-pixel page,
// times the scale.
inline int AnchoComoEnPaginaDeMil(Lienzo& l, const std::string& texto) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return l.TextWidth(texto);
    return static_cast<int>(std::lround(AnchoEnPaginaDeMil(l, texto) * f));
}

// The height of `texto` as the 1000-pixel page measures it, in that page's
// pixels; and the same grown to the current page, where a line step or a
// clearance taken from it lays rows out as that page has them (a step of n
// lines is n times the height there, grown, rounded once).
inline int AltoEnPaginaDeMil(Lienzo& l, const std::string& texto) {
    return MedidaEnPaginaDeMil(l, [&] { return l.TextHeight(texto); });
}
inline int AltoComoEnPaginaDeMil(Lienzo& l, const std::string& texto) {
    return static_cast<int>(std::lround(AltoEnPaginaDeMil(l, texto) * EscalaSobrePaginaDeMil()));
}

// The letters of a block laid out as on the 1000-pixel page, grown: from
// `grande` (that page's size grown) a point less while the widest line, as
// `mayor` measures it in the canvas's font, runs over `ancho`, never under
// `chica` (that page's own size). Grown letters round wider than the scale,
// and a line that just fitted there overran its box. Leaves the canvas's font
// at the size returned.
template <class Mayor>
inline int TamanoCrecidoQueCabe(Lienzo& l, int chica, int grande, int ancho, Mayor mayor) {
    l.Font.FijarSize(grande);
    while (grande > chica && mayor() > ancho) l.Font.FijarSize(--grande);
    return grande;
}
