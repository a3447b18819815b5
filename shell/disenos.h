// Design-script files and the choice of a design. A script holds many
// designs: a line beginning "==" opens one (the rest is its title), the lines
// after it up to the next "==" line are its commands. Designs are listed by a
// key matched against their title lines, chosen in the selector window, or
// marked there for batch runs; a chosen design is loaded by its title.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Marked items of the selector begin with this character instead of a blank;
// the window shows it as a check mark (MarcaVisible, UTF-8).
inline constexpr char MarcaSelector = '\xFB';
inline constexpr const char* MarcaVisible = "\u2713";
// Key of the students mode: two backslashes.
inline constexpr const char* ClaveAlumnos = "\\\\";
inline constexpr const char* ClaveBarkin = "barkin";
// The initial key: the designs whose title begins with "*".
inline constexpr const char* ClaveMarcados = "=*";
inline constexpr const char* TituloNoEncontrado = "NO ENCONTRADO";

// The lines of a script file, each trimmed and cut to 255 characters; empty
// when the file cannot be read. The path is Windows-1252 text.
std::vector<std::string> LeerLineasScript(const std::string& ruta);
// Whether a title line holds the key: blanks of the key become "^", both are
// upper-cased with accents folded, then each "^" part must occur ("!" parts
// must not; empty parts hold).
bool CoincideClaveDiseno(const std::string& clave, const std::string& lineaTitulo);
// " " + title of every design whose title line holds the key, in file order;
// titles beginning "zzz" are never listed.
std::vector<std::string> ListarDisenosScript(const std::string& ruta, const std::string& clave);
// Loads the design whose whole title equals `titulo` (both trimmed), or the
// n-th design of the file (n counts designs from 1, hidden ones included).
// Without one the title is "NO ENCONTRADO" and the lines are empty.
bool CargarDisenoScript(int n, const std::string& titulo, const std::string& ruta, std::size_t largo,
                        std::string& tituloDiseno, std::vector<std::string>& lineas);
// The key for the next choice: "barkin" in the fixed research mode, the
// students' key in the students mode, otherwise asked (the old key when cancelled).
std::string PedirClaveDiseno(const std::string& clave);
// The same, telling whether the user answered: false when the question was
// cancelled (`resultado` is then the old key).
bool PedirClaveDiseno(const std::string& clave, std::string& resultado);
// Lets the user choose a design of the script; mode 'q' takes a single match
// at once. A cancelled choice keeps the title and lines. True when a design
// was taken (the selector was not cancelled). The key "=*" on a file where
// no title begins with "*" offers every design; a key that hides every
// design gives a notice that says how many there are and how to see them,
// and one that hides only some leaves that count in NotaSelector.
bool ElegirDisenoScript(char modo, const std::string& ruta, const std::string& clave, std::size_t largo,
                        std::string& titulo, std::vector<std::string>& lineas);
// The script file a quick-menu entry names (a bare name, "dibujos.scr" for
// the shipped designs): beside the current script (CarpetaScript) when it is
// there, else in the working folder, else in the data folder. So the menu
// finds the shipped designs whatever script file the user opened. The folder
// of the current script when none of them has it.
std::string RutaScriptDeMenu(const std::string& archivo);
// Lets the user mark designs of the script: their positions in the list
// (every marked one), or their titles. `archivo` receives the script's file name.
std::vector<int> MarcarDisenosRestringir(const std::string& ruta, std::string& archivo);
std::vector<std::string> MarcarDisenosImprimir(const std::string& ruta, std::string& archivo);

// ---- The selector -------------------------------------------------------------------

enum class ModoSelector { Uno, Conjunto };
extern ModoSelector ModoLista;
extern bool ElementoPulsado;  // an item was clicked since the selector was filled
// A line the selector shows under its list: how many designs of the file
// the key hides when it hides some but not all (empty otherwise, and after
// "Archivo", which lists the new file whole).
extern std::string NotaSelector;

// The selector window: shows the lines under the caption, modally; true
// after OK. `seleccion` comes in as the line to make current on opening (-1
// for none). The lines come back as the window left them (marks toggled, or
// a new file's titles) with the index of the current line (-1 for none).
class TVistaSelector {
public:
    virtual ~TVistaSelector() = default;
    virtual bool Mostrar(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) = 0;
};
extern TVistaSelector* VistaSelector;

// A click on item i of the lines: marks toggle in the marking mode.
void PulsarElementoSelector(std::vector<std::string>& lineas, int i);
// "Archivo": another script file. When it exists it becomes the script in
// use and the lines are every design of it that is not hidden; true then.
bool CambiarArchivoSelector(std::vector<std::string>& lineas);

// The main window's design commands: "Di&seño de Página" and "&M". A
// cancel anywhere in them (key, menu, selector) ends the command: the page
// is not drawn again.
void DiseodePgina1Click();
void MenuRapidoClick();
