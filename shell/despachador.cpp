#include "shell/despachador.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "astronomy/carta.h"
#include "astronomy/conjuntos.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/textossobrefigura.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo_grabador.h"
#include "platform/lienzo_medidor.h"
#include "shell/interprete.h"

std::string ModoLecturaRaton;

std::map<std::string, TDibujanteElemento, std::less<>>& DibujantesElemento() {
    static std::map<std::string, TDibujanteElemento, std::less<>> tabla;
    return tabla;
}

TDibujantesFormula& DibujantesFormula() {
    static TDibujantesFormula dibujantes;
    return dibujantes;
}

namespace {

bool Empieza(std::string_view texto, std::string_view prefijo) { return texto.substr(0, prefijo.size()) == prefijo; }
bool Contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// The active point set is narrowed for the heliocentric mode while the
// tables are built and put back on every way out.
class PuntosAjustados {
public:
    explicit PuntosAjustados(const TOpcionesCarta& opciones) { AjustarPuntosHelio(opciones); }
    ~PuntosAjustados() { RestaurarPuntos(); }
    PuntosAjustados(const PuntosAjustados&) = delete;
    PuntosAjustados& operator=(const PuntosAjustados&) = delete;
};

// The highest number of the active-harmonics text (1 when it names none).
int MayorArmonicoActivo() {
    const TConjuntoCodigos activos = LeerRangos(TextoArmonicosActivos());
    for (int k = 255; k >= 1; --k)
        if (activos.test(k)) return k;
    return 1;
}

void LlamarDibujante(const std::string& nombre, TElementoDibujo& e) {
    auto& tabla = DibujantesElemento();
    if (auto it = tabla.find(nombre); it != tabla.end() && it->second) it->second(e);
}

// What the route adds to the element call before its drawer runs.
void PrepararRuta(const std::string& ruta, TElementoDibujo& e) {
    if (ruta == "AnalizarGruposManchas") {
        e.Archivo = "ssg1959.txt";
    } else if (ruta == "AnalizarOndas") {
        e.Archivo = MuestraDeVoz(ArmonicoActual);
        e.ArchivoSalida = "uuu.WAV";
    } else if (ruta == "GenerarSonidoArmonico") {
        e.Archivo = "mynameis.WAV";
        e.ArchivoSalida = "uuu.WAV";
    } else if (ruta == "DibujarFirdaria") {
        e.Texto = e.Nombre.substr(std::min<std::size_t>(6, e.Nombre.size())) + "i";
    } else if (ruta == "DibujarEclipses" || ruta == "DibujarVerificacion") {
        e.EdadRedondeada = static_cast<int>(Round(EdadDirecciones));
    } else if (ruta == "DibujarSumasDeTerminos") {
        const long long w = Round(Subarmonico);
        e.Terminos = BuscarParametro("mononoke")
                         ? static_cast<int>(std::max({w, Round(ArmonicoActual), (long long)MayorArmonicoActivo()}))
                         : static_cast<int>(Round(12.0 * Subarmonico));
        e.ConS = Contiene(ComposicionRueda, "S");
        e.Velocidad = Contiene(TextoArmonicosActivos(), "speed");
    }
}

// The chart wheel, then the star map the painter may ask for, then the grid
// of pair harmonics (which draws only with the composition letter "r").
void DibujarRueda(TElementoDibujo& e) {
    ModoLecturaRaton = "c";
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas;
    const int n = CartasDeFigura(e, cartas);
    TRuedaCuadricula rueda{e.Izquierda + e.Ancho / 2, e.Arriba + e.Alto / 2, std::min(e.Ancho, e.Alto) / 2};
    // The grid, or the line that says it is left out, is written over the
    // wheel's corner after it: measured first, so that the planet ring keeps
    // its glyphs and labels clear of it (the line's white ground hid a
    // planet's label and leader).
    const auto medirCuadricula = [&] {
        TextosSobreFigura.clear();
        if (e.Cartas.empty() || !e.Cartas[0] || !e.Dispositivo->Lienzo) return false;
        LienzoMedidor medidor(*e.Dispositivo->Lienzo);
        TDispositivo medida = *e.Dispositivo;
        medida.Lienzo = &medidor;
        const bool dibujada =
            DibujarCuadriculaArmonicos(medida, *e.Cartas[0], e.Izquierda, e.Arriba + e.Alto, e.Ancho / 3, rueda);
        TextosSobreFigura = medidor.Textos;
        // Its aspects are drawn as figures too (strokes and discs): the whole grid is kept clear.
        if (medidor.Hay) TextosSobreFigura.push_back(medidor.Todo);
        return dibujada;
    };
    // The wheel design as DibujarElemento read it. The painter turns the
    // charts' points to the harmonic and sets where they stand: a trial
    // works on a copy.
    const auto figura = [&](TDispositivo& dispositivo, std::array<TCartaFigura, MaxCartasFigura + 1>& c) {
        DibujarFiguraCartaLeida(e.Diseno, e.Aspectos, c, n, e.Ayanamsa, e.FactorTexto, e.FactorGlifos, e.Alto,
                                e.Ancho, e.Arriba, e.Izquierda, dispositivo);
    };
    // A grid in the corner of a crowded wheel takes the room its planets
    // need: where the ring leaves points against others with the grid, and
    // without it fewer points so and no corner text over the rings, the grid
    // is left out and its line says so. Each layout is kept aside and only
    // the one chosen is drawn.
    if (medirCuadricula()) {
        struct Prueba {
            std::unique_ptr<LienzoDiferido> lienzo;
            std::array<TCartaFigura, MaxCartasFigura + 1> cartas;
            TGeometriaFigura geometria;
        };
        const auto probar = [&] {
            Prueba p{std::make_unique<LienzoDiferido>(*e.Dispositivo->Lienzo), cartas, {}};
            TDispositivo diferido = *e.Dispositivo;
            diferido.Lienzo = p.lienzo.get();
            figura(diferido, p.cartas);
            p.geometria = GeometriaFigura;
            return p;
        };
        // Points against others, and the corner column over the rings.
        const auto faltas = [](const Prueba& p) { return p.geometria.PuntosTrabados + p.geometria.ColumnaEnRueda; };
        Prueba elegida = probar();
        if (elegida.geometria.PuntosTrabados > 0) {
            rueda.Omitida = true;
            medirCuadricula();
            Prueba sin = probar();
            if (faltas(sin) < faltas(elegida))
                elegida = std::move(sin);
            else
                rueda.Omitida = false;
        }
        elegida.lienzo->Reproducir();
        cartas = elegida.cartas;
        GeometriaFigura = elegida.geometria;
    } else {
        figura(*e.Dispositivo, cartas);
    }
    TextosSobreFigura.clear();

    if (GeometriaFigura.MapaEstelar) {
        TElementoDibujo mapa = e;
        const int r = std::max(0, GeometriaFigura.RadioInterior == 999999 ? 0 : GeometriaFigura.RadioInterior);
        mapa.Izquierda = GeometriaFigura.CentroX - r;
        mapa.Arriba = GeometriaFigura.CentroY - r;
        mapa.Ancho = mapa.Alto = 2 * r;
        LlamarDibujante("DibujarMapaEstelar", mapa);
    }
    if (!e.Cartas.empty() && e.Cartas[0])
        DibujarCuadriculaArmonicos(*e.Dispositivo, *e.Cartas[0], e.Izquierda, e.Arriba + e.Alto, e.Ancho / 3, rueda);
}

}  // namespace

int CartasDeFigura(const TElementoDibujo& e, std::array<TCartaFigura, MaxCartasFigura + 1>& cartas) {
    // Charts may hold different numbers of points (a chart leaves out what it
    // cannot compute). Each keeps its own; the painter reads as many from
    // every chart as the one with the fewest holds, so none is read past its
    // entries.
    int n = e.NumCartas >= 1 ? MaxPuntosElemento : 0;
    for (int j = 1; j <= std::min(e.NumCartas, MaxCartasFigura); ++j) {
        const TTablaElemento& t = e.Tablas[j];
        TCartaFigura& c = cartas[j];
        c.Nombre = j < static_cast<int>(NombresCartas.size()) ? NombresCartas[j] : std::string();
        std::copy(t.Cuspides.begin(), t.Cuspides.end(), c.Cuspides.begin());
        c.Puntos.assign(t.Puntos.size(), TPuntoFigura{});
        for (std::size_t k = 0; k < t.Puntos.size(); ++k) {
            c.Puntos[k].Codigo = t.Puntos[k].Codigo;
            c.Puntos[k].Longitud = t.Puntos[k].Longitud;
            c.Puntos[k].Latitud = t.Puntos[k].Latitud;
            c.Puntos[k].Velocidad = t.Puntos[k].Movimiento;
        }
        c.Efemerides = j - 1 < static_cast<int>(e.Cartas.size()) ? e.Cartas[j - 1] : nullptr;
        n = std::min(n, t.Cuenta());
    }
    return n;
}

// ---- Choosing the drawer ---------------------------------------------------------------------

std::vector<std::string> ElegirDibujantes(std::string_view tipo, std::string_view nombre,
                                          std::string_view composicion) {
    struct Prueba {
        const char* Prefijo;
        const char* Dibujante;
    };
    // Longer names before the shorter ones they begin with.
    static constexpr Prueba primeras[] = {
        {"libra", "GenerarSuperficiesLibra"}, {"hipercu", "DibujarHipercubo"}, {"kinoSurf", "DibujarKinoSurf"},
        {"kinoFur", "AnalizarImagenFourier"}, {"kino", "DibujarKino"},         {"estac", "DibujarCiclos"},
    };
    static constexpr Prueba segundas[] = {
        {"hol", "DibujarHologramaColor"},      {"WAV", "DibujarDensidadCartasAzar"},
        {"ondine", "DibujarTubo"},             {"zd", "DibujarTablaVaris"},
        {"firdar", "DibujarFirdaria"},         {"CLRS", "DibujarCalendarioMensual"},
        {"VISI", "DibujarCuadroVisibles"},     {"F=", RutaFormula},
        {"Dori", "DibujarDiagramaCuerpos"},
    };
    static constexpr Prueba ultimas[] = {
        {"Eclipse", "DibujarEclipses"},
        {"Verify", "DibujarVerificacion"},
    };

    for (const Prueba& p : primeras)
        if (Empieza(nombre, p.Prefijo)) return {p.Dibujante};
    if (Contiene(nombre, "sundial")) return {"AnalizarGruposManchas"};
    if (Empieza(nombre, "waves")) return {Contiene(nombre, "oveth") ? "AnalizarOndas" : "GenerarSonidoArmonico"};
    for (const Prueba& p : segundas)
        if (Empieza(nombre, p.Prefijo)) return {p.Dibujante};

    std::vector<std::string> dibujantes;
    if (Contiene(composicion, "s")) {
        dibujantes.push_back("DibujarSumasDeTerminos");
        if (Contiene(composicion, "X")) return dibujantes;
    }
    const char* resto = RutaRueda;
    for (const Prueba& p : ultimas)
        if (Empieza(nombre, p.Prefijo)) {
            resto = p.Dibujante;
            break;
        }
    if (resto == RutaRueda && Empieza(tipo, "s")) resto = "DibujarEspiralZodiacal";
    dibujantes.push_back(resto);
    return dibujantes;
}

std::string MuestraDeVoz(double armonico) {
    static constexpr const char* vocales = "aeiout";
    static constexpr struct {
        double Umbral;
        const char* Nombre;
    } umbrales[] = {
        {7, "mynameis"}, {8, "myname22"},  {9, "aaaaa"},     {10, "vocqarno"}, {11, "voctimel"},
        {12, "vocsubra"}, {13, "vocwenla"}, {14, "vocfosti"}, {15, "vocherta"}, {16, "vocdulpe"},
        {17, "voca____"}, {18, "voce____"}, {19, "noise2"},
    };
    const long long t = Trunc(armonico);
    std::string base = "vocal_";
    if (t >= 1 && t <= 6) base += vocales[t - 1];
    for (const auto& u : umbrales)
        if (armonico >= u.Umbral) base = u.Nombre;
    return base.substr(0, 12) + ".WAV";
}

// ---- The element call --------------------------------------------------------------------------

void LlenarTablaElemento(TCarta& carta, TCarta& siguiente, TTablaElemento& tabla) {
    siguiente.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    siguiente.FijarFecha(carta.Dia + 1.0);
    siguiente.ReiniciarCache();
    // Only the next day's positions are read (the day's motion): its second
    // cache moment, which serves speeds alone, is never computed.
    const bool soloAntes = siguiente.SoloPosiciones;
    siguiente.SoloPosiciones = true;
    // The set's planets in one pass at each chart, their chains overlapping.
    carta.CalcularPlanetas(PuntosDibujados);
    siguiente.CalcularPlanetas(PuntosDibujados);

    tabla.Puntos.clear();
    const int cuenta = ContarPuntos();
    tabla.Puntos.reserve(static_cast<std::size_t>(std::clamp(cuenta, 0, MaxPuntosElemento)));
    for (int k = 1; k <= cuenta && tabla.Cuenta() < MaxPuntosElemento; ++k) {
        const std::string codigo = PuntoEnPosicion(k);
        TPosicion p;
        if (!carta.PosicionConCodigo(OpcionesCarta, codigo, p)) continue;
        TPuntoElemento entrada{codigo, p.Longitud, p.Latitud, -1.0};
        TPosicion q;
        if (siguiente.PosicionConCodigo(OpcionesCarta, codigo, q)) {
            double movimiento = NormalizarGrados(q.Longitud - p.Longitud);
            if (movimiento > 180.0) movimiento -= 360.0;
            entrada.Movimiento = movimiento;
        }
        tabla.Puntos.push_back(std::move(entrada));
    }
    siguiente.SoloPosiciones = soloAntes;
    for (int c = 1; c <= NumCuspidesElemento; ++c) tabla.Cuspides[c - 1] = carta.Cuspide(c);
}

void DibujarElemento(const std::string& tipo, const std::string& nombre, const std::string& diseno,
                     const std::string& aspectos, TDispositivo& dispositivo, int izquierda, int arriba, int ancho,
                     int alto, double factorGlifos, double factorTexto, std::span<TCarta* const> cartas) {
    CargarMansiones(CatalogosMansiones[1]);
    TCarta siguiente;

    TElementoDibujo e;
    e.Tipo = tipo;
    e.Nombre = nombre;
    e.Diseno = diseno;
    e.Aspectos = aspectos;
    e.Dispositivo = &dispositivo;
    e.Izquierda = izquierda;
    e.Arriba = arriba;
    e.Ancho = ancho;
    e.Alto = alto;
    e.FactorGlifos = factorGlifos;
    e.FactorTexto = factorTexto;
    e.Cartas = cartas;

    // Read once: the chart count here and the wheel painter use the same reading.
    LeerEstiloDibujo(diseno);
    e.NumCartas = std::clamp(CartasNecesarias, 1, MaxCartasElemento);

    TCarta* carta1 = cartas.empty() ? nullptr : cartas[0];
    if (carta1) {
        PrepararOpcionesCuspide(EstadoPagina.Primaria, EstadoPagina.Equidomal, EstadoPagina.Profeccion,
                                EdadDirecciones, *carta1, OpcionesCarta);
        e.Ayanamsa = carta1->Ayanamsa();
        e.Oblicuidad = carta1->Oblicuidad();
        e.TiempoSidereoLocal = carta1->TiempoSidereoLocal();
    }
    {
        PuntosAjustados ajuste(OpcionesCarta);
        for (int j = 1; j <= e.NumCartas; ++j) {
            TCarta* carta = j - 1 < static_cast<int>(cartas.size()) ? cartas[j - 1] : nullptr;
            if (carta) LlenarTablaElemento(*carta, siguiente, e.Tablas[j]);
        }
    }

    for (const std::string& ruta : ElegirDibujantes(tipo, nombre, ComposicionRueda)) {
        PrepararRuta(ruta, e);
        if (ruta == RutaFormula) {
            DibujarFormula(e);
        } else if (ruta == RutaRueda) {
            DibujarRueda(e);
        } else {
            LlamarDibujante(ruta, e);
        }
    }
}

// ---- Formula graph -------------------------------------------------------------------------------

void SumasArmonicasRango(const std::string& espectro, TOndasFormula& ondas, const TTablaElemento& tablaCarta1) {
    std::vector<TPosicionItem> items(tablaCarta1.Puntos.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        items[k] = {tablaCarta1.Puntos[k].Codigo, tablaCarta1.Puntos[k].Longitud, tablaCarta1.Puntos[k].Latitud};
    MultiplicarPosiciones(true, items, ArmonicoActual, {});

    const std::string rango = ExtraerCampoComa(espectro, "", 1);
    long long a = 1, b = 1;
    if (const auto guion = rango.find('-'); guion != std::string::npos) {
        a = TextoAEntero(rango.substr(0, guion), 1);
        b = TextoAEntero(rango.substr(guion + 1), 1);
    } else {
        b = TextoAEntero(rango, 1);
    }

    ondas = TOndasFormula{};
    ondas.MayorAmplitud = 0.0;
    const std::span<const float> longitudes(ListaPosiciones.Longitudes.data(),
                                            static_cast<std::size_t>(std::max(0, ListaPosiciones.Cuenta)));
    // The wave arrays hold 96 harmonics; a longer range stops there.
    for (long long k = a; k <= b && ondas.Cuenta < MaxOndasFormula; ++k) {
        double amplitud = 0.0, fase = 0.0;
        SumarVectoresArmonicos(longitudes, static_cast<double>(k), amplitud, fase);
        const int i = ++ondas.Cuenta;
        ondas.Armonicos[i] = static_cast<double>(k);
        ondas.Amplitudes[i] = amplitud;
        ondas.Fases[i] = fase;
        ondas.MayorAmplitud = std::max(ondas.MayorAmplitud, amplitud);
    }
    if (!(ondas.MayorAmplitud > 0.01)) ondas.MayorAmplitud = 0.01;
}

void DibujarFormula(TElementoDibujo& e) {
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    TDispositivo& d = *e.Dispositivo;
    Lienzo& l = *d.Lienzo;
    const TDispositivo guardado = DispositivoActual;
    DispositivoActual = d;
    struct Devolver {
        const TDispositivo& g;
        ~Devolver() { DispositivoActual = g; }
    } devolver{guardado};

    std::string nombre = e.Nombre;
    std::string escalaTexto;
    if (const auto dos = nombre.find(':'); dos != std::string::npos) {
        escalaTexto = nombre.substr(dos + 1, 24);
        nombre.erase(dos);
    }

    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(0x8000);
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Brush.Color = 0xFFFFFF;
    if (Contiene(ComposicionRueda, "m"))
        l.Rectangle(e.Izquierda + 1, e.Arriba + 1, e.Izquierda + e.Ancho - 1, e.Arriba + e.Alto - 1);
    l.Brush.Estilo = EstiloBrocha::Solida;

    const int cx = e.Izquierda + e.Ancho / 2;
    const int cy = e.Arriba + e.Alto / 2;
    const int R = std::min(e.Ancho, e.Alto);
    const int radio1 = DecimasMmAPixeles(3);
    const int radio2 = DecimasMmAPixeles(6);

    TOndasFormula ondas;
    TDibujantesFormula& dib = DibujantesFormula();
    if (Contiene(nombre, "=x")) {
        if (dib.LeerOndas) dib.LeerOndas(EspectroArmonico, ondas);
        ondas.Cuenta = std::clamp(ondas.Cuenta, 0, MaxOndasFormula);
    } else {
        const TTablaElemento vacia;
        SumasArmonicasRango(EspectroArmonico, ondas, e.NumCartas >= 1 ? e.Tablas[1] : vacia);
    }

    std::string selector;
    if (const auto igual = nombre.find('='); igual != std::string::npos)
        selector = nombre.substr(std::min(nombre.size(), igual + 2));

    if (selector == "d1" || selector == "d3" || selector == "d4") {
        const double desfase = Contiene(ComposicionRueda, "h") && e.NumCartas >= 1 ? e.Tablas[1].Cuspides[0] : 0.0;
        const int n = ondas.Cuenta;
        for (int i = 1; i <= n; ++i) {
            const double h = ondas.Armonicos[i], A = ondas.Amplitudes[i], fase = ondas.Fases[i];
            if (selector == "d1") {
                if (dib.DibujarEscalaArmonica)
                    dib.DibujarEscalaArmonica("rT", radio2, cx, l, radio1, R / 2.0, cy, desfase, fase, A, h, 1.0);
            } else if (selector == "d3") {
                if (dib.DibujarEscalaArmonica)
                    dib.DibujarEscalaArmonica(i <= 2 ? "r" : "p", radio2, cx, l, radio1, R / 2.0, cy, desfase, fase,
                                              A, h, h);
            } else if (dib.DibujarProyeccion) {
                const double F = R / 2.0;
                const int exterior = static_cast<int>(Round(F * (n + 3 - i) / (n + 3)));
                const int interior = static_cast<int>(Round(F * (n + 2 - i) / (n + 3)));
                const bool fundamental = Round(h) == 1;
                const double tono = fundamental ? -1.0 : TonoArmonico(static_cast<int>(Round(h)), 12);
                const double valor = fundamental ? 1.8 : 1.0;
                for (const char* tipo : {"iu", "i"})
                    dib.DibujarProyeccion(i == 1, cx, cy, l, h, fase, desfase, valor, tono, A, tipo, interior,
                                          exterior, interior);
            }
        }
    }

    if (!escalaTexto.empty()) ondas.MayorAmplitud = TextoAReal(escalaTexto, ondas.MayorAmplitud);
    const double factor = TextoAReal(EscalaOndas, std::sqrt(static_cast<double>(ondas.Cuenta)));
    if (Empieza(selector, "e")) {
        if (dib.DibujarEspectroArmonico)
            dib.DibujarEspectroArmonico(ondas, l, e.Izquierda, e.Arriba, e.Ancho, e.Alto, 15, ondas.MayorAmplitud);
        // What the bars are, under the axis: the terms of the spectrum list
        // and the chart's harmonic sums look alike. Its letters are those of
        // a page of 1000 pixels, grown with a larger one as the bars are.
        std::string rango = EspectroArmonico.substr(0, EspectroArmonico.find(','));
        if (rango.find('-') == std::string::npos) rango = "1-" + rango;
        const std::string titulo = Contiene(nombre, "=x")
                                       ? std::string("Espectro de las ondas de la lista \xab" "espectro\xbb")
                                       : "Espectro de las sumas arm\xf3nicas de la carta 1 (arm\xf3nicos " + rango + ")";
        TamanoDeLetraParaAltura("Arial", 11 * FactorLetraLegible());
        l.Font.Color = ColorDeDispositivo(0);
        l.Font.Escapamiento = 0;
        const int y = e.Arriba + 3 * e.Alto / 4;
        if (y + l.TextHeight(titulo) <= e.Arriba + e.Alto && l.TextWidth(titulo) <= e.Ancho)
            l.TextOut(e.Izquierda + (e.Ancho - l.TextWidth(titulo)) / 2, y, titulo);
    } else if (Empieza(selector, "w")) {
        // What the wave is, on a line of its own above it (in letters grown
        // with a page larger than 1000 pixels, as the wave is).
        const std::string titulo = Contiene(nombre, "=x")
                                       ? std::string("Onda de la lista \xab" "espectro\xbb: la suma de sus t\xe9rminos")
                                       : std::string("Onda de las sumas arm\xf3nicas de la carta 1");
        TamanoDeLetraParaAltura("Arial", 11 * FactorLetraLegible());
        l.Font.Color = ColorDeDispositivo(0);
        l.Font.Escapamiento = 0;
        int arriba = e.Arriba, alto = e.Alto;
        if (l.TextWidth(titulo) <= e.Ancho && 4 * l.TextHeight(titulo) < e.Alto) {
            l.TextOut(e.Izquierda + (e.Ancho - l.TextWidth(titulo)) / 2, e.Arriba, titulo);
            arriba += l.TextHeight(titulo);
            alto -= l.TextHeight(titulo);
        }
        if (dib.DibujarOndaArmonica)
            dib.DibujarOndaArmonica(ondas, l, e.Izquierda, arriba, e.Ancho, alto, selector,
                                    factor * ondas.MayorAmplitud);
    } else if (selector == "dom") {
        if (dib.DibujarOndaArmonica)
            dib.DibujarOndaArmonica(ondas, l, e.Izquierda, e.Arriba, e.Ancho, e.Alto, selector, factor);
    }
}
