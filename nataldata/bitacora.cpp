#include "nataldata/bitacora.h"

#include "platform/servicios.h"

// Before any start the window shows its design-time texts; the number of
// lines is the one every caller uses.
TBitacora::TBitacora() : titulo_("Entretener"), lineas_{"LogMemo"}, n_lineas_(5), paso_(1) {}

void TBitacora::Iniciar(int lineas, int paso, const std::string& titulo) {
    contador_ = 0;
    paso_ = paso < 1 ? 1 : paso;
    n_lineas_ = lineas < 1 ? 1 : lineas;
    titulo_ = titulo;
    lineas_.clear();
    progreso_ = 0;
    if (AlCambiar) AlCambiar();
}

bool TBitacora::Escribir(const std::string& mensaje) {
    ++contador_;
    // Step 1 shows every message (the plain rule n mod 1 = 1 would show none).
    if (paso_ > 1 && contador_ % paso_ != 1) return false;
    if (static_cast<int>(lineas_.size()) >= n_lineas_)
        lineas_.erase(lineas_.begin(), lineas_.begin() + (lineas_.size() - n_lineas_ + 1));
    lineas_.push_back(mensaje);
    if (AlCambiar) AlCambiar();
    return true;
}

void TBitacora::Mostrar(bool visible) {
    visible_ = visible;
    if (AlMostrar) AlMostrar(visible);
}

TBitacora& BitacoraCompartida() {
    static TBitacora bitacora;
    return bitacora;
}

void IniciarBitacora(TBitacora& bitacora, int lineas, int paso, const std::string& titulo) {
    bitacora.Iniciar(lineas, paso, titulo);
}

void EscribirBitacora(TBitacora& bitacora, const std::string& mensaje) { bitacora.Escribir(mensaje); }

void AvisarGeo(bool aviso, const std::string& mensaje) {
    EscribirBitacora(BitacoraCompartida(), mensaje);
    if (aviso) Plataforma().Mensaje("Pues eso...", TipoMensaje::Aviso);
}

void AvisarGeo(const std::string& mensaje) { AvisarGeo(false, mensaje); }
