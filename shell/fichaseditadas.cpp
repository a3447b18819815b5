#include "shell/fichaseditadas.h"

#include <set>
#include <string>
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

void AnotarFichaArchivada(const TRegistroNatal* r) { fichasEditadas.erase(r); }

bool FichaSinGuardar(const TRegistroNatal* r) {
    // A deleted record's address may come back for another one.
    if (r && !EstaEnLista(r)) fichasEditadas.erase(r);
    return r && fichasEditadas.count(r) != 0;
}

void OlvidarFichasEditadas() {
    fichasEditadas.clear();
    registroMostrado = nullptr;
    editandoNombre = false;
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
