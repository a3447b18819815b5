// Upper limits of the values a page or a window can type into a long
// computation. A run past its limit is refused before it starts, with a
// message that names the option, the value asked for and the maximum, so a
// typing slip cannot freeze the program or fill the disk.
#pragma once

#include <string>

// "<elemento>: "<opción>" vale <valor>; el máximo es <máximo>."
std::string MensajeLimite(const std::string& elemento, const std::string& opcion, double valor, double maximo);

// The same text for a value below its minimum.
std::string MensajeMinimo(const std::string& elemento, const std::string& opcion, double valor, double minimo);

// The notice of a run that the progress window's "Cancelar" stopped.
std::string MensajeCancelado(const std::string& elemento);
