/*
 * Decides whether the program may end while natal data are modified, by turning the user's answer
 * into a yes or no.
 */
#include "shell/guardarnatal.h"

#include "foundations/registronatal.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/ganchos.h"
#include "shell/principal.h"

bool ConfirmarGuardarDatos() {
    if (!DatosModificados || ModoAlumnos) return true;
    Servicios& s = Plataforma();
    const int r = s.Mensaje("Hay datos natales modificados. ¿Desea Guardarlos?"_cp, TipoMensaje::Aviso,
                            mbYes | mbNo | mbCancel);
    if (r == mrNo) return true;
    // Any answer other than Yes or No, a closed box included, keeps the program open.
    if (r != mrYes) return false;
    s.Mensaje("Revise la Lista de Datos Natales. Al terminar se archivarán las fichas nuevas, las modificadas y las "
              "marcadas que no haya borrado; las leídas de un archivo y no modificadas no se vuelven a escribir."_cp,
              TipoMensaje::Informacion, mbOK);
    TGanchosPrincipal& g = GanchosPrincipal();
    // The browser runs modally, so archiving starts only after the user has finished deleting; a
    // missing browser is simply skipped.
    LlamarGancho(g.AbrirListaNatal,
                 std::string("Se archivarán las fichas nuevas, modificadas o marcadas que no borre"_cp));
    // Without an archiver nothing can be saved: stay, so nothing is lost.
    return g.ArchivarMarcados ? g.ArchivarMarcados(true) : false;
}
