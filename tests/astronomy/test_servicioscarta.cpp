// Now records, ages, period texts, trace files and start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "platform/archivos.h"
#include "platform/servicios.h"

namespace {

// Scripted clock installed for one test.
struct RelojGuionado {
    // The struct owns the scripted services and installs only a pointer to them. The destructor
    // body runs before the members are destroyed, so the previous services are back in place while
    // this object still exists, even when an ASSERT leaves the test early.
    ServiciosGuionados servicios;
    Servicios* anterior;
    RelojGuionado(std::time_t utc, double zonaEste) {
        servicios.AhoraFijo = utc;
        servicios.ZonaFija = zonaEste;
        anterior = InstalarServicios(&servicios);
    }
    ~RelojGuionado() { InstalarServicios(anterior); }
};

// 10957 days of 86400 s since 1970 give 946684800, and 43200 s more reach noon.
constexpr std::time_t Utc2000Mediodia = 946728000;  // 2000-01-01 12:00:00 UTC

}  // namespace

// The now record used to take the local clock as universal time and to label
// it with a fixed zone "-1:00" whatever the system's zone.
TEST(ServiciosCarta, RegistroAhoraConRelojYZonaDelSistema) {
    struct Caso { double zonaEste; const char* difGMT; const char* hora; };
    // The text carries the opposite sign to the zone east of Greenwich: 5.5 hours east reads
    // "-5:30", and 12:00 UTC becomes 17:30 local.
    const Caso casos[] = {{1.0, "-1:00", "13:00"}, {-5.0, "5:00", "7:00"}, {0.0, "0:00", "12:00"}, {5.5, "-5:30", "17:30"}};
    for (const Caso& c : casos) {
        RelojGuionado reloj(Utc2000Mediodia, c.zonaEste);
        TRegistroNatal r;
        RegistroAhora(true, r);
        EXPECT_EQ(r.Nombre, "ahora");
        EXPECT_EQ(r.DifGMT, c.difGMT);
        // A prefix match at position 0: a padded " 7:00" fails, while anything after the minutes
        // is left unchecked.
        EXPECT_EQ(r.Hora.rfind(c.hora, 0), 0u) << "'" << r.Hora << "' starts with a blank";
        // The same for each zone, since it counts universal time. This count is whole at midnight,
        // hence the .5 at noon, and runs 2415384.5 below the astronomical Julian date 2451545.0.
        EXPECT_DOUBLE_EQ(r.DiaJuliano, 36160.5);
        EXPECT_FLOAT_EQ(r.ZonaNum, static_cast<float>(-c.zonaEste));
        EXPECT_EQ(r.Comentario, "generado por programa");
        EXPECT_EQ(r.Lugares[0].Lugar, LugarPorDefecto.Lugar);
        // Loading it gives the moment of the clock in universal time.
        TCarta carta;
        ASSERT_TRUE(CargarCartaDeRegistro(r, carta));
        EXPECT_NEAR(carta.Dia, 36160.5, 1e-6) << c.difGMT;
    }
}

TEST(ServiciosCarta, RegistroParaSalirDelPaso) {
    TRegistroNatal r;
    // A marker value, to show below that the call leaves this field alone.
    r.DiaJuliano = 77;
    RegistroParaSalirDelPaso(r, -2.5, FechaANumeroDia(1990, 6, 15, 8, 30, 0));
    EXPECT_EQ(r.Nombre, "ahora");
    // Here the zone goes in with the sign of the text, so -2.5 gives "-2:30" without the reversal
    // seen with the clock's zone.
    EXPECT_EQ(r.DifGMT, "-2:30");
    EXPECT_EQ(r.Comentario, "para salir del paso");
    EXPECT_EQ(r.DiaJuliano, 77);  // numbers untouched
    EXPECT_EQ(TextoZona(3.0), "3:00");
}

TEST(ServiciosCarta, EdadesYValores) {
    TRegistroNatal r;
    r.Fecha = "1/1/1990";
    r.Hora = "12:00";
    r.DifGMT = "0:00";
    // Ten years with the leap days of 1992 and 1996 make 3652 days, about 9.9988 years of 365.2422
    // days.
    EXPECT_NEAR(EdadEnFecha(r, "1/1/2000"), 3652.0 / 365.2422, 1e-9);
    EXPECT_EQ(EdadEnFecha(r, "ayer"), 0.0);
    // A plain number comes back as it is, a date becomes the age at that date, and text that is
    // neither, such as "1-1", gives the default 7.0.
    EXPECT_EQ(LeerFechaOValor(r, "2.5", 7.0), 2.5);
    EXPECT_NEAR(LeerFechaOValor(r, "1/1/2000", 7.0), 3652.0 / 365.2422, 1e-9);
    EXPECT_EQ(LeerFechaOValor(r, "1-1", 7.0), 7.0);
    // An unreadable birth hour also yields 0, just as an unreadable target date does.
    r.Hora = "?";
    EXPECT_EQ(EdadEnFecha(r, "1/1/2000"), 0.0);
}

TEST(ServiciosCarta, EdadDesdeHoy) {
    // EdadDesde works on RegistroActual, so the list must exist before the fields are filled in.
    IniciarListaNatal();
    RegistroActual->Fecha = "1/1/1980";
    RegistroActual->Hora = "12:00";
    RegistroActual->DifGMT = "0:00";
    RelojGuionado reloj(Utc2000Mediodia, 0.0);
    // Empty text stands for today, which the scripted clock fixes at 1/1/2000.
    EXPECT_NEAR(EdadDesde(""), EdadEnFecha(*RegistroActual, "1/1/2000"), 1e-9);
    EXPECT_NEAR(EdadDesde("1/1/1990"), 3653.0 / 365.2422, 1e-9);
    LiberarListaNatal();
}

TEST(ServiciosCarta, Periodos) {
    // ok false where the 12 (or the count) is a fallback, not the text.
    struct Caso { const char* texto; double anos; bool ok; };
    // The form is count, x, unit. A missing count is 1 and a missing unit is years, so "x5" is 5
    // and "2X30d" is 60 days. An unreadable or oversized count falls back to 1 with ok false,
    // leaving one unit: "trexl" gives 27.32158213 days.
    const Caso casos[] = {
        {"2xe", 2.0, true},
        {"30d", 30 / 365.2422, true},
        {"1m", 0.07480401259766807, true},
        {"abc", 12.0, false},
        {"", 1.0, true},  // as a bare unit, one of it
        {"3xl", 3 * 27.32158213 / 365.2422, true},
        {"2.5", 2.5, true},
        {"4a", 4.0, true},
        {"5h", 5.0, true},
        {"j", 4330.7450927 / 365.2422, true},
        {"2X30d", 60 / 365.2422, true},
        {"x5", 5.0, true},
        {"3x", 3.0, true},
        {"trexl", 27.32158213 / 365.2422, false},
        {"99999999999xl", 27.32158213 / 365.2422, false},
    };
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected flag, so a call that never writes it fails.
        bool ok = !c.ok;
        EXPECT_NEAR(LeerPeriodo(c.texto, ok), c.anos, 1e-12) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
        EXPECT_NEAR(LeerPeriodo(c.texto), c.anos, 1e-12) << c.texto;
    }
}

TEST(ServiciosCarta, ArchivosDeTraza) {
    namespace fs = std::filesystem;
    fs::path efem = CarpetaTrabajo() / "auxefem.zil";
    // Clears any earlier trace, so the content read below comes from this run.
    fs::remove(efem);
    EXPECT_EQ(TrazaMomentos, nullptr);
    AbrirAuxEfem();
    ASSERT_NE(TrazaMomentos, nullptr);
    TrazaMomentos->EscribirLinea("prueba");
    // Closing comes before reading, so the line is complete on disk, and it also resets the global
    // pointer to null.
    CerrarAuxEfem();
    EXPECT_EQ(TrazaMomentos, nullptr);
    // Binary mode keeps the "\r\n" visible to the comparison.
    std::ifstream f(efem, std::ios::binary);
    std::string contenido((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contenido, "prueba\r\n");
    CerrarAuxEfem();  // closing a closed trace does nothing
    AbrirAuxAzim();
    ASSERT_NE(TrazaHorizontal, nullptr);
    CerrarAuxAzim();
    // Nothing traced: no empty file is left.
    EXPECT_FALSE(fs::exists(CarpetaTrabajo() / "auxazim.zil"));
    fs::remove(efem);
    fs::remove(CarpetaTrabajo() / "auxazim.zil");
}

TEST(ServiciosCarta, ValoresIniciales) {
    // These globals are moved off their start values first, so the checks below prove that the
    // call resets them.
    NumeroArmonicos = 3;
    FinCiclo = 1;
    ModoFicticio = true;
    LimiteLatitudEstrellas = 90;
    LimiteMagnitudEstrellas = 1;
    SeleccionEstrellas = "/zm";
    AltaPrecision = true;
    UltimoNumeroDePuntos = 5;
    IniciarValoresCarta();
    EXPECT_EQ(NumeroArmonicos, 12);
    // The divisor is one more than the 12 harmonics: 360 / 13 is about 27.69 degrees.
    EXPECT_DOUBLE_EQ(OrbeArmonico, 360.0 / 13);
    EXPECT_EQ(InicioCiclo, 0.0);
    EXPECT_EQ(FinCiclo, 365.2422);
    EXPECT_FALSE(ModoFicticio);
    EXPECT_EQ(AyanamsaReferenciaE, 23.8767);
    EXPECT_EQ(LimiteLatitudEstrellas, 7.0);
    EXPECT_EQ(LimiteMagnitudEstrellas, 6.5);
    EXPECT_EQ(SeleccionEstrellas, "");
    EXPECT_FALSE(AltaPrecision);
    EXPECT_EQ(UltimoNumeroDePuntos, 1.0f);
}
