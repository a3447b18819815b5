// Reader of the free-format text files of the three-dimensional tools: numbers
// separated by blanks, tabs and line ends (a line short of numbers takes the
// rest from the next line), fixed-width text taken from the current line, and
// the rest of a line skipped on request. It works on bytes in memory, so every
// reader can be called on a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class LectorTextoEscena {
public:
    // `nombre` names the text in error messages.
    LectorTextoEscena(std::string_view texto, std::string nombre) : texto_(texto), nombre_(std::move(nombre)) {}

    // True when only blanks, tabs and line ends are left.
    bool Fin() const;
    // True at the very end of the text.
    bool FinEstricto() const { return pos_ >= texto_.size(); }

    // The next number of the text. False at the end of the text; an item that
    // is no number of that kind throws std::runtime_error (Spanish message
    // naming the text, the line and the item).
    bool Entero(long long& n);
    bool Real(double& x);
    // At most `maximo` characters of the current line, the line end left unread.
    std::string TextoDeLinea(std::size_t maximo);
    // One character as it stands (a line end too); false at the end.
    bool Caracter(char& c);
    // Skips the rest of the current line and its line end.
    void SaltarLinea();
    // Line number (from 1) of the reading position.
    int Linea() const { return linea_; }

private:
    std::string_view Palabra();
    std::string_view texto_;
    std::string nombre_;
    std::size_t pos_ = 0;
    int linea_ = 1;
};

// Parses the whole text as a number ("0.3", "-2", "1e3"); false when any
// character is left over or nothing is a number.
bool RealCompleto(std::string_view t, double& x);

// The text without the blanks, tabs and other control characters at both ends.
std::string RecortarEscena(std::string_view t);
