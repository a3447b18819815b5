#include "foundations/ventanas/TServiciosVentanas.h"

#include "foundations/vistas.h"

char TServiciosVentanas::Elegir(const std::string& asunto, const std::string& items) {
    if (!GanchoMostrarMenu) return base_.Elegir(asunto, items);
    char letra = 0;
    ElegirOpcion(';', asunto, items, letra);
    return OpcionCancelada ? 0 : letra;
}
