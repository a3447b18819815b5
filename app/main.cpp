// The program's entry: the Qt application, the desktop services and the main
// window, then the event loop until the main window closes.
#include "platform/servicios.h"
#include "platform/servicios_qt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace {

// The square white drawing surface of the main window.
class SuperficieCuadrada : public QWidget {
public:
    explicit SuperficieCuadrada(QWidget* padre = nullptr) : QWidget(padre) {
        setMinimumSize(200, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        int lado = std::min(width(), height());
        p.fillRect(rect(), palette().window());
        p.fillRect(QRect(width() - lado, 0, lado, lado), Qt::white);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cartabel"));

    ServiciosQt servicios;
    InstalarServicios(&servicios);

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Cartabel"));
    auto* central = new QWidget(&ventana);
    auto* fila = new QHBoxLayout(central);
    fila->addWidget(new SuperficieCuadrada(central), 1);
    ventana.setCentralWidget(central);
    ventana.resize(900, 700);
    ventana.show();

    int r = app.exec();
    InstalarServicios(nullptr);
    return r;
}
