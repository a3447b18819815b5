/*
 * Turns daily sunspot text into one record per year, packs the records into a binary cache and
 * fills the table that day lookups read. LeerTablaManchas drives the work: a usable cache goes
 * straight to decoding, otherwise the text is parsed, encoded and saved first. Both ways then
 * decode the same kind of bytes, so a table just built and one read from the cache are filled
 * alike. ManchaDelDia answers from the table alone, so the table must be loaded before it is
 * asked.
 */
#include "geomagnetic/manchasanuales.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "foundations/estadoinicial.h"
#include "platform/archivos.h"

namespace {

// A whole number: optional sign and digits after trimming blanks.
bool EnteroEstricto(std::string_view t, int& valor) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (t.empty()) return false;
    bool negativo = false;
    if (t.front() == '+' || t.front() == '-') {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    // A lone sign fails here, and nine digits at most keep the value inside 32 bits: 999999999 is
    // below 2147483647.
    if (t.empty() || t.size() > 9) return false;
    long v = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    valor = int(negativo ? -v : v);
    return true;
}

// Going through the unsigned value makes the shifts well defined for negatives: -1 is stored as
// four bytes FF, lowest byte first. The caller provides the four bytes from pos on.
void PonerEntero(std::string& b, std::size_t pos, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[pos + i] = char((u >> (8 * i)) & 0xFF);
}

std::int32_t TomarEntero(std::string_view b, std::size_t pos) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(b[pos + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// The mean needs the sum of the whole year, which the parser keeps outside the record, so this
// runs when the next year starts or the text ends.
void Cerrar(TAnnoManchas& a, long long suma) {
    a.ConDatos = 1;
    a.Media = a.NumValores > 0 ? double(suma) / a.NumValores : 0.0;
}

}  // namespace

std::vector<TAnnoManchas> AnnosDeManchasDiarias(std::string_view texto) {
    std::vector<TAnnoManchas> annos;
    long long suma = 0;
    for (const std::string& linea : DividirLineas(texto)) {
        if (linea.size() < 8) continue;
        int anno, mes, dia;
        if (!EnteroEstricto(std::string_view(linea).substr(0, 4), anno) ||
            !EnteroEstricto(std::string_view(linea).substr(4, 2), mes) ||
            !EnteroEstricto(std::string_view(linea).substr(6, 2), dia))
            continue;
        // The real after the date is skipped: blanks, then the number's characters.
        std::size_t p = 8;
        while (p < linea.size() && (linea[p] == ' ' || linea[p] == '\t')) ++p;
        while (p < linea.size() && linea[p] != ' ' && linea[p] != '\t') ++p;
        int numero;
        // A line that ends after the real leaves an empty field here, which EnteroEstricto
        // refuses, so that day keeps its -1.
        if (!EnteroEstricto(std::string_view(linea).substr(std::min(p, linea.size()), 4), numero)) continue;
        if (mes < 1 || mes > 12 || dia < 1 || dia > 31) continue;
        // The lines of a year must stand together: 1950, 1951 and 1950 again give three records,
        // and CargarAnnosManchas then keeps the later 1950 whole, without merging the two.
        if (annos.empty() || annos.back().Anno != anno) {
            if (!annos.empty()) Cerrar(annos.back(), suma);
            annos.emplace_back();
            annos.back().Anno = anno;
            suma = 0;
        }
        TAnnoManchas& a = annos.back();
        a.Valores[mes - 1][dia - 1] = numero;
        if (dia > a.UltimoDia[mes - 1]) a.UltimoDia[mes - 1] = dia;
        ++a.NumValores;
        suma += numero;
    }
    if (!annos.empty()) Cerrar(annos.back(), suma);
    return annos;
}

std::string CodificarAnnoManchas(const TAnnoManchas& a) {
    std::string b(BytesAnnoManchas, '\0');
    PonerEntero(b, 0, a.Anno);
    PonerEntero(b, 4, a.NumValores);
    b[8] = char(a.ConDatos);
    // The double is taken as a 64-bit pattern so that shifts fix its byte order too.
    const auto bits = std::bit_cast<std::uint64_t>(a.Media);
    for (int i = 0; i < 8; ++i) b[16 + i] = char((bits >> (8 * i)) & 0xFF);
    for (int m = 0; m < 12; ++m) PonerEntero(b, 24 + 4 * m, a.UltimoDia[m]);
    // 1 February (m = 1, d = 0) lands at 72 + 4 * 31 = 196, and 31 December at 72 + 4 * 371 =
    // 1556, whose four bytes end the record exactly.
    for (int m = 0; m < 12; ++m)
        for (int d = 0; d < 31; ++d) PonerEntero(b, 72 + 4 * (31 * m + d), a.Valores[m][d]);
    return b;
}

TAnnoManchas DecodificarAnnoManchas(std::string_view b) {
    TAnnoManchas a;
    // Too short an input gives the default record: year 0, which the table ignores, no data and -1
    // for each day.
    if (b.size() < std::size_t(BytesAnnoManchas)) return a;
    a.Anno = TomarEntero(b, 0);
    a.NumValores = TomarEntero(b, 4);
    a.ConDatos = static_cast<std::uint8_t>(b[8]);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(static_cast<unsigned char>(b[16 + i])) << (8 * i);
    a.Media = std::bit_cast<double>(bits);
    for (int m = 0; m < 12; ++m) a.UltimoDia[m] = TomarEntero(b, 24 + 4 * m);
    for (int m = 0; m < 12; ++m)
        for (int d = 0; d < 31; ++d) a.Valores[m][d] = TomarEntero(b, 72 + 4 * (31 * m + d));
    return a;
}

void CargarAnnosManchas(const std::vector<TAnnoManchas>& annos, TTablaManchas& tabla) {
    for (const TAnnoManchas& a : annos)
        if (a.Anno >= PrimerAnnoManchas && a.Anno <= UltimoAnnoManchas) tabla[a.Anno - PrimerAnnoManchas] = a;
}

bool LeerTablaManchas(TTablaManchas& tabla) {
    const fs::path cache = BuscarArchivo(CarpetaTrabajo(), ArchivoManchasAnuales);
    std::string bytes;
    // The size is the whole test. The daily text is not compared with the cache, so new daily data
    // shows only after the cache file is removed.
    const bool hayCache = LeerArchivo(cache, bytes) && bytes.size() % BytesAnnoManchas == 0;
    if (!hayCache) {
        std::string texto;
        if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), ArchivoManchasDiariasFase), texto)) return false;
        bytes.clear();
        for (const TAnnoManchas& a : AnnosDeManchasDiarias(texto)) bytes += CodificarAnnoManchas(a);
        // A cache that cannot be written is made again next time; the table is still loaded.
        EscribirArchivoSeguro(cache, bytes);
    }
    std::vector<TAnnoManchas> annos;
    for (std::size_t p = 0; p + BytesAnnoManchas <= bytes.size(); p += BytesAnnoManchas)
        annos.push_back(DecodificarAnnoManchas(std::string_view(bytes).substr(p, BytesAnnoManchas)));
    CargarAnnosManchas(annos, tabla);
    return true;
}

double ManchaDelDia(const TTablaManchas& tabla, int anno, int mes, int dia) {
    if (anno < PrimerAnnoManchas || anno > UltimoAnnoManchas || mes < 1 || mes > 12 || dia < 1 || dia > 31)
        return -1.0;
    const TAnnoManchas& a = tabla[anno - PrimerAnnoManchas];
    if (!a.ConDatos) return -1.0;
    return std::max(a.Valores[mes - 1][dia - 1], -1);
}
