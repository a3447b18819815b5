#include "astronomy/codigospunto.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/conjuntos.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/motor.h"
#include "astronomy/solluna.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

double DistanciaEstrellas = 9467077800000.0;
TPuntoCielo PoloGeomagneticoCielo;
TPuntoCielo PoloGeomagneticoEcliptica;
EscritorTexto* TrazaPosiciones = nullptr;

namespace {

constexpr const char* LetrasCuspide = "123456789coda";
constexpr const char* EjesPaso = "dcaf";
// Rulers nest ("RRRl"); a code from a design could nest without end.
constexpr int ProfundidadMaxima = 64;
int profundidad = 0;

struct GuardaProfundidad {
    GuardaProfundidad() { ++profundidad; }
    ~GuardaProfundidad() { --profundidad; }
};

unsigned Byte(const std::string& codigo, std::size_t i) { return static_cast<unsigned char>(codigo[i]); }

int PosicionEn(const char* texto, char c) {
    if (c == '\0') return 0;
    const char* p = std::strchr(texto, c);
    return p ? static_cast<int>(p - texto) + 1 : 0;
}

// Neutral position of a code: nothing but the distance, the chart's day and the code.
TPosicion Neutra(const TEfemerides& carta, const std::string& codigo) {
    TPosicion p;
    p.Distancia = 1.0;
    p.Dia = carta.Dia;
    p.Codigo = codigo.substr(0, 7);
    return p;
}

void VelocidadRotacion(TPosicion& p) {
    p.VelLongitud = RotacionTierraDiaria;
    p.VelLatitud = 4.0 * OblicuidadVigente;
}

double SideralGreenwich(const TEfemerides& carta) { return NormalizarGrados(TiempoSidereoDeDia(carta.Dia) * 15.0); }

// Temporarily puts a record in tropical ecliptic coordinates and gives it
// back on every path. Compound points add or compare their components in
// the tropical ecliptic and take the record's mode (and the sidereal offset)
// once, at the end.
class EclipticaTemporal {
public:
    EclipticaTemporal(TOpcionesCarta& o, bool conSideral) : o_(o), modo_(o.Modo), sideral_(o.Sideral) {
        o.Modo = ModoEcliptica;
        if (!conSideral) o.Sideral = 0;
    }
    ~EclipticaTemporal() { Restaurar(); }
    void Restaurar() {
        o_.Modo = modo_;
        o_.Sideral = sideral_;
    }

private:
    TOpcionesCarta& o_;
    std::uint8_t modo_, sideral_;
};

bool Componente(TEfemerides& carta, TOpcionesCarta& o, char c, TPosicion& p) {
    return EvaluarCodigo(carta, o, std::string(1, c), p);
}

void Trazar(const std::string& texto, bool finLinea) {
    if (!TrazaPosiciones) return;
    if (finLinea)
        TrazaPosiciones->EscribirLinea(texto);
    else
        TrazaPosiciones->Escribir(texto);
}

// ---- The forms -----------------------------------------------------------------

bool Ficticia(const TEfemerides& carta, const std::string& codigo, TPosicion& p) {
    double periodo;
    switch (codigo[0]) {
    case 'e': case 't': periodo = 27.0; break;
    case 'h': periodo = 26.0; break;
    case 'j': periodo = 28.0; break;
    case 'l': periodo = 25.5; break;
    case 'm': periodo = 27.5; break;
    case 'n': periodo = 29.5; break;
    case 'p': periodo = 30.0; break;
    case 's': periodo = 28.5; break;
    case 'u': periodo = 29.0; break;
    case 'v': periodo = 26.5; break;
    default: periodo = 1.0; break;
    }
    p.Longitud = static_cast<double>(Frac(static_cast<long double>(carta.Dia) / periodo) * 360.0L);
    p.VelLongitud = 1.0 / periodo;
    return true;
}

bool PuntoGreenwich(TEfemerides& carta, TPosicion& p) {
    if (!carta.OblicuidadValida) carta.OblicuidadCache = OblicuidadEcliptica(carta.Dia + 364.5);
    const double eps = carta.OblicuidadCache;
    OblicuidadVigente = eps;
    const double theta = SideralGreenwich(carta);
    double beta;
    EcuatorialesAEclipticas(p.Longitud, beta, theta, ArcoTanSenoTan(theta, eps));
    p.Distancia = RadioTierraKm;
    VelocidadRotacion(p);
    return true;
}

bool CicloFicticio(const TEfemerides& carta, TPosicion& p) {
    const double largo = FinCiclo - InicioCiclo;
    // A cycle of no length has no phase.
    if (!(largo != 0.0) || !std::isfinite(largo)) return false;
    const double d = (carta.Dia - InicioCiclo) / largo;
    p.Longitud = NormalizarGrados((d + 2.0 - std::trunc(d)) * 360.0);
    p.Distancia = UnidadAstronomicaKm;
    p.VelLongitud = 1.0 / largo;
    return true;
}

bool PoloGeomagnetico(TEfemerides& carta, TPosicion& p) {
    const double alfa = NormalizarGrados(SideralGreenwich(carta) - 69.0);
    PoloGeomagneticoCielo = {alfa, 78.5};
    OblicuidadVigente = carta.Oblicuidad();
    EcuatorialesAEclipticas(p.Longitud, p.Latitud, alfa, 78.5);
    PoloGeomagneticoEcliptica = {p.Longitud, p.Latitud};
    p.Distancia = RadioTierraKm;
    VelocidadRotacion(p);
    return true;
}

bool Estrella(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    p.Distancia = DistanciaEstrellas;
    const int i = codigo.size() < 3 ? 1 : static_cast<int>(Byte(codigo, 1) + 256 * Byte(codigo, 2));
    if (i < 1 || i > MaxEstrellas || i > NumeroEstrellas || i >= static_cast<int>(TablaEstrellas.size()))
        return false;
    const TEstrellaFija& e = TablaEstrellas[static_cast<std::size_t>(i)];
    if (!EstrellaVisible(e)) return false;
    PosicionEstrella(e, carta.Ayanamsa(), p.Longitud, p.Latitud);
    AplicarModoCoordenadas(carta, o, p);
    return true;
}

bool Diferencia(TEfemerides& carta, TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    TPosicion x, y;
    if (!Componente(carta, o, codigo[0], x) || !Componente(carta, o, codigo[1], y)) return false;
    p.Longitud = NormalizarGrados(y.Longitud - x.Longitud);
    p.VelLongitud = y.VelLongitud - x.VelLongitud;
    p.VelLatitud = y.VelLatitud - x.VelLatitud;
    return true;
}

bool Conjuncion(TEfemerides& carta, TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    if (codigo.size() < 4) return false;
    const int ciclo = static_cast<int>(Byte(codigo, 3)) - 128;
    bool bien;
    {
        EclipticaTemporal tropical(o, false);
        const char x = codigo[1], y = codigo[2];
        if (x == 'L' && (y == 'L' || y == '2')) {
            TPosicion m, base, luna;
            bien = BuscarConjuncion('e', 'l', ciclo, carta.Dia, m) &&
                   EvaluarCodigo(carta, o, y == 'L' ? "a" : "/ael", base) && Componente(carta, o, 'l', luna);
            if (bien) {
                const std::string propio = p.Codigo;
                p = m;
                p.Codigo = propio;
                p.Longitud = y == 'L' ? NormalizarGrados(base.Longitud - (luna.Longitud - m.Longitud))
                                      : NormalizarGrados(luna.Longitud - m.Longitud + base.Longitud);
            }
        } else {
            TPosicion m;
            bien = BuscarConjuncion(x, y, ciclo, carta.Dia, m);
            if (bien) {
                p = m;
                p.Codigo = std::string(1, y);
            }
        }
    }
    AplicarModoCoordenadas(carta, o, p);
    return bien;
}

bool ArcoEjeOFija(TEfemerides& carta, TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    const char forma = codigo[0];
    if (codigo.size() < (forma == '^' ? 3u : 4u)) return false;
    const std::string c = forma == '^' ? codigo + "r" : codigo;
    int eje = 0;
    if (forma == '^') {
        eje = PosicionEn(EjesPaso, c[1]);
        if (eje == 0) return false;
    }
    if ((forma == '%' || forma == '=' || forma == '|') && Byte(c, 3) == 0) return false;  // no circle of 0 parts
    const std::uint8_t modoPedido = o.Modo;
    bool bien = true;
    bool sumarEjeDespues = false;
    {
        EclipticaTemporal tropical(o, false);
        TPosicion b = p;
        if (forma != 'g') bien = Componente(carta, o, forma == '^' ? c[2] : c[1], b);
        if (bien) {
            const double arco = forma == 'g' ? 0.0 : (static_cast<double>(Byte(c, 2)) - 1.0) / Byte(c, 3) * 360.0;
            switch (forma) {
            case '=':
                p.Longitud = NormalizarGrados(arco + b.Longitud);
                p.Latitud = carta.Latitud;
                break;
            case '%':
                p.Longitud = NormalizarGrados(arco + b.Longitud);
                p.Latitud = 0.0;
                break;
            case '|': {
                p.Longitud = b.Longitud;
                const double lambda = NormalizarGrados(arco);
                if (lambda > 270.0) {
                    p.Latitud = lambda - 360.0;
                } else if (lambda > 90.0) {
                    p.Longitud = NormalizarGrados(b.Longitud + 180.0);
                    p.Latitud = 180.0 - lambda;
                } else {
                    p.Latitud = lambda;
                }
                break;
            }
            case '^': {
                double sideral;
                TiempoHastaEje(b, eje - 2, 1, carta.TiempoSidereoLocal(), carta.Dia, carta.Latitud, carta.Oblicuidad(),
                               sideral);
                double beta;
                EcuatorialesAEclipticas(p.Longitud, beta, sideral, ArcoTanSenoTan(sideral, OblicuidadVigente));
                p.Latitud = 0.0;
                if (c[3] == 'r') {
                    if (modoPedido != ModoAscensionRecta)
                        p.Longitud = NormalizarGrados(p.Longitud + eje * 90.0 - 180.0);
                    else
                        sumarEjeDespues = true;
                }
                break;
            }
            case 'g': {
                const long long segundos =
                    ((static_cast<long long>(Byte(c, 1)) - 128) * 128 + (static_cast<long long>(Byte(c, 2)) - 128)) *
                        128 +
                    (static_cast<long long>(Byte(c, 3)) - 128);
                p.Longitud = static_cast<double>(segundos) / 3600.0;
                break;
            }
            }
            p.VelLongitud = forma == 'g' ? 0.0 : b.VelLongitud;
        }
    }
    AplicarModoCoordenadas(carta, o, p);
    if (bien && sumarEjeDespues) p.Longitud = NormalizarGrados(p.Longitud + eje * 90.0 - 180.0);
    return bien;
}
