/*
 * Finds the place of the tree nearest to a typed text and keeps it with its neighbours as a small
 * scrolling list. A search fills the rows by following the predecessor and successor links, a
 * second step may move the cursor on by one row, and a check then tells whether the cursor's place
 * really begins with the text. Scrolling reads further places from the tree, so the tree must stay
 * open while the list is scrolled.
 */
#include "nataldata/selectorlugar.h"

#include <deque>

#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"

namespace {
// Links below 2 are "none" or a fixed record: never listed.
bool EsLugar(std::int32_t numero) { return numero >= 2; }
}  // namespace

bool TListaGeo::AbrirArbol(const fs::path& ruta) {
    Vaciar();
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return false;
    return arbol_.Abrir(ruta);
}

void TListaGeo::CerrarArbolGeo() {
    arbol_.Cerrar();
    Vaciar();
}

void TListaGeo::Vaciar() {
    // Only the count is reset; the old nodes stay in filas_, so cuenta_ alone decides which rows
    // are valid.
    cuenta_ = 0;
    cursor_ = 1;
}

void TListaGeo::FijarCursor(int fila) {
    if (fila >= 1 && fila <= cuenta_) cursor_ = fila;
}

void TListaGeo::LlenarListaGeo(const std::string& texto) {
    if (!arbol_.Abierto()) return;
    TNodoGeo cercano;
    cercano.Nombre = A1252Cp850(texto).substr(0, LargoNombreGeo);
    bool encontrado = false;
    BuscarNodoGeo(false, 0, arbol_, encontrado, cercano);
    if (!EsLugar(cercano.Numero)) {
        // Only the root sentinel came back: the list starts at the first place.
        if (!EsLugar(cercano.Siguiente)) {
            Vaciar();
            return;
        }
        cercano = arbol_.Leer(cercano.Siguiente);
    }

    std::deque<TNodoGeo> lista{cercano};
    for (std::int32_t p = cercano.Anterior; EsLugar(p) && lista.size() < 5;) {
        lista.push_front(arbol_.Leer(p));
        p = lista.front().Anterior;
    }
    const int fila_cercano = static_cast<int>(lista.size());
    // Successors fill what is left. Place 3 of 20 gets two rows above it and seven below; place 19
    // gets four above and one below, six rows in all.
    for (std::int32_t s = cercano.Siguiente; EsLugar(s) && lista.size() < FilasListaGeo;) {
        lista.push_back(arbol_.Leer(s));
        s = lista.back().Siguiente;
    }
    cuenta_ = static_cast<int>(lista.size());
    for (int i = 0; i < cuenta_; ++i) filas_[i] = lista[i];
    cursor_ = fila_cercano;
}

void TListaGeo::AjustarCursorGeo(const std::string& texto) {
    if (cursor_ >= cuenta_) return;
    const std::string t = PlegarNombreGeo(A1252Cp850(texto));
    const std::string actual = PlegarNombreGeo(filas_[cursor_ - 1].Nombre).substr(0, t.size());
    const std::string siguiente = PlegarNombreGeo(filas_[cursor_].Nombre).substr(0, t.size());
    // With "MAD" typed, the cursor on "LYON" and "MADRID" next, "LYO" sorts before "MAD" and the
    // next prefix equals it, so the cursor moves on.
    if (t > actual && t == siguiente) ++cursor_;
}

bool TListaGeo::CursorCoincide(const std::string& texto) const {
    const std::string t = PlegarNombreGeo(A1252Cp850(Recortar(texto)));
    if (t.empty()) return true;
    if (cuenta_ == 0) return false;
    return PlegarNombreGeo(filas_[cursor_ - 1].Nombre).compare(0, t.size(), t) == 0;
}

void TListaGeo::SubirListaGeo(int pasos) {
    for (int i = 0; i < pasos && cuenta_ > 0; ++i) {
        if (!arbol_.Abierto()) return;
        // Links as the tree holds them now, not as they were when the row was read.
        const std::int32_t p = arbol_.Leer(filas_[0].Numero).Anterior;
        if (!EsLugar(p)) return;
        const TNodoGeo nuevo = arbol_.Leer(p);
        // The new node is read before any row moves. A short list grows by one; a full one drops
        // its last row.
        if (cuenta_ < FilasListaGeo) ++cuenta_;
        for (int f = cuenta_ - 1; f > 0; --f) filas_[f] = filas_[f - 1];
        filas_[0] = nuevo;
    }
}

void TListaGeo::BajarListaGeo(int pasos) {
    for (int i = 0; i < pasos && cuenta_ > 0; ++i) {
        if (!arbol_.Abierto()) return;
        const std::int32_t s = arbol_.Leer(filas_[cuenta_ - 1].Numero).Siguiente;
        if (!EsLugar(s)) return;
        const TNodoGeo nuevo = arbol_.Leer(s);
        if (cuenta_ < FilasListaGeo) {
            filas_[cuenta_++] = nuevo;
            // The cursor goes one place further with the added row; in a full list the shift does
            // the same with the row number unchanged.
            ++cursor_;
        } else {
            for (int f = 0; f + 1 < cuenta_; ++f) filas_[f] = filas_[f + 1];
            filas_[cuenta_ - 1] = nuevo;
        }
    }
}

void TListaGeo::LineaArriba() {
    if (cursor_ > 1) --cursor_;
    else SubirListaGeo(1);
}

void TListaGeo::LineaAbajo() {
    if (cursor_ < cuenta_) ++cursor_;
    else BajarListaGeo(1);
}

TTextosLugar TextosLugar(const TNodoGeo& lugar) {
    TTextosLugar t;
    t.Nombre = Cp850A1252(lugar.Nombre);
    t.Pais = Cp850A1252(lugar.Pais);
    if (lugar.Huso != HusoDesconocido) t.Huso = Recortar(GradosATextoCorto(lugar.Huso));
    t.Latitud = AnguloATextoHemisferio("NS", lugar.Latitud);
    t.Longitud = AnguloATextoHemisferio("EW", lugar.Longitud);
    return t;
}
