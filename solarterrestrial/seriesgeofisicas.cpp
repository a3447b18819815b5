/*
 * Reads lines of several geophysical text formats into one sample record and picks from it the
 * value that a quantity word asks for. The file name decides the kind, which fixes the header to
 * skip and the line reader. For each line the record is reset, filled by LeerLineaSerie and handed
 * to AplicarCantidad; validity flags carry missing fields from one step to the next. The readers
 * share column helpers and a context with the time range, the component letter and an optional
 * correction function. A separate loader fills a correction polynomial from its own text file.
 */
#include "solarterrestrial/seriesgeofisicas.h"

#include <cmath>

#include "foundations/calendario.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "solarterrestrial/archivosst.h"

using st::Columnas;

namespace {
std::vector<std::string> DividirPalabras(std::string_view s) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t j = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // The test keeps trailing blanks from adding an empty word.
        if (i > j) r.emplace_back(s.substr(j, i - j));
    }
    return r;
}
}  // namespace

std::string TextoComponente = ":(h)";
TPolinomioCorreccion PolinomioCorreccion;

// A text that is too short gives a blank, which matches no named component: LeerObservatorio then
// uses its default column and LeerIndice its second value.
char LetraComponente() { return TextoComponente.size() >= 3 ? TextoComponente[2] : ' '; }

// Must run before each line: a stop flag or validity flag left from the line before would
// otherwise count for the new one. The weight of 1 set here stands for the kinds whose readers set
// none, such as the observatory files.
void ReiniciarMuestra(TMuestraGeofisica& m) {
    m.Tiempo = 0;
    m.Tormenta = 0;
    m.TormentaValida = false;
    m.Velocidad = 300000.0;
    m.VelocidadValida = false;
    m.Peso = 1.0;
    m.PesoValido = false;
    m.DensidadValida = m.TermicaValida = m.InclinacionValida = m.MagneticoValido = false;
    m.ManchasValidas = m.OndaValida = m.FuerzaValida = m.OscilValida = false;
    m.Parar = false;
}

// Matching is done on the folded upper-case name, so case does not matter. The prefix tests need a
// bare name, since a leading folder would hide "GMO", "WMO" or "GHO". A name that matches nothing
// keeps kind 0, for which LeerLineaSerie yields no samples.
TTipoSerie TipoDeArchivoSerie(const std::string& nombre) {
    TTipoSerie t;
    t.Nombre = MayusculasSinAcentos(nombre);
    const std::string& n = t.Nombre;
    auto tiene = [&n](const char* s) { return n.find(s) != std::string::npos; };
    auto empieza = [&n](const char* s) { return n.rfind(s, 0) == 0; };
    auto fijar = [&t](char clase, double paso, const char* marca, int marcas) {
        t.Clase = clase;
        t.Paso = paso;
        t.Marca = marca;
        t.Marcas = marcas;
    };
    // Every test that matches overrides the earlier ones: "X.HWN.SSN" is a sunspot file.
    if (tiene(".SWN")) fijar('s', 1.0 / 24, "YY MON", 1);
    if (tiene(".MWN")) fijar('m', 0.0, "---", 2);
    if (tiene(".HWN")) fijar('w', 1.0 / 24, "---", 2);
    if (tiene(".WWN")) fijar('w', 1.0, "---", 2);
    if (tiene(".BZD")) fijar('w', 1.0, "---", 2);
    if (empieza("GMO")) fijar('g', 1.0 / 1440, "---", 4);
    if (empieza("WMO")) fijar('o', 1.0 / 288, "", 0);
    if (empieza("GHO")) fijar('g', 1.0 / 24, "---", 4);
    if (tiene(".KPA")) fijar('k', 0.125, "---", 4);
    if (tiene(".DST")) fijar('k', 1.0 / 24, "---", 4);
    if (tiene(".SSN")) fijar('W', 30.43685, "", 0);
    return t;
}

bool SiguienteLinea(std::string_view texto, std::size_t& pos, std::string& linea) {
    if (pos >= texto.size()) return false;
    std::size_t fin = texto.find('\n', pos);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view l = texto.substr(pos, fin - pos);
    // After a last line without a line feed this lands one past the end, which the test at the top
    // also takes as finished. A closing line feed therefore adds no empty line.
    pos = fin + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // Only the copy is cut; the position has already moved past the whole line, so the rest of a
    // long line is not read as another.
    linea.assign(l.substr(0, 255));
    return true;
}

void SaltarHastaMarca(std::string_view texto, std::size_t& pos, const std::string& marca, int n, bool& rdot) {
    if (marca.empty()) return;
    std::string linea;
    int vistas = 0;
    // The count is tested before reading, so the first line after the last marker stays unread for
    // the caller. With too few markers the whole text is consumed.
    while (vistas < n && SiguienteLinea(texto, pos, linea)) {
        if (linea.find("rdot") != std::string::npos) rdot = true;
        if (linea.find(marca) != std::string::npos) ++vistas;
    }
}

namespace {

// A field that is neither its marker nor unreadable.
bool Campo(std::string_view linea, std::size_t desde, std::size_t largo, std::string_view marca, double& v) {
    const std::string_view c = Columnas(linea, desde, largo);
    // The marker is compared blanks included, so " 9999" is missing while "09999" is tried as a
    // number. When the marker matches, the caller's value is left as it was.
    return c != marca && st::RealDeCampo(c, v);
}

bool Entero(std::string_view linea, std::size_t desde, std::size_t largo, int& v) {
    return st::EnteroEnColumnas(linea, desde, largo, v);
}

bool Real(std::string_view linea, std::size_t desde, std::size_t largo, double& v) {
    return st::RealEnColumnas(linea, desde, largo, v);
}

// Lets the readers check a record's exact length even when the line is padded with blanks.
std::size_t LargoSinBlancosFinales(std::string_view l) {
    std::size_t n = l.size();
    while (n > 0 && (l[n - 1] == ' ' || l[n - 1] == '\t')) --n;
    return n;
}

bool Contiene(std::string_view l, const char* s) { return l.find(s) != std::string_view::npos; }

int AnoDosCifras(int a) { return AnoDeDosCifras(a); }

double Corregido(const TContextoLinea& c, double v, double t) { return c.Corregir ? c.Corregir(v, t) : v; }

// Day, English month, year and an optional "hh:mm" time; false when unreadable.
bool FechaInglesa(int anio, std::string_view mes, int dia, std::string_view hora, double& t) {
    const int m = NumeroMes(std::string(mes));
    // The day is checked against 31 only, whatever the month. An empty time means midnight.
    if (m == 0 || dia < 1 || dia > 31) return false;
    std::int32_t h = 0, mi = 0, s = 0;
    if (!hora.empty() && !LeerHora(Recortar(hora), h, mi, s)) return false;
    t = FechaANumeroDia(anio, m, dia, h, mi, s);
    return std::isfinite(t);
}

bool LeerViento(const TTipoSerie& tipo, std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    const bool bzd = tipo.Nombre.find(".BZD") != std::string::npos;
    const bool horario = !bzd && tipo.Nombre.find(".HWN") != std::string::npos;
    // Columns below are written for the hourly layout, and the other layouts lack the six
    // characters of the time, so density starts at 78 in an ".HWN" line and at 72 in a daily one.
    // The ".BZD" fields given without this shift are already true columns.
    const std::size_t s = horario ? 0 : 6;
    int dia = 0, anio = 0;
    if (!Entero(l, 1, 2, dia) || !Entero(l, 8, 4, anio)) return false;
    if (!FechaInglesa(anio, Recortar(Columnas(l, 4, 3)), dia, horario ? Columnas(l, 13, 5) : "00:00", m.Tiempo))
        return false;
    // Reading stops only 15 days past the end, so lines slightly out of order are still seen;
    // those outside the range are merely refused by the next test.
    if (m.Tiempo > c.Fin + 15) m.Parar = true;
    if (m.Tiempo < c.Inicio || m.Tiempo > c.Fin) return false;
    const bool fuerza = c.Cantidad == "force";
    if (bzd) {
        // Here the weight starts at 0 instead of 1. The field at column 18, when present, replaces
        // the one read first.
        m.Peso = 0.0;
        m.PesoValido = Campo(l, (fuerza ? 34 : 42) - s, 5, " 9999", m.Peso);
        double p;
        if (Campo(l, 18, 7, "   9999", p)) {
            m.Peso = p;
            m.PesoValido = true;
        }
        if (c.Componente == 'b') m.FuerzaValida = Campo(l, 34, 6, " 999.9", m.Fuerza);
        if (c.Componente == 's') m.FuerzaValida = Campo(l, 41, 8, "   999.9", m.Fuerza);
        if (m.FuerzaValida) {
            m.Fuerza = Corregido(c, m.Fuerza, m.Tiempo);
            m.Fuerza2 = m.Fuerza;
        }
        m.ManchasValidas = Campo(l, 50, 3, "999", m.Manchas);
    } else {
        m.PesoValido = Campo(l, (fuerza ? 34 : 42) - s, 5, " 9999", m.Peso);
        // A missing weight leaves a tiny non-zero number, with its flag still false.
        if (!m.PesoValido) m.Peso = 0.0001;
        m.DensidadValida = Campo(l, 78 - s, 5, "999.9", m.Densidad);
        double v;
        // The marker is tested by hand because the speed is read as a whole number, which Campo
        // does not do. If it is missing, the default set by ReiniciarMuestra remains.
        if (Columnas(l, 84 - s, 5) != " 9999") {
            int e = 0;
            m.VelocidadValida = Entero(l, 84 - s, 5, e);
            if (m.VelocidadValida) m.Velocidad = e;
        }
        m.InclinacionValida = Campo(l, 98 - s, 5, "999.9", m.Inclinacion);
        m.ManchasValidas = Campo(l, 104 - s, 3, "999", m.Manchas);
        m.MagneticoValido = Campo(l, 108 - s, 5, "99999", m.Magnetico);
        if (c.Componente == 'b' && Campo(l, 62 - s, 6, " 999.9", v)) {
            m.Fuerza = m.Fuerza2 = Corregido(c, v, m.Tiempo);
            m.FuerzaValida = true;
        }
    }
    if (c.Cantidad == "wolff") {
        m.Peso = 1.0;
        m.PesoValido = true;
    }
    return true;
}

bool LeerListado(std::string_view bruta, const TContextoLinea& c, TMuestraGeofisica& m) {
    if (bruta.size() < 46) return false;
    const std::size_t p = bruta.find_first_not_of(' ');
    if (p == std::string_view::npos) return false;
    // Leading blanks are dropped so that the columns count from the year, however far the line is
    // indented. The minimum length was tested on the line before this cut.
    const std::string_view l = bruta.substr(p);
    // "yy MON dd": a two-digit year, an English month and a day.
    std::vector<std::string> f = DividirPalabras(std::string(Columnas(l, 1, 9)));
    if (f.size() != 3) return false;
    bool ok1, ok2;
    const int a = TextoAEntero(f[0], 0, ok1), d = TextoAEntero(f[2], 0, ok2);
    if (!ok1 || !ok2 || a < 0 || a > 99) return false;
    if (!FechaInglesa(AnoDosCifras(a), f[1], d, Columnas(l, 15, 5), m.Tiempo)) return false;
    // Unlike the wind and storm readers, this one sets no stop flag past the end, so later lines
    // go on being read.
    if (m.Tiempo < c.Inicio || m.Tiempo > c.Fin) return false;
    int v = 0;
    // The flag is set and tested in one step, so a failed field leaves the record's earlier value
    // alone.
    if ((m.VelocidadValida = Entero(l, 24, 7, v))) m.Velocidad = v;
    m.DensidadValida = Real(l, 31, 7, m.Densidad);
    if ((m.TermicaValida = Entero(l, 39, 7, v))) m.Termica = v;
    m.InclinacionValida = Real(l, 46, 7, m.Inclinacion);
    m.Peso = 1.0;
    m.PesoValido = true;
    return true;
}

// Takes "yymmddhh" and a value from column 10, the layout DerivarTextoHWN writes: "64031205 -7" is
// 12 March, 05 h, and stores 7. The first readable date past the end stops the file, so lines must
// be in time order.
bool LeerTormenta(std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    int a, me, d, h, v;
    if (!Entero(l, 1, 2, a) || !Entero(l, 3, 2, me) || !Entero(l, 5, 2, d) || !Entero(l, 7, 2, h)) return false;
    if (a < 0 || a > 99) return false;
    m.Tiempo = FechaANumeroDia(AnoDosCifras(a), me, d, h, 0, 0);
    if (m.Tiempo > c.Fin) {
        m.Parar = true;
        return false;
    }
    if (m.Tiempo < c.Inicio) return false;
    if (!Entero(l, 10, 255, v)) return false;
    // Converting to double first keeps the absolute value from overflowing for the lowest int.
    m.Tormenta = std::abs(double(v));
    m.TormentaValida = true;
    return true;
}

// Date of the observatory and index records: year 1-4, month 10-11, day 17-18, hour 24-25.
bool FechaRegistro(std::string_view l, int colMinuto, double& t) {
    int a, me, d, h, mi = 0;
    if (!Entero(l, 1, 4, a) || !Entero(l, 10, 2, me) || !Entero(l, 17, 2, d) || !Entero(l, 24, 2, h)) return false;
    // Column 0 means the layout has no minutes, and the time then falls on the full hour.
    if (colMinuto > 0 && !Entero(l, std::size_t(colMinuto), 2, mi)) return false;
    t = FechaANumeroDia(a, me, d, h, mi, 0);
    return std::isfinite(t);
}

// Force flags, stop flag and correction shared by the kinds g, o and k.
void CerrarFuerza(std::string_view l, bool sana, const TContextoLinea& c, TMuestraGeofisica& m) {
    m.FuerzaValida = m.FuerzaValida && sana && !Contiene(l, "999999");
    // Only a sound line may end the file, so a garbled date in a damaged record cannot cut the
    // reading short.
    if (sana && m.Tiempo > c.Fin && !Contiene(l, "sucio")) m.Parar = true;
    if (m.FuerzaValida && c.Corregir) m.Fuerza = Corregido(c, m.Fuerza, m.Tiempo);
}

bool LeerObservatorio(const TTipoSerie& tipo, std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    const bool minutos = tipo.Nombre.rfind("GMO", 0) == 0;
    const int desplazamiento = minutos ? 4 : -3;
    const bool fecha = FechaRegistro(l, minutos ? 31 : 0, m.Tiempo);
    // The expected length is where the last 12-wide field ends: 108 + 4 gives columns 112 to 123
    // for minute files, and 108 - 3 gives 105 to 116 for hourly ones.
    const bool sana = fecha && LargoSinBlancosFinales(l) == (minutos ? 123u : 116u);
    auto valor = [&](char letra, double& v) {
        int base = 36;
        switch (letra) {
            case 'X': base = 72; break;
            case 'Y': base = 84; break;
            case 'Z': base = 60; break;
            case 'd': base = 48; break;
            case 'f': base = 96; break;
            case 'i': base = 108; break;
            default: break;
        }
        v = 0;
        if (!sana) return false;
        if (!Real(l, std::size_t(base + desplazamiento), 12, v)) return false;
        if (letra == 'd' || letra == 'i') {
            // Angles are brought to the range around zero, so 359.5 becomes -0.5 and small swings
            // across north do not jump by 360. With the bar option the result is multiplied by 60,
            // here -30.
            if (v > 180) v -= 360;
            if (c.BarraEnAngulos) v *= 60;
        }
        return true;
    };
    const char k = c.Componente;
    bool ok1, ok2;
    if (k == 'X' || k == 'Y' || k == 'Z') {
        // The letter names the axis left out, and the other two follow in cyclic order: X gives Y
        // and Z, Y gives Z and X, Z gives X and Y. AplicarCantidad later uses the first as x and
        // the second as y.
        static const char primera[] = {'Y', 'Z', 'X'}, segunda[] = {'Z', 'X', 'Y'};
        const int i = k - 'X';
        ok1 = valor(primera[i], m.Fuerza);
        ok2 = valor(segunda[i], m.Fuerza2);
        m.FuerzaValida = ok1 && ok2;
    } else {
        m.FuerzaValida = valor(k, m.Fuerza);
        m.Fuerza2 = m.Fuerza;
    }
    CerrarFuerza(l, sana, c, m);
    // A readable date is enough to return a sample; a damaged line then comes back with its force
    // flag off.
    return fecha;
}

// Reads the 30-character blocks that OscilarTexto writes: compact date in 1-13, mean up to 23,
// variation in 24-30.
bool LeerMagnetometro(std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    int a, me, d, h, mi;
    const bool fecha = Entero(l, 1, 4, a) && Entero(l, 5, 2, me) && Entero(l, 7, 2, d) && Entero(l, 10, 2, h) &&
                       Entero(l, 12, 2, mi);
    if (!fecha) return false;
    m.Tiempo = FechaANumeroDia(a, me, d, h, mi, 0);
    const bool sana = LargoSinBlancosFinales(l) == 30;
    double v;
    m.FuerzaValida = Real(l, 14, 10, v);
    // A fixed base is taken off, so a mean of 47950.250 is stored as 50.25.
    if (m.FuerzaValida) m.Fuerza = m.Fuerza2 = v - 47900;
    m.OscilValida = sana && Real(l, 24, 7, m.Oscil);
    CerrarFuerza(l, sana, c, m);
    return true;
}

// Components k and p take the value in columns 26 to 37, the others the one in 38 to 44. That is
// why a sound line has 44 characters in ".KPA" files and 37 in ".DST" files, which end after the
// first value. A name holding both endings counts as ".DST".
bool LeerIndice(const TTipoSerie& tipo, std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    const bool kpa = tipo.Nombre.find(".KPA") != std::string::npos && tipo.Nombre.find(".DST") == std::string::npos;
    const bool fecha = FechaRegistro(l, 0, m.Tiempo);
    if (!fecha) return false;
    const bool sana = LargoSinBlancosFinales(l) == (kpa ? 44u : 37u);
    const char k = c.Componente;
    const bool primera = k == 'k' || k == 'p';
    m.FuerzaValida = sana && Real(l, primera ? 26 : 38, primera ? 12 : 7, m.Fuerza);
    m.Fuerza2 = m.Fuerza;
    CerrarFuerza(l, sana, c, m);
    return true;
}

bool LeerManchas(const TTipoSerie& tipo, std::string_view l, const TContextoLinea& c, TMuestraGeofisica& m) {
    int a, me, d;
    if (!Entero(l, 1, 4, a) || !Entero(l, 5, 2, me) || !Entero(l, 7, 2, d)) return false;
    m.Tiempo = FechaANumeroDia(a, me, d, 0, 0, 0);
    if (tipo.Nombre.rfind("SSN", 0) == 0) {
        m.ManchasValidas = Real(l, 12, 6, m.Manchas);
        double tramo = 0;
        // The line's own span sets both the step and, when stretching is on, the weight. If the
        // span cannot be read, the step of an earlier line remains, because ReiniciarMuestra does
        // not clear it.
        if (Real(l, 9, 3, tramo)) {
            m.Paso = tramo;
            m.Peso = c.Estirar ? tramo : 30.43685;
        }
    } else if (tipo.Nombre.rfind("DTR", 0) == 0) {
        m.OndaValida = Real(l, 24, 6, m.Onda);
        m.ManchasValidas = Real(l, 19, 4, m.Manchas);
        m.Peso = 1.0;
        m.Paso = 1.0;
    } else {
        m.ManchasValidas = Real(l, 19, 4, m.Manchas);
        m.Peso = 1.0;
        m.Paso = 1.0;
    }
    // The line that sets the stop flag is still returned as a sample, and lines before the start
    // are not refused here either.
    if (m.Tiempo > c.Fin) m.Parar = true;
    if (m.ManchasValidas) m.Manchas = Corregido(c, m.Manchas, m.Tiempo);
    return true;
}

}  // namespace

// Letter case matters: 'w' is wind and 'W' sunspots. An unknown kind yields false for every line.
bool LeerLineaSerie(const TTipoSerie& tipo, std::string_view linea, const TContextoLinea& c, TMuestraGeofisica& m) {
    switch (tipo.Clase) {
        case 'w': return LeerViento(tipo, linea, c, m);
        case 's': return LeerListado(linea, c, m);
        case 'm': return LeerTormenta(linea, c, m);
        case 'g': return LeerObservatorio(tipo, linea, c, m);
        case 'o': return LeerMagnetometro(linea, c, m);
        case 'k': return LeerIndice(tipo, linea, c, m);
        case 'W': return LeerManchas(tipo, linea, c, m);
        default: return false;
    }
}

// y may be written even when the result is false, so it counts only after a true return. x and bin
// keep the caller's values except for the two-axis force components and the "/speed" words.
bool AplicarCantidad(const std::string& q, char clase, char componente, TMuestraGeofisica& m, double& x, int& bin,
                     double& y) {
    auto porVelocidad = [&](double valor, bool valido) {
        if (!valido || !m.VelocidadValida) return false;
        y = valor;
        x = m.Velocidad;
        const double b = std::trunc(m.Velocidad);
        // Converting a double outside the int range is undefined, so the bin is limited first. A
        // speed of 412.7 gives x = 412.7 and bin 412.
        bin = b > 1e9 ? 1000000000 : b < -1e9 ? -1000000000 : int(b);
        return true;
    };
    if (q == "sampl" || q == "count") {
        y = m.Densidad;
        return m.DensidadValida;
    }
    if (q == "energ" || q == "cinet") {
        // Speed enters in thousands: 500 with density 4 gives 0.25 * 4 = 1 for "energ" and 0.5 * 4
        // = 2 for "cinet".
        const double v = m.Velocidad / 1000.0;
        y = (q == "energ" ? v * v : v) * m.Densidad;
        return m.DensidadValida && m.VelocidadValida;
    }
    if (q == "speed") {
        y = m.Velocidad;
        return m.VelocidadValida;
    }
    if (q == "therm") {
        y = m.Termica;
        return m.TermicaValida;
    }
    if (q == "incli") {
        y = m.Inclinacion;
        return m.InclinacionValida;
    }
    if (q == "storm") {
        y = m.Tormenta;
        return m.TormentaValida;
    }
    if (q == "force") {
        y = m.Fuerza;
        if (componente == 'X' || componente == 'Y' || componente == 'Z') {
            x = m.Fuerza;
            y = m.Fuerza2;
        }
        return m.FuerzaValida;
    }
    if (q == "oscil") {
        y = m.Oscil;
        return m.OscilValida;
    }
    if (q == "wolff" || q == "waver") {
        // Sunspot files keep the weight LeerManchas gave them, which may be the line's span;
        // samples of other kinds count equally.
        if (clase != 'W') m.Peso = 1.0;
        y = q == "wolff" ? m.Manchas : m.Onda;
        return q == "wolff" ? m.ManchasValidas : m.OndaValida;
    }
    if (q == "magne") {
        if (m.Velocidad < 0) m.Velocidad = 0;
        m.Peso = 1.0;
        y = m.Magnetico;
        return m.MagneticoValido;
    }
    if (q == "count/speed") return porVelocidad(m.Densidad, m.DensidadValida);
    if (q == "therm/speed") return porVelocidad(m.Termica, m.TermicaValida);
    return false;
}

std::string LeerPolinomioDeTexto(std::string_view texto, TPolinomioCorreccion& p) {
    p.Activo = false;
    p.Titulo.clear();
    p.Grado = 0;
    p.C[0] = 0;
    std::size_t pos = 0;
    std::string linea;
    if (SiguienteLinea(texto, pos, linea)) p.Titulo = CortarTexto(linea, 80);
    SiguienteLinea(texto, pos, linea);
    if (SiguienteLinea(texto, pos, linea)) {
        const std::vector<std::string> f = DividirPalabras(linea);
        p.Epoca = f.empty() ? 0.0 : TextoAReal(f[0], 0.0);
    }
    int n = 0, sobrantes = 0;
    while (SiguienteLinea(texto, pos, linea)) {
        // A blank last line is not a coefficient. A blank line before that counts as 0, which
        // keeps the following coefficients at their index.
        if (Recortar(linea).empty() && pos >= texto.size()) break;
        const std::vector<std::string> f = DividirPalabras(linea);
        const double c = f.empty() ? 0.0 : TextoAReal(f[0], 0.0);
        if (n < MaxCoeficientesCorreccion)
            p.C[std::size_t(n++)] = c;
        else
            ++sobrantes;
    }
    // Three stored coefficients give degree 2. With none, the degree is 0 and the zero set at the
    // start is the only coefficient.
    p.Grado = n > 0 ? n - 1 : 0;
    p.Activo = true;
    if (sobrantes > 0)
        return "El polinomio de corrección tiene más de 17 coeficientes: se toman los 17 primeros y se dejan "_cp +
               std::to_string(sobrantes);
    return {};
}

// An unreadable file also returns an empty text, so the caller must look at Activo to tell it from
// a clean load.
std::string LeerPolinomioCorreccion(const std::string& ruta, TPolinomioCorreccion& p) {
    std::string texto;
    if (!LeerArchivo(fs::path(ruta), texto)) {
        p.Activo = false;
        p.Titulo.clear();
        p.Grado = 0;
        p.C[0] = 0;
        return {};
    }
    return LeerPolinomioDeTexto(texto, p);
}
