/*
 * Holds the option state shared by chart calculations, resets it, describes it in short labels and
 * changes it from words of the page language. The four records are separate values, so a change to
 * OpcionesCarta does not reach the others until they are filled again. Words are compared with
 * case and accents folded, and an unknown word leaves the flag or mode as it was.
 */
#include "foundations/opcionescarta.h"

#include "foundations/utilidades.h"

// The records start with their defaults, so code that runs before the
// main window (unit start-up of other subsystems) already sees them.
TOpcionesCarta OpcionesCarta;
TOpcionesCarta OpcionesCargadas;
TOpcionesCarta OpcionesHelio{.Helio = 1};
TOpcionesCarta OpcionesAlternas;

double ArmonicoActual = 1.0;
double Subarmonico = 1.0;
bool SubarmonicoUsado = false;
double CicloProfecciones = 12.0;
double EdadDirecciones = 0.0;
int EstiloProgresion = 3;
std::uint8_t SistemaCasas = 0;
std::uint8_t SistemaCasasVigente = 0;

// The position is the house-system code, so reordering the names would relabel the stored codes.
const std::array<const char*, NumSistemasCasas> NombresSistemasCasas = {
    "PLACIDUS", "HTAU", "KOCH", "TOPOCENTRICO", "=ASCENDENTE", "=MEDIO CIELO",
    "REGIOMONTANO", "CAMPANUS", "AR_MC", "MORINO", "---"};

TOpcionesCarta OpcionesCartaPorDefecto() { return TOpcionesCarta{}; }

void FijarOpcionesPorDefecto() {
    OpcionesCarta = OpcionesCartaPorDefecto();
    OpcionesCargadas = OpcionesCarta;
    // OpcionesCarta must already be reset here, as the copies take whatever it holds; Helio is
    // then set on this copy alone.
    OpcionesHelio = OpcionesCarta;
    OpcionesHelio.Helio = 1;
    OpcionesAlternas = OpcionesCarta;
}

// These values repeat the initializers at the top of the file, so a new default has to be changed
// in both places.
void FijarValoresOpcionesIniciales() {
    ArmonicoActual = 1.0;
    Subarmonico = 1.0;
    SubarmonicoUsado = false;
    CicloProfecciones = 12.0;
    EdadDirecciones = 0.0;
    EstiloProgresion = 3;
    SistemaCasas = 0;
    SistemaCasasVigente = 0;
}

// The order of the parts is fixed: a heliocentric record in right ascension with a division offset
// and Divisiones = 12 gives "H:AR:f12:".
std::string PrefijoDeOpciones(const TOpcionesCarta& r) {
    std::string s;
    if (r.Helio == 1) s += "H:";
    switch (r.Modo) {
        case ModoAscensionRecta: s += "AR:"; break;
        case ModoHorizontal: s += "CI:"; break;
        case ModoDomal: s += "DM:"; break;
        default: break;
    }
    if (r.Sideral) s += "*:";
    if (r.DesplazarAR) s += "p:";
    if (r.DesplazarDivisiones) s += "f" + std::to_string(Round(r.Divisiones)) + ":";
    if (r.ProyectarCasas) s += "z:";
    return s;
}

// Reads the shared record, not a record passed in; a geocentric chart in right ascension gives
// "(Gq)".
std::string EtiquetaModo() {
    std::string s = OpcionesCarta.Helio == 1 ? "(H" : "(G";
    if (OpcionesCarta.Modo == ModoAscensionRecta) s += "q";
    return s + ")";
}

void LeerSiNo(const std::string& palabra, std::uint8_t& bandera) {
    if (palabra.empty()) {
        bandera = bandera ? 0 : 1;
        return;
    }
    const std::string w = MayusculasSinAcentos(palabra);
    if (w == "SI") bandera = 1;
    else if (w == "NO") bandera = 0;
}

void LeerSiNoOpcion(const std::string& palabra, TOpcionesCarta& r) {
    if (palabra.empty()) {
        r.Modo = r.Modo == ModoAscensionRecta ? ModoEcliptica : ModoAscensionRecta;
    } else {
        const std::string w = MayusculasSinAcentos(palabra);
        if (w == "SI") r.Modo = ModoAscensionRecta;
        else if (w == "NO") r.Modo = ModoEcliptica;
    }
    if (r.Modo != ModoAscensionRecta) r.Sideral = 0;
}

void LeerModoCoordenadas(const std::string& palabra, TOpcionesCarta& r) {
    const std::string w = MayusculasSinAcentos(palabra);
    // Searching backwards from position 0 can match only at the start of the word, which makes
    // this a prefix test.
    auto empieza = [&w](const char* p) { return w.rfind(p, 0) == 0; };
    if (empieza("ECL")) r.Modo = ModoEcliptica;
    else if (empieza("AR") || empieza("ECU")) r.Modo = ModoAscensionRecta;
    else if (empieza("DOM")) r.Modo = ModoDomal;
    else if (empieza("ACI") || empieza("AZI")) r.Modo = ModoHorizontal;
    // This runs after unknown words too, so a record already outside the ecliptic mode loses
    // Sideral even though its mode did not change.
    if (r.Modo != ModoEcliptica) r.Sideral = 0;
}
