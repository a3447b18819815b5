// Five-day medians of a station, the hour-angle curve and the section fit.
#include "geomagnetic/medianasestacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/graficoserie.h"

namespace {

// The text is cut at 63 characters, and Recortar takes off the padding that a width such as
// "%12.2f" puts before the number.
std::string Fijo(const char* formato, double x) {
    char t[64];
    std::snprintf(t, sizeof t, formato, x);
    return Recortar(t);
}

// Medians are written to one folder and read from another, each with its own setting. When both
// settings are empty they meet in "gho" under the working folder, so a later run finds what a
// "mediar" run wrote.
fs::path CarpetaMedianas() { return CarpetaGhoSalida.empty() ? CarpetaTrabajo() / "gho" : CarpetaGhoSalida; }
fs::path CarpetaMedianasEntrada() { return CarpetaGhoEntrada.empty() ? CarpetaTrabajo() / "gho" : CarpetaGhoEntrada; }

// A median listing with no bins in it is not made: nothing reads it back,
// and an empty file would only clutter the working folder.
void CerrarSinVacio(EscritorTexto& e, const std::string& nombre) {
    if (!e.CerrarSinDejarVacio()) throw std::runtime_error("Error de escritura en el archivo " + nombre);
}

// Gives null both for an index outside 1..7 and for a component that has no accumulator, so
// callers need one test before they touch the arrays.
TAcumuladoComponente* Acumulado(TAnalisisEstacion& r, int c) {
    return c >= 1 && c <= 7 ? r.Acumulados[std::size_t(c)].get() : nullptr;
}

// Every component's five-day arrays cover at least bins 0..bins - 1 of a
// median file. What the arrays hold keeps its bin: a second component's
// longer file does not wipe the first one's baseline.
void CubrirBinsMediana(TAnalisisEstacion& r, long long bins = BinsMediana) {
    // Starting one below the first bin makes the range empty when no component has data; each
    // array can then only push the end upwards.
    long long ultimo = r.PrimerBinCincoDias - 1;
    for (const auto& a : r.Acumulados)
        if (a) ultimo = std::max(ultimo, r.PrimerBinCincoDias + (long long)a->CincoDias.size() - 1);
    // The start may move down to bin 0 but never up, so bins below 0 that already hold data stay
    // in the arrays.
    const long long primero = std::min<long long>(r.PrimerBinCincoDias, 0);
    ultimo = std::max<long long>(ultimo, std::max<long long>(bins, BinsMediana) - 1);
    const std::size_t tamano = std::size_t(ultimo - primero + 1);
    // Nothing is copied when the start stays put and every array is long enough, which keeps the
    // repeated calls from the fill and smoothing steps cheap.
    if (primero == r.PrimerBinCincoDias) {
        bool cubre = true;
        for (const auto& a : r.Acumulados)
            if (a && a->CincoDias.size() < tamano) cubre = false;
        if (cubre) return;
    }
    // Old index i moves to i + desplazamiento. With a first bin of 3000 and a new start of 0 the
    // shift is 3000, so index 0 lands at index 3000 and is still bin 3000.
    const std::size_t desplazamiento = std::size_t(r.PrimerBinCincoDias - primero);
    for (auto& a : r.Acumulados)
        if (a) {
            std::vector<double> medias(tamano, 0.0), pesos(tamano, 0.0);
            for (std::size_t i = 0; i < a->CincoDias.size() && i + desplazamiento < tamano; ++i) {
                medias[i + desplazamiento] = a->CincoDias[i];
                pesos[i + desplazamiento] = i < a->PesosCincoDias.size() ? a->PesosCincoDias[i] : 0.0;
            }
            a->CincoDias = std::move(medias);
            a->PesosCincoDias = std::move(pesos);
        }
    // All components share this one start, so it changes only after every array has been moved;
    // the shift above is worked out from the old value.
    r.PrimerBinCincoDias = primero;
}

// Takes an absolute bin, not an index. A bin past the end throws std::out_of_range, and so does
// one below the first bin, because the negative difference becomes a huge unsigned index. Callers
// therefore run CubrirBinsMediana first or stay inside the array's own range.
double& Media(TAnalisisEstacion& r, TAcumuladoComponente& a, long long bin) {
    return a.CincoDias.at(std::size_t(bin - r.PrimerBinCincoDias));
}
double& Peso(TAnalisisEstacion& r, TAcumuladoComponente& a, long long bin) {
    return a.PesosCincoDias.at(std::size_t(bin - r.PrimerBinCincoDias));
}

// Restores the shared fit degree after a plot that sets its own.
struct ConservarGrado {
    // The degree is copied when the object is made and put back when it leaves scope, also when
    // the drawing throws. It must be declared before GradoAjuste is changed.
    std::int32_t grado = GradoAjuste;
    ~ConservarGrado() { GradoAjuste = grado; }
};

}  // namespace

std::string NombreMediana(char componente, const std::string& codigo) {
    return "median_" + std::string(1, componente) + "." + codigo;
}

// ---- Median file ------------------------------------------------------------------------------

std::string TextoMedianaEstacion(const std::vector<double>& medias, const std::vector<double>& pesos) {
    // The longer of the two vectors sets the line count, never below 7401, and a bin missing from
    // either one is written as 0.
    const long long bins = std::max<long long>(BinsMediana, (long long)std::max(medias.size(), pesos.size()));
    std::string texto;
    texto.reserve(std::size_t(bins) * 40);
    for (long long k = 0; k < bins; ++k) {
        const double m = std::size_t(k) < medias.size() ? medias[std::size_t(k)] : 0.0;
        const double w = std::size_t(k) < pesos.size() ? pesos[std::size_t(k)] : 0.0;
        // The day number comes from the line's position alone: bin 7400 prints day 37000.
        // LeerTextoMediana relies on this order, as it takes the bin from the line count.
        texto += CampoEntero(5LL * k, 7) + " " + CampoReal(m, 12, 5) + " " + CampoReal(w, 5, 0) + " " +
                 FechaATextoDosCifras(5.0 * k) + "\r\n";
    }
    return texto;
}

// Turns the component's sums into means in place and then writes them. It may run only once on a
// set of sums, since a second call would divide the means by their weights again.
void EscribirMedianaEstacion(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    // The file runs from bin 0 to the last bin with data (at least the 7401
    // lines of the first layout): every day the station has is kept.
    long long ultimo = BinsMediana - 1;
    for (std::size_t i = 0; i < a->CincoDias.size(); ++i)
        if (a->PesosCincoDias[i] > 0) ultimo = std::max(ultimo, r.PrimerBinCincoDias + (long long)i);
    // The check stands before the division, so the arrays still hold sums when it throws. The last
    // bin that fits is 199999, day 999995.
    if (ultimo >= BinsMedianaMaximo)
        throw std::runtime_error("Las medianas de " + r.Codigo + " pasan del día "_cp +
                                 std::to_string(5LL * BinsMedianaMaximo) + ": el archivo no las guarda");
    std::vector<double> medias(std::size_t(ultimo + 1), 0.0), pesos(std::size_t(ultimo + 1), 0.0);
    for (std::size_t i = 0; i < a->CincoDias.size(); ++i) {
        const double w = a->PesosCincoDias[i];
        // The division also covers bins below 0, which get no line in the file, so the whole array
        // holds means afterwards and not a mixture.
        a->CincoDias[i] = w > 0 ? a->CincoDias[i] / w : 0.0;
        const long long k = r.PrimerBinCincoDias + (long long)i;
        if (k < 0 || k > ultimo) continue;  // day numbers below 0 have no line
        medias[std::size_t(k)] = a->CincoDias[i];
        pesos[std::size_t(k)] = w;
    }
    const fs::path carpeta = CarpetaMedianas();
    std::error_code ec;
    // With the error code passed in, a folder that cannot be made does not throw here; the failed
    // write below reports it with the file's name.
    fs::create_directories(carpeta, ec);
    // Component indexes start at 1 and the letter table at 0, hence the minus one.
    const std::string nombre = NombreMediana(LetrasComponentes[componente - 1], r.Codigo);
    if (!EscribirArchivoSeguro(carpeta / RutaDe1252(nombre), TextoMedianaEstacion(medias, pesos)))
        throw std::runtime_error("Error de escritura en el archivo gho/" + nombre);
}

void LeerTextoMediana(std::string_view texto, std::vector<double>& medias, std::vector<double>& pesos,
                      const std::string& archivo) {
    std::vector<std::string> lineas = DividirLineas(texto);
    // Trailing blank lines are empty bins: they do not lengthen the baseline.
    while (lineas.size() > std::size_t(BinsMediana) && Recortar(lineas.back()).empty()) lineas.pop_back();
    // The count is tested after the trailing blank lines are gone, so only real content past the
    // limit is refused. The message names the first line too many, 200001.
    if (lineas.size() > std::size_t(BinsMedianaMaximo))
        throw std::runtime_error("Error de lectura en el archivo " + archivo + ", línea "_cp +
                                 std::to_string(BinsMedianaMaximo + 1));
    const std::size_t n = lineas.size();
    // Both vectors get the same length, at least 7401, so the caller can walk them with one index
    // even for a short or empty text.
    medias.assign(std::max<std::size_t>(n, BinsMediana), 0.0);
    pesos.assign(medias.size(), 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& l = lineas[k];
        if (Recortar(l).empty()) continue;
        const char* p = l.c_str();
        char* fin = nullptr;
        // Only the presence of the day number is checked and its value is dropped. The bin is the
        // line's position, so adding or removing a line by hand moves every later bin by five
        // days.
        std::strtol(p, &fin, 10);
        bool ok = fin != p;
        double valores[2] = {0, 0};
        for (double& v : valores) {
            if (!ok) break;
            // Each number is read from where the previous one ended, and strtod skips the blanks
            // between them. The date after the weight is never looked at.
            p = fin;
            v = std::strtod(p, &fin);
            // strtod also accepts "inf" and "nan", which would spread through the weighted means,
            // so they count as a bad line.
            ok = fin != p && std::isfinite(v);
        }
        if (!ok || valores[1] < 0)
            throw std::runtime_error("Error de lectura en el archivo " + archivo + ", línea "_cp +
                                     std::to_string(k + 1));
        medias[k] = valores[0];
        pesos[k] = valores[1];
    }
}

void LeerMedianasEstacion(const std::string& codigo, TAnalisisEstacion& r) {
    // Letters for which IndiceComponente gives 0 are passed over without an error.
    for (char c : r.Componentes)
        if (IndiceComponente(c)) LeerMedianaComponente(c, NombreMediana(c, codigo), r);
}

void LeerMedianaComponente(char componente, const std::string& archivo, TAnalisisEstacion& r) {
    const int c = IndiceComponente(componente);
    TAcumuladoComponente* a = Acumulado(r, c);
    if (!a) return;
    // A low end of 7400 above a high end of 0 marks an empty baseline. It stands when the file is
    // missing, and the plot, fill and smoothing steps then find no bins to work on.
    a->BinBajoBase = BinsMediana - 1;
    a->BinAltoBase = 0;
    const fs::path ruta = CarpetaMedianasEntrada() / RutaDe1252(NombreSeguro(archivo));
    std::error_code ec;
    if (fs::is_regular_file(ruta, ec)) {
        std::string texto;
        if (!LeerArchivo(ruta, texto)) throw std::runtime_error("Error de lectura en el archivo gho/" + archivo);
        std::vector<double> medias, pesos;
        LeerTextoMediana(texto, medias, pesos, "gho/" + archivo);
        // The arrays must reach the file's last bin before the copy, since Media and Peso throw
        // outside them.
        CubrirBinsMediana(r, (long long)medias.size());
        for (long long k = 0; k < (long long)medias.size(); ++k) {
            // Every bin of the file is overwritten, the empty ones with 0. Bins outside the file's
            // range keep what they held.
            Media(r, *a, k) = medias[std::size_t(k)];
            Peso(r, *a, k) = pesos[std::size_t(k)];
        }
        // The limits have to be known before the next steps, which all work from the low to the
        // high end of the baseline.
        LimitesMediana(c, r);
    } else {
        CubrirBinsMediana(r);
    }
    // The plot comes before filling and smoothing, so it shows the medians as they were read.
    if (BuscarParametro("trazarmedia")) {
        const std::string selector = MayusculasSinAcentos(r.Selector);
        if (selector.find(componente) != std::string::npos) DibujarMedianas(c, r);
    }
    // Gaps are closed first, so the smoothing finds a weight in each bin between the two ends.
    RellenarHuecosMediana(c, r);
    SuavizarMediana(c, r);
    if (BuscarParametro("nosecular") && a->BinBajoBase <= a->BinAltoBase) {
        // With a low end of 500, bins 499 and 500 get mean 0 and the high end becomes 499, which
        // leaves the range empty. The test on the first bin matters when the low end is bin 0 and
        // the arrays start there: bin -1 does not exist and Media would throw. Weights are not
        // changed.
        for (long long k : {a->BinBajoBase - 1, a->BinBajoBase})
            if (k >= r.PrimerBinCincoDias) Media(r, *a, k) = 0;
        a->BinAltoBase = a->BinBajoBase - 1;
    }
}

void LimitesMediana(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    a->BinBajoBase = BinsMediana - 1;
    a->BinAltoBase = 0;
    const long long ultimo = r.PrimerBinCincoDias + (long long)a->CincoDias.size() - 1;
    // The search starts at bin 0 even when the arrays begin lower, because the median file has no
    // lines for negative bins. If no bin has weight, neither loop changes the empty range set
    // above.
    for (long long k = std::max<long long>(0, r.PrimerBinCincoDias); k <= ultimo; ++k)
        if (Peso(r, *a, k) != 0) {
            a->BinBajoBase = k;
            break;
        }
    for (long long k = ultimo; k >= std::max<long long>(0, r.PrimerBinCincoDias); --k)
        if (Peso(r, *a, k) != 0) {
            a->BinAltoBase = k;
            break;
        }
}

double MedianaBin(const TAnalisisEstacion& r, int componente, long long bin, double* peso) {
    const TAcumuladoComponente* a =
        componente >= 1 && componente <= 7 ? r.Acumulados[std::size_t(componente)].get() : nullptr;
    // Unlike Media and Peso this accepts any bin: outside the arrays, or without an accumulator,
    // both mean and weight are 0. A weight of 0 is therefore how a caller tells "no data" from a
    // true mean of 0.
    const long long i = bin - r.PrimerBinCincoDias;
    const bool dentro = a && i >= 0 && i < (long long)a->CincoDias.size();
    if (peso) *peso = dentro ? a->PesosCincoDias[std::size_t(i)] : 0.0;
    return dentro ? a->CincoDias[std::size_t(i)] : 0.0;
}

void RellenarHuecosMediana(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    CubrirBinsMediana(r);
    const std::string nombre = "zil." + r.Codigo;
    EscritorTexto salida(CarpetaTrabajo() / RutaDe1252(nombre));
    const long long alto = a->BinAltoBase;
    long long j = a->BinBajoBase;
    // Both ends of the range come from LimitesMediana and have weight. A gap thus never starts at
    // the low end, so bin j - 1 holds data, and the search for its end stops at the high end at
    // the latest.
    while (j < alto) {
        if (Peso(r, *a, j) != 0) {
            salida.EscribirLinea(CampoEntero(5 * j, 7) + " " + CampoReal(Media(r, *a, j), 12, 5) + " " +
                                 CampoReal(Peso(r, *a, j), 7, 0));
            ++j;
            continue;
        }
        long long i = j + 1;
        while (i < alto && Peso(r, *a, i) == 0) ++i;
        const double m0 = Media(r, *a, j - 1), w0 = Peso(r, *a, j - 1);
        // Bin i is the first one with weight after the gap, so the gap is j to i - 1.
        const double m1 = Media(r, *a, i), w1 = Peso(r, *a, i);
        for (long long q = j; q < i; ++q) {
            const double g = double(q - j) / double(i - j);
            // Each filled bin gets the plain average of the two neighbours' weights: 1000 on the
            // left and 600 on the right give 800 across the whole gap.
            const double m = (1 - g) * m0 + g * m1, w = (w0 + w1) / 2;
            // A filled bin is listed with zeros in the first two value columns and the new mean
            // and weight in two more, which tells it from a measured one.
            salida.EscribirLinea(CampoEntero(5 * q, 7) + " " + CampoReal(0.0, 12, 5) + " " + CampoReal(0.0, 7, 0) +
                                 " " + CampoReal(m, 12, 5) + " " + CampoReal(w, 8, 1));
            Media(r, *a, q) = m;
            Peso(r, *a, q) = w;
        }
        j = i;
    }
    // An empty baseline writes no line, so no listing is left behind.
    CerrarSinVacio(salida, nombre);
}

void SuavizarMediana(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    CubrirBinsMediana(r);
    const long long bajo = a->BinBajoBase, alto = a->BinAltoBase;
    for (int pasada = 0; pasada < 4 && bajo <= alto; ++pasada) {
        // Each pass reads from copies of the last pass's result. Reading the live arrays would mix
        // bins already smoothed in this pass into the windows that follow.
        const std::vector<double> medias = a->CincoDias, pesos = a->PesosCincoDias;
        const auto m = [&](long long k) { return medias[std::size_t(k - r.PrimerBinCincoDias)]; };
        const auto w = [&](long long k) { return pesos[std::size_t(k - r.PrimerBinCincoDias)]; };
        for (long long q = bajo; q <= alto; ++q) {
            // The full window is 37 bins, 185 days, and it is cut at the ends of the baseline: at
            // the low end of a long one it holds only the bin itself and the 18 after it.
            const long long desde = std::max(q - 18, bajo), hasta = std::min(q + 18, alto);
            double sw = 0, swm = 0;
            for (long long k = desde; k <= hasta; ++k) {
                sw += w(k);
                swm += w(k) * m(k);
            }
            Media(r, *a, q) = sw != 0 ? swm / sw : 0.0;
            // Dividing by the bins really in the window, not by 37, keeps the weights near the
            // ends on the same scale as those in the middle.
            Peso(r, *a, q) = sw / double(hasta - desde + 1);
        }
    }
    const std::string nombre = "zilsuave." + r.Codigo;
    EscritorTexto salida(CarpetaTrabajo() / RutaDe1252(nombre));
    for (long long q = bajo; q <= alto; ++q)
        salida.EscribirLinea(CampoEntero(5 * q, 7) + " " + CampoReal(Media(r, *a, q), 12, 5) + " " +
                             CampoReal(Peso(r, *a, q), 7, 0));
    CerrarSinVacio(salida, nombre);
}

void DibujarMedianas(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a || BuscarParametro("nocross") || a->BinBajoBase > a->BinAltoBase) return;
    if (!r.Serie || !r.Kern || !r.Dispositivo || !r.Dispositivo->Lienzo) return;
    TSerie& serie = *r.Serie;
    LimpiarSerie(serie);
    const long long bajo = a->BinBajoBase, alto = a->BinAltoBase, bins = alto - bajo + 1;
    // Bins per point, rounded up so that the points fit the series. With its 4400 points, 7401
    // bins give b = 2 and 3701 points.
    const long long b = (bins + TSerie::Ultimo - 1) / TSerie::Ultimo;
    int n = 0;
    for (long long g = bajo; g <= alto; g += b) {
        // The last group may hold fewer than b bins. Each point is placed at the first day of its
        // group's last bin.
        const long long ultimo = std::min(g + b - 1, alto);
        double sw = 0, swm = 0;
        for (long long k = g; k <= ultimo; ++k) {
            sw += Peso(r, *a, k);
            swm += Peso(r, *a, k) * Media(r, *a, k);
        }
        TPuntoSerie& p = serie[++n];
        p.X = float(5.0 * ultimo);
        p.Y = float(sw != 0 ? swm / sw : 0.0);
        p.Peso = float(sw);
        // A group without samples keeps its place in the series but is hidden, so its 0 does not
        // show as a median.
        p.Visible = sw > 0 ? 1 : 0;
        p.CodigoAngulo = CodificarAngulo(300);
    }
    const char letra = LetrasComponentes[componente - 1];
    const std::string subtitulo = FechaATexto(5.0 * bajo) + "  " + FechaATexto(5.0 * alto);
    const std::string segundo = Fijo("%12.2f", r.Latitud) + "  " + Fijo("%12.2f", r.Longitud) + "  " + r.Codigo +
                                "  " + subtitulo;
    const std::string titulo = r.PrefijoTitulo + "Campo local " + std::string(1, letra) + "  DATOS  s=0";
    TCKern* anterior = KernActual;
    // PrepararKern takes no kern argument, so the shared pointer is aimed at this run's kern for
    // the call and put back straight after it.
    KernActual = r.Kern.get();
    PrepararKern(false, false, false, false, false, true, false, false, 300.0, titulo, segundo, "n");
    KernActual = anterior;
    TCKern& kern = *r.Kern;
    kern.Suavizado = 0;
    kern.Descripcion = subtitulo.substr(0, 36);
    kern.Nombre = r.Codigo;
    kern.Rotulo = "muest";
    DibujarSerie(kern, serie, n, n, 0, 0, r.Izquierda, r.Arriba, r.Ancho, r.AltoPrincipal, *r.Dispositivo->Lienzo,
                 {"", TituloEjeComponente(componente)});
}

// ---- Hour-angle curve -------------------------------------------------------------------------

double PrepararCurvaFase(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a || !r.Serie) return 0;
    TSerie& serie = *r.Serie;
    for (int i = 0; i < 360; ++i) {
        TPuntoSerie& p = serie[i];
        // Points sit at the middle of their one-degree bins, 0.5 to 359.5.
        p.X = float(i + 0.5);
        p.Y = float(a->SumasFase[std::size_t(i)]);
        p.Peso = float(a->PesosFase[std::size_t(i)]);
        p.Visible = p.Peso > 0 ? 1 : 0;
        p.CodigoAngulo = CodificarAngulo(300);
    }
    // Smoothing runs before the curve is closed, so the closing point below is a copy of the
    // smoothed point 0, one turn later at 360.5.
    for (int k = 0; k < r.Pasadas; ++k) SuavizarCurvaFase(360, r);
    serie[360] = serie[0];
    serie[360].X = 360.5f;
    // The range of the drawn points: an empty bin's 0 is no value of the curve.
    double mayor = -1e31, menor = 1e31;
    for (int i = 0; i <= 360; ++i)
        if (serie[i].Visible) {
            mayor = std::max(mayor, double(serie[i].Y));
            menor = std::min(menor, double(serie[i].Y));
        }
    const int marcas[3] = {90, 180, 270};
    for (int m = 0; m < 3; ++m) {
        // Markers live at the negative indexes -1, -2 and -3, apart from the curve's points 0 to
        // 360.
        serie[-(m + 1)].X = float(marcas[m]);
        serie[-(m + 1)].CodigoAngulo = CodificarAngulo(marcas[m]);
    }
    // With no visible point the two extremes keep their starting values, largest below smallest,
    // and the range is 0.
    return mayor >= menor ? mayor - menor : 0.0;
}

void SuavizarCurvaFase(int n, TAnalisisEstacion& r) {
    if (!r.Serie || n < 1 || n + 2 > 2200 || n > TSerie::Ultimo) return;
    TSerie& serie = *r.Serie;
    // The old values are copied so that each mean uses unsmoothed neighbours on both sides.
    std::vector<double> v(static_cast<std::size_t>(n)), w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[std::size_t(i)] = serie[i].Y;
        w[std::size_t(i)] = serie[i].Peso;
    }
    for (int i = 0; i < n; ++i) {
        double sw = 0, swv = 0;
        for (int d = -1; d <= 1; ++d) {
            // Adding n before the second remainder keeps the index from going negative: for i = 0
            // and d = -1 with n = 360 it is 359, which joins the ends of the circle.
            const std::size_t k = std::size_t(((i + d) % n + n) % n);
            sw += w[k];
            swv += w[k] * v[k];
        }
        serie[i].Y = float(sw != 0 ? swv / sw : 0.0);
        // Only value and weight change. Visible stays as the caller set it, so an empty bin may
        // take a value from its neighbours and still not be drawn.
        serie[i].Peso = float(sw / 3);
    }
}

std::string CodigoLapsoEstacion(double primerDia, double ultimoDia) {
    // 3653 days divided by 365.2422 is 10.0016, which gives "y10". A first day after the last one
    // counts as 0 years.
    long long anos = primerDia <= ultimoDia ? Round((ultimoDia - primerDia) / 365.2422) : 0;
    anos = std::clamp<long long>(anos, 0, 99);  // the code keeps three characters
    return "y" + EnteroConCeros(anos, 2);
}

void TitulosCurvaFase(TCKern& kern, double rango, TAnalisisEstacion& r) {
    // A first day later than the last means that no day was used; the titles then show the run's
    // requested span.
    const bool hayDias = r.PrimerDia <= r.UltimoDia;
    const double primero = hayDias ? r.PrimerDia : r.Inicio, ultimo = hayDias ? r.UltimoDia : r.Fin;
    r.CodigoLapso = CodigoLapsoEstacion(primero, ultimo);
    const std::string subtitulo =
        FechaATexto(primero) + "  " + FechaATexto(ultimo) + "  " + Fijo("%12.2f", ultimo - primero);
    // A day holds 360 four-minute samples, so the quotient is the amount of data in days: 3600
    // samples read as 10.00.
    const std::string segundo = Fijo("%12.2f", r.Latitud) + "  " + Fijo("%12.2f", r.Longitud) + "  " +
                                r.TextoEstacion + "  " + subtitulo + "/" + Fijo("%12.2f", r.MuestrasValidas / 360.0) +
                                (r.DiasSinMediana > 0 ? "  " + std::to_string(r.DiasSinMediana) + " días sin mediana"_cp
                                                      : std::string());
    const std::string local = ("Campo local" + r.Selector).substr(0, 24);
    const std::string titulo = r.PrefijoTitulo + local + "  force/" + r.TextoCuerpo + EtiquetaModo() +
                               "  s=" + std::to_string(r.Pasadas) + "  " + Fijo("%12.5f", rango);
    TCKern* anterior = KernActual;
    KernActual = &kern;
    PrepararKern(false, true, false, false, true, false, false, false, 300.0, titulo, segundo, "n");
    KernActual = anterior;
    kern.Suavizado = 0;
    kern.Descripcion = subtitulo.substr(0, 36);
    kern.Nombre = r.TextoEstacion;
    kern.Rotulo = r.Selector.substr(0, 5);
    kern.ColumnasFourier = r.AjusteSerie1;
    kern.FilasFourier = r.AjusteSerie2;
}

// ---- Section fit ------------------------------------------------------------------------------

TParametrosSeccion LeerParametrosSeccion() {
    TParametrosSeccion p;
    p.Z0 = LeerParametroReal("z0Sec=", 0);
    p.Dz = LeerParametroReal("dzSec=", 30);
    p.Nz = std::clamp(LeerParametroEntero("nzSec=", 12), 0, TSerie::Ultimo);
    p.Sigma = LeerParametroReal("sigmaSec=", 5);
    // The start and step go into row numbers later on, where a value that is not finite could not
    // be used.
    if (!std::isfinite(p.Z0)) p.Z0 = 0;
    if (!std::isfinite(p.Dz)) p.Dz = 30;
    // A width of 0 divides; beyond a turn the window is flat over the map anyway.
    if (!(p.Sigma > 0)) p.Sigma = 5;
    p.Sigma = std::min(p.Sigma, 360.0);
    return p;
}

int AjustarSecciones(int componente, int y360, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a || !r.Serie) return 0;
    y360 = std::clamp(y360, 1, 360);
    const TParametrosSeccion p = LeerParametrosSeccion();
    const double h = y360 / 360.0;
    // Finds the smallest step that lets all sections fit the series. 12 sections of 360 cells are
    // 4320 points and need no thinning; 24 sections give 8640 and a step of 2.
    int s = 1;
    while ((long long)p.Nz * y360 / s > TSerie::Ultimo) ++s;
    TSerie& serie = *r.Serie;
    LimpiarSerie(serie);
    int n = 0;
    std::vector<double> valor(static_cast<std::size_t>(y360)), peso(valor), suave(valor);
    // Half width of the smoothing along the hour angle, 7.5 degrees in cells: a map of 180 cells
    // gives 3.75, so 4 cells on each side.
    const long long b = Round(7.5 * h);
    for (int sec = 0; sec < p.Nz; ++sec) {
        const double F = p.Z0 + sec * p.Dz;
        // Rows are taken modulo the map: a centre a whole turn away gives the same section.
        const double Fr = F - 360.0 * std::floor(F / 360.0);
        // The window ends at three sigmas, where the factor has dropped to exp(-9), about 0.0001.
        // For a centre of 30, sigma 5 and 360 rows it covers rows 15 to 45.
        const long long j0 = Round(h * (Fr - 3 * p.Sigma)), j1 = Round(h * (Fr + 3 * p.Sigma));
        for (int i = 0; i < y360; ++i) {
            double num = 0, den = 0;
            for (long long j = j0; j <= j1; ++j) {
                // The distance uses j before it is wrapped, so rows across the 0/360 seam get the
                // weight of their true distance from the centre.
                const double x = (j / h - Fr) / p.Sigma;
                const double e = std::exp(-x * x);
                // Map rows and columns count from 1. With 360 rows, j = -15 becomes 345 and then
                // row 346.
                const int fila = int(((j % y360) + y360) % y360) + 1;
                // The cell is not multiplied by its weight here, so the quotient below is a mean
                // only while the map holds sums and not means.
                num += e * a->CeldaMapa(fila, i + 1);
                den += e * a->PesoMapa(fila, i + 1);
            }
            valor[std::size_t(i)] = den != 0 ? num / den : 0.0;
            peso[std::size_t(i)] = den;
        }
        for (int i = 0; i < y360; ++i) {
            double sw = 0, swv = 0;
            for (long long d = -b; d <= b; ++d) {
                const std::size_t k = std::size_t(((i + d) % y360 + y360) % y360);
                sw += peso[k];
                swv += peso[k] * valor[k];
            }
            suave[std::size_t(i)] = sw != 0 ? swv / sw : 0.0;
        }
        // When the step does not divide the cell count, a section gives one point more than the
        // quotient, so the series limit is tested here as well.
        for (int j = 0; j < y360 && n < TSerie::Ultimo; j += s) {
            TPuntoSerie& q = serie[++n];
            q.X = float(j / h);
            q.Y = float(suave[std::size_t(j)]);
            q.Peso = 1;
            q.Visible = 1;
            q.CodigoAngulo = CodificarAngulo(F);
        }
    }
    // The series is complete before drawing, so the count returned holds even when there is no
    // canvas or section box.
    DibujarSecciones(p, n, r);
    return n;
}

void DibujarSecciones(const TParametrosSeccion& p, int puntos, TAnalisisEstacion& r) {
    if (!r.Serie || !r.Kern || !r.Dispositivo || !r.Dispositivo->Lienzo || r.SeccionAlto <= 0) return;
    TSerie& serie = *r.Serie;
    const bool hayDias = r.PrimerDia <= r.UltimoDia;
    const std::string subtitulo =
        FechaATexto(hayDias ? r.PrimerDia : r.Inicio) + "  " + FechaATexto(hayDias ? r.UltimoDia : r.Fin);
    char t[160];
    std::snprintf(t, sizeof t, "  %5.1f z0  %5.2f dz  %2d n  %5.2f sigma", p.Z0, p.Dz, p.Nz, p.Sigma);
    const std::string titulo = r.Codigo + t;
    TCKern* anterior = KernActual;
    KernActual = r.Kern.get();
    PrepararKern(false, false, false, false, true, false, false, false, 300.0, titulo, "", "n");
    KernActual = anterior;
    TCKern& kern = *r.Kern;
    kern.Suavizado = 0;
    kern.Descripcion = subtitulo.substr(0, 36);
    kern.Nombre.clear();
    kern.Rotulo.clear();
    // Each section is one curve in the hue of its longitude.
    kern.TonoPorPunto = true;
    kern.MarcasPequenas = true;
    kern.UnirPuntos = true;
    kern.ColumnasFourier = 0;
    kern.FilasFourier = 0;
    ConservarGrado grado;
    // Degree 0 applies to this plot only; the object above restores the shared value when the
    // function ends, after DibujarSerie has run.
    GradoAjuste = 0;
    const int marcas[4] = {0, 90, 180, 270};
    for (int m = 0; m < 4; ++m) {
        // Four markers go to indexes -1 to -4, and the 4 passed to DibujarSerie has to match their
        // number.
        serie[-(m + 1)].X = float(marcas[m]);
        serie[-(m + 1)].CodigoAngulo = CodificarAngulo(marcas[m]);
    }
    DibujarSerie(kern, serie, puntos, puntos, 4, 0, r.Izquierda, r.SeccionArriba, r.Ancho, r.SeccionAlto,
                 *r.Dispositivo->Lienzo);
}
