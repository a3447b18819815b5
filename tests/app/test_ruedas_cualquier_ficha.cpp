// Every page and quick-menu design that draws a chart wheel reads true with
// any record: each planet's degree label beside its own glyph, nothing drawn
// through a glyph or a label, the corner block and the keys clear of the
// wheel, no two texts of the page over each other (tests/app/ruedas_legibles.h),
// on the screen's page of 1000, 1200 and 1461 pixels. The records come from
// the seeded generator (tests/comun/fichasgeneradas.h): CARTABEL_SEMILLA and
// CARTABEL_FICHAS choose them, CARTABEL_FICHAS_ARCHIVO adds a file of record
// lines; a failure names the record line, the page and the side to replay it.
// Records met by users stay as fixed cases. (Each layout was right for the
// records its tests drew: the Sun's degrees stood by Mercury's glyph, an
// angle's arrow ran through Mars, a cusp's line through the Moon.)
#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chartdrawing/pintorcarta.h"
#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/disenos.h"
#include "shell/impresion.h"
#include "tests/app/ruedas_legibles.h"
#include "tests/comun/fichasgeneradas.h"
#include "tests/comun/figuras.h"

using namespace prueba_programa;

namespace {

// The default run: about a minute on two cores.
constexpr std::uint64_t kSemilla = 139;
constexpr int kFichas = 6;
constexpr int kLados[] = {1000, 1200, 1461};

// A page with a wheel: a design of a script, or design lines of its own.
struct PaginaRueda {
    const char* nombre;
    const char* archivo;  // the script, or null for `lineas`
    const char* titulo;   // UTF-8; "#5" the fifth design of the script
    std::vector<std::string> lineas;
    bool dosFichas = false;
};

const std::vector<PaginaRueda>& Paginas() {
    static const std::vector<PaginaRueda> p = {
        {"pagina 5", "investigacion.scr", "#5", {}},
        {"pagina 19", "investigacion.scr", "#19", {}},
        {"Carta natal", "dibujos.scr", "*Carta natal", {}},
        {"Sinastria", "dibujos.scr", "*Sinastría", {}, true},
        {"Carta y harmograma", "dibujos.scr", "*Carta y harmograma", {}},
        {"rueda dirigida en su celda", nullptr, "", {"tabla=3,2", "edad=30", "direccion=1,1,2,2"}},
    };
    return p;
}

class RuedasConCualquierFicha : public EntornoPaginas {
protected:
    void SetUp() override {
        EntornoPaginas::SetUp();
        if (HasFatalFailure()) return;
        // A remembered record other than the current one, for the synastry's outer ring.
        TRegistroNatal* r = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "archivo");
        LimpiarRegistroNatal(*r);
        InsertarRegistroNatal(r);
        ASSERT_NE(RegistroRecordado, RegistroActual);
    }

    // The record in the main window's fields, read as the page reads them;
    // `segunda` into the remembered record.
    void PonerFichas(const fichas::Ficha& f, const fichas::Ficha& segunda) {
        auto q = [](const std::string& s) { return QString::fromStdString(A1252Utf8(s)); };
        ventana->Nombre->setText(q(f.Nombre));
        ventana->Fecha->setText(q(f.Fecha));
        ventana->Hora->setText(q(f.Hora));
        ventana->DifHGMT->setText(q(f.DifGMT));
        ventana->Lugar->setText(q(f.Lugar));
        ventana->Latitud->setText(q(f.Latitud));
        ventana->Longitud->setText(q(f.Longitud));
        LeerFichaDeFormulario(*RegistroActual);
        fichas::PonerFicha(segunda, *RegistroRecordado);
    }

    // The page drawn as the main window's square screen page of `lado`
    // pixels draws it, recorded with the real canvas' measures (and painted
    // on `imagen` when one is given, to look at).
    std::unique_ptr<LienzoGrabadorCopia> Dibujar(const PaginaRueda& p, int lado, LienzoImagen* imagen = nullptr) {
        std::vector<std::string> lineas = p.lineas;
        std::string titulo = "Rueda";
        if (p.archivo) {
            std::string buscado = Utf8A1252(p.titulo);
            if (buscado[0] == '#') {
                const auto titulos = ListarDisenosScript(CarpetaDatos + p.archivo, "=");
                const std::size_t n = std::size_t(std::stoi(buscado.substr(1)));
                EXPECT_GE(titulos.size(), n);
                if (titulos.size() < n) return nullptr;
                buscado = Recortar(titulos[n - 1]);
            }
            lineas.clear();
            EXPECT_TRUE(CargarDisenoScript(999999, buscado, CarpetaDatos + p.archivo, 255, titulo, lineas)) << buscado;
        }
        SemillaPagina = 1;
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = titulo;
        std::unique_ptr<LienzoImagen> propia;
        if (!imagen) {
            propia = CrearLienzoImagen(lado, lado, 96);
            imagen = propia.get();
        }
        std::unique_ptr<LienzoGrabadorCopia> copia;
        auto& gancho = GanchosSalida().DibujarPagina;
        const auto original = gancho;
        const bool pintar = !propia;
        gancho = [&] {
            Lienzo& mapa = *DispositivoActual.Lienzo;
            // Measured by the real canvas; painted only when asked for.
            LienzoMedidor medidor(mapa);
            Lienzo& destino = pintar ? mapa : static_cast<Lienzo&>(medidor);
            copia = std::make_unique<LienzoGrabadorCopia>(destino);
            DispositivoActual.Lienzo = copia.get();
            original();
            DispositivoActual.Lienzo = &mapa;
        };
        ConservarDispositivo conservar;
        try {
            PrepararDispositivoPantalla(DispositivoActual, *imagen, lado);
            DibujarPaginaConMuestra();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        gancho = original;
        guionados.Registro.clear();
        return copia;
    }

    struct Cuenta {
        int paginas = 0, etiquetas = 0, fallos = 0;
    };

    // Every page at every side with the record (and `segunda` for the
    // synastry's outer ring); a failure names what replays it.
    void Comprobar(const fichas::Ficha& f, const fichas::Ficha& segunda, Cuenta& cuenta) {
        PonerFichas(f, segunda);
        for (const PaginaRueda& p : Paginas())
            for (const int lado : kLados) {
                const auto copia = Dibujar(p, lado);
                if (!copia) continue;
                ++cuenta.paginas;
                const auto lectura = ruedas_legibles::LeerRueda(*copia, GeometriaFigura.CentroX, GeometriaFigura.CentroY);
                cuenta.etiquetas += lectura.etiquetas;
                std::string faltas;
                if (lectura.etiquetas == 0) faltas = "\n  no planet's degree label on the page";
                for (const std::string& s : lectura.faltas) faltas += "\n  " + s;
                if (faltas.empty()) continue;
                ++cuenta.fallos;
                std::string guardada;
                if (cuenta.fallos <= 8) {
                    // The page as drawn, to look at.
                    auto imagen = CrearLienzoImagen(lado, lado, 96);
                    Dibujar(p, lado, imagen.get());
                    const fs::path ruta = CarpetaConstruccion() / "cualquier_ficha" /
                                          ("fallo_" + std::to_string(cuenta.fallos) + ".png");
                    fs::create_directories(ruta.parent_path());
                    DescribirFigura("A page a generated record failed on: " + f.Descripcion());
                    if (imagen->GuardarPNG(ruta.string())) guardada = "\n  picture: " + ruta.string();
                }
                ADD_FAILURE() << "record: " << f.Descripcion()
                              << (p.dosFichas ? "\n  outer record: " + segunda.Descripcion() : std::string())
                              << "\n  page \"" << p.nombre << "\" at " << lado << " pixels" << guardada << faltas;
            }
    }
};

TEST_F(RuedasConCualquierFicha, CualquierFichaSeLeeEnCadaRueda) {
    const fichas::Pedido pedido = fichas::PedidoDelEntorno(kSemilla, kFichas);
    const std::vector<fichas::Ficha> lista = fichas::FichasDelPedido(pedido);
    ASSERT_FALSE(lista.empty());
    const auto inicio = std::chrono::steady_clock::now();
    Cuenta cuenta;
    for (std::size_t i = 0; i < lista.size(); ++i) {
        Comprobar(lista[i], lista[(i + 1) % lista.size()], cuenta);
        if (cuenta.fallos > 40) break;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("[ fichas   ] seed %llu: %zu records, %d pages, %d labels checked in %.0f s, %d pages failed\n",
                static_cast<unsigned long long>(pedido.Semilla), lista.size(), cuenta.paginas, cuenta.etiquetas, s,
                cuenta.fallos);
    EXPECT_GT(cuenta.etiquetas, int(lista.size()) * 20);
}

// Records met with a wheel that misled: the Sun's degrees by Mercury's glyph
// (Bilbao, 1960); an angle's arrow through Mars, Uranus or Saturn, a cusp's
// line through the Moon, the ascendant's arrow through "mL" (a user's records
// of Buenos Aires, 1987, and Tokyo, 2003). Pairs for the synastry: Neptune
// of the outer ring (Reykjavik, 1842) moved far along it, its leader line
// cutting a chord through the inner ring's labels (Honolulu, 1995).
// Generated records a layout failed: the research page's corner block, at
// its smallest letters, over Libra's glyph of the small wheel (1764, 61° S);
// a leader line led round that wheel across the data block set at the
// figure's foot (1857, 30° S); "mL" over "Li" on that wheel, each one's
// leader through the other's glyph wherever it went alone (1825); Uranus
// over "Li" in the wheel's corner the aspect grid took (1783, 54° S); on
// "Carta natal" at 1461 pixels Mars under the mansion ring's key, measured
// in its longer form and smaller letters than it was drawn in (1807); the
// grid left out of the small wheel for its crowd, its line took the foot and
// sent the data block back to the corner, "patrón:" over Virgo's glyph (1942);
// the Sun, Moon and Mercury on the ascendant's arrow, the Moon over Mercury
// because two leaders from one longitude were taken to cross (1842, 59° N);
// eight points by the small wheel's ascendant, each placed alone in the way
// of the next one's leader, "mL" over "Li" (1979); on that wheel at 1200
// pixels, grown from the 1000-pixel one, a label over a point's tick inside
// the ring's edge (2030); two labels of page 19 in the other order than their
// glyphs, whose order was judged by the height of whichever glyph came last
// (1924);
// points by the small wheel's descendant set out with leaders and their order
// given up, then counted stuck for that order, Saturn over the Node (1859);
// six points on the small wheel's descendant, "Li" on the arrow's end, the
// Sun just past the crowd left where the leaders going up had to cross it
// (1838), and a crowd by the ascendant alike, the Moon over Mercury (2096).
// A pair whose synastry put two labels in the other order (1857, 1754).
TEST_F(RuedasConCualquierFicha, FichasDeUsuariosSeLeenEnCadaRueda) {
    const char* const lineas[] = {
        "nombre=Bilbao;fecha=2/3/1960;hora=14:30;difHGMT=-1:00;lugar=Bilbao;latitud=43:16 N;longitud=2:56 W",
        "nombre=Buenos Aires;fecha=17/1/1987;hora=14:49;difHGMT=3:00;lugar=Buenos Aires;latitud=34:36 S;"
        "longitud=58:27 W",
        "nombre=Tokio;fecha=23/11/2003;hora=17:45;difHGMT=-9:00;lugar=Tokio;latitud=35:41 N;longitud=139:46 E",
        "nombre=Azar 5001.14;fecha=23/8/1764;hora=13:46;difHGMT=-14:00;lugar=Honolulu;latitud=61:10 S;"
        "longitud=133:58 W",
        "nombre=Azar 8001.6;fecha=12/2/1857;hora=17:45;difHGMT=-8:00;lugar=Avila;latitud=30:33 S;longitud=116:43 E",
        "nombre=Racimo 8001.0;fecha=17/5/1825;hora=19:53;difHGMT=-5:00;lugar=Anchorage;latitud=15:57 N;"
        "longitud=88:35 E",
        "nombre=Azar 8002.23;fecha=5/5/1783;hora=3:45;difHGMT=6:00;lugar=Tromso;latitud=54:45 S;longitud=74:09 W",
        "nombre=Azar 8001.5;fecha=20/9/1807;hora=11:55;difHGMT=-7:00;lugar=Cadiz;latitud=8:39 S;longitud=123:27 E",
        "nombre=Azar 8003.94;fecha=21/12/1942;hora=5:40;difHGMT=9:30;lugar=Logrono;latitud=0:35 S;longitud=132:54 W",
        "nombre=Racimo 8001.100;fecha=8/7/1842;hora=2:46;difHGMT=6:00;lugar=Ciudad del Cabo;latitud=59:11 N;"
        "longitud=84:28 W",
        "nombre=Racimo 8002.120;fecha=27/7/1979;hora=4:23;difHGMT=-8:45;lugar=Tokio;latitud=14:28 N;"
        "longitud=154:58 E",
        "nombre=Azar 8008.143;fecha=2/9/2030;hora=9:17;difHGMT=-4:00;lugar=Reikiavik;latitud=33:11 N;"
        "longitud=50:25 E",
        "nombre=Racimo 8002.48;fecha=26/12/1924;hora=1:18;difHGMT=-10:30;lugar=Logrono;latitud=41:26 N;"
        "longitud=164:46 E",
        "nombre=Racimo 8006.100;fecha=29/7/1859;hora=17:40;difHGMT=2:00;lugar=Tokio;latitud=47:49 S;"
        "longitud=43:30 W",
        "nombre=Azar 8001.141;fecha=8/9/1838;hora=18:27;difHGMT=3:30;lugar=Ushuaia;latitud=20:56 S;"
        "longitud=74:00 W",
        "nombre=Racimo 8015.88;fecha=20/4/2096;hora=8:14;difHGMT=4:00;lugar=Sao Paulo;latitud=55:25 S;"
        "longitud=78:13 W",
    };
    const std::pair<const char*, const char*> pares[] = {
        {"nombre=Honolulu;fecha=18/12/1995;hora=19:14;difHGMT=-11:00;lugar=Honolulu;latitud=27:35 N;"
         "longitud=146:28 E",
         "nombre=Reikiavik;fecha=2/2/1842;hora=11:42;difHGMT=-12:00;lugar=Reikiavik;latitud=31:25 N;"
         "longitud=169:33 W"},
        {"nombre=Azar 8006.191;fecha=12/8/1857;hora=10:35;difHGMT=-8:00;lugar=Cadiz;latitud=44:21 N;"
         "longitud=114:00 E",
         "nombre=Racimo 8006.192;fecha=18/7/1754;hora=0:58;difHGMT=-8:45;lugar=Ciudad del Cabo;latitud=14:07 S;"
         "longitud=148:03 E"},
    };
    std::vector<fichas::Ficha> lista;
    for (const char* l : lineas) lista.push_back(fichas::FichaDeLinea(l));
    Cuenta cuenta;
    for (std::size_t i = 0; i < lista.size(); ++i) Comprobar(lista[i], lista[(i + 1) % lista.size()], cuenta);
    for (const auto& [dentro, fuera] : pares)
        Comprobar(fichas::FichaDeLinea(dentro), fichas::FichaDeLinea(fuera), cuenta);
    EXPECT_EQ(cuenta.paginas, int((lista.size() + std::size(pares)) * Paginas().size() * std::size(kLados)));
}

}  // namespace
