/*
 * Runs a page design against the current device, turning its text lines into settings, record
 * changes and drawing. EjecutarDiseno saves the settings a page may change, hands the lines to
 * EjecutarLineasDiseno and puts the settings back afterwards; DibujarPaginaActual wraps it with
 * the charts of the screen page. A line is cut at ";" into orders, and an order goes through
 * EjecutarOrdenConCartas, which first brings stale charts up to date, to EjecutarOrden, which
 * picks the action by the word before "=". Orders talk to one another through EstadoPagina, the
 * context TContextoElemento and the global options, so their order in the design matters.
 */
#include "shell/interprete.h"

#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "astronomy/conjuntos.h"
#include "astronomy/tablaefemerides.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/listapuntos.h"
#include "chartdrawing/modeloasp.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/principal.h"
#include "shell/rejillapagina.h"

// EjecutarDiseno starts a page with a fresh value. Orders raise flags here, and the line loop,
// Restaurar and the closing steps act on them, so a flag raised by one order can take effect long
// after that order has returned.
TEstadoPagina EstadoPagina;
// Lowered before the design runs. If it is up when the lines are done, the captions are marked as
// pending and the age in EdadDirecciones is left as the page set it instead of going back.
bool EdadPorEfemerides = false;
// Raised here when a page is refused, but EjecutarDiseno does not lower it: whoever reads it after
// a page has to lower it beforehand.
bool PaginaRechazada = false;
double EscalaPagina = 1.0;
// Chart k has its name at index k + 1, so the first chart's name is in element 1.
std::array<std::string, CartasPagina + 1> NombresCartas;

// EjecutarOrden silently drops a word that is missing from this list, so a new keyword needs an
// entry here as well as an action, a cell element or a handler. The size must match the number of
// entries: a larger one would leave null pointers at the end, which EsPalabraClave would compare
// as text.
const std::array<const char*, 122> PalabrasClave = {
    "tabla",      "numerar",    "aspectar",   "enrueda",    "enrueda-",     "enrueda+",   "genios",
    "partes",     "partes-",    "partes+",    "transitos",  "tdrestore",    "estiloZ",    "estiloA",
    "dibpln",     "dibpln-",    "dibpln+",    "armpln",     "dummycusps",   "armescala",  "armcolor",
    "ennegro",    "guante",     "fondos",     "primaria",   "equidomal",    "profeccion", "HyPrecc",
    "helio",      "A.R.",       "ejes",       "espectro",   "espectro+",    "cuadroA",    "tablaPl",
    "blob",       "fourier",    "sectas",     "revertir",   "conservar",    "generar",    "cronos",
    "retroceder", "avanzar",    "reposicionar", "nombre",   "fecha",        "fecha+",     "hora",
    "difHGMT",    "lugar",      "longitud",   "latitud",    "wheat",        "hipercubo",  "libra",
    "pesar",      "placa",      "slast",      "kino",       "kinoFur",      "kinoSurf",   "gauss",
    "carta",      "eclipse",    "verify",     "gauquelin",  "colores",      "visibles",   "fardarias",
    "doriforias", "wavestats",  "holograma",  "eclipsis",   "solaris",      "holo",       "estacional",
    "ondine",     "zdba",       "harmograma", "direccion",  "espiral",      "esfera",     "magnetico",
    "magneticw",  "chroma",     "diales",     "correlat",   "dibujo",       "efemer",     "ajusta",
    "vosk",       "wavy",       "LocalM",     "ficticio",   "periodo",      "pizarra",    "showBBD",
    "starlat",    "starcon",    "starmag",    "capa",       "lineas",       "baseZ",      "delta",
    "armonico",   "armonico*",  "armonico+",  "ondaarm",    "ondaarm*",     "ondaarm+",   "armactiv",
    "edad",       "edad-",      "edad+",      "marcas",     "fontfact",     "sujeto",     "ahora",
    "laedad",     "texto",      "cargar_datos_en_ficha",
};

namespace {

using TAccion = std::function<void(const std::string& orden, TContextoElemento& c)>;

// One slot shared by GuardarEstadoPagina and RestaurarEstadoPagina. The pair cannot be nested: a
// second save would overwrite the value the first one is still to put back.
bool& LineasGuardadas() {
    static bool guardado = false;
    return guardado;
}

std::string Valor(const std::string& orden) { return ValorDeOrden(orden); }

// Letters of `nuevas` not yet in `texto` appended to it.
std::string AnadirLetras(const std::string& texto, const std::string& nuevas) {
    std::string r = texto;
    // The search runs over the growing result, so a letter repeated within `nuevas` is added once:
    // "ABC" and "CDD" give "ABCD". The letters already there keep their order.
    for (char ch : nuevas)
        if (r.find(ch) == std::string::npos) r += ch;
    return r;
}

// The three records the page's charts come from.
TRegistroNatal* RegistroDeCarta(int k) {
    // An answer may be null; the chart calculation skips that chart and leaves its name as it was.
    switch (k) {
        case 0: return RegistroActual;
        case 1: return RegistroRecordado;
        default: return RegistroRecordado2;
    }
}

// One step through the records, counted in c.Movimiento as a net number: two steps forward and one
// back leave 1. "reposicionar" undoes that number and EjecutarDiseno derives PasoDePagina from it.
void MoverRegistro(bool adelante, TContextoElemento& c) {
    TRegistroNatal* antes = RegistroActual;
    // Lowered first so that the test below sees the end of the list as met by this move and not by
    // an earlier one, which would stop the page for nothing.
    FinDeLista = false;
    if (adelante)
        RegistroSiguiente(true);
    else
        RegistroAnterior(true);
    // Counted when the pointer really changed; a move that stays on the same record must not be
    // undone later by "reposicionar".
    if (RegistroActual != antes) c.Movimiento += adelante ? 1 : -1;
    EstadoPagina.MovidoEnPagina = true;
    EstadoPagina.CartasViejas = true;
    if (FinDeLista) EstadoPagina.Parar = true;
}

// The current record is about to be changed by a record line: its data as
// they were are kept once, to be put back after the page.
void GuardarFicha(TContextoElemento& c) {
    if (!RegistroActual) return;
    auto& fichas = c.Guardado.Fichas;
    // The first copy wins. After "nombre=" and then "fecha=" on the same record the copy still has
    // the name and date from before both; a second copy would already hold the page's own name.
    for (const auto& f : fichas)
        if (f.first == RegistroActual) return;
    fichas.emplace_back(RegistroActual, *RegistroActual);
}

// A text field of the current record, cut to its capacity; the charts follow.
void FijarCampoRegistro(std::string TRegistroNatal::*campo, std::size_t largo, const std::string& orden,
                        TContextoElemento& c) {
    // The copy has to be taken before the field is written, otherwise Restaurar would put the
    // page's value back. The pointer to member lets the name, date, hour and time difference
    // orders share this path.
    GuardarFicha(c);
    if (RegistroActual) RegistroActual->*campo = CortarTexto(Valor(orden), largo);
    EstadoPagina.CartasViejas = true;
}
void FijarCampoLugar(std::string TLugarNatal::*campo, std::size_t largo, const std::string& orden,
                     TContextoElemento& c) {
    GuardarFicha(c);
    if (RegistroActual) RegistroActual->Lugar(1).*campo = CortarTexto(Valor(orden), largo);
    EstadoPagina.CartasViejas = true;
}

// With signo 0 the value becomes the page's base age; with +1 or -1 it is added to or taken from
// that base without changing it. So if ValorEdad answers 5 and then 2 on a base of 30, two "edad+"
// orders give 35 and then 32, not 37.
void FijarEdad(const std::string& orden, TContextoElemento& c, int signo) {
    PaginaUsaEdad = true;
    const double valor = ValorEdad(Valor(orden), c.EdadPagina, c.PrimeraEdad);
    if (signo == 0) {
        // The age from before the first "edad=" is kept once, ahead of the assignment that
        // replaces it. Restaurar goes back to it however many "edad=" orders the page holds.
        if (c.PrimeraEdad == EdadSinFijar) c.PrimeraEdad = c.EdadPagina;
        EdadDirecciones = c.EdadPagina = valor;
    } else {
        EdadDirecciones = c.EdadPagina + signo * valor;
    }
}

// The operation is '=' for "partes", '!' for "partes-" and '+' for "partes+". The list is not
// copied beforehand; PartesUsadas makes Restaurar load "partes.mod" again instead.
void EditarPartes(char operacion, const std::string& orden) {
    EditarListaPuntos(operacion, SustituirSubarmonicoPartes(Valor(orden)));
    EstadoPagina.PartesUsadas = true;
}

using TAcciones = std::unordered_map<std::string, TAccion>;

// The wheel's composition, the drawn point sets and the option texts.
void AccionesDeConjuntos(TAcciones& a) {
    a.insert({
        {"enrueda",
         [](const std::string& o, TContextoElemento&) {
             // The value "flup" is stored like any other composition, and afterwards the biography
             // hook runs if it is installed.
             ComposicionRueda = CortarTexto(Valor(o), LargoConjuntoPuntos);
             if (Valor(o) == "flup" && GanchosPagina().GenerarBiografias) GanchosPagina().GenerarBiografias();
         }},
        {"enrueda-", [](const std::string& o, TContextoElemento&) { ComposicionRueda = QuitarLetras(ComposicionRueda, Valor(o)); }},
        {"enrueda+",
         [](const std::string& o, TContextoElemento&) {
             // Joined first and cut afterwards, so when the capacity is exceeded the letters lost
             // are the newly added ones at the end.
             ComposicionRueda = CortarTexto(AnadirLetras(ComposicionRueda, Valor(o)), LargoConjuntoPuntos);
         }},
        {"genios", [](const std::string& o, TContextoElemento&) { LargoNombresGenios = LeerValorEntero(o, 1); }},
        {"partes", [](const std::string& o, TContextoElemento&) { EditarPartes('=', o); }},
        {"partes-", [](const std::string& o, TContextoElemento&) { EditarPartes('!', o); }},
        {"partes+", [](const std::string& o, TContextoElemento&) { EditarPartes('+', o); }},
        {"transitos", [](const std::string& o, TContextoElemento&) { PeriodoTransitos = CortarTexto(Valor(o), 80); }},
        {"tdrestore", [](const std::string&, TContextoElemento& c) { PeriodoTransitos = c.Guardado.Transitos; }},
        {"estiloZ", [](const std::string& o, TContextoElemento& c) { c.DisenoRueda = Valor(o); }},
        {"estiloA", [](const std::string& o, TContextoElemento& c) { c.ModeloAspectos = Valor(o); }},
        {"dibpln", [](const std::string& o, TContextoElemento&) { PuntosDibujados = CortarTexto(Valor(o), LargoConjuntoPuntos); }},
        {"dibpln-", [](const std::string& o, TContextoElemento&) { PuntosDibujados = QuitarLetras(PuntosDibujados, Valor(o)); }},
        {"dibpln+",
         [](const std::string& o, TContextoElemento&) {
             PuntosDibujados = CortarTexto(AnadirLetras(PuntosDibujados, Valor(o)), LargoConjuntoPuntos);
         }},
        {"armpln", [](const std::string& o, TContextoElemento&) { DominiosArmonicos = CortarTexto(Valor(o), LargoConjuntoPuntos); }},
        {"dummycusps", [](const std::string& o, TContextoElemento&) { EjesOcultos = EsSi(Valor(o)); }},
        {"armescala", [](const std::string& o, TContextoElemento&) { EscalaOndas = CortarTexto(Valor(o), 24); }},
        {"armcolor", [](const std::string& o, TContextoElemento&) { ColorOndas = CortarTexto(Valor(o), 24); }},
        {"ennegro", [](const std::string& o, TContextoElemento&) { GlifosEnNegro = EsSi(Valor(o)); }},
        {"guante", [](const std::string& o, TContextoElemento&) { TextoGuante = CortarTexto(Valor(o), 255); }},
        {"fondos", [](const std::string& o, TContextoElemento&) { Fondos = CortarTexto(Valor(o), 24); }},
    });
}

// The page's chart options and switches: house modes, precision, coordinates, harmonic weights, sects.
void AccionesDeCalculo(TAcciones& a) {
    // "primaria", "equidomal" and "profeccion" take no value. They raise their flag and mark the
    // charts as stale, so the order that follows already finds charts calculated in the new mode;
    // Restaurar lowers the three flags after the page.
    a.insert({
        {"primaria",
         [](const std::string&, TContextoElemento&) { EstadoPagina.Primaria = EstadoPagina.CartasViejas = true; }},
        {"equidomal",
         [](const std::string&, TContextoElemento&) { EstadoPagina.Equidomal = EstadoPagina.CartasViejas = true; }},
        {"profeccion",
         [](const std::string&, TContextoElemento&) { EstadoPagina.Profeccion = EstadoPagina.CartasViejas = true; }},
        {"HyPrecc", [](const std::string&, TContextoElemento&) { AltaPrecision = true; }},
        {"helio", [](const std::string& o, TContextoElemento&) { LeerSiNo(Valor(o), OpcionesCarta.Helio); }},
        {"A.R.", [](const std::string& o, TContextoElemento&) { LeerSiNoOpcion(Valor(o), OpcionesCarta); }},
        {"ejes", [](const std::string& o, TContextoElemento&) { LeerModoCoordenadas(Valor(o), OpcionesCarta); }},
        {"espectro", [](const std::string& o, TContextoElemento&) { EspectroArmonico = CortarTexto(Valor(o), 255); }},
        {"espectro+",
         [](const std::string& o, TContextoElemento&) { EspectroArmonico = CortarTexto(EspectroArmonico + Valor(o), 255); }},
        {"sectas", [](const std::string& o, TContextoElemento&) { ModoSectas = EsSi(Valor(o)); }},
        {"revertir",
         [](const std::string& o, TContextoElemento&) {
             // Nothing happens to the design at this point, since its remaining lines still have
             // to run. EjecutarDiseno empties the design and its title at the very end and takes
             // the text kept here as ClaveDiseno.
             EstadoPagina.Revertir = true;
             EstadoPagina.TextoRevertir = CortarTexto(Valor(o), 6);
         }},
        {"conservar", [](const std::string&, TContextoElemento&) { EstadoPagina.Conservar = true; }},
    });
}

// Moving through the natal records and setting the current record's fields.
void AccionesDeRegistro(TAcciones& a) {
    a.insert({
        {"cronos",
         [](const std::string&, TContextoElemento&) {
             // IrAlFinal raises FinDeLista when the last record is already the current one, so
             // "cronos" there, or with an empty list, ends the page.
             IrAlFinal();
             EstadoPagina.CartasViejas = true;
             if (FinDeLista) EstadoPagina.Parar = true;
         }},
        {"retroceder", [](const std::string&, TContextoElemento& c) { MoverRegistro(false, c); }},
        {"avanzar", [](const std::string&, TContextoElemento& c) { MoverRegistro(true, c); }},
        {"reposicionar",
         [](const std::string&, TContextoElemento& c) {
             // The net movement is undone in the opposite direction: after two "retroceder"
             // Movimiento is -2 and the list advances by 2. The count then returns to zero, but
             // MovidoEnPagina stays up, so EjecutarDiseno still reports that the record was moved.
             if (c.Movimiento < 0) AvanzarRegistros(-c.Movimiento);
             if (c.Movimiento > 0) RetrocederRegistros(c.Movimiento);
             c.Movimiento = 0;
             EstadoPagina.MovidoEnPagina = true;
             EstadoPagina.CartasViejas = true;
         }},
        {"nombre",
         [](const std::string& o, TContextoElemento& c) {
             FijarCampoRegistro(&TRegistroNatal::Nombre, LargoNombre, o, c);
             // A name with "=" in it is also handed on as a cycle order, with the options the
             // charts were last calculated with. By then FijarCampoRegistro has kept the copy of
             // the record that Restaurar puts back.
             if (RegistroActual && RegistroActual->Nombre.find('=') != std::string::npos)
                 ProcesarOrdenCiclos(OpcionesCargadas, *RegistroActual);
         }},
        {"fecha",
         [](const std::string& o, TContextoElemento& c) {
             const std::string v = Valor(o);
             // A value with "^" is a condition to be searched for, and the date found is stored.
             // This needs the auxiliary ephemeris and a current record; without them the text is
             // stored as it was written.
             if (v.find('^') != std::string::npos && EfemeridesAuxiliar && RegistroActual) {
                 EfemeridesAuxiliar->ReiniciarCache();
                 bool convergio = false;
                 const double dia = EvaluarCondicionCiclo(v, "", OpcionesCarta, *EfemeridesAuxiliar, &convergio);
                 // The last trial date of a failed search is no answer: the record stays as it was.
                 if (!convergio || !std::isfinite(dia))
                     throw std::runtime_error("la búsqueda no encontró el momento"_cp);
                 // The copy and the change come after the search has succeeded. When the throw
                 // above is taken, neither the record nor the charts have been touched, and
                 // EjecutarOrdenConCartas tells the user.
                 GuardarFicha(c);
                 RegistroActual->Fecha = CortarTexto(Recortar(FechaATextoDosCifras(dia)), LargoFecha);
                 EstadoPagina.CartasViejas = true;
             } else {
                 FijarCampoRegistro(&TRegistroNatal::Fecha, LargoFecha, o, c);
             }
         }},
        {"fecha+",
         [](const std::string& o, TContextoElemento& c) {
             // The step is applied to the record itself, so repeated "fecha+" orders add up,
             // unlike "edad+", which starts from the page's base age. The copy is therefore taken
             // first. A missing number counts as 0.
             GuardarFicha(c);
             if (RegistroActual) AvanzarFechaRegistro(*RegistroActual, LeerValorReal(o, 0.0));
             EstadoPagina.CartasViejas = true;
         }},
        {"hora",
         [](const std::string& o, TContextoElemento& c) { FijarCampoRegistro(&TRegistroNatal::Hora, LargoHora, o, c); }},
        {"difHGMT",
         [](const std::string& o, TContextoElemento& c) {
             FijarCampoRegistro(&TRegistroNatal::DifGMT, LargoDifGMT, o, c);
         }},
        {"lugar",
         [](const std::string& o, TContextoElemento& c) { FijarCampoLugar(&TLugarNatal::Lugar, LargoLugar, o, c); }},
        {"longitud",
         [](const std::string& o, TContextoElemento& c) {
             FijarCampoLugar(&TLugarNatal::Longitud, LargoCoordenada, o, c);
         }},
        {"latitud",
         [](const std::string& o, TContextoElemento& c) {
             FijarCampoLugar(&TLugarNatal::Latitud, LargoCoordenada, o, c);
         }},
    });
}

// Cycles, the option text table, the star settings and the page's layout values.
void AccionesDeParametros(TAcciones& a) {
    a.insert({
        {"efemer", [](const std::string& o, TContextoElemento&) { GenerarEfemerides(Valor(o)); }},
        {"ficticio", [](const std::string& o, TContextoElemento&) { FijarCicloFicticio('f', Valor(o)); }},
        {"periodo", [](const std::string& o, TContextoElemento&) { FijarCicloFicticio('p', Valor(o)); }},
        {"pizarra",
         [](const std::string& o, TContextoElemento&) {
             const std::string v = Valor(o);
             // The first comma divides slot and text, and later commas stay in the text:
             // "pizarra=3,a,b" gives slot "3" and text "a,b". The slot is trimmed, the text is
             // kept with its blanks. Without a comma the whole value is the slot and the text is
             // empty.
             const auto coma = v.find(',');
             const std::string ranura = Recortar(coma == std::string::npos ? v : v.substr(0, coma));
             const std::string texto = coma == std::string::npos ? std::string() : v.substr(coma + 1);
             // The line before the comma: a number within the table or "+".
             // Anything else ("pizarra=armtube", the comma forgotten) would
             // have emptied line 1 and let the page run without the option.
             bool ok = ranura.empty() || ranura[0] == '+';
             if (!ok) {
                 const int n = TextoAEntero(ranura, 1, ok);
                 ok = ok && n >= 0 && n <= MaxLineasParametros;
             }
             if (!ok) {
                 // The exception is caught for this one order and the line loop would go on with
                 // the next, so the page has to be stopped by the flag before throwing.
                 EstadoPagina.Parar = true;
                 std::string visto = Recortar(v);
                 // What was typed is quoted up to 40 characters to keep the message short; the
                 // corrected order suggested at the end uses the uncut text, so it can be typed as
                 // shown.
                 if (visto.size() > 40) visto = visto.substr(0, 40) + "...";
                 const std::string anadir = Recortar(coma == std::string::npos ? v : texto);
                 const std::string linea = "\": antes de la coma va la línea, un número entre 0 y "_cp,
                                   paraAnadir = " o \"+\"; para añadir \""_cp;
                 throw ErrorLimite("\"pizarra=\" vale \"" + visto + linea + std::to_string(MaxLineasParametros) +
                                   paraAnadir + anadir + "\" escriba \"pizarra=+," + anadir + "\".");
             }
             AnadirLineaParametro(ranura.empty() ? "1" : ranura, texto);
         }},
        {"starlat",
         [](const std::string& o, TContextoElemento&) {
             // Writing the list alone would not reach the drawing; AplicarParametrosPagina is
             // called right away so that the orders after this one work with the new value.
             // "starcon" and "starmag" follow the same two steps.
             AsignarEnListaParametros("BST", Valor(o));
             AplicarParametrosPagina();
         }},
        {"starcon",
         [](const std::string& o, TContextoElemento&) {
             AsignarEnListaParametros("CON", Valor(o));
             AplicarParametrosPagina();
         }},
        {"starmag",
         [](const std::string& o, TContextoElemento&) {
             AsignarEnListaParametros("XST", Valor(o));
             AplicarParametrosPagina();
         }},
        {"capa", [](const std::string& o, TContextoElemento&) { CapaTextos = LeerValorEntero(o, 1); }},
        {"lineas", [](const std::string&, TContextoElemento&) { InterruptorLineas = true; }},
        {"baseZ", [](const std::string& o, TContextoElemento&) { DivisionesCirculo = LeerValorEntero(o, 1); }},
        {"delta", [](const std::string& o, TContextoElemento&) { DeltaCache = LeerValorReal(o, 1.0); }},
    });
}

// The harmonic typed after "armonico=" or the wave harmonic after "ondaarm="
// (and their "*=" and "+=" forms): a number, the words "ondaarm" and
// "armonico" (the values they hold) or nothing (1). Any other text ("nan",
// "doce") is refused by name and stops the page: run as 1, the elements after
// it would draw and write files for a value never typed.
double LeerArmonicoEscrito(const std::string& palabra, const std::string& o) {
    // This part checks the text and nothing more; the value itself is read from the whole order by
    // LeerValorReal at the end. "armonico=" passes as empty and gives 1, "armonico=ondaarm" passes
    // as a known word, and "armonico=doce" throws.
    const auto igual = o.find('=');
    const std::string resto = igual == std::string::npos ? std::string() : o.substr(igual + 1);
    bool ok = Recortar(resto).empty() || resto == "ondaarm" || resto == "armonico";
    if (!ok) TextoAReal(resto, 1.0, ok);
    if (!ok) {
        // Needed besides the exception, which ends this order but not the page.
        EstadoPagina.Parar = true;
        std::string visto = Recortar(resto);
        if (visto.size() > 40) visto = visto.substr(0, 40) + "...";
        throw ErrorLimite("\"" + palabra + "=\" vale \"" + visto +
                          "\", que no es un número: escriba un número (vacío vale 1)."_cp);
    }
    return LeerValorReal(o, 1.0);
}

// The harmonic, the wave harmonic, the active harmonics and the age.
void AccionesDeArmonicos(TAcciones& a) {
    a.insert({
        {"armonico",
         [](const std::string& o, TContextoElemento&) { ArmonicoActual = LeerArmonicoEscrito("armonico", o); }},
        {"armonico*",
         [](const std::string& o, TContextoElemento& c) {
             // Relative to the harmonic the page began with, not to the one of the moment. With 5
             // at the start, "armonico*=3" gives 15 and a later "armonico+=2" gives 7, not 17, so
             // such orders can be moved about without changing one another's result.
             ArmonicoActual = LeerArmonicoEscrito("armonico*", o) * c.ArmonicoInicial;
         }},
        {"armonico+",
         [](const std::string& o, TContextoElemento& c) {
             ArmonicoActual = LeerArmonicoEscrito("armonico+", o) + c.ArmonicoInicial;
         }},
        {"ondaarm", [](const std::string& o, TContextoElemento&) { Subarmonico = LeerArmonicoEscrito("ondaarm", o); }},
        {"ondaarm*",
         [](const std::string& o, TContextoElemento& c) {
             // As with the harmonic, the base is the wave harmonic saved by Guardar, so repeated
             // orders do not build on each other.
             Subarmonico = LeerArmonicoEscrito("ondaarm*", o) * c.SubarmonicoInicial;
         }},
        {"ondaarm+",
         [](const std::string& o, TContextoElemento& c) {
             Subarmonico = LeerArmonicoEscrito("ondaarm+", o) + c.SubarmonicoInicial;
         }},
        {"armactiv",
         [](const std::string& o, TContextoElemento&) {
             // The substitution is given the whole order, keyword included, and the value is taken
             // out of its result; EditarPartes does it the other way round. The cut comes last, so
             // it applies to the substituted text.
             ArmonicosActivosDibujo = CortarTexto(ValorDeOrden(SustituirSubarmonicoActivos(o)), 36);
         }},
        {"edad", [](const std::string& o, TContextoElemento& c) { FijarEdad(o, c, 0); }},
        {"edad-", [](const std::string& o, TContextoElemento& c) { FijarEdad(o, c, -1); }},
        {"edad+", [](const std::string& o, TContextoElemento& c) { FijarEdad(o, c, +1); }},
        {"cargar_datos_en_ficha", [](const std::string&, TContextoElemento&) { CargarFichaTrasPagina = true; }},
    });
}

// The keywords the interpreter carries out itself.
const TAcciones& AccionesPropias() {
    // Built once, on the first order that gets this far. Insertion keeps an entry already present,
    // so if two groups defined the same keyword the group called first would win.
    static const TAcciones acciones = [] {
        TAcciones a;
        AccionesDeConjuntos(a);
        AccionesDeCalculo(a);
        AccionesDeRegistro(a);
        AccionesDeParametros(a);
        AccionesDeArmonicos(a);
        return a;
    }();
    return acciones;
}

// Keywords that place a drawing element in cells, with the element's name.
const std::unordered_map<std::string, const char*>& ElementosEnCelda() {
    // The text beside the keyword is what the drawing hook receives as the element's name, and it
    // may differ from the keyword: "pesar" passes "libra" and "wavy" passes "waves".
    static const std::unordered_map<std::string, const char*> elementos = {
        {"carta", ""},           {"fourier", "F="},         {"hipercubo", "hipercubo"}, {"pesar", "libra"},
        {"kino", "kino"},        {"kinoFur", "kinoFur"},    {"kinoSurf", "kinoSurf"},   {"eclipse", "Eclipse"},
        {"verify", "Verify"},    {"colores", "CLRS"},       {"visibles", "VISI"},       {"wavestats", "WAVESTATS"},
        {"holograma", "holograma"}, {"estacional", "estacional"}, {"ondine", "ondine"}, {"zdba", "zdba"},
        {"wavy", "waves"},       {"fardarias", "firdar"},   {"doriforias", "Dori"},
    };
    return elementos;
}

// Keywords that make the page depend on the age for directions.
bool DependeDeEdad(const std::string& palabra) {
    // The orders "edad", "edad-" and "edad+" are not listed because FijarEdad raises PaginaUsaEdad
    // itself.
    static const std::unordered_set<std::string> palabras = {"laedad", "eclipse", "verify", "direccion",
                                                             "esfera", "magnetico", "magneticw"};
    return palabras.count(palabra) != 0;
}

// A cancel is news and a value past its limit a warning; only a failure is an
// error. A command that ends with an error after "Cancelar" was pressed during
// it stopped because the user asked, whatever it threw.
void Avisar(const std::string& orden, const std::exception& e, long long cancelacionesAntes) {
    // The caller took the count of cancels before the order ran; a different count now means one
    // was asked for meanwhile. An error then becomes plain news and the page is not marked as
    // refused, while warnings go on to the normal path below.
    if (CancelacionesPedidas() != cancelacionesAntes && TipoDeAviso(e) == TipoMensaje::Error) {
        Plataforma().Mensaje(e.what(), TipoMensaje::Informacion, mbOK);
        return;
    }
    // A placement past the page is told by its keyword.
    if (const auto* fuera = dynamic_cast<const ColocacionFueraDePagina*>(&e)) {
        Plataforma().Mensaje(fuera->Texto(CortarTexto(orden.substr(0, orden.find('=')), 48)), TipoMensaje::Aviso, mbOK);
        PaginaRechazada = true;
        return;
    }
    // The answer is the kind of message shown. A warning marks the page as refused; after an error
    // PaginaRechazada keeps the value it had.
    if (AvisarFinDeOrden(e, "No se pudo realizar la orden \"" + orden + "\": ") == TipoMensaje::Aviso)
        PaginaRechazada = true;
}

// Step 8 of the page: no design yet, so the user picks one.
void PedirDiseno(TContextoElemento& c) {
    // As the main window's quick menu: the shipped designs are found whatever
    // script is current, and the current script stays so.
    const std::string carpeta = CarpetaScript;
    const std::string guardado = ArchivoScript;
    // The menu works on this copy of the script name, and its answer is used below to load the
    // design.
    std::string archivo = ArchivoScript;
    std::string clave;
    bool cancelado = true;
    MenuRapido(archivo, 48, false, clave, cancelado);
    if (!cancelado) {
        // The title and the lines are filled in place through the context, so
        // EjecutarLineasDiseno, called next, finds the chosen design. If the user cancels, the
        // design stays empty and no line runs.
        ElegirDisenoScript('s', RutaScriptDeMenu(archivo), clave, c.CapacidadTitulo, *c.Titulo, *c.Diseno);
        CaptionsPendientes = true;
    }
    CarpetaScript = carpeta;
    ArchivoScript = guardado;
}

// The design title at the bottom right of the page (composition "R").
void EscribirTitulo(TContextoElemento& c) {
    TDispositivo& d = *c.Dispositivo;
    if (!d.Lienzo) return;
    Lienzo& l = *d.Lienzo;
    // Starts from a default font so that bold, italics or other traits left by the drawing before
    // do not carry over into the title.
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(EnteroEnRango(EscalarAPixeles(EscalaPagina * 12)));
    l.Font.Color = ColorDeDispositivo(ColorHsb(120, 1, 0.65));
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    const std::string& titulo = *c.Titulo;
    // Measured after the font is set, because the placement depends on it. With a width of 1000, a
    // right margin of 20 and a text 180 wide, x is 800 and the title ends at the margin.
    const int ancho = l.TextWidth(titulo);
    const int alto = l.TextHeight(titulo);
    const int x = d.Ancho - d.MargenDerecho - ancho;
    // On a printer the text stands on the bottom edge. Elsewhere it is centred on the line of the
    // bottom margin: height 700, margin 30 and text height 16 give 662, so the text reaches from
    // 662 to 678 around 670.
    const int y = d.EsImpresora ? d.Alto - alto : d.Alto - d.MargenInferior - alto / 2;
    l.TextOut(x, y, titulo);
}

// Takes the state a page may change. It must run after AplicarParametrosPagina and before the
// first order, so that what the parameters set belongs to the saved state and what the orders set
// does not.
void Guardar(TContextoElemento& c) {
    auto& g = c.Guardado;
    // These two work the other way round from the rest: "estiloZ" and "estiloA" change the copies
    // in the context, and the global values follow only when the page asks for "conservar".
    c.DisenoRueda = DisenoRueda;
    c.ModeloAspectos = ModeloAspectos;
    g.Numerados = PuntosNumerados;
    g.Composicion = ComposicionRueda;
    g.Dibujados = PuntosDibujados;
    g.Dominios = DominiosArmonicos;
    g.Receptores = PuntosReceptores;
    g.Emisores = PuntosEmisores;
    // The value is kept twice: one copy is put back after the page, the other is the base of
    // "armonico*" and "armonico+". The next line does the same for the wave harmonic.
    g.Armonico = c.ArmonicoInicial = ArmonicoActual;
    g.Subarmonico = c.SubarmonicoInicial = Subarmonico;
    g.EscalaOndas = EscalaOndas;
    // The four device values are put back by EjecutarDiseno and not by Restaurar, so they return
    // even when the page keeps its settings.
    g.PuntosPulgadaX = c.Dispositivo->PuntosPulgadaX;
    g.PuntosPulgadaY = c.Dispositivo->PuntosPulgadaY;
    g.ReferenciaX = c.Dispositivo->ReferenciaX;
    g.ReferenciaY = c.Dispositivo->ReferenciaY;
    g.Opciones = OpcionesCarta;
    c.EdadPagina = EdadDirecciones;
    g.AltaPrecision = AltaPrecision;
    g.Divisiones = DivisionesCirculo;
    c.PrimeraEdad = EdadSinFijar;
}

// The data the page's record lines changed go back: the record the user
// typed or read is the one saved and shown. Only records still there are
// touched (the clock record is outside the list).
void RestaurarFichas(TContextoElemento& c) {
    for (auto& [registro, antes] : c.Guardado.Fichas) {
        // The saved pointer is tested before it is used, since a record may have left the list
        // while the page ran. The clock record would fail the list test, hence its own condition.
        if (registro != RegistroReloj && !EstaEnLista(registro)) continue;
        registro->Nombre = antes.Nombre;
        registro->Fecha = antes.Fecha;
        registro->Hora = antes.Hora;
        registro->DifGMT = antes.DifGMT;
        registro->Lugares[0] = antes.Lugares[0];
    }
    c.Guardado.Fichas.clear();
}

// Has to run after the title is written, which still needs the page's composition. With
// "conservar" it returns early: the options and record data stay as the page left them, and the
// wheel and aspect styles chosen by the page become the global ones.
void Restaurar(TContextoElemento& c) {
    const auto& g = c.Guardado;
    if (EstadoPagina.Conservar) {
        // Kept by the page: the main window shows what the record now holds.
        if (!c.Guardado.Fichas.empty()) CargarFichaTrasPagina = true;
        DisenoRueda = c.DisenoRueda;
        ModeloAspectos = c.ModeloAspectos;
        return;
    }
    RestaurarFichas(c);
    // The list of parts was changed without a copy, so it is read again from its file, but only if
    // a "partes" order ran.
    if (EstadoPagina.PartesUsadas) CargarListaPuntos("partes.mod");
    // A page's "transitos=" holds for that page; afterwards the menu shows the user's own period again.
    PeriodoTransitos = g.Transitos;
    DivisionesCirculo = g.Divisiones;
    OpcionesCarta = g.Opciones;
    PuntosNumerados = g.Numerados;
    ComposicionRueda = g.Composicion;
    PuntosDibujados = g.Dibujados;
    DominiosArmonicos = g.Dominios;
    PuntosReceptores = g.Receptores;
    PuntosEmisores = g.Emisores;
    ArmonicoActual = g.Armonico;
    Subarmonico = g.Subarmonico;
    EscalaOndas = g.EscalaOndas;
    EstadoPagina.Primaria = EstadoPagina.Equidomal = EstadoPagina.Profeccion = false;
    // PrimeraEdad still has its marker value unless an "edad=" order ran. With an age of 30 and
    // then "edad=40" and "edad=50", it holds 30 and both ages return to it.
    if (c.PrimeraEdad != EdadSinFijar) EdadDirecciones = c.EdadPagina = c.PrimeraEdad;
    AltaPrecision = g.AltaPrecision;
}

}  // namespace

// The comparison is exact, capitals included: "HyPrecc" is found and "hyprecc" is not.
bool EsPalabraClave(const std::string& palabra) {
    for (const char* p : PalabrasClave)
        if (palabra == p) return true;
    return false;
}

// Held inside the function so that the map exists as soon as someone registers a handler, even
// while other global objects are still being built. A handler for a word in AccionesPropias or
// ElementosEnCelda is not reached through EjecutarOrden, which looks in those two first.
std::map<std::string, TManejadorOrden>& ManejadoresOrden() {
    static std::map<std::string, TManejadorOrden> manejadores;
    return manejadores;
}

// Hooks may be empty; the code here tests a hook before calling it, and a new call has to do the
// same.
TGanchosPagina& GanchosPagina() {
    static TGanchosPagina ganchos;
    return ganchos;
}

void IrAlFinal() {
    TRegistroNatal* ultimo = UltimoRegistro();
    // True for an empty list and when the last record was already current, that is, when there is
    // nowhere to go. With an empty list RegistroActual is left alone.
    FinDeLista = ultimo == nullptr || ultimo == RegistroActual;
    if (ultimo) RegistroActual = ultimo;
}

// The order "lineas" turns InterruptorLineas on and Restaurar does not touch it. Code that calls
// EjecutarDiseno directly needs this pair around the call, as in DibujarPaginaActual, or the
// switch stays on for later pages.
void GuardarEstadoPagina() { LineasGuardadas() = InterruptorLineas; }

void RestaurarEstadoPagina() { InterruptorLineas = LineasGuardadas(); }

// The chart must be loaded before the cusp options are prepared on it. OpcionesCargadas is copied
// last, as the options this chart was made with; a record that cannot be read throws before that,
// so the copy still describes the previous calculation.
void CalcularCartaConOpciones(TCarta& carta, const TRegistroNatal& registro) {
    std::string error;
    if (!CargarCartaDeRegistro(registro, carta, &error))
        throw FichaIlegible("La ficha \"" + registro.Nombre + "\" no se puede calcular: " + error);
    PrepararOpcionesCuspide(EstadoPagina.Primaria, EstadoPagina.Equidomal, EstadoPagina.Profeccion, EdadDirecciones,
                            carta, OpcionesCarta);
    OpcionesCargadas = OpcionesCarta;
}

void EjecutarOrden(const std::string& orden, TContextoElemento& c) {
    if (orden.empty() || orden[0] == '\'') return;
    // The operator belongs to the word because the cut is made at "=": "edad+=5" gives "edad+", a
    // keyword of its own. An order without "=" is its own keyword.
    const std::string palabra = CortarTexto(orden.substr(0, orden.find('=')), 48);
    if (palabra.empty() || !EsPalabraClave(palabra)) return;
    if (DependeDeEdad(palabra)) PaginaUsaEdad = true;
    if (palabra == "ahora") EstadoPagina.AhoraUsado = true;
    const auto& propias = AccionesPropias();
    if (const auto it = propias.find(palabra); it != propias.end()) {
        it->second(orden, c);
        return;
    }
    const auto& celdas = ElementosEnCelda();
    if (const auto it = celdas.find(palabra); it != celdas.end()) {
        // These two draw their field 5 as a title over the cell; with no field 5 there is no title
        // (a placeholder letter would stand alone over the table).
        const bool conTitulo = palabra == "fardarias" || palabra == "doriforias";
        const std::string titulo = conTitulo ? ExtraerCampoComa(Valor(orden), "", 5) : std::string();
        // The order ends here even without an installed hook; a cell keyword does not fall through
        // to the handlers.
        if (GanchosPagina().DibujarElementoEnCelda) GanchosPagina().DibujarElementoEnCelda(orden, it->second, titulo, c);
        return;
    }
    const auto& manejadores = ManejadoresOrden();
    // A keyword with no handler, or with an empty one, does nothing and gives no message.
    if (const auto it = manejadores.find(palabra); it != manejadores.end() && it->second) it->second(orden, c);
}

void EjecutarOrdenConCartas(const std::string& orden, TContextoElemento& c) {
    const long long cancelaciones = CancelacionesPedidas();
    // A sheet the command asks and the user cancels draws nothing: the page
    // stops there and the page shown before comes back, as for a refused
    // page, without a message (the user asked for it). Whoever cleared the
    // flag before the page still reads it after.
    const bool hojaCanceladaAntes = HojaParametrosCancelada;
    HojaParametrosCancelada = false;
    struct TrasLaOrden {
        bool antes;
        // The destructor covers the ways out of the function below, including the early return for
        // an unreadable record and the path through the catch.
        ~TrasLaOrden() {
            if (HojaParametrosCancelada) {
                PaginaRechazada = true;
                EstadoPagina.Parar = true;
            }
            // A cancel from before this order was set aside at the start so it would not stop the
            // page; here it is joined again with the new value for the caller who reads the flag
            // later.
            HojaParametrosCancelada = HojaParametrosCancelada || antes;
        }
    } tras{hojaCanceladaAntes};
    try {
        // Looked up again for each order because an earlier one, such as "pizarra", may have
        // changed the parameters. EjecutarLineasDiseno lowers it after the last line.
        ModoFicticio = BuscarParametro("allfictitious");
        // Orders that change a record just mark the charts; the work is done here, before the next
        // order, whatever that is. An order can therefore rely on charts that match the records as
        // the previous order left them.
        if (EstadoPagina.CartasViejas) {
            try {
                for (int k = 0; k < 3; ++k) {
                    TRegistroNatal* r = RegistroDeCarta(k);
                    if (!r) continue;
                    if (c.Cartas[k]) CalcularCartaConOpciones(*c.Cartas[k], *r);
                    // The name is written after the calculation, so a record that cannot be read
                    // does not lend its name to a chart still holding another moment.
                    NombresCartas[k + 1] = CortarTexto(r->Nombre, 96);
                }
            } catch (const FichaIlegible& e) {
                // Nothing of the page is drawn from a chart that kept some other moment.
                Plataforma().Mensaje(e.what(), TipoMensaje::Error, mbOK);
                // Returning without lowering CartasViejas keeps the charts marked as stale, and
                // the order itself is not run.
                EstadoPagina.Parar = true;
                return;
            }
            EstadoPagina.CartasViejas = false;
        }
        EjecutarOrden(orden, c);
    } catch (const std::exception& e) {
        Avisar(orden, e, cancelaciones);
    }
}

void SustituirCamposPregunta(std::size_t indice, TContextoElemento& c) {
    // The answers are written into the design itself and not into a copy. When the same design is
    // drawn again the fields are gone, so the user is not asked a second time.
    std::vector<std::string>& diseno = *c.Diseno;
    if (indice >= diseno.size()) return;
    // The scan uses up a working copy of the line without its remark, so a field inside a remark
    // asks nothing.
    std::string copia = diseno[indice].substr(0, diseno[indice].find('\''));
    for (auto p = copia.find("$a"); p != std::string::npos; p = copia.find("$a")) {
        // The copy now starts with the field's letter, followed by the question up to the next
        // "$". In "nombre=$axName$" the letter is "x" and the question "Name"; if the answer is
        // "Ana" the line becomes "nombre=Ana".
        copia.erase(0, p + 2);
        const auto cierre = copia.find('$');
        // Without a closing "$", or with no letter before it, there is no complete field and the
        // line is left as it is.
        if (cierre == std::string::npos || cierre == 0) break;
        const char letra = copia[0];
        const std::string pregunta = copia.substr(1, cierre - 1);
        const std::string campo = "$a" + std::string(1, letra) + pregunta + "$";
        const std::string corto = "$" + std::string(1, letra) + "$";
        std::string respuesta;
        Plataforma().PedirTexto("Escriba el dato solicitado", CortarTexto(pregunta, 48), respuesta);
        respuesta = CortarTexto(respuesta, 48);
        // An answer holding the field's own reference would never end.
        if (respuesta.find(corto) != std::string::npos) break;
        // The whole design is gone through, so the short form works on other lines too: once "x"
        // is answered with "Ana", "texto=$x$" further down becomes "texto=Ana".
        for (std::string& linea : diseno) {
            linea = ReemplazarTexto(linea, campo, respuesta);
            std::string nueva;
            // The line is rebuilt from left to right instead of replaced repeatedly, so text that
            // came from the answer is not searched again in this pass.
            for (std::size_t i = 0; i < linea.size();) {
                if (linea.compare(i, corto.size(), corto) == 0) {
                    nueva += respuesta;
                    i += corto.size();
                } else {
                    nueva += linea[i++];
                }
            }
            linea = nueva;
        }
    }
}

void EjecutarLineasDiseno(TContextoElemento& c) {
    c.TicksInicio = Plataforma().Ticks();
    EstadoPagina.DesplazamientoCabecera = 0;
    // Forces the calculation before the first order, as the charts handed in may not hold the
    // current records yet.
    EstadoPagina.CartasViejas = true;
    EstadoPagina.Parar = false;
    // The size is read again on each round because the design is shared through the context and
    // may change while orders run.
    for (std::size_t i = 0; i < c.Diseno->size() && !EstadoPagina.Parar; ++i) {
        SustituirCamposPregunta(i, c);
        if (i >= c.Diseno->size()) break;
        // A copy, so an order that alters the design does not change the line being split. It is
        // cut after the answers are in place, which means a long answer counts towards the 255
        // characters.
        std::string linea = CortarTexto((*c.Diseno)[i], 255);
        // The remark goes before the line is split; otherwise a ";" inside it would start an
        // order.
        linea = linea.substr(0, linea.find('\''));
        // Runs the orders that end in ";" and leaves the rest for after the loop: "edad=30;
        // carta=1" runs "edad=30" here and "carta=1" below. A stopped page drops what remains of
        // the line.
        for (auto p = linea.find(';'); p != std::string::npos && !EstadoPagina.Parar; p = linea.find(';')) {
            EjecutarOrdenConCartas(Recortar(linea.substr(0, p)), c);
            linea.erase(0, p + 1);
        }
        if (EstadoPagina.Parar) break;
        linea = Recortar(linea);
        if (!linea.empty()) EjecutarOrdenConCartas(linea, c);
    }
    TDispositivo& d = *c.Dispositivo;
    if (GanchosPagina().MarcarTiempo)
        GanchosPagina().MarcarTiempo(16, 0, c.TicksInicio, 2 * d.Ancho / 5, d.MargenSuperior, d);
    ModoFicticio = false;
}

void EjecutarDiseno(TDispositivo& dispositivo, std::vector<std::string>& diseno, std::string& titulo,
                    std::size_t capacidad, const std::array<TCarta*, CartasPagina>& cartas) {
    TContextoElemento c;
    c.Dispositivo = &dispositivo;
    c.Cartas = cartas;
    c.Diseno = &diseno;
    c.Titulo = &titulo;
    c.CapacidadTitulo = capacidad;

    LeerTablaColoresArmonicos(ArchivoColoresArmonicos, TablaColoresArmonicos);
    if (dispositivo.Lienzo) {
        TFuente& f = dispositivo.Lienzo->Font;
        f.Negrita = f.Cursiva = f.Subrayado = false;
    }
    if (GanchosPagina().ReiniciarAjusta) GanchosPagina().ReiniciarAjusta();
    DeltaCache = 0.0;
    ReiniciarContadores();
    // Saved apart from the values Guardar takes, ahead of AplicarParametrosPagina. "tdrestore"
    // also reads it during the page.
    c.Guardado.Transitos = PeriodoTransitos;
    EstadoPagina = TEstadoPagina{};
    EscalaPagina = 1.0;
    PaginaUsaEdad = false;
    CargarFichaTrasPagina = false;
    RegistroMovido = false;
    SubarmonicoUsado = false;
    DisenoUsaSubarmonico = false;
    AplicarParametrosPagina();
    Guardar(c);
    // The size factors of "fontfact" last for the page, as the page-scoped
    // options do: a page that enlarges its letters must not enlarge those of
    // the pages drawn after it.
    const double factorGlifos = FactorGlifos, factorTexto = FactorTexto, factorSeries = FactorSeries;
    // Lowered before the design menu can open, because PedirDiseno raises it when the user picks a
    // design.
    CaptionsPendientes = false;
    EdadPorEfemerides = false;

    const long long cancelaciones = CancelacionesPedidas();
    // Errors of single orders are dealt with in EjecutarOrdenConCartas. What arrives here comes
    // from outside them, such as the design menu or the question fields, and is caught so that the
    // restoring steps below still run.
    try {
        if (diseno.empty()) PedirDiseno(c);
        EjecutarLineasDiseno(c);
    } catch (const std::exception& e) {
        Avisar("pagina", e, cancelaciones);
    }

    if (EdadPorEfemerides) CaptionsPendientes = true;
    // Before Restaurar, because the "R" may come from the page's own "enrueda" order and the
    // composition is about to be put back.
    if (ComposicionRueda.find('R') != std::string::npos) EscribirTitulo(c);
    Restaurar(c);
    if (!EstadoPagina.Conservar) {
        FactorGlifos = factorGlifos;
        FactorTexto = factorTexto;
        FactorSeries = factorSeries;
    }
    // The handler is called directly and before the device's resolutions go back, so it still
    // works with the page's scale.
    if (EdadPorEfemerides && EstadoPagina.AhoraUsado) {
        const auto& m = ManejadoresOrden();
        if (const auto it = m.find("laedad"); it != m.end() && it->second) it->second("laedad=8,120:1:0.75", c);
    }
    // The grid's scale shrank the device's resolutions for this page only.
    dispositivo.PuntosPulgadaX = c.Guardado.PuntosPulgadaX;
    dispositivo.PuntosPulgadaY = c.Guardado.PuntosPulgadaY;
    dispositivo.ReferenciaX = c.Guardado.ReferenciaX;
    dispositivo.ReferenciaY = c.Guardado.ReferenciaY;
    EscalaPagina = 1.0;
    // Takes back what "edad+" and "edad-" did, since they change EdadDirecciones and leave the
    // base: 30 raised to 35 returns to 30. An age obtained from the ephemeris is kept.
    if (!EdadPorEfemerides) EdadDirecciones = c.EdadPagina;
    if (c.Movimiento != 0 || EstadoPagina.MovidoEnPagina) RegistroMovido = true;
    // One more than the net movement, in either direction: two "avanzar" or two "retroceder" give
    // 3, and no movement gives 1. A stopped page leaves the step of the page before.
    if (!EstadoPagina.Parar) PasoDePagina = std::abs(c.Movimiento) + 1;
    // Comes last because it empties the caller's design and title and overrides the pending
    // captions set above. With the design empty, the next run asks the user for one unless it has
    // been filled meanwhile.
    if (EstadoPagina.Revertir) {
        diseno.clear();
        titulo.clear();
        CaptionsPendientes = false;
        ClaveDiseno = CortarTexto(EstadoPagina.TextoRevertir, 48);
    }
}

void DibujarPaginaActual() {
    // The charts live as long as this call; the context gets plain pointers to them, which must
    // not be kept after the page is drawn.
    std::array<std::unique_ptr<TCarta>, CartasPagina> propias;
    std::array<TCarta*, CartasPagina> cartas{};
    for (int k = 0; k < CartasPagina; ++k) {
        propias[k] = std::make_unique<TCarta>();
        cartas[k] = propias[k].get();
    }
    // A chart without a record does not write its name, so a name from the previous page would
    // otherwise remain.
    for (std::string& n : NombresCartas) n.clear();
    GuardarEstadoPagina();
    // The destructor puts the line switch back even if the drawing throws.
    struct Restaurador {
        ~Restaurador() { RestaurarEstadoPagina(); }
    } restaurador;
    EjecutarDiseno(DispositivoActual, DisenoActual, TituloDisenoActual, 255, cartas);
}
