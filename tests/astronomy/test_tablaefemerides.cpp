// The ephemeris table of the page keyword "efemer" and its value formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/tablaefemerides.h"
#include "foundations/limites.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "test_busquedas_entorno.h"

using namespace entorno_busquedas;

namespace {

struct CasoFormato {
    const char* formato;
    double valor;
    std::string texto;
};

TEST(EscribirLineaEfemeride, Formatos) {
    const CasoFormato casos[] = {
        {"z", 359.995, "  00:00=Ari"},   // rounding carries past 360
        {"z", 45.5, "  15:30=Tau"},
        {"z", 29.999, "  00:00=Tau"},    // and into the next sign
        {"z", 29.99, "  29:59=Ari"},
        {"z", -0.5, "  29:30=Psc"},      // negative longitudes come in from the end
        {"z", 725.25, "  05:15=Ari"},    // and over a turn
        {"z", 215.0, "  05:00=Esc"},
        {"b", -5.25, "  05:15=S"},
        {"b", 5.25, "  05:15=N"},
        {"b", 0.0, "  00:00=N"},
        {"n", 45.5, "     45.5000"},
        {"n", -1.23456, "     -1.2346"},
        {"x", 45.5, ""},
        {"", 45.5, ""},
    };
    for (const CasoFormato& c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + std::to_string(c.valor));
        EXPECT_EQ(EscribirLineaEfemeride(c.formato, c.valor), c.texto);
    }
    // "g": the sign number in five characters, then the degrees within the sign.
    EXPECT_EQ(EscribirLineaEfemeride("g", 45.5), "    2" + GradosATexto(15.5));
    EXPECT_EQ(EscribirLineaEfemeride("g", 359.0).substr(0, 5), "   12");
}

class TablaEfemerides : public EntornoBusquedas {
protected:
    std::vector<std::string> Lineas(const std::string& nombre) {
        std::string contenido;
        EXPECT_TRUE(LeerArchivo(carpeta_.Ruta() / nombre, contenido)) << nombre;
        // Every line ends with CR LF.
        std::size_t lf = 0, crlf = 0;
        for (std::size_t i = 0; i < contenido.size(); ++i)
            if (contenido[i] == '\n') {
                ++lf;
                if (i > 0 && contenido[i - 1] == '\r') ++crlf;
            }
        EXPECT_EQ(lf, crlf);
        return DividirLineas(contenido);
    }
    // Value text of a point at a moment, from a chart of its own.
    std::string Valor(const std::string& codigo, double dia, bool latitud, const char* formato = "z") {
        TCarta carta;
        carta.FijarFecha(dia);
        double lat = 0, dist = 0;
        const double lon = Posicion(carta, codigo, lat, dist);
        return latitud ? EscribirLineaEfemeride("b", lat) : EscribirLineaEfemeride(formato, lon);
    }
};

TEST_F(TablaEfemerides, DiezDiasConLatitudes) {
    GenerarEfemerides("hv,zb,1/1/2000,d,3,10,z,e.txt");
    const std::vector<std::string> lineas = Lineas("e.txt");
    ASSERT_EQ(lineas.size(), 3u);
    const char* fechas[] = {" 2000-01-01", " 2000-01-11", " 2000-01-21"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The chart starts one second after midnight.
        const double dia = Dia(2000, 1, 1, 0, 0, 1) + 10.0 * k;
        const std::string esperada = std::string(fechas[k]) + Valor("h", dia, false) + Valor("h", dia, true) +
                                     Valor("v", dia, false) + Valor("v", dia, true);
        EXPECT_EQ(lineas[k], esperada);
    }
    // Mercury stands in early Capricorn and Venus in early Sagittarius then.
    EXPECT_NE(lineas[0].find("=Cap"), std::string::npos);
    EXPECT_NE(lineas[0].find("=Sag"), std::string::npos);
    // The shared chart keeps the last date, one step past the last line.
    EXPECT_NEAR(EfemeridesTransitos->Dia, Dia(2000, 1, 31, 0, 0, 1), 1e-9);
}

TEST_F(TablaEfemerides, PasosPorAnosYFechaFija) {
    GenerarEfemerides("h,a,15/6/1990,y,3,2,n,y.txt");
    std::vector<std::string> lineas = Lineas("y.txt");
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0].substr(0, 11), " 1990-06-15");
    EXPECT_EQ(lineas[1].substr(0, 11), " 1992-01-01");
    EXPECT_EQ(lineas[2].substr(0, 11), " 1994-01-01");
    EXPECT_EQ(lineas[1], " 1992-01-01" + Valor("h", Dia(1992, 1, 1, 0, 0, 1), false, "n"));

    // Any other unit keeps the date.
    GenerarEfemerides("h,a,15/6/1990,q,2,2,n,q.txt");
    lineas = Lineas("q.txt");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], lineas[1]);
}

// The default points name a body: each line holds the Sun's longitude as the
// chart engine gives it, not a column of "00:00=Ari".
TEST_F(TablaEfemerides, ValoresPorDefecto) {
    GenerarEfemerides("");
    const std::vector<std::string> lineas = Lineas("zilch.efe");
    ASSERT_EQ(lineas.size(), 50u);
    EXPECT_EQ(lineas[0], " 1900-01-01" + Valor("e", Dia(1900, 1, 1, 0, 0, 1), false));
    EXPECT_EQ(lineas[0].substr(11), "  10:09=Cap");
    EXPECT_EQ(lineas[49], " 1949-01-01" + Valor("e", Dia(1949, 1, 1, 0, 0, 1), false));
}

// A letter that names no point would write 0 Aries on every line: the table
// is refused, naming the point, and the old file stays.
TEST_F(TablaEfemerides, PuntoSinPosicionSeRechaza) {
    GenerarEfemerides("h,a,1/1/2000,d,2,1,z,p.txt");
    const std::vector<std::string> antes = Lineas("p.txt");
    const auto lista = ListaSeleccionPuntos;
    const int cuenta = NumPuntosSeleccion;
    NumPuntosSeleccion = 1;
    ListaSeleccionPuntos[1] = "j";
    const struct {
        const char* puntos;
        const char* nombrado;
    } casos[] = {
        {"B", "el punto \"B\" del campo 1"},
        {"hB", "el punto \"B\" del campo 1"},
        {"//", "el punto \"/\" (entrada 2 de la lista de puntos, vac\xED" "a) del campo 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.puntos);
        try {
            GenerarEfemerides(std::string(c.puntos) + ",a,1/1/2000,d,2,1,z,p.txt");
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.nombrado), std::string::npos) << e.what();
        }
        EXPECT_EQ(Lineas("p.txt"), antes);
    }
    ListaSeleccionPuntos = lista;
    NumPuntosSeleccion = cuenta;
    // "G" is 0 Aries itself, and its column says so truly.
    GenerarEfemerides("G,a,1/1/2000,d,1,1,z,g.txt");
    EXPECT_EQ(Lineas("g.txt").at(0), " 2000-01-01  00:00=Ari");
}

TEST_F(TablaEfemerides, FechaIlegibleEmpiezaEnElDiaCero) {
    GenerarEfemerides("h,a,no es fecha,d,1,1,z,f.txt");
    const std::vector<std::string> lineas = Lineas("f.txt");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].substr(0, 11), " 1900-12-31");
}

// "/" takes the point-selection entry at the same position; a lone "/" the
// whole list.
TEST_F(TablaEfemerides, PuntosDeLaListaDeSeleccion) {
    const auto lista = ListaSeleccionPuntos;
    const int cuenta = NumPuntosSeleccion;
    ListaSeleccionPuntos[1] = "j";
    ListaSeleccionPuntos[2] = "s";
    NumPuntosSeleccion = 2;
    GenerarEfemerides("/,a,1/1/2000,d,1,1,z,lista.txt");
    GenerarEfemerides("js,a,1/1/2000,d,1,1,z,letras.txt");
    GenerarEfemerides("h/,a,1/1/2000,d,1,1,z,mezcla.txt");
    ListaSeleccionPuntos = lista;
    NumPuntosSeleccion = cuenta;
    EXPECT_EQ(Lineas("lista.txt"), Lineas("letras.txt"));
    const std::string h = Valor("h", Dia(2000, 1, 1, 0, 0, 1), false);
    const std::string s = Valor("s", Dia(2000, 1, 1, 0, 0, 1), false);
    EXPECT_EQ(Lineas("mezcla.txt").at(0), " 2000-01-01" + h + s);
}

// The output name comes from page text: only its bare name is used, inside
// the working folder.
TEST_F(TablaEfemerides, NombreDeSalidaQuedaEnLaCarpetaDeTrabajo) {
    const fs::path afuera = carpeta_.Ruta().parent_path() / "cartabel_efemer_afuera.txt";
    fs::remove(afuera);
    const std::string nombres[] = {"../cartabel_efemer_afuera.txt", "c:\\tmp\\cartabel_efemer_afuera.txt",
                                   (carpeta_.Ruta().parent_path() / "cartabel_efemer_afuera.txt").string()};
    for (const std::string& nombre : nombres) {
        SCOPED_TRACE(nombre);
        fs::remove(carpeta_.Ruta() / "cartabel_efemer_afuera.txt");
        GenerarEfemerides("h,a,1/1/2000,d,1,1,z," + nombre);
        EXPECT_FALSE(fs::exists(afuera));
        EXPECT_EQ(Lineas("cartabel_efemer_afuera.txt").size(), 1u);
    }
    // A name with nothing left of it is refused and writes nothing.
    EXPECT_THROW(GenerarEfemerides("h,a,1/1/2000,d,1,1,z,.."), std::runtime_error);
    EXPECT_THROW(GenerarEfemerides("h,a,1/1/2000,d,1,1,z,sub/"), std::runtime_error);
}

TEST_F(TablaEfemerides, AltaPrecisionSoloDuranteLaTabla) {
    AltaPrecision = true;
    GenerarEfemerides("h,a,1/1/2000,d,1,1,z,p.txt");
    EXPECT_FALSE(AltaPrecision);
}

// A line count, or lines x points, past the limit is refused before anything
// is written, and "Cancelar" during the table keeps the file of the last
// whole run.
TEST_F(TablaEfemerides, LimiteDeLineasYCancelar) {
    const std::string puntos120(120, 'h');
    const struct {
        std::string argumento;
        std::string mensaje;
    } casos[] = {
        {"h,a,1/1/2000,d,100001,1,z,largo.txt", "efemer: \"l\xEDneas (campo 5)\" vale 100001; el m\xE1ximo es 100000."},
        {puntos120 + ",a,1/1/2000,d,16667,1,z,largo.txt",
         "efemer: \"l\xEDneas x puntos (campos 5 y 1)\" vale 2000040; el m\xE1ximo es 2000000."},
        {"elhvmjsunpelhvmjsunpe,a,1/1/2000,d,100000,1,z,largo.txt",
         "efemer: \"l\xEDneas x puntos (campos 5 y 1)\" vale 2100000; el m\xE1ximo es 2000000."},
        // Past int, below 0 or no number: refused by name, not an empty table.
        {"h,a,1/1/2000,d,2147483648,1,z,largo.txt",
         "efemer: \"l\xEDneas (campo 5)\" vale 2147483648; el m\xE1ximo es 100000."},
        {"h,a,1/1/2000,d,99999999999,1,z,largo.txt",
         "efemer: \"l\xEDneas (campo 5)\" vale 99999999999; el m\xE1ximo es 100000."},
        {"h,a,1/1/2000,d,1e11,1,z,largo.txt", "efemer: \"l\xEDneas (campo 5)\" vale 1e11; el m\xE1ximo es 100000."},
        {"h,a,1/1/2000,d,-3,1,z,largo.txt", "efemer: \"l\xEDneas (campo 5)\" vale -3; el m\xEDnimo es 0."},
        {"h,a,1/1/2000,d,-99999999999,1,z,largo.txt",
         "efemer: \"l\xEDneas (campo 5)\" vale -99999999999; el m\xEDnimo es 0."},
        {"h,a,1/1/2000,d,muchas,1,z,largo.txt",
         "efemer: \"l\xEDneas (campo 5)\" vale \"muchas\", que no es un n\xFAmero."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.argumento.substr(0, 30));
        try {
            GenerarEfemerides(c.argumento);
            ADD_FAILURE() << "no se rechazó";
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "largo.txt"));
    }

    GenerarEfemerides("h,a,1/1/2000,d,3,1,z,largo.txt");
    ASSERT_EQ(Lineas("largo.txt").size(), 3u);
    struct Vista : TVistaProgreso {
        int posiciones = 0;
        void Mostrar(const std::string&) override {}
        void Posicion(int) override {
            if (++posiciones == 5) PedirCancelacion();
        }
        void Ocultar() override {}
    } vista;
    TVistaProgreso* antes = VistaProgreso;
    VistaProgreso = &vista;
    EXPECT_THROW(GenerarEfemerides("h,a,1/1/2000,d,50,1,z,largo.txt"), ErrorCancelado);
    VistaProgreso = antes;
    EXPECT_EQ(Lineas("largo.txt").size(), 3u);
}

// The table goes to its file while it is made: before its last line a
// temporary beside the target already holds most of it, and the gauge moves
// with every line.
TEST_F(TablaEfemerides, LaTablaVaAlArchivoMientrasSeHace) {
    struct Vista : TVistaProgreso {
        fs::path carpeta;
        std::uintmax_t enCurso = 0;  // bytes in the temporary at the last line
        int posiciones = 0;
        void Mostrar(const std::string&) override {}
        void Posicion(int p) override {
            ++posiciones;
            if (p < 100) return;
            for (const auto& e : fs::directory_iterator(carpeta))
                if (e.path().filename().string().starts_with(".cartabel-tmp.")) enCurso = e.file_size();
        }
        void Ocultar() override {}
    } vista;
    vista.carpeta = carpeta_.Ruta();
    TVistaProgreso* antes = VistaProgreso;
    VistaProgreso = &vista;
    GenerarEfemerides("elhvmjsunpelhvmjsunp,zb,1/1/2000,d,6000,1,z,flujo.txt");
    VistaProgreso = antes;
    const std::uintmax_t total = fs::file_size(carpeta_.Ruta() / "flujo.txt");
    EXPECT_GT(total, 2000000u);
    EXPECT_GE(vista.enCurso, 1000000u);
    EXPECT_EQ(vista.posiciones, 6000);
    EXPECT_EQ(Lineas("flujo.txt").size(), 6000u);
}

}  // namespace
