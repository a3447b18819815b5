#include "sky/firdaria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "harmonics/valorlinea.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

namespace {

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

}  // namespace

void CalcularFirdaria(const std::string& variante, std::vector<TPeriodoFirdaria>& tabla, int& cuenta,
                      double diaNacimiento, double posicionSol) {
    const bool proporcional = !variante.empty() && (variante[0] == 'H' || variante[0] == 'h');
    const int inicio = posicionSol >= 7.0 ? 1 : 4;
    const std::string planetas = "evhlsjm";
    tabla.clear();
    double dia = diaNacimiento;
    for (int i = 1; i <= 12; ++i) {
        const int r = ((inicio + i - 2) % 9) + 1;
        const double anios = AniosFirdaria[r - 1];
        const std::string lista = r <= 7 ? planetas : std::string(1, RegentesFirdaria[r - 1]);
        const int largo = static_cast<int>(lista.size());
        for (int j = 1; j <= largo; ++j) {
            const int k = ((j + r - 2) % largo) + 1;
            TPeriodoFirdaria p;
            p.Primero = j == 1;
            p.Regente = RegentesFirdaria[r - 1];
            p.Subregente = lista[k - 1];
            p.Inicio = dia;
            const double anosSub = r <= 7 ? AniosFirdaria[k - 1] : 70.0;
            p.Duracion = static_cast<float>(proporcional ? anios * (anosSub / 70.0) * AnioFirdaria
                                                         : anios * AnioFirdaria / largo);
            p.TextoInicio = FechaATextoDosCifras(dia).substr(0, 12);
            tabla.push_back(p);
            dia += p.Duracion;
        }
    }
    cuenta = static_cast<int>(tabla.size());
}

void DibujarFirdaria(TDispositivo& d, TCarta& carta, const std::string& variante, int alto, int ancho, int y0,
                     int x0) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const double posicionSol = carta.PosicionMundana(ValorDePunto(carta, "e"), 0.0);
    std::vector<TPeriodoFirdaria> tabla;
    int cuenta = 0;
    CalcularFirdaria(variante, tabla, cuenta, carta.Dia, posicionSol);

    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    const std::string muestra = "  ev  5/ 3/2004";
    // One line per period with its sub-periods side by side in seven columns,
    // a title line over them and two key lines under them: the table fills a
    // wide, low box with a readable size.
    constexpr int kColumnas = 7;
    constexpr double kPaso = 1.2;
    constexpr double kFilas = 1.25 + 12 * kPaso + 0.5 + 2;
    auto elegirTamano = [&](int alto, int ancho) {
        int tamano = 1;
        for (int s = 2; s <= 288; ++s) {
            l.Font.FijarSize(s);
            if (alto >= l.TextHeight("M") * kFilas && ancho >= kColumnas * l.TextWidth(muestra))
                tamano = s;
            else
                break;
        }
        return tamano;
    };
    // On a larger page the size and the line step are the 1000-pixel page's,
    // grown: fitted and stepped in the larger page's own hinted letters,
    // which run taller than the scale, the rows went down 23 pixels a line
    // where 20 are the scaled step at 1461 pixels.
    const double escala = EscalaSobrePaginaDeMil();
    int tamano = 1;
    double paso = 0;  // the height of a line, "M", in pixels of this page
    if (escala > 1) {
        int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
        CajaEnPaginaDeMil(x0, y0, ancho, alto, xMil, yMil, anchoMil, altoMil);
        ComoPaginaDeMil mil;
        const int tamanoMil = elegirTamano(altoMil, anchoMil);
        l.Font.FijarSize(tamanoMil);
        paso = l.TextHeight("M") * escala;
        tamano = std::max(1, static_cast<int>(Round(tamanoMil * escala)));
    } else {
        tamano = elegirTamano(alto, ancho);
        l.Font.FijarSize(tamano);
        paso = l.TextHeight("M");
    }
    l.Font.FijarSize(tamano);
    const int t = static_cast<int>(Round(paso));
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    // The title and the key in the table's size, or smaller where they would pass the box.
    auto ajustado = [&](int y, const std::string& texto) {
        int s = tamano;
        l.Font.FijarSize(s);
        while (s > 1 && l.TextWidth(texto) > ancho) l.Font.FijarSize(--s);
        l.TextOut(x0, y, texto);
        l.Font.FijarSize(tamano);
    };
    ajustado(y0, "Firdaria: periodos planetarios desde el nacimiento y su fecha de comienzo");
    y0 += t + t / 4;
    int periodo = 0, m = 0;
    for (const TPeriodoFirdaria& p : tabla) {
        if (p.Primero) {
            ++periodo;
            m = 0;
        }
        ++m;
        const int y = y0 + static_cast<int>(Round(paso * (periodo - 1) * kPaso));
        const int x = x0 + static_cast<int>(Round(double(ancho) * (m - 1) / kColumnas));
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorDeSimbolo("b", std::string(1, p.Subregente))));
        l.TextOut(x, y, std::string(" ") + p.Regente + p.Subregente + " " + p.TextoInicio);
    }
    // What the two letters are: the period's ruler and the sub-period's, in its colour.
    l.Font.Color = ColorDeDispositivo(0);
    const int yClave = y0 + static_cast<int>(Round(paso * 12 * kPaso)) + t / 2;
    ajustado(yClave, "letras: regente del periodo y del subperiodo (color del subregente)");
    ajustado(yClave + t, "e Sol, l Luna, h Mercurio, v Venus, m Marte, j J\xFApiter, s Saturno, N y S nodos norte y sur");
}

void DibujarTablaCalendario(const std::string& fecha, const std::string& hora, const std::string& zona,
                            TDispositivo& d, int /*alto*/, int ancho, int y0, int x0) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const double dia = TextosAFechaSimple(fecha, hora, zona, 0.0);
    const double dia0 = TextosAFechaSimple("1/1/2000", "12:00", "0:00", 0.0);
    const bool sideral = OpcionesCarta.Sideral != 0;
    long double t = 0, nodos = 0, anio = 0, sinodico = 0, mes = 0;
    CalcularPeriodosLunisolares(sideral, dia, dia0, t, nodos, anio, sinodico, mes);

    // The table's size on a page of 1000 pixels, as much more as the page is
    // larger: fixed, it stayed behind on a larger archived bitmap while its
    // box grew. The screen shows it as the page prints it.
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(static_cast<int>(Round(12.0 * FactorLetraLegible())));
    l.Font.Negrita = true;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(ColorNegro);
    const bool wolk = EdadDirecciones >= 0;

    std::vector<std::string> lineas;
    lineas.push_back("Fecha " + hora + "(" + Recortar(zona) + ")" + fecha);
    lineas.push_back("Día   "_cp + Formato("%23.08f", dia - dia0 + 2451545.0));
    lineas.push_back("T     " + Formato("%23.16f", static_cast<double>(t)));
    lineas.push_back("Año   "_cp + Formato("%23.10f", static_cast<double>(anio)));
    lineas.push_back("Mes   " + Formato("%23.10f", static_cast<double>(sinodico)));
    lineas.push_back("R. L. " + Formato(sideral ? "%23.13f" : "%23.08f", static_cast<double>(mes)));
    if (wolk) lineas.push_back("Wolk  " + Formato("%23.16f", static_cast<double>(anio / mes - anio / sinodico)));
    // Every line inside the box: a record's time and zone typed with their
    // seconds ("17:45:00", "-9:00:00") make the date line the longest, and it
    // ran on into the element beside. A point less at a time, down to the
    // smallest legible letters.
    const int minimo = PuntosLegibles(l, 1);
    auto mayor = [&] {
        int w = 0;
        for (const std::string& t : lineas) w = std::max(w, l.TextWidth(t));
        return w;
    };
    while (l.Font.Size > minimo && mayor() > ancho) l.Font.FijarSize(l.Font.Size - 1);
    const int m = l.TextHeight("M");
    const int paso = static_cast<int>(Round((wolk ? 1.35 : 1.5) * m));
    for (std::size_t k = 0; k < lineas.size(); ++k)
        l.TextOut(x0, y0 + static_cast<int>(k + 1) * paso, lineas[k]);
    l.Font.Negrita = false;

    // The labels are short: a key under the table says what each number is and its unit.
    // Lines added one by one: clang 14 crashes on "..."_cp literals inside braces.
    std::vector<std::string> clave;
    clave.push_back("Día: día juliano"_cp);
    clave.push_back("T: siglos julianos desde J2000.0 (1/1/2000 12 h)"_cp);
    clave.push_back(sideral ? "Año: año sideral, en días"_cp : "Año: año trópico, en días"_cp);
    clave.push_back("Mes: mes sinódico (lunación), en días"_cp);
    clave.push_back(sideral ? "R. L.: revolución de la Luna (mes sideral), en días"_cp
                            : "R. L.: revolución de la Luna (mes trópico), en días"_cp);
    if (wolk) clave.push_back("Wolk: revoluciones de la Luna menos lunaciones en un año"_cp);
    // The key's lines break where the 1000-pixel page breaks them, measured
    // in the letters that page sets: its size is rounded from the table's
    // there, and a size divided down from the larger page's rounded one came
    // out a point small, so that the Wolk line broke elsewhere at 1200 pixels.
    l.Font.Nombre = "Arial";
    auto letraClave = [&l] {
        l.Font.FijarSize(static_cast<int>(Round(12.0 * FactorLetraLegible())));
        l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(Round(l.Font.Size * 0.75))));
    };
    std::vector<std::vector<std::string>> renglones;
    {
        const int anchoMil = PixelesEnPaginaDeMil(ancho);
        ComoPaginaDeMil mil;
        letraClave();
        for (const std::string& item : clave) renglones.push_back(RenglonesQueCaben(l, item, anchoMil));
    }
    letraClave();
    const int h = l.TextHeight("M");
    int y = y0 + static_cast<int>(lineas.size() + 1) * paso + h;
    for (const std::vector<std::string>& item : renglones)
        for (const std::string& renglon : item) {
            l.TextOut(x0, y, renglon);
            y += h;
        }
}
