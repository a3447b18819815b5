// Labels of the divisions of a division ring and of point-set rings: by the
// label class letter a division shows a sign glyph (of the division, of its
// decan or of a divisional chart of the Hindu tradition), an Arabic or Roman
// number, a note name, a ruler glyph, or a name from the two name lists.
//
// Sign numbers run 1 = Aries .. 12 = Pisces. Body letters are those of the
// symbol font map (m Mars, v Venus, h Mercury, l Moon, e Sun, j Jupiter,
// s Saturn, N and S the nodes).
#pragma once

#include <string>
#include <string_view>

// ---- Fixed sequences ------------------------------------------------------------------------

// Sign glyphs in the "Wingdings" face, Aries..Pisces.
inline constexpr const char* SignosWingdings = "^_`abcdefghi";
// Decan rulers by triplicity, decans 1..36.
inline constexpr const char* RegentesDecanatos = "mejvhshvslmjejmhsvvshmjljmesvhshvjlm";
inline constexpr const char* OrdenCaldeo = "mevhlsj";
inline constexpr const char* HorasSolLuna = "elleelleelle";
inline constexpr const char* SenoresPeriodo = "SvelmNjsh";
// Sign letters of the divisional sequences, position 1..12 = sign 1..12.
inline constexpr const char* LetrasSignos = "atgclvLesCAp";

// Name length of the division labels of the first name list (page keyword
// "genios"; 4 at start).
extern int LargoNombresGenios;

// Sign 1..12 of decan 1..36 (decans of a sign go round the triplicity); 0
// outside 1..36.
int SignoDeDecanato(int decanato);
// The Wingdings glyph of sign 1..12; empty outside.
std::string GlifoDeSigno(int signo);
// Sign of the division P (from 0) of a ring of m divisions per sign; 0 when
// the sequence has no sign there.
int SignoDeDivision(int m, int P);
// Ruler sequence of a ring of m divisions per sign, dots removed; empty when
// m has none.
std::string SecuenciaRegentes(int m);
// Ruler letter of the division P of a ring of m divisions per sign; a blank
// when m has no ruler sequence.
char RegenteDeDivision(int m, int P);
// Note name 1..7 (seven names) or 1..12 (twelve), trimmed; empty outside.
std::string NombreDeNota(int n, bool siete);
// Name n (1..72) of the first name list cut by LargoNombresGenios, and name n
// (1..12) of the second list; empty outside. Both lists load on first use.
std::string NombreGenio(int n);
std::string NombreDoce(int n);

// ---- Labels by class ----------------------------------------------------------------------

// Face and size factor of a label class for a ring whose label count is N.
struct TFuenteGlifo {
    std::string Cara;
    double Factor = 1.0;
};
TFuenteGlifo FuenteDeGlifo(char clase, int N);

// Label of division P of ring i for class K; x = IndiceDivision(P, i) (see
// anillodivisiones.h) picks it from the class's sequence. Empty where the
// sequence has no entry.
std::string DibujarRegentes(char K, int P, int i);

// The drawn text of a point-set label of class `clase`.
std::string TextoDeClase(char clase, std::string_view etiqueta);
