/*
 * Turns lines of star and deep-sky catalogues into records, and rewrites two plain-text star lists
 * as tidy tables when the program starts. The line readers return false for a line they cannot
 * use, which lets a caller run through a whole file and skip headings. Text stays in single-byte
 * Windows-1252 throughout, so columns count bytes and letter tests compare byte values. The Yale
 * and sky-object readers also set the global OblicuidadVigente and leave it changed. The startup
 * routine first fixes the catalogue names and then runs both converters, whose write failures
 * arrive as exceptions.
 */
#include "astronomy/catalogos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {
// A number past the range of its single-precision field makes the line unreadable.
float Flotante(double v, bool& ok) {
    // Written as a negated "<=" so that NaN, for which every comparison is false, is refused along
    // with infinities. The flag is lowered here but not raised, so it can carry an earlier parsing
    // failure through.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
        ok = false;
        return 0.0f;
    }
    return static_cast<float>(v);
}

// Cut to `ancho` characters, then blanks added up to it.
std::string Ajustar(const std::string& s, std::size_t ancho) {
    std::string r = CortarTexto(s, ancho);
    // Relies on the cut text being no longer than ancho: the subtraction is unsigned and would
    // wrap to a huge count otherwise.
    r.append(ancho - r.size(), ' ');
    return r;
}

// Columns a..b of a line, counted from 1; what lies beyond the line is missing.
std::string Columnas(const std::string& l, std::size_t a, std::size_t b) {
    // A start beyond the line gives an empty text instead of the exception substr would throw; an
    // end beyond it is shortened by substr itself. Columns 3 to 5 of "15TAU47" are "TAU".
    if (a < 1 || a > l.size() || b < a) return {};
    return l.substr(a - 1, b - a + 1);
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

std::string Colapsar(std::string s) {
    // Each round removes one blank of a pair and searches again from the start, so a run of three
    // needs two rounds. A single blank at either end stays; callers trim when that matters.
    std::size_t p;
    while ((p = s.find("  ")) != std::string::npos) s.erase(p, 1);
    return s;
}

std::string QuitarCaracteres(const std::string& s, const std::string& quitar) {
    std::string r;
    for (char c : s)
        if (quitar.find(c) == std::string::npos) r.push_back(c);
    return r;
}

// The marks are a set of characters, not a phrase: "(-" cuts at whichever of the two comes first.
std::string CortarAntesDe(const std::string& s, const std::string& marcas) {
    const std::size_t p = s.find_first_of(marcas);
    return p == std::string::npos ? s : s.substr(0, p);
}

// Blanks around the number are accepted, but an empty text or a lone sign is not.
bool EsEnteroEstricto(const std::string& texto) {
    const std::string t = Recortar(texto);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!EsDigito(t[i])) return false;
    return true;
}

// A file named by the program or a page: its folder when it gives one, else
// the working folder; the name is matched regardless of letter case.
std::filesystem::path RutaTrabajo(const std::string& nombre) {
    const std::filesystem::path p = RutaDe1252(nombre);
    // Only an absolute path is split into folder and name; a relative one goes whole to the search
    // under the working folder.
    if (p.is_absolute()) return BuscarArchivo(p.parent_path(), RutaA1252(p.filename()));
    return BuscarArchivo(CarpetaTrabajo(), nombre);
}

bool LeerLineas(const std::filesystem::path& ruta, std::vector<std::string>& lineas) {
    std::error_code ec;
    std::string contenido;
    // The error_code overload makes a missing or unreachable path an ordinary false instead of an
    // exception. On failure the caller's lines keep their old content.
    if (!std::filesystem::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return false;
    lineas = DividirLineas(contenido);
    return true;
}

std::string FormatoReal94(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%9.4f", x);
    return buf;
}

// Two values of a "|" list field: the first word, then (after one word that
// does not begin like a number) the rest; 99 for what is no number.
void LeerDosValores(const std::string& campo, float& v1, float& v2) {
    // Runs of blanks are reduced first so that a single find separates the words. In "4.2 v 5.1"
    // the rest is "v 5.1"; it begins with neither digit nor sign, so "v" is dropped and the values
    // are 4.2 and 5.1.
    const std::string t = Colapsar(Recortar(campo));
    const std::size_t p = t.find(' ');
    const std::string primero = t.substr(0, p);
    std::string resto = p == std::string::npos ? std::string() : t.substr(p + 1);
    if (!resto.empty() && !EsDigito(resto[0]) && resto[0] != '+' && resto[0] != '-') {
        const std::size_t q = resto.find(' ');
        resto = q == std::string::npos ? std::string() : resto.substr(q + 1);
    }
    // These flags report only a value too large for a float, which Flotante turns into 0; that 0
    // must become 99 or it would pass for a real value.
    bool ok1 = true, ok2 = true;
    v1 = Flotante(TextoAReal(primero, 99.0), ok1);
    v2 = Flotante(TextoAReal(resto, 99.0), ok2);
    if (!ok1) v1 = 99.0f;
    if (!ok2) v2 = 99.0f;
}

// "K.5 III" gives class "K5" and remainder "III"; "KIII" gives "K0" and "III".
void PartirClaseEspectral(const std::string& texto, std::string& clase, std::string& resto) {
    if (texto.empty()) {
        clase.clear();
        resto.clear();
        return;
    }
    // The remainder starts after the class letter. In the dotted form it still begins with the
    // point and digit, for example ".5 III", so two more characters are removed before trimming.
    std::string r = texto.substr(1);
    if (texto.size() >= 3 && texto[1] == '.' && EsDigito(texto[2])) {
        clase = std::string(1, texto[0]) + texto[2];
        r.erase(0, 2);
    } else {
        clase = std::string(1, texto[0]) + "0";
    }
    resto = Recortar(r);
}

// "15TAU47": degrees, sign abbreviation, minutes.
bool LeerLongitudCompacta(const std::string& campo, float& longitud) {
    // Positions are fixed after trimming, so degrees and minutes need two columns each. "15TAU47"
    // gives (2 - 1) * 30 + 15 + 47 / 60 = 45.783 degrees. On failure the output is left untouched.
    const std::string t = Recortar(campo);
    bool okG = false, okM = false;
    const int grados = TextoAEntero(Columnas(t, 1, 2), 0, okG);
    const int signo = NumeroDeSigno(Columnas(t, 3, 5));
    const double minutos = TextoAReal(Columnas(t, 6, 7), 0.0, okM);
    if (!okG || !okM || signo == 0) return false;
    longitud = static_cast<float>((signo - 1) * 30.0 + grados + minutos / 60.0);
    return true;
}

// "5h55": whole hours before the "h", the minutes with trailing non-digits dropped.
bool LeerAscensionRectaHoras(const std::string& campo, float& grados) {
    const std::string t = Recortar(campo);
    const std::size_t h = t.find('h');
    if (h == std::string::npos || h == 0) return false;
    bool ok = false;
    const int horas = TextoAEntero(t.substr(0, h), 0, ok);
    if (!ok) return false;
    std::string minutos = t.substr(h + 1);
    while (!minutos.empty() && !EsDigito(minutos.back())) minutos.pop_back();
    bool enRango = true;
    // An hour is 15 degrees: "5h55" gives (5 + 55 / 60) * 15 = 88.75. A result beyond float range
    // stores 0 and returns false.
    grados = Flotante((horas + TextoAReal(minutos, 0.0) / 60.0) * 15.0, enRango);
    return enRango;
}

bool SoloMayusculas(const std::string& w) {
    for (char c : w) {
        // Without the cast, accented letters would be negative where char is signed, and the range
        // test below would miss them.
        const unsigned char u = static_cast<unsigned char>(c);
        // In Windows-1252 the small accented letters lie from 0xDF up, except 0xF7, the division
        // sign. Digits and punctuation pass as capitals, and so does an empty word, which is why
        // the caller tests for emptiness separately.
        if ((c >= 'a' && c <= 'z') || (u >= 0xDF && u != 0xF7)) return false;
    }
    return true;
}

// Letters (with n-tilde) and "(", ")", ":".
bool EsPalabraDeNombre(const std::string& w) {
    for (char c : w) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u == 0xF1 || u == 0xD1;
        if (!letra && c != '(' && c != ')' && c != ':') return false;
    }
    return true;
}

bool EsNaturaleza(const std::string& w) {
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/')) return false;
    return true;
}

// The text after `etiqueta` in the first stored line that holds it: one
// character skipped, trimmed, a final "." removed.
std::string ValorDeEtiqueta(const std::vector<std::string>& bloque, const std::string& etiqueta) {
    for (const std::string& l : bloque) {
        const std::size_t p = l.find(etiqueta);
        if (p == std::string::npos) continue;
        // The bound keeps substr from throwing when the label ends the line. With the label
        // "Magnitude:", the line "Magnitude: 0.86." gives "0.86".
        std::string v = Recortar(l.substr(std::min(l.size(), p + etiqueta.size() + 1)));
        if (!v.empty() && v.back() == '.') v.pop_back();
        return v;
    }
    // This text is treated like any other value by the callers' cuts, so it reaches the table
    // altered: a missing longitude loses its blank and is cut to "noencontr", and a missing nature
    // becomes "no".
    return "no encontrado";
}

std::string PrimeraPalabra(const std::string& s) {
    const std::string t = Recortar(s);
    return t.substr(0, t.find(' '));
}

TFichaDescriptiva FichaDeBloque(const std::vector<std::string>& b) {
    TFichaDescriptiva f;
    // Name: the first word and the words in capitals that follow it.
    std::string nombre = CortarAntesDe(Colapsar(ValorDeEtiqueta(b, "Fixed star:")), "\",(");
    std::vector<std::string> palabras;
    std::size_t inicio = 0;
    // At least one word is stored even when the name is empty, so palabras[0] below exists.
    while (true) {
        const std::size_t p = nombre.find(' ', inicio);
        palabras.push_back(nombre.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    f.Nombre = palabras[0];
    for (std::size_t k = 1; k < palabras.size() && !palabras[k].empty() && SoloMayusculas(palabras[k]); ++k)
        f.Nombre += " " + palabras[k];
    f.Constelacion = CortarAntesDe(ValorDeEtiqueta(b, "Constellation:"), "(-");
    f.Clase = QuitarCaracteres(ValorDeEtiqueta(b, "Spectral class:"), ".");
    const std::string magnitud = ValorDeEtiqueta(b, "Magnitude:");
    f.Magnitud = PrimeraPalabra(magnitud);
    // The whole magnitude text is searched, because the remark about variability follows the
    // number that the line above keeps. Both results are three characters wide to fill their
    // column.
    f.Variable = MayusculasSinAcentos(magnitud).find("VAR") != std::string::npos ? " V " : "   ";
    f.Naturaleza = CortarAntesDe(ValorDeEtiqueta(b, "Planetary nature:"), ". ");
    f.Longitud = QuitarCaracteres(ValorDeEtiqueta(b, "Longitude 2000:"), " ");
    f.Latitud = QuitarCaracteres(ValorDeEtiqueta(b, "Latitude:"), " '");
    f.AscensionRecta = QuitarCaracteres(ValorDeEtiqueta(b, "Right ascension:"), " ");
    f.Declinacion = QuitarCaracteres(ValorDeEtiqueta(b, "Declination 2000:"), " '");
    return f;
}

std::string LineaDeFicha(const TFichaDescriptiva& f) {
    // The first six fields are padded to fixed widths, but the last four are merely shortened, so
    // the line length varies and the fields must be split at ";". The order of the ten fields
    // agrees with the one LeerLineaEstrella reads.
    return Ajustar(f.Nombre, 18) + ";" + Ajustar(f.Constelacion, 26) + ";" + Ajustar(f.Clase, 3) + ";" +
           Ajustar(f.Magnitud, 6) + ";" + Ajustar(f.Variable, 3) + ";" + Ajustar(f.Naturaleza, 10) + ";" +
           CortarTexto(f.Longitud, 9) + ";" + CortarTexto(f.Latitud, 9) + ";" + CortarTexto(f.AscensionRecta, 9) + ";" +
           CortarTexto(f.Declinacion, 9);
}

}  // namespace

bool LeerLineaYale(const std::string& linea, TEstrellaBarras& e) {
    // The global is changed before any test, so it stays changed even when the line is refused.
    OblicuidadVigente = OblicuidadEstrellas;
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    while (campos.size() < 6) {
        const std::size_t p = linea.find('|', inicio);
        // The sixth field takes all that remains, further bars included. Five fields are enough,
        // since the sixth is not used.
        if (p == std::string::npos || campos.size() == 5) {
            campos.push_back(Recortar(linea.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio)));
            break;
        }
        campos.push_back(Recortar(linea.substr(inicio, p - inicio)));
        inicio = p + 1;
    }
    if (campos.size() < 5) return false;
    const std::string& pos = campos[2];
    if (pos.empty() || !EsDigito(pos[0])) return false;
    // Only one sign occurs; the sum of both positions (from 1) marks the split.
    const std::size_t mas = pos.find('+'), menos = pos.find('-');
    // With one sign the missing one adds 0. In "05 55.2+07 24" the plus is at index 7, so corte is
    // 8: the ascension is the first 7 characters and the declination starts at the sign.
    const std::size_t corte = (mas == std::string::npos ? 0 : mas + 1) + (menos == std::string::npos ? 0 : menos + 1);
    // Zero means no sign and therefore no declination. The upper limit keeps both substr calls in
    // range should two signs add up past the end. Nothing has been written to the record up to
    // here.
    if (corte == 0 || corte > pos.size()) return false;
    e.AscensionRecta = LeerAscensionRecta(pos.substr(0, corte - 1));
    e.Declinacion = LeerGradosMinutosSegundos(pos.substr(corte - 1));
    LeerDosValores(campos[3], e.Valor1, e.Valor2);
    const std::string& c5 = campos[4];
    e.Marca = c5.empty() ? ' ' : c5[0];
    std::string clase, resto;
    // The first character of the field is the mark and the class follows it; the test for an empty
    // field is needed because substr(1) would throw on it.
    PartirClaseEspectral(c5.empty() ? std::string() : c5.substr(1), clase, resto);
    e.Clase = CortarTexto(clase, 2);
    e.Resto = CortarTexto(resto, 16);
    return true;
}

bool LeerLineaObjetoCielo(const std::string& linea, TObjetoCielo& o) {
    OblicuidadVigente = OblicuidadEstrellas;
    if (Recortar(linea).empty()) return false;
    // The length is tested first because indexes 8 and 10 are read next. Digits in both places,
    // inside the ascension columns, tell a data line from a heading.
    if (linea.size() < 11 || !EsDigito(linea[8]) || !EsDigito(linea[10])) return false;
    o.AscensionRecta = LeerAscensionRecta(Columnas(linea, 5, 16));
    o.Declinacion = LeerGradosMinutosSegundos(Columnas(linea, 17, 29));
    const std::string tipo = Recortar(Columnas(linea, 30, 33));
    o.Tipo = tipo == "Gb" ? "B" : tipo == "Gcl" ? "K" : CortarTexto(tipo, 4);

    std::string nombre = Colapsar(Recortar(Columnas(linea, 35, 51)));
    // The split below needs a blank between catalogue letter and number, so "B33" of type Drk
    // becomes "B 33", then prefix "B" and designation "33". A name that still has no blank goes
    // entirely into the designation.
    if (nombre.find(' ') == std::string::npos && !nombre.empty() &&
        ((tipo == "Drk" && nombre[0] == 'B') || (tipo == "Nb" && nombre[0] == 'M')))
        nombre.insert(1, " ");
    const std::size_t blanco = nombre.find(' ');
    std::string prefijo, designacion;
    if (blanco == std::string::npos) {
        designacion = nombre;
    } else {
        prefijo = nombre.substr(0, blanco);
        designacion = nombre.substr(blanco + 1);
    }
    // The prefix LG is dropped but its blank is kept, so "LG 3" is stored as designation " 3" and
    // stays distinct from a plain "3".
    if (prefijo == "LG") {
        prefijo.clear();
        designacion = " " + designacion;
    }
    o.Prefijo = CortarTexto(prefijo, 6);
    o.Designacion = CortarTexto(designacion, 17);
    o.OtroNombre = CortarTexto(Recortar(Columnas(linea, 52, 70)), 18);
    o.Constelacion = CortarTexto(Recortar(Columnas(linea, 78, 80)), 3);
    o.TamanoA = static_cast<float>(TextoAReal(Columnas(linea, 86, 90), 0.01));
    o.TamanoB = static_cast<float>(TextoAReal(Columnas(linea, 93, 97), 0.01));
    o.Magnitud = static_cast<float>(TextoAReal(Columnas(linea, 103, 107), 99.0));
    o.Brillo = static_cast<float>(TextoAReal(Columnas(linea, 113, 117), 99.0));
    o.Notas = linea.size() >= 124 ? CortarTexto(Recortar(linea.substr(123)), 100) : std::string();
    // When either size is zero, both are replaced by an estimate from the two brightness figures:
    // with Brillo 13 and Magnitud 9, sqrt(exp(4)) is about 7.39. Unreadable sizes default to 0.01
    // rather than 0, so they do not come here by themselves.
    if (o.TamanoA * o.TamanoB == 0.0f) {
        const double t = std::sqrt(std::exp(static_cast<double>(o.Brillo) - static_cast<double>(o.Magnitud)));
        o.TamanoA = o.TamanoB = static_cast<float>(t);
    }
    return true;
}

bool BuscarEnCatalogo(const std::string& archivo, const std::string& buscado, double& ascension,
                      std::string& textoAscension, std::string& textoDeclinacion, double& declinacion) {
    std::vector<std::string> lineas;
    if (!LeerLineas(RutaTrabajo(archivo), lineas)) return false;
    // The first matching line wins, and the outputs keep their old values when none matches.
    const std::string clave = MayusculasSinAcentos(buscado);
    for (const std::string& l : lineas) {
        TObjetoCielo o;
        if (!LeerLineaObjetoCielo(l, o)) continue;
        // Prefix and designation are joined without a blank, so "NGC 224" in the catalogue is
        // found by "NGC224" in any letter case. A search text with the blank would not match.
        if (MayusculasSinAcentos(CortarTexto(o.Prefijo + o.Designacion, 23)) != clave) continue;
        ascension = o.AscensionRecta;
        declinacion = o.Declinacion;
        textoAscension = FormatoReal94(ascension);
        textoDeclinacion = FormatoReal94(declinacion);
        return true;
    }
    return false;
}

bool LeerLineaEstrella(const std::string& linea, TEstrellaTexto& e) {
    // Parentheses go before the fields are split, so a number written inside them can still be
    // read.
    const std::string t = QuitarCaracteres(linea, "()");
    auto campo = [&](int n) { return ExtraerCampo(";", t, "", n); };
    e.Nombre = CortarTexto(campo(1), 18);
    e.Constelacion = CortarTexto(campo(2), 24);
    e.Campo3 = CortarTexto(campo(3), 2);
    bool okMag = false, okLat = false, okDec = false;
    // The conversion sets the flag and Flotante may then lower it, so one flag covers both
    // unreadable and oversized numbers. Reading continues after a bad field, which means a false
    // result leaves a partly filled record.
    e.Magnitud = Flotante(TextoAReal(campo(4), 99.0, okMag), okMag);
    const std::string clase = Recortar(MayusculasSinAcentos(campo(5)));
    e.Clase = clase.empty() ? ' ' : clase[0];
    e.Texto = CortarTexto(campo(6), 15);
    const bool okLon = LeerLongitudCompacta(campo(7), e.Longitud);
    e.Latitud = Flotante(TextoAReal(campo(8), -1.0, okLat), okLat);
    const bool okAsc = LeerAscensionRectaHoras(campo(9), e.AscensionRecta);
    e.Declinacion = Flotante(TextoAReal(campo(10), -1.0, okDec), okDec);
    // Tested on the raw line, in capitals only and in any field, not just in the name.
    e.Canopus = linea.find("CANOPUS") != std::string::npos;
    return okMag && okLon && okLat && okAsc && okDec;
}

namespace {
struct TPalabraPlaneta {
    const char* Palabra;
    char Letra;
};
// The order of this table is the order of the letters in NaturalezaPlanetariaLetras. Three letters
// are enough to match inside longer words.
constexpr TPalabraPlaneta kPalabrasPlanetas[6] = {{"MOO", 'l'}, {"MER", 'h'}, {"VEN", 'v'},
                                                  {"MAR", 'm'}, {"JUP", 'j'}, {"SAT", 's'}};
}  // namespace

std::string NaturalezaPlanetariaLetras(const std::string& texto) {
    const std::string t = MayusculasSinAcentos(texto);
    std::string r;
    for (const auto& p : kPalabrasPlanetas)
        if (t.find(p.Palabra) != std::string::npos) r.push_back(p.Letra);
    return r;
}

std::string NaturalezaPlanetaria(const std::string& texto) {
    std::string r = NaturalezaPlanetariaLetras(texto);
    // Only a pair is put in the order of the text; one letter, or three or more, stay in table
    // order. "Mars and Mercury" first gives "hm" and is swapped to "mh". Both words are certain to
    // be found, since their letters came from the same text.
    if (r.size() != 2) return r;
    const std::string t = MayusculasSinAcentos(texto);
    auto posicion = [&](char letra) { return t.find(PalabraDePlaneta(letra)); };
    if (posicion(r[1]) < posicion(r[0])) std::swap(r[0], r[1]);
    return r;
}

std::string PalabraDePlaneta(char letra) {
    for (const auto& p : kPalabrasPlanetas)
        if (p.Letra == letra) return p.Palabra;
    return "???";
}

std::string ColumnasEstrella(const TEstrellaTexto& e) { return Recortar(e.Nombre) + " " + Recortar(e.Constelacion); }

double IndiceClaseEspectral(const std::string& clase) {
    // The position in this string is the whole part, so classes sort along the sequence: "K5"
    // gives 6.5 and "G" without a digit gives 5.4. An unknown or missing letter counts as 8, after
    // M.
    static const std::string kClases = "WOBAFGKM";
    const std::size_t p = clase.empty() ? std::string::npos : kClases.find(clase[0]);
    const double base = p == std::string::npos ? 8.0 : static_cast<double>(p);
    const double decima = (clase.size() >= 2 && EsDigito(clase[1])) ? (clase[1] - '0') / 10.0 : 0.4;
    return base + decima;
}

void ConvertirFichasDescriptivas(const std::string& prefijo, const std::string& raiz, const std::string& extension) {
    const std::filesystem::path carpeta =
        Recortar(prefijo).empty() ? CarpetaTrabajo() : RutaTrabajo(Recortar(prefijo));
    // Leaving before the writer is created keeps an earlier robson.txt when there is nothing to
    // convert.
    if (ListarArchivos(carpeta, raiz + "*" + extension).empty()) return;

    EscritorTexto salida(BuscarArchivo(CarpetaTrabajo(), "robson.txt"));
    // Source files are taken in numerical order from 1 to 9, and a gap in the numbering is
    // skipped.
    for (int k = 1; k <= 9; ++k) {
        std::vector<std::string> lineas;
        if (!LeerLineas(BuscarArchivo(carpeta, raiz + std::to_string(k) + extension), lineas)) continue;
        std::vector<std::string> bloque;
        int marcas = 0;
        auto cerrarBloque = [&] {
            // A block of 12 lines or fewer is discarded as too short for a star, which also drops
            // scraps left between entries or at the end of a file.
            if (bloque.size() > 12) salida.EscribirLinea(LineaDeFicha(FichaDeBloque(bloque)));
            bloque.clear();
            marcas = 0;
        };
        for (const std::string& l : lineas) {
            // 300 lines are kept; past that the last one is overwritten.
            if (bloque.size() < 300) bloque.push_back(CortarTexto(l, 128));
            else bloque.back() = CortarTexto(l, 128);
            // The full line is searched, not the stored 128 characters, so a block closes properly
            // even when its text was cut or overwritten. The closing line has already been stored
            // and belongs to the block it ends.
            const std::string u = MayusculasSinAcentos(l);
            if (u.find("IN RIGHT ASCENSION ORDER") != std::string::npos) ++marcas;
            if (u.find("IN ALPHABETICAL ORDER") != std::string::npos) ++marcas;
            if (marcas >= 2) cerrarBloque();
        }
        // The last block may lack its closing marks; ending it here also stops it from running
        // into the next file.
        cerrarBloque();
    }
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir robson.txt");
}

void ConvertirCatalogoFijas(const std::string& origen, const std::string& destino) {
    std::vector<std::string> lineas;
    if (!LeerLineas(RutaTrabajo(origen), lineas)) return;
    static const char* const kCodigos[12] = {"AR", "TA", "GE", "CN", "LE", "VI",
                                             "LI", "SC", "SA", "CP", "AC", "PI"};
    static const char* const kSignos[12] = {"Aries", "Tauro",   "Geminis",   "Cancer",      "Leo",     "Virgo",
                                            "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};
    EscritorTexto salida(RutaTrabajo(destino));
    for (const std::string& bruta : lineas) {
        const std::string t = Recortar(bruta);
        // The length test guards t[2]. A data line has the sign code in columns 1 and 2, a blank,
        // the degrees in columns 4 and 5, and the star's words from column 7.
        if (t.size() < 3 || t[2] != ' ') continue;
        int signo = 0;
        for (int s = 0; s < 12; ++s)
            if (t.compare(0, 2, kCodigos[s]) == 0) signo = s + 1;
        if (signo == 0) continue;
        const std::string textoGrados = Columnas(t, 4, 5);
        if (!EsEnteroEstricto(textoGrados)) continue;
        const int grados = TextoAEntero(textoGrados, 0);

        // Words at every single blank: two blanks give an empty word.
        const std::string resto = t.size() > 6 ? t.substr(6) : std::string();
        std::vector<std::string> w;
        std::size_t inicio = 0;
        while (true) {
            const std::size_t p = resto.find(' ', inicio);
            w.push_back(resto.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
            if (p == std::string::npos) break;
            inicio = p + 1;
        }
        std::string nombre = w[0];
        // The name grows until a word that is not made of letters, normally the magnitude; the
        // last word is never taken. An empty word from a double blank counts as a name word and
        // adds a blank.
        std::size_t j = 1;
        while (j + 1 < w.size() && EsPalabraDeNombre(w[j])) nombre += " " + w[j++];
        // The first test must come first, since the unsigned subtraction would wrap. With "Alpha
        // Tauri 1 -5.5 MA/JU", j stops at 2 and exactly two words remain after the magnitude.
        if (j >= w.size() || w.size() - (j + 1) < 2) continue;  // magnitude, latitude, nature needed
        const double magnitud = TextoAReal(w[j], 9.9);
        const std::string& naturaleza = w.back();
        if (!EsNaturaleza(naturaleza)) continue;
        // Latitude and nature are counted from the end, so extra words after the magnitude do no
        // harm.
        const double latitud = TextoAReal(w[w.size() - 2], -1.0);
        // Degrees within the sign become degrees of the whole circle: TA 12 gives 2 * 30 - 30 + 12
        // = 42.
        const double longitud = signo * 30.0 - 30.0 + grados;
        // Fields are told apart by column alone, because names may contain blanks; changing a
        // width moves all that follow it.
        salida.EscribirLinea(Ajustar(kSignos[signo - 1], 12) + CampoReal(longitud, 7, 1) + CampoReal(latitud, 7, 1) +
                             CampoReal(magnitud, 7, 1) + " " + Ajustar(nombre, 30) + " " + Ajustar(naturaleza, 15));
    }
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir " + destino);
}

void IniciarCatalogosEstrellas() {
    ArchivoEstrellas = "starsNEW.mod";
    ArchivoMansionesLongitud = "BenEzra.txt";
    // A conversion that fails leaves its old result in place; the program still starts.
    try {
        // The blank prefix selects the working folder, where ZZstar1.txt to ZZstar9.txt are looked
        // for. Each conversion has its own try, so a failure here does not prevent the next one.
        ConvertirFichasDescriptivas("", "ZZstar", ".txt");
    } catch (const std::exception&) {
    }
    try {
        ConvertirCatalogoFijas("FixedStr.txt", "Ptolemy.txt");
    } catch (const std::exception&) {
    }
}
