/*
 * Moves birth records between the tagged lines of natal-data files and the linked natal list. A
 * line arrives from the record stream as a pair, filing record and main record, is turned into a
 * TRegistroNatal, checked with ComprobarRegistro and, in the batch read, filtered and compared
 * with the list before it is inserted. Appending goes the other way, from record to pair to line.
 * The stream has one current source, named by ArchivoFuenteRegistros, so a search that stops
 * before the end has to close it before another one opens. Dialogs, progress window, statistics
 * and condition search are reached through one shared, replaceable table of functions.
 */
#include "nataldata/conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/estadisticas.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/busqueda.h"
#include "foundations/vistas.h"
#include "nataldata/archivonatal.h"
#include "nataldata/campos.h"
#include "nataldata/origenfichas.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

using campos_natales::Fijo;

// Fills all twelve slots, because callers invoke them without testing: calling an empty
// std::function throws std::bad_function_call. A new slot needs a default here too.
EnlacesArchivoNatal EnlacesPorDefecto() {
    EnlacesArchivoNatal e;
    e.IniciarEstadistica = [] {};
    e.TerminarEstadistica = [] {};
    e.AnotarBusqueda = [](const std::string&, const std::string&) {};
    e.BuscarCiclos = [](TRegistroNatal&) { return true; };
    e.FijarTrazaBusqueda = [](EscritorTexto*) {};
    e.FechaDeRegistro = [](const TRegistroNatal& r) { return ::FechaDeRegistro(r); };
    e.LatitudDeRegistro = [](const TRegistroNatal& r) { return ::LatitudDeRegistro(r); };
    e.LongitudDeRegistro = [](const TRegistroNatal& r) { return ::LongitudDeRegistro(r); };
    e.BuscarPorTexto = [](const std::string& archivo, const std::string& titulo, std::string& texto) {
        return ::BuscarPorTexto(archivo, titulo, texto);
    };
    e.BuscarPorCondiciones = [](const TRegistroNatal& r, const std::string& archivo, const std::string& titulo) {
        return ::BuscarPorCondiciones(r, archivo, titulo);
    };
    e.MostrarProgreso = [](const std::string& titulo, int porcentaje) {
        ::MostrarProgreso(titulo);
        ::AvanzarProgreso(porcentaje);
    };
    e.OcultarProgreso = [] { ::OcultarProgreso(); };
    return e;
}

// Built at the first call, so it can be used whatever the order in which static objects are
// initialised.
EnlacesArchivoNatal& Enlaces() {
    static EnlacesArchivoNatal e = EnlacesPorDefecto();
    return e;
}

// Signed hours as a natal record writes them: "-1:00:00", "5:45:00".
std::string HorasATexto(double horas) {
    // The sign is set apart from the digits so that it survives when the hour is 0: -0.5 gives
    // "-0:30:00", not "0:30:00".
    std::string t = Recortar(GradosATexto(std::fabs(horas)));
    return horas < 0 ? "-" + t : t;
}

// Keeps the links of `destino` while taking every field of `origen`.
void CopiarSinEnlaces(TRegistroNatal& destino, const TRegistroNatal& origen) {
    // The whole-record assignment copies the pointers as well, so they are saved first and put
    // back after it; otherwise a listed record would take on the neighbours of `origen`.
    TRegistroNatal* anterior = destino.Anterior;
    TRegistroNatal* siguiente = destino.Siguiente;
    destino = origen;
    destino.Anterior = anterior;
    destino.Siguiente = siguiente;
}

// A record made from `r` lives on in the list; its links are not its own.
TRegistroNatal CopiaSuelta(const TRegistroNatal& r) {
    TRegistroNatal c = r;
    c.Anterior = c.Siguiente = nullptr;
    return c;
}

// What makes two records the same birth: the name and the place as written,
// the moment to the minute and the coordinates to the hundredth of a degree
// that a natal-data line keeps.
struct TClaveFicha {
    std::string Nombre, Lugar;
    // Dia is a day number with its fraction, in universal time; the coordinates are in degrees.
    double Dia = 0.0, Latitud = 0.0, Longitud = 0.0;
};

// Call it only for a record ComprobarRegistro accepts: an unreadable date reads as day 0, and such
// records would look simultaneous. As the day is in universal time, 12:00 in zone 1 and 11:00 in
// zone 0 give the same moment.
TClaveFicha ClaveDe(const TRegistroNatal& r) {
    EnlacesArchivoNatal& e = Enlaces();
    return {Recortar(r.Nombre), Recortar(r.Lugar(1).Lugar), e.FechaDeRegistro(r), e.LatitudDeRegistro(r),
            e.LongitudDeRegistro(r)};
}

// 1/1440 of a day is one minute. Rounding to hundredths moves a coordinate by up to 0.005, and
// 0.006 leaves a little room for binary fractions: 40.4567 matches its written form 40.46, while
// 40.45 and 40.46 stay apart. With tolerances, A may match B and B match C without A matching C,
// so keys cannot be sorted or hashed for the search.
bool MismaFicha(const TClaveFicha& a, const TClaveFicha& b) {
    return std::fabs(a.Dia - b.Dia) <= 1.0 / 1440.0 && std::fabs(a.Latitud - b.Latitud) <= 0.006 &&
           std::fabs(a.Longitud - b.Longitud) <= 0.006 && a.Nombre == b.Nombre && a.Lugar == b.Lugar;
}

// The records of the natal list, to tell a record read again from one present.
class FichasPresentes {
public:
    // A snapshot of the list's keys, taken once so that a batch read need not convert the whole
    // list again for each line. Records inserted later are known only through Anadir.
    FichasPresentes() {
        for (const TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente)
            if (ComprobarRegistro(*r).empty()) claves_.push_back(ClaveDe(*r));
    }
    bool Contiene(const TClaveFicha& c) const {
        for (const TClaveFicha& k : claves_)
            if (MismaFicha(k, c)) return true;
        return false;
    }
    void Anadir(const TClaveFicha& c) { claves_.push_back(c); }

private:
    std::vector<TClaveFicha> claves_;
};

}  // namespace

// Returns the list's own record, not a copy. `r` may itself be in the list, so it is excluded by
// address; unreadable records on either side match nothing.
TRegistroNatal* FichaIgualEnLista(const TRegistroNatal& r) {
    if (!ComprobarRegistro(r).empty()) return nullptr;
    const TClaveFicha c = ClaveDe(r);
    for (TRegistroNatal* p = PrimerRegistro; p; p = p->Siguiente)
        if (p != &r && ComprobarRegistro(*p).empty() && MismaFicha(ClaveDe(*p), c)) return p;
    return nullptr;
}

EnlacesArchivoNatal& EnlacesNatales() { return Enlaces(); }
// Assigns into the same object, so references already obtained from EnlacesNatales stay valid and
// see the defaults.
void RestablecerEnlacesNatales() { Enlaces() = EnlacesPorDefecto(); }

// The main record comes first here, whereas the stream and RegistroNatalAFichas put the filing
// record first. Both have the same type, so swapped arguments compile and would exchange birth and
// filing data. Only the fields set here change; the links and Clave stay as they were.
void FichasARegistroNatal(const TFichaNatal& m, const TFichaNatal& f, const std::string& d, TRegistroNatal& r) {
    r.Copias = 1;
    r.LugarActivo = 1;
    TLugarNatal& l = r.Lugar(1);
    r.Nombre = CortarTexto(m.Nombre, LargoNombre);
    l.Lugar = CortarTexto(m.Lugar, LargoLugar);
    std::string fecha, hora;
    FechaNumerosATexto(m.Anno, m.Mes, m.Dia, m.Hora, m.Minuto, m.Segundo, fecha, hora);
    r.Fecha = CortarTexto(fecha, LargoFecha);
    // The time field shows the time, not the column it was padded to.
    r.Hora = CortarTexto(Recortar(hora), LargoHora);
    r.DifGMT = CortarTexto(HorasATexto(m.Zona), LargoDifGMT);
    l.Zona = r.DifGMT;
    l.Latitud = CortarTexto(AnguloATextoHemisferio("NS", m.Latitud), LargoCoordenada);
    l.Longitud = CortarTexto(AnguloATextoHemisferio("EW", m.Longitud), LargoCoordenada);
    // The second zone keeps its sign, so that a line read and written back is unchanged.
    std::string zona2 = Recortar(GradosATextoCorto(std::fabs(m.Zona2)));
    r.DifGMT2 = CortarTexto(m.Zona2 < 0 ? "-" + zona2 : zona2, LargoDifGMT);
    r.Comentario = CortarTexto(DescripcionSinSegundos(d), LargoComentario);
    // The target may be a copy of another record, as in the literal search, and would otherwise
    // keep that record's code.
    r.Codigo.clear();
    // From here on the numbers come from the filing record: they tell when and where the data were
    // filed, not the birth.
    r.DiaJuliano = FechaANumeroDia(f.Anno, f.Mes, f.Dia, f.Hora, f.Minuto, f.Segundo);
    r.ZonaNum = static_cast<float>(f.Zona);
    r.LatitudNum = static_cast<float>(f.Latitud);
    r.LongitudNum = static_cast<float>(f.Longitud);
}

void RegistroNatalAFichas(const TRegistroNatal& r, TFichaNatal& f, TFichaNatal& m) {
    const TLugarNatal& l = r.Lugar(1);
    m.Nombre = CortarTexto(r.Nombre, LargoNombreFicha);
    m.Lugar = CortarTexto(l.Lugar, LargoNombreFicha);
    std::int32_t a, me, d;
    // The reader fills temporaries, and they are copied only on success, so a refused date cannot
    // leave the record half changed. The time below is handled likewise.
    if (LeerFechaComprobada(r.Fecha, a, me, d)) {
        m.Anno = a;
        m.Mes = me;
        m.Dia = d;
    }
    std::int32_t h, mi, s;
    if (LeerHoraComprobada(r.Hora, h, mi, s)) {
        m.Hora = h;
        m.Minuto = mi;
        m.Segundo = s;
    }
    // The same reader as the chart loader: a text it refuses keeps the field's value.
    LeerZonaComprobada(r.DifGMT, m.Zona);
    // Unlike the first zone, an unreadable or refused second zone becomes 0 instead of keeping the
    // earlier value.
    if (!LeerZonaComprobada(r.DifGMT2, m.Zona2)) m.Zona2 = 0;
    LeerCoordenadaComprobada(l.Latitud, true, m.Latitud);
    LeerCoordenadaComprobada(l.Longitud, false, m.Longitud);

    f.Nombre = "archivado";
    f.Lugar = "gabinete";
    // The reverse of the FechaANumeroDia step in FichasARegistroNatal, so the filing moment goes
    // back to the line it came from.
    NumeroDiaAFecha(r.DiaJuliano, f.Anno, f.Mes, f.Dia, f.Hora, f.Minuto, f.Segundo);
    f.Latitud = r.LatitudNum;
    f.Longitud = r.LongitudNum;
    f.Zona = r.ZonaNum;
    f.Zona2 = 0;
}

// Writes to whatever file ArchivoFuenteRegistros names, so the caller sets that first. The check
// precedes any writing, and a refused record leaves the file untouched.
void AnadirCartaArchivo(const TRegistroNatal& r) {
    // A line written from a record no chart can be computed from would carry made-up numbers.
    if (const std::string error = ComprobarRegistro(r); !error.empty())
        throw ErrorArchivoNatal("No se puede guardar la ficha \"" + r.Nombre + "\": " + error);
    TFichaNatal f, m;
    RegistroNatalAFichas(r, f, m);
    GuardarRegistroNatal(f, m, r.Comentario);
}

// Makes `archivo` the current source and leaves it so. The name serves as a search pattern, so
// "^", "!" and "@" in it have their pattern meaning.
bool BuscarEnesimoRegistro(const std::string& archivo, int n, TRegistroNatal& r) {
    ArchivoFuenteRegistros = CortarTexto(archivo, LargoNombreFuente);
    std::string patron = CortarTexto(r.Nombre, LargoPatron);
    if (!AbrirFuenteRegistros(patron)) return false;
    if (n < 1) n = 1;
    TFichaNatal f, m;
    std::int64_t posicion;
    std::string descripcion, valor, linea;
    // Counts matching lines from 1: with n = 3 the first two are passed over and the third is
    // taken. With fewer matches the stream reaches its end and closes itself, hence no close
    // before the final return.
    for (int visto = 0; LeerSiguienteRegistro(f, m, patron, posicion, descripcion, valor, linea);) {
        if (++visto < n) continue;
        // The conversion works on a copy, so `r` stays whole if it throws; the copy also carries
        // over the fields a line does not supply.
        TRegistroNatal copia = r;
        FichasARegistroNatal(m, f, descripcion, copia);
        r = copia;
        CerrarFuenteRegistros();
        return true;
    }
    return false;
}

// Each line is converted, checked, written to "ts.zil", put through the condition search, compared
// with the list and only then inserted. `cargados` is set only when the read runs to its end; an
// exception leaves it as it was.
void LeerCartasConProgreso(const std::string& archivo, const std::string& texto, bool& cargados) {
    EnlacesArchivoNatal& e = Enlaces();
    int anadidos = 0;
    int ilegibles = 0;
    int repetidas = 0;
    // A file read again (or records already typed) must not be doubled: the
    // list would show each person twice and a save would write them twice.
    FichasPresentes presentes;
    e.IniciarEstadistica();
    EscritorTexto ts("ts.zil");
    e.MostrarProgreso("Leyendo Archivo ...", 0);
    ArchivoFuenteRegistros = CortarTexto(archivo, LargoNombreFuente);

    if (AbrirFuenteRegistros(texto)) {
        EscritorTexto traza("zil.trc");
        // The condition search now holds a pointer to a local object, so it has to be cleared on
        // both ways out of this block, before `traza` is destroyed.
        e.FijarTrazaBusqueda(&traza);
        // A reference, not a copy: the position has to advance with the reading for the percentage
        // below.
        const EstadoFuente& estado = EstadoFuenteRegistros();
        // Only the lines of a natal-data file are lines a record can go back to.
        const bool natal = !estado.Evento && texto.find("<BUSCAR>") == std::string::npos;
        const fs::path ruta = natal ? RutaComparable(RutaFuenteRegistros()) : fs::path();
        TFichaNatal f, m;
        std::int64_t posicion;
        std::string descripcion, valor, linea;
        // No real percentage is -1, so the first record brings the gauge up to date.
        int porcentaje = -1;
        try {
            while (LeerSiguienteRegistro(f, m, texto, posicion, descripcion, valor, linea)) {
                // 512 bytes read of 2048 give 25. A source without a byte total shows 0 instead of
                // dividing by zero.
                int p = estado.Bytes > 0 ? static_cast<int>(Round(100.0L * estado.Posicion / estado.Bytes)) : 0;
                if (p != porcentaje || anadidos % 64 == 0) {
                    porcentaje = p;
                    e.MostrarProgreso("Leyendo Archivo " + ArchivoFuenteRegistros + " ... " + std::to_string(anadidos), p);
                }
                // Every record of a file is a record of its own: level 1 (the
                // browser indents deeper levels, as the event charts of a record).
                TRegistroNatal r;
                IniciarRegistroNatal(r, true, 1, archivo, 0);
                FichasARegistroNatal(m, f, descripcion, r);
                // A line no chart can be computed from is skipped and counted: a
                // made-up day would enter "ts.zil" and the statistics.
                if (const std::string error = ComprobarRegistro(r); !error.empty()) {
                    // FichasIlegibles is a shared count that goes on beyond this read; `ilegibles`
                    // counts this read alone, for the message at the end.
                    ++FichasIlegibles;
                    ++ilegibles;
                    traza.EscribirLinea(r.Nombre + " ilegible: " + error);
                    continue;
                }
                // Written before the filter and the duplicate test, so the date series also holds
                // records that are not added to the list. Day, latitude and longitude take 13, 10
                // and 11 columns, and the value text follows from column 35.
                ts.EscribirLinea(Fijo(e.FechaDeRegistro(r), 13, 5) + Fijo(e.LatitudDeRegistro(r), 10, 5) +
                                 Fijo(e.LongitudDeRegistro(r), 11, 5) + valor);
                // Comes before the duplicate test, so a record the list already holds still passes
                // through the condition search.
                if (!e.BuscarCiclos(r)) continue;
                const TClaveFicha clave = ClaveDe(r);
                if (presentes.Contiene(clave)) {
                    ++repetidas;
                    continue;
                }
                TRegistroNatal* nuevo = NuevoRegistroNatal(RegistroActual, nullptr, 0, 1, 0, archivo);
                // A full list is reported by getting the current record back. Without this test
                // the copy below would overwrite that record.
                if (nuevo == RegistroActual) continue;  // list full: read on for the statistics
                CopiarSinEnlaces(*nuevo, r);
                // The new record goes to the insertion without neighbours; linking it is the work
                // of InsertarRegistroNatal.
                nuevo->Anterior = nuevo->Siguiente = nullptr;
                InsertarRegistroNatal(nuevo);
                // Saved back into this file, the record goes onto its own line.
                if (natal) AnotarOrigenFicha(nuevo, {ruta, posicion, linea});
                // Added at once, so a birth that stands twice in the same file is loaded only
                // once.
                presentes.Anadir(clave);
                ++anadidos;
            }
        } catch (...) {
            // The exception left the loop midway, so the source is still open; it is closed and
            // the trace pointer cleared before the error goes on to the command.
            CerrarFuenteRegistros();
            e.FijarTrazaBusqueda(nullptr);
            e.OcultarProgreso();
            throw;
        }
        // Detached before closing, so the condition search cannot write to a closed trace.
        e.FijarTrazaBusqueda(nullptr);
        if (!traza.Cerrar()) throw ErrorArchivoNatal("No se ha podido escribir zil.trc");
    }
    // Closed explicitly because the result tells whether the text reached the file; a failure must
    // not pass for a complete series.
    if (!ts.Cerrar()) throw ErrorArchivoNatal("No se ha podido escribir ts.zil");
    e.OcultarProgreso();
    e.TerminarEstadistica();
    cargados = anadidos > 0;
    if (repetidas > 0)
        Plataforma().Mensaje(std::to_string(repetidas) +
                                 (repetidas == 1 ? " ficha de " + archivo + " ya estaba en la lista y no se ha repetido."
                                                 : " fichas de " + archivo +
                                                       " ya estaban en la lista y no se han repetido.") +
                                 (anadidos > 0 ? " Se han añadido "_cp + std::to_string(anadidos) + "."
                                               : std::string(" No se ha añadido ninguna."_cp)),
                             TipoMensaje::Informacion, mbOK);
    if (ilegibles > 0)
        Plataforma().Mensaje("Se han saltado " + std::to_string(ilegibles) +
                                 " fichas que no se pueden calcular (fichas ilegibles: " + std::to_string(ilegibles) +
                                 "); el motivo de cada una está en zil.trc."_cp,
                             TipoMensaje::Aviso, mbOK);
}

bool BuscarContenidoLiteral(const std::string& archivo, TRegistroNatal& r, bool& cargados) {
    EnlacesArchivoNatal& e = Enlaces();
    // Candidates are read into this copy, so `r` keeps its contents until the user accepts one.
    TRegistroNatal busca = CopiaSuelta(r);
    busca.Clave = CortarTexto(archivo, LargoClave);
    cargados = false;

    std::string texto;  // the dialog shows the text of its previous use
    int resultado = e.BuscarPorTexto(archivo, "Buscar por contenido literal", texto);
    texto = CortarTexto(texto, LargoPatron);
    if (resultado != mrOk && resultado != mrYes) return false;

    ArchivoFuenteRegistros = CortarTexto(archivo, LargoNombreFuente);
    e.AnotarBusqueda(archivo, texto);
    // What the closing message will name: the file at first, and the search text once the source
    // has opened.
    std::string noEncontrado = CortarTexto("{" + CarpetaFuenteNatal + "}" + archivo, LargoNombreFuente);

    if (resultado == mrYes) {
        LeerCartasConProgreso(archivo, texto, cargados);
        return false;
    }
    if (AbrirFuenteRegistros(texto)) {
        noEncontrado = "el dato para <" + texto + ">";
        TFichaNatal f, m;
        std::int64_t posicion;
        std::string descripcion, valor, linea;
        while (LeerSiguienteRegistro(f, m, texto, posicion, descripcion, valor, linea)) {
            FichasARegistroNatal(m, f, descripcion, busca);
            if (!e.BuscarCiclos(busca)) continue;
            int respuesta = e.BuscarPorCondiciones(busca, archivo, "¿Es éste?"_cp);
            if (respuesta == mrOk) {
                // Source kind and path are taken before the close, while the stream's state still
                // describes this file.
                const bool natal = !EstadoFuenteRegistros().Evento && texto.find("<BUSCAR>") == std::string::npos;
                const fs::path ruta = natal ? RutaComparable(RutaFuenteRegistros()) : fs::path();
                CerrarFuenteRegistros();
                // `r` may be a member of the list, so it takes the found data but keeps its own
                // neighbours.
                CopiarSinEnlaces(r, busca);
                // For an event line or a generated date, an origin noted earlier is dropped
                // instead, since the new contents have no natal-data line to go back to.
                if (natal) AnotarOrigenFicha(&r, {ruta, posicion, linea});
                else OlvidarOrigenFicha(&r);
                return true;
            }
            if (respuesta == mrCancel) {
                CerrarFuenteRegistros();
                return false;
            }
            // The stream holds one source, so it is closed and the batch read starts again at the
            // top: matches already passed over with "Siguiente" are loaded too. Any answer not
            // handled here moves on to the next match.
            if (respuesta == mrYes) {
                CerrarFuenteRegistros();
                ArchivoFuenteRegistros = CortarTexto(archivo, LargoNombreFuente);
                LeerCartasConProgreso(archivo, texto, cargados);
                return false;
            }
        }
    }
    // Reached when the source did not open, when nothing matched and also when the user passed
    // over every match.
    Plataforma().Mensaje("No se ha encontrado " + noEncontrado, TipoMensaje::Informacion, mbOK);
    return false;
}

namespace {

// A static inside the function exists by the first call, so subsystems can register names during
// start-up in any order.
std::vector<std::string>& RegistradosNoNatales() {
    static std::vector<std::string> nombres;
    return nombres;
}

}  // namespace

void RegistrarArchivoNoNatal(const std::string& nombre) {
    std::vector<std::string>& v = RegistradosNoNatales();
    if (std::find(v.begin(), v.end(), nombre) == v.end()) v.push_back(nombre);
}

// Returns a fresh list and reads ArchivoGeoTexto at each call, so a later change of that name
// takes effect without registering it again.
std::vector<std::string> ArchivosNoNatales() {
    std::vector<std::string> v = RegistradosNoNatales();
    if (!ArchivoGeoTexto.empty()) v.push_back(ArchivoGeoTexto);
    return v;
}

// `nombre` changes only on confirmation. `existe` stays false for a file created here, so the
// caller can tell a new file from an old one.
bool ElegirArchivoNatal(std::string& nombre, bool crear, bool& existe) {
    existe = false;
    std::string elegido = nombre;
    // Has to be a named object: a temporary would be destroyed at the end of this statement,
    // before the dialog opens.
    const SinListarArchivos propios(ArchivosNoNatales());
    if (!Plataforma().DialogoAbrir("Abrir", "Archivos Natales (*.DAT)|*.dat", elegido) || elegido.empty())
        return false;
    // The dialog answers in the program's own text (Windows-1252); the file
    // system is reached through the platform's conversion only.
    fs::path ruta = RutaDe1252(elegido);
    // "ana" becomes "ana.dat", while "ana.txt" keeps its ending. The name handed back includes the
    // addition, so caller and file system agree.
    if (!ruta.has_extension()) ruta.replace_extension(".dat");
    nombre = RutaA1252(ruta);
    std::error_code ec;
    // The error_code form reports failure as false instead of throwing a filesystem exception the
    // commands do not expect.
    existe = fs::exists(ruta, ec);
    if (!existe && crear && !EscribirArchivoSeguro(ruta, ""))
        throw ErrorArchivoNatal("No se ha podido crear el archivo " + nombre);
    return true;
}

// Works on a loose copy, so `fuente` is unchanged even when it belongs to the list. There is no
// duplicate test: the same event stored twice gives two records.
bool AgregarCartaEvento(std::int32_t numero, const std::string& sufijo, const std::string& clave,
                        const TAstroBase& carta, const TRegistroNatal& fuente) {
    TRegistroNatal r = CopiaSuelta(fuente);
    IniciarRegistroNatal(r, false, numero, clave, fuente.Marca);
    std::string fecha, hora;
    FechaATextos(carta.Dia, fecha, hora);
    r.Fecha = CortarTexto(fecha, LargoFecha);
    r.Hora = CortarTexto(Recortar(hora), LargoHora);
    // The chart's moment is in universal time; keeping a source zone of "1:00" would make the
    // stored chart one hour wrong.
    r.DifGMT = "0:00";
    r.Copias = 1;
    r.LugarActivo = 1;
    if (!sufijo.empty()) r.Nombre = CortarTexto(r.Nombre + " " + sufijo, LargoNombre);
    r.Lugar(1).Latitud = CortarTexto(AnguloATextoHemisferio("NS", carta.Latitud), LargoCoordenada);
    r.Lugar(1).Longitud = CortarTexto(AnguloATextoHemisferio("EW", carta.Longitud), LargoCoordenada);

    TRegistroNatal* nuevo = NuevoRegistroNatal(RegistroActual, nullptr, 0, numero, r.Marca, clave);
    // Tested before any copying, so a full list leaves the current record as it was.
    if (nuevo == RegistroActual) return false;  // the list is full
    CopiarSinEnlaces(*nuevo, r);
    nuevo->Anterior = nuevo->Siguiente = nullptr;
    InsertarRegistroNatal(nuevo);
    return true;
}
