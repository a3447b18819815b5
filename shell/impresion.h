// Printing the page the screen shows, the printer set-up, and the twelve
// sheets of the star map. Every output fills DispositivoActual for its
// target and draws through the same routines as the screen; when it is done
// the device record the screen had is put back, so nothing is left pointing
// at a document that no longer exists.
//
// A print run may hold several documents (one per sheet or page). When the
// print dialog chose a PDF file instead of a printer, each document of such a
// run goes to its own numbered file ("pagina-1.pdf", "pagina-2.pdf", ...),
// so no page overwrites the one before.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundations/dispositivo.h"
#include "platform/servicios.h"

class LienzoDocumento;

// A print document, a bitmap or an output file that could not be made or
// written; the command that started the output tells the user.
class ErrorSalida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Services of other subsystems that the outputs call; each does nothing
// until it is installed.
struct TGanchosSalida {
    // Draws the page of the current display mode on DispositivoActual
    // (DibujarPaginaDeModo unless replaced).
    std::function<void()> DibujarPagina;
    // The sky chart's shared field size (the twelve sheets set 40).
    std::function<void(double)> FijarCampoCartaCielo;
    // Shows or hides the progress read-out of the harmogram (off during batch runs).
    std::function<void(bool)> MostrarProgresoArmonograma;
    // The harmogram model's comment, taken from the panel before printing or
    // archiving in display mode 2.
    std::function<void(const std::string&)> FijarComentarioModelo;
};
TGanchosSalida& GanchosSalida();
// Puts the defaults back (tests).
void RestablecerGanchosSalida();

// The printer and options the print dialog and the printer set-up chose last.
extern OpcionesImpresion OpcionesImpresora;

// The random generator's state the screen page was last drawn from
// (Recalcular takes the generator's state of the moment, so every new draw
// casts a new sample). The archive and the printer draw the page again from
// it: a page of random data (the density of random charts, the fern) leaves
// the program with the sample the user looked at, not a new one.
extern std::uint32_t SemillaPagina;
// Which random sample an output draws the page with: the screen's (the
// commands "Archivar Dibujo" and "Imprimir"), or a new one, as a page of a
// batch run that never was on the screen.
enum class TMuestraPagina { LaDeLaPantalla, Nueva };
// Draws the page through GanchosSalida().DibujarPagina. With the screen's
// sample the generator is set to SemillaPagina and put back afterwards (also
// when the drawing throws), so the output changes nothing of the next draw;
// a new sample is taken from the generator as it stands, as a draw does.
void DibujarPaginaConMuestra(TMuestraPagina muestra = TMuestraPagina::LaDeLaPantalla);

// The page of the current display mode: in mode 2 the harmogram of the
// panel (with the panel's model comment), otherwise the main window's
// drawing for the mode.
void DibujarPaginaDeModo();

// A Yes/No/Cancel question about colour: Yes sets `modo` to 2, No to 1;
// false when cancelled (`modo` untouched).
bool PreguntarColor(const std::string& pregunta, std::int32_t& modo);

// The PDF file of document `numero` of a run: "dir/pagina.pdf" gives
// "dir/pagina-3.pdf" for 3; the name itself for 0.
std::string ArchivoPDFNumerado(const std::string& ruta, int numero);
// Begins a print document for the options (document `numero` of a run, 0
// for a single one). Throws ErrorSalida when it cannot be begun.
std::unique_ptr<LienzoDocumento> AbrirDocumentoImpresion(const OpcionesImpresion& opciones, int numero = 0);
// Ends the document; throws ErrorSalida when it could not be finished.
void TerminarDocumento(LienzoDocumento& documento);

// ---- Commands -----------------------------------------------------------------------------

// "Im&primir": colour question, print dialog, then ImprimirPagina.
void Imprimir1Click();
// The current page on the chosen printer (or PDF file), as one document.
// Throws ErrorSalida when the document cannot be made.
void ImprimirPagina();
// "&Impresora": the printer set-up dialog.
void Impresora1Click();
// "S&uite Bergamasque": colour question, print dialog, then ImprimirSerieEstelar.
void SuiteBergamasque1Click();
// The twelve sheets of the star map, each its own document. A sheet that
// fails is aborted, a beep sounds and the series stops; a sheet whose
// settings are cancelled is dropped and the series stops there. Answers the
// number of sheets printed.
int ImprimirSerieEstelar();
