// Random byte strings as point codes and expressions, under random option
// records, house systems and places: no exception, and every value that
// comes back is a finite angle. Run under the sanitizers it also shows that
// no byte of a code is read outside the text or a table.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "astronomy/codigospunto.h"
#include "astronomy/expresionespunto.h"
#include "test_codigospunto_referencia.h"

using namespace referencia;

namespace {

// Characters that mean something in codes and expressions, so that random
// texts often reach deep into the forms; the rest are any byte.
const std::string Significativos =
    "WFGM123456789coda*.%|=^gRr$/+-<>lhvemjsunptNSyYQCPJVHEL2\xEE[]@PRDHJMXx0123456789,/:-";

class Generador {
public:
    explicit Generador(unsigned semilla) : azar_(semilla) {}
    int Entero(int n) { return static_cast<int>(azar_() % static_cast<unsigned>(n)); }
    char Caracter() {
        if (Entero(2) == 0) return Significativos[static_cast<std::size_t>(Entero(static_cast<int>(Significativos.size())))];
        return static_cast<char>(Entero(256));
    }
    std::string Texto(int largoMaximo) {
        std::string t;
        const int n = Entero(largoMaximo + 1);
        for (int i = 0; i < n; ++i) t += Caracter();
        return t;
    }
    std::string Expresion() {
        const std::string operadores = "@PRDHJMXZ";
        std::string t;
        if (Entero(8) != 0) t += operadores[static_cast<std::size_t>(Entero(static_cast<int>(operadores.size())))];
        const char* numeros[] = {"", "0", "1", "3", "-2", "12", "1-12", "0-24", "1-5,7,9", "2147483647", "x", "2.5"};
        t += numeros[Entero(12)];
        if (Entero(2) == 0) t += "/" + (Entero(2) == 0 ? std::string(numeros[Entero(12)]) : Texto(5));
        if (Entero(10) == 0) t += Texto(40);  // a head longer than its 36 characters
        t += "[" + Texto(14);
        if (Entero(2) == 0) t += "]" + Texto(3);
        return t;
    }
    TOpcionesCarta Opciones() {
        TOpcionesCarta o = OpcionesCartaPorDefecto();
        o.Modo = static_cast<std::uint8_t>(Entero(7));
        o.Helio = static_cast<std::uint8_t>(Entero(2));
        o.Sideral = static_cast<std::uint8_t>(Entero(2));
        o.DesplazarAR = static_cast<std::uint8_t>(Entero(4) == 0);
        o.DesplazarDivisiones = static_cast<std::uint8_t>(Entero(4) == 0);
        o.ProyectarCasas = static_cast<std::uint8_t>(Entero(3) == 0);
        const double divisiones[] = {12.0, 0.0, -3.0, 7.5};
        o.Divisiones = divisiones[Entero(4)];
        o.Desplazamiento = Entero(2001) / 20.0 - 50.0;
        o.Tasa = Entero(3) / 2.0;
        o.LatitudCarta = Entero(181) - 90.0;
        o.SideralCarta = Entero(360);
        return o;
    }

private:
    std::mt19937 azar_;
};

bool AnguloValido(double x) { return std::isfinite(x) && x >= 0.0 && x <= 360.0; }

struct CartasCompartidas {
    CartasCompartidas() { CrearCartasCompartidas(); }
    ~CartasCompartidas() { LiberarCartasCompartidas(); }
};

}  // namespace

TEST(CodigosPuntoAzar, TextosAlAzar) {
    CartaReferencia r;
    CartasCompartidas compartidas;
    Generador g(20260101u);
    struct Lugar {
        double dia, latitud, longitud;
    };
    // The reference chart, a polar place, the equator and the far past.
    const Lugar lugares[] = {{CartaReferencia::DiaReferencia, 40.4, -3.68}, {33340.3, 78.9, 11.9},
                             {12000.0, 0.0, -75.0}, {-60000.0, -33.9, 151.2}};
    int evaluados = 0;
    for (int vuelta = 0; vuelta < 4000; ++vuelta) {
        const Lugar& lugar = lugares[g.Entero(4)];
        TCarta carta;
        carta.FijarFecha(lugar.dia);
        carta.FijarLugar(0.0, lugar.latitud, lugar.longitud);
        SistemaCasas = static_cast<std::uint8_t>(g.Entero(11));
        ModoFicticio = g.Entero(50) == 0;
        OpcionesCarta = g.Opciones();
        OpcionesAlternas = g.Opciones();
        const TOpcionesCarta o = g.Opciones();
        const std::string codigo = g.Entero(20) == 0 ? g.Texto(40) : g.Texto(6);
        SCOPED_TRACE(::testing::Message() << "vuelta " << vuelta);
        TPosicion p;
        bool bien = false;
        ASSERT_NO_THROW(bien = PosicionPorCodigo(carta, o, codigo, p));
        if (bien) {
            ++evaluados;
            ASSERT_TRUE(AnguloValido(p.Longitud)) << p.Longitud;
            ASSERT_TRUE(std::isfinite(p.Latitud) && std::isfinite(p.Distancia) && std::isfinite(p.VelLongitud));
        }
        double valor = 0.0;
        ASSERT_NO_THROW(valor = ValorDePunto(carta, codigo));
        ASSERT_TRUE(std::isfinite(valor));
        const std::string expresion = g.Expresion();
        double lat, dist, ay, dia;
        std::string texto;
        ASSERT_NO_THROW(valor = Posicion(carta, expresion, lat, dist));
        ASSERT_TRUE(std::isfinite(valor)) << expresion;
        ASSERT_NO_THROW(valor = EvaluarLista(carta, g.Entero(3) == 0 ? codigo : expresion, lat, texto, ay, dia, dist));
        ASSERT_TRUE(std::isfinite(valor)) << expresion;
    }
    ModoFicticio = false;
    SistemaCasas = 0;
    // Random texts must reach the forms, not only fail at the first character.
    EXPECT_GT(evaluados, 400);
}
