// The program's desktop services with the lettered choice shown in the
// shared choice window (TAuxMenu) once it exists, and file dialogs that open
// where the user keeps that kind of file: every other service is handed to
// the services it wraps (the platform's Qt ones in the program).
// The program installs it at start:
//     static ServiciosQt qt;
//     static TServiciosVentanas servicios(qt);
//     InstalarServicios(&servicios);
#pragma once

#include <map>
#include <string>

#include "platform/servicios.h"

class TServiciosVentanas : public Servicios {
public:
    explicit TServiciosVentanas(Servicios& base) : base_(base) {}

    // Items "z:Cancelar;t:Serie Temporal;" in the choice window under
    // "Seleccione " + subject; 0 when nothing was chosen.
    char Elegir(const std::string& asunto, const std::string& items) override;

    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
        return base_.Mensaje(texto, tipo, botones);
    }
    bool PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) override {
        return base_.PedirTexto(titulo, pregunta, valor);
    }
    // The wrapped dialogs, opened in CarpetaPropuesta with the proposed file's
    // bare name; the folder chosen is remembered for that kind of file. An
    // open dialog proposes only a file that is in that folder: the name asked
    // for, else the first file there of the filter's kind, else none.
    bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    // A PDF asked by the print dialog is proposed as any saved file is.
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override;

    // Where a file dialog for `filtro` ("Descripción|*.dat|...": the kind of
    // file is its first pattern) opens, proposing `nombre`: the folder the
    // user last chose for that kind; else the folder of `nombre` when it holds
    // that file (to open) or exists (to save), unless it is the program's own
    // folder, where the shipped data live; else the working folder. A dialog
    // that saves never opens in the program's own folder. Windows-1252 text.
    std::string CarpetaPropuesta(const std::string& filtro, const std::string& nombre, bool guardar) const;
    bool DialogoConfigurarImpresora(OpcionesImpresion& opciones) override {
        return base_.DialogoConfigurarImpresora(opciones);
    }
    void Pitido() override { base_.Pitido(); }
    void CursorOcupado(bool ocupado) override { base_.CursorOcupado(ocupado); }
    void ProcesarEventos() override { base_.ProcesarEventos(); }
    std::uint32_t Ticks() override { return base_.Ticks(); }
    std::time_t AhoraUTC() override { return base_.AhoraUTC(); }
    double DiferenciaHorariaLocal(std::time_t instante) override { return base_.DiferenciaHorariaLocal(instante); }

private:
    bool DialogoArchivo(bool guardar, const std::string& titulo, const std::string& filtro, std::string& nombre);
    // Tells the wrapped services where their next file dialog opens.
    void AbrirDialogosEn(const std::string& carpeta);
    void Recordar(const std::string& filtro, const std::string& ruta);

    Servicios& base_;
    std::map<std::string, std::string> carpetas_;  // last folder chosen, by kind of file
};
