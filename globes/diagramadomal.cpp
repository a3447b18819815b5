#include "globes/diagramadomal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/vectores.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/texto1252.h"
#include "platform/renglones.h"

namespace {

constexpr double Rad = 3.14159265358979323846 / 180.0;

int Redondear(double x) {
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Valor fuera de rango"_cp);
    return static_cast<int>(std::nearbyint(x));
}

}  // namespace

TResumenDomal DibujarDiagramaDomal(int x0, int y0, TDispositivo& dispositivo, TCarta& carta, int ancho, int alto) {
    TPosicion sol;
    carta.PosicionPorCodigo(OpcionesCarta, "e", sol);
    OblicuidadVigente = carta.Oblicuidad();
    return DibujarDiagramaDomalSol(x0, y0, dispositivo, sol.Longitud, sol.Latitud, carta.Latitud, ancho, alto);
}

TResumenDomal DibujarDiagramaDomalSol(int x0, int y0, TDispositivo& dispositivo, double longitudSol,
                                      double latitudSol, double phi, int ancho, int alto) {
    TResumenDomal r;
    ConservarDispositivo conservar(dispositivo);
    Lienzo* l = dispositivo.Lienzo;
    const double h = ArmonicoActual;
    // The summary line heads the box, in a letter small enough for its
    // width; the circle takes the room below it.
    int renglon = 0;
    if (l) {
        l->Font.Nombre = "Arial";
        l->Font.Negrita = l->Font.Cursiva = l->Font.Subrayado = false;
        l->Font.Escapamiento = 0;
        l->Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
        renglon = l->TextHeight("M");
    }
    const double altoCirculo = std::max(1, alto - renglon);
    const double R = std::min<double>(ancho, altoCirculo) / 2.05;
    auto punto = [&](double radio, double angulo) {
        return TPunto{Redondear(radio * std::cos((angulo + 180.0) * Rad) + ancho / 2.0) + x0,
                      Redondear(altoCirculo / 2.0 - radio * std::sin((angulo + 180.0) * Rad)) + y0 + renglon};
    };
    if (l) {
        // The circle of the houses the key names, with a tick at each cusp, in grey under the strokes:
        // with a small deviation the strokes alone are dots along it.
        l->Pen.Ancho = 1;
        l->Pen.Estilo = EstiloPluma::Solida;
        l->Pen.Color = ColorDeDispositivo(RGB(160, 160, 160));
        l->Brush.Estilo = EstiloBrocha::Clara;
        const TPunto centro = punto(0, 0);
        const int radio = Redondear(R);
        l->Ellipse(centro.x - radio, centro.y - radio, centro.x + radio + 1, centro.y + radio + 1);
        for (int casa = 0; casa < 12; ++casa) {
            const TPunto a = punto(R, casa * 30.0), b = punto(R * 0.95, casa * 30.0);
            l->MoveTo(a.x, a.y);
            l->LineTo(b.x, b.y);
        }
        l->Pen.Ancho = DecimasMmAPixeles(2);
        l->Pen.Color = ColorDeDispositivo(RGB(0, 128, 0));
    }
    double alfa = 0, delta = 0;
    EclipticasAEcuatoriales(alfa, delta, longitudSol, latitudSol);
    r.LongitudSol = longitudSol;
    const double sd1 = SemiarcoDiurno(delta, phi), sd2 = SemiarcoDiurno(0.0, phi);
    for (int k = 0; k <= 720; ++k) {
        const double s = k / 2.0;
        const double p1 = PosicionEnCasas(s, sd1, phi, alfa, delta);
        const double p2 = PosicionEnCasas(s, sd2, phi, alfa, 0.0);
        double d = NormalizarGrados((p1 - p2) * h * 30.0);
        if (d > 180.0) d -= 360.0;
        if (std::fabs(d) > std::fabs(r.Mejor)) {
            r.Mejor = d;
            r.D = (p1 - 1.0) * 30.0;
        }
        if (k % 2 != 0) continue;
        ++r.Lineas;
        if (!l) continue;
        const TPunto a = punto(R, (p2 - 1.0) * 30.0);
        const TPunto b = punto(R * (std::cos(d * Rad) + 1.0) / 2.0, (p1 - 1.0) * 30.0);
        l->MoveTo(a.x, a.y);
        l->LineTo(b.x, b.y);
    }
    if (l) {
        // House 1's number over the strokes, on white.
        l->Font.Color = ColorDeDispositivo(RGB(96, 96, 96));
        l->Fondo = ModoFondo::Opaco;
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Brush.Color = ColorDeFondo(0xFFFFFF);
        const TPunto uno = punto(R * 0.9, 15.0);
        l->TextOut(uno.x, uno.y - renglon / 2, "1");
        l->Fondo = ModoFondo::Transparente;
    }
    char texto[128];
    std::snprintf(texto, sizeof texto, "z=%6.2f  d=%6.3f  delta=%6.2f  H=%3.0f", r.LongitudSol, r.D, r.Mejor, h);
    r.Texto = std::string(texto).substr(0, 48);
    if (l) {
        l->Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Brush.Color = ColorDeFondo(0xFFFFFF);
        // Smaller letters for a narrow box, but none under 9 pixels. The size is chosen for the box as a
        // page of 1000 pixels has it and grown with a larger page: chosen on the larger page itself, a
        // whole point down at a time against whole-pixel widths, it stopped at another size than there.
        const double crece = FactorLetraLegible();
        const auto ajustar = [&](double caja, int legible) {
            while (l->TextWidth(r.Texto) > caja && l->Font.Size > legible) l->Font.FijarSize(l->Font.Size - 1);
        };
        if (crece > 1) {
            l->Font.FijarSize(8);
            ajustar(ancho / crece, TamanoDeLetraParaAlturaEn(*l, 9));
            l->Font.FijarSize(std::max(l->Font.Size, static_cast<int>(std::lround(l->Font.Size * crece))));
        }
        ajustar(ancho, PuntosAlturaEnPagina(*l, 9));
        l->TextOut(x0, y0, r.Texto);
    }
    return r;
}

void EscribirClaveDiagramaDomal(Lienzo& l, int x0, int y0, int ancho, int alto) {
    const std::string parrafos[] = {
        "C\xEDrculo: las casas, la 1 a la izquierda, en sentido antihorario.",
        "Cada trazo va del lugar en casas de un punto sin declinaci\xF3n (en el c\xEDrculo) al del Sol "
        "con la suya, a la misma hora; se acerca al centro cuanto mayor es su desv\xEDo por H "
        "(con H = 1 casi no se aparta: una hilera de puntos).",
        "Arriba: z, la longitud del Sol (grados); d, su lugar en casas (grados desde la c\xFAspide 1) donde el "
        "desv\xEDo es mayor; delta, ese desv\xEDo (grados por H); H, el arm\xF3nico."};
    l.Font.Nombre = "Arial";
    l.Font.Negrita = l.Font.Cursiva = l.Font.Subrayado = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    // Lines broken as on a page of 1000 pixels, in the box that page's grid
    // gives, and set where that page sets them, in letters grown with a
    // larger page (a point less where rounding would overrun the box).
    const double escala = EscalaSobrePaginaDeMil();
    int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
    CajaEnPaginaDeMil(x0, y0, ancho, alto, xMil, yMil, anchoMil, altoMil);
    const int chica = TamanoDeLetraParaAlturaEn(l, 9.5);
    l.Font.FijarSize(chica);
    const int hMil = l.TextHeight("M");
    std::vector<std::vector<std::string>> bloques;
    // A word longer than the line ends the key there, as on that page.
    bool cortada = false;
    for (const std::string& parrafo : parrafos) {
        if (cortada) break;
        bloques.push_back(RenglonesQueCaben(l, parrafo, std::max(1, anchoMil)));
        for (std::size_t k = 0; k < bloques.back().size(); ++k)
            if (l.TextWidth(bloques.back()[k]) > anchoMil) {
                bloques.back().resize(k);
                cortada = true;
                break;
            }
    }
    auto mayor = [&] {
        int m = 0;
        for (const auto& lineas : bloques)
            for (const std::string& t : lineas) m = std::max(m, l.TextWidth(t));
        return m;
    };
    TamanoCrecidoQueCabe(l, chica, TamanoDeLetraParaAlturaEn(l, 9.5 * escala), ancho, mayor);
    // Each line's top on the 1000-pixel page, grown and rounded once.
    int yEnMil = hMil / 2;
    for (const auto& lineas : bloques) {
        for (const std::string& t : lineas) {
            if (yEnMil + hMil > altoMil) return;
            l.TextOut(x0, y0 + static_cast<int>(std::lround(yEnMil * escala)), t);
            yEnMil += hMil + hMil / 6;
        }
        if (cortada && &lineas == &bloques.back()) return;
        yEnMil += hMil / 2;
    }
}

int GenerarSerieCartas(const TRegistroNatal& registro, double cuenta, double paso) {
    TRegistroNatal copia = registro;
    copia.Anterior = copia.Siguiente = nullptr;
    TCarta carta;
    std::string error;
    if (!CargarCartaDeRegistro(copia, carta, &error)) throw std::runtime_error(error);
    // The count is the age, the step the harmonic: a refusal names them as typed.
    if (!(cuenta < 2e9)) throw ErrorLimite(MensajeLimite("generar", "edad=", cuenta, 2e9));
    if (!(cuenta > -2e9)) throw ErrorLimite(MensajeMinimo("generar", "edad=", cuenta, -2e9));
    if (!std::isfinite(paso)) throw ErrorLimite(MensajeLimite("generar", "armonico=", paso, 1e300));
    const long long n = static_cast<long long>(std::nearbyint(cuenta));  // halves to even
    // The records carry the zone of the given record: their date and time
    // are local times of that zone (universal time = local + zone).
    const double zona = carta.HusoHorario / 24.0;
    double t = carta.Dia;

    // Whatever happens below, later saves go to the file they went to before.
    struct Restaurar {
        std::string Archivo = ArchivoFuenteRegistros, Carpeta = CarpetaFuenteNatal;
        bool Abierto = false;
        ~Restaurar() {
            if (Abierto) {
                try {
                    CerrarFuenteRegistros();
                } catch (...) {
                }
            }
            ArchivoFuenteRegistros = Archivo;
            CarpetaFuenteNatal = Carpeta;
        }
    } restaurar;
    ArchivoFuenteRegistros = "fechas.dat";
    CarpetaFuenteNatal.clear();
    AbrirFuenteParaReescribir();
    restaurar.Abierto = true;
    int escritos = 0;
    for (long long k = 0; k < n; ++k) {
        std::string fecha, hora;
        FechaATextos(t - zona, fecha, hora);
        copia.Fecha = fecha.substr(0, 12);
        copia.Hora = hora.substr(0, 12);
        TFichaNatal archivo, principal;
        RegistroNatalAFichas(copia, archivo, principal);
        EscribirLineaNatal(archivo, principal, copia.Comentario);
        ++escritos;
        t += paso;
    }
    restaurar.Abierto = false;
    CerrarFuenteRegistros();
    return escritos;
}
