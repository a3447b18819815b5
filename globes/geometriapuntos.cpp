/*
 * Works on numbered lists of points on the sphere, with slots counted from 1: joins pairs at a
 * chosen angular distance on a flat map, turns lists to another pole, spreads rings and grids of
 * points, and sums weighted spherical terms over them. AnalizarLatitudes chains these steps: a
 * grid is laid out, weighted by one term, kept as a master copy, turned once per centre latitude
 * and summed into one matrix row per turn. The exporters build their text in memory and write it
 * to the working folder at the end. Several functions read or change global state, namely the
 * harmonic options and the map pole axes.
 */
#include "globes/geometriapuntos.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/marcomapa.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// The negated comparison also catches NaN, for which every comparison is false. The bound of 9e15
// lies just below 2^53, so a value that passes converts to an integer without overflow.
long long Redondear(double x) {
    if (!(std::fabs(x) < 9e15)) throw std::out_of_range("Valor fuera de rango: " + std::to_string(x));
    return static_cast<long long>(std::nearbyint(x));
}

// A failed write becomes an exception, so callers need no check and a normal return means that the
// write was reported as done.
void EscribirTrabajo(const std::string& nombre, std::string_view contenido) {
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), nombre), contenido))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// An output name from a base name: its bare stem in the working folder.
std::string NombreSalida(const std::string& base, const char* extension) {
    return NombreBasePuntos(base) + extension;
}

// Cuts or pads with spaces to exactly `ancho` characters, which keeps the columns of the ".ilu"
// table aligned.
std::string Ajustar(const std::string& texto, std::size_t ancho) {
    std::string t = texto.substr(0, std::min(texto.size(), ancho));
    t.resize(ancho, ' ');
    return t;
}

// Hides the progress window however the scan ends.
struct ProgresoVisible {
    // Because the destructor hides the window, an exception thrown inside the scan does not leave
    // it on screen.
    explicit ProgresoVisible(const std::string& titulo) { MostrarProgreso(titulo); }
    ~ProgresoVisible() { OcultarProgreso(); }
};

// Draws the great-circle arc from a to b, both unit vectors, on a map where longitude runs across
// and latitude down.
void Enlazar(Lienzo& l, const TVector3& a, const TVector3& b, int x0, int y0, int ancho, int alto) {
    TVector3 eje;
    ProductoVectorial(a, b, eje);
    // The squared length is sin² of the angle between a and b. Below 0.001, that is within about
    // 1.8° of coincident or opposite, the pair gets no line: the plane of the arc is poorly
    // defined, and at zero length there is no axis to normalise.
    if (ProductoEscalar(eje, eje) < 0.001) return;
    NormalizarVector(eje);
    TVector3 w;
    // w is perpendicular to a in the plane of the arc, on the side of b, so a·cos(ang) +
    // w·sin(ang) runs from a at 0 to b at `arco`.
    ProductoVectorial(eje, a, w);
    const double arco = RadianesAGrados(ArcoTangenteCompleta(ProductoEscalar(b, w), ProductoEscalar(b, a)));
    // About one step per degree: an arc of 60.3° is drawn in 60 steps of 1.005°.
    const long long pasos = std::max<long long>(1, Redondear(arco));
    bool hayAnterior = false, anteriorFuera = true;
    int xa = 0, ya = 0;
    for (long long k = 0; k <= pasos; ++k) {
        const double ang = GradosARadianes(arco * double(k) / double(pasos));
        TVector3 p;
        CombinarVectores(a, w, p, std::cos(ang), std::sin(ang));
        double lat = 0, lon = 0, rh = 0;
        CartesianasAEsfericas(lat, lon, rh, p.x, p.y, p.z);
        const int x = static_cast<int>(Redondear(lon * ancho / 360.0)) + x0;
        const int y = static_cast<int>(Redondear((90.0 - lat) * alto / 180.0)) + y0;
        // Longitude has no meaning at a pole, so segments touching a point within 0.01° of one are
        // left out.
        const bool fuera = std::fabs(lat) > 89.99;
        // A sideways jump of half the map's height or more means the arc crossed the left or right
        // edge. Joining those two points would draw a line right across the map.
        if (hayAnterior && !fuera && !anteriorFuera && std::abs(x - xa) < alto / 2.0) {
            l.MoveTo(xa, ya);
            l.LineTo(x, y);
        }
        hayAnterior = true;
        anteriorFuera = fuera;
        xa = x;
        ya = y;
    }
}

}  // namespace

void DibujarPuntosEsfera(TDispositivo& dispositivo, int cuenta, TListaPuntos& lista, int x0, int y0, int ancho,
                         int alto, double objetivo, double orbe) {
    // Refreshes the vectors even when there is no canvas, so the list leaves here with them
    // computed either way.
    CalcularVectoresPuntos(cuenta, lista);
    if (!dispositivo.Lienzo) return;
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    for (int i = 1; i <= cuenta; ++i) {
        const TVector3& a = lista[i].Vector;
        // Starting at i pairs each point with itself too. That pair has angle 0 and, if it meets
        // the target, Enlazar drops it for its null cross product.
        for (int j = i; j <= cuenta; ++j) {
            const TVector3& b = lista[j].Vector;
            // Rounding can push the product of two unit vectors slightly past 1, which would put a
            // negative number under the square root below.
            const double c = std::clamp(ProductoEscalar(a, b), -1.0, 1.0);
            const double angulo = RadianesAGrados(ArcoTangenteCompleta(std::sqrt(1.0 - c * c), c));
            if (std::fabs(angulo - objetivo) > orbe) continue;
            l.Pen.Color = ColorDeDispositivo(ColorHsb(120.0, 1.0, 1.0));
            l.Pen.Ancho = 1;
            l.Pen.Estilo = EstiloPluma::Solida;
            Enlazar(l, a, b, x0, y0, ancho, alto);
        }
    }
}

// Builds axes with z along `polo`, x level with the equator and y towards north; `polo` must be a
// unit vector. For (1,0,0), x is (0,1,0) and y is (0,0,1). Near a pole, where |polo.z| exceeds
// `limite`, north gives no direction: the result is false and the axes stay the plain ones set
// first.
bool MarcoLocal(const TVector3& polo, TVector3& x, TVector3& y, TVector3& z, double limite) {
    AsignarVector(x, 1, 0, 0);
    AsignarVector(y, 0, 1, 0);
    AsignarVector(z, 0, 0, 1);
    if (std::fabs(polo.z) > limite) return false;
    TVector3 norte, eje = polo;
    AsignarVector(norte, 0, 0, 1);
    TVector3 ex;
    ProductoVectorial(norte, eje, ex);
    NormalizarVector(ex);
    if (!NormaNoNula) return false;
    z = eje;
    x = ex;
    ProductoVectorial(z, x, y);
    return true;
}

// The dot products with the three axes are the components of the point in the local frame, so a
// point lying on z comes out at local latitude 90.
void CoordenadasLocales(const TVector3& x, const TVector3& y, const TVector3& z, double longitud, double latitud,
                        double radio, double& latSal, double& lonSal, double& radioSal) {
    TVector3 v;
    EsfericasACartesianas(v, longitud, latitud, radio);
    double rh = 0;
    CartesianasAEsfericasConRadio(latSal, lonSal, rh, ProductoEscalar(v, x), ProductoEscalar(v, y),
                                  ProductoEscalar(v, z), radioSal);
}

// Re-expresses the points with the given centre as pole. Only longitude and latitude are
// rewritten: `Vector` is not recomputed here, so code that needs it must refresh it, as
// DibujarPuntosEsfera does.
void GirarPuntos(bool girar, int cuenta, const TListaPuntos& origen, TListaPuntos& destino, double latCentro,
                 double lonCentro, double extra) {
    CopiarPuntos(destino, origen, cuenta);
    TVector3 polo, x, y, z;
    EsfericasACartesianas(polo, lonCentro, latCentro, 1.0);
    // The limit corresponds to a centre within about 0.006° of a pole. There the copy is left
    // unturned, and `girar` and `extra` have no effect.
    if (!MarcoLocal(polo, x, y, z, std::sqrt(1.0 - 0.0001 * 0.0001))) return;
    for (int i = 1; i <= cuenta; ++i) {
        TPuntoEsfera& p = destino[i];
        double lat = 0, lon = 0, r = 0;
        CoordenadasLocales(x, y, z, p.Longitud, p.Latitud, 1.0, lat, lon, r);
        if (girar) lon = NormalizarGrados(lon + 180.0 + extra);
        p.Longitud = static_cast<float>(lon);
        p.Latitud = static_cast<float>(lat);
    }
}

// Surrounds each source point with five rings, at 1° to 5°, of 18 points 20° apart, so 90 points
// per source. `destino` must not be the same list as `origen`, whose later points would be
// overwritten before being read. The global map pole is left at the last source point.
void CircularPuntos(int cuentaOrigen, TListaPuntos& destino, const TListaPuntos& origen, int& cuenta) {
    cuenta = 0;
    for (int i = 1; i <= cuentaOrigen; ++i) {
        FijarPoloMapa(origen[i].Latitud, origen[i].Longitud);
        const TEjesPoloMapa& e = EjesPoloMapa;
        for (int r = 1; r <= 5; ++r) {
            const double cr = std::cos(GradosARadianes(r)), sr = std::sin(GradosARadianes(r));
            for (int k = 0; k <= 17; ++k) {
                const double a = GradosARadianes(20.0 * k);
                TVector3 p;
                CombinarTresVectores(p, e.EjeMapaZ, e.EjeMapaX, cr, sr * std::cos(a), sr * std::sin(a), e.EjeMapaY);
                double lat = 0, lon = 0, rh = 0;
                CartesianasAEsfericas(lat, lon, rh, p.x, p.y, p.z);
                // The count stops at the list's capacity; from then on each new point replaces the
                // last slot.
                if (cuenta < MaxPuntosEsfera) ++cuenta;
                destino[cuenta].Longitud = static_cast<float>(lon);
                destino[cuenta].Latitud = static_cast<float>(lat);
            }
        }
    }
}

// Adds the cosine and sine parts of term (n, m), each times the point's weight, then gives them as
// amplitude and phase in degrees: sums of 3 and 4 yield 5 and 53.13°. Nothing is divided by the
// count, so the scale depends on the weights.
TSumaTermino SumarTerminoLista(int n, int m, int cuenta, const TListaPuntos& lista) {
    TSumaTermino s;
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, p.Latitud, p.Longitud);
        s.Coseno += p.Peso * static_cast<double>(t.Coseno);
        s.Seno += p.Peso * static_cast<double>(t.Seno);
    }
    s.Amplitud = std::hypot(s.Coseno, s.Seno);
    s.Fase = RadianesAGrados(ArcoTangenteCompleta(s.Seno, s.Coseno));
    return s;
}

// Multiplies the weights in place, so a second call applies the term again on top of the first.
void PonderarPorTermino(int n, int m, int cuenta, TListaPuntos& lista) {
    for (int i = 1; i <= cuenta; ++i) {
        TPuntoEsfera& p = lista[i];
        const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, p.Latitud, p.Longitud);
        p.Peso = static_cast<float>(p.Peso * static_cast<double>(t.Coseno));
    }
}

// Lays 2b rings at half-step latitudes, which never touch the poles. With b = 11 the step is 8.18°
// and the rings run from -85.91° to 85.91°. `igual` puts 44 points on each, 968 in all, and the
// list must have room for them.
int RepartirLatitudes(bool igual, int b, TListaPuntos& lista) {
    const double paso = 90.0 / b;
    int cuenta = 0;
    for (int k = -b; k <= b - 1; ++k) {
        const double lat = (k + 0.5) * paso;
        const double c = std::cos(GradosARadianes(lat));
        // Adding 0.5 before rounding in effect rounds up, so no ring is empty: at 85.91°, 44·cos
        // is 3.14 and the ring gets 4 points; at 4.09° it gets 44.
        const int n = igual ? 4 * b : static_cast<int>(Redondear(4.0 * b * c + 0.5));
        for (int j = 0; j < n; ++j) {
            TPuntoEsfera& p = lista[cuenta + 1];
            ++cuenta;
            p.Longitud = static_cast<float>((j + 0.5) * 360.0 / n);
            p.Latitud = static_cast<float>(lat);
            // The weights of a ring add up to b·cos(lat) whatever its number of points, in
            // proportion to the area of its band.
            p.Peso = static_cast<float>(double(b) / n * c);
            EsfericasACartesianas(p.Vector, p.Longitud, p.Latitud, 1.0);
            p.Etiqueta = std::to_string(cuenta);
        }
    }
    return cuenta;
}

// Appends one matrix row of [amplitude, phase] pairs for orders 0 to w. Rows must come in order
// from 0 to filas - 1, since the first writes the header and the last closes the brackets.
void EscribirScriptAlgebra(std::string& salida, int fila, int filas, int w, int cuenta, const TListaPuntos& lista) {
    if (fila == 0) {
        salida += "with(linalg):\r\n";
        salida += "n:=" + std::to_string(filas) + ": m:=" + std::to_string(w + 1) + ": A:=[\r\n";
    }
    salida += fila == 0 ? " [" : ",[";
    for (int m = 0; m <= w; ++m) {
        const TSumaTermino s = SumarTerminoLista(w, m, cuenta, lista);
        if (m > 0) salida += ",";
        salida += "[" + CampoReal(s.Amplitud, 5, 1) + "," + CampoReal(s.Fase, 3, 0) + "]";
    }
    salida += "]\r\n";
    if (fila == filas - 1) salida += "]:\r\n";
}

namespace {

// A value whose size is bounded either way: past the maximum or below its opposite.
std::string LimiteSimetrico(const std::string& opcion, double valor, double maximo) {
    return valor < 0 ? MensajeMinimo("barkin", opcion, valor, -maximo) : MensajeLimite("barkin", opcion, valor, maximo);
}

}  // namespace

std::string AnalizarLatitudes(bool igual, TListaPuntos& trabajo, TListaPuntos& copia) {
    const long long h = Redondear(std::fabs(ArmonicoActual));
    const long long w = Redondear(std::fabs(Subarmonico));
    long long s = Redondear(std::fabs(EdadDirecciones));
    if (s == 0) s = 1;
    if (h > 99999) throw ErrorLimite(LimiteSimetrico("armonico=", ArmonicoActual, 99999));
    if (w > 99999) throw ErrorLimite(LimiteSimetrico("ondaarm=", Subarmonico, 99999));
    // Whole steps from the equator to a pole: s = 7 gives d = 12 and 25 rows from -84° to 84°; a
    // step above 90 leaves only the row at 0°.
    const int d = static_cast<int>(90 / s);
    const int cuenta = RepartirLatitudes(igual, 11, trabajo);
    PonderarPorTermino(static_cast<int>(w), static_cast<int>(h), cuenta, trabajo);
    // Every turn starts from this weighted copy while `trabajo` is overwritten, so rounding does
    // not build up from row to row.
    CopiarPuntos(copia, trabajo, cuenta);
    const std::string nombre = "bark" + EnteroConCeros(w, 2) + EnteroConCeros(h, 2) + ".mpl";
    std::string texto;
    {
        ProgresoVisible progreso("Analizando Latitudes");
        for (int i = -d; i <= d; ++i) {
            AvanzarProgreso(static_cast<int>(Redondear((d + i) * 100.0 / (2 * d + 1))));
            GirarPuntos(false, cuenta, copia, trabajo, double(s) * i, 0.0, 0.0);
            EscribirScriptAlgebra(texto, i + d, 2 * d + 1, static_cast<int>(w), cuenta, trabajo);
        }
    }
    EscribirTrabajo(nombre, texto);
    return nombre;
}

void EscribirCoeficientesPuntos(const std::string& titulo, const std::string& texto1, const std::string& texto2,
                                const TListaPuntos& lista, int cuenta, int profundidadDefecto) {
    std::string dot = titulo + "  n=" + std::to_string(cuenta) + "\r\n" + texto1 + "\r\n" + texto2 + "\r\n";
    for (int i = 1; i <= cuenta; ++i)
        dot += CampoReal(lista[i].Longitud, 12, 6) + CampoReal(lista[i].Latitud, 12, 6) + " " + lista[i].Etiqueta +
               "\r\n";
    EscribirTrabajo("barkin.dot", dot);

    long long n = LeerParametroEntero("profundidad=", profundidadDefecto);
    // The depth is raised to the rounded size of the current harmonic when it is smaller, which
    // also keeps it from being negative. A depth of n gives (n+1)(n+2)/2 lines, 91 for 12.
    if (n < std::fabs(ArmonicoActual)) n = Redondear(std::fabs(ArmonicoActual));
    std::string ory;
    for (int g = 0; g <= n; ++g)
        for (int m = 0; m <= g; ++m) {
            const TSumaTermino s = SumarTerminoLista(g, m, cuenta, lista);
            ory += CampoEntero(g, 3) + CampoEntero(m, 3) + CampoReal(s.Amplitud, 9, 3) + CampoReal(s.Fase, 7, 2) +
                   CampoReal(s.Coseno, 13, 6) + CampoReal(s.Seno, 13, 6) + CampoReal(s.Fase, 9, 2) + "\r\n";
        }
    EscribirTrabajo("barkin.ory", ory);
}

bool EscribirListaMv4(const std::string& base, int cuenta, const TListaPuntos& lista) {
    // Longer lists are refused with false and no file is written.
    if (cuenta > 1000) return false;
    std::string t = "[\r\n";
    for (int i = 1; i <= cuenta; ++i)
        t += ",[" + CampoReal(lista[i].Longitud, 9, 3) + "," + CampoReal(lista[i].Latitud, 9, 3) + ",1]\r\n";
    t += "]:\r\n";
    EscribirTrabajo(NombreSalida(base, ".mv4"), t);
    return true;
}

// Latitude comes before longitude here, the reverse of the ".mv4" list.
void EscribirListaTxg(const std::string& base, int cuenta, const TListaPuntos& lista) {
    std::string t;
    for (int i = 1; i <= cuenta; ++i)
        t += CampoEntero(i, 4) + ";" + CampoReal(lista[i].Latitud, 9, 3) + ";" + CampoReal(lista[i].Longitud, 9, 3) +
             ";\r\n";
    EscribirTrabajo(NombreSalida(base, ".txg"), t);
}

namespace {

// Keeps what lies between the first dot and the next hyphen: "12.abc-3" becomes "abc". The dot
// goes first, so a hyphen before it does not count.
std::string AcortarEtiqueta(const std::string& e) {
    std::string t = e;
    const std::size_t punto = t.find('.');
    if (punto != std::string::npos) t.erase(0, punto + 1);
    const std::size_t guion = t.find('-');
    if (guion != std::string::npos) t.resize(guion);
    return t;
}

std::string Cabecera(int r, const TListaPuntos& lista) {
    // The 31 spaces match the start of a table row below: a label of 12, a space and two numbers
    // of 9. Each column is then 11 wide in both.
    const std::string margen = std::string(31, ' ') + ";   ";
    std::string t = "\r\n" + margen;
    for (int i = 1; i <= r; ++i) t += Ajustar(lista[i].Etiqueta, 9) + " ;";
    t += "\r\n" + margen;
    for (int i = 1; i <= r; ++i) t += CampoReal(lista[i].Longitud, 9, 2) + " ;";
    t += "\r\n" + margen;
    for (int i = 1; i <= r; ++i) t += CampoReal(lista[i].Latitud, 9, 2) + " ;";
    return t + "\r\n";
}

std::string Componentes(const char* nombre, const TVector3& v) {
    return std::string(nombre) + CampoReal(v.x, 9, 4) + CampoReal(v.y, 9, 4) + CampoReal(v.z, 9, 4) + "\r\n";
}

}  // namespace

// Writes both point lists as headers, the axes for the given centre, and a square table of
// latitude differences within `segunda`. Labels are shortened in the caller's own lists, and the
// global map pole stays at this centre.
void ExportarPuntosIlu(const std::string& base, int cuenta, int maxFilas, double tolerancia, double latCentro,
                       double lonCentro, TListaPuntos& primera, TListaPuntos& segunda) {
    const int r = std::max(0, std::min(cuenta, maxFilas));
    for (int i = 1; i <= r; ++i) {
        primera[i].Etiqueta = AcortarEtiqueta(primera[i].Etiqueta);
        segunda[i].Etiqueta = AcortarEtiqueta(segunda[i].Etiqueta);
    }
    std::string t = Cabecera(r, primera);
    FijarPoloMapa(latCentro, lonCentro);
    t += "\r\nLat " + FormatearReal("9.2", latCentro) + "  Long " + FormatearReal("9.2", lonCentro) + "\r\n";
    t += Componentes(" X ", EjesPoloMapa.EjeMapaX) + Componentes(" Y ", EjesPoloMapa.EjeMapaY) +
         Componentes(" Z ", EjesPoloMapa.EjeMapaZ);
    t += Cabecera(r, segunda);
    for (int i = 1; i <= r; ++i) {
        t += Ajustar(segunda[i].Etiqueta, 12) + " " + CampoReal(segunda[i].Longitud, 9, 2) +
             CampoReal(segunda[i].Latitud, 9, 2) + ";   ";
        for (int j = 1; j <= r; ++j) {
            const double dif = std::fabs(double(segunda[i].Latitud) - segunda[j].Latitud);
            // The star marks pairs within tolerance above the diagonal only, so each pair is
            // flagged once: latitudes 10.0 and 10.4 with tolerance 0.5 give "0.40*" in row 1,
            // column 2, and no star in row 2, column 1.
            t += CampoReal(dif, 9, 2) + (dif <= tolerancia && j > i ? "*" : " ") + ";";
        }
        t += "\r\n";
    }
    EscribirTrabajo(NombreSalida(base, ".ilu"), t);
}
