/*
 * Turns menu choices into the short codes that the search dialog's cells hold. Each chooser asks
 * through ElegirOpcion, tests OpcionCancelada before using the answer, and writes to the caller's
 * string only once all its questions are answered. Ranges built on harmonics go through
 * ElegirArmonico, which gets number and orb from the installed hook and leaves the formatting to
 * TextoArmonico.
 */
#include "foundations/ayudasbusqueda.h"

#include <cstdio>

#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"

std::function<int(std::string&)> GanchoElegirArmonico;

bool AyudaPunto(int columna, int fila, std::string& celda, std::string& celdaClases) {
    const std::string asunto = std::string(columna == 0 ? "Desde" : "Hasta") + " el punto";
    char l;
    ElegirOpcion(',', asunto,
                 "G:0 Aries,e:Sol,l:Luna,h:Mercurio,v:Venus,m:Marte,j:Júpiter,s:Saturno,N:Nodo,u:Urano,"
                 "n:Neptuno,p:Plutón,a:Ascendente,c:M. C.,L:todos,D:Armónico Dominante,r:Vector Armónico,"
                 "z:Punta del VA,M:mín. distancia,"_cp,
                 l);
    if (OpcionCancelada) return false;  // a cancelled question leaves the cell as it was
    const std::string r = std::to_string(fila);
    // The letters are case-sensitive: 'l' is the Moon alone, 'L' the list of ten. Choices without
    // a case of their own put their letter in the cell. For row 3, 'D' gives "D1-12/3[lhvemjs]"
    // and is the one choice that also writes the classes cell.
    switch (l) {
        case 'L': celda = "l,h,v,e,m,j,s,u,n,p"; break;
        case 'D':
            celda = "D1-12/" + r + "[lhvemjs]";
            celdaClases = "12";
            break;
        case 'r': celda = "R" + r + "[lhvemjs]"; break;
        case 'z': celda = "@" + r + "[lhvemjs]"; break;
        case 'M': celda = "M1/" + r + "[lhvemjsunp]"; break;
        default: celda = std::string(1, l); break;
    }
    return true;
}

namespace {

const char* const CodigosSignos[12] = {"ar", "ta", "ge", "ca", "le", "vi", "li", "es", "sa", "cp", "ac", "pi"};
const char* const CodigosCasas[12] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "cc", "co", "cd"};
constexpr const char* RepartoSignos = ">ar,ta,ge,ca,le,vi,li,es,sa,cp,ac,pi";
constexpr const char* RepartoCasas = ">c1,c2,c3,c4,c5,c6,c7,c8,c9,cc,co,cd";

}  // namespace

bool AyudaRango(std::string& celda) {
    char l;
    ElegirOpcion(',', "Rango",
                 "z:Zodiacal,d:Domal,a:Aspectos,D:Armónico Dominante,r:Reparto por Signos,h:Reparto por Casas,"_cp, l);
    if (OpcionCancelada) return false;
    // The answer is gathered apart from `celda`, so cancelling the second question leaves the cell
    // as it was.
    std::string nuevo;
    switch (l) {
        case 'z': {
            char l2;
            const int k = ElegirOpcion(',', "el Signo",
                                       "Aries,Tauro,Geminis,Cancer,Leo,Virgo,Libra,Escorpio,Sagitario,"
                                       "Capricornio,Acuario,Piscis,r:Reparto por Signos,",
                                       l2);
            if (OpcionCancelada) return false;
            // ElegirOpcion counts from 1: 3 picks CodigosSignos[2], "ge", while 13 is the extra
            // entry after the twelve signs and gives the whole list. The houses work the same way.
            nuevo = k <= 12 ? CodigosSignos[k - 1] : RepartoSignos;
            break;
        }
        case 'd': {
            std::string casas;
            for (int k = 1; k <= 12; ++k) casas += "Casa " + std::to_string(k) + ",";
            char l2;
            const int k = ElegirOpcion(',', "la Casa", casas + "h:Reparto por Casas,", l2);
            if (OpcionCancelada) return false;
            nuevo = k <= 12 ? CodigosCasas[k - 1] : RepartoCasas;
            break;
        }
        case 'r': nuevo = RepartoSignos; break;
        case 'h': nuevo = RepartoCasas; break;
        case 'D':
            nuevo = ElegirArmonico(0);
            // An empty text means that no harmonic was picked; without this test the cell would
            // become "+0.1".
            if (nuevo.empty()) return false;
            nuevo += "+0.1";
            break;
        case 'a':
            nuevo = ElegirArmonico(1);
            if (nuevo.empty()) return false;
            break;
        default: return false;
    }
    celda = nuevo;
    return true;
}

bool AyudaTexto(std::string& texto) {
    char l;
    ElegirOpcion(',', "Cómo buscar"_cp, "r:buscar en un rango temporal,t:buscar por contenido textual,", l);
    if (OpcionCancelada || l != 'r') return false;  // cancelling keeps what the user typed
    texto = "<BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900";
    return true;
}

// Mode 1 with harmonic 3 and orb "2" gives "0/3+2,1/3+2,2/3+2". The orb "auto", in any letter
// case, becomes 27.6923 divided by the harmonic with one decimal, so harmonic 3 gets 9.2.
std::string TextoArmonico(int modo, int armonico, const std::string& orbe) {
    if (modo == 0) return std::to_string(armonico);
    if (armonico <= 0) return {};
    std::string o = CortarTexto(Recortar(orbe), 12);
    if (MayusculasSinAcentos(o) == "AUTO") {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%12.1f", 27.6923 / armonico);
        // The format pads the number to 12 characters; the blanks must go before it is joined to
        // the ranges.
        o = Recortar(buf);
    }
    std::string r;
    for (int k = 0; k < armonico; ++k) {
        if (k > 0) r += ",";
        r += std::to_string(k) + "/" + std::to_string(armonico) + "+" + o;
    }
    return r;
}

std::string ElegirArmonico(int modo) {
    if (!GanchoElegirArmonico) return {};
    std::string orbe;
    const int n = GanchoElegirArmonico(orbe);
    // Mode 0 of TextoArmonico would turn 0 into the text "0", which callers would take for a
    // choice, so it is stopped here.
    if (n <= 0) return {};
    return TextoArmonico(modo, n, orbe);
}
