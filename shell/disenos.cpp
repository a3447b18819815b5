#include "shell/disenos.h"

#include <algorithm>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

ModoSelector ModoLista = ModoSelector::Uno;
bool ElementoPulsado = false;
std::string NotaSelector;
TVistaSelector* VistaSelector = nullptr;

namespace {

bool EsLineaTitulo(const std::string& linea) { return linea.rfind("==", 0) == 0; }

// Folder (with its closing "/") and file name of a script path.
void PartirRuta(const std::string& ruta, std::string& carpeta, std::string& archivo) {
    const auto barra = ruta.find_last_of("/\\");
    carpeta = barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
    archivo = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

// In single choice the first line is current when the selector opens, so
// that OK on the highlighted line takes it.
bool MostrarSelector(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) {
    seleccion = ModoLista == ModoSelector::Uno && !lineas.empty() ? 0 : -1;
    return VistaSelector && VistaSelector->Mostrar(titulo, lineas, seleccion);
}

// The notice in place of the list. When the file holds designs that the key
// hides, it says how many and how to see them all.
std::vector<std::string> AvisoSinDisenos(const std::string& clave, const std::string& archivo, std::size_t ocultos) {
    const std::string rayas = " --------------------------------------------------------------";
    const std::string cabecera = " -           NO HAY DISEÑOS QUE INCLUYAN LAS CLAVES:"_cp;
    std::vector<std::string> aviso = {" ", rayas, " -", " -", cabecera, " -", " -               " + clave + "      ",
                                      " -", " -"};
    if (ocultos > 0) {
        std::string oculta = " diseños; la clave los oculta."_cp;
        if (ocultos == 1) oculta = " diseño; la clave lo oculta."_cp;
        aviso.push_back(" -   \"" + archivo + "\" tiene " + std::to_string(ocultos) + oculta);
        aviso.push_back(" -   Para verlos todos escriba \"=\" (o nada) en"_cp);
        aviso.push_back(" -   \"Diseños que incluyan en el título\"."_cp);
        aviso.push_back(" -");
    }
    aviso.push_back(rayas);
    return aviso;
}

// The note under a list that the key cut short: a user who sees 2 of 4
// designs is told that the other 2 are there, and how to see them. In the
// students' and the fixed research mode the key is not the user's: no note.
std::string NotaOcultos(const std::string& clave, const std::string& archivo, std::size_t vistos,
                        std::size_t todos) {
    if (vistos >= todos || ModoAlumnos || ModoBarkin) return {};
    const std::size_t ocultos = todos - vistos;
    const std::string cuantos = ocultos == 1 ? std::string(" oculta 1 de los ") : " oculta " + std::to_string(ocultos) + " de los ";
    return "La clave \"" + Recortar(clave) + "\"" + cuantos + std::to_string(todos) +
           std::string(" diseños de \""_cp) + archivo +
           std::string("\": para verlos todos escriba \"=\" (o nada) en \"Diseños que incluyan en el título\"."_cp);
}

// The initial key offers the designs marked with a "*" before the title. A
// file with no marked design (a file of one's own) is offered whole.
bool EsClaveDeMarcados(const std::string& clave) { return Recortar(clave) == ClaveMarcados; }

// Common part of the two marking commands: the lines as the selector left
// them, or nothing when it was cancelled.
std::vector<std::string> MarcarDisenos(const std::string& ruta, std::string& archivo) {
    PartirRuta(ruta, CarpetaScript, ArchivoScript);
    ModoLista = ModoSelector::Conjunto;
    ElementoPulsado = false;
    NotaSelector.clear();
    std::vector<std::string> lineas = ListarDisenosScript(ruta, "=");
    int seleccion = -1;
    const bool ok = MostrarSelector("Marque los dibujos a realizar", lineas, seleccion);
    archivo = ArchivoScript;
    if (!ok) return {};
    return lineas;
}

}  // namespace

std::vector<std::string> LeerLineasScript(const std::string& ruta) {
    std::string contenido;
    std::vector<std::string> lineas;
    if (!LeerArchivo(RutaDe1252(ruta), contenido)) return lineas;
    for (const std::string& l : DividirLineas(contenido)) lineas.push_back(Recortar(CortarTexto(l, 255)));
    return lineas;
}

bool CoincideClaveDiseno(const std::string& clave, const std::string& lineaTitulo) {
    std::string patron = clave;
    std::replace(patron.begin(), patron.end(), ' ', '^');
    return CoincidePatron(MayusculasSinAcentos(lineaTitulo), MayusculasSinAcentos(patron));
}

std::vector<std::string> ListarDisenosScript(const std::string& ruta, const std::string& clave) {
    std::vector<std::string> titulos;
    for (const std::string& linea : LeerLineasScript(ruta)) {
        if (!EsLineaTitulo(linea) || !CoincideClaveDiseno(clave, linea)) continue;
        const std::string titulo = linea.substr(2);
        if (titulo.rfind("zzz", 0) == 0) continue;
        titulos.push_back(" " + titulo);
    }
    return titulos;
}

bool CargarDisenoScript(int n, const std::string& titulo, const std::string& ruta, std::size_t largo,
                        std::string& tituloDiseno, std::vector<std::string>& lineas) {
    tituloDiseno = TituloNoEncontrado;
    lineas.clear();
    const std::string buscado = Recortar(titulo);
    // An untitled design, listed as a blank item, is found by its empty title.
    const bool sinTitulo = buscado.empty() && n == 0;
    bool tomado = false;
    for (const std::string& linea : LeerLineasScript(ruta)) {
        if (EsLineaTitulo(linea)) {
            if (tomado) break;
            // The whole title must match: a title that only holds the one
            // searched for is another design.
            const bool porTitulo = (!buscado.empty() || sinTitulo) && Recortar(linea.substr(2)) == buscado;
            if (porTitulo || n == 1) {
                tomado = true;
                tituloDiseno = CortarTexto(linea.substr(2), largo);
            } else {
                --n;
            }
        } else if (tomado) {
            lineas.push_back(linea);
        }
    }
    return tomado;
}

std::string PedirClaveDiseno(const std::string& clave) {
    std::string resultado;
    PedirClaveDiseno(clave, resultado);
    return resultado;
}

bool PedirClaveDiseno(const std::string& clave, std::string& resultado) {
    if (ModoBarkin) {
        resultado = ClaveBarkin;
        return true;
    }
    if (ModoAlumnos) {
        resultado = ClaveAlumnos;
        return true;
    }
    std::string valor = clave;
    const auto p = valor.find(" !\\");
    if (p != std::string::npos) valor.erase(p, 3);
    const bool respondida = Plataforma().PedirTexto("Diseños que incluyan en el título"_cp, "el texto", valor);
    if (respondida) ClaveDiseno = CortarTexto(valor, 48);
    resultado = ClaveDiseno;
    return respondida;
}

bool ElegirDisenoScript(char modo, const std::string& ruta, const std::string& clave, std::size_t largo,
                        std::string& titulo, std::vector<std::string>& lineas) {
    const std::string llave = ModoAlumnos ? std::string(ClaveAlumnos) : clave;
    PartirRuta(ruta, CarpetaScript, ArchivoScript);
    ModoLista = ModoSelector::Uno;
    ElementoPulsado = false;
    NotaSelector.clear();
    std::vector<std::string> lista = ListarDisenosScript(ruta, llave);
    std::vector<std::string> todos = ListarDisenosScript(ruta, "");
    if (lista.empty()) {
        if (!todos.empty() && EsClaveDeMarcados(llave))
            lista = std::move(todos);
        else
            lista = AvisoSinDisenos(llave, ArchivoScript, todos.size());
    } else {
        NotaSelector = NotaOcultos(llave, ArchivoScript, lista.size(), todos.size());
    }
    if (modo == 'q' && lista.size() == 1) {
        CargarDisenoScript(999999, lista.front(), ruta, largo, titulo, lineas);
        return true;
    }
    int seleccion = -1;
    const bool ok = MostrarSelector("Elija el modelo de Dibujo", lista, seleccion);
    // The current line is the choice, clicked or not.
    if (!ok || seleccion < 0 || seleccion >= int(lista.size())) return false;
    CargarDisenoScript(999999, lista[seleccion], CarpetaScript + ArchivoScript, largo, titulo, lineas);
    return true;
}

std::string RutaScriptDeMenu(const std::string& archivo) {
    const std::string nombre = NombreSeguro(archivo);
    const fs::path trabajo = CarpetaTrabajo();
    for (const fs::path& carpeta : {RutaDe1252(CarpetaScript), trabajo, RutaDe1252(CarpetaDatos)}) {
        if (carpeta.empty() || !ExisteArchivo(carpeta, nombre)) continue;
        std::string ruta = RutaA1252(BuscarArchivo(carpeta, nombre));
        return ruta;
    }
    return CarpetaScript + nombre;
}

std::vector<int> MarcarDisenosRestringir(const std::string& ruta, std::string& archivo) {
    std::vector<int> posiciones;
    const std::vector<std::string> lineas = MarcarDisenos(ruta, archivo);
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (!lineas[i].empty() && lineas[i][0] == MarcaSelector) posiciones.push_back(int(i) + 1);
    return posiciones;
}

std::vector<std::string> MarcarDisenosImprimir(const std::string& ruta, std::string& archivo) {
    std::vector<std::string> titulos;
    for (std::string linea : MarcarDisenos(ruta, archivo))
        if (!linea.empty() && linea[0] == MarcaSelector) {
            linea[0] = ' ';
            titulos.push_back(Recortar(linea));
        }
    return titulos;
}

void PulsarElementoSelector(std::vector<std::string>& lineas, int i) {
    ElementoPulsado = true;
    if (ModoLista != ModoSelector::Conjunto || i < 0 || i >= int(lineas.size()) || lineas[i].empty()) return;
    lineas[i][0] = lineas[i][0] == MarcaSelector ? ' ' : MarcaSelector;
}

bool CambiarArchivoSelector(std::vector<std::string>& lineas) {
    std::string nombre = CarpetaScript + ArchivoScript;
    if (!Plataforma().DialogoAbrir("Archivo", "Archivos de Script (*.SCR)|*.SCR", nombre)) return false;
    // A script that is not there changes nothing.
    if (!fs::is_regular_file(RutaDe1252(nombre))) return false;
    PartirRuta(nombre, CarpetaScript, ArchivoScript);
    lineas = ListarDisenosScript(nombre, "");
    NotaSelector.clear();
    return true;
}

void DiseodePgina1Click() {
    std::string clave;
    // A cancel leaves the page as it is: nothing is computed again.
    if (!PedirClaveDiseno(ClaveDiseno, clave)) return;
    if (!ElegirDisenoScript('s', CarpetaScript + ArchivoScript, clave, 255, TituloDisenoActual, DisenoActual))
        return;
    ActualizarTitulosMenu();
    Recalcular();
}

void MenuRapidoClick() {
    // The quick menu is a side way to a design: the script file the user
    // works with stays the current one, folder and name.
    const std::string carpeta = CarpetaScript;
    const std::string guardado = ArchivoScript;
    std::string archivo = ArchivoScript;
    std::string clave;
    bool cancelado = true;
    MenuRapido(archivo, 48, true, clave, cancelado);
    bool elegido = false;
    if (!cancelado)
        elegido = ElegirDisenoScript('q', RutaScriptDeMenu(archivo), clave, 255, TituloDisenoActual, DisenoActual);
    CarpetaScript = carpeta;
    ArchivoScript = guardado;
    if (!elegido) return;
    ActualizarTitulosMenu();
    Recalcular();
}
