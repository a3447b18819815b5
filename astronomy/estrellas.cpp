/*
 * Reads fixed stars from semicolon-separated text lines and answers questions about the resulting
 * records: lookup names, two-byte point codes, place in a chart and whether to show them. Whatever
 * form a line's coordinates take, the parser reduces them to ecliptic longitude and latitude; a
 * declination given with a longitude goes through an iterative solver. Parser and solver both set
 * the shared OblicuidadVigente before converting and do not restore it. The code functions refer
 * to stars by their index in TablaEstrellas.
 */
#include "astronomy/estrellas.h"

#include <cmath>

#include "astronomy/esfera.h"
#include "astronomy/mansiones.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

std::string ArchivoEstrellas = "starsNEW.mod";

namespace {


std::string SinBlancos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r.push_back(c);
    return r;
}

}  // namespace

bool LeerCatalogoEstrellas(const std::string& linea, TEstrellaFija& e, std::string& color1,
                           std::string& color2) {
    color1.clear();
    color2.clear();
    if (linea.empty()) return false;
    // Set before any coordinate is converted; an empty line has already returned, so it leaves the
    // shared value as it was.
    OblicuidadVigente = OblicuidadEstrellas;

    TCamposTexto campos;
    int cuenta = 0;
    PartirTexto(linea, ";", 10, campos, cuenta);
    // Fields past the tenth are ignored; missing ones are empty.
    for (int k = cuenta; k < 10; ++k) campos[k].clear();

    // Field 1: "Ori 58" (constellation, designation) or a bare catalogue number.
    std::string id = campos[0];
    if (!id.empty() && id[0] == '*') id.erase(0, 1);
    id = CortarTexto(Recortar(id), 36);
    // The first blank splits the field: "Ori 58" gives constellation "Ori" and designation "58",
    // while a bare "1713" gives "HR" and "1713".
    const std::size_t blanco = id.find(' ');
    std::string designacion;
    if (blanco != std::string::npos) {
        e.Constelacion = CortarTexto(id.substr(0, blanco), 3);
        designacion = id.substr(blanco + 1);
    } else {
        e.Constelacion = "HR";
        designacion = id;
    }
    // Blanks go before the cut, so they do not use up any of the four places.
    e.Designacion = CortarTexto(SinBlancos(designacion), 4);
    e.DesignacionAlterna.clear();

    e.Nombre = CortarTexto(Recortar(campos[1]), 18);

    // Coordinates: the first character of field 4 tells the form.
    const std::string& c3 = campos[2];
    const std::string& c4 = campos[3];
    // An empty field gives '\0', which falls to the last branch and is read as a declination.
    const char forma = c4.empty() ? '\0' : c4[0];
    double lon = 0.0, lat = 0.0;
    if (forma == 'b') {
        lon = LeerLongitudSigno(c3);
        lat = LeerLatitudNS(c4.substr(1));
    } else if (forma == 'r') {
        // Right ascension comes in hours: 5.5 h becomes 82.5 degrees.
        const double alfa = LeerGradosConSigno(c3) * 15.0;
        const double delta = LeerGradosConSigno(c4.substr(1));
        EcuatorialesAEclipticas(lon, lat, alfa, delta);
    } else {
        lon = LeerLongitudSigno(c3);
        lat = LatitudDeDeclinacion(lon, LeerLatitudNS(c4));
    }
    e.Longitud = static_cast<float>(lon);
    e.Latitud = static_cast<float>(lat);

    // Field 5: "M2|Iab"; only the first six characters are examined.
    const std::string clase = CortarTexto(Recortar(campos[4]), 6);
    // The cut to six comes before the split, so "M2|Iab" just fits and gives "M2" and "Iab";
    // anything longer loses its tail.
    const std::size_t barra = clase.find('|');
    if (barra != std::string::npos) {
        e.Clase = clase.substr(0, barra);
        e.ClaseExtra = CortarTexto(clase.substr(barra + 1), 9);
    } else {
        e.Clase = clase;
        e.ClaseExtra.clear();
    }

    e.Magnitud = static_cast<float>(TextoAReal(campos[5], 5.0));
    e.Referencia = CortarTexto(Recortar(campos[6]), 4);
    // Both colours come from their own fields for every star (fields 8 and 9).
    color1 = Recortar(campos[7]);
    color2 = Recortar(campos[8]);
    e.Epoca = TextoAEntero(campos[9], 2000);
    return true;
}

double LatitudDeDeclinacion(double longitud, double declinacion) {
    OblicuidadVigente = OblicuidadEstrellas;
    // For longitude 0 and declination 10 the first pass finds delta 0 and moves the latitude to
    // 6.667. The correction is added before the test, so the final small one counts too. If 30
    // passes do not suffice, the last estimate is returned without any signal.
    double lat = 0.0;
    for (int paso = 0; paso < 30; ++paso) {
        double alfa, delta;
        EclipticasAEcuatoriales(alfa, delta, longitud, lat);
        const double d = declinacion - delta;
        lat += 0.6667 * d;
        if (std::fabs(d) < 0.001) break;
    }
    return lat;
}

std::string NombreEstrellaBayer(const TEstrellaFija& e) {
    return MayusculasSinAcentos(CortarTexto(e.Designacion + e.Constelacion, 7));
}

std::string NombreEstrellaAlternativo(const TEstrellaFija& e) {
    return e.DesignacionAlterna + MayusculasSinAcentos(e.Constelacion);
}

std::string CodigoDeEstrella(int indice) {
    std::string c = "*";
    // Index 300 is stored as bytes 44 and 1, and 44 + 256 gives it back. Either byte may be zero,
    // so the code must be handled by length, not as a zero-terminated string.
    c.push_back(static_cast<char>(indice & 0xFF));
    c.push_back(static_cast<char>((indice >> 8) & 0xFF));
    return c;
}

int IndiceDeCodigoEstrella(const std::string& codigo) {
    if (codigo.size() < 3 || codigo[0] != '*') return 0;
    // The casts keep bytes from 128 up positive where char is signed.
    return static_cast<unsigned char>(codigo[1]) + 256 * static_cast<unsigned char>(codigo[2]);
}

std::string NombreEstrellaDeCodigo(const std::string& codigo) {
    const int i = IndiceDeCodigoEstrella(codigo);
    // Index 0, the answer for a malformed code, is refused here; the size test keeps the access
    // inside the table even if NumeroEstrellas is larger.
    if (i < 1 || i > NumeroEstrellas || i >= static_cast<int>(TablaEstrellas.size())) return {};
    return TablaEstrellas[static_cast<std::size_t>(i)].Nombre;
}

void PosicionEstrella(const TEstrellaFija& e, double ayanamsaCarta, double& longitud, double& latitud) {
    longitud = NormalizarGrados(ayanamsaCarta + static_cast<double>(e.Longitud) -
                                static_cast<double>(e.AyanamsaEpoca));
    latitud = e.Latitud;
}

bool EstrellaVisible(const TEstrellaFija& e) {
    // This mode overrides the latitude and magnitude limits; only the search result matters and
    // its output arguments are dropped.
    if (SeleccionEstrellas.find("/zm") != std::string::npos) {
        int indice = 0;
        bool corchetes = false;
        double h, s, v;
        return BuscarEstrella(e, CatalogosMansiones[1], indice, corchetes, h, s, v);
    }
    if (std::fabs(e.Latitud) > LimiteLatitudEstrellas) return false;
    if (e.Magnitud > LimiteMagnitudEstrellas) return false;
    // A selection of one or two characters filters nothing. The empty constellation needs its own
    // test because find would report an empty text as present.
    if (SeleccionEstrellas.find('/') == std::string::npos && SeleccionEstrellas.size() > 2 &&
        (e.Constelacion.empty() || SeleccionEstrellas.find(e.Constelacion) == std::string::npos))
        return false;
    return true;
}
