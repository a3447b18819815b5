/*
 * Turns point files of several text layouts into one list of sphere points, and writes test sets
 * in the ";" layout that the same reader accepts. A load goes from raw text to lines, from each
 * line to a record held in doubles, then through a finite test and a duplicate test into the
 * caller's list. Unit vectors are a separate step that must follow the load. File names given by
 * callers pass through NombreSeguro before they are joined to the working folder. The layer legend
 * and its count are shared by the whole program, and the random set draws on the shared generator.
 */
#include "globes/puntosesfera.h"

#include <cmath>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "globes/rejillapoliedro.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// Null until CrearLeyendaCapas fills it; until then ColorDeCapa leaves colour and size as they
// were.
std::unique_ptr<Tycoon> LeyendaCapas;
int CuentaCapas = 0;

void ErrorIndicePuntos(int indice) {
    throw std::out_of_range("Lista de puntos: índice "_cp + std::to_string(indice) + " fuera de 1.." +
                            std::to_string(MaxPuntosEsfera));
}

namespace {

fs::path RutaTrabajo(const std::string& nombre) { return BuscarArchivo(CarpetaTrabajo(), nombre); }

bool Contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// Reads a whole file of the working folder. The message carries the name as the caller gave it,
// not the reduced one.
std::string LeerTrabajo(const std::string& archivo) {
    const std::string nombre = NombreSeguro(archivo);
    std::string contenido;
    std::error_code ec;
    const fs::path ruta = RutaTrabajo(nombre);
    // The empty name is refused first, and the error_code overload makes a failed file query count
    // as "not a regular file" instead of throwing a filesystem error.
    if (nombre.empty() || !fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido))
        throw std::runtime_error("No se pudo leer el archivo de puntos " + archivo);
    return contenido;
}

// The name is used as it comes, so callers must pass one already reduced by NombreSeguro or
// NombreBasePuntos.
void EscribirTrabajo(const std::string& nombre, std::string_view contenido) {
    if (!EscribirArchivoSeguro(RutaTrabajo(nombre), contenido))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// Blank-separated words with their end positions in the line.
struct TPalabra {
    std::string Texto;
    // Index just past the word's last character, so substr(Fin) is the rest of the line; the
    // ".DTA" label is taken that way.
    std::size_t Fin = 0;
};
// Stops after `maximo` words, so text beyond them is neither split nor looked at.
std::vector<TPalabra> Palabras(std::string_view linea, std::size_t maximo) {
    std::vector<TPalabra> w;
    std::size_t i = 0;
    while (i < linea.size() && w.size() < maximo) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
        const std::size_t inicio = i;
        while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t') ++i;
        // Trailing blanks end the line with an empty word, which this test drops.
        if (i > inicio) w.push_back({std::string(linea.substr(inicio, i - inicio)), i});
    }
    return w;
}

// The first `n` numbers of a line of a numeric kind. False for a blank line;
// a missing or non-numeric token stops the load.
bool NumerosDeLinea(const std::string& archivo, int numLinea, std::string_view linea, std::size_t n, double* x,
                    std::size_t& fin) {
    const std::vector<TPalabra> w = Palabras(linea, n);
    if (w.empty()) return false;
    // A line with too few words leaves ok false for the first one lacking, so it fails just like a
    // word that is no number.
    for (std::size_t k = 0; k < n; ++k) {
        bool ok = false;
        if (k < w.size()) x[k] = TextoAReal(w[k].Texto, 0.0, ok);
        if (!ok)
            throw std::runtime_error("Archivo de puntos " + archivo + ", línea "_cp + std::to_string(numLinea) +
                                     ": se esperaba un número"_cp);
    }
    // The loop has proved that n words exist, so the index is valid for n of 1 or more.
    fin = w[n - 1].Fin;
    return true;
}

// The byte with code a (0 when a is out of 0..255).
char CodigoByte(std::string_view texto) {
    bool ok = false;
    const int a = TextoAEntero(texto, 0, ok);
    return (ok && a >= 0 && a <= 255) ? static_cast<char>(a) : '\0';
}

// One line's values before they are narrowed to float. Keeping doubles here lets LeerEventosTexto
// notice a number too large for the stored record.
struct TLeido {
    double Longitud = 0, Latitud = 0, Valor = 0, Numero = 0, Peso = 1, Dato = 0;
    std::string Etiqueta, Capa;
    std::array<char, 2> Codigo{};
};

// One ";" line; false when it holds no point.
bool LeerLineaTexto(std::string linea, bool volcanes, TLeido& p) {
    // The cut comes before the fields are split, so a field beyond 180 characters is lost; the
    // line is taken by value to allow this.
    if (linea.size() > 180) linea.resize(180);
    if (Recortar(linea).empty()) return false;
    const std::string campo1 = ExtraerCampo(";", linea, "", 1);
    bool okLat = false, okLon = false;
    const double lat =
        LeerNumeroHemisferio(CortarTexto(ExtraerCampo(";", linea, "", 2), 12), "NS", okLat, 0.0);
    const double lon =
        LeerNumeroHemisferio(CortarTexto(ExtraerCampo(";", linea, "", 3), 12), "EW", okLon, 0.0);
    // Unlike the numeric kinds, a line whose coordinates cannot be read, such as a column title,
    // is skipped without an error.
    if (!okLat || !okLon) return false;
    p = TLeido{};
    p.Latitud = lat;
    p.Longitud = NormalizarGrados(lon);
    const std::string etiqueta = Recortar(campo1);
    p.Etiqueta = CortarTexto(etiqueta, 24);
    // The codes come from the whole trimmed label, not the 24 characters kept. "#65/66" gives the
    // bytes 65 and 66; "#65" gives 65 and 0.
    if (!etiqueta.empty() && etiqueta[0] == '#') {
        const std::string resto = etiqueta.substr(1);
        const std::size_t barra = resto.find('/');
        p.Codigo[0] = CodigoByte(resto.substr(0, barra));
        p.Codigo[1] = barra == std::string::npos ? '\0' : CodigoByte(resto.substr(barra + 1));
    }
    const std::string campo4 = ExtraerCampo(";", linea, "", 4);
    if (volcanes) {
        p.Dato = TextoAReal(Recortar(ExtraerCampo(",", campo4, "", 1)), 0.0);
        p.Valor = 1.0;
        const std::string codigo = Recortar(ExtraerCampo(",", campo4, "", 4));
        // A code of D followed by a digit from 1 to 6 puts the volcano in layer "1"; any other
        // code, an empty one included, gives layer "2".
        const bool capa1 = codigo.size() >= 2 && codigo[0] == 'D' && Contiene("123456", std::string(1, codigo[1]));
        p.Capa = capa1 ? "1" : "2";
    } else {
        // The second argument is the fallback, so a fourth field that is not a number counts as 1.
        p.Valor = TextoAReal(Recortar(campo4), 1.0);
    }
    p.Peso = 1.0;
    return true;
}

std::string EntradaLateral(const TPuntoEsfera& p) {
    return ",[" + CampoReal(p.Longitud, 9, 3) + "," + CampoReal(p.Latitud, 9, 3) + ",1]\r\n";
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------

void CrearListaPuntos(std::unique_ptr<TListaPuntos>& lista) {
    if (!lista) lista = std::make_unique<TListaPuntos>();
}

void LiberarListaPuntos(std::unique_ptr<TListaPuntos>&) {}

// Goes through the checked index, so a count above 6400 throws after the first 6400 records have
// been copied. A count of 0 changes nothing.
void CopiarPuntos(TListaPuntos& destino, const TListaPuntos& origen, int cuenta) {
    for (int i = 1; i <= cuenta; ++i) destino[i] = origen[i];
}

// Must run again after each load or change of coordinates: the loader leaves Vector alone, so a
// reused list still holds the vectors of its former points.
void CalcularVectoresPuntos(int cuenta, TListaPuntos& lista) {
    for (int i = 1; i <= cuenta; ++i) EsfericasACartesianas(lista[i].Vector, lista[i].Longitud, lista[i].Latitud, 1.0);
}

// ---- Legend ------------------------------------------------------------------------

void CrearLeyendaCapas(std::unique_ptr<Tycoon>& leyenda) {
    if (leyenda) return;
    leyenda = std::make_unique<Tycoon>();
    leyenda->Entradas[0] = {"1", 1.5, 255, 0, 0};
    leyenda->Entradas[1] = {"2", 1.5, 0, 128, 255};
    // The count is global whichever pointer is passed, and ColorDeCapa pairs it with LeyendaCapas.
    CuentaCapas = 2;
}

void ColorDeCapa(const std::string& capa, TColor& color, int& tamano) {
    if (!LeyendaCapas) return;
    // Entries beyond the count have empty names, and an empty name is found in any text; without
    // this bound an unmatched layer would take colour 0, 0, 0 and size factor 0.
    const int n = std::min<int>(CuentaCapas, static_cast<int>(LeyendaCapas->Entradas.size()));
    for (int k = 0; k < n; ++k) {
        const TEntradaCapa& e = LeyendaCapas->Entradas[static_cast<std::size_t>(k)];
        // The entry's name is sought inside `capa`, not compared whole, so order decides: a layer
        // "12" matches entry "1" first.
        if (Contiene(capa, e.Nombre)) {
            // A size of 4 with factor 1.5 becomes 6. The size is scaled in place, so the caller
            // must set it afresh for each point.
            tamano = EnteroEnRango(tamano * e.Factor);
            color = RGB(e.R, e.G, e.B);
            return;
        }
    }
}

// ---- Reading -----------------------------------------------------------------------

std::string NombreBasePuntos(std::string_view archivo) {
    std::string base = NombreSeguro(archivo);
    const std::size_t punto = base.find('.');
    if (punto != std::string::npos) base.resize(punto);
    return base.empty() ? "none" : base;
}

// Scans the whole list for each candidate, so the cost of a load grows with the square of the
// count. Without a wrap, longitudes 359.995 and 0.005 count as 359.99 degrees apart.
bool EsPuntoNuevo(double longitud, double latitud, const TListaPuntos& lista, int cuenta, double tolerancia) {
    if (tolerancia <= 0.0) return true;
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        if (std::fabs(longitud - p.Longitud) + std::fabs(latitud - p.Latitud) < tolerancia) return false;
    }
    return true;
}

void LeerEventosTexto(const std::string& archivo, std::string_view contenido, int& cuenta, TListaPuntos& lista,
                      std::string& base, std::string& lateral) {
    base = NombreBasePuntos(archivo);
    const std::string nombre = MayusculasSinAcentos(NombreSeguro(archivo));
    // Points at 10.00, 20.00 and 10.01, 20.01 differ by 0.02 in sum and count as one. The extra
    // 0.0001 exceeds the rounding of coordinates stored as singles. In ".MUL" files repeated
    // points are all kept.
    const double tolerancia = Contiene(nombre, ".MUL") ? 0.0 : 0.0201;
    enum class Tipo { Texto, Dta, Eanss, Pol, Otro } tipo = Tipo::Otro;
    // The order of the tests matters: the EANSS name wins over the look of the contents, and a ";"
    // list is recognised before the ".DTA" and ".POL" endings are considered.
    if (nombre.rfind("EANSS", 0) == 0 && Contiene(nombre, ".TXT"))
        tipo = Tipo::Eanss;
    else if (EsListaDePuntosTexto(NombreSeguro(archivo), contenido))
        tipo = Tipo::Texto;
    else if (Contiene(nombre, ".DTA"))
        tipo = Tipo::Dta;
    else if (Contiene(nombre, ".POL"))
        tipo = Tipo::Pol;
    const bool volcanes = Contiene(nombre, "VOLCAN");

    const std::vector<std::string> lineas = DividirLineas(contenido);
    std::size_t siguiente = 0;
    // For kinds without a declared count, reading simply stops at 6400 points and later lines are
    // ignored.
    int limite = MaxPuntosEsfera;
    if (tipo == Tipo::Pol) {
        double n = 0;
        std::size_t fin = 0;
        if (lineas.empty() || !NumerosDeLinea(archivo, 1, lineas[0], 1, &n, fin))
            throw std::runtime_error("Archivo de puntos " + archivo + ": falta el número de puntos"_cp);
        // The magnitude is tested before the cast because converting an out-of-range double to int
        // is undefined. A count of 12.7 becomes 12, a huge one is held at 1000000000, and a
        // negative or non-number count loads nothing.
        limite = std::fabs(n) < 1e9 ? static_cast<int>(std::trunc(n)) : (n > 0 ? 1000000000 : 0);
        siguiente = 1;
    }

    lateral = "[\r\n";
    cuenta = 0;
    // The limit counts stored points, not lines, so blank lines and duplicates do not use up the
    // declared ".POL" count.
    while (siguiente < lineas.size() && cuenta < limite) {
        const int numLinea = static_cast<int>(siguiente) + 1;
        const std::string& linea = lineas[siguiente++];
        TLeido p;
        double x[9] = {};
        std::size_t fin = 0;
        switch (tipo) {
            case Tipo::Texto:
                // Inside the switch, `continue` goes on to the next line of the file, while
                // `break` leads to the common storing code below.
                if (!LeerLineaTexto(linea, volcanes, p)) continue;
                break;
            case Tipo::Dta:
                if (!NumerosDeLinea(archivo, numLinea, linea, 4, x, fin)) continue;
                p.Numero = x[0];
                p.Longitud = x[1];
                p.Latitud = x[2];
                p.Peso = x[3];
                p.Etiqueta = CortarTexto(Recortar(CortarTexto(std::string_view(linea).substr(fin), 180)), 24);
                break;
            case Tipo::Eanss:
                if (!NumerosDeLinea(archivo, numLinea, linea, 9, x, fin)) continue;
                p.Latitud = x[5];
                p.Longitud = x[6];
                p.Peso = x[8];
                break;
            case Tipo::Pol:
            case Tipo::Otro:
                if (!NumerosDeLinea(archivo, numLinea, linea, 3, x, fin)) continue;
                p.Longitud = x[0];
                p.Latitud = x[1];
                p.Peso = x[2];
                break;
        }
        // Numeric kinds are normalised here; LeerLineaTexto has already done so for ";" lines.
        if (tipo != Tipo::Texto) {
            p.Longitud = NormalizarGrados(p.Longitud);
            p.Valor = 0.0;
            p.Dato = 0.0;
        }
        // Points are kept as singles: the duplicate test sees the stored values,
        // and a number beyond the single range holds no point.
        const float lon = static_cast<float>(p.Longitud), lat = static_cast<float>(p.Latitud);
        if (!std::isfinite(lat) || !std::isfinite(static_cast<float>(p.Peso)) ||
            !std::isfinite(static_cast<float>(p.Valor)) || !std::isfinite(static_cast<float>(p.Numero)) ||
            !std::isfinite(static_cast<float>(p.Dato)))
            continue;
        if (EsPuntoNuevo(lon, lat, lista, cuenta, tolerancia)) {
            // The checked access comes before the count is raised, so when a ".POL" file overruns
            // the list the exception leaves cuenta at 6400, matching the records stored.
            TPuntoEsfera& q = lista[cuenta + 1];
            ++cuenta;
            // Outside ".DTA" the number is the place among stored points, with cuenta already
            // raised: the first gets 1, and duplicates leave no gaps.
            q.Numero = static_cast<float>(tipo == Tipo::Dta ? p.Numero : cuenta);
            q.Longitud = lon;
            q.Latitud = lat;
            q.Etiqueta = p.Etiqueta;
            q.Valor = static_cast<float>(p.Valor);
            q.Peso = static_cast<float>(p.Peso);
            q.Codigo = p.Codigo;
            // Taken from the stored single, so the flag agrees with Latitud; the equator counts as
            // north.
            q.Norte = lat >= 0.0f;
            q.Dato = static_cast<float>(p.Dato);
            q.Capa = CortarTexto(Recortar(p.Capa), 6);
        }
        lateral += EntradaLateral(lista[cuenta]);
    }
    lateral += "]:\r\n";
}

// A file that cannot be read throws before the outputs are touched. If writing the side file
// fails, the points are already loaded when the exception leaves.
void LeerArchivoEventos(const std::string& archivo, int& cuenta, TListaPuntos& lista, std::string& base) {
    const std::string contenido = LeerTrabajo(archivo);
    std::string lateral;
    LeerEventosTexto(archivo, contenido, cuenta, lista, base, lateral);
    EscribirTrabajo(base + ".mv0", lateral);
}

std::string LeerNombrePatron(const std::string& archivo) {
    const std::string nombre = NombreSeguro(archivo);
    std::string contenido;
    std::error_code ec;
    const fs::path ruta = RutaTrabajo(nombre);
    // A missing file is no error here, unlike in LeerTrabajo: the default name is returned.
    if (nombre.empty() || !fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return "io_pat.txb";
    const std::vector<std::string> lineas = DividirLineas(contenido);
    const std::string primera = lineas.empty() ? std::string("io_pat.txb ") : lineas.front();
    // The added blank ends a one-word line, so the search below finds a stop. A blank first line
    // yields an empty name, not the default.
    const std::string t = Recortar(primera) + " ";
    return t.substr(0, t.find(' '));
}

// Each line is read as a letter word followed by a name. Only the second word is compared, without
// regard to case or accents, so a name containing a blank finds no match.
std::string BuscarLetraPlanetaTexto(const std::string& nombre, std::string_view contenido) {
    const std::string buscado = MayusculasSinAcentos(nombre);
    for (const std::string& bruta : DividirLineas(contenido)) {
        std::string linea = Recortar(CortarTexto(bruta, 79));
        std::size_t doble;
        while ((doble = linea.find("  ")) != std::string::npos) linea.erase(doble, 1);
        if (linea.empty()) continue;
        const std::size_t b1 = linea.find(' ');
        const std::string segunda =
            b1 == std::string::npos ? std::string() : linea.substr(b1 + 1, linea.find(' ', b1 + 1) - b1 - 1);
        // The letter is the line's first character and its case matters. A line with the right
        // name but another letter is passed over and the search goes on.
        if (MayusculasSinAcentos(segunda) == buscado && Contiene("Tehilmtv", std::string(1, linea[0])))
            return std::string(1, linea[0]);
    }
    return "l";
}

std::string BuscarLetraPlaneta(const std::string& nombre) {
    std::string contenido;
    std::error_code ec;
    const fs::path ruta = RutaTrabajo("ybplanet.dta");
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return "l";
    return BuscarLetraPlanetaTexto(nombre, contenido);
}

// ---- Test sets ---------------------------------------------------------------------

void EscribirPuntosAleatorios(const std::string& archivo, int n) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Nombre de archivo no válido: "_cp + archivo);
    // These draws move the shared generator on, even when n is 0; changing their number changes
    // the set that a given generator state produces.
    for (int k = 0; k < 14; ++k) Random();
    std::string t;
    long long escritos = 0, intentos = 0;
    const long long maximo = 100LL * n;
    while (escritos < n && intentos < maximo) {
        ++intentos;
        const double lon = 360.0 * Random();
        const double lat = 180.0 * Random() - 90.0;
        // Drawn on every trial, so each one uses three numbers whether or not the point is kept.
        const double u = Random();
        if (std::cos(GradosARadianes(lat)) >= u) {
            ++escritos;
            t += CampoEntero(escritos, 3) + ";" + CampoReal(lat, 9, 2) + ";" + CampoReal(lon, 9, 2) + ";   Data#" +
                 std::to_string(intentos) + "\r\n";
        }
    }
    EscribirTrabajo(nombre, t);
}

// Point k lies at (k - 1) / n of the circle: with n = 1000 the step is 0.36 degrees and the last
// longitude is 359.64, so 0 is not repeated as 360. An n of 0 writes an empty file.
void EscribirPuntosEcuador(int n, const std::string& archivo, double latitud) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Nombre de archivo no válido: "_cp + archivo);
    std::string t;
    for (int k = 1; k <= n; ++k)
        t += std::to_string(k) + ";" + FormatearReal("12.6", latitud) + ";" +
             FormatearReal("12.6", (k - 1) / double(n) * 360.0) + ";\r\n";
    EscribirTrabajo(nombre, t);
}

void PrepararPuntosEsfera() {
    // A user's own "radon.txb" is never overwritten.
    if (ExisteArchivo(CarpetaTrabajo(), "radon.txb")) return;
    EscribirPuntosEcuador(1000, "radon.txb", 0.0);
}

// The limits depend on the mode alone and are set even when the result is false: mode "v" with a
// file "quake.dta" gives 28..123 and false.
bool LimitesPorTipo(const std::string& archivo, const std::string& modo, double& inferior, double& superior) {
    inferior = -10000000.0;
    superior = 10000000.0;
    bool modoConLimites = false;
    if (modo == "v") {
        inferior = 28.0;
        superior = 123.0;
        modoConLimites = true;
    } else if (modo == "h") {
        inferior = 9.0;
        superior = 58.0;
        modoConLimites = true;
    }
    // The name is tested as given, folder part included, and just the letters a to z are
    // capitalised; "rand1.txb" qualifies, "sets/rand1.txb" does not.
    std::string n = archivo;
    for (char& c : n)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return modoConLimites && n.rfind("RAND", 0) == 0;
}
