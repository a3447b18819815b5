// Chart classes: the two-moment cache, offsets, obliquity and the aspect table.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/sideral.h"

namespace {

// Keeps the global DeltaCache as it was at construction and puts it back when the scope ends, also
// when a failed ASSERT leaves the test early. Without it a widened DeltaCache would leak into
// later tests.
struct DeltaGuardado {
    double antes = DeltaCache;
    ~DeltaGuardado() { DeltaCache = antes; }
};

const int SlotSol = SlotDeLetra('e');
const int SlotMarte = SlotDeLetra('m');

}  // namespace

// Slots count from 1 to 29 in the order of PuntosCache, so 0 is free to mean that a letter has no
// slot. The terminating zero must also give 0, although a search such as strchr would find it at
// the end of the string.
TEST(Carta, SlotsDePuntosCache) {
    EXPECT_EQ(std::string(PuntosCache).size(), 29u);
    EXPECT_EQ(SlotDeLetra('W'), 1);
    EXPECT_EQ(SlotDeLetra('t'), 6);
    EXPECT_EQ(SlotDeLetra('e'), 7);
    EXPECT_EQ(SlotDeLetra('\xEE'), 9);
    EXPECT_EQ(SlotDeLetra('p'), 18);
    EXPECT_EQ(SlotDeLetra('*'), 29);
    EXPECT_EQ(SlotDeLetra('x'), 0);
    EXPECT_EQ(SlotDeLetra('\0'), 0);
}

// One query fills both time sets, since the speeds come from the pair. Dates are compared exactly:
// the same number keeps the cache, while a shift of 1e-9 day, under a tenth of a millisecond,
// empties both sets.
TEST(Carta, MismaFechaConservaLaCacheYOtraLaVacia) {
    DeltaGuardado g;
    TCarta c;
    c.FijarFecha(36000.25);
    TPosicion p;
    ASSERT_TRUE(c.PosicionDeCache('m', false, p));
    EXPECT_TRUE(c.Calculado[0][SlotMarte] && c.Calculado[1][SlotMarte]);
    c.FijarFecha(36000.25);
    EXPECT_TRUE(c.Calculado[0][SlotMarte]);
    c.FijarFecha(36000.25 + 1e-9);
    EXPECT_FALSE(c.Calculado[0][SlotMarte]);
    EXPECT_FALSE(c.Calculado[1][SlotMarte]);
    EXPECT_EQ(c.Dia, 36000.25 + 1e-9);
}

TEST(Carta, DeltaCacheExtrapolaPorLasVelocidades) {
    DeltaGuardado g;
    TCarta c;
    c.FijarFecha(36000.0);
    TPosicion antes;
    ASSERT_TRUE(c.PosicionDeCache('m', false, antes));
    // Set after FijarFecha, because setting a new date clears it. Two steps of 3 days add up to 6,
    // still below 10, so the cached position is kept and carried along its daily speed: longitude
    // plus 6 times VelLongitud, with the speed itself unchanged.
    DeltaCache = 10;
    c.AvanzarDias(3);
    c.AvanzarDias(3);
    EXPECT_EQ(c.DiasDesdeCache, 6);
    EXPECT_EQ(c.Dia, 36006.0);
    EXPECT_TRUE(c.Calculado[0][SlotMarte]);
    TPosicion despues;
    ASSERT_TRUE(c.PosicionDeCache('m', false, despues));
    EXPECT_NEAR(despues.Longitud, std::fmod(antes.Longitud + 6 * antes.VelLongitud, 360.0), 1e-9);
    EXPECT_NEAR(despues.Latitud, antes.Latitud + 6 * antes.VelLatitud, 1e-12);
    EXPECT_EQ(despues.VelLongitud, antes.VelLongitud);
    // A following date setting clears DeltaCache and empties the cache.
    c.FijarFecha(36007.0);
    EXPECT_EQ(DeltaCache, 0.0);
    EXPECT_FALSE(c.Calculado[0][SlotMarte]);
    EXPECT_EQ(c.DiasDesdeCache, 0.0);
    // A move beyond DeltaCache empties it too.
    DeltaCache = 1;
    // Refills the cache at day 36007, so that the step of 2 days, past the limit of 1, has
    // something to empty.
    ASSERT_TRUE(c.PosicionDeCache('m', false, despues));
    c.AvanzarDias(2);
    EXPECT_FALSE(c.Calculado[0][SlotMarte]);
}

// Moving the clock turns the place by 360 degrees a day the opposite way. Half a day takes 10 E to
// 10 - 180 = -170, and a quarter day back takes it to 10 + 90 = 100.
TEST(Carta, AvanzarDiasConHoraGiraElLugar) {
    TCarta c;
    c.FijarLugar(0, 40, 10);
    c.AvanzarDiasConHora(0.5);
    EXPECT_DOUBLE_EQ(c.Longitud, -170.0);
    EXPECT_DOUBLE_EQ(c.Dia, 0.5);
    TAstroBase b;
    b.FijarLugar(0, 40, 10);
    b.AvanzarDiasConHora(-0.25);
    EXPECT_DOUBLE_EQ(b.Longitud, 100.0);
}

TEST(Carta, VelocidadAlCruzarAries) {
    // The Earth's point crosses 0 Aries at the September equinox; find the hour
    // at which it does so between the two time sets.
    TCarta c;
    const int tierra = SlotDeLetra('t');
    double dia = FechaANumeroDia(2000, 9, 21, 12, 0, 0);
    TPosicion p;
    bool cruzado = false;
    for (int h = 0; h < 72 && !cruzado; ++h) {
        c.FijarFecha(dia + h / 24.0);
        ASSERT_TRUE(c.PosicionDeCache('t', false, p));
        // The sets straddle 0 Aries when the first is still above 359 and the second already below
        // 1. A plain difference would then be off by a full circle, so the speed must be taken
        // across the wrap. The loop stops here with p still holding that moment.
        cruzado = c.Valores[0][tierra].Valor[1] > 359 && c.Valores[1][tierra].Valor[1] < 1;
    }
    ASSERT_TRUE(cruzado);
    EXPECT_NEAR(p.VelLongitud, 0.98, 0.02);
}

TEST(Carta, AyanamsaYOblicuidadCacheadas) {
    TCarta c;
    c.FijarFecha(36160.5);
    EXPECT_FALSE(c.AyanamsaValida);
    double a = c.Ayanamsa();
    EXPECT_TRUE(c.AyanamsaValida);
    EXPECT_NEAR(a, AyanamsaSerieDeDia(36160.5) + 0.0073, 1e-12);
    EXPECT_EQ(c.AyanamsaSerie(), a);
    TAstroBase b;
    b.FijarFecha(36160.5);
    EXPECT_NEAR(b.AyanamsaSerie(), a - 0.0073, 1e-12);
    // The classic formula counts from 364.5 days before day 0, hence 36160.5 + 364.5 = 36525.
    EXPECT_NEAR(b.Ayanamsa(), AyanamsaClasica(36525.0), 1e-12);
    double e = c.Oblicuidad();
    EXPECT_NEAR(e, 23.4392911, 2e-5);
    EXPECT_EQ(b.Oblicuidad(), e);
    // AvanzarDias drops the cached values.
    c.AvanzarDias(1000);
    EXPECT_FALSE(c.AyanamsaValida);
    EXPECT_FALSE(c.OblicuidadValida);
    // The fraction of the year is dropped: 1900.4 gives the value for 1 January 1900, day -364,
    // which is 0.5 in the formula's count.
    EXPECT_NEAR(AyanamsaDeAno(1900.4), AyanamsaClasica(FechaANumeroDia(1900, 1, 1, 0, 0, 0) + 364.5), 1e-12);
    EXPECT_THROW(AyanamsaDeAno(1e12), std::out_of_range);
}

TEST(Carta, FechasYTextos) {
    TCarta c;
    c.FijarFechaNumeros(1997, 4, 1, 3, 14, 24, -1.0);
    // The clock time is local and the zone is added to reach UT: 3:14:24 with zone -1 is stored as
    // 2:14:24. ObtenerFecha undoes the shift, so the local hour comes back.
    EXPECT_NEAR(c.Dia, FechaANumeroDia(1997, 4, 1, 3, 14, 24) - 1.0 / 24, 1e-9);
    std::int32_t a, m, d, h, mi, s;
    double z;
    c.ObtenerFecha(a, m, d, h, mi, s, z);
    EXPECT_EQ(a, 1997);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(mi, 14);
    EXPECT_EQ(s, 24);
    EXPECT_EQ(z, -1.0);
    EXPECT_EQ(c.AnoDeCarta(), 1997);
    EXPECT_EQ(c.MesDeCarta(), 4);
    std::string t;
    c.FechaATexto(t);
    EXPECT_NE(t.find(" ("), std::string::npos);
    EXPECT_NE(t.find(" | "), std::string::npos);
    c.HusoHorario = 0;
    c.FechaATexto(t);
    EXPECT_EQ(t.find('('), std::string::npos);
    EXPECT_NE(t.find(" | "), std::string::npos);
}

TEST(Carta, FijarFechaTextosUsaElDefectoSiNoSeLee) {
    TCarta c;
    c.FijarFecha(1234);
    EXPECT_TRUE(c.FijarFechaTextos("10/4/1987", "19:21:00", "-1:00", 5.0));
    EXPECT_NEAR(c.Dia, FechaANumeroDia(1987, 4, 10, 19, 21, 0) - 1.0 / 24, 1e-9);
    EXPECT_EQ(c.HusoHorario, -1.0);
    EXPECT_FALSE(c.FijarFechaTextos("10/abril", "19:21", "2:00", 5.0));
    // The default day is taken as it stands, without the 2 hours of the zone, yet the zone that
    // could be read is still stored.
    EXPECT_EQ(c.Dia, 5.0);
    EXPECT_EQ(c.HusoHorario, 2.0);
}

TEST(Carta, ArmonicoMasCercano) {
    TEntradaAspecto e;
    EXPECT_EQ(ArmonicoMasCercano(e, 1.0, 120.2, 0.0), 3);
    EXPECT_EQ(e.Armonico, 3);
    // The orb is measured in the harmonic's own circle: 120.2 * 3 = 360.6, which is 0.6 degrees
    // past a full turn, or 36 minutes.
    EXPECT_EQ(e.Minutos, 36);
    e = TEntradaAspecto{};
    EXPECT_EQ(ArmonicoMasCercano(e, 1.0, 0.3, 0.0), 1);
    EXPECT_EQ(e.Minutos, 18);
    // With one harmonic tried and a narrow orb, 100 degrees finds nothing.
    std::int32_t n = NumeroArmonicos;
    double orbe = OrbeArmonico;
    NumeroArmonicos = 1;
    OrbeArmonico = 27.6923;
    e = TEntradaAspecto{};
    EXPECT_EQ(ArmonicoMasCercano(e, 1.0, 100.0, 0.0), -1);
    EXPECT_EQ(e.Armonico, -1);
    EXPECT_EQ(e.Minutos, 180);
    // These are globals, so later tests would search with one harmonic if they were not put back.
    NumeroArmonicos = n;
    OrbeArmonico = orbe;
}

// The first request fills the table for the whole chart. Its entry must match a direct call on the
// two cached longitudes, in harmonic and in minutes.
TEST(Carta, TablaDeAspectos) {
    TCarta c;
    c.FijarFecha(36160.5);
    TEntradaAspecto par;
    TOpcionesCarta o = OpcionesCartaPorDefecto();
    std::int32_t h = c.ArmonicoDeAspecto(o, 'e', 'm', 1.0, par);
    EXPECT_EQ(h, par.Armonico);
    EXPECT_TRUE(c.TablaAspectosValida);
    TPosicion sol, marte;
    ASSERT_TRUE(c.PosicionDeCache('e', false, sol));
    ASSERT_TRUE(c.PosicionDeCache('m', false, marte));
    TEntradaAspecto esperada;
    EXPECT_EQ(ArmonicoMasCercano(esperada, 1.0, marte.Longitud, sol.Longitud), h);
    EXPECT_EQ(esperada.Minutos, par.Minutos);
    // A letter without a slot gives no aspect.
    EXPECT_EQ(c.ArmonicoDeAspecto(o, 'x', 'm', 1.0, par), -1);
    // A new factor refills the table.
    c.ArmonicoDeAspecto(o, 'e', 'm', 2.0, par);
    EXPECT_EQ(c.FactorAspectos, 2.0);
}

// Valid time sets are 0 and 1, valid slots 1 to 29. Slot 0 must throw too, as it is what
// SlotDeLetra returns for an unknown letter.
TEST(Carta, CalcularPuntoFueraDeRango) {
    TCarta c;
    EXPECT_THROW(c.CalcularPunto('m', 2, 8, 0), std::out_of_range);
    EXPECT_THROW(c.CalcularPunto('m', 0, 30, 0), std::out_of_range);
    EXPECT_THROW(c.CalcularPunto('m', -1, 8, 0), std::out_of_range);
    EXPECT_THROW(c.CalcularPunto('m', 0, 0, 0), std::out_of_range);
}

// A reset asked of any one chart also empties the shared ones, which must exist before their
// pointers are used here. Freeing them sets the pointer to null, and a later reset has to cope
// with that.
TEST(Carta, ReiniciarTodasVaciaLasCompartidas) {
    CrearCartasCompartidas();
    TPosicion p;
    EfemeridesTransitos->FijarFecha(100);
    ASSERT_TRUE(EfemeridesTransitos->PosicionDeCache('l', false, p));
    CartaBusqueda->FijarFecha(200);
    ASSERT_TRUE(CartaBusqueda->PosicionDeCache('l', false, p));
    TCarta propia;
    propia.ReiniciarTodas();
    const int luna = SlotDeLetra('l');
    EXPECT_FALSE(EfemeridesTransitos->Calculado[0][luna]);
    EXPECT_FALSE(CartaBusqueda->Calculado[0][luna]);
    EXPECT_TRUE(propia.CacheNueva);
    LiberarCartasCompartidas();
    EXPECT_EQ(EfemeridesTransitos, nullptr);
    propia.ReiniciarTodas();  // no shared charts: nothing to touch
}
