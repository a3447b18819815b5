/*
 * Interprets a small line-by-line drawing language on a device canvas. InterpretarDibujo prepares
 * a TEstadoDibujo for one cell, gives three built-in names to their own drawers, and otherwise
 * feeds a file of the working folder to EjecutarLineaDibujo, which picks the command by its first
 * letters. The commands share that state (current point, heading, twelve registers, pen value,
 * typeface and pixel box), so the order of the lines matters. User coordinates reach the canvas
 * through PixelDeUsuario, which maps the user window onto the box with y upwards.
 */
#include "experiments/dibujo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/trazos.h"
#include "experiments/figurasdibujo.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

namespace {

constexpr std::size_t LargoLinea = 255;
constexpr std::size_t LargoCampoCirculo = 36;
// Pixel coordinates are kept well inside the canvas's integer range, so a
// drawing file with absurd numbers cannot overflow them.
constexpr double LimitePixel = 1.0e6;

int APixel(double v) {
    // Clamping would let a NaN through, and converting one to int is undefined, so values that are
    // not finite become 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -LimitePixel, LimitePixel)));
}

// Null when there is no device or no canvas. Callers test it, and paths and polylines still move
// the current point without one.
Lienzo* LienzoDe(const TEstadoDibujo& e) { return e.Dispositivo ? e.Dispositivo->Lienzo : nullptr; }

std::string SinBlancosNiPuntoYComa(std::string_view t) {
    std::string s;
    for (char c : t)
        if (c != ';' && c != ' ' && c != '\t') s += c;
    return s;
}

bool EsNumero(std::string_view t, double& v) {
    bool ok = false;
    // The value is overwritten even when the text is no number, so a caller with its own default
    // must set it again after a failure.
    v = TextoAReal(Recortar(t), 0.0, ok);
    return ok && std::isfinite(v);
}

// A register number 1..12 from the text; 0 when it is none.
int Registro(std::string_view t) {
    bool ok = false;
    const int n = TextoAEntero(Recortar(t), 0, ok);
    return ok && n >= 1 && n <= 12 ? n : 0;
}

void FijarPluma(TEstadoDibujo& e, double valor) {
    // The raw value is kept even without a canvas, because Texto derives the letter height from
    // it.
    e.Pluma = valor;
    if (Lienzo* l = LienzoDe(e)) l->Pen.Ancho = std::max(0, DecimasMmAPixeles(valor));
}

// ---- Circles, arcs and ring sectors --------------------------------------------------------

void CirculoOSector(TEstadoDibujo& e, std::string_view arg, bool sector) {
    Lienzo* l = LienzoDe(e);
    if (!l) return;
    // The argument is "x,y,a,b", optionally followed by start and end angles in degrees and a
    // seventh number; whatever follows the first ";" is ignored.
    const std::size_t pc = arg.find(';');
    const std::string_view cuerpo = arg.substr(0, pc);
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t coma = cuerpo.find(',', inicio);
        campos.emplace_back(cuerpo.substr(inicio, coma == std::string_view::npos ? coma : coma - inicio)
                                .substr(0, LargoCampoCirculo));
        if (coma == std::string_view::npos) break;
        inicio = coma + 1;
    }
    double v[7] = {};
    if (campos.size() < 4) return;
    for (int k = 0; k < 4; ++k)
        if (!EsNumero(campos[k], v[k])) return;
    const TPunto c = PixelDeUsuario(e, v[0], v[1]);
    double rx, ry;
    // If either number is zero or more, the pair is a point on the circle; if both are negative,
    // they are the two lengths. At 10 pixels a unit, "0,0,3,4" gives a radius of hypot(30, 40) =
    // 50, and "0,0,-2,-1" gives 20 across and 10 up.
    if (v[2] >= 0 || v[3] >= 0) {
        const TPunto p = PixelDeUsuario(e, v[2], v[3]);
        rx = ry = static_cast<double>(Round(std::hypot(double(p.x - c.x), double(p.y - c.y))));
    } else {
        rx = LargoHorizontal(e, -v[2]);
        ry = LargoVertical(e, -v[3]);
    }
    rx = std::min(rx, LimitePixel);
    ry = std::min(ry, LimitePixel);
    // Without both angles it is a whole circle of radius rx; the -1 arguments keep the current
    // pen.
    if (!sector && campos.size() < 6) {
        DibujarCirculo(*l, c.x, c.y, rx, -1, -1, -1);
        return;
    }
    if (campos.size() == 6) campos.emplace_back("1.0");
    if (campos.size() < 7) return;
    for (int k = 4; k < 7; ++k)
        if (!EsNumero(campos[k], v[k])) return;
    const double a0 = v[4], a1 = v[5];
    double arco = NormalizarGrados(a1 - a0);
    // A full turn such as 0 to 360 normalises to 0 and is put back to 360 here, while equal angles
    // such as 30 and 30 stay an empty arc.
    if (arco < 1e-6 && a0 < 180 && a1 > 180) arco = 360;
    constexpr double rad = std::numbers::pi / 180.0;
    if (sector) {
        // Here the two lengths are the radii of the ring, not the axes of an ellipse. Each was
        // scaled along its own axis, so they compare truly only while both axes have the same
        // scale.
        DibujarSectorAnillo(l->Pen.Color, *l, c.x, c.y, ry, rx, a0 * rad, (a0 + arco) * rad);
        return;
    }
    // Pieces of about 3 degrees, at least three: 90 degrees gives 30 pieces and 31 points, 4
    // degrees still gives 3 pieces.
    const int n = std::max(3, static_cast<int>(Round(arco / 3)));
    std::vector<TPunto> puntos;
    puntos.reserve(n + 1);
    for (int k = 0; k <= n; ++k) {
        const double th = (a0 + arco * k / n) * rad;
        puntos.push_back({APixel(c.x + static_cast<double>(Round(std::cos(th) * rx))),
                          APixel(c.y - static_cast<double>(Round(std::sin(th) * ry)))});
    }
    l->Polyline(puntos);
}

// ---- Turtle paths --------------------------------------------------------------------------

// Runs a path text; false once the path has been cut at MaxPasosRuta.
bool EjecutarRuta(TEstadoDibujo& e, std::string_view texto, bool dibujar) {
    // A path is a start point and then steps, each closed by ";"; a last piece without one is not
    // run. From heading 0, "@;d90;a10;g90;a5;" goes up 10 units, turns to 180 and goes left 5.
    Lienzo* l = LienzoDe(e);
    std::size_t pc = texto.find(';');
    if (pc == std::string_view::npos) return true;
    const std::string inicio = Recortar(texto.substr(0, pc));
    TPunto p{};
    // "@" starts from the current point; a written start becomes the current point, and an
    // unreadable one drops the whole path.
    if (!inicio.empty() && inicio[0] == '@') {
        p = PixelDeUsuario(e, e.X, e.Y);
    } else if (!LeerPuntoDib(e, inicio, p)) {
        return true;
    }
    // Only a drawn path needs the pen; "s" moves the current point alone.
    if (!dibujar) l = nullptr;
    if (l) l->MoveTo(p.x, p.y);
    while (true) {
        const std::size_t desde = pc + 1;
        pc = texto.find(';', desde);
        if (pc == std::string_view::npos) break;
        // The counter lives in the state, so nested repeats share one limit, and empty steps count
        // too.
        if (++e.Pasos > MaxPasosRuta) return false;
        const std::string paso = Recortar(texto.substr(desde, pc - desde));
        if (paso.empty()) continue;
        double n = 0;
        if (!EsNumero(std::string_view(paso).substr(1), n)) continue;
        switch (paso[0]) {
            case 'a': {
                const double r = e.Rumbo * std::numbers::pi / 180.0;
                // The position advances in user units and is rounded only for the canvas, so
                // rounding errors do not build up along the path.
                e.X += std::cos(r) * n;
                e.Y += std::sin(r) * n;
                const TPunto q = PixelDeUsuario(e, e.X, e.Y);
                if (l) l->LineTo(q.x, q.y);
                break;
            }
            case 'd': e.Rumbo = n; break;
            case 'g': e.Rumbo += n; break;
            case 'm':
                // Going through text reuses the 1..12 check of Registro; any other number stores
                // nothing.
                if (const int k = Registro(std::to_string(Round(n))); k) {
                    e.RegX[k] = e.X;
                    e.RegY[k] = e.Y;
                }
                break;
            case 'x':
                // In "@;x4;(@;a10;g90;);" pc is 4 and "(" is at index 5, passed as 6 because
                // CerrarParentesis counts from 1. It answers 17, so fin is 16 and the body is
                // "@;a10;g90;", run four times for a square. The body is a path of its own and
                // needs its own start; "@" carries on from where the last round ended.
                if (pc + 1 < texto.size() && texto[pc + 1] == '(') {
                    const int cierre = CerrarParentesis(texto, static_cast<int>(pc + 2));  // 1-based
                    const std::size_t fin = static_cast<std::size_t>(cierre) - 1;  // index of ")"
                    const std::string_view dentro = texto.substr(pc + 2, fin > pc + 2 ? fin - pc - 2 : 0);
                    // Each round costs at least one step, so one more round than the limit is
                    // enough to reach it. Zero or less skips the body.
                    const long long veces = n > 0 ? std::min<long long>(Round(n), MaxPasosRuta + 1) : 0;
                    for (long long k = 0; k < veces; ++k) {
                        // Counting the round itself makes even a body without steps run into the
                        // limit.
                        if (++e.Pasos > MaxPasosRuta) return false;
                        if (!EjecutarRuta(e, dentro, dibujar)) return false;
                    }
                    // Go on after the closing parenthesis and the character after it.
                    pc = std::min(fin + 1, texto.size());
                    if (pc >= texto.size()) return true;
                }
                break;
            default: break;
        }
    }
    return true;
}

// ---- Texts ---------------------------------------------------------------------------------

void Texto(TEstadoDibujo& e, const std::string& texto) {
    Lienzo* l = LienzoDe(e);
    if (!l) return;
    const std::string cara = e.Times ? "Times New Roman" : "Arial";
    // A pen of 0 or below asks for no height: the smallest size.
    if (e.Pluma <= 0) {
        l->Font.Nombre = cara;
        l->Font.FijarSize(1);
    } else {
        TamanoDeLetraParaAltura(cara, e.AnchoCelda / 1140.0 * e.Pluma * 9.3333);
    }
    l->Font.Color = l->Pen.Color;
    // A clear brush leaves the background behind the letters untouched; afterwards the style is
    // set to solid, whatever it was before.
    l->Brush.Estilo = EstiloBrocha::Clara;
    const TPunto p = PixelDeUsuario(e, e.X, e.Y);
    const int ancho = l->TextWidth(texto), alto = l->TextHeight(texto);
    // Centred across the point; Arial stands on it, Times is centred on its height too. A text 40
    // by 12 at (100, 50) starts at (80, 38) in Arial and at (80, 44) in Times.
    l->TextOut(p.x - ancho / 2, e.Times ? p.y - alto / 2 : p.y - alto, texto);
    l->Brush.Estilo = EstiloBrocha::Solida;
}

void LineaRoja(TEstadoDibujo& e, std::string_view arg) {
    Lienzo* l = LienzoDe(e);
    double x = 0;
    if (!l || !EsNumero(arg, x)) return;
    const TPluma guardada = l->Pen;
    l->Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
    l->Pen.Ancho = DecimasMmAPixeles(1);
    l->Pen.Estilo = EstiloPluma::Solida;
    // Only the x of the converted point is used: the line runs down the whole device, not just the
    // cell, and the current point stays.
    const int px = PixelDeUsuario(e, x, 0).x;
    l->MoveTo(px, 0);
    l->LineTo(px, e.Dispositivo->Alto);
    l->Pen = guardada;
}

void Polilinea(TEstadoDibujo& e, std::string_view arg) {
    Lienzo* l = LienzoDe(e);
    bool primero = true;
    std::size_t desde = 0;
    while (true) {
        const std::size_t pc = arg.find(';', desde);
        if (pc == std::string_view::npos) break;
        TPunto p{};
        // The point is read before the canvas is tested, so the current point moves in any case.
        // An unreadable point is left out and its neighbours are joined.
        if (LeerPuntoDib(e, arg.substr(desde, pc - desde), p) && l) {
            if (primero) l->MoveTo(p.x, p.y);
            else l->LineTo(p.x, p.y);
            primero = false;
        }
        desde = pc + 1;
    }
}

}  // namespace

TEstadoDibujo PrepararDibujo(TDispositivo& d, int x0, int y0, int ancho, int alto) {
    // Overwrites the global device record, and has to come before the colour calls, which map
    // through it.
    DispositivoActual = d;
    TEstadoDibujo e;
    e.Dispositivo = &d;
    // X0, Y0 and the Celda sizes keep the cell as given; the other four are the working box, which
    // AplicarProporcion shrinks and the command "i" resets.
    e.X0 = e.Izquierda = x0;
    e.Y0 = e.Arriba = y0;
    e.AnchoCelda = e.Ancho = ancho;
    e.AltoCelda = e.Alto = alto;
    if (Lienzo* l = d.Lienzo) {
        l->Pen.Estilo = EstiloPluma::Solida;
        l->Pen.Color = ColorDeDispositivo(0);
        l->Font.Nombre = "Arial";
    }
    FijarPluma(e, 3);
    AplicarProporcion(e);
    return e;
}

TPunto PixelDeUsuario(const TEstadoDibujo& e, double x, double y) {
    // With a window of 0..10 both ways and a box of 200 by 200 at (50, 20), the point (2.5, 2.5)
    // lands at x = 50 + 50 = 100 and y = 20 + 200 - 50 = 170. The scaled part is clamped before
    // the offset is added, and the sum again by APixel.
    return {APixel(static_cast<double>(Round(std::clamp((x - e.XMin) * e.Ancho / e.AnchoUsuario, -LimitePixel,
                                                        LimitePixel))) +
                   e.Izquierda),
            APixel(e.Arriba + e.Alto -
                   static_cast<double>(
                       Round(std::clamp((y - e.YMin) * e.Alto / e.AltoUsuario, -LimitePixel, LimitePixel))))};
}

// Lengths take the scale without the offset and keep their sign, so callers negate negative input
// first.
int LargoHorizontal(const TEstadoDibujo& e, double u) { return APixel(u / e.AnchoUsuario * e.Ancho); }
int LargoVertical(const TEstadoDibujo& e, double u) { return APixel(u / e.AltoUsuario * e.Alto); }

void AplicarProporcion(TEstadoDibujo& e) {
    if (e.Ancho <= 0 || e.Alto <= 0) return;
    // Shrinks the side that is too long and centres the box, so that a unit covers the same pixels
    // both ways. A 10 by 10 window in a 300 by 200 box gives ratios 1 and 1.5: the width becomes
    // 200 and the left edge moves by 50.
    const double ru = e.AnchoUsuario / e.AltoUsuario;
    const double rp = static_cast<double>(e.Ancho) / e.Alto;
    if (ru < rp) {
        const int nuevo = static_cast<int>(Round(ru / rp * e.Ancho));
        e.Izquierda += static_cast<int>(Round((e.Ancho - nuevo) / 2.0));
        e.Ancho = nuevo;
    } else if (ru > rp) {
        const int nuevo = static_cast<int>(Round(rp / ru * e.Alto));
        e.Arriba += static_cast<int>(Round((e.Alto - nuevo) / 2.0));
        e.Alto = nuevo;
    }
}

bool LeerPuntoDib(TEstadoDibujo& e, std::string_view texto, TPunto& pixel) {
    std::string t = Recortar(texto);
    bool relativo = false;
    if (!t.empty() && t[0] == 'i') {
        relativo = true;
        t.erase(0, 1);
    }
    const std::size_t coma = t.find(',');
    if (coma == std::string::npos) return false;
    // A part is a number or a register, "x3" only before the comma and "y3" only after it; a
    // register outside 1..12 fails the whole point.
    auto valor = [&](std::string_view parte, char letra, const std::array<double, 13>& reg, double& v) {
        const std::string p = Recortar(parte);
        if (!p.empty() && p[0] == letra) {
            const int k = Registro(std::string_view(p).substr(1));
            if (!k) return false;
            v = reg[k];
            return true;
        }
        return EsNumero(p, v);
    };
    double x = 0, y = 0;
    if (!valor(std::string_view(t).substr(0, coma), 'x', e.RegX, x)) return false;
    if (!valor(std::string_view(t).substr(coma + 1), 'y', e.RegY, y)) return false;
    // A leading "i" makes the point relative: from (10, 5), "i2,-1" leads to (12, 4).
    if (relativo) {
        x += e.X;
        y += e.Y;
    }
    // Stored only once both parts are read, so a failed point leaves the current one as it was.
    e.X = x;
    e.Y = y;
    pixel = PixelDeUsuario(e, x, y);
    return true;
}

bool EjecutarLineaDibujo(TEstadoDibujo& e, std::string_view linea) {
    std::string_view t = linea.substr(0, LargoLinea);
    // An apostrophe starts a comment in every command, so a "T" text cannot contain one.
    if (const std::size_t q = t.find('\''); q != std::string_view::npos) t = t.substr(0, q);
    const std::string s = Recortar(t);
    if (MayusculasSinAcentos(s) == "FIN") return false;
    if (s.empty()) return true;
    char orden = s[0];
    // Tested before the switch, because "cir" and "sec" would otherwise run as the colour command
    // "c" and the undrawn path "s".
    if (s.compare(0, 3, "cir") == 0) orden = 'C';
    else if (s.compare(0, 3, "sec") == 0) orden = 'q';
    const std::size_t igual = s.find('=');
    // Only the first "=" splits, so a text may contain more; without one the whole line is the
    // argument.
    const std::string arg = igual == std::string::npos ? s : s.substr(igual + 1);
    Lienzo* l = LienzoDe(e);
    switch (orden) {
        case 'l': Polilinea(e, arg); break;
        case 'C': CirculoOSector(e, arg, false); break;
        case 'q': CirculoOSector(e, arg, true); break;
        case 't':
        case 's': {
            // Each path command starts with a full allowance of steps.
            e.Pasos = 0;
            if (!EjecutarRuta(e, Recortar(arg), orden == 't'))
                e.Notas.push_back("dibujo: recorrido cortado tras " + std::to_string(MaxPasosRuta) + " pasos");
            break;
        }
        case 'm':
            if (const int k = Registro(SinBlancosNiPuntoYComa(arg)); k) {
                e.RegX[k] = e.X;
                e.RegY[k] = e.Y;
            }
            break;
        case 'v':
            if (const int k = Registro(SinBlancosNiPuntoYComa(arg)); k) {
                e.X = e.RegX[k];
                e.Y = e.RegY[k];
            }
            break;
        case 'p': {
            double w = 1;
            // EsNumero has already overwritten w with its fallback, so the default is set again.
            if (!EsNumero(SinBlancosNiPuntoYComa(arg), w)) w = 1;
            FijarPluma(e, w);
            break;
        }
        case 'c':
            // "blanco" is plain white and skips the device colour mapping that the other colours
            // go through.
            if (l) l->Pen.Color = Recortar(arg) == "blanco" ? RGB(255, 255, 255) : ColorDeDispositivo(LeerColor(arg, 0));
            break;
        case 'Y': LineaRoja(e, arg); break;
        case 'T': Texto(e, arg); break;
        case 'F': e.Times = true; break;
        case 'a': AplicarProporcion(e); break;
        case 'i':
            // Back to the full cell, where the two axes may have different scales until "a" evens
            // them out again.
            e.Izquierda = e.X0;
            e.Arriba = e.Y0;
            e.Ancho = e.AnchoCelda;
            e.Alto = e.AltoCelda;
            break;
        default: break;
    }
    return true;
}

void EjecutarTextoDibujo(TEstadoDibujo& e, std::string_view texto) {
    // Stops at the first "FIN"; unknown commands and empty lines do not end the drawing.
    for (const std::string& linea : DividirLineas(texto))
        if (!EjecutarLineaDibujo(e, linea)) break;
}

void InterpretarDibujo(TDispositivo& d, const std::string& nombre, int x0, int y0, int ancho, int alto) {
    if (!d.Lienzo) return;
    ConservarDispositivo conservar(d);
    TEstadoDibujo e = PrepararDibujo(d, x0, y0, ancho, alto);
    if (nombre == "rejilla") {
        DibujarRejilla(e);
        return;
    }
    if (nombre == "desarrollo") {
        // The height goes before the width in this call and in the one for "reticulo", unlike in
        // this function's own parameters.
        DibujarDesarrollo(d, x0, y0, alto, ancho);
        return;
    }
    if (nombre == "reticulo") {
        DibujarReticulo(d, x0, y0, alto, ancho);
        return;
    }
    const std::string bare = NombreSeguro(nombre);
    // An unknown name draws nothing and reports nothing, though the pen and font have already been
    // set up.
    if (bare.empty() || !ExisteArchivo(CarpetaTrabajo(), bare)) return;
    std::string texto;
    if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), bare), texto)) return;
    EjecutarTextoDibujo(e, texto);
    // A path cut short says so in the cell's top-left corner.
    if (!e.Notas.empty()) {
        Lienzo& l = *d.Lienzo;
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(8);
        l.Font.Color = ColorDeDispositivo(RGB(128, 0, 0));
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(x0, y0, e.Notas.front());
        l.Brush.Estilo = EstiloBrocha::Solida;
    }
}
