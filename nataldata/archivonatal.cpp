#include "nataldata/archivonatal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <string_view>

#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "nataldata/campos.h"
#include "nataldata/eventos.h"
#include "nataldata/series.h"
#include "platform/archivos.h"
#include "platform/servicios.h"

std::string CarpetaFuenteNatal;
std::string ArchivoFuenteRegistros = "cartas.dat";
OficinaNatal Oficina;

namespace {

using campos_natales::Entero;
using campos_natales::Fijo;

struct Fuente {
    EstadoFuente estado;
    bool reescribir = false;
    // Reading a file: its whole contents and the offset of the next line.
    bool abiertaLectura = false;
    std::string contenido;
    std::size_t siguiente = 0;
    // Reading a generated series.
    bool serie = false;
    SerieFechas datosSerie;
    // Writing.
    std::unique_ptr<EscritorTexto> escritor;
};

Fuente& F() {
    static Fuente f;
    return f;
}

// ---- Number fields of the line ------------------------------------------------

// The value of the leading digits after leading blanks (0 when none), with an
// optional sign: how the line's integer fields have always been read.
long long EnteroInicial(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    long long v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 100000000000LL) v = v * 10 + (t[i++] - '0');
    return negativo ? -v : v;
}

std::int32_t Entero32(std::string_view t) {
    long long v = EnteroInicial(t);
    if (v > 2147483647LL) v = 2147483647LL;
    if (v < -2147483647LL) v = -2147483647LL;
    return static_cast<std::int32_t>(v);
}

// A real field; a field that is no number reads as its leading number, or 0.
double Real(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && t[i] == '+') ++i;
    double v = 0;
    auto r = std::from_chars(t.data() + i, t.data() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// Text after the first `inicio` up to the first `fin` after it (or the end);
// empty when `inicio` is absent.
std::string_view Entre(std::string_view linea, std::string_view inicio, std::string_view fin) {
    auto p = linea.find(inicio);
    if (p == std::string_view::npos) return {};
    std::string_view resto = linea.substr(p + inicio.size());
    auto q = resto.find(fin);
    return q == std::string_view::npos ? resto : resto.substr(0, q);
}

// Length of a seconds suffix " s(ss)" that ends the text, 0 when there is none.
std::size_t LargoSufijoSegundos(std::string_view t) {
    if (t.size() < 5 || t.back() != ')') return 0;
    std::size_t i = t.size() - 1;
    std::size_t digitos = 0;
    while (i > 0 && t[i - 1] >= '0' && t[i - 1] <= '9') { --i; ++digitos; }
    if (digitos == 0) return 0;
    if (i > 0 && t[i - 1] == '-') --i;
    while (i > 0 && t[i - 1] == ' ') --i;
    if (i < 3 || t.substr(i - 3, 3) != " s(") return 0;
    return t.size() - (i - 3);
}

std::string SufijoSegundos(std::int32_t segundo) { return " s(" + Entero(segundo, 2) + ")"; }

fs::path RutaFuente() {
    std::string carpeta = CarpetaFuenteNatal;
    if (!carpeta.empty() && carpeta.back() != '/' && carpeta.back() != '\\') carpeta += '/';
    // Folder and name are Windows-1252 text: every part is converted (and
    // matched regardless of case) by the platform's path helper.
    return BuscarArchivo(fs::path("."), carpeta + ArchivoFuenteRegistros);
}

void CerrarEscritor() {
    Fuente& f = F();
    if (!f.escritor) return;
    std::unique_ptr<EscritorTexto> e = std::move(f.escritor);
    if (!e->Cerrar()) throw ErrorArchivoNatal(std::string("No se ha podido escribir el archivo ") + ArchivoFuenteRegistros);
}

void AbrirEscritor(bool anadir) {
    Fuente& f = F();
    f.escritor.reset();  // a pending rewrite that was never committed is dropped
    fs::path ruta = RutaFuente();
    f.escritor = std::make_unique<EscritorTexto>(ruta, anadir);
    if (!anadir) return;
    // A last line without its line end must not take in the first new line.
    std::error_code ec;
    auto largo = fs::file_size(ruta, ec);
    if (ec || largo == 0) return;
    std::ifstream entrada(ruta, std::ios::binary);
    entrada.seekg(-1, std::ios::end);
    char ultimo = '\n';
    if (!entrada.get(ultimo)) throw ErrorArchivoNatal("No se ha podido leer el archivo " + ArchivoFuenteRegistros);
    if (ultimo != '\n' && ultimo != '\r') f.escritor->Escribir("\r\n");
}

// The next line of the file in memory, cut to 255 characters; false at the end.
bool SiguienteLinea(Fuente& f, std::string_view& linea) {
    const std::string& c = f.contenido;
    if (f.siguiente >= c.size()) return false;
    std::size_t fin = f.siguiente;
    while (fin < c.size() && c[fin] != '\n' && c[fin] != '\r') ++fin;
    linea = std::string_view(c).substr(f.siguiente, fin - f.siguiente);
    if (linea.size() > LargoLineaNatal) linea = linea.substr(0, LargoLineaNatal);
    if (fin < c.size() && c[fin] == '\r') {
        ++fin;
        if (fin < c.size() && c[fin] == '\n') ++fin;
    } else if (fin < c.size()) {
        ++fin;
    }
    f.siguiente = fin;
    return true;
}

}  // namespace

const EstadoFuente& EstadoFuenteRegistros() { return F().estado; }

fs::path RutaFuenteRegistros() { return RutaFuente(); }

std::string PlegarTexto(const std::string& texto) { return MayusculasSinAcentos(texto); }

// ---- The line format ---------------------------------------------------------------

std::string FormatearLineaNatal(const TFichaNatal& a, const TFichaNatal& p, const std::string& descripcion) {
    // A description read from a line ends with that line's seconds suffix:
    // drop it, the main record's seconds are written anew below.
    std::string_view d = descripcion;
    d.remove_suffix(LargoSufijoSegundos(d));
    std::string desc = CortarTexto(d, LargoDescripcion);
    auto pp = desc.find(":P:");
    if (pp != std::string::npos && desc.find(":V:") == std::string::npos &&
        desc.find(":H:") == std::string::npos && (p.Sexo == 'V' || p.Sexo == 'H')) {
        desc.insert(pp + 3, std::string(1, p.Sexo) + ":");
        desc = CortarTexto(desc, LargoDescripcion);
    }

    // The filing minutes are rounded to the whole minute; a rounding up to 60
    // carries into the hour and the day.
    std::int32_t an = a.Anno, me = a.Mes, di = a.Dia;
    long long ho = a.Hora;
    double minutos = std::nearbyint(a.Minuto + a.Segundo / 60.0) + 0.0;  // never "-0"
    // Only a rounding carries: minutes already 60 or more (a damaged line) are
    // written as read, so that saving again changes nothing.
    if (minutos >= 60.0 && a.Minuto < 60 && ho >= 0 && ho < 24) {
        minutos -= 60.0;
        if (++ho >= 24) {
            ho -= 24;
            std::int32_t h, mi, s;
            NumeroDiaAFecha(FechaANumeroDia(an, me, di, 0, 0, 0) + 1.0, an, me, di, h, mi, s);
        }
    }

    // A number wider than its column would run into its neighbour and read
    // back as other fields: such a record is refused, never written changed.
    auto rehusar = [&] {
        throw ErrorArchivoNatal("No se puede guardar la ficha \"" + p.Nombre + "\": un dato no cabe en su columna");
    };
    auto columna = [&](std::string texto, std::size_t ancho, bool separado) {
        if (texto.size() > ancho || (separado && texto[0] != ' ' && texto[0] != '-')) rehusar();
        return texto;
    };
    auto bloque = [&](std::int32_t ano, std::int32_t mes, std::int32_t dia, long long hora, std::string minuto,
                      double zona, double latitud, double longitud) {
        std::string b;
        b += columna(Entero(ano, 4), 5, false); b += '-';
        b += columna(Entero(mes, 2), 2, false); b += '-';
        b += columna(Entero(dia, 2), 2, false);
        b += columna(Entero(hora, 3), 3, true); b += ':';
        b += columna(minuto, 2, false);
        b += columna(Fijo(zona, 6, 2), 6, true);
        b += columna(Fijo(latitud, 7, 2), 7, true);
        b += columna(Fijo(longitud, 8, 2), 8, true);
        return b;
    };
    // Months, days and hours are read unsigned: only 0..99 come back as written.
    for (long long v : {static_cast<long long>(me), static_cast<long long>(di), ho,
                        static_cast<long long>(p.Mes), static_cast<long long>(p.Dia), static_cast<long long>(p.Hora)})
        if (v < 0) rehusar();

    std::string l;
    l.reserve(200);
    l += "\\A>";
    l += bloque(an, me, di, ho, Fijo(minutos, 2, 0), a.Zona, a.Latitud, a.Longitud);
    l += "\\S>";
    l += bloque(p.Anno, p.Mes, p.Dia, p.Hora, Entero(p.Minuto, 2), p.Zona, p.Latitud, p.Longitud);
    l += columna(Fijo(p.Zona2, 6, 2), 6, true);
    l += "\\N>"; l += CortarTexto(p.Nombre, LargoNombreFicha);
    l += "\\L>"; l += CortarTexto(p.Lugar, LargoNombreFicha);
    l += "\\D>"; l += desc;
    l += SufijoSegundos(p.Segundo);
    return l;
}

namespace {

void LeerBloque(std::string_view b, TFichaNatal& r) {
    r.Segundo = 0;
    std::string_view resto;
    if (b.size() >= 8 && b[7] == '-') {
        r.Anno = Entero32(b.substr(3, 4));
        resto = b.substr(8);
    } else {
        r.Anno = Entero32(b.size() > 3 ? b.substr(3, 5) : std::string_view());
        resto = b.size() > 9 ? b.substr(9) : std::string_view();
    }
    auto barra = resto.find('\\');
    if (barra != std::string_view::npos) resto = resto.substr(0, barra);

    // Blanks and ":" end a field; "-" separates year, month and day and
    // afterwards starts a negative number.
    constexpr int kCampos = 16;
    std::array<std::string_view, kCampos> campos{};
    int n = 0;
    std::size_t inicio = std::string_view::npos;
    auto guardar = [&](std::size_t fin) {
        if (inicio != std::string_view::npos && fin > inicio) {
            if (n < kCampos) campos[n] = resto.substr(inicio, std::min<std::size_t>(fin - inicio, 20));
            ++n;
        }
        inicio = std::string_view::npos;
    };
    for (std::size_t i = 0; i < resto.size(); ++i) {
        char c = resto[i];
        if (c == ' ' || c == ':') {
            guardar(i);
        } else if (c == '-') {
            guardar(i);
            if (n > 2) inicio = i;
        } else if (inicio == std::string_view::npos) {
            inicio = i;
        }
    }
    guardar(resto.size());

    r.Mes = Entero32(campos[0]);
    r.Dia = Entero32(campos[1]);
    r.Hora = Entero32(campos[2]);
    double minutos = Real(campos[3]);
    r.Zona = Real(campos[4]);
    r.Latitud = Real(campos[5]);
    r.Longitud = Real(campos[6]);
    r.Zona2 = n >= 8 ? Real(campos[7]) : 0.0;
    // Minutes no int can hold are held at its ends (like the integer
    // fields), which the chart loader then refuses as a time.
    minutos = std::clamp(minutos, -2147483647.0, 2147483647.0);
    double entero = std::trunc(minutos);
    r.Minuto = static_cast<std::int32_t>(entero);
    r.Segundo = static_cast<std::int32_t>(std::nearbyint((minutos - entero) * 60.0));
    r.Valido = 0;
}

}  // namespace

void LeerBloqueNatal(const std::string& bloque, TFichaNatal& r) { LeerBloque(bloque, r); }

std::string DescripcionSinSegundos(const std::string& descripcion) {
    return descripcion.substr(0, descripcion.size() - LargoSufijoSegundos(descripcion));
}

void LeerLineaNatal(const std::string& linea, TFichaNatal& a, TFichaNatal& p, std::string& descripcion) {
    std::string_view l = linea;
    // Without its place tag the name still ends at the description.
    std::string_view nombre = Entre(l, "\\N>", "\\L>");
    nombre = nombre.substr(0, nombre.find("\\D>"));
    p.Nombre = CortarTexto(nombre, LargoNombreFicha);
    p.Lugar = CortarTexto(Entre(l, "\\L>", "\\D>"), LargoNombreFicha);

    // The description keeps the line's seconds suffix; the text before it is
    // cut to its 80 characters.
    std::string_view d;
    auto pd = l.find("\\D>");
    if (pd != std::string_view::npos) d = l.substr(pd + 3);
    std::size_t sufijo = LargoSufijoSegundos(d);
    if (sufijo > 0)
        descripcion = CortarTexto(d.substr(0, d.size() - sufijo), LargoDescripcion) + std::string(d.substr(d.size() - sufijo));
    else
        descripcion = CortarTexto(d, LargoDescripcion);

    p.Sexo = ' ';
    if (l.find(":V:") != std::string_view::npos) p.Sexo = 'V';
    if (l.find(":H:") != std::string_view::npos) p.Sexo = 'H';

    auto ps = l.find("\\S>");
    LeerBloque(ps == std::string_view::npos ? l : l.substr(ps), p);
    auto pa = l.find("\\A>");
    LeerBloque(pa == std::string_view::npos ? l : l.substr(pa), a);

    // Seconds of the main record: from the suffix that ends the line, else
    // from the first "s(" of the line.
    std::size_t sl = LargoSufijoSegundos(l);
    if (sl > 0) {
        p.Segundo = Entero32(l.substr(l.size() - sl + 3));
    } else {
        auto s = l.find("s(");
        if (s != std::string_view::npos) p.Segundo = Entero32(l.substr(s + 2, 2));
    }
}

// ---- The stream ---------------------------------------------------------------------

bool AbrirFuenteRegistros(const std::string& patron) {
    Fuente& f = F();
    f.abiertaLectura = false;
    f.contenido.clear();
    f.siguiente = 0;
    f.serie = false;
    if (PlegarTexto(patron).find("<BUSCAR>") != std::string::npos) ArchivoFuenteRegistros = "<BUSCAR>";
    f.estado.Evento = false;
    f.estado.ClaseEvento = '?';
    f.estado.Posicion = f.estado.Bytes = f.estado.Lineas = f.estado.Coincidencias = 0;

    if (ArchivoFuenteRegistros == "<BUSCAR>") {
        std::string error;
        if (!LeerConsultaSerie(patron, f.datosSerie, error)) {
            Plataforma().Mensaje(error, TipoMensaje::Aviso, mbOK);
            return false;
        }
        f.serie = true;
        f.estado.Bytes = f.estado.Lineas = f.estado.Coincidencias = f.datosSerie.Cuenta;
        return true;
    }

    fs::path ruta = RutaFuente();
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return false;
    if (!LeerArchivo(ruta, f.contenido))
        throw ErrorArchivoNatal(std::string("No se ha podido leer el archivo ") + ArchivoFuenteRegistros);
    f.abiertaLectura = true;
    std::string_view linea;
    while (SiguienteLinea(f, linea)) {
        f.estado.Bytes += static_cast<std::int64_t>(linea.size()) + 2;
        ++f.estado.Lineas;
        if (CoincidePatron(linea, patron)) ++f.estado.Coincidencias;
    }
    f.siguiente = 0;
    f.estado.ClaseEvento = ClaseDeEvento(ArchivoFuenteRegistros);
    f.estado.Evento = f.estado.ClaseEvento != '?';
    return true;
}

bool LeerSiguienteRegistro(TFichaNatal& archivo, TFichaNatal& principal, const std::string& patron,
                           std::int64_t& posicion, std::string& descripcion, std::string& valor,
                           std::string& linea) {
    Fuente& f = F();
    if (f.serie) {
        if (f.estado.Posicion >= f.datosSerie.Cuenta) {
            f.serie = false;
            return false;
        }
        double dia = DiaDeSerie(f.datosSerie, f.estado.Posicion);
        ++f.estado.Posicion;
        posicion = f.estado.Posicion;
        FichasDeSerie(dia, archivo, principal, descripcion);
        valor = " 1";
        linea = principal.Nombre;
        return true;
    }
    if (!f.abiertaLectura) return false;

    std::string pat = CortarTexto(patron, LargoPatron);
    if (pat.empty()) pat = "\\";
    f.estado.Plegar = pat.find('@') == std::string::npos;
    std::erase(pat, '@');
    if (f.estado.Plegar) pat = PlegarTexto(pat);

    std::string convertida, plegada;
    std::string_view leida;
    for (;;) {
        if (!SiguienteLinea(f, leida)) {
            f.estado.Posicion = 0;
            CerrarFuenteRegistros();
            return false;
        }
        posicion = f.estado.Posicion;
        valor = " 1";
        f.estado.Posicion += static_cast<std::int64_t>(leida.size()) + 2;
        convertida.assign(leida);
        bool saltar = false;
        if (f.estado.Evento) ConvertirLineaEvento(f.estado.ClaseEvento, convertida, valor, saltar);
        // The depth classes of a quake help the search; a natal line keeps
        // its stored text for the record.
        std::string clasificada;
        const std::string* buscada = &convertida;
        if (convertida.find("terremoto") != std::string::npos) {
            clasificada = convertida;
            ClasificarTerremoto(clasificada, valor);
            buscada = &clasificada;
        }
        if (saltar) continue;
        if (f.estado.Plegar) {
            MayusculasSinAcentosEn(*buscada, plegada);
            if (!CoincidePatron(plegada, pat)) continue;
        } else if (!CoincidePatron(*buscada, pat)) {
            continue;
        }
        if (f.estado.Evento) {
            LeerLineaEvento(f.estado.ClaseEvento, ArchivoFuenteRegistros, *buscada, archivo, principal, descripcion);
            linea = *buscada;
        } else {
            LeerLineaNatal(convertida, archivo, principal, descripcion);
            linea = convertida;
        }
        return true;
    }
}

void CerrarFuenteRegistros() {
    Fuente& f = F();
    f.abiertaLectura = false;
    f.contenido.clear();
    f.contenido.shrink_to_fit();
    f.siguiente = 0;
    if (f.escritor) {
        // The batch is written: later single records append to it.
        f.reescribir = false;
        CerrarEscritor();
    }
}

void AbrirFuenteParaReescribir() {
    F().reescribir = true;
    AbrirEscritor(false);
}

void AbrirFuenteParaAnadir() {
    F().reescribir = false;
    AbrirEscritor(true);
}

void EscribirLineaNatal(const TFichaNatal& archivo, const TFichaNatal& principal, const std::string& descripcion) {
    Fuente& f = F();
    if (!f.escritor) throw ErrorArchivoNatal(std::string("No hay archivo natal abierto para escribir"));
    f.escritor->EscribirLinea(FormatearLineaNatal(archivo, principal, descripcion));
}

void GuardarRegistroNatal(const TFichaNatal& archivo, const TFichaNatal& principal, const std::string& descripcion) {
    Fuente& f = F();
    bool anadir = !f.reescribir;
    f.reescribir = false;
    AbrirEscritor(anadir);
    f.escritor->EscribirLinea(FormatearLineaNatal(archivo, principal, descripcion));
    CerrarEscritor();
}

void FichaAhora(TFichaNatal& a) {
    std::time_t t = Plataforma().AhoraUTC();
    std::time_t local = t + static_cast<std::time_t>(std::llround(Plataforma().DiferenciaHorariaLocal(t) * 3600.0));
    std::tm tm{};
    gmtime_r(&local, &tm);
    a.Anno = tm.tm_year + 1900;
    a.Mes = tm.tm_mon + 1;
    a.Dia = tm.tm_mday;
    a.Hora = tm.tm_hour;
    a.Minuto = tm.tm_min;
    a.Segundo = tm.tm_sec;
    a.Zona = Oficina.Zona;
    a.Latitud = Oficina.Latitud;
    a.Longitud = Oficina.Longitud;
    a.Lugar = CortarTexto(Oficina.Lugar, LargoNombreFicha);
    a.Zona2 = 0;
    a.Nombre = "Vazadido Zididudadev";
    a.Valido = 1;
}
