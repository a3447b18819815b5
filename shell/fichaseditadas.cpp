#include "shell/fichaseditadas.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "nataldata/origenfichas.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/bandera.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

namespace {

std::set<const TRegistroNatal*> fichasEditadas;
// The records as they were before their first edit in the fields.
struct TFichaLeida {
    TRegistroNatal Ficha;
    bool SinGuardar = false;
    bool Modificados = false;
};
std::map<const TRegistroNatal*, TFichaLeida> fichasLeidas;
// The record as shown or drawn last, and which record it was.
TRegistroNatal fichaMostrada;
const TRegistroNatal* registroMostrado = nullptr;
// The record as it was when its name began to change.
bool editandoNombre = false;
TRegistroNatal fichaAlEditar;
bool sinGuardarAlEditar = false;

bool Listo() { return VistaPrincipal && RegistroActual; }

// A freed record is forgotten: a record made later at its address (one read
// from a file, say) is no record the user edited.
[[maybe_unused]] const bool olvidarAlLiberar = (AlLiberarRegistroNatal =
                                   [](const TRegistroNatal* r) {
                                       fichasEditadas.erase(r);
                                       fichasLeidas.erase(r);
                                       OlvidarOrigenFicha(r);
                                       if (registroMostrado == r) registroMostrado = nullptr;
                                   },
                               true);

// The data of `desde` into `hacia`; links and list fields stay.
void CopiarDatos(TRegistroNatal& hacia, const TRegistroNatal& desde) {
    TRegistroNatal copia = desde;
    copia.Anterior = hacia.Anterior;
    copia.Siguiente = hacia.Siguiente;
    copia.Clave = hacia.Clave;
    copia.Numero = hacia.Numero;
    copia.Dato = hacia.Dato;
    copia.Marca = hacia.Marca;
    hacia = std::move(copia);
}

}  // namespace

void AnotarFichaEditada(const TRegistroNatal* r) {
    if (r) fichasEditadas.insert(r);
}

void AnotarFichaArchivada(const TRegistroNatal* r) {
    fichasEditadas.erase(r);
    // What is in the file now is what the next edit starts from.
    fichasLeidas.erase(r);
}

bool FichaSinGuardar(const TRegistroNatal* r) {
    // A deleted record's address may come back for another one.
    if (r && !EstaEnLista(r)) fichasEditadas.erase(r);
    return r && fichasEditadas.count(r) != 0;
}

void OlvidarFichasEditadas() {
    fichasEditadas.clear();
    fichasLeidas.clear();
    registroMostrado = nullptr;
    editandoNombre = false;
}

namespace {

// Every value the record keeps, links and list fields apart.
bool MismosDatos(const TRegistroNatal& a, const TRegistroNatal& b) {
    const auto lugar = [](const TLugarNatal& l) { return std::tie(l.Lugar, l.Latitud, l.Longitud); };
    return a.Nombre == b.Nombre && a.Fecha == b.Fecha && a.Hora == b.Hora && a.DifGMT == b.DifGMT &&
           a.DifGMT2 == b.DifGMT2 && a.Comentario == b.Comentario && a.Codigo == b.Codigo && a.Copias == b.Copias &&
           a.LugarActivo == b.LugarActivo && lugar(a.Lugar(1)) == lugar(b.Lugar(1)) &&
           lugar(a.Lugar(2)) == lugar(b.Lugar(2)) && a.TipoDireccion == b.TipoDireccion;
}

}  // namespace

void AntesDeEditarFicha(const TRegistroNatal& r) {
    if (fichasLeidas.count(&r)) return;
    fichasLeidas[&r] = {r, FichaSinGuardar(&r), DatosModificados};
}

void TrasEditarFicha(TRegistroNatal& r, std::int32_t marcaAntes) {
    const auto it = fichasLeidas.find(&r);
    if (it == fichasLeidas.end()) return;
    const TFichaLeida& leida = it->second;
    // The form reads the zone back without the second one and gives a record
    // never filed the clock's filing numbers: as read, those are as they were.
    TRegistroNatal comparada = r;
    comparada.DifGMT2 = leida.Ficha.DifGMT2;
    if (!MismosDatos(comparada, leida.Ficha)) return;
    r.DifGMT2 = leida.Ficha.DifGMT2;
    r.DiaJuliano = leida.Ficha.DiaJuliano;
    r.ZonaNum = leida.Ficha.ZonaNum;
    r.LatitudNum = leida.Ficha.LatitudNum;
    r.LongitudNum = leida.Ficha.LongitudNum;
    // The edit mark goes; a mark set in the list since stays.
    if (marcaAntes == 1 || marcaAntes == leida.Ficha.Marca) r.Marca = leida.Ficha.Marca;
    if (!leida.SinGuardar) fichasEditadas.erase(&r);
    bool otras = false;
    for (const TRegistroNatal* o = PrimerRegistro; o && !otras; o = o->Siguiente)
        otras = o != &r && (o->Marca > 0 || fichasEditadas.count(o));
    DatosModificados = leida.Modificados || otras || r.Marca > 0 || FichaSinGuardar(&r);
    fichasLeidas.erase(it);
}

void RecordarFichaMostrada(const TRegistroNatal& r) {
    fichaMostrada = r;
    registroMostrado = &r;
    editandoNombre = false;
}

void NombreEditado() {
    if (editandoNombre || !Listo()) return;
    editandoNombre = true;
    fichaAlEditar = *RegistroActual;
    sinGuardarAlEditar = FichaSinGuardar(RegistroActual);
}

void ConfirmarNombreNuevo() {
    if (!editandoNombre || !Listo()) return;
    editandoNombre = false;
    TVistaPrincipal& v = *VistaPrincipal;
    const std::string antes = Recortar(fichaAlEditar.Nombre);
    const std::string ahora = Recortar(v.Texto(ControlPrincipal::Nombre));
    // A name holding "=" is a cycle command run by Enter, not a person.
    if (!sinGuardarAlEditar || antes.empty() || ahora.empty() || antes == ahora || antes == "ahora" ||
        ahora.find('=') != std::string::npos || antes.find('=') != std::string::npos) {
        RecordarFichaMostrada(*RegistroActual);
        return;
    }
    // The old person's data: as last shown or drawn when that was this
    // person, else as they were when the name began to change.
    const TRegistroNatal viejo =
        registroMostrado == RegistroActual && Recortar(fichaMostrada.Nombre) == antes ? fichaMostrada : fichaAlEditar;
    const int r = Plataforma().Mensaje(
        "La ficha «"_cp + antes + "» tiene datos que no se han guardado. ¿Es «"_cp + ahora +
            "» otra persona?\n\n"_cp + "Sí: se añade una ficha nueva para «"_cp + ahora + "» y «"_cp + antes +
            "» queda en la lista como estaba.\n"_cp + "No: la ficha «"_cp + antes + "» pasa a llamarse «"_cp + ahora +
            "»."_cp,
        TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel);
    if (r == mrYes) {
        TRegistroNatal* nuevo = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "archivo");
        if (nuevo == RegistroActual) {
            Plataforma().Mensaje("La lista de cartas en memoria está llena: no caben más fichas"_cp,
                                 TipoMensaje::Aviso, mbOK);
            return;
        }
        LeerFichaDeFormulario(*RegistroActual);
        CopiarDatos(*nuevo, *RegistroActual);
        nuevo->Marca = 1;
        CopiarDatos(*RegistroActual, viejo);
        InsertarRegistroNatal(nuevo);
        AnotarFichaEditada(nuevo);
        DatosModificados = true;
        MostrarCuentaFichas();
        RecordarFichaMostrada(*RegistroActual);
    } else if (r == mrNo) {
        RecordarFichaMostrada(*RegistroActual);
    } else {
        // The old name comes back; the question comes again if it changes again.
        Bandera b(MostrandoFicha, true);
        v.FijarTexto(ControlPrincipal::Nombre, fichaAlEditar.Nombre);
        RegistroActual->Nombre = fichaAlEditar.Nombre;
    }
}
