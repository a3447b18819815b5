/*
 * Turns a label class letter and a position into the text to draw. DibujarRegentes maps a ring
 * position to an index or straight to a sequence letter, and TextoDeClase does the like for labels
 * that arrive as text; FuenteDeGlifo supplies the face and size factor to go with them. The sign
 * and ruler sequences are mostly fixed strings read cyclically. A position without an entry
 * travels as 0, a blank or '\0' and comes out as empty text. The shared state is
 * LargoNombresGenios and the two name lists, which must be loaded before they are read.
 */
#include "chartdrawing/etiquetasdivision.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/dispositivo.h"
#include "foundations/mapaglifos.h"
#include "foundations/utilidades.h"

int LargoNombresGenios = 4;

namespace {

// Decan d sits at index d - 1, three to a sign: decan 14 is index 13, sign 9. SecuenciaSignos(3)
// spells the same 36 entries as letters, so the two must agree.
constexpr std::array<int, 36> kSignosDecanatos = {1, 5, 9,  2, 6, 10, 3, 7,  11, 4, 8,  12, 5, 9, 1, 6, 10, 2,
                                                  7, 11, 3, 8, 12, 4, 9, 1, 5,  10, 2, 6, 11, 3, 7, 12, 4, 8};

std::string SinPuntos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '.') r += c;
    return r;
}

// The text rotated left by n (right when n is negative).
std::string Rotar(std::string_view s, int n) {
    const int L = int(s.size());
    if (L == 0) return {};
    // The % operator keeps the sign of n, so L is added before the second remainder: with 12
    // letters n = -1 becomes 11, which brings the last letter to the front.
    n = ((n % L) + L) % L;
    return std::string(s.substr(n)) + std::string(s.substr(0, n));
}

// Letter P (from 0) of a repeating sequence.
char LetraCiclica(const std::string& s, int P) {
    // The blank means "no sequence": NumeroDeLetraSigno turns it into 0 and Glifo into empty text.
    if (s.empty()) return ' ';
    const int L = int(s.size());
    return s[((P % L) + L) % L];
}

// Each text is built once, on the first call, so the returned references stay valid. The dots only
// separate groups for the reader and must be gone before indexing, or every later position would
// shift.
const std::string& SecuenciaSignos(int m) {
    static const std::string s3 = SinPuntos("als.tvC.gLA.cep.lsa.vCt.LAg.epc.sal.Ctv.AgL.pce.");
    static const std::string s4 =
        SinPuntos("acLC.tleA.gvsp.cLCa.leAt.vspg.LCac.eAtl.spgv.CacL.Atle.pgvs.");
    static const std::string s8 = [] {
        std::string r;
        for (int k = 0; k < 4; ++k) r += SinPuntos("atgclvLe.lvLesCAp.sCApatgc.");
        return r;
    }();
    static const std::string s11 = [] {
        std::string r;
        // Each group starts one letter further back and keeps 11 of the 12 letters: k = 0 starts
        // with p, k = 1 with a. The 12 groups make 132 letters.
        for (int k = 0; k < 12; ++k) r += Rotar("pACseLvlcgta", -k).substr(0, 11);
        return r;
    }();
    static const std::string s16 = [] {
        std::string r;
        // A '-' does not occur in LetrasSignos, so these positions yield sign 0 and no glyph.
        for (int k = 0; k < 6; ++k) r += "atgclvLesCAp----";
        return r + "----pACseLvlcgta";
    }();
    static const std::string vacia;
    switch (m) {
        case 3: return s3;
        case 4: return s4;
        case 8: return s8;
        case 11: return s11;
        case 16: return s16;
        default: return vacia;
    }
}

int NumeroDeLetraSigno(char c) {
    // The test on c is needed because strchr finds the terminator when asked for '\0', which would
    // come out as sign 13.
    const char* p = c ? std::strchr(LetrasSignos, c) : nullptr;
    return p ? int(p - LetrasSignos) + 1 : 0;
}

std::string Glifo(char letra) {
    if (letra == ' ' || letra == '\0') return {};
    return GlifoDeLetraActual(letra);
}

// Letter x (from 1) of a sequence; '\0' outside.
char LetraDe(std::string_view s, int x) { return x >= 1 && x <= int(s.size()) ? s[x - 1] : '\0'; }

int LargoMaximoNumero(int N) { return int(std::to_string(std::max(1, N)).size()); }

int LargoMaximoRomano(int N) {
    std::size_t largo = 1;
    // Roman numerals do not grow steadily, so every one up to N is measured: for N = 10 the
    // longest is VIII with 4 characters, not X.
    for (int k = 1; k <= std::max(1, N); ++k) largo = std::max(largo, NumeroRomano(k).size());
    return int(largo);
}

}  // namespace

int SignoDeDecanato(int decanato) {
    return decanato >= 1 && decanato <= 36 ? kSignosDecanatos[decanato - 1] : 0;
}

std::string GlifoDeSigno(int signo) {
    return signo >= 1 && signo <= 12 ? std::string(1, SignosWingdings[signo - 1]) : std::string();
}

int SignoDeDivision(int m, int P) {
    switch (m) {
        case 3:
        case 4:
        case 8:
        case 11:
        case 16: return NumeroDeLetraSigno(LetraCiclica(SecuenciaSignos(m), P));
        case 10: {
            // q is the sign counted from 0 and b adds the division within it. An even q counts
            // from the sign itself, an odd one from the ninth sign, itself included: P = 10 gives
            // b = 1 and sign 10, P = 13 gives b = 4 and sign 1.
            const int q = P / 10, b = q + P % 10;
            return (q % 2 != 0) ? (b + 8) % 12 + 1 : b % 12 + 1;
        }
        case 12: return (P / 12 + P % 12) % 12 + 1;
        default: return ((P % 12) + 12) % 12 + 1;
    }
}

std::string SecuenciaRegentes(int m) {
    switch (m) {
        case 2: return "elle";
        case 3: return SinPuntos("mej.vhs.hvs.lmj.ejm.hsv.vsh.mjl.jme.svh.shv.jlm");
        case 4: return SinPuntos("mlvs.vems.hhjj.lvsm.emsv.hjjh.vsml.msve.jjhh.smlv.svem.jhhj");
        case 5:
        case 30: return "msjhvvhjsm";
        case 6:
        case 7:
        case 9: return "mvhlehvmjssj";
        case 8: return SinPuntos("mvhlehvm.ehvmjssj.jssjmvhl");
        case 10: {
            std::string r;
            // Each pass adds ten letters of either order, both moved on by two letters per pass,
            // for 6 x 20 = 120 letters.
            for (int n = 0; n < 6; ++n)
                r += Rotar("mvhlehvmjssj", 2 * n).substr(0, 10) + Rotar("ssjmvhlehvmj", 2 * n).substr(0, 10);
            return r;
        }
        case 11: {
            std::string r;
            for (int k = 0; k < 12; ++k) r += Rotar("jssjmvhelhvm", -k).substr(0, 11);
            return r;
        }
        case 12: {
            std::string r;
            for (int k = 0; k < 12; ++k) r += Rotar("mvhlehvmjssj", k);
            return r;
        }
        case 16: {
            std::string r;
            for (int k = 0; k < 6; ++k) r += "mvhlehvmjssjshme";
            return r + "emhsjssjmvhelhvm";
        }
        default: return {};
    }
}

// A sequence shorter than the ring simply repeats: the ten letters for m = 5 start again at P =
// 10.
char RegenteDeDivision(int m, int P) { return LetraCiclica(SecuenciaRegentes(m), P); }

std::string NombreDeNota(int n, bool siete) {
    // Every name fills a cell of three characters, so name 5 of the seven starts at offset 12 and
    // reads SOL. Shorter names are padded with blanks, which Recortar takes off.
    const char* tabla = siete ? "DO RE MI FA SOLLA SI " : "DO DO#RE RE#MI FA FA#SOLSL#LA LA#SI ";
    const int cuenta = siete ? 7 : 12;
    if (n < 1 || n > cuenta) return {};
    return Recortar(std::string_view(tabla + 3 * (n - 1), 3));
}

std::string NombreGenio(int n) {
    if (n < 1 || n > 72) return {};
    CargarNombresGenios();
    std::string nombre = NombresGenios[n - 1];
    // A length of 1 to 12 keeps that many characters and stops at the first blank; above 12 the
    // first 11 characters are skipped and up to L taken after them; 0 or less keeps the whole
    // entry.
    const int L = LargoNombresGenios;
    if (L >= 1 && L <= 12) {
        nombre = nombre.substr(0, L);
        const std::size_t blanco = nombre.find(' ');
        if (blanco != std::string::npos) nombre.resize(blanco);
    } else if (L > 12) {
        nombre = nombre.size() > 11 ? nombre.substr(11, L) : std::string();
    }
    return nombre;
}

std::string NombreDoce(int n) {
    if (n < 1 || n > 12) return {};
    CargarNombresDoce();
    return NombresDoce[n - 1];
}

TFuenteGlifo FuenteDeGlifo(char clase, int N) {
    switch (clase) {
        case 'A':
        // The factor follows the widest number of the ring, so that its labels share one size: N =
        // 108 has three digits and gives 2.25.
        case 'Q': return {"Arial", 0.75 * LargoMaximoNumero(N)};
        case 'S': return {"Times New Roman", 0.75 * LargoMaximoNumero(N)};
        case 'R': return {"Times New Roman", 0.4 * LargoMaximoRomano(N)};
        case 'D':
        case 'W':
        case 'I': return {"Wingdings", 1.0};
        case 'F': return {"Arial", 2.25};
        case 'G': return {"Symbol", 0.7};
        default: return {FuenteSimbolosActual(), 0.7};
    }
}

std::string DibujarRegentes(char K, int P, int i) {
    const int x = IndiceDivision(P, i);
    switch (K) {
        case 'A': return std::to_string(x);
        case 'Q': return NombreGenio(IndiceDivision(P, 72));
        case 'S': return NombreDoce(IndiceDivision(P, 72));
        case 'R': return NumeroRomano(x);
        case 'D': return GlifoDeSigno(SignoDeDecanato(x));
        case 'W': return GlifoDeSigno(x);
        case 'I': return GlifoDeSigno(SignoDeDivision(i, P));
        case 'F': return NombreDeNota(x, CuentaEtiquetasAnillo() == 7);
        case 'H': return Glifo(LetraDe(HorasSolLuna, x));
        case 'K': return Glifo(LetraDe(OrdenCaldeo, x));
        case 'L': return Glifo(LetraDe(RegentesDecanatos, x));
        case 'N': return Glifo(LetraDe(SenoresPeriodo, x));
        case 'V': return Glifo(RegenteDeDivision(i, P));
        default: return {};
    }
}

std::string TextoDeClase(char clase, std::string_view etiqueta) {
    const int numero = TextoAEntero(etiqueta, 0);
    switch (clase) {
        case 'D': return GlifoDeSigno(SignoDeDecanato(numero));
        case 'W': return GlifoDeSigno(numero);
        case 'L': return Glifo(LetraDe(RegentesDecanatos, numero));
        case 'K': {
            // The label is a character of the symbol font: back to its body
            // letter, then to the glyph of the current face.
            if (etiqueta.empty()) return {};
            const char* p = std::strchr(CaracteresGlifos, etiqueta[0]);
            // strchr also matches the terminator, hence the second test. A character that is not
            // in the map is returned unchanged.
            if (!p || etiqueta[0] == '\0') return std::string(etiqueta);
            return Glifo(CodigosGlifos[p - CaracteresGlifos]);
        }
        case 'P': {
            std::string r;
            // Blanks are copied by hand because Glifo turns them into empty text, which would
            // close the gaps between the glyphs.
            for (char c : etiqueta) r += c == ' ' ? std::string(" ") : Glifo(c);
            return r;
        }
        default: return std::string(etiqueta);
    }
}
