/*
 * Turns the rounded global harmonic into one of several cycle plots and draws it in a box.
 * DibujarCiclos picks the route: the cell grid and the note table draw straight on the canvas,
 * while the other modes go through PrepararCiclo, which fills a TCiclo that is then handed to
 * DibujarSerie and titled. The builders step the chart through time with FijarFecha, so whatever
 * they need of its original moment is read before the first step. Searches and position readings
 * also depend on shared globals (coordinate mode, harmonic, trace pointer), which small guard
 * objects change for a scope and reset in their destructors.
 */
#include "sky/graficosciclos.h"

#include "foundations/limites.h"
#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <memory>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "astronomy/codigospunto.h"
#include "astronomy/informevsop.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/formato.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/graficoserie.h"

namespace {

constexpr double kGrado = 3.14159265358979323846 / 180.0;

// Keeps at most the first 120 bytes of a title; a shorter or empty one passes through unchanged.
std::string Titulo(const std::string& t) { return t.substr(0, 120); }

// The coordinate mode of the shared options is horizontal while the guard
// lives, and back to what it was on every way out.
class EnHorizontal {
public:
    // The initialiser list runs before the body, so the old mode is saved before it is
    // overwritten.
    EnHorizontal() : modo_(OpcionesCarta.Modo) { OpcionesCarta.Modo = ModoHorizontal; }
    ~EnHorizontal() { OpcionesCarta.Modo = modo_; }
    // Not copyable: a second object would write the saved mode back at its own, different moment.
    EnHorizontal(const EnHorizontal&) = delete;
    EnHorizontal& operator=(const EnHorizontal&) = delete;

private:
    std::uint8_t modo_;
};

// "traza.zil" is open as the evaluator's trace while the guard lives. It is
// closed and the trace emptied on every way out: a trace left open would take
// a line from every later position evaluation.
class TrazaAbierta {
public:
    // The guard owns the writer and the evaluator gets only a raw pointer to it, so the pointer
    // must not outlive the guard.
    TrazaAbierta() {
        archivo_ = std::make_unique<EscritorTexto>(CarpetaTrabajo() / "traza.zil");
        TrazaPosiciones = archivo_.get();
    }
    // The shared pointer is emptied here, before the member's own destruction frees the writer, so
    // it never points at a freed object. It is set to null and not to an earlier value, so these
    // guards are not made for nesting.
    ~TrazaAbierta() {
        archivo_->Cerrar();
        TrazaPosiciones = nullptr;
    }
    TrazaAbierta(const TrazaAbierta&) = delete;
    TrazaAbierta& operator=(const TrazaAbierta&) = delete;
    EscritorTexto& Archivo() { return *archivo_; }

private:
    std::unique_ptr<EscritorTexto> archivo_;
};

// The searches of the revolutions compare the pair at harmonic 1: the
// request names a plain return, whatever harmonic chose the mode.
class ArmonicoUno {
public:
    ArmonicoUno() : h_(ArmonicoActual) { ArmonicoActual = 1.0; }
    ~ArmonicoUno() { ArmonicoActual = h_; }
    ArmonicoUno(const ArmonicoUno&) = delete;
    ArmonicoUno& operator=(const ArmonicoUno&) = delete;

private:
    double h_;
};

// One sample of a polar sky map: zenith at the centre, azimuth as angle.
void PuntoPolar(TCarta& carta, const std::string& codigo, double t, double tono, int numero, TCiclo& c,
                EscritorTexto& traza) {
    // The chart has to stand at t before the position is read from it. The distance from the
    // centre is 90 - B: an altitude of 90 falls on the origin, the horizon on a circle of radius
    // 90, and a body 20 degrees below the horizon at radius 110, so the part of the path below the
    // horizon is plotted too. N becomes the index of the latest sample, not a count, which relies
    // on callers numbering their samples upwards.
    carta.FijarFecha(t);
    double B = 0, distancia = 0;
    const double L = PosicionDeTexto(carta, codigo, B, distancia);
    const double r = 90.0 - B;
    TPuntoSerie& p = c.Serie[numero];
    p.X = static_cast<float>(r * std::cos(L * kGrado));
    p.Y = static_cast<float>(r * std::sin(L * kGrado));
    p.Peso = 1;
    p.CodigoAngulo = CodificarAngulo(tono);
    traza.EscribirLinea(Fmt("%5d %14.6f %9.3f %9.3f", numero, t, L, B));
    c.N = numero;
}

const char* const NotasEs[12] = {"DO", "DO#", "RE", "RE#", "MI", "FA", "FA#", "SOL", "SOL#", "LA", "LA#", "SI"};
const char* const NotasEn[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

// Builders change only the settings that differ from these defaults. A mode that builds nothing
// leaves N at 0 and the title empty, and DibujarCiclos relies on the empty title to skip the title
// line.
TCiclo::TCiclo() {
    IniciarKern(Kern);
    LimpiarSerie(Serie);
}

// The order is tied to the mode numbers: PrepararCiclo takes entry modo - 11 as the name and
// passes modo - 10 as the index, so mode 13 gives EARTH with index 3. Reordering the list would
// pair names with the wrong indices.
const std::array<const char*, 10> CuerposVsopCiclos = {"MERCURY", "VENUS",   "EARTH",   "MARS", "JUPITER",
                                                       "SATURN",  "URANUS", "NEPTUNE", "SUN",  "EMB"};

TInformeVsop InformeVsopCiclos = [](const std::string& nombre, int indice, TOpcionesCarta& opciones, double umbral,
                                    double paso, double pasos, TEfemerides& carta) {
    CompararVsopTruncado(nombre, indice, opciones, umbral, paso, pasos, carta);
};

// Only the year survives the decoding; month, day and time are discarded.
double BaseCiclo(const TCarta& carta) {
    std::int32_t a, m, d, hh, mm, ss;
    NumeroDiaAFecha(carta.Dia, a, m, d, hh, mm, ss);
    return FechaANumeroDia(a, 1, 1, 0, 0, 0);
}

void CicloAcimutOrto(TCarta& carta, double base, TCiclo& c) {
    c.Kern.EjeY.Temporal = true;
    // X: where the Sun rises, in degrees north (+) or south (-) of due east.
    c.Titulo = Titulo(Fmt("Orto del Sol: grados al norte (+) o sur (-) del este. Latitud %6.2f", carta.Latitud));
    c.Ejes = {"acimut del orto: grados al norte (+) o al sur (-) del este", "fecha del orto"};
    c.N = 0;
    for (int i = 0; i <= 406; ++i) {
        // Each sample starts from its own calendar day, not from the sunrise before it, so errors
        // do not build up along the series.
        double t = base + i - 30;
        bool bien = true;
        // The second pass repeats the search from the moment the first one found. A failure in
        // either pass ends the inner loop and then the whole series, and the failed moment is not
        // stored.
        for (int vez = 0; vez < 2 && bien; ++vez) {
            carta.FijarFecha(t);
            t = BuscarEvento("angular", "e", OpcionesCarta, carta, &bien);
        }
        if (!bien) break;
        carta.FijarFecha(t);
        double acimut;
        {
            // The inner block keeps horizontal mode to this single reading; without it the next
            // sunrise search would run with the changed mode as well.
            EnHorizontal horizontal;
            acimut = ValorDePuntoDe(carta, "e");
        }
        TPuntoSerie& p = c.Serie[i];
        // The horizontal longitude puts due east at 180: folding about it
        // keeps the year's swing of the sunrise one band around 0 instead of
        // splitting it across the edges of the plot.
        p.X = static_cast<float>(-DiferenciaAngular180(acimut - 180.0));
        p.Y = static_cast<float>(t);
        p.Peso = 1;
        // N is the last index that holds a sunrise: 406 after a full run, and still 0 if the first
        // search fails.
        c.N = i;
    }
}

void CicloRevoluciones(TCarta& carta, double base, char p, char q, int dias, double desfase,
                       const std::string& nombre, TCiclo& c) {
    c.Kern.UnirPuntos = true;
    c.Kern.EjeY.Temporal = true;
    c.Titulo = Titulo("Revolución "_cp + nombre + " (" + std::to_string(dias) + " días + X horas)"_cp);
    c.Ejes = {"X: horas sobre "_cp + std::to_string(dias) + " días"_cp, "fecha de comienzo"};
    c.N = 0;
    ArmonicoUno armonico;
    double t = base;
    // The pass with i = -1 only moves from the base date, which is no return itself, to the first
    // real return. From i = 0 on, both ends of every interval are returns, so its length is a
    // whole revolution.
    for (int i = -1; i <= 406; ++i) {
        // The search starts desfase days after the last return. That offset must be large enough
        // to leave the return just found behind and smaller than the shortest interval, or returns
        // would be repeated or skipped: 20 days for months of 27 to 29 days, 190 for the year.
        const std::string consulta =
            (std::string("t:") + p + "/t:" + q + "->" + Fmt("%16.4f", t + desfase)).substr(0, 36);
        carta.FijarFecha(t);
        const double t0 = t;
        bool convergio = false;
        t = BuscarEvento("siguiente", consulta, OpcionesCarta, carta, &convergio);
        // A return that was not found ends the series: its last trial date
        // is no return.
        if (!convergio) break;
        if (i >= 0) {
            TPuntoSerie& x = c.Serie[i];
            // Hours beyond the whole days: an interval of 29.5 days with dias = 29 gives 0.5 * 24
            // = 12. The point is dated by t0, the start of the interval, which was saved before
            // the search overwrote t.
            x.X = static_cast<float>((t - t0 - dias) * 24.0);
            x.Y = static_cast<float>(t0);
            x.Peso = 1;
            c.N = i;
        }
    }
}

// The polar sky map's axes: zenith at the origin, the distance from it in degrees, north up and west to
// the right (the sky seen from below).
const TTitulosEjesSerie EjesCieloLocal = {"hacia el oeste (+) o el este (-): grados desde el cenit",
                                          "hacia el norte (+) o el sur (-): grados desde el cenit"};

void CicloLocalSolLuna(TCarta& carta, TCiclo& c) {
    c.Kern.Modos = "nx";
    c.Titulo = Titulo(Fmt("Ciclo local, latitud %.2f: ", carta.Latitud) +
                      "el Sol (de naranja a verde) y la Luna (de cian a magenta) cada 0.01 día durante 15 días"_cp);
    c.Ejes = EjesCieloLocal;
    c.N = 0;
    // Read before PuntoPolar starts moving the chart, because every sample is counted from this
    // moment.
    const double inicio = carta.Dia;
    EnHorizontal horizontal;
    TrazaAbierta traza;
    traza.Archivo().EscribirLinea(Fmt("Ciclo Local. Latitud %7.2f", carta.Latitud));  // the trace's heading as read before
    // The number runs on across both bodies: the Sun takes 0 to 1500, the Moon 1501 to 3001.
    // Restarting it would overwrite the Sun's path.
    int numero = 0;
    for (const char* cuerpo : {"e", "l"}) {
        for (int j = 0; j <= 1500; ++j) {
            const double d = j / 100.0;
            // Over the 15 days the Sun's hue goes from 30 to 90 and the Moon's from 180 to 330, so
            // the ranges do not overlap and the colour tells both body and time.
            const double tono = cuerpo[0] == 'e' ? 4 * d + 30 : 10 * d + 180;
            PuntoPolar(carta, cuerpo, inicio + d, tono, numero++, c, traza.Archivo());
        }
    }
}

void CicloLocalSignos(TCarta& carta, TCiclo& c) {
    c.Kern.Modos = "nx";
    c.Titulo = Titulo(Fmt("Ciclo local, latitud %.2f: ", carta.Latitud) +
                      "doce puntos de la eclíptica, uno cada 30 grados, durante un día, cada uno en su color"_cp);
    c.Ejes = EjesCieloLocal;
    c.N = 0;
    const double inicio = carta.Dia;
    EnHorizontal horizontal;
    TrazaAbierta traza;
    traza.Archivo().EscribirLinea(Fmt("Ciclo Local. Latitud %7.2f", carta.Latitud));  // the trace's heading as read before
    int numero = 0;
    for (int k = 1; k <= 12; ++k) {
        // From the first point of Aries, (k - 2) twelfths of the circle.
        std::string codigo = "%G";
        // For k = 1 this appends a zero byte. std::string keeps it and its length, but passing the
        // code through a C string would cut it there.
        codigo += static_cast<char>(k - 1);
        codigo += static_cast<char>(12);
        // Steps of 1/180 day are 8 minutes. Both ends of the day are included, giving 181 samples
        // for each point and 2172 in all.
        for (int j = 0; j <= 180; ++j)
            PuntoPolar(carta, codigo, inicio + j / 180.0, 30.0 * (k - 1), numero++, c, traza.Archivo());
    }
}

TRejillaVida GeneracionesVida(double dia, long long generaciones) {
    // The seed is the day number in hundredths, so 2451545.75 gives 245154575, and moments within
    // the same hundredth of a day share one grid. The unsigned casts make a negative or oversized
    // value wrap in a defined way.
    const long long semilla = 100 * Trunc(dia) + Trunc(100 * (dia - std::trunc(dia)));
    FijarSemilla(static_cast<std::uint32_t>(static_cast<unsigned long long>(semilla)));
    TRejillaVida vida{}, trabajo{};
    for (auto& fila : vida)
        for (auto& celda : fila) celda = static_cast<unsigned char>(Trunc(2 * Random()));
    // Wraps an index round the torus: -1 becomes 71 and 72 becomes 0. Adding 72 is needed because
    // % keeps the sign of a negative operand.
    auto en = [](int i) { return (i % 72 + 72) % 72; };
    for (long long g = 0; g < generaciones; ++g) {
        // Neighbours are read from this copy while vida is rewritten, so all cells of a generation
        // see the same previous state.
        trabajo = vida;
        for (int i = 0; i < 72; ++i) {
            for (int j = 0; j < 72; ++j) {
                const int cruz = trabajo[en(i - 1)][j] + trabajo[en(i + 1)][j] + trabajo[i][en(j - 1)] +
                                 trabajo[i][en(j + 1)];
                const int diagonal = trabajo[en(i - 1)][en(j - 1)] + trabajo[en(i - 1)][en(j + 1)] +
                                     trabajo[en(i + 1)][en(j - 1)] + trabajo[en(i + 1)][en(j + 1)];
                // Side neighbours weigh three and corner ones one, so S runs from 0 to 16. A live
                // cell may die below 9 and a dead one may be born above 7; at S = 8, for example
                // two sides and two corners, either can change.
                const int S = 3 * cruz + diagonal;
                // Drawn for every cell, even where S then rules out a change. Moving the draw
                // inside the conditions would shift the random sequence and give another grid for
                // the same date.
                const bool cambia = Random() > 0.5;
                if (vida[i][j] == 1) {
                    if (cambia && S < 9) vida[i][j] = 0;
                } else if (cambia && S > 7) {
                    vida[i][j] = 1;
                }
            }
        }
    }
    return vida;
}

void CicloVida(Lienzo& lienzo, double dia, int x, int y, int ancho, int alto) {
    // A sub-harmonic of 1 shows the initial random grid, with no generation run. The limit is
    // tested before any computing or drawing, and the message adds the 1 back so that it speaks in
    // the units of the setting.
    const long long generaciones = Round(Subarmonico) - 1;
    if (generaciones > LimiteGeneracionesVida)
        throw ErrorLimite(MensajeLimite("ciclos (modo 9)", "ondaarm=", double(generaciones + 1),
                                               double(LimiteGeneracionesVida + 1)));
    const TRejillaVida vida = GeneracionesVida(dia, generaciones);
    lienzo.Pen.Color = RGB(255, 255, 255);
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    // Square cells take the smaller fit: a box of 300 x 200 gives min(4, 2) = 2, a grid of 144
    // pixels. The floor of 1 keeps cells visible in a tiny box.
    const int a = std::max(1, std::min(ancho / 72, alto / 72));
    const TColor vivo = ColorDeDispositivo(RGB(0, 128, 0)), muerto = ColorDeDispositivo(RGB(255, 0, 0));
    for (int i = 0; i < 72; ++i) {
        for (int j = 0; j < 72; ++j) {
            lienzo.Brush.Color = vida[i][j] ? vivo : muerto;
            // Row 0 is the bottom row of the box, not a row below it.
            lienzo.Rectangle(x + a * i, y + alto - a * (j + 1), x + a * i + a, y + alto - a * j);
        }
    }
    // What the grid is, over it where the box leaves a row there, and the key
    // of its two colours at its right (or on that row when the right is narrow).
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(9)));
    lienzo.Font.Color = ColorDeDispositivo(0);
    lienzo.Font.Negrita = lienzo.Font.Cursiva = lienzo.Font.Subrayado = false;
    lienzo.Font.Escapamiento = 0;
    lienzo.Fondo = ModoFondo::Transparente;
    const int th = lienzo.TextHeight("M"), arribaRejilla = y + alto - 72 * a;
    const std::string titulo = "Autómata de celdas: "_cp + std::to_string(std::max<long long>(0, generaciones)) +
                               " generaciones desde un reparto al azar (72 x 72, en toro)";
    if (arribaRejilla - th >= y) lienzo.TextOut(x, arribaRejilla - th - 1, titulo);
    const int xClave = x + 72 * a + th;
    const bool derecha = xClave + lienzo.TextWidth("celda muerta") + 2 * th <= x + ancho;
    // Without space at the right, the key needs a second row above the title; if that would rise
    // over the top of the box, the key is left out.
    if (!derecha && arribaRejilla - 2 * th < y) return;
    int xk = derecha ? xClave : x, yk = derecha ? arribaRejilla : arribaRejilla - 2 * th - 1;
    for (const auto& [color, texto] : {std::pair{vivo, "celda viva"}, std::pair{muerto, "celda muerta"}}) {
        lienzo.Brush.Color = color;
        lienzo.FillRect({xk, yk + th / 4, xk + th, yk + th / 4 + th * 2 / 3});
        lienzo.TextOut(xk + th + th / 3, yk, texto);
        // At the right the entries stack downwards; above the grid they follow each other along
        // the row.
        if (derecha)
            yk += th + th / 3;
        else
            xk += th + th / 3 + lienzo.TextWidth(std::string(texto) + "  ");
    }
}

// Takes n from 1 up, since the logarithm needs a positive number. For n = 3, s is 19.020, which
// rounds to 19; 19 % 12 = 7 gives k = 8, SOL or G. Octaves drop out in the remainder.
std::string LineaArmonicoNota(int n) {
    const double s = 12.0 * std::log(static_cast<double>(n)) / std::log(2.0);
    const int k = static_cast<int>(((Round(s) % 12) + 12) % 12) + 1;
    std::string es = NotasEs[k - 1];
    // Pads to the longest Spanish name, four characters, so the English column lines up.
    es.resize(std::max<std::size_t>(4, es.size()), ' ');
    return Fmt("%3d %8.3f %3d", n, s, k) + "  " + es + "  " + NotasEn[k - 1];
}

void TablaArmonicosNotas(Lienzo& lienzo, int x, int y, int ancho, int alto) {
    lienzo.Font.Nombre = "Courier New";
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10)));
    lienzo.Font.Color = RGB(0, 0, 0);
    lienzo.Font.Negrita = lienzo.Font.Cursiva = lienzo.Font.Subrayado = false;
    lienzo.Font.Escapamiento = 0;
    // At least 1, because the loop below ends only when a line passes the bottom of the box; a
    // step of 0 would never get there.
    const int paso = std::max(1, lienzo.TextHeight("M"));
    // The column headings on the free first line; what the columns are at the
    // table's right when the box is wide enough.
    lienzo.TextOut(x, y, "  n semitonos   k  nota (es, en)");
    int ultima = 0;
    for (int n = 1;; ++n) {
        const int linea = y + n * paso;
        if (linea + paso > y + alto) break;  // only whole lines inside the box
        lienzo.TextOut(x, linea, LineaArmonicoNota(n));
        ultima = n;
    }
    // Measured on the first line, whose English name has one letter; the three extra spaces leave
    // room for two-character names such as C#.
    const int xNotas = x + lienzo.TextWidth(LineaArmonicoNota(1) + "   ");
    const char* const notas[] = {"Armónicos y notas:"_cp, "n: armónico de la fundamental"_cp,
                                 "semitonos: 12 log2 n sobre ella", "k: la nota más cercana (1 = DO)"_cp};
    int mayor = 0;
    for (const char* t : notas) mayor = std::max(mayor, lienzo.TextWidth(t));
    // The four notes sit beside rows 1 to 4, so they appear only when that many rows were drawn
    // and the widest note fits.
    if (ultima >= 4 && xNotas + mayor <= x + ancho)
        for (int k = 0; k < 4; ++k) lienzo.TextOut(xNotas, y + (k + 1) * paso, notas[k]);
}

void PrepararCiclo(TCarta& carta, int modo, TCiclo& c) {
    // Taken before any builder runs, since they move the chart to other dates.
    const double base = BaseCiclo(carta);
    switch (modo) {
    case 1: CicloAcimutOrto(carta, base, c); break;
    case 2: CicloRevoluciones(carta, base, 'l', 'e', 29, 20, "sinódica de la Luna"_cp, c); break;
    case 3: CicloRevoluciones(carta, base, 'l', 'G', 27, 20, "trópica de la Luna"_cp, c); break;
    case 4: CicloRevoluciones(carta, base, 'l', 'y', 27, 20, "anomalística de la Luna"_cp, c); break;
    case 5: CicloRevoluciones(carta, base, 'l', 'N', 27, 20, "dracónica de la Luna"_cp, c); break;
    // The day count is the whole part of the period, so X shows the remainder: a year of 365.2422
    // days plots near 5.8 hours.
    case 6: CicloRevoluciones(carta, base, 'e', 'G', 365, 190, "trópica del Sol"_cp, c); break;
    case 7: CicloLocalSolLuna(carta, c); break;
    case 8: CicloLocalSignos(carta, c); break;
    default:
        if (modo >= 11 && modo <= 20) {
            c.N = 0;
            const std::string nombre = CuerposVsopCiclos[modo - 11];
            bool ok = false;
            // The step count comes from a text setting; text that does not parse as a number
            // counts as 1.
            double pasos = TextoAReal(EscalaOndas, 1.0, ok);
            if (!ok) pasos = 1.0;
            c.Titulo = "VSOP " + nombre;
            // Calling an empty std::function throws, so clearing the hook simply turns the report
            // off.
            if (InformeVsopCiclos)
                InformeVsopCiclos(nombre, modo - 10, OpcionesCarta, EdadDirecciones, Subarmonico, pasos, carta);
        }
        break;
    }
}

void DibujarCiclos(TDispositivo& dispositivo, const TRegistroNatal& registro, TCarta& carta, int x, int y,
                   int ancho, int alto) {
    (void)registro;
    if (!dispositivo.Lienzo) return;
    Lienzo& L = *dispositivo.Lienzo;
    const double H = ArmonicoActual;
    // Clamped before narrowing to int, so a huge harmonic cannot overflow into a valid mode; both
    // limits, -1 and 1000, select no plot.
    const int modo = static_cast<int>(std::clamp<long long>(Round(H), -1, 1000));
    auto c = std::make_unique<TCiclo>();
    if (modo == 9)
        CicloVida(L, carta.Dia, x, y, ancho, alto);
    else if (modo == 10)
        TablaArmonicosNotas(L, x, y, ancho, alto);
    else
        PrepararCiclo(carta, modo, *c);
    if (!(H >= 9.0 && H <= 10.0)) DibujarSerie(c->Kern, c->Serie, c->N, c->N, 0, 0, x, y, ancho, alto, L, c->Ejes);
    // Drawn after the plot and on an opaque background, so that the curves do not run through the
    // letters.
    if (!c->Titulo.empty()) {
        L.Font.Nombre = "Arial";
        L.Font.FijarSize(static_cast<int>(EscalarAPixeles(10)));
        L.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
        L.Font.Negrita = L.Font.Cursiva = L.Font.Subrayado = false;
        L.Font.Escapamiento = 0;
        L.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
        L.Brush.Estilo = EstiloBrocha::Solida;
        L.Fondo = ModoFondo::Opaco;
        L.TextOut(x + 3 * L.TextWidth("M"), y, c->Titulo);
    }
}
