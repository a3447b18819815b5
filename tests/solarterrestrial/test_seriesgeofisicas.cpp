/*
 * Follows a data line from file name to chosen value. The name gives a type with its time step and
 * header marker, the header is skipped up to that marker, the line is read by the columns of its
 * type into a TMuestraGeofisica, and a quantity word then picks a value from it. The validity
 * flags, not the numbers, tell whether a reading is present. A sample is reset before each line,
 * which clears the flags but can leave old values behind. The correction polynomial and the
 * component letter are checked on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixtures_series.h"
#include "foundations/calendario.h"
#include "solarterrestrial/seriesgeofisicas.h"

using namespace fixtures_series;

namespace {

TEST(TiposSerie, LaUltimaPruebaQueCoincideDecide) {
    // Steps are in days: 1.0 / 24 is an hour, 1.0 / 1440 a minute, 0.125 three hours.
    // OM2001.HWN.SSN fits both .HWN and .SSN and the later test wins. XGHO.txt shows that GHO does
    // not count after another letter. Capitals and small letters match alike.
    struct Caso {
        const char* nombre;
        char clase;
        double paso;
        const char* marca;
        int marcas;
    } casos[] = {
        {"OM2001.HWN", 'w', 1.0 / 24, "---", 2},  {"om2001.wwn", 'w', 1.0, "---", 2},
        {"IMF7585.BZD", 'w', 1.0, "---", 2},      {"plasma.swn", 's', 1.0 / 24, "YY MON", 1},
        {"dst57.mwn", 'm', 0.0, "---", 2},        {"GMOABC01.txt", 'g', 1.0 / 1440, "---", 4},
        {"ghoabc01.txt", 'g', 1.0 / 24, "---", 4}, {"WMO2001.dat", 'o', 1.0 / 288, "", 0},
        {"IDX3298.KPA", 'k', 0.125, "---", 4},     {"IDX5799.DST", 'k', 1.0 / 24, "---", 4},
        {"OM2001.HWN.SSN", 'W', 30.43685, "", 0},  {"XGHO.txt", 0, 0.0, "---", 2},
        {"sin tipo.txt", 0, 0.0, "---", 2},
    };
    for (const Caso& c : casos) {
        const TTipoSerie t = TipoDeArchivoSerie(c.nombre);
        EXPECT_EQ(t.Clase, c.clase) << c.nombre;
        EXPECT_DOUBLE_EQ(t.Paso, c.paso) << c.nombre;
        EXPECT_EQ(t.Marca, c.marca) << c.nombre;
        EXPECT_EQ(t.Marcas, c.marcas) << c.nombre;
    }
}

TEST(TiposSerie, LaCabeceraTerminaEnLaEnesimaMarcaYAvisaDeRdot) {
    const std::string texto = "titulo\r\n---\r\nrdot aqui\r\n---\r\ndato 1\r\ndato 2\r\n";
    std::size_t pos = 0;
    bool rdot = false;
    // Two markers are asked for, so the first is passed over and pos ends after the second, where
    // the data begin. The flag is raised by the header line between them.
    SaltarHastaMarca(texto, pos, "---", 2, rdot);
    std::string l;
    ASSERT_TRUE(SiguienteLinea(texto, pos, l));
    EXPECT_EQ(l, "dato 1");
    EXPECT_TRUE(rdot);
    // A marker that never comes leaves the reader at the end.
    pos = 0;
    SaltarHastaMarca(texto, pos, "---", 4, rdot);
    EXPECT_FALSE(SiguienteLinea(texto, pos, l));
}

// One line of each kind, built to hit one marker, a short line, "sucio" or the stop flag.
struct CasoLinea {
    const char* caso;
    const char* archivo;
    std::string linea;
    const char* cantidad;
    char componente;
    bool acepta;
    // Independent of acepta: the cases include an accepted line that stops and refused lines that
    // do not.
    bool parar;
    // Empty where the return value and the stop flag are all there is to check; the test calls it
    // only when set.
    std::function<void(const TMuestraGeofisica&)> comprobar;
};

std::vector<CasoLinea> CasosLinea() {
    std::vector<CasoLinea> v;
    // An hourly wind line in which only the weight varies. The fields full of nines, 999.9 and
    // 99999, mean missing values, and their flags must stay off. Poner counts columns from 1.
    auto hwn = [](const std::string& peso) {
        std::string l = LineaViento(2001, 3, 15, 12, 30);
        Poner(l, 42, peso);
        Poner(l, 78, "  4.5");
        Poner(l, 84, "  400");
        Poner(l, 98, "999.9");
        Poner(l, 104, " 57");
        Poner(l, 108, "99999");
        return l;
    };
    v.push_back({"hwn peso valido", "OM2001.HWN", hwn("  2.0"), "speed", 'h', true, false, [](auto& m) {
                     EXPECT_DOUBLE_EQ(m.Peso, 2.0);
                     EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2001, 3, 15, 12, 30, 0));
                     EXPECT_TRUE(m.VelocidadValida);
                     EXPECT_DOUBLE_EQ(m.Velocidad, 400);
                     EXPECT_DOUBLE_EQ(m.Densidad, 4.5);
                     EXPECT_FALSE(m.InclinacionValida);  // "999.9"
                     EXPECT_DOUBLE_EQ(m.Manchas, 57);
                     EXPECT_FALSE(m.MagneticoValido);  // "99999"
                 }});
    // A weight of 9999, like the unreadable text in the next case, becomes 0.0001 instead of
    // causing the line to be refused.
    v.push_back({"hwn peso ausente", "OM2001.HWN", hwn(" 9999"), "speed", 'h', true, false,
                 [](auto& m) { EXPECT_DOUBLE_EQ(m.Peso, 0.0001); }});
    v.push_back({"hwn peso ilegible", "OM2001.HWN", hwn("  abc"), "speed", 'h', true, false,
                 [](auto& m) { EXPECT_DOUBLE_EQ(m.Peso, 0.0001); }});
    {
        std::string l = hwn("  2.0");
        // A missing speed costs only its own flag; the line is still accepted.
        Poner(l, 84, " 9999");
        v.push_back({"hwn velocidad ausente", "OM2001.HWN", l, "speed", 'h', true, false,
                     [](auto& m) { EXPECT_FALSE(m.VelocidadValida); }});
    }
    {
        std::string l = LineaViento(2001, 3, 15, 0, 0);
        // Keeps the 11 characters of the date, so no time of day is left and the sample falls on
        // 00:00.
        l.resize(11);
        Poner(l, 36, "  3.0");  // the daily weight, 6 columns before the hourly one
        Poner(l, 72, "  7.5");
        v.push_back({"wwn desplazado", "OM2001.WWN", l, "sampl", 'h', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Peso, 3.0);
                         EXPECT_DOUBLE_EQ(m.Densidad, 7.5);
                         EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2001, 3, 15, 0, 0, 0));
                     }});
    }
    {
        std::string l = LineaViento(2001, 3, 15, 0, 0);
        l.resize(11);
        Poner(l, 18, "   9999");
        Poner(l, 36, " 9999");
        // This write covers columns 34 to 39, so of the 9999 placed at 36 only the last digit, in
        // column 40, remains. The order of the two writes matters: swapped, the nines would cut
        // into the -3.5. The weight comes out as 0 here, not as the 0.0001 of an hourly wind line.
        Poner(l, 34, " -3.5 ");
        v.push_back({"bzd sin peso", "IMF0101.BZD", l, "force", 'b', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Peso, 0.0);
                         EXPECT_TRUE(m.FuerzaValida);
                         EXPECT_DOUBLE_EQ(m.Fuerza, -3.5);
                         EXPECT_FALSE(m.VelocidadValida);
                     }});
    }
    {
        std::string l = hwn("  2.0");
        // Swaps the first 17 characters, date and time, for 1 February 2002. The test sets the end
        // to 1 January 2002 for this case, so the line is 31 days late, beyond the 15 days of
        // margin; it is refused and also stops the reading.
        std::string fuera = LineaViento(2002, 2, 1, 0, 0) + l.substr(17);
        v.push_back({"hwn pasado el fin mas 15 dias", "OM2001.HWN", fuera, "speed", 'h', false, true, nullptr});
    }
    {
        // Three blanks come before the two-digit year, hence the 3 added to the columns below.
        // Year 05 is read as 2005 and 95, further down, as 1995.
        std::string l = "   05 JAN 15     12:00";
        Poner(l, 3 + 23, "    450");
        Poner(l, 3 + 30, "    5.5");
        Poner(l, 3 + 38, "  90000");
        Poner(l, 3 + 45, "   -2.5");
        v.push_back({"swn despues de 1999", "plasma.SWN", l, "speed", 'h', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2005, 1, 15, 12, 0, 0));
                         EXPECT_DOUBLE_EQ(m.Velocidad, 450);
                         EXPECT_DOUBLE_EQ(m.Densidad, 5.5);
                         EXPECT_DOUBLE_EQ(m.Termica, 90000);
                         EXPECT_DOUBLE_EQ(m.Inclinacion, -2.5);
                     }});
        std::string l95 = l;
        // std::string::replace counts from 0, unlike Poner, so index 3 is the fourth column, where
        // the year starts.
        l95.replace(3, 2, "95");
        v.push_back({"swn de 1995", "plasma.SWN", l95, "speed", 'h', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(1995, 1, 15, 12, 0, 0));
                     }});
        // The cut loses the field at column 48 and the end of the one at 41. The line is refused
        // without stopping the reading.
        v.push_back({"swn de 45 caracteres", "plasma.SWN", l.substr(0, 45), "speed", 'h', false, false, nullptr});
    }
    // Year, month, day and hour take two digits each, so 03011504 is 15 January 2003 at 04:00. The
    // value changes sign, from -35 to 35.
    v.push_back({"mwn despues de 1999", "dst.MWN", "03011504 -35", "storm", 'h', true, false, [](auto& m) {
                     EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2003, 1, 15, 4, 0, 0));
                     EXPECT_DOUBLE_EQ(m.Tormenta, 35);
                 }});
    v.push_back({"mwn de 1957", "dst.MWN", "57011504  12", "storm", 'h', true, false, [](auto& m) {
                     EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(1957, 1, 15, 4, 0, 0));
                 }});
    {
        std::string l = LineaRegistro(2001, 3, 15, 12);
        Poner(l, 33, F("%12.3f", 21345.5));  // component 'h': base 36, shift -3
        // The x makes the line reach column 116. The next case ends at 115, and there the force
        // loses its flag.
        Poner(l, 116, "x");
        v.push_back({"gho sana", "GHOABC01.txt", l, "force", 'h', true, false, [](auto& m) {
                         EXPECT_TRUE(m.FuerzaValida);
                         EXPECT_DOUBLE_EQ(m.Fuerza, 21345.5);
                         EXPECT_DOUBLE_EQ(m.Fuerza2, 21345.5);
                         EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2001, 3, 15, 12, 0, 0));
                     }});
        std::string corta = l;
        // Index 115 is column 116, so the old x is blanked before the new one goes to column 115.
        // The year 2040 set below lies past the end, yet this line must not raise the stop flag.
        corta[115] = ' ';
        Poner(corta, 115, "x");
        std::string cortaFuera = corta;
        cortaFuera.replace(0, 4, "2040");
        v.push_back({"gho de 115 pasado el fin", "GHOABC01.txt", cortaFuera, "force", 'h', true, false,
                     [](auto& m) { EXPECT_FALSE(m.FuerzaValida); }});
        std::string marcada = l;
        // Column 60 lies outside the h field, which fills 33 to 44, so a 999999 elsewhere in the
        // line is enough to void the force.
        Poner(marcada, 60, "999999");
        v.push_back({"gho con 999999", "GHOABC01.txt", marcada, "force", 'h', true, false,
                     [](auto& m) { EXPECT_FALSE(m.FuerzaValida); }});
        std::string xyz = LineaRegistro(2001, 3, 15, 12);
        Poner(xyz, 81, F("%12.1f", 2.0));  // Y at 84 - 3
        Poner(xyz, 57, F("%12.1f", 3.0));  // Z at 60 - 3
        Poner(xyz, 116, "x");
        // For X the two forces come from the other two axes: Fuerza from Y and Fuerza2 from Z.
        v.push_back({"gho componente X", "GHOABC01.txt", xyz, "force", 'X', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Fuerza, 2.0);
                         EXPECT_DOUBLE_EQ(m.Fuerza2, 3.0);
                     }});
        std::string dec = LineaRegistro(2001, 3, 15, 12);
        // A large angle comes out as a negative one: 350 - 360 = -10.
        Poner(dec, 45, F("%12.2f", 350.0));  // d at 48 - 3
        Poner(dec, 116, "x");
        v.push_back({"gho declinacion", "GHOABC01.txt", dec, "force", 'd', true, false,
                     [](auto& m) { EXPECT_DOUBLE_EQ(m.Fuerza, -10.0); }});
    }
    {
        std::string l = LineaRegistro(2001, 3, 15, 12);
        Poner(l, 26, F("%12.1f", 4.3));
        v.push_back({"dst sana", "IDX0101.DST", l, "force", 'k', true, false,
                     [](auto& m) { EXPECT_DOUBLE_EQ(m.Fuerza, 4.3); }});
        std::string fuera = l;
        fuera.replace(0, 4, "2040");
        // Accepted and stopping at once, unlike the wind line past its end, which is refused.
        v.push_back({"dst pasado el fin", "IDX0101.DST", fuera, "force", 'k', true, true, nullptr});
        std::string sucio = fuera;
        // The word covers columns 5 to 9, just after the year, so 2040 still stands. The line is
        // accepted as before but must no longer stop the reading.
        Poner(sucio, 5, "sucio");
        v.push_back({"dst sucio pasado el fin", "IDX0101.DST", sucio, "force", 'k', true, false, nullptr});
        std::string kpa = LineaRegistro(2001, 3, 15, 12);
        // The value sits at column 38 here, not at 26 as in the DST line, and is read although the
        // component is h and not k.
        Poner(kpa, 38, F("%7.1f", -25.0));
        v.push_back({"kpa otra letra", "IDX0101.KPA", kpa, "force", 'h', true, false,
                     [](auto& m) { EXPECT_DOUBLE_EQ(m.Fuerza, -25.0); }});
    }
    // The field 47912.5 comes back as 12.5, which is 47900 less.
    v.push_back({"wmo", "WMO2001.dat", "20010315 1230   47912.5   3.25", "oscil", 'h', true, false,
                 [](auto& m) {
                     EXPECT_DOUBLE_EQ(m.Fuerza, 12.5);
                     EXPECT_DOUBLE_EQ(m.Oscil, 3.25);
                     EXPECT_DOUBLE_EQ(m.Tiempo, FechaANumeroDia(2001, 3, 15, 12, 30, 0));
                 }});
    // The 30 in the line replaces the step, while the weight holds the mean month of 30.43685
    // days.
    v.push_back({"ssn mensual", "SSN1749.SSN", "20010315 30 112.5", "wolff", 'h', true, false, [](auto& m) {
                     EXPECT_DOUBLE_EQ(m.Manchas, 112.5);
                     EXPECT_DOUBLE_EQ(m.Paso, 30);
                     EXPECT_DOUBLE_EQ(m.Peso, 30.43685);
                 }});
    {
        std::string l = "20010315";
        Poner(l, 19, "  88");
        Poner(l, 24, "  12.5");
        v.push_back({"dtr", "DTR2001.SSN", l, "waver", 'h', true, false, [](auto& m) {
                         EXPECT_DOUBLE_EQ(m.Onda, 12.5);
                         EXPECT_DOUBLE_EQ(m.Manchas, 88);
                         EXPECT_DOUBLE_EQ(m.Paso, 1.0);
                     }});
        // The xx falls on the month digits; a date that cannot be read refuses the line but does
        // not stop the reading.
        v.push_back({"ssn de fecha ilegible", "X.SSN", "2001xx15" + l.substr(8), "wolff", 'h', false, false,
                     nullptr});
    }
    return v;
}

TEST(LineasSerie, CadaClaseLeeSusColumnasYMarcas) {
    for (const CasoLinea& c : CasosLinea()) {
        SCOPED_TRACE(c.caso);
        // Context and sample are new for each case, so no flag or value passes from one kind of
        // line to the next.
        TContextoLinea ctx;
        ctx.Inicio = FechaANumeroDia(1950, 1, 1, 0, 0, 0);
        ctx.Fin = FechaANumeroDia(2030, 1, 1, 0, 0, 0);
        // Depends on the text of the case name: if "hwn pasado" were renamed, the end would stay
        // at 2030, its line would be in range and the case would fail.
        if (std::string(c.caso).find("hwn pasado") != std::string::npos) ctx.Fin = FechaANumeroDia(2002, 1, 1, 0, 0, 0);
        ctx.Cantidad = c.cantidad;
        ctx.Componente = c.componente;
        TMuestraGeofisica m;
        ReiniciarMuestra(m);
        const TTipoSerie tipo = TipoDeArchivoSerie(c.archivo);
        // Has to come before the read, because a line may bring its own step, as the monthly
        // sunspot line does with 30.
        m.Paso = tipo.Paso;
        EXPECT_EQ(LeerLineaSerie(tipo, c.linea, ctx, m), c.acepta);
        EXPECT_EQ(m.Parar, c.parar);
        if (c.comprobar) c.comprobar(m);
    }
}

TEST(LineasSerie, LosValoresQuedanPeroSusBanderasSeBorran) {
    TMuestraGeofisica m;
    m.Densidad = 5;
    m.DensidadValida = true;
    m.Velocidad = 12;
    // Speed goes back to 300000 and weight to 1, but the density keeps its 5 with the flag off.
    // Code that reads a value without its flag could pick up the previous line's reading.
    ReiniciarMuestra(m);
    EXPECT_FALSE(m.DensidadValida);
    EXPECT_DOUBLE_EQ(m.Densidad, 5);
    EXPECT_DOUBLE_EQ(m.Velocidad, 300000.0);
    EXPECT_DOUBLE_EQ(m.Peso, 1.0);
}

TEST(CantidadesSerie, CadaPalabraEligeSuValor) {
    TMuestraGeofisica base;
    ReiniciarMuestra(base);
    base.Densidad = 4;
    base.DensidadValida = true;
    base.Velocidad = 500;
    base.VelocidadValida = true;
    base.Termica = 1e5;
    base.TermicaValida = true;
    base.Magnetico = 7;
    base.MagneticoValido = true;
    base.Peso = 3;
    // Only the words ending in /speed move x and bin, both to the speed 500. With density 4 and
    // speed 500, energ matches 4 * 500 * 500 / 1e6 = 1 and cinet 4 * 500 / 1000 = 2. The words
    // magne and wolff bring the weight from 3 to 1, wolff even though it has no valid value here.
    struct Caso {
        const char* palabra;
        bool valida;
        double y, x;
        int bin;
        double peso;
    } casos[] = {
        {"sampl", true, 4, 10, 11, 3},     {"count", true, 4, 10, 11, 3},
        {"energ", true, 1.0, 10, 11, 3},   {"cinet", true, 2.0, 10, 11, 3},
        {"speed", true, 500, 10, 11, 3},   {"therm", true, 1e5, 10, 11, 3},
        {"incli", false, -1, 10, 11, 3},   {"magne", true, 7, 10, 11, 1},
        {"wolff", false, -1, 10, 11, 1},   {"count/speed", true, 4, 500, 500, 3},
        {"therm/speed", true, 1e5, 500, 500, 3}, {"otra", false, -1, 10, 11, 3},
    };
    for (const Caso& c : casos) {
        TMuestraGeofisica m = base;
        double x = 10, y = -1;
        int bin = 11;
        EXPECT_EQ(AplicarCantidad(c.palabra, 'w', 'h', m, x, bin, y), c.valida) << c.palabra;
        // Nothing is required of y when the quantity is not valid, so it is compared only for
        // valid ones.
        if (c.valida) EXPECT_DOUBLE_EQ(y, c.y) << c.palabra;
        EXPECT_DOUBLE_EQ(x, c.x) << c.palabra;
        EXPECT_EQ(bin, c.bin) << c.palabra;
        EXPECT_DOUBLE_EQ(m.Peso, c.peso) << c.palabra;
    }
    // Sunspot files keep their own weight; "magne" clears a negative speed.
    TMuestraGeofisica m = base;
    m.ManchasValidas = true;
    double x = 0, y = 0;
    int bin = 0;
    EXPECT_TRUE(AplicarCantidad("wolff", 'W', 'h', m, x, bin, y));
    EXPECT_DOUBLE_EQ(m.Peso, 3);
    m.Velocidad = -5;
    AplicarCantidad("magne", 'w', 'h', m, x, bin, y);
    EXPECT_DOUBLE_EQ(m.Velocidad, 0);
}

TEST(PolinomioCorreccion, LeeEpocaYCoeficientesYSeQuedaConDiecisiete) {
    TPolinomioCorreccion p;
    // The lines are the title, one that is ignored, the epoch as the first number of the third,
    // then one coefficient each. Two coefficients give degree 1.
    EXPECT_EQ(LeerPolinomioDeTexto("Deriva\nignorada\n  51544.5 resto\n 1.5\n-0.25\n", p), "");
    EXPECT_TRUE(p.Activo);
    EXPECT_EQ(p.Titulo, "Deriva");
    EXPECT_DOUBLE_EQ(p.Epoca, 51544.5);
    EXPECT_EQ(p.Grado, 1);
    EXPECT_DOUBLE_EQ(p.C[0], 1.5);
    EXPECT_DOUBLE_EQ(p.C[1], -0.25);

    std::string largo = "T\n\n0\n";
    // Each of the twenty coefficients equals its index. Those from 0 to 16 are kept, so the degree
    // is 16 and C[16] is 16, and the warning names the limit of 17.
    for (int i = 0; i < 20; ++i) largo += std::to_string(i) + "\n";
    const std::string aviso = LeerPolinomioDeTexto(largo, p);
    EXPECT_NE(aviso.find("17"), std::string::npos);
    EXPECT_EQ(p.Grado, 16);
    EXPECT_DOUBLE_EQ(p.C[16], 16);

    // p still holds the long polynomial, so a file that does not exist must switch it off and not
    // leave the earlier one in force.
    EXPECT_EQ(LeerPolinomioCorreccion("/no/existe/poly.txt", p), "");
    EXPECT_FALSE(p.Activo);
}

TEST(TextoComponente, LaLetraEsElTercerCaracter) {
    // The text is shared state, so it is kept here and put back at the end. The EXPECT macros let
    // the test go on after a failure, so the restoring line is still reached.
    const std::string antes = TextoComponente;
    EXPECT_EQ(TextoComponente, ":(h)");
    EXPECT_EQ(LetraComponente(), 'h');
    TextoComponente = ":(X)";
    EXPECT_EQ(LetraComponente(), 'X');
    TextoComponente = antes;
}

}  // namespace
