/*
 * Turns fixed-column geomagnetic records, hourly or by the minute, into 360 bins of mean field by
 * a body's position in the houses, and into daily harmonics with a plain sample series.
 * ConvertirArchivoWdc chooses a converter from the file name; the converter loads the lines,
 * decodes them into samples with a mask of the elements present, and passes complete days to
 * AcumularDiaMinutos or AnalizarDiaHorario. TConversionWDC carries the state between the steps:
 * input, bins, series, tables, writers and the count of skipped records. The day functions change
 * global chart options, so they must run while an OpcionesDeConversion is alive. Reservar must
 * come before them, and Liberar after the last one.
 */
#include "geomagnetic/wdc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "astronomy/casas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "geomagnetic/observatorios.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

std::filesystem::path Carpeta360, Carpeta36f, CarpetaWdcTxt, CarpetaWdcTxtx, CarpetaWdcXyz, CarpetaWdcMinutos,
    CarpetaWdc;

// The folder globals are empty paths until this runs, so it must come before any conversion looks
// for a file.
void FijarCarpetasWdc() {
    Carpeta360 = CarpetaFija("c:\\360\\");
    Carpeta36f = CarpetaFija("c:\\36f\\");
    CarpetaWdcTxt = CarpetaFija("c:\\wdc_txt\\");
    CarpetaWdcTxtx = CarpetaFija("c:\\wdc_txtx\\");
    CarpetaWdcXyz = CarpetaFija("c:\\wdc_xyz\\");
    CarpetaWdcMinutos = CarpetaFija("c:\\wdc_1min\\");
    CarpetaWdc = CarpetaFija("c:\\wdc\\");
}

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kCasasArMc = 8;

// Counts columns from 1, as the record layouts do. A start beyond the end gives an empty view
// where substr would throw, and a field cut by the end of the line comes back shorter.
std::string_view Columnas(std::string_view linea, std::size_t desde, std::size_t cuantas) {
    if (desde - 1 >= linea.size()) return {};
    return linea.substr(desde - 1, cuantas);
}

int EnteroDe(std::string_view s) { return TextoAEntero(Recortar(s), 0); }
double RealDe(std::string_view s) { return TextoAReal(Recortar(s), 0.0); }

// Gives the element's place counted from 1, with 0 for an unknown letter. The test on c matters
// because strchr also finds the closing null and would report it as one more element.
int IndiceElemento(char c) {
    const char* p = c ? std::strchr(ElementosWdc, c) : nullptr;
    return p ? int(p - ElementosWdc) + 1 : 0;
}

// Cuts its result at 159 characters, so long lines are put together from several calls. The
// arguments go through C varargs and must match the format's types exactly.
std::string Formato(const char* f, auto... v) {
    char b[160];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// A day is usable with the first three elements or with the last three; the third belongs to both
// sets. "///.." and "..///" pass, while "//.//" fails for want of the third.
bool MascaraCompleta(const std::string& m) {
    return m.size() >= 5 && ((m[0] == '/' && m[1] == '/' && m[2] == '/') || (m[2] == '/' && m[3] == '/' && m[4] == '/'));
}

// The converters work in domal mode with the right-ascension house system;
// whatever happens, the shared options are put back.
class OpcionesDeConversion {
public:
    // The copies are taken before the body overwrites the globals. Later changes of Modo by the
    // day functions are undone by the destructor as well.
    OpcionesDeConversion() : opciones_(OpcionesCarta), sistema_(SistemaCasas), vigente_(SistemaCasasVigente) {
        OpcionesCarta.Modo = 4;
        OpcionesCarta.Sideral = 0;
        SistemaCasas = kCasasArMc;
        SistemaCasasVigente = kCasasArMc;
    }
    ~OpcionesDeConversion() {
        OpcionesCarta = opciones_;
        SistemaCasas = sistema_;
        SistemaCasasVigente = vigente_;
    }

private:
    TOpcionesCarta opciones_;
    std::uint8_t sistema_, vigente_;
};

// Closes the progress display however its scope is left, including by an exception from a read or
// a write.
class Progreso {
public:
    ~Progreso() { OcultarProgreso(); }
};

// Caches cosines and sines for n samples a day and rebuilds them only when n changes. A change of
// NumArmonicos alone goes unnoticed, which is why Reservar clears MuestrasTabla first. Row 0 and
// column 0 stay unused, so k and j can count from 1.
void TablasArmonicas(TConversionWDC& c, int n) {
    if (c.MuestrasTabla == n) return;
    c.MuestrasTabla = n;
    const int nh = std::min(c.NumArmonicos, n / 2);
    c.TablaCos.assign(nh + 1, std::vector<double>(n + 1));
    c.TablaSen.assign(nh + 1, std::vector<double>(n + 1));
    for (int k = 1; k <= nh; ++k)
        for (int j = 1; j <= n; ++j) {
            // Angles are taken at the middle of each sample: with 24 samples, the first one of
            // harmonic 1 stands at 7.5 degrees.
            const double x = k * (j - 0.5) * 2 * kPi / n;
            c.TablaCos[k][j] = std::cos(x);
            c.TablaSen[k][j] = std::sin(x);
        }
}

// The series always get the full-day length, the constant MuestrasDia, whatever the parameter
// muestrasDia says; the parameter only sizes the harmonics and their tables. The harmonic count is
// lowered to half the samples, the most that so many samples can resolve.
void Reservar(TConversionWDC& c, int muestrasDia) {
    c.SerieX.assign(MuestrasDia, 0.0f);
    c.SerieY.assign(MuestrasDia, 0.0f);
    c.SerieZ.assign(MuestrasDia, 0.0f);
    c.DiaMinutos.assign(MuestrasDia, TMuestra{});
    if (!c.Meses) c.Meses = std::make_unique<TMesWDC>();
    c.NumArmonicos = std::min(c.NumArmonicos, muestrasDia / 2);
    c.MuestrasTabla = 0;
    TablasArmonicas(c, muestrasDia);
    LimpiarCasillas(c);
}

void Liberar(TConversionWDC& c) {
    c.Meses.reset();
    c.TablaCos.clear();
    c.TablaSen.clear();
    // Must go with the clearing of the tables: with the old count left in place, TablasArmonicas
    // would take the empty tables for ready ones.
    c.MuestrasTabla = 0;
    c.DiaMinutos.clear();
    c.Entrada = TEntradaWdc{};
}

std::unique_ptr<EscritorTexto> Reescribir(const std::filesystem::path& carpeta, const std::string& nombre) {
    return std::make_unique<EscritorTexto>(BuscarArchivo(carpeta, nombre));
}

// A null writer is normal, since conversions without daily output never open one. Closing
// explicitly brings a failed write to light, and the writer is released before the exception
// leaves.
void Cerrar(std::unique_ptr<EscritorTexto>& e, const std::string& nombre) {
    if (!e) return;
    const bool ok = e->Cerrar();
    e.reset();
    if (!ok) throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

std::string Subcadena(const std::string& s, std::size_t desde, std::size_t cuantas) {
    return desde - 1 < s.size() ? s.substr(desde - 1, cuantas) : std::string();
}

std::string Caption(const TConversionWDC& c, const std::string& texto) {
    std::string t = std::to_string(c.Contador) + " Procesando " + texto + " ...";
    if (c.RegistrosSaltados > 0) t += " (" + std::to_string(c.RegistrosSaltados) + " registros saltados)";
    return t;
}

}  // namespace

int AnioDeDosCifras(int aa) { return AnoDeDosCifras(aa); }

// Three leading marker bytes would shift every column of the first record.
std::string_view SinMarcaBom(std::string_view texto) {
    return texto.substr(0, 3) == "\xEF\xBB\xBF" ? texto.substr(3) : texto;
}

// Accepts an optional sign followed by digits only, so blanks inside, letters and empty fields are
// refused. The limit of nine characters keeps the value within an int. On failure valor is left as
// it was.
bool CampoEnteroWdc(std::string_view campo, int& valor) {
    const std::string t = Recortar(campo);
    std::size_t i = 0;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
    if (i >= t.size() || t.size() > 9) return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    long long v = 0;
    for (std::size_t k = i; k < t.size(); ++k) v = 10 * v + (t[k] - '0');
    valor = int(t[0] == '-' ? -v : v);
    return true;
}

// Reads station, year, month, element, day, base and 24 hourly values from fixed columns. The
// fields are filled in even when the record is damaged, so callers must look at Valido before
// using them.
TRegistroHorarioWdc LeerRegistroHorarioWdc(std::string_view linea, int anioEsperado) {
    if (linea.size() > 120) linea = linea.substr(0, 120);
    TRegistroHorarioWdc r;
    {
        int x = 0;
        // 116 is the last column of the 24th hourly field: 21 + 4 * 23 + 3. The value in x is
        // thrown away; only whether each field reads as an integer counts here.
        bool ok = linea.size() >= 116 && CampoEnteroWdc(Columnas(linea, 4, 2), x) &&
                  CampoEnteroWdc(Columnas(linea, 6, 2), x) && CampoEnteroWdc(Columnas(linea, 9, 2), x) &&
                  CampoEnteroWdc(Columnas(linea, 17, 4), x);
        for (int h = 0; h < 24 && ok; ++h) ok = CampoEnteroWdc(Columnas(linea, 21 + 4 * h, 4), x);
        r.Valido = ok;
    }
    r.Estacion = std::string(Columnas(linea, 1, 3));
    r.Anio = EnteroDe(Columnas(linea, 4, 2));
    // Restores the century when the two digits agree with the expected year: 57 with 1957 becomes
    // 1957. Otherwise the two digits stay as they are. It has to precede the station test below,
    // which compares full years.
    if (anioEsperado >= 0 && r.Anio == anioEsperado % 100) r.Anio = anioEsperado;
    r.Mes = EnteroDe(Columnas(linea, 6, 2));
    const std::string_view elemento = Columnas(linea, 8, 1);
    r.Elemento = elemento.empty() ? 0 : IndiceElemento(elemento[0]);
    r.Dia = EnteroDe(Columnas(linea, 9, 2));
    r.Base = RealDe(Columnas(linea, 17, 4));
    // Station SSH wrote its declination with the opposite sign from 1957 to 1981.
    const bool invertida = r.Estacion == "SSH" && r.Elemento == 4 && r.Anio >= 1957 && r.Anio <= 1981;
    for (int h = 0; h < 24; ++h) {
        const double v = RealDe(Columnas(linea, 21 + 4 * h, 4));
        if (r.Elemento == 4) {
            // The base counts degrees and the hourly value tenths of a minute, 600 to the degree.
            // Base 5 with value 123 gives 3123, or 5.205 degrees. From 9998 up, the value means
            // that the hour is missing.
            r.Valores[h] = v >= 9998 ? FaltaDeclinacion : float(r.Base * 600 + (invertida ? -v : v));
        } else {
            // The base counts hundreds of nT: base 250 with value 34 gives 25034.
            r.Valores[h] = v >= 9998 ? FaltaComponente : float(r.Base * 100 + v);
        }
    }
    return r;
}

// Sorts a year of hourly records into days by month and date. Each record brings one element of
// one day, so a day is complete only once its mask has been filled by several records. A repeated
// record overwrites the earlier one.
void LeerTextoWdcHorario(std::string_view contenido, bool minutos, int anio, int& anioLeido, TMesWDC& datos,
                         int& saltados,
                         const std::function<void(const TRegistroHorarioWdc&, std::string_view)>& aviso) {
    // Only the masks and flags are reset; the sample buffers keep their old numbers. Whoever reads
    // a day must check Presente and Mascara first.
    for (auto& mes : datos.Dias)
        for (TDiaWDC& d : mes) {
            d.Mascara = ".....";
            d.Presente = false;
        }
    for (const std::string& completa : DividirLineas(SinMarcaBom(contenido))) {
        std::string_view linea = completa;
        if (linea.size() > 120) linea = linea.substr(0, 120);
        if (Recortar(linea).empty()) continue;
        const TRegistroHorarioWdc r = LeerRegistroHorarioWdc(linea, anio);
        // A damaged record is no data: a missing hour read as 0 would be base x 100 nT.
        if (!r.Valido) {
            ++saltados;
            continue;
        }
        // The last valid record decides the year, even when its element turns out to be unknown.
        anioLeido = r.Anio;
        // A sound record of an element not handled here is passed over without being counted as
        // skipped.
        if (r.Elemento == 0) continue;
        if (r.Mes < 1 || r.Mes > 12 || r.Dia < 1 || r.Dia > 31) {
            // A bad date would stop the whole year; the record alone is dropped.
            ++saltados;
            continue;
        }
        if (aviso) aviso(r, linea);
        TDiaWDC& d = datos.Dias[r.Mes][r.Dia];
        d.Mascara[r.Elemento - 1] = '/';
        d.Presente = true;
        if (d.Muestras.size() < MuestrasDia) d.Muestras.resize(MuestrasDia);
        for (int h = 0; h < 24; ++h) {
            if (minutos) {
                // Repeating the hourly value over its 60 minutes lets hourly data go through the
                // same binning as minute data.
                for (int m = 0; m < 60; ++m) d.Muestras[h * 60 + m][r.Elemento - 1] = r.Valores[h];
            } else {
                d.Muestras[h][r.Elemento - 1] = r.Valores[h];
            }
        }
    }
}

void AbrirTextoWdc(TEntradaWdc& e, std::string_view contenido) {
    e.Lineas = DividirLineas(SinMarcaBom(contenido));
    e.Siguiente = 0;
}

TConversionWDC::TConversionWDC() = default;
TConversionWDC::~TConversionWDC() = default;

// Takes whatever lines the input still holds and marks them all as consumed, so a second call
// without reopening would find none.
bool LeerArchivoWdcHorario(TConversionWDC& c, bool minutos, int anio, int& anioLeido, TMesWDC& datos) {
    std::string texto;
    for (std::size_t i = c.Entrada.Siguiente; i < c.Entrada.Lineas.size(); ++i) {
        texto += c.Entrada.Lineas[i];
        texto += '\n';
    }
    c.Entrada.Siguiente = c.Entrada.Lineas.size();
    LeerTextoWdcHorario(texto, minutos, anio, anioLeido, datos, c.RegistrosSaltados,
                        [&](const TRegistroHorarioWdc& r, std::string_view linea) {
                            MostrarProgreso(std::to_string(c.Contador) + " Procesando " + c.ArchivoWdc + " ... " +
                                            std::string(linea.substr(0, std::min<std::size_t>(20, linea.size()))));
                            AvanzarProgreso(int(std::lround(r.Mes * 100.0 / 12)));
                        });
    return true;
}

// Takes one day as 72 records: three passes of 24 hours, one element to each pass. The date comes
// from the first sound record. Returns false when the input ends early or the mask is incomplete;
// the records read are consumed either way, so the caller simply goes on to the next day.
bool LeerDiaMinutosWdc(TConversionWDC& c, int anio, std::vector<TMuestra>& muestras, int& anioDia, int& mesDia,
                       int& diaDia) {
    for (THoraMinutosWDC& h : c.Horas) h.Mascara = ".....";
    c.Mascara = ".....";
    bool fecha = false;
    for (int pasada = 0; pasada < 3; ++pasada)
        for (int n = 0; n < 24; ++n) {
            // Empty lines between records carry nothing.
            while (!c.Entrada.Fin() && c.Entrada.Lineas[c.Entrada.Siguiente].empty()) ++c.Entrada.Siguiente;
            if (c.Entrada.Fin()) return false;
            const std::string_view r = c.Entrada.Lineas[c.Entrada.Siguiente++];
            // A damaged record adds nothing: its hour stays missing.
            int aa = 0, mes = 0, dia = 0, hora = 0;
            // 394 is the last column of the 60th six-character field: 35 + 6 * 59 + 5.
            bool sano = r.size() >= 394 && CampoEnteroWdc(Columnas(r, 13, 2), aa) && aa >= 0 &&
                        CampoEnteroWdc(Columnas(r, 15, 2), mes) && CampoEnteroWdc(Columnas(r, 17, 2), dia) &&
                        CampoEnteroWdc(Columnas(r, 20, 2), hora) && mes >= 1 && mes <= 12 && hora >= 0 && hora <= 23;
            // The year from the file name wins when its last two digits agree with the record;
            // otherwise the two-digit rule supplies the century.
            const int anioRegistro = anio >= 0 && aa == anio % 100 ? anio : AnoDeDosCifras(aa);
            // February's length is the distance between 1 February and 1 March, so leap years come
            // out right. Because sano is tested first, the month is known to be valid before it
            // indexes DiasDelMes.
            sano = sano && dia >= 1 && dia <= (mes == 2 ? (FechaANumeroDia(anioRegistro, 3, 1, 0, 0, 0) -
                                                           FechaANumeroDia(anioRegistro, 2, 1, 0, 0, 0))
                                                        : DiasDelMes[std::size_t(mes)]);
            // The minutes go to a local buffer and are copied only once the whole record has
            // proved sound, so a bad field near the end leaves no half-written hour.
            float valores[60];
            for (int m = 0; m < 60 && sano; ++m) {
                int v = 0;
                sano = CampoEnteroWdc(Columnas(r, 35 + 6 * m, 6), v);
                valores[m] = float(v);
            }
            if (!sano) {
                ++c.RegistrosSaltados;
                // n still advances, so a damaged record uses up its own hour slot and the
                // following records stay aligned.
                continue;
            }
            THoraMinutosWDC& h = c.Horas[n];
            h.Anio = anioRegistro;
            h.Mes = mes;
            h.Dia = dia;
            h.Hora = hora;
            h.Codigo = std::string(Columnas(r, 22, 1));
            if (!fecha) {
                anioDia = h.Anio;
                mesDia = h.Mes;
                diaDia = h.Dia;
                fecha = true;
            }
            const std::string_view letra = Columnas(r, 19, 1);
            int e = letra.empty() ? 0 : IndiceElemento(letra[0]);
            // Unknown elements go to a sixth row that the final copy never reads; the mask ignores
            // them too.
            if (e == 0) e = 6;
            if (e <= 5) {
                c.Mascara[e - 1] = '/';
                h.Mascara[e - 1] = ElementosWdc[e - 1];
            }
            std::copy(valores, valores + 60, h.Valores[e - 1]);
        }
    if (!fecha || !MascaraCompleta(c.Mascara)) return false;
    if (muestras.size() < MuestrasDia) muestras.resize(MuestrasDia);
    // Turns the layout round, from hours holding elements to one sample per minute. Element index
    // 3, the declination, has its own missing-value mark.
    for (int e = 0; e < 5; ++e)
        for (int h = 0; h < 24; ++h) {
            // An hour whose record was damaged is missing, not the previous day's values.
            const bool leida = c.Horas[h].Mascara[e] != '.';
            for (int m = 0; m < 60; ++m)
                muestras[h * 60 + m][e] = leida ? c.Horas[h].Valores[e][m] : (e == 3 ? FaltaDeclinacion : FaltaComponente);
        }
    return true;
}

// The name settles both folder and year. With "M." in it, characters 4 and 5 are a two-digit year;
// otherwise characters 4 to 7 are the full one, as in abc1957.txt. An unreadable year becomes -1,
// which leaves the years of the records as they stand. A file that isn't there returns false,
// while one that exists but can't be read throws.
bool AbrirEntradaWdc(TConversionWDC& c) {
    const std::string nombre = NombreSeguro(c.ArchivoWdc);
    const std::string mayus = MayusculasSinAcentos(nombre);
    std::filesystem::path carpeta;
    if (mayus.find("M.") != std::string::npos) {
        carpeta = CarpetaWdcMinutos;
        bool ok = false;
        const int aa = TextoAEntero(Subcadena(nombre, 4, 2), -1, ok);
        c.Anio = ok ? AnioDeDosCifras(aa) : -1;
    } else {
        carpeta = CarpetaWdcTxt;
        bool ok = false;
        const int a = TextoAEntero(Subcadena(nombre, 4, 4), -1, ok);
        c.Anio = ok ? a : -1;
    }
    if (nombre.empty() || !ExisteArchivo(carpeta, nombre)) return false;
    std::string contenido;
    if (!LeerArchivo(BuscarArchivo(carpeta, nombre), contenido))
        throw std::runtime_error("No se pudo leer el archivo " + nombre);
    AbrirTextoWdc(c.Entrada, contenido);
    Reservar(c, MuestrasDia);
    return true;
}

void LimpiarCasillas(TConversionWDC& c) {
    std::fill(c.Cuentas.begin(), c.Cuentas.end(), 0.0);
    std::fill(c.Sumas.begin(), c.Sumas.end(), std::array<double, 3>{});
}

// Sets the chart to 0 h of the day at the given place and reads one value in each of two modes.
// The order matters: the chart is left in mode 1, and AcumularDiaMinutos relies on that for its
// next reading.
void SolDelDia(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud, double& L,
               double& A) {
    c.Carta.FijarFechaNumeros(anio, mes, dia, 0, 0, 0, 0);
    c.Carta.FijarLatitud(latitud);
    c.Carta.FijarLongitud(longitud);
    OpcionesCarta.Modo = 2;
    L = ValorDePunto(c.Carta, "e");
    OpcionesCarta.Modo = 1;
    A = NormalizarGrados(ValorDePunto(c.Carta, "e") - ValorDePunto(c.Carta, "c"));
}

// Uses the first three elements directly when the mask has them; otherwise it derives x and y from
// declination and horizontal intensity. A declination of 600 is 1 degree, so with an intensity of
// 20000 x is 19996.95 and y is 349.05. If either is missing, both x and y are marked missing.
void ComponentesDeMuestra(const std::string& mascara, const TMuestra& m, float& x, float& y, float& z) {
    if (mascara.size() >= 3 && mascara[0] == '/' && mascara[1] == '/' && mascara[2] == '/') {
        x = m[0];
        y = m[1];
        z = m[2];
        return;
    }
    z = m[2];
    // The declination needs the larger limit because real values pass 99998: 180 degrees is
    // already 108000.
    if (m[3] > 999998.0f || m[4] > 99998.0f) {
        x = y = FaltaComponente;
        return;
    }
    const double d = m[3] / 600.0 * kPi / 180.0;
    x = float(m[4] * std::cos(d));
    y = float(m[4] * std::sin(d));
}

// Follows the body through one day and adds each complete minute to the bin of its place in the
// houses. Position and semi-arc are computed for the start and end of the day and interpolated
// between, which spares a full computation per minute.
void AcumularDiaMinutos(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud,
                        const std::vector<TMuestra>& muestras) {
    double L = 0, A = 0;
    SolDelDia(c, anio, mes, dia, longitud, latitud, L, A);
    // Kept aside because the loop moves the chart's date at every sample.
    const double d0 = c.Carta.Dia;
    // Still in right-ascension mode: the body's place and daily motion.
    double a0 = 0, dec0 = 0, da = 0, ddec = 0;
    TPosicion p;
    if (PosicionPorCodigo(c.Carta, OpcionesCarta, c.Cuerpo, p)) {
        a0 = p.Longitud;
        dec0 = p.Latitud;
        da = p.VelLongitud;
        ddec = p.VelLatitud;
    }
    const double s0 = SemiarcoDiurno(dec0, latitud), s1 = SemiarcoDiurno(dec0 + ddec, latitud);
    // The mode may change only after the position above has been read.
    OpcionesCarta.Modo = 4;
    for (int m = 1; m <= MuestrasDia; ++m) {
        float x, y, z;
        ComponentesDeMuestra(c.Mascara, muestras[m - 1], x, y, z);
        // The series is stored before the completeness test, so the daily record sees the gaps
        // while the bins take complete samples only.
        c.SerieX[m - 1] = x;
        c.SerieY[m - 1] = y;
        c.SerieZ[m - 1] = z;
        if (!(x < 99998.0f && y < 99998.0f && z < 99998.0f)) continue;
        const double t = (m - 0.5) / MuestrasDia;
        c.Carta.FijarFecha(d0 + t);
        double a = a0 + t * da;
        // Keeps the angle within one turn when the day's motion crosses the origin: 360.3 becomes
        // 0.3.
        if (a > 360) a -= 360;
        if (a < 0) a += 360;
        const double dec = dec0 + t * ddec;
        const double s = (1 - t) * s0 + t * s1;
        const double h = PosicionEnCasas(c.Carta.TiempoSidereoLocal(), s, latitud, a, dec);
        // House positions count from 1 with 30 degrees to a house, so 4.5 gives 105 and falls in
        // bin 105. The clamp below keeps the index valid should the angle come out as 360.
        const double angulo = NormalizarGrados((h - 1) * 30);
        const int casilla = std::clamp(int(angulo), 0, 359);
        c.Cuentas[casilla] += 1;
        c.Sumas[casilla][0] += x;
        c.Sumas[casilla][1] += y;
        c.Sumas[casilla][2] += z;
    }
    // The pointers go in the order z, y, x, the reverse of the file's columns; all three have the
    // same type, so the compiler won't notice a swap.
    if (c.Sol)
        EscribirRegistroDiaWdc(c, anio, mes, dia, A, L, c.SerieZ.data(), c.SerieY.data(), c.SerieX.data(),
                               MuestrasDia);
}

// Writes the daily record from 24 hourly samples and leaves the bins alone. The samples must have
// been read with minutos false, so that the first 24 entries are hours and not minutes.
void AnalizarDiaHorario(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud,
                        const std::vector<TMuestra>& muestras) {
    double L = 0, A = 0;
    SolDelDia(c, anio, mes, dia, longitud, latitud, L, A);
    OpcionesCarta.Modo = 4;
    for (int i = 0; i < 24; ++i) ComponentesDeMuestra(c.Mascara, muestras[i], c.SerieX[i], c.SerieY[i], c.SerieZ[i]);
    EscribirRegistroDiaWdc(c, anio, mes, dia, A, L, c.SerieZ.data(), c.SerieY.data(), c.SerieX.data(), 24);
}

// Does for one harmonic of a complete series what EscribirRegistroDiaWdc does with its tables. The
// phase is turned back by k times the angle: with 90 degrees and k = 2 that is half a turn, and
// both results change sign.
void ArmonicoReferido(const double* serie, int n, int k, double anguloGrados, double& c, double& s) {
    double sc = 0, ss = 0;
    for (int j = 1; j <= n; ++j) {
        const double x = k * (j - 0.5) * 2 * kPi / n;
        sc += serie[j - 1] * std::cos(x);
        ss += serie[j - 1] * std::sin(x);
    }
    sc /= n;
    ss /= n;
    const double r = std::sqrt(sc * sc + ss * ss), fi = ArcoTangenteCompleta(ss, sc);
    c = r * std::cos(fi - k * anguloGrados * kPi / 180);
    s = r * std::sin(fi - k * anguloGrados * kPi / 180);
}

// Feeds two independent outputs, either of which may be null: the sample series and the line of
// daily harmonics. The series keeps the missing-value marks; the harmonics work on a filled copy.
void EscribirRegistroDiaWdc(TConversionWDC& c, int anio, int mes, int dia, double anguloHorario, double longitudSol,
                            const float* z, const float* y, const float* x, int n) {
    const double dn = FechaANumeroDia(anio, mes, dia, 0, 0, 0);
    if (c.Serie) {
        std::string bloque;
        // The time is the day number plus a fraction of the day: sample 6 of 24 is stamped at a
        // quarter of the day.
        for (int i = 0; i < n; ++i)
            bloque += Formato("%11.4f%7.0f%7.0f%7.0f\r\n", dn + double(i) / n, double(x[i]), double(y[i]), double(z[i]));
        c.Serie->Escribir(bloque);
    }
    if (!c.Dias) return;
    std::vector<double> series[3];
    double medias[3];
    int validas[3];
    const float* fuentes[3] = {x, y, z};
    // Gaps are filled with the mean of the valid samples, so they add no departure from it to the
    // harmonics. A component with no valid sample becomes all zeros, and the count of 0 written
    // next to its mean reveals it.
    for (int s = 0; s < 3; ++s) {
        double suma = 0;
        int cuenta = 0;
        for (int i = 0; i < n; ++i)
            if (fuentes[s][i] < 99998.0f) suma += fuentes[s][i], ++cuenta;
        medias[s] = cuenta ? suma / cuenta : 0.0;
        validas[s] = cuenta;
        series[s].resize(n);
        for (int i = 0; i < n; ++i) series[s][i] = fuentes[s][i] < 99998.0f ? fuentes[s][i] : medias[s];
    }
    const int nh = std::min(c.NumArmonicos, n / 2);
    // Must come before the loop, since the tables may have been built for another number of
    // samples.
    TablasArmonicas(c, n);
    std::string linea = Formato("%5d%3d%3d%9.2f%9.2f", anio, mes, dia, longitudSol, anguloHorario);
    for (int s = 0; s < 3; ++s) linea += Formato(" %12.2f %5d", medias[s], validas[s]);
    linea += Formato(" %3d", nh);
    for (int k = 1; k <= nh; ++k) {
        linea += Formato("%3d", k);
        for (int s = 0; s < 3; ++s) {
            double sc = 0, ss = 0;
            for (int j = 1; j <= n; ++j) {
                sc += series[s][j - 1] * c.TablaCos[k][j];
                ss += series[s][j - 1] * c.TablaSen[k][j];
            }
            // The sums are divided by n, not n / 2, so a pure wave of amplitude 10 is written with
            // amplitude 5.
            sc /= n;
            ss /= n;
            const double r = std::sqrt(sc * sc + ss * ss), fi = ArcoTangenteCompleta(ss, sc);
            const double giro = k * anguloHorario * kPi / 180;
            linea += Formato(" %8.3f %8.3f", r * std::cos(fi - giro), r * std::sin(fi - giro));
        }
    }
    linea += Formato("%9.1f", dn);
    c.Dias->EscribirLinea(linea);
}

// Writes the overall means, then each bin's departure from them. It turns c.Sumas from sums into
// bin means on the way, so it may run only once per accumulation; a second call would divide
// again. The overall means are taken first, while the sums are still sums.
std::string TextoArchivo360(TConversionWDC& c) {
    double medias[3];
    double total = 0;
    for (int b = 0; b < 360; ++b) total += c.Cuentas[b];
    for (int s = 0; s < 3; ++s) {
        double suma = 0;
        for (int b = 0; b < 360; ++b) suma += c.Sumas[b][s];
        medias[s] = total > 0 ? suma / total : 0.0;
    }
    for (int b = 0; b < 360; ++b)
        if (c.Cuentas[b] > 0)
            for (int s = 0; s < 3; ++s) c.Sumas[b][s] /= c.Cuentas[b];
    std::string t;
    t += "Archivo  " + c.ArchivoWdc + "\r\n";
    t += "Cuerpo  " + c.Cuerpo + "[" + NombresSistemasCasas[std::min<int>(SistemaCasasVigente, NumSistemasCasas - 1)] +
         "]\r\n";
    t += Formato("Latitud  %9.3f\r\n", c.Latitud);
    t += Formato("Longitud %9.3f\r\n", c.Longitud);
    t += "\r\n";
    // This must remain the sixth line with its four numbers, because Texto360ConMuestras reads it
    // to decide whether the file holds samples.
    t += Formato("     %12.3f%12.3f%12.3f%8.0f\r\n", medias[0], medias[1], medias[2], total);
    for (int b = 0; b < 360; ++b)
        t += Formato("%5d%12.3f%12.3f%12.3f%8.0f\r\n", b, c.Sumas[b][0] - medias[0], c.Sumas[b][1] - medias[1],
                     c.Sumas[b][2] - medias[2], c.Cuentas[b]);
    return t;
}

void EscribirArchivo360(TConversionWDC& c) {
    const std::string texto = TextoArchivo360(c);
    if (!EscribirArchivoSeguro(BuscarArchivo(Carpeta360, c.Archivo360), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + c.Archivo360);
}

// A file with a damaged header or a total of 0 doesn't count as done, so it will be converted
// again.
bool Texto360ConMuestras(std::string_view contenido) {
    const auto lineas = DividirLineas(contenido);
    double m[3] = {}, n = 0;
    return lineas.size() > 5 && std::sscanf(lineas[5].c_str(), "%lf %lf %lf %lf", &m[0], &m[1], &m[2], &n) == 4 &&
           n > 0;
}

bool Archivo360ConMuestras(const std::string& nombre) {
    std::string contenido;
    return ExisteArchivo(Carpeta360, nombre) && LeerArchivo(BuscarArchivo(Carpeta360, nombre), contenido) &&
           Texto360ConMuestras(contenido);
}

namespace {

double TotalCuentas(const TConversionWDC& c) {
    double total = 0;
    for (double n : c.Cuentas) total += n;
    return total;
}

// Names containing "e." need the daily file besides the bins; for other names the bins alone are
// enough.
bool Hecho(const std::string& bin, const std::string& dias) {
    return Archivo360ConMuestras(bin) && (ExisteArchivo(Carpeta36f, dias) || bin.find("e.") == std::string::npos);
}

std::string HastaPunto(const std::string& s) { return s.substr(0, s.find('.')); }

}  // namespace

// Converts one file of minute records into one bin file, with daily and series files as well when
// the name contains "e.". If the results already exist or the input is absent, it returns without
// touching anything.
void ConvertirWdcMinutos(TConversionWDC& c) {
    c.ArchivoDias = HastaPunto(c.Archivo360) + ".gmf";
    c.ArchivoSerie = HastaPunto(c.Archivo360) + ".xyz";
    if (Hecho(c.Archivo360, c.ArchivoDias)) return;
    c.Sol = c.Archivo360.find("e.") != std::string::npos;
    if (!AbrirEntradaWdc(c)) return;
    // The bins follow the body through the houses of the station's own place.
    BuscarObservatorio(Subcadena(NombreSeguro(c.ArchivoWdc), 1, 3), c.Latitud, c.Longitud);
    // The writers are opened only once the input has been found. For other bodies they stay null,
    // which both the day record and Cerrar accept.
    if (c.Sol) {
        c.Dias = Reescribir(Carpeta36f, c.ArchivoDias);
        c.Serie = Reescribir(Carpeta36f, c.ArchivoSerie);
    }
    OpcionesDeConversion opciones;
    {
        Progreso progreso;
        MostrarProgreso(Caption(c, c.Archivo360));
        AvanzarProgreso(0);
        while (!c.Entrada.Fin()) {
            int a = 0, m = 0, d = 0;
            // Going on after a failed day can't loop forever, since each call consumes at least
            // one line of the input.
            if (!LeerDiaMinutosWdc(c, c.Anio, c.DiaMinutos, a, m, d)) continue;
            AvanzarProgreso(int(std::min(d, 31) / 31.0 * 100));
            AcumularDiaMinutos(c, a, m, d, c.Longitud, c.Latitud, c.DiaMinutos);
        }
    }
    // Without samples no bin file appears, so Hecho stays false and a later run tries again.
    if (TotalCuentas(c) > 0) EscribirArchivo360(c);
    Cerrar(c.Dias, c.ArchivoDias);
    Cerrar(c.Serie, c.ArchivoSerie);
    Liberar(c);
}

// Converts one year of hourly records into twelve monthly bin files. The whole year is read at
// once into c.Meses, and months that already have their results are passed over.
void ConvertirWdcHorario(TConversionWDC& c) {
    c.Sol = false;
    const std::string nombre = NombreSeguro(c.ArchivoWdc);
    std::string nombres[13], dias[13];
    bool todos = true;
    for (int mm = 1; mm <= 12; ++mm) {
        // Station, two-digit year, month and body make the name: abc1957.txt with body e gives
        // abc5703e.360 for March.
        const std::string raiz = Subcadena(nombre, 1, 3) + Subcadena(nombre, 6, 2) + Formato("%02d", mm) + c.Cuerpo;
        nombres[mm] = raiz + ".360";
        dias[mm] = raiz + ".gmf";
        todos = todos && Hecho(nombres[mm], dias[mm]);
    }
    if (todos) return;
    if (!AbrirEntradaWdc(c)) return;
    BuscarObservatorio(Subcadena(nombre, 1, 3), c.Latitud, c.Longitud);
    OpcionesDeConversion opciones;
    Progreso progreso;
    MostrarProgreso(Caption(c, c.ArchivoWdc));
    AvanzarProgreso(0);
    int anioLeido = c.Anio;
    if (!c.Entrada.Lineas.empty()) LeerArchivoWdcHorario(c, true, c.Anio, anioLeido, *c.Meses);
    for (int mes = 1; mes <= 12; ++mes) {
        MostrarProgreso(std::to_string(c.Contador) + "/" + std::to_string(mes) + " Procesando " + nombres[mes] +
                        " ..." +
                        (c.RegistrosSaltados ? " (" + std::to_string(c.RegistrosSaltados) + " registros saltados)"
                                             : std::string()));
        AvanzarProgreso(int(std::min(mes, 12) / 12.0 * 100));
        if (Hecho(nombres[mes], dias[mes])) continue;
        // The same bins serve all the months, so they must be emptied before each one.
        LimpiarCasillas(c);
        for (int dia = 1; dia <= 31; ++dia) {
            TDiaWDC& d = c.Meses->Dias[mes][dia];
            if (!d.Presente) continue;
            // The day functions read the mask from c, not from the day, so it has to be copied
            // first.
            c.Mascara = d.Mascara;
            if (MascaraCompleta(c.Mascara)) AcumularDiaMinutos(c, anioLeido, mes, dia, c.Longitud, c.Latitud, d.Muestras);
        }
        c.Archivo360 = nombres[mes];
        // A month without a complete day writes nothing: an empty bin file would
        // pass for a converted month and stop the minute conversion of it.
        if (TotalCuentas(c) > 0) EscribirArchivo360(c);
    }
    Liberar(c);
}

// Joins all the yearly files of one station into a single file of daily harmonics and a single
// series. No bins are filled on this path.
void ConvertirAniosEstacion(TConversionWDC& c) {
    // The code names a file pattern: "*" or "?" would merge every station into one file.
    const std::string st = Subcadena(NombreSeguro(c.ArchivoWdc), 1, 3);
    if (st.size() != 3 ||
        !std::all_of(st.begin(), st.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
        return;
    // Every year that has a file, not only the twentieth century.
    std::vector<std::pair<int, std::string>> anios;
    for (const std::string& n : ListarArchivos(CarpetaWdcTxt, st + "*.txt")) {
        bool ok = false;
        if (MayusculasSinAcentos(n.substr(0, 3)) != MayusculasSinAcentos(st)) continue;
        // Eleven characters are the station code, four digits and ".txt". Any other length leaves
        // the digits empty.
        const std::string cifras = n.size() == 11 ? n.substr(3, 4) : std::string();
        const int a = TextoAEntero(cifras, 0, ok);
        if (ok && std::all_of(cifras.begin(), cifras.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            anios.emplace_back(a, n);
    }
    if (anios.empty()) return;
    // All years go to the same output files, so they must be processed in order for the series to
    // run forward in time.
    std::sort(anios.begin(), anios.end());
    // Must be set before Reservar, which builds the harmonic tables from it.
    c.NumArmonicos = 12;
    Reservar(c, 24);
    c.Sol = true;
    c.ArchivoDias = st + ".fur";
    c.ArchivoSerie = st + ".xyz";
    c.Dias = Reescribir(Carpeta36f, c.ArchivoDias);
    c.Serie = Reescribir(Carpeta36f, c.ArchivoSerie);
    BuscarObservatorio(st, c.Latitud, c.Longitud);
    OpcionesDeConversion opciones;
    {
        Progreso progreso;
        MostrarProgreso("Procesando " + st + " ...");
        AvanzarProgreso(0);
        for (const auto& [anio, archivo] : anios) {
            std::string contenido;
            if (!LeerArchivo(BuscarArchivo(CarpetaWdcTxt, archivo), contenido))
                throw std::runtime_error("No se pudo leer el archivo " + archivo);
            c.ArchivoWdc = archivo;
            AbrirTextoWdc(c.Entrada, contenido);
            int anioLeido = anio;
            // With minutos false each day holds one sample per hour. The month store is reused
            // from year to year; the reader resets its masks, so no day is carried over.
            LeerArchivoWdcHorario(c, false, anio, anioLeido, *c.Meses);
            MostrarProgreso("Procesando " + archivo + " ...");
            AvanzarProgreso(std::clamp(anio - 1899, 0, 100));
            for (int mes = 1; mes <= 12; ++mes) {
                LimpiarCasillas(c);
                for (int dia = 1; dia <= 31; ++dia) {
                    TDiaWDC& d = c.Meses->Dias[mes][dia];
                    if (!d.Presente) continue;
                    c.Mascara = d.Mascara;
                    if (MascaraCompleta(c.Mascara))
                        AnalizarDiaHorario(c, anio, mes, dia, c.Longitud, c.Latitud, d.Muestras);
                }
            }
        }
    }
    Cerrar(c.Dias, c.ArchivoDias);
    Cerrar(c.Serie, c.ArchivoSerie);
    Liberar(c);
}

// Picks the route by name: "M.WDC" means minute records with 48 harmonics, ".TXT" one hourly year
// with 12, and anything else, or forzarAnios, all the years of a station. Returns the number of
// records skipped, after showing a warning if there were any.
int ConvertirArchivoWdc(bool forzarAnios, int contador, const std::string& cuerpo, const std::string& archivoWdc,
                        const std::string& archivo360) {
    TConversionWDC c;
    c.Contador = contador;
    c.Cuerpo = cuerpo;
    c.ArchivoWdc = forzarAnios ? archivoWdc : NombreSeguro(archivoWdc);
    c.Archivo360 = NombreSeguro(archivo360);
    const std::string mayus = MayusculasSinAcentos(c.ArchivoWdc);
    if (mayus.find("M.WDC") != std::string::npos) {
        c.NumArmonicos = 48;
        ConvertirWdcMinutos(c);
    } else {
        c.NumArmonicos = 12;
        if (forzarAnios || mayus.find(".TXT") == std::string::npos)
            ConvertirAniosEstacion(c);
        else
            ConvertirWdcHorario(c);
    }
    if (c.RegistrosSaltados > 0)
        Plataforma().Mensaje("Se saltaron " + std::to_string(c.RegistrosSaltados) +
                                 " registros dañados (fecha fuera de rango, registro corto o campo ilegible) en "_cp + c.ArchivoWdc,
                             TipoMensaje::Aviso);
    return c.RegistrosSaltados;
}
