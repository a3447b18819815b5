// World Data Center geomagnetic records and the converters that turn them into
// bin files (".360": mean X, Y, Z in 360 one-degree bins of a body's house
// position), day-record files (".gmf"/".fur": daily means and harmonics
// phase-referred to the Sun) and sample-series files (".xyz").
//
// Hourly record (120 columns, 1-based): 1-3 station, 4-5 year (two digits),
// 6-7 month, 8 element letter, 9-10 day, 17-20 tabular base, 21-116 the 24
// hourly values of four columns, 117-120 daily mean. X, Y, Z, H: base x 100 + v
// nT; D: base x 600 + v tenths of arc-minute. v of 9998 or more is missing.
//
// One-minute record (400 columns): 13-14 year, 15-16 month, 17-18 day, 19
// element, 20-21 hour, 22-24 code, 35-394 sixty values of six columns.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"

// The toolkit folders (folders under the working folder, named after the
// drive-C folders the data sets name); set by FijarCarpetasWdc at start.
extern std::filesystem::path Carpeta360;         // bin files
extern std::filesystem::path Carpeta36f;         // day records and sample series
extern std::filesystem::path CarpetaWdcTxt;      // station-year hourly files
extern std::filesystem::path CarpetaWdcTxtx;
extern std::filesystem::path CarpetaWdcXyz;      // yearly multi-station files
extern std::filesystem::path CarpetaWdcMinutos;  // one-minute files
extern std::filesystem::path CarpetaWdc;         // compressed archives
void FijarCarpetasWdc();

inline constexpr float FaltaComponente = 99999.0f;    // X, Y, Z, H
inline constexpr float FaltaDeclinacion = 999999.0f;  // D
inline constexpr const char* ElementosWdc = "XYZDH";
inline constexpr int MuestrasDia = 1440;

using TMuestra = std::array<float, 5>;  // X, Y, Z, D, H

// One hourly record as the converters read it.
struct TRegistroHorarioWdc {
    std::string Estacion;  // columns 1-3
    int Anio = 0;          // two digits, or the expected year when they match it
    int Mes = 0, Dia = 0;
    int Elemento = 0;      // 1..5 in "XYZDH", 0 ignored
    double Base = 0;
    float Valores[24] = {};  // in nT or tenths of arc-minute, missing markers in place
    // False for a damaged record: shorter than the 24 hourly fields (column
    // 116), or a year, month, day, base or hourly field that is not a whole
    // number of its columns ("-9e9", "12.5", letters). Such a record holds no data.
    bool Valido = false;
};
// Parses one record line (at most 120 characters are looked at).
TRegistroHorarioWdc LeerRegistroHorarioWdc(std::string_view linea, int anioEsperado);

struct TDiaWDC {
    std::string Mascara = ".....";  // "/" where a record of X, Y, Z, D, H was read
    bool Presente = false;
    std::vector<TMuestra> Muestras = std::vector<TMuestra>(MuestrasDia);
};
// One year: months 1-12 x days 1-31 (index 0 unused).
struct TMesWDC {
    TDiaWDC Dias[13][32];
};

// Hourly records of `contenido` into `datos`, minute-wise (60 slots per hour)
// or hour-wise (slots 0-23). Records with a month outside 1-12 or a day
// outside 1-31, and damaged records (TRegistroHorarioWdc::Valido), are skipped
// and counted in `saltados`; records of other elements are ignored. A UTF-8
// byte-order mark before the first record is no part of it. `anioLeido` receives the year of the last record.
// `aviso` (may be empty) is called with each converted record, for captions.
void LeerTextoWdcHorario(std::string_view contenido, bool minutos, int anio, int& anioLeido, TMesWDC& datos,
                         int& saltados, const std::function<void(const TRegistroHorarioWdc&, std::string_view)>& aviso = {});

struct THoraMinutosWDC {
    int Anio = 0, Mes = 0, Dia = 0, Hora = 0;
    std::string Codigo;
    std::string Mascara = ".....";
    float Valores[6][60] = {};  // X, Y, Z, D, H, other
};

// Lines of an open input, consumed in order.
struct TEntradaWdc {
    std::vector<std::string> Lineas;
    std::size_t Siguiente = 0;
    bool Fin() const { return Siguiente >= Lineas.size(); }
};
void AbrirTextoWdc(TEntradaWdc& e, std::string_view contenido);
// The text without a leading UTF-8 byte-order mark (editors write one).
std::string_view SinMarcaBom(std::string_view texto);
// A field of fixed columns as a whole number: blanks around, an optional sign
// and digits only; false for anything else (an empty field included).
bool CampoEnteroWdc(std::string_view campo, int& valor);

// The state of one conversion (one call of ConvertirArchivoWdc).
struct TConversionWDC {
    std::string ArchivoWdc, Archivo360, ArchivoDias, ArchivoSerie;
    std::string Cuerpo = "e";
    int Contador = 1;
    int NumArmonicos = 12;
    double Latitud = 55.625, Longitud = 11.672;
    bool Sol = false;
    int Anio = -1;  // year of the input from its name
    TEntradaWdc Entrada;
    std::unique_ptr<EscritorTexto> Dias, Serie;
    std::vector<double> Cuentas = std::vector<double>(360);
    std::vector<std::array<double, 3>> Sumas = std::vector<std::array<double, 3>>(360);
    std::vector<float> SerieX, SerieY, SerieZ;
    int MuestrasTabla = 0;  // n of the harmonic tables
    std::vector<std::vector<double>> TablaCos, TablaSen;  // [k][j]
    THoraMinutosWDC Horas[24];
    std::vector<TMuestra> DiaMinutos;
    std::unique_ptr<TMesWDC> Meses;
    TCarta Carta;
    std::string Mascara = ".....";
    int RegistrosSaltados = 0;

    TConversionWDC();
    ~TConversionWDC();
};

// Reads the next day (72 records) of the open minute input into `muestras`;
// true when X, Y, Z or Z, D, H are complete. The date is that of the first
// sound record. A damaged record (shorter than its 60 values, a field that is
// not a whole number, a month outside 1-12, a day outside its month or an hour
// outside 0-23) adds nothing and is counted in c.RegistrosSaltados.
bool LeerDiaMinutosWdc(TConversionWDC& c, int anio, std::vector<TMuestra>& muestras, int& anioDia, int& mesDia,
                       int& diaDia);
bool LeerArchivoWdcHorario(TConversionWDC& c, bool minutos, int anio, int& anioLeido, TMesWDC& datos);

// Opens the WDC input named in c.ArchivoWdc (minute files from CarpetaWdcMinutos,
// others from CarpetaWdcTxt), sets c.Anio and allocates the buffers.
bool AbrirEntradaWdc(TConversionWDC& c);
void LimpiarCasillas(TConversionWDC& c);

// The Sun's ecliptic longitude L and its angle A (RA of the Sun less RA of the
// MC, 0..360) at 0h UT of the date, with the chart set to the date and place.
void SolDelDia(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud, double& L, double& A);
// X, Y, Z of a sample under the day mask: direct when X, Y, Z were read, else
// derived from H and D (missing marker 99999 when D or H is missing).
void ComponentesDeMuestra(const std::string& mascara, const TMuestra& m, float& x, float& y, float& z);

void AcumularDiaMinutos(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud,
                        const std::vector<TMuestra>& muestras);
void AnalizarDiaHorario(TConversionWDC& c, int anio, int mes, int dia, double longitud, double latitud,
                        const std::vector<TMuestra>& muestras);

// Harmonic k of a series of n samples taken at (j - 0.5) / n of the day,
// phase-referred to the angle A (degrees): C' = R cos(phi - k A), S' = R sin(...).
void ArmonicoReferido(const double* serie, int n, int k, double anguloGrados, double& c, double& s);
void EscribirRegistroDiaWdc(TConversionWDC& c, int anio, int mes, int dia, double anguloHorario, double longitudSol,
                            const float* z, const float* y, const float* x, int n);
// The bin file's text, and its writing to Carpeta360 + c.Archivo360.
std::string TextoArchivo360(TConversionWDC& c);
void EscribirArchivo360(TConversionWDC& c);
// Whether a bin file's text counts any sample (line 6, the means and the
// total). A month without one complete day writes no file; an empty file left
// by an older conversion counts as absent, so a later conversion may fill it.
bool Texto360ConMuestras(std::string_view contenido);
bool Archivo360ConMuestras(const std::string& nombre);

void ConvertirWdcMinutos(TConversionWDC& c);
void ConvertirWdcHorario(TConversionWDC& c);
void ConvertirAniosEstacion(TConversionWDC& c);
// The entry: dispatches on the file name ("M.WDC" minute file, ".TXT"
// station-year file, else or with forzarAnios all years of the station).
// Returns the count of records skipped for a bad date or damage.
int ConvertirArchivoWdc(bool forzarAnios, int contador, const std::string& cuerpo, const std::string& archivoWdc,
                        const std::string& archivo360);

// Four-digit year of a two-digit year in a minute file's name.
int AnioDeDosCifras(int aa);
