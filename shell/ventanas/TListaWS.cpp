#include "shell/ventanas/TListaWS.h"

TListaWS* ListaWS = nullptr;

TListaWS::TListaWS(QWidget* padre) : QDialog(padre) {
    if (!ListaWS) ListaWS = this;
    setObjectName(QStringLiteral("ListaWS"));
    setModal(true);
}

TListaWS::~TListaWS() {
    if (ListaWS == this) ListaWS = nullptr;
}
