// Numbers read in turn from one line of the field-map files. Fields are
// separated by blanks; a number may also end where the next one's sign
// begins, as fixed-width columns such as "  45.00-120.50" leave them.
// Independent of the desktop's locale.
#pragma once

#include <cstddef>
#include <string_view>

class LectorCampos {
public:
    explicit LectorCampos(std::string_view linea, std::size_t desde = 0) : s_(linea), p_(desde) {}
    // The next real; false (nothing consumed) when the next field is no number.
    bool Real(double& x);
    // The next integer (digits with an optional sign, no point or exponent).
    bool Entero(int& n);
    // What follows the last field read.
    std::string_view Resto() const { return p_ < s_.size() ? s_.substr(p_) : std::string_view(); }

private:
    std::string_view s_;
    std::size_t p_;
};
