// Every research element as a user reaches it: the program started with its
// hooks installed exactly as the executable installs them, a record typed in,
// and a one-cell page for each research keyword, "ajusta" sub-command and
// research cell element whose option text needs no outside file. A page that
// leaves a "no disponible todavía" notice, an error message, a notice text in
// the cell, or an empty cell fails.
//
// Then every shipped design (the quick menu's and the research pages') is
// drawn as a user would pick it and saved as a PNG under the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "experiments/helecho.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "foundations/ventanas/TMLista.h"
#include "foundations/utilidades.h"
#include "platform/qt1252.h"
#include "foundations/estadoinicial.h"
#include "shell/archivobmp.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "shell/valores.h"
#include "tests/comun/figuras.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 640;


// Drawing calls (the pen's moves do not draw).
int Trazos(const LienzoGrabador& l) {
    int n = 0;
    for (const auto& c : l.Llamadas)
        if (c.Op != "MoveTo") ++n;
    return n;
}

// Texts a drawer leaves instead of its picture, in any letter case ("NO HAY DATOS").
std::vector<std::string> Avisos(const LienzoGrabador& l) {
    static const std::string marcas[] = {"NO DISPONIBLE TODAV", "NO EXISTE", "NO SE PUDO", "NO HAY DATOS", "ERROR"};
    std::vector<std::string> avisos;
    for (const std::string& t : l.Textos())
        for (const std::string& m : marcas)
            if (MayusculasSinAcentos(t).find(m) != std::string::npos) {
                avisos.push_back(t);
                break;
            }
    return avisos;
}

std::string Unir(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

struct Caso {
    const char* orden;    // the element's command, placed in the one cell
    const char* previa;   // option lines before it ("" none)
    const char* muestra;  // what its picture shows, for the contact sheet
    bool hoja = false;    // the element asks for its settings sheet: confirmed as shown
    int lado = kLado;     // the page's side in pixels
};

// One entry per keyword and sub-command; the option texts need only the
// files the program ships (the synthetic samples of observatory "SIN", the
// sunspot numbers, the point set and the ".txe" tables among them) or
// writes at start. Left out: "gauquelin" (a natal file chosen in a dialog)
// and those that only write files ("pesar", "placa", "slast", "solaris",
// "wavy" without "oveth", "ajusta=abinitio", "showBBD").
const Caso kCasos[] = {
    // Keywords of the research handlers.
    {"chroma=1,1,1,1", "", "Chroma plate: one hue, red, in a grid of squares, dark at the top to light at the bottom, grey at the left to full red at the right; the hue written over it with a line saying what columns and rows are"},
    {"esfera=1,1,1,1", "", "Sky of the chart in ecliptic coordinates, titled, longitude labelled below and latitude at both sides: the bodies' glyphs on white over their hour tracks and the grey equatorial grid, the sign glyphs along the zodiac band"},
    {"harmograma=7natal.dhq,1,1,1,1", "", "Harmogram of 7natal.dhq, September 1996: intensity 0-12 of Endorfina, Adrenalina and Serotonina by day, key at the right"},
    {"holo=1,1,1,1", "", "Holo: the Fourier transform of the point mask, dots coloured by phase in diagonal rainbow bands with a phase key 0-360 degrees, frequency axes q and r, the mask small at the top left"},
    {"dibujo=1,1,1,1,m94_01.dib", "", "The example drawing m94_01.dib: a house under an arc labelled Cartabel, a sun, the caption \"dibujo de ejemplo\""},
    {"correlat=Families,1,1,1,1", "ondaarm=12", "Families plate at wave 12: rows 0 to 132 against columns 1 to 12 (cell k = row + column), the multiples' strengths in red boxes, the sums row \"suma\" in percent, a key under the columns"},
    {"gauss=1,1,1,1", "", "Gauss table at orb 0.1667 and factor 0.125, its columns named: one weight per harmonic 0 to 12"},
    {"cuadroA=1,1,1,1", "", "Aspect grid of the test chart: the aspect glyph between each pair of bodies, Sun to Saturn"},
    {"blob=1,1,1,1", "", "Blob element: a plain grey field (the test record's name gives hue 0, saturation 0, brightness 0.9), those three values written at its top left"},
    {"tablaPl=1,1,1,1", "", "Planet table of the test chart: place in the sign, latitude, speed and declination of each body"},
    {"wheat=1,1,1,1", "pizarra=+,fern", "Wheat in the fern mode (pizarra fern): a fern of pink dots"},
    // "t" alone asks for second differences, which the sample (a reading every 160 minutes) cannot give:
    // the readings themselves ("v"), against the Moon-Sun angle and the Sun's house position.
    {"wheat=1,1,1,1,tlevd,SIN1998.txt", "", "Map of the synthetic temperatures of SIN1998.txt in 1998: the Moon-Sun angle across, the Sun's house position up, mean temperature by colour with its key in degrees C, its Fourier table below"},
    {"espiral=1,1,1,1", "", "Spiral with the first wheel design, which names no signs or bodies: empty bands and the note saying why"},
    {"direccion=1,1,1,1", "", "Directed wheel of the test chart (Placidus): bodies and cusps with their degrees, aspect lines inside"},
    {"vosk=1,1,1,1", "", "Sun's place in the sky at each hour of each day of 1980 (the chart's year) from lat 40.42, lon -3.70: altitude against azimuth, one colour per hour"},
    {"diales=S97I1^3", "", "Dial figure 97, harmonic 3: cosine waves from -1 to 1 over 0-360 degrees, phase and amplitude marked"},
    {"magnetico=1,1,1,1", "nombre=SIN????.txt", "Daily magnetic variation of the synthetic series SIN????.txt, 1/1/1999-4/3/2003: hour dial of X, Y and Z keyed by a sample of each curve beside its extremes, and the ZX, YX and YZ hodographs with headed phasor tables (k, nT, degrees) led by each phasor's colour"},
    {"magnetico=1,1,1,1", "nombre=SIN0103m.wdc", "Daily magnetic variation from the WDC file SIN0103m.wdc, 1/3/2001-1/4/2001: hour dial of X, Y and Z keyed beside their extremes, and the ZX, YX and YZ hodographs with headed phasor tables (harmonics 1-5 and -1 to -5 in this cell)"},
    {"magneticw=1,1,1,1", "nombre=SSN@jR", "Sunspot-number phase map of station SSN: columns by Jupiter's longitude, rows by number of spots, the header naming the margins (column means on top, row means at the right, each with the range it is coloured on) and the 16 blank rows, fits above and the two scatter panels below"},
    // "ajusta" sub-commands.
    {"ajusta=milim,1,1,1,1", "", "Millimetre paper with the exercise curves u = P(x) and u = -P(x) in red, the axes x and u through the origin with values every half unit (1 = 100 mm), and a title under them giving P1 and P2"},
    {"ajusta=domalis,1,1,1,1", "", "Domalis circle: a green ring with the caption z, d, delta and H"},
    {"ajusta=neptun,1,1,1,1", "", "Neptune and Pluto, 1-251: longitude around the wheel and distance from the Earth to the rim (8400 million km)"},
    {"ajusta=orbita,m,SINmarte.txe,1,1,1,1", "helio=si", "Orbit of Mars from SINmarte.txe, 2000-2006 (heliocentric): r cos and r sin of L + 180 degrees in AU, rows coloured by the signs of latitude and distance rate, node and apse radii and the mean-distance circles, all keyed below"},
    {"ajusta=nodos,m,2/SINmarte.txe,1,1,1,1", "helio=si", "Node of Mars fitted 2000-2006 from SINmarte.txe: node longitude (degrees) against day number"},
    {"ajusta=pluton,1,1,1,1", "helio=no", "Pluto series 1850-2100, each curve from its minimum to its maximum: ecliptic longitude, distance to the Sun, coordinate X and a residual"},  // and the pages after it geocentric again
    // The sample has X, Y and Z: the station analysis asks for X.
    {"ajusta=soho,::e,SIN.GHO^1/1/1999^0:00^28/2/1999^0:00^^SIN,1,1,1,1", "LocalM=:(X)", "Station analysis of the synthetic GHO sample, component X, 1/1-28/2/1999: X (nT) against angle (degrees)"},
    {"ajusta=soho,,STATS.GHO,1,1,1,1", "LocalM=:(h)", "Station map of STATS.GHO, component H: a polar grid, south pole at the centre, with station SIN marked; a key to the grid and the labels over the table of its latitude, longitude and years"},  // and H again after it
    {"ajusta=barkin,SINcinturon.txt,,1,1,1,1", "pizarra=+,scan", "Score map of the points of SINcinturon.txt (pizarra scan): score by colour, key 0-19, the path of points in dark blue under the coordinate labels, the file and count on the caption's second line"},
    {"ajusta=rivoz,SINros*.coe,1||7|10|3|2,1,1,1,1", "", "Harmonic roses H1-H6 of the files SINros*.coe: each file's point and their mean on six polar grids"},
    {"ajusta=soho,le,wolff^1/1/2000^0:00^31/12/2001^23:59^2|3|1^SINdiario.ssn,1,1,1,1", "", "Sunspots against angle le (Wolff, 2000-2001, SINdiario.ssn): daily counts, the fitted curve and its Fourier table"},
    {"ajusta=chroma,1,1,1,1", "", "Chroma rings: hue around the circle by degree 0-360, nine rings alternating lower saturation and lower brightness inward (1 to 0.6), keyed in the hole"},
    {"ajusta=trevane,1,1,1,1", "", "Calendar constants of the chart's date: Julian day, T, year, synodic month, lunar revolution and Wolk, with a key under them giving each one's meaning and unit"},
    {"ajusta=pi,1,1,1,1", "", "Pi figure: a circle of ten numbered sectors with numbered rays from the centre, ray n in the sector of the n-th digit of pi (in a square cell no room for the explanation, which the example page writes beside it)"},
    {"ajusta=waltz,,,,,,1,1,1,1", "", "Polar dance (waltz) with no series chosen: the sign wheel, the period header and a single point", true},
    {"ajusta=pwf,1,1,1,1", "", "Harmonic flower H1 (1-5) as dials: a disc per pair of bodies with its hand, coloured by the best-fitting harmonic, key below"},
    {"ajusta=pwf^texto,1,1,1,1", "", "Harmonic flower H1 (1-5) as a table: the angle of each pair of bodies, coloured by the best-fitting harmonic"},
    {"ajusta=pwf^^^AR,1,1,1,1", "", "Obliquity diagram (pwf AR): right ascension less longitude over the longitudes of two points, coloured contours -5 to +5"},
    {"ajusta=pwf^^^3D,1,1,1,1", "armonico=8", "Power triangle of harmonic 8: a disc per spherical-harmonic term (row n degree, column m order) sized and coloured by magnitude, a hand for its phase, each row's power right of it clear of the discs, and under it a title and key with the colour ramp"},
    {"ajusta=riseth,e,,1,1,1,1", "", "Local angles of the Sun over a sidereal month from the record's day, 15/6/1980 0 h UT, at its place (lat 40.42, lon -3.70): mundane position against the hour angle still to go until the next rising, coloured by declination"},
    {"ajusta=interpre,,,1,1,1,1", "", "Interpretation table: each body with its sign, qualities, houses and rulers"},
    {"ajusta=legend,,,1,1,1,1", "", "Legendre functions of degree 9, orders 0 to 9, against x = cos colatitude on a common scale, one colour each with key"},
    // Research cell elements of the element dispatcher.
    {"fourier=1,1,1,1,xwt", "espectro=SQR:3:1:0:1", "Harmonic wave of the spectrum SQR:3:1:0:1 over 0-420 degrees, phase and amplitude marked"},
    {"fourier=1,1,1,1,re", "espectro=1-12", "Spectrum of harmonics 1-12: amplitude by harmonic"},
    {"hipercubo=1,1,1,1", "ondaarm=12", "Hypercube projected, edges coloured by axis, the four axis colours keyed at the lower left"},
    {"eclipse=1,1,1,1", "", "Eclipse path over the world's coasts, with the chart's positions, the eclipse's data and a key to the path's colours below"},
    // The table is written from the page's corner, 71 years a line: it needs a page of 1000 pixels.
    {"verify=1,1,1,1", "", "Body [e], the Sun: its geocentric longitude (the Earth's heliocentric + 180 degrees) each 15 June 1980-2050, the program against VSOP87, nutation and difference, on a page of 1000 pixels", false, 1000},
    {"colores=1,1,1,1", "", "Calendar of June 1980: the Moon's aspects to each planet by day, coloured by planet"},
    {"visibles=1,1,1,1", "", "Sunrise and sunset at Madrid over thirteen months: hour (UT) 0-24 against month, night shaded, red lines on each month's first day, key below"},
    {"holograma=1,1,1,1", "pizarra=+,CMYh", "Hologram in the CMYh mode: a cyan rhombus"},
    {"holograma=1,1,1,1", "pizarra=+,miconos", "Hologram in the miconos mode: coloured blocks (green, red, blue) on a green ground"},
    {"kino=1,1,1,1", "nombre=muestra.ptc", "Sample tetrahedron of muestra.ptc seen from 40:25 N 3:42 W, with its caption"},
    {"kinoSurf=1,1,1,1", "guante=p surf=1", "KinoSurf with surface 1: a single red field, as its caption says (codes 1-7 paint one colour)"},
    {"kinoFur=1,1,1,1", "", "KinoFur: the eye picture, the amplitude spectra of its red, green and blue, and the picture rebuilt"},
    {"carta=1,1,1,1,WAV", "", "Density of 1000 random charts at harmonic 1 (carta WAV): aspect score (square-root scale, said under the plot) against harmonic resultant R x 10, key 0-100 % from pale yellow to dark red"},
    {"carta=1,1,1,1,sundial", "", "Sunspot disc (carta sundial) with no observations: the empty disc, the drift panel and counts at 0"},
    {"wavestats=1,1,1,1", "", "Density of 1000 random charts at harmonic 1 (wavestats): aspect score (square-root scale, said under the plot) against harmonic resultant R x 10, key 0-100 % from pale yellow to dark red"},
    {"estacional=1,1,1,1", "", "Sunrise point at latitude 40.42 over the year: the date of each sunrise (y) against its azimuth in degrees north (+) or south (-) of due east (x, -30 to 30), both axes named"},
    {"ondine=1,1,1,1", "", "One harmonic wave (ondine) over the zodiac's signs, H1 W1: the bodies' glyphs clear of every line, tied to their points by leaders; a key naming H, W, R 5.79, phase 126.6 degrees and phase/W as the first maximum"},
    {"zdba=1,1,1,1", "", "House-variables table (zdba) in its star form: for each of the chart's 17 points its longitude z, latitude b, declination d and the degrees culminating (MC), rising (Asc) and setting (Dsc) with it; every column headed (Mn, Con, Bay: a star's mansion, constellation and letter, which a body fills with its code) and a key to the headings under the rows"},
    {"fardarias=1,1,1,1", "", "Firdaria: planetary periods and sub-periods from birth with their start dates, coloured by sub-ruler"},
    {"doriforias=1,1,1,1,Doriforias", "", "Doryphory table titled \"Doriforias\": longitude, k, n and distance of each body in three columns, links drawn at the right"},
    // The wave map at the program's wave settings (window of a tenth of a cycle, no period limits).
    {"wavy=1,1,1,1,oveth", "guante=c4 nofill -jsu", "Wave map of the synthetic daily sunspots (dayssn2.dat from 1/1/1999), 1/1/1999-31/12/2003, at the default wave settings (a window of 0.1 cycle, no period limits): power by period, rows from 0.51 days at the bottom to 18,250,000 days at the top (the highest label a few rows under it), blank where a row's window does not fit; the rows under 2 days keyed as the sampling's alias, the white row at 0.77-0.88 days among them; titled on two lines, the series strip above, the period axis in days, colour scale, the fields of the line under the map and the other keys below"},
};

class ElementosPrograma : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
        // In colour, as the program shows the page (the start value of the file
        // colour mode is black and white).
        ModoColorArchivo = 2;
    }
    void TearDown() override {
        ModoColorArchivo = 1;
        EntornoPrograma::TearDown();
    }

    // Draws the page on a recording canvas; the messages it raised are returned.
    std::vector<std::string> Grabar(const std::vector<std::string>& lineas, LienzoGrabador& lienzo, int lado = kLado) {
        guionados.Registro.clear();
        VaciarParametros();
        // The record as typed, as every recalculation reads it (a page may rename it).
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = "Prueba";
        DibujarPagina(lienzo, lado, lado);
        return guionados.Registro;
    }
};

// Pictures elementos/1.png .. 61.png: each research keyword, "ajusta" sub-command and research cell element
// alone in a one-cell page of 640 pixels (or the side its line gives), in colour, in the order of the table above.
TEST_F(ElementosPrograma, CadaElementoDibujaEnSuCelda) {
    LienzoGrabador vacia(kLado, kLado, 96);
    Grabar({"tabla=1,1"}, vacia);
    const int base = Trazos(vacia);
    int k = 0;
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.orden);
        std::vector<std::string> lineas = {"tabla=1,1"};
        if (*caso.previa) lineas.push_back(caso.previa);
        lineas.push_back(caso.orden);
        if (caso.hoja)
            Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        LienzoGrabador lienzo(caso.lado, caso.lado, 96);
        const auto mensajes = Grabar(lineas, lienzo, caso.lado);
        EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
        const auto avisos = Avisos(lienzo);
        EXPECT_TRUE(avisos.empty()) << Unir(avisos);
        EXPECT_GT(Trazos(lienzo), base) << "empty cell";

        // The cell as a picture, for a person to look at.
        if (caso.hoja)
            Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        auto imagen = CrearLienzoImagen(caso.lado, caso.lado, 96);
        ASSERT_NE(imagen, nullptr);
        VaciarParametros();
        DisenoActual = lineas;
        DibujarPagina(*imagen, caso.lado, caso.lado);
        fs::create_directories(CarpetaConstruccion() / "elementos");
        DescribirFigura(std::string(caso.orden) + (*caso.previa ? std::string(" (") + caso.previa + ")" : "") +
                        ": " + caso.muestra);
        imagen->GuardarPNG((CarpetaConstruccion() / "elementos" / (std::to_string(++k) + ".png")).string());
    }
}

// ---- The shipped designs ------------------------------------------------------------------------

// Pictures disenos/dibujos_N.png and disenos/investigacion_N.png: every shipped design page, in colour, 1000
// pixels a side, in the order of its file.
// Every design of the shipped design files, loaded as the selector loads
// it, draws with no message and no notice and leaves ink on the page; each
// is saved as disenos/<file>_<n>.png under the build folder for a person
// to look at.
TEST_F(ElementosPrograma, CadaDisenoEnviadoSeDibujaSinAvisos) {
    const fs::path salida = CarpetaConstruccion() / "disenos";
    fs::create_directories(salida);
    int dibujados = 0;
    for (const std::string archivo : {"dibujos.scr", "investigacion.scr"}) {
        const std::string ruta = CarpetaDatos + archivo;
        const std::vector<std::string> titulos = ListarDisenosScript(ruta, "=");
        ASSERT_FALSE(titulos.empty()) << archivo;
        int n = 0;
        for (const std::string& titulo : titulos) {
            ++n;
            SCOPED_TRACE(archivo + ": " + titulo);
            std::string cargado;
            std::vector<std::string> lineas;
            ASSERT_TRUE(CargarDisenoScript(999999, Recortar(titulo), ruta, 255, cargado, lineas));
            const bool hoja = std::any_of(lineas.begin(), lineas.end(),
                                          [](const std::string& l) { return l.starts_with("ajusta=waltz"); });
            auto confirmarHoja = [&] {
                if (hoja) Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
            };
            confirmarHoja();
            LienzoGrabador lienzo(kLado, kLado, 96);
            const auto mensajes = Grabar(lineas, lienzo);
            EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
            const auto avisos = Avisos(lienzo);
            EXPECT_TRUE(avisos.empty()) << Unir(avisos);

            // In colour, as when the archive question is answered so.
            confirmarHoja();
            const auto modo = ModoColorArchivo;
            ModoColorArchivo = 2;
            auto imagen = CrearLienzoImagen(1000, 1000, 96);
            ASSERT_NE(imagen, nullptr);
            VaciarParametros();
            LeerFichaDeFormulario(*RegistroActual);
            DisenoActual = lineas;
            TituloDisenoActual = cargado;
            DibujarPagina(*imagen, 1000, 1000);
            ModoColorArchivo = modo;
            const fs::path png = salida / (fs::path(archivo).stem().string() + "_" + std::to_string(n) + ".png");
            // The design's title and the heading its "texto" line writes on the page.
            std::string nombre = Recortar(titulo), rotulo;
            if (nombre.starts_with("*")) nombre.erase(0, 1);
            for (const std::string& l : lineas)
                if (l.starts_with("texto=")) rotulo = ExtraerCampoComa(ValorDeOrden(l), "", 4);
            DescribirFigura(A1252Utf8("Design \"" + nombre + "\" of " + archivo + ", in colour" +
                                      (rotulo.empty() || rotulo == nombre ? "" : ": " + rotulo)));
            ASSERT_TRUE(imagen->GuardarPNG(png.string()));
            QImage leida;
            ASSERT_TRUE(leida.load(QString::fromStdString(png.string())));
            leida = leida.convertToFormat(QImage::Format_RGB32);
            // Ink below the header lines: the design's elements, not only the time stamp.
            long long tinta = 0;
            for (int y = 60; y < leida.height(); ++y)
                for (int x = 0; x < leida.width(); ++x) tinta += leida.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(tinta, 2000) << png;
            ++dibujados;
        }
    }
    EXPECT_GE(dibujados, 31);
}

// The fern is drawn at its own place on the page (upper left), whatever
// its cell: its page gives it that cell, so no other element lies under it.
TEST_F(ElementosPrograma, ElHelechoNoCaeSobreOtroElemento) {
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, "*Apertura, dibujo y helecho", CarpetaDatos + "investigacion.scr", 255,
                                   cargado, lineas));
    auto dibujar = [&](const std::vector<std::string>& diseno, LienzoGrabador& lienzo) {
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = diseno;
        DibujarPagina(lienzo, 1000, 1000);
    };
    std::vector<std::string> sinHelecho;
    for (const std::string& l : lineas)
        if (!l.starts_with("wheat=")) sinHelecho.push_back(l);
    ASSERT_LT(sinHelecho.size(), lineas.size());
    LienzoGrabador otros(1000, 1000, 96), todo(1000, 1000, 96);
    dibujar(sinHelecho, otros);
    dibujar(lineas, todo);
    EXPECT_GE(todo.Contar("SetPixel") - otros.Contar("SetPixel"), 900);  // the fern's points
    // The heart of the fern's area, empty of everything else.
    int debajo = 0;
    std::string primera;
    for (const LlamadaLienzo& c : otros.Llamadas)
        if (c.Args.size() >= 2 && c.Args[0] > 200 && c.Args[0] < 420 && c.Args[1] > 120 && c.Args[1] < 380 &&
            debajo++ == 0)
            primera = c.Op + " " + std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]);
    EXPECT_EQ(debajo, 0) << primera;

    // Its caption, on the page with it only, counts the points drawn.
    const std::vector<std::string> leyenda = LeyendaHelecho(ArmonicoActual, Subarmonico);
    ASSERT_FALSE(leyenda.empty());
    for (const std::string& linea : leyenda) {
        EXPECT_NE(todo.BuscarTexto(linea), nullptr) << linea;
        EXPECT_EQ(otros.BuscarTexto(linea), nullptr) << linea;
    }
    EXPECT_NE(leyenda[0].find(" " + std::to_string(todo.Contar("SetPixel") - otros.Contar("SetPixel")) + " puntos"),
              std::string::npos)
        << leyenda[0];
}

// The world-map page shows the map: with no map text in its field 2 the
// "legend" cell drew Legendre curves instead, running over the page.
TEST_F(ElementosPrograma, LaPaginaDelGloboDibujaElMapaDelMundo) {
    const std::string ruta = CarpetaDatos + "investigacion.scr";
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, "*Globo y mapa del mundo", ruta, 255, cargado, lineas));
    LienzoGrabador lienzo(kLado, kLado, 96);
    const auto mensajes = Grabar(lineas, lienzo);
    EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
    for (const std::string& t : lienzo.Textos()) EXPECT_FALSE(t.starts_with("P grado")) << t;
    // The map's cells lie in the right half of the page.
    int celdas = 0;
    for (const LlamadaLienzo* r : lienzo.Buscar("Rectangle")) celdas += r->Args[0] >= kLado / 2 - 2;
    EXPECT_GT(celdas, 1000);
}

}  // namespace

// The research pages are reached as a user reaches them: "&M", the quick
// menu's research entry, then a page of its sub-menu.
TEST_F(ElementosPrograma, LasPaginasDeInvestigacionSeEligenDesdeElMenuRapido) {
    std::vector<std::string> principal, submenu;
    auto elegir = [](TAuxMenu* m, const std::string& etiqueta, std::vector<std::string>& vistos) {
        QRadioButton* elegido = nullptr;
        for (QRadioButton* b : m->Items()) {
            vistos.push_back(DeQString(b->text()));
            if (vistos.back() == etiqueta) elegido = b;
        }
        ASSERT_NE(elegido, nullptr) << etiqueta;
        QTest::mouseClick(elegido, Qt::LeftButton, {}, QPoint(8, elegido->height() / 2));
    };
    Responder<TAuxMenu>([&](TAuxMenu* m) { elegir(m, "P\xe1ginas de investigaci\xf3n", principal); });
    Responder<TAuxMenu>([&](TAuxMenu* m) { elegir(m, "Flor arm\xf3nica y tri\xe1ngulo de potencia", submenu); });
    QTest::mouseClick(ventana->MenuRapido, Qt::LeftButton);
    EXPECT_EQ(principal.size(), 4u);
    EXPECT_GE(submenu.size(), 28u);
    EXPECT_EQ(TituloDisenoActual, "*Flor arm\xf3nica y tri\xe1ngulo de potencia");
    ASSERT_FALSE(DisenoActual.empty());
    EXPECT_TRUE(std::any_of(DisenoActual.begin(), DisenoActual.end(),
                            [](const std::string& l) { return l.starts_with("ajusta=pwf^^^3D"); }));
    for (const auto& r : guionados.Registro) ADD_FAILURE() << r;
}
