// The desktop services of the running program, on Qt widgets.
#pragma once

#include "platform/servicios.h"

#include <QElapsedTimer>
#include <QString>
#include <string>

class ServiciosQt : public Servicios {
public:
    ServiciosQt();

    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override;
    bool PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) override;
    char Elegir(const std::string& asunto, const std::string& items) override;
    bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override;
    bool DialogoConfigurarImpresora(OpcionesImpresion& opciones) override;
    void Pitido() override;
    void CursorOcupado(bool ocupado) override;
    void ProcesarEventos() override;
    std::uint32_t Ticks() override;
    std::time_t AhoraUTC() override;
    double DiferenciaHorariaLocal(std::time_t instante) override;

    // "Descripción|*.dat;*.txt|Todos|*.*" as a Qt name filter
    // "Descripción (*.dat *.DAT *.txt *.TXT);;Todos (*)". Each pattern is also
    // offered in upper and lower case, since the original's names were of any case.
    static QString FiltroQt(const std::string& filtro1252);

private:
    QElapsedTimer reloj_;
    int cursoresOcupados_ = 0;
};
