// The natal-data browser. Its list, thumbnail and commands arrive with the
// browser itself; until then the window exists, empty, in its place among the
// windows made at start.
#pragma once

#include <QDialog>

class TListaWS : public QDialog {
public:
    explicit TListaWS(QWidget* padre = nullptr);
    ~TListaWS() override;
};

extern TListaWS* ListaWS;
