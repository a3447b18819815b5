/*
 * Lets a user pick statistics pages from a menu and draws each one in the viewer or straight onto
 * a device. MenuEstadistica rebuilds its choices on every pass from the shared row range
 * FilaInicial..FilaFinal and the pair count, then asks for ranges and hands over to a page
 * routine. Pair pages go through MostrarDistribucion2D, which may first turn the pair table into a
 * difference or into Fourier sums. When no row is in use, two demonstration rows are put into the
 * same shared tables and taken out again on leaving. Errors travel as exceptions up to the menu
 * loop, which shows them and carries on.
 */
#include "astronomy/menuestadistica.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <numbers>
#include <vector>

#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// The position of a letter is the offset of its row from FilaInicial: "e" is the first row, "g"
// the third. None of these letters may double as a command letter of the menu (a, b, t, z, A, D,
// S).
constexpr const char* LetrasFilas = "efghijk";

// Lines the demonstration rows took, 0 when none.
int baseEjemplo = -1;

// The result is a number of classes, so callers subtract 1 to get the highest class: 124 gives
// classes 0..123.
std::string CampoClases(const std::string& texto) {
    return Recortar(ExtraerCampo("|", texto, "124", 6));
}

void MostrarError(const std::exception& e) { Plataforma().Mensaje(e.what(), TipoMensaje::Error, mbOK); }

// Shows a page in the viewer when the device is the screen; draws it once otherwise.
void MostrarPagina(TDispositivo& dispositivo, bool siempreVisor, const std::function<void(TDispositivo&)>& dibujar) {
    if (siempreVisor || dispositivo.EsPantalla) {
        MostrarEnVisor(dispositivo, dibujar);
    } else {
        // Drawing code reads the global device, so it is swapped for the duration of the call and
        // put back on both the normal and the exception path. Without the second restore, a failed
        // page would leave later drawing aimed at the wrong device.
        TDispositivo anterior = DispositivoActual;
        DispositivoActual = dispositivo;
        try {
            dibujar(dispositivo);
        } catch (...) {
            DispositivoActual = anterior;
            throw;
        }
        DispositivoActual = anterior;
    }
}

}  // namespace

int PedirResultado(const std::string& pregunta, int defecto) {
    std::string valor = std::to_string(defecto);
    // Cancelling gives the same 0 as typing 0, so callers cannot tell the two apart and go on with
    // 0.
    if (!Plataforma().PedirTexto("Resultados", pregunta, valor)) return 0;
    return TextoAEntero(Recortar(valor), defecto);
}

void RestarTranspuesta(const TTablaPares& origen, TTablaPares& destino, int a, int b) {
    // The larger range is used for both axes because each cell needs its mirror cell: with a = 10
    // and b = 20, cell (20, 3) needs (3, 20).
    int n = std::max(a, b);
    if (n > MaxIndicePares)
        throw ErrorEstadistica("La simetría diagonal pide la clase "_cp + std::to_string(n) +
                               ", fuera de la tabla de pares (0..124)."_cp);
    // The full copy supplies the diagonal and the cells beyond n. The two tables must be different
    // objects, since the loop still reads origen after writing destino: cells 5 and 3 become 2 and
    // -2, but in one shared table the second would come out as 3 - 2 = 1.
    destino = origen;
    for (int i = -1; i <= n; ++i)
        for (int j = -1; j <= n; ++j)
            if (i != j) destino(i, j) = origen(i, j) - origen(j, i);
}

// Splits the double sum in two passes. For each X wave number the rows are first reduced to one
// cosine and one sine sum per Y class; these are then turned by the Y phase with the angle
// addition formulas, so no cell is read again for each Y wave number. Negative X wave numbers are
// needed for waves slanting the other way, while negative Y ones would only mirror results already
// present.
void AnalizarArmonicosDeCartas(const TTablaPares& tabla, TTablaFourier2D& amplitudes, TTablaFourier2D& fases,
                               int maxX, int maxY, int terminosX, int terminosY) {
    if (maxX > MaxIndicePares || maxY > MaxIndicePares)
        throw ErrorEstadistica("El análisis armónico pide clases fuera de la tabla de pares (0..124)."_cp);
    terminosX = std::clamp(terminosX, 0, MaxTerminosFourier2D);
    terminosY = std::clamp(terminosY, 0, MaxTerminosFourier2D);
    amplitudes.Limpiar();
    fases.Limpiar();
    MostrarProgreso("Calculando Armónicos ..."_cp);
    AvanzarProgreso(0);
    const double dosPi = 2 * std::numbers::pi;
    // A maximum of -1 gives zero classes; the loops over that axis then do not run, so the
    // divisions by nx and ny are never reached.
    int nx = std::max(0, maxX + 1), ny = std::max(0, maxY + 1);
    std::vector<double> cy(ny), sy(ny);
    for (int j = -terminosX; j <= terminosX; ++j) {
        AvanzarProgreso(int(Round(double(terminosX + j) / (2 * terminosX + 1) * 100)));
        // Sums along X for each Y class, then the Y phases on top of them.
        for (int y = 0; y < ny; ++y) {
            double c = 0, s = 0;
            for (int x = 0; x < nx; ++x) {
                // The half step places each class at its centre: with 4 classes and j = 1, class 0
                // lies at 45 degrees and class 1 at 135.
                double theta = j * dosPi * (x + 0.5) / nx;
                double v = tabla(x, y);
                c += v * std::cos(theta);
                s += v * std::sin(theta);
            }
            cy[y] = c;
            sy[y] = s;
        }
        for (int l = 0; l <= terminosY; ++l) {
            double C = 0, S = 0;
            for (int y = 0; y < ny; ++y) {
                double phi = l * dosPi * (y + 0.5) / ny;
                double cp = std::cos(phi), sp = std::sin(phi);
                C += cy[y] * cp - sy[y] * sp;
                S += sy[y] * cp + cy[y] * sp;
            }
            amplitudes(j, l) = std::sqrt(C * C + S * S);
            fases(j, l) = RadianesAGrados(ArcoTangenteCompleta(S, C));
        }
    }
    // The sum for wave numbers (0, 0) has no oscillation and equals the plain total of the cells,
    // so it is cleared after the loops have filled it.
    amplitudes(0, 0) = 0;
    OcultarProgreso();
}

void CrearFilasDeEjemplo() {
    int base = NumLineasParametros;
    if (base + 2 > MaxLineasParametros)
        throw ErrorEstadistica("No queda sitio en las líneas de opciones para las filas de ejemplo."_cp);
    // The row range and the line count must be in place before IniciarEstadistica, and the class
    // counts, circle lengths and angle marks are set after it and before any value is recorded.
    FilaInicial = base + 1;
    FilaFinal = base + 2;
    TablaParametros[FilaInicial] = "|e|ar||||inventado";
    TablaParametros[FilaFinal] = "|l|ta||||inventado";
    NumLineasParametros = FilaFinal;
    baseEjemplo = base;
    IniciarEstadistica();
    for (int r = FilaInicial; r <= FilaFinal; ++r) {
        // ClasesVariable is indexed from 1 within the range, whereas the other tables here use the
        // absolute row number: with rows 6 and 7, row 7 is variable 2.
        ClasesVariable[r - FilaInicial + 1] = 124;
        TablasClases[r]->NumClases = 124;
        LongitudesCirculo[r] = 360;
        EsFilaAngulo[r] = 1;
    }
    for (int k = 0; k < 1229; ++k) {
        // The same a and b go into the row tables and the pair table, so both describe the same
        // 1229 draws. The angles are drawn separately and bear no relation to the classes.
        int a = Random(124);
        int b = Random(124);
        AnotarAngulo(FilaInicial, Random(360), 1);
        AnotarAngulo(FilaInicial + 1, Random(360), 1);
        AnotarValor(FilaInicial, a, 1);
        AnotarValor(FilaInicial + 1, b, 1);
        AnotarPar(a, b);
    }
}

void OlvidarFilasDeEjemplo() {
    // baseEjemplo holds the line count from before the rows were added, -1 when there are none.
    // The texts are cleared only while the two rows are still the last lines; if the count has
    // changed since, the option lines are left alone.
    if (baseEjemplo >= 0 && NumLineasParametros == baseEjemplo + 2) {
        TablaParametros[baseEjemplo + 1].clear();
        TablaParametros[baseEjemplo + 2].clear();
        NumLineasParametros = baseEjemplo;
    }
    baseEjemplo = -1;
    // Leaves an empty range, start one above end, which is the condition that makes
    // MenuEstadistica build the rows again. With 3 lines in use the range becomes 4..3.
    FilaInicial = NumLineasParametros + 1;
    FilaFinal = NumLineasParametros;
}

void MostrarDistribucion2D(TDispositivo& dispositivo, bool tablaPares, bool diferenciaTranspuesta, int suavizado,
                           int modo, int rangoX, int rangoY) {
    // A negative Y range means "same as X"; the Fourier choice of the menu relies on this by
    // passing -1.
    if (rangoY < 0) rangoY = rangoX;
    int filaX = FilaInicial, filaY = FilaInicial + 1;
    auto texto = [](int fila) {
        return fila >= 1 && fila <= MaxLineasParametros ? TablaParametros[fila] : std::string();
    };
    bool anguloX = filaX >= 1 && filaX <= MaxLineasParametros && EsFilaAngulo[filaX];
    bool anguloY = filaY >= 1 && filaY <= MaxLineasParametros && EsFilaAngulo[filaY];
    // An angle row takes its highest class from its option line, and the range arguments replace
    // it only for other rows. A range is itself the highest class, so 10 covers the 11 classes
    // 0..10.
    int maxX = TextoAEntero(CampoClases(texto(filaX)), 124) - 1;
    int maxY = TextoAEntero(CampoClases(texto(filaY)), 124) - 1;
    if (!anguloX) maxX = rangoX;
    if (!anguloY) maxY = rangoY;

    // Refused before any question: the classes must fit the pair table.
    if (tablaPares && (maxX > MaxIndicePares || maxY > MaxIndicePares))
        throw ErrorEstadistica("El rango pedido (" + std::to_string(maxX + 1) + " x " + std::to_string(maxY + 1) +
                               " clases) no cabe en la tabla de pares (125 clases)."_cp);

    char eleccion = 'n';
    bool preguntado = false;
    if (modo == -1) {
        std::string items = "n:Normal;";
        // The cumulative and complete forms are offered only for the plain table, not for the
        // difference from the transpose.
        if (!diferenciaTranspuesta) items += "a:Acumulada;";
        items += "i:Independiente;";
        if (!diferenciaTranspuesta) items += "c:Completa;";
        ElegirOpcion(';', "Distribución 2D"_cp, items, eleccion);
        preguntado = true;
        modo = 0;
    }

    bool fourier = false;
    TTablaFourier2D amplitudes, fases;
    TTablaPares trabajo;
    if (modo == 1) {
        // At most half as many wave numbers as classes are asked for: 124 classes and a request of
        // 100 give 62, which the analysis then limits to MaxTerminosFourier2D.
        int terminosX = std::max(0, std::min((maxX + 1) / 2, rangoX));
        int terminosY = std::max(0, std::min((maxY + 1) / 2, rangoY));
        AnalizarArmonicosDeCartas(TablaPares, amplitudes, fases, maxX, maxY, terminosX, terminosY);
        // From here on maxX and maxY are the highest wave numbers, no longer classes. The cap has
        // to match the one inside AnalizarArmonicosDeCartas, or the page would read coefficients
        // that were never computed.
        maxX = std::min(terminosX, MaxTerminosFourier2D);
        maxY = std::min(terminosY, MaxTerminosFourier2D);
        anguloX = anguloY = false;
        fourier = true;
    } else if (tablaPares) {
        if (diferenciaTranspuesta) RestarTranspuesta(TablaPares, trabajo, maxX, maxY);
        else trabajo = TablaPares;
    }

    std::string textoX = texto(filaX), textoY = texto(filaY);
    std::string titulo = ArchivoBuscado + " -> " + TextoBuscado + (fourier ? "-F  " : "xy  ");
    // The drawing function refers to local tables and texts of this call, so it must not be run
    // after the call has returned. The viewer is used even for a device that is not the screen.
    MostrarPagina(dispositivo, true, [&](TDispositivo& d) {
        if (d.Lienzo) d.Lienzo->Font.Color = ColorDeDispositivo(ColorNegro);
        if (!tablaPares)
            DibujarCurvasDispersion(1, 2, NumVariables, d);
        else if (fourier)
            DibujarCoeficientesFourier2D(titulo, textoX, textoY, Replicaciones, maxY, maxX, fases, amplitudes, d);
        else
            DibujarDistribucion2D(titulo, textoX, textoY, maxY, maxX, trabajo, d, eleccion, suavizado, preguntado,
                                  anguloY, anguloX);
    });
}

void MenuEstadistica(TDispositivo& dispositivo) {
    bool ejemplo = false;
    if (FilaFinal < FilaInicial) {
        try {
            CrearFilasDeEjemplo();
            ejemplo = true;
        } catch (const std::exception& e) {
            MostrarError(e);
            return;
        }
    }
    while (true) {
        std::string items = "z:Cancelar;t:Serie Temporal;";
        if (ParesContados > 0) {
            items += "a:Distribución 2D;"_cp;
            // Both rows must be angle rows for the Fourier entry; otherwise the diagonal symmetry
            // entry takes its place.
            bool angulos = FilaInicial >= 1 && FilaInicial + 1 <= MaxLineasParametros &&
                           EsFilaAngulo[FilaInicial] && EsFilaAngulo[FilaInicial + 1];
            items += angulos ? "b:Coef. Fourier 2D;" : "S:Simetría Diagonal;"_cp;
            items += "D:Curvas de Dispersión;"_cp;
        }
        for (int r = FilaInicial; r <= FilaFinal; ++r) {
            int k = r - FilaInicial;
            if (k >= 7 || r < 1 || r > MaxLineasParametros) break;
            std::string t = TablaParametros[r];
            if (t.size() > 20) t.resize(20);
            items += std::string(1, LetrasFilas[k]) + ":" + t + ";";
        }
        if (dispositivo.Lienzo) dispositivo.Lienzo->Font.Color = ColorDeDispositivo(ColorNegro);
        // Starting from "z" means that a chooser which leaves the letter untouched ends the menu.
        char letra = 'z';
        ElegirOpcion(';', "Estadística"_cp, items, letra);

        if (letra == 'z') {
            if (ejemplo) OlvidarFilasDeEjemplo();
            return;
        }
        // The try block sits inside the loop, so a page that throws shows its message and the user
        // returns to the choices with the counted data intact.
        try {
            if (letra == 'a' || letra == 'S' || letra == 'A') {
                int filaX = FilaInicial, filaY = FilaInicial + 1;
                const TTablaClases* tx = TablaClasesDeFila(filaX);
                const TTablaClases* ty = TablaClasesDeFila(filaY);
                double copiaX = tx ? tx->CopiaClaseMaxima : 0, copiaY = ty ? ty->CopiaClaseMaxima : 0;
                double clasesX = tx ? tx->NumClases : 0, clasesY = ty ? ty->NumClases : 0;
                int rango = int(Round(copiaY >= copiaX ? clasesY : clasesX));
                int rangoX = rango, rangoY = rango;
                // Only rows that are not angle rows are asked about, because MostrarDistribucion2D
                // takes the classes of an angle row from its option line.
                if (!(filaX >= 1 && filaX <= MaxLineasParametros && EsFilaAngulo[filaX]))
                    rangoX = PedirResultado("Rango para X", int(Round(clasesX)));
                if (!(filaY >= 1 && filaY <= MaxLineasParametros && EsFilaAngulo[filaY]))
                    rangoY = PedirResultado("Rango para Y", int(Round(clasesY)));
                int suavizado = PedirResultado("Suavizado", 0);
                MostrarDistribucion2D(dispositivo, true, letra != 'a', suavizado, -1, rangoX, rangoY);
            } else if (letra == 'D') {
                MostrarDistribucion2D(dispositivo, false, false, 0, -1, 0, 0);
            } else if (letra == 'b') {
                int n = PedirResultado("Número de Términos"_cp, 16);
                MostrarDistribucion2D(dispositivo, true, false, 0, 1, n, -1);
            } else {
                // "t" draws from the first statistics row, as the row letters do.
                std::size_t pos = std::string(LetrasFilas).find(letra);
                // Both "t" and "e" give 1, "f" gives 2, and an unknown letter gives 0. That last
                // case points one row before FilaInicial, and the test below sends it back to the
                // menu.
                int p = letra == 't' ? 1 : (pos == std::string::npos ? 0 : int(pos) + 1);
                int fila = FilaInicial + p - 1;
                TTablaClases* clases = TablaClasesDeFila(fila);
                if (fila < FilaInicial || !clases) continue;
                std::string textoFila = TablaParametros[fila];
                if (letra == 't') {
                    double inicial = 0, final = 0, paso = 0;
                    std::string modo;
                    bool conSerie = PedirParametrosSerieTemporal(inicial, final, paso, modo);
                    MostrarPagina(dispositivo, false, [&](TDispositivo& d) {
                        DibujarPaginaSerieTemporal(ArchivoBuscado, textoFila, d, conSerie, inicial, final, paso, modo);
                    });
                } else {
                    int rangoX = PedirResultado("Rango de las X", int(Round(clases->CopiaClaseMaxima)));
                    // Weight and highest class are held at 1 or more, so a row that counted
                    // nothing does not pass zeros to the page routine.
                    int peso = std::max(1, int(Round(clases->SumaPesos)));
                    int tope = std::max(1, int(Round(clases->ClaseMaxima)));
                    TDistribucion360* distribucion = DistribucionDeFila(fila);
                    MostrarPagina(dispositivo, false, [&](TDispositivo& d) {
                        DibujarPaginaEstadistica(letra, ArchivoBuscado, textoFila, d, clases, rangoX, tope, peso,
                                                 distribucion);
                    });
                }
            }
        } catch (const std::exception& e) {
            MostrarError(e);
        }
    }
}
