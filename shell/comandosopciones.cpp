#include "shell/comandosopciones.h"

#include <exception>
#include <vector>

#include "astronomy/casas.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/listapuntos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/bandera.h"
#include "shell/ganchos.h"
#include "shell/recalculo.h"

namespace {

using enum ControlPrincipal;

// The year of the age steps, in days.
constexpr double DiasDelAnno = 365.2422;
constexpr double DiasMesSideral = 27.32158213;
// The age steps down no further.
constexpr double EdadMinima = -19999.0;

void AvisarFallo(const std::string& que) { Plataforma().Mensaje(que, TipoMensaje::Error, mbOK); }

void RecalcularEnModoCarta() {
    if (ModoPantalla == 0) Recalcular();
}

// The answer of an input box prefilled with `actual`; cancelled, the old value.
std::string Preguntar(const std::string& titulo, const std::string& pregunta, const std::string& actual) {
    std::string valor = actual;
    if (!Plataforma().PedirTexto(titulo, pregunta, valor)) valor = actual;
    return valor;
}

// The point-selection list again from "partes.mod" (its expressions may name
// the active harmonics and the point sets just edited).
void RecargarPartes() { CargarListaPuntos("partes.mod"); }

std::string NombreDeArchivo(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

std::string CarpetaDeArchivo(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
}

}  // namespace

TGanchosComandos& GanchosComandos() {
    static TGanchosComandos ganchos;
    return ganchos;
}

// ---- Chart options -----------------------------------------------------------------------

void CasillaOpcionPulsada(ControlPrincipal casilla) {
    if (EnCambioInterno || !VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    const ControlPrincipal coordenadas[] = {UseAR, UseACIMUT, UseDOM};
    switch (casilla) {
        case UseHelio: LeerSiNo("", OpcionesCarta.Helio); break;
        case UseSider:
            LeerSiNo("", OpcionesCarta.Sideral);
            if (OpcionesCarta.Sideral) {
                OpcionesCarta.Modo = ModoEcliptica;
                Bandera guarda(EnCambioInterno);
                for (ControlPrincipal c : coordenadas) v.FijarMarcado(c, false);
            }
            break;
        case UseDOM:
            // Koch houses have no domal positions.
            if (v.Marcado(UseDOM) && SistemaCasas == CasasKoch) {
                Bandera guarda(EnCambioInterno);
                v.FijarMarcado(UseDOM, false);
                return;
            }
            [[fallthrough]];
        case UseAR:
        case UseACIMUT: {
            const bool marcada = v.Marcado(casilla);
            std::uint8_t modo = ModoDomal;
            if (casilla == UseAR) modo = ModoAscensionRecta;
            if (casilla == UseACIMUT) modo = ModoHorizontal;
            OpcionesCarta.Modo = marcada ? modo : std::uint8_t{ModoEcliptica};
            Bandera guarda(EnCambioInterno);
            if (marcada) {
                OpcionesCarta.Sideral = 0;
                v.FijarMarcado(UseSider, false);
            }
            for (ControlPrincipal c : coordenadas)
                if (c != casilla) v.FijarMarcado(c, false);
            break;
        }
        default: return;
    }
    Recalcular();
}

std::string TituloSistemaCasas(int codigo) {
    if (codigo < 0 || codigo >= NumSistemasCasas) codigo = NumSistemasCasas - 1;
    return std::string(NombresSistemasCasas[codigo]).substr(0, 4);
}

void SiguienteSistemaCasas() {
    if (!VistaPrincipal) return;
    int codigo = SistemaCasas + 1;
    if (VistaPrincipal->Marcado(UseDOM) && codigo == CasasKoch) codigo = CasasTopocentricas;
    // The last name ("---") is never reached by the button.
    if (codigo >= NumSistemasCasas - 1) codigo = CasasPlacidus;
    SistemaCasas = static_cast<std::uint8_t>(codigo);
    VistaPrincipal->FijarTexto(casas, TituloSistemaCasas(codigo));
    SistemaCasasVigente = SistemaCasas;
    if (CalcularSiempre) Recalcular();
}

namespace {

TCampoNumerico CampoArmonico() {
    static const std::string nombre = "Armónico"_cp;
    return {nombre.c_str(), -MaxArmonicoPrincipal, MaxArmonicoPrincipal};
}

TCampoNumerico CampoSubarmonico() {
    return {"Subarm.", -MaxArmonicoPrincipal, MaxArmonicoPrincipal};
}

// The field's number when it is one within range; nothing while it is being
// typed or is past the range (LeerArmonicosPrincipal then names it).
bool LeerSiValido(ControlPrincipal campo, const TCampoNumerico& rango, double& valor) {
    try {
        valor = LeerCampoNumerico(VistaPrincipal->Texto(campo), rango);
        return true;
    } catch (const ErrorLimite&) {
        return false;
    }
}

}  // namespace

void ArmonicoCambiado() {
    if (!VistaPrincipal) return;
    LeerSiValido(Armonico, CampoArmonico(), ArmonicoActual);
}

void SubarmonicoCambiado() {
    if (!VistaPrincipal) return;
    // Empty is the band's 1; any other text that is no number is named by
    // LeerCamposPrincipal before a drawing, as in "Armónico", and meanwhile
    // the value in use stays.
    if (Recortar(VistaPrincipal->Texto(OndaArm)).empty()) {
        Subarmonico = 1.0;
        return;
    }
    LeerSiValido(OndaArm, CampoSubarmonico(), Subarmonico);
}

namespace {

std::string Numero(double x) { return FormatearRealCon("%.6g", x); }

// " entre -20000 y 20000"
std::string Entre(const TCampoNumerico& c) { return " entre " + Numero(c.Minimo) + " y " + Numero(c.Maximo); }

TCampoNumerico CampoEdad() { return {"Edad", -MaxEdadPrincipal, MaxEdadPrincipal}; }

TCampoNumerico CampoCiclo() { return {"Ciclo", -MaxCicloPrincipal, MaxCicloPrincipal}; }

// "Edad": a number of years, or a date whose age (from the record's birth) is
// taken; the empty field keeps `actual`.
double LeerEdadPrincipal(const TRegistroNatal& registro, const std::string& texto, double actual) {
    const TCampoNumerico campo = CampoEdad();
    const std::string t = Recortar(texto);
    if (!EsTextoDeFecha(t)) return LeerCampoNumerico(t, campo, &actual);
    // The accented texts named first: clang 14 crashes on a "…"_cp literal
    // turned into a temporary inside an initializer.
    const std::string anos = " años"_cp, noFecha = "\" no es una fecha válida"_cp;
    const std::string escriba = ": escriba una fecha (dd-mm-aaaa) o una edad" + Entre(campo) + anos + ".";
    std::int32_t a, m, d;
    if (!LeerFechaComprobada(t, a, m, d)) throw ErrorLimite("\"Edad\" \"" + CortarTexto(t, 40) + noFecha + escriba);
    const double edad = EdadEnFecha(registro, t);
    if (!(edad >= campo.Minimo && edad <= campo.Maximo))
        throw ErrorLimite("\"Edad\" vale " + t + ", " + Numero(edad) + anos + escriba);
    return edad;
}

// "Ciclo": a period text in years ("12", "2.5a", "1m", "30d", "3xl"); the
// empty field is one year, as LeerPeriodo reads it.
double LeerCicloPrincipal(const std::string& texto) {
    const TCampoNumerico campo = CampoCiclo();
    const std::string t = Recortar(texto);
    const double uno = 1.0;
    if (t.empty() || EsNumero(t)) return LeerCampoNumerico(t, campo, &uno);
    bool ok = false;
    const double anos = LeerPeriodo(t, ok);
    // Named first, as in LeerEdadPrincipal, for clang 14.
    const std::string unidades = ": escriba años (12), meses (1m), días (30d) o vueltas de un cuerpo (3xl)"_cp;
    const std::string enAnos = " años"_cp;
    const std::string escriba = unidades + Entre(campo) + enAnos + ".";
    if (!ok) throw ErrorLimite("\"Ciclo\" \"" + CortarTexto(t, 40) + "\" no es un periodo" + escriba);
    if (!(anos >= campo.Minimo && anos <= campo.Maximo))
        throw ErrorLimite("\"Ciclo\" vale " + t + ", " + Numero(anos) + enAnos + escriba);
    return anos;
}

// The answer for black, when it is written as numbers (neither "<h,s,v>" nor
// a colour name): red, green and blue, each a whole number within 0..255,
// since LeerColor would wrap 300 into 44.
void ComprobarRgb(const std::string& respuesta) {
    const std::string t = Recortar(respuesta);
    if (t.empty() || t.find('<') != std::string::npos) return;
    const std::string nombre = MayusculasSinAcentos(t);
    for (const TNombreColor& c : NombresColores)
        if (nombre == c.Nombre) return;
    std::string numeros;
    for (char c : t)
        if (c != '(' && c != ')') numeros += c;
    const char* componentes[] = {"R", "G", "B"};
    std::size_t desde = 0;
    for (const char* componente : componentes) {
        const std::size_t coma = numeros.find(',', desde);
        // Past the third comma the rest is one more (refused) component.
        const bool ultimo = componente == componentes[2];
        const std::string parte = numeros.substr(desde, ultimo || coma == std::string::npos ? std::string::npos : coma - desde);
        LeerCampoEntero(parte, {componente, 0.0, 255.0, true});
        if (ultimo || coma == std::string::npos) break;
        desde = coma + 1;
    }
}

// The record's date, time, zone and place as the chart will read them: the
// first that cannot be read is named with its hint, its text and what it
// takes, before anything is drawn (a chart of 1900 or of 0 degrees would be wrong).
void ComprobarFichaPrincipal() {
    const TVistaPrincipal& v = *VistaPrincipal;
    // Named first, for clang 14 (see LeerEdadPrincipal).
    const std::string fechaCampo = "Fecha de Nacimiento", horaCampo = "Hora de Nacimiento";
    const std::string zonaCampo = "Diferencia con el Meridiano de GreenWhich";
    const std::string latitudCampo = "Latitud Geográfica"_cp, longitudCampo = "Longitud Geográfica"_cp;
    const std::string fechaQue = "no es una fecha válida: escriba día/mes/año (1/6/1851), un día que tenga ese mes, "
                                 "años entre "_cp +
                                 std::to_string(AnoMinimoCalendario) + " y " + std::to_string(AnoMaximoCalendario) + ".";
    const std::string horaQue = "no es una hora válida: escriba horas:minutos:segundos (12:00 o 12:30:15), horas de 0 a "
                                "23, minutos y segundos de 0 a 59."_cp;
    const std::string zonaQue = "no es una diferencia horaria válida: escriba horas:minutos con signo (-1:00 una hora "
                                "al este de Greenwich, 5:00 cinco al oeste), entre -14:00 y 14:00."_cp;
    const std::string latitudQue = "no es una latitud válida: escriba grados:minutos con N o S (37:36 N), hasta 90 "
                                   "grados."_cp;
    const std::string longitudQue = "no es una longitud válida: escriba grados:minutos con E o W (0:59 W; O "
                                    "vale por W), hasta 180 grados."_cp;
    auto rehusar = [&v](ControlPrincipal c, const std::string& campo, const std::string& que) {
        throw ErrorLimite("\"" + campo + "\" \"" + CortarTexto(Recortar(v.Texto(c)), 40) + "\" " + que);
    };
    std::int32_t a, m, d;
    double x;
    if (!LeerFechaComprobada(v.Texto(Fecha), a, m, d)) rehusar(Fecha, fechaCampo, fechaQue);
    if (!LeerHoraComprobada(v.Texto(Hora), a, m, d)) rehusar(Hora, horaCampo, horaQue);
    if (!LeerZonaComprobada(v.Texto(DifHGMT), x)) rehusar(DifHGMT, zonaCampo, zonaQue);
    if (!LeerCoordenadaComprobada(v.Texto(Latitud), true, x)) rehusar(Latitud, latitudCampo, latitudQue);
    if (!LeerCoordenadaComprobada(v.Texto(Longitud), false, x)) rehusar(Longitud, longitudCampo, longitudQue);
}

// "Subarm." may be left empty (the band's 1); any other text must be a number.
const double SubarmonicoVacio = 1.0;

}  // namespace

bool LeerCamposPrincipal() {
    if (!VistaPrincipal) return true;
    try {
        if (RegistroActual) ComprobarFichaPrincipal();
        // Only checked: a number within range was taken as it was typed, and
        // a page may have changed the shared values since.
        LeerCampoNumerico(VistaPrincipal->Texto(Armonico), CampoArmonico());
        LeerCampoNumerico(VistaPrincipal->Texto(OndaArm), CampoSubarmonico(), &SubarmonicoVacio);
        // Both read before either is kept: a refusal leaves the values in use.
        const double edad = RegistroActual
                                ? LeerEdadPrincipal(*RegistroActual, VistaPrincipal->Texto(EdadActual), EdadDirecciones)
                                : EdadDirecciones;
        const double ciclo = LeerCicloPrincipal(VistaPrincipal->Texto(DurCiclo));
        EdadDirecciones = edad;
        CicloProfecciones = ciclo;
        return true;
    } catch (const ErrorLimite& e) {
        Plataforma().Mensaje(e.what(), TipoMensaje::Aviso, mbOK);
        return false;
    }
}

void GirarArmonico(int sentido) {
    if (!VistaPrincipal) return;
    if (sentido < 0 && ArmonicoActual <= 1.0) return;
    const double nuevo = ArmonicoActual + (sentido < 0 ? -1.0 : 1.0);
    ArmonicoActual = nuevo;
    VistaPrincipal->FijarTexto(Armonico, FormatearRealCon("%20.7f", nuevo));
    RecalcularEnModoCarta();
}

void GirarSubarmonico(int sentido) {
    if (!VistaPrincipal) return;
    const double nuevo = Subarmonico + (sentido < 0 ? -1.0 : 1.0);
    Subarmonico = nuevo;
    VistaPrincipal->FijarTexto(OndaArm, FormatearRealCon("%20.7f", nuevo));
    Recalcular();
}

void GirarEdad(GiroEdad giro, int sentido) {
    if (sentido < 0 && EdadDirecciones <= EdadMinima) return;
    const double paso = giro == GiroEdad::Anno  ? 1.0
                        : giro == GiroEdad::Dia ? 1.0 / DiasDelAnno
                                                : DiasMesSideral / DiasDelAnno;
    MostrarEdad(EdadDirecciones + (sentido < 0 ? -paso : paso));
    // Only a page that reads the age changes with it.
    if (PaginaUsaEdad) Recalcular();
}

void EdadHoy() { MostrarEdad(EdadDesde("")); }

void SiguienteEstiloProgresion() {
    EstiloProgresion = EstiloProgresion >= 0 && EstiloProgresion < 4 ? EstiloProgresion + 1 : 0;
    if (VistaPrincipal) VistaPrincipal->FijarTexto(EstiloProg, LetrasEstiloProgresion[EstiloProgresion]);
}

void SinastriaCambiada() { RecalcularEnModoCarta(); }

// ---- Switches of the configuration menu -----------------------------------------------

void AlternarCalcularSiempre() {
    CalcularSiempre = !CalcularSiempre;
    if (VistaPrincipal) VistaPrincipal->FijarMarcado(CalcularSiempre1, CalcularSiempre);
}

void AlternarPantallaEnColor() {
    ModoColorPantalla = ModoColorPantalla == 1 ? 2 : 1;
    ColorPantallaElegido = ModoColorPantalla;
    if (VistaPrincipal) VistaPrincipal->FijarMarcado(PantallaenColor1, ModoColorPantalla == 2);
    Recalcular();
}

void AlternarIndicadorGrises() {
    IndicadorGrises = !IndicadorGrises;
    ActualizarTitulosMenu();
    if (VistaPrincipal) VistaPrincipal->FijarMarcado(IndicadorparaGrises1, IndicadorGrises);
    RecalcularEnModoCarta();
}

void AlternarGlifosEnNegro() {
    GlifosEnNegro = !GlifosEnNegro;
    ActualizarTitulosMenu();
    RecalcularEnModoCarta();
}

void AlternarFuenteDibujo() {
    FuenteSimbolosDibujo = FuenteSimbolosDibujo == "Astro" ? "Astrology" : "Astro";
    ActualizarTitulosMenu();
    RecalcularEnModoCarta();
}

// ---- Input boxes ----------------------------------------------------------------------------

void EditarOpcionMenu(ComandoCaja comando) {
    // What follows the answer.
    enum Despues { Titulos, TitulosYDibujo, TitulosPartesYDibujo, TitulosYPartes, Nada };
    struct Caja {
        const char* titulo;
        const char* pregunta;
        std::string* valor;
        std::size_t largo;
        Despues despues;
    };
    std::string negro;
    Caja c{};
    switch (comando) {
        case ComandoCaja::Dibujados:
            c = {"Lista de Planetas que se dibujan", "Planetas", &PuntosDibujados, 36, TitulosYDibujo};
            break;
        case ComandoCaja::Numerados:
            c = {"Lista de Planetas que se numeran", "Planetas", &PuntosNumerados, 36, TitulosYDibujo};
            break;
        case ComandoCaja::Receptores:
            c = {"Planetas que Reciben Aspectos", "Planetas", &PuntosReceptores, 36, TitulosPartesYDibujo};
            break;
        case ComandoCaja::Emisores:
            c = {"Planetas que Emiten Aspectos", "Planetas", &PuntosEmisores, 36, TitulosPartesYDibujo};
            break;
        case ComandoCaja::Dominios:
            c = {"Planetas que figuran en la Rueda Pitagórica"_cp, "Planetas", &DominiosArmonicos, 36,
                 TitulosPartesYDibujo};
            break;
        case ComandoCaja::Composicion:
            c = {"Opciones", "[w,c,B,h,>,g,0,r,v,n,d,p,m,f]", &ComposicionRueda, 36, TitulosYDibujo};
            break;
        case ComandoCaja::Periodo:
            c = {"Especificador de Periodo", "inicio:paso:número:letras (hoy-31:1:62:hvemjNsunp)"_cp, &PeriodoTransitos, 80,
                 Titulos};
            break;
        case ComandoCaja::EscalaOndas:
            c = {"Escala para Ondas Armónicas"_cp, "<valor> auto", &EscalaOndas, 24, Titulos};
            break;
        case ComandoCaja::Flor:
            c = {"Opciones para la Flor Armónica"_cp, "Valor (HELIO/helio/neg)", &TextoGuante, 255, Nada};
            break;
        case ComandoCaja::Activos: {
            // Up to the first "/" the list of active harmonics; from it on, its suffix.
            // Named first: clang 14 crashes on this literal inside the call.
            const std::string titulo = "Armónicos Activos por Defecto"_cp;
            const std::string respuesta =
                CortarTexto(Preguntar(titulo, "<1,2,3, ...>", ArmonicosActivosDibujo + SufijoArmonicosActivos), 72);
            const auto barra = respuesta.find('/');
            ArmonicosActivosDibujo = CortarTexto(respuesta.substr(0, barra), 36);
            SufijoArmonicosActivos =
                barra == std::string::npos ? std::string() : CortarTexto(respuesta.substr(barra), 36);
            ActualizarTitulosMenu();
            RecargarPartes();
            return;
        }
        case ComandoCaja::Negro: {
            // Named first: clang 14 crashes on this literal inside the call.
            const std::string titulo = "El color Negro será"_cp;
            const std::string respuesta = CortarTexto(Preguntar(titulo, "(R,G,B)", ColorATexto(ColorNegro)), 36);
            try {
                ComprobarRgb(respuesta);
            } catch (const ErrorLimite& e) {
                // Refused: the colour in use stays.
                Plataforma().Mensaje(e.what(), TipoMensaje::Aviso, mbOK);
                return;
            }
            ColorNegro = LeerColor(respuesta, ColorNegro);
            ActualizarTitulosMenu();
            return;
        }
    }
    *c.valor = CortarTexto(Preguntar(c.titulo, c.pregunta, *c.valor), c.largo);
    if (c.despues == Nada) return;
    ActualizarTitulosMenu();
    if (c.despues == TitulosPartesYDibujo || c.despues == TitulosYPartes) RecargarPartes();
    if (c.despues == TitulosYDibujo || c.despues == TitulosPartesYDibujo) Recalcular();
}

void EditarNodosPlanetarios() {
    QuitarPuntosClase("<>+-");
    const std::string respuesta =
        CortarTexto(Preguntar("Lista de Nodos Planetarios", "Planetas", NodosPlanetarios), LargoConjuntoPuntos);
    // Before the first "/": both nodes of each planet; after it (or the whole
    // answer when there is no "/"): the node axis.
    const auto barra = respuesta.find('/');
    const std::string nodos = respuesta.substr(0, barra);
    const std::string ejes = barra == std::string::npos ? respuesta : respuesta.substr(barra + 1);
    for (char letra : nodos) {
        if (letra == ' ') continue;
        EditarListaPuntos('+', std::string("<") + letra);
        EditarListaPuntos('+', std::string(">") + letra);
    }
    for (char letra : ejes)
        if (letra != ' ' && letra != '/') EditarListaPuntos('+', std::string("+") + letra);
    NodosPlanetarios = respuesta;
    ActualizarTitulosMenu();
    RecalcularEnModoCarta();
}

namespace {

// The page parameters' numbers and what a page can use of each: margins in
// centimetres that leave some of the sheet, letter and disc factors that keep
// texts visible and within the page, a star latitude within the sphere, a
// zodiac ring's latitude short of the pole (where its scale has no value).
// The captions are the editor's, in Windows-1252.
struct TParametroNumerico {
    const char* Clave;
    TCampoNumerico Campo;
};
const TParametroNumerico kParametrosNumericos[] = {
    {"sup", {"Margen Superior", 0, 10}},
    {"inf", {"Margen Inferior", 0, 10}},
    {"izq", {"Margen Izquierdo", 0, 10}},
    {"der", {"Margen Derecho", 0, 10}},
    {"PFR", {"Tama\xf1o de Planetas (x)", 0.1, 10}},
    {"TFR", {"Letras (en cartas)", 0.1, 10}},
    {"FS10", {"Letras (en Harmogramas)", 0.1, 10}},
    {"PF8", {"Letras (en p\xe1gina)", 0.1, 10}},
    {"BST", {"Latitud de Estrellas", 0, 90}},
    {"XST", {"Magnitud M\xe1xima", -2, 30}},
    {"IMC", {"\xcdndice M\xe1ximo en Constelaci\xf3n", 0, 100}},
    {"SDI", {"Tama\xf1o en Zodiaco", 0, 10}},
    {"ZF7", {"Letras (en Zodiaco)", 1, 72}},
    {"SBN", {"Semidi\xe1metro en Zodiaco", -89, 89}},
};

}  // namespace

std::string RechazoParametrosPagina(const std::vector<std::vector<std::string>>& celdas) {
    for (const auto& fila : celdas) {
        if (fila.size() < 3) continue;
        const std::string clave = Recortar(fila[0]);
        for (const TParametroNumerico& p : kParametrosNumericos) {
            if (clave != p.Clave) continue;
            // An empty value reads as the parameter's default, as it always has.
            static const double vacio = 0;
            try {
                LeerCampoNumerico(fila[2], p.Campo, &vacio);
            } catch (const ErrorLimite& e) {
                return e.what();
            }
        }
    }
    return {};
}

void EditarMargenesPagina() {
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    // A value the page cannot use is named and the editor comes back with
    // everything as typed; nothing is kept until every number is usable.
    while (MostrarEditorLista() == mrOk) {
        const std::string rechazo = RechazoParametrosPagina(EditorLista.Celdas);
        if (rechazo.empty()) {
            LeerGrillaParametros(ParametrosPagina);
            return;
        }
        Plataforma().Mensaje(rechazo, TipoMensaje::Aviso, mbOK);
    }
}

void EditarPartesDefinidos() {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), "partes.mod");
    TListaParametros lineas;
    std::error_code ec;
    if (fs::exists(ruta, ec)) {
        std::string contenido;
        if (!LeerArchivo(ruta, contenido)) {
            AvisarFallo("No se pudo leer el archivo de partes partes.mod");
            return;
        }
        lineas = DividirLineas(contenido);
    }
    // Without "partes.mod" the definitions start empty and are saved as a new file.
    DefinirPartes("Archivo de Partes Activos", lineas);
    if (MostrarEditorLista() != mrOk) return;
    LeerGrillaPartes(lineas);
    try {
        EscritorTexto escritor(ruta);
        for (const std::string& l : lineas) escritor.EscribirLinea(l);
        if (!escritor.Cerrar()) AvisarFallo("No se pudo guardar el archivo de partes partes.mod");
    } catch (const std::exception& e) {
        AvisarFallo(std::string("No se pudo guardar el archivo de partes partes.mod: ") + e.what());
    }
    VaciarListaPuntos();
    for (const std::string& l : lineas)
        if (!ExpandirPuntos(l)) break;
}

// ---- Harmogram panel --------------------------------------------------------------------

void GuardarModeloPanel() {
    if (!VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    std::string nombre = UnirCarpetaYArchivo(CarpetaHarmogramas, v.Texto(DHModelo));
    if (!Plataforma().DialogoGuardar("Archivo para guardar Gráfico"_cp, "Modelos de Dinámica (*.DHQ)|*.DHQ"_cp,
                                     nombre) ||
        nombre.empty())
        return;
    if (NombreDeArchivo(nombre).find('.') == std::string::npos) nombre += ".DHQ";
    CarpetaHarmogramas = CarpetaDeArchivo(nombre);
    v.FijarTexto(DHModelo, NombreDeArchivo(nombre));
    const auto& guardar = GanchosComandos().GuardarModeloArmonograma;
    if (!guardar) return;
    try {
        guardar(CortarTexto(v.Texto(DHComentario), 255), v.RejillaModelo(), nombre);
    } catch (const std::exception& e) {
        AvisarFallo(std::string("No se pudo guardar el modelo ") + nombre + ": " + e.what());
    }
}

void InsertarColumnaPanel() {
    if (!VistaPrincipal) return;
    TRejillaTextos& r = VistaPrincipal->RejillaModelo();
    LlamarGancho(GanchosComandos().InsertarColumnaModelo, r, r.ColumnaActual());
}

void SuprimirColumnaPanel() {
    if (!VistaPrincipal) return;
    TRejillaTextos& r = VistaPrincipal->RejillaModelo();
    LlamarGancho(GanchosComandos().SuprimirColumnaModelo, r, r.ColumnaActual());
}
