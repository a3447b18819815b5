// The natal-data browser without its window: the rows of names around the
// record in focus, the thumbnail chart, the moves, marks and deletions, the
// search, the printed list of marked names, the category comment and the
// archiving of records into a natal-data file. The window (TListaWS) lays out
// its controls and hands its canvases and clicks to these routines.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "platform/lienzo.h"

inline constexpr int MaxFilasLista = 84;

struct TFilaLista {
    int Izquierda = 0;  // left of the name text
    int Arriba = 0;
    TRegistroNatal* Registro = nullptr;
};

struct TEstadoNavegador {
    std::string TextoBusqueda = "-";  // 64 characters at most
    char ModoMiniatura = '1';         // ' ' none, '1' single chart, 'S' synastry, 'F' swapped synastry
    int ValorMarca = 1;               // what clicks and "Marcar" set
    int AltoFila = 16;
    int AnchoMarcador = 24;           // the marker column: 1.5 row heights
    int FilasVisibles = 10;
    std::array<TFilaLista, MaxFilasLista + 1> Filas{};  // rows 1..FilasVisibles
    bool ConservarFilas = false;      // redraw without moving the rows (after a click)
    TDispositivo DispositivoMiniatura;
};
extern TEstadoNavegador Navegador;
// The record in focus: the one the data block and the thumbnail show.
extern TRegistroNatal* FocoLista;

// Start values (search text "-", thumbnail mode "1", row height 16).
void IniciarNavegador();

// The focus goes to the current record. The scroll bar runs from 1 to
// MaximoDesplazamiento(), at the focus's position.
void SincronizarFoco();
int MaximoDesplazamiento();
int PosicionFoco();

// The thumbnail device on a canvas of `lado` pixels a side at `ppp` dots per inch.
void PrepararDispositivoMiniatura(Lienzo* lienzo, int lado, int ppp);

// The rows: `filas` records around the focus, the focus near the middle, the
// window stopping at both ends of the list.
void LlenarFilasLista(int filas);
// The list of names on a canvas, from (izquierda, arriba) in a band `alto` x `ancho`.
void DibujarListaNatal(int izquierda, int arriba, int alto, Lienzo& lienzo, int ancho);
// The mark of a row: 0 a white disc, 1 a red one, anything else a square.
void DibujarMarcaFila(Lienzo& lienzo, int x, int y, int h, int marca);

// The five lines of the data block of a record (each starts with a blank):
// name; time, zone and date; place and coordinates; when and where the
// record was made or filed, said in words ("Ficha hecha el ... en lat. ...
// long. ..."), so that they are not taken for the birth's; comment.
std::vector<std::string> LineasSujeto(const TRegistroNatal& r);
// " n de m " on the thumbnail, at its bottom from column x (the top-left
// corner holds the figure's design text).
void DibujarPosicionFoco(Lienzo& lienzo, int posicion, int maximo, int x = 1);
// The margin left round the thumbnail's figure, so that glyphs outside the
// wheel are not cut at the canvas's edge.
int MargenMiniatura(int lado);

// The thumbnail chart of the focus (with RegistroRecordado in the synastry
// modes) on DispositivoMiniatura. Composition, numbered points, the current
// device and the chart names are put back also when drawing fails; a record
// whose chart cannot be computed leaves a white thumbnail with the reason.
void DibujarMiniatura();
// The design drawn in a thumbnail mode ("" for none).
std::string DisenoMiniatura(char modo);
// The next thumbnail mode (" " -> "1" -> "S" -> "F" -> " ").
char SiguienteModoMiniatura(char modo);

// Moves of the focus: by records (negative back), to an end, to a scroll position.
void MoverFoco(int pasos);
void FocoAlExtremo(bool alFinal);
void FocoEnPosicion(int posicion);

// A mouse click at (x, y) on the list; `derecho` for the right button.
void PulsarEnListaNatal(int x, int y, bool derecho);

// "Marcar": marks every record between the current and the remembered record.
void MarcarRango();
// "Borrar": says how many records go and which (first and last name) and
// deletes them only after "Sí". True when it deleted.
bool BorrarRango();
// The question asked before a range is deleted.
std::string PreguntaBorrarRango(const TTramoRegistros& t);
// "?": asks the search text and moves the focus forward to the next record
// whose name, place and comment match it (or to the last record).
void BuscarEnLista();
// Whether a record matches a search text (folded to capitals without accents).
bool RegistroCoincide(const TRegistroNatal& r, const std::string& texto);

// Asks the category (man, woman, event) when the comment does not give it,
// then the comment itself; the answer, with its category prefix, becomes the
// record's comment.
void PedirComentarioCategoria(TRegistroNatal& r);
// The comment without its category codes, and which codes it held.
struct TCategoria {
    bool Persona = false, Evento = false;
    std::string Sexo;       // ":V:", ":H:" or empty
    std::string Limpio;     // the comment without the codes, trimmed
};
TCategoria LeerCategoria(const std::string& comentario);

// Archives the marked records into a natal-data file chosen in the save
// dialog; when leaving, also those added or edited and never archived
// (FichaSinGuardar). Written records are unmarked. True when it archived, or
// when leaving found nothing to save.
bool ArchivarMarcados(bool alSalir);

// The criteria of the last natal-data search (option lines FilaInicial to
// FilaFinal) under "Criterios de Búsqueda", then the names of the records
// marked at least `minimo`, one line each; a new
// page (nuevaPagina) whenever the next line would pass `altoPagina` less two
// lines.
void EscribirListaMarcados(Lienzo& lienzo, int altoPagina, const std::function<void()>& nuevaPagina, int minimo);
// The line of one record in the printed list.
std::string LineaListaMarcados(const TRegistroNatal& r);
// Asks the printer and prints the list; the focus is kept.
void ListarMarcados(int minimo);

// The relocation viewer's rows: block k (1-based) of a record as shown, with
// the record's time and date joined by "|" as its date and the record's GMT
// difference as its zone.
TLugarNatal LeerBloqueLugar(const TRegistroNatal& r, int k);
// The grid of the viewer: rows of five texts (latitude, longitude, date,
// place, GMT difference), 11 rows or as many as there are blocks.
std::vector<std::array<std::string, 5>> FilasDesplazamientos(const TRegistroNatal& r);
