// The natal fields of the main window: stepping the date and time by fixed
// amounts or by the chosen increment, a new record for "now", the search in a
// natal-data file, the keys of the name field that move through the natal
// list, the place fields (the place picker's choice, the second place block,
// the zone from the longitude, the latitude and longitude steps), swapping
// chart 1 with the remembered chart, and the mouse read-out on the drawing.
// Everything works through VistaPrincipal; the window only passes its events
// on. Commands that change what is drawn end in Recalcular.
#pragma once

#include <string>

// The date and time spin buttons.
enum class GiroFecha {
    Dia,        // SBDia: one day
    Hora,       // SBHora: one hour
    Minuto,     // SBMin: one minute
    Mes,        // SBMes: one month, the year following
    Anno,       // SBAnno: one year
    Decada,     // SBDecada: ten years
    Siglo,      // SBCent: a hundred years
    Incremento  // SBSeg: the increment IncrementoPaso
};

// The keys of the name field that do more than edit the name.
enum class TeclaNombre { Otra, Intro, F1, F2, RePag, AvPag, Abajo, Arriba };

// ---- Date and time -----------------------------------------------------------------------

// Moves the date and time of the fields by `cantidad` units and recalculates.
// Units: "'" minutes, "s" seconds, "h" hours, "d" days, "a" years and "m"
// months (both rounded to whole ones; the day and time stay), "/" and "g" a
// step of a planetary cycle as the step text describes it. Another unit does
// nothing.
void MoverFechaHora(const std::string& paso, char unidad, double cantidad);
// A spin button of the date or time, up (sentido > 0) or down.
void GirarFecha(GiroFecha giro, int sentido);
// "+/-": asks for the increment of the SBSeg spin button.
void PedirIncrementoPaso();

// ---- Records -----------------------------------------------------------------------------

// "&+": a record of the present moment at the default place, inserted after
// the current one and made current.
void NuevaFichaAhora();
// "&Buscar": choose a natal-data file and search it for the text of the name;
// a record accepted there comes after the current one ("Todos" loads every
// record found); a record the list already holds is shown, not added again.
// Nothing in students mode, nothing more after a cancelled file dialog.
void BuscarFichaEnArchivo();
// A key released in the name field: the name follows the field; Enter (which
// runs a cycle command typed as the name), F1/F2 (first/last record), Page
// Up/Down (PasoDePagina records) and the arrows (one record) show the record
// reached, and recalculate when "Calcular S&iempre al Cambiar" is on.
void TeclaEnNombre(TeclaNombre tecla);
// Double click on the name or "&N": the natal-data browser. Nothing in students mode.
void AbrirListaDeFichas();
// "F" and "&Alternar Cartas": chart 1 and the remembered chart swap.
void AlternarCartas();

// ---- Places ------------------------------------------------------------------------------

// The texts of a place chosen in the place picker.
struct TLugarElegido {
    std::string Lugar, Latitud, Longitud, DifHGMT;
};
// The place picker's choice goes into the fields and the current record.
// Its zone is the place's standard zone: when the zone field holds one the
// user typed (it differs from the zone of the record shown or of the place
// picked last) and the place's differs, the user is asked which to keep; the
// typed one is the default.
void AplicarLugarElegido(const TLugarElegido& lugar);
// The zone the fields got from a record shown: not one the user typed.
void FijarZonaDelLugar(const std::string& zona);
// The place typed is not in the place database and the picker was left
// without a choice: the user is told that the chart uses the latitude and
// longitude the fields show, which may be another place's.
void AvisarLugarDesconocido(const std::string& lugar);
// The latitude and longitude shown belong to one place: the one a record
// shown brought, the one picked in the place picker, or the one in "Lugar"
// when the user typed or stepped the coordinates. A different name typed in
// "Lugar" has no coordinates of its own until it is looked up.
void FijarLugarDeCoordenadas(const std::string& lugar);
// The user typed the latitude or longitude: they are those of the place shown.
void CoordenadasTecleadas();
// The name in "Lugar" is not empty and is not the place the coordinates
// belong to: "&Calcular" looks it up first.
bool LugarSinBuscar();
// A place of the database typed and not picked: the chart uses the fields'
// coordinates, not that place's.
void AvisarCoordenadasDeLosCampos(const std::string& lugar);
// "&Calcular" with an empty name: the page is drawn without a name in its heading.
void AvisarNombreVacio();
// Double click on the place: the place blocks of the current record.
void MostrarLugaresDeFicha();
// "&1" / "&2": the fields switch to the other place block of the record (the
// first time, block 1 is copied into block 2).
void AlternarBloqueLugar();
// Double click on the zone: the local mean time zone of the longitude.
void ZonaDesdeLongitud();
// The latitude or longitude spin button: five degrees up or down.
void GirarLatitud(int sentido);
void GirarLongitud(int sentido);

// Reads a coordinate text ("37:36 N", "3:42 W", "3:42 O") with the checked
// reader every chart uses (LeerCoordenadaComprobada): latitudes take "N"/"S",
// longitudes "E" and "W" or "O" (west negative), in either case. False for a
// text that reader refuses.
bool LeerCoordenada(const std::string& texto, bool latitud, double& grados);
// The coordinate moved by `grados`: a latitude stops at the poles, a
// longitude past 180 degrees comes round from the other side. Empty when the
// text is no coordinate.
std::string MoverCoordenada(const std::string& texto, bool latitud, double grados);
// The zone text of a longitude's local mean time (hours added to local time
// to reach universal time: "-1:00" at 15 E, "0:14:48" at 3:42 W).
std::string ZonaDeLongitud(double longitud);

// ---- The drawing surface -----------------------------------------------------------------

// The mouse moved over the drawing: the read-out labels show where it is.
void LecturaRaton(int x, int y);
// A click on the drawing: on a map, the place under the mouse becomes the
// current record's second place. The fields show it only when they show the
// second place already; otherwise the read-out labels name it.
void LugarDesdeImagen();
