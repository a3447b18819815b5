/*
 * Prepares reduced tables and archiver batch files for the start. Building the text is kept apart
 * from file access: the Texto... and Textos... functions work on strings alone, and their callers
 * read and write the working folder. A table is converted only while its target is absent, so a
 * changed source is taken up only after the old target is deleted; the batch files are instead
 * rewritten or removed on each run. ConversionesDeArranque wraps each job in EjecutarPasoSolar, so
 * one failure does not stop the next.
 */
#include "solarterrestrial/conversionesinicio.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <cctype>

#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/avisosarranque.h"

using st::Columnas;
using st::Fmt;
using st::LeerNumeros;

namespace {

// The blanks at both ends let JAN and DEC match in the same blank-enclosed form as the other
// months.
constexpr std::string_view kMeses = " JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC ";

// Numbers in fixed columns; a number too wide for its column would run into
// the one before it and read back as another, so it keeps a blank in front.
std::string EnColumnas(std::initializer_list<std::pair<const char*, double>> campos) {
    std::string r;
    for (const auto& [formato, v] : campos) {
        std::string c = Fmt(formato, v);
        // A value that exactly fills its width gets the blank too: -123.456789 in "%11.6f" takes
        // 11 characters, so the rest of the line moves one column right. Readers should split on
        // blanks, not count columns.
        if (!r.empty() && !c.empty() && c[0] != ' ') r += ' ';
        r += c;
    }
    return r;
}

}  // namespace

std::string TextoEOPReducido(std::string_view fuente, const std::string& destino) {
    // "04" is looked for first and anywhere in the name, so a name holding both "04" and "px" gets
    // the seven-number layout.
    const bool siete = destino.find("04") != std::string::npos;
    const bool polo = !siete && destino.find("px") != std::string::npos;
    std::string r;
    for (const std::string& linea : DividirLineas(fuente)) {
        // An empty field becomes two blanks in a row, which kMeses does not contain, so blank
        // lines are skipped.
        const std::string mes = " " + Recortar(Columnas(linea, 1, 7)) + " ";
        if (kMeses.find(mes) == std::string_view::npos) continue;
        // Columns 8-9 hold the day; the table keeps only the numbers after it.
        double v[7];
        // substr throws when it starts past the end, so short lines pass an empty text, which
        // LeerNumeros refuses.
        if (!LeerNumeros(linea.size() > 9 ? std::string_view(linea).substr(9) : std::string_view(), v, 7)) continue;
        if (siete)
            r += EnColumnas({{"%5.0f", v[0]}, {"%11.6f", v[1]}, {"%11.6f", v[2]}, {"%12.7f", v[3]}, {"%12.7f", v[4]},
                           {"%10.5f", v[5]}, {"%10.5f", v[6]}}) +
                 " 0 0\r\n";
        else if (polo)
            r += EnColumnas({{"%5.0f", v[0]}, {"%11.6f", v[1]}, {"%11.6f", v[2]}}) + "\r\n";
        else
            r += EnColumnas({{"%5.0f", v[0]}, {"%11.6f", v[2]}}) + "\r\n";
    }
    return r;
}

bool ConvertirEOPC04(const std::string& fuente, const std::string& destino) {
    if (st::ExisteEnTrabajo(destino) || !st::ExisteEnTrabajo(fuente)) return false;
    st::GuardarTrabajo(destino, TextoEOPReducido(st::LeerTrabajo(fuente), destino));
    return true;
}

std::string TextoManchasReducidas(std::string_view fuente) {
    // Julian date less 2400000 of a day number: day 1.0 is 1901-01-01 0h.
    const double desfase = FechaANumeroDia(1901, 1, 1, 0, 0, 0) - FechaANumeroDia(2000, 1, 1, 0, 0, 0) + 51543.5;
    std::string r;
    for (const std::string& linea : DividirLineas(fuente)) {
        const std::string_view valor = Columnas(linea, 19, 4);
        // Only a "?" drops the day. A line that ends before column 19 gives an empty value and is
        // still written, with 0, if its date reads.
        if (valor.find('?') != std::string_view::npos) continue;
        bool okA = false, okM = false, okD = false;
        const int anio = TextoAEntero(Columnas(linea, 1, 4), 0, okA);
        const int mes = TextoAEntero(Columnas(linea, 5, 2), 0, okM);
        const int dia = TextoAEntero(Columnas(linea, 7, 2), 0, okD);
        if (!okA || !okM || !okD) continue;  // a heading or a broken line
        const double d = FechaANumeroDia(anio, mes, dia, 12, 0, 0);
        // For 2000-01-01, d is half a day past the 0 h that desfase subtracts, so the sum is 1 +
        // 51543.5 + 0.5 = 51545.0.
        r += EnColumnas({{"%7.1f", d + desfase}, {"%7.0f", double(TextoAEntero(valor, 0))}}) + "\r\n";
    }
    return r;
}

bool ReducirManchasDiarias(const std::string& fuente, const std::string& destino) {
    if (st::ExisteEnTrabajo(destino) || !st::ExisteEnTrabajo(fuente)) return false;
    st::GuardarTrabajo(destino, TextoManchasReducidas(st::LeerTrabajo(fuente)));
    return true;
}

std::vector<std::string> ExtensionesDeNombres(const std::vector<std::string>& nombres) {
    std::vector<std::string> r;
    for (const std::string& n : nombres) {
        const std::size_t p = n.rfind('.');
        // The last dot counts and the cut comes before the comparison: "a.tar.gz" gives "gz", and
        // "x.htm" and "x.html" share "htm". A name ending in a dot gives "", like a name without
        // one.
        const std::string e = p == std::string::npos ? std::string() : n.substr(p + 1, 3);
        if (std::find(r.begin(), r.end(), e) != r.end()) continue;
        if (r.size() >= MaxExtensiones) break;
        r.push_back(e);
    }
    return r;
}

std::vector<std::string> ListarExtensiones(const std::string& carpeta) {
    fs::path ruta = CarpetaFija(carpeta);
    std::error_code ec;
    // If the path is no folder as spelled, its last name is searched for in the parent; the test
    // is then repeated, since the search may find nothing.
    if (!fs::is_directory(ruta, ec)) ruta = BuscarArchivo(ruta.parent_path(), RutaA1252(ruta.filename()));
    if (!fs::is_directory(ruta, ec)) return {};
    return ExtensionesDeNombres(ListarArchivos(ruta, "*.*"));
}

bool ExtensionSegura(std::string_view e) {
    // The ranges are spelled out so that the result does not depend on the locale. An empty text
    // passes, because all_of is true over no characters.
    return std::all_of(e.begin(), e.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void TextosLotesEmpaquetado(const std::vector<std::string>& extensiones, std::string& empaquetar,
                            std::string& desempaquetar) {
    empaquetar.clear();
    desempaquetar.clear();
    for (const std::string& e : extensiones) {
        if (!ExtensionSegura(e)) continue;
        empaquetar += "lharc2 a _" + e + " *." + e + "\r\n";
        desempaquetar += "lharc2 x _" + e + "\r\n";
    }
    // A second loop puts the "t" lines after all the "a" lines: for txt and dat the order is a
    // _txt, a _dat, t _txt, t _dat.
    for (const std::string& e : extensiones)
        if (ExtensionSegura(e)) empaquetar += "lharc2 t _" + e + "\r\n";
}

void EscribirLotesEmpaquetado(const std::string& carpeta, const std::string& empaquetar,
                              const std::string& desempaquetar) {
    std::string a, x;
    // A missing folder lists no extensions, so both texts stay empty and both old batch files are
    // removed below.
    TextosLotesEmpaquetado(ListarExtensiones(carpeta), a, x);
    // With nothing to pack no batch file is made (an empty one would only
    // clutter the working folder); one left by an earlier run is removed.
    for (const auto& [nombre, texto] : {std::pair{&empaquetar, &a}, std::pair{&desempaquetar, &x}}) {
        if (!texto->empty()) {
            st::GuardarTrabajo(*nombre, *texto);
        } else {
            std::error_code ec;
            // With the error code, a file that is absent or cannot be removed raises nothing, and
            // the step still counts as done.
            fs::remove(st::RutaTrabajo(*nombre), ec);
        }
    }
}

void ConversionesDeArranque() {
    // The conversions' results are dropped: false only means there was nothing to do, while real
    // failures arrive as exceptions.
    EjecutarPasoSolar("_eop04.txt", [] { ConvertirEOPC04("_eopc04.txt", "_eop04.txt"); });
    EjecutarPasoSolar("QRXssn.txt", [] { ReducirManchasDiarias(ArchivoManchasDiarias, "QRXssn.txt"); });
    EjecutarPasoSolar("packer.bat", [] { EscribirLotesEmpaquetado("c:\\zezuruv2\\", "packer.bat", "unpacker.bat"); });
}
