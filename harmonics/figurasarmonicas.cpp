#include "harmonics/figurasarmonicas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <set>

#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "harmonics/ayudadibujo.h"
#include "harmonics/familias.h"
#include "harmonics/graficoscurvas.h"
#include "harmonics/laminas.h"
#include "harmonics/lobulosfases.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

using namespace ayuda;

TCajaFigura CajaFigura;

void IniciarFiguraPorDefecto() { CajaFigura = TCajaFigura{}; }

// A chart with a clear fifth-harmonic pattern and a few strays.
const std::array<float, 10> CartaMuestraS97 = {16.9f,  88.4f,  160.1f, 233.0f, 304.16f,
                                               107.05f, 43.4f, 203.4f, 251.86f, 143.4f};

namespace {

constexpr std::array<double, 54> IntensidadesF6 = {
    0,     2.818, 5.801, 3.229, 5.892, 2.827, 5.21,  2.885, 5.695, 3.241, 3.659, 2.605, 4.851, 2.659,
    3.452, 1.911, 3.093, 2.469, 3.602, 2.952, 4.062, 2.204, 3.153, 3.188, 3.924, 3.2,   3.615, 2.691,
    3.384, 3.555, 3.557, 4.381, 5.626, 2.592, 3.577, 2.955, 3.586, 3.777, 2.726, 2.207, 4.301, 2.317,
    3.565, 3.16,  4.206, 2.642, 4.185, 3.538, 3.28,  2.699, 3.304, 3.397, 4.771, 3.419};

// A whole number, or nothing: "12", "-3"; not "1.5", "", "7x".
bool Entero(std::string_view t, int& v) {
    t = std::string_view(t).substr(0, 36);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long x = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    v = static_cast<int>(std::clamp<long long>(x, -1000000, 1000000));
    return true;
}

void Letra(Lienzo& l, double tamano) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(std::min<long long>(EscalarAPixeles(tamano), 2000))));
}

// A note centred at the top of a box of width `ancho` from (izquierda,
// arriba), black on white, made smaller only when it would not fit.
void EscribirNotaEnCaja(Lienzo& l, const std::string& texto, int izquierda, int arriba, int ancho) {
    double tamano = 12;
    Letra(l, tamano);
    while (tamano > 6 && l.TextWidth(texto) > ancho) Letra(l, --tamano);
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.TextOut(izquierda + std::max(0, (ancho - l.TextWidth(texto)) / 2), arriba + l.TextHeight(texto) / 2, texto);
}

// The four colours of the multiples k = 1..4 of a phase dial, a swatch and
// "k = 1" ... "k = 4" each, centred on x.
void ClaveMultiplosFases(Lienzo& l, int x, int y, int h) {
    std::vector<std::string> textos;
    int ancho = 0;
    for (int k = 1; k <= 4; ++k) {
        textos.push_back("k = " + std::to_string(k));
        ancho += 2 * h + l.TextWidth(textos.back()) + h;
    }
    int xi = x - ancho / 2;
    for (int J = 0; J < 4; ++J) {
        const TColor color = ColorMultiploFases(J);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(color);
        l.Pen.Color = ColorDeDispositivo(color);
        l.Pen.Ancho = 1;
        l.Rectangle(xi, y + 1, xi + Px(1.5 * h), y + h - 1);
        l.TextOut(xi + 2 * h, y, textos[J]);
        xi += 2 * h + l.TextWidth(textos[J]) + h;
    }
}

// What a phase dial shows, said around it inside the figure's box: a title
// over the dial, the first and last rings named at the dial's start (the
// left, where the sectors begin and run counter-clockwise), and under it
// what the coloured sectors and their numbers are. A line that finds no
// room between the dial and the box is left out.
void RotularDialFases(Lienzo& l, const TFiguraFase& f, int cx, int cy, double radio, int hueco) {
    const int primero = std::max(1, f.Primero), ultimo = std::min(f.Ultimo, MaxAnillosDialFases);
    const std::string titulo =
        f.Equis ? "M\xFAltiplos de " + std::to_string(f.Paso) + " en los anillos " + std::to_string(primero) + " a " +
                      std::to_string(ultimo)
                : "Fase de " + std::to_string(f.Paso) + "/t en los anillos t = " + std::to_string(primero) + " a " +
                      std::to_string(ultimo);
    const std::string lineas[] = {
        f.Equis ? "Anillo t en 4t sectores; coloreados los sectores m\xFAltiplos de " + std::to_string(f.Paso) +
                      ", con su n\xFAmero"
                : "Anillo t en t sectores; coloreado el sector de " + std::to_string(f.Paso) + " m\xF3" "dulo t",
        f.Equis ? "Sectores contados desde la izquierda, en sentido antihorario"
                : "Sectores desde la izquierda, en sentido antihorario; en blanco el paso, en negro los sectores"};
    const TCajaFigura& c = CajaFigura;
    const int margen = std::max(0, Px(c.Alto / 2.0 - radio));
    double tamano = 12;
    Letra(l, tamano);
    // Letters small enough for the widest line to fit the box, not below 7 units.
    for (const std::string& t : {titulo, lineas[0], lineas[1]})
        while (tamano > 7 && l.TextWidth(t) > c.Ancho) Letra(l, --tamano);
    const int h = l.TextHeight("M");
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Transparente;
    if (margen >= 2 * h) TextoCentradoX(l, cx, cy - Px(radio) - h - h / 2, titulo);
    if (margen >= 3 * h) {
        int y = cy + Px(radio) + h / 2;
        for (const std::string& t : lineas) {
            TextoCentradoX(l, cx, y, t);
            y += h + h / 4;
        }
    }
    // The outer ring named outside the dial, the inner one inside its hole,
    // both just above the left end of the horizontal where the sectors start.
    const std::string exterior = "anillo " + std::to_string(ultimo);
    if (cx - Px(radio) - 4 - l.TextWidth(exterior) >= c.X) {
        l.TextOut(cx - Px(radio) - 4 - l.TextWidth(exterior), cy - h - 2, exterior);
    } else if (margen >= 4 * h + h / 2) {
        TextoCentradoX(l, cx, cy - Px(radio) - 3 * h, exterior);
    }
    const std::string interior = "anillo " + std::to_string(primero);
    if (hueco > l.TextWidth(interior) + 8) l.TextOut(cx - hueco + 4, cy - h - 2, interior);
    l.Fondo = ModoFondo::Opaco;
}

}  // namespace

TFiguraFase LeerFiguraFase(std::string_view id) {
    TFiguraFase f;
    f.Equis = !id.empty() && id.front() == 'x';
    std::array<std::string, 8> campos;
    int n = 0;
    PartirTexto(id, ":", 8, campos, n);
    int* destino[] = {nullptr, &f.Paso, &f.Primero, &f.Ultimo, &f.A, &f.B, &f.C, &f.D};
    for (int k = 1; k < 8 && k < n; ++k) {
        int v;
        if (Entero(campos[k], v)) *destino[k] = v;
    }
    return f;
}

bool MedidasFiguraFase(const TFiguraFase& f, int D0, double& radio, int& hueco, int& banda) {
    const double s = static_cast<double>(f.A) + f.B;
    const double div = f.D == 0 ? s + f.C : s + f.C + f.D;
    if (!(s > 0) || !(div > 0) || D0 <= 0) return false;
    radio = f.D == 0 ? D0 * 0.475 * s / div : D0 * 0.5 * s / div;
    hueco = Px(f.A * radio / s);
    banda = Px(radio * f.B / s);
    // Proportions that put the dial beyond its box are refused, not drawn off the page.
    if (std::abs(hueco) > 4 * D0 || std::abs(banda) > 4 * D0) return false;
    return true;
}

void LeerFraccionArmonica(std::string_view respuesta, int& numerador, int& denominador) {
    numerador = 3;
    denominador = 7;
    respuesta = respuesta.substr(0, 12);
    const std::size_t barra = respuesta.find('/');
    if (barra == std::string_view::npos || barra == 0) return;
    if (!Entero(respuesta.substr(0, barra), numerador)) numerador = 1;
    if (!Entero(respuesta.substr(barra + 1), denominador)) denominador = 7;
}

void PedirFraccionArmonica(int& numerador, int& denominador) {
    std::string valor = "1/7";
    Plataforma().PedirTexto("Fracción Armónica"_cp, "Num/Denom", valor);
    LeerFraccionArmonica(valor, numerador, denominador);
}

std::vector<std::string> LineasTablaS97(CurvasModelo& m) {
    CurvaGaussiana(m.Curvas[1], UltimoIndiceCurva, 360.0 / 13, 1);
    CurvaGaussiana(m.Curvas[2], UltimoIndiceCurva, 360.0 / 13, 5);
    EspectroCurva A1{}, A5{}, fases{};
    EspectroDeCurva(m.Curvas[1], UltimoIndiceCurva, 80, A1, fases);
    EspectroDeCurva(m.Curvas[2], UltimoIndiceCurva, 80, A5, fases);
    std::array<float, 11> angulos{};
    std::copy(CartaMuestraS97.begin(), CartaMuestraS97.end(), angulos.begin() + 1);
    std::vector<std::string> lineas;
    double S1 = -10, S5 = -10;
    for (int k = 0; k <= 80; ++k) {
        double amplitud = 0, fase = 0;
        VectorMedioArmonico(angulos, 10, k, amplitud, fase);
        const double R = 10 * amplitud, P = R * R;
        S1 += P * A1[k];
        S5 += P * A5[k];
        if (k > 33 && k != 80) continue;
        std::string t = Formato("%3d", k) + ";" + Formato("%10.3f", R) + ";" + Formato("%8.2f", P) + ";" +
                        Formato("%11.4f", A1[k]) + ";" + Formato("%8.3f", P * A1[k]) + ";" + Formato("%8.3f", S1);
        if (k % 5 == 0)
            t += ";" + Formato("%11.4f", A5[k]) + ";" + Formato("%8.3f", P * A5[k]) + ";" + Formato("%8.3f", S5);
        else
            t += ";;;";
        lineas.push_back(t);
        if (k == 33) lineas.push_back("....");
    }
    return lineas;
}

bool EscribirTablaS97(CurvasModelo& modelo, const std::filesystem::path& carpeta) {
    EscritorTexto w(carpeta / "s97tab.txt");
    for (const std::string& linea : LineasTablaS97(modelo)) w.EscribirLinea(linea);
    return w.Cerrar();
}

namespace {

// The page of one figure: its canvas, the model curves and the page's
// measures (margins L, R, T, B; usable width and height UW, UH; the header
// height Q; half the usable width, the sixth of its height g, half the page).
struct TPaginaFigura {
    Lienzo& l;
    CurvasModelo& m;
    int W, H, L, R, T, B, UW, UH, Q, half, g, Wh;
};

// Orb tables in lobes and orb curves beside their spectra (and the listing "s97tab.txt").
bool FigurasDeOrbe(TPaginaFigura& p, const std::string& id) {
    Lienzo& l = p.l;
    CurvasModelo& m = p.m;
    constexpr int n = UltimoIndiceCurva;
    const int T = p.T, L = p.L, UW = p.UW, UH = p.UH, Q = p.Q, half = p.half, g = p.g, Wh = p.Wh;
    auto Mitad = [&](const char* t) { return l.TextWidth(t) / 2; };
    if (id == "F3") {
        Letra(l, 12);
        const int h = Mitad("Orb=360/13");
        const struct {
            const char *t1, *t2;
            const TTablaOrbe* tabla;
        } filas[] = {{"V&T", "Orb=12", &m.TablaA}, {"C&N", "Orb=360/13", &m.TablaB}, {"C&N", "Orb=9.6", &m.TablaC}};
        for (int k = 1; k <= 3; ++k) {
            const auto& f = filas[k - 1];
            const std::set<int> omitidos = k == 1 ? std::set<int>{3} : std::set<int>{};
            DibujarLobulosOrbe(l, f.t1, f.t2, half + Wh - h, 1.65 * g, 2 * k * g + T, half - h, Wh - h,
                               f.tabla->Cuenta, f.tabla->Pesos, omitidos, f.tabla->Paso, 15, 5);
        }
    } else if (id == "F4" || id == "S97II2") {
        Letra(l, 12);
        PasoRotulosEspectro = 5;
        const bool s97 = id == "S97II2";
        if (s97) {
            CurvaGaussiana(m.Curvas[1], n, 12, 5);
            CurvaGaussiana(m.Curvas[2], n, 360.0 / 13, 5);
            CurvaGaussiana(m.Curvas[3], n, 60, 5);
        }
        const char* t1[] = {"V&T", "C&N", "C&N"};
        const char* t2[] = {"Orb=12", "Orb=360/13", s97 ? "Orb=60" : "Orb=9.6"};
        const int h = Mitad("Orb=360/13");
        for (int k = 1; k <= 3; ++k)
            DibujarCeldaModelo(l, s97 ? "H 5" : t1[k - 1], t2[k - 1], 1.995 * g, 2 * k * g + T, UW - Px(2.4 * h), L,
                               53, n, m.Curvas[k], 12);
    } else if (id == "S97TAB") {
        // The drawing stays on the page whatever becomes of the listing.
        if (!EscribirTablaS97(m, CarpetaTrabajo()))
            Plataforma().Mensaje("No se pudo escribir el listado s97tab.txt en la carpeta de trabajo.",
                                 TipoMensaje::Error, mbOK);
    } else if (id == "F5") {
        Letra(l, 12);
        const int t = UH - Q / 4, v = t / 4;
        const int h = Mitad("Orb=360/30");
        PasoRotulosEspectro = 1;
        DibujarCeldaModelo(l, "H1", "Orb=12", 1.9 * v, 2 * v + T, UW - Px(2.4 * h), L, 13, n, m.Curvas[4], 16);
        PasoRotulosEspectro = 3;
        DibujarCeldaModelo(l, "H3", "Orb=12", 1.9 * v, 4 * v + T, UW - Px(2.4 * h), L, 39, n, m.Curvas[5], 16);
    } else if (id == "F11") {
        Letra(l, 12);
        PasoRotulosEspectro = m.PasoRotulosTriangular;
        DesfaseRotulos = m.DesfaseRotulosTriangular;
        const int h = Mitad("Orb=360/30");
        const int t = (UH - Q / 4) / 2;
        DibujarCeldaModelo(l, "Triangular Wave", "Harmogram Orb=180", 1.9 * t, 2 * t + T, UW - Px(2.4 * h), L,
                           m.ArmonicoMaximoTriangular, n, m.Curvas[8], 16);
    } else {
        return false;
    }
    return true;
}

// The intensity curves as dials and as spectra.
bool FigurasDeIntensidad(TPaginaFigura& p, const std::string& id) {
    Lienzo& l = p.l;
    CurvasModelo& m = p.m;
    constexpr int n = UltimoIndiceCurva;
    const int W = p.W, R = p.R, T = p.T, L = p.L, UW = p.UW, UH = p.UH;
    auto Mitad = [&](const char* t) { return l.TextWidth(t) / 2; };
    if (id == "F7" || id == "F9a") {
        Letra(l, 12);
        const bool f7 = id == "F7";
        DibujarDialCurva(l, f7 ? "Drovell" : "R.Talvo", f7 ? "Intensity" : "Astrodyne", "Function", UH / 2 + T,
                         Px(UW / 2.2), L + UW / 2, f7 ? 1 : 10, n, m.Curvas[f7 ? 6 : 7]);
    } else if (id == "F9b" || id == "F6") {
        Letra(l, 16);
        const bool f6 = id == "F6";
        const int h = Mitad(f6 ? "Intensity" : "Astrodyne");
        const int x0 = L + Px(0.2 * h);
        const int u = W - R - x0;
        const int xTitulo = u + x0 - Px(2.0 * h) - Px(2.2 * h);
        PasoRotulosEspectro = 1;
        if (f6)
            DibujarEspectroTabla(l, "Drovell", "Intensity", "Function", 0.99 * UH, UH + T, u - Px(2.0 * h), x0, 53,
                                 IntensidadesF6, xTitulo);
        else
            DibujarEspectroCurva(l, "R.Talvo", "Astrodyne", "Function", 0.99 * UH, UH + T, u - Px(2.0 * h), x0, 53, n,
                                 m.Curvas[7], xTitulo);
    } else {
        return false;
    }
    return true;
}

// Phase dials, the wheel of 24 rings and the families table.
bool FigurasDeCirculo(TPaginaFigura& p, const std::string& id) {
    Lienzo& l = p.l;
    const int T = p.T, L = p.L, UW = p.UW, UH = p.UH;
    if (id == "Fases") {
        // A title and a key of the four colours over the six dials, and each
        // dial's step over it; the dials give up the room those lines take.
        Letra(l, 12);
        l.Fondo = ModoFondo::Transparente;
        l.Font.Negrita = false;
        l.Font.Color = ColorDeDispositivo(0);
        const int h = l.TextHeight("M");
        const int cabecera = 4 * h;
        TextoCentradoX(l, L + UW / 2, T, "Fases de los m\xFAltiplos de un paso q en los anillos t = 1 a 12");
        TextoCentradoX(l, L + UW / 2, T + h + h / 4,
                       "Anillo t en t sectores (contados desde la izquierda, en sentido antihorario); coloreado el "
                       "sector de k\xB7q m\xF3" "dulo t:");
        ClaveMultiplosFases(l, L + UW / 2, T + 2 * h + h / 2, h);
        const int alto = UH - cabecera;
        const int r = std::max(1, std::min(UW / 4, alto / 6 - h));
        for (int c = 0; c <= 1; ++c)
            for (int j = 0; j <= 2; ++j) {
                const int cy = T + cabecera + Px(alto * (j + 0.5) / 3) + h / 2, cx = L + Px(UW * (c + 0.5) / 2);
                const int q = 7 + c + 2 * j;
                Letra(l, 12);
                l.Font.Color = ColorDeDispositivo(0);
                l.Fondo = ModoFondo::Transparente;
                TextoCentradoX(l, cx, cy - r - h - h / 4, "paso q = " + std::to_string(q));
                DibujarDialFases(l, "di", 4, q, r - 5, 0, cy, cx, 1, 12, 1);
            }
    } else if (id.starts_with("fase") || id.starts_with("xfase")) {
        const TFiguraFase f = LeerFiguraFase(id);
        double radio = 0;
        int hueco = 0, banda = 0;
        if (MedidasFiguraFase(f, std::min(CajaFigura.Ancho, CajaFigura.Alto), radio, hueco, banda)) {
            const int cy = CajaFigura.Y + CajaFigura.Alto / 2, cx = CajaFigura.X + CajaFigura.Ancho / 2;
            // The rings' edges in light grey, so that the uncoloured part of each ring shows too.
            for (int t = std::max(1, f.Primero) - 1; t <= std::min(f.Ultimo, MaxAnillosDialFases); ++t)
                DibujarCirculo(l, cx, cy, Px(hueco + static_cast<double>(banda) * t / std::max(1, f.Ultimo)), -1,
                               0xC0C0C0, 1);
            DibujarDialFases(l, f.Equis ? "nm" : "nN", 1, f.Paso, banda, hueco, cy, cx, f.Equis ? 4 : 1, f.Ultimo,
                             f.Primero);
            RotularDialFases(l, f, cx, cy, hueco + banda, hueco);
        }
    } else if (id == "Fate") {
        // What the rings and their colours are, over the wheel; the outer and
        // inner rings named at the start of the sectors, on the left.
        Letra(l, 12);
        l.Fondo = ModoFondo::Transparente;
        l.Font.Negrita = false;
        l.Font.Color = ColorDeDispositivo(0);
        const int h = l.TextHeight("M");
        const std::string lineas[] = {
            "Rueda de 24 anillos: el anillo k en k sectores iguales, desde la izquierda en sentido antihorario",
            "Color del sector j: tono 15\xB7j (j impar, pleno) o 15\xB7j + 165 (j par, m\xE1s claro); el mismo j, "
            "el mismo color"};
        int y = T;
        for (const std::string& t : lineas) {
            for (const std::string& trozo : PartirEnLineas(l, t, UW)) {
                TextoCentradoX(l, L + UW / 2, y, trozo);
                y += h + h / 4;
            }
        }
        const int arriba = y + h / 2;
        const int r = std::max(1, std::min(UW / 2, (T + UH - arriba) / 2));
        const int cx = L + Px(UW / 2.0), cy = arriba + r;
        DibujarRuedaDestino(l, 24, cx, cy, r - 5);
        const std::string exterior = "anillo 24";
        if (cx - r - 4 - l.TextWidth(exterior) >= L) l.TextOut(cx - r - 4 - l.TextWidth(exterior), cy - h / 2, exterior);
    } else if (id == "Families") {
        DibujarFamilias(l, static_cast<int>(std::clamp<long long>(Round(Subarmonico), -1, 1000000)),
                        static_cast<int>(std::clamp<long long>(Round(ArmonicoActual), -1, 1000000)), 12, ColorOndas,
                        EdadDirecciones, CajaFigura.Alto, CajaFigura.Ancho, CajaFigura.Y, CajaFigura.X);
    } else {
        return false;
    }
    return true;
}

// The spectrum of an aspect fraction and the theosophical sums of its denominator.
bool FigurasDeFraccion(TPaginaFigura& p, const std::string& id) {
    Lienzo& l = p.l;
    const int W = p.W, R = p.R, T = p.T, L = p.L, UW = p.UW, UH = p.UH;
    auto Mitad = [&](const char* t) { return l.TextWidth(t) / 2; };
    if (id == "aspect") {
        int num = 3, den = 7;
        PedirFraccionArmonica(num, den);
        Letra(l, 16);
        const int h = Mitad("Espectro");
        const int x0 = L + Px(0.2 * h);
        const int v = W - R - x0;
        PasoRotulosEspectro = 1;
        DibujarEspectroAspecto(l, std::to_string(num) + "/" + std::to_string(den) + "  ", "Espectro",
                               "Armónico"_cp, 0.99 * UH, UH + T, v - Px(2.0 * h), x0, 26, den, num, 0);
    } else if (id == "theosoph") {
        int num = 3, den = 7;
        PedirFraccionArmonica(num, den);
        Letra(l, 16);
        const int h = Mitad("MMMMM");
        DibujarSumasTeosoficas(l, den, L + Px(0.2 * h), UW - Px(0.4 * h), UH, T);
    } else {
        return false;
    }
    return true;
}

// The plates over the whole printable area.
bool LaminasDePagina(TPaginaFigura& p, const std::string& id) {
    Lienzo& l = p.l;
    const int T = p.T, L = p.L, UW = p.UW, UH = p.UH;
    if (id == "quilbet" || id == "tridi" || id == "nonagon" || id == "suite3") {
        Letra(l, 6);
        if (id == "quilbet") DibujarMuestrasFiguras(l, L, T, UW, UH);
        else if (id == "tridi") DibujarOrbeArmonico3D(l, L, T, UW, UH);
        else if (id == "nonagon") DibujarEneagono(l, L, T, UW, UH);
        else DibujarPartil(l, static_cast<int>(std::clamp<long long>(Round(ArmonicoActual), -1, 100)), L, T, UW, UH);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void DibujarFiguraArmonica(TDispositivo& d, const std::string& id) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    // The header height Q is measured, not marked: the page's corner is the
    // page's own, and a mark or a white square there erased its header.
    Letra(l, 12);
    int Q = l.TextHeight("M");
    Letra(l, 7);
    Q += 2 * l.TextHeight("9");
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = 1;
    l.Fondo = ModoFondo::Opaco;

    auto modelo = std::make_unique<CurvasModelo>();
    const bool conAspectos = PrepararCurvasModelo(*modelo);
    DesfaseRotulos = 0;

    const int W = d.Ancho, H = d.Alto, L = d.MargenIzquierdo, R = d.MargenDerecho, T = d.MargenSuperior,
              B = d.MargenInferior;
    const int UW = W - L - R, UH = H - T - B;
    TPaginaFigura p{l, *modelo, W, H, L, R, T, B, UW, UH, Q, UW / 2, (UH - Q / 2) / 6, W / 2};

    FigurasDeOrbe(p, id) || FigurasDeIntensidad(p, id) || FigurasDeCirculo(p, id) || FigurasDeFraccion(p, id) ||
        LaminasDePagina(p, id);
    // Without the aspect definition file the intensity figures draw the curve
    // of the default aspect model; a line inside the figure's box says so,
    // in letters as large as the figure's own.
    if (!conAspectos && (id == "F9a" || id == "F9b")) EscribirNotaEnCaja(l, MensajeSinDefinicionAspectos(), L, T, UW);
}
