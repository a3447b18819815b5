/*
 * Reads geophysical data files into an array of bins, by angle or by time, and turns the bins into
 * a smoothed, coloured and titled plot. AnalizarSerieContraAngulo parses the texts, has
 * LeerSerieGeofisica add each matching file to one TSerie, and then smooths, titles, scales and
 * draws in that order. CompararVientoSolar reads two sets instead and lets CompararBins merge them
 * into a scatter of one against the other. Bins carry sums of X and Y with a weight until
 * SuavizarYListarBins or CompararBins divides them. EstadoSerie and KernActual are globals shared
 * with the reader and the drawing code, so the calls must not overlap.
 */
#include "solarterrestrial/seriecontraangulo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/graficoserie.h"
#include "signal/mallafases.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/lectorserie.h"

using st::Fmt;

// Number of listings written so far in this run of the program: the first is "cros101.zil", the
// next "cros102.zil".
int ContadorCros = 0;

namespace {

// The point array ends at 4400: a listing or a comparison never runs past it.
int UltimoListado(int h) { return std::min(h + 1, TSerie::Ultimo); }

std::string LineaBin(int w, const TPuntoSerie& p, double x, double y) {
    return Fmt("%4d%8.2f%8.2f%8.3f%4d %s", w, double(p.Peso), x, y, int(p.CodigoAngulo),
               p.Visible ? "TRUE" : "FALSE");
}

// With medias the bins still hold sums and are divided just for printing; pass false once the
// array itself holds means, or they would be divided twice.
void ListarBins(EscritorTexto& f, const TSerie& s, int h, bool medias) {
    for (int w = 0; w <= UltimoListado(h); ++w) {
        const TPuntoSerie& p = s[w];
        double x = p.X, y = p.Y;
        if (medias && p.Peso != 0) {
            x = double(p.X) / p.Peso;
            y = double(p.Y) / p.Peso;
        }
        f.EscribirLinea(LineaBin(w, p, x, y));
    }
}

// Weighted three-point mean of a, b, c into r (x and y only when the weights add up).
void Media3(const TPuntoSerie& a, const TPuntoSerie& b, const TPuntoSerie& c, TPuntoSerie& r) {
    const double sw = double(a.Peso) + b.Peso + c.Peso;
    // Without weight r keeps its former X and Y and gets weight 0. Example: weights 2, 4, 0 with Y
    // 1, 4, 9 give Y = 18 / 6 = 3 and weight 2.
    if (sw > 0) {
        r.Y = float((double(a.Peso) * a.Y + double(b.Peso) * b.Y + double(c.Peso) * c.Y) / sw);
        r.X = float((double(a.Peso) * a.X + double(b.Peso) * b.X + double(c.Peso) * c.X) / sw);
    }
    r.Peso = float(sw / 3);
}

}  // namespace

// Colours by position along the bins for a component run, otherwise by weight relative to the
// heaviest bin.
void ColorearPorPeso(const TRunSerie& r, TSerie& s) {
    const int h = int(std::lround(r.BinMaximo));
    double m = 0;
    for (int i = 0; i <= h; ++i) m = std::max(m, double(s[i].Peso));
    // All bins empty: any divisor other than 0 will do, since empty bins take the fixed 180 below.
    if (m == 0) m = 1;
    for (int i = 0; i <= h; ++i) {
        TPuntoSerie& p = s[i];
        if (r.Componente)
            p.CodigoAngulo = CodificarAngulo(h > 0 ? double(i) / h * 360 : 0);
        else
            p.CodigoAngulo = CodificarAngulo(p.Peso != 0 ? p.Peso * 120 / m + 270 : 180);
    }
}

// Expects weighted sums in s and leaves means, so it must run once per reading. It also sets
// BinsADibujar and Marcas, which the range and drawing steps use afterwards.
void SuavizarYListarBins(TRunSerie& r, TSerie& s) {
    const int h = std::clamp(int(std::lround(r.BinMaximo)), 0, TSerie::Ultimo);
    // Decided before smoothing: a pass can spread values into an empty bin, but that bin stays
    // hidden.
    for (int i = 0; i <= h; ++i) s[i].Visible = s[i].Peso > 0;

    const std::string nombre = "cros" + std::to_string(101 + ContadorCros) + ".zil";
    ++ContadorCros;
    EscritorTexto f(st::RutaTrabajo(nombre));
    f.EscribirLinea("Dato   " + r.Cantidad);
    f.EscribirLinea("que    " + r.Angulos);
    f.EscribirLinea("files  " + r.Mascara);
    f.EscribirLinea("rivoz  " + Fmt("%4.0f", EstadoSerie.UltimoFactor));
    f.EscribirLinea("");
    // Prints means while the array still holds sums; the division comes further down.
    ListarBins(f, s, h, true);

    r.BinsADibujar = h;
    r.Marcas = 0;
    // The division by Peso below turns the square back into the weight, so "sampl" plots the
    // weight itself: 7 becomes 49 and then 7. Done after the listing, which therefore shows the Y
    // that was read.
    if (r.Cantidad == "sampl")
        for (int i = 0; i <= UltimoListado(h); ++i) s[i].Y = s[i].Peso * s[i].Peso;
    for (int i = TSerie::Primero; i <= TSerie::Ultimo; ++i) {
        TPuntoSerie& p = s[i];
        if (p.Peso > 0) {
            p.X /= p.Peso;
            p.Y /= p.Peso;
        }
    }
    // A negative number of passes smooths as much as the positive one.
    const int pasadas = std::abs(r.Pasadas);
    if (r.Angular) {
        // Coloured before the passes, so the dots of an angular run show the weights as read, not
        // the smoothed ones.
        ColorearPorPeso(r, s);
        // A copy of the circle with one neighbour added at each end, so every mean of a pass uses
        // values from before that pass.
        std::vector<TPuntoSerie> fila(362);
        for (int p = 1; p <= pasadas; ++p) {
            for (int i = 0; i <= 360; ++i) fila[std::size_t(i)] = s[i];
            fila[0] = s[360];
            // Shifts X by a full turn so that means across the seam stay local: around bin 1, X
            // values 0, 1, 2 average to 1, where 360, 1, 2 would give 121.
            fila[0].X -= 360;
            fila[361] = s[1];
            fila[361].X += 360;
            for (int j = 1; j <= 360; ++j)
                Media3(fila[std::size_t(j - 1)], fila[std::size_t(j)], fila[std::size_t(j + 1)], s[j]);
            // Lists the first, second and last pass; the ones between are computed but not
            // written.
            if (p == 1 || p == 2 || p == pasadas) {
                f.EscribirLinea("");
                f.EscribirLinea("Vuelta nº "_cp + std::to_string(p));
                f.EscribirLinea("");
                ListarBins(f, s, h, false);
            }
        }
        st::CerrarOFallar(f, nombre);
        const double marcas[3] = {90, 180, 270};
        for (int k = 1; k <= 3; ++k) {
            // The marks live in bins -1 to -3, out of the way of the data in bins 0 to 360.
            TPuntoSerie& m = s[-k];
            m.X = float(marcas[k - 1]);
            m.CodigoAngulo = CodificarAngulo(marcas[k - 1]);
        }
        r.Marcas = (!r.Angulos.empty() && r.Angulos[0] == 'T') ? 0 : 3;
        r.BinsADibujar = 360;
        return;
    }
    const int n = h + 1;
    // The passes use the bins above h as scratch space. The copy ends at n + h = 2n - 1, at most
    // 4399 here, which stays inside the array; a longer series is left unsmoothed.
    if (n <= 2200) {
        for (int p = 1; p <= pasadas; ++p) {
            for (int i = 0; i <= h; ++i) s[n + i] = s[i];
            // The end bins 0 and h lack a neighbour and keep their values. Reading from the copy
            // keeps bins already averaged out of the next mean.
            for (int i = 1; i <= h - 1; ++i) Media3(s[n + i - 1], s[n + i], s[n + i + 1], s[i]);
        }
    }
    ColorearPorPeso(r, s);
    st::CerrarOFallar(f, nombre);
}

// Takes the vertical range from the visible bins, so it needs the means, Visible and BinsADibujar
// that SuavizarYListarBins leaves.
void RangoVerticalSerie(TRunSerie& r, const TSerie& s, TCKern& kern) {
    double lo = 1e34, hi = -1e34;
    for (int i = 1; i <= r.BinsADibujar; ++i) {
        if (!s[i].Visible) continue;
        lo = std::min(lo, double(s[i].Y));
        hi = std::max(hi, double(s[i].Y));
    }
    // The axis starts at 0 except for "incli", which starts at its lowest value; "energ" has a
    // fixed top of 4.5.
    r.YMinimo = r.Cantidad == "incli" ? lo : 0.0;
    r.YMaximo = r.Cantidad == "energ" ? 4.5 : hi;
    // With no visible bin hi is still -1e34; raising it to the minimum avoids an inverted axis.
    if (r.YMaximo < r.YMinimo) r.YMaximo = r.YMinimo;
    kern.EjeY.Minimo = r.YMinimo;
    kern.EjeY.Maximo = r.YMaximo;
    kern.EjeY.Fijo = true;
    // The floor keeps the range above zero when all values are equal.
    kern.EjeY.Rango = std::max(1e-7, r.YMaximo - r.YMinimo);
}

void PrepararTituloSerie(const TRunSerie& r, double lincolor, const std::string& ajuste9, const std::string& ajuste10,
                         TCKern& kern) {
    const std::string& q = r.Cantidad;
    // In capitals, because the tests for ".BZD" and a leading "OM" below compare capitals.
    const std::string mascara = MayusculasSinAcentos(r.Mascara);
    std::string rotulo = "Viento solar";
    if (q == "force") {
        rotulo = (mascara.find(".BZD") != std::string::npos || mascara.rfind("OM", 0) == 0
                      ? std::string("Campo magnético interplanetario"_cp)
                      : std::string("Campo magnético local"_cp)) +
                 TextoComponente;
    } else if (q == "wolff" || q == "waver") {
        rotulo = "Manchas solares";
    } else if (q == "oscil") {
        rotulo = "Campo magnético local"_cp;
    } else if (q == "magne") {
        rotulo = "Corriente de anillo";
    } else if (q == "storm") {
        rotulo = "Corriente de anillo (D-Abs)";
    }
    const TEstadoSerieGeofisica& e = EstadoSerie;
    // Shows the dates of the readings actually taken, or the requested dates when Ultimo lies
    // before Primero.
    std::string fechas = e.Ultimo >= e.Primero ? FechaATexto(e.Primero) + "  " + FechaATexto(e.Ultimo)
                                               : FechaATexto(r.Inicio) + "  " + FechaATexto(r.Fin);
    fechas = CortarTexto(fechas, 36);
    fechas = CortarTexto(fechas + "  " + Recortar(Fmt("%12.2f", e.Ultimo - e.Primero)), 36);
    const bool t = !r.Angulos.empty() && r.Angulos[0] == 'T';
    const bool arroba = !r.Angulos.empty() && r.Angulos[0] == '@';
    const std::string titulo = rotulo + " s=" + std::to_string(r.Pasadas) + "  " + fechas;
    const std::string subtitulo = q + "/" + r.Angulos + EtiquetaModo() + "  n=" +
                                  std::to_string(std::llround(r.Cuenta)) + (e.Retardo ? "  con tiempo de viaje" : "") + "  " +
                                  r.Mascara + (e.OrigenMovido ? std::string("  NO VÁLIDO"_cp) : std::string());
    TCKern* anterior = KernActual;
    // PrepararKern takes no kernel argument, so the global points at the caller's kernel during
    // the call and is put back afterwards.
    KernActual = &kern;
    PrepararKern(false, q != "sampl" && !arroba, r.Componente, true, r.Angular && !r.Componente,
                 t && !r.Componente, false, false, lincolor, titulo, subtitulo, t ? "nf" : "n");
    KernActual = anterior;
    kern.Suavizado = r.Pasadas;
    kern.Descripcion = fechas;
    kern.Nombre = r.Mascara;
    kern.Rotulo = CortarTexto(q, 5);
    if (r.Angular && !r.Componente) {
        // The text of the field wins; its default is 3 columns when UltimoFactor is above 1 and 5
        // otherwise.
        kern.ColumnasFourier = TextoAEntero(ajuste9, EstadoSerie.UltimoFactor > 1 ? 3 : 5);
        kern.FilasFourier = TextoAEntero(ajuste10, 10);
    }
}

// Titles stay empty for quantities and angles not named here.
TTitulosEjesSerie TitulosEjesRun(const TRunSerie& r) {
    TTitulosEjesSerie t;
    const bool tiempo = !r.Angulos.empty() && r.Angulos[0] == 'T';
    if (r.Angular && !r.Componente && !tiempo) {
        t.X = "ángulo "_cp + r.Angulos + " (grados)";
        // The dots' colours (ColorearPorPeso), unless "lincolor=" paints them all one colour.
        if (!BuscarParametro("lincolor="))
            t.X += "; color de cada punto: sus muestras, de violeta (pocas) a rojo y naranja (las más)"_cp;
    }
    const std::string& q = r.Cantidad;
    if (q == "wolff" || q == "waver") t.Y = "número de manchas"_cp;
    else if (q == "force" || q == "oscil") t.Y = "campo (nT)";
    else if (q == "magne" || q == "storm") t.Y = "corriente de anillo (nT)";
    return t;
}

void DibujarResultadoSerie(const TRunSerie& r, const TCKern& kern, TSerie& s, const TCajaSerie& caja) {
    // Without a canvas nothing is drawn, but the listings have already been written by then.
    if (!caja.Canvas) return;
    // The caller's kernel is const, so the drawing routines get a copy to work on.
    TCKern copia = kern;
    if (EstadoSerie.Modo2D && EstadoSerie.Malla1 && EstadoSerie.Malla2) {
        RotuloLinea1 = EstadoSerie.RotuloEstacion;
        RotuloLinea2a = EstadoSerie.RotuloFase;
        // The columns are the first angle, the rows the second ("le|ve"), the colours the quantity.
        const std::size_t barra = r.Angulos.find('|');
        TTitulosMalla titulos;
        titulos.X = "ángulo "_cp + r.Angulos.substr(0, barra) + " (grados)";
        titulos.Y = barra == std::string::npos ? std::string("ángulo (grados)"_cp)
                                               : "ángulo "_cp + r.Angulos.substr(barra + 1) + " (grados)";
        titulos.Valor = TitulosEjesRun(r).Y;
        DibujarMalla(copia, *EstadoSerie.Malla1, *EstadoSerie.Malla2, int(std::llround(r.Cuenta)), caja.X, caja.Y,
                     caja.Ancho, caja.Alto, *caja.Canvas, &titulos);
        return;
    }
    // A line under the plot says what the title's bare figures are, where the box has room for it.
    Lienzo& l = *caja.Canvas;
    // The box is measured in the font of the key line; the canvas font is then restored for
    // DibujarSerie and once more at the end.
    const TFuente fuente = l.Font;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    const std::string clave = ClaveTitulosSerie();
    const int renglon = l.TextHeight("M") + 2;
    // With a line height of 14 the box must be higher than 112. A box of 300 then leaves 286 for
    // the plot and puts the key at 288 below its top.
    const bool cabe = l.TextWidth(clave) <= caja.Ancho && caja.Alto > 8 * renglon;
    const int alto = cabe ? caja.Alto - renglon : caja.Alto;
    l.Font = fuente;
    DibujarSerie(copia, s, int(std::llround(r.Cuenta)), r.BinsADibujar, r.Marcas, 0, caja.X, caja.Y, caja.Ancho, alto,
                 l, TitulosEjesRun(r));
    if (!cabe) return;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(caja.X, caja.Y + alto + 2, clave);
    l.Font = fuente;
}

std::string ClaveTitulosSerie() {
    return "arriba: s=, pasadas de suavizado; primer y último día de las lecturas y días entre ellos; "
           "n=, lecturas tomadas"_cp;
}

void AnalizarSerieContraAngulo(TEfemerides& carta, const std::string& mascaraTexto, const std::string& angulos,
                               const std::string& cantidad, const std::string& fechaInicio,
                               const std::string& horaInicio, const std::string& fechaFin, const std::string& horaFin,
                               const std::string& opciones, const std::string& ajuste9, const std::string& ajuste10,
                               const TCajaSerie& caja) {
    auto serie = std::make_unique<TSerie>();
    TCKern kern;
    IniciarKern(kern);
    LimpiarSerie(*serie);
    kern.Superposicion = CortarTexto(angulos, 24);

    TRunSerie r;
    r.Mascara = MayusculasSinAcentos(mascaraTexto);
    r.Angulos = angulos;
    r.Cantidad = cantidad;
    // Angular bins close into a circle when smoothed; times ('T'), '@' and "/speed" quantities are
    // treated as an open row.
    r.Angular = cantidad.find("/speed") == std::string::npos && (angulos.empty() || (angulos[0] != 'T' && angulos[0] != '@'));
    const char letra = LetraComponente();
    r.Componente = (letra == 'X' || letra == 'Y' || letra == 'Z') && cantidad == "force";

    auto fecha = [&](const std::string& f, const std::string& h, double defecto) {
        // A date starting with 'c' is a cycle condition, evaluated on the chart with the angles
        // appended to it.
        if (!f.empty() && f[0] == 'c') return EvaluarCondicionCiclo(f + angulos, h, OpcionesCarta, carta);
        return TextosAFechaSimple(f, h, "0:00", defecto);
    };
    r.Inicio = fecha(fechaInicio, horaInicio, -54788);
    r.Fin = fecha(fechaFin, horaFin, 54788);

    // Returns field n, counted from 1, of the options separated by bars. "2||5" gives "2", the
    // default and "5": a blank field counts as a missing one.
    auto campo = [&opciones](int n, const char* defecto) {
        std::size_t desde = 0;
        for (int i = 1; i < n; ++i) {
            desde = opciones.find('|', desde);
            if (desde == std::string::npos) return std::string(defecto);
            ++desde;
        }
        const std::size_t hasta = opciones.find('|', desde);
        std::string t = Recortar(opciones.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde));
        return t.empty() ? std::string(defecto) : t;
    };
    r.Pasadas = TextoAEntero(campo(1, "0"), 0);
    bool ok;
    const int grado = TextoAEntero(campo(2, "3"), 3, ok);
    // This degree is a global, so text that does not convert leaves the one of an earlier run in
    // force; a blank field sets 3.
    if (ok) GradoAjusteSerie = grado;
    const int submuestras = std::max(1, TextoAEntero(campo(3, "3"), 3));
    // Overrides the passes from the options, so sample counts are shown unsmoothed.
    if (cantidad == "sampl") r.Pasadas = 0;

    ReiniciarEstadoSerie(r.Inicio);
    std::unique_ptr<TMalla> malla1, malla2;
    malla1 = std::make_unique<TMalla>();
    malla2 = std::make_unique<TMalla>();
    LimpiarMalla(*malla1, *malla2);
    // EstadoSerie merely borrows the grids, which belong to this function and must outlive the
    // drawing at the end.
    EstadoSerie.Malla1 = malla1.get();
    EstadoSerie.Malla2 = malla2.get();
    // Clears the borrowed pointers on every way out, exceptions included. Declared after the
    // grids, it is destroyed before them, so EstadoSerie never points at freed memory.
    struct Soltar {
        ~Soltar() { EstadoSerie.Malla1 = EstadoSerie.Malla2 = nullptr; }
    } soltar;
    r.BinMaximo = 360.0;
    r.Cuenta = 0;

    EscritorTexto zil(st::RutaTrabajo("zil.zil"));
    // Keeps just the last component of the mask; folders typed in it are dropped and the search
    // stays in the data folder.
    const std::string patron = fs::path(RutaDe1252(r.Mascara)).filename().string();
    int n = 0;
    for (const std::string& nombre : ListarArchivos(st::CarpetaDeDatos(), patron)) {
        ++n;
        // The same series, count and highest bin go into each call, so the files add up in one set
        // of bins.
        LeerSerieGeofisica(carta, n, (st::CarpetaDeDatos() / RutaDe1252(nombre)).string(), angulos, cantidad, r.Inicio,
                           r.Fin, submuestras, *serie, r.Cuenta, r.BinMaximo);
        std::string nom = nombre;
        // Pads or cuts the name to 24 characters so that the figures line up.
        nom.resize(24, ' ');
        zil.EscribirLinea(nom + Fmt("%8.0f%6lld%6lld", r.Cuenta, EstadoSerie.RechazosVelocidad,
                                    EstadoSerie.RechazosOtros));
    }
    st::CerrarOFallar(zil, "zil.zil");

    const double lincolor = LeerParametroReal("lincolor=", 300);
    // Must come first: the range below is taken from the means and the bin count this call sets.
    SuavizarYListarBins(r, *serie);
    PrepararTituloSerie(r, lincolor, ajuste9, ajuste10, kern);
    RangoVerticalSerie(r, *serie, kern);
    // Has to follow SuavizarYListarBins, which would overwrite the colours. The code is half the
    // angle: 300 gives 150.
    if (BuscarParametro("lincolor="))
        for (int i = 0; i <= r.BinsADibujar; ++i) (*serie)[i].CodigoAngulo = std::uint8_t(std::clamp(std::lround(lincolor / 2), 0L, 255L));
    DibujarResultadoSerie(r, kern, *serie, caja);
}

// Merges b into a: where both have weight, a gets the mean of b as X and its own mean as Y.
// Returns the number of bins from the first to the last common one; gaps between them count but
// stay invisible.
int CompararBins(TSerie& a, TSerie& b, double binMaximo) {
    // The clamp comes before the conversion to int, so a huge binMaximo cannot overflow it.
    const int c = std::min(int(std::trunc(std::clamp(binMaximo, 0.0, 1e6))) + 1, TSerie::Ultimo);
    int primero = -1, ultimo = 0;
    for (int i = 0; i <= c; ++i) {
        TPuntoSerie& pa = a[i];
        TPuntoSerie& pb = b[i];
        pb.Visible = pb.Peso > 0;
        const bool ambos = pa.Peso > 0 && pb.Peso > 0;
        pa.Visible = ambos;
        if (ambos) {
            // Compares the weights after dividing that of a by 18.33. Weights 183.3 and 5 give d =
            // 5 and the angle 315; equal scaled weights give 265.
            double d = pa.Peso / 18.33 - pb.Peso;
            d = std::clamp(d, -15.0, 15.0);
            pa.CodigoAngulo = CodificarAngulo(Normalizar360(d * 10 + 265));
            pa.Y = pa.Y / pa.Peso;
            pa.X = pb.Y / pb.Peso;
            // Set last, since the difference and the mean above still need the old weight.
            pa.Peso = 1;
            ultimo = i;
            if (primero < 0) primero = i;
        } else {
            pa.CodigoAngulo = CodificarAngulo(60);
            pa.X = pa.Y = pa.Peso = 0;
        }
    }
    // Without a common bin the result is 1, and bin 1 is an invisible one.
    if (primero < 0) primero = 0;
    // The first bin with both sets becomes bin 1.
    const int desplazamiento = primero - 1;
    if (desplazamiento > 0)
        for (int i = 1; i + desplazamiento <= TSerie::Ultimo; ++i) a[i] = a[i + desplazamiento];
    else if (desplazamiento < 0)
        for (int i = TSerie::Ultimo; i >= 1; --i) a[i] = a[i - 1];
    return ultimo + 1 - primero;
}

// Reads the files of the mask first and keeps them as b, then reads the single file into the
// emptied a, so the file ends up on the Y axis and the mask on X.
void CompararVientoSolar(TEfemerides& carta, const std::string& mascaraTexto, const std::string& archivo,
                         const std::string& angulos, double inicio, double fin, const std::string& cantidad,
                         const TCajaSerie& caja) {
    EstadoSerie.Retardo = false;
    EstadoSerie.OrigenFijado = EstadoSerie.OrigenMovido = false;
    auto a = std::make_unique<TSerie>();
    auto b = std::make_unique<TSerie>();
    TCKern kern;
    const std::string mascara = MayusculasSinAcentos(mascaraTexto);
    double cuentaA = 0, maxA = 0, cuentaB = 0, maxB = 0;

    IniciarKern(kern);
    LimpiarSerie(*a);
    ReiniciarEstadoSerie(inicio - 10);
    const std::string patron = fs::path(RutaDe1252(mascara)).filename().string();
    int n = 0;
    for (const std::string& nombre : ListarArchivos(st::CarpetaDeDatos(), patron))
        LeerSerieGeofisica(carta, ++n, (st::CarpetaDeDatos() / RutaDe1252(nombre)).string(), angulos, cantidad, inicio,
                           fin, 1, *a, cuentaB, maxB);
    *b = *a;

    IniciarKern(kern);
    LimpiarSerie(*a);
    // The reader's global state starts afresh for the second set, so nothing carries over from the
    // first.
    ReiniciarEstadoSerie(inicio - 10);
    const std::string solo = NombreSeguro(archivo);
    LeerSerieGeofisica(carta, 1, (st::CarpetaDeDatos() / RutaDe1252(solo)).string(), angulos, cantidad, inicio, fin, 1,
                       *a, cuentaA, maxA);

    // The larger of the two highest bins covers both sets; a bin present in just one of them is
    // hidden.
    const int ultimo = CompararBins(*a, *b, std::max(maxA, maxB));

    TCKern* anterior = KernActual;
    KernActual = &kern;
    // The "n=" of this title counts bins, not readings.
    PrepararKern(false, false, false, false, false, false, false, false, 300.0,
                 "Comparacion " + mascara + "/" + solo, cantidad + " n=" + std::to_string(ultimo), "n");
    KernActual = anterior;
    // Set after PrepararKern, so these values are the ones that reach the drawing: both axes get
    // origin 0 and scale 1.
    kern.EjeX.Calculado = kern.EjeY.Calculado = true;
    kern.EjeX.OrigenAjuste = kern.EjeY.OrigenAjuste = 0.0;
    kern.EjeX.EscalaAjuste = kern.EjeY.EscalaAjuste = 1.0;
    if (caja.Canvas)
        DibujarSerie(kern, *a, ultimo, ultimo, 0, 0, caja.X, caja.Y, caja.Ancho, caja.Alto, *caja.Canvas);
}
