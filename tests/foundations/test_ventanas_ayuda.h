// Helpers for driving the shared windows headless: act on a modal window as
// soon as it is up, click where a user would, save a picture of a window.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace prueba_ventanas {

// Runs `accion` on the modal window of type T once it is shown (tries for
// about five seconds, then gives up so that no test hangs).
template <class T>
void CuandoAparezca(std::function<void(T*)> accion, int intentos = 500) {
    QTimer::singleShot(10, [accion, intentos] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            accion(w);
            // A failed check inside `accion` may leave the window open: close
            // it later rather than let the test hang.
            QTimer::singleShot(5000, [p = QPointer<T>(w)] {
                if (p && p->isVisible() && QApplication::activeModalWidget() == p) {
                    ADD_FAILURE() << "window left open";
                    static_cast<QDialog*>(p.data())->reject();
                }
            });
        } else if (intentos > 0) {
            CuandoAparezca<T>(accion, intentos - 1);
        } else if (QWidget* otro = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "expected window did not appear";
            otro->close();
        }
    });
}

// A click where the user clicks a button or a radio item: near its left edge,
// on the indicator or the start of the text.
inline void Pulsar(QAbstractButton* b) {
    const QPoint p = qobject_cast<QRadioButton*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, p);
}

// The build folder: the working folder the tests start in (some move to a
// scratch folder afterwards).
inline const std::filesystem::path CarpetaRetratos = std::filesystem::current_path();

// Saves a picture of the window into the build folder.
inline void Retratar(QWidget* w, const std::string& nombre) {
    // A window just shown may not have laid out its rows yet (a loaded machine
    // grabbed the search window at its first size): settle its layout first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto ruta = CarpetaRetratos / nombre;
    w->grab().save(QString::fromStdString(ruta.string()));
}

}  // namespace prueba_ventanas
