/*
 * Turns a span of dates into ring marks: each mark is written to one shared label table and, on
 * request, drawn as a circle. DibujarGraficoEfemerides empties the table, picks days, months or
 * years by the span, and passes each date that falls inside it to Eje, which works out the radius
 * and stores the label. The table is reserved on first use and overwritten by the next drawing, so
 * its labels must be read before then. The label search and the date insertion stand apart and use
 * no shared state.
 */
#include "chartdrawing/ejesefemerides.h"

#include <cmath>
#include <memory>

#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"

TTablaEtiquetasFecha* EtiquetasFecha = nullptr;

namespace {

// Owns the table; EtiquetasFecha only points to it.
std::unique_ptr<TTablaEtiquetasFecha> tablaPropia;

struct Fecha {
    std::int32_t Ano = 0, Mes = 0, Dia = 0;
};
Fecha FechaDe(double x) {
    Fecha f;
    std::int32_t h, m, s;
    NumeroDiaAFecha(x, f.Ano, f.Mes, f.Dia, h, m, s);
    return f;
}

std::string DosCifras(long long ano) { return EnteroConCeros(std::llabs(ano) % 100, 2); }

class Eje {
public:
    // An end not after the start becomes start + 1, so the division in Anotar never has a zero
    // divisor.
    Eje(Lienzo& l, bool dibujar, int cx, int cy, double interior, double exterior, double inicio, double fin)
        : l_(l), dibujar_(dibujar), cx_(cx), cy_(cy), interior_(interior), exterior_(exterior), inicio_(inicio),
          fin_(fin > inicio ? fin : inicio + 1.0) {}

    bool Dentro(double t) const { return t >= inicio_ && t <= fin_; }

    // The radius is linear in t: with radii 100 and 200 and a span of 10 days, day 5 lands at 150.
    // EtiquetasFecha must already be reserved.
    void Anotar(const std::string& texto, double t, int tipo, TColor color, int pluma) {
        TTablaEtiquetasFecha& tabla = *EtiquetasFecha;
        const double r = interior_ + (exterior_ - interior_) * (t - inicio_) / (fin_ - inicio_);
        const int i = std::min(tabla.Cuenta, MaxEtiquetasFecha - 1);
        tabla.Etiquetas[i] = TEtiquetaFecha{texto.substr(0, 10), static_cast<float>(r), tipo};
        tabla.Cuenta = i + 1;
        if (dibujar_ && std::abs(r - interior_) > AnchosFigura.Fino)
            DibujarCirculo(l_, cx_, cy_, r, -1, ColorDeDispositivo(color), std::max(1, pluma));
    }

private:
    Lienzo& l_;
    bool dibujar_;
    int cx_, cy_;
    double interior_, exterior_, inicio_, fin_;
};

}  // namespace

void ReservarBuferes() {
    if (!tablaPropia) tablaPropia = std::make_unique<TTablaEtiquetasFecha>();
    EtiquetasFecha = tablaPropia.get();
}

// The shared pointer is cleared before the table goes, so it never points to freed memory; a later
// drawing reserves a new table.
void LiberarBufferes() {
    EtiquetasFecha = nullptr;
    tablaPropia.reset();
}

int BuscarGradoEntero(std::span<const double> valores, int cuenta, double a, double& fraccion) {
    fraccion = 0.0;
    // An empty span gives n = -1, so the loop is skipped and 0 is returned.
    const int n = std::min<int>(cuenta, int(valores.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (valores[i] >= a && valores[i] < a + 1.0) {
            fraccion = valores[i] - a;
            return i;
        }
    return 0;
}

int DibujarGraficoEfemerides(Lienzo& l, bool dibujar, int cx, int cy, double interior, double exterior,
                             double inicio, double fin, double paso, int pasos) {
    if (!EtiquetasFecha) ReservarBuferes();
    EtiquetasFecha->Cuenta = 0;
    if (!std::isfinite(inicio) || !std::isfinite(fin)) return 0;
    Eje eje(l, dibujar, cx, cy, interior, exterior, inicio, fin);
    // Same rule as in Eje, so the day loop below covers the range that Dentro accepts.
    if (fin <= inicio) fin = inicio + 1.0;
    const double S = pasos * paso;
    const int anoInicio = FechaDe(inicio + 1.0).Ano;

    if (S < 65) {
        const int minimo = S < 23 ? 1 : 2;
        const int pluma = DecimasMmAPixeles(2);
        for (long long v = Trunc(inicio); v <= Trunc(fin) + 1; ++v) {
            // A third of a second past the day's start, so that rounding cannot yield the day
            // before.
            const Fecha f = FechaDe(double(v) + 1.0 / (3.0 * 86400.0));
            int peso = 1;
            std::string texto = std::to_string(f.Dia);
            // 70000000 is a multiple of 7: it leaves the remainder unchanged but keeps it from
            // going negative for earlier dates.
            if ((v + 70000000) % 7 == 6) peso = 2;
            if (f.Dia == 1) {
                peso = 3;
                texto = AbreviaturasMesesCalendario[f.Mes];
                if (f.Mes == 1) {
                    peso = 4;
                    texto = DosCifras(f.Ano);
                }
            }
            // The loop runs a little past the span, and Dentro drops the excess. With a minimum of
            // 2, plain days (weight 1) are skipped and 1 January (weight 4) is stored as type 2.
            if (!eje.Dentro(double(v)) || peso < minimo) continue;
            static constexpr double kTonos[5][3] = {
                {0, 0, 0}, {60, 1, 0.7}, {300, 0.2, 0.8}, {180, 0.3, 0.8}, {240, 0.5, 0.8}};
            const auto& c = kTonos[peso];
            eje.Anotar(texto, double(v), peso - minimo, ColorHsb(c[0], c[1], c[2]), pluma);
        }
    } else if (S < 19000) {
        const int pluma = AnchosFigura.Fino;
        const int ultimo = anoInicio + (S < 398 ? 1 : 53);
        for (int ano = anoInicio - 1; ano <= ultimo; ++ano)
            for (int mes = 1; mes <= 12; ++mes) {
                const bool trimestre = mes % 3 == 1;
                // Above 2200 days only January passes; from 398 to 2200 January, April, July and
                // October; below 398 every month.
                if (S > 2200 ? mes != 1 : !(trimestre || S < 398)) continue;
                const double t = FechaANumeroDia(ano, mes, 1, 0, 0, 0);
                // anoInicio is the year one day after the start, so this drops only a January mark
                // lying within the first day.
                if (!eje.Dentro(t) || (mes == 1 && ano == anoInicio)) continue;
                if (mes == 1) {
                    const int tipo = S >= 398 && ano % 10 != 0 ? 1 : 2;
                    eje.Anotar(DosCifras(ano), t, tipo, ColorHsb(180, 0.2, 0.5), pluma);
                } else {
                    eje.Anotar(AbreviaturasMesesCalendario[mes], t, 1, ColorHsb(300, 0.2, 0.8), pluma);
                }
            }
    } else {
        // Years divisible by s are marked, and those divisible by B are written in full: with 10
        // and 100, 1900 reads "1900" and 1910 reads "10".
        int s = 10, B = 100;
        if (S > 365250) s = B = 200;
        else if (S > 182625) s = B = 100;
        const long long ultimo = anoInicio - 1 + Trunc(S / 365.2422) + 1;
        for (long long ano = anoInicio - 1; ano <= ultimo; ++ano) {
            if (ano % s != 0) continue;
            const double t = FechaANumeroDia(static_cast<std::int32_t>(ano), 1, 1, 0, 0, 0);
            if (!eje.Dentro(t)) continue;
            if (ano % B == 0) eje.Anotar(std::to_string(ano), t, 2, ColorHsb(180, 1, 1), DecimasMmAPixeles(1));
            else eje.Anotar(DosCifras(ano), t, 2, ColorHsb(300, 1, 1), 1);
        }
    }
    return EtiquetasFecha->Cuenta;
}

std::string InsertarFechaEnTexto(const std::string& texto, double anos, double dia) {
    const auto estrella = texto.find('*');
    if (estrella == std::string::npos) return texto;
    std::string r = texto;
    r.replace(estrella, 1, FechaATexto(dia + 365.2422 * anos));
    return r;
}
