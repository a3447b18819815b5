// Where the labels of a map go: each label takes the free place nearest its
// own, so that its box covers no mark and no label placed before it.
#pragma once

#include <vector>

#include "platform/lienzo.h"

class ColocacionRotulos {
public:
    // A label that steps off its own place stays inside `marco`.
    explicit ColocacionRotulos(const TRect& marco) : marco_(marco) {}

    // A place taken by a mark (a sign's disc, a body's marker, a grid label).
    void Ocupar(const TRect& caja);

    // `caja` is the label's box at its own place. Returns how far to move it: nothing when that place is
    // free, else to the free place nearest it (stepping by half its height and half its width, the way
    // `direccion` says first when two are as near: -1 up, 1 down); a label that stands for a column of the
    // frame (`soloVertical`) moves along that column only. With no free place in the frame it takes the
    // one it overlaps least. The box where it goes is taken.
    TPunto Colocar(const TRect& caja, int direccion, bool soloVertical = false);

    const std::vector<TRect>& Ocupados() const { return ocupados_; }

private:
    TRect marco_;
    std::vector<TRect> ocupados_;
};
