#include "sky/tablavaris.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

namespace {

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

std::string Ajustar(std::string t, int ancho) {
    t.resize(static_cast<std::size_t>(std::max(0, ancho)), ' ');
    return t;
}

std::string Cortar(std::string t, std::size_t n) {
    if (t.size() > n) t.resize(n);
    return t;
}

// The star of a star code, or null for any other code.
const TEstrellaFija* EstrellaDeCodigo(const std::string& codigo) {
    if (codigo.empty() || codigo[0] != '*') return nullptr;
    const int k = IndiceDeCodigoEstrella(codigo);
    if (k < 1 || k > NumeroEstrellas || k >= static_cast<int>(TablaEstrellas.size()))
        throw std::out_of_range("Tabla de variables: la estrella " + std::to_string(k) +
                                " no está en la tabla de estrellas."_cp);
    return &TablaEstrellas[static_cast<std::size_t>(k)];
}

class GuardarOblicuidad {
public:
    GuardarOblicuidad() : guardada_(OblicuidadVigente) {}
    ~GuardarOblicuidad() { OblicuidadVigente = guardada_; }
    GuardarOblicuidad(const GuardarOblicuidad&) = delete;
    GuardarOblicuidad& operator=(const GuardarOblicuidad&) = delete;

private:
    double guardada_;
};

// What the headings stand for, in lines of the table's letter size: beside
// the table where the box leaves room for them, else under its rows
// (`debajo`, above the part indicator's `pie` pixels), else not at all.
void EscribirClaveVaris(Lienzo& l, bool casas, int izquierda, int arriba, int ancho, int alto, int anchoTabla,
                        int debajo, int pie) {
    const std::vector<std::string> clave =
        casas ? std::vector<std::string>{
                    "z: longitud, d: declinación, b: latitud, a: ascensión recta"_cp,
                    "MD y HD: distancias al meridiano y al horizonte"_cp,
                    "SAN y SAD: semiarcos nocturno y diurno"_cp,
                    "DOM: lugar en las casas, 30 por casa desde la 1"_cp,
                    "todo en grados; R: semiarco del lado del punto entre 90"_cp,
                }
              : std::vector<std::string>{
                    "Mn: mansión lunar de la estrella; Con y Bay: su constelación y su letra (en un cuerpo, las tres "
                    "columnas repiten su código)"_cp,
                    "z: longitud; MC, Asc y Dsc: grado de la eclíptica que culmina, sale y se pone con el punto "
                    "(grados, signo y minutos)"_cp,
                    "b: latitud y d: declinación (grados, N o S, minutos)"_cp,
                };
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Transparente;
    const int hk = std::max(1, l.TextHeight("M"));
    auto renglones = [&](int anchoLinea) {
        std::vector<std::string> r;
        for (const std::string& item : clave)
            for (std::string& t : RenglonesComoEnPaginaDeMil(l, item, anchoLinea)) r.push_back(std::move(t));
        return r;
    };
    auto cabe = [&](const std::vector<std::string>& r, int anchoLinea, int y, int fondo) {
        if (static_cast<int>(r.size()) * hk > fondo - y) return false;
        for (const std::string& t : r)
            if (l.TextWidth(t) > anchoLinea) return false;
        return true;
    };
    const int xLado = izquierda + anchoTabla + 2 * hk, anchoLado = izquierda + ancho - xLado;
    int x = xLado, y = arriba + hk;
    std::vector<std::string> r = renglones(anchoLado);
    if (anchoLado < 20 * l.TextWidth("n") || !cabe(r, anchoLado, y, arriba + alto)) {
        x = izquierda;
        y = debajo;
        r = renglones(ancho);
        if (!cabe(r, ancho, y, arriba + alto - pie)) return;
    }
    for (const std::string& t : r) {
        l.TextOut(x, y, t);
        y += hk;
    }
}

}  // namespace

std::string TextoNombrePunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo)) {
        std::string n = Recortar(e->Nombre);
        if (n.empty()) n = Recortar(e->Constelacion) + " " + Recortar(e->Designacion);
        return Ajustar(n, ancho);
    }
    return Ajustar(codigo.size() <= 1 ? NombreDeCuerpo(codigo) : codigo, ancho);
}

std::string TextoConstelacionPunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo))
        return Ajustar(Recortar(e->Constelacion) + " " + Recortar(e->Designacion), ancho);
    return Ajustar(codigo, ancho);
}

std::string TextoBayerPunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo)) return Ajustar(Recortar(e->Designacion), ancho);
    return Ajustar(codigo, ancho);
}

std::string TextoClasePunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo))
        return Ajustar(Recortar(e->Clase) + "|" + Recortar(e->ClaseExtra), ancho);
    return Ajustar(codigo, ancho);
}

std::string TextoMagnitudPunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo)) return Ajustar(Formato("%6.2f", e->Magnitud), ancho);
    return Ajustar(codigo, ancho);
}

std::string TextoClaveMagnitud(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo))
        return Ajustar(Formato("%7.2f", e->Magnitud + 100.0), ancho);
    return Ajustar(codigo, ancho);
}

std::string TextoMansionPunto(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDeCodigo(codigo)) {
        int indice = 0;
        bool corchetes = false;
        double tono = 0, sat = 0, brillo = 0;
        std::string t;
        if (BuscarEstrella(*e, CatalogosMansiones[1], indice, corchetes, tono, sat, brillo))
            t = Formato("%2.0f", indice);
        return Ajustar(t, ancho);
    }
    return Ajustar(codigo, ancho);
}

TVariablesVaris VariablesVaris(double lambda, double beta, double theta, double epsilon, double phi) {
    TVariablesVaris v;
    EclipticasAEcuatoriales(v.Alfa, v.Delta, lambda, beta);
    v.Sad = SemiarcoDiurno(v.Delta, phi);
    v.San = 180.0 - v.Sad;
    v.Casa = PosicionEnCasas(theta, v.Sad, phi, v.Alfa, v.Delta);
    v.Razon = v.Casa >= 7 ? v.Sad / 90.0 : v.San / 90.0;
    v.Md = Normalizar360(theta - v.Alfa);
    if (v.Md > 180) v.Md = 360 - v.Md;
    v.Hd = Normalizar360(theta + v.Sad - v.Alfa);
    if (v.Hd > 180) v.Hd = 360 - v.Hd;
    v.Dom = (v.Casa - 1) * 30.0;
    // The ecliptic degree of the point's right ascension culminates with it;
    // the degrees rising and setting are those on the horizon when the
    // meridian stands a semi-arc before or after it.
    double b = 0;
    EcuatorialesAEclipticas(v.Mc, b, v.Alfa, ArcoTanSenoTan(v.Alfa, epsilon));
    // The table lists the degrees to three decimals: iterated well below that.
    constexpr double precision = 1e-10;
    v.Asc = CalcularAscendente(Normalizar360(v.Alfa - v.Sad), phi, precision);
    v.Dsc = Normalizar360(CalcularAscendente(Normalizar360(v.Alfa + v.Sad), phi, precision) + 180.0);
    return v;
}

TFilaVaris FilaVaris(const TPuntoVaris& p, double ciclo, double theta, double epsilon, double phi) {
    const bool casas = ciclo < 0;
    const int k = static_cast<int>(Round(std::fabs(ciclo)) % 12);
    const int w = casas ? 9 : 15;
    const double lambda = p.Longitud, beta = p.Latitud;
    const TVariablesVaris v = VariablesVaris(lambda, beta, theta, epsilon, phi);
    const double alfa = v.Alfa, delta = v.Delta, sad = v.Sad;
    auto f9 = [](double x) { return Formato("%9.3f", x); };
    const std::string nombreClave = TextoNombrePunto(p.Codigo, w + 12);
    TFilaVaris fila;
    std::string clave;
    if (casas) {
        const double san = v.San, razon = v.Razon, md = v.Md, hd = v.Hd, dom = v.Dom;
        std::string l = TextoNombrePunto(p.Codigo, 9) + " ";
        for (double v : {lambda, delta, beta, alfa, md, hd, san, sad, dom}) l += Formato("%7.2f", v) + " ";
        l += Formato("%7.3f", razon);
        fila.Linea = l;
        fila.Datos = l;
        switch (k) {
        case 0: clave = f9(lambda); break;
        case 1: clave = f9(delta + 90); break;
        case 2: clave = f9(beta + 90); break;
        case 3: clave = f9(alfa); break;
        case 4: clave = f9(dom); break;
        default: clave = nombreClave; break;
        }
    } else {
        const double mc = v.Mc, asc = v.Asc, dsc = v.Dsc;
        auto lon = [](double x) {
            std::string t;
            LongitudATexto(t, x);
            return t;
        };
        auto lat = [](double x) {
            std::string t;
            LatitudATexto(t, x);
            return t.size() > 1 ? t.substr(1, 10) : std::string();
        };
        fila.Linea = TextoMansionPunto(p.Codigo, 3) + TextoConstelacionPunto(p.Codigo, 4) +
                     TextoBayerPunto(p.Codigo, 5) + TextoNombrePunto(p.Codigo, 13) + " " + lon(lambda) + lat(beta) +
                     lat(delta) + lon(mc) + lon(asc) + lon(dsc);
        std::string datos = TextoMansionPunto(p.Codigo, 3) + TextoConstelacionPunto(p.Codigo, 4) +
                            TextoBayerPunto(p.Codigo, 4) + ";" + TextoNombrePunto(p.Codigo, 20) + ";" +
                            TextoClasePunto(p.Codigo, 8) + ";";
        for (double v : {beta, lambda, delta, alfa, mc, asc, dsc}) datos += Formato("%8.3f;", v);
        fila.Datos = datos + TextoMagnitudPunto(p.Codigo, 6) + ";";
        if (EstrellaDeCodigo(p.Codigo))
            fila.Extra = " " + TextoClasePunto(p.Codigo, 8) + TextoMagnitudPunto(p.Codigo, 6);
        switch (k) {
        case 0: clave = f9(lambda); break;
        case 1: clave = f9(beta + 90); break;
        case 2: clave = f9(delta + 90); break;
        case 3: clave = f9(mc); break;
        case 4: clave = f9(asc); break;
        case 5: clave = f9(dsc); break;
        case 6: clave = TextoMansionPunto(p.Codigo, 3) + f9(lambda); break;
        case 7: clave = TextoMansionPunto(p.Codigo, 3) + TextoClaveMagnitud(p.Codigo, 7); break;
        case 8: clave = f9(alfa); break;
        default: clave = nombreClave; break;
        }
    }
    fila.Linea = Cortar(fila.Linea, 120);
    fila.Datos = Cortar(fila.Datos, 120);
    fila.Extra = Cortar(fila.Extra, 24);
    fila.Clave = Cortar(clave, 24);
    return fila;
}

std::vector<int> OrdenarFilasVaris(const std::vector<TFilaVaris>& filas) {
    const int n = static_cast<int>(filas.size());
    std::vector<int> orden(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) orden[static_cast<std::size_t>(i)] = i + 1;
    auto clave = [&](int pos) -> const std::string& {
        return filas[static_cast<std::size_t>(orden[static_cast<std::size_t>(pos)] - 1)].Clave;
    };
    for (int i = 0; i + 1 < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j)
            if (clave(j) < clave(menor)) menor = j;  // std::string compares bytes as unsigned
        std::swap(orden[static_cast<std::size_t>(i)], orden[static_cast<std::size_t>(menor)]);
    }
    return orden;
}

void DibujarTablaVaris(TDispositivo& d, int izquierda, int arriba, int ancho, int alto, double theta,
                       double epsilon, double phi, std::span<const TPuntoVaris> puntos, double ciclo,
                       double subarmonico) {
    GuardarOblicuidad obl;
    OblicuidadVigente = epsilon;
    const bool casas = ciclo < 0;
    const int n = static_cast<int>(puntos.size());

    // Rows in point order; a point past the store's capacity takes the last row.
    std::vector<TFilaVaris> filas;
    filas.reserve(static_cast<std::size_t>(std::min(n, MaxFilasVaris)));
    for (const TPuntoVaris& p : puntos) {
        TFilaVaris f = FilaVaris(p, ciclo, theta, epsilon, phi);
        if (static_cast<int>(filas.size()) < MaxFilasVaris)
            filas.push_back(std::move(f));
        else
            filas.back() = std::move(f);
    }
    const std::vector<int> orden = OrdenarFilasVaris(filas);
    const int N = static_cast<int>(filas.size());

    {
        EscritorTexto txt(CarpetaTrabajo() / "varis.txt");
        EscritorTexto zil(CarpetaTrabajo() / "varis.zil");
        for (int k : orden) {
            const TFilaVaris& f = filas[static_cast<std::size_t>(k - 1)];
            txt.EscribirLinea(f.Linea + f.Extra);
            zil.EscribirLinea(f.Datos);
        }
        const bool bienTxt = txt.Cerrar();
        const bool bienZil = zil.Cerrar();
        if (!bienTxt || !bienZil)
            throw std::runtime_error("No se pudieron escribir \"varis.txt\" y \"varis.zil\".");
    }

    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    // The first columns' headings stand over the name and, in the star form, the
    // mansion, constellation and Bayer letter columns (3, 4 and 5 characters).
    const std::string cabecera =
        Cortar(casas ? std::string("Punto    ") + "    z        d       b" + "      a       MD      HD" +
                           "      SAN     SAD     DOM" + "     R"
                     : std::string("Mn Con Bay  Punto        ") + "      z           b        d" +
                           "         MC          Asc          Dsc",
               120);
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(0);
    // From a legible size at least, however small the page's scale makes 10
    // points; smaller still, down to a legible size, while the rows would
    // spill onto a second part.
    auto elegirTamano = [&](int ancho, int alto) {
        int tamano = PuntosLegibles(l, static_cast<int>(EscalarAPixeles(10)));
        l.Font.FijarSize(tamano);
        while (tamano > PuntosLegibles(l, 1) && l.TextWidth(cabecera) > ancho) l.Font.FijarSize(--tamano);
        while (tamano > PuntosLegibles(l, 1) && std::max(1, alto / std::max(1, l.TextHeight("M")) - 3) < n)
            l.Font.FijarSize(--tamano);
        return tamano;
    };
    // On a larger page the size, the rows' step and the table's width are
    // taken as on the 1000-pixel page and grown: chosen in the larger page's
    // own hinted letters, the rows ran a fifth wider and stepped down the
    // page, and the key beside them broke its lines elsewhere.
    const double escala = EscalaSobrePaginaDeMil();
    int tamano = 0, L = 0, tamanoClave = 0;  // tamanoClave: the key's, where it differs from the rows'
    double paso = 1, crecer = 1;  // the rows' step; how much a width measured below grows
    if (escala > 1) {
        {
            ComoPaginaDeMil mil;
            const int altoMil = static_cast<int>(std::lround(alto / escala));
            tamano = elegirTamano(static_cast<int>(std::lround(ancho / escala)), altoMil);
        }
        l.Font.FijarSize(tamano);
        const int hMil = std::max(1, l.TextHeight("M"));
        L = std::max(1, static_cast<int>(std::lround(alto / escala)) / hMil - 3);
        paso = hMil * escala;
        crecer = escala;
        // The key's grown size, a point smaller while the heading would run
        // past its width on the 1000-pixel page grown by more than the sixth
        // hinting gives small letters.
        const int anchoCabecera = l.TextWidth(cabecera);
        std::string ancha = cabecera;
        int anchoMil = anchoCabecera;
        for (const TFilaVaris& f : filas)
            if (const int w = l.TextWidth(f.Linea); w > anchoMil) anchoMil = w, ancha = f.Linea;
        tamanoClave = std::max(1, static_cast<int>(std::lround(tamano * escala)));
        l.Font.FijarSize(tamanoClave);
        while (tamanoClave > tamano && l.TextWidth(cabecera) > 1.18 * anchoCabecera * escala)
            l.Font.FijarSize(--tamanoClave);
        // The rows' letters by whole pixels, down to one and a half under the
        // grown height, while the widest line (the heading or a row) runs
        // past its grown width by more than a row's step: at 1500 pixels the
        // rows stood a fifth wider, and the key beside them, placed by the
        // grown width, stood on their ends. (A whole point less is more than
        // that on a page of 1200.)
        const double alto = std::lround(tamano * double(l.PuntosPulgadaY()) / 72.0) * escala;
        int grande = std::max(1, static_cast<int>(std::lround(alto)));
        const int menor = std::max(1, static_cast<int>(std::ceil(alto - 1.5)));
        l.Font.FijarHeight(-grande);
        while (grande > menor && l.TextWidth(ancha) > anchoMil * escala + paso) l.Font.FijarHeight(-(--grande));
    } else {
        tamano = elegirTamano(ancho, alto);
        l.Font.FijarSize(tamano);
        paso = std::max(1, l.TextHeight("M"));
        L = std::max(1, alto / static_cast<int>(paso) - 3);
    }
    const int h = static_cast<int>(std::lround(paso));
    auto fila = [&](int k) { return arriba + static_cast<int>(std::lround(k * paso)); };
    // A width as the 1000-pixel page measures it, grown.
    const TFuente letra = l.Font;
    auto anchoTexto = [&](const std::string& t) {
        if (crecer <= 1) return l.TextWidth(t);
        l.Font.FijarSize(tamano);
        const int w = static_cast<int>(std::lround(l.TextWidth(t) * crecer));
        l.Font = letra;
        return w;
    };
    const int P = (n - 1) / L + 1;
    // The page the sub-harmonic names; one past the last shows the last.
    const long long pagina = EnteroEnRango(subarmonico, 1, std::max(1, P));

    l.Fondo = ModoFondo::Transparente;
    l.TextOut(izquierda, fila(1), cabecera);
    if (P > 1) {
        const std::string indicador = std::to_string(pagina) + "/" + std::to_string(P);
        l.TextOut(izquierda + ancho - l.TextWidth(indicador), arriba + alto - h, indicador);
    }
    int primera = 1, ultima = N;
    if (L <= N) {
        primera = static_cast<int>(std::clamp<long long>((pagina - 1) * L + 1, 1, std::max(1, N)));
        ultima = std::min(primera + L - 1, N);
    }
    const TColor rosa = ColorDeFondo(ColorHsb(330, 0.1, 1.0));
    const TColor blanco = ColorDeFondo(RGB(255, 255, 255));
    l.Fondo = ModoFondo::Opaco;
    int anchoTabla = anchoTexto(cabecera);
    for (int j = primera; j <= ultima; ++j) {
        l.Brush.Color = (j % 2 != 0) ? rosa : blanco;
        l.Brush.Estilo = EstiloBrocha::Solida;
        const std::string& linea = filas[static_cast<std::size_t>(orden[static_cast<std::size_t>(j - 1)] - 1)].Linea;
        l.TextOut(izquierda, fila(j - primera + 2), linea);
        anchoTabla = std::max(anchoTabla, anchoTexto(linea));
    }
    l.Fondo = ModoFondo::Transparente;
    if (tamanoClave > 0) l.Font.FijarSize(tamanoClave);
    const int filasVistas = N == 0 ? 0 : ultima - primera + 1;
    EscribirClaveVaris(l, casas, izquierda, arriba, ancho, alto, anchoTabla, fila(filasVistas + 2), P > 1 ? h : 0);
}
