/*
 * Scales chart longitudes by a harmonic, sums longitudes as unit vectors, and keeps the global
 * tables that hold the results. MultiplicarPosiciones fills PosicionesArmonicas and appends to
 * ListaPosiciones, with -1 standing for an absent point. SumaVectorialArmonica starts from the
 * mean left by SumarVectoresArmonicos and reads CuentaSuma straight after it, so no other sum may
 * run between the two. The rest writes the totals listing, scales lengths by EscalaPintor, records
 * occupied bands and loads label lists. All of this state is global and unsynchronised.
 */
#include "chartdrawing/sumasarmonicas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "astronomy/esfera.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

// Filled with -1 at start because a zero would read as a real position at 0 degrees.
std::array<double, 14> PosicionesArmonicas = [] {
    std::array<double, 14> a;
    a.fill(-1.0);
    return a;
}();
TListaPosiciones ListaPosiciones = [] {
    TListaPosiciones l;
    l.Longitudes.fill(-1.0f);
    return l;
}();
int CuentaSuma = 0;
TListaEquatorial ListaEquatorial;
double EscalaPintor = 1.0;
std::array<TBandaRadial, MaxBandasOcupadas> BandasOcupadas;
int NumBandasOcupadas = 0;
std::array<double, 4> TamanosMarca = {1, 3, 5, 3};
TEstadoAnillos EstadoAnillos;
std::array<std::string, 72> NombresGenios;
bool NombresGeniosCargados = false;
std::array<std::string, 12> NombresDoce;
bool NombresDoceCargados = false;

namespace {

// Sign (1..12) of each decan, Aries first.
constexpr std::array<int, 36> kSignoDecanato = {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12, 5, 9, 1, 6, 10, 2,
                                                7, 11, 3, 8, 12, 4, 9, 1, 5, 10, 2, 6, 11, 3, 7, 12, 4, 8};

constexpr double kRad = std::numbers::pi / 180.0;

// Reduced to [0, 360): a value that rounds up to 360 counts as 0.
double Reducir(double x) {
    const double r = NormalizarGrados(x);
    return r >= 360.0 ? 0.0 : r;
}

double Multiplicar(double longitud, double x) {
    // The comparison is exact, so only a harmonic of precisely 3 or 12 can take a division
    // mapping, and only with its design flag on.
    if (x == 3.0 && DisenoDrekkana) return Drekkana(longitud);
    if (x == 12.0 && DisenoDwadasamsa) return Dwadasamsa(longitud);
    return NormalizarGrados(x * longitud);
}

bool EnConjuntoSuma(const std::string& codigo) {
    // The whole code must occur as one run of characters in DominiosArmonicos.
    return !codigo.empty() && DominiosArmonicos.find(codigo) != std::string::npos;
}

// Keeps the shared obliquity as the caller had it, whatever happens between.
class ObliquidadTemporal {
public:
    // The member initialiser saves the old value before the body overwrites it; the destructor
    // then restores it even when an exception leaves the scope.
    explicit ObliquidadTemporal(double e) : guardada_(OblicuidadVigente) { OblicuidadVigente = e; }
    ~ObliquidadTemporal() { OblicuidadVigente = guardada_; }
    ObliquidadTemporal(const ObliquidadTemporal&) = delete;
    ObliquidadTemporal& operator=(const ObliquidadTemporal&) = delete;

private:
    double guardada_;
};

}  // namespace

// ---- Multiplied positions ----------------------------------------------------------------------

double Drekkana(double longitud) {
    const double a = Reducir(longitud);
    // The clamp keeps the table index valid if the division rounds up to 36 just below 360
    // degrees.
    const int k = std::clamp(static_cast<int>(a / 10.0) + 1, 1, 36);
    // Example: 125 degrees is decan 13, whose table sign is 5, so the result is 5 * 3 + 4 * 30 =
    // 135.
    return (a - 10.0 * (k - 1)) * 3.0 + (kSignoDecanato[k - 1] - 1) * 30.0;
}

double Dwadasamsa(double longitud) {
    const double a = Reducir(longitud);
    const int s = std::clamp(static_cast<int>(a / 30.0), 0, 11);
    const int u = std::clamp(static_cast<int>((a - 30.0 * s) / 2.5), 0, 11);
    // Example: 37 degrees gives s = 1 and u = 2, with 2 degrees left in the part, so the result is
    // 2 * 12 + 3 * 30 = 114.
    return NormalizarGrados((a - 2.5 * std::trunc(a / 2.5)) * 12.0 + (s + u) * 30.0);
}

bool MultiplicarPosiciones(bool reiniciar, std::span<TPosicionItem> items, double x, std::span<double> extras) {
    // Both sizes are checked before anything is written, so a refused call leaves the inputs and
    // the shared tables as they were.
    if (items.size() > static_cast<std::size_t>(MaxPosicionesItems) ||
        extras.size() > static_cast<std::size_t>(MaxLongitudesExtra))
        return false;
    if (x != 1.0) {
        // The caller's items are overwritten, so a second call with the same items multiplies them
        // again.
        for (TPosicionItem& p : items) p.Longitud = Multiplicar(p.Longitud, x);
        for (double& e : extras) e = Multiplicar(e, x);
    }
    // This table is rebuilt on each accepted call from these items alone, even when
    // ListaPosiciones is being extended. When a code occurs twice, the later item wins.
    PosicionesArmonicas.fill(-1.0);
    for (const TPosicionItem& p : items) {
        if (p.Codigo.empty()) continue;
        const std::size_t k = CuerposPatron.find(p.Codigo);
        if (k != std::string::npos && k < PosicionesArmonicas.size()) PosicionesArmonicas[k] = p.Longitud;
    }
    TListaPosiciones& l = ListaPosiciones;
    if (reiniciar) l.Cuenta = 0;
    l.Cuenta = std::clamp(l.Cuenta, 0, MaxPosicionesItems);
    // Slots from the count on are cleared, so nothing from an earlier, longer list survives behind
    // the new entries.
    for (int i = l.Cuenta; i < MaxPosicionesItems; ++i) {
        l.Longitudes[i] = -1.0f;
        l.Codigos[i].clear();
    }
    bool completo = true;
    for (const TPosicionItem& p : items) {
        // Here the first character alone decides whether an item is listed.
        if (p.Codigo.empty() || DominiosArmonicos.find(p.Codigo[0]) == std::string::npos) continue;
        if (l.Cuenta >= MaxPosicionesItems) {
            completo = false;
            continue;
        }
        l.Longitudes[l.Cuenta] = static_cast<float>(p.Longitud);
        l.Codigos[l.Cuenta] = p.Codigo.substr(0, 4);
        ++l.Cuenta;
    }
    return completo;
}

// ---- Vector sums ----------------------------------------------------------------------------

void SumarVector(double& amplitud, double& fase, double alfa, double L) {
    // Both vectors are added as components. Example: length 1 at 0 degrees plus length 1 at 90
    // gives 1.414 at 45. A negative L takes a vector out, which SumaVectorialArmonica relies on.
    const double x = amplitud * std::cos(fase * kRad) + L * std::cos(alfa * kRad);
    const double y = amplitud * std::sin(fase * kRad) + L * std::sin(alfa * kRad);
    amplitud = std::sqrt(x * x + y * y);
    fase = Reducir(std::atan2(y, x) / kRad);
}

void SumarVectoresArmonicos(std::span<const float> longitudes, double x, double& amplitud, double& fase) {
    double cx = 0.0, cy = 0.0;
    int n = 0;
    for (float l : longitudes) {
        if (l == -1.0f) continue;
        const double a = NormalizarGrados(x * l) * kRad;
        cx += std::cos(a);
        cy += std::sin(a);
        ++n;
    }
    // Stored before the empty case returns, so the count is also right when it is 0.
    CuentaSuma = n;
    if (n <= 0) {
        amplitud = fase = 0.0;
        return;
    }
    fase = Reducir(std::atan2(cy, cx) / kRad);
    // Dividing by the count gives the mean. Example: longitudes 0 and 90 with x = 1 sum to length
    // 1.414, giving amplitude 0.707 and phase 45.
    amplitud = std::sqrt(cx * cx + cy * cy) / n;
}

void SumaVectorialArmonica(std::span<const float> longitudes, std::span<const std::string> codigos, double x,
                           double& amplitud, double& fase) {
    SumarVectoresArmonicos(longitudes, x, amplitud, fase);
    const int n = CuentaSuma;
    const std::string& opciones = TextoGuante;
    const std::string mayusculas = MayusculasSinAcentos(opciones);
    // These two words match in any letter case, whereas "neg" and "qad" below are sought in the
    // text as written.
    if (mayusculas.find("HELIO") != std::string::npos || mayusculas.find("GEO") != std::string::npos) {
        double M = -1, S = -1, E = -1;
        const std::size_t cuenta = std::min(longitudes.size(), codigos.size());
        for (std::size_t i = 0; i < cuenta; ++i) {
            if (longitudes[i] == -1.0f) continue;
            if (codigos[i] == "l") M = longitudes[i];
            else if (codigos[i] == "e") S = longitudes[i];
            else if (codigos[i] == "t") E = longitudes[i];
        }
        // Without the needed bodies the plain mean stands, and "neg" and "qad" are not applied
        // either.
        if ((S == -1 && E == -1) || M == -1 || n <= 0) return;
        // The mean is turned back into a sum so that whole unit vectors can be subtracted from it.
        double R = n * amplitud, phi = fase;
        if (S != -1 && E != -1) {
            SumarVector(R, phi, x * S, -1.0);
            SumarVector(R, phi, x * E, -1.0);
        } else if (E == -1) {
            SumarVector(R, phi, x * S, -1.0);
            // The Earth was not among the summed points, so its direction is derived from the Sun
            // but nothing is subtracted for it. Example: the Sun at 100 puts it at 280.
            E = Reducir(S + 180.0);
        } else {
            SumarVector(R, phi, x * E, -1.0);
        }
        SumarVector(R, phi, x * M, -1.0);
        // Projection on the Earth's direction. The amplitude is signed here: it is negative when
        // the sum points more than 90 degrees away.
        amplitud = R * std::cos((phi - x * E) * kRad);
        fase = Reducir(x * E);
        if (mayusculas.find("HELIO") == opciones.find('H')) amplitud += 1.0;
        if (mayusculas.find("GEO") == std::string::npos) SumarVector(amplitud, fase, x * M, 1.0);
        // The divisor is still the full count, including the bodies taken out above.
        amplitud /= n;
        // Keeps the result from being zero; a tiny negative value also becomes +1e-7.
        if (std::abs(amplitud) < 1e-7) amplitud = 1e-7;
        return;
    }
    if (opciones.find("neg") != std::string::npos) fase = Reducir(fase + 180.0);
    // Runs after "neg", so with both words present the phase ends at 0.
    if (opciones.find("qad") != std::string::npos) {
        fase = 0.0;
        amplitud *= amplitud;
    }
}

// ---- Totals listing ------------------------------------------------------------------------

bool ListarTotales(const std::string& archivo, std::span<const TPosicionItem> items, double oblicuidad) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return false;
    EscritorTexto salida(BuscarArchivo(CarpetaTrabajo(), nombre));
    ListaEquatorial.Cuenta = 0;
    bool completo = true;
    long double sumaCos = 0, sumaSen = 0;
    {
        ObliquidadTemporal e(oblicuidad);
        for (const TPosicionItem& p : items) {
            if (!EnConjuntoSuma(p.Codigo)) continue;
            double alfa = 0, delta = 0;
            EclipticasAEcuatoriales(alfa, delta, p.Longitud, p.Latitud);
            // An item beyond the table's capacity still gets its line and still counts in the
            // totals.
            if (ListaEquatorial.Cuenta < MaxListaEquatorial) {
                ListaEquatorial.Ascension[ListaEquatorial.Cuenta] = alfa;
                ListaEquatorial.Declinacion[ListaEquatorial.Cuenta] = delta;
                ++ListaEquatorial.Cuenta;
            } else {
                completo = false;
            }
            const double c = std::cos(p.Longitud * kRad), s = std::sin(p.Longitud * kRad);
            sumaCos += c;
            sumaSen += s;
            salida.EscribirLinea(NombreDeCuerpo(p.Codigo) + "," + LongitudZodiacalATexto(p.Longitud).substr(0, 10) +
                                 "," + CampoReal(p.Longitud, 8, 2) + ",," + CampoReal(c, 9, 5) + "," +
                                 CampoReal(s, 9, 5));
        }
    }
    // The four commas put the sums under the cosine and sine columns of the item lines.
    salida.EscribirLinea("TOTAL,,,," + CampoReal(sumaCos, 9, 5) + "," + CampoReal(sumaSen, 9, 5));
    // Cerrar stands first so that the file is closed even when entries were left out.
    return salida.Cerrar() && completo;
}

// ---- Lengths and bands -------------------------------------------------------------------------

double EscalarRadio(double largo) { return largo * EscalaPintor; }
int EscalarRadioEntero(double largo) { return static_cast<int>(Round(EscalarRadio(largo))); }

// Only the count is reset; old entries stay in the array until overwritten.
void VaciarCajas() { NumBandasOcupadas = 0; }

void ReservarCaja(double exterior, double interior) {
    if (NumBandasOcupadas >= MaxBandasOcupadas) return;
    BandasOcupadas[NumBandasOcupadas++] = TBandaRadial{exterior, interior};
}

void AjustarRadios(double a, double b, double& radio1, double& radio2) {
    TamanosMarca = {1, 3, 5, 3};
    const double d = 0.335 * std::abs(b - a);
    // Example: positions 100 apart give d = 33.5; with scale 1.25 a radius of 50 measures 62.5 and
    // shrinks to 26.8, which scales to 33.5. As d is never negative, the divisor is positive
    // whenever this runs.
    if (EscalarRadio(radio1) > d) radio1 = d * radio1 / EscalarRadio(radio1);
    if (EscalarRadio(radio2) > d) radio2 = d * radio2 / EscalarRadio(radio2);
}

TEstadoAnillos LeerEstadoAnillos() { return EstadoAnillos; }

double ValorCiclo(const std::string& nombre, double valor) { return nombre == "CycleLen" ? DivisionesCirculo : valor; }

std::string UnirNombresItems(std::span<const TPosicionItem> items) {
    std::string r;
    for (const TPosicionItem& p : items) {
        if (p.Codigo.empty() || p.Codigo[0] == '/' || p.Codigo[0] == '*') continue;
        r += p.Codigo;
        if (r.size() >= 255) break;
    }
    // The last code added may be cut in the middle to hold the limit.
    if (r.size() > 255) r.resize(255);
    return r;
}

// ---- Label lists ------------------------------------------------------------------------------

void CargarNombresGenios() {
    if (NombresGeniosCargados) return;
    // Defaults go in first, so a missing or short file leaves the remaining names usable.
    for (std::size_t i = 0; i < NombresGenios.size(); ++i) NombresGenios[i] = "A" + std::to_string(i + 1);
    std::vector<std::string> lineas;
    if (LeerLineasDeTrabajo("genios.txt", lineas)) {
        for (std::size_t i = 0; i < lineas.size() && i < NombresGenios.size(); ++i) {
            const std::string l = lineas[i].substr(0, 120);
            // A line of three characters or fewer gives an empty name, not the default.
            NombresGenios[i] = (l.size() > 3 ? l.substr(3) : std::string()).substr(0, LargoNombreLista);
        }
    }
    // Set even when the file could not be read, so later calls do not try again.
    NombresGeniosCargados = true;
}

void CargarNombresDoce() {
    if (NombresDoceCargados) return;
    for (std::size_t i = 0; i < NombresDoce.size(); ++i) NombresDoce[i] = "PS" + std::to_string(i + 1);
    std::vector<std::string> lineas;
    if (LeerLineasDeTrabajo("tazu.mod", lineas)) {
        // A blank line replaces its default with an empty name; lines beyond the array are
        // ignored.
        for (std::size_t i = 0; i < lineas.size() && i < NombresDoce.size(); ++i)
            NombresDoce[i] = Recortar(lineas[i]).substr(0, LargoNombreLista);
    }
    NombresDoceCargados = true;
}
