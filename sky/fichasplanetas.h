// Interpretation cards: one card per body of DominiosArmonicos, stacked in a
// box, each a row of five columns (sign, body, house, rulership, aspects)
// with the keyword texts of a built-in Spanish table and, for planet pairs,
// of the text file "alpher_a.txt" ("key,text" lines; keys such as "lvb": the
// card's body, the other planet, "b" harmonious or "m" tense).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;

// The lines of "alpher_a.txt" for the card command in progress: emptied at
// its start, filled on the first pair look-up, released at its end.
extern std::vector<std::string> ListaAdjetivos;

// Clears `lista` and fills it with the entries of a key: "s" + the sign's
// "Wingdings" character ("^" Aries .. "i" Pisces), "p" + a planet letter of
// "elhvmjs", "c" + a Roman numeral I..XII (Windows-1252 texts; empty entries
// leave a blank line); "a" + anything through BuscarAdjetivos; any other key
// gives an empty list.
void TablaAdjetivos(std::string_view clave, std::vector<std::string>& lista);

// Appends the trimmed non-empty lines of a file (at most 255 characters
// each); a missing file leaves the list as it was.
void LeerAdjetivos(const std::filesystem::path& archivo, std::vector<std::string>& lista);
// The same for the file's text.
void LeerAdjetivosDeTexto(std::string_view texto, std::vector<std::string>& lista);

// Appends, in file order, the text after "<key without its first character>,"
// of every line of ListaAdjetivos that begins with it; loads ListaAdjetivos
// from "alpher_a.txt" of the working folder while it is empty.
void BuscarAdjetivos(std::string_view clave, std::vector<std::string>& lista);

// The keyword list of a key in the column (x, ancho) from `y`, for a card
// `alto` high: "Arial" of size T, lowered one pixel at a time until the
// widest entry and the lines fit; entries end two blanks before the column's
// right edge; no line starts below y + alto (nor below `fondo` when given).
// The colour is changed only when one is given.
void DibujarListaClaves(Lienzo& lienzo, std::string_view clave, int x, int ancho, int y, int alto, int T,
                        std::optional<TColor> color, std::optional<int> fondo = std::nullopt);

// The card page in the box (x0, y0, ancho, alto) for chart `carta`. The
// command text has "/" fields: 1 the word; 2 the base size B (8); 3 the
// keyword size T (8); 4..8 the column weights (1 each; negative ones count
// 0, all zero counts 1 each); 9 a switch, "no" keeping only the body column's
// contents.
void DibujarFichasPlanetas(TCarta& carta, const std::string& orden, int x0, int y0, int ancho, int alto,
                           TDispositivo& d);

// What a card's aspect column lists for body `letra`: the harmonious
// planets, "/", the tense ones (planets of "hvlemjs" other than the body;
// orbs 10, 10, 9, 8, 5 degrees for harmonics 1, 2, 3, 4, 6).
std::string TextoAspectosFicha(TCarta& carta, char letra);
