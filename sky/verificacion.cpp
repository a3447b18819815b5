/*
 * Draws a table that sets the program's longitude of one body beside the VSOP87 one, for 71 dates
 * a year apart. DibujarVerificacion takes the first date from the chart it is given, but computes
 * on the shared EfemeridesAuxiliar, whose date it moves at each row. The chart options must be set
 * before the first position is asked for. FilaVerificacion and CabeceraVerificacion agree on
 * column ends counted in characters, which line up on the page because the font is monospaced.
 */
#include "sky/verificacion.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/solluna.h"
#include "astronomy/vsop87.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

char LetraVerificacion() {
    // Only the first character counts: "mj" gives m, while an empty text or a letter outside the
    // list gives t.
    const char c = DominiosArmonicos.empty() ? 't' : DominiosArmonicos[0];
    return std::string_view("hvemjsun").find(c) != std::string_view::npos && c != '\0' ? c : 't';
}

std::string FilaVerificacion(int anio, int mes, int dia, double l1, double l2, double nutacionLongitud,
                             double nutacionOblicuidad) {
    const double d = l1 - l2;
    char b[256];
    // "\xBA" is the degree sign of the program's character set.
    std::snprintf(b, sizeof b,
                  "%5d-%2d-%2d %12.5f   %9.5f   %9.5f\xBAnz   %9.5f\xBAnb  %9.5f\xBA %8.3f' %8.3f min", anio, mes,
                  dia, l1, l2, nutacionLongitud, nutacionOblicuidad, d, d * 60.0, d * 1440.0);
    return b;
}

std::string CabeceraVerificacion() {
    // Each heading ends where its column's number ends in FilaVerificacion.
    struct Columna {
        const char* rotulo;
        std::size_t fin;
    };
    static constexpr Columna columnas[] = {{"fecha", 11},    {"programa", 24},  {"VSOP87", 36}, {"nut.lon.", 48},
                                           {"nut.obl.", 63}, {"diferencia", 77}, {"en '", 87},   {"en min", 97}};
    std::string t;
    for (const Columna& c : columnas) {
        const std::string r = c.rotulo;
        // The padding is unsigned, so a heading must fit between the previous column's end and its
        // own, or the count wraps to a huge number. For "programa" it is 24 - 11 - 8 = 5 spaces.
        t.append(c.fin - t.size() - r.size(), ' ');
        t += r;
    }
    return t;
}

std::string TituloVerificacion(char letra) {
    // The series' Sun is the Earth's heliocentric place turned by 180 degrees:
    // the Sun's geocentric longitude, not a heliocentric one.
    if (letra == 'e')
        return "longitud geoc\xE9ntrica del Sol (la helioc\xE9ntrica de la Tierra + 180\xBA)";
    return "longitud helioc\xE9ntrica: programa frente a VSOP87";
}

std::string NotaVerificacion() {
    return "nz: nutaci\xF3n en longitud, nb: en oblicuidad (\xBA); diferencia = programa - VSOP87 en \xBA, en ' "
           "(x 60) y en min (x 1440)";
}

void DibujarVerificacion(const TRegistroNatal& registro, TCarta& carta, int numero, TDispositivo& dispositivo) {
    (void)numero;
    if (!dispositivo.Lienzo) return;
    if (!EfemeridesAuxiliar) throw std::runtime_error("Las efemérides compartidas no existen"_cp);
    Lienzo& L = *dispositivo.Lienzo;
    TEfemerides& aux = *EfemeridesAuxiliar;
    const char letra = LetraVerificacion();

    aux.ReiniciarTodas();
    GuardaOpciones guarda;
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Modo = ModoEcliptica;
    OpcionesCarta.Sideral = 0;
    aux.FijarFecha(FechaANumeroDia(1900, 1, 1, 0, 0, 0));
    aux.FijarLugar(0.0, registro.LatitudNum, registro.LongitudNum);

    std::int32_t anio, mes, dia, hh, mm, ss;
    // Only the calendar date is used. A chart for 5 May 1950 at 14:30 gives rows from 5 May 1950
    // to 5 May 2020, each at 0h.
    NumeroDiaAFecha(carta.Dia, anio, mes, dia, hh, mm, ss);

    L.Font.Nombre = "Courier New";
    L.Font.FijarSize(static_cast<int>(EscalarAPixeles(9)));
    L.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    L.Font.Negrita = true;
    L.Font.Cursiva = L.Font.Subrayado = false;
    L.Font.Escapamiento = 0;
    const int m = L.TextWidth("M");
    // The lines step by the 1000-pixel page's line height grown with the
    // page: a larger page's hinted letters round to whole pixels apart from
    // the scale, and over 75 lines the table ran down the page.
    double alto = L.TextHeight("M");
    if (const double escala = EscalaSobrePaginaDeMil(); escala > 1) {
        const TFuente fuente = L.Font;
        {
            // Lives only inside these braces, so the height is measured at the small page's size
            // and then enlarged: 14 pixels at a scale of 2.5 give 35. The font saved before it is
            // put back afterwards for the drawing.
            ComoPaginaDeMil mil;
            L.Font.FijarSize(static_cast<int>(EscalarAPixeles(9)));
            alto = L.TextHeight("M") * escala;
        }
        L.Font = fuente;
    }
    auto linea = [alto](int n) { return static_cast<int>(std::lround(n * alto)); };
    L.TextOut(m, linea(2), "Cuerpo [" + std::string(1, letra) + "]");
    L.TextOut(L.TextWidth("Cuerpo [" + std::string(1, letra) + "]  ") + m, linea(2),
              TituloVerificacion(letra));
    L.TextOut(m, linea(3), NotaVerificacion());
    L.TextOut(m, linea(4), CabeceraVerificacion());
    for (int i = 0; i <= 70; ++i) {
        const double t = FechaANumeroDia(anio + i, mes, dia, 0, 0, 0);
        aux.FijarFecha(t);
        double b1, r1;
        const double l1 = PosicionDeTexto(aux, std::string(1, letra), b1, r1);
        double l2, b2, r2;
        std::array<double, 7> r{};
        // When the series gives no position, -1 stands in its column and the difference is still
        // worked out from it, so l1 = 100 shows 101.
        if (!PosicionVsop(letra, l2, b2, r, r2, 0.0006, t)) l2 = b2 = r2 = -1.0;
        L.TextOut(m, linea(5 + i), FilaVerificacion(anio + i, mes, dia, l1, l2, NutacionLongitud, NutacionOblicuidad));
    }
}
