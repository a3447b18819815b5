// The inventory's records, passes and listings; the drawing and the entry are
// in dibujoestaciones.cpp.
#include "geomagnetic/inventarioestaciones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Changes only a to z; accented characters keep their bytes. File names are compared with both
// sides passed through here, which makes the match independent of case.
std::string Mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// Empty text is refused as well, so a string that passes with four characters can go to std::stoi
// without throwing.
bool Cifras(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Cortar(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

// The format must consume exactly two doubles. Longer results are cut at 95 characters by
// snprintf.
std::string Formato(const char* f, double a, double b) {
    char t[96];
    std::snprintf(t, sizeof t, f, a, b);
    return t;
}

// The order of the inventory: latitude from south to north in mode 'y', otherwise longitude
// eastwards from 0. Both sides of a comparison must come from here, as longitudes may be stored
// negative.
float Clave(const TInventario& inv, const TEstacionInventario& e) {
    return inv.Modo == 'y' ? e.Latitud : float(LongitudEste(e.Longitud));
}

}  // namespace

double LongitudEste(double longitud) {
    // fmod of an infinity is a NaN, which would compare false with everything and upset the
    // ordering by longitude.
    if (!std::isfinite(longitud)) return 0;
    double l = std::fmod(longitud, 360.0);
    // fmod keeps the sign, so -70 stays -70 and becomes 290 here.
    if (l < 0) l += 360.0;
    // A tiny negative value plus 360 can round to exactly 360; it is folded to 0 to keep the
    // result below 360.
    return l >= 360.0 ? 0.0 : l;
}

// Writable mark of one year; the text grows with blanks when the year lies beyond its end. A later
// growth may move the characters, so use the reference at once and do not keep it.
char& TEstacionInventario::Anio(int anio) {
    if (!AnioInventariable(anio)) throw std::out_of_range("Inventario de estaciones: año fuera de 1900-2099"_cp);
    const std::size_t k = std::size_t(anio - PrimerAnioInventario);
    if (k >= Anios.size()) Anios.resize(k + 1, ' ');
    return Anios[k];
}

// The common width of the year columns: at least AniosInventario, more when some station's marks
// reach further.
int AniosCubiertos(const TInventario& inv) {
    std::size_t n = AniosInventario;
    for (int k = 0; k < inv.Cuenta; ++k) n = std::max(n, inv.Entradas[std::size_t(k)].Anios.size());
    return int(n);
}

// ---- Folder listings -------------------------------------------------------------------

TArchivosCarpeta::TArchivosCarpeta(const std::filesystem::path& carpeta)
    : TArchivosCarpeta(ListarArchivos(carpeta, "*")) {}

TArchivosCarpeta::TArchivosCarpeta(std::vector<std::string> nombres) : nombres_(std::move(nombres)) {
    std::sort(nombres_.begin(), nombres_.end());
    // Built after the sort, because both vectors share their indices: mayusculas_[i] must be the
    // capital form of nombres_[i].
    for (const std::string& n : nombres_) mayusculas_.push_back(Mayusculas(n));
}

bool TArchivosCarpeta::Existe(std::string_view nombre) const {
    const std::string m = Mayusculas(nombre);
    return std::find(mayusculas_.begin(), mayusculas_.end(), m) != mayusculas_.end();
}

std::vector<std::string> TArchivosCarpeta::Con(std::string_view prefijo, std::string_view sufijo) const {
    const std::string p = Mayusculas(prefijo), s = Mayusculas(sufijo);
    std::vector<std::string> r;
    for (std::size_t i = 0; i < nombres_.size(); ++i) {
        const std::string& m = mayusculas_[i];
        // The length test stops prefix and suffix from sharing characters: "AB" and "BC" do not
        // match "ABC". Names come back in their original case and in sorted order.
        if (m.size() >= p.size() + s.size() && m.starts_with(p) && m.ends_with(s)) r.push_back(nombres_[i]);
    }
    return r;
}

// ---- Observatory list ------------------------------------------------------------------

bool LeerLineaEstacion(std::string_view linea, TLineaEstacion& e, bool& fin) {
    // The return value alone cannot tell a note from the end of the list; both give false, and
    // only the line "fin" sets this flag.
    fin = false;
    const std::string l = Cortar(linea, 120);
    const std::string recortada = Recortar(l);
    if (recortada.empty()) return false;
    if (recortada == "fin") {
        fin = true;
        return false;
    }
    // The second field joins code and first year: "ABC1957" gives code ABC and start 1957. From
    // here on a refused line may leave e partly filled.
    const std::string campo2 = ExtraerCampo(" ", l, "0", 2);
    e.Codigo = Cortar(campo2, 3);
    // Only codes written in capitals are stations; other lines are notes.
    if (MayusculasSinAcentos(e.Codigo) != e.Codigo) return false;
    bool ok = false;
    e.Latitud = TextoAReal(ExtraerCampo(" ", l, "0", 4), 0.0, ok);
    // A latitude past the poles is no place: it would land off the map.
    if (std::fabs(e.Latitud) < 0.1 || std::fabs(e.Latitud) > 90) return false;
    // Zero is a good longitude, so here the flag decides, whereas a latitude near zero is refused
    // by its value.
    e.Longitud = TextoAReal(ExtraerCampo(" ", l, "0", 5), 0.0, ok);
    if (!ok) return false;
    // The substitutes for missing years, 9999 and -999, cannot form a valid span, so
    // RegistrarEstacion accepts the station but marks no years.
    e.Inicio = campo2.size() > 3 ? TextoAEntero(Cortar(campo2.substr(3), 4), 9999) : 9999;
    e.Fin = TextoAEntero(Cortar(ExtraerCampo(" ", l, "0", 3), 4), -999);
    return true;
}

// Inserts the station in key order, which requires that the entries already present were ordered
// under the same Modo. A repeated code returns false and leaves the first entry untouched.
bool RegistrarEstacion(TInventario& inv, const TLineaEstacion& e, const TArchivosCarpeta& archivosWdc) {
    for (int i = 0; i < inv.Cuenta; ++i)
        if (inv.Entradas[std::size_t(i)].Codigo == e.Codigo) return false;
    if (inv.Cuenta >= MaxEstacionesInventario)
        throw std::out_of_range("Inventario de estaciones: más de 500 estaciones"_cp);
    TEstacionInventario nueva;
    nueva.Latitud = float(e.Latitud);
    nueva.Longitud = float(e.Longitud);
    nueva.Codigo = e.Codigo;
    const float clave = Clave(inv, nueva);
    int lugar = inv.Cuenta;
    // Stops at the first strictly greater key, so stations with equal keys stay in order of
    // arrival.
    for (int i = 0; i < inv.Cuenta; ++i)
        if (Clave(inv, inv.Entradas[std::size_t(i)]) > clave) {
            lugar = i;
            break;
        }
    // Runs from the end downwards; going upwards would copy the same entry over all the following
    // ones.
    for (int i = inv.Cuenta; i > lugar; --i) inv.Entradas[std::size_t(i)] = inv.Entradas[std::size_t(i - 1)];
    ++inv.Cuenta;
    // Both ends are tested, so Anio cannot throw inside the loop, after the entries have already
    // been shifted.
    if (1900 <= e.Inicio && e.Inicio <= e.Fin && AnioInventariable(e.Fin)) {
        for (int a = e.Inicio; a <= e.Fin; ++a) nueva.Anio(a) = 'p';
        // For 1957 to 1959 the three years get 'p' and 1956 gets 'x'. A start in 1900 has no
        // earlier year to mark.
        if (e.Inicio > 1900) nueva.Anio(e.Inicio - 1) = 'x';
        if (archivosWdc.Existe("wdc" + e.Codigo + ".lzh")) nueva.Archivo = '+';
        // A numbered archive replaces the '+', and as the loop goes upwards the highest digit
        // found remains.
        for (char d = '0'; d <= '4'; ++d)
            if (archivosWdc.Existe("wdc" + e.Codigo + d + ".lzh")) nueva.Archivo = d;
    }
    inv.Entradas[std::size_t(lugar)] = std::move(nueva);
    return true;
}

// ---- Holdings catalogue ----------------------------------------------------------------

namespace {

// A heading holds "(ABC)": the ")" four characters after the "(". When both
// are there at another distance, the text up to the first ")" is dropped and
// the test made once more.
bool EsCabecera(std::string& linea) {
    for (int intento = 0; intento < 2; ++intento) {
        const std::size_t a = linea.find('('), c = linea.find(')');
        if (a == std::string::npos || c == std::string::npos) return false;
        if (c == a + 4) return true;
        // "(ex) Name (ABC)" has its first ")" three places after the "(", so it is cut to " Name
        // (ABC)", which passes on the second try. The caller's line is changed and the shortened
        // heading is what it keeps.
        if (intento == 0) linea = linea.substr(c + 1);
    }
    return false;
}

}  // namespace

// Alternates between looking for a heading and reading its block of year lines, which a blank line
// closes. Years of known stations are marked in the inventory; headings of unknown ones are
// returned with their count. A line with "--" or the end of the text finishes the whole pass.
std::string PasarCatalogoWdc(std::string_view catalogo, TInventario& inv) {
    const std::vector<std::string> lineas = DividirLineas(catalogo);
    std::size_t i = 0;
    auto siguiente = [&](std::string& l) {
        if (i >= lineas.size()) return false;
        l = Cortar(lineas[i++], 255);
        return true;
    };
    std::string noh, l;
    while (true) {
        std::string cabecera;
        while (cabecera.empty()) {
            if (!siguiente(l) || l.find("--") != std::string::npos) return noh;
            if (EsCabecera(l)) cabecera = l;
        }
        const std::string codigo = cabecera.substr(cabecera.find('(') + 1, 3);
        TEstacionInventario* estacion = nullptr;
        // The first entry whose code begins the catalogue's code is taken, so an entry with a
        // two-letter code AB would also match ABC.
        for (int k = 0; k < inv.Cuenta && !estacion; ++k)
            if ((codigo + "1900").starts_with(inv.Entradas[std::size_t(k)].Codigo))
                estacion = &inv.Entradas[std::size_t(k)];
        int cuenta = 0;
        // Blank lines between the heading and its first text are skipped; only a later one ends
        // the block.
        bool alPrincipio = true;
        while (true) {
            if (!siguiente(l) || l.find("--") != std::string::npos) return noh;  // the open block writes nothing
            const std::string t = Recortar(l);
            if (t.empty()) {
                if (alPrincipio) continue;
                break;
            }
            alPrincipio = false;
            // Lines that do not start with four digits are passed over, but they still count as
            // text, so the next blank line closes the block.
            if (t.size() >= 4 && Cifras(t.substr(0, 4))) {
                const int anio = std::stoi(t.substr(0, 4));
                if (!AnioInventariable(anio)) continue;
                // The count is of lines, so a year listed twice adds two for an unknown station,
                // while a known one simply gets the same mark again.
                if (estacion)
                    estacion->Anio(anio) = 'p';
                else
                    ++cuenta;
            }
        }
        if (!estacion) {
            char n[16];
            std::snprintf(n, sizeof n, "%3d ", cuenta);
            noh += n + Cortar(cabecera, 120) + "\r\n";
        }
    }
}

// Marks a year 'D' when a file starts with the station's code and that year, as ABC1998.TXT does;
// more characters may follow the year. It replaces any earlier mark, and PasarCatalogoWdc would in
// turn write 'p' over it, so the catalogue has to be passed first.
void MarcarArchivosAnio(TInventario& inv, const TArchivosCarpeta& archivosTxt) {
    for (const std::string& nombre : archivosTxt.Con("", ".TXT")) {
        const std::string m = Mayusculas(nombre);
        for (int k = 0; k < inv.Cuenta; ++k) {
            TEstacionInventario& e = inv.Entradas[std::size_t(k)];
            if (!m.starts_with(e.Codigo) || m.size() < e.Codigo.size() + 4) continue;
            const std::string a = m.substr(e.Codigo.size(), 4);
            if (!Cifras(a)) continue;
            const int anio = std::stoi(a);
            if (AnioInventariable(anio)) e.Anio(anio) = 'D';
        }
    }
}

// Counts every mark that is not blank, the 'x' before the first year included.
int AniosConocidos(const TEstacionInventario& e) {
    return int(std::count_if(e.Anios.begin(), e.Anios.end(), [](char c) { return c != ' '; }));
}

// Integer division in steps of four: 0 to 3 marks give level 0, 4 to 7 level 1, 8 to 11 level 2,
// and 12 or more level 3.
int NivelEstacion(const TEstacionInventario& e) { return std::min(3, AniosConocidos(e) / 4); }

std::string EtiquetaNivel(const std::string& codigo, int nivel) {
    std::string r = codigo;
    // The level is the number of leading letters that keep their capitals: ABC becomes "abc" at 0,
    // "Abc" at 1 and stays ABC from 3 on.
    for (std::size_t i = std::size_t(std::max(nivel, 0)); i < r.size(); ++i)
        if (r[i] >= 'A' && r[i] <= 'Z') r[i] = char(r[i] - 'A' + 'a');
    return r;
}

// ---- Listings --------------------------------------------------------------------------

std::string TextoListaEstaciones(const TInventario& inv) {
    const std::size_t n = std::size_t(AniosCubiertos(inv));
    std::string r;
    for (int k = 0; k < inv.Cuenta; ++k) {
        const TEstacionInventario& e = inv.Entradas[std::size_t(k)];
        // A copy is padded, so that the closing ">" lines up without lengthening the marks kept in
        // the inventory.
        std::string anios = e.Anios;
        anios.resize(n, ' ');
        r += e.Codigo + Formato("%8.2f%7.2f", e.Latitud, e.Longitud) + " <" + anios + ">\r\n";
    }
    return r;
}

std::string TextoRegistrosEstaciones(const TInventario& inv, const TArchivosCarpeta& archivos36f) {
    struct Fila {
        const TEstacionInventario* e;
        int d;        // "D" years
        int primero;  // first "p" year, else the first "D" year
        bool analizada;
    };
    std::vector<Fila> pendientes, procesadas, sinArchivos;
    for (int k = 0; k < inv.Cuenta; ++k) {
        const TEstacionInventario& e = inv.Entradas[std::size_t(k)];
        const int d = int(std::count(e.Anios.begin(), e.Anios.end(), 'D'));
        // The first 'p' wins even if a 'D' stands before it. With neither mark the row shows 1900.
        std::size_t p = e.Anios.find('p');
        if (p == std::string::npos) p = e.Anios.find('D');
        // Analysed: a Sun day-record file code + "????e.gmf" exists.
        bool analizada = false;
        // The suffix search admits any length in between; the size test leaves exactly four
        // characters between the code and "e.gmf".
        for (const std::string& a : archivos36f.Con(e.Codigo, "e.gmf"))
            analizada = analizada || a.size() == e.Codigo.size() + 9;
        const Fila f{&e, d, 1900 + int(p == std::string::npos ? 0 : p), analizada};
        // Without a 'D' year the station goes to the last group, whether it has been analysed or
        // not.
        if (d == 0)
            sinArchivos.push_back(f);
        else if (f.analizada)
            procesadas.push_back(f);
        else
            pendientes.push_back(f);
    }
    const std::string anios = " años "_cp;
    const std::string total = "Total de Años "_cp;
    auto linea = [&](const Fila& f, const char* estado) {
        const TEstacionInventario& e = *f.e;
        char n[16];
        std::snprintf(n, sizeof n, "%3d", f.d);
        return "\\A>2002-11-20 20:51 -1.00  40.25   -3.70\\S>" + std::to_string(f.primero) + "-01-01  1:00 -1.00" +
               Formato("%7.2f%8.2f", e.Latitud, e.Longitud) + "  0.08\\N>" + e.Codigo + "????.txt" + "\\L>" +
               e.Codigo + "\\D>:E:" + estado + anios + n;
    };
    std::string r;
    int suma = 0;
    for (const Fila& f : pendientes) {
        // The sum is written before this row is added, so it tells how many years precede it: rows
        // of 5, 8 and 3 years show +0, +5 and +13, and the total is 16.
        r += linea(f, "pendiente") + " +" + std::to_string(suma) + "\r\n";
        suma += f.d;
    }
    r += "\r\n" + total + std::to_string(suma) + "\r\n\r\n";
    suma = 0;
    for (const Fila& f : procesadas) {
        r += linea(f, "procesado") + "\r\n";
        suma += f.d;
    }
    r += "\r\n" + total + std::to_string(suma) + "\r\n\r\n";
    // The compact list breaks its line after every tenth item.
    int enLinea = 0;
    for (const Fila& f : procesadas) {
        r += ",`" + f.e->Codigo + "`";
        if (++enLinea == 10) {
            r += "\r\n";
            enLinea = 0;
        }
    }
    // A line with exactly ten items has already been ended, so only an incomplete one needs
    // closing.
    if (enLinea > 0) r += "\r\n";
    r += "\r\n";
    suma = 0;
    for (const Fila& f : sinArchivos) {
        // This group has no 'D' years, so its rows and its total count 'p' years instead.
        const int p = int(std::count(f.e->Anios.begin(), f.e->Anios.end(), 'p'));
        r += f.e->Codigo + " " + Formato("%7.3f%8.3f", f.e->Latitud, f.e->Longitud) + anios + std::to_string(p) +
             "\r\n";
        suma += p;
    }
    r += "\r\n" + total + std::to_string(suma) + "\r\n";
    return r;
}

// Reduces the inventory to part ondaarm of armonico roughly equal parts, in the current order. The
// entries left out are only moved behind the new Cuenta.
void SeleccionarParteInventario(TInventario& inv, double ondaarm, double armonico) {
    auto redondo = [](double v) {
        // Values that are not finite become 0, which the limits below turn into 1. The clamp keeps
        // both the conversion and the later products with n within long long.
        if (!std::isfinite(v)) return 0LL;
        return static_cast<long long>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
    };
    long long w = redondo(ondaarm), h = redondo(armonico);
    // h is settled first because it is the upper limit of w; afterwards 1 <= w <= h holds and the
    // divisions are valid.
    if (h <= 0) h = 1;
    if (w > h) w = h;
    if (w <= 0) w = 1;
    const long long n = inv.Cuenta;
    // Neighbouring parts overlap: 10 stations in 3 parts give 1..4, 3..7 and 6..10.
    const long long primero = std::max(1LL, n * (w - 1) / h);
    const long long ultimo = std::min(n, n * w / h + 1);
    // Happens with an empty inventory, where the range comes out as 1..0.
    if (ultimo < primero) {
        inv.Cuenta = 0;
        return;
    }
    // Brings the first chosen entry to the front and keeps the chosen ones in order; for 6..10 the
    // former entries 1 to 5 end up in places 6 to 10.
    std::rotate(inv.Entradas.begin(), inv.Entradas.begin() + (primero - 1), inv.Entradas.begin() + ultimo);
    inv.Cuenta = int(ultimo - primero + 1);
}
