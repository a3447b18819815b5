// The list of the place picker without its window: up to ten neighbouring
// places of the tree around a typed text, a cursor on one of them, and the
// line and page scrolling of the picker's two spin buttons. Rows count from 1.
// The window (TGeode) shows it and reads the chosen place from it.
#pragma once

#include <array>
#include <string>

#include "nataldata/lugares.h"

inline constexpr int FilasListaGeo = 10;

class TListaGeo {
public:
    bool AbrirArbol(const fs::path& ruta);
    // Closes the tree and empties the list.
    void CerrarArbolGeo();
    bool ArbolAbierto() const { return arbol_.Abierto(); }
    TArbolGeo& Arbol() { return arbol_; }

    // Empty list, cursor on row 1.
    void Vaciar();
    // The place closest to `texto` (Windows-1252, as typed) on row 5 when it
    // has four predecessors, its predecessors above it and successors below,
    // ten rows when the tree has them; the cursor on the closest place.
    // The root sentinel is never listed.
    void LlenarListaGeo(const std::string& texto);
    // The closest place of a tree search is the neighbour just before or just
    // after the typed text: move on to the next row when that one begins with it.
    void AjustarCursorGeo(const std::string& texto);
    // One step each: the first row's predecessor comes in at the top (the
    // cursor keeps its row number), or the last row's successor at the bottom.
    void SubirListaGeo(int pasos = 1);
    void BajarListaGeo(int pasos = 1);
    // Whether the place under the cursor begins with the typed text (folded
    // as the tree orders names); an empty text matches any place. A text no
    // place begins with is a place the database does not hold: the closest
    // neighbour is then no answer.
    bool CursorCoincide(const std::string& texto) const;
    // The line spin button: the cursor moves, the list scrolls at the edges.
    void LineaArriba();
    void LineaAbajo();

    int Cuenta() const { return cuenta_; }
    int Cursor() const { return cursor_; }
    // Rows outside the list change nothing.
    void FijarCursor(int fila);
    const TNodoGeo& Fila(int fila) const { return filas_.at(fila - 1); }
    // The place under the cursor, none when the list is empty.
    const TNodoGeo* Actual() const { return cuenta_ > 0 ? &filas_[cursor_ - 1] : nullptr; }

    bool Activa = false;

private:
    TArbolGeo arbol_;
    std::array<TNodoGeo, FilasListaGeo> filas_{};
    int cuenta_ = 0;
    int cursor_ = 1;
};

// What the picker shows of a place (Windows-1252).
struct TTextosLugar {
    std::string Nombre;
    std::string Pais;
    std::string Huso;      // "-1:00"; empty when unknown
    std::string Latitud;   // "40:25:00 N"
    std::string Longitud;  // "3:42:00 W"
};
TTextosLugar TextosLugar(const TNodoGeo& lugar);
