/*
 * Turns wave text into parallel arrays of frequency, amplitude and phase. LeerOndas empties the
 * list, cuts the text at commas and hands each trimmed term to LeerOnda, which expands it into one
 * wave or a series of harmonics. Both kinds are stored through Anadir, which keeps the phases
 * normalised and the peak amplitude up to date. LeerOnda alone does not clear the list, so it can
 * add to an existing one.
 */
#include "chartdrawing/ondas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundations/colores.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

void Anadir(TListaOndas& o, double frecuencia, double amplitud, double fase) {
    // Entry 0 stays unused, so the first wave goes to index 1.
    const int i = std::min(o.Cuenta + 1, MaxOndas);
    o.Frecuencias[i] = frecuencia;
    o.Amplitudes[i] = amplitud;
    o.Fases[i] = NormalizarGrados(fase);
    o.Cuenta = i;
    o.MayorAmplitud = std::max(o.MayorAmplitud, std::abs(amplitud));
}

}  // namespace

void LeerOnda(const std::string& termino, TListaOndas& o) {
    const std::string mayus = MayusculasSinAcentos(termino);
    char clase = ' ';
    std::string resto = termino;
    for (const auto& [prefijo, letra] : {std::pair{"DIRAC:", 'D'}, std::pair{"SQR:", 'Q'}, std::pair{"SAW:", 'W'}}) {
        const std::string p = prefijo;
        if (mayus.rfind(p, 0) == 0) {
            clase = letra;
            resto = termino.substr(p.size());
            break;
        }
    }
    int n = 1;
    if (clase != ' ') {
        const auto dos = resto.find(':');
        // The cap keeps k + 1 within an int in the loops below. A count of zero or less runs no
        // loop and adds nothing.
        n = std::min(TextoAEntero(Recortar(resto.substr(0, dos)), 1), 1000000000);
        resto = dos == std::string::npos ? std::string() : resto.substr(dos + 1);
    }
    double f = 0, t = 0, a = 0;
    if (!LeerTernaReales(resto, ":", f, t, a)) return;
    // Once the list is full each entry only replaces the last one, and the
    // amplitudes of a series never grow with k: the last k decides.
    const auto siguiente = [&](int k) { return o.Cuenta == MaxOndas && k < n ? n : k + 1; };
    // With the list already full, a SAW series of 1000 adds k = 1 and jumps to k = 1000. The first
    // harmonic is the strongest, so MayorAmplitud ends as if each step had run.
    switch (clase) {
        case ' ':
            Anadir(o, f, a, f * t);
            break;
        case 'D':
            for (int k = 1; k <= n; k = siguiente(k)) Anadir(o, k * f, a, k * f * t);
            break;
        case 'Q':
            // "SQR:3:2:0:1" gives frequencies 2, 6 and 10 with amplitudes 1, 1/3 and 1/5, each at
            // phase 90.
            for (int k = 1; k <= n; k = siguiente(k)) {
                const double q = 2.0 * k - 1;
                Anadir(o, q * f, a / q, q * f * t + 90.0);
            }
            break;
        case 'W':
            for (int k = 1; k <= n; k = siguiente(k)) Anadir(o, k * f, a / k, k * f * t + 90.0);
            break;
    }
}

void LeerOndas(const std::string& texto, TListaOndas& o) {
    o = TListaOndas{};
    // The added comma closes the last term too, so the loop needs no extra case for the tail.
    const std::string t = texto + ",";
    std::size_t desde = 0;
    for (std::size_t coma = t.find(','); coma != std::string::npos; coma = t.find(',', desde)) {
        const std::string termino = t.substr(desde, coma - desde);
        const std::string limpio = Recortar(termino);  // blanks after the commas are allowed
        if (!limpio.empty()) LeerOnda(limpio, o);
        desde = coma + 1;
    }
}
