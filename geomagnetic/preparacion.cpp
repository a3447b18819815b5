/*
 * Turns raw geomagnetic and sunspot text files into the layouts used later, working from whole
 * files held in memory. Pure text functions do the conversions, and thin wrappers around them find
 * the input, decide whether a target needs writing and save it. PrepararDatosGeomagneticos runs
 * the wrappers in a fixed order and gathers the message of each step that throws into one shared
 * list. Conversions of WDC, one-minute and station files normally leave existing targets alone,
 * while the sunspot listing and the batch file are rebuilt on every run.
 */
#include "geomagnetic/preparacion.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"

namespace {

// Messages of the latest preparation run. It is cleared at the start of each run and handed out by
// reference, so a caller holding that reference sees the contents change.
std::vector<std::string> notas;

std::string Leer(const fs::path& carpeta, const std::string& nombre) {
    std::string contenido;
    if (!LeerArchivo(BuscarArchivo(carpeta, nombre), contenido))
        throw std::runtime_error("No se pudo leer el archivo " + nombre);
    return contenido;
}

// Throws on failure, like Leer, so that a failed write ends the current preparation step and
// reaches the notes.
void Guardar(const fs::path& carpeta, const std::string& nombre, std::string_view texto) {
    if (!EscribirArchivoSeguro(BuscarArchivo(carpeta, nombre), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// A listing or batch file the start-up rewrites: with nothing to list it is
// not made (an empty file would only clutter the working folder), and one
// left by an earlier run is removed, as it no longer says what is there.
void GuardarListado(const fs::path& carpeta, const std::string& nombre, std::string_view texto) {
    if (!texto.empty()) {
        Guardar(carpeta, nombre, texto);
        return;
    }
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing, so a listing that can't be
    // deleted does not stop the step.
    fs::remove(BuscarArchivo(carpeta, nombre), ec);
}

// Makes the text one unbroken run of characters, so fixed-length records can be cut by position
// wherever the input wraps its lines.
std::string SinFinesDeLinea(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') r += c;
    return r;
}

bool Cifras(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The year that names a yearly file: the four characters after the "_" of its first "_19".
int AnioDeNombre(const std::string& nombre) {
    const std::size_t p = nombre.find("_19");
    // Four characters must follow the underscore: in "gua_1990.wdc" p is 3, and positions 4 to 7
    // give 1990. A shorter or non-numeric year returns -1, which makes PartirArchivoWdc leave the
    // file.
    if (p == std::string::npos || p + 5 > nombre.size()) return -1;
    const std::string a = nombre.substr(p + 1, 4);
    return Cifras(a) ? std::stoi(a) : -1;
}

std::string NombreAnual(const std::string& estacion, int anio) { return estacion + std::to_string(anio) + ".txt"; }

}  // namespace

std::string LineasManchasDiarias(std::string_view tabla, int anio) {
    std::vector<std::string> lineas = DividirLineas(tabla);
    int valores[13][32];
    // -1 marks a day without a value, so blank fields, missing lines and unreadable numbers leave
    // no line in the listing, while a count of 0 is kept.
    for (auto& m : valores) std::fill(std::begin(m), std::end(m), -1);
    for (int d = 1; d <= 31; ++d) {
        const std::size_t i = std::size_t(4 + d - 1);
        std::string linea = i < lineas.size() ? lineas[i] : std::string();
        if (linea.size() > 180) linea.resize(180);
        for (int m = 1; m <= 12; ++m) {
            // Zero-based start of the month's five-character field: month 3 starts at 12 and takes
            // positions 12 to 16.
            const std::size_t desde = std::size_t(6 * m - 6);
            const std::string campo = desde < linea.size() ? Recortar(linea.substr(desde, 5)) : std::string();
            bool ok = false;
            const int v = TextoAEntero(campo, -1, ok);
            if (ok && !campo.empty()) valores[m][d] = v;
        }
    }
    std::string r;
    char b[64];
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            if (valores[m][d] < 0) continue;
            // Months count as equal twelfths and days as parts of a 365.2422-day year: 2 March
            // 1998 gives 1998 + 2/12 + 1/365.2422, printed as 1998.169.
            const double t = anio + (m - 1) / 12.0 + (d - 1) / 365.2422;
            std::snprintf(b, sizeof b, "%4d%2d%2d%10.3f%4d\r\n", anio, m, d, t, valores[m][d]);
            r += b;
        }
    return r;
}

void ConvertirManchasDiarias(int primero, int ultimo, const std::string& prefijo, const std::string& extension,
                             const std::string& listado) {
    const fs::path carpeta = CarpetaTrabajo();
    std::string texto;
    for (int anio = primero; anio <= ultimo; ++anio) {
        const std::string nombre = prefijo + std::to_string(anio) + extension;
        if (ExisteArchivo(carpeta, nombre)) texto += LineasManchasDiarias(Leer(carpeta, nombre), anio);
    }
    // If no yearly table was found the text is empty, and a listing from an earlier run is
    // removed.
    GuardarListado(carpeta, listado, texto);
}

std::vector<std::pair<int, std::string>> RegistrosAnualesWdc(std::string_view contenido) {
    std::vector<std::pair<int, std::string>> r;
    for (std::string linea : DividirLineas(contenido)) {
        if (linea.empty()) continue;
        if (linea.size() > 120) linea.resize(120);
        if (linea.size() > 3 && linea[3] == ' ') linea[3] = '0';
        // The century comes from positions 14-15 and the two year digits from 3-4, so "19" with "
        // 5" becomes 1905 once the blank is filled. Lines under 16 characters get no year.
        const std::string anio = linea.size() >= 16 ? linea.substr(14, 2) + linea.substr(3, 2) : std::string();
        // A century of "00" makes no four-digit year: no file may be named by it.
        const int a = Cifras(anio) ? std::stoi(anio) : -1;
        r.emplace_back(a >= 1000 ? a : -1, linea);
    }
    return r;
}

void PartirArchivoWdc(const std::string& nombre, const std::string& modo) {
    const int anioArchivo = AnioDeNombre(nombre);
    if (anioArchivo < 0) return;
    const std::string estacion = nombre.substr(0, 3);
    const char m = modo.empty() ? ' ' : char(std::tolower(static_cast<unsigned char>(modo[0])));
    // Tested before the file is read, so a yearly file already split costs only a lookup.
    if (m == 's' && ExisteArchivo(CarpetaWdcTxt, NombreAnual(estacion, anioArchivo))) return;
    const auto registros = RegistrosAnualesWdc(Leer(CarpetaWdcXyz, nombre));
    // Differs from every year that reaches the comparison, so the first dated record always opens
    // a target.
    int actual = -2;
    bool escribiendo = false;
    std::string destino, texto;
    // Saves the collected year if it was chosen for writing, then resets for the next. It must run
    // before destino changes, and once more after the loop, or the last year would be lost.
    auto cerrar = [&] {
        if (escribiendo) Guardar(CarpetaWdcTxt, destino, texto);
        escribiendo = false;
        texto.clear();
    };
    for (const auto& [anio, registro] : registros) {
        if (anio < 0) continue;  // no year to name a file by
        if (anio != actual) {
            cerrar();
            actual = anio;
            destino = NombreAnual(estacion, anio);
            // Decided once per run of equal years. Records of one year must stand together,
            // because each target is written whole when the year changes.
            escribiendo = m == 'd' || !ExisteArchivo(CarpetaWdcTxt, destino);
        }
        if (escribiendo) texto += registro + "\r\n";
    }
    cerrar();
}

void PartirArchivosWdc(const std::string& modo) {
    if (modo == "no") return;
    for (const std::string& n : ListarArchivos(CarpetaWdcXyz, "???_19??.wdc")) PartirArchivoWdc(n, modo);
}

std::string TextoLoteLharc(const std::string& carpeta, const std::vector<std::string>& nombres) {
    std::string r;
    for (const std::string& n : nombres) {
        // Names from a folder listing go into a file the user may run: only plain names, quoted.
        const bool simple = !n.empty() && std::all_of(n.begin(), n.end(), [](unsigned char c) {
            // The unsigned char parameter matters: isalnum is undefined for negative values other
            // than EOF, which accented bytes could give as plain char.
            return std::isalnum(c) || c == '.' || c == '_' || c == '-';
        });
        if (!simple) continue;
        r += "lharc2 x \"" + UnirCarpetaYArchivo(carpeta, n) + "\"\r\n";
    }
    return r;
}

void EscribirLoteLharc() {
    const std::string texto = TextoLoteLharc(RutaA1252(CarpetaWdc), ListarArchivos(CarpetaWdc, "*.lzh"));
    GuardarListado(CarpetaTrabajo(), "gmoun.bat", texto);
}

std::string TextoOne(std::string_view contenido) {
    const std::string s = SinFinesDeLinea(contenido);
    std::string r;
    char rango[8];
    for (std::size_t p = 0; p + 400 <= s.size(); p += 400) {
        const std::string_view b = std::string_view(s).substr(p, 400);
        for (int l = 1; l <= 6; ++l) {
            // Ten-minute span of the line: " 0 9" for the first, "1019" for the second.
            std::snprintf(rango, sizeof rango, "%2d%2d", (l - 1) * 10, l * 10 - 1);
            r += b.substr(0, 25);
            r += rango;
            r += "     ";
            r += b.substr(std::size_t((l - 1) * 60 + 34), 60);
            r += b.substr(394, 6);
            r += "\r\n";
        }
    }
    return r;
}

void ConvertirMesOne(const std::string& raiz) {
    const fs::path carpeta = CarpetaTrabajo();
    if (ExisteArchivo(carpeta, raiz + ".one") || !ExisteArchivo(carpeta, raiz + ".txt")) return;
    Guardar(carpeta, raiz + ".one", TextoOne(Leer(carpeta, raiz + ".txt")));
}

std::string TextoGho(std::string_view contenido, bool gdh) {
    const std::string s = SinFinesDeLinea(contenido);
    const std::size_t largo = gdh ? 145 : 120;
    std::string r;
    for (std::size_t p = 0; p + largo <= s.size(); p += largo) {
        std::string registro;
        if (gdh) {
            // Only the separator columns 21, 26, ..., 141 go; data characters stay.
            for (std::size_t i = 0; i < largo; ++i)
                if (!(i + 1 >= 21 && i + 1 <= 141 && (i + 1 - 21) % 5 == 0)) registro += s[p + i];
        } else {
            registro = s.substr(p, largo);
        }
        // Trimming comes before the length test, so a record with blanks at either end falls short
        // of 120 and is dropped.
        registro = Recortar(registro);
        if (registro.size() == 120) r += registro + "\r\n";
    }
    return r;
}

bool ConvertirGho(const std::string& nombre) {
    const fs::path carpeta = CarpetaTrabajo();
    // The root is the name up to its first dot, at most 8 characters; without a dot, find returns
    // npos and the limit of 8 applies.
    const std::string raiz = nombre.substr(0, std::min<std::size_t>(nombre.find('.'), 8));
    if (raiz.empty() || ExisteArchivo(carpeta, raiz + ".gho") || !ExisteArchivo(carpeta, raiz + ".txt")) return false;
    const bool gdh = MayusculasSinAcentos(nombre).rfind("GDH", 0) == 0;
    Guardar(carpeta, raiz + ".gho", TextoGho(Leer(carpeta, raiz + ".txt"), gdh));
    return true;
}

void ConvertirArchivosGho(int maxConvertidos, int maxVistos) {
    int vistos = 0, convertidos = 0;
    for (const std::string& n : ListarArchivos(CarpetaTrabajo(), "???19*.txt")) {
        ++vistos;
        if (ConvertirGho(n)) ++convertidos;
        // Both limits are tested after a file is handled, so with 1 and 1 the loop ends after the
        // second file.
        if (vistos > maxVistos || convertidos > maxConvertidos) break;
    }
}

void PrepararDatosGeomagneticos() {
    notas.clear();
    auto paso = [](const char* nombre, auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            // An unreadable input must not keep the program from starting.
            notas.push_back(std::string(nombre) + ": " + e.what());
            std::clog << notas.back() << '\n';
        }
    };
    paso("carpetas", [] { FijarCarpetasWdc(); });
    paso("manchas", [] { ConvertirManchasDiarias(1998, 2001, "ssn", ".txt", "zil.ssn"); });
    paso("partir", [] { PartirArchivosWdc("suave"); });
    paso("lote", [] { EscribirLoteLharc(); });
    paso("one", [] {
        char raiz[16];
        for (int aa = 90; aa <= 92; ++aa)
            for (int mm = 1; mm <= 12; ++mm) {
                // Builds roots from "gua9001" to "gua9212"; ConvertirMesOne passes over months
                // that have no text or are already converted.
                std::snprintf(raiz, sizeof raiz, "gua%02d%02d", aa, mm);
                ConvertirMesOne(raiz);
            }
    });
    paso("gho", [] { ConvertirArchivosGho(1, 1); });
}

const std::vector<std::string>& NotasPreparacionGeomagnetica() { return notas; }
