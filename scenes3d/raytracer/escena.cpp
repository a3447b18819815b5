// Scene files: header lines choose what follows, data lines carry a form
// character, free-format numbers and a rest of keys.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/raytracer/rayos.h"

// Objetos gets its full MaxObjetosEscena slots once; the readers below reset and fill slots
// instead of adding any, and NumObjetos tells how many are in use.
TContextoRayos::TContextoRayos() : Objetos(MaxObjetosEscena) {}

void IniciarObjetoEscena(TObjetoEscena& o) { o = TObjetoEscena{}; }

// On entry v holds longitude, latitude and radius in x, y and z, in the order they were read; on
// return it holds Cartesian coordinates. Form 'P' also exchanges x and z; every other non-blank
// form gives the plain conversion.
void EsfericasAEscena(char forma, TVector3& v) {
    // The three values are copied first because v is both the source and the destination of the
    // conversion.
    const double lon = v.x, lat = v.y, r = v.z;
    EsfericasACartesianas(v, lon, lat, r);
    if (forma == 'P') std::swap(v.x, v.z);
}

namespace {

bool Contiene(std::string_view t, std::string_view clave) { return t.find(clave) != std::string_view::npos; }

// The parser's reading state.
struct TLectorEscena {
    LectorTextoEscena L;
    // Borrowed from the caller. Linea counts the lines already finished, so messages about the
    // line being read add 1.
    TContextoRayos& ctx;
    std::string claves;  // the joined rests of the current header's data lines
    // Lets the first light of a file discard the lights the context held before; a file without
    // light lines leaves those as they were.
    bool primeraLuz = true;

    TLectorEscena(std::string_view texto, const std::string& nombre, TContextoRayos& c) : L(texto, nombre), ctx(c) {}

    double Numero() {
        double x = 0.0;
        if (!L.Real(x))
            throw std::runtime_error("Falta un número en la línea "_cp + std::to_string(ctx.Linea + 1) +
                                     " del archivo de escena");
        return x;
    }
    // Starts a data line: its form character.
    char Forma() {
        char c = ' ';
        if (!L.Caracter(c))
            throw std::runtime_error("Falta una línea de datos en la línea "_cp + std::to_string(ctx.Linea + 1) +
                                     " del archivo de escena");
        // A tab or line-end character in the form column counts as a blank, which Vector takes as
        // Cartesian coordinates.
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return c;
    }
    // Reads three numbers in file order. A blank form keeps them as x, y, z; any other has them
    // converted from longitude, latitude and radius.
    TVector3 Vector(char forma) {
        TVector3 v;
        v.x = float(Numero());
        v.y = float(Numero());
        v.z = float(Numero());
        if (forma != ' ') EsfericasAEscena(forma, v);
        return v;
    }
    // Ends a data line: its rest joins the key text.
    void FinDeLinea() {
        // Must be called once at the end of each data line: it moves the reader to the next line,
        // keeps ctx.Linea in step and collects the keys. An object's keys may therefore stand on
        // any of its data lines. The joined text is cut at 255 characters, so keys beyond that are
        // lost.
        std::string resto = L.TextoDeLinea(255);
        L.SaltarLinea();
        ++ctx.Linea;
        if (!claves.empty()) claves += ' ';
        claves += resto;
        if (claves.size() > 255) claves.resize(255);
    }
    std::string Claves() const { return RecortarEscena(claves); }

    // Returns the 1-based number of the slot to fill. When all MaxObjetosEscena slots are taken
    // the count stays put and the last slot is handed out again, so a further object overwrites
    // the last one.
    int NuevoObjeto(int tipo) {
        if (ctx.NumObjetos < MaxObjetosEscena) ++ctx.NumObjetos;
        TObjetoEscena& o = ctx.Objeto(ctx.NumObjetos);
        o.Tipo = tipo;
        return ctx.NumObjetos;
    }
    void Color(TObjetoEscena& o) {
        o.Tono = Numero();
        o.Saturacion = Numero();
        o.Brillo = Numero();
    }
};

// Builds the sphere's axes from two directions: A points to (z0, b0), C is perpendicular to both
// directions, and B completes the frame on the side of (z1, b1). The second direction need not be
// at right angles to the first, since B is derived again from C and A.
void MarcoEsfera(TObjetoEscena& o, const std::string& k) {
    const double z0 = LeerRealTrasClave(k, "z0=", " ", 0.0);
    const double b0 = LeerRealTrasClave(k, "b0=", " ", 0.0);
    // The default depends on z0, so z0 must be read first: "z0=30" alone gives z1=120 and, through
    // the next line, the same latitude.
    const double z1 = LeerRealTrasClave(k, "z1=", " ", z0 + 90.0);
    const double b1 = LeerRealTrasClave(k, "b1=", " ", b0);
    TVector3 w;
    EsfericasACartesianas(o.A, z0, b0, 1.0);
    EsfericasACartesianas(w, z1, b1, 1.0);
    ProductoVectorial(o.A, w, o.C);
    // Equal or opposite directions have a zero product and define no plane, for example z1 equal
    // to z0 at the same latitude. Some perpendicular to A is taken instead, so that C can be
    // normalised.
    if (LongitudVector(o.C) == 0.0) {
        TVector3 pista = w;
        BuscarPerpendicular(o.A, pista, o.C);
    }
    NormalizarVectorSimple(o.C);
    ProductoVectorial(o.C, o.A, o.B);
    NormalizarVectorSimple(o.B);
}

// Completes the frame of a cylinder or cone whose axis A has been read. The direction at longitude
// z0 and latitude 0 steers the choice of B, perpendicular to A. A ends with length 1 while T0 and
// T1 stay as typed, so they measure lengths along the axis whatever length A was given.
void MarcoEje(TObjetoEscena& o, const std::string& k) {
    const double z0 = LeerRealTrasClave(k, "z0=", " ", 130.0);
    TVector3 w;
    EsfericasACartesianas(w, z0, 0.0, 1.0);
    BuscarPerpendicular(o.A, w, o.B);
    ProductoVectorial(o.A, o.B, o.C);
    NormalizarVectorSimple(o.B);
    NormalizarVectorSimple(o.A);
}

// Reads the two data lines shared by cylinders and cones: position, Medida and colour, then axis,
// T0, T1 and Franjas. Medida is a diameter for type 4 and an angle for type 5. The caller still
// has to build the frame with MarcoEje.
void LeerCilindro(TLectorEscena& s, int tipo) {
    TObjetoEscena& o = s.ctx.Objeto(s.NuevoObjeto(tipo));
    char f = s.Forma();
    o.P = s.Vector(f);
    o.Medida = s.Numero();
    s.Color(o);
    s.FinDeLinea();
    f = s.Forma();
    o.A = s.Vector(f);
    o.T0 = s.Numero();
    o.T1 = s.Numero();
    o.Franjas = s.Numero();
    s.FinDeLinea();
}

// Sets what all object types share. Flags and material come from words in the header line; numbers
// come from the joined keys, with a default for each key not given. It runs after the object's own
// reader, when the keys of all its data lines are known.
void AtributosDeCabecera(TObjetoEscena& o, const std::string& cabecera, int linea, const std::string& k) {
    o.Linea = linea;
    o.Nombre = cabecera.substr(0, 47);
    o.Refraccion = 1.0;
    struct Material {
        const char* palabra;
        double razon;
    };
    // The order matters because the loop below doesn't stop at the first match: "anticornea" also
    // contains "cornea", so 1/1.1 is set first and then replaced by 1.1. Each "anti" entry must
    // stay after its plain word.
    static constexpr Material materiales[] = {
        {"cornea", 1.0 / 1.1}, {"anticornea", 1.1},   {"agua", 0.75},        {"antiagua", 4.0 / 3.0},
        {"vidrio", 1 / 1.55},  {"antividrio", 1.55}, {"diaman", 1.0 / 2.25}, {"antidiaman", 2.25},
    };
    for (const Material& m : materiales)
        if (Contiene(cabecera, m.palabra)) o.Refraccion = float(m.razon);
    // Any header containing "fan" casts no shadow, which is what the "fantome" objects of the
    // eclipse and solar scenes rely on.
    o.ProyectaSombra = !Contiene(cabecera, "fan");
    o.Vampiro = Contiene(cabecera, "vam");
    o.Inmaculado = Contiene(cabecera, "inm");
    o.Reflejo = Contiene(cabecera, "ref");
    // Unlike the flags above, "equ" is looked for in the keys of the data lines, where
    // EscribirCono puts it.
    o.AmbasCaras = Contiene(k, "equ");
    o.Perfide = LeerEnteroTrasClave(k, "per=", " ", 0);
    o.Tintado = LeerRealTrasClave(k, "*=", " ", 0.0);
    o.Activa = LeerRealTrasClave(k, "v=", " ", 0.0);
    o.Transmitida = LeerRealTrasClave(k, "t=", " ", 0.0);
    // The key is searched with a blank before it so that the end of "per=" isn't taken for "r=".
    // The blank put before k lets a key at the very start match too.
    o.Reflejada = LeerRealTrasClave(" " + k, " r=", " ", 0.0);
    o.Brillos = LeerRealTrasClave(k, "h=", " ", 0.5);
    o.Difusa = LeerRealTrasClave(k, "d=", " ", 0.5);
    o.Ambiente = LeerRealTrasClave(k, "a=", " ", 0.5);
    o.Psiquica = LeerRealTrasClave(k, "p=", " ", 0.0);
    o.Pelicula = LeerRealTrasClave(k, "f=", " ", 0.0);
    o.IluminacionGeneral = LeerRealTrasClave(k, "l=", " ", 1.0);
    o.Irisacion = LeerRealTrasClave(k, "i=", " ", 0.0);
    o.AnillosEsfericos = Contiene(k, "G=");
    o.Otros = k.substr(0, 128);
    o.EspecularFuera = o.Reflejada;
    o.EspecularDentro = o.EspecularFuera;
}

// Reads one light: a header, one data line with its direction, and keys for distance and colour.
// Lights beyond MaxLucesEscena overwrite the last one.
void LeerLuz(TLectorEscena& s, const std::string& cabecera) {
    TContextoRayos& c = s.ctx;
    if (s.primeraLuz) {
        c.NumLuces = 0;
        s.primeraLuz = false;
    }
    if (c.NumLuces < MaxLucesEscena) ++c.NumLuces;
    c.LucesDadas = true;
    TLuzEscena& l = c.Luces[std::size_t(c.NumLuces - 1)];
    l = TLuzEscena{};
    const char f = s.Forma();
    l.Vector = s.Vector(f);
    s.FinDeLinea();
    const std::string k = s.Claves();
    l.Distancia = LeerRealTrasClave(k, "d=", " ", 1e15);
    l.Rojo = Contiene(k, "r=") ? LeerRealTrasClave(k, "r=", " ", 255.0) : 255.0;
    l.Verde = Contiene(k, "g=") ? LeerRealTrasClave(k, "g=", " ", 255.0) : 255.0;
    l.Azul = Contiene(k, "b=") ? LeerRealTrasClave(k, "b=", " ", 255.0) : 255.0;
    const double v = LeerRealTrasClave(k, "v=", " ", 1.0);
    // v= scales the channels, so "r=200 v=0.5" gives a red of 100 and the other two 127.5.
    if (Contiene(k, "v=")) {
        l.Rojo *= v;
        l.Verde *= v;
        l.Azul *= v;
    }
    // A hue replaces the r=, g=, b= colour set above. Brightness can't pass 1 in the conversion,
    // so the excess multiplies the result: v=2 converts at brightness 1 and doubles the channels,
    // while v=0.5 converts at 0.5 and leaves them alone.
    if (Contiene(k, "h=")) {
        int r = 0, g = 0, b = 0;
        HsbARgb(LeerRealTrasClave(k, "h=", " ", 0.0), LeerRealTrasClave(k, "s=", " ", 1.0), std::min(v, 1.0), r, g,
                b);
        const double m = v > 1.0 ? v : 1.0;
        l.Rojo = r * m;
        l.Verde = g * m;
        l.Azul = b * m;
    }
    // The letter after the 'l' picks the kind: "lc" is a point light, "lz" a point light that is
    // also relative to the object.
    const char segunda = cabecera.size() > 1 ? cabecera[1] : ' ';
    if (segunda == 'c' || segunda == 'C') l.Puntual = true;
    if (segunda == 'z' || segunda == 'Z') l.Puntual = l.RelativaAlObjeto = true;
    NormalizarVectorSimple(l.Vector);
}

// Shifts the objects read so far; those that follow in the file stay where they are, so the place
// of an 'm' line matters.
void MoverObjetos(TLectorEscena& s) {
    const char f = s.Forma();
    const TVector3 m = s.Vector(f);
    s.FinDeLinea();
    for (int k = 1; k <= s.ctx.NumObjetos; ++k) {
        TObjetoEscena& o = s.ctx.Objeto(k);
        // Only types 2 to 5 keep a position in P. In a plane P is the normal and in a quadric a
        // row of coefficients, so shifting it would change the shape. A screen's Centro and Foco
        // are built without P and need no shift.
        if (o.Tipo >= 2 && o.Tipo <= 5) SumarVectores(o.P, m, o.P);
        // Of the limits only the spherical ones (type 3) have a centre to move.
        for (int b = 0; b < o.NumLimites; ++b)
            if (o.Limites[std::size_t(b)].Tipo == 3) SumarVectores(o.Limites[std::size_t(b)].Vector, m, o.Limites[std::size_t(b)].Vector);
    }
}

// Adds a limit to the object read last, so a 'B' header must follow its object. Past
// MaxLimitesEscena the last limit is overwritten.
void LeerLimite(TLectorEscena& s) {
    TObjetoEscena& o = s.ctx.Objeto(std::max(1, s.ctx.NumObjetos));
    if (o.NumLimites < MaxLimitesEscena) ++o.NumLimites;
    TLimiteEscena& b = o.Limites[std::size_t(o.NumLimites - 1)];
    const char f = s.Forma();
    b.Vector = s.Vector(f);
    b.D0 = s.Numero();
    b.D1 = s.Numero();
    s.FinDeLinea();
    // The order of the two numbers chooses the kind. "-1 5" keeps both as a range, type 1. "5 -1"
    // is a sphere of radius 5 around Vector, type 3, and D1 becomes the squared radius, 25.
    if (b.D1 >= b.D0) {
        b.Tipo = 1;
    } else {
        b.Tipo = 3;
        b.D1 = b.D0 * b.D0;
    }
}

// Reads one object; returns false when the letter names none.
bool LeerObjeto(TLectorEscena& s, char letra) {
    TContextoRayos& c = s.ctx;
    switch (letra) {
        case 'p': {  // LeerPlanoEscena
            TObjetoEscena& o = c.Objeto(s.NuevoObjeto(1));
            const char f = s.Forma();
            o.P = s.Vector(f);
            o.Distancia = s.Numero();
            s.Color(o);
            s.FinDeLinea();
            // The normal is brought to length 1 but Distancia stays as typed, so it is the
            // distance from the origin along the unit normal.
            NormalizarVectorSimple(o.P);
            return true;
        }
        case 's': {  // LeerPantallaEscena
            TObjetoEscena& o = c.Objeto(s.NuevoObjeto(2));
            char f = s.Forma();
            o.P = s.Vector(f);
            s.Color(o);
            s.FinDeLinea();
            f = s.Forma();
            o.A = s.Vector(f);
            o.UMin = s.Numero();
            o.UMax = s.Numero();
            o.Franjas = s.Numero();
            s.FinDeLinea();
            f = s.Forma();
            o.B = s.Vector(f);
            o.VMin = s.Numero();
            o.VMax = s.Numero();
            s.FinDeLinea();
            NormalizarVectorSimple(o.A);
            NormalizarVectorSimple(o.B);
            // A and B need length 1 here because the u and v limits are measured along them. C is
            // normalised as well, since the product is shorter than 1 when the two aren't at right
            // angles.
            ProductoVectorial(o.A, o.B, o.C);
            NormalizarVectorSimple(o.C);
            CombinarVectores(o.A, o.B, o.Centro, (o.UMin + o.UMax) / 2, (o.VMin + o.VMax) / 2);
            // Foco lies in front of the middle of the screen, along C, by width plus height over
            // 1.02: a screen of 2 by 2 gives 4 / 1.02, about 3.92. Both points are offsets from P.
            CombinarVectores(o.Centro, o.C, o.Foco, 1.0, ((o.UMax - o.UMin) + (o.VMax - o.VMin)) / 1.02);
            const std::string k = s.Claves();
            // Has to come after Franjas is read, because a value of 0 there switches the pattern
            // off.
            LeerTexturaObjeto(o, k);
            o.Mb = LeerRealTrasClave(k, "mb=", " ", 0.0);
            return true;
        }
        case 'b': {  // LeerEsferaEscena
            TObjetoEscena& o = c.Objeto(s.NuevoObjeto(3));
            const char f = s.Forma();
            o.P = s.Vector(f);
            o.Radio = s.Numero();
            s.Color(o);
            s.FinDeLinea();
            const std::string k = s.Claves();
            LeerTexturaObjeto(o, k);
            MarcoEsfera(o, k);
            return true;
        }
        case 'C':
        case 'c': {  // LeerCilindroOCono
            LeerCilindro(s, letra == 'C' ? 4 : 5);
            TObjetoEscena& o = c.Objeto(c.NumObjetos);
            const std::string k = s.Claves();
            LeerTexturaObjeto(o, k);
            MarcoEje(o, k);
            return true;
        }
        case 'r': {  // LeerConoDosPuntos through LeerConoBasico
            LeerCilindro(s, 5);
            TObjetoEscena& o = c.Objeto(c.NumObjetos);
            MarcoEje(o, s.Claves());
            // The cone is restated from its two end points: the apex goes to the T1 end, the axis
            // runs from the T0 end to it, and the range becomes 0 to the length between them. Both
            // ends must be computed before P and A are overwritten. B and C remain valid because
            // the new axis lies on the same line.
            TVector3 q0, q1, eje;
            CombinarVectores(o.P, o.A, q0, 1.0, o.T0);
            CombinarVectores(o.P, o.A, q1, 1.0, o.T1);
            RestarVectores(q1, q0, eje);
            const double d = LongitudVector(eje);
            NormalizarVectorSimple(eje);
            o.P = q1;
            o.A = eje;
            o.T0 = 0.0;
            o.T1 = d;
            // The angle follows from the length d and the constant 7, not from the Medida read; d
            // = 7 gives 45 degrees.
            o.Medida = RadianesAGrados(ArcoTangenteCompleta(7.0, d));
            return true;
        }
        case 'q': {  // LeerCuadricaEscena
            TObjetoEscena& o = c.Objeto(s.NuevoObjeto(6));
            o.Constante = s.Numero();
            s.Color(o);
            s.FinDeLinea();
            // A quadric borrows the vector fields for coefficients: P, A and B hold the three rows
            // and C the linear terms. The fourth number of each line goes to C, and the first line
            // alone has a fifth, Franjas.
            TVector3* filas[3] = {&o.P, &o.A, &o.B};
            float* lineales[3] = {&o.C.x, &o.C.y, &o.C.z};
            for (int i = 0; i < 3; ++i) {
                const char f = s.Forma();
                *filas[i] = s.Vector(f);
                *lineales[i] = float(s.Numero());
                if (i == 0) o.Franjas = s.Numero();
                s.FinDeLinea();
            }
            o.Desplazamiento = TVector3{};
            // The offset line exists only when "off" appears in the keys of the four lines before
            // it; without that word the next line is already a header.
            if (Contiene(s.Claves(), "off")) {
                const char f = s.Forma();
                o.Desplazamiento = s.Vector(f);
                s.FinDeLinea();
            }
            LeerTexturaObjeto(o, s.Claves());
            return true;
        }
        // Nothing but the header has been consumed, so the lines after an unknown letter are read
        // as headers in their turn.
        default:
            return false;
    }
}

std::string F(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    return b;
}
std::string I(int ancho, long long n) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", ancho, n);
    return b;
}
std::string Booleano(bool b) { return b ? "  TRUE" : " FALSE"; }

// Lists every object as read, after defaults and conversions, for "scene.zil". Values of spheres,
// cylinders and cones that depend on the type are printed only for those types.
std::string Registro(const std::string& nombre, const TContextoRayos& c) {
    std::string s = "Archivo " + nombre + "\r\n";
    static const char* nombres[] = {"", "Plane  ", "Screen ", "Sphere ", "Cylin  ", "Cone   ", "Quadric"};
    auto linea = [&](const std::string& t) { s += t + "\r\n"; };
    auto v9 = [](const TVector3& v) { return F("%9.2f", v.x) + F("%9.2f", v.y) + F("%9.2f", v.z); };
    for (int k = 1; k <= c.NumObjetos; ++k) {
        const TObjetoEscena& o = c.Objeto(k);
        linea("");
        linea("Empezando en línea "_cp + I(6, o.Linea));
        linea("Tipo: " + std::string(nombres[std::clamp(o.Tipo, 0, 6)]) + " " + I(6, o.Tipo) + " " + o.Nombre);
        if (o.Tipo == 3) linea("      centro y radio " + v9(o.P) + F("%9.2f", o.Radio));
        if (o.Tipo == 4 || o.Tipo == 5) {
            linea("      centro         " + v9(o.P));
            linea("      dirección      "_cp + v9(o.A));
            linea(std::string(o.Tipo == 4 ? "      t0, t1, diamet " : "      t0, t1, ángulo "_cp) + F("%9.2f", o.T0) +
                  F("%9.2f", o.T1) + F("%9.2f", o.Medida));
        }
        linea("Color         " + F("%6.1f", o.Tono) + F("%6.3f", o.Saturacion) + F("%6.3f", o.Brillo));
        linea("Tintado       " + F("%6.3f", o.Tintado));
        linea("Irisaciones   " + F("%6.3f", o.Irisacion));
        linea("Especularidad " + F("%6.3f", o.EspecularFuera) + F("%6.3f", o.EspecularDentro));
        linea("I refracción  "_cp + F("%6.3f", o.Refraccion));
        linea("Película fina "_cp + F("%6.3f", o.Pelicula));
        linea("ilum. general " + F("%6.3f", o.IluminacionGeneral));
        linea("brillos       " + F("%6.3f", o.Brillos));
        linea("luz ambiente  " + F("%6.3f", o.Ambiente));
        linea("luz difusa    " + F("%6.3f", o.Difusa));
        linea("luz reflejada " + F("%6.3f", o.Reflejada));
        linea("luz transmiti " + F("%6.3f", o.Transmitida));
        linea("luz activa    " + F("%6.3f", o.Activa));
        linea("luz psíquica  "_cp + F("%6.3f", o.Psiquica));
        linea("otros        [" + o.Otros + "]");
        linea("fringer       " + I(6, o.TipoPatron));
        linea("  turns       " + F("%8.3f", o.Vueltas) + I(4, o.VueltasEnteras) + F("%6.3f", o.FraccionVueltas));
        linea("  fringes     " + F("%8.3f", o.Franjas) + I(4, o.FranjasEnteras) + F("%6.3f", o.FraccionFranjas));
        linea("más allá      "_cp);
        linea("  castshadows " + Booleano(o.ProyectaSombra));
        linea("  vampyre     " + Booleano(o.Vampiro));
        linea("  inmaculate  " + Booleano(o.Inmaculado));
        linea("  bothsides   " + Booleano(o.AmbasCaras));
        linea("  reflex      " + Booleano(o.Reflejo));
        linea("perfide       " + I(6, o.Perfide));
        linea("Offset        " + F("%6.3f", o.Desplazamiento.x) + F("%6.3f", o.Desplazamiento.y) +
              F("%6.3f", o.Desplazamiento.z));
        linea("bounded       " + I(6, o.NumLimites));
        for (int b = 0; b < o.NumLimites; ++b) {
            const TLimiteEscena& l = o.Limites[std::size_t(b)];
            linea("bounds        " + I(2, b + 1) + I(3, l.Tipo) + "  [" + F("%9.3f", l.Vector.x) +
                  F("%8.3f", l.Vector.y) + F("%8.3f", l.Vector.z) + "]" + F("%8.3f", l.D0) + F("%8.3f", l.D1));
        }
    }
    return s;
}

}  // namespace

// Chooses the pattern and its turns. Needs o.Franjas already set. Later rules override earlier
// ones: no fringes gives 0, a key text starting with a digit or minus gives 3, and a word of the
// table wins over both. "12.5 tex" ends as pattern 4 with 12 whole turns and a fraction of 0.5.
void LeerTexturaObjeto(TObjetoEscena& o, const std::string& claves) {
    const std::string k = RecortarEscena(claves);
    o.TipoPatron = 1;
    o.Vueltas = 1.0;
    if (o.Franjas == 0.0) o.TipoPatron = 0;
    if (!k.empty()) {
        if (std::string_view("-0123456789").find(k[0]) != std::string_view::npos) o.TipoPatron = 3;
        const std::string primera = k.substr(0, k.find(' '));
        double x = 0.0;
        // A first word that isn't wholly a number leaves one turn.
        o.Vueltas = RealCompleto(primera, x) ? x : 1.0;
        static constexpr std::pair<const char*, int> palabras[] = {
            {"obe", 2}, {"aut", 2}, {"see", 3}, {"tex", 4}, {"ear", 4}};
        for (const auto& [p, t] : palabras)
            if (Contiene(k, p)) o.TipoPatron = t;
    }
    // The whole part is clamped before the conversion because a larger value would not fit an int;
    // the fraction is taken from the unclamped number.
    o.FranjasEnteras = int(std::clamp<long long>(Trunc(o.Franjas), -1000000000LL, 1000000000LL));
    o.FraccionFranjas = Frac(o.Franjas);
    o.VueltasEnteras = int(std::clamp<long long>(Trunc(o.Vueltas), -1000000000LL, 1000000000LL));
    o.FraccionVueltas = Frac(o.Vueltas);
}

// Reads headers until "fin" or the end of the text, letting each header's reader consume its own
// data lines, and returns the log. All slots are reset first, so nothing of an earlier scene's
// objects survives. Lights are left for LeerLuz to reset.
std::string LeerEscenaDeTexto(std::string_view texto, const std::string& nombre, TContextoRayos& ctx) {
    for (TObjetoEscena& o : ctx.Objetos) IniciarObjetoEscena(o);
    ctx.NumObjetos = 0;
    ctx.LucesDadas = false;
    ctx.Linea = 0;
    TLectorEscena s(texto, nombre, ctx);
    while (!s.L.FinEstricto()) {
        std::string cabecera = s.L.TextoDeLinea(124);
        s.L.SaltarLinea();
        ++ctx.Linea;
        // Kept now because the object's data lines will advance ctx.Linea before it is stored.
        const int lineaCabecera = ctx.Linea;
        // Without this the keys of one object would carry over to the next.
        s.claves.clear();
        // The added blank guarantees a first character even for an empty line.
        cabecera = RecortarEscena(cabecera) + " ";
        // Tested before the note letter and anywhere in the line, so a note containing "fin" ends
        // the scene as well.
        if (Contiene(cabecera, "fin")) break;
        const char letra = cabecera[0];
        if (letra == 'n') continue;
        if (letra == 'l') {
            LeerLuz(s, cabecera);
            continue;
        }
        if (letra == 'm') {
            MoverObjetos(s);
            continue;
        }
        if (letra == 'B') {
            LeerLimite(s);
            continue;
        }
        // The result isn't looked at: a header whose letter names no object goes on to set the
        // attributes of the last object again.
        LeerObjeto(s, letra);
        // A key line before any object has nothing to apply to.
        if (ctx.NumObjetos == 0) continue;
        AtributosDeCabecera(ctx.Objeto(ctx.NumObjetos), cabecera, lineaCabecera, s.Claves());
    }
    return Registro(nombre, ctx);
}

// Loads a scene by name, falling back to "balls.ryt" when the name lacks ".ryt". The context is
// emptied before the file is looked for, so a missing or unreadable file leaves no objects, and
// "scene.zil" isn't touched.
void LeerEscenaRayos(const std::string& archivo, TContextoRayos& ctx) {
    std::string nombre = NombreSeguro(archivo);
    if (!Contiene(nombre, ".ryt")) nombre = "balls.ryt";
    for (TObjetoEscena& o : ctx.Objetos) IniciarObjetoEscena(o);
    ctx.NumObjetos = 0;
    ctx.LucesDadas = false;
    ctx.Linea = 0;
    std::string texto;
    if (!ExisteArchivo(CarpetaTrabajo(), nombre) || !LeerArchivo(BuscarArchivo(CarpetaTrabajo(), nombre), texto))
        return;
    const std::string registro = LeerEscenaDeTexto(texto, nombre, ctx);
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "scene.zil", registro))
        throw std::runtime_error("No se puede escribir scene.zil en la carpeta de trabajo");
}
