#include "shell/camposnatales.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "astronomy/ciclos.h"
#include "astronomy/servicioscarta.h"
#include "astronomy/trazadociclos.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "nataldata/conversion.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/bandera.h"
#include "shell/comandosopciones.h"
#include "shell/fichaseditadas.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

namespace {

using enum ControlPrincipal;

void AvisarFallo(const char* que, const std::exception& e) {
    Plataforma().Mensaje(std::string(que) + ": " + e.what(), TipoMensaje::Error, mbOK);
}

void AvisarListaLlena() {
    Plataforma().Mensaje("La lista de cartas en memoria está llena: no caben más fichas"_cp, TipoMensaje::Aviso,
                         mbOK);
}

bool Listo() { return VistaPrincipal && RegistroActual; }

// Years beyond these would overflow the calendar's integers.
constexpr long long AnnoExtremo = 10000000;

std::int32_t AnnoAcotado(long long ano) { return static_cast<std::int32_t>(std::clamp(ano, -AnnoExtremo, AnnoExtremo)); }

void MostrarFichaActual() {
    if (RegistroActual) MostrarFichaEnFormulario(*RegistroActual);
}

}  // namespace

// ---- Date and time -----------------------------------------------------------------------

void MoverFechaHora(const std::string& paso, char unidad, double cantidad) {
    if (!Listo()) return;
    TVistaPrincipal& v = *VistaPrincipal;
    std::int32_t a, m, d, h, mi, s;
    // A date or time that cannot be read is not moved from some default moment.
    const char* error = !LeerFechaComprobada(v.Texto(Fecha), a, m, d)    ? MensajeFechaNoValida
                        : !LeerHoraComprobada(v.Texto(Hora), h, mi, s) ? MensajeHoraNoValida
                                                                        : nullptr;
    if (error) {
        Plataforma().Mensaje(std::string("No se puede mover la fecha: ") + error, TipoMensaje::Aviso, mbOK);
        return;
    }
    double t = FechaDeNumeros(a, m, d, h, mi, s, 0.0);
    switch (unidad) {
        case '\'': t += cantidad / 1440.0; break;
        case 's': t += cantidad / 86400.0; break;
        case 'h': t += cantidad / 24.0; break;
        case 'd': t += cantidad; break;
        case 'a': t = FechaDeNumeros(AnnoAcotado(a + Round(cantidad)), m, d, h, mi, s, 0.0); break;
        case 'm': {
            // Months counted from 0 so that the year follows by whole twelves.
            const long long meses = static_cast<long long>(m - 1) + Round(cantidad);
            const long long ano = a + (meses >= 0 ? meses / 12 : -((11 - meses) / 12));
            const long long mes = meses - 12 * (ano - a) + 1;
            t = FechaDeNumeros(AnnoAcotado(ano), static_cast<std::int32_t>(mes), d, h, mi, s, 0.0);
            break;
        }
        case '/':
        case 'g':
            LeerFichaDeFormulario(*RegistroActual);
            t = TrazarCiclo(*RegistroActual, unidad, paso, cantidad) - LeerHorasConSigno(v.Texto(DifHGMT)) / 24.0;
            break;
        default:
            // The increment text cannot give another unit; nothing to move.
            return;
    }
    // A date the date fields could not read back is refused before the fields change.
    std::int32_t ano = 0, mes, dia, hh, mm, ss;
    if (NumeroDiaEnCalendario(t)) NumeroDiaAFecha(t, ano, mes, dia, hh, mm, ss);
    if (!NumeroDiaEnCalendario(t) || !AnoEnCalendario(ano)) {
        const std::string fuera = "No se puede mover la fecha: la nueva fecha saldría de los años "_cp +
                                  std::to_string(AnoMinimoCalendario) + " a " + std::to_string(AnoMaximoCalendario) + ".";
        Plataforma().Mensaje(fuera, TipoMensaje::Aviso, mbOK);
        return;
    }
    std::string fecha, hora;
    FechaATextos(t, fecha, hora);
    {
        Bandera b(ListoParaDibujar, false);
        v.FijarTexto(Fecha, fecha);
        v.FijarTexto(Hora, Recortar(hora));
    }
    Recalcular();
}

void GirarFecha(GiroFecha giro, int sentido) {
    const double s = sentido >= 0 ? 1.0 : -1.0;
    try {
        switch (giro) {
            case GiroFecha::Dia: MoverFechaHora(IncrementoPaso, 'd', s); break;
            case GiroFecha::Hora: MoverFechaHora(IncrementoPaso, 'd', s / 24.0); break;
            case GiroFecha::Minuto: MoverFechaHora(IncrementoPaso, 'd', s / 1440.0); break;
            case GiroFecha::Mes: MoverFechaHora(IncrementoPaso, 'm', s); break;
            case GiroFecha::Anno: MoverFechaHora(IncrementoPaso, 'a', s); break;
            case GiroFecha::Decada: MoverFechaHora(IncrementoPaso, 'a', 10 * s); break;
            case GiroFecha::Siglo: MoverFechaHora(IncrementoPaso, 'a', 100 * s); break;
            case GiroFecha::Incremento:
                MoverFechaHora(IncrementoPaso, UnidadDePeriodo(IncrementoPaso), s * LeerDuracion(IncrementoPaso));
                break;
        }
    } catch (const std::exception& e) {
        AvisarFallo("No se pudo mover la fecha", e);
    }
}

void PedirIncrementoPaso() {
    std::string valor = IncrementoPaso;
    if (!Plataforma().PedirTexto("Incremento (a,m,d,h,','',g<...>,/<...>) ", "Valor", valor)) valor = IncrementoPaso;
    IncrementoPaso = CortarTexto(valor, 24);
}

// ---- Records -----------------------------------------------------------------------------

void NuevaFichaAhora() {
    if (!Listo() || !RegistroReloj) return;
    LeerFichaDeFormulario(*RegistroActual);
    TRegistroNatal* nuevo = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "ahora");
    if (nuevo == RegistroActual) {
        AvisarListaLlena();
        return;
    }
    try {
        RegistroAhora(true, *RegistroReloj);
        // The clock record's data, under the new record's own key and links.
        TRegistroNatal copia = *RegistroReloj;
        copia.Anterior = nuevo->Anterior;
        copia.Siguiente = nuevo->Siguiente;
        copia.Clave = nuevo->Clave;
        copia.Numero = nuevo->Numero;
        copia.Marca = nuevo->Marca;
        copia.Dato = nuevo->Dato;
        *nuevo = std::move(copia);
        InsertarRegistroNatal(nuevo);
        // Its data are nowhere else: leaving asks to save it with the edited ones.
        AnotarFichaEditada(nuevo);
    } catch (const std::exception& e) {
        DescartarRegistroNatal(nuevo);
        AvisarFallo("No se pudo crear la ficha de ahora", e);
        return;
    }
    {
        Bandera b(MostrandoFicha, true);
        MostrarFichaActual();
    }
    ListoParaDibujar = true;
    Recalcular();
}

void BuscarFichaEnArchivo() {
    if (ModoAlumnos || !Listo()) return;
    TVistaPrincipal& v = *VistaPrincipal;
    LeerFichaDeFormulario(*RegistroActual);
    TRegistroNatal* nuevo = nullptr;
    const bool modificados = DatosModificados;
    bool porNavegador = false;
    try {
        std::string nombre = UnirCarpetaYArchivo(CarpetaNatal, ArchivoNatal);
        bool existe = false;
        // "Cancelar" on the file dialog ends the search: nothing is asked after it.
        if (!ElegirArchivoNatal(nombre, false, existe)) return;
        const auto barra = nombre.find_last_of("/\\");
        CarpetaNatal = barra == std::string::npos ? std::string() : nombre.substr(0, barra + 1);
        ArchivoNatal = barra == std::string::npos ? nombre : nombre.substr(barra + 1);
        CarpetaFuenteNatal = CarpetaNatal;
        // The next session proposes it again.
        if (existe) RecordarArchivoNatal();

        nuevo = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "archivo");
        if (nuevo == RegistroActual) {
            nuevo = nullptr;
            AvisarListaLlena();
            return;
        }
        nuevo->Nombre = CortarTexto(v.Texto(Nombre), LargoNombre);
        bool cargados = false;
        if (!BuscarContenidoLiteral(ArchivoNatal, *nuevo, cargados)) {
            DescartarRegistroNatal(nuevo);
        } else if (TRegistroNatal* igual = FichaIgualEnLista(*nuevo)) {
            // The list holds it already: that record is shown, not a second copy.
            // Found as the record shown, nothing moves: chart 2 stays another record.
            DescartarRegistroNatal(nuevo);
            if (igual != RegistroActual) {
                RegistroRecordado2 = RegistroRecordado;
                RegistroRecordado = RegistroActual;
                RegistroActual = igual;
            }
            Plataforma().Mensaje("«"_cp + Recortar(igual->Nombre) +
                                     "» ya estaba en la lista: se muestra esa ficha, no se añade otra vez."_cp,
                                 TipoMensaje::Informacion, mbOK);
        } else {
            InsertarRegistroNatal(nuevo);
        }
        nuevo = nullptr;
        if (cargados) {
            DatosModificados = false;
            LlamarGancho(GanchosPrincipal().AbrirListaNatal, std::string("Datos Natales"));
            porNavegador = DatosModificados;
        }
    } catch (const std::exception& e) {
        if (nuevo) DescartarRegistroNatal(nuevo);
        AvisarFallo("No se pudo buscar en el archivo natal", e);
    }
    MostrarCuentaFichas();
    MostrarFichaActual();
    DatosModificados = modificados || porNavegador;
}

void TeclaEnNombre(TeclaNombre tecla) {
    if (!Listo()) return;
    // A new name is settled before the record is left or used.
    if (tecla != TeclaNombre::Otra) ConfirmarNombreNuevo();
    if (!Listo()) return;
    RegistroActual->Nombre = CortarTexto(VistaPrincipal->Texto(Nombre), LargoNombre);
    switch (tecla) {
        case TeclaNombre::Intro:
            LeerFichaDeFormulario(*RegistroActual);
            if (RegistroActual->Nombre.find('=') != std::string::npos) {
                bool mostrar = false;
                try {
                    mostrar = ProcesarOrdenCiclos(OpcionesCargadas, *RegistroActual);
                } catch (const std::exception& e) {
                    AvisarFallo("No se pudo calcular la orden de ciclos", e);
                }
                if (!mostrar) return;
            }
            break;
        case TeclaNombre::F1: RetrocederRegistros(16000); break;
        case TeclaNombre::F2: AvanzarRegistros(16000); break;
        case TeclaNombre::RePag: RetrocederRegistros(PasoDePagina); break;
        case TeclaNombre::AvPag: AvanzarRegistros(PasoDePagina); break;
        case TeclaNombre::Abajo: RegistroSiguiente(false); break;
        case TeclaNombre::Arriba: RegistroAnterior(false); break;
        case TeclaNombre::Otra: return;
    }
    MostrarFichaActual();
    if (CalcularSiempre) Recalcular();
}

void AbrirListaDeFichas() {
    if (ModoAlumnos || !Listo()) return;
    LeerFichaDeFormulario(*RegistroActual);
    LlamarGancho(GanchosPrincipal().AbrirListaNatal, std::string("Datos Natales"));
    // Records may have been deleted there: the title's count follows the list.
    MostrarCuentaFichas();
    MostrarFichaActual();
}

void AlternarCartas() {
    if (!Listo() || !RegistroRecordado) return;
    std::swap(RegistroActual, RegistroRecordado);
    MostrarFichaActual();
    Recalcular();
}

// ---- Places ------------------------------------------------------------------------------

namespace {

// The zone the field got from the record shown or the place picked last: a
// field that differs from it holds a zone the user typed (summer time, say).
std::string zonaDelLugar;

bool MismaZona(const std::string& a, const std::string& b) {
    return Recortar(a) == Recortar(b) || std::abs(LeerHorasConSigno(a) - LeerHorasConSigno(b)) < 1e-9;
}

}  // namespace

void FijarZonaDelLugar(const std::string& zona) { zonaDelLugar = Recortar(zona); }

void AplicarLugarElegido(const TLugarElegido& lugar) {
    if (!Listo()) return;
    TVistaPrincipal& v = *VistaPrincipal;
    // The place file gives a place's standard zone; summer time is the
    // user's to type, and a zone typed is not replaced without a word.
    const std::string escrita = Recortar(v.Texto(DifHGMT));
    std::string zona = lugar.DifHGMT;
    if (!escrita.empty() && !Recortar(zona).empty() && !MismaZona(escrita, zonaDelLugar) &&
        !MismaZona(escrita, zona)) {
        const int r = Plataforma().Mensaje(
            "La diferencia horaria escrita, «"_cp + escrita + "», no es la de «"_cp + Recortar(lugar.Lugar) +
                "» en el archivo de lugares, «"_cp + Recortar(zona) +
                "» (su hora estándar, sin horario de verano).\n\n¿Desea conservar la escrita, «"_cp + escrita +
                "»?\nSí: se conserva «"_cp + escrita + "». No: se usa «"_cp + Recortar(zona) + "»."_cp,
            TipoMensaje::Confirmacion, mbYes | mbNo);
        if (r != mrNo) zona = escrita;
    }
    v.FijarTexto(Lugar, lugar.Lugar);
    v.FijarTexto(Latitud, lugar.Latitud);
    v.FijarTexto(Longitud, lugar.Longitud);
    v.FijarTexto(DifHGMT, zona);
    FijarLugarDeCoordenadas(lugar.Lugar);
    // A zone kept still differs from the place's: the next place asks again.
    FijarZonaDelLugar(lugar.DifHGMT.empty() ? zona : lugar.DifHGMT);
    LeerFichaDeFormulario(*RegistroActual);
}

namespace {

// The place the fields' coordinates belong to (see FijarLugarDeCoordenadas).
std::string lugarDeCoordenadas;

std::string LugarMostrado() { return VistaPrincipal ? Recortar(VistaPrincipal->Texto(Lugar)) : std::string(); }

}  // namespace

void FijarLugarDeCoordenadas(const std::string& lugar) { lugarDeCoordenadas = Recortar(lugar); }

void CoordenadasTecleadas() { FijarLugarDeCoordenadas(LugarMostrado()); }

// Compared only when it matters, so a name typed and put back as it was asks nothing.
bool LugarSinBuscar() {
    const std::string lugar = LugarMostrado();
    return !lugar.empty() && lugar != lugarDeCoordenadas;
}

void AvisarCoordenadasDeLosCampos(const std::string& lugar) {
    if (!VistaPrincipal) return;
    const TVistaPrincipal& v = *VistaPrincipal;
    Plataforma().Mensaje("No se ha elegido «"_cp + Recortar(lugar) +
                             "» en la lista de lugares: la carta se calcula con la latitud y la longitud que "
                             "muestran los campos ("_cp + Recortar(v.Texto(Latitud)) + ", " +
                             Recortar(v.Texto(Longitud)) + ").",
                         TipoMensaje::Aviso, mbOK);
}

void AvisarNombreVacio() {
    // The name field carries no label: say where it is.
    Plataforma().Mensaje("La ficha no tiene nombre: la página se dibuja sin nombre en su cabecera. Escríbalo en "
                         "el primer campo de «Datos Natales», arriba a la izquierda, junto al botón «N»."_cp,
                         TipoMensaje::Aviso, mbOK);
}

void AvisarLugarDesconocido(const std::string& lugar) {
    if (!VistaPrincipal) return;
    const TVistaPrincipal& v = *VistaPrincipal;
    Plataforma().Mensaje("«"_cp + Recortar(lugar) + "» no está en el archivo de lugares. La carta se calcula "
                         "con la latitud y la longitud que muestran los campos ("_cp + Recortar(v.Texto(Latitud)) +
                             ", " + Recortar(v.Texto(Longitud)) + "), que pueden ser las de otro lugar: "
                             "escriba las de «"_cp + Recortar(lugar) + "» o elija un lugar de la lista (botón «L»)."_cp,
                         TipoMensaje::Aviso, mbOK);
}

void MostrarLugaresDeFicha() {
    if (!RegistroActual) return;
    LlamarGancho(GanchosComandos().MostrarDesplazamientos, *RegistroActual);
}

void AlternarBloqueLugar() {
    if (!Listo()) return;
    TRegistroNatal& r = *RegistroActual;
    GuardarCopiaLugar(r);
    LeerFichaDeFormulario(r);
    r.LugarActivo = r.LugarActivo == 2 ? 1 : 2;
    MostrarFichaActual();
}

bool LeerCoordenada(const std::string& texto, bool latitud, double& grados) {
    return LeerCoordenadaComprobada(texto, latitud, grados);
}

std::string MoverCoordenada(const std::string& texto, bool latitud, double grados) {
    double g = 0.0;
    if (!LeerCoordenada(texto, latitud, g)) return {};
    g += grados;
    if (latitud) {
        g = std::clamp(g, -90.0, 90.0);
    } else if (g > 180.0 || g < -180.0) {
        g = std::remainder(g, 360.0);
    }
    return AnguloATextoHemisferioCorto(latitud ? "NS" : "EW", g);
}

std::string ZonaDeLongitud(double longitud) {
    // Universal time = local time + zone: east of Greenwich the zone is negative.
    return Recortar(GradosATextoCorto(-longitud / 15.0));
}

void ZonaDesdeLongitud() {
    if (!VistaPrincipal) return;
    double longitud = 0.0;
    if (LeerCoordenada(VistaPrincipal->Texto(Longitud), false, longitud))
        VistaPrincipal->FijarTexto(DifHGMT, ZonaDeLongitud(longitud));
}

namespace {

void GirarCoordenada(ControlPrincipal campo, int sentido) {
    if (!Listo()) return;
    const bool latitud = campo == Latitud;
    const std::string nuevo = MoverCoordenada(VistaPrincipal->Texto(campo), latitud, sentido >= 0 ? 5.0 : -5.0);
    if (nuevo.empty()) return;
    VistaPrincipal->FijarTexto(campo, nuevo);
    CoordenadasTecleadas();
    Recalcular();
}

}  // namespace

void GirarLatitud(int sentido) { GirarCoordenada(Latitud, sentido); }

void GirarLongitud(int sentido) { GirarCoordenada(Longitud, sentido); }

// ---- The drawing surface -----------------------------------------------------------------

void LecturaRaton(int x, int y) {
    if (!VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    AnchoImagen = v.AnchoControlImagen();
    AltoImagen = v.AltoControlImagen();
    const auto& coordenadas = GanchosPrincipal().CoordenadasRaton;
    if (!coordenadas) return;
    std::string izquierda, derecha;
    coordenadas(x, y, izquierda, derecha);
    v.FijarTexto(LeftCoord, izquierda);
    v.FijarTexto(RightCoord, derecha);
}

// The read-out mode the last drawing left (shell/despachador.h, whose chart
// painter header would clash with LecturaRaton here).
extern std::string ModoLecturaRaton;

void LugarDesdeImagen() {
    const auto& lugar = GanchosPrincipal().LugarDesdeMapa;
    // Without the maps there is no place under the mouse; and only a map or a
    // globe drawn last makes the read-out a place: a click on a chart wheel or
    // on a blank page leaves the record alone.
    if (!Listo() || !lugar) return;
    if (ModoLecturaRaton.empty() || ModoLecturaRaton[0] != 'g') return;
    TRegistroNatal& r = *RegistroActual;
    // The map's place goes into the second place (the birthday place, red,
    // button "2"). The fields change only when that place is the one they
    // show: otherwise they keep the record's place, and the labels under the
    // picture say where the map's went, so it is not taken for the record's.
    const bool segundoALaVista = r.LugarActivo == 2;
    if (segundoALaVista) LeerFichaDeFormulario(r);
    GuardarCopiaLugar(r);
    lugar(r);
    if (segundoALaVista) {
        MostrarFichaActual();
        return;
    }
    r.LugarActivo = 1;
    TVistaPrincipal& v = *VistaPrincipal;
    const std::string boton = " (botón «1»)"_cp;
    v.FijarTexto(LeftCoord, " Lugar 2: " + Recortar(r.Lugar(2).Latitud));
    v.FijarTexto(RightCoord, " " + Recortar(r.Lugar(2).Longitud) + boton);
}
