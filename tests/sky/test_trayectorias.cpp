// Tracks of points on the sky chart: the points text, the dates and their
// colours, the frame of 2000, the geocentric switch, the solar-rotation
// track and the listing.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "chartdrawing/listapuntos.h"
#include "entorno_carta_cielo.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "chartdrawing/enlaces.h"
#include "sky/trayectorias.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_cielo;

class Trayectorias : public EntornoCartaCielo {
protected:
    void SetUp() override {
        EntornoCartaCielo::SetUp();
        d = Dispositivo(lienzo, 800, 800);
        DispositivoActual = d;
        // A field over Aries and Pisces, with the options the chart sets for the tracks.
        auto& e = EstadoCartaCielo;
        e.AR0 = 0;
        e.D0 = -10;
        e.RangoAR = 60;
        e.RangoDec = 40;
        e.Ancho = e.Alto = 800;
        TEfemerides c;
        c.FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0.0);
        e.Oblicuidad2000 = e.OblicuidadInicio = c.Oblicuidad();
        e.Ayanamsa2000 = c.Ayanamsa();
        OpcionesCarta.Helio = 1;
        OpcionesCarta.Modo = ModoEcliptica;
        OpcionesCarta.Sideral = 1;
    }

    TResumenTrayectorias Dibujar(const std::string& texto, const std::string& precision = "",
                                 const std::string& coordenadas = "") {
        return DibujarTrayectorias(d, texto, precision, coordenadas, 800, 800, 10, 30);
    }

    LienzoGrabador lienzo;
    TDispositivo d;
};

TEST_F(Trayectorias, TextoDePuntos) {
    EditarListaPuntos(' ', "j");
    EditarListaPuntos('+', "s");
    EditarListaPuntos('+', "m");
    const struct {
        const char* texto;
        const char* puntos;
        bool glifos;
    } casos[] = {
        {"jU", "j", false}, {"", "G", true}, {"U", "G", false}, {"/", "///", true}, {"/U", "///", false},
        {"j/", "j/", true},
    };
    for (const auto& c : casos) {
        bool glifos = true;
        EXPECT_EQ(PuntosDeTrayectoria(c.texto, glifos), c.puntos) << c.texto;
        EXPECT_EQ(glifos, c.glifos) << c.texto;
    }
}

// The glyphs drawn (texts in the symbol face).
int GlifosEn(const LienzoGrabador& l) {
    int n = 0;
    for (const LlamadaLienzo* t : l.Buscar("TextOut")) n += t->Font.Nombre == FuenteSimbolosActual();
    return n;
}

TEST_F(Trayectorias, RadioYColores) {
    for (const auto& [ancho, radio] : {std::pair{800, 3}, std::pair{2499, 3}, std::pair{2500, 7}, std::pair{4999, 7},
                                       std::pair{5000, 14}})
        EXPECT_EQ(RadioMarcaTrayectoria(ancho), radio) << ancho;
    EXPECT_DOUBLE_EQ(TonoTrayectoria(10, 10, 25), 240);
    EXPECT_DOUBLE_EQ(TonoTrayectoria(17.5, 10, 25), 0);  // red half way
    EXPECT_DOUBLE_EQ(TonoTrayectoria(25, 10, 25), 120);
}

TEST_F(Trayectorias, QuinceDiasDeAzulAVerde) {
    const TResumenTrayectorias r = Dibujar("1/1/2000:1:15:jU");
    EXPECT_EQ(r.Puntos, "jU");
    ASSERT_EQ(r.Marcas, 15);
    EXPECT_DOUBLE_EQ(r.Tonos.front(), 240);
    EXPECT_NEAR(r.Tonos.back(), 104, 1e-9);  // the end date (120) is never drawn
    EXPECT_EQ(lienzo.Contar("Ellipse"), 15);
    // "U": markers without glyphs; the first and the last mark carry their
    // dates (the key of the colours), each where it covers nothing.
    EXPECT_EQ(GlifosEn(lienzo), 0);
    const LlamadaLienzo* primera = lienzo.BuscarTexto("1/1/2000");
    const LlamadaLienzo* ultima = lienzo.BuscarTexto("15/1/2000");
    ASSERT_NE(primera, nullptr);
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(lienzo.Contar("TextOut"), 2);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, lienzo.Ancho(), lienzo.Alto()}, Holguras{{}, {"Ellipse"}}));
    for (const LlamadaLienzo* c : lienzo.Buscar("Ellipse")) EXPECT_EQ(c->Args[2] - c->Args[0], 6);
    // No moment was searched: the trace leaves no empty file.
    EXPECT_FALSE(Existe("auxefem.zil"));

    // Glyphs that would cover one another are left out: three days apart by
    // one, one glyph; by thirty (some 3 degrees of Jupiter's track), three.
    lienzo.Limpiar();
    EstadoCartaCielo.Ocupados.clear();
    Dibujar("1/1/2000:1:3:j");
    EXPECT_EQ(lienzo.Contar("Ellipse"), 3);
    EXPECT_EQ(GlifosEn(lienzo), 1);
    lienzo.Limpiar();
    EstadoCartaCielo.Ocupados.clear();
    Dibujar("1/1/2000:30:3:j");
    EXPECT_EQ(GlifosEn(lienzo), 3);
    EXPECT_NE(lienzo.BuscarTexto("1/1/2000"), nullptr);
    // The glyph stands 1.5 letter heights above its marker.
    const LlamadaLienzo* m = lienzo.Primera("Ellipse");
    const LlamadaLienzo* g = lienzo.Primera("TextOut");
    EXPECT_LT(g->Args[1], (m->Args[1] + m->Args[3]) / 2);
}

TEST_F(Trayectorias, PasosYCuentas) {
    const struct {
        const char* texto;
        double paso;
        int marcas;
        double fin;  // days after the start
    } casos[] = {
        {"1/1/2000:0:5:j", 1, 5, 5},    {"1/1/2000:-3:5:j", 1, 5, 5}, {"1/1/2000:x:5:j", 1, 5, 5},
        {"1/1/2000:2.5:4:j", 2.5, 4, 10}, {"1/1/2000:1:0:j", 1, 0, 1},  // no steps: the end is a day after
        {"1/1/2000:1::j", 1, 15, 15},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        lienzo.Limpiar();
        const TResumenTrayectorias r = Dibujar(c.texto);
        EXPECT_DOUBLE_EQ(r.Paso, c.paso);
        EXPECT_EQ(r.Marcas, c.marcas);
        EXPECT_DOUBLE_EQ(r.Fin - r.Inicio, c.fin);
    }
}

TEST_F(Trayectorias, TextoVacioDibujaG) {
    const TResumenTrayectorias r = Dibujar("1/1/2000:1:4:");
    EXPECT_EQ(r.Marcas, 4);
    // "G" is the vernal point: longitude 0 of the date, drawn in the frame of 2000.
    for (double l : r.Longitudes) EXPECT_NEAR(Normalizar180(l), 0.0, 0.05);
}

TEST_F(Trayectorias, RotacionSolar) {
    const TResumenTrayectorias r = Dibujar("1/1/2000:1:2:E");
    EXPECT_EQ(r.PuntosRotacion, 361);
    EXPECT_EQ(r.Marcas, 2);  // "E" also as an ordinary point
    // The alternative mode: no positions of points, only the rotation track.
    lienzo.Limpiar();
    const TResumenTrayectorias a = Dibujar("!1/1/2000:1:5:jE");
    EXPECT_EQ(a.Marcas, 0);
    EXPECT_EQ(a.PuntosRotacion, 361);
    const TResumenTrayectorias b = Dibujar("@1/1/2000:1:5:j");
    EXPECT_EQ(b.Marcas, 0);
    EXPECT_EQ(b.PuntosRotacion, 361);
    // Orange discs of radius 2 (2 * 3 / 3) and orange joins.
    for (const LlamadaLienzo* c : lienzo.Buscar("Ellipse")) EXPECT_EQ(c->Args[2] - c->Args[0], 4);
}

TEST_F(Trayectorias, SubarmonicoMenorQueUnoNoDibujaPuntos) {
    Subarmonico = 0.4;
    const TResumenTrayectorias r = Dibujar("1/1/2000:1:5:jE");
    EXPECT_EQ(r.Marcas, 0);
    EXPECT_EQ(r.PuntosRotacion, 361);
}

TEST_F(Trayectorias, GeocentricoYHeliocentricoFrenteAlMotor) {
    // On 1 January 2000 the frame of 2000 is the frame of the date: the tracks
    // give the engine's tropical longitudes, heliocentric or geocentric.
    TEfemerides c;
    c.FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0.0);
    const TOpcionesCarta vigentes = OpcionesCarta;
    OpcionesCarta = OpcionesCartaPorDefecto();
    double b = 0, r = 0;
    const double geo = Posicion(c, "j", b, r);
    OpcionesCarta.Helio = 1;
    c.ReiniciarCache();
    const double helio = Posicion(c, "j", b, r);
    OpcionesCarta = vigentes;

    const TResumenTrayectorias h = Dibujar("1/1/2000:1:1:j");
    const TResumenTrayectorias g = Dibujar("1/1/2000:1:1:j", "", "g");
    ASSERT_EQ(h.Longitudes.size(), 1u);
    ASSERT_EQ(g.Longitudes.size(), 1u);
    EXPECT_NEAR(Normalizar180(h.Longitudes[0] - helio), 0.0, 0.02);
    EXPECT_NEAR(Normalizar180(g.Longitudes[0] - geo), 0.0, 0.02);
    // Jupiter stood some 10 degrees from its heliocentric place, seen from the Earth.
    EXPECT_GT(std::fabs(Normalizar180(g.Longitudes[0] - h.Longitudes[0])), 3.0);
    // The Earth itself is never moved.
    const TResumenTrayectorias t1 = Dibujar("1/1/2000:1:1:t"), t2 = Dibujar("1/1/2000:1:1:t", "", "g");
    EXPECT_DOUBLE_EQ(t1.Longitudes[0], t2.Longitudes[0]);
}

TEST_F(Trayectorias, ListaDePuntosPorBarras) {
    EditarListaPuntos(' ', "/jsm");
    EditarListaPuntos('+', "/jjs");
    const TResumenTrayectorias r = Dibujar("1/1/2000:1:3:/");
    EXPECT_EQ(r.Marcas, 6);
    // The k-th "/" is the k-th entry: the part Jupiter - Saturn + Mars, then Saturn's place.
    EXPECT_GT(std::fabs(Normalizar180(r.Longitudes[0] - r.Longitudes[3])), 5.0);

}

// Dates x points past the limit are refused before anything is drawn, the
// message naming the sheet's fields; "/" counts every code of the list and the
// "E"-only mode computes no positions.
TEST_F(Trayectorias, LimiteDeFechasPorPuntos) {
    EditarListaPuntos(' ', "j");
    EditarListaPuntos('+', "s");
    const struct {
        const char* texto;
        long long posiciones;
    } casos[] = {
        {"1/1/2000:1:250000:jmsv", 1000000},
        {"1/1/2000:1:250001:jmsv", 1000004},
        {"1/1/2000:0.0001:1000000:jmsvhuenp", 9000000},
        {"1/1/2000:1:500001:/", 1000002},
        {"1/1/2000:1:500001:jU", 500001},
        {"!1/1/2000:1:1000000:jmsv", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(PosicionesDeTrayectorias(c.texto), c.posiciones);
        const std::string rechazo = RechazoTrayectorias(c.texto);
        EXPECT_EQ(rechazo.empty(), c.posiciones <= LimiteTrayectoriasPosiciones);
        if (rechazo.empty()) continue;
        EXPECT_NE(rechazo.find("Número de Cálculos x Puntos que se calculan"_cp), std::string::npos) << rechazo;
        EXPECT_NE(rechazo.find("el máximo es 1000000"_cp), std::string::npos) << rechazo;
        lienzo.Limpiar();
        EXPECT_THROW(Dibujar(c.texto), std::runtime_error);
        EXPECT_TRUE(lienzo.Llamadas.empty());
    }
}

// "Cancelar" is a button: its click never reaches the window's own click
// handler (ProgresoPulsado), so the tracks must hear ProgresoCancelado. They
// stop at the next gauge move and report the run as cancelled.
TEST_F(Trayectorias, CancelarDetieneLasTrayectorias) {
    TProgresoSustituto progreso(1);
    try {
        Dibujar("1/1/2000:1:4000:jmsv");
        ADD_FAILURE() << "no se detuvo";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cancelado"), std::string::npos) << e.what();
    }
    // The gauge reached 1 % (160 dates of the first point) and stopped there.
    EXPECT_LE(progreso.UltimaPosicion, 1);
}
