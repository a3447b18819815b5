// The program's desktop services with the lettered choice shown in the
// shared choice window (TAuxMenu) once it exists: every other service is
// handed to the services it wraps (the platform's Qt ones in the program).
// The program installs it at start:
//     static ServiciosQt qt;
//     static TServiciosVentanas servicios(qt);
//     InstalarServicios(&servicios);
#pragma once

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
    bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) override {
        return base_.DialogoAbrir(titulo, filtro, nombre);
    }
    bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) override {
        return base_.DialogoGuardar(titulo, filtro, nombre);
    }
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override {
        return base_.DialogoImprimir(inicial);
    }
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
    Servicios& base_;
};
