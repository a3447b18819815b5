#include "chartdrawing/pintorcarta.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "astronomy/carta.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/lineasasp.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/textossobrefigura.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"

bool InterruptorLineas = false;
TAnchosLinea AnchosFigura;
TGeometriaFigura GeometriaFigura;
TLecturaRaton LecturaRaton;
TModeloAspectos ModeloAspectosFigura;
std::string MensajeFigura;
double SumaCuadradosAmplitud = 0.0;
int CapaTextos = 0;
int SiguienteYIzquierda = 0;
int SiguienteYDerecha = 0;
int InicioBandas = 0;
int FinBandas = 0;
bool CierreBandas = false;
std::array<DibujanteItem, 256> DibujantesItems{};
void (*DibujanteTextosFigura)(TFiguraCarta&) = nullptr;
std::vector<TRect> TextosSobreFigura;
TRect (*CajaClaveMapaEstelar)() = nullptr;

namespace {

// The least factors of the planet ring's fonts (see the ring 'p' below).
constexpr double kFactorGlifosMinimo = 2.5, kFactorTextoMinimo = 2.0;

constexpr TColor kBlanco = 0xFFFFFF;
constexpr TColor kCian = 16776960;

int R(double x) { return int(Round(x)); }

bool Tiene(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

double Radianes(double grados) { return grados * std::numbers::pi / 180.0; }

std::vector<TPosicionItem> ItemsDe(std::span<const TPuntoFigura> puntos) {
    std::vector<TPosicionItem> items(puntos.size());
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        items[i].Codigo = puntos[i].Codigo;
        items[i].Longitud = puntos[i].Longitud;
        items[i].Latitud = puntos[i].Latitud;
    }
    return items;
}

class Pintor {
public:
    Pintor(std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n, TDispositivo& d) : cartas_(cartas), n_(n) {
        f_.Dispositivo = &d;
        f_.Lienzo = d.Lienzo;
        f_.Cartas = &cartas;
        f_.NumPuntos = n;
    }

    TFiguraCarta& Figura() { return f_; }

    std::span<TPuntoFigura> Puntos(int c) { return std::span<TPuntoFigura>(cartas_[c].Puntos).first(n_); }

    void Multiplicar(double h, bool listar) {
        for (int c = 1; c <= CartasNecesarias; ++c) {
            std::span<TPuntoFigura> puntos = Puntos(c);
            std::vector<TPosicionItem> items = ItemsDe(puntos);
            std::span<double> cuspides(cartas_[c].Cuspides);
            MultiplicarPosiciones(c == 1, items, h, cuspides);
            for (std::size_t i = 0; i < puntos.size(); ++i) puntos[i].Longitud = items[i].Longitud;
            if (listar && c == 1) {
                const double oblicuidad =
                    cartas_[1].Efemerides ? cartas_[1].Efemerides->Oblicuidad() : OpcionesCarta.Oblicuidad;
                ListarTotales(ArchivoTotales, items, oblicuidad);
            }
        }
    }

    // Harmonic vectors of the 'O' items, the strongest given to the first of them.
    void ClasificarVectores() {
        std::vector<int> posiciones;
        std::vector<double> amplitudes(1), fases(1);
        std::vector<int> numeros(1);
        const int cuenta = ListaPosiciones.Cuenta;
        std::span<const float> longitudes(ListaPosiciones.Longitudes.data(), cuenta);
        std::span<const std::string> codigos(ListaPosiciones.Codigos.data(), cuenta);
        f_.MayorAmplitud = 0.01;
        for (int i = 1; i <= NumListaDibujo; ++i) {
            const TElementoRueda& e = ListaDibujoRueda[i];
            if (e.Letra != 'O') continue;
            double amplitud = 0, fase = 0;
            SumaVectorialArmonica(longitudes, codigos, e.Numero, amplitud, fase);
            posiciones.push_back(i);
            amplitudes.push_back(amplitud);
            fases.push_back(fase);
            numeros.push_back(e.Numero);
            f_.MayorAmplitud = std::max(f_.MayorAmplitud, std::abs(amplitud));
        }
        const int K = int(posiciones.size());
        std::vector<int> orden(K + 1, 0);
        OrdenarPorValor(amplitudes, K, orden);
        for (int k = 1; k <= K; ++k) {
            const int i = posiciones[k - 1];
            const int j = orden[k];
            f_.NumeroO[i] = numeros[j];
            f_.AmplitudO[i] = amplitudes[j];
            f_.FaseO[i] = fases[j];
            f_.RangoO[i] = k;
        }
        f_.CuentaO = K;
    }

    void Llamar(char letra, TContextoItem& ctx) {
        if (DibujanteItem d = DibujantesItems[static_cast<unsigned char>(letra)]) d(ctx);
    }

    void CirculoGrueso(double radio) {
        DibujarCirculo(*f_.Lienzo, f_.CentroX, f_.CentroY, radio, -1, 0, AnchosFigura.Grueso);
    }

    void DibujarItem(const TElementoRueda& e, int indice, int a, int b, int Z, int Rz, int carta);
    TContextoItem ContextoItem(const TElementoRueda& e, int indice, int a, int b, int Z, int Rz, int carta);
    void ItemConjunto(const TElementoRueda& e, char etiqueta, TContextoItem& ctx);
    void ItemSumas(int a, int b, int carta, TContextoItem& ctx);
    static void FijarEtiquetas(const TElementoRueda& e);
    double EscalaDeOndas() const;
    void ItemOnda(const TElementoRueda& e, char etiqueta, int indice, int a, int b, TContextoItem& ctx);
    void ItemDivisiones(char etiqueta, int a, int b, TContextoItem& ctx);
    void ItemSubarmonico(TContextoItem& ctx);
    void ItemZodiaco(const TElementoRueda& e, TContextoItem& ctx);
    double Rotacion() const;
    void Escalar();
    void Marcos();
    std::vector<TRect> MedirTextos();
    void Anillos(const std::vector<TRect>& textos);
    void AnilloPlanetas(int Z, int Rk, double cDentro, double cFuera, int carta, char anterior,
                        const std::vector<TRect>& textos, bool ultimo);
    TAnilloEnPaginaDeMil AnilloDeMil(double cDentro, double cFuera, int carta, const char* estilo, bool ultimo);
    void AnilloAspectos(int Rk, int c1, int c2);
    void DiscoYTextos();
    void AnilloZodiaco(int Z, int Rz, int carta, char anterior);
    void MarcasDePuntos();

private:
    std::array<TCartaFigura, MaxCartasFigura + 1>& cartas_;
    int n_;
    TFiguraCarta f_;
    double total_ = 1.0;  // the rings' total width, the wheel's radius
    std::vector<TRect> cajasAnillos_;  // the glyphs and labels of the rings drawn so far
};

TContextoItem Pintor::ContextoItem(const TElementoRueda& e, int indice, int a, int b, int Z, int Rz, int carta) {
    TContextoItem ctx;
    ctx.Figura = &f_;
    ctx.Elemento = &e;
    ctx.Indice = indice;
    ctx.A = a;
    ctx.B = b;
    ctx.Z = Z;
    ctx.R = Rz;
    ctx.Carta = carta;
    return ctx;
}

void Pintor::DibujarItem(const TElementoRueda& e, int indice, int a, int b, int Z, int Rz, int carta) {
    TContextoItem ctx = ContextoItem(e, indice, a, b, Z, Rz, carta);
    const char etiqueta = e.Etiqueta.empty() ? ' ' : e.Etiqueta[0];

    switch (e.Letra) {
        case '!': case '*': case 'P': case 'C': case 'E': case 'J': case 'S': case 'U': case 'V': case 'W':
        case 'b':
            Llamar(e.Letra, ctx);
            break;
        case 'G': case 'X': case 'M': case 't':
            ItemConjunto(e, etiqueta, ctx);
            break;
        case 'H':
            ItemSumas(a, b, carta, ctx);
            break;
        case 'N':
            FijarEtiquetas(e);
            break;
        case 'T':
            FijarLetrasItems(e.Mascara);
            break;
        case 'O':
            ItemOnda(e, etiqueta, indice, a, b, ctx);
            break;
        case 'a':
            if (ItemActivo('o')) CirculoGrueso(b);
            AmpliarBandaAspectos(a, b);
            break;
        case 'd':
            ItemDivisiones(etiqueta, a, b, ctx);
            break;
        case 'w':
            ItemSubarmonico(ctx);
            break;
        default:
            ItemZodiaco(e, ctx);
            break;
    }
}

// A point-set ring, turned by the sidereal offset.
void Pintor::ItemConjunto(const TElementoRueda& e, char etiqueta, TContextoItem& ctx) {
    ctx.Tipo = e.Letra == 'M' ? 'b' : e.Letra == 't' ? 't' : etiqueta;
    ctx.Desfase = f_.Ayanamsa;
    ctx.BordeGrueso = true;
    Llamar(e.Letra, ctx);
    if (e.Letra == 'G') f_.Lienzo->Font.Nombre = "Arial";
}

// One sub-band per point of the sum set, each turned by its point.
void Pintor::ItemSumas(int a, int b, int carta, TContextoItem& ctx) {
    std::vector<const TPuntoFigura*> suma;
    for (const TPuntoFigura& p : Puntos(carta))
        if (!p.Codigo.empty() && DominiosArmonicos.find(p.Codigo) != std::string::npos) suma.push_back(&p);
    const int m = int(suma.size());
    int fin = a;
    for (int k = 1; k <= m; ++k) {
        ctx.A = a + R(double(k - 1) * (b - a) / m);
        ctx.B = fin = a + R(double(k) * (b - a) / m);
        ctx.Tipo = 'h';
        ctx.Desfase = suma[k - 1]->Longitud;
        ctx.ColorEtiqueta = ColorDeSimbolo("t", suma[k - 1]->Codigo);
        ctx.BordeGrueso = k == m;
        Llamar('H', ctx);
    }
    if (m > 0) CirculoGrueso(fin);
}

// The label settings of the division rings that follow.
void Pintor::FijarEtiquetas(const TElementoRueda& e) {
    ClaseEtiquetas = e.Clase;
    PasoEtiquetas = e.Paso;
    CuentaEtiquetas = e.Cuenta;
    EtiquetasGiradas = e.Clase == 'Q';
    EtiquetasOrnamento = e.Etiqueta == "Q" && e.Clase == 'S';
    DesfaseEtiquetas = 0.0;
}

// The amplitude a harmonic wave is drawn against: the number of the wave
// scale, or the strongest amplitude for "AUTO" (and for a scale of 0).
double Pintor::EscalaDeOndas() const {
    double escala = 0.6;
    const std::string texto = Recortar(EscalaOndas);
    if (MayusculasSinAcentos(texto).rfind("AUTO", 0) == 0) escala = f_.MayorAmplitud;
    else escala = TextoAReal(texto, 0.6);
    if (escala == 0.0) escala = f_.MayorAmplitud;
    return escala;
}

// A harmonic wave of the 'O' vectors; labelled "T", each takes its part of
// the band by rank.
void Pintor::ItemOnda(const TElementoRueda& e, char etiqueta, int indice, int a, int b, TContextoItem& ctx) {
    int inicio = a + DecimasMmAPixeles(1);
    int final = b;
    const int K = std::max(1, f_.CuentaO);
    if (etiqueta == 'T') {
        // Rank 1 outermost.
        const int parte = K - f_.RangoO[indice] + 1;
        const int grosor = final - inicio;
        final = inicio + R(double(parte) * grosor / K);
        inicio = inicio + R(double(parte - 1) * grosor / K);
    }
    const double escala = EscalaDeOndas();
    if (etiqueta == 'V') f_.LineaValor = true;
    ctx.A = inicio;
    ctx.B = final;
    ctx.Armonico = f_.NumeroO[indice];
    ctx.Fase = f_.FaseO[indice];
    ctx.Amplitud = f_.AmplitudO[indice] / escala;
    ctx.Tono = TonoArmonico(f_.NumeroO[indice], BaseRecordada);
    ctx.Texto = "D" + e.Etiqueta + "O";
    if (etiqueta != 'J') {
        ctx.PrimeraLlamada = f_.PrimeraProyeccion;
        f_.PrimeraProyeccion = false;
    }
    Llamar('O', ctx);
}

// A tick ring over the band, closed by a thick circle.
void Pintor::ItemDivisiones(char etiqueta, int a, int b, TContextoItem& ctx) {
    ctx.Tipo = etiqueta;
    ctx.Largos[0] = b - a;
    ctx.Largos[1] = 0.9 * (b - a);
    ctx.Largos[2] = 0.5 * (b - a);
    Llamar('d', ctx);
    CirculoGrueso(b);
    AmpliarBandaAspectos(a, b);
}

// The wave of the sub-harmonic over the listed positions.
void Pintor::ItemSubarmonico(TContextoItem& ctx) {
    const int w = R(Subarmonico);
    const int cuenta = ListaPosiciones.Cuenta;
    double amplitud = 0, fase = 0;
    SumaVectorialArmonica(std::span<const float>(ListaPosiciones.Longitudes.data(), cuenta),
                          std::span<const std::string>(ListaPosiciones.Codigos.data(), cuenta), Subarmonico,
                          amplitud, fase);
    ctx.Armonico = w;
    ctx.Tono = TonoArmonico(w, BaseRecordada);
    ctx.Amplitud = amplitud;
    ctx.Fase = Subarmonico != 0 ? fase / Subarmonico : fase;
    ctx.PrimeraLlamada = true;
    ctx.Texto = "i";
    Llamar('w', ctx);
}

// The zodiac divisions, numbered for a 'D' entry.
void Pintor::ItemZodiaco(const TElementoRueda& e, TContextoItem& ctx) {
    NumerarDivisiones = e.Letra == 'D';
    BaseRecordada = e.Base;
    if (!Tiene(ComposicionRueda, 'V')) Llamar('z', ctx);
    NumerarDivisiones = false;
}

void Pintor::AnilloZodiaco(int Z, int Rz, int carta, char anterior) {
    Lienzo& l = *f_.Lienzo;
    GeometriaFigura.RadioInterior = std::min(GeometriaFigura.RadioInterior, Z);
    GeometriaFigura.RadioExterior = std::max(GeometriaFigura.RadioExterior, Rz);
    // The items see every chart's points at the figure's harmonic as they are.
    Multiplicar(1.0, false);
    l.Pen.Ancho = AnchosFigura.Fino;

    if (Tiene(ComposicionRueda, 'd') && anterior != 'z') {
        TContextoItem ctx;
        ctx.Figura = &f_;
        ctx.A = Z - EscalarRadioEntero(6);
        ctx.B = Z;
        ctx.Z = Z;
        ctx.R = Rz;
        ctx.Carta = carta;
        ctx.Tipo = ' ';
        ctx.Largos[0] = EscalarRadio(6);
        ctx.Largos[1] = EscalarRadio(3.75);
        ctx.Largos[2] = EscalarRadio(2.5);
        Llamar('d', ctx);
    }

    double S = 0;
    for (int i = 1; i <= NumListaDibujo; ++i)
        if (LetrasEnBanda.find(ListaDibujoRueda[i].Letra) != std::string_view::npos) S += ListaDibujoRueda[i].Tamano;
    const double E = S < 1 ? 1.0 : S;
    InicioBandas = f_.Diametro;
    FinBandas = 0;
    CierreBandas = false;
    const double t = Rz + 1 - Z;
    double acumulado = 0;
    // An 'O' or 'S' entry with nothing before it draws over the whole ring.
    int aPrevio = Z, bPrevio = Rz;
    for (int i = 1; i <= NumListaDibujo; ++i) {
        const TElementoRueda e = ListaDibujoRueda[i];
        const int a = Z + R(acumulado / E * t);
        int b = a;
        if (LetrasEnBanda.find(e.Letra) != std::string_view::npos) {
            b = Z + R((acumulado + e.Tamano) / E * t);
            acumulado += e.Tamano;
        }
        if (e.Letra == 'O' || e.Letra == 'S') {
            DibujarItem(e, i, aPrevio, bPrevio, Z, Rz, carta);
        } else {
            DibujarItem(e, i, a, b, Z, Rz, carta);
            aPrevio = a;
            bPrevio = b;
        }
    }
    if (CierreBandas) {
        CirculoGrueso(InicioBandas);
        CirculoGrueso(FinBandas);
    }
    MarcasDePuntos();
}

// Each point marked across every occupied band, with a disc where it moves
// backward.
void Pintor::MarcasDePuntos() {
    Lienzo& l = *f_.Lienzo;
    const bool lineas = !Tiene(ComposicionRueda, 'u');
    const bool discos = !Tiene(ComposicionRueda, 'p');
    const bool larga = Tiene(ComposicionRueda, 'l');
    const int cx = f_.CentroX, cy = f_.CentroY;
    for (int c = 1; c <= CartasNecesarias; ++c) {
        for (const TPuntoFigura& p : Puntos(c)) {
            l.Pen.Ancho = AnchosFigura.LineaPunto;
            l.Pen.Color = ColorDeDispositivo(ColorDeSimbolo("t", p.Codigo));
            l.Pen.Estilo = EstiloPluma::Solida;
            const double theta = Radianes(180.0 + p.Longitud - f_.Rotacion);
            const double co = std::cos(theta), se = std::sin(theta);
            auto punto = [&](double r) { return TPunto{cx + R(r * co), cy - R(r * se)}; };
            double lo = 1e34, hi = -1e34, r1 = 0, r2 = 0;
            for (int k = 0; k < NumBandasOcupadas; ++k) {
                r1 = std::min(BandasOcupadas[k].Exterior, BandasOcupadas[k].Interior);
                r2 = std::max(BandasOcupadas[k].Exterior, BandasOcupadas[k].Interior);
                lo = std::min(lo, r1);
                hi = std::max(hi, r2);
                if (lineas) {
                    const TPunto P = punto(r2), Q = punto(r1);
                    l.MoveTo(P.x, P.y);
                    l.LineTo(Q.x, Q.y);
                }
            }
            if (NumBandasOcupadas == 0) continue;
            if (p.Velocidad < 0 && discos) {
                const int radio = R((r2 - r1) / 2);
                const TPunto Q = punto(r1);
                DibujarElipseLlena(l, Q.x, Q.y, radio, radio, kBlanco, 0, DecimasMmAPixeles(1));
            }
            if (larga) {
                l.Pen.Ancho = R(1.5 * AnchosFigura.LineaPunto);
                const TPunto P = punto(lo - 0.1 * (hi - lo)), Q = punto(hi + 0.075 * (hi - lo));
                l.MoveTo(P.x, P.y);
                l.LineTo(Q.x, Q.y);
            }
        }
    }
}

// Whether a box reaches into the circle of radius r about (cx, cy).
bool EntraEnCirculo(const TRect& c, int cx, int cy, int r) {
    const double dx = std::max({c.Left - cx, 0, cx - c.Right});
    const double dy = std::max({c.Top - cy, 0, cy - c.Bottom});
    return dx * dx + dy * dy < double(r) * r;
}

std::string SinLetra(const std::string& letras, char quitar) {
    std::string r;
    for (char c : letras)
        if (c != quitar) r += c;
    return r;
}


// Whether the points given fit the figure and every chart it needs holds them.
void ComprobarPuntos(const std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n) {
    if (n > MaxPuntosFigura) throw std::out_of_range("demasiados puntos en la figura");
    for (int c = 1; c <= CartasNecesarias; ++c)
        if (int(cartas[c].Puntos.size()) < n) throw std::out_of_range("faltan puntos de la carta " + std::to_string(c));
}

// Rotation: the ascendant of the first planet ring's chart when asked for,
// the reference longitude of the direction modes, or the cycle length.
double Pintor::Rotacion() const {
    double base = 0.0;
    if (Tiene(ComposicionRueda, '<') || (Tiene(ComposicionRueda, 'h') && !Tiene(ComposicionRueda, '>'))) {
        base = cartas_[std::clamp(CartaPrimerPlaneta, 1, MaxCartasFigura)].Cuspides[0];
        if (OpcionesCarta.DesplazarAR || OpcionesCarta.DesplazarDivisiones) base = OpcionesCarta.AscendenteCarta;
    }
    return ValorCiclo(Recortar(LeerParametroTexto("ascendente=", "")), base);
}

// The scale: line widths for the device, the centre and diameter of the box,
// the square, the unit disc and the corner texts' size.
void Pintor::Escalar() {
    TFiguraCarta& f = f_;
    const TDispositivo& dispositivo = *f.Dispositivo;
    const double rho = f.Rotacion;
    EscalaPintor = dispositivo.PuntosPulgadaX / 96.0;
    AnchosFigura = CalcularAnchosLinea(dispositivo.PuntosPulgadaX, InterruptorLineas, TamanosMarca[3]);
    f.CentroX = f.Izquierda + f.Ancho / 2;
    f.CentroY = f.Arriba + f.Alto / 2;
    const int D = std::min(f.Ancho, f.Alto);
    f.Diametro = D;
    const int cx = f.CentroX, cy = f.CentroY;
    if (dispositivo.EsPantalla) LecturaRaton = {cx, cy, rho};
    GeometriaFigura = TGeometriaFigura{rho, cx, cy, 999999, -999999, Tiene(ComposicionRueda, '*')};

    total_ = AnchoTotalAnillos > 0 ? AnchoTotalAnillos : 1.0;
    const double total = total_;
    f.RadioCuadro = AnchoUltimoB > 0 ? R(D / 2.0 * (total - AnchoUltimoB) / total) : R(0.475 * D);
    f.RadioDisco = R(D / 84.0);
    // The corner texts (name, As, MC, houses, data block) read at 9.5 pixels
    // at least on a wheel of a page's cell (more on a page larger than 1000
    // pixels); only a thumbnail (under about 230 pixels) takes them smaller,
    // with its size.
    f.TamanoTexto = TamanoDeLetraParaAltura(
        "Arial", std::max<double>(R(D * f.FactorTexto / 120.0), std::min(9.5 * FactorLetraLegible(), D / 24.0)));
    VaciarCajas();
}

// The frames the composition asks for: the box ("m") and the square ("M").
void Pintor::Marcos() {
    Lienzo& l = *f_.Lienzo;
    const int cx = f_.CentroX, cy = f_.CentroY;
    if (Tiene(ComposicionRueda, 'm')) {
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.Pen.Ancho = 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Pen.Color = ColorDeDispositivo(kCian);
        l.Rectangle(f_.Izquierda, f_.Arriba, f_.Izquierda + f_.Ancho - 1, f_.Arriba + f_.Alto - 1);
    }
    if (Tiene(ComposicionRueda, 'M')) {
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Pen.Color = ColorDeDispositivo(ColorHsb(330, 1, 1));
        l.Rectangle(cx - f_.RadioCuadro, cy - f_.RadioCuadro, cx + f_.RadioCuadro, cy + f_.RadioCuadro);
    }
}

// Whether, with the composition "d", an aspect ring lies right inside a zodiac ring.
bool AspectosJuntoAlZodiaco() {
    bool junto = false;
    if (Tiene(ComposicionRueda, 'd'))
        for (int k = 1; k < NumAnillos; ++k)
            if (AnillosRueda[k].Tipo == 'a' && AnillosRueda[k + 1].Tipo == 'z') junto = true;
    return junto;
}

// The texts round the figure, measured before the rings are laid out: the
// corner column, at its smallest letters on a small page, may still reach
// into the outer ring, whose glyphs and labels then keep clear of it.
std::vector<TRect> Pintor::MedirTextos() {
    std::vector<TRect> textos;
    if (DibujanteTextosFigura) {
        Lienzo& l = *f_.Lienzo;
        const int izquierdaAntes = SiguienteYIzquierda, derechaAntes = SiguienteYDerecha;
        // The mansion ring's key in both its forms: the longer one may set
        // the column in smaller letters, the shorter one's lines then stand
        // lower than the longer one's.
        const int omitidos = NumerosMansionesOmitidos;
        for (const int forma : {omitidos, 0}) {
            if (forma == 0 && omitidos != -2) break;
            NumerosMansionesOmitidos = forma;
            LienzoMedidor medidor(l);
            f_.Lienzo = &medidor;
            DibujanteTextosFigura(f_);
            f_.Lienzo = &l;
            SiguienteYIzquierda = izquierdaAntes;
            SiguienteYDerecha = derechaAntes;
            for (const TRect& r : medidor.Textos)
                if (std::find(textos.begin(), textos.end(), r) == textos.end()) textos.push_back(r);
        }
        NumerosMansionesOmitidos = omitidos;
    }
    textos.insert(textos.end(), TextosSobreFigura.begin(), TextosSobreFigura.end());
    return textos;
}

// The rings from the centre out, each over its share of the wheel's radius.
void Pintor::Anillos(const std::vector<TRect>& textos) {
    const int D = f_.Diametro;
    const double total = total_;
    double C = 0;
    int exterior = 0;
    char anterior = '\0';
    for (int k = 1; k <= NumAnillos; ++k) {
        const TAnilloRueda& anillo = AnillosRueda[k];
        const int Z = exterior;
        const double dentro = C;
        C += anillo.Ancho;
        const int Rk = R(D * 0.5 * C / total);
        const int c1 = std::clamp(int(anillo.Carta1), 1, MaxCartasFigura);
        const int c2 = std::clamp(int(anillo.Carta2), 1, MaxCartasFigura);
        switch (anillo.Tipo) {
            case 'z': {
                // Its glyphs noted: a planet ring's leader led far round the
                // wheel keeps its chord off them.
                Lienzo& real = *f_.Lienzo;
                LienzoAnotador anotador(real);
                f_.Lienzo = &anotador;
                AnilloZodiaco(Z, Rk, c1, anterior);
                f_.Lienzo = &real;
                anotador.Devolver();
                for (const TRect& t : anotador.Textos)
                    if (t.Right > t.Left && t.Bottom > t.Top) cajasAnillos_.push_back(t);
                break;
            }
            case 'p':
                AnilloPlanetas(Z, Rk, dentro, C, c1, anterior, textos, k == NumAnillos);
                break;
            case 'a':
                AnilloAspectos(Rk, c1, c2);
                break;
            default:
                break;  // blank space
        }
        anterior = anillo.Tipo;
        exterior = Rk;
    }
}

// The planet ring between the rings' widths `cDentro` and `cFuera` (of the
// total), from radius Z to Rk; the `ultimo` ring of the wheel, with no circle
// drawn past it, has the figure's box for its glyphs and labels.
void Pintor::AnilloPlanetas(int Z, int Rk, double cDentro, double cFuera, int carta, char anterior,
                            const std::vector<TRect>& textos, bool ultimo) {
    Lienzo& l = *f_.Lienzo;
    const int cx = f_.CentroX, cy = f_.CentroY;
    const double rho = f_.Rotacion;
    // The planets' labels keep clear of the cusps' lines and the angles' heads.
    const char* estilo = Tiene(ComposicionRueda, 'Q') ? "SI" : Tiene(ComposicionRueda, 'q') ? "si" : "no";
    std::vector<TMarcaEje> ejes;
    if (Tiene(ComposicionRueda, 'h')) {
        DibujarCuspides(cx, cy, estilo, l, cartas_[carta].Cuspides, rho, Rk, Z);
        ejes = MarcasEjes(cx, cy, estilo, l, cartas_[carta].Cuspides, rho, Rk, Z);
    }
    if (!Tiene(ComposicionRueda, 'i') && anterior != 'z') CirculoGrueso(Z);
    // The fonts follow the ring's width by the factors; a page's
    // start factors (0.75) gave glyphs and degrees of 3 or 4
    // pixels beside sign glyphs that fill their ring, so they are
    // held at least at the sizes the shipped designs ask for.
    const int tamanoEtiquetas =
        TamanoDeLetraParaAltura("Arial", R((Rk - Z) * std::max(f_.FactorTexto, kFactorTextoMinimo) / 18.0));
    const int tamanoGlifos = TamanoDeLetraParaAltura(
        FuenteSimbolosActual(), R((Rk - Z) * std::max(f_.FactorGlifos, kFactorGlifosMinimo) / 18.0));
    // The degrees read at 9 pixels at least on a wheel of a page's cell (grown with a page larger than
    // 1000 pixels), as its corner texts do; a thumbnail's shrink with it.
    const double alturaEtiquetas = std::min(9.0 * FactorLetraLegible(), f_.Diametro * 9.0 / 228.0);
    // The outermost ring may use its figure's box past its circle (not where
    // the star map writes its key in the page's corner): then every text
    // round the figure counts.
    const bool enCaja = ultimo && !GeometriaFigura.MapaEstelar;
    std::vector<TRect> dentro;
    for (const TRect& t : textos)
        if (enCaja || EntraEnCirculo(t, cx, cy, Rk)) dentro.push_back(t);
    // The star map writes its key in the page's corner after the wheel: a
    // label pushed out there (a crowd's last glyph) ran into it.
    if (GeometriaFigura.MapaEstelar && CajaClaveMapaEstelar)
        if (const TRect clave = CajaClaveMapaEstelar(); clave.Right > clave.Left && EntraEnCirculo(clave, cx, cy, Rk))
            dentro.push_back(clave);
    if (Tiene(ComposicionRueda, 'U')) return;
    const bool mayor = EscalaSobrePaginaDeMil() > 1.001;
    const TAnilloEnPaginaDeMil enMil =
        mayor ? AnilloDeMil(cDentro, cFuera, carta, estilo, enCaja) : TAnilloEnPaginaDeMil{};
    const TRect caja = enCaja ? TRect{f_.Izquierda, f_.Arriba, f_.Izquierda + f_.Ancho, f_.Arriba + f_.Alto} : TRect{};
    std::vector<TRect> nuevas;
    DibujarAnilloPlanetas(cx, cy, Z + EscalarRadioEntero(8), l, tamanoEtiquetas, tamanoGlifos, Puntos(carta), rho,
                          Rk, ejes, dentro, alturaEtiquetas, mayor ? &enMil : nullptr, caja, &nuevas, cajasAnillos_);
    cajasAnillos_.insert(cajasAnillos_.end(), nuevas.begin(), nuevas.end());
}

// The planet ring as the 1000-pixel page has it, for a larger page that lays
// its ring out as that page does: the wheel's box there (that page's grid
// box), the ring's radii, font sizes and label floor worked out from it as
// above, and the axes' marks outlined with that page's lengths and pens.
TAnilloEnPaginaDeMil Pintor::AnilloDeMil(double cDentro, double cFuera, int carta, const char* estilo, bool ultimo) {
    int x = 0, y = 0, ancho = 0, alto = 0;
    CajaEnPaginaDeMil(f_.Izquierda, f_.Arriba, f_.Ancho, f_.Alto, x, y, ancho, alto);
    ComoPaginaDeMil como;
    const TDispositivo& d = DispositivoActual;
    const double escalaPintor = EscalaPintor;
    const TAnchosLinea anchos = AnchosFigura;
    EscalaPintor = d.PuntosPulgadaX / 96.0;
    AnchosFigura = CalcularAnchosLinea(d.PuntosPulgadaX, InterruptorLineas, TamanosMarca[3]);
    TAnilloEnPaginaDeMil m;
    m.Cx = x + ancho / 2;
    m.Cy = y + alto / 2;
    m.D = R(std::min(ancho, alto) * 0.5 * cFuera / total_);
    const int Z = R(std::min(ancho, alto) * 0.5 * cDentro / total_);
    m.R0 = Z + EscalarRadioEntero(8);
    // Font sizes as the wheel takes them there: points on the canvas, whose
    // resolution a larger page keeps.
    const int ppp = std::max(1, f_.Lienzo->PuntosPulgadaY());
    auto puntos = [ppp](double altura) {
        int s = 1;
        while (s < 288 && s * double(ppp) / 72.0 < altura) ++s;
        return s;
    };
    m.TamanoEtiquetas = puntos(R((m.D - Z) * std::max(f_.FactorTexto, kFactorTextoMinimo) / 18.0));
    m.TamanoSimbolos = puntos(R((m.D - Z) * std::max(f_.FactorGlifos, kFactorGlifosMinimo) / 18.0));
    m.AlturaEtiquetas = std::min(9.0, std::min(ancho, alto) * 9.0 / 228.0);
    if (ultimo) m.Limite = {x, y, x + ancho, y + alto};
    if (Tiene(ComposicionRueda, 'h'))
        m.Ejes = MarcasEjes(m.Cx, m.Cy, estilo, *f_.Lienzo, cartas_[carta].Cuspides, f_.Rotacion, m.D, Z);
    EscalaPintor = escalaPintor;
    AnchosFigura = anchos;
    return m;
}

void Pintor::AnilloAspectos(int Rk, int c1, int c2) {
    const char quitar = OpcionesCarta.Helio ? 'e' : 't';
    LetrasAspecto1 = SinLetra(PuntosReceptores, quitar);
    LetrasAspecto2 = SinLetra(PuntosEmisores, quitar);
    const int Ra = Rk - EscalarRadioEntero(f_.DisposicionD ? 11 : 6);
    if (Ra > DecimasMmAPixeles(5) && !Tiene(ComposicionRueda, 'V'))
        DibujarLineasAspecto(f_.CentroX, f_.CentroY, Ra, *f_.Lienzo, Puntos(c2), Puntos(c1), c1 == c2, f_.Rotacion,
                             ModeloAspectosFigura);
}

// The white disc at the centre, the device report and the texts round the figure.
void Pintor::DiscoYTextos() {
    Lienzo& l = *f_.Lienzo;
    const int D = f_.Diametro;
    const int cx = f_.CentroX, cy = f_.CentroY;
    l.Fondo = ModoFondo::Opaco;
    const int disco = DiscoInterior > 0 ? R(DiscoInterior * D / total_) : f_.RadioDisco;
    if (!Tiene(ComposicionRueda, 'V')) DibujarElipseLlena(l, cx, cy, disco, disco, kBlanco, 0, AnchosFigura.Grueso);
    if (Tiene(ComposicionRueda, 'v')) InformeDispositivo(f_.Izquierda, f_.Arriba, int(EscalarAPixeles(9)), l, "Arial");
    if (DibujanteTextosFigura) DibujanteTextosFigura(f_);
}

}  // namespace

TAnchosLinea CalcularAnchosLinea(int x, bool lineasFinas, double marca) {
    auto ancho = [x](double k) { return std::max(1, R(k * x / 360.0)); };
    TAnchosLinea a;
    a.Fino = ancho(1);
    a.Medio = ancho(2);
    a.Tercio = ancho(3);
    a.Grueso = ancho(lineasFinas ? 3.0 : 4.5);
    a.Intermedio = std::max(1, (a.Medio + a.Tercio) / 2);
    a.LineaPunto = ancho(marca);
    return a;
}

void ReiniciarContadores() {
    CapaTextos = 0;
    SiguienteYIzquierda = 0;
    SiguienteYDerecha = 0;
}

void AmpliarBandaAspectos(int a, int b) {
    InicioBandas = std::min(InicioBandas, a);
    FinBandas = std::max(FinBandas, b);
}

void DibujarFiguraCarta(std::string_view diseno, std::string_view textoAspectos,
                        std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n, double ayanamsa,
                        double factorTexto, double factorGlifos, int alto, int ancho, int arriba, int izquierda,
                        TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return;
    LeerEstiloDibujo(diseno);
    DibujarFiguraCartaLeida(diseno, textoAspectos, cartas, n, ayanamsa, factorTexto, factorGlifos, alto, ancho, arriba,
                            izquierda, dispositivo);
}

void DibujarFiguraCartaLeida(std::string_view diseno, std::string_view textoAspectos,
                             std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n, double ayanamsa,
                             double factorTexto, double factorGlifos, int alto, int ancho, int arriba, int izquierda,
                             TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return;
    ConservarDispositivo prestado(dispositivo);
    MensajeFigura.clear();
    SumaCuadradosAmplitud = 0.0;

    LeerModeloAspectos(textoAspectos, ModeloAspectosFigura);

    n = std::max(n, 0);
    ComprobarPuntos(cartas, n);

    Pintor pintor(cartas, n, dispositivo);
    TFiguraCarta& f = pintor.Figura();
    f.Ayanamsa = ayanamsa;
    f.Diseno = std::string(diseno);
    f.FactorTexto = factorTexto;
    f.FactorGlifos = factorGlifos;
    f.Izquierda = izquierda;
    f.Arriba = arriba;
    f.Ancho = ancho;
    f.Alto = alto;

    pintor.Multiplicar(Tiene(ComposicionRueda, 'U') ? 1.0 : ArmonicoActual, true);
    pintor.ClasificarVectores();
    f.Rotacion = pintor.Rotacion();
    pintor.Escalar();
    pintor.Marcos();
    f.DisposicionD = AspectosJuntoAlZodiaco();
    // The mansion ring's key is measured in its longer form: whether the
    // ring holds its numbers is known once it is drawn.
    NumerosMansionesOmitidos = -2;
    const std::vector<TRect> textos = pintor.MedirTextos();
    pintor.Anillos(textos);
    pintor.DiscoYTextos();
    NumerosMansionesOmitidos = -1;
}
