#include "sky/fichasplanetas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

std::vector<std::string> ListaAdjetivos;

namespace {

constexpr double kPi = std::numbers::pi;
int R(double x) { return static_cast<int>(Round(x)); }

constexpr const char* SignosWingdings = "^_`abcdefghi";
// Ruler of sign 1..12 (traditional), also the natural ruler of house 1..12.
constexpr const char* Regentes = "mvhlehvmjssj";

using TTabla = std::map<std::string, std::vector<const char*>, std::less<>>;

const TTabla& Tabla() {
    static const TTabla t = {
        {"s^", {"activo/a", "rápido/a"_cp, "impulsivo/a", "combativo/a", "precipitado/a", "original, entusiasta",
                "arrogante, dominante"}},
        {"s_", {"pasivo/a", "lento/a", "pragmático/a"_cp, "estable, tranquilo/a", "terco/a, refractario/a",
                "inerte, rutinario/a", "sensual, materialista"}},
        {"s`", {"mutable", "dual", "transitivo/a", "comunicativo/a", "", "", ""}},
        {"sa", {"familiar", "tenaz", "poético/a"_cp, "caprichoso/a", "perceptivo/a", "", ""}},
        {"sb", {"creativo/a", "generoso/a", "cálido/a"_cp, "orgulloso/a", "autoritario/a", "", ""}},
        {"sc", {"crítico/a"_cp, "analítico/a"_cp, "sensato/a", "servicial", "minucioso/a", "", ""}},
        {"sd", {"ético/a"_cp, "estético/a"_cp, "apoyaticio/a", "equilibrado/a", "indeciso/a", "", ""}},
        {"se", {"profundo/a", "intenso/a", "pasional", "destructivo/a", "vengativo/a", "", ""}},
        {"sf", {"franco/a", "certero/a", "filosófico/a"_cp, "optimista/a", "confiado/a", "", ""}},
        {"sg", {"severo/a", "cauto/a", "paciente", "tímido/a"_cp, "ambicioso/a", "", ""}},
        {"sh", {"original", "excéntrico/a"_cp, "teórico/a"_cp, "experimental", "sabio/a", "", ""}},
        {"si", {"elusivo/a", "caótico/a"_cp, "sacrificado/a", "humanitario/a", "obediente", "", ""}},
        {"pe", {"espíritu"_cp, "voluntad", "autoridad", "autonomía"_cp, "vitalidad, calor", "creatividad, luz",
                "identidad, ego"}},
        {"pl", {"alma", "humor", "memoria", "emotividad", "imaginación"_cp, "asimilación"_cp, "receptividad"}},
        {"ph", {"mente", "habla", "nervios", "intelecto", "habilidad", "coordinación"_cp, "discernimiento"}},
        {"pv", {"afectos", "amores", "gustos", "alegría"_cp, "valores", "atractivo", "sensualidad"}},
        {"pm", {"arrojo", "actividad", "iniciativa", "agresividad", "esfuerzos, actos", "aristas, aspereza",
                "sexualidad, ardor"}},
        {"pj", {"suerte", "confianza, fé"_cp, "aspiraciones", "expansividad", "inteligencia", "optimismo, jovialidad",
                "permisividad, apertura"}},
        {"ps", {"adversidad", "estructuras", "limitación"_cp, "contracción"_cp, "responsabilidad", "miedos, angustia",
                "cautela, prudencia"}},
        {"cI", {"él / ella"_cp, "su físico"_cp, "su constitución"_cp, "su temperamento", "su comportamiento", ""}},
        {"cII", {"su economía"_cp, "lo que come", "lo que gasta", "sus recursos", "sus valores", ""}},
        {"cIII", {"el habla", "sus vecinos", "sus escritos", "sus lecturas", "sus hermanos", "sus desplazamientos"}},
        {"cIV", {"su hogar", "sus bases", "su familia", "su intimidad", "el fin de sus días"_cp, "su madre"}},
        {"cV", {"sus obras", "sus juegos", "sus hijos", "sus amores", "sus hobbies", "la docencia"}},
        {"cVI", {"la salud", "el trabajo", "los empleados", "las obligaciones", "", ""}},
        {"cVII", {"", "público"_cp, "los contratos", "las relaciones", "los compromisos", "las enemistades"}},
        {"cVIII", {"su lado oscuro", "sus pasiones", "la sexualidad", "las transformaciones",
                   "los negocios / herencias", "la regeneración"_cp}},
        {"cIX", {"", "los viajes", "su filosofía"_cp, "los estudios", "el extrangero", ""}},
        {"cX", {"su fama", "el destino", "la profesión"_cp, "su imagen pública"_cp, "su posición social"_cp,
                "su padre"}},
        {"cXI", {"sus amigos", "los grupos", "los clubs", "sus esperanzas", "las recompensas", "los protectores"}},
        {"cXII", {"privado", "secreto", "solitario", "aislamiento", "el inconsciente", "el servicio a otros"}},
    };
    return t;
}

bool Contiene(std::string_view conjunto, char c) { return conjunto.find(c) != std::string_view::npos; }

// Tense conjunctions: a light ("elv") with a malefic ("ms"), the Sun with
// Mercury, or the two malefics.
bool ConjuncionTensa(char a, char b) {
    if ((Contiene("elv", a) && Contiene("ms", b)) || (Contiene("elv", b) && Contiene("ms", a))) return true;
    if (Contiene("eh", a) && Contiene("eh", b)) return true;
    return Contiene("ms", a) && Contiene("ms", b);
}

// The pixel box of a column.
struct TColumna {
    int X = 0, Ancho = 0;
};

void FuenteArial(Lienzo& l, int tamano) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(tamano);
}

}  // namespace

void LeerAdjetivosDeTexto(std::string_view texto, std::vector<std::string>& lista) {
    for (const std::string& linea : DividirLineas(texto)) {
        std::string t = Recortar(CortarTexto(linea, 255));
        if (!t.empty()) lista.push_back(std::move(t));
    }
}

void LeerAdjetivos(const std::filesystem::path& archivo, std::vector<std::string>& lista) {
    std::string contenido;
    if (!LeerArchivo(archivo, contenido)) return;
    LeerAdjetivosDeTexto(contenido, lista);
}

void BuscarAdjetivos(std::string_view clave, std::vector<std::string>& lista) {
    if (clave.empty()) return;
    const std::string prefijo = std::string(clave.substr(1)) + ",";
    if (ListaAdjetivos.empty()) LeerAdjetivos(CarpetaTrabajo() / "alpher_a.txt", ListaAdjetivos);
    for (const std::string& l : ListaAdjetivos)
        if (l.starts_with(prefijo)) lista.push_back(l.substr(prefijo.size()));
}

void TablaAdjetivos(std::string_view clave, std::vector<std::string>& lista) {
    lista.clear();
    if (clave.empty()) return;
    if (clave[0] == 'a') {
        BuscarAdjetivos(clave, lista);
        return;
    }
    const auto& t = Tabla();
    if (auto it = t.find(clave); it != t.end())
        for (const char* e : it->second) lista.emplace_back(e);
}

namespace {

// The keyword list of a card column, right-aligned. The rows beside a glyph
// at the column's left (down to glifoAbajo) keep clear of its `glifoAncho`
// pixels; the rows under it have the whole width.
void ListaClavesJuntoAGlifo(Lienzo& l, std::string_view clave, int x, int ancho, int y, int alto, int T,
                            std::optional<TColor> color, std::optional<int> fondo, int glifoAncho, int glifoAbajo) {
    std::vector<std::string> lista;
    TablaAdjetivos(clave, lista);
    FuenteArial(l, static_cast<int>(EscalarAPixeles(T)));
    if (color) l.Font.Color = *color;
    // Pale symbol colours (the Sun's yellow, the Moon's cyan) darkened to read on white.
    l.Font.Color = ColorLegibleSobre(l.Font.Color);
    if (lista.empty()) return;
    const bool par = clave[0] == 'a';
    const std::string prefijo(par ? 7 : 1, ' ');
    const int n = static_cast<int>(lista.size());

    // Lowered one pixel at a time, down to half the starting height (never
    // below a legible height), until the widest entry and the lines fit the
    // column and the card. On a page larger than 1000 pixels the height is
    // chosen on the column as that page has it and grown: chosen on the
    // larger page's own letters, whose hinted widths do not grow in step,
    // the words stayed larger than the page's scale.
    const auto elegirAltura = [&](double anchoCol, double altoCol, double glifo, double bajoGlifo) {
        const int h1 = std::max(l.TextHeight("M"), kAlturaLetraLegible) + 1;
        for (int h = h1 - 1;; --h) {
            l.Font.FijarHeight(-h);
            const int t = l.TextHeight("M");
            const int paso = std::max(1, 9 * t / 8);
            const int inicio = par ? 0 : t / 3;
            bool ancha = false;
            for (int k = 0; k < n; ++k) {
                const double disponible = inicio + k * paso < bajoGlifo ? anchoCol - glifo : anchoCol;
                if (l.TextWidth(prefijo + lista[std::size_t(k)] + "  ") >= disponible) ancha = true;
            }
            const bool noCabe = ancha || t / 3 + n * (9 * t / 8) >= altoCol;
            if (!(h > kAlturaLetraLegible && h > h1 / 2 && noCabe)) return h;
        }
    };
    const double f = EscalaSobrePaginaDeMil();
    if (f > 1) {
        const TFuente letra = l.Font;
        int hMil = 0;
        {
            ComoPaginaDeMil mil;
            FuenteArial(l, static_cast<int>(EscalarAPixeles(T)));
            hMil = elegirAltura(ancho / f, alto / f, glifoAncho / f, (glifoAbajo - y) / f);
        }
        l.Font = letra;
        l.Font.FijarHeight(-std::max(1, static_cast<int>(std::lround(hMil * f))));
    } else {
        elegirAltura(ancho, alto, glifoAncho, glifoAbajo - y);
    }
    const int t = l.TextHeight("M");
    const int paso = std::max(1, 9 * t / 8);
    int limite = y + alto;
    if (fondo) limite = std::min(limite, *fondo);
    const int dosBlancos = l.TextWidth("  ");
    int yl = par ? y : y + t / 3;
    for (const std::string& e : lista) {
        if (yl > limite) break;
        l.TextOut(x + ancho - dosBlancos - l.TextWidth(e), yl, e);
        yl += paso;
    }
}

}  // namespace

void DibujarListaClaves(Lienzo& l, std::string_view clave, int x, int ancho, int y, int alto, int T,
                        std::optional<TColor> color, std::optional<int> fondo) {
    ListaClavesJuntoAGlifo(l, clave, x, ancho, y, alto, T, color, fondo, 0, y);
}

std::string TextoAspectosFicha(TCarta& carta, char letra) {
    static constexpr int armonicos[5] = {1, 2, 3, 4, 6};
    static constexpr double orbes[5] = {10, 10, 9, 8, 5};
    const double lambda = ValorDePunto(carta, std::string(1, letra));
    std::string texto = "/";
    for (char P : std::string("hvlemjs")) {
        if (P == letra) continue;
        const double delta = Normalizar360(lambda - ValorDePunto(carta, std::string(1, P)));
        for (int k = 0; k < 5; ++k) {
            const int i = armonicos[k];
            if (std::cos(GradosARadianes(i * delta)) <= std::cos(GradosARadianes(i * orbes[k]))) continue;
            const bool tenso = i == 2 || i == 4 || (i == 1 && ConjuncionTensa(letra, P));
            if (tenso) texto += P;
            else texto.insert(texto.begin(), P);
            break;
        }
    }
    return texto;
}

namespace {

constexpr const char* CabecerasFichas[5] = {"Su (adjetivos)", "(facultad)", "Se Manifiesta en", "Determina",
                                            "Acaeceres por"};
constexpr int OrdenColumnas[5] = {1, 0, 2, 3, 4};  // body, sign, house, rulership, aspects

// The sizes and the column boxes a card page reads from its command text.
struct TMedidasFichas {
    int B = 1;  // base (glyph) size
    int T = 1;  // keyword size
    bool SoloCuerpo = false;
    std::array<TColumna, 5> Columnas{};
};

// One card: its body and its pixel rows; on a page larger than 1000 pixels
// also its height on the 1000-pixel page.
struct TFicha {
    char L = ' ';
    std::string Codigo;
    int Y = 0, Alto = 0, Fondo = 0;
    int AltoMil = 0;
};

// What every column of a card places its contents by: the column, and an M's
// width and height in the base size.
struct TCeldaFicha {
    TColumna Col;
    int M = 0, AltoM = 0;
    int AnchoMil = 0;  // the column's width on the 1000-pixel page, on a larger one
};

int EnteroDeOrden(const std::string& orden, int n, const char* defecto) {
    return TextoAEntero(Recortar(ExtraerCampo("/", orden, defecto, n)), TextoAEntero(defecto, 1));
}

// A letter taller than the whole box cannot be drawn whole, so the sizes
// are held to the box's height: the fitting loops shrink a pixel at a time,
// and a slip such as 99998 would keep them busy for seconds.
int TamanoAlAlto(int tamano, double factor, int alto) {
    const std::int64_t px = EscalarAPixeles(factor * tamano);
    return px > alto ? std::max(1, static_cast<int>(tamano * (double(std::max(alto, 1)) / double(px)))) : tamano;
}

TMedidasFichas MedidasFichas(const std::string& orden, int x0, int ancho, int alto) {
    TMedidasFichas m;
    m.B = TamanoAlAlto(std::max(1, EnteroDeOrden(orden, 2, "8")), 3, alto);
    m.T = TamanoAlAlto(std::max(1, EnteroDeOrden(orden, 3, "8")), 1, alto);
    std::array<int, 5> pesos{};
    for (int c = 0; c < 5; ++c) pesos[c] = std::max(0, EnteroDeOrden(orden, 4 + c, "1"));
    long long suma = 0;
    for (int p : pesos) suma += p;
    // Weights come from typed fields: all zero would divide the columns by zero.
    if (suma <= 0) {
        pesos.fill(1);
        suma = 5;
    }
    const std::string interruptor = CortarTexto(Recortar(ExtraerCampo("/", orden, "1", 9)), 24);
    m.SoloCuerpo = interruptor == "no";

    long long acumulado = 0;
    for (int c = 0; c < 5; ++c) {
        m.Columnas[c].X = x0 + R(double(ancho) * acumulado / suma);
        m.Columnas[c].Ancho = R(double(ancho) * pesos[c] / suma);
        acumulado += pesos[c];
    }
    return m;
}

// The height of the column headings' band (leaves the canvas in their font).
int AltoCabecerasFichas(Lienzo& l, const TMedidasFichas& m, int alto, int n) {
    FuenteArial(l, static_cast<int>(EscalarAPixeles(1.4 * m.B)));
    const int hCabecera = R(1.25 * l.TextHeight("M"));
    return std::min(hCabecera, alto / (n + 1));
}

// The column headings take a band at the top of the box, in a size that
// fits each column's width; the cards share the rest. Gives the band's height.
int DibujarCabecerasFichas(Lienzo& l, const TMedidasFichas& m, int y0, int alto, int n) {
    const TFuente guardada = l.Font;
    const int altoCabecera = AltoCabecerasFichas(l, m, alto, n);
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    for (int c : OrdenColumnas) {
        const TColumna& col = m.Columnas[c];
        for (int h = l.TextHeight("M"); h > kAlturaLetraLegible; --h) {
            if (l.TextWidth(CabecerasFichas[c]) < col.Ancho && l.TextHeight("M") <= altoCabecera) break;
            l.Font.FijarHeight(-(h - 1));
        }
        l.TextOut(col.X, y0 + std::max(0, (altoCabecera - l.TextHeight("M")) / 2), CabecerasFichas[c]);
        FuenteArial(l, static_cast<int>(EscalarAPixeles(1.4 * m.B)));
        l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    }
    l.Font = guardada;
    return altoCabecera;
}

void ColumnaSigno(Lienzo& l, TCarta& carta, const TFicha& f, const TCeldaFicha& c, int T) {
    const TColumna& col = c.Col;
    const int m = c.M, t = c.AltoM, yi = f.Y;
    const double lambda = ValorDePunto(carta, f.Codigo);
    const int g = static_cast<int>(std::clamp<long long>(Trunc(Normalizar360(lambda) / 30), 0, 11));
    l.Font.Nombre = "Wingdings";
    l.Font.Color = ColorDeDispositivo(ColorHsb((g - 0.5) * 30, 1, 1));
    const std::string signo(1, SignosWingdings[g]);
    l.TextOut(col.X + 2 * m / 3, yi + t / 2, signo);
    // The keywords keep to the right of the glyph.
    const int ocupado = std::min(col.Ancho / 2, 2 * m / 3 + l.TextWidth(signo));
    ListaClavesJuntoAGlifo(l, "s" + signo, col.X, col.Ancho, yi, f.Alto, T, std::nullopt, f.Fondo, ocupado,
                           yi + t / 2 + l.TextHeight(signo));
}

void ColumnaCuerpo(Lienzo& l, const TFicha& f, const TCeldaFicha& c, int B, int T) {
    const TColumna& col = c.Col;
    const int m = c.M, t = c.AltoM, yi = f.Y, hc = f.Alto;
    const std::string& codigo = f.Codigo;
    l.Font.Nombre = FuenteSimbolosActual();
    int sx = 0, sy = 0, gw = 0, gh = 0;
    // The glyph's measured box starts below the card's top edge,
    // and leaves most of a narrow column to the keywords.
    const auto encoger = [&](int anchoCol, int altoFicha) {
        l.Font.FijarSize(static_cast<int>(EscalarAPixeles(3 * B)));
        MedirGlifos(codigo, gw, gh, l);
        for (int s = l.Font.Size; s > PuntosLegibles(l, 1) && (gw > anchoCol / 5 || gh > altoFicha / 3); --s) {
            l.Font.FijarSize(s - 1);
            MedirGlifos(codigo, gw, gh, l);
        }
    };
    // On a page larger than 1000 pixels the size is the one that page's card
    // takes, grown: chosen on the larger card's own hinted glyphs, a point
    // over the scale on a page of 1461 pixels.
    const double escala = EscalaSobrePaginaDeMil();
    if (escala > 1 && c.AnchoMil > 0 && f.AltoMil > 0) {
        int mil = 0;
        {
            ComoPaginaDeMil como;
            encoger(c.AnchoMil, f.AltoMil);
            mil = l.Font.Size;
        }
        l.Font.FijarSize(TamanoGlifosCrecido(codigo.size() == 1 ? codigo : std::string(), mil, escala));
        MedirGlifos(codigo, gw, gh, l);
    } else {
        encoger(col.Ancho, hc);
    }
    DibujarGlifos(codigo, col.X + 5 * m / 4, yi + std::max(5 * t / 6, gh / 2 + 1), kPi / 2, -1, sx, sy, l);
    l.Font.Color = ColorDeDispositivo(ColorDeSimbolo("b", codigo));
    const int ocupado = std::min(col.Ancho / 2, 5 * m / 4 + gw / 2 + 1);
    ListaClavesJuntoAGlifo(l, "p" + codigo, col.X, col.Ancho, yi, hc, T, std::nullopt, f.Fondo, ocupado,
                           yi + std::max(5 * t / 6, gh / 2 + 1) + gh / 2 + 1);
}

void ColumnaCasa(Lienzo& l, TCarta& carta, const TFicha& f, const TCeldaFicha& c, int T) {
    const TColumna& col = c.Col;
    const int m = c.M, t = c.AltoM, yi = f.Y;
    TPosicion p;
    carta.PosicionConCodigo(OpcionesCarta, f.Codigo, p);
    // A body within a sixth of a house before a cusp counts in the next house.
    long long h = Trunc(carta.PosicionMundana(p.Longitud, p.Latitud) + 0.166666);
    while (h > 12) h -= 12;
    while (h < 1) h += 12;
    l.Font.Color = ColorLegibleSobre(ColorDeDispositivo(ColorDeSimbolo("b", std::string(1, Regentes[h - 1]))));
    const std::string numeral = NumeroRomano(h);
    l.TextOut(col.X + 2 * m / 3, yi + t / 2, numeral);
    const int ocupado = std::min(col.Ancho / 2, 2 * m / 3 + l.TextWidth(numeral));
    ListaClavesJuntoAGlifo(l, "c" + numeral, col.X, col.Ancho, yi, f.Alto, T, std::nullopt, f.Fondo, ocupado,
                           yi + t / 2 + l.TextHeight(numeral));
}

void ColumnaRegencia(Lienzo& l, TCarta& carta, const TFicha& f, const TCeldaFicha& c) {
    const char L = f.L;
    if (!Contiene("lhvemjs", L)) return;
    const TColumna& col = c.Col;
    const int m = c.M, t = c.AltoM;
    l.Font.Color = ColorLegibleSobre(ColorDeDispositivo(ColorDeSimbolo("b", f.Codigo)));
    int y = f.Y;
    for (int k = 1; k <= 12; ++k) {
        const long long s = Trunc(Normalizar360(carta.Cuspide(k)) / 30) % 12 + 1;
        if (Regentes[s - 1] != L) continue;
        l.TextOut(col.X + 2 * m / 3, y + t / 2, NumeroRomano(k));
        y += t;
    }
}

void ColumnaAspectos(Lienzo& l, TCarta& carta, const TFicha& f, const TCeldaFicha& c, int B, int T) {
    const TColumna& col = c.Col;
    const int m = c.M, t = c.AltoM, hc = f.Alto;
    const char L = f.L;
    const std::string texto = TextoAspectosFicha(carta, L);
    TColor color = ColorDeDispositivo(ColorHsb(120, 1, 1));
    char marca = 'b';
    int y = f.Y;
    // The glyphs stacked one measured box apart, smaller where
    // the card is too short for all of them.
    // The size is chosen for the card as a page of 1000 pixels has it (its height there,
    // its letters) and grown with a larger page: chosen on the larger page itself, a whole
    // point down at a time against whole-pixel heights, it stopped at another size than
    // there, and so it did on the card's height shrunk by the device's resolution, which
    // rounds apart from the page's scale.
    l.Font.Nombre = FuenteSimbolosActual();
    int tamano = static_cast<int>(EscalarAPixeles(2 * B));
    int gw = 0, gh = 0;
    const auto ajustar = [&](int alto1, double alto2, int legible) {
        for (;; --tamano) {
            l.Font.FijarSize(tamano);
            MedirGlifos(texto, gw, gh, l);
            if (tamano <= legible || static_cast<int>(texto.size()) * std::max(alto1, gh + 1) <= alto2) break;
        }
    };
    const double escala = EscalaSobrePaginaDeMil();
    if (escala > 1 && f.AltoMil > 0) {
        {
            ComoPaginaDeMil como;
            FuenteArial(l, static_cast<int>(EscalarAPixeles(2 * B)));
            const int tMil = l.TextHeight("M");
            l.Font.Nombre = FuenteSimbolosActual();
            tamano = static_cast<int>(EscalarAPixeles(2 * B));
            ajustar(tMil, f.AltoMil, PuntosLegibles(l, 1));
        }
        tamano = TamanoGlifosCrecido(texto, tamano, escala);
        l.Font.FijarSize(tamano);
        MedirGlifos(texto, gw, gh, l);
    } else {
        ajustar(t, hc, PuntosLegibles(l, 1));
    }
    const int paso = static_cast<int>(texto.size()) * std::max(t, gh + 1) <= hc
                         ? std::max(t, gh + 1)
                         : std::max(1, hc / std::max<int>(1, static_cast<int>(texto.size())));
    for (char ch : texto) {
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.FijarSize(tamano);
        int sx = 0, sy = 0;
        DibujarGlifos(std::string(1, ch), col.X + 5 * m / 4, y + paso / 2, kPi / 2, static_cast<long long>(color), sx,
                      sy, l);
        DibujarListaClaves(l, std::string("a") + L + ch + marca, col.X, col.Ancho, y + t / 2, hc, T, color, f.Fondo);
        y += paso;
        if (ch == '/') {
            marca = 'm';
            color = ColorDeDispositivo(RGB(255, 0, 0));
        }
    }
}

// One card: its frame, then each column's separator and contents (the body's
// alone when the page keeps only that one).
void DibujarFicha(Lienzo& l, TCarta& carta, const TMedidasFichas& medidas, const TMedidasFichas* mil,
                  const TFicha& f, int x0, int ancho) {
    const TColor gris = RGB(128, 128, 128);
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Color = gris;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Rectangle(x0, f.Y, x0 + ancho, f.Fondo);

    for (int c : OrdenColumnas) {
        const TColumna& col = medidas.Columnas[c];
        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Pen.Color = gris;
        l.MoveTo(col.X, f.Y);
        l.LineTo(col.X, f.Fondo);
        if (medidas.SoloCuerpo && c != 1) continue;

        FuenteArial(l, static_cast<int>(EscalarAPixeles(2 * medidas.B)));
        TCeldaFicha celda;
        celda.Col = col;
        celda.M = l.TextWidth("M");
        celda.AltoM = l.TextHeight("M");
        if (mil) celda.AnchoMil = mil->Columnas[c].Ancho;
        switch (c) {
        case 0: ColumnaSigno(l, carta, f, celda, medidas.T); break;
        case 1: ColumnaCuerpo(l, f, celda, medidas.B, medidas.T); break;
        case 2: ColumnaCasa(l, carta, f, celda, medidas.T); break;
        case 3: ColumnaRegencia(l, carta, f, celda); break;
        case 4: ColumnaAspectos(l, carta, f, celda, medidas.B, medidas.T); break;
        }
    }
}

}  // namespace

void DibujarFichasPlanetas(TCarta& carta, const std::string& orden, int x0, int y0, int ancho, int alto,
                           TDispositivo& d) {
    if (!d.Lienzo) return;
    ListaAdjetivos.clear();
    struct Liberar {
        ~Liberar() {
            ListaAdjetivos.clear();
            ListaAdjetivos.shrink_to_fit();
        }
    } liberar;
    const TMedidasFichas medidas = MedidasFichas(orden, x0, ancho, alto);

    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    l.Fondo = ModoFondo::Transparente;
    const std::string cuerpos = DominiosArmonicos;
    const int n = static_cast<int>(cuerpos.size());
    // On a page larger than 1000 pixels, the columns and cards that page
    // has: the glyphs' sizes are chosen there and grown.
    std::optional<TMedidasFichas> medidasMil;
    int altoMil = 0;
    if (EscalaSobrePaginaDeMil() > 1) {
        int xMil = 0, yMil = 0, anchoMil = 0, altoCajaMil = 0;
        CajaEnPaginaDeMil(x0, y0, ancho, alto, xMil, yMil, anchoMil, altoCajaMil);
        ComoPaginaDeMil como;
        const TFuente letra = l.Font;
        medidasMil = MedidasFichas(orden, xMil, anchoMil, altoCajaMil);
        altoMil = altoCajaMil - AltoCabecerasFichas(l, *medidasMil, altoCajaMil, n);
        l.Font = letra;
    }
    const int altoCabecera = DibujarCabecerasFichas(l, medidas, y0, alto, n);
    y0 += altoCabecera;
    alto -= altoCabecera;

    for (int i = 1; i <= n; ++i) {
        TFicha f;
        f.L = cuerpos[i - 1];
        f.Codigo = std::string(1, f.L);
        f.Y = y0 + R(double(i - 1) * alto / n);
        f.Alto = y0 + R(double(i) * alto / n) - f.Y;
        f.Fondo = f.Y + f.Alto;
        if (medidasMil) f.AltoMil = R(double(i) * altoMil / n) - R(double(i - 1) * altoMil / n);
        DibujarFicha(l, carta, medidas, medidasMil ? &*medidasMil : nullptr, f, x0, ancho);
    }
}
