/*
 * Sorts bodies around the circle, splits them into groups at wide gaps and names the resulting
 * pattern from the sizes of gaps and groups. Both classifiers select their bodies, let
 * AgruparPorHuecos fill a TGruposFigura and pass it to NombrarFigura, which depends on the
 * finished gaps, extents and arcs. The sorted list carries a shifted copy of a neighbour at each
 * end, so code measuring gaps needs no special case at 0 degrees.
 */
#include "astronomy/formas.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

std::string Cortar15(const std::string& s) { return s.substr(0, 15); }

// Indices 0..n-1 ordered by value; equal values keep their input order.
std::vector<int> OrdenEstable(const std::vector<double>& v) {
    std::vector<int> orden(v.size());
    std::iota(orden.begin(), orden.end(), 0);
    // An unstable sort could swap bodies at equal longitudes and so change the order of the
    // letters in the groups.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return v[a] < v[b]; });
    return orden;
}

// `v` may hold at most MaxCuerposFigura values and `letras` at least as many letters; the callers
// cut their input accordingly. Longitudes 350 and 20 give the entries -10, 20, 350 and 380.
void LlenarLista(const std::vector<double>& v, const std::string& letras, TListaOrdenada& lista) {
    const int n = static_cast<int>(v.size());
    const std::vector<int> orden = OrdenEstable(v);
    for (int k = 1; k <= n; ++k) {
        lista[k].Longitud = v[orden[k - 1]];
        lista[k].Letra = letras[static_cast<std::size_t>(orden[k - 1])];
    }
    if (n > 0) {
        lista[0] = lista[n];
        lista[0].Longitud -= 360.0;
        lista[n + 1] = lista[1];
        lista[n + 1].Longitud += 360.0;
    }
}

}  // namespace

int OrdenarLongitudes(std::span<float> longitudes, const std::string& letras, TListaOrdenada& lista) {
    const int n = static_cast<int>(std::min({letras.size(), longitudes.size(), std::size_t(MaxCuerposFigura)}));
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        longitudes[k] = static_cast<float>(NormalizarGrados(longitudes[k]));
        // Read back from the caller's float, so that the list and the caller's array hold the same
        // value.
        v[k] = longitudes[k];
    }
    LlenarLista(v, letras, lista);
    return n;
}

void AgruparPorHuecos(std::span<const double> longitudes, const std::string& letras, TGruposFigura& g) {
    const double a = g.UmbralConjuncion;
    const double b = g.UmbralHueco;
    // Reset first, so an empty set leaves a valid result with no groups, even when `g` is reused.
    g.Cuenta = 0;
    // A body set may be longer than the 10 the pattern rules are made for: the first 10 count.
    const int n = static_cast<int>(std::min({letras.size(), longitudes.size(), std::size_t(MaxCuerposFigura)}));
    if (n == 0) return;
    std::vector<double> valores(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) valores[k] = NormalizarGrados(longitudes[k]);
    TListaOrdenada lista;
    LlenarLista(valores, letras, lista);
    auto v = [&](int i) { return lista[i].Longitud; };
    auto L = [&](int i) { return std::string(1, lista[i].Letra); };

    int i = 1;
    while (i <= n) {
        TGrupoFigura gr;
        gr.Letras = L(i);
        gr.Guia = L(i);
        // The first group's gap runs back across 0 degrees to the last body: bodies from 20 to 350
        // give 30, and a lone body gives 360.
        gr.Hueco = (i == 1) ? 360.0 - v(n) + v(1) : v(i) - v(i - 1);
        gr.Inicio = v(i);
        gr.Extension = 0.0;
        ++i;
        while (i <= n) {
            const double d = v(i) - v(i - 1);
            // A gap exactly equal to the threshold still joins the group.
            if (d > b) break;
            // The lead grows only while it equals the whole group, so the first body outside it
            // closes it for good; it must therefore be tested before the letter is added to
            // Letras. The distance is taken from the previous body: 10, 10.8 and 11.6 all belong
            // to the lead with a threshold of 1.
            if (gr.Guia == gr.Letras && d <= a) gr.Guia = Cortar15(gr.Guia + L(i));
            gr.Letras = Cortar15(gr.Letras + L(i));
            gr.Extension += d;
            ++i;
        }
        g.Grupos[static_cast<std::size_t>(++g.Cuenta)] = gr;
    }

    // The arc across 0 degrees: the last group joins the first.
    if (g.Cuenta > 1 && g.Grupos[1].Hueco <= b) {
        // Bodies at 10, 180 and 350 first form three groups; the 20 degrees between 350 and 10
        // then merge two of them into one that starts at 350, with extent 20 and gap 170.
        TGrupoFigura& primero = g.Grupos[1];
        const TGrupoFigura& ultimo = g.Grupos[static_cast<std::size_t>(g.Cuenta)];
        // Must come before the next line, which overwrites the first group's own gap.
        primero.Extension = ultimo.Extension + primero.Hueco + primero.Extension;
        primero.Hueco = ultimo.Hueco;
        primero.Inicio = ultimo.Inicio;
        primero.Letras = Cortar15(ultimo.Letras + primero.Letras);
        // The lead is that of the last group alone; it does not grow across the join.
        primero.Guia = ultimo.Guia;
        --g.Cuenta;
    }
    // Done after the join, which changes gap and extent, and before the widening below, so a
    // single group keeps an arc of 360. With a threshold of 67, a group of extent 300 is then
    // widened to 360.
    for (int k = 1; k <= g.Cuenta; ++k) g.Grupos[k].Arco = g.Grupos[k].Hueco + g.Grupos[k].Extension;
    if (g.Cuenta == 1 && g.Grupos[1].Extension >= 360.0 - b) g.Grupos[1].Extension = 360.0;
}

int NombrarFigura(const TGruposFigura& g, std::string& guia, std::string& asa, std::string& nombre) {
    guia.clear();
    asa.clear();
    int numero = 5;
    nombre.clear();
    const auto& G = g.Grupos;
    if (g.Cuenta == 1) {
        // The limits rise and each one passed replaces the name before it: a gap of 170 passes 90
        // and 150 and ends as TAZA, keeping the lead set at the first step. A gap of exactly 90
        // stays SALPICADURA.
        const double hueco = G[1].Hueco;
        numero = 1;
        nombre = "SALPICADURA";
        if (hueco > 90.0) {
            numero = 2;
            nombre = "LOCOMOTORA";
            guia = G[1].Guia;
        }
        if (hueco > 150.0) {
            numero = 3;
            nombre = "TAZA";
        }
        if (hueco > 210.0) {
            numero = 4;
            nombre = "PESA";
        }
    } else if (g.Cuenta == 2) {
        // k is the narrower group, the first one on a tie, and m is the other.
        const int k = (G[2].Extension < G[1].Extension) ? 2 : 1;
        const int m = 3 - k;
        // The narrower group serves as the handle only if all its bodies belong to its lead, which
        // a single body always meets. Gaps of 100 and 80 add up to 180 and give CESTA; this test
        // comes first, so it wins over the two below.
        if (G[k].Guia == G[k].Letras && G[k].Hueco + G[m].Hueco > 150.0) {
            numero = 6;
            nombre = "CESTA";
            asa = G[k].Letras;
            guia = G[m].Guia;
        } else if (G[k].Hueco <= 90.0 && G[m].Hueco > 150.0) {
            numero = 3;
            nombre = "TAZA";
            guia = G[m].Guia;
        } else if ((G[1].Hueco >= 120.0 && G[2].Hueco >= 120.0) || (G[1].Arco >= 150.0 && G[2].Arco >= 150.0)) {
            numero = 7;
            nombre = "COLUMPIO";
        }
    } else if (g.Cuenta == 3) {
        // Three bodies at 0, 120 and 240 have arcs of 120 each and qualify.
        if (G[1].Arco > 100.0 && G[2].Arco > 100.0 && G[3].Arco > 100.0) {
            numero = 8;
            nombre = "TRIPODE";
        }
    }
    // Reached with no bodies, with four or more groups, and with two or three groups that met no
    // rule; no bodies give "vacio0".
    if (nombre.empty()) {
        numero = 5;
        nombre = "vacio" + std::to_string(g.Cuenta);
    }
    guia = Cortar15(guia);
    asa = Cortar15(asa);
    nombre = Cortar15(nombre);
    return numero;
}

int ClasificarFiguraCarta(std::span<const double> longitudes, const std::string& letras, TGruposFigura& g,
                          std::string& guia, std::string& asa, std::string& nombre) {
    // Repeats are removed before the cut, so they neither use up places nor count a body twice.
    const std::string conjunto = QuitarRepetidas(DominiosArmonicos).substr(0, 16);
    std::vector<double> valores;
    std::string usadas;
    for (char c : conjunto) {
        const std::size_t p = letras.find(c);
        // Only the first 14 positions of the list index the array; a letter
        // found further on has no position to read and is left out.
        if (p == std::string::npos || p >= 14 || p >= longitudes.size()) continue;
        if (longitudes[p] == -1.0) continue;
        // Both lists grow together, so letter k keeps belonging to longitude k after bodies are
        // skipped.
        valores.push_back(longitudes[p]);
        usadas.push_back(c);
    }
    // The fixed thresholds replace whatever the caller had set in `g`.
    g.UmbralConjuncion = 1.0;
    g.UmbralHueco = 67.0;
    AgruparPorHuecos(valores, usadas, g);
    return NombrarFigura(g, guia, asa, nombre);
}

int ClasificarFiguraLongitudes(std::span<const float> longitudes, const std::string& letras, int n,
                               std::string& guia, std::string& asa, std::string& nombre) {
    // Bounds n by both inputs and turns a negative count into 0, which keeps the iterator range
    // below valid.
    n = std::max(0, std::min({n, static_cast<int>(longitudes.size()), static_cast<int>(letras.size())}));
    std::vector<double> valores(longitudes.begin(), longitudes.begin() + n);
    // A fresh object brings the default thresholds, 1 and 67 degrees.
    TGruposFigura g;
    AgruparPorHuecos(valores, letras.substr(0, static_cast<std::size_t>(n)), g);
    return NombrarFigura(g, guia, asa, nombre);
}

double AnguloDeFigura(int numero) {
    // A number outside 1 to 8 is treated as pattern 5, giving 180.1; pattern 6 gives 225.1.
    if (numero < 1 || numero > 8) numero = 5;
    return (numero - 1) * 45.0 + 0.1;
}
