// What the program asks of the desktop besides drawing: message and input boxes,
// the lettered choice window, file and printer dialogs, beep, busy cursor, the
// millisecond tick counter and the clock. One interface, installed at start:
// the Qt implementation in the program, a scripted one in tests.
// All texts are Windows-1252.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

enum class TipoMensaje { Informacion, Aviso, Error, Confirmacion };

// Buttons a message dialog offers; the chosen one is returned with the same value.
enum BotonMensaje : int {
    mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64
};
enum ResultadoModal : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7
};

struct OpcionesImpresion {
    bool Aceptado = false;
    bool AArchivoPDF = true;      // no printer chosen: print to a PDF file
    std::string ArchivoPDF;       // where the PDF goes when AArchivoPDF
    std::string Impresora;        // printer name when not a PDF
    int Copias = 1;
    bool Paisaje = false;
};

class Servicios {
public:
    virtual ~Servicios() = default;

    // Message box; `botones` is an OR of BotonMensaje. Returns a ResultadoModal.
    virtual int Mensaje(const std::string& texto, TipoMensaje tipo = TipoMensaje::Informacion,
                        int botones = mbOK) = 0;
    // Input query: returns false when cancelled; `valor` holds the default on entry.
    virtual bool PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) = 0;
    // Lettered choice from items "z:Cancelar;t:Serie Temporal;" under the caption
    // "Seleccione " + subject. Returns the chosen letter, or 0 when cancelled.
    virtual char Elegir(const std::string& asunto, const std::string& items) = 0;
    // File dialogs. `filtro` is "Descripción|*.ext|...", pairs of caption and patterns.
    // `nombre` holds the proposed name on entry and the chosen path on return.
    virtual bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) = 0;
    virtual bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) = 0;
    virtual OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) = 0;
    virtual bool DialogoConfigurarImpresora(OpcionesImpresion& opciones) = 0;

    virtual void Pitido() = 0;
    virtual void CursorOcupado(bool ocupado) = 0;
    // Repaint what is waiting (long computations run on the GUI thread).
    virtual void ProcesarEventos() = 0;

    virtual std::uint32_t Ticks() = 0;  // milliseconds, monotonic
    virtual std::time_t AhoraUTC() = 0; // seconds since 1970 UTC
    // Offset of local time from UTC in hours (east positive) at the given instant.
    virtual double DiferenciaHorariaLocal(std::time_t instante) = 0;
};

// While one is alive, the file dialogs do not list the files of these names
// (bare names, letter case aside, Windows-1252), whatever their filter: a
// dialog for the user's own files leaves out the program's working files
// that share their extension. A name typed in the dialog is still taken.
class SinListarArchivos {
public:
    explicit SinListarArchivos(std::vector<std::string> nombres);
    ~SinListarArchivos();
    SinListarArchivos(const SinListarArchivos&) = delete;
    SinListarArchivos& operator=(const SinListarArchivos&) = delete;
    // The names the dialogs leave out now; empty when none.
    static const std::vector<std::string>& Nombres();

private:
    std::vector<std::string> antes_;
};

Servicios& Plataforma();
// Installs the services; the previous ones are returned (tests restore them).
Servicios* InstalarServicios(Servicios* s);

// A scripted implementation for tests: answers come from queues filled by the
// test; every question asked is logged. An empty queue answers "cancel".
class ServiciosGuionados : public Servicios {
public:
    std::deque<int> RespuestasMensaje;
    std::deque<std::string> RespuestasTexto;      // "\x1b" = cancel
    std::deque<char> RespuestasEleccion;
    std::deque<std::string> RespuestasArchivo;    // "" = cancel
    std::deque<OpcionesImpresion> RespuestasImpresion;
    std::vector<std::string> Registro;            // "mensaje: ...", "texto: ...", ...

    std::uint32_t TicksFijos = 0;
    std::time_t AhoraFijo = 0;
    double ZonaFija = 0.0;
    int Pitidos = 0;

    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override;
    bool PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) override;
    char Elegir(const std::string& asunto, const std::string& items) override;
    bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override;
    bool DialogoConfigurarImpresora(OpcionesImpresion& opciones) override;
    void Pitido() override { ++Pitidos; }
    void CursorOcupado(bool) override {}
    void ProcesarEventos() override {}
    std::uint32_t Ticks() override { return TicksFijos; }
    std::time_t AhoraUTC() override { return AhoraFijo; }
    double DiferenciaHorariaLocal(std::time_t) override { return ZonaFija; }
};
