/*
 * Turns one command's text fields into either a world map of harmonic values or a set of Legendre
 * curves, depending on the sign of Q. For a map, the text becomes a run record. Successive steps
 * on that record fix the grid size, the degree and term filter, the value source, the pixel
 * rectangle and finally the grids. The order matters because each step reads what earlier ones
 * left in the record. The term filter is shared state outside the record, so a run changes it for
 * other users too. Local extrema of the finished grid go to a file that a later run can load as a
 * polyhedron.
 */
#include "globes/mapaglobal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "chartdrawing/enlaces.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/analisispoliedro.h"
#include "globes/curvaslegendre.h"
#include "globes/lecturamapa.h"
#include "globes/pinturamapa.h"
#include "globes/superposicionmapa.h"
#include "globes/puntosesfera.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The test is written negated so that NaN, which fails the comparison, throws as well as values
// too large for an int. Halves follow the current rounding mode, by default to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int Redondear(double x) {
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Valor fuera de rango"_cp);
    return static_cast<int>(std::nearbyint(x));
}

bool Contiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// The coefficient file part reduced to a bare name; a "|model" suffix kept.
std::string NombreCoeficientes(const std::string& texto) {
    // Only the part before the bar goes through NombreSeguro; the bar and what follows are
    // appended unchanged, so the model suffix reaches the coefficient reader as typed.
    const auto barra = texto.find('|');
    if (barra == std::string::npos) return NombreSeguro(texto);
    return NombreSeguro(texto.substr(0, barra)) + texto.substr(barra);
}

}  // namespace

// The limits sit just above whole numbers so that an age of exactly -3, or one slightly off
// through rounding, still gets its own step: -3 gives 3, -2 gives 2, -1 gives 1.5, and zero or
// more gives 1.
double FactorEdadMapa(double edad) {
    if (edad < -4.9999) return 6;
    if (edad < -3.9999) return 4;
    if (edad < -2.9999) return 3;
    if (edad < -1.9999) return 2;
    if (edad < 0) return 1.5;
    return 1;
}

void DimensionesRejillaMapa(int q, double edad, bool globo, int& columnas, int& filas, int& paso) {
    // Kept finite before it becomes an integer.
    int W = Redondear(std::min(std::fabs(double(q)) * FactorEdadMapa(edad), 1e6));
    paso = 2;
    // A globe needs a width that is a multiple of 24, so the step is rounded first and the width
    // rebuilt from it. A width of 1000 gives step 42 and 1008 columns; the smallest globe grid is
    // 48 columns with step 2.
    if (globo) {
        paso = std::max(Redondear(W / 24.0), 2);
        W = 24 * paso;
    }
    // The cap comes after the globe rounding, and 1440 is itself 24 times 60, so a capped globe
    // still satisfies the multiple-of-24 rule.
    if (W > MaxColumnasMapa) {
        W = MaxColumnasMapa;
        paso = 60;
    }
    columnas = W;
    // Half the width, rounded up: 360 columns give 180 rows, 361 give 181, and the cap of 1440
    // gives exactly 720.
    filas = (W - 1) / 2 + 1;
}

// Builds the record from text alone. Fields are cut to fixed lengths before use, and later
// switches are derived from earlier ones, so the assignments can't be reordered freely.
std::unique_ptr<TMapaGlobal> LeerOrdenMapaGlobal(const TEntradaMapaGlobal& e) {
    auto m = std::make_unique<TMapaGlobal>();
    const std::string orden = e.Orden.substr(0, 48);
    m->Rotulo = ExtraerCampo("/", orden, "9|h-1", 1).substr(0, 16);
    m->N = TextoAEntero(ExtraerCampo("|", m->Rotulo, "9", 1), 9);
    m->Terminos = ExtraerCampo("|", m->Rotulo, "h-1", 2);
    // A starred label carries no usable degree, so it is taken from the subharmonic: 4 gives
    // degree 48. AjustarFiltroMapa tests for the same mark again to choose the filter.
    if (Contiene(m->Rotulo, "*|*")) m->N = Redondear(12.0 * Subarmonico);
    // A missing order falls back to the degree just settled, which is why N must be final here,
    // including the starred case.
    m->M = TextoAEntero(ExtraerCampo("/", orden, "", 2), m->N);
    m->Q = TextoAEntero(ExtraerCampo("/", orden, "", 3), 0);
    m->Muestras = std::min(TextoAEntero(ExtraerCampo("/", orden, "", 4), 1440), 1440);
    m->FactorRelieve = TextoAReal(ExtraerCampo("/", orden, "", 5), 0);

    const std::string archivo = e.Archivo.substr(0, 120);
    m->Estilo = ExtraerCampo("/", archivo, "", 1).substr(0, 12);
    // Style letters are case-sensitive: "b" asks for a globe and "B" for the double globe, so the
    // text must not be upper-cased as the place text is.
    m->ConCoeficientes = Contiene(m->Estilo, "m");
    m->ProyectarLatitud = Contiene(m->Estilo, "l");
    m->MezclarHorizonte = Contiene(m->Estilo, "H");
    m->VolcarLegendre = Contiene(m->Estilo, "d");
    m->Colatitud = Contiene(m->Estilo, "c");
    m->GloboDoble = Contiene(m->Estilo, "B");
    m->Polares = Contiene(m->Estilo, "S");
    if (m->ConCoeficientes)
        m->ArchivoCoeficientes =
            NombreCoeficientes(ExtraerCampo("/", archivo, ArchivoEntradaAjusta, 2).substr(0, 24));

    m->Lugar = MayusculasSinAcentos(e.Lugar);
    m->Anillos = Contiene(m->Lugar, "/R");
    m->RelievePoliedro = Contiene(m->Lugar, "/P");
    // Relief implies faces, and on the next line relief and the double globe both imply a globe.
    // Later code can therefore test Globo alone to rule out a flat map.
    m->CarasPoliedro = Contiene(m->Lugar, "/F") || m->RelievePoliedro;
    m->Globo = Contiene(m->Lugar, "/B") || m->RelievePoliedro || Contiene(m->Estilo, "b") || m->GloboDoble;
    m->OpcionesPoliedro = LeerOpcionesPoliedro(e.Lugar);
    m->Ecuatorial = m->OpcionesPoliedro.Ecuatorial;

    m->Lemb = BuscarParametro("lemb");
    // Depends on Globo being settled above; a globe ignores the turned-map option.
    m->Volteado = BuscarParametro("volteado") && !m->Globo;
    m->NoCarta = BuscarParametro("nochart");

    m->Caja = e.Caja;
    m->Dispositivo = e.Dispositivo;
    m->SideralGreenwich = e.SideralGreenwich;
    m->MeridianoInferior = e.MeridianoInferior;
    // The upper meridian is opposite the lower one, hence the half turn: a lower meridian at 200
    // degrees gives a local sidereal angle of 20.
    m->SideralLocal = NormalizarGrados(e.MeridianoInferior + 180.0);
    m->LatitudCarta = e.LatitudCarta;
    m->LongitudCarta = e.LongitudCarta;
    m->Oblicuidad = e.Oblicuidad;
    m->GiroGlobo = m->NoCarta ? 0.0 : NormalizarGrados(e.SideralGreenwich);
    m->TextoArmonicos = ExpandirRangos(TextoArmonicosActivos()).substr(0, 36);
    return m;
}

// ---- Term filter, N and modes -----------------------------------------------------------

void RotuloTerminos(TMapaGlobal& mapa) {
    // The old label is copied first because its third and fourth fields are still needed while the
    // new one is built. Degree 9 with filter letter h and number 5 gives "9h5" followed by those
    // fields, cut to 16 characters.
    const std::string viejo = mapa.Rotulo;
    std::string r = std::to_string(mapa.N) + FiltroDeTerminos.Letra + std::to_string(FiltroDeTerminos.K) +
                    ExtraerCampo("|", viejo, "", 3) + ExtraerCampo("|", viejo, "", 4);
    mapa.Rotulo = r.substr(0, 16);
}

// Takes the degree from the active harmonics instead of from the command, overwriting N, the
// filter number and the label. Both the "A" filter and the plain dominant mode go through here.
void FiltroArmonicosActivos(TMapaGlobal& mapa) {
    if (std::fabs(ArmonicoActual) < std::fabs(Subarmonico)) FiltroDeTerminos.Letra = 'A';
    FijarGradosPermitidos(TextoArmonicosActivos());
    mapa.TextoArmonicos = ExpandirRangos(TextoArmonicosActivos()).substr(0, 36);
    // Each harmonic is stored as a character whose code is its number, so the last character's
    // code becomes the degree. The unsigned cast keeps codes above 127 from turning negative; an
    // empty text gives degree 0.
    const int ultimo = mapa.TextoArmonicos.empty() ? 0 : (unsigned char)mapa.TextoArmonicos.back();
    mapa.N = ultimo;
    FiltroDeTerminos.K = ultimo;
    RotuloTerminos(mapa);
}

// The modes form a chain: serendip switches on paprika, paprika the house mode, and the house mode
// the dominant one. Testing a weaker flag therefore also catches the stronger ones.
void LeerModosMapa(TMapaGlobal& mapa) {
    const bool serendip = BuscarParametro("serendip");
    const bool paprika = BuscarParametro("paprika") || serendip;
    mapa.Oblatas = BuscarParametro("EspecialOblatas");
    mapa.Serendip = serendip;
    mapa.Paprika = paprika;
    mapa.Casa = BuscarParametro("sapristi") || paprika;
    mapa.Dominante = BuscarParametro("dominartis") || mapa.Casa;
    mapa.Vieja = BuscarParametro("oldpotentia");
    std::string t;
    if (mapa.Casa && OpcionesCarta.Modo == ModoDomal) {
        // The system number indexes a table of names, so it is clamped to the table before use.
        const int s = std::clamp<int>(SistemaCasas, 0, NumSistemasCasas - 1);
        t = "domal " + std::string(NombresSistemasCasas[s]).substr(0, 12);
        if (mapa.Paprika) t += " /ASC";
    } else if (mapa.Casa && OpcionesCarta.Modo == ModoHorizontal) {
        t = "ACIMUTAL";
        if (mapa.Paprika) t += std::string(" compensado") + (mapa.Serendip ? " en distancia" : " en altura");
    } else if (mapa.Dominante && !mapa.Casa) {
        // Only the dominant mode without houses replaces the degree and filter. The house modes
        // keep what the command gave, since their values come from DominanteDeLugar and not from
        // the term filter.
        FiltroArmonicosActivos(mapa);
        t = std::string(mapa.Vieja ? "(OP) " : "") + "DOMINANTE VIBRATORIA";
    }
    mapa.TituloModo = t.substr(0, 36);
}

// Resolves the command's filter text against the current harmonic and subharmonic. Negative
// numbers mean "use the current harmonic": with "9|h-1" and harmonic 5, the number becomes 5, N
// stays 9 and the label is rewritten.
void AjustarFiltroMapa(TMapaGlobal& mapa) {
    TFiltroTerminos& f = FiltroDeTerminos;
    const int h = Redondear(ArmonicoActual), w = Redondear(Subarmonico);
    f.Letra = mapa.Terminos.empty() ? 'h' : mapa.Terminos[0];
    f.K = TextoAEntero(mapa.Terminos.size() > 1 ? mapa.Terminos.substr(1) : std::string(), 1);
    f.Z = !BuscarParametro("nozero");
    // Must run before the general replacement of negative numbers below, which would hide that
    // both values were negative. N is raised to at least the filter number, so harmonic 7 with
    // subharmonic 5 gives N = 7.
    if ((f.Letra == 'u' || f.Letra == 'v') && f.K < 0 && mapa.N < 0) {
        f.K = h;
        mapa.N = std::max(w, f.K);
        RotuloTerminos(mapa);
    }
    // The degree is pinned to the subharmonic and the filter number may not exceed it: subharmonic
    // 5 with harmonic 7 gives 5 for both.
    if (BuscarParametro("sectorial") && f.Letra == 'd') {
        mapa.N = w;
        f.K = std::min(h, mapa.N);
        RotuloTerminos(mapa);
    }
    if (mapa.N <= 0) mapa.N = h;
    if (f.K < 0) {
        f.K = h;
        RotuloTerminos(mapa);
    }
    // The starred label selects filter "i" with two bounds, the second held at or below the first.
    if (Contiene(mapa.Rotulo, "*|*")) {
        f.Letra = 'i';
        f.I1 = w;
        f.I2 = std::min(h, f.I1);
    }
    if (f.Letra == 'A') FiltroArmonicosActivos(mapa);
    // The modes come before the degree cap because the dominant mode may set a new N from the
    // harmonics text, and that value needs capping too.
    LeerModosMapa(mapa);
    // The toolkit stops at degree 48: say so in the label rather than read past its tables.
    if (mapa.N > GradoMaximoLegendre) {
        mapa.N = GradoMaximoLegendre;
        RotuloTerminos(mapa);
    }
}

// ---- Value source and geometry -------------------------------------------------------------

void PrepararFuenteMapa(TMapaGlobal& mapa) {
    const int W = mapa.Columnas, H = mapa.Filas;
    if (mapa.ConCoeficientes) {
        mapa.Coeficientes = std::make_unique<TCoeficientesEsfericos>();
        mapa.TablaLegendre = std::make_unique<TTablaLegendre>();
        LeerCoeficientesEsfericos(*mapa.Coeficientes, mapa.ArchivoCoeficientes);
        // The degree is lowered before the Legendre table is prepared, because the table is built
        // for the coefficients' current highest degree. A file that stops below N keeps its own
        // degree.
        if (mapa.Coeficientes->GradoMayor() > mapa.N) mapa.Coeficientes->FijarGradoMayor(mapa.N);
        if (!PrepararTablaLegendre(*mapa.Coeficientes, *mapa.TablaLegendre, mapa.Coeficientes->GradoMayor()))
            throw std::runtime_error("Memoria insuficiente para la tabla de Legendre");
        if (mapa.ProyectarLatitud)
            ProyectarCoeficientesEnPunto(*mapa.Coeficientes, *mapa.TablaLegendre, mapa.LatitudCarta,
                                         mapa.SideralLocal);
        if (mapa.MezclarHorizonte) {
            TListaPuntosEsfera p;
            // The count is held to the fixed size of the point list, since the loop below writes
            // that many entries.
            p.Cuenta = std::clamp<int>(mapa.Horizonte.Cuenta, 0, MaxPuntosMezcla);
            for (int k = 0; k < p.Cuenta; ++k) {
                p.Latitud[k] = mapa.Horizonte.Latitudes[k];
                p.Longitud[k] = mapa.Horizonte.Longitudes[k];
            }
            MezclarCoeficientesConPuntos(*mapa.Coeficientes, *mapa.TablaLegendre, p, mapa.Estilo);
        }
        // Remembered so that CalcularRejillaMapa negates the latitude it computes with for this
        // model, while the stored latitudes keep their normal sign.
        mapa.Igrf = Contiene(mapa.ArchivoCoeficientes, "IGRF95");
        return;
    }
    mapa.PerfilLatitud.assign(std::max(H, 0), 0.0);
    mapa.PerfilLongitud.assign(std::max(W, 0), 0.0);
    if (mapa.N < 0 || mapa.N > GradoMaximoLegendre || mapa.M < 0 || mapa.M > GradoMaximoLegendre)
        throw std::out_of_range("Grado u orden fuera de rango: " + std::to_string(mapa.N) + ", " +
                                std::to_string(mapa.M));
    // With an order above the degree, the latitude profile keeps its zeros, as the associated
    // Legendre function itself is zero there. Degree 3 with order 5 thus gives a map of zeros, not
    // an error.
    if (mapa.M <= mapa.N) {
        const TPolinomioLegendre p = ConstruirLegendre(mapa.N, mapa.M);
        // Dividing by the root of the norm puts terms of different degree and order on a common
        // scale.
        const double escala = 1.0 / std::sqrt(static_cast<double>(NormaLegendre(mapa.N, mapa.M)));
        double maximo = 0, minimo = 0;
        MuestrearLegendre(p, H, mapa.PerfilLatitud, maximo, minimo, escala, 1.0, -1.0, mapa.Colatitud);
    }
    MuestrearCosenoLongitud(mapa.M, W, mapa.PerfilLongitud);
}

void RectanguloMapa(TMapaGlobal& mapa) {
    const TCajaMapa& c = mapa.Caja;
    mapa.CentroX = c.X + c.Ancho / 2;
    mapa.CentroY = c.Y + c.Alto / 2;
    mapa.AnchoMapa = c.Ancho;
    mapa.AltoMapa = c.Alto;
    // A single globe takes the largest centred square; the other views need a rectangle twice as
    // wide as high. A box of 800 by 300 becomes 600 by 300, and 800 by 600 becomes 800 by 400.
    if (mapa.Globo && !mapa.GloboDoble) {
        mapa.AnchoMapa = mapa.AltoMapa = std::min(c.Ancho, c.Alto);
        mapa.OffsetGlobo = 0;
        mapa.EscalaGlobo = 1.0;
    } else {
        if (2 * c.Alto < c.Ancho)
            mapa.AnchoMapa = 2 * c.Alto;
        else
            mapa.AltoMapa = Redondear(c.Ancho / 2.0);
        // A quarter of the width is the distance from the centre to the middle of each half, where
        // a half-scale globe fits: 200 pixels for a width of 800.
        mapa.OffsetGlobo = mapa.AnchoMapa / 4;
        mapa.EscalaGlobo = 0.5;
    }
    // Integer division plus one makes a cell wider than the column spacing, so neighbours overlap
    // instead of leaving gaps: 800 pixels over 360 columns is 2.22 each, drawn as 3.
    if (mapa.Columnas > 0) mapa.AnchoCelda = mapa.AnchoMapa / mapa.Columnas + 1;
    if (mapa.Filas > 0) mapa.AltoCelda = mapa.AltoMapa / mapa.Filas + 1;
}

// ---- Cell values ---------------------------------------------------------------------------

double GradoDominante(const TMapaGlobal& mapa, int& clase) {
    clase = 0;
    double mejor = 0;
    for (int n = 1; n <= std::min(mapa.CuentaGrados, GradoMaximoLegendre); ++n) {
        double v = static_cast<double>(mapa.SumasGrado[n]);
        // The root evens out the number of orders per degree. Sums of 3 at degree 1 and 4.5 at
        // degree 4 become 1.73 and 1.5, so degree 1 wins; without the division degree 4 would.
        if (!mapa.Vieja) v /= std::sqrt(2.0 * n + 1.0);
        // The first degree is accepted whatever its sign, so a cell whose sums are all negative
        // still gets a class.
        if (clase == 0 || v > mejor) {
            mejor = v;
            clase = n;
        }
    }
    return mejor;
}

// Sums the accepted terms at one point, reusing work across the grid: the term list and column
// tables last a run, the Legendre factors last a row. Callers should go row by row, since each
// change of latitude recomputes the row's factors.
long double SintetizarCelda(TMapaGlobal& mapa, int columna, double longitud, double latitud) {
    constexpr long double GradoARad = 3.14159265358979323846264338327950288L / 180.0L;
    constexpr int Ordenes = GradoMaximoLegendre + 1;
    const TCoeficientesEsfericos& tabla = *mapa.Coeficientes;
    const int N = std::min(tabla.GradoMayor(), GradoMaximoLegendre);
    if (!mapa.TerminosListos) {
        FijarGradosPermitidos(TextoArmonicosActivos());
        mapa.TerminosActivos.clear();
        for (int n = 0; n <= N; ++n)
            for (int m = 0; m <= n; ++m) {
                const TTerminoFiltrado f = FiltrarTermino(N, n, m);
                const int i = IndiceDeTermino(n, m);
                // Terms with practically zero coefficients are dropped here, once, so they cost
                // nothing in the cells.
                if (!f.Aceptado || std::fabs(tabla.G(i)) + std::fabs(tabla.H(i)) < 0.000001L) continue;
                // The coefficients come from n and m, but the degree and order stored are those
                // the filter returned, which may differ. The evaluation below relies on the stored
                // pair.
                mapa.TerminosActivos.push_back({f.N, f.M, tabla.G(i), tabla.H(i)});
            }
        mapa.CosenosColumna.assign(std::size_t(std::max(mapa.Columnas, 0)) * Ordenes, 0.0L);
        mapa.SenosColumna.assign(mapa.CosenosColumna.size(), 0.0L);
        for (int c = 1; c <= mapa.Columnas; ++c)
            for (int m = 0; m < Ordenes; ++m) {
                // Each column owns a block of 49 orders: column 3, order 2 is at 2 * 49 + 2 = 100.
                const std::size_t k = std::size_t(c - 1) * Ordenes + m;
                mapa.CosenosColumna[k] = std::cos(m * mapa.Longitud[c - 1] * GradoARad);
                mapa.SenosColumna[k] = std::sin(m * mapa.Longitud[c - 1] * GradoARad);
            }
        mapa.TerminosListos = true;
    }
    // An exact comparison suffices because a row passes the same double for each of its cells. The
    // starting value 1e300 matches no latitude and so forces the first computation.
    if (latitud != mapa.LatitudFila) {
        // The cosine of latitude plus 90 is minus the sine of the latitude: -1 at the north pole,
        // 0 at the equator, 1 at the south pole.
        const long double x = std::cos((latitud + 90.0L) * GradoARad);
        mapa.LegendreFila.resize(mapa.TerminosActivos.size());
        for (std::size_t t = 0; t < mapa.TerminosActivos.size(); ++t) {
            const auto& a = mapa.TerminosActivos[t];
            const int j = IndiceDeTermino(a.N, a.M);
            const TPolinomioLegendre* p = (*mapa.TablaLegendre)[j].get();
            const long double l = p ? EvaluarLegendre(*p, x) : EvaluarLegendre(ConstruirLegendre(a.N, a.M), x);
            mapa.LegendreFila[t] = l * tabla.Norma(j);
        }
        mapa.LatitudFila = latitud;
    }
    mapa.CuentaGrados = tabla.GradoMayor();
    // The sums belong to one cell; without this reset they would pile up across the grid and spoil
    // GradoDominante.
    for (int n = 0; n <= N; ++n) mapa.SumasGrado[n] = 0;
    // The tables are used only if the longitude is exactly that column's. Other points get their
    // cosine and sine computed directly, so the function also works off the grid.
    const bool enRejilla = columna >= 1 && columna <= mapa.Columnas && mapa.Longitud[columna - 1] == longitud;
    long double total = 0;
    for (std::size_t t = 0; t < mapa.TerminosActivos.size(); ++t) {
        const auto& a = mapa.TerminosActivos[t];
        long double c, s;
        if (enRejilla) {
            const std::size_t k = std::size_t(columna - 1) * Ordenes + a.M;
            c = mapa.CosenosColumna[k];
            s = mapa.SenosColumna[k];
        } else {
            c = std::cos(a.M * longitud * GradoARad);
            s = std::sin(a.M * longitud * GradoARad);
        }
        const long double v = mapa.LegendreFila[t] * (a.G * c + a.H * s);
        total += v;
        mapa.SumasGrado[a.N] += v;
    }
    return total;
}

// The house modes take precedence over a coefficient table, and the single-term product is the
// last resort. Relief follows the value unless polyhedral faces are on, in which case relief and
// face number come from the polyhedral grid.
TValorCelda ValorDeMapa(TMapaGlobal& mapa, int fila, int columna, double longitud, double latitud) {
    TValorCelda r;
    if (mapa.Casa) {
        const TResultadoDominante d =
            DominanteDeLugar(Redondear(Subarmonico), Redondear(ArmonicoActual), mapa.TextoArmonicos,
                             OpcionesCarta.Modo == ModoDomal, mapa.Paprika, mapa.Serendip, latitud, longitud, 0.0);
        r.Valor = d.Fuerza;
        r.Clase = d.Dominante;
        r.Cara = r.Clase;
    } else if (mapa.ConCoeficientes) {
        r.Valor = static_cast<double>(SintetizarCelda(mapa, columna, longitud, latitud));
        if (mapa.Dominante) {
            // SintetizarCelda has just filled the sums, so the total it returned is replaced by
            // the winning degree's sum.
            r.Valor = GradoDominante(mapa, r.Clase);
            r.Cara = r.Clase;
        }
    } else {
        r.Valor = mapa.PerfilLongitud[columna - 1] * mapa.PerfilLatitud[fila - 1];
    }
    r.Relieve = r.Valor;
    if (mapa.CarasPoliedro) {
        // Without a loaded grid the cell sees no face: unit relief, face 0.
        if (mapa.Rejilla) {
            r.Relieve = BuscarCaraPoliedro(*mapa.Rejilla, longitud, latitud, r.Cara);
        } else {
            r.Relieve = 1.0;
            r.Cara = 0;
        }
    }
    return r;
}

// Visits the cells on the page row by row and gathers the range and power along the way. Rows off
// the page still get their position and latitude but are marked as not computed.
void CalcularRejillaMapa(TMapaGlobal& mapa) {
    const int W = mapa.Columnas, H = mapa.Filas;
    const std::size_t celdas = std::size_t(std::max(W, 0)) * std::size_t(std::max(H, 0));
    // Cells left uncomputed must read as zero, never as stale memory.
    mapa.Valor.assign(celdas, 0.0f);
    mapa.Relieve.assign(celdas, 0.0f);
    mapa.Clase.assign(celdas, 0.0f);
    mapa.Cara.assign(celdas, 0.0f);
    mapa.FilaCalculada.assign(std::max(H, 0), 0);
    mapa.FilaY.assign(std::max(H, 0), 0);
    mapa.Latitud.assign(std::max(H, 0), 0.0);
    mapa.CosLatitud.assign(std::max(H, 0), 0.0);
    mapa.ColumnaX.assign(std::max(W, 0), 0);
    mapa.Longitud.assign(std::max(W, 0), 0.0);
    // The longitudes must be complete before the first cell, because SintetizarCelda builds its
    // tables for the whole width on its first call. With 360 columns they are cell centres, from
    // 0.5 to 359.5.
    for (int i = 1; i <= W; ++i) mapa.Longitud[i - 1] = (i - 0.5) * 360.0 / W;
    // Discards the term and row tables of an earlier pass, which may have used another filter or
    // grid.
    mapa.TerminosListos = false;
    mapa.LatitudFila = 1e300;

    const std::string cabeza = ("Calculando Mapa " + mapa.Rotulo).substr(0, 32) + "... ";
    MostrarProgreso(cabeza + "0/" + std::to_string(H));
    AvanzarProgreso(0);
    mapa.Minimo = 1e31;
    mapa.Maximo = -1e31;
    double potencia = 0;
    const int altoPagina = mapa.Dispositivo ? mapa.Dispositivo->Alto : 0;
    const int anchoPagina = mapa.Dispositivo ? mapa.Dispositivo->Ancho : 0;
    const int arriba = mapa.CentroY - mapa.AltoMapa / 2, izquierda = mapa.CentroX - mapa.AnchoMapa / 2;
    for (int j = 1; j <= H; ++j) {
        MostrarProgreso(cabeza + std::to_string(j) + "/" + std::to_string(H));
        AvanzarProgreso(Redondear(100.0 * j / H));
        mapa.FilaY[j - 1] = arriba + Redondear(double(j - 1) * mapa.AltoMapa / H);
        mapa.Latitud[j - 1] = 90.0 - (j - 0.5) * 180.0 / H;
        // Only the calculation sees the reversed sign; drawing and the extrema text use the stored
        // latitude.
        const double latCalculo = mapa.Igrf ? -mapa.Latitud[j - 1] : mapa.Latitud[j - 1];
        const double cosLat = std::cos(latCalculo * Pi / 180.0);
        mapa.CosLatitud[j - 1] = cosLat;
        if (mapa.FilaY[j - 1] < 0 || mapa.FilaY[j - 1] > altoPagina) continue;
        mapa.FilaCalculada[j - 1] = 1;
        for (int i = 1; i <= W; ++i) {
            mapa.ColumnaX[i - 1] = izquierda + Redondear(double(i - 1) * mapa.AnchoMapa / W);
            mapa.Longitud[i - 1] = (i - 0.5) * 360.0 / W;
            const std::size_t k = mapa.Celda(j, i);
            mapa.Valor[k] = mapa.Relieve[k] = mapa.Clase[k] = 0.0f;
            mapa.Cara[k] = 1.0f;
            if (mapa.ColumnaX[i - 1] < 0 || mapa.ColumnaX[i - 1] > anchoPagina) continue;
            const TValorCelda v = ValorDeMapa(mapa, j, i, mapa.Longitud[i - 1], latCalculo);
            mapa.Valor[k] = static_cast<float>(v.Valor);
            mapa.Relieve[k] = static_cast<float>(v.Relieve);
            mapa.Clase[k] = static_cast<float>(v.Clase);
            mapa.Cara[k] = static_cast<float>(v.Cara);
            // Rows shrink towards the poles, so squares are weighted by the cosine of the
            // latitude, in proportion to the cell's area.
            potencia += cosLat * v.Valor * v.Valor;
            mapa.Maximo = std::max(mapa.Maximo, v.Valor);
            mapa.Minimo = std::min(mapa.Minimo, v.Valor);
        }
    }
    // The first round widens a flat range, the second one that is merely too narrow. A constant 5
    // becomes 4 to 6 and passes the second test; a spread of 0.00005 is caught by the second round
    // only.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const bool estrecho = vuelta == 0 ? !(mapa.Minimo < mapa.Maximo) : mapa.Maximo - mapa.Minimo < 0.0001;
        if (estrecho) {
            mapa.Minimo -= 1;
            mapa.Maximo += 1;
        }
    }
    // Scales the weighted sum so that the result doesn't depend on grid size: a constant 1 over a
    // full grid gives about 2 pi. An empty grid gives 0 instead of dividing by zero.
    mapa.Potencia = H > 0 && W > 0 ? Pi * Pi * potencia / H / W : 0.0;
    mapa.TerminosListos = false;
    mapa.LatitudFila = 1e300;
}

// ---- Extrema file --------------------------------------------------------------------------

std::string TextoExtremosMapa(const TMapaGlobal& mapa) {
    const int W = mapa.Columnas, H = mapa.Filas;
    std::string texto;
    if (W <= 0 || H <= 0 || mapa.Valor.size() < std::size_t(W) * std::size_t(H)) return texto;
    // The letter M in the target frame text asks for minima as well; in dominant mode the second
    // pass is left out.
    const bool minimos =
        Contiene(MayusculasSinAcentos(mapa.OpcionesPoliedro.MarcoDestino), "M") && !mapa.Dominante;
    char linea[96];
    for (int pasada = 0; pasada < (minimos ? 2 : 1); ++pasada) {
        for (int j = 1; j <= H; ++j) {
            if (!mapa.FilaCalculada[j - 1]) continue;
            for (int i = 1; i <= W; ++i) {
                const float v = mapa.Valor[mapa.Celda(j, i)];
                bool extremo = true;
                int iguales = 0, vecinos = 0;
                for (int dj = -1; dj <= 1 && extremo; ++dj) {
                    // Beyond the first or last row the edge row is read again, so the index stays
                    // inside the grid.
                    const int f = std::clamp(j + dj, 1, H);
                    // Rows off the page were never computed: they are no neighbours.
                    if (!mapa.FilaCalculada[f - 1]) continue;
                    for (int di = -1; di <= 1; ++di) {
                        if (dj == 0 && di == 0) continue;
                        // Columns wrap round the globe: with 360 columns, the western neighbour of
                        // column 1 is column 360.
                        const int c = (i + di - 1 + W) % W + 1;
                        const float u = mapa.Valor[mapa.Celda(f, c)];
                        ++vecinos;
                        if (u == v) ++iguales;
                        if (pasada == 0 ? u > v : u < v) {
                            extremo = false;
                            break;
                        }
                    }
                }
                // A cell equal to its whole neighbourhood lies on a plateau and is no extremum.
                // This also drops a cell with no counted neighbours, where both counts are zero.
                if (!extremo || iguales == vecinos) continue;
                std::snprintf(linea, sizeof linea, "%9.3f%9.3f%11.4f%5d\r\n", NormalizarGrados(mapa.Longitud[i - 1]),
                              mapa.Latitud[j - 1], static_cast<double>(v), iguales);
                texto += linea;
            }
        }
    }
    return texto;
}

int EscribirExtremosMapa(const TMapaGlobal& mapa) {
    const std::string texto = TextoExtremosMapa(mapa);
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "kugel.lex", texto))
        throw std::runtime_error("No se pudo escribir kugel.lex");
    // Each record ends in one newline, so counting them gives the number of extrema.
    return static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
}

// ---- The run -------------------------------------------------------------------------------

void CalcularMapaGlobal(TMapaGlobal& mapa) {
    int W = 0, H = 0;
    DimensionesRejillaMapa(mapa.Q, EdadDirecciones, mapa.Globo, W, H, mapa.PasoRejilla);
    if (mapa.Globo) AnadirLineaParametro("+", "waskugel");
    FijarEscalaBicolor(mapa);
    bool hayPuntos = false;
    const std::string puntos = LeerParametroTexto("puntos=", "", hayPuntos);
    // A map with no point file is a map of the Earth, with its coasts: only a
    // point file that names another body takes the Earth's layers away (the
    // default pattern name "io_pat.txb" names no body at all).
    const std::string cuerpo = hayPuntos ? BuscarLetraPlaneta(LeerNombrePatron(NombreSeguro(puntos))) : "T";
    if (cuerpo != "T" && cuerpo != "e") {
        AnadirLineaParametro("+", "noEarth");
        mapa.Capas = false;
    }
    // The whole box serves as a provisional rectangle for the steps before RectanguloMapa, which
    // replaces it with the fitted one.
    mapa.CentroX = mapa.Caja.X + mapa.Caja.Ancho / 2;
    mapa.CentroY = mapa.Caja.Y + mapa.Caja.Alto / 2;
    mapa.AnchoMapa = mapa.Caja.Ancho;
    mapa.AltoMapa = mapa.Caja.Alto;
    AjustarFiltroMapa(mapa);
    FijarVistaGlobo(mapa);
    if (hayPuntos && mapa.NoCarta) DibujarArchivoPuntos(mapa, true, false, puntos, 0);
    mapa.Columnas = W;
    mapa.Filas = H;
    // The horizon circle has to exist before PrepararFuenteMapa, which copies its points when the
    // style asks for mixing.
    CirculoMaximo(MaxPuntosCirculo, mapa.Horizonte, mapa.LatitudCarta, mapa.SideralLocal);
    PrepararFuenteMapa(mapa);
    if (Contiene(mapa.ArchivoCoeficientes, "IGRF95") ||
        (mapa.ConCoeficientes && MayusculasSinAcentos(mapa.ArchivoCoeficientes) == "UNACARTA.ORY"))
        mapa.Capas = true;
    RectanguloMapa(mapa);
    // The automatic names refer to files written at the end of a map run. They are loaded before
    // this run rewrites them, so they hold the results of an earlier run.
    if (mapa.OpcionesPoliedro.Hay) {
        std::string archivo = mapa.OpcionesPoliedro.Archivo;
        const std::string mayus = MayusculasSinAcentos(archivo);
        if (mayus == "AUTO") archivo = "kugel.lex";
        else if (mayus == "AUTOD") archivo = "kugelD.lex";
        else if (mayus == "AUTOX") archivo = "klex.pol";
        // The letter K has the point file analysed first, and the resulting polyhedron is loaded
        // in its place.
        if (Contiene(MayusculasSinAcentos(mapa.OpcionesPoliedro.MarcoDestino), "K")) {
            AnalizarPoliedro(archivo, "tempD.lex", "temp");
            archivo = "temp.pol";
        }
        CargarRejillaPoliedro(archivo, mapa.OpcionesPoliedro.MarcoOrigen, mapa.OpcionesPoliedro.MarcoDestino,
                              mapa.Rejilla, 0.0);
    }
    DibujarCabeceraMapa(mapa);
    // Polar diagrams need the source and rectangle but not the grid, so this path ends before any
    // extrema are written.
    if (mapa.Polares) {
        DibujarDiagramasPolares(mapa);
        return;
    }
    DibujarLeyendaMapa(mapa);
    CalcularRejillaMapa(mapa);
    const int lineas = EscribirExtremosMapa(mapa);
    OcultarProgreso();
    // The polyhedron analysis is limited to 100 extrema; with more, the files from its previous
    // run stay as they are.
    if (lineas <= 100) AnalizarPoliedro("kugel.lex", "kugelD.lex", "klex");
}

void LiberarMapaGlobal(TMapaGlobal& mapa) {
    // The dump needs both tables, so it comes before they are released. A single-term map has
    // neither and skips it.
    if (mapa.Coeficientes && mapa.TablaLegendre)
        VolcarTablaLegendre(*mapa.Coeficientes, *mapa.TablaLegendre, mapa.Coeficientes->GradoMayor(),
                            mapa.VolcarLegendre ? 1 : 0);
    mapa.TablaLegendre.reset();
    mapa.Coeficientes.reset();
    LiberarRejillaPoliedro(mapa.Rejilla);
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    for (auto* v : {&mapa.Valor, &mapa.Relieve, &mapa.Clase, &mapa.Cara}) std::vector<float>().swap(*v);
    ReiniciarPesosGrado();
}

bool DibujarMapaGlobal(const std::string& orden, const std::string& archivo, const std::string& lugar,
                       const TCajaMapa& caja, double sideralGreenwich, double meridianoInferior, double latitud,
                       double longitud, double oblicuidad, TDispositivo& dispositivo) {
    TEntradaMapaGlobal e;
    e.Orden = orden;
    e.Archivo = archivo;
    e.Lugar = lugar;
    e.Caja = caja;
    e.SideralGreenwich = sideralGreenwich;
    e.MeridianoInferior = meridianoInferior;
    e.LatitudCarta = latitud;
    e.LongitudCarta = longitud;
    e.Oblicuidad = oblicuidad;
    e.Dispositivo = &dispositivo;
    std::unique_ptr<TMapaGlobal> mapa = LeerOrdenMapaGlobal(e);
    // Declared after the record, so it is destroyed first and the record is still alive during the
    // release. Exceptions are swallowed because one leaving a destructor while another is in
    // flight would end the program.
    struct Liberar {
        TMapaGlobal& m;
        ~Liberar() {
            try {
                OcultarProgreso();
                LiberarMapaGlobal(m);
            } catch (...) {
            }
        }
    } liberar{*mapa};
    if (mapa->Q < 0) {
        CalcularMapaGlobal(*mapa);
        // Without grids there is nothing to paint after polar diagrams, nor a flat map to
        // register.
        if (mapa->Polares) return false;
        DibujarMapaCalculado(*mapa);
        // The coasts put east longitude L at the column of L plus the
        // Greenwich sidereal angle, counted from the map's left edge: a click
        // on the map must read the place drawn there. Globes and maps turned
        // to the chart's pole are not flat maps for the read-out.
        const TMapaGlobal& m = *mapa;
        if (!dispositivo.EsPantalla || m.Globo || m.GloboDoble || m.Volteado || m.AnchoMapa <= 0 || m.AltoMapa <= 0)
            return false;
        RegistrarMapaPlano(m.CentroX - m.AnchoMapa / 2, m.CentroY - m.AltoMapa / 2, m.AnchoMapa, m.AltoMapa,
                           -m.SideralGreenwich);
        return true;
    }
    // The curves need a canvas; without one the command does nothing and reports no flat map.
    if (!dispositivo.Lienzo) return false;
    DibujarCurvasLegendre(mapa->N, mapa->Q, mapa->M, mapa->Muestras, mapa->Colatitud, Contiene(mapa->Estilo, "b"),
                          caja, *dispositivo.Lienzo);
    return false;
}
