/*
 * Turns the text of a wheel design into the ring table and the item list that the wheel is drawn
 * from. LeerEstiloDibujo resets the style, gives the part before '/' to LeerAnillos and cuts the
 * rest into tokens, which become entries of ElementosRueda; equal neighbours are then merged into
 * ListaDibujoRueda and sizes are scaled. Everything lives in globals, so one design is held at a
 * time and a new reading replaces it. The harmonic, subharmonic and division count are consulted
 * while parsing and must be set beforehand.
 */
#include "chartdrawing/disenorueda.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "chartdrawing/enlaces.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

double DivisionesCirculo = 12.0;

// Entries run from 1 to NumAnillos, hence the extra place in the array; the item tables are
// numbered the same way.
std::array<TAnilloRueda, MaxAnillosRueda + 1> AnillosRueda;
int NumAnillos = 0;
double AnchoTotalAnillos = 1.0;
double DiscoInterior = 0.0;
double AnchoUltimoB = 0.0;
int CartasNecesarias = 1;
int CartaPrimerPlaneta = 1;

// Items as parsed, before merging and with unscaled sizes; ListaDibujoRueda holds the merged and
// scaled copy.
std::array<TElementoRueda, MaxElementosRueda + 1> ElementosRueda;
int NumElementosRueda = 0;
std::array<TElementoRueda, MaxElementosRueda + 1> ListaDibujoRueda;
int NumListaDibujo = 0;

bool DisenoDrekkana = false;
bool DisenoDwadasamsa = false;
bool NumerarDivisiones = false;
bool DisenoUsaSubarmonico = false;
bool DisenoConEfemerides = false;

char ClaseEtiquetas = 'W';
int CuentaEtiquetas = 12;
int PasoEtiquetas = 0;
bool EtiquetasGiradas = false;
bool EtiquetasOrnamento = false;
double DesfaseEtiquetas = 0.0;
// Base carried from one division item to the next: in "1-4:9,12" the ring 12 also gets base 9.
int BaseRecordada = 12;

std::string LetrasItems = ".g.Dd.o";

namespace {

// The order fixes the mask bits: the first letter, b, is worth 256 and the last, 0, is worth 1.
// Reordering the string changes the meaning of existing masks.
constexpr std::string_view kLetrasSwitch = "bgDdiorR0";
constexpr std::size_t kLargoLetrasItems = 12;

int DivisionesPorDefecto() { return static_cast<int>(Round(DivisionesCirculo)); }
int SubarmonicoRedondeado() { return static_cast<int>(Round(Subarmonico)); }
bool ArmonicoUno() { return ArmonicoActual == 1.0; }

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

bool Contiene(std::string_view conjunto, char c) { return conjunto.find(c) != std::string_view::npos; }

// Number made of the leading digits from `desde` (advanced past them); the
// default when there is none.
double NumeroInicial(std::string_view t, std::size_t& desde, double defecto) {
    if (desde >= t.size() || !EsDigito(t[desde])) return defecto;
    // Summed as a double, so a long run of digits cannot overflow an integer.
    double n = 0;
    while (desde < t.size() && EsDigito(t[desde])) n = n * 10 + (t[desde++] - '0');
    return n;
}

int EnteroInicial(std::string_view t, std::size_t& desde, int defecto) {
    const double n = NumeroInicial(t, desde, defecto);
    // Converting a double beyond the int range is undefined, so the value is capped first.
    return static_cast<int>(std::min(n, 2147483647.0));
}

// The number after the leading non-digits (digits and "."); the default when there is none.
double NumeroTrasLetras(std::string_view t, double defecto) {
    // "d12.5x" yields 12.5. A text without digits hands TextoAReal an empty piece together with
    // the default.
    std::size_t i = 0;
    while (i < t.size() && !EsDigito(t[i])) ++i;
    std::size_t j = i;
    while (j < t.size() && (EsDigito(t[j]) || t[j] == '.')) ++j;
    return TextoAReal(t.substr(i, j - i), defecto);
}

TElementoRueda ElementoPorDefecto() {
    TElementoRueda e;
    e.Letra = ' ';
    e.Etiqueta = " ";
    e.Paso = 0;
    e.Cuenta = e.Base = DivisionesPorDefecto();
    e.Numero = 1;
    e.Tamano = 1.0f;
    e.Factor = 1.0f;
    e.Clase = 'W';
    e.Archivo.clear();
    e.Mascara = 0;
    return e;
}

// A new item with the defaults; when the table is full it replaces the 48th.
TElementoRueda& NuevoElementoRueda(char letra) {
    if (NumElementosRueda < MaxElementosRueda) ++NumElementosRueda;
    // The reference points into the global table, and once the table is full the next call reuses
    // the same slot. Finish filling one item before asking for another.
    TElementoRueda& e = ElementosRueda[NumElementosRueda];
    e = ElementoPorDefecto();
    e.Letra = letra;
    return e;
}

// Only n = 0..250 make items: the range is cut to that before anything is
// summed, so a typed range of a billion costs no more than 0..250.
constexpr int kUltimaDivision = 250;

// Sum of the weights 1/sqrt(k + 0.75) over the range, by which TamanoConSuma divides. For 1 to 3
// it is 0.756 + 0.603 + 0.516 = 1.875.
double SumaInversaRaiz(int desde, int hasta) {
    desde = std::max(desde, 0);
    hasta = std::min(hasta, kUltimaDivision);
    double s = 0.0;
    for (long long k = desde; k <= hasta; ++k)
        if (k + 0.75 > 0) s += 1.0 / std::sqrt(k + 0.75);
    return s;
}

double TamanoConSuma(int n, int desde, int hasta, double porcentaje, double suma) {
    // Division 0 takes the plain percentage, and an empty range, whose sum is 0, would otherwise
    // divide by zero.
    if (n <= 0 || suma <= 0) return porcentaje;
    desde = std::max(desde, 0);
    hasta = std::min(hasta, kUltimaDivision);
    // The rings share count times percentage by weight, so higher divisions come out narrower. For
    // 1 to 3 at 100 the sizes are 121, 96 and 83, which together make 300.
    return static_cast<double>(
        Round(porcentaje * (static_cast<double>(hasta) - desde + 1) * (1.0 / std::sqrt(n + 0.75)) / suma));
}

void ElementoJ(std::string resto) {
    if (resto.empty()) resto = "a1 ";
    else resto += "   ";
    // The full form is '-', body, unit, factor, ':' and size; without a dash, body 'a' is put in
    // front. "b5:2" becomes "-ab5:2" plus padding, giving label "ba", factor 5 and size 2. The
    // three spaces added above guarantee that positions 1 and 2 exist.
    if (resto.find('-') == std::string::npos) resto = "-a" + resto;
    TElementoRueda& e = NuevoElementoRueda('J');
    e.Etiqueta = std::string{resto[2], resto[1]};
    resto.erase(0, 3);
    const std::size_t dos = resto.find(':');
    if (dos != std::string::npos) {
        e.Tamano = static_cast<float>(TextoAReal(resto.substr(dos + 1), 1.0));
        resto.erase(dos);
    }
    if (!Recortar(resto).empty()) e.Factor = static_cast<float>(TextoAReal(resto, 1.0));
    e.Numero = 1;
}

void ElementoS(std::string resto) {
    double tamano = 1.0;
    const std::size_t dos = resto.find(':');
    if (dos != std::string::npos) {
        tamano = TextoAReal(resto.substr(dos + 1), 1.0);
        resto.erase(dos);
    }
    std::string nombre = MayusculasSinAcentos(resto).substr(0, 12);
    // "abc:2" gives the file ABC.SYN with size 2. Since the result is cut to 12 characters, eight
    // is the longest bare name that keeps the whole extension.
    if (nombre.find('.') == std::string::npos) nombre = (nombre + ".SYN").substr(0, 12);
    TElementoRueda& e = NuevoElementoRueda('S');
    e.Archivo = nombre;
    e.Tamano = static_cast<float>(tamano);
}

void ElementosDivision(std::string_view codigo) {
    char letra = 'z';
    std::string etiqueta;
    std::string resto(codigo);
    bool arroba = false;
    if (!resto.empty() && resto[0] == 'O') {
        letra = 'O';
        DisenoUsaSubarmonico = true;
        resto.erase(0, 1);
        // A bare "O" is thus read as label "fu" and number 1. Either letter may be left out,
        // because each is recognised by its own set.
        char e1 = 'f', e2 = 'u';
        if (!resto.empty() && Contiene("ifVTJ", resto[0])) {
            e1 = resto[0];
            resto.erase(0, 1);
        }
        if (!resto.empty() && Contiene("gqxm", resto[0])) {
            e2 = resto[0];
            resto.erase(0, 1);
        }
        etiqueta = std::string{e1, e2};
        if (resto.empty()) resto = "1";
        // A star stands for the list of active harmonics, and a second star multiplies them by the
        // subharmonic. With 1 and 3 active and subharmonic 4, "O**:9" is read again as "O4:9" and
        // "O12:9". The rebuilt codes have a number in place of the star, so the recursion ends
        // there.
        if (resto[0] == '*') {
            resto.erase(0, 1);
            long long multiplo = 1;
            if (!resto.empty() && resto[0] == '*') {
                resto.erase(0, 1);
                multiplo = SubarmonicoRedondeado();
            }
            for (unsigned char v : ExpandirRangos(TextoArmonicosActivos()))
                LeerElementoRueda("O" + std::to_string(multiplo * v) + resto);
            return;
        }
        // '@' is replaced by the rounded subharmonic, and the sizes are then not weighted: with
        // subharmonic 4, "O@-8" makes rings 4 to 8, each at the full percentage.
        if (resto[0] == '@') {
            resto.erase(0, 1);
            resto = std::to_string(SubarmonicoRedondeado()) + resto;
            arroba = true;
        }
    }
    std::string rango = resto;
    // What remains has the form range:base:percentage. Without a colon the remembered base
    // applies; with one, the subharmonic is the fallback for the base.
    int base = BaseRecordada;
    double porcentaje = 100.0;
    const std::size_t dos = resto.find(':');
    if (dos != std::string::npos) {
        rango = resto.substr(0, dos);
        const std::string cola = resto.substr(dos + 1);
        const std::size_t dos2 = cola.find(':');
        base = TextoAEntero(cola.substr(0, dos2), SubarmonicoRedondeado());
        if (dos2 != std::string::npos) porcentaje = TextoAReal(cola.substr(dos2 + 1), 100.0);
    }
    int desde, hasta;
    const std::size_t guion = rango.find('-');
    if (guion == std::string::npos) {
        desde = hasta = TextoAEntero(rango, 12);
    } else {
        desde = TextoAEntero(rango.substr(0, guion), 12);
        hasta = TextoAEntero(rango.substr(guion + 1), 12);
    }
    const int primero = std::max(desde, 0), ultimo = std::min(hasta, kUltimaDivision);
    // A reversed range, or one wholly outside 0 to 250, makes no item and also leaves
    // BaseRecordada as it was.
    if (primero > ultimo) return;
    // Computed once for the whole range, not again for each ring.
    const double suma = arroba ? 0.0 : SumaInversaRaiz(desde, hasta);
    for (int n = primero; n <= ultimo; ++n) {
        TElementoRueda& e = NuevoElementoRueda(letra);
        e.Etiqueta = etiqueta;
        e.Numero = n;
        e.Tamano = static_cast<float>(arroba ? porcentaje : TamanoConSuma(n, desde, hasta, porcentaje, suma));
        e.Base = base;
        BaseRecordada = base;
    }
}

// Equal neighbours in the item list are one ring: the same letter, label,
// number and base, and for switch and synthesis items the same mask and file.
bool MismoElemento(const TElementoRueda& a, const TElementoRueda& b) {
    // Size is not compared, so neighbours of different widths can still merge.
    return a.Letra == b.Letra && a.Etiqueta == b.Etiqueta && a.Numero == b.Numero && a.Base == b.Base &&
           a.Mascara == b.Mascara && a.Archivo == b.Archivo;
}

void FusionarElementos() {
    NumListaDibujo = 0;
    for (int i = 1; i <= NumElementosRueda; ++i) {
        const TElementoRueda& e = ElementosRueda[i];
        // Each item is compared with the last one kept, so an equal item further on, after a
        // different one, stays separate. Two neighbours of size 100 become one of 200 if their
        // letter is in LetrasEnBanda; for other letters the first size stands.
        if (NumListaDibujo > 0 && MismoElemento(ListaDibujoRueda[NumListaDibujo], e)) {
            if (Contiene(LetrasEnBanda, e.Letra)) ListaDibujoRueda[NumListaDibujo].Tamano += e.Tamano;
            continue;
        }
        ListaDibujoRueda[++NumListaDibujo] = e;
    }
}

}  // namespace

double TamanoEnRango(int n, int desde, int hasta, double porcentaje) {
    if (n <= 0) return porcentaje;
    // The same weighting for a single division, with the sum worked out on each call: n = 1 in 1
    // to 3 at 100 gives 121.
    return TamanoConSuma(n, desde, hasta, porcentaje, SumaInversaRaiz(desde, hasta));
}

// ---- Switch letters --------------------------------------------------------------------------

void AlternarLetraItem(char letra) {
    // Removing the letter doubles as the test: if the length changed, the letter was on and is now
    // off; if not, it has to be added.
    const std::size_t antes = LetrasItems.size();
    LetrasItems.erase(std::remove(LetrasItems.begin(), LetrasItems.end(), letra), LetrasItems.end());
    if (LetrasItems.size() != antes) return;
    // Placeholders give way first, so a letter switched on is never cut off.
    if (LetrasItems.size() >= kLargoLetrasItems)
        LetrasItems.erase(std::remove(LetrasItems.begin(), LetrasItems.end(), '.'), LetrasItems.end());
    LetrasItems += letra;
    if (LetrasItems.size() > kLargoLetrasItems) LetrasItems.resize(kLargoLetrasItems);
}

std::int32_t MascaraLetrasItems() {
    // The starting value has its low 14 bits clear, so adding the nine switch bits never carries
    // into the rest. With g, D, d and o on, the sum is -16384 + 128 + 64 + 32 + 8 = -16152.
    std::int32_t m = -16384;
    for (std::size_t i = 0; i < kLetrasSwitch.size(); ++i)
        if (ItemActivo(kLetrasSwitch[i])) m += 1 << (kLetrasSwitch.size() - 1 - i);
    return m;
}

void FijarLetrasItems(std::int32_t mascara) {
    // Inverse of MascaraLetrasItems: just the nine low bits are read, so the constant in the upper
    // bits has no effect. -16152 gives "odDg"; the order differs from the usual string, but
    // ItemActivo searches for letters wherever they stand.
    LetrasItems.clear();
    for (std::size_t bit = 0; bit < kLetrasSwitch.size(); ++bit)
        if (mascara & (1 << bit)) LetrasItems += kLetrasSwitch[kLetrasSwitch.size() - 1 - bit];
}

// The dot fills places in LetrasItems and must not pass for a letter that is on.
bool ItemActivo(char letra) { return letra != '.' && LetrasItems.find(letra) != std::string::npos; }

// ---- Parsing -----------------------------------------------------------------------------------

void ReiniciarEstiloDibujo() {
    DisenoDrekkana = DisenoDwadasamsa = false;
    DisenoUsaSubarmonico = DisenoConEfemerides = false;
    EtiquetasGiradas = EtiquetasOrnamento = false;
    DesfaseEtiquetas = 0.0;
    PasoEtiquetas = 0;
    // Resetting the remembered base keeps one design's base from leaking into the next.
    CuentaEtiquetas = BaseRecordada = DivisionesPorDefecto();
    ClaseEtiquetas = 'W';
    LetrasItems = ".g.Dd.o..";
}

void ReservarMemoriaAnillos() {
    // Nothing is allocated, as the tables are fixed arrays; this empties them and restores the
    // starting style. NumerarDivisiones is cleared separately because ReiniciarEstiloDibujo leaves
    // it alone.
    LiberarMemoriaAnillos();
    ReiniciarEstiloDibujo();
    LetrasItems = ".g.Dd.o";
    NumerarDivisiones = false;
}

void LiberarMemoriaAnillos() {
    for (auto& a : AnillosRueda) a = TAnilloRueda{};
    for (auto& e : ElementosRueda) e = TElementoRueda{};
    for (auto& e : ListaDibujoRueda) e = TElementoRueda{};
    NumAnillos = NumElementosRueda = NumListaDibujo = 0;
    AnchoTotalAnillos = 1.0;
    DiscoInterior = AnchoUltimoB = 0.0;
    CartasNecesarias = CartaPrimerPlaneta = 1;
}

void LeerAnillos(std::string_view texto) {
    CartaPrimerPlaneta = 0;
    bool hayPlaneta = false;
    std::string t(texto.substr(0, texto.find('/')));
    DiscoInterior = 0.0;
    AnchoUltimoB = 0.0;
    // With a closing comma the last token ends like the others, and the search for ',' below
    // always succeeds.
    t += ",";
    // Letters for tokens that give none. The next one is appended to every token: "5" becomes
    // "5a", while "3p" becomes "3pz", where the extra letter does no harm. "5,3p,2z" therefore
    // yields rings a, p and z with a total width of 10.
    std::string defectos = "azpbbbbb";
    for (auto& a : AnillosRueda) a = TAnilloRueda{};
    int k = 0;
    double suma = 0.0;
    std::size_t pos = 0;
    while (pos < t.size() && k < MaxAnillosRueda) {
        const std::size_t fin = t.find(',', pos);
        std::string token = t.substr(pos, fin - pos);
        pos = fin + 1;
        if (!defectos.empty()) token += defectos[0];
        std::size_t i = 0;
        const double ancho = NumeroInicial(token, i, 1.0);
        // With the default letters used up a token may have no letter: no ring.
        if (i >= token.size()) continue;
        const char letra = token[i];
        // The inner disc is given in tenths, so "3i" is 0.3. It is no ring: it adds no width and
        // uses up no default letter.
        if (letra == 'i') {
            DiscoInterior = ancho / 10.0;
            continue;
        }
        // A letter matching the front of the defaults uses up that one entry; any other is struck
        // out wherever it occurs. After "5,3p" the next bare width is thus a z ring, and p is not
        // offered again.
        if (!defectos.empty() && letra == defectos[0]) defectos.erase(0, 1);
        else defectos.erase(std::remove(defectos.begin(), defectos.end(), letra), defectos.end());
        TAnilloRueda& a = AnillosRueda[++k];
        a.Tipo = letra;
        a.Segundo = ' ';
        a.Ancho = ancho;
        if (letra == 'b') AnchoUltimoB = ancho;
        std::size_t j = i + 1;
        a.Carta1 = EnteroInicial(token, j, 1);
        // One character of any kind separates the two chart numbers: "2p1-3" reads charts 1 and 3,
        // while "2p" reads chart 1 for both.
        if (j < token.size()) ++j;
        a.Carta2 = EnteroInicial(token, j, a.Carta1);
        if (letra == 'p' && !hayPlaneta) {
            hayPlaneta = true;
            CartaPrimerPlaneta = a.Carta1;
        }
        suma += ancho;
    }
    NumAnillos = k;
    AnchoTotalAnillos = suma;
    CartasNecesarias = 0;
    for (int r = 1; r <= k; ++r) {
        // Chart numbers are brought into 1 to 5 before the highest one is taken as the number of
        // charts needed.
        AnillosRueda[r].Carta1 = std::clamp(AnillosRueda[r].Carta1, 1, 5);
        AnillosRueda[r].Carta2 = std::clamp(AnillosRueda[r].Carta2, 1, 5);
        CartasNecesarias = std::max({CartasNecesarias, AnillosRueda[r].Carta1, AnillosRueda[r].Carta2});
    }
    if (CartaPrimerPlaneta < 1) CartaPrimerPlaneta = 1;
    // The planet chart was noted before the clamping: for "2p9" it is still 9 here and becomes 5,
    // like its ring.
    if (CartaPrimerPlaneta > CartasNecesarias) CartaPrimerPlaneta = CartasNecesarias;
}

void LeerGrupoItems(std::string_view grupo) {
    // Letters are toggled, not set, and once each even if repeated in the group. After a reset,
    // "{gR}" turns g off and R on. The 'T' item keeps the mask as it stands at this point, and a
    // later group starts from that state.
    for (char letra : kLetrasSwitch)
        if (Contiene(grupo, letra)) AlternarLetraItem(letra);
    NuevoElementoRueda('T').Mascara = MascaraLetrasItems();
}

void LeerElementoRueda(std::string_view codigo) {
    if (codigo.empty()) return;
    const char c = codigo[0];
    const std::string resto(codigo.substr(1));
    const char segundo = codigo.size() > 1 ? codigo[1] : '\0';

    // Exact codes and first letters are tested in turn, and what none of them takes goes to
    // ElementosDivision. "Dk" and "Dw" set a flag and create no item.
    if (codigo == "Dk") {
        DisenoDrekkana = true;
    } else if (codigo == "Dw") {
        DisenoDwadasamsa = true;
    } else if (c == 'N') {
        TElementoRueda& e = NuevoElementoRueda('N');
        // "Nw36:5" gives class W, count 36 and step 5. A missing or unknown class letter becomes
        // 'A', and a non-digit in third place is taken as the label.
        e.Clase = segundo != '\0' && Contiene("WDLARKHNSQVIFwdlarkhnsqvif", segundo)
                      ? static_cast<char>(std::toupper(static_cast<unsigned char>(segundo)))
                      : 'A';
        e.Etiqueta = codigo.size() > 2 && !EsDigito(codigo[2]) ? std::string(1, codigo[2]) : std::string(" ");
        const std::size_t dos = codigo.find(':');
        // A count no int can hold makes no divisions at all.
        const double cuenta = NumeroTrasLetras(codigo.substr(0, dos), SubarmonicoRedondeado());
        e.Cuenta = std::isfinite(cuenta) && std::fabs(cuenta) <= 2147483647.0 ? static_cast<std::int32_t>(cuenta) : 0;
        e.Paso = dos == std::string_view::npos ? 0 : TextoAEntero(codigo.substr(dos + 1), 0);
    } else if (c == 'C') {
        TElementoRueda& e = NuevoElementoRueda('C');
        e.Tamano = segundo == 'c' ? 3.0f : 2.0f;
        const std::size_t dos = codigo.rfind(':');
        if (dos != std::string_view::npos) {
            // A positive size after the last colon replaces the default; zero or a negative number
            // leaves it standing.
            const double t = TextoAReal(codigo.substr(dos + 1), 0.0);
            if (t > 0) e.Tamano = static_cast<float>(t);
        }
        e.Clase = segundo == '\0' || segundo == ':' ? ' ' : segundo;
    } else if (c == 'E') {
        NuevoElementoRueda('E').Tamano = 7.0f;
        DisenoConEfemerides = true;
        DisenoUsaSubarmonico = true;
    } else if (c == 'V') {
        std::string v(codigo);
        // Fills whatever is missing at the end: "V" becomes "V1inx" and "V3iy" becomes "V3iyx",
        // which is three rings with label "iyx". This also guarantees that v[1] and the three
        // label characters exist.
        if (v.size() < 5) v += std::string_view("1inx").substr(v.size() - 1);
        TElementoRueda& e = NuevoElementoRueda('V');
        e.Tamano = 3.0f;
        const std::size_t p = std::string_view("123456789abcdefghijklmn").find(v[1]);
        e.Clase = static_cast<char>(p == std::string_view::npos ? 0 : p + 1);
        e.Etiqueta = v.substr(2, 3);
        DisenoUsaSubarmonico = true;
    } else if (c == 'W' || c == 'w' || c == 'b') {
        TElementoRueda& e = NuevoElementoRueda(c);
        e.Etiqueta = resto.substr(0, 3);
        DisenoUsaSubarmonico = true;
    } else if (codigo == "H") {
        NuevoElementoRueda('H').Tamano = 5.0f;
    } else if (c == 'X') {
        // Like 't', 'M', 'G' and 'U', this item is made at harmonic 1; at any other the code is
        // dropped without falling through to the division parser.
        if (ArmonicoUno()) NuevoElementoRueda('X').Etiqueta = (resto + "1").substr(0, 3);
    } else if (codigo == "t") {
        if (ArmonicoUno()) NuevoElementoRueda('t');
    } else if (c == 'a') {
        NuevoElementoRueda('a').Tamano = static_cast<float>(NumeroTrasLetras(codigo.substr(0, codigo.find(':')), 19));
    } else if (c == 'd') {
        TElementoRueda& e = NuevoElementoRueda('d');
        e.Etiqueta = std::string(1, segundo == '\0' ? ' ' : segundo);
        e.Tamano = static_cast<float>(NumeroTrasLetras(codigo.substr(0, codigo.find(':')), 19));
    } else if (codigo == "M") {
        if (ArmonicoUno()) NuevoElementoRueda('M').Tamano = 0.8f;
    } else if (c == 'G') {
        if (ArmonicoUno()) {
            TElementoRueda& e = NuevoElementoRueda('G');
            e.Etiqueta = std::string(1, segundo == '\0' ? 'G' : segundo);
            e.Tamano = 0.8f;
        }
    } else if (codigo == "U") {
        if (ArmonicoUno() && OpcionesCarta.Modo == ModoEcliptica) NuevoElementoRueda('U').Tamano = 0.8f;
    } else if (codigo == "D") {
        NuevoElementoRueda('D').Numero = -12;
    } else if (c == 'P') {
        NuevoElementoRueda('P').Etiqueta = segundo != '\0' && Contiene("0ac", segundo) ? std::string(1, segundo) : "a";
    } else if (c == '*') {
        TElementoRueda& e = NuevoElementoRueda('*');
        e.Etiqueta = "0";
        e.Numero = SubarmonicoRedondeado();
    } else if (c == '!') {
        TElementoRueda& e = NuevoElementoRueda('!');
        e.Etiqueta = "0";
        // '!' names its number outright, "!7" being 7 and a bare "!" being 1, where '*' takes the
        // subharmonic.
        e.Numero = TextoAEntero(resto, 1);
    } else if (c == 'J') {
        ElementoJ(resto);
    } else if (c == 'S') {
        ElementoS(resto);
    } else {
        ElementosDivision(codigo);
    }
}

void LeerEstiloDibujo(std::string_view diseno) {
    ReiniciarEstiloDibujo();
    std::string d(diseno);
    d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
    std::string items;
    const std::size_t barra = d.find('/');
    if (barra != std::string::npos) {
        LeerAnillos(std::string_view(d).substr(0, barra));
        items = d.substr(barra + 1);
    } else {
        // Without a slash the whole text is items, and these standard rings are used.
        LeerAnillos("5,3p,2z");
        items = d;
    }
    NumElementosRueda = 0;
    // Leaves a blank item in slot 1 while the count returns to 0. If no token creates an item, the
    // count is set to 1 after the loop and the blank one serves.
    NuevoElementoRueda(' ');
    NumElementosRueda = 0;

    items += ",";
    std::size_t pos = 0;
    while (pos < items.size()) {
        std::string token;
        // A group is cut at its closing brace, so commas inside it do not split it; an unclosed
        // one runs to the end of the text. The comma after the brace then yields an empty token,
        // which is skipped.
        if (items[pos] == '{') {
            const std::size_t fin = items.find('}', pos);
            token = items.substr(pos, fin == std::string::npos ? std::string::npos : fin - pos + 1);
            pos = fin == std::string::npos ? items.size() : fin + 1;
        } else {
            const std::size_t fin = items.find(',', pos);
            token = items.substr(pos, fin - pos);
            pos = fin + 1;
        }
        if (token.empty()) continue;
        if (token[0] == '{') LeerGrupoItems(token);
        else LeerElementoRueda(token);
    }
    if (NumElementosRueda == 0) NumElementosRueda = 1;

    FusionarElementos();
    // Items a, d and z keep their size as read; the others are multiplied by 100, so an 'H' of 5
    // becomes 500. The merged list has to be complete first, and ElementosRueda keeps the unscaled
    // values.
    for (int i = 1; i <= NumListaDibujo; ++i)
        if (!Contiene("adz", ListaDibujoRueda[i].Letra)) ListaDibujoRueda[i].Tamano *= 100.0f;
}
