// Batch runs: every chosen record of a natal-data file against every marked
// design of a design script, each page printed as its own document or
// archived as a BMP file; and the restricted script "zil.scr" that keeps
// only the marked designs of a script.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Record numbers of a batch run, from the answer "desde-hasta (0 todos)":
// comma-separated numbers and ranges "a-b"; a number or range that takes in
// 0 means every record of the file. No upper limit.
struct TConjuntoRegistros {
    bool Todos = false;
    std::vector<std::pair<int, int>> Tramos;  // ascending, disjoint, from 1 on
    bool Contiene(int registro) const;
};
// Items as the shared range reader takes them: blanks ignored, an
// unreadable bound counts as 1, "a-b" with b below a adds nothing, empty items are skipped.
TConjuntoRegistros LeerRangosRegistros(const std::string& texto);

// "a" + (record + 100) + (design + 100) + ".BMP": record 1, design 1 gives "a101101.BMP".
std::string NombreArchivoLote(int registro, int diseno);

// The output file and size a design asks for with "archivo=name, size": the
// last line holding "archivo" (before any "'") wins; its text after the "="
// and before any ";", blanks removed, gives the name before the first ","
// (".BMP" added when it has no ".") and, when LeerResolucion accepts the
// rest, the size. Only the bare name is kept (no folder, drive or ".."); a
// line whose name is empty leaves the name as it was.
void LeerNombreArchivoDiseno(const std::vector<std::string>& diseno, std::string& archivo, int& ancho, int& alto,
                             int& resolucion);
// The path of an archived page: the bare name inside the bitmap folder
// (the working folder when there is none), matched regardless of letter case.
std::string RutaArchivoPagina(const std::string& nombre);

// Archives one batch page: the design becomes DisenoActual (its title
// TituloDisenoActual), the file NombreArchivoLote(registro, diseno) at
// 1000 x 1000 and 150 pixels per inch unless the design names another, in
// the bitmap folder. Throws ErrorSalida when the file cannot be written.
void ArchivarPaginaLote(int registro, int diseno, const std::string& titulo, const std::vector<std::string>& lineas);

// The batch run. `modo` "FLE" archives, anything else prints (each page its
// own document, with OpcionesImpresora). Records are taken in increasing
// order until the file has no more; for each, the titles in order (a title
// the script lacks is skipped). The natal list, RegistroActual and the two
// remembered records are put back as they were, also when a page fails (the
// failure is then thrown on). Answers the number of pages made.
int ProcesarAutomatico(const std::string& modo, const std::string& archivoNatal, const std::string& rutaScript,
                       const std::vector<std::string>& titulos, const TConjuntoRegistros& registros);

// "Imprimir/Archivar Au&tomático": natal file, record range, script, marked
// designs, colour, archive or print; then ProcesarAutomatico.
void ImprimirAutomtico1Click();

// Writes "zil.scr" in the working folder anew with the designs of the script
// whose positions are listed (positions count the designs the marking list
// shows, from 1; hidden designs are neither counted nor written), in file
// order: "==" + title, then the design's lines. False when it cannot be written.
bool EscribirScriptRestringido(const std::string& script, const std::vector<int>& posiciones);

// "&Restringir": script, marking, then EscribirScriptRestringido.
void Restringir1Click();
