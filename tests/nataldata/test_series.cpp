// Generated date series: "<BUSCAR>" queries read through the record stream.
#include "test_archivonatal_comun.h"

#include "foundations/calendario.h"
#include "nataldata/series.h"
#include "platform/texto1252.h"

class SerieGenerada : public CarpetaNatal {};

// The records run from the start date, every step, up to the end, and their
// number is the count the stream reports.
TEST_F(SerieGenerada, DelComienzoAlFinalComoDiceLaCuenta) {
    // Both end dates belong to the series, hence the extra day.
    const std::int64_t dias900a1100 =
        static_cast<std::int64_t>(FechaANumeroDia(1100, 1, 1, 0, 0, 0) - FechaANumeroDia(900, 1, 1, 0, 0, 0)) + 1;
    struct Caso { std::string consulta; std::int64_t cuenta; const char* primero; const char* ultimo; };
    // The count is the number of whole steps plus one. From 01-01-1990 to 01-01-1991 there are 365
    // days, so a step of 7 fits 52 times and gives 53 records, the last on day 364, 31 December.
    // Half-day steps over two days give 4 + 1 = 5. Missing fields fall back to the year 1900 in
    // steps of one day, but a query with no fields runs from 900 to 1100.
    const Caso casos[] = {
        {"<BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900", 365, "F 1900- 1- 1", "F 1900-12-31"},
        {"<BUSCAR> desde 00:00:00/01-01-1990, cada 7 dias, hasta 00:00:00/01-01-1991", 53, "F 1990- 1- 1", "F 1990-12-31"},
        // Blanks instead of commas read the same fields.
        {"<BUSCAR> DESDE 01-01-1990 CADA 7 DIAS HASTA 01-01-1991", 53, "F 1990- 1- 1", "F 1990-12-31"},
        {"<buscar> desde 01-01-1990 cada 7 días hasta 01-01-1991"_cp, 53, "F 1990- 1- 1", "F 1990-12-31"},
        {"<BUSCAR> 01-01-1990 7 01-01-1991", 53, "F 1990- 1- 1", "F 1990-12-31"},
        {"<BUSCAR> 01-01-1990, 7, 01-01-1991", 53, "F 1990- 1- 1", "F 1990-12-31"},
        {"<BUSCAR> hasta 10-01-1900", 10, "F 1900- 1- 1", "F 1900- 1-10"},
        {"<BUSCAR> cada 2 dias", 183, "F 1900- 1- 1", "F 1900-12-31"},
        {"<BUSCAR> , , 05-01-1900", 5, "F 1900- 1- 1", "F 1900- 1- 5"},
        {"<BUSCAR> 00:00:00/01-01-1990, 0.5, 00:00:00/03-01-1990", 5, "F 1990- 1- 1", "F 1990- 1- 3"},
        {"<BUSCAR>", dias900a1100, "F  900- 1- 1", "F 1100- 1- 1"},
        // A series that would never pass its end holds one record, at the end.
        {"<BUSCAR> 01-01-1990, 0, 05-01-1990", 1, "F 1990- 1- 5", "F 1990- 1- 5"},
        {"<BUSCAR> 05-01-1990, 1, 01-01-1990", 1, "F 1990- 1- 1", "F 1990- 1- 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.consulta);
        ASSERT_TRUE(AbrirFuenteRegistros(c.consulta));
        // The stream reports the bare capital tag, however the query was spelled and whatever
        // followed it.
        EXPECT_EQ(ArchivoFuenteRegistros, "<BUSCAR>");
        // A series has no file behind it, so the byte count carries the number of records.
        EXPECT_EQ(EstadoFuenteRegistros().Bytes, c.cuenta);
        EXPECT_EQ(EstadoFuenteRegistros().Coincidencias, c.cuenta);
        // The stream is global state; it is closed here so that the full reading below starts
        // again from the first record.
        CerrarFuenteRegistros();
        std::vector<Leido> v = LeerTodos(c.consulta);
        ASSERT_EQ(static_cast<std::int64_t>(v.size()), c.cuenta);
        EXPECT_EQ(v.front().principal.Nombre, c.primero);
        EXPECT_EQ(v.back().principal.Nombre, c.ultimo);
        // Positions count from 1, so the last equals the number of records.
        EXPECT_EQ(v.back().posicion, c.cuenta);
    }
    EXPECT_TRUE(servicios_.Registro.empty());
}

TEST_F(SerieGenerada, ConsultasQueNoSeEntiendenSeRechazan) {
    // In turn: an unreadable date, a step that is not a number, a repeated keyword, a fourth field
    // without and with commas, and a stray number inside a field.
    const std::string casos[] = {
        "<BUSCAR> desde mañana"_cp,
        "<BUSCAR> 01-01-1990, siete, 01-01-1991",
        "<BUSCAR> desde 01-01-1990 desde 02-01-1990",
        "<BUSCAR> 01-01-1990 7 01-01-1991 9",
        "<BUSCAR> 01-01-1990, 7, 01-01-1991, 9",
        "<BUSCAR> 01-01-1990, 7 dias 3, 01-01-1991",
    };
    for (const std::string& c : casos) {
        // Cleared on every round so that the single message counted below belongs to this query.
        servicios_.Registro.clear();
        EXPECT_FALSE(AbrirFuenteRegistros(c)) << c;
        ASSERT_EQ(servicios_.Registro.size(), 1u) << c;
        EXPECT_EQ(servicios_.Registro[0].rfind("mensaje: No se entiende la serie de fechas", 0), 0u);
        Leido l;
        // After a refusal the stream yields no records, even if the caller goes on to read.
        EXPECT_FALSE(LeerSiguienteRegistro(l.archivo, l.principal, c, l.posicion, l.descripcion, l.valor, l.linea));
    }
}

TEST_F(SerieGenerada, CamposDeCadaRegistro) {
    std::vector<Leido> v = LeerTodos("<BUSCAR> desde 12:00:00/01-01-1990, cada 7 dias, hasta 01-02-1990");
    // 1, 8, 15, 22 and 29 January; the next step, 5 February, passes the end.
    ASSERT_EQ(v.size(), 5u);
    const Leido& l = v[1];
    EXPECT_EQ(l.principal.Nombre, "F 1990- 1- 8");
    EXPECT_EQ(l.linea, "F 1990- 1- 8");
    // The hour of the start date carries through whole-day steps.
    EXPECT_EQ(l.principal.Hora, 12);
    EXPECT_EQ(l.principal.Minuto, 0);
    EXPECT_EQ(l.principal.Sexo, 'N');
    EXPECT_EQ(l.principal.Zona, 0);
    EXPECT_EQ(l.principal.Zona2, 0);
    EXPECT_EQ(l.principal.Lugar, "");
    EXPECT_DOUBLE_EQ(l.principal.Latitud, 40.45);
    EXPECT_EQ(l.principal.Valido, 1);
    EXPECT_EQ(l.descripcion, ":E:generado");
    EXPECT_EQ(l.valor, " 1");
    EXPECT_EQ(l.posicion, 2);
    // Filed now at the office.
    EXPECT_EQ(l.archivo.Anno, 2004);
    EXPECT_EQ(l.archivo.Hora, 11);
    EXPECT_EQ(l.archivo.Nombre, "Vazadido Zididudadev");
}

TEST(ConsultaSerie, PasosFraccionariosSinAcumularError) {
    SerieFechas s;
    std::string error;
    ASSERT_TRUE(LeerConsultaSerie("<BUSCAR> 01-01-1990, 0.1, 01-01-1991", s, error));
    // 365 / 0.1 is 3650 steps, plus the first record.
    EXPECT_EQ(s.Cuenta, 3651);
    int a, m, d, h, mi, se;
    // 0.1 has no exact binary form, and adding it 3650 times would drift. The last record must
    // still land on midnight sharp; falling short by a trace would show 31 December 1990.
    NumeroDiaAFecha(DiaDeSerie(s, s.Cuenta - 1), a, m, d, h, mi, se);
    EXPECT_EQ(a, 1991); EXPECT_EQ(m, 1); EXPECT_EQ(d, 1); EXPECT_EQ(h, 0); EXPECT_EQ(mi, 0); EXPECT_EQ(se, 0);
}
