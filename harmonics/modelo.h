// The harmogram model: a 16 x 16 table of texts in which column 0 holds the
// key of each row, column 1 its label and columns 2..15 the lines 1..14 of
// the harmogram; the ".dhq" file that stores it; the column commands of the
// main window's panel; and THLine, the samples of one drawn line.
//
// Cell texts are always used with leading and trailing blanks removed. A
// column is a line only when its "RTL" cell is not empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chartdrawing/trazos.h"
#include "platform/lienzo.h"

inline constexpr int ColumnasModelo = 16;
inline constexpr int FilasModelo = 16;
inline constexpr int MaxLineasArmonograma = 14;
inline constexpr int MaxMuestrasLinea = 1096;

// The table itself. One column more than is shown, saved or read: inserting
// a column pushes column 15 into it and deleting a column brings it back.
class TTablaModelo {
public:
    // Empty outside the 17 x 16 storage.
    const std::string& Celda(int columna, int fila) const;
    // Ignored outside the 17 x 16 storage.
    void FijarCelda(int columna, int fila, std::string texto);
    void Vaciar();
    bool operator==(const TTablaModelo&) const = default;

private:
    // No "{}" initialiser: clang 14 crashes constant-evaluating a function-local
    // static of this type with it; the strings start empty either way.
    std::array<std::array<std::string, FilasModelo>, ColumnasModelo + 1> celdas_;
};

// The keys of the rows in their order, and their labels (Windows-1252).
extern const std::array<const char*, FilasModelo> ClavesModelo;
extern const std::array<const char*, FilasModelo> RotulosModelo;

// Comment of the current model (at most 255 characters); empty at start.
extern std::string ComentarioDelModelo;

// Without leading and trailing space characters.
std::string RecortarCelda(std::string_view texto);

// Row of a key: the first row whose trimmed column-0 text begins with the
// three characters of the key (case-sensitive); -1 when none does.
int FilaDeClave(const TTablaModelo& t, std::string_view clave);

// Keys and labels into columns 0 and 1, then the example model; returns its comment.
std::string IniciarModeloArmonograma(TTablaModelo& t);
// The example model (three lines at harmonics 9, 8 and 7); returns its comment.
std::string ModeloDeEjemplo(TTablaModelo& t);

// Trimmed cell of the key's row in column line + 1 (line given as a text).
std::string LeerCeldaModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea);
// The cell rounded (halves to even), or the default when it is no number.
int LeerEnteroModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea, int defecto);
double LeerRealModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea, double defecto);
// Sets the cell of the key's row in column line + 1; nothing when no row holds the key.
void FijarCeldaModelo(TTablaModelo& t, int linea, std::string_view clave, const std::string& texto);
// Lines 1..14 (as texts) whose cell of the key is not empty, with those cells.
void ListarCeldasModelo(const TTablaModelo& t, std::string_view clave, std::vector<std::string>& lineas,
                        std::vector<std::string>& textos);
// Line numbers (as texts) of the columns whose RTL is not empty, in column order.
std::vector<std::string> LineasDelModelo(const TTablaModelo& t);
// Largest QBN among the lines with a QBN (no number counts 0); 0 when none.
int MayorBanda(const TTablaModelo& t);

// ---- The ".dhq" file -------------------------------------------------------------------
//
// One record a line: column, row and text length, each right-aligned in 3
// characters, then the text. The comment is the record (-1, 0). Lines end in CR LF.

// The file's text: the comment record, then every non-empty cell column by
// column, row by row.
std::string TextoDeModelo(const std::string& comentario, const TTablaModelo& t);
// Reads the records of a file's text into the emptied table; returns the
// comment ("sin comentarios" when there is none). Empty lines are skipped.
std::string LeerTextoDeModelo(TTablaModelo& t, std::string_view texto);
// Writes the file; throws std::runtime_error when it cannot be written.
void GuardarModeloArmonograma(const std::string& comentario, const TTablaModelo& t, const std::string& archivo);
// Reads the file (full name, Windows-1252) and sets ComentarioDelModelo. A
// missing file leaves the table as it is and returns "***No existe este
// Modelo***"; an unreadable one throws std::runtime_error.
std::string LeerModeloArmonograma(TTablaModelo& t, const std::string& archivo);

// ---- Column commands -------------------------------------------------------------------

// Columns c.. move one place right; column c keeps its texts (so the new
// column c + 1 starts as its copy). Nothing for c outside 0..15.
void InsertarColumnaModelo(TTablaModelo& t, int columna);
// Columns c + 1.. move one place left; line 2 first takes line 1's texts in
// its empty cells when line 1 is deleted; the last non-empty column is emptied.
void SuprimirColumnaModelo(TTablaModelo& t, int columna);

// " " + the comment before its first "\", or "" when it holds no "\".
std::string SufijoDeComentario();

// ---- One drawn line ----------------------------------------------------------------------

class THLine {
public:
    std::int32_t Cuenta = 0;
    std::int32_t Izquierda = 0;
    std::int32_t Base = 0;
    // How far the pattern has run, so that it runs on from one segment to the next.
    TEstadoPatron Estado;
    std::string Patron;  // at most 40 characters
    double Escala = 0.0;
    double AnchoTotal = 0.0;
    double AltoTotal = 0.0;  // negative: values grow upward
    bool Lista = false;
    std::array<std::int32_t, MaxMuestrasLinea> Muestras{};

    void Vaciar();
    void Colocar(double escala, double izquierda, double ancho, double base, double alto);
    // Appends round(1000 v) while fewer than 1096 samples are held.
    void Agregar(double valor);
    // Sample i (1-based); (0, 0) outside 1..Cuenta or before Colocar.
    TPunto PuntoDeMuestra(int i) const;
    // The x of sample i with the y of value v.
    TPunto PuntoDeValor(int i, double valor) const;
};
