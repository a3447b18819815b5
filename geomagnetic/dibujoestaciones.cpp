// The inventory's drawing: polar station map, rim labels, level-coded
// stations, the inventory table below the element's box, and the patch
// file "estereo.ptc" (station columns of yearly boxes on a graticule).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "geomagnetic/inventarioestaciones.h"
#include "geomagnetic/redondeo.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/letraslegibles.h"

namespace {

// Turns the station list "gmostat.txt" into a polar map, a table of yearly boxes and several text
// files in the working folder. One TEstadisticaEstaciones carries the box, canvas, flags, file
// listings, inventory and patch writer through the functions; DibujarEstadisticaEstaciones fills
// it and calls the rest in a fixed order. Centre and radius must be set before anything is
// projected, and the list must be registered before the inventory is drawn. The table comes after
// the map because it cuts the inventory down to the part shown. The graticule comes last because
// it closes the patch file.
constexpr TColor kBlanco = RGB(255, 255, 255);
constexpr TColor kVerdeOscuro = RGB(0, 128, 0);
constexpr TColor kAzul = RGB(0, 0, 255);

// The name is relative to the working folder. A failed write throws, so it ends the whole drawing
// instead of leaving a file silently missing.
void Guardar(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(nombre), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// Opaque text takes the brush colour as its ground, so this has to run again after a coloured fill
// or a green label; otherwise the next text stands on that colour.
void FondoBlanco(Lienzo& l) {
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(kBlanco);
    l.Fondo = ModoFondo::Opaco;
}

void TextoCentrado(Lienzo& l, int x, int y, const std::string& t) {
    l.TextOut(x - l.TextWidth(t) / 2, y - l.TextHeight(t) / 2, t);
}

}  // namespace

// Called twice, before the graticule and again before the inventory is drawn, to put back the pen
// and font that the steps between have changed. The radius is worked out afresh from the box each
// time, so the rim margin is not taken off twice.
void PrepararLienzoEstaciones(TEstadisticaEstaciones& s) {
    s.CentroX = s.Izquierda + s.Ancho / 2;
    s.CentroY = s.Arriba + s.Alto / 2;
    s.Radio = std::min(s.Ancho, s.Alto) / 2.0;
    Lienzo& l = *s.L;
    l.Font.Nombre = "Arial";
    // The map's labels and the table under it share this letter: never under the legible size.
    l.Font.FijarSize(PuntosLegibles(l, int(EscalarAPixeles(s.FactorTexto * 6))));
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 1, 0.8));
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(180, 1, 1));
    // Sharing the box with the table, the map keeps a margin for its rim labels inside the box.
    if (s.TablaAlto > 0) s.Radio = std::max(1.0, s.Radio - 1.5 * l.TextHeight("M"));
}

// Distance from the centre is linear in latitude: with radius 180 and the north pole in the
// centre, latitude 30 lies 60 pixels out and the equator 90. The half turn added to the longitude
// puts 0° at the left, and the minus sign on y then puts 90°E at the bottom. Latitudes beyond the
// poles are accepted and fall outside the rim.
void ProyectarPolar(const TEstadisticaEstaciones& s, double latitud, double longitud, int& x, int& y) {
    const double a = (LongitudEste(longitud) + 180.0) * std::numbers::pi / 180.0;
    // A positive Ondaarm puts the south pole in the centre; zero or less, the north pole.
    // ClaveMapaEstaciones words its key by the same test, so the two must change together.
    const double h = s.Ondaarm > 0 ? s.Radio * (latitud + 90) / 180 : s.Radio * (90 - latitud) / 180;
    x = s.CentroX + Redondo(h * std::cos(a));
    y = s.CentroY - Redondo(h * std::sin(a));
}

void DibujarRejillaEstaciones(TEstadisticaEstaciones& s) {
    Lienzo& l = *s.L;
    // Odd steps are yellow, even ones cyan, and the principal lines blue. The test is "!= 0"
    // because k runs negative for the circles and -5 % 2 gives -1, not 1.
    auto color = [](int k, bool principal) {
        if (k % 2 != 0) return ColorHsb(60, 1, 1);
        return principal ? ColorHsb(240, 1, 1) : ColorHsb(180, 1, 1);
    };
    // Of the 13 circles, the one at the centre's pole shrinks to a point and the one at the
    // opposite pole is the rim.
    for (int k = -6; k <= 6; ++k) {
        // 361 points, because longitude 360 repeats longitude 0 and so closes the circle.
        std::vector<TPunto> p(361);
        for (int lon = 0; lon <= 360; ++lon) ProyectarPolar(s, 15.0 * k, lon, p[std::size_t(lon)].x, p[std::size_t(lon)].y);
        l.Pen.Color = ColorDeDispositivo(color(k, k == 0));
        l.Polyline(p);
    }
    // Each radius runs from pole to pole, which on this projection is from the centre to the rim;
    // every sixth one, at 0, 90, 180 and 270 degrees, is principal.
    for (int k = 0; k < 24; ++k) {
        int x1, y1, x2, y2;
        ProyectarPolar(s, -90, 15.0 * k, x1, y1);
        ProyectarPolar(s, 90, 15.0 * k, x2, y2);
        l.Pen.Color = ColorDeDispositivo(color(k, k % 6 == 0));
        l.MoveTo(x1, y1);
        l.LineTo(x2, y2);
    }
}

// Writes one rim label, placed by the station's longitude alone. A station with .TXT files also
// gets its column in the patch file here, so a second call for the same code would write both
// again.
void DibujarEstacionLista(TEstadisticaEstaciones& s, const std::string& codigo, double latitud, double longitud) {
    Lienzo& l = *s.L;
    const bool datos = s.ArchivosTxt.Hay(codigo, ".TXT");
    const std::string etiqueta = datos ? " " + codigo + " " : codigo;
    if (datos) EscribirAniosEstacionPtc(s, etiqueta, longitud, latitud);
    // Labels of one 30-degree sector stack away from the map's lower half:
    // upwards east of 180 degrees, downwards west of it.
    const int k = std::clamp(int(LongitudEste(longitud) / 30), 0, 12);
    // Middle of the sector: longitude 95 gives k = 3 and a centre of 105. The clamp above leaves
    // room for an index of 12, so Sectores needs 13 counters; at() throws if it has fewer.
    const double centro = 30.0 * k + 15;
    // The counter moves before it is used, so the first label already stands one line off. The
    // second label of the sector centred on 225 has a count of 2 and stands two lines up; on the
    // lower half the count is negative and pushes down.
    s.Sectores.at(std::size_t(k)) += centro > 180 ? 1 : -1;
    int x, y;
    // A latitude ten degrees past the outer pole gives 190/180 of the radius, just outside the
    // rim.
    ProyectarPolar(s, s.Ondaarm > 0 ? 100 : -100, centro, x, y);
    const TColor color = l.Font.Color;
    l.Font.Color = ColorDeDispositivo(kVerdeOscuro);
    FondoBlanco(l);
    const int h = l.TextHeight("M");
    l.TextOut(x - l.TextWidth("MMM") / 2, y - h / 2 - h * s.Sectores[std::size_t(k)], etiqueta);
    l.Font.Color = color;
}

// Goes through the inventory once per level, so an entry whose level is not 0 to 3 is not drawn.
// Entries are only read here; the table changes them later.
void DibujarEstacionesInventario(TEstadisticaEstaciones& s) {
    Lienzo& l = *s.L;
    const TInventario& inv = *s.Inventario;
    const int radio = DecimasMmAPixeles(3);
    // Better-known stations last, on top.
    for (int pasada = 0; pasada <= 3; ++pasada)
        for (int k = 0; k < inv.Cuenta; ++k) {
            const TEstacionInventario& e = inv.Entradas[std::size_t(k)];
            if (NivelEstacion(e) != pasada) continue;
            int x, y;
            ProyectarPolar(s, e.Latitud, e.Longitud, x, y);
            std::string etiqueta = EtiquetaNivel(e.Codigo, pasada);
            // Reset for each station, since the one before may have left the green ground of a
            // station with data files.
            FondoBlanco(l);
            l.Font.Color = ColorDeDispositivo(kVerdeOscuro);
            const bool datos = s.ArchivosTxt.Hay(e.Codigo, ".TXT");
            if (datos) {
                l.Brush.Color = ColorDeFondo(ColorHsb(75, 1, 1));
                l.Font.Color = ColorDeDispositivo(kAzul);
                // The blanks widen the coloured ground beyond the letters.
                etiqueta = " " + etiqueta + " ";
            }
            // Without data files a station shows its label only when Edad is zero or more;
            // otherwise a plain dot keeps the map uncluttered.
            if (datos || s.Edad >= 0)
                TextoCentrado(l, x, y, etiqueta);
            else
                DibujarElipseLlena(l, x, y, radio, radio, kVerdeOscuro, kVerdeOscuro, 1);
        }
}

namespace {

// What the polar map's graticule and labels are, in lines of the table's width ending at `abajo` (over
// the table's headings: the map's own room is taken by the stations' labels around it).
void ClaveMapaEstaciones(TEstadisticaEstaciones& s, int abajo) {
    Lienzo& l = *s.L;
    // Font, brush and text ground are kept and put back at the end, because the table goes on
    // drawing with its own.
    const TFuente fuente = l.Font;
    const TBrocha brocha = l.Brush;
    const ModoFondo fondo = l.Fondo;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.FijarSize(PuntosLegibles(l, int(EscalarAPixeles(7 * std::max(1.0, s.FactorTexto)))));
    l.Font.Color = ColorDeDispositivo(kAzul);
    FondoBlanco(l);
    const std::string texto = std::string(s.Ondaarm > 0 ? "Mapa: polo sur" : "Mapa: polo norte") +
                              " en el centro; círculos cada 15° de latitud (azul: el ecuador); radios cada 15° de "
                              "longitud, 0° a la izquierda y 90°E abajo. Estaciones: una mayúscula por cada 4 años "
                              "de datos conocidos; con fondo verde, las que tienen archivos de datos."_cp;
    const int h = l.TextHeight("M");
    const std::vector<std::string> lineas = RenglonesComoEnPaginaDeMil(l, texto, s.Ancho);
    // Laid out upwards from `abajo`: three lines of 12 pixels ending at 300 start at 264, 276 and
    // 288.
    for (std::size_t k = 0; k < lineas.size(); ++k)
        l.TextOut(s.Izquierda, abajo - int(lineas.size() - k) * h, lineas[k]);
    l.Font = fuente;
    l.Brush = brocha;
    l.Fondo = fondo;
}

}  // namespace

// Writes the two station files first, while the inventory is still whole, then narrows it to the
// chosen part and draws a row for each entry left. Only the font is restored; pen and brush stay
// as the last row left them.
void DibujarTablaInventario(TEstadisticaEstaciones& s) {
    Lienzo& l = *s.L;
    TInventario& inv = *s.Inventario;
    // The font is put back whole afterwards, style included.
    const TFuente antes = l.Font;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    FondoBlanco(l);
    if (s.Dispositivo && s.Dispositivo->EsPantalla) l.Font.FijarSize(Redondo(l.Font.Size * 1.22475));

    // Has to precede the two texts below, which are made from the inventory it marks.
    MarcarArchivosAnio(inv, s.ArchivosTxt);
    Guardar("r2002.gmo", TextoRegistrosEstaciones(inv, s.Archivos36f));
    Guardar(std::string("stats_") + inv.Modo + ".gmo", TextoListaEstaciones(inv));
    // The year axis spans what the whole inventory holds, whichever part is shown.
    const int anios = AniosCubiertos(inv);
    SeleccionarParteInventario(inv, s.Ondaarm, ArmonicoActual);

    const int n = inv.Cuenta;
    // The sample is as wide as the two figures printed in each row, with a blank on either side; a
    // change to the row's number format must be made here too.
    const int tw = l.TextWidth("  -99.9 999.9 ");
    const int th = l.TextHeight("M");
    // Three strips across: the profile, the figures, the year boxes. With a width of 900 and
    // figures of 100, the profile takes 300 and the boxes start at 400 and take 500.
    const int w3 = s.Ancho / 3;
    const double x0 = s.Izquierda + tw + w3;
    const double bw = s.Ancho - w3 - tw;
    // In a box shared with the map, two lines are left free for the headings; otherwise the table
    // starts half a box height below the box.
    const double y0 = s.TablaAlto > 0 ? s.TablaArriba + 2 * th : s.Arriba + s.Alto + s.Alto / 2;
    const double alto = s.TablaAlto > 0 ? s.TablaAlto - 3 * th : std::nearbyint(0.975 * std::abs(s.Alto));
    // Half a box's width, over one year fewer than the spacing uses, so neighbours overlap
    // slightly and leave no gaps: 500 pixels and 101 years give boxes 5 wide every 4.95.
    const double dx = bw / (2.0 * (anios - 1));
    // Half the row pitch, so that rows can touch but not overlap; the cap below keeps the boxes
    // lower than a text line when there are few stations. An empty inventory gives 0 and avoids
    // the division.
    double dy = n > 0 ? alto / (2.0 * n) : 0;
    dy = std::min(dy, th / 2.8);
    // Where rows are taller than years are wide, the decade disc takes the average as its vertical
    // radius: 2.5 and 5 give 3.75, which keeps it from becoming a thin upright ellipse.
    const double radioDecada = dy > dx ? (dx + dy) / 2 : dy;
    if (n > 0) {
        // Headings two lines above the first row: what the profile measures, the two number columns,
        // and the year axis of the boxes (a disc marks each decade's first year).
        const int yc = Redondo(y0 + alto / n) - 2 * th;
        ClaveMapaEstaciones(s, yc - th / 2);
        l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
        l.TextOut(s.Izquierda, yc, inv.Modo == 'y' ? "longitud 0-360" : "latitud -90..90");
        const std::string columnas = "  lat.  long.";
        const int xColumnas = s.Izquierda + w3 + l.TextWidth(" ");
        l.TextOut(xColumnas, yc, columnas);
        // A year over each decade's disc, kept inside the table's width; one that would run into the
        // columns or the year before it is left out.
        int derecha = xColumnas + l.TextWidth(columnas + " ");
        for (int k = 1; k <= AniosInventario; k += 10) {
            const std::string anio = std::to_string(1899 + k);
            const int w = l.TextWidth(anio);
            const int xk = Redondo(x0 + bw * k / AniosInventario);
            const int xa = std::min(xk - w / 2, s.Izquierda + s.Ancho - w);
            if (xa < derecha) continue;
            l.TextOut(xa, yc, anio);
            derecha = xa + w + l.TextWidth(" ");
        }
    }
    for (int fila = 1; fila <= n; ++fila) {
        const TEstacionInventario& e = inv.Entradas[std::size_t(fila - 1)];
        const int y = Redondo(y0 + alto * fila / n);
        l.Pen.Ancho = 1;
        // Magenta for an entry whose Archivo is set, cyan for the others; drawn first so that the
        // boxes cover it.
        l.Pen.Color = ColorDeDispositivo(e.Archivo != ' ' ? ColorHsb(300, 1, 1) : ColorHsb(180, 1, 1));
        l.MoveTo(Redondo(x0 + bw), y);
        l.LineTo(Redondo(x0), y);
        // Profile: latitude (mode x) or longitude (mode y) across the first third.
        const double xp = inv.Modo == 'y' ? s.Izquierda + w3 * LongitudEste(e.Longitud) / 360
                                          : s.Izquierda + (e.Latitud + 90) * w3 / 180;
        // A 'D' in any year turns the profile bar red; without one it is green.
        const bool conD = e.Anios.find('D') != std::string::npos;
        l.Pen.Color = ColorDeDispositivo(conD ? ColorHsb(0, 1, 1) : ColorHsb(120, 1, 1));
        l.MoveTo(s.Izquierda + w3, y);
        l.LineTo(Redondo(xp), y);
        // Hue by latitude; the yellow-greens are darkened to stay readable on white.
        const double tono = 60 - e.Latitud * 135.0 / 90;
        double valor = 1.0;
        // The bands are nested and the later test wins, so they must go from wide to narrow:
        // latitude 15 gives 37.5 and 0.65, the equator 60 and 0.5.
        if (tono > 30 && tono < 90) valor = 0.8;
        if (tono > 37 && tono < 82) valor = 0.65;
        if (tono > 45 && tono < 75) valor = 0.5;
        l.Font.Color = ColorDeDispositivo(ColorHsb(tono, 1, valor));
        TextoCentrado(l, Redondo(xp), y, EtiquetaNivel(e.Codigo, NivelEstacion(e)));
        char t[64];
        std::snprintf(t, sizeof t, "%6.1f %5.1f", double(e.Latitud), double(e.Longitud));
        l.TextOut(s.Izquierda + w3 + l.TextWidth(" "), y - l.TextHeight(t) / 2, t);
        for (int k = 1; k <= int(e.Anios.size()); ++k) {
            const char c = e.Anios[std::size_t(k - 1)];
            // A blank year leaves the row's base line showing.
            if (c == ' ') continue;
            const double xk = x0 + bw * k / anios;
            // 'p' is light grey, 'x' a pale tint of the opposite hue, and any other mark the
            // station's full hue.
            const TColor color = c == 'p'   ? ColorHsb(0, 0, 0.85)
                                 : c == 'x' ? ColorHsb(tono + 180, 0.35, 1.0)
                                            : ColorHsb(tono, 1, 1);
            l.Brush.Color = ColorDeFondo(color);
            l.Pen.Color = ColorDeDispositivo(color);
            if (k % 10 == 1)  // the years 1900, 1910, 1920, ...
                DibujarElipseLlena(l, Redondo(xk), y, Redondo(dx), Redondo(radioDecada), color, color, 1);
            else
                l.Rectangle(Redondo(xk - dx), Redondo(y - dy), Redondo(xk + dx), Redondo(y + dy));
        }
        // The last box leaves its colour in the brush, and the next row's label would be written
        // on it.
        FondoBlanco(l);
    }
    l.Font = antes;
}

// Builds a column at the station's longitude and latitude, one unit of height per year from 1900.
// The code may come padded with blanks: file names use it trimmed, the marker as given.
void EscribirAniosEstacionPtc(TEstadisticaEstaciones& s, const std::string& codigo, double longitud,
                              double latitud) {
    if (s.SinPerspectiva) return;
    const std::string c = Recortar(codigo);
    const float x = float(LongitudEste(longitud)), y = float(latitud);
    // The column stands from 1900 to 2000 or to the station's last file year.
    int ultimo = -1;
    for (const std::string& nombre : s.ArchivosTxt.Con(c, ".TXT")) {
        // The year is the four characters after the code; a shorter name, or one without a number
        // there, gives -1 and is left out unless AnioInventariable accepts it.
        const int anio = nombre.size() >= c.size() + 4 ? TextoAEntero(nombre.substr(c.size(), 4), -1) : -1;
        if (AnioInventariable(anio)) ultimo = std::max(ultimo, anio);
    }
    // No usable year among the files means no marker and no column.
    if (ultimo < 0) return;
    s.Ptc.EscribirMarcaPtc(TVector3{x, y, 0}, codigo, 0, 255, 0);
    // With small blocks the station keeps its marker but gets no yearly boxes.
    if (s.BloquesPequenos) return;
    ultimo = std::max(ultimo, PrimerAnioInventario + AniosInventario - 1);
    for (int anio = PrimerAnioInventario; anio <= ultimo; ++anio) {
        // Cut to 12 characters, which a four-character code fills exactly (4 + 4 + 4).
        const std::string nombre = (c + std::to_string(anio) + ".TXT").substr(0, 12);
        const bool existe = s.ArchivosTxt.Existe(nombre);
        // Half the box's side in degrees: years with a file stand out as wide blocks, the others
        // as a thin stem that keeps the column unbroken.
        const float e = existe ? 1.5f : 0.25f;
        const float z = float(anio - 1900);
        const int decada = (anio - 1900) / 10;
        // The hue falls by 18 a decade: 1957 lies between heights 57 and 58, is in decade 5 and
        // gets hue 90.
        s.Ptc.EscribirCajaPtc(TVector3{x - e, y - e, z}, TVector3{x + e, y + e, z + 1}, 180 - 18 * decada,
                              existe ? 0.8 : 0.0, existe ? 1.0 : 0.65);
    }
}

// Lays thin bars every 30 degrees with their tops at height 0, where the station columns begin.
// The tests on i and j stop the bars at latitude 90 and longitude 360; the equator and the 180°
// meridian get their own hue. It closes the file, so nothing may be written to it afterwards.
void EscribirRejillaPtc(TEstadisticaEstaciones& s) {
    for (int i = -3; i <= 3; ++i)
        for (int j = 0; j <= 12; ++j) {
            const float fi = float(i), fj = float(j);
            if (j < 12)
                s.Ptc.EscribirCajaPtc(TVector3{30 * fj, 30 * fi - 0.125f, -0.125f}, TVector3{30 * fj + 29.75f, 30 * fi, 0},
                                      i == 0 ? 240 : 180, 0.75, 1.0);
            if (i < 3)
                s.Ptc.EscribirCajaPtc(TVector3{30 * fj - 0.125f, 30 * fi, -0.125f}, TVector3{30 * fj, 30 * fi + 29.75f, 0},
                                      j == 6 ? 240 : 180, 0.75, 1.0);
        }
    s.Ptc.CerrarPtc();
}

// Without a station list or a canvas it returns quietly, but a file that is there and cannot be
// read throws.
void DibujarEstadisticaEstaciones(int izquierda, int arriba, int ancho, int alto, TDispositivo& dispositivo,
                                  double factorTexto) {
    const fs::path trabajo = CarpetaTrabajo();
    if (!ExisteArchivo(trabajo, "gmostat.txt") || !dispositivo.Lienzo) return;
    ConservarDispositivo vigente(dispositivo);
    auto s = std::make_unique<TEstadisticaEstaciones>();
    s->Dispositivo = &dispositivo;
    s->L = dispositivo.Lienzo;
    s->Izquierda = izquierda;
    s->Arriba = arriba;
    s->Ancho = ancho;
    s->Alto = alto;
    // The table stands half a box below the box and is as tall as the box: where the page ends
    // before that, map and table share the box (the map above, the table below), rather than the
    // table falling off the page.
    if (arriba + 2.5 * alto > dispositivo.Lienzo->Alto() && alto > 0) {
        // A box 400 high is split into 220 for the map and 180 for the table. A TablaAlto above
        // zero is what tells the other functions that the box is shared.
        s->Alto = alto * 11 / 20;
        s->TablaArriba = arriba + s->Alto;
        s->TablaAlto = alto - s->Alto;
    }
    s->FactorTexto = factorTexto;
    s->Ondaarm = Subarmonico;
    s->Edad = EdadDirecciones;
    s->BloquesPequenos = BuscarParametro("smallblocks");
    s->SinPerspectiva = BuscarParametro("nopersp");
    s->ArchivosTxt = TArchivosCarpeta(CarpetaWdcTxt);
    s->ArchivosWdc = TArchivosCarpeta(CarpetaWdc);
    s->Archivos36f = TArchivosCarpeta(Carpeta36f);
    s->Ptc.AbrirPtc(trabajo / "estereo.ptc");

    std::string lista;
    if (!LeerArchivo(BuscarArchivo(trabajo, "gmostat.txt"), lista))
        throw std::runtime_error("No se pudo leer el archivo gmostat.txt");
    PrepararLienzoEstaciones(*s);
    DibujarRejillaEstaciones(*s);
    s->Inventario = std::make_unique<TInventario>();
    // The mode settles the table's profile (longitude for 'y', latitude for 'x') and becomes part
    // of the "stats_" file name.
    s->Inventario->Modo = s->Edad >= 0 ? 'x' : 'y';

    for (const std::string& linea : DividirLineas(lista)) {
        TLineaEstacion e;
        bool fin = false;
        const bool valida = LeerLineaEstacion(linea, e, fin);
        // The end mark stops the reading, while an invalid line is merely skipped.
        if (fin) break;
        if (!valida) continue;
        RegistrarEstacion(*s->Inventario, e, s->ArchivosWdc);
        // Each valid line is registered, but only the first with a given code draws a rim label;
        // repeats would fill the sector with the same name.
        if (s->CodigosDibujados.insert(e.Codigo).second) DibujarEstacionLista(*s, e.Codigo, e.Latitud, e.Longitud);
    }

    PrepararLienzoEstaciones(*s);
    // The catalogue is optional. It is handed the inventory before the map and table read it.
    if (ExisteArchivo(trabajo, "wdchour3.txt")) {
        std::string catalogo;
        if (!LeerArchivo(BuscarArchivo(trabajo, "wdchour3.txt"), catalogo))
            throw std::runtime_error("No se pudo leer el archivo wdchour3.txt");
        Guardar("wdc.noh", PasarCatalogoWdc(catalogo, *s->Inventario));
    }
    // The map goes before the table, which leaves only the selected part in the inventory.
    DibujarEstacionesInventario(*s);
    DibujarTablaInventario(*s);
    s->Inventario.reset();
    EscribirRejillaPtc(*s);
}
