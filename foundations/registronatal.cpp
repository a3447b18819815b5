/*
 * Keeps birth records in a doubly linked list, with shared pointers into it for the first,
 * current, remembered and page records, and a clock record held outside the list.
 * IniciarListaNatal builds a list of one record; later ones come from NuevoRegistroNatal and are
 * either linked behind the current record by InsertarRegistroNatal or given back to
 * DescartarRegistroNatal. MarcarRegistro with mark -1 and LiberarLista move the shared pointers
 * off a record before freeing it. The moving functions change RegistroActual and report through
 * FinDeLista whether they ran out of records. The last functions build display texts from body
 * codes, longitudes and records.
 */
#include "foundations/registronatal.h"

#include <cmath>

#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"

TRegistroNatal* PrimerRegistro = nullptr;
TRegistroNatal* RegistroActual = nullptr;
TRegistroNatal* RegistroRecordado = nullptr;
TRegistroNatal* RegistroRecordado2 = nullptr;
TRegistroNatal* RegistroPagina = nullptr;
TRegistroNatal* RegistroReloj = nullptr;
// Counts allocated records, including the clock and those not yet linked, so it can exceed
// ContarRegistrosLista: right after IniciarListaNatal it is 2 while the list holds 1.
int NumRegistros = 0;
bool ListaLlena = false;
bool FinDeLista = false;
int PasoDePagina = 1;
bool DatosModificados = false;
// Called just before a record is deleted, while its own fields are still readable. Its neighbour
// pointers must not be followed: LiberarLista frees front to back, so Anterior may already be
// gone.
void (*AlLiberarRegistroNatal)(const TRegistroNatal* r) = nullptr;

namespace {

// Every list pointer that points at `r` moves to `destino`.
void MoverPunteros(const TRegistroNatal* r, TRegistroNatal* destino) {
    for (TRegistroNatal** p : {&PrimerRegistro, &RegistroActual, &RegistroRecordado, &RegistroRecordado2,
                               &RegistroPagina})
        if (*p == r) *p = destino;
}

}  // namespace

void FijarValoresListaIniciales() {
    PasoDePagina = 1;
    ListaLlena = false;
    FinDeLista = false;
    DatosModificados = false;
}

// The old list goes first, because NuevoRegistroNatal refuses to allocate while NumRegistros is at
// its limit.
void IniciarListaNatal() {
    LiberarListaNatal();
    NumRegistros = 0;
    ListaLlena = false;
    FinDeLista = false;
    TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
    PrimerRegistro = RegistroActual = RegistroRecordado = RegistroRecordado2 = RegistroPagina = r;
    RegistroReloj = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "reloj");
}

void LiberarListaNatal() {
    LiberarLista(PrimerRegistro);
    delete RegistroReloj;
    PrimerRegistro = RegistroActual = RegistroRecordado = RegistroRecordado2 = RegistroPagina = nullptr;
    RegistroReloj = nullptr;
    NumRegistros = 0;
}

// ---- Maintenance ----------------------------------------------------------------

TRegistroNatal* NuevoRegistroNatal(TRegistroNatal* antes, TRegistroNatal* despues, std::int32_t dato,
                                   std::int32_t numero, std::int32_t marca, const std::string& clave) {
    // At the limit nothing is allocated: the caller gets the current record back and must look at
    // ListaLlena to tell it from a new one. InsertarRegistroNatal and DescartarRegistroNatal both
    // ignore a record that is already in the list.
    if (NumRegistros >= MaxRegistros) {
        ListaLlena = true;
        return RegistroActual;
    }
    auto* r = new TRegistroNatal;
    IniciarRegistroNatal(*r, true, numero, clave, marca);
    r->Comentario.clear();
    r->Codigo.clear();
    r->Nombre.clear();
    r->Fecha.clear();
    r->Hora.clear();
    r->DifGMT.clear();
    r->DifGMT2.clear();
    for (TLugarNatal& l : r->Lugares) {
        l.Lugar.clear();
        l.Fecha.clear();
        l.Hora.clear();
        l.Latitud.clear();
        l.Longitud.clear();
        l.Zona.clear();
    }
    // Set after IniciarRegistroNatal, which zeroes Dato and both links. Only the new record's own
    // links are filled in; the neighbours do not point back until InsertarRegistroNatal links it.
    r->Dato = dato;
    r->Siguiente = despues;
    r->Anterior = antes;
    ++NumRegistros;
    return r;
}

// For a record that was created but not linked. Linked records and the clock are left alone, since
// freeing them here would leave dangling pointers.
void DescartarRegistroNatal(TRegistroNatal* r) {
    if (r == nullptr || r == RegistroReloj || EstaEnLista(r)) return;
    if (AlLiberarRegistroNatal) AlLiberarRegistroNatal(r);
    delete r;
    --NumRegistros;
    ListaLlena = false;
}

void IniciarRegistroNatal(TRegistroNatal& r, bool limpiar, std::int32_t numero, const std::string& clave,
                          std::int32_t marca) {
    if (limpiar) {
        r.DiaJuliano = 0.0;
        r.ZonaNum = 0.0f;
        r.LatitudNum = 0.0f;
        r.LongitudNum = 0.0f;
    }
    r.Dato = 0;
    r.Anterior = nullptr;
    r.Siguiente = nullptr;
    r.Numero = numero;
    r.Clave = CortarTexto(clave, LargoClave);
    r.Marca = marca;
    r.Copias = 1;
    r.LugarActivo = 1;
    r.Lugares[0].Numero = 0;
    r.Lugares[1].Numero = 0;
}

// Gives the texts valid starting values instead of empty ones. It also cuts both links without
// mending the neighbours, so the record must not be in the list.
void LimpiarRegistroNatal(TRegistroNatal& r) {
    r.Nombre.clear();
    r.Codigo.clear();
    r.Comentario.clear();
    r.Clave.clear();
    r.Fecha = "1/1/1901";
    r.Hora = "0:00";
    r.DifGMT = "0:00";
    for (TLugarNatal& l : r.Lugares) {
        l.Lugar.clear();
        l.Fecha = "1/1/1901";
        l.Latitud = "0:00 N";
        l.Longitud = "0:00 E";
        l.Zona = "0";
        l.Numero = 0;
    }
    r.Dato = 0;
    r.Anterior = nullptr;
    r.Siguiente = nullptr;
    r.DiaJuliano = 0.0;
    r.ZonaNum = 0.0f;
    r.LatitudNum = 0.0f;
    r.LongitudNum = 0.0f;
}

void InsertarRegistroNatal(TRegistroNatal* r) {
    // The current record handed back by a full list, or a record already
    // linked, must not be linked again.
    if (r == nullptr || r == RegistroActual || r == RegistroReloj || EstaEnLista(r)) return;
    if (RegistroActual == nullptr) {
        r->Anterior = r->Siguiente = nullptr;
        PrimerRegistro = RegistroActual = RegistroRecordado = RegistroRecordado2 = RegistroPagina = r;
        return;
    }
    // The history shifts by one: with A current and C after it, inserting B gives A, B, C, makes B
    // current and A the remembered record, and what was remembered before moves to
    // RegistroRecordado2.
    RegistroRecordado2 = RegistroRecordado;
    RegistroRecordado = RegistroActual;
    TRegistroNatal* actual = RegistroActual;
    r->Anterior = actual;
    // The old successor has to be read before actual->Siguiente is overwritten below, or the rest
    // of the list would be lost.
    r->Siguiente = actual->Siguiente;
    if (actual->Siguiente) actual->Siguiente->Anterior = r;
    actual->Siguiente = r;
    RegistroActual = r;
}

// Only the first call copies the place: Copias goes from 1 to 2, and later calls leave the saved
// copy untouched.
void GuardarCopiaLugar(TRegistroNatal& r) {
    if (r.Copias <= 1) {
        ++r.Copias;
        r.Lugares[1] = r.Lugares[0];
    }
}

void MarcarRegistro(TRegistroNatal* r, std::int32_t marca) {
    if (r == nullptr) return;
    if (marca != -1) {
        r->Marca = marca;
        return;
    }
    // Deletion: only records of the list, and never the last one left.
    if (!EstaEnLista(r)) return;
    if (r->Anterior == nullptr && r->Siguiente == nullptr) return;
    TRegistroNatal* antes = r->Anterior;
    TRegistroNatal* despues = r->Siguiente;
    if (antes) antes->Siguiente = despues;
    if (despues) despues->Anterior = antes;
    // Pointers fall back to the previous record, or to the next one when the first is deleted,
    // which also keeps PrimerRegistro right.
    MoverPunteros(r, antes ? antes : despues);
    if (AlLiberarRegistroNatal) AlLiberarRegistroNatal(r);
    delete r;
    --NumRegistros;
    ListaLlena = false;
}

// The two ends may come in either order. In a list of 5, ends 5 and 1 cover everything, so the
// span becomes records 2 to 5 with Cuenta 4; ends 4 and 2 give records 2 to 4 with Cuenta 3.
TTramoRegistros TramoIntervalo(TRegistroNatal* a, TRegistroNatal* b) {
    TTramoRegistros t;
    if (a == nullptr || b == nullptr || !EstaEnLista(a) || !EstaEnLista(b)) return t;
    const int n = ContarRegistrosLista();
    const int pa = PosicionEnLista(a);
    const int pb = PosicionEnLista(b);
    int d = std::min(pa, pb);
    const int e = std::max(pa, pb);
    if (d == 1 && e == n) {
        if (n == 1) return t;
        d = 2;  // the whole list: the first record is spared
    }
    t.Cuenta = e - d + 1;
    t.Primero = RegistroNumero(d);
    t.Ultimo = pa >= pb ? a : b;
    return t;
}

void MarcarIntervalo(TRegistroNatal* a, TRegistroNatal* b, std::int32_t marca) {
    const TTramoRegistros t = TramoIntervalo(a, b);
    if (t.Cuenta == 0) return;
    int n = ContarRegistrosLista();
    TRegistroNatal* r = t.Ultimo;
    for (int k = t.Cuenta; k > 0 && r != nullptr; --k) {
        // Read before MarcarRegistro, which may free r.
        TRegistroNatal* antes = r->Anterior;
        MarcarRegistro(r, marca);
        --n;
        r = antes;
    }
    if (n - 1 <= 0) RegistroPagina = RegistroActual = RegistroRecordado = PrimerRegistro;
}

void BorrarSiguiente() {
    // With nothing after the current record nothing is deleted: the current
    // record is what the user is looking at, not "the next one".
    TRegistroNatal* antes = RegistroActual;
    RegistroSiguiente(true);
    // RegistroActual differs only if the step succeeded. Deleting that record moves the pointer
    // back to its predecessor, so the user stays on the same record.
    if (RegistroActual != antes) MarcarRegistro(RegistroActual, -1);
}

// Goes from texts to a day number and back, so month and year ends carry over. Only Fecha and Hora
// change; DifGMT is not consulted.
void AvanzarFechaRegistro(TRegistroNatal& r, double dias) {
    const double x = TextosAFechaSimple(r.Fecha, r.Hora, "0:00", 0.0) + dias;
    std::string fecha, hora;
    FechaATextos(x, fecha, hora);
    r.Fecha = CortarTexto(fecha, LargoFecha);
    r.Hora = CortarTexto(Recortar(hora), LargoHora);
}

// Frees r and everything after it; records before it stay, and shared pointers into the freed part
// move to the one just before r, or to null when r was the first.
void LiberarLista(TRegistroNatal* r) {
    if (r == nullptr) return;
    TRegistroNatal* antes = r->Anterior;
    if (antes) antes->Siguiente = nullptr;
    while (r != nullptr) {
        TRegistroNatal* siguiente = r->Siguiente;
        MoverPunteros(r, antes);
        if (AlLiberarRegistroNatal) AlLiberarRegistroNatal(r);
        delete r;
        --NumRegistros;
        r = siguiente;
    }
}

// ---- Moving -------------------------------------------------------------------------

void RegistroSiguiente(bool recordar) {
    // Assumes failure; cleared only when a step is really made.
    FinDeLista = true;
    if (RegistroActual && RegistroActual->Siguiente) {
        if (recordar) RegistroRecordado = RegistroActual;
        RegistroActual = RegistroActual->Siguiente;
        FinDeLista = false;
    }
}

void RegistroAnterior(bool recordar) {
    FinDeLista = true;
    if (RegistroActual && RegistroActual->Anterior) {
        if (recordar) RegistroRecordado = RegistroActual;
        RegistroActual = RegistroActual->Anterior;
        FinDeLista = false;
    }
}

// Takes at least one step if there is a next record, even for n of 0 or less. With two records
// ahead, n = 2 ends on the last with FinDeLista false, while n = 3 stops there with it true.
void AvanzarRegistros(int n) {
    FinDeLista = true;
    while (RegistroActual && RegistroActual->Siguiente) {
        --n;
        RegistroSiguiente(false);
        if (n <= 0) return;
    }
    FinDeLista = true;
}

void RetrocederRegistros(int n) {
    FinDeLista = true;
    while (RegistroActual && RegistroActual->Anterior) {
        --n;
        RegistroAnterior(false);
        if (n <= 0) return;
    }
    FinDeLista = true;
}

// ---- Queries ------------------------------------------------------------------------

int ContarRegistrosLista() {
    int n = 0;
    for (const TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) ++n;
    return n;
}

bool EstaEnLista(const TRegistroNatal* r) {
    if (r == nullptr) return false;
    for (const TRegistroNatal* p = PrimerRegistro; p; p = p->Siguiente)
        if (p == r) return true;
    return false;
}

// Positions start at 1. A record that is not found yields the list length, the same as the last
// record, so callers check EstaEnLista first.
int PosicionEnLista(const TRegistroNatal* r) {
    int n = 0;
    for (const TRegistroNatal* p = PrimerRegistro; p; p = p->Siguiente) {
        ++n;
        if (p == r) return n;
    }
    return n;
}

// Out-of-range numbers are clamped: below 1 gives the first record, beyond the end the last.
TRegistroNatal* RegistroNumero(int n) {
    TRegistroNatal* r = PrimerRegistro;
    if (r == nullptr) return nullptr;
    for (int i = 1; i < n && r->Siguiente; ++i) r = r->Siguiente;
    return r;
}

TRegistroNatal* UltimoRegistro() {
    TRegistroNatal* r = PrimerRegistro;
    while (r && r->Siguiente) r = r->Siguiente;
    return r;
}

// ---- Names and header texts -----------------------------------------------------

namespace {

std::string NombreDeLetra(char c) {
    switch (c) {
        case 'l': return "Luna";
        case 'h': return "Mercurio";
        case 'v': return "Venus";
        case 'e': return "El Sol";
        case 't': return "La Tierra";
        case 'm': return "Marte";
        case 'j': return "Jupiter";
        case 's': return "Saturno";
        case 'u': return "Urano";
        case 'n': return "Neptuno";
        case 'p': return "Pluton";
        case 'N': return "NN Rahu";
        case 'S': return "NS Ketu";
        // A single byte; the same letter in UTF-8 takes two bytes and would not match.
        case '\xEE': return "M Lilith";  // î
        case 'y': return "D Lilith";
        case 'Y': return "Priapo";
        case 'C': return "Ceres";
        case 'P': return "Pallas";
        case 'J': return "Juno";
        case 'V': return "Vesta";
        case 'Q': return "Quiron";
        default: return "";
    }
}

constexpr std::array<const char*, 12> kSignos = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                                 "Lib", "Esc", "Sag", "Cap", "Acu", "Psc"};

}  // namespace

// One name per letter, case-sensitive: "lh" gives "Luna Mercurio". An unknown letter adds an empty
// name but keeps its space.
std::string NombreDeCuerpo(const std::string& codigo) {
    std::string r;
    for (std::size_t i = 0; i < codigo.size(); ++i) {
        if (i > 0) r += ' ';
        r += NombreDeLetra(codigo[i]);
    }
    return r;
}

bool EsEstrella(const std::string& codigo) { return !codigo.empty() && codigo[0] == '*'; }

std::string LongitudZodiacalATexto(double longitud) {
    if (!std::isfinite(longitud)) return std::string(kSignos[0]) + GradosATexto(longitud);
    // Whole seconds first, as the text shows them: a longitude a hair below
    // 360 (or below a sign's end) is the next sign's 0, never "Ari 360:00:00"
    // or "Tau  30:00:00".
    constexpr long long kSegundosCirculo = 360LL * 3600;
    // For 45.5 this is 163800 seconds: sign index 1, "Tau", with 55800 seconds or 15.5 degrees
    // left. For -10 it is -36000, raised below to 1260000: "Psc" and 20 degrees.
    long long segundos = std::llround(std::nearbyint(std::fmod(static_cast<long double>(longitud), 360.0L) * 3600.0L));
    segundos %= kSegundosCirculo;
    if (segundos < 0) segundos += kSegundosCirculo;
    const long long s = segundos / (30 * 3600);
    return std::string(kSignos[static_cast<std::size_t>(s)]) +
           GradosATexto(static_cast<double>(segundos - s * 30 * 3600) / 3600.0);
}

int SignoDeLongitud(double longitud) {
    // Subtracting the nearest whole turn leaves -180 to 180: 350 becomes -10, then 350 again, sign
    // 12. Nothing is rounded to seconds, so 29.99999 is sign 1 here although
    // LongitudZodiacalATexto writes it as "Tau".
    double y = longitud - 360.0 * static_cast<double>(Round(longitud / 360.0));
    if (y < 0.0) y += 360.0;
    // Adding 360 to a tiny negative value can round to exactly 360, which belongs to sign 1.
    if (y >= 360.0) y -= 360.0;
    const int s = 1 + static_cast<int>(Trunc(y / 30.0));
    return s >= 13 ? 1 : s;
}

std::string TextoCabeceraRegistro(const TRegistroNatal& r) {
    // Gives for example "12:30 (1:00) 1/1/1901  Name"; the limit of 14 covers the hour and the
    // opening bracket together.
    return CortarTexto(r.Hora + " (", 14) + Recortar(r.DifGMT) + ") " + r.Fecha + "  " + r.Nombre;
}

std::string TextoOpcionesRegistro(const TRegistroNatal& r) {
    // Uses the first place whatever LugarActivo says.
    const TLugarNatal& l = r.Lugares[0];
    return PrefijoDeOpciones(OpcionesCarta) + " " + l.Latitud + "  " + l.Longitud + "  " + l.Lugar;
}
