// Sets a flag for the lifetime of the object and puts its old value back, so a
// handler that raises a guard can never leave it raised on an early return or
// an exception.
#pragma once

class Bandera {
public:
    explicit Bandera(bool& bandera, bool valor = true) : bandera_(bandera), antes_(bandera) { bandera_ = valor; }
    ~Bandera() { bandera_ = antes_; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& bandera_;
    bool antes_;
};
