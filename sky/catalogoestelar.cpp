/*
 * Steps through star and sky-object catalogues one record at a time. An open loads the whole file
 * into memory, and each reader moves one shared cursor forward until a line parses. There is one
 * open catalogue and one set of statistics, so two passes cannot be interleaved. Opening clears
 * the statistics, reading adds to them, and they outlive the close so that it can still print
 * them.
 */
#include "sky/catalogoestelar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/estrellas.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

TEstadisticaCatalogo EstadisticaCatalogo;

namespace {

// The one open catalogue: its lines, the next one to read, and "yale.dis".
struct TCatalogoAbierto {
    std::vector<std::string> Lineas;
    std::size_t Siguiente = 0;
    std::unique_ptr<EscritorTexto> Discrepancias;
};
// Null means that no catalogue is open; the readers then return false as they do at the end of a
// file.
std::unique_ptr<TCatalogoAbierto> Abierto;
bool YaleAbierto = false;

constexpr std::size_t LargoLineaYale = 255;

// Columns count from 1 and both ends are included. A short line gives a cut or empty field instead
// of an exception: columns 82 to 83 of a line of 82 characters give one character.
std::string Columnas(const std::string& linea, std::size_t desde, std::size_t hasta) {
    if (desde > linea.size()) return {};
    return linea.substr(desde - 1, std::min(hasta, linea.size()) - desde + 1);
}

// A field read as an integer: blanks around it allowed, an optional sign,
// digits only; anything else (the empty field too) counts as 0.
int EnteroDeCampo(const std::string& texto, bool* negativo = nullptr) {
    const std::string t = RecortarBlancos(texto);
    if (negativo) *negativo = false;
    std::size_t i = 0;
    bool menos = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) menos = t[i++] == '-';
    // More than nine characters after the sign count as 0, which keeps the sum below within an int
    // (at most 999999999).
    if (i == t.size() || t.size() - i > 9) return 0;
    int n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        n = n * 10 + (t[i] - '0');
    }
    if (negativo) *negativo = menos;
    return menos ? -n : n;
}

void ListarDiscrepancia(const std::string& linea) {
    if (Abierto && Abierto->Discrepancias) Abierto->Discrepancias->EscribirLinea(linea);
}

void CerrarAbierto() {
    if (!Abierto) return;
    // Ownership leaves the shared pointer before the listing is closed, so the catalogue counts as
    // closed even when the throw below happens.
    std::unique_ptr<TCatalogoAbierto> c = std::move(Abierto);
    if (c->Discrepancias && !c->Discrepancias->CerrarSinDejarVacio())
        throw std::runtime_error("No se pudo escribir el listado \"yale.dis\".");
}

// The next line of the open catalogue; false at its end.
bool SiguienteLinea(std::string& linea) {
    if (!Abierto || Abierto->Siguiente >= Abierto->Lineas.size()) return false;
    linea = Abierto->Lineas[Abierto->Siguiente++];
    return true;
}

std::string Con(const std::string& texto, std::size_t largo) {
    return texto.size() > largo ? texto.substr(0, largo) : texto;
}

}  // namespace

double TamanoDeMagnitud(double magnitud) { return std::clamp((6.5 - magnitud) / 8.0, 0.0, 1.0); }

void ContarTipoObjeto(char letra) {
    auto& s = EstadisticaCatalogo;
    std::size_t k = s.LetrasTipo.find(letra);
    if (k == std::string::npos) {
        // A letter's position in the string is also its index in CuentasTipo, so this limit keeps
        // the index inside the array.
        if (s.LetrasTipo.size() >= MaxTiposObjeto) return;
        s.LetrasTipo += letra;
        k = s.LetrasTipo.size() - 1;
    }
    ++s.CuentasTipo[k];
}

bool AbrirCatalogoEstelar(const std::string& carpeta, const std::string& nombre) {
    // This comes before the search, so an open that finds nothing still clears the counts, while
    // the catalogue opened earlier stays open at its current line.
    EstadisticaCatalogo = TEstadisticaCatalogo{};

    const fs::path base = carpeta.empty() ? CarpetaTrabajo() : CarpetaTrabajo() / RutaDe1252(carpeta);
    fs::path ruta = BuscarArchivo(base, nombre);
    // With an error code the file test answers false for a missing or unreachable path instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) {
        // The fixed catalogue folder, its path whole whatever its length.
        const fs::path fija = CarpetaCatalogo.empty() ? CarpetaTrabajo() : CarpetaFija(CarpetaCatalogo);
        ruta = BuscarArchivo(fija, nombre);
        if (!fs::is_regular_file(ruta, ec)) return false;
    }

    std::string contenido;
    if (!LeerArchivo(ruta, contenido))
        throw std::runtime_error("No se pudo leer el catálogo \""_cp + nombre + "\".");
    // The old catalogue goes only after the new file has been read, and before the new listing is
    // created, since both listings use the same path.
    CerrarAbierto();
    auto c = std::make_unique<TCatalogoAbierto>();
    c->Lineas = DividirLineas(contenido);
    c->Discrepancias = std::make_unique<EscritorTexto>(CarpetaTrabajo() / "yale.dis");
    Abierto = std::move(c);
    return true;
}

bool CatalogoEstelarAbierto() { return Abierto != nullptr; }

// With no catalogue open this still writes "yale.zil" from the counts at hand, unless told not to.
void CerrarCatalogoEstelar(bool sinListado) {
    CerrarAbierto();
    if (sinListado) return;
    EscritorTexto zil(CarpetaTrabajo() / "yale.zil");
    const auto& s = EstadisticaCatalogo;
    long long total = 0;
    char buf[64];
    // Class 10, for example, is magnitude 1.0: its count sits at index 30 and its line shows e^-1
    // = 0.36787944.
    for (int i = -20; i <= 120; ++i) {
        const int cuenta = s.ClasesMagnitud[static_cast<std::size_t>(i + 20)];
        total += cuenta;
        std::snprintf(buf, sizeof buf, "%4d%12.8f%7d%8lld", i, std::exp(-i / 10.0), cuenta, total);
        zil.EscribirLinea(buf);
    }
    zil.EscribirLinea("");
    for (std::size_t k = 0; k < s.LetrasTipo.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%c%5d", s.LetrasTipo[k], s.CuentasTipo[k]);
        zil.EscribirLinea(buf);
    }
    if (!zil.Cerrar()) throw std::runtime_error("No se pudo escribir el listado \"yale.zil\".");
}

bool LeerLineaCatalogoYale(const std::string& lineaLeida, TEstrellaYale& e, bool& disiente) {
    disiente = false;
    const std::string linea = Con(lineaLeida, LargoLineaYale);
    // The decimal separator is "." whatever the locale: nothing to replace.
    bool okA = false, okD = false;
    const double a = TextoAReal(Columnas(linea, 1, 8), 0.0, okA);
    const double d = TextoAReal(Columnas(linea, 9, 17), 0.0, okD);
    // Both early returns come before the first write to the star or the statistics, so a rejected
    // line leaves them as they were.
    if (!okA || !okD) return false;
    // Radians of a place on the sky: a right ascension of one turn, a
    // declination within a quarter (with room for the last printed digit).
    // Anything else is damage, never a star at infinity.
    const double margen = 1e-6, pi = std::numbers::pi;
    // Written as a negated "inside" test so that a NaN, for which every comparison is false, is
    // rejected too.
    if (!(a >= -margen && a <= 2 * pi + margen && std::fabs(d) <= pi / 2 + margen)) return false;

    const double grados = 180.0 / std::numbers::pi;
    e.AscensionRecta = a * grados;
    e.Declinacion = d * grados;
    // Hours become degrees: "05:30:00" is 5.5 hours, hence 82.5.
    e.AscensionTexto = LeerSexagesimal("h", Columnas(linea, 58, 65)) * 15.0;
    e.DeclinacionTexto = LeerSexagesimal("g", Columnas(linea, 67, 72) + ":00");
    // The field is a whole number of hundredths, so "-146" gives -1.46; a blank field counts as 0
    // and gives magnitude 0.0.
    e.Magnitud = LeerSexagesimal("g", Columnas(linea, 18, 22) + ":00:00") / 100.0;
    e.Tamano = TamanoDeMagnitud(e.Magnitud);
    e.Clase = Con(RecortarBlancos(Columnas(linea, 32, 33)), 3);
    e.Constelacion = Con(RecortarBlancos(Columnas(linea, 88, 90)), 3);
    e.NumeroTexto = Columnas(linea, 82, 83);
    e.Nombre = Con(RecortarBlancos(Columnas(linea, 104, 119)), 24);
    e.TieneNombre = e.Nombre.empty() ? 0 : 1;

    auto& s = EstadisticaCatalogo;
    // The count follows runs of consecutive lines: a constellation that returns after another one
    // starts again at 1.
    if (e.Constelacion != s.ConstelacionAnterior) {
        s.ConstelacionAnterior = e.Constelacion;
        s.CuentaConstelacion = 0;
    }
    ++s.CuentaConstelacion;
    // "99" takes the star's place in the run: the third "Ori" line in a row gets 3, whereas "07"
    // gets 7 wherever it stands.
    e.NumeroEnConstelacion = e.NumeroTexto == "99" ? s.CuentaConstelacion : EnteroDeCampo(e.NumeroTexto);

    const long long clase = Round(e.Magnitud * 10.0);
    // Magnitude 4.27 rounds to class 43 and is counted at index 63. Stars outside the classes are
    // still returned, just not counted.
    if (clase >= -20 && clase <= 120) ++s.ClasesMagnitud[static_cast<std::size_t>(clase + 20)];

    // Two seconds of right ascension (0.0083 degrees) pass, three (0.0125) do not.
    disiente = std::fabs(e.AscensionRecta - e.AscensionTexto) > 0.01 ||
               std::fabs(e.Declinacion - e.DeclinacionTexto) > 0.01;
    return true;
}

// Longitud, Latitud and Designacion are not set here, so a star object used again keeps their
// former values.
bool LeerRegistroYale(TEstrellaYale& e) {
    std::string linea;
    while (SiguienteLinea(linea)) {
        bool disiente = false;
        if (!LeerLineaCatalogoYale(linea, e, disiente)) {
            // One line without coordinates is listed and passed over, so that
            // the rest of the catalogue is still read.
            ListarDiscrepancia(Con(linea, LargoLineaYale));
            continue;
        }
        if (disiente) ListarDiscrepancia(Con(linea, LargoLineaYale));
        return true;
    }
    return false;
}

bool LeerEstrellaModelo(TEstrellaFija& e) {
    std::string linea, color1, color2;
    while (SiguienteLinea(linea)) {
        if (!LeerCatalogoEstrellas(linea, e, color1, color2)) continue;
        const long long clase = Round(e.Magnitud * 10.0);
        if (clase >= -20 && clase <= 120) ++EstadisticaCatalogo.ClasesMagnitud[static_cast<std::size_t>(clase + 20)];
        return true;
    }
    return false;
}

bool LeerObjetoCielo(TObjetoCielo& o) {
    std::string linea;
    while (SiguienteLinea(linea))
        if (LeerLineaObjetoCielo(linea, o)) return true;
    return false;
}

bool LeerEstrellaDebil(TEstrellaBarras& e) {
    std::string linea;
    while (SiguienteLinea(linea))
        if (LeerLineaYale(linea, e)) return true;
    return false;
}

bool AbrirCatalogoYale() {
    // Cleared first, so that an open that throws leaves the pair marked as closed.
    YaleAbierto = false;
    YaleAbierto = AbrirCatalogoEstelar("", "yalestar.nov");
    return YaleAbierto;
}

bool LeerEstrellaYale(TEstrellaYale& e) {
    if (!YaleAbierto) return false;
    if (LeerRegistroYale(e)) return true;
    // Cleared before the close, which can throw; a later call then returns false at once.
    YaleAbierto = false;
    CerrarCatalogoEstelar(true);
    return false;
}

double LeerSexagesimal(const std::string& modo, const std::string& texto) {
    const std::size_t p1 = texto.find(':');
    const std::string a = texto.substr(0, p1);
    std::string b, c;
    if (p1 != std::string::npos) {
        const std::string resto = texto.substr(p1 + 1);
        const std::size_t p2 = resto.find(':');
        b = resto.substr(0, p2);
        if (p2 != std::string::npos) c = resto.substr(p2 + 1);
    }
    const int ea = EnteroDeCampo(a);
    const double f = (EnteroDeCampo(b) + EnteroDeCampo(c) / 60.0) / 60.0;
    if (modo == "h") return ea + f;
    // The fraction is added to the absolute value and the sign put back last: "-5:30" gives -5.5,
    // where a plain sum would give -4.5.
    const double v = std::abs(ea) + f;
    return ea < 0 ? -v : v;
}

std::string RecortarBlancos(const std::string& texto) {
    const std::size_t i = texto.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    const std::size_t j = texto.find_last_not_of(' ');
    return texto.substr(i, j - i + 1);
}

bool EnListaComas(const std::string& item, const std::string& lista) {
    // The commas on both sides demand a whole item: "Or" is not found in ",Ori,Tau,". An empty
    // item matches only a doubled comma.
    return lista.find("," + item + ",") != std::string::npos;
}
