// The desktop services of the running program, on Qt widgets.
#pragma once

#include "platform/servicios.h"

#include <QElapsedTimer>
#include <QString>
#include <string>

class QApplication;
class QWidget;

// Makes Qt speak Spanish: loads Qt's own Spanish translations and, on every
// dialog shown, gives each standard button its Spanish text where Qt left it
// in English. Call once, after the application object exists.
void InstalarEspanolQt();
// The Spanish text of the standard buttons in `dialogo` and its children.
void TraducirBotonesEstandar(QWidget* dialogo);
// The width a dialog needs to show `texto` on one line and `titulo` in its
// title bar, limited to nine tenths of the screen.
int AnchoParaTexto(const QWidget* dialogo, const QString& titulo, const QString& texto);

// While one is alive, the save dialogs ask no overwrite question of their
// own: the caller asks the user itself what to do with a file that exists
// (it may update the file, not overwrite it).
class SinPreguntaDeSobrescribir {
public:
    SinPreguntaDeSobrescribir();
    ~SinPreguntaDeSobrescribir();
    SinPreguntaDeSobrescribir(const SinPreguntaDeSobrescribir&) = delete;
    SinPreguntaDeSobrescribir& operator=(const SinPreguntaDeSobrescribir&) = delete;

private:
    bool antes_;
};

class ServiciosQt : public Servicios {
public:
    ServiciosQt();

    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override;
    bool PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) override;
    char Elegir(const std::string& asunto, const std::string& items) override;
    bool DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    bool DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) override;
    OpcionesImpresion DialogoImprimir(const OpcionesImpresion& inicial) override;
    bool DialogoConfigurarImpresora(OpcionesImpresion& opciones) override;
    void Pitido() override;
    void CursorOcupado(bool ocupado) override;
    void ProcesarEventos() override;
    std::uint32_t Ticks() override;
    std::time_t AhoraUTC() override;
    double DiferenciaHorariaLocal(std::time_t instante) override;

    // "Descripción|*.dat;*.txt|Todos|*.*" as a Qt name filter
    // "Descripción (*.dat *.DAT *.txt *.TXT);;Todos (*)". Each pattern is also
    // offered in upper and lower case: files brought from Windows have names of any case.
    static QString FiltroQt(const std::string& filtro1252);

    // Where the next file dialog opens: the working folder at start, then the
    // folder of the last file the user chose.
    const QString& CarpetaDialogos() const { return carpetaDialogos_; }
    // The folder the next file dialog opens in (the program's services choose
    // it per kind of file).
    void FijarCarpetaDialogos(const QString& carpeta) { carpetaDialogos_ = carpeta; }

private:
    QString RutaPropuesta(const std::string& nombre) const;

    QElapsedTimer reloj_;
    QString carpetaDialogos_;
    int cursoresOcupados_ = 0;
};
