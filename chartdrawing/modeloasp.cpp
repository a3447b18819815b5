/*
 * Reads an aspect model from text or from a work file and tests pairs of points against it.
 * Reading fills two tables counted from 1: entries with name, colour and style, and the lines each
 * entry produces, with harmonic, angle, orb and weight. BuscarAspecto walks the lines in order and
 * the first one HayAspecto accepts decides the result, so the order of the model is its priority.
 * OrbePorDefecto carries over from entry to entry and from one text to the next, while the letter
 * sets and ModoSectas act when pairs are tested.
 */
#include "chartdrawing/modeloasp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/colorarmonico.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

// Starts near 27.7 and then holds the orb last read, which an entry without its own orb takes
// over.
double OrbePorDefecto = 360.0 / 13.0;
std::string LetrasAspecto1 = "lhvtemjsunp";
std::string LetrasAspecto2 = "lhvtemjsunp";
// When set, longitudes are multiplied by Subarmonico and only points in the same sector can match.
bool ModoSectas = false;

namespace {

struct TPalabraModelo {
    const char* Palabra;
    const char* Expansion;
};

// Looked for in this order; each replaces its first occurrence up to the next ",".
const TPalabraModelo kPalabras[] = {
    {"REGEN", "caldeos,actuales,"},
    {"CLA", "x1:10,x2:20,x3:24,x4:32,x6:30,x8:24,x12:24,"},
    {"MOD", "x1:10,x2:20,x3:24,x4:32,x6:30,x8:24,x12:24,x5:10,x7:14,x9:18,x10:20,x11:22,"},
    {"PIT", "x1:27,x2:27,x3:27,x4:27,x6:27,x8:27,x12:27,x5:27,x7:27,x9:27,x10:27,x11:27,x12:27,"},
    {"DOM", "d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11,d12,"},
};

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Leading decimal digits from `desde`, saturated at the 32-bit limit; -1 when
// there is no digit there.
long long Digitos(std::string_view t, std::size_t desde) {
    if (desde >= t.size() || !EsDigito(t[desde])) return -1;
    long long n = 0;
    for (std::size_t i = desde; i < t.size() && EsDigito(t[i]); ++i)
        n = std::min<long long>(n * 10 + (t[i] - '0'), std::numeric_limits<std::int32_t>::max());
    return n;
}

std::size_t PrimerDigito(std::string_view t, std::size_t desde) {
    while (desde < t.size() && !EsDigito(t[desde])) ++desde;
    return desde;
}

// When the table is full the last number is handed out again, so further entries overwrite that
// one.
int AnadirEntrada(TModeloAspectos& m) {
    if (m.NumEntradas < MaxEntradasAspecto) ++m.NumEntradas;
    return m.NumEntradas;
}

void AnadirLinea(TModeloAspectos& m, std::int32_t armonico, int entrada, double angulo, double orbe, double peso) {
    if (m.NumLineas < MaxLineasAspecto) ++m.NumLineas;
    m.Lineas[m.NumLineas] = TLineaAspecto{armonico, entrada, angulo, orbe, peso};
}

// Lines for o = 1..ultimo where `vale(o)`. Once the table is full only the
// last such o still shows (it takes the 32nd place), so a huge count never
// runs through every o.
void AnadirSerie(TModeloAspectos& m, long long ultimo, const std::function<bool(long long)>& vale,
                 const std::function<void(long long)>& anadir) {
    for (long long o = 1; o <= ultimo; ++o) {
        if (!vale(o)) continue;
        if (m.NumLineas >= MaxLineasAspecto) {
            long long u = ultimo;
            while (u > o && !vale(u)) --u;
            anadir(u);
            return;
        }
        anadir(o);
    }
}

// Adds the lines of one entry (weight already taken off) and returns the key
// its colour and style are looked up by.
int LeerEntradaAspecto(std::string_view entrada, int k, double peso, TModeloAspectos& m, std::string& cabeza) {
    const std::size_t dos = entrada.find(':');
    cabeza = std::string(entrada.substr(0, dos));
    // Text that is no number leaves the inherited orb in force, and anything after a second colon
    // is ignored.
    double orbe = OrbePorDefecto;
    if (dos != std::string_view::npos) {
        const std::string_view resto = entrada.substr(dos + 1);
        bool ok = false;
        const double leido = TextoAReal(resto.substr(0, resto.find(':')), 0.0, ok);
        if (ok) orbe = leido;
    }
    OrbePorDefecto = orbe;
    const std::string& h = cabeza;
    static const char* const kConjuncion[] = {"x1", "X1", "f1", "F1", "h1", "H1", "a1", "A1"};
    static const char* const kOposicion[] = {"x2", "X2", "f2", "F2", "h2", "H2"};

    if (h == "caldeos" || h == "actuales") {
        // The angle field carries the number of the ruler table, which HayAspecto reads back.
        AnadirLinea(m, ArmonicoRegente, k, h == "caldeos" ? TablaRegentesTradicional : TablaRegentesModerna, 0.0,
                    peso);
        // A following entry without its own orb therefore gets 0.
        OrbePorDefecto = 0.0;
        return ArmonicoRegente;
    }
    // The conjunction needs its own case: the series for "x1" would run up to 1 / 2 = 0 and add no
    // line.
    if (std::find(std::begin(kConjuncion), std::end(kConjuncion), h) != std::end(kConjuncion)) {
        AnadirLinea(m, 1, k, 0.0, orbe, peso);
        return 1;
    }
    if (std::find(std::begin(kOposicion), std::end(kOposicion), h) != std::end(kOposicion)) {
        AnadirLinea(m, 1, k, 180.0, orbe / 2.0, peso);
        return 2;
    }
    if (h.empty()) return 0;
    const char c = h[0];
    if (EsDigito(c)) {
        const std::size_t barra = h.find('/');
        if (barra != std::string::npos) {
            const long long n = Digitos(h, 0);
            const long long d = Digitos(h, barra + 1);
            // "5/12:24" gives the angle 150 and the orb 2.
            if (d >= 1) AnadirLinea(m, 1, k, NormalizarGrados(double(n) / double(d) * 360.0), orbe / d, peso);
            return 1;
        }
        const long long n = Digitos(h, 0);
        // Harmonic lines are tested on multiplied longitudes with angle 0, so "5:10" matches the
        // multiples of 72 degrees to within 2 degrees.
        if (n >= 1) AnadirLinea(m, static_cast<std::int32_t>(n), k, 0.0, orbe, peso);
        return static_cast<int>(n);
    }
    if (c == 'a' || c == 'A') {
        const long long n = Digitos(h, PrimerDigito(h, 1));
        if (n >= 1) AnadirLinea(m, static_cast<std::int32_t>(n), k, 0.0, orbe, peso);
        return static_cast<int>(std::max<long long>(n, 0));
    }
    if (c == 'x' || c == 'X') {
        const long long t = std::max<long long>(Digitos(h, PrimerDigito(h, 1)), 0);
        // "x12:24" keeps o = 1 and 5, the angles 30 and 150, each with orb 2. Half the circle is
        // enough because HayAspecto folds the separation for explicit angles to 0..180.
        AnadirSerie(
            m, t / 2, [t](long long o) { return MaximoComunDivisor(o, t) == 1; },
            [&](long long o) { AnadirLinea(m, ArmonicoAnguloExplicito, k, o * 360.0 / t, orbe / t, peso); });
        return static_cast<int>(t);
    }
    if (c == 'h' || c == 'H') {
        const long long u = std::max<long long>(Digitos(h, 1), 0);
        // Common divisors are not tested here: "h4" gives 90 and 180, where "x4" gives only 90.
        AnadirSerie(
            m, u / 2, [](long long) { return true; },
            [&](long long o) { AnadirLinea(m, ArmonicoAnguloExplicito, k, o * 360.0 / u, orbe / u, peso); });
        return static_cast<int>(u);
    }
    if (c == 'f' || c == 'F') {
        const long long u = std::max<long long>(Digitos(h, 1), 0);
        // These angles run round the whole circle and are not folded, so "f4" tells 90 from 270 by
        // the direction from p to q.
        if (u >= 2)
            AnadirSerie(
                m, u - 1, [u](long long o) { return MaximoComunDivisor(o, u) == 1; },
                [&](long long o) { AnadirLinea(m, 1, k, o * 360.0 / u, orbe / u, peso); });
        return static_cast<int>(u);
    }
    if (c == 'd' || c == 'D') {
        const long long u = Digitos(h, 1);
        // The angle field holds the number wanted, which HayAspecto compares with the result of
        // ArmonicoMasCercano.
        if (u >= 1) AnadirLinea(m, ArmonicoCasa, k, static_cast<double>(u), orbe, peso);
        return static_cast<int>(std::max<long long>(u, 0));
    }
    return 0;
}

std::string SinBlancos(std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
}

}  // namespace

// ---- Reading models ------------------------------------------------------------------------

void LeerModeloAspectos(std::string_view texto, TModeloAspectos& modelo) {
    modelo = TModeloAspectos{};
    // The closing comma ends the last entry like the others; text past 255 characters is cut off.
    std::string t = std::string(texto) + ",";
    if (t.size() > 255) t.resize(255);
    for (std::size_t p; (p = t.find(",,")) != std::string::npos;) t.replace(p, 2, ",");
    t = SinBlancos(t);

    // A weight in front of a word stays where it is: "(2)CLA," becomes "(2)x1:10,x2:20," and so
    // on, so it reaches only the first entry of the expansion.
    for (const auto& pm : kPalabras) {
        const std::size_t p = MayusculasSinAcentos(t).find(pm.Palabra);
        if (p == std::string::npos) continue;
        std::size_t q = t.find(',', p);
        q = q == std::string::npos ? t.size() : q + 1;
        t.replace(p, q - p, pm.Expansion);
    }
    // This word anywhere in the text hands the whole model over to the file: the other entries are
    // dropped, and a file that cannot be read leaves the model empty.
    if (MayusculasSinAcentos(t).find("ARCHIVO") != std::string::npos) {
        LeerArchivoAspectos(modelo);
        return;
    }

    std::size_t inicio = 0;
    while (inicio < t.size()) {
        std::size_t fin = t.find(',', inicio);
        if (fin == std::string::npos) fin = t.size();
        std::string entrada = t.substr(inicio, fin - inicio);
        inicio = fin + 1;
        if (entrada.empty()) continue;
        double peso = 1.0;
        if (entrada[0] == '(') {
            const std::size_t cierre = entrada.find(')');
            if (cierre == std::string::npos) {
                entrada.erase(0, 1);
            } else {
                peso = TextoAReal(entrada.substr(1, cierre - 1), 1.0);
                entrada.erase(0, cierre + 1);
            }
        }
        // The number comes first because the lines added below refer to it for their colour and
        // style.
        const int k = AnadirEntrada(modelo);
        modelo.Nombres[k] = entrada.substr(0, 26);
        std::string cabeza;
        const int clave = LeerEntradaAspecto(entrada, k, peso, modelo, cabeza);
        ColorYEstiloDeEntrada(clave, cabeza, modelo.Colores[k], modelo.Estilos[k]);
    }
}

bool LeerArchivoAspectos(TModeloAspectos& modelo) {
    modelo = TModeloAspectos{};
    std::vector<std::string> lineas;
    if (!LeerLineasDeTrabajo(ArchivoModeloAspectos, lineas)) return false;
    for (const std::string& bruta : lineas) {
        const std::string linea = Recortar(bruta);
        if (linea.empty()) continue;
        std::vector<std::string> campos;
        std::size_t i = 0;
        while (campos.size() < 6) {
            const std::size_t j = linea.find(' ', i);
            campos.push_back(linea.substr(i, j == std::string::npos ? std::string::npos : j - i));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        campos.resize(6);
        const int angulo = TextoAEntero(campos[0], 0);
        const int armonico = TextoAEntero(campos[1], 1);
        // HayAspecto compares in multiplied degrees, so the orb is multiplied too: 2 degrees in
        // harmonic 3 become 6.
        const double orbe = TextoAReal(campos[2], 13.5) * armonico;
        const int k = AnadirEntrada(modelo);
        modelo.Nombres[k] = "???";
        modelo.Colores[k] = LeerColor(campos[3], 0);
        modelo.Estilos[k] = campos[4].substr(0, 26);
        AnadirLinea(modelo, armonico, k, angulo, orbe, 1.0);
    }
    return true;
}

// ---- Testing pairs of points ---------------------------------------------------------------

TPuntoAspecto::TPuntoAspecto(std::string_view codigo, double longitud) : Codigo(codigo), Longitud(longitud) {
    if (ModoSectas) {
        // With Subarmonico at 4, longitude 100 becomes 400: sector 1 and longitude 40.
        const double q = longitud * Subarmonico;
        Secta = Trunc(q / 360.0);
        Longitud = NormalizarGrados(q);
    }
}

double TPuntoAspecto::EnArmonico(double l) {
    // Keeps the result for the last harmonic asked, so consecutive lines with the same harmonic do
    // not repeat the work. Written as a negation, the test also recalculates when the stored
    // harmonic is NaN.
    if (!(l == armonico_)) {
        armonico_ = l;
        enArmonico_ = NormalizarGrados(l * Longitud);
    }
    return enArmonico_;
}

// Both desviacion and separacion are written on every call, also when the answer is false. Ruler
// and house lines answer early; the rest compare the multiplied separation from p to q with the
// angle.
bool HayAspecto(char tipo, TPuntoAspecto& p, TPuntoAspecto& q, double c, double orbe, double angulo,
                std::int32_t armonico, double& desviacion, double& separacion) {
    desviacion = 0.0;
    separacion = 360.0;
    if (ModoSectas && q.Secta != p.Secta) return false;
    if (armonico == ArmonicoRegente) {
        separacion = ArmonicoRegente;
        const char* tabla = Round(angulo) == Round(TablaRegentesModerna) ? RegentesModernos : RegentesTradicionales;
        const int signo = std::clamp<int>(static_cast<int>(Trunc(NormalizarGrados(p.Longitud) / 30.0)), 0, 11);
        const char regente = tabla[signo];
        // A '.' in the table marks a sign without a ruler; otherwise q's code has to be exactly
        // that one letter.
        return regente != '.' && q.Codigo.substr(0, 4) == std::string_view(&regente, 1);
    }
    if (armonico == ArmonicoCasa) {
        TEntradaAspecto entrada;
        const std::int32_t h = ArmonicoMasCercano(entrada, c, q.Longitud, p.Longitud);
        if (c > 0) separacion = 360.0 / c;
        return h == Round(angulo);
    }
    const double l = std::abs(static_cast<double>(armonico));
    double s = NormalizarGrados(q.EnArmonico(l) - p.EnArmonico(l));
    // A separation of 270 counts as 90, since explicit angles are stored up to 180.
    if (armonico == ArmonicoAnguloExplicito && s > 180.0) s = 360.0 - s;
    separacion = s;
    desviacion = Normalizar180(s - angulo);
    switch (tipo) {
        case 'G': case 'V': case 'g': case 'v':
            return std::abs(desviacion) < orbe * 1.4142;
        case 'L': case 'l':
            return std::abs(desviacion) < 3.0 * orbe;
        default: {
            double u = 1.0;
            // Each code starting with '*' or '/' halves the orb: 8 becomes 4 for one such point
            // and 2 for two.
            if (!p.Codigo.empty() && (p.Codigo[0] == '*' || p.Codigo[0] == '/')) u /= 2.0;
            if (!q.Codigo.empty() && (q.Codigo[0] == '*' || q.Codigo[0] == '/')) u /= 2.0;
            return std::abs(desviacion) < orbe * u;
        }
    }
}

bool HayAspecto(char tipo, std::string_view codigoP, std::string_view codigoQ, double c, double orbe,
                double angulo, std::int32_t armonico, double longitudQ, double longitudP, double& desviacion,
                double& separacion) {
    TPuntoAspecto p(codigoP, longitudP), q(codigoQ, longitudQ);
    return HayAspecto(tipo, p, q, c, orbe, angulo, armonico, desviacion, separacion);
}

void SepararAnchoEstilo(std::string_view estilo, std::string& patron, int& ancho) {
    const std::size_t dos = estilo.find(':');
    patron = std::string(estilo.substr(0, dos));
    ancho = dos == std::string_view::npos ? 1 : TextoAEntero(estilo.substr(dos + 1), 1);
}

void BuscarAspecto(std::string_view codigoP, std::string_view codigoQ, const TModeloAspectos& modelo, double c,
                   double longitudQ, double longitudP, TResultadoAspecto& r) {
    // The width r.Ancho is not reset here, so callers set it beforehand. Without a match,
    // deviation and separation may be left over from the last line tested and mean nothing.
    r.Encontrado = false;
    r.Desviacion = 0.0;
    r.Separacion = 180.0;
    r.Color = 0xFFFFFF;
    r.Estilo = "aa";
    if (codigoP.empty() || codigoQ.empty()) return;
    // The first letter of p is checked against one set and that of q against the other, so
    // swapping the points can change the answer.
    if (LetrasAspecto1.find(codigoP[0]) == std::string::npos) return;
    if (LetrasAspecto2.find(codigoQ[0]) == std::string::npos) return;
    const int n = std::clamp<int>(modelo.NumLineas, 0, MaxLineasAspecto);
    TPuntoAspecto p(codigoP, longitudP), q(codigoQ, longitudQ);
    for (int i = 1; i <= n; ++i) {
        const TLineaAspecto& l = modelo.Lineas[i];
        if (!HayAspecto('s', p, q, c, l.Orbe, l.Angulo, l.Armonico, r.Desviacion, r.Separacion)) continue;
        const int e = std::clamp<int>(l.Entrada, 0, MaxEntradasAspecto);
        r.Encontrado = true;
        // A ruler line takes the colour of the ruling point q, the others that of their entry.
        r.Color = l.Armonico == ArmonicoRegente ? ColorDeSimbolo("t", std::string(codigoQ.substr(0, 4)))
                                                : modelo.Colores[e];
        const std::string& estilo = modelo.Estilos[e];
        // A leading '!' marks a pattern written out with its width: "!aa:2" gives the pattern "aa"
        // and width 2, and without a colon the width is 1.
        if (!estilo.empty() && estilo[0] == '!') SepararAnchoEstilo(std::string_view(estilo).substr(1), r.Estilo, r.Ancho);
        else LeerEstiloLinea(estilo, r.Estilo, r.Ancho);
        return;
    }
}
