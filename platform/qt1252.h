// Text crosses into Qt here: the program's Windows-1252 strings become
// QStrings and back (characters outside Windows-1252 become '?').
#pragma once

#include <QString>
#include <string>

QString AQString(const std::string& texto1252);
std::string DeQString(const QString& texto);
