/*
 * Checks the list of birth records, a doubly linked list reached through global pointers, beside
 * which a clock record counts towards the total without being linked in. The fixture builds a new
 * list before a test and frees it afterwards. List tests grow it with Anadir, delete by giving a
 * mark of -1, and call ComprobarLista to see that links, pointers and count still agree. Other
 * tests work on loose records or plain values: clearing a record, moving its date, and writing
 * names, longitudes and header lines. The last test applies a random mix of operations to a full
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

namespace {

// The list and its pointers are globals, so tests would see each other's records without this
// fixture. The starting values are set before the memory is built, and set again once it is freed.
class ListaNatalTest : public ::testing::Test {
protected:
    void SetUp() override {
        FijarValoresIniciales();
        IniciarMemoria();
    }
    void TearDown() override {
        LiberarMemoria();
        FijarValoresIniciales();
    }

    // Appends records named n1, n2, ... after the current one (each becomes current).
    static std::vector<TRegistroNatal*> Anadir(int n) {
        std::vector<TRegistroNatal*> v;
        for (int i = 1; i <= n; ++i) {
            // On a full list this returns the current record instead of a new one. The loop then
            // only renames that record, the insertion changes nothing, and v holds the same
            // pointer more than once.
            TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
            r->Nombre = "n" + std::to_string(i);
            InsertarRegistroNatal(r);
            v.push_back(r);
        }
        return v;
    }
    static std::vector<std::string> Nombres() {
        std::vector<std::string> v;
        for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) v.push_back(r->Nombre);
        return v;
    }
    // The list's links agree both ways, its pointers point into it, and the
    // count holds the clock record besides the list.
    static void ComprobarLista() {
        // A failed ASSERT leaves only this helper, not the test that called it. A caller that must
        // stop on a broken list has to ask HasFatalFailure itself.
        ASSERT_NE(PrimerRegistro, nullptr);
        ASSERT_EQ(PrimerRegistro->Anterior, nullptr);
        int n = 0;
        for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) {
            ++n;
            if (r->Siguiente) {
                ASSERT_EQ(r->Siguiente->Anterior, r);
            }
            // Bounds the walk: if the Siguiente links formed a ring, the loop would otherwise
            // never end.
            ASSERT_LE(n, MaxRegistros);
        }
        // For the starting list n is 1 and NumRegistros is 2, the second being the clock record.
        EXPECT_EQ(NumRegistros, n + 1);
        // After a deletion these four could still point at a freed record, so each must be found
        // in the list.
        for (TRegistroNatal* p : {RegistroActual, RegistroRecordado, RegistroRecordado2, RegistroPagina})
            EXPECT_TRUE(EstaEnLista(p));
        EXPECT_FALSE(EstaEnLista(RegistroReloj));
    }
};

TEST_F(ListaNatalTest, EstadoInicial) {
    ComprobarLista();
    EXPECT_EQ(NumRegistros, 2);
    EXPECT_EQ(RegistroActual->Clave, "archivo");
    EXPECT_EQ(RegistroActual->Numero, 1);
    EXPECT_EQ(RegistroActual->Marca, 0);
    EXPECT_EQ(RegistroReloj->Clave, "reloj");
    for (TRegistroNatal* p : {RegistroRecordado, RegistroRecordado2, RegistroPagina, PrimerRegistro})
        EXPECT_EQ(p, RegistroActual);
    EXPECT_EQ(PosicionEnLista(RegistroActual), 1);
    EXPECT_EQ(PasoDePagina, 1);
    EXPECT_FALSE(ListaLlena);

    // With a single record neither direction has anywhere to go: the current record stays and
    // FinDeLista reports the refused step.
    TRegistroNatal* antes = RegistroActual;
    RegistroSiguiente(true);
    EXPECT_TRUE(FinDeLista);
    EXPECT_EQ(RegistroActual, antes);
    RegistroAnterior(true);
    EXPECT_TRUE(FinDeLista);
    EXPECT_EQ(RegistroActual, antes);
}

TEST_F(ListaNatalTest, InsertarDesplazaLosRecordados) {
    TRegistroNatal* a = RegistroActual;
    // Each insertion passes the pointers down by one. After n1 the current record is n1 and both
    // remembered ones are a; after n2 they are n2, n1 and a.
    const auto v = Anadir(2);
    EXPECT_EQ(RegistroActual, v[1]);
    EXPECT_EQ(RegistroRecordado, v[0]);
    EXPECT_EQ(RegistroRecordado2, a);
    // Inserting after a middle record keeps the tail behind the new one.
    RegistroAnterior(false);
    TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "x");
    r->Nombre = "medio";
    InsertarRegistroNatal(r);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "n1", "medio", "n2"}));
    ComprobarLista();
    // A record already in the list is not linked twice.
    InsertarRegistroNatal(v[0]);
    EXPECT_EQ(Nombres().size(), 4u);
    ComprobarLista();
}

TEST_F(ListaNatalTest, ListaLlenaYDescarte) {
    // The starting record plus 1022 makes 1023 in the list, and the clock record brings the total
    // to MaxRegistros.
    Anadir(1022);
    EXPECT_EQ(ContarRegistrosLista(), 1023);
    EXPECT_EQ(NumRegistros, MaxRegistros);
    // Reaching capacity does not raise the flag; the first request that cannot be met does.
    EXPECT_FALSE(ListaLlena);

    TRegistroNatal* actual = RegistroActual;
    TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
    EXPECT_EQ(r, actual);
    EXPECT_TRUE(ListaLlena);
    // A caller that ignores the flag can do no harm with what it got.
    InsertarRegistroNatal(r);
    // The record is in the list, so it must be neither freed nor uncounted here; only a new record
    // not yet inserted is really discarded.
    DescartarRegistroNatal(r);
    EXPECT_EQ(NumRegistros, MaxRegistros);
    ComprobarLista();

    // A mark of -1 deletes the record, which makes room again and clears ListaLlena.
    MarcarRegistro(RegistroActual, -1);
    EXPECT_FALSE(ListaLlena);
    EXPECT_EQ(ContarRegistrosLista(), 1022);
    r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
    EXPECT_NE(r, RegistroActual);
    // The search found nothing: the record is freed and the count lowered.
    DescartarRegistroNatal(r);
    // The new record had raised the count to MaxRegistros; discarding it leaves 1022 listed
    // records and the clock.
    EXPECT_EQ(NumRegistros, MaxRegistros - 1);
    ComprobarLista();
}

TEST_F(ListaNatalTest, MarcarIntervalo) {
    auto v = Anadir(4);  // five records
    // With the same record at both ends the range is that one record, and its neighbours keep mark
    // 0.
    MarcarIntervalo(v[1], v[1], 3);
    EXPECT_EQ(v[1]->Marca, 3);
    EXPECT_EQ(v[0]->Marca + v[2]->Marca, 0);

    MarcarIntervalo(v[3], v[0], 2);  // either order
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i]->Marca, 2) << i;
    EXPECT_EQ(PrimerRegistro->Marca, 0);

    MarcarIntervalo(RegistroReloj, v[0], -1);  // a record outside the list: nothing
    MarcarIntervalo(nullptr, v[0], -1);
    EXPECT_EQ(ContarRegistrosLista(), 5);

    // The deleted records leave dangling pointers in v, so from here on only the global pointers
    // are used.
    MarcarIntervalo(PrimerRegistro, v[3], -1);  // the whole list: the first is spared
    ComprobarLista();
    EXPECT_EQ(ContarRegistrosLista(), 1);
    for (TRegistroNatal* p : {RegistroActual, RegistroRecordado, RegistroPagina}) EXPECT_EQ(p, PrimerRegistro);

    MarcarIntervalo(PrimerRegistro, PrimerRegistro, -1);  // the only record: nothing
    EXPECT_EQ(ContarRegistrosLista(), 1);
    ComprobarLista();
}

TEST_F(ListaNatalTest, MarcarIntervaloBorraUnTramo) {
    auto v = Anadir(5);
    // Puts the page pointer on n3, in the middle of the run n2 to n4. Its direct predecessor n2 is
    // deleted too, so it has to end on n1, the nearest survivor before the run.
    RegistroPagina = v[2];
    MarcarIntervalo(v[1], v[3], -1);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "n1", "n5"}));
    EXPECT_EQ(RegistroPagina, v[0]);  // moved to the predecessor of the deleted run
    EXPECT_EQ(RegistroActual, v[4]);
    ComprobarLista();
}

TEST_F(ListaNatalTest, MovimientosYConsultas) {
    auto v = Anadir(2);  // three records
    // A count far beyond the list stops at its end, and FinDeLista tells that the steps ran out.
    RetrocederRegistros(16000);
    EXPECT_EQ(RegistroActual, PrimerRegistro);
    EXPECT_TRUE(FinDeLista);

    AvanzarRegistros(16000);
    EXPECT_EQ(RegistroActual, v[1]);
    EXPECT_TRUE(FinDeLista);
    RetrocederRegistros(16000);
    // Two steps land exactly on the last of three records. FinDeLista stays false because no step
    // was refused, so the flag does not mean "on the last record".
    AvanzarRegistros(2);
    EXPECT_EQ(RegistroActual, v[1]);
    EXPECT_FALSE(FinDeLista);
    RetrocederRegistros(0);  // at least one step
    EXPECT_EQ(RegistroActual, v[0]);
    EXPECT_FALSE(FinDeLista);

    // The argument decides whether the record being left is remembered: with false
    // RegistroRecordado keeps its value, with true it becomes v[1], the record just left.
    TRegistroNatal* recordado = RegistroRecordado;
    RegistroSiguiente(false);
    EXPECT_EQ(RegistroRecordado, recordado);
    RegistroAnterior(true);
    EXPECT_EQ(RegistroRecordado, v[1]);
    EXPECT_EQ(RegistroActual, v[0]);

    // Numbers start at 1 and are held to the list: 0 and -5 give the first record, 2 gives n1, and
    // 99 gives the last.
    EXPECT_EQ(RegistroNumero(0), PrimerRegistro);
    EXPECT_EQ(RegistroNumero(-5), PrimerRegistro);
    EXPECT_EQ(RegistroNumero(2), v[0]);
    EXPECT_EQ(RegistroNumero(99), v[1]);
    EXPECT_EQ(UltimoRegistro(), v[1]);
    EXPECT_EQ(PosicionEnLista(v[1]), 3);
    EXPECT_EQ(PosicionEnLista(RegistroReloj), 3);  // not in the list: the count
}

TEST_F(ListaNatalTest, BorrarSiguiente) {
    auto v = Anadir(3);  // "", n1, n2, n3
    RetrocederRegistros(16000);
    RegistroSiguiente(false);  // on n1
    // Deletes n2, the record after the current one, while the current record stays where it is.
    BorrarSiguiente();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "n1", "n3"}));
    EXPECT_EQ(RegistroActual, v[0]);
    EXPECT_EQ(RegistroRecordado, v[0]);
    ComprobarLista();

    AvanzarRegistros(16000);  // on the last record: there is nothing after it
    BorrarSiguiente();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "n1", "n3"}));
    EXPECT_EQ(RegistroActual, v[2]);
    EXPECT_TRUE(FinDeLista);

    // Deleting the whole range spares the first record, which gives the next call a list of one.
    MarcarIntervalo(PrimerRegistro, UltimoRegistro(), -1);
    BorrarSiguiente();  // the only record
    EXPECT_EQ(ContarRegistrosLista(), 1);
    ComprobarLista();
}

TEST_F(ListaNatalTest, BorrarMuevePunteros) {
    auto v = Anadir(2);
    TRegistroNatal* primero = PrimerRegistro;
    // RegistroRecordado2 still points at this first record after two insertions, so the deletion
    // must move it as well as PrimerRegistro.
    MarcarRegistro(primero, -1);  // the first has no predecessor: pointers go to its successor
    EXPECT_EQ(PrimerRegistro, v[0]);
    EXPECT_EQ(RegistroRecordado2, v[0]);
    ComprobarLista();
    // The last record does have a predecessor, so the current pointer falls back from n2 to n1.
    MarcarRegistro(RegistroActual, -1);
    EXPECT_EQ(RegistroActual, v[0]);
    ComprobarLista();
    MarcarRegistro(RegistroActual, -1);  // the list never empties
    EXPECT_EQ(ContarRegistrosLista(), 1);
    EXPECT_EQ(RegistroActual->Nombre, "n1");
    MarcarRegistro(RegistroReloj, -1);  // the clock record is not in the list
    EXPECT_NE(RegistroReloj, nullptr);
    ComprobarLista();
}

TEST_F(ListaNatalTest, CampoDeRegistros) {
    TRegistroNatal r;
    // The fields get values other than the cleared ones, so that the checks below can tell a kept
    // field from a reset one.
    r.Numero = 7;
    r.Marca = 2;
    r.Copias = 2;
    r.LugarActivo = 2;
    r.DifGMT2 = "1:00";
    r.Lugares[0].Hora = "3:00";
    r.Nombre = "x";
    r.DiaJuliano = 5;
    LimpiarRegistroNatal(r);
    EXPECT_EQ(r.Fecha, "1/1/1901");
    EXPECT_EQ(r.Hora, "0:00");
    EXPECT_EQ(r.DifGMT, "0:00");
    EXPECT_EQ(r.Nombre, "");
    EXPECT_EQ(r.Lugares[1].Latitud, "0:00 N");
    EXPECT_EQ(r.Lugares[1].Longitud, "0:00 E");
    EXPECT_EQ(r.Lugares[0].Zona, "0");
    EXPECT_EQ(r.DiaJuliano, 0.0);
    // Kept by the clearing.
    EXPECT_EQ(r.Numero, 7);
    EXPECT_EQ(r.Marca, 2);
    EXPECT_EQ(r.Copias, 2);
    EXPECT_EQ(r.LugarActivo, 2);
    EXPECT_EQ(r.DifGMT2, "1:00");
    EXPECT_EQ(r.Lugares[0].Hora, "3:00");

    r.DiaJuliano = 9;
    r.Nombre = "queda";
    // The key is cut to 12 characters. The second argument chooses whether the birth data is
    // cleared: false keeps day 9 and the name, true below sets the day back to 0.
    IniciarRegistroNatal(r, false, 4, "una_clave_muy_larga", 1);
    EXPECT_EQ(r.Clave, "una_clave_mu");
    EXPECT_EQ(r.DiaJuliano, 9.0);
    EXPECT_EQ(r.Nombre, "queda");
    EXPECT_EQ(r.Copias, 1);
    EXPECT_EQ(r.LugarActivo, 1);
    IniciarRegistroNatal(r, true, 4, "k", 1);
    EXPECT_EQ(r.DiaJuliano, 0.0);

    r.Lugares[0].Lugar = "Madrid";
    // Copies the first place into the second and raises Copias from 1 to 2. Once Copias is 2 the
    // copy is kept, so "Lima" does not overwrite "Madrid".
    GuardarCopiaLugar(r);
    r.Lugares[0].Lugar = "Lima";
    GuardarCopiaLugar(r);  // the second time copies nothing
    EXPECT_EQ(r.Copias, 2);
    EXPECT_EQ(r.Lugares[1].Lugar, "Madrid");
}

TEST_F(ListaNatalTest, AvanzarFechaRegistro) {
    struct Caso {
        const char* fecha;
        const char* hora;
        double dias;
        const char* nuevaFecha;
        const char* nuevaHora;
    };
    // The shift is in days and carries through the calendar: 17:10 plus 1.5 days is 5:10 two dates
    // later, and one day before 1 March 2000 is 29 February. The time comes back with seconds even
    // if typed without them.
    const Caso casos[] = {
        // The time as it is typed: no blanks of a padded column before it.
        {"3/5/1948", "17:10", 1.5, "5/5/1948", "5:10:00"},
        {"31/12/1999", "23:00", 1.0 / 24, "1/1/2000", "0:00:00"},
        {"1/3/2000", "0:00", -1, "29/2/2000", "0:00:00"},
        {"x", "0:00", 1, "1/1/1901", "0:00:00"},  // unreadable counts as day 0
        {"3/5/1948", "17:10", 0.25, "3/5/1948", "23:10:00"},
    };
    for (const auto& c : casos) {
        TRegistroNatal r;
        r.Fecha = c.fecha;
        r.Hora = c.hora;
        AvanzarFechaRegistro(r, c.dias);
        EXPECT_EQ(r.Fecha, c.nuevaFecha) << c.fecha;
        EXPECT_EQ(r.Hora, c.nuevaHora) << c.fecha;
    }
}

TEST_F(ListaNatalTest, NombresYCabeceras) {
    const std::pair<std::string, std::string> cuerpos[] = {
        {"e", "El Sol"}, {"Nx", "NN Rahu "}, {"lh", "Luna Mercurio"}, {"", ""},
        {"î"_cp, "M Lilith"}, {"x", ""}, {"QJV", "Quiron Juno Vesta"}};
    for (const auto& [c, n] : cuerpos) EXPECT_EQ(NombreDeCuerpo(c), n) << c;
    EXPECT_TRUE(EsEstrella("*\x05"));
    EXPECT_FALSE(EsEstrella("l*"));
    EXPECT_FALSE(EsEstrella(""));

    // Rounding to whole seconds has to come before the sign is chosen. A longitude 0.4 seconds
    // short of 60 degrees is written as Gem 0:00:00 instead of 30 degrees of Tau, while 0.6
    // seconds short stays at Tau 29:59:59.
    const std::pair<double, const char*> longitudes[] = {
        {360, "Ari   0:00:00"}, {102.5, "Can  12:30:00"}, {-30, "Psc   0:00:00"}, {725, "Ari   5:00:00"},
        // The 0/360 seam and a sign's end rounded up to the next whole second.
        {-1e-15, "Ari   0:00:00"}, {360 - 1e-12, "Ari   0:00:00"}, {-0.4 / 3600, "Ari   0:00:00"},
        {-0.6 / 3600, "Psc  29:59:59"}, {60 - 0.4 / 3600, "Gem   0:00:00"}, {60 - 0.6 / 3600, "Tau  29:59:59"},
        {359 + 3599.6 / 3600, "Ari   0:00:00"}, {29 + 3599.6 / 3600, "Tau   0:00:00"}, {29 + 3599.4 / 3600, "Ari  29:59:59"}};
    for (const auto& [x, t] : longitudes) EXPECT_EQ(LongitudZodiacalATexto(x), t) << x;
    // Signs run from 1 to 12, and a boundary belongs to the sign it opens: 30 gives 2. Other turns
    // are folded in first, so -10 counts as 350 and gives 12.
    const std::pair<double, int> signos[] = {{-10, 12}, {0, 1}, {359.9, 12}, {30, 2}, {720, 1}, {-360, 1}, {185, 7}};
    for (const auto& [x, s] : signos) EXPECT_EQ(SignoDeLongitud(x), s) << x;

    TRegistroNatal r;
    r.Hora = "17:10:00";
    r.DifGMT = " -1:00 ";
    r.Fecha = "3/5/1948";
    r.Nombre = "Name";
    EXPECT_EQ(TextoCabeceraRegistro(r), "17:10:00 (-1:00) 3/5/1948  Name");
    // The time column holds 14 characters; a longer text is cut there and a hyphen follows as the
    // fifteenth.
    r.Hora = "una hora muy larga";
    EXPECT_EQ(TextoCabeceraRegistro(r).substr(0, 15), "una hora muy l-");

    r.Lugares[0] = {0, "Madrid", "1/1/1901", "", "40:24 N", "3:41 W", "0"};
    OpcionesCarta.Sideral = 1;
    EXPECT_EQ(TextoOpcionesRegistro(r), "*: 40:24 N  3:41 W  Madrid");
}

// Fills the list to capacity, then deletes from both ends and marks ranges
// at random, checking the links after every step.
TEST_F(ListaNatalTest, EnsayoDeCapacidad) {
    // A fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    FijarSemilla(20240601);
    // Only 1022 of these requests fit beside the starting record and the clock; the last two
    // return the current record.
    Anadir(MaxRegistros);  // the last requests meet the full list
    EXPECT_TRUE(ListaLlena);
    EXPECT_EQ(ContarRegistrosLista(), MaxRegistros - 1);
    ComprobarLista();
    for (int paso = 0; paso < 600 && ContarRegistrosLista() > 1; ++paso) {
        switch (Random(5)) {
            case 0: MarcarRegistro(PrimerRegistro, -1); break;
            case 1: MarcarRegistro(UltimoRegistro(), -1); break;
            case 2: {
                const int n = ContarRegistrosLista();
                MarcarIntervalo(RegistroNumero(1 + Random(n)), RegistroNumero(1 + Random(n)), Random(2) ? 1 : -1);
                break;
            }
            case 3: AvanzarRegistros(Random(40)); RegistroSiguiente(true); break;
            default: RetrocederRegistros(Random(40)); BorrarSiguiente(); break;
        }
        ComprobarLista();
        if (::testing::Test::HasFatalFailure()) return;
        // Adds three records on step 0 and every seventh step after it, so that deletions do not
        // empty the list early.
        if (paso % 7 == 0) Anadir(3);
    }
    LiberarMemoria();
    EXPECT_EQ(NumRegistros, 0);
    EXPECT_EQ(PrimerRegistro, nullptr);
    EXPECT_EQ(RegistroReloj, nullptr);
    // TearDown frees the memory once more, so it is built again after the checks on the freed
    // state.
    IniciarMemoria();
}

}  // namespace
