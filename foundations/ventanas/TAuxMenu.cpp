/*
 * Runs one modal window of radio buttons for two jobs: picking from a caller's list, and picking a
 * number from 1 to 24 together with an orb text. The constructor plugs both jobs into the global
 * hooks GanchoMostrarMenu and GanchoElegirArmonico, so callers need not know the class. A run sets
 * the question, rebuilds the buttons, sizes the window and ends in Ejecutar, which blocks until a
 * click, a key or closing the window ends the dialog. The choice comes back through elegido_, and
 * the shared MenuCancelado is set when the Esc key or button ended the run.
 */
#include "foundations/ventanas/TAuxMenu.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "foundations/ayudasbusqueda.h"
#include "foundations/vistas.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"

TAuxMenu* AuxMenu = nullptr;

namespace {

// Gives the text as it is painted. The pairs "&&" are parked as \x01 first, because removing
// single "&" marks would otherwise eat them too: "A&&B &C" becomes "A&B C".
QString SinAcelerador(const QString& t) {
    QString r = t;
    r.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    r.remove(QLatin1Char('&'));
    r.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return r;
}

// The accelerator of an item text: the character after a single "&".
QChar Acelerador(const QString& t) {
    // Stops one short of the end, so t[i + 1] is valid and a lone "&" at the very end counts as no
    // accelerator. Empty text gives a null QChar.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != QLatin1Char('&')) continue;
        if (t[i + 1] == QLatin1Char('&')) {
            // Steps over the second "&" of the pair as well; otherwise "&&x" would wrongly yield
            // "x".
            ++i;
            continue;
        }
        return t[i + 1];
    }
    return QChar();
}

}  // namespace

TAuxMenu::TAuxMenu(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("AuxMenu"));
    setWindowTitle(QString::fromUtf8("Menú"));

    pull = new QGroupBox(this);
    pull->setObjectName(QStringLiteral("pull"));
    capaItems_ = new QVBoxLayout(pull);
    capaItems_->setSpacing(0);

    PDatos = new QWidget(this);
    PDatos->setObjectName(QStringLiteral("PDatos"));
    Datos = new QLineEdit(PDatos);
    Datos->setObjectName(QStringLiteral("Datos"));
    Datos->setToolTip(QStringLiteral("Orbe para Aspectos"));
    Datos->setText(QStringLiteral("Auto"));
    Datos->setGeometry(8, 8, 121, 24);
    Datos->hide();

    Button1 = new QPushButton(QStringLiteral("Esc"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] {
        MenuCancelado = true;
        done(mrCancel);
    });

    // The hooks capture this window, so they must not outlive it; the destructor empties them. A
    // window built later takes over the pointer and both hooks.
    AuxMenu = this;
    GanchoMostrarMenu = [this](const std::string& pregunta, const std::vector<std::string>& items, bool esc) {
        return MostrarOpciones(pregunta, items, esc);
    };
    GanchoElegirArmonico = [this](std::string& orbe) { return ElegirArmonicoConOrbe(orbe); };
}

TAuxMenu::~TAuxMenu() {
    // If another window has registered since, the pointer and the hooks belong to that one and are
    // left alone.
    if (AuxMenu == this) {
        AuxMenu = nullptr;
        GanchoMostrarMenu = nullptr;
        GanchoElegirArmonico = nullptr;
    }
}

void TAuxMenu::LlenarItems(const std::vector<std::string>& items) {
    // Deleting a button also takes it out of its parent and of the layout, so the new items start
    // from an empty group. The list is cleared right after, as its pointers are then dangling.
    for (QRadioButton* b : items_) delete b;
    items_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(AQString(items[i]), pull);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        capaItems_->addWidget(b);
        // The index is captured by value, so each button reports its own position. It is stored
        // before done() lets exec() return, since the callers read elegido_ straight afterwards.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            elegido_ = static_cast<int>(i);
            done(mrOk);
        });
        items_.push_back(b);
    }
}

void TAuxMenu::Disponer() {
    const int w = width(), h = height();
    // The panel takes altoPanelActual_ pixels at the bottom and the group takes the rest, which is
    // the whole window when that height is 0.
    PDatos->setGeometry(0, h - altoPanelActual_, w, altoPanelActual_);
    pull->setGeometry(0, 0, w, h - altoPanelActual_);
    Button1->setGeometry(w - Button1->width() - 14, 12, Button1->width(), Button1->height());
    // The button lies on top of the group box, its sibling, and would be hidden behind it if it
    // were not raised.
    Button1->raise();
}

void TAuxMenu::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Disponer();
}

// Sizes the window for n items from the texts of its question and items:
// the caption of the title bar is not cut, the items never run under the
// "Esc" button, and every item and button is seen whole.
void TAuxMenu::MostrarMenu(int n, bool mostrarEsc) {
    // A plain menu has no orb panel. The height stays 0 for the whole run, so that Disponer gives
    // the group all the space, and is put back once the dialog has closed.
    altoPanelActual_ = 0;
    PDatos->hide();
    const QFontMetrics fm(font());
    const int anchoEsc = fm.horizontalAdvance(QStringLiteral("Esc"));
    Button1->resize(std::max(anchoEsc + 16, Button1->sizeHint().width()), std::max(25, Button1->sizeHint().height()));
    // Room for the button, the 14 pixels Disponer leaves to its right, and a gap of 8.
    const int reservaEsc = mostrarEsc ? Button1->width() + 14 + 8 : 0;
    int w = fm.horizontalAdvance(pull->title()) + anchoEsc + 4;
    int anchoItems = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        int wi = fm.horizontalAdvance(SinAcelerador(items_[i]->text()));
        if (i == 0 && mostrarEsc) wi += anchoEsc + 4;
        w = std::max(w, wi);
        anchoItems = std::max(anchoItems, items_[i]->sizeHint().width());
    }
    const int altoLetra = std::abs(QFontInfo(font()).pixelSize());
    int ancho = w + fm.horizontalAdvance(QStringLiteral("MMMM"));
    const QMargins m = capaItems_->contentsMargins();
    ancho = std::max(ancho, anchoItems + m.left() + m.right() + reservaEsc + 8);
    ancho = std::max(ancho, fm.horizontalAdvance(pull->title()) + reservaEsc + 24);
    // The title bar: its caption in bold, with room for the frame's buttons.
    QFont negrita = font();
    negrita.setBold(true);
    ancho = std::max(ancho, QFontMetrics(negrita).horizontalAdvance(windowTitle()) + 120);
    // One row per item plus one for the question. With letters of 16 pixels and 3 items: 16 * 1.75
    // = 28, times 4 is 112, plus 27 gives 139.
    int alto = static_cast<int>(std::lround(altoLetra * 1.75)) * (n + 1) + altoPanelActual_ + 27;
    // Never smaller than what the items (and the button beside the first) need.
    alto = std::max(alto, pull->sizeHint().height() + 8 + altoPanelActual_);
    if (mostrarEsc) alto = std::max(alto, 12 + Button1->height() + 8);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect libre = s->availableGeometry();
        ancho = std::min(ancho, libre.width());
        alto = std::min(alto, libre.height());
    }
    Button1->setVisible(mostrarEsc);
    resize(std::max(ancho, pull->sizeHint().width()), alto);
    MenuCancelado = false;
    Ejecutar();
    altoPanelActual_ = altoPanel_;
}

int TAuxMenu::Ejecutar() {
    // Cleared before each run, so a dialog that ends without a choice leaves -1 and not the
    // previous pick.
    elegido_ = -1;
    Disponer();
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    return exec();
}

int TAuxMenu::MostrarOpciones(const std::string& pregunta, const std::vector<std::string>& items, bool mostrarEsc) {
    pull->setTitle(AQString(pregunta));
    // The title bar says what is being chosen, as the frame does.
    setWindowTitle(AQString(pregunta).isEmpty() ? QString::fromUtf8("Menú") : AQString(pregunta));
    LlenarItems(items);
    // Has to follow the title and LlenarItems, because the size is measured from both.
    MostrarMenu(static_cast<int>(items.size()), mostrarEsc);
    return elegido_;
}

int TAuxMenu::ElegirArmonicoConOrbe(std::string& orbe) {
    std::vector<std::string> items;
    for (int k = 1; k <= 24; ++k) items.push_back(std::to_string(k));
    pull->setTitle(QString::fromUtf8("Seleccione el Armónico"));
    setWindowTitle(QString::fromUtf8("Seleccione el Armónico"));
    LlenarItems(items);
    const QFontMetrics fm(font());
    const int altoLetra = std::abs(QFontInfo(font()).pixelSize());
    altoPanelActual_ = altoPanel_;
    PDatos->show();
    Datos->show();
    Button1->hide();
    // The 25 is the 24 harmonics plus the question row: letters of 16 pixels give 28 * 25 + 41 +
    // 27 = 768.
    const int alto = static_cast<int>(std::lround(altoLetra * 1.75)) * 25 + altoPanelActual_ + 27;
    resize(std::max(fm.horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMM")), pull->sizeHint().width()),
           std::max(alto, pull->sizeHint().height() + altoPanelActual_));
    MenuCancelado = false;
    Ejecutar();
    // The orb text is handed back however the dialog ended, even when no harmonic was picked.
    orbe = DeQString(Datos->text());
    Datos->hide();
    // Turns the index into the harmonic: item 0 gives 1, item 23 gives 24, and -1 (nothing chosen)
    // gives 0.
    return elegido_ + 1;
}

void TAuxMenu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        MenuCancelado = true;
        done(mrCancel);
        return;
    }
    // Enter takes the item a letter (or the arrows) went to.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // With no item checked, Enter chooses nothing here and goes on to the base class at the
        // end.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->isChecked()) {
                elegido_ = static_cast<int>(i);
                done(mrOk);
                return;
            }
    }
    // A letter goes to the first item it is the accelerator of, or failing
    // that to the first whose label (after "v:") begins with it ("h" for
    // "v:Hombre"); only Enter or a click takes it, so a letter typed ahead
    // for the next box chooses nothing by itself.
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar letra = t[0].toCaseFolded();
        QRadioButton* destino = nullptr;
        for (QRadioButton* b : items_) {
            const QChar a = Acelerador(b->text());
            if (!a.isNull() && a.toCaseFolded() == letra) {
                destino = b;
                break;
            }
        }
        // Runs only while no accelerator matched. "v:Hombre" has its colon at 1, so the label is
        // "Hombre"; a text without a colon, or with nothing after it, is passed over.
        for (std::size_t i = 0; !destino && i < items_.size(); ++i) {
            const QString texto = SinAcelerador(items_[i]->text());
            const qsizetype dos = texto.indexOf(QLatin1Char(':'));
            const QString rotulo = dos < 0 ? QString() : texto.mid(dos + 1).trimmed();
            if (!rotulo.isEmpty() && rotulo[0].toCaseFolded() == letra) destino = items_[i];
        }
        if (destino) {
            // setChecked does not emit clicked, so the item is marked while the window stays open.
            destino->setChecked(true);
            destino->setFocus();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
