#include "harmonics/armonograma.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astronomy/conjuntos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

bool MostrarProgresoArmonograma = true;

namespace {

constexpr double DiasCalendario = 1826.211;  // up to five years the axis shows days and months
constexpr double TercioSegundo = 1.0 / 3.0 / 86400.0;
constexpr const char* NombresMes[13] = {"",    "Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                        "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

int R(double x) { return static_cast<int>(Round(x)); }

// Which chart a point text takes its points from: true for the work chart.
bool SelectorDeCarta(const std::string& texto, bool porDefecto) {
    if (texto.size() >= 2 && texto[1] == ':') {
        switch (texto[0]) {
            case 'T': case 't': return true;
            case 'R': case 'r': case 'S': case 's': return false;
            default: break;
        }
    }
    return porDefecto;
}

std::string Cortar(const std::string& t, std::size_t n) { return t.substr(0, std::min(t.size(), n)); }

void AvisarProgreso(const std::string& titulo) {
    if (MostrarProgresoArmonograma) MostrarProgreso(titulo);
}
void Progreso(int porcentaje) {
    if (MostrarProgresoArmonograma) AvanzarProgreso(porcentaje);
}

// The moment text of a chart without its first ":00:00".
std::string MomentoSinCeros(const TAstroBase& carta) {
    std::string t;
    carta.FechaATexto(t);
    return QuitarSubtexto(":00:00", t);
}

// Everything the drawing steps share.
struct TDibujo {
    TDispositivo& d;
    Lienzo& l;
    TArmonograma& a;
    double h = 10;          // text height of "M"
    int arriba = 0, izquierda = 0, base = 0;
    double ancho = 0, alto = 0;  // W and H (negative)
    double unidad = 1;      // pattern unit in pixels
    std::vector<int> niveles;  // y of the first 48 value levels
    double natal = 0;       // natal day number
    bool filaHoras = false;  // the calendar axis of a few days writes the hours on a row of their own

    int Derecha() const { return izquierda + R(ancho); }
    int X(double t) const { return izquierda + R((t - a.Inicio) * ancho / a.Dias); }
    bool Dentro(int x) const { return x >= izquierda && x <= Derecha(); }
    // The label rows start below the ticks that hang from the baseline, so no tick runs through a label.
    int Fila(int r) const { return base + R(h / 2) + R(r * h); }
    // Length of a tick below the baseline: at most the room above the first label row.
    int Colgante(double fraccion) const { return R(std::min(fraccion, 0.5) * h); }

    void Pluma(TColor c, int anchoPx) {
        l.Pen.Color = ColorDeDispositivo(c);
        l.Pen.Ancho = std::max(1, anchoPx);
        l.Pen.Estilo = EstiloPluma::Solida;
    }
    void Linea(int x1, int y1, int x2, int y2) {
        l.MoveTo(x1, y1);
        l.LineTo(x2, y2);
    }
    // Centred under x, but kept on the device where x is near its edge.
    void TextoCentrado(int x, int fila, const std::string& t) {
        const int w = l.TextWidth(t);
        l.TextOut(std::clamp(x - w / 2, 0, std::max(0, d.Ancho - w)), Fila(fila), t);
    }
    // A tick of the date axes at x, by kind.
    void MarcaDeFecha(int x, int tipo) {
        if (!Dentro(x)) return;
        if (tipo == 0) {
            Linea(x, base, x, arriba);
            return;
        }
        const int m = niveles.size() > 5 ? 5 : 1;
        for (std::size_t j = 0; j < niveles.size(); ++j) {
            int hx, hy;
            if (tipo == 3) {
                hx = hy = DecimasMmAPixeles(5);
            } else {
                hx = DecimasMmAPixeles(j % m == 0 ? 20 : 10);
                hy = DecimasMmAPixeles(tipo == 2 ? 20 : 10);
            }
            const int y = niveles[j];
            Linea(std::max(x - hx, izquierda), y, std::min(x + hx, Derecha()), y);
            // The crosses of the top and bottom levels stop at the plot's edges.
            Linea(x, std::max(y - hy, std::min(arriba, base)), x, std::min(y + hy, std::max(arriba, base)));
        }
    }
    void LineaNatal(double t) {
        const int x = X(t);
        if (!Dentro(x)) return;
        const TPluma antes = l.Pen;
        Pluma(RGB(0, 255, 0), DecimasMmAPixeles(2));
        Linea(x, base, x, arriba);
        l.Pen = antes;
    }
};

// Pen of a line: colour from LCL, style and width from LES.
void PlumaDeLinea(TDibujo& g, const TLineaArmonograma& li) {
    TColor c = DispositivoEnColor() ? LeerColor(li.Lcl, 0) : 0;
    std::string patron;
    int ancho = 1;
    LeerEstiloLinea(li.Les, patron, ancho);
    int px = std::max(1, R(ancho * g.d.PuntosPulgadaX / 254.0));
    if (std::any_of(patron.begin(), patron.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) px = std::max(px, 2);
    g.l.Pen.Color = ColorDeDispositivo(c);
    g.l.Pen.Ancho = px;
    g.l.Pen.Estilo = EstiloPluma::Solida;
}

// ---- Axes ------------------------------------------------------------------------------------

// Which rows of the calendar axis fit at p pixels per day.
struct TFilasCalendario {
    bool dias = false, semanas = false;
    int pasoDia = 1;  // the day numbers every pasoDia days
    int pasoMes = 0;  // 0: no month row
    int tipoDia = 0, tipoSemana = 0, tipoMes = 0, tipoAnio = 0;
};

TFilasCalendario FilasDeCalendario(Lienzo& l, double p) {
    TFilasCalendario f;
    // Day numbers a blank apart at least, so that they do not read as one number.
    f.dias = l.TextWidth("30 ") + 2 < p;
    f.semanas = l.TextWidth("30 ") + 2 < 7 * p;
    // Where a number does not fit each day, every second or third day before
    // falling back to the week starts (a week of wide letters kept a single
    // number, and no peak could be dated).
    for (int paso : {2, 3})
        if (!f.dias && l.TextWidth("30 ") + 2 < paso * p) {
            f.dias = true;
            f.pasoDia = paso;
        }
    if (l.TextWidth("Ene") + 2 < 30.4 * p)
        f.pasoMes = 1;
    else
        for (int paso : {2, 3, 4, 6})
            if (l.TextWidth("Ene") + 2 < 30.4 * paso * p) {
                f.pasoMes = paso;
                break;
            }
    // Kinds of tick of the rows days, weeks, months, years: the rows that do
    // not fit pass their kinds on to the rows below them.
    const int faltan = !f.dias ? (!f.semanas ? (f.pasoMes == 0 ? 3 : 2) : 1) : 0;
    const int base[6] = {1, 2, 0, 0, 0, 0};
    auto tipo = [&](int fila) { return fila >= faltan ? base[fila - faltan] : 0; };
    f.tipoDia = tipo(0);
    f.tipoSemana = tipo(1);
    f.tipoMes = tipo(2);
    f.tipoAnio = tipo(3);
    return f;
}

// Whether a period of a few days has room for the hours 6, 12 and 18 as labels.
bool CabenHoras(Lienzo& l, double dias, double ancho) {
    return Round(dias) <= 5 && l.TextWidth("12h TU") + 4 < ancho / dias / 4;
}

// Red hour ticks of one day, and with their own row the hours 6, 12 and 18
// (the first one drawn says the axis runs in universal time).
void HorasDelDia(TDibujo& g, long long i, bool& unidadEscrita) {
    Lienzo& l = g.l;
    const TPluma antes = l.Pen;
    g.Pluma(RGB(255, 0, 0), 1);
    for (int j = 1; j <= 23; ++j) {
        const int xh = g.X(double(i) + j / 24.0);
        if (!g.Dentro(xh)) continue;
        if (j % 6 == 0) {
            g.MarcaDeFecha(xh, 3);
            g.Linea(xh, g.base, xh, g.base + g.Colgante(0.5));
            if (g.filaHoras) {
                g.TextoCentrado(xh, 0, std::to_string(j) + (unidadEscrita ? "h" : "h TU"));
                unidadEscrita = true;
            }
        } else if (j % 2 == 0) {
            g.Linea(xh, g.base, xh, g.base + g.Colgante(0.25));
        }
    }
    l.Pen = antes;
}

void EjeDeCalendario(TDibujo& g) {
    Lienzo& l = g.l;
    const TFilasCalendario f = FilasDeCalendario(l, g.ancho / g.a.Dias);
    const bool meses = f.pasoMes > 0;
    const int primeraFila = g.filaHoras ? 1 : 0;
    // The week row holds labels only when the days have none; else the months follow the days.
    const int filaMes = primeraFila + (f.dias || f.semanas ? 1 : 0);
    bool mesEscrito = false, anioEscrito = false, unidadHoras = false;
    long long primerDia = 0;
    bool hayPrimerDia = false;

    const long long desde = Round(g.a.Inicio), hasta = Round(g.a.Inicio + g.a.Dias);
    for (long long i = desde; i <= hasta; ++i) {
        std::int32_t an, me, di, ho, mi, se;
        NumeroDiaAFecha(double(i) + TercioSegundo, an, me, di, ho, mi, se);
        const bool inicioSemana = (i + 70000000) % 7 == 6;
        const bool inicioMes = di == 1;
        const bool inicioAnio = di == 1 && me == 1;
        const int x = g.X(double(i));
        if (g.natal >= double(i) - 1 && g.natal < double(i)) g.LineaNatal(g.natal);
        if (Round(g.a.Dias) <= 5) HorasDelDia(g, i, unidadHoras);
        if (!g.Dentro(x)) continue;
        if (!hayPrimerDia) {
            primerDia = i;
            hayPrimerDia = true;
        }
        if (!(f.dias || inicioSemana || inicioMes)) continue;
        int fila = primeraFila;
        bool rotuloLargo = false;
        if (f.dias) {
            if ((i - primerDia) % f.pasoDia == 0) {
                char t[16];
                std::snprintf(t, sizeof t, "%2d", di);
                l.Font.Negrita = inicioMes;
                g.TextoCentrado(x, fila, t);
                l.Font.Negrita = false;
            }
            g.MarcaDeFecha(x, f.tipoDia);
            ++fila;
        }
        if (f.semanas) {
            if (inicioSemana) {
                if (!f.dias) g.TextoCentrado(x, fila, std::to_string(di));
                g.MarcaDeFecha(x, f.tipoSemana);
            }
            if (!f.dias) ++fila;
        }
        if (meses || inicioAnio) {
            if (inicioMes && meses && me % f.pasoMes == 0) {
                g.TextoCentrado(x, fila, NombresMes[me]);
                g.MarcaDeFecha(x, f.tipoMes);
                rotuloLargo = mesEscrito = true;
            } else if (inicioAnio) {
                g.MarcaDeFecha(x, f.tipoMes);
            }
            ++fila;
        }
        if (inicioAnio) {
            g.TextoCentrado(x, fila, std::to_string(an));
            g.MarcaDeFecha(x, f.tipoAnio);
            rotuloLargo = anioEscrito = true;
        }
        g.Linea(x, g.base, x, g.base + g.Colgante(rotuloLargo ? 0.5 : 1.0 / 3));
    }
    // A period that holds no first of a month (or of January) still says
    // which month and year its days belong to, under its first day.
    if (!hayPrimerDia) return;
    std::int32_t an, me, di, ho, mi, se;
    NumeroDiaAFecha(double(primerDia) + TercioSegundo, an, me, di, ho, mi, se);
    const int x = g.X(double(primerDia));
    if (!mesEscrito && meses) g.TextoCentrado(x, filaMes, NombresMes[me]);
    if (!anioEscrito) g.TextoCentrado(x, filaMes + (meses ? 1 : 0), std::to_string(an));
}

void EjeDeAnios(TDibujo& g) {
    std::int32_t a1, a2, m, d, ho, mi, se;
    NumeroDiaAFecha(g.a.Inicio - TercioSegundo, a1, m, d, ho, mi, se);
    NumeroDiaAFecha(g.a.Inicio + g.a.Dias + TercioSegundo, a2, m, d, ho, mi, se);
    const int anios = a2 - a1;
    int pequeno = 1, grande = 10;
    if (anios > 90) {
        pequeno = 10;
        grande = 50;
    } else if (anios > 21) {
        pequeno = 5;
    }
    for (int y = a1; y <= a2; ++y) {
        if (y % pequeno != 0) continue;
        const double t = FechaANumeroDia(y, 1, 1, 0, 0, 0);
        if (t < g.a.Inicio || t > g.a.Inicio + g.a.Dias) continue;
        const int x = g.X(t);
        g.MarcaDeFecha(x, y % grande == 0 ? 2 : 1);
        g.Linea(x, g.base, x, g.base + g.Colgante(0.5));
        g.TextoCentrado(x, 0, std::to_string(y));
    }
}

// Marks of the progression axis on one row: instants start + fraccion + n, numbered primero + n.
void MarcasDeEdad(TDibujo& g, double fraccion, long long primero, int fila, bool cruces, bool dosCifras) {
    const long long l = Trunc(g.a.Dias - fraccion);
    const int paso = l > 530 ? 10 : l >= 107 ? 5 : l >= 54 ? 2 : 1;
    const double inicio = std::trunc(g.a.Inicio) + fraccion;
    for (long long n = 0; n <= l + 1; ++n) {
        const long long numero = primero + n;
        if (numero % paso != 0) continue;
        const double t = inicio + double(n);
        if (t < g.a.Inicio || t > g.a.Inicio + g.a.Dias) continue;
        const int x = g.X(t);
        const bool cinco = numero % 5 == 0, diez = numero % 10 == 0;
        g.Pluma(0, DecimasMmAPixeles(diez ? 4 : 2));
        g.Linea(x, g.base, x, g.base + g.Colgante(cinco ? 0.5 : 1.0 / 3));
        g.Pluma(0, 1);
        if (cruces) g.MarcaDeFecha(x, cinco ? 2 : 1);
        g.l.Font.Negrita = diez;
        const long long mostrado = dosCifras ? ((numero % 100) + 100) % 100 : numero;
        char t2[24];
        std::snprintf(t2, sizeof t2, dosCifras ? "%02lld" : "%lld", mostrado);
        g.TextoCentrado(x, fila, t2);
        g.l.Font.Negrita = false;
        if (std::abs(t - g.natal) <= 1.0) g.LineaNatal(g.natal);
    }
}

void EjeDeProgresion(TDibujo& g) {
    const double f = double(Frac(g.natal));
    const double inicio = std::trunc(g.a.Inicio);
    MarcasDeEdad(g, f, Round(inicio + f - g.natal), 0, true, false);
    std::int32_t an, me, di, ho, mi, se;
    NumeroDiaAFecha(g.natal, an, me, di, ho, mi, se);
    const double enero = FechaANumeroDia(an, 1, 1, 0, 0, 0);
    double gg = f - (g.natal - enero) / 365.2422;
    long long anio = an + static_cast<long long>(inicio - std::trunc(g.natal));
    if (gg < 0) {
        gg += 1;
        anio += 1;
    } else if (gg > 1) {
        gg -= 1;
        anio -= 1;
    }
    MarcasDeEdad(g, gg, anio, 1, false, true);
}

// ---- Comment marks -----------------------------------------------------------------------------

// The fields of the comment after its first: event files (read at once, so
// that the legend knows beforehand which could not be) and dates.
struct TMarcasComentario {
    std::vector<std::vector<TMarcaEvento>> eventos;  // one list per event file read
    std::vector<double> fechas;                       // day numbers of the dated fields
    std::vector<std::string> notas;                   // event files that could not be read
};

TMarcasComentario LeerMarcasDeComentario(const std::vector<std::string>& campos) {
    TMarcasComentario m;
    for (std::size_t k = 1; k < campos.size(); ++k) {
        const std::string& campo = campos[k];
        if (Recortar(campo).empty()) continue;
        if (campo.find('.') != std::string::npos) {
            const std::string nombre = NombreSeguro(Recortar(ExtraerCampoComa(campo, "", 1)));
            const int cDia = TextoAEntero(ExtraerCampoComa(campo, "2", 2), 2);
            const int cEstilo = TextoAEntero(ExtraerCampoComa(campo, "4", 3), 4);
            const int cTono = TextoAEntero(ExtraerCampoComa(campo, "5", 4), 5);
            std::string contenido;
            fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
            std::error_code error;
            if (!fs::is_regular_file(ruta, error) && !CarpetaHarmogramas.empty())
                ruta = BuscarArchivo(RutaDe1252(CarpetaHarmogramas), nombre);
            if (nombre.empty() || !LeerArchivo(ruta, contenido))
                m.notas.push_back("Sin archivo " + (nombre.empty() ? Recortar(campo) : nombre));
            else
                m.eventos.push_back(LeerMarcasDeEventos(contenido, cDia, cEstilo, cTono));
            continue;
        }
        std::int32_t an, me, di;
        if (LeerFecha(Recortar(campo), an, me, di)) m.fechas.push_back(FechaANumeroDia(an, me, di, 0, 0, 0));
    }
    return m;
}

void MarcasDeComentario(TDibujo& g, const TMarcasComentario& marcas) {
    for (const auto& archivo : marcas.eventos)
        for (const TMarcaEvento& m : archivo) {
            const int x = g.X(m.Dia);
            if (!g.Dentro(x)) continue;
            const double s = IntensidadCoseno(m.Tono, 60.0, 0.7, 0.35);
            g.Pluma(ColorHsb(m.Tono, s, 1.0), DecimasMmAPixeles(4));
            TEstadoPatron estado;
            TrazarLineaConFlechas(g.ancho, x, g.base, x, g.arriba, m.Estilo, estado, g.unidad, g.l);
        }
    for (double t : marcas.fechas) {
        const int x = g.X(t);
        if (!g.Dentro(x)) continue;
        g.Pluma(RGB(0, 255, 255), DecimasMmAPixeles(2));
        g.Linea(x, g.base, x, g.arriba);
    }
}

// ---- Legend --------------------------------------------------------------------------------------

// The legend runs upward in columns right of the plot: a sample and the name
// of every line, the mark of values beyond the scale when some are, and the
// event files that could not be read. Every entry is drawn: when one column
// is too short the letters shrink a little, then further columns are added.
struct TEntradaLeyenda {
    int linea = -1;          // index of the line, or -1
    bool recorte = false;    // the mark of values beyond the scale
    std::string texto;       // written after the sample or the mark
    int largo = 0;           // pixels along the column
};

struct TLeyenda {
    std::vector<TEntradaLeyenda> entradas;
    std::vector<int> columna;  // column of each entry
    int columnas = 1;
    int tamano = 8;            // font size
    int altoTexto = 10;        // height of its letters across the column
    int muestra = 25;          // length of a line's sample
    int separacion = 4;        // between columns
    int espacio = 10;          // between the entries of a column
};

constexpr const char* TextoRecorte = " fuera de escala";

// Half the pen of a line's sample: the sample keeps that far from its name.
int MedioGrosor(TDibujo& g, const TLineaArmonograma& li) {
    PlumaDeLinea(g, li);
    return g.l.Pen.Ancho / 2 + 1;
}

void MedirEntradas(TDibujo& g, TLeyenda& ley) {
    Lienzo& l = g.l;
    ley.espacio = l.TextWidth("   ");
    for (TEntradaLeyenda& e : ley.entradas) {
        const int texto = l.TextWidth(e.texto);
        if (e.linea >= 0) {
            const int medio = MedioGrosor(g, *g.a.Lineas[e.linea]);
            e.largo = 2 * medio + ley.muestra + R(ley.altoTexto / 4.0) + texto;
        } else if (e.recorte) {
            e.largo = ley.altoTexto + R(ley.altoTexto / 4.0) + texto;
        } else {
            e.largo = texto;
        }
    }
}

// Columns of `largo` pixels filled in order; 0 when an entry is longer than a column.
int ColumnasNecesarias(TLeyenda& ley, int largo) {
    ley.columna.assign(ley.entradas.size(), 0);
    int columnas = 1, usado = 0;
    for (std::size_t k = 0; k < ley.entradas.size(); ++k) {
        const int e = ley.entradas[k].largo;
        if (e > largo) return 0;
        if (usado > 0 && usado + ley.espacio + e > largo) {
            ++columnas;
            usado = 0;
        }
        usado += (usado > 0 ? ley.espacio : 0) + e;
        ley.columna[k] = columnas - 1;
    }
    return columnas;
}

TLeyenda PlanearLeyenda(TDibujo& g, const std::vector<std::string>& notas, bool recorte, int largo) {
    Lienzo& l = g.l;
    const TFuente antes = l.Font;
    l.Font.Negrita = true;
    TLeyenda ley;
    for (std::size_t k = 0; k < g.a.Lineas.size(); ++k)
        ley.entradas.push_back({int(k), false, Cortar(" " + g.a.Lineas[k]->Rtl, 80), 0});
    if (recorte) ley.entradas.push_back({-1, true, TextoRecorte, 0});
    for (const std::string& nota : notas) ley.entradas.push_back({-1, false, " " + nota, 0});
    const int tamano0 = l.Font.Size;
    auto probar = [&](double factor) {
        ley.tamano = std::max(5, int(tamano0 * factor));
        l.Font.FijarSize(ley.tamano);
        ley.altoTexto = l.TextHeight("M");
        // As long as one and a half letters at least, so that large letters do not dwarf it.
        ley.muestra = std::max({DecimasMmAPixeles(40), R(DecimasMmAPixeles(67) * factor), R(1.5 * ley.altoTexto)});
        MedirEntradas(g, ley);
        return ColumnasNecesarias(ley, largo);
    };
    // One column at full size or a little smaller; else as many columns as
    // needed at full size; an entry longer than a whole column takes smaller
    // letters, and a name that still does not fit is cut and ends in "...".
    ley.columnas = probar(1.0);
    if (ley.columnas != 1) {
        if (probar(0.85) == 1)
            ley.columnas = 1;
        else if ((ley.columnas = probar(1.0)) == 0 && (ley.columnas = probar(0.7)) == 0) {
            for (TEntradaLeyenda& e : ley.entradas)
                while (e.largo > largo && e.texto.size() > 2) {
                    e.texto = e.texto.substr(0, e.texto.size() - (e.texto.ends_with("\x85") ? 2 : 1)) + "\x85";
                    MedirEntradas(g, ley);
                }
            ley.columnas = std::max(1, ColumnasNecesarias(ley, largo));
        }
    }
    ley.separacion = R(g.h / 4);
    l.Font = antes;
    return ley;
}

// Room the legend takes right of the plot.
int AnchoLeyenda(const TDibujo& g, const TLeyenda& ley) {
    return R(g.h / 2) + ley.columnas * ley.altoTexto + (ley.columnas - 1) * ley.separacion + R(g.h / 4);
}

// A small triangle pointing out of the plot: up at the top, down at the bottom.
void TrianguloRecorte(Lienzo& l, int x, int y, int lado, bool arriba) {
    const int m = std::max(2, lado / 2);
    if (arriba)
        l.Polygon({{x - m, y + lado}, {x + m, y + lado}, {x, y}});
    else
        l.Polygon({{x - m, y - lado}, {x + m, y - lado}, {x, y}});
}

void Leyenda(TDibujo& g, const TLeyenda& ley) {
    Lienzo& l = g.l;
    const TFuente antes = l.Font;
    l.Font.Negrita = true;
    l.Font.FijarSize(ley.tamano);
    CrearLetraGirada(g.d, 90);
    const int espacio = R(ley.altoTexto / 4.0);
    std::vector<double> y(ley.columnas + 1, g.base);
    for (std::size_t k = 0; k < ley.entradas.size(); ++k) {
        const TEntradaLeyenda& e = ley.entradas[k];
        const int c = std::min(ley.columna[k], ley.columnas);
        const int xTexto = g.Derecha() + R(g.h / 2) + c * (ley.altoTexto + ley.separacion);
        const int xMuestra = xTexto + ley.altoTexto / 2;
        double& yc = y[c];
        TColor color = 0;
        if (e.linea >= 0) {
            const TLineaArmonograma& li = *g.a.Lineas[e.linea];
            // The sample in the line's own pen and pattern, clear of its name.
            const int medio = MedioGrosor(g, li);
            std::string patron;
            int grosor = 1;
            LeerEstiloLinea(li.Les, patron, grosor);
            TEstadoPatron estado;
            TrazarLineaConFlechas(g.ancho, xMuestra, R(yc - medio), xMuestra, R(yc - medio - ley.muestra), patron,
                                  estado, g.unidad, l);
            yc -= 2 * medio + ley.muestra + espacio;
            color = DispositivoEnColor() ? LeerColor(li.Lcl, 0) : 0;
        } else if (e.recorte) {
            g.Pluma(0, 1);
            l.Brush.Color = ColorDeDispositivo(0);
            l.Brush.Estilo = EstiloBrocha::Solida;
            TrianguloRecorte(l, xMuestra, R(yc - ley.altoTexto), ley.altoTexto * 2 / 3, true);
            l.Brush.Color = ColorDeDispositivo(RGB(255, 255, 255));
            yc -= ley.altoTexto + espacio;
        }
        // The line's hue, dark enough to read on white (a gold name is lost there).
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(color));
        l.TextOut(xTexto, R(yc), e.texto);
        yc -= l.TextWidth(e.texto) + ley.espacio;
    }
    l.Font = antes;
}

// ---- Value scale -----------------------------------------------------------------------------

constexpr const char* TituloValores = "Intensidad";

// The value of level j within its band: each band counts from its own zero.
double ValorDeNivel(const TDibujo& g, double j) {
    double cero = 0;
    for (const auto& li : g.a.Lineas)
        if (li->Desplazamiento <= j + 1e-9) cero = std::max(cero, li->Desplazamiento);
    return j - cero;
}

// Width of the value numbers and, when the plot is high enough, of the
// turned name of the axis, left of the plot.
int AnchoEscalaValores(TDibujo& g, bool& conTitulo) {
    Lienzo& l = g.l;
    int numeros = l.TextWidth("0");
    for (const auto& li : g.a.Lineas) numeros = std::max(numeros, l.TextWidth(std::to_string(long(Trunc(li->Rango)))));
    // The name takes a letter's height; in a plot too low even for small letters it is left out.
    const TFuente antes = l.Font;
    l.Font.FijarSize(5);
    conTitulo = std::abs(g.alto) >= l.TextWidth(TituloValores);
    l.Font = antes;
    return numeros + R(g.h / 3) + R(g.h / 4) + (conTitulo ? R(g.h) + R(g.h / 4) : 0);
}

// The levels numbered by their value in the band, every first, second,
// fifth... level as their spacing allows, and the name of the axis.
void EscalaDeValores(TDibujo& g, bool conTitulo) {
    Lienzo& l = g.l;
    const double escala = g.a.EscalaTotal;
    const double porNivel = std::abs(g.alto) / escala;
    long paso = 1;
    for (long base = 1; porNivel * paso < 1.2 * g.h && base < 1000000; base *= 10)
        for (long m : {1, 2, 5})
            if (porNivel * paso < 1.2 * g.h) paso = base * m;
    const int marca = R(g.h / 3);
    g.Pluma(0, 1);
    l.Font.Color = ColorDeDispositivo(0);
    for (long long j = 0; j <= Trunc(escala); ++j) {
        const long valor = long(std::lround(ValorDeNivel(g, double(j))));
        if (valor % paso != 0) continue;
        const int y = g.base + R(j * g.alto / escala);
        g.Linea(g.izquierda - marca, y, g.izquierda, y);
        const std::string t = std::to_string(valor);
        l.TextOut(g.izquierda - marca - R(g.h / 4) - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
    }
    if (!conTitulo) return;
    // The turned name of the axis, in smaller letters where the plot is low.
    const TFuente antes = l.Font;
    while (std::abs(g.alto) < l.TextWidth(TituloValores) + g.h / 2 && l.Font.Size > 5)
        l.Font.FijarSize(std::max(5, int(l.Font.Size * 0.85)));
    if (std::abs(g.alto) >= l.TextWidth(TituloValores)) {
        CrearLetraGirada(g.d, 90);
        l.TextOut(g.d.MargenIzquierdo, g.base + R(g.alto / 2) + l.TextWidth(TituloValores) / 2, TituloValores);
    }
    l.Font = antes;
}

// ---- Frame ---------------------------------------------------------------------------------------

void MarcoDeArmonograma(TDibujo& g, const TMarcasComentario& marcas, const TLeyenda& leyenda, bool conTitulo) {
    Lienzo& l = g.l;
    const double escala = g.a.EscalaTotal;
    g.niveles.clear();
    for (long long j = 0; j <= Trunc(escala) && g.niveles.size() < 48; ++j)
        g.niveles.push_back(g.base + R(j * g.alto / escala));
    g.Pluma(0, DecimasMmAPixeles(2));
    g.Linea(g.izquierda, g.base, g.Derecha(), g.base);

    for (auto& li : g.a.Lineas) {
        const int y = g.base + R(li->Desplazamiento * g.alto / escala);
        g.Pluma(0, 1);
        l.Brush.Color = RGB(255, 255, 255);
        TEstadoPatron estado;
        TrazarLineaConFlechas(g.ancho, g.izquierda, y, g.Derecha(), y, "Aa:1", estado, g.unidad, l);
    }
    EscalaDeValores(g, conTitulo);

    g.Pluma(0, 1);
    if (g.a.Progresion)
        EjeDeProgresion(g);
    else if (g.a.Dias <= DiasCalendario)
        EjeDeCalendario(g);
    else
        EjeDeAnios(g);

    MarcasDeComentario(g, marcas);
    Leyenda(g, leyenda);
}

// How the title line's three texts are written: the letters (left on the
// canvas) and whether the name is left out or the moments take a line each.
struct TLineaTitulo {
    bool sinCentro = false, dosLineas = false;
};

TLineaTitulo LetraDelTitulo(Lienzo& l, double ancho, const std::string& izquierda, const std::string& centro,
                            const std::string& derecha) {
    // In a narrow cell the three texts of the title line would run into each
    // other: the letters shrink until the line holds them with a blank between.
    // Not below 9.5 pixels on a page of 1000 (as much more on a larger page):
    // where the three do not fit then, the name (the page's header says it
    // too) gives way to the two moments.
    const int menor = std::max(
        5, static_cast<int>(std::ceil(9.5 * FactorLetraLegible() * 72.0 / std::max(1, l.PuntosPulgadaY()))));
    auto cabenLasTres = [&] {
        const int blanco = l.TextWidth(" ");
        const int mitad = R(ancho / 2);
        return l.TextWidth(izquierda) + l.TextWidth(centro) + l.TextWidth(derecha) + 2 * blanco <= ancho &&
               l.TextWidth(izquierda) + blanco <= mitad - l.TextWidth(centro) / 2 &&
               mitad + l.TextWidth(centro) / 2 + blanco <= ancho - l.TextWidth(derecha);
    };
    bool cabe = false;
    for (int intento = 0; intento < 8; ++intento) {
        cabe = cabenLasTres();
        if (cabe || l.Font.Height != 0 || l.Font.Size <= menor) break;
        l.Font.FijarSize(std::max(menor, static_cast<int>(l.Font.Size * 0.85)));
    }
    TLineaTitulo t;
    t.sinCentro = !cabe && l.TextWidth(izquierda) + l.TextWidth("   ") + l.TextWidth(derecha) <= ancho;
    // Where not even the two moments share the line, each takes a line of its
    // own, the natal one right-aligned under the other, above the emitters:
    // smaller letters than the floor (8 pixels in a half-page cell) were not
    // read. Only a box narrower than one moment keeps all three, smaller.
    t.dosLineas = !cabe && !t.sinCentro && std::max(l.TextWidth(izquierda), l.TextWidth(derecha)) <= ancho;
    for (int intento = 0; !cabe && !t.sinCentro && !t.dosLineas && intento < 8 && l.Font.Height == 0 &&
                          l.Font.Size > 5;
         ++intento) {
        l.Font.FijarSize(std::max(5, static_cast<int>(l.Font.Size * 0.85)));
        cabe = cabenLasTres();
    }
    return t;
}

// Returns the room the emitter and receiver lines take below the plot's top.
int Titulos(TDibujo& g, TCarta& natal, TCarta& trabajo) {
    Lienzo& l = g.l;
    const int y = g.arriba - static_cast<int>(Round(5 * g.h) / 4);
    l.Font.Color = ColorDeDispositivo(0);
    const std::string derecha = MomentoSinCeros(natal);
    const std::string izquierda = MomentoSinCeros(trabajo);
    bool cielo = !g.a.Lineas.empty();
    bool comunes = true;
    for (auto& li : g.a.Lineas) {
        cielo = cielo && li->ReceptoresDeTrabajo && li->EmisoresDeTrabajo;
        comunes = comunes && li->Pem == g.a.Lineas[0]->Pem && li->Pre == g.a.Lineas[0]->Pre;
    }
    std::string centro = RegistroActual ? RegistroActual->Nombre : std::string();
    if (cielo) centro += " (cielo)";
    centro += SufijoDeComentario();
    // On a page larger than 1000 pixels the letters and the lines are chosen
    // as on that page and grown with it: chosen on its own rounded measures,
    // the moments came out a size smaller than the page's scale.
    const TFuente letraTitulo = l.Font;
    const double f = EscalaSobrePaginaDeMil();
    TLineaTitulo t;
    if (f > 1 && l.Font.Height == 0) {
        {
            ComoPaginaDeMil mil;
            l.Font.FijarSize(std::max(1, static_cast<int>(std::lround(letraTitulo.Size / f))));
            t = LetraDelTitulo(l, g.ancho / f, izquierda, centro, derecha);
        }
        l.Font.FijarSize(std::max(1, static_cast<int>(std::lround(l.Font.Size * f))));
    } else {
        t = LetraDelTitulo(l, g.ancho, izquierda, centro, derecha);
    }
    const bool sinCentro = t.sinCentro, dosLineas = t.dosLineas;
    const int extra = dosLineas ? R(g.h) : 0;
    l.TextOut(g.Derecha() - l.TextWidth(derecha), dosLineas ? g.arriba : y, derecha);
    l.TextOut(g.izquierda, y, izquierda);
    if (!sinCentro && !dosLineas) l.TextOut(g.izquierda + R(g.ancho / 2) - l.TextWidth(centro) / 2, y, centro);
    l.Font = letraTitulo;
    if (comunes && !g.a.Lineas.empty()) {
        const TLineaArmonograma& p = *g.a.Lineas[0];
        const std::string emisores = PrefijoDeOpciones(OpcionesCarta) + p.Pem;
        const std::string receptores = PrefijoDeOpciones(OpcionesCargadas) + p.Pre;
        const int arriba = g.arriba + extra;
        l.TextOut(g.izquierda, arriba, emisores);
        // Receivers that would run into the emitters on one line go under them.
        const bool juntos = l.TextWidth(emisores) + l.TextWidth("   ") + l.TextWidth(receptores) > g.ancho;
        if ((p.ReceptoresDeTrabajo && p.EmisoresDeTrabajo) || juntos) {
            l.TextOut(g.izquierda, arriba + R(g.h), receptores);
            return extra + R(2 * g.h);
        }
        l.TextOut(g.Derecha() - l.TextWidth(receptores), arriba, receptores);
        return extra + R(g.h);
    }
    return extra;
}

// Whether sample i (0-based) lies above the scale (+1), below its zero (-1) or on the plot (0).
int FueraDeEscala(const TArmonograma& a, const THLine& h, int i) {
    const long tope = std::lround(1000 * a.EscalaTotal);
    return h.Muestras[i] > tope ? 1 : h.Muestras[i] < 0 ? -1 : 0;
}

bool HayRecorte(const TArmonograma& a) {
    for (const auto& li : a.Lineas)
        for (int i = 0; i < li->Linea.Cuenta; ++i)
            if (FueraDeEscala(a, li->Linea, i) != 0) return true;
    return false;
}

// A line is cut at the plot's edges; over each run of samples beyond the
// scale a triangle in the line's colour points out of the plot, so that a
// cut curve is not taken for one that levels off (the legend names the mark).
void MarcasDeRecorte(TDibujo& g, const TLineaArmonograma& li) {
    Lienzo& l = g.l;
    const THLine& h = li.Linea;
    const TColor color = DispositivoEnColor() ? LeerColor(li.Lcl, 0) : 0;
    const int lado = std::max(4, R(g.h * 0.6));
    for (int i = 0; i < h.Cuenta;) {
        const int sentido = FueraDeEscala(g.a, h, i);
        if (sentido == 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < h.Cuenta && FueraDeEscala(g.a, h, j + 1) == sentido) ++j;
        const int x = (h.PuntoDeMuestra(i + 1).x + h.PuntoDeMuestra(j + 1).x) / 2;
        g.Pluma(0, 1);
        l.Brush.Color = ColorDeDispositivo(color);
        l.Brush.Estilo = EstiloBrocha::Solida;
        TrianguloRecorte(l, std::clamp(x, g.izquierda + lado / 2, g.Derecha() - lado / 2),
                         sentido > 0 ? g.arriba : g.base, lado, sentido > 0);
        i = j + 1;
    }
}

void DibujarLineas(TDibujo& g, double factorUnidad) {
    Lienzo& l = g.l;
    AvisarProgreso("Dibujando Líneas ..."_cp);
    Progreso(0);
    const int n = int(g.a.Lineas.size());
    for (int k = 0; k < n; ++k) {
        Progreso(R(100.0 * k / n));
        TLineaArmonograma& li = *g.a.Lineas[k];
        THLine& h = li.Linea;
        PlumaDeLinea(g, li);
        h.Colocar(g.a.EscalaTotal, g.izquierda, g.ancho, g.base, g.alto);
        // Values beyond the scale run along the plot's edge, not over the titles or the date axis.
        const auto enCaja = [&](TPunto p) {
            p.y = std::clamp(p.y, std::min(g.arriba, g.base), std::max(g.arriba, g.base));
            return p;
        };
        std::string patron;
        int anchoEstilo = 1;
        LeerEstiloLinea(li.Les, patron, anchoEstilo);
        auto fino = [&] {
            const TPluma antes = l.Pen;
            g.Pluma(0, DecimasMmAPixeles(1));
            std::vector<TPunto> puntos;
            for (int i = 1; i <= h.Cuenta; ++i) puntos.push_back(enCaja(h.PuntoDeMuestra(i)));
            if (puntos.size() >= 2) l.Polyline(puntos);
            l.Pen = antes;
        };
        if (li.Les.find('\\') != std::string::npos) fino();
        h.Estado = TEstadoPatron{};
        h.Patron.clear();
        for (char c : patron)
            if (c != '\\' && c != '/') h.Patron += c;
        h.Patron = Cortar(h.Patron, 40);
        if (h.Cuenta >= 2) {
            if (li.Relleno) {
                l.Brush.Color = l.Pen.Color;
                l.Brush.Estilo = EstiloBrocha::Solida;
                l.Pen.Ancho = 1;
                for (int i = 1; i < h.Cuenta; ++i) {
                    const TPunto a = enCaja(h.PuntoDeMuestra(i)), b = enCaja(h.PuntoDeMuestra(i + 1));
                    const TPunto a0 = enCaja(h.PuntoDeValor(i, li.Desplazamiento)),
                                 b0 = enCaja(h.PuntoDeValor(i + 1, li.Desplazamiento));
                    l.Polygon({a0, a, b, b0});
                }
            } else {
                const double unidad = std::max(1.0, double(Round(factorUnidad * 5 * g.d.PuntosPulgadaX / 254.0)));
                for (int i = 1; i < h.Cuenta; ++i) {
                    const TPunto a = enCaja(h.PuntoDeMuestra(i)), b = enCaja(h.PuntoDeMuestra(i + 1));
                    TrazarLineaPatron(a.x, a.y, b.x, b.y, h.Patron, h.Estado, unidad, l);
                }
            }
        }
        if (li.Les.find('/') != std::string::npos) fino();
        MarcasDeRecorte(g, li);
        l.Brush.Color = RGB(255, 255, 255);
    }
}

}  // namespace

int PasosDeArmonograma(int dias, double partesDia) {
    if (!(partesDia > 0)) partesDia = 1.0;
    const long double s = Round(static_cast<long double>(dias) * partesDia);
    if (s < 1) return 0;
    return static_cast<int>(std::min<long double>(s, MaxMuestrasLinea));
}

double EscalaDeLinea(const std::string& fes, double anterior, const TModeloAspectos& modelo) {
    double v;
    if (!fes.empty() && (fes[0] == 'C' || fes[0] == 'c')) {
        const std::size_t dos = fes.find(':');
        const std::string resto = dos != std::string::npos ? fes.substr(dos + 1) : fes.substr(1);
        const double n = TextoAReal(resto, 12.0);
        bool iguales = modelo.NumLineas > 0;
        for (int k = 2; k <= modelo.NumLineas; ++k) iguales = iguales && modelo.Lineas[k].Orbe == modelo.Lineas[1].Orbe;
        v = iguales && n != 0.0 ? modelo.Lineas[1].Orbe / n : 1.0;
    } else {
        v = TextoAReal(fes, anterior);
    }
    if (!(std::abs(v) >= 0.005)) v = 1.0;
    return v;
}

double NormalizarBandas(std::vector<std::unique_ptr<TLineaArmonograma>>& lineas, int mayorBanda) {
    int previa = 1;
    for (auto& li : lineas) {
        if (li->Banda < 1) li->Banda = previa;
        previa = li->Banda;
        mayorBanda = std::max(mayorBanda, li->Banda);
    }
    double rango = 12.0;
    for (int b = 1; b <= mayorBanda; ++b)
        for (auto& li : lineas) {
            if (li->Banda != b) continue;
            if (li->Rango <= 0) li->Rango = rango;
            rango = li->Rango;
            li->Desplazamiento = 0.0;
        }
    double total = 0.0, desplazamiento = 0.0;
    for (int b = 1; b <= mayorBanda; ++b) {
        double mayor = 0.0;
        bool tiene = false;
        for (auto& li : lineas)
            if (li->Banda == b) {
                tiene = true;
                mayor = std::max(mayor, li->Rango);
            }
        if (!(mayor > 0)) mayor = 12.0;
        total += mayor;
        for (auto& li : lineas)
            if (li->Banda == b) {
                li->Rango = mayor;
                li->Desplazamiento = desplazamiento;
            }
        if (tiene) desplazamiento += mayor;
    }
    return total > 0 ? total : 12.0;
}

std::vector<TMarcaEvento> LeerMarcasDeEventos(std::string_view texto, int columnaDia, int columnaEstilo,
                                              int columnaTono) {
    std::vector<TMarcaEvento> marcas;
    for (const std::string& entera : DividirLineas(texto)) {
        std::string linea;
        for (char c : entera.substr(0, std::min<std::size_t>(entera.size(), 120))) {
            const char k = c == '\t' ? ' ' : c;
            if (k == ' ' && !linea.empty() && linea.back() == ' ') continue;
            linea += k;
        }
        linea = Recortar(linea);
        if (linea.empty()) continue;
        TMarcaEvento m;
        m.Dia = TextoAReal(ExtraerCampo(" ", linea, "0", columnaDia), 0.0);
        m.Estilo = Cortar(ExtraerCampo(" ", linea, "", columnaEstilo), 24);
        m.Tono = TextoAReal(ExtraerCampo(" ", linea, "0", columnaTono), 0.0);
        marcas.push_back(std::move(m));
    }
    return marcas;
}

void PrepararArmonograma(TTablaModelo& tabla, TCarta& natal, TCarta& trabajo, double diaDirigido, double edad,
                         TArmonograma& a) {
    a.Lineas.clear();
    std::vector<std::string> numeros = LineasDelModelo(tabla);
    if (numeros.size() > MaxLineasArmonograma) numeros.resize(MaxLineasArmonograma);

    a.Dias = LeerEnteroModelo(tabla, "NDY", "1", 1);
    a.PartesDia = LeerRealModelo(tabla, "NDP", "1", 1.0);
    if (!(a.PartesDia > 0)) a.PartesDia = 1.0;
    a.Pasos = PasosDeArmonograma(a.Dias, a.PartesDia);

    std::string fch = LeerCeldaModelo(tabla, "FCH", "1");
    char e[32];
    std::snprintf(e, sizeof e, "%10.3f", edad);
    for (std::size_t p; (p = fch.find("$e")) != std::string::npos;) fch.replace(p, 2, Recortar(e));
    for (std::size_t p; (p = fch.find("$f")) != std::string::npos;) fch.replace(p, 2, FechaATexto(diaDirigido));
    a.Progresion = !fch.empty() && (fch[0] == 'S' || fch[0] == 's');
    a.Inicio = InicioDeRango(fch, a.Dias, 1.0 / a.PartesDia, natal.Dia);
    trabajo.FijarLugar(natal.HusoHorario, natal.Latitud, natal.Longitud);
    trabajo.FijarFecha(a.Inicio);

    OrbePorDefecto = 15.0;
    std::vector<std::string> estilos;
    int banda = 1;
    double rango = 1.0, escala = 1.0;
    std::string pem, pre, onda, res, aoh, fes = "1.0";
    for (const std::string& n : numeros) {
        auto li = std::make_unique<TLineaArmonograma>();
        li->Numero = n;
        li->Linea.Vaciar();
        li->Rtl = LeerCeldaModelo(tabla, "RTL", n);
        li->Lcl = LeerCeldaModelo(tabla, "LCL", n);
        li->Les = NombrarAspecto(LeerCeldaModelo(tabla, "LES", n), estilos);
        estilos.push_back(li->Les);
        FijarCeldaModelo(tabla, std::stoi(n), "LES", li->Les);

        const int b = LeerEnteroModelo(tabla, "QBN", n, 0);
        li->Banda = b < 1 ? banda : b;
        banda = li->Banda;
        bool ok = false;
        const double r = TextoAReal(LeerCeldaModelo(tabla, "RNG", n), 0.0, ok);
        if (ok) rango = r;
        li->Relleno = rango < 0;
        li->Rango = std::abs(rango);

        auto heredar = [&](const char* clave, std::string& previo) {
            std::string t = LeerCeldaModelo(tabla, clave, n);
            if (t.empty()) t = previo;
            t = Cortar(t, 36);
            previo = t;
            return t;
        };
        li->Pem = heredar("PEM", pem);
        li->Pre = heredar("PRE", pre);
        li->Onda = heredar("WAV", onda);
        li->Res = heredar("RES", res);
        if (li->Res.empty()) li->Res = "No";
        std::string aohLinea = LeerCeldaModelo(tabla, "AOH", n);
        if (aohLinea.empty()) aohLinea = aoh.empty() ? "13:27.6923" : aoh;
        aoh = Cortar(aohLinea, 36);
        li->Aoh = aoh;
        LeerModeloAspectos(li->Aoh, li->Modelo);
        std::string fesLinea = LeerCeldaModelo(tabla, "FES", n);
        if (fesLinea.empty()) fesLinea = fes;
        fes = fesLinea;
        li->Escala = escala = EscalaDeLinea(fesLinea, escala, li->Modelo);

        li->ReceptoresDeTrabajo = SelectorDeCarta(li->Pre, false);
        li->EmisoresDeTrabajo = SelectorDeCarta(li->Pem, true);
        TEfemerides* cr = li->ReceptoresDeTrabajo ? &trabajo : &natal;
        TEfemerides* ce = li->EmisoresDeTrabajo ? &trabajo : &natal;
        TablaDeParejas(cr, ce, li->Pre, li->Pem, li->Parejas);
        TParametrosLinea& p = li->Parametros;
        LeerResonancia(li->Res, p);
        p.PemDistinto = li->Pem != li->Pre;
        p.Modelo = &li->Modelo;
        p.Parejas = &li->Parejas;
        p.Onda = li->Onda;
        a.Lineas.push_back(std::move(li));
    }
    a.EscalaTotal = NormalizarBandas(a.Lineas, MayorBanda(tabla));
}

void MuestrearArmonograma(TArmonograma& a, TCarta& natal, TCarta& trabajo) {
    if (a.Pasos < 1) return;
    // Lines that share a point text and its option record share its table
    // at each instant (the example's three lines read the same two texts).
    struct Tabla {
        std::string texto;
        bool deTrabajo;
        std::vector<TEntradaTabla> puntos;
    };
    std::vector<Tabla> tablas;
    auto posiciones = [&](const std::string& texto, bool deTrabajo) -> const std::vector<TEntradaTabla>& {
        for (const Tabla& t : tablas)
            if (t.texto == texto && t.deTrabajo == deTrabajo) return t.puntos;
        tablas.push_back({texto, deTrabajo, {}});
        TablaDePosiciones(natal, deTrabajo ? OpcionesCarta : OpcionesCargadas, texto, tablas.back().puntos,
                          trabajo.Dia);
        return tablas.back().puntos;
    };
    const double paso = double(a.Dias) / a.Pasos;
    for (int i = 0; i <= a.Pasos; ++i) {
        Progreso(R(100.0 * i / (a.Pasos + 1)));
        tablas.clear();
        tablas.reserve(2 * a.Lineas.size());
        for (auto& li : a.Lineas) {
            const TOpcionesCarta& opR = li->ReceptoresDeTrabajo ? OpcionesCarta : OpcionesCargadas;
            const std::vector<TEntradaTabla>& receptores = posiciones(li->Pre, li->ReceptoresDeTrabajo);
            const std::vector<TEntradaTabla>& emisores = posiciones(li->Pem, li->EmisoresDeTrabajo);
            TEfemerides& cr = li->ReceptoresDeTrabajo ? static_cast<TEfemerides&>(trabajo) : natal;
            const double v = CalcularValorLinea(opR, cr, li->Parametros, receptores, emisores);
            li->Linea.Agregar(v / li->Escala + li->Desplazamiento);
        }
        trabajo.AvanzarDias(paso);
    }
}

namespace {

// The fields of the model comment, separated by "@" (at most 12).
std::vector<std::string> CamposDelComentario() {
    std::vector<std::string> campos;
    const std::string texto = ComentarioDelModelo + "@";
    std::size_t desde = 0;
    while (campos.size() < 12) {
        const std::size_t p = texto.find('@', desde);
        if (p == std::string::npos) break;
        campos.push_back(texto.substr(desde, p - desde));
        desde = p + 1;
    }
    return campos;
}

// Rows of labels under the baseline that the date axis writes.
int FilasDelEje(TDibujo& g) {
    if (g.a.Progresion) return 2;
    if (g.a.Dias > DiasCalendario) return 1;
    const TFilasCalendario f = FilasDeCalendario(g.l, g.ancho / g.a.Dias);
    return (g.filaHoras ? 1 : 0) + (f.dias || f.semanas ? 1 : 0) + (f.pasoMes > 0 ? 1 : 0) + 1;
}

// The plot's box on the device: the value scale on the left, the legend on
// the right, the label rows of the date axis below, two text lines above.
void Disposicion(TDibujo& g, bool cuadrado, const std::vector<std::string>& notas, TLeyenda& leyenda,
                 bool& conTitulo) {
    TDispositivo& d = g.d;
    const double k = g.a.Dias <= DiasCalendario ? 9.0 : 4.5;
    g.arriba = d.MargenSuperior + R(2 * g.h);
    g.izquierda = d.MargenIzquierdo;
    g.ancho = d.Ancho - d.MargenIzquierdo - d.MargenDerecho - R(1.75 * g.h);
    g.filaHoras = !g.a.Progresion && CabenHoras(g.l, g.a.Dias, g.ancho);
    const int bandaInferior = std::max(R(k * g.h / 2), R(g.h / 2) + R(FilasDelEje(g) * g.h) + 1);
    g.base = d.Alto - bandaInferior - d.MargenInferior;
    g.alto = g.arriba - g.base;

    leyenda = PlanearLeyenda(g, notas, HayRecorte(g.a), g.base - d.MargenSuperior);
    const int escala = AnchoEscalaValores(g, conTitulo);
    g.izquierda = d.MargenIzquierdo + escala;
    g.ancho = d.Ancho - d.MargenDerecho - g.izquierda - AnchoLeyenda(g, leyenda);
    if (cuadrado && d.Ancho != d.Alto) {
        const double lado = std::min(g.ancho, std::abs(g.alto));
        if (std::abs(g.alto) > lado) {
            g.base = g.arriba + R(lado);
        } else if (g.ancho > lado) {
            g.izquierda += R((g.ancho - lado) / 2);
        }
        g.ancho = lado;
        g.alto = -lado;
    }
}

// On a page larger than 1000 pixels the plot's box and the legend are laid
// out as on that page (its device, its letters, its pens) and grown with the
// page: laid out on the larger page's own rounded measures, the legend's
// names that took smaller letters at 1000 pixels fitted whole at full size,
// and came out larger than the page's scale (28 pixels became 51 at 1.5
// times).
void DisposicionComoEnMil(TDibujo& g, bool cuadrado, const std::vector<std::string>& notas, TLeyenda& leyenda,
                          bool& conTitulo) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) {
        Disposicion(g, cuadrado, notas, leyenda, conTitulo);
        return;
    }
    TDispositivo& d = g.d;
    Lienzo& l = g.l;
    // Lengths shrink by the page's side over 1000 pixels (a page cell's whole
    // resolution is rounded, its side is not), letters by the resolution.
    const double lado = std::min(d.Ancho, d.Alto) / 1000.0;
    const double fl = lado > 1 ? lado : f;
    const TDispositivo real = d;
    const TFuente fuente = l.Font;
    const double h = g.h;
    struct Restaurar {
        TDibujo& g;
        const TDispositivo& real;
        const TFuente& fuente;
        double h;
        ~Restaurar() {
            g.d = real;
            g.l.Font = fuente;
            g.h = h;
        }
    } restaurar{g, real, fuente, h};
    {
        ComoPaginaDeMil mil;
        auto menor = [fl](int v) { return static_cast<int>(std::lround(v / fl)); };
        d.PuntosPulgadaX = DispositivoActual.PuntosPulgadaX;
        d.PuntosPulgadaY = DispositivoActual.PuntosPulgadaY;
        d.Ancho = menor(real.Ancho);
        d.Alto = menor(real.Alto);
        d.MargenIzquierdo = menor(real.MargenIzquierdo);
        d.MargenDerecho = menor(real.MargenDerecho);
        d.MargenSuperior = menor(real.MargenSuperior);
        d.MargenInferior = menor(real.MargenInferior);
        l.Font.FijarSize(std::max(1, static_cast<int>(std::lround(fuente.Size / f))));
        g.h = l.TextHeight("M");
        Disposicion(g, cuadrado, notas, leyenda, conTitulo);
    }
    g.d = real;
    g.l.Font = fuente;
    g.h = h;
    g.arriba = R(g.arriba * fl);
    g.base = R(g.base * fl);
    g.izquierda = R(g.izquierda * fl);
    g.ancho = R(g.ancho * fl);
    g.alto = g.arriba - g.base;
    // The legend: the same columns and names, its letters and samples grown;
    // a point less while a column, in grown letters that round wider than
    // the scale, runs past the plot's top margin (on the screen's page, whose
    // top margin is nil, "Serotonina" ran into the header's second line).
    const TLeyenda mil = leyenda;
    l.Font.Negrita = true;
    leyenda.muestra = R(mil.muestra * fl);
    const int largo = g.base - d.MargenSuperior;
    auto columnaMayor = [&] {
        leyenda.altoTexto = l.TextHeight("M");
        MedirEntradas(g, leyenda);
        std::vector<int> usado(std::max(1, leyenda.columnas), 0);
        for (std::size_t k = 0; k < leyenda.entradas.size(); ++k) {
            int& u = usado[std::min<std::size_t>(leyenda.columna[k], usado.size() - 1)];
            u += (u > 0 ? leyenda.espacio : 0) + leyenda.entradas[k].largo;
        }
        return *std::max_element(usado.begin(), usado.end());
    };
    leyenda.tamano = TamanoCrecidoQueCabe(l, std::max(1, mil.tamano),
                                          std::max(1, static_cast<int>(std::lround(mil.tamano * f))), largo,
                                          columnaMayor);
    columnaMayor();
    leyenda.separacion = R(g.h / 4);
    l.Font = fuente;
}

}  // namespace

void CalcularDibujarArmonograma(bool cuadrado, TCarta& natal, TCarta& trabajo, double diaDirigido, double edad,
                                double factorUnidad, double factorTexto, TTablaModelo& tabla, TDispositivo& d) {
    if (!d.Lienzo) return;
    Lienzo& l = *d.Lienzo;
    // Lengths and colours are converted for the shared current device.
    struct Dispositivo {
        TDispositivo guardado = DispositivoActual;
        explicit Dispositivo(const TDispositivo& d) { DispositivoActual = d; }
        ~Dispositivo() { DispositivoActual = guardado; }
    } dispositivo(d);
    TArmonograma a;
    PrepararArmonograma(tabla, natal, trabajo, diaDirigido, edad, a);
    // A period without a single step has nothing to sample or to scale the date axis by.
    if (a.Pasos < 1) return;

    struct Ocultar {
        ~Ocultar() {
            if (MostrarProgresoArmonograma) OcultarProgreso();
        }
    } ocultar;
    AvisarProgreso("Calculando Líneas ..."_cp);
    Progreso(0);
    const TMarcasComentario marcas = LeerMarcasDeComentario(CamposDelComentario());

    if (ComposicionRueda.find('m') != std::string::npos) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.Rectangle(0, 0, d.Ancho - 2, d.Alto - 2);
        l.Brush.Estilo = EstiloBrocha::Solida;
    }
    // The samples come first: the legend says whether some lie beyond the scale.
    natal.ReiniciarTodas();
    trabajo.ReiniciarTodas();
    trabajo.FijarFecha(a.Inicio);
    MuestrearArmonograma(a, natal, trabajo);
    // The title names the start of the period; the work chart is left where the sampling left it.
    const double finMuestreo = trabajo.Dia;
    trabajo.FijarFecha(a.Inicio);

    TDibujo g{d, l, a, 10, 0, 0, 0, 0, 0, 1, {}, 0};
    g.natal = natal.Dia;
    const TFuente fuenteAntes = l.Font;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, int(EscalarAPixeles(factorTexto * EscalaLetrasHarmograma))));
    g.h = l.TextHeight("M");
    TLeyenda leyenda;
    bool conTitulo = false;
    DisposicionComoEnMil(g, cuadrado, marcas.notas, leyenda, conTitulo);
    g.unidad = std::max(1.0, double(Round(factorUnidad * 5 * d.PuntosPulgadaX / 254.0)));
    l.Brush.Color = RGB(255, 255, 255);
    l.Fondo = ModoFondo::Transparente;

    // The curves start below the emitter and receiver lines, not over them,
    // even in a small page cell, as long as a line's height of plot is left.
    const int debajo = Titulos(g, natal, trabajo);
    if (debajo > 0 && g.base - (g.arriba + debajo) > g.h) {
        g.arriba += debajo;
        g.alto = g.arriba - g.base;
        if (cuadrado && g.ancho > -g.alto) {
            g.izquierda += R((g.ancho + g.alto) / 2);
            g.ancho = -g.alto;
        }
    }
    trabajo.FijarFecha(finMuestreo);
    MarcoDeArmonograma(g, marcas, leyenda, conTitulo);
    DibujarLineas(g, factorUnidad);
    l.Font = fuenteAntes;
}
