// The seeded records the rules that hold for any record are checked over
// (tests/comun/fichasgeneradas.h): what each kind promises, asked of the
// chart engine; the same seed giving the same records; a record line read
// by the page language, and refused by name when it cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "entorno_programa.h"
#include "foundations/textofecha.h"
#include "platform/texto1252.h"
#include "tests/comun/fichasgeneradas.h"

using namespace prueba_programa;
using entorno::Lineas;

namespace {

class FichasGeneradas : public EntornoPrograma {};

double Separacion(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST_F(FichasGeneradas, CadaClaseEsLaQueDice) {
    constexpr int kCuantas = 48;
    const auto lista = fichas::GenerarFichas(20240611, kCuantas);
    ASSERT_EQ(lista.size(), std::size_t(kCuantas));
    std::set<std::string> zonas;
    for (int n = 0; n < kCuantas; ++n) {
        const fichas::Ficha& f = lista[std::size_t(n)];
        SCOPED_TRACE(f.Descripcion());
        std::int32_t a = 0, m = 0, d = 0;
        ASSERT_TRUE(LeerFechaComprobada(f.Fecha, a, m, d));
        EXPECT_GE(a, 1700);
        EXPECT_LE(a, 2100);
        double latitud = 0;
        ASSERT_TRUE(LeerCoordenadaComprobada(f.Latitud, true, latitud));
        EXPECT_LE(std::fabs(latitud), 66.0);
        zonas.insert(f.DifGMT);
        const fichas::Clase clase = fichas::ClaseDeFicha(n);
        const bool racimo = clase == fichas::Clase::Racimo || clase == fichas::Clase::RacimoEnEje;
        if (racimo) EXPECT_GE(fichas::MayorRacimo(f, 12.0), 5);
        if (clase == fichas::Clase::Eje || clase == fichas::Clase::RacimoEnEje) {
            // A body of the wheel on the ascendant, the midheaven or their opposites.
            double asc = 0, mc = 0;
            fichas::Angulos(f, asc, mc);
            double cerca = 360;
            for (double l : fichas::Longitudes(f, fichas::CuerposRacimo))
                for (double angulo : {asc, mc, asc + 180, mc + 180}) cerca = std::min(cerca, Separacion(l, angulo));
            EXPECT_LE(cerca, racimo ? 8.0 : 3.0);
        }
    }
    // Every zone of the world, in turn: 38 of them.
    EXPECT_EQ(zonas.size(), 38u);
    // A quarter crowded.
    int racimos = 0;
    for (int n = 0; n < kCuantas; ++n)
        racimos += fichas::ClaseDeFicha(n) == fichas::Clase::Racimo || fichas::ClaseDeFicha(n) == fichas::Clase::RacimoEnEje;
    EXPECT_EQ(racimos, kCuantas / 4);
}

TEST_F(FichasGeneradas, LaMismaSemillaDaLasMismasFichas) {
    const auto a = fichas::GenerarFichas(7, 12), b = fichas::GenerarFichas(7, 12), c = fichas::GenerarFichas(8, 12);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Linea(), b[i].Linea());
        // Record i does not depend on how many are asked for.
        EXPECT_EQ(a[i].Linea(), fichas::GenerarFicha(7, int(i)).Linea());
    }
    int distintas = 0;
    for (std::size_t i = 0; i < a.size(); ++i) distintas += a[i].Linea() != c[i].Linea();
    EXPECT_EQ(distintas, 12);
}

// A generated record's line, read back by the page language, is the same
// record; a file of lines adds its records after the generated ones; a line
// the page cannot read is refused naming the file and the line.
TEST_F(FichasGeneradas, LasLineasSeLeenComoLasLeeLaPagina) {
    for (const fichas::Ficha& f : fichas::GenerarFichas(3, 8)) {
        const fichas::Ficha leida = fichas::FichaDeLinea(f.Linea());
        EXPECT_EQ(leida.Linea(), f.Linea());
    }
    const fichas::Ficha bilbao = fichas::FichaDeLinea(
        "nombre=Bilbao;fecha=2/3/1960;hora=14:30;difHGMT=-1:00;lugar=Bilbao;latitud=43:16 N;longitud=2:56 W ' un comentario");
    EXPECT_EQ(bilbao.Fecha, "2/3/1960");
    EXPECT_EQ(bilbao.Longitud, "2:56 W");
    Escribir("fichas.txt", Lineas({"' dos fichas", "",
                                    "nombre=Ana; fecha=1/6/1851; hora=12:00; difHGMT=-1:00; lugar=Cartagena; "
                                    "latitud=37:36 N; longitud=0:59 W",
                                    Utf8A1252("nombre=Tokio;fecha=23/11/2003;hora=17:45;difHGMT=-9:00;lugar=Tokio;"
                                              "latitud=35:41 N;longitud=139:46 E"),
                                    // As a failure prints it: UTF-8.
                                    "nombre=Racimo 8002.68;fecha=24/4/1702;hora=4:24;difHGMT=0:00;lugar=Logroño;"
                                    "latitud=25:48 N;longitud=3:41 W"}));
    const auto deArchivo = fichas::FichasDelPedido({5, 2, trabajo / "fichas.txt"});
    ASSERT_EQ(deArchivo.size(), 5u);
    EXPECT_EQ(deArchivo[4].Lugar, Utf8A1252("Logroño"));
    EXPECT_EQ(deArchivo[4].Descripcion(), "nombre=Racimo 8002.68;fecha=24/4/1702;hora=4:24;difHGMT=0:00;lugar=Logroño;"
                                          "latitud=25:48 N;longitud=3:41 W  [fichas.txt:5]");
    EXPECT_EQ(deArchivo[2].Nombre, "Ana");
    EXPECT_EQ(deArchivo[2].Lugar, "Cartagena");
    EXPECT_EQ(deArchivo[3].Origen, "fichas.txt:4");
    Escribir("malas.txt", Lineas({"nombre=Sin fecha;hora=12:00", "nombre=X;fecha=31/2/1990"}));
    try {
        fichas::LeerArchivoFichas(trabajo / "malas.txt");
        ADD_FAILURE() << "a record without its date was read";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("malas.txt:1"), std::string::npos) << e.what();
    }
    EXPECT_THROW(fichas::FichaDeLinea("nombre=X;fecha=31/2/1990"), std::invalid_argument);
    // Seed and count from the environment, refused by name when no number.
    ::setenv("CARTABEL_SEMILLA", "doce", 1);
    EXPECT_THROW(fichas::PedidoDelEntorno(1, 1), std::invalid_argument);
    ::setenv("CARTABEL_SEMILLA", "12", 1);
    ::setenv("CARTABEL_FICHAS", "3", 1);
    const fichas::Pedido p = fichas::PedidoDelEntorno(1, 1);
    EXPECT_EQ(p.Semilla, 12u);
    EXPECT_EQ(p.Cuantas, 3);
    ::unsetenv("CARTABEL_SEMILLA");
    ::unsetenv("CARTABEL_FICHAS");
}

}  // namespace
