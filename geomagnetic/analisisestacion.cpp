// The toolkit's entry, the run of one station analysis and the loading of
// the station year files.
#include "geomagnetic/analisisestacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "geomagnetic/inventarioestaciones.h"
#include "geomagnetic/observatorios.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"

// Turns a parameter text with "^" between its fields into one station analysis: it reads station,
// component and period, clips the period to the year files found, and loads those years one after
// another. Each year passes through the same table of days, cleared before loading, and from there
// is exported, added to the medians or added to the phases. AnalizarDatosGeomagneticos fixes the
// order: parameters, clipping, preparation, position, coefficients, years, page. Medians, page and
// field maps are reached through hooks that may be empty. The gho folders and the ajusta file
// names are globals that last beyond a single function.
std::filesystem::path CarpetaGhoEntrada;
std::filesystem::path CarpetaGhoSalida;

// Only sets the two paths, both to the same folder; nothing is created on disk.
void CrearCarpetasGho() {
    CarpetaGhoEntrada = CarpetaTrabajo() / "gho";
    CarpetaGhoSalida = CarpetaGhoEntrada;
}

void LiberarCarpetasGho() {
    CarpetaGhoEntrada.clear();
    CarpetaGhoSalida.clear();
}

// The result is the letter's place counted from 1, so 0 is free to mean "no component". The match
// is exact, which is why callers that accept either case upper-case the letter first.
int IndiceComponente(char letra) {
    for (int i = 0; LetrasComponentes[i]; ++i)
        if (LetrasComponentes[i] == letra) return i + 1;
    return 0;
}

// The range test comes before the subtraction because 0, the "no component" answer of
// IndiceComponente, would otherwise index before the letters.
std::string TituloEjeComponente(int componente) {
    if (componente < 1 || componente > 7) return {};
    const char letra = LetrasComponentes[componente - 1];
    return std::string(1, letra) + (letra == 'D' || letra == 'I' ? " (grados)" : " (nT)");
}

// The hook is a static inside the function, built on first use, so another file can assign it
// during its own static initialisation. It starts empty and must be tested before it is called.
TGanchoCampoGeomagnetico& GanchoCampoGeomagnetico() {
    static TGanchoCampoGeomagnetico g;
    return g;
}

std::function<void(TAnalisisEstacion&)>& GanchoMedianasEstacion() {
    static std::function<void(TAnalisisEstacion&)> g;
    return g;
}

std::function<void(TAnalisisEstacion&, int)>& GanchoPaginaEstacion() {
    static std::function<void(TAnalisisEstacion&, int)> g;
    return g;
}

TAnalisisEstacion::TAnalisisEstacion() = default;
TAnalisisEstacion::~TAnalisisEstacion() {
    // A run left by an exception still gives the plotter its own settings back.
    if (Preparado) LiberarAnalisisEstacion(*this);
}

namespace {

std::string Cortar(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

// Columns a..b (1-based) of a line, shorter when the line ends first.
std::string_view Columnas(std::string_view linea, std::size_t a, std::size_t b) {
    // A line that ends before column a gives an empty view, and b is pulled back to the line's
    // end: columns 17..20 of an 18-character line give its last 2 characters.
    if (linea.size() < a) return {};
    return linea.substr(a - 1, std::min(b, linea.size()) - a + 1);
}

// The folder texts live exactly as long as one toolkit call.
struct CarpetasGho {
    // Tying the paths to an object clears them on early returns and exceptions too.
    CarpetasGho() { CrearCarpetasGho(); }
    ~CarpetasGho() { LiberarCarpetasGho(); }
};

// The notice left in the box while a tool is missing.
void AvisoEnCaja(TDispositivo& d, int izquierda, int arriba, const std::string& texto) {
    if (!d.Lienzo) return;
    d.Lienzo->Font.Color = 0;
    d.Lienzo->Brush.Estilo = EstiloBrocha::Clara;
    d.Lienzo->TextOut(izquierda + 10, arriba + 10, texto);
}

}  // namespace

// Replaces characters one for one, so the length is kept: "A/B" becomes "A_B". Text past the third
// character is dropped.
std::string CodigoEstacionSeguro(const std::string& codigo) {
    std::string r;
    for (char c : Cortar(codigo, 3)) {
        // Without the cast, accented letters could be negative where char is signed, and would
        // pass for control characters below 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool separador = u < 0x20 || std::string_view("/\\:.*?\"<>|").find(c) != std::string_view::npos;
        r += separador ? '_' : c;
    }
    return r;
}

// ---- Parameters ----------------------------------------------------------------------------

void LeerParametrosEstacion(TAnalisisEstacion& r, const std::string& parametros, double diaCarta) {
    // Expects Selector, NombreNatal and LugarNatal to be filled in already, since the component
    // and the station may be taken from them.
    auto campo = [&](int n, std::size_t capacidad) { return Cortar(ExtraerCampo("^", parametros, "", n), capacidad); };
    // One component character, upper-cased once, so the list, the loader and
    // the page all use the same letter (":(h)" means H).
    const char bruto = r.Selector.size() >= 3 ? r.Selector[2] : 'Z';
    const std::string mayus = MayusculasSinAcentos(std::string(1, bruto));
    r.Componente = mayus.empty() ? 'Z' : mayus[0];
    r.Componentes = std::string(1, r.Componente);

    const std::string fechaInicio = campo(2, 18), horaInicio = campo(3, 9);
    const std::string fechaFin = campo(4, 18), horaFin = campo(5, 9);
    const std::string pasadas = campo(6, 12);
    std::string textoEstacion = campo(7, 79);
    r.AjusteSerie1 = TextoAEntero(campo(9, 255), 0);
    r.AjusteSerie2 = TextoAEntero(campo(10, 255), 1);
    r.Banderas = campo(11, 11) + " ";

    // A blank part gives 0, which differs from the fallback of 1 passed for text that is not
    // blank.
    auto subcampo = [&](int n) {
        const std::string t = ExtraerCampo("|", pasadas, "0", n);
        return Recortar(t).empty() ? 0 : TextoAEntero(t, 1);
    };
    r.Pasadas = subcampo(1);
    // GradoAjuste lies outside r, so this value stays set after the run is destroyed.
    GradoAjuste = subcampo(2);

    r.Inicio = TextosAFechaSimple(fechaInicio, horaInicio, "0:00", diaCarta);
    // The default end needs r.Inicio, so the start is resolved first. With EdadDirecciones at 30
    // or -30 it falls 30 * 365.2422 = 10957.266 days after the start.
    r.Fin = TextosAFechaSimple(fechaFin, horaFin, "0:00", r.Inicio + std::fabs(EdadDirecciones) * 365.2422);

    // "*" takes the component from the first letter of the natal name, compared as typed; an empty
    // name or an unknown letter gives Z.
    if (r.Componente == '*') {
        const std::string n = Recortar(r.NombreNatal);
        const char c = n.empty() ? 'Z' : n[0];
        r.Componente = IndiceComponente(c) ? c : 'Z';
        r.Componentes = std::string(1, r.Componente);
    }

    std::string codigo = Cortar(textoEstacion, 3);
    // "<L>" takes the station from the birth place when its first three characters are already in
    // capitals: "HON Honolulu" gives HON, while "Honolulu" gives LNP. Whatever followed "<L>" in
    // the field is kept.
    if (codigo == "<L>") {
        const std::string lugar = Cortar(Recortar(r.LugarNatal), 3);
        codigo = (lugar.size() == 3 && MayusculasSinAcentos(lugar) == lugar) ? lugar : "LNP";
        textoEstacion = Cortar(codigo + (textoEstacion.size() > 3 ? textoEstacion.substr(3) : ""), 79);
    }
    // The code names files and masks: nothing in it may lead elsewhere.
    r.Codigo = CodigoEstacionSeguro(codigo);
    // The label is rebuilt from the cleaned code, so the text shown agrees with the file names.
    r.TextoEstacion = r.Codigo + (textoEstacion.size() > 3 ? textoEstacion.substr(3) : "");

    std::string lista;
    for (const char* p = LetrasComponentes; *p; ++p)
        if (r.Componentes.find(*p) != std::string::npos) lista += *p;
    // A character that names no component falls back to Z everywhere.
    if (lista.empty()) {
        lista = "Z";
        r.Componente = 'Z';
    }
    r.Componentes = lista;
}

// The limits start reversed, so when no name matches primero stays above ultimo and the result is
// false; the outputs are then no usable years. Files for 1957 and 1960 give that pair, with no
// word of the gap between them.
bool AnosArchivosEstacion(const std::string& codigo, int& primero, int& ultimo) {
    primero = std::numeric_limits<int>::max();
    ultimo = std::numeric_limits<int>::min();
    if (codigo.size() != 3) return false;
    const std::string codigoMayus = MayusculasSinAcentos(codigo);
    for (const std::string& nombre : ListarArchivos(CarpetaTrabajo(), "???????.GHO")) {
        if (MayusculasSinAcentos(nombre.substr(0, 3)) != codigoMayus) continue;
        bool ok = false;
        const std::string cifras = nombre.substr(3, 4);
        // The "?" of the mask accepts any character, so the four places of the year are checked
        // here; a sign or a blank could otherwise be read as part of a number.
        if (!std::all_of(cifras.begin(), cifras.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const int anio = TextoAEntero(cifras, 0, ok);
        if (!ok) continue;
        primero = std::min(primero, anio);
        ultimo = std::max(ultimo, anio);
    }
    return primero <= ultimo;
}

void AcotarPeriodoEstacion(TAnalisisEstacion& r) {
    int primero = 0, ultimo = 0;
    const bool hay = AnosArchivosEstacion(r.Codigo, primero, ultimo);
    const double desde = hay ? FechaANumeroDia(primero, 1, 1, 0, 0, 0) : 0;
    // The end is one second before the January that follows the last file, which keeps the year
    // loop from reaching a year without a file.
    const double hasta = hay ? FechaANumeroDia(ultimo + 1, 1, 1, 0, 0, 0) - 1.0 / 86400 : 0;
    // Only a period that overlaps the files is clipped: with files for 1957 to 1960, a request for
    // 1950 to 1958 starts on 1 January 1957 and keeps its end.
    if (hay && r.Inicio < hasta && r.Fin >= desde) {
        r.Inicio = std::max(r.Inicio, desde);
        r.Fin = std::min(r.Fin, hasta);
    } else if (r.Fin > r.Inicio) {
        r.Fin = r.Inicio;  // no file in the period: nothing to read, no year to probe
    }
}

// ---- Entry ---------------------------------------------------------------------------------

void AnalizarDatosGeomagneticos(const std::string& subOrden, const std::string& textoCuerpo,
                                const std::string& parametros, const std::string& nombreNatal,
                                const std::string& lugarNatal, int izquierda, int arriba, int ancho, int alto,
                                TEfemerides& carta, double oblicuidad, double latitud, double longitud,
                                double sidereo1, double sidereo2, TDispositivo& dispositivo,
                                const std::string& selector, double factorTexto) {
    (void)subOrden;
    (void)oblicuidad;
    (void)sidereo1;
    (void)sidereo2;
    // Created before any branch, so the field-map and page hooks also run with the folders set.
    CarpetasGho carpetas;
    const std::string texto = Cortar(parametros, 120);
    // Neither of the two names contains the other, so the order of these tests does not matter.
    if (texto.find("STATS.GHO") != std::string::npos) {
        DibujarEstadisticaEstaciones(izquierda, arriba, ancho, alto, dispositivo, factorTexto);
        return;
    }
    if (texto.find("STATS_Y.GHO") != std::string::npos) {
        const double dia = TextosAFechaSimple(Cortar(ExtraerCampo("^", texto, "", 2), 18),
                                              Cortar(ExtraerCampo("^", texto, "", 3), 9), "0:00", carta.Dia);
        if (GanchoCampoGeomagnetico())
            GanchoCampoGeomagnetico()(nombreNatal, lugarNatal, izquierda, arriba, ancho, alto, dispositivo, dia);
        else
            AvisoEnCaja(dispositivo, izquierda, arriba, "Mapas de campo: no disponible todavía"_cp);
        return;
    }

    ConservarDispositivo vigente(dispositivo);  // the plotter measures on the page's device
    // Owned by a smart pointer so that an early return or an exception reaches the destructor,
    // which releases a prepared run.
    auto r = std::make_unique<TAnalisisEstacion>();
    r->Izquierda = izquierda;
    r->Arriba = arriba;
    r->Ancho = ancho;
    r->Alto = alto;
    r->Dispositivo = &dispositivo;
    r->FactorTexto = factorTexto;
    r->TextoCuerpo = Cortar(textoCuerpo, 48);
    r->Selector = Cortar(selector, 12);
    r->NombreNatal = nombreNatal;
    r->LugarNatal = lugarNatal;
    r->LatitudCarta = latitud;
    r->LongitudCarta = longitud;

    // Gives the boxes a first layout before PrepararAnalisisEstacion runs, using the flags as they
    // stand at this point.
    FijarCajasDibujo(*r);
    LeerParametrosEstacion(*r, texto, carta.Dia);
    // Must precede the year loop, whose length is set by this period; a typed span of centuries
    // shrinks to the years on file.
    AcotarPeriodoEstacion(*r);
    r->SumaMedias.fill(0);
    r->PesoMedias.fill(0);
    PrepararAnalisisEstacion(*r);
    FijarCajasDibujo(*r);  // again, now that "seccion", "redondo" and "FastFour" are read
    FijarPosicionEstacion(r->Codigo, *r);

    const std::string ano = AnoDeFecha(r->Inicio);
    std::string coeficientes = Cortar(r->Codigo + "sol.coe", 12);
    ResolverArchivoES("in", coeficientes, coeficientes);
    // For code ABC and a start in 1957, "!" replaces the name found above with ABC1957e.coe.
    if (r->Banderas.find('!') != std::string::npos) coeficientes = r->Codigo + ano + "e.coe";
    // "!!" also satisfies the single "!" test, so both take effect: coefficients are read from the
    // "e" file and an output name is set as well. Its last letter is the third character of the
    // body text, or "e" when that text is shorter.
    if (r->Banderas.find("!!") != std::string::npos) {
        const char cuerpo = r->TextoCuerpo.size() >= 3 ? r->TextoCuerpo[2] : 'e';
        ArchivoSalidaAjusta = Cortar(NombreSeguro(r->Codigo + ano + std::string(1, cuerpo) + ".coe"), 79);
    }
    r->ArchivoCoeficientes = NombreSeguro(coeficientes);
    // An empty name falls back to the general sol.coe.
    LeerCoeficientes(r->ArchivoCoeficientes.empty() ? std::string("sol.coe") : r->ArchivoCoeficientes);

    // Called only when the run is not itself gathering medians, and before any year file is
    // loaded.
    if (!r->Mediar && GanchoMedianasEstacion()) GanchoMedianasEstacion()(*r);
    if (BuscarParametro("trazarmedia")) return;  // the run state goes; the ajusta names stay

    AbrirListadoArmonicos(*r, 24);
    AbrirExportacionQRX(*r);

    const std::string componente(1, r->Componente);
    MostrarProgreso("Calculando Efemérides "_cp + componente + " " + r->TextoEstacion);
    AvanzarProgreso(50);
    // Hides the progress display even when a year file fails to read and the exception leaves this
    // function.
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    // Every year the period touches, whatever the century.
    std::int32_t a1, m, d, h, mi, s;
    // Only the two years are used; month, day and time are scratch variables that the second call
    // overwrites.
    NumeroDiaAFecha(r->Inicio, a1, m, d, h, mi, s);
    std::int32_t a2;
    NumeroDiaAFecha(r->Fin, a2, m, d, h, mi, s);
    char latitudTexto[32];
    std::snprintf(latitudTexto, sizeof latitudTexto, "%6.1f", r->Latitud);
    for (int anio = a1; anio <= a2; ++anio) {
        const std::string archivo = r->Codigo + std::to_string(anio) + ".GHO";
        MostrarProgreso("Calculando Efemérides "_cp + componente + " " + Recortar(latitudTexto) + " " + archivo);
        // The years 1957 to 1960 show 0, 33, 66 and 100; a single year shows 50, which also avoids
        // dividing by zero.
        AvanzarProgreso(a2 > a1 ? int(100.0 * (anio - a1) / (a2 - a1)) : 50);
        CargarAnoEstacion(archivo, *r);
    }

    CerrarListadoArmonicos(*r, 24);
    CerrarExportacionQRX(*r);
    const int indice = IndiceComponente(r->Componente);
    // The page comes after the loop because it needs the sums of all the years, and before the
    // release of the run that holds them.
    if (GanchoPaginaEstacion() && indice > 0) GanchoPaginaEstacion()(*r, indice);
    LiberarAnalisisEstacion(*r);
    // These names are globals; left set, they would carry over into the next analysis.
    ArchivoEntradaAjusta.clear();
    ArchivoSalidaAjusta.clear();
}

// ---- Boxes and position --------------------------------------------------------------------

void FijarCajasDibujo(TAnalisisEstacion& r) {
    // With Alto 500, a section splits the height 250 and 250, or 300 and 200 when Redondo is set.
    r.AltoPrincipal = r.Alto;
    r.SeccionArriba = r.SeccionAlto = 0;
    if (r.Seccion) {
        r.AltoPrincipal = r.Redondo ? r.Alto * 3 / 5 : r.Alto / 2;
        r.SeccionArriba = r.Arriba + r.AltoPrincipal;
        // Taken as the remainder, so integer division loses no pixel: 501 splits into 250 and 251.
        r.SeccionAlto = r.Alto - r.AltoPrincipal;
    }
    // Comes last because it overrides the main height chosen for a section; the section's own box
    // is left as computed.
    if (r.FastFour) r.AltoPrincipal = r.Redondo ? r.Alto * 3 / 5 : r.Alto / 5;
}

// Writes to r only on success, so a failed search leaves the earlier position intact.
bool BuscarPosicionEstacion(const std::string& codigo, TAnalisisEstacion& r) {
    double lat = 0, lon = 0;
    if (codigo.empty() || !LeerPosicionObservatorio(codigo, lat, lon)) return false;
    r.Latitud = lat;
    r.Longitud = lon;
    return true;
}

// A station without a known position takes the chart's own coordinates, so latitude and longitude
// are set either way.
void FijarPosicionEstacion(const std::string& codigo, TAnalisisEstacion& r) {
    if (BuscarPosicionEstacion(codigo, r)) return;
    r.Latitud = r.LatitudCarta;
    r.Longitud = r.LongitudCarta;
}

// ---- Year files ----------------------------------------------------------------------------

int DiasMesEstacion(int anio, int mes) {
    switch (mes) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return anio % 4 == 0 ? 29 : 28;
        default: return 31;
    }
}

// The table is reused from year to year; without this, a day absent from the new file would keep
// the previous year's values.
void LimpiarTablaDias(TAnalisisEstacion& r) {
    for (auto& mes : r.Dias)
        for (TDiaEstacion& d : mes) {
            d.ConDatos = 0;
            for (TBloqueComponente& b : d.Bloques) b = TBloqueComponente{};
        }
}

void CargarAnoEstacion(const std::string& archivo, TAnalisisEstacion& r) {
    // The year is read from columns 4 to 7 of the name, as in ABC1957.GHO, so the code must have
    // exactly three characters.
    const int anio = TextoAEntero(Columnas(archivo, 4, 7), 0);
    r.Ano = anio;
    r.DiaEnero = FechaANumeroDia(anio, 1, 1, 0, 0, 0);
    r.DiaEneroSiguiente = FechaANumeroDia(anio + 1, 1, 1, 0, 0, 0);
    // Years outside the period stop here, before the table is cleared, though r.Ano and the
    // January limits have already changed.
    if (r.DiaEnero > r.Fin || r.DiaEneroSiguiente < r.Inicio) return;
    LimpiarTablaDias(r);
    LeerArchivoAnualEstacion(archivo, r);
    const std::string mayus = MayusculasSinAcentos(std::string(1, r.Componente));
    const int c = mayus.empty() ? 0 : IndiceComponente(mayus[0]);
    if (c == 0) return;
    EscribirExportacionQRX(r, c);
    // An export run ends here: its years never reach the medians or the phases.
    if (r.Exportar) return;
    if (r.Mediar)
        AcumularMedianasAno(c, r);
    else
        AcumularFasesAno(mayus[0], r.TextoCuerpo, r);
}

void LeerArchivoAnualEstacion(const std::string& archivo, TAnalisisEstacion& r) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), NombreSeguro(archivo));
    std::error_code ec;
    // A missing year is no error and leaves the cleared table empty, whereas a file that exists
    // but cannot be read throws.
    if (!fs::exists(ruta, ec)) return;
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("Error de lectura en el archivo " + archivo);
    LeerTextoAnualEstacion(texto, Cortar(archivo, 3), TextoAEntero(Columnas(archivo, 4, 7), 0), r);
}

// mes, dia and letra are filled in as the checks advance, so they mean something only when the
// result is true.
bool LineaAnualValida(std::string_view linea, const std::string& codigo, int anio, int& mes, int& dia, char& letra) {
    // Longer lines are cut and may still pass, while shorter ones are refused; the fixed columns
    // below can then be taken without further length checks.
    if (linea.size() > 120) linea = linea.substr(0, 120);
    if (linea.size() != 120) return false;
    if (linea.substr(0, 3) != codigo) return false;
    bool ok = false;
    const int aa = TextoAEntero(linea.substr(3, 2), -1, ok);
    // The two digits hold the year within its century; the file names the century.
    if (!ok || aa < 0 || aa != ((anio % 100) + 100) % 100) return false;
    mes = TextoAEntero(linea.substr(5, 2), 0, ok);
    if (!ok || mes < 1 || mes > 12) return false;
    dia = TextoAEntero(linea.substr(8, 2), 0, ok);
    if (!ok || dia < 1 || dia > DiasMesEstacion(anio, mes)) return false;
    letra = linea[7];
    if (IndiceComponente(letra) == 0) return false;
    // Base and hourly fields must be whole numbers of their columns: "-9e9" or
    // "12.5" is damage, not a value.
    int v = 0;
    // Starts with the base in columns 17-20 and goes on in steps of four through the 24 hourly
    // fields, ending at column 116.
    for (std::size_t c = 16; c < 116; c += 4)
        if (!CampoEnteroWdc(linea.substr(c, 4), v)) return false;
    return true;
}

void LeerTextoAnualEstacion(std::string_view texto, const std::string& codigo, int anio, TAnalisisEstacion& r) {
    for (const std::string& linea : DividirLineas(SinMarcaBom(texto))) {
        int mes = 0, dia = 0;
        char letra = 0;
        if (!LineaAnualValida(linea, codigo, anio, mes, dia, letra)) {
            // Blank lines are passed over without being counted; only lines with text that fail
            // the checks add to the count.
            if (!Recortar(linea).empty()) ++r.LineasSaltadas;
            continue;
        }
        TDiaEstacion& d = r.DiaTabla(mes, dia);
        // The index is 1..7 here, because LineaAnualValida has already refused letters that give
        // 0. A second record for the same day and letter overwrites the first.
        TBloqueComponente& b = d.Bloques[std::size_t(IndiceComponente(letra))];
        LeerRegistroHorarioEstacion(std::string_view(linea).substr(0, 120), letra, b.Valores, b.Validos);
        b.Presente = 1;
        d.ConDatos = 1;
    }
}

void LeerRegistroHorarioEstacion(std::string_view registro, char letra, float valores[25], std::uint8_t validos[25]) {
    // The base is shared by all 25 values of the record, so a base of 9999 or more marks every one
    // of them invalid.
    const int base = TextoAEntero(Recortar(Columnas(registro, 17, 20)), 0);
    const bool valido = base < 9999;
    const bool grados = letra == 'D' || letra == 'I';
    for (int i = 1; i <= 25; ++i) {
        // i = 1 reads columns 21-24 and i = 25 reads columns 117-120, the value that
        // FijarMediaDiaria takes as the daily mean.
        const std::string_view t = Columnas(registro, std::size_t(17 + 4 * i), std::size_t(20 + 4 * i));
        int v = TextoAEntero(t, 0);
        std::uint8_t ok = valido ? 1 : 0;
        // A missing value is stored as the bare base rather than as zero, so validos must be
        // consulted before valores is used.
        if (t == "9999") {
            ok = 0;
            v = 0;
        }
        validos[i - 1] = ok;
        valores[i - 1] = grados ? float(base + v / 600.0) : float(double(base) * 100.0 + v);
    }
}

void DerivarComponenteHorizontal(std::array<TBloqueComponente, 8>& bloques, int componente) {
    if (componente != ComponenteX && componente != ComponenteY) return;
    TBloqueComponente& b = bloques[std::size_t(componente)];
    // Recorded values take precedence; X or Y is computed only when the day has no block of its
    // own and both H and D are present.
    if (b.Presente) return;
    const TBloqueComponente& h = bloques[ComponenteH];
    const TBloqueComponente& d = bloques[ComponenteD];
    if (!h.Presente || !d.Presente) return;
    b.Presente = 1;
    // Covers the 25th value too, so the derived daily mean comes from the means of H and D, not
    // from the derived hours.
    for (int i = 0; i < 25; ++i) {
        if (h.Validos[i] && d.Validos[i]) {
            const double rad = d.Valores[i] * 3.14159265358979323846 / 180.0;
            // X is H cos D and Y is H sin D, with D turned from degrees into radians: H 30000 and
            // D 30 give X of about 25981 and Y of 15000.
            b.Valores[i] = float(h.Valores[i] * (componente == ComponenteX ? std::cos(rad) : std::sin(rad)));
            b.Validos[i] = 1;
        } else {
            b.Valores[i] = 0;
            b.Validos[i] = 0;
        }
    }
}

// For a derived X or Y this must follow DerivarComponenteHorizontal, which fills the 25th value.
// An invalid mean gets weight 0, so it adds nothing to a weighted sum.
void FijarMediaDiaria(int componente, std::array<TBloqueComponente, 8>& bloques) {
    TBloqueComponente& b = bloques[std::size_t(componente)];
    b.Media = b.Valores[24];
    b.PesoMedia = b.Validos[24] ? 1.0 : 0.0;
}
