/*
 * Builds the main window: a column of birth-data fields, a harmogram panel with a table, a
 * scrollable page image and the menus. Signals go to small handlers or straight to free functions,
 * and VistaPrincipal gives other code the way back: controls are named by ControlPrincipal keys,
 * which controles_ maps to Qt objects. The constructor has to create the controls before it fills
 * that map, and publishes the view only at its end. PrepararSuperficie makes the page bitmap,
 * which Disponer may still refit until LienzoImagen hands it out on a visible window.
 */
#include "shell/ventanas/TForm1.h"


#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "chartdrawing/colorarmonico.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "nataldata/ventanas/TGeode.h"  // TBotonGiro
#include "platform/archivos.h"
#include "platform/mapabits.h"
#include "platform/mapabits_qt.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/impresion.h"
#include "shell/lotes.h"
#include "shell/camposnatales.h"
#include "shell/comandosopciones.h"
#include "shell/disenos.h"
#include "shell/fichaseditadas.h"
#include "shell/ventanas/TAboutBox.h"
#include "shell/recalculo.h"

// Set at the start of the constructor and cleared by the destructor, so it is null while no main
// window exists.
TForm1* Form1 = nullptr;
// Calling an empty std::function throws, so this has to be tested before use.
std::function<void()> MostrarOtrosGraficos;

namespace {

using enum ControlPrincipal;

// Literals with accented letters are passed with the _cp suffix, plain ASCII ones without it; a
// new accented title needs the suffix too.
QString Q(const char* texto1252) { return AQString(texto1252); }

// The model grid over the table widget of the harmogram panel.
class RejillaTabla : public TRejillaTextos {
public:
    explicit RejillaTabla(QTableWidget* t) : t_(t) {}
    int Columnas() const override { return t_->columnCount(); }
    int Filas() const override { return t_->rowCount(); }
    // Negative sizes become zero. Cells gained by growing have no item yet: Celda reads them as
    // empty and FijarCelda creates the item on demand.
    void FijarDimensiones(int columnas, int filas) override {
        t_->setColumnCount(std::max(0, columnas));
        t_->setRowCount(std::max(0, filas));
    }
    // The model names the column first and Qt the row first, so the indices are swapped. A missing
    // item, also one outside the table, reads as empty text.
    std::string Celda(int c, int f) const override {
        const QTableWidgetItem* item = t_->item(f, c);
        return item ? DeQString(item->text()) : std::string();
    }
    // Writes outside the present size are dropped, so FijarDimensiones has to come first when the
    // grid must grow. An item created here belongs to the table afterwards.
    void FijarCelda(int c, int f, const std::string& texto) override {
        if (c < 0 || f < 0 || c >= t_->columnCount() || f >= t_->rowCount()) return;
        QTableWidgetItem* item = t_->item(f, c);
        if (!item) {
            item = new QTableWidgetItem;
            t_->setItem(f, c, item);
        }
        item->setText(AQString(texto));
    }
    // Qt gives -1 when no cell is current; that becomes column 0.
    int ColumnaActual() const override { return std::max(0, t_->currentColumn()); }

private:
    // Borrowed, not owned: the table is deleted by its Qt parent, and the adapter must not be used
    // after that.
    QTableWidget* t_;
};

QLineEdit* Campo(QWidget* padre, const char* pista, const char* texto = "") {
    auto* e = new QLineEdit(AQString(texto), padre);
    e->setToolTip(Q(pista));
    return e;
}

QPushButton* Boton(QWidget* padre, const char* titulo, const char* pista = nullptr) {
    auto* b = new QPushButton(Q(titulo), padre);
    if (pista) b->setToolTip(Q(pista));
    // Keeps Enter from pressing the button as a dialog's automatic default.
    b->setAutoDefault(false);
    return b;
}

// A small square button beside a field.
QPushButton* BotonCorto(QWidget* padre, const char* titulo, const char* pista) {
    QPushButton* b = Boton(padre, titulo, pista);
    b->setFixedWidth(28);
    return b;
}

TBotonGiro* Giro(QWidget* padre, const char* pista) {
    auto* g = new TBotonGiro(padre);
    g->setToolTip(Q(pista));
    g->Arriba->setToolTip(Q(pista));
    g->Abajo->setToolTip(Q(pista));
    return g;
}

QCheckBox* Casilla(QWidget* padre, const char* titulo, const char* pista = nullptr) {
    auto* c = new QCheckBox(Q(titulo), padre);
    if (pista) c->setToolTip(Q(pista));
    return c;
}

QComboBox* Lista(QWidget* padre, const char* pista, const std::vector<const char*>& elementos) {
    auto* c = new QComboBox(padre);
    // Editable, so a text that is not in the list can be typed. This also gives the box the line
    // edit that Conectar and eventFilter hook into.
    c->setEditable(true);
    // The list files are kept by the main window's own rule, not by Qt's.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setToolTip(Q(pista));
    for (const char* e : elementos) c->addItem(Q(e));
    return c;
}

// A short caption before a box: what the number in it is. The box's hint
// says more.
QLabel* Rotulo(QWidget* padre, const char* texto, QWidget* control) {
    // The hint is copied once, so the control must already have its tooltip; one set later does
    // not reach the caption.
    auto* l = new QLabel(Q(texto), padre);
    l->setBuddy(control);
    l->setToolTip(control->toolTip());
    return l;
}

// The column owns the new row; callers only fill it.
QHBoxLayout* Fila(QVBoxLayout* columna) {
    auto* f = new QHBoxLayout;
    f->setSpacing(3);
    columna->addLayout(f);
    return f;
}

// In pixels. Disponer gives the field column this width and FijarTamanoMinimo adds 160 to it,
// which makes the narrowest window 262 + 160 = 422 wide.
constexpr int AnchoColumnaDatos = 262;

}  // namespace

// ---- TImagen ---------------------------------------------------------------------------------

TImagen::TImagen(QWidget* padre) : QWidget(padre) {
    // Without tracking, Qt sends move events only while a button is held, and AlMoverRaton would
    // not follow a free pointer.
    setMouseTracking(true);
    // Promises Qt that paintEvent covers the whole widget, so Qt does not clear it first. The
    // fillRect there keeps the promise where the bitmap is missing or smaller than the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImagen::~TImagen() = default;

// Replaces the bitmap, so the old drawing is lost unless the caller copies it first, as
// AjustarCuadrado does. The widget keeps its size here; callers follow with a resize to the same
// side.
void TImagen::CrearMapa(int lado) {
    AsegurarAplicacionQt();
    mapa_ = CrearLienzoImagen(lado, lado, 96);
    update();
}

void TImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (mapa_) p.drawImage(0, 0, ImagenDe(*mapa_));
}

void TImagen::mouseMoveEvent(QMouseEvent* e) {
    // paintEvent draws the bitmap at 0,0 without scaling, so widget positions are also bitmap
    // pixels. Fractions are cut off: 12.7 becomes 12.
    if (AlMoverRaton) AlMoverRaton(int(e->position().x()), int(e->position().y()));
}

void TImagen::mouseReleaseEvent(QMouseEvent* e) {
    // Acts on the release and for the left button only. Qt's double click is press, release,
    // double click, release, so AlPulsar can also run around AlPulsarDoble.
    if (e->button() == Qt::LeftButton && AlPulsar) AlPulsar();
}

void TImagen::mouseDoubleClickEvent(QMouseEvent*) {
    if (AlPulsarDoble) AlPulsarDoble();
}

// ---- TForm1 ------------------------------------------------------------------------------

TForm1::TForm1(QWidget* padre) : QMainWindow(padre) {
    // Set before the controls exist, so code that reads Form1 during construction cannot count on
    // them; VistaPrincipal is set only when they are ready.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Cartabel"));
    // The font is set before the controls are made because they take it over and the read-out
    // labels measure their height with it at once.
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPixelSize(13);
    setFont(letra);
    centro_ = new QWidget(this);
    setCentralWidget(centro_);

    CrearControlesDatos();
    CrearPanelArmonograma();
    // The square is guessed from the screen at start and fitted to the shown
    // window until a page is drawn; a window made smaller later scrolls the
    // panel rather than cutting the page.
    auto* desplazable = new QScrollArea(centro_);
    desplazable->setFrameShape(QFrame::NoFrame);
    // The image keeps the size given by resize(), so a page larger than the view gets scroll bars
    // instead of being squeezed into it.
    desplazable->setWidgetResizable(false);
    SoportaImagen = desplazable;
    SoportaImagen->setObjectName(QStringLiteral("SoportaImagen"));
    // Starts without a bitmap; PrepararSuperficie creates the first one. Until then Mapa() is null
    // and the image paints as plain background.
    Imagen = new TImagen;
    desplazable->setWidget(Imagen);
    CrearMenu();

    // Copies the pointers, so it must stay after the calls that create the controls and the menu.
    // The members bear the same names as the enumerators and hide them inside the class, hence the
    // full ControlPrincipal:: before each key. A key left out here makes its accessors return
    // empty or false, or do nothing.
    controles_ = {
        {ControlPrincipal::Nombre, this->Nombre}, {ControlPrincipal::Fecha, this->Fecha}, {ControlPrincipal::Hora, this->Hora}, {ControlPrincipal::DifHGMT, this->DifHGMT},
        {ControlPrincipal::Lugar, this->Lugar}, {ControlPrincipal::Latitud, this->Latitud}, {ControlPrincipal::Longitud, this->Longitud},
        {ControlPrincipal::EdadActual, this->EdadActual}, {ControlPrincipal::DurCiclo, this->DurCiclo}, {ControlPrincipal::Zodiaco, this->Zodiaco},
        {ControlPrincipal::Aspectos, this->Aspectos}, {ControlPrincipal::Estilos, this->Estilos}, {ControlPrincipal::Armonico, this->Armonico},
        {ControlPrincipal::OndaArm, this->OndaArm}, {ControlPrincipal::DHModelo, this->DHModelo}, {ControlPrincipal::DHComentario, this->DHComentario},
        {ControlPrincipal::DatosNatales, this->DatosNatales}, {ControlPrincipal::RSLugar, this->RSLugar}, {ControlPrincipal::casas, this->casas},
        {ControlPrincipal::EstiloProg, this->EstiloProg}, {ControlPrincipal::LeftCoord, this->LeftCoord}, {ControlPrincipal::RightCoord, this->RightCoord},
        {ControlPrincipal::Fuenteparadibujo1, this->Fuenteparadibujo1}, {ControlPrincipal::PlanetasqueseDibujan1, this->PlanetasqueseDibujan1},
        {ControlPrincipal::PlanetasqueseNumeran1, this->PlanetasqueseNumeran1},
        {ControlPrincipal::PlanetasqueseAspectan1, this->PlanetasqueseAspectan1},
        {ControlPrincipal::PlanetasqueEmitenAspectos1, this->PlanetasqueEmitenAspectos1}, {ControlPrincipal::DinmicaArmnica1, this->DinmicaArmnica1},
        {ControlPrincipal::ComposicindelaRueda1, this->ComposicindelaRueda1}, {ControlPrincipal::DiseodePgina1, this->DiseodePgina1},
        {ControlPrincipal::DiseodePgina2, this->DiseodePgina2}, {ControlPrincipal::ElNegroes1, this->ElNegroes1},
        {ControlPrincipal::PeriododeTiempoparatrnsitos1, this->PeriododeTiempoparatrnsitos1},
        {ControlPrincipal::AjustarArmonicas1, this->AjustarArmonicas1}, {ControlPrincipal::ArmnicosActivos1, this->ArmnicosActivos1},
        {ControlPrincipal::NodosPlanetarios1, this->NodosPlanetarios1}, {ControlPrincipal::UseHelio, this->UseHelio}, {ControlPrincipal::UseSider, this->UseSider},
        {ControlPrincipal::UseAR, this->UseAR}, {ControlPrincipal::UseACIMUT, this->UseACIMUT}, {ControlPrincipal::UseDOM, this->UseDOM}, {ControlPrincipal::Cuadrado, this->Cuadrado},
        {ControlPrincipal::Sinastra1, this->Sinastra1}, {ControlPrincipal::PantallaenColor1, this->PantallaenColor1},
        {ControlPrincipal::CartaRadical1, this->CartaRadical1}, {ControlPrincipal::Estrellas1, this->Estrellas1}, {ControlPrincipal::Harmogramas1, this->Harmogramas1},
        {ControlPrincipal::CalcularSiempre1, this->CalcularSiempre1}, {ControlPrincipal::IndicadorparaGrises1, this->IndicadorparaGrises1},
        {ControlPrincipal::DatosHarmo, this->DatosHarmo}, {ControlPrincipal::SoportaImagen, this->SoportaImagen},
    };
    // Needs DHWhat from CrearPanelArmonograma. RejillaModelo hands out a reference to this object,
    // so it must not be replaced while others may hold that reference.
    rejilla_ = std::make_unique<RejillaTabla>(DHWhat);

    // panel_ is not valid yet, so this first pass places only the two group boxes; the page area
    // waits for PrepararSuperficie.
    Disponer();
    FijarTamanoMinimo();
    // Connected after the fields got their starting texts, so the sample record does not count as
    // an edit.
    Conectar();

    // The map, the grid and the connections are ready by now, so CrearPrincipal can already work
    // through the view.
    VistaPrincipal = this;
    CrearPrincipal();
}

TForm1::~TForm1() {
    // Only the window that is still registered takes the registration back. The pointer is cleared
    // before LiberarPrincipal, which therefore runs without a view to call.
    if (VistaPrincipal == this) {
        VistaPrincipal = nullptr;
        LiberarPrincipal();
    }
    if (Form1 == this) Form1 = nullptr;
}

// Each helper appends its rows to the same layout, so the order of the calls is the order on the
// screen. The tab order comes last because it names controls from all of them.
void TForm1::CrearControlesDatos() {
    DatosNatales = new QGroupBox(Q("Datos Natales"), centro_);
    auto* col = new QVBoxLayout(DatosNatales);
    col->setContentsMargins(6, 4, 6, 6);
    col->setSpacing(4);
    CrearFilasNombreFechaHora(col);
    CrearFilasLugar(col);
    CrearCasillasCoordenadas(col);
    CrearFilasRuedaYArmonico(col);
    CrearFilasEdadYCiclo(col);
    FijarOrdenTabulacion();
}

// The record as a user types it: name, date and hour, each with its buttons.
void TForm1::CrearFilasNombreFechaHora(QVBoxLayout* col) {
    QWidget* d = DatosNatales;
    // The sample person shown at start.
    Nombre = Campo(d, "Nombre", "Isaac Peral");
    AbrirLista = BotonCorto(d, "&N", "Abrir la lista de cartas en memoria");
    auto* f = Fila(col);
    f->addWidget(Nombre, 1);
    f->addWidget(AbrirLista);

    Fecha = Campo(d, "Fecha de Nacimiento", "1/6/1851");
    SBDia = Giro(d, "Mover el Día"_cp);
    SBMes = Giro(d, "Mover el Mes");
    SBAnno = Giro(d, "Mover el Año"_cp);
    SBDecada = Giro(d, "Mover la Década"_cp);
    SBCent = Giro(d, "Mover el Siglo");
    f = Fila(col);
    f->addWidget(Fecha, 1);
    for (TBotonGiro* g : {SBDia, SBMes, SBAnno, SBDecada, SBCent}) f->addWidget(g);

    Hora = Campo(d, "Hora de Nacimiento", "12:00");
    SBHora = Giro(d, "Mover la Hora");
    SBMin = Giro(d, "Mover los Minutos");
    // This pair is wired to GiroFecha::Incremento, not to a step of seconds; UpDownBy beside it
    // calls PedirIncrementoPaso.
    SBSeg = Giro(d, "Avanzar/Retroceder según Incremento"_cp);
    UpDownBy = Boton(d, "+/-", "Incremento +/-");
    UpDownBy->setFixedWidth(36);
    f = Fila(col);
    f->addWidget(Hora, 1);
    for (TBotonGiro* g : {SBHora, SBMin, SBSeg}) f->addWidget(g);
    f->addWidget(UpDownBy);
}

// The time zone, the place and its coordinates.
void TForm1::CrearFilasLugar(QVBoxLayout* col) {
    QWidget* d = DatosNatales;
    DifHGMT = Campo(d, "Diferencia con el Meridiano de GreenWhich", "-1:00:00");
    Ahora = BotonCorto(d, "&+", "Añadir una ficha nueva con la fecha y la hora de ahora (la ficha que se "
                               "muestra queda en la lista)"_cp);
    Buscar = Boton(d, "&Buscar", "Buscar fichas en un archivo natal («Todos» las carga todas en la lista)"_cp);
    auto* f = Fila(col);
    f->addWidget(DifHGMT, 1);
    f->addWidget(Ahora);
    f->addWidget(Buscar);

    Lugar = Campo(d, "Lugar de Nacimiento", "Cartagena");
    ListaLugares = BotonCorto(d, "&L", "Lista de localidades y coordenadas");
    RSLugar = BotonCorto(d, "&1", "Lugar para Cumpleaños"_cp);
    f = Fila(col);
    f->addWidget(Lugar, 1);
    f->addWidget(ListaLugares);
    f->addWidget(RSLugar);

    Latitud = Campo(d, "Latitud Geográfica"_cp, "37:36 N");
    SpinLat = Giro(d, "Variar la Latitud");
    Longitud = Campo(d, "Longitud Geográfica"_cp, "0:59 W");
    SpinLon = Giro(d, "Variar la Longitud");
    flipper = BotonCorto(d, "F", "Alternar Cartas");
    f = Fila(col);
    f->addWidget(Latitud, 1);
    f->addWidget(SpinLat);
    f->addWidget(Longitud, 1);
    f->addWidget(SpinLon);
    f->addWidget(flipper);
}

// Under a rule, the chart's coordinates and the house system.
void TForm1::CrearCasillasCoordenadas(QVBoxLayout* col) {
    QWidget* d = DatosNatales;
    auto* separador = new QFrame(d);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    col->addWidget(separador);

    UseHelio = Casilla(d, "&Helio", "Cambiar Coordenadas");
    UseSider = Casilla(d, "&Sider", "Cambiar Zodiaco");
    UseAR = Casilla(d, "A. &Recta");
    auto* f = Fila(col);
    for (QCheckBox* c : {UseHelio, UseSider, UseAR}) f->addWidget(c);
    f->addStretch(1);
    UseACIMUT = Casilla(d, "Ac&imut");
    UseDOM = Casilla(d, "D&omal");
    // The button is in controles_, so FijarTexto can rewrite its caption, as it can for RSLugar
    // and EstiloProg. The fixed width keeps the row still when that happens.
    casas = Boton(d, "casas", "Sistema de Casas");
    casas->setFixedWidth(64);
    f = Fila(col);
    f->addWidget(UseACIMUT);
    f->addWidget(UseDOM);
    f->addStretch(1);
    f->addWidget(casas);
}

// The wheel's design, the aspect model, and the harmonic and subharmonic.
void TForm1::CrearFilasRuedaYArmonico(QVBoxLayout* col) {
    QWidget* d = DatosNatales;
    Zodiaco = Lista(d, "Diseño de la Rueda"_cp, {"5,2,3/M,1", "4,1,2/1", "5,6,3/1,M,H,1", "4,6,3/1,2,3,4,5,6,7"});
    col->addWidget(Zodiaco);
    Aspectos = Lista(d, "Modelo de Aspectos", {"clasico", "moderno", "x7,x8,x9", "7,8,9"});
    col->addWidget(Aspectos);
    // Hidden and in no layout, but reachable by its key for Elementos, FijarElementos and the text
    // accessors. It is not editable, so FijarTexto only picks an item with the given text and
    // changes nothing when none matches.
    Estilos = new QComboBox(d);
    Estilos->setVisible(false);

    Armonico = Campo(d, "Armónico Global"_cp, "1");
    SpinButton1 = Giro(d, "Aumentar/Disminuir el Armónico"_cp);
    OndaArm = Campo(d, "Subarmónico en banda 'h'"_cp, "1");
    MoveWave = Giro(d, "Aumentar/Disminuir Subarmónico"_cp);
    auto* f = Fila(col);
    f->addWidget(Rotulo(d, "Armónico"_cp, Armonico));
    f->addWidget(Armonico, 1);
    f->addWidget(SpinButton1);
    f->addSpacing(6);
    f->addWidget(Rotulo(d, "Subarm.", OndaArm));
    f->addWidget(OndaArm, 1);
    f->addWidget(MoveWave);
}

// The age for directions, the cycle, the page design, "Calcular" and the
// pointer's coordinates at the foot.
void TForm1::CrearFilasEdadYCiclo(QVBoxLayout* col) {
    QWidget* d = DatosNatales;
    EdadActual = Campo(d, "Edad para Direcciones o fecha (dd-mm-aaaa)", "0");
    EstiloProg = BotonCorto(d, "s", "Estilo de Progresión (Ninguno,Truncado,Redondeo,Simbólico,eXacto)"_cp);
    SpinButton2 = Giro(d, "Incremento por años"_cp);
    SpinButton3 = Giro(d, "Incremento por días"_cp);
    SpinButton4 = Giro(d, "Incremento por meses lunares");
    auto* f = Fila(col);
    f->addWidget(Rotulo(d, "Edad", EdadActual));
    f->addWidget(EdadActual, 1);
    f->addWidget(EstiloProg);
    for (TBotonGiro* g : {SpinButton2, SpinButton3, SpinButton4}) f->addWidget(g);

    DurCiclo = Campo(d, "Duración de Ciclos para Profecciones"_cp, "12");
    sinonoff = BotonCorto(d, "S", "Sinastría"_cp);
    FineSelector = BotonCorto(d, "&D", "Diseño de Página"_cp);
    MenuRapido = BotonCorto(d, "&M", "Diseño de Página"_cp);
    f = Fila(col);
    f->addWidget(Rotulo(d, "Ciclo", DurCiclo));
    f->addWidget(DurCiclo, 1);
    f->addWidget(sinonoff);
    f->addSpacing(6);
    f->addWidget(Rotulo(d, "Diseño"_cp, FineSelector));
    f->addWidget(FineSelector);
    f->addWidget(MenuRapido);

    Calcular = Boton(d, "&Calcular", "... con los datos que se muestran");
    Calcular->setMinimumHeight(30);
    col->addWidget(Calcular);

    // Takes up the spare height, so the read-outs stay at the foot of a column taller than its
    // rows.
    col->addStretch(1);
    LeftCoord = new QLabel(d);
    RightCoord = new QLabel(d);
    // The read-out may be longer than half the column ("Lugar 2: ... (botón «1»)"):
    // it goes on in a second line rather than losing its end. The column's
    // height is laid out once, so the room for that line is there from the start.
    for (QLabel* e : {LeftCoord, RightCoord}) {
        e->setWordWrap(true);
        // Measures an M above another M, which is two lines in the label's own font. Flags of 0
        // leave out Qt::TextSingleLine, so the line break counts.
        e->setMinimumHeight(e->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("M\nM")).height());
    }
    f = Fila(col);
    f->addWidget(LeftCoord, 1);
    f->addWidget(RightCoord, 1);
}

// Tab follows the record as a user types it, field after field, then the
// other settings; the buttons beside the fields come after, so a date
// typed after Tab never lands on a button.
void TForm1::FijarOrdenTabulacion() {
    // Every control listed must exist already. One that is added to the column later has to be put
    // in here as well, or it keeps the place Qt gave it at creation.
    const std::vector<QWidget*> orden = {
        Nombre, Fecha, Hora, DifHGMT, Lugar, Latitud, Longitud, Zodiaco, Aspectos, Armonico, OndaArm, EdadActual,
        DurCiclo, Calcular, AbrirLista, SBDia, SBMes, SBAnno, SBDecada, SBCent, SBHora, SBMin, SBSeg, UpDownBy,
        Ahora, Buscar, ListaLugares, RSLugar, SpinLat, SpinLon, flipper, UseHelio, UseSider, UseAR, UseACIMUT,
        UseDOM, casas, SpinButton1, MoveWave, EstiloProg, SpinButton2, SpinButton3, SpinButton4, sinonoff,
        FineSelector, MenuRapido};
    // setTabOrder puts its second widget right after its first, so the chain has to be built from
    // front to back: Nombre to Fecha, then Fecha to Hora, and so on.
    for (std::size_t k = 1; k < orden.size(); ++k) QWidget::setTabOrder(orden[k - 1], orden[k]);
}

void TForm1::CrearPanelArmonograma() {
    DatosHarmo = new QGroupBox(Q("Dinámica Armónica"_cp), centro_);
    QWidget* h = DatosHarmo;
    auto* col = new QVBoxLayout(DatosHarmo);
    DHModelo = new QLineEdit(h);
    DHComentario = new QLineEdit(h);
    Cuadrado = Casilla(h, "Cuadrado");
    auto* f = Fila(col);
    // Spare width is shared one part to the model name and three to the comment.
    f->addWidget(DHModelo, 1);
    f->addWidget(DHComentario, 3);
    f->addWidget(Cuadrado);

    // 16 columns and rows; the first two columns (key and label) are fixed.
    DHWhat = new QTableWidget(16, 16, h);
    DHWhat->horizontalHeader()->hide();
    DHWhat->verticalHeader()->hide();
    DHWhat->setColumnWidth(0, 41);
    DHWhat->setColumnWidth(1, 137);
    for (int c = 2; c < 16; ++c) DHWhat->setColumnWidth(c, 80);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            auto* item = new QTableWidgetItem;
            if (c < 2) {
                // Enabled but neither editable nor selectable: the user cannot type in these two
                // columns, while FijarCelda can still write there.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            DHWhat->setItem(r, c, item);
        }
    col->addWidget(DHWhat, 1);

    DHGoHarm = Boton(h, "OK Calcular", "Iniciar Trazado");
    DHMOtro = Boton(h, "Otro", "Cargar otro Modelo del disco");
    DHMSave = Boton(h, "Salvar", "Guardar este Modelo en disco");
    InsCol = Boton(h, "InsCol");
    SupCol = Boton(h, "SupCol");
    f = Fila(col);
    for (QPushButton* b : {DHGoHarm, DHMOtro, DHMSave, InsCol, SupCol}) f->addWidget(b);
    f->addStretch(1);
    // Disponer puts this box and DatosNatales at the same corner, so they take turns;
    // Harmogramas1Click swaps them.
    DatosHarmo->setVisible(false);
}

void TForm1::CrearMenu() {
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    // With marca set, Qt flips the check mark before it sends triggered, so a handler already
    // finds the new state.
    auto item = [](QMenu* menu, const char* titulo, bool marca = false) {
        QAction* a = menu->addAction(Q(titulo));
        a->setCheckable(marca);
        return a;
    };

    QMenu* archivo = barra->addMenu(Q("&Archivo"));
    Imprimir1 = item(archivo, "Im&primir");
    Impresora1 = item(archivo, "&Impresora");
    // This entry and the next appear again in the second menu as separate actions, MrgenesdePgina1
    // and PartesDefinidos1; ConectarOpciones ties both of each pair to one function.
    MrgenesdePgina2 = item(archivo, "&Márgenes de Página y Otros"_cp);
    PartesDefinidos2 = item(archivo, "Partes Definidos");
    SuiteBergamasque1 = item(archivo, "S&uite Bergamasque");
    Restringir1 = item(archivo, "&Restringir");
    ImprimirAutomtico1 = item(archivo, "Imprimir/Archivar Au&tomático"_cp);
    ArchivarDibujo1 = item(archivo, "&Archivar Dibujo");
    archivo->addSeparator();
    Salir1 = item(archivo, "&Salir");

    QMenu* configurar = barra->addMenu(Q("Con&Figurar"));
    DiseodePgina1 = item(configurar, "Di&seño de Página"_cp);
    CalcularSiempre1 = item(configurar, "Calcular S&iempre al Cambiar", true);
    NodosPlanetarios1 = item(configurar, "Nodos &Planetarios");
    PlanetasqueseDibujan1 = item(configurar, "Planetas que se &Dibujan");
    PlanetasqueseNumeran1 = item(configurar, "Planetas que se N&umeran");
    PlanetasqueseAspectan1 = item(configurar, "Planetas que &Reciben Aspectos");
    PlanetasqueEmitenAspectos1 = item(configurar, "Planetas que &Emiten Aspectos");
    PartesDefinidos1 = item(configurar, "Partes Definidos");
    DinmicaArmnica1 = item(configurar, "Dominios &Armónicos"_cp);
    ArmnicosActivos1 = item(configurar, "Armónicos Acti&vos"_cp);
    AjustarArmonicas1 = item(configurar, "Escala para &Ondas Armónicas"_cp);
    OpcionesparaFlorArmonica1 = item(configurar, "Opciones para la Flor Armónica (p&wf)"_cp);
    PeriododeTiempoparatrnsitos1 = item(configurar, "Periodo de &Tiempo para tránsitos"_cp);
    PantallaenColor1 = item(configurar, "Pa&ntalla en Color", true);
    IndicadorparaGrises1 = item(configurar, "Indicador para &Grises", true);
    GlifosenNegro1 = item(configurar, "Gli&fos en Negro");
    ComposicindelaRueda1 = item(configurar, "&Composición de la Rueda"_cp);
    MrgenesdePgina1 = item(configurar, "&Márgenes de Página y Otros"_cp);
    ElNegroes1 = item(configurar, "El Negro es (R,G,&B)");
    Fuenteparadibujo1 = item(configurar, "Fuente para dibu&jo");

    QMenu* graficos = barra->addMenu(Q("&Gráficos"_cp));
    DiseodePgina2 = item(graficos, "&Diseño de Página"_cp);
    Sinastra1 = item(graficos, "&Sinastría"_cp, true);
    AlternarCartas1 = item(graficos, "&Alternar Cartas");
    // No QActionGroup joins the display modes, so Qt does not make their marks exclusive; the
    // handlers call MarcarModoMenu after each change of ModoPantalla.
    CartaRadical1 = item(graficos, "Carta &Radical", true);
    Harmogramas1 = item(graficos, "&Harmogramas", true);
    Estrellas1 = item(graficos, "&Estrellas (experimento)", true);
    OtrosGraficos1 = item(graficos, "&Otros Gráficos  (experimento)"_cp);

    QMenu* autor = barra->addMenu(Q("A&utor"));
    AcercaDeAutor = item(autor, "&Autor");
}

// Meant to run once: a second call would connect the signals again and run each command twice per
// click. The window is the context object of the connections, so Qt drops them when it is
// destroyed.
void TForm1::Conectar() {
    connect(Calcular, &QPushButton::clicked, this, [this] { CalcularClick(); });
    // textChanged also reports texts set by the program, so a FijarTexto that alters one of these
    // fields reaches DatosChanged too. Nombre is connected elsewhere with textEdited, which only
    // the user's typing sends.
    for (QLineEdit* e : {Fecha, Hora, DifHGMT, Latitud, Longitud, Lugar})
        connect(e, &QLineEdit::textChanged, this, [this] { DatosChanged(); });
    // Comes for typed and picked texts alike. FijarTexto and FijarElementos block the box's
    // signals, so what they set does not arrive here.
    connect(Zodiaco, &QComboBox::editTextChanged, this, [] { ModelosCambiados(); });
    // A new wheel design or aspect model joins its list when the user leaves
    // the box, presses Enter or picks an item; not at every keystroke.
    for (QComboBox* c : {Zodiaco, Aspectos}) {
        // Worked out once and copied into the lambdas, since the loop variable is gone when they
        // run.
        const ControlPrincipal cual = c == Zodiaco ? ControlPrincipal::Zodiaco : ControlPrincipal::Aspectos;
        // The filter goes on the box and on its line edit, because eventFilter accepts the loss of
        // focus from either of them.
        c->installEventFilter(this);
        if (c->lineEdit()) {
            c->lineEdit()->installEventFilter(this);
            connect(c->lineEdit(), &QLineEdit::returnPressed, this, [cual] { ConfirmarModeloLista(cual); });
        }
        connect(c, &QComboBox::activated, this, [cual] { ConfirmarModeloLista(cual); });
    }
    connect(Salir1, &QAction::triggered, this, [this] { Salir1Click(); });
    // Printing, bitmaps and batch runs.
    connect(Imprimir1, &QAction::triggered, this, [] { Imprimir1Click(); });
    connect(Impresora1, &QAction::triggered, this, [] { Impresora1Click(); });
    connect(SuiteBergamasque1, &QAction::triggered, this, [] { SuiteBergamasque1Click(); });
    connect(Restringir1, &QAction::triggered, this, [] { Restringir1Click(); });
    connect(ImprimirAutomtico1, &QAction::triggered, this, [] { ImprimirAutomtico1Click(); });
    connect(ArchivarDibujo1, &QAction::triggered, this, [] { ArchivarDibujo1Click(); });
    connect(CartaRadical1, &QAction::triggered, this, [this] { CartaRadical1Click(); });
    connect(Estrellas1, &QAction::triggered, this, [this] { Estrellas1Click(); });
    connect(Harmogramas1, &QAction::triggered, this, [this] { Harmogramas1Click(); });
    connect(OtrosGraficos1, &QAction::triggered, this, [this] { OtrosGraficos1Click(); });
    connect(DHGoHarm, &QPushButton::clicked, this, [this] { DHGoHarmClick(); });
    connect(DHMOtro, &QPushButton::clicked, this, [this] { DHMOtroClick(); });
    // Four ways lead to DiseodePgina1Click: the two menu items, the FineSelector button and a
    // double click on the image.
    for (QAction* a : {DiseodePgina1, DiseodePgina2}) connect(a, &QAction::triggered, this, [] { DiseodePgina1Click(); });
    connect(FineSelector, &QPushButton::clicked, this, [] { DiseodePgina1Click(); });
    // A plain callback, not a Qt signal: it holds one function, and a second assignment replaces
    // the first.
    Imagen->AlPulsarDoble = [] { DiseodePgina1Click(); };
    connect(MenuRapido, &QPushButton::clicked, this, [] { MenuRapidoClick(); });
    connect(AcercaDeAutor, &QAction::triggered, this, [] {
        // exec() runs its own event loop and returns when the dialog is closed. Without a
        // registered dialog the menu item does nothing.
        if (AboutBox) AboutBox->exec();
    });
    ConectarCamposNatales();
    ConectarOpciones();
}

void TForm1::ConectarCamposNatales() {
    // Ties a pair of arrows to one action, called with 1 for up and -1 for down. The action is
    // captured by value because the local std::function is gone when the clicks arrive.
    auto giro = [this](TBotonGiro* g, std::function<void(int)> accion) {
        connect(g->Arriba, &QToolButton::clicked, this, [accion] { accion(1); });
        connect(g->Abajo, &QToolButton::clicked, this, [accion] { accion(-1); });
    };
    const std::pair<TBotonGiro*, GiroFecha> fechas[] = {
        {SBDia, GiroFecha::Dia},   {SBMes, GiroFecha::Mes},       {SBAnno, GiroFecha::Anno},
        {SBDecada, GiroFecha::Decada}, {SBCent, GiroFecha::Siglo}, {SBHora, GiroFecha::Hora},
        {SBMin, GiroFecha::Minuto}, {SBSeg, GiroFecha::Incremento},
    };
    // c = cual copies the enum value into the lambda, which outlives both the array and the loop's
    // reference to it.
    for (const auto& [boton, cual] : fechas) giro(boton, [c = cual](int s) { GirarFecha(c, s); });
    giro(SpinLat, [](int s) { GirarLatitud(s); });
    giro(SpinLon, [](int s) { GirarLongitud(s); });
    connect(UpDownBy, &QPushButton::clicked, this, [this] { UpDownByClick(); });
    connect(Ahora, &QPushButton::clicked, this, [this] { AhoraClick(); });
    connect(Buscar, &QPushButton::clicked, this, [this] { BuscarClk(); });
    connect(AbrirLista, &QPushButton::clicked, this, [this] { NombreDblClick(); });
    connect(ListaLugares, &QPushButton::clicked, this, [this] { LugarArchivo(); });
    connect(RSLugar, &QPushButton::clicked, this, [this] { RSLugarClick(); });
    connect(flipper, &QPushButton::clicked, this, [this] { AlternarCartas1Click(); });
    connect(AlternarCartas1, &QAction::triggered, this, [this] { AlternarCartas1Click(); });
    // A new name typed over a record is asked about when the field is left.
    // A new name is an edit of the record like any other field (noted after the
    // name's own bookkeeping, which needs the record as it was).
    connect(Nombre, &QLineEdit::textEdited, this, [this] {
        NombreEditado();
        DatosChanged();
    });
    // Qt sends editingFinished on Enter as well as on loss of focus, so the question can come
    // while the cursor is still in the field.
    connect(Nombre, &QLineEdit::editingFinished, this, [] { ConfirmarNombreNuevo(); });
    // The coordinates shown belong to a place: a name typed over it is looked
    // up before "&Calcular" uses them; coordinates typed are the user's own.
    for (QLineEdit* e : {Latitud, Longitud}) connect(e, &QLineEdit::textEdited, this, [] { CoordenadasTecleadas(); });
    // Keys in the name and place fields, and double clicks on the fields.
    for (QLineEdit* e : {Nombre, Lugar, Latitud, Longitud, DifHGMT, EdadActual}) e->installEventFilter(this);
    Imagen->AlMoverRaton = [this](int x, int y) { ImagenMouseMove(x, y); };
    Imagen->AlPulsar = [this] { ImagenClick(); };
}

void TForm1::ConectarOpciones() {
    const std::pair<QCheckBox*, ControlPrincipal> casillas[] = {
        {UseHelio, ControlPrincipal::UseHelio}, {UseSider, ControlPrincipal::UseSider},
        {UseAR, ControlPrincipal::UseAR},       {UseACIMUT, ControlPrincipal::UseACIMUT},
        {UseDOM, ControlPrincipal::UseDOM},
    };
    // clicked comes from the user's click but not from setChecked, so FijarMarcado can set a box
    // without running CasillaOpcionPulsada.
    for (const auto& [casilla, cual] : casillas)
        connect(casilla, &QCheckBox::clicked, this, [c = cual] { CasillaOpcionPulsada(c); });
    connect(casas, &QPushButton::clicked, this, [this] { casasClick(); });
    // With textChanged, a new harmonic written by the program takes the same path as a typed one;
    // the sub-harmonic below works alike.
    connect(Armonico, &QLineEdit::textChanged, this, [] { ArmonicoCambiado(); });
    connect(OndaArm, &QLineEdit::textChanged, this, [] { SubarmonicoCambiado(); });
    connect(SpinButton1->Arriba, &QToolButton::clicked, this, [] { GirarArmonico(1); });
    connect(SpinButton1->Abajo, &QToolButton::clicked, this, [] { GirarArmonico(-1); });
    connect(MoveWave->Arriba, &QToolButton::clicked, this, [] { GirarSubarmonico(1); });
    connect(MoveWave->Abajo, &QToolButton::clicked, this, [] { GirarSubarmonico(-1); });
    const std::pair<TBotonGiro*, GiroEdad> edades[] = {
        {SpinButton2, GiroEdad::Anno}, {SpinButton3, GiroEdad::Dia}, {SpinButton4, GiroEdad::MesLunar}};
    // The same scheme as giro in ConectarCamposNatales: 1 for up and -1 for down, with the unit of
    // the step copied into each lambda.
    for (const auto& [boton, cual] : edades) {
        connect(boton->Arriba, &QToolButton::clicked, this, [c = cual] { GirarEdad(c, 1); });
        connect(boton->Abajo, &QToolButton::clicked, this, [c = cual] { GirarEdad(c, -1); });
    }
    connect(EstiloProg, &QPushButton::clicked, this, [this] { EstiloProgClick(); });
    // The menu item toggles its own check mark; the button goes through it.
    connect(Sinastra1, &QAction::triggered, this, [this] { Sinastra1Click(); });
    connect(sinonoff, &QPushButton::clicked, Sinastra1, &QAction::trigger);

    // The switches keep their check marks themselves.
    connect(CalcularSiempre1, &QAction::triggered, this, [] { AlternarCalcularSiempre(); });
    connect(PantallaenColor1, &QAction::triggered, this, [] { AlternarPantallaEnColor(); });
    connect(IndicadorparaGrises1, &QAction::triggered, this, [] { AlternarIndicadorGrises(); });
    connect(GlifosenNegro1, &QAction::triggered, this, [] { AlternarGlifosEnNegro(); });
    connect(Fuenteparadibujo1, &QAction::triggered, this, [] { AlternarFuenteDibujo(); });

    // One row for each option edited through EditarOpcionMenu. A further option of this kind needs
    // its ComandoCaja value and a row here, but no handler of its own.
    const std::pair<QAction*, ComandoCaja> cajas[] = {
        {PlanetasqueseDibujan1, ComandoCaja::Dibujados},
        {PlanetasqueseNumeran1, ComandoCaja::Numerados},
        {PlanetasqueseAspectan1, ComandoCaja::Receptores},
        {PlanetasqueEmitenAspectos1, ComandoCaja::Emisores},
        {DinmicaArmnica1, ComandoCaja::Dominios},
        {ComposicindelaRueda1, ComandoCaja::Composicion},
        {PeriododeTiempoparatrnsitos1, ComandoCaja::Periodo},
        {AjustarArmonicas1, ComandoCaja::EscalaOndas},
        {ArmnicosActivos1, ComandoCaja::Activos},
        {OpcionesparaFlorArmonica1, ComandoCaja::Flor},
        {ElNegroes1, ComandoCaja::Negro},
    };
    for (const auto& [item, cual] : cajas)
        connect(item, &QAction::triggered, this, [c = cual] { EditarOpcionMenu(c); });
    connect(NodosPlanetarios1, &QAction::triggered, this, [] { EditarNodosPlanetarios(); });
    for (QAction* a : {MrgenesdePgina1, MrgenesdePgina2})
        connect(a, &QAction::triggered, this, [] { EditarMargenesPagina(); });
    for (QAction* a : {PartesDefinidos1, PartesDefinidos2})
        connect(a, &QAction::triggered, this, [] { EditarPartesDefinidos(); });

    connect(DHMSave, &QPushButton::clicked, this, [this] { DHMSaveClick(); });
    connect(InsCol, &QPushButton::clicked, this, [] { InsertarColumnaPanel(); });
    connect(SupCol, &QPushButton::clicked, this, [] { SuprimirColumnaPanel(); });
}

// Sees the events of the watched boxes before they do. Only Enter pressed in Lugar is swallowed;
// every other path ends in the base class call, so the box still gets its event after the handler
// has run.
bool TForm1::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress && objeto == Lugar) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // A held Enter repeats its press; the repeats are swallowed as well, but do not open
            // the picker again. As the line edit never sees the key, it sends no returnPressed or
            // editingFinished for it.
            if (!tecla->isAutoRepeat()) LugarKeyDown(tecla->key());
            return true;
        }
    }
    if (e->type() == QEvent::KeyRelease) {
        // At the release the field has already dealt with the press. On Enter, editingFinished and
        // with it ConfirmarNombreNuevo have therefore run before NombreKeyUp is called.
        const auto* tecla = static_cast<QKeyEvent*>(e);
        // A held key repeats its release; the field reacts once, as to one key.
        if (!tecla->isAutoRepeat() && objeto == Nombre) NombreKeyUp(tecla->key());
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        if (objeto == Nombre) NombreDblClick();
        if (objeto == Lugar) LugarDblClick();
        // A double click on a coordinate opens the picker too, and the search starts from the text
        // of Lugar, not from the figures clicked.
        if (objeto == Latitud || objeto == Longitud) LugarArchivo();
        if (objeto == DifHGMT) DifHGMTDblClick();
        if (objeto == EdadActual) EdadActualDblClick();
    }
    if (e->type() == QEvent::FocusOut) {
        // Conectar calls ConfirmarModeloLista on Enter and on a picked item as well, so the same
        // text can come a second time when the box is left; the function has to put up with that.
        for (QComboBox* c : {Zodiaco, Aspectos})
            if (objeto == c || objeto == c->lineEdit()) {
                // Focus moving into the box's own popup is not leaving it.
                if (!c->view() || !c->view()->isVisible())
                    ConfirmarModeloLista(c == Zodiaco ? ControlPrincipal::Zodiaco : ControlPrincipal::Aspectos);
                break;
            }
    }
    return QMainWindow::eventFilter(objeto, e);
}

// ---- Layout ------------------------------------------------------------------------------

void TForm1::Disponer() {
    // The boxes are never lower than the column needs. If it needs 700 pixels and the window
    // offers 600, they are 700 high and the last 100 lie below the edge.
    const int alto = std::max(centro_->height(), DatosNatales->sizeHint().height());
    DatosNatales->setGeometry(0, 0, AnchoColumnaDatos, alto);
    DatosHarmo->setGeometry(0, 0, std::max(centro_->width(), 400), alto);
    if (panel_.isValid()) {
        // The panel takes all the room beside the fields; what does not fit scrolls.
        const int ancho = std::max(60, centro_->width() - panel_.left());
        // Only the corner of panel_ counts here; the size is taken anew from the window. With the
        // corner at 270, a client width of 1000 leaves 730 for the page, while a width of 300
        // leaves 30, which is raised to 60.
        const int altoPanel = std::max(60, centro_->height() - panel_.top());
        SoportaImagen->setGeometry(panel_.left(), panel_.top(), ancho, altoPanel);
        // Once LienzoImagen has set mapaEntregado_, resizing changes only the view around the
        // bitmap and no longer the bitmap itself.
        if (isVisible() && !mapaEntregado_) AjustarCuadrado(ancho, altoPanel);
    }
}

void TForm1::AjustarCuadrado(int ancho, int alto) {
    // The side guessed from the screen at start is mended to the room the
    // shown window really gives, as long as no page holds the bitmap yet.
    // What was written on it at start is carried over.
    const int lado = LadoImagenCuadrada(ancho, alto);
    // Without this test each resize event would build a new bitmap and copy the image, even with
    // the side unchanged.
    if (Imagen->Mapa() && Imagen->width() == lado && Imagen->height() == lado) return;
    // copy() gives the image its own pixels, which have to outlast the bitmap that CrearMapa is
    // about to replace. Without a bitmap the image stays null and nothing is carried over.
    const QImage antes = Imagen->Mapa() ? ImagenDe(*Imagen->Mapa()).copy() : QImage();
    Imagen->CrearMapa(lado);
    Imagen->resize(lado, lado);
    if (!antes.isNull()) {
        // The painter stays with the bitmap, so its transform and clip are put aside for this copy
        // and given back afterwards. The old image is not scaled: going from a side of 700 to 600
        // cuts 100 pixels off at the right and at the bottom.
        QPainter& p = PintorDe(*Imagen->Mapa());
        p.save();
        p.resetTransform();
        p.setClipping(false);
        p.drawImage(0, 0, antes);
        p.restore();
    }
}

void TForm1::FijarTamanoMinimo() {
    // Enough for the whole field column and a strip of the page beside it.
    QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    // 768 stands in for the height when Qt knows no screen.
    const int altoUtil = pantalla ? pantalla->availableGeometry().height() : 768;
    const int alto = DatosNatales->sizeHint().height() + menuBar()->sizeHint().height();
    // The height is capped so that the window can fit on a low screen: a column and menu of 800
    // pixels on a usable height of 768 give a minimum of 728, not 800.
    setMinimumSize(AnchoColumnaDatos + 160, std::min(alto, altoUtil - 40));
}

// Decides where the page panel starts and makes the first bitmap. The sizes are estimated from the
// screen, not measured on the window, so this can run before the window is shown; Disponer and
// AjustarCuadrado correct the estimate later.
void TForm1::PrepararSuperficie() {
    QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect util = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window is shown maximised: its client area is the usable screen
    // less the title bar and the menu.
    const int altoVentana = util.height();
    const int altoCliente =
        altoVentana - style()->pixelMetric(QStyle::PM_TitleBarHeight) - menuBar()->sizeHint().height();
    const TRect r = DistribuirPanelImagen(AnchoDatosNatales(), util.width(), util.height(), altoCliente,
                                          Nombre->sizeHint().height(), altoVentana);
    // TRect holds edges and QRect a corner with a size, so Left 270 and Right 1000 become a width
    // of 730. A valid panel_ is also what allows Disponer to place the page area.
    panel_ = QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    SoportaImagen->setGeometry(panel_);
    const int lado = LadoImagenCuadrada(r.Right - r.Left, r.Bottom - r.Top);
    ProbarColor("zil.zil");
    CrearPaleta(ArchivoPaleta);
    Imagen->CrearMapa(lado);
    // Widget and bitmap need the same side: paintEvent does not scale, and mouse positions are
    // passed on as bitmap pixels.
    Imagen->resize(lado, lado);
    // Has to follow the new panel_. On a window already visible, and with no page handed out, it
    // may replace the bitmap just made with one of the measured size.
    Disponer();
}

// Publishes the size of centro_, the area without title bar and menu, in two globals. They are
// plain copies and go stale unless this runs after each change.
void TForm1::FormResize() {
    AnchoClientePrincipal = AnchoCliente();
    AltoClientePrincipal = AltoCliente();
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // centro_ has no layout of its own, so its children are placed by hand and stay where they are
    // unless Disponer runs on each resize.
    Disponer();
    FormResize();
}

void TForm1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // A window that becomes active writes its own size into the globals again; losing activation
    // changes nothing.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormResize();
}

// ---- Handlers ----------------------------------------------------------------------------

void TForm1::CalcularClick() {
    // A place name typed over another place's coordinates is looked up first,
    // as "L" does: the chart is never drawn silently at another place.
    if (LugarSinBuscar()) LugarArchivo(true);
    // The text is trimmed first, so a name made of blanks counts as empty. The notice does not
    // stop the calculation that follows.
    if (Recortar(DeQString(Nombre->text())).empty()) AvisarNombreVacio();
    Recalcular();  // a new name typed is settled there first
}

void TForm1::DatosChanged() { MarcarDatosModificados(); }

void TForm1::Salir1Click() {
    // A false answer cancels the command and leaves the window open.
    if (!SalirPrincipal()) return;
    // Set before close(), which leads to closeEvent; without the flag that handler would call
    // SalirPrincipal a second time.
    cerrando_ = true;
    close();
}

void TForm1::closeEvent(QCloseEvent* e) {
    // The title bar's close button asks about unsaved natal data as "&Salir" does.
    if (cerrando_ || SalirPrincipal()) {
        // Stays set, so a further close event is accepted without asking again.
        cerrando_ = true;
        e->accept();
        // Runs only for an accepted close, and is skipped while no callback is set.
        if (AlCerrar) AlCerrar();
    } else {
        e->ignore();
    }
}

void TForm1::CartaRadical1Click() {
    // Qt has already flipped the clicked item's mark, so MarcarModoMenu is called even when the
    // mode was 0 before.
    ModoPantalla = 0;
    MarcarModoMenu();
    Recalcular();
}

void TForm1::Estrellas1Click() {
    const std::uint8_t anterior = ModoPantalla;
    // Noted before anything changes, because the cancelled path below has to put back the
    // visibility of all three areas as well as the mode.
    const bool harmo = DatosHarmo->isVisible(), natales = DatosNatales->isVisible(),
               superficie = SoportaImagen->isVisible();
    ModoPantalla = 1;
    MarcarModoMenu();
    // Cleared first, so that a cancellation left from an earlier run is not taken for one of this
    // Recalcular.
    HojaParametrosCancelada = false;
    Recalcular();
    // "Cancelar" on the star map's sheet ends the command: the mode and the
    // panels come back as they were (Recalcular put the page back); from the
    // star map itself it leaves to the page mode, as Recalcular did.
    if (!HojaParametrosCancelada || anterior == 1) return;
    ModoPantalla = anterior;
    MarcarModoMenu();
    DatosHarmo->setVisible(harmo);
    DatosNatales->setVisible(natales);
    SoportaImagen->setVisible(superficie);
}

// Shows the panel without drawing; the drawing waits for DHGoHarmClick. A model name already in
// the field is kept. With an empty field the page's own model is used, and if there is none
// either, the user is asked for a file.
void TForm1::Harmogramas1Click() {
    const std::uint8_t anterior = ModoPantalla;
    ModoPantalla = 2;
    MarcarModoMenu();
    if (DHModelo->text().isEmpty()) {
        if (!ModeloArmonogramaPagina.empty()) {
            // The path is split in two: "modelos/uno.DHQ" gives the folder "modelos" and the name
            // "uno.DHQ" in the field. DHMOtroClick joins the two again for its dialog.
            const fs::path ruta = RutaDe1252(ModeloArmonogramaPagina);
            CarpetaHarmogramas = RutaA1252(ruta.parent_path());
            DHModelo->setText(AQString(RutaA1252(ruta.filename())));
            DHComentario->setText(AQString(ComentarioModeloPagina));
        } else if (!DHMOtroClick()) {
            // Without a model there is no harmogram to show: a cancelled
            // dialog leaves the window as it was.
            ModoPantalla = anterior;
            MarcarModoMenu();
            return;
        }
    }
    // Reached only with a model name in the field. The panel lies over the birth data, so that
    // column and the page are hidden along with showing it.
    DatosHarmo->setVisible(true);
    DatosNatales->setVisible(false);
    SoportaImagen->setVisible(false);
}

void TForm1::DHGoHarmClick() {
    ModoPantalla = 2;
    PrepararPaginaPantalla();
    // Without a bitmap the pointer is null and the blanking is skipped. On a visible window this
    // call also ends the refitting of the bitmap by Disponer.
    if (Lienzo* l = LienzoImagen()) {
        // Pen and brush are both white, so the rectangle blanks the page without leaving an
        // outline.
        l->Brush.Color = l->Pen.Color = RGB(255, 255, 255);
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Rectangle(0, 0, DispositivoActual.Ancho, DispositivoActual.Alto);
    }
    // Cut once and stored before the drawing starts, so the global and the output hook get the
    // same text.
    ComentarioModeloPagina = CortarTexto(DeQString(DHComentario->text()), 255);
    LlamarGancho(GanchosSalida().FijarComentarioModelo, ComentarioModeloPagina);
    DibujarArmonogramaPanel();
}

// Returns false only when the dialog is cancelled, and then no field has changed;
// Harmogramas1Click relies on this to take its mode back.
bool TForm1::DHMOtroClick() {
    std::string nombre = UnirCarpetaYArchivo(CarpetaHarmogramas, DeQString(DHModelo->text()));
    // nombre goes in as the suggested path and is read back below as the chosen one.
    if (!Plataforma().DialogoAbrir("Abrir", "Modelos de Dinámica (*.DHQ)|*.DHQ"_cp, nombre)) return false;
    const fs::path ruta = RutaDe1252(nombre);
    CarpetaHarmogramas = RutaA1252(ruta.parent_path());
    const auto& leer = GanchosPrincipal().LeerModeloArmonograma;
    // The reader gets the table through rejilla_ and returns the model's comment. While no reader
    // is set, the table and the comment stay as they were, but the new name is still entered.
    if (leer) DHComentario->setText(AQString(leer(*rejilla_, nombre)));
    DHModelo->setText(AQString(RutaA1252(ruta.filename())));
    return true;
}

// ---- Natal fields ------------------------------------------------------------------------

void TForm1::NombreKeyUp(int tecla) {
    // Keys without a case of their own are passed on as Otra, not dropped, so TeclaEnNombre also
    // learns of ordinary typing. Return and the keypad's Enter both count as Intro.
    TeclaNombre t = TeclaNombre::Otra;
    switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter: t = TeclaNombre::Intro; break;
        case Qt::Key_F1: t = TeclaNombre::F1; break;
        case Qt::Key_F2: t = TeclaNombre::F2; break;
        case Qt::Key_PageUp: t = TeclaNombre::RePag; break;
        case Qt::Key_PageDown: t = TeclaNombre::AvPag; break;
        case Qt::Key_Down: t = TeclaNombre::Abajo; break;
        case Qt::Key_Up: t = TeclaNombre::Arriba; break;
        default: break;
    }
    TeclaEnNombre(t);
}

void TForm1::NombreDblClick() { AbrirListaDeFichas(); }

void TForm1::AhoraClick() {
    NuevaFichaAhora();
    // The new record waits for its person: the name is selected in its field,
    // so typing replaces "ahora" instead of going to the "+" button (where a
    // blank would add yet another record).
    Nombre->setFocus(Qt::OtherFocusReason);
    Nombre->selectAll();
}

void TForm1::BuscarClk() { BuscarFichaEnArchivo(); }

void TForm1::UpDownByClick() { PedirIncrementoPaso(); }

// Opens the picker on the text of Lugar. A chosen place fills the fields. Otherwise the present
// coordinates stand, and a notice follows if the place is unknown or, failing that, if the call
// came from CalcularClick.
void TForm1::LugarArchivo(bool alCalcular) {
    const std::string texto = DeQString(Lugar->text());
    // The :: calls the free function. The values are read from the picker's own fields after it
    // has closed, so Geode must still exist then; without it the case is treated as no choice.
    if (::AbrirSelectorLugar(true, texto) == mrOk && Geode) {
        AplicarLugarElegido({DeQString(Geode->Lugar->text()), DeQString(Geode->Lat->text()),
                             DeQString(Geode->Long->text()), DeQString(Geode->difHGMT->text())});
        // Typing goes on after the place, not in it (Enter there would open
        // the picker again), as a Tab would take it there.
        Latitud->setFocus(Qt::TabFocusReason);
        return;
    }
    // Asked and answered: the coordinates shown are the ones the user keeps.
    FijarLugarDeCoordenadas(texto);
    // The unknown place comes first: its notice is given whoever called, and the one for
    // CalcularClick is then left out, so the user sees one message at most.
    if (Geode && Geode->LugarDesconocido) {
        AvisarLugarDesconocido(texto);
        Latitud->setFocus(Qt::TabFocusReason);
    } else if (alCalcular) {
        AvisarCoordenadasDeLosCampos(texto);
    }
}

void TForm1::LugarKeyDown(int tecla) {
    // eventFilter has made the same test already; here it keeps any other caller from opening the
    // picker with another key.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) LugarArchivo();
}

void TForm1::LugarDblClick() { MostrarLugaresDeFicha(); }

void TForm1::RSLugarClick() { AlternarBloqueLugar(); }

void TForm1::DifHGMTDblClick() { ZonaDesdeLongitud(); }

void TForm1::AlternarCartas1Click() { AlternarCartas(); }

void TForm1::ImagenMouseMove(int x, int y) { LecturaRaton(x, y); }

void TForm1::ImagenClick() { LugarDesdeImagen(); }

// ---- Chart options -----------------------------------------------------------------------

void TForm1::casasClick() { SiguienteSistemaCasas(); }

// The check mark is already flipped when this runs, whether the click came from the menu or from
// sinonoff, which triggers the same action.
void TForm1::Sinastra1Click() { SinastriaCambiada(); }

void TForm1::EdadActualDblClick() { EdadHoy(); }

void TForm1::EstiloProgClick() { SiguienteEstiloProgresion(); }

void TForm1::DHMSaveClick() { GuardarModeloPanel(); }

// ---- TVistaPrincipal ----------------------------------------------------------------------

QObject* TForm1::Control(ControlPrincipal c) const {
    // A key without an entry gives null. qobject_cast accepts null and returns null, so the
    // accessors below need no test of their own for a missing control.
    const auto it = controles_.find(c);
    return it == controles_.end() ? nullptr : it->second;
}

// Tries the kinds of control in turn, and one without text, such as SoportaImagen, gives an empty
// string. Captions come with their ampersand: RSLugar starts out as "&1", not "1".
std::string TForm1::Texto(ControlPrincipal c) const {
    QObject* o = Control(c);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return DeQString(e->text());
    if (auto* b = qobject_cast<QComboBox*>(o)) return DeQString(b->currentText());
    if (auto* g = qobject_cast<QGroupBox*>(o)) return DeQString(g->title());
    if (auto* p = qobject_cast<QAbstractButton*>(o)) return DeQString(p->text());
    if (auto* l = qobject_cast<QLabel*>(o)) return DeQString(l->text());
    if (auto* a = qobject_cast<QAction*>(o)) return DeQString(a->text());
    return {};
}

void TForm1::FijarTexto(ControlPrincipal c, const std::string& texto) {
    QObject* o = Control(c);
    const QString t = AQString(texto);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        // Signals are not blocked here, unlike in the combo box branch: a changed text in Fecha
        // goes on to DatosChanged, and one in Armonico to ArmonicoCambiado.
        e->setText(t);
    } else if (auto* b = qobject_cast<QComboBox*>(o)) {
        // Without the blocker, a design set by the program would run ModelosCambiados through
        // editTextChanged.
        const QSignalBlocker bloqueo(b);
        if (b->isEditable())
            b->setEditText(t);
        else
            b->setCurrentText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(t);
    } else if (auto* p = qobject_cast<QAbstractButton*>(o)) {
        p->setText(t);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(t);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(t);
    }
}

// Controls that are neither buttons nor menu actions, and keys without a control, count as not
// marked.
bool TForm1::Marcado(ControlPrincipal c) const {
    QObject* o = Control(c);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->isChecked();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isChecked();
    return false;
}

// setChecked sends toggled, but neither clicked nor triggered. The commands hang on those two, so
// a mark set here does not run its command.
void TForm1::FijarMarcado(ControlPrincipal c, bool marcado) {
    QObject* o = Control(c);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setChecked(marcado);
    if (auto* a = qobject_cast<QAction*>(o)) a->setChecked(marcado);
}

// A key may stand for a widget or for a menu action; a QAction is not a QWidget, so at most one of
// the two branches applies.
void TForm1::FijarVisible(ControlPrincipal c, bool visible) {
    QObject* o = Control(c);
    if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
    if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(visible);
}

void TForm1::FijarColorTexto(ControlPrincipal c, TColor color) {
    auto* w = qobject_cast<QWidget*>(Control(c));
    if (!w) return;
    QPalette p = w->palette();
    // Changes only the Text role, with which line edits and combo boxes write; labels and buttons
    // draw with other roles. The rest of the palette is kept.
    p.setColor(QPalette::Text, QColor(RojoDe(color), VerdeDe(color), AzulDe(color)));
    w->setPalette(p);
}

// Gives the items in list order. A control that is not a combo box yields the same empty vector as
// an empty list.
std::vector<std::string> TForm1::Elementos(ControlPrincipal c) const {
    std::vector<std::string> v;
    if (auto* b = qobject_cast<QComboBox*>(Control(c)))
        for (int i = 0; i < b->count(); ++i) v.push_back(DeQString(b->itemText(i)));
    return v;
}

void TForm1::FijarElementos(ControlPrincipal c, const std::vector<std::string>& elementos) {
    auto* b = qobject_cast<QComboBox*>(Control(c));
    if (!b) return;
    // Emptying and refilling the box changes its text in between; blocked, those changes do not
    // reach ModelosCambiados.
    const QSignalBlocker bloqueo(b);
    // Saved because clear() also empties the edit field. It is put back in an editable box even
    // when the new list lacks it; in a box that is not editable, such as Estilos, the old choice
    // is not restored.
    const QString texto = b->currentText();
    b->clear();
    for (const std::string& e : elementos) b->addItem(AQString(e));
    if (b->isEditable()) b->setEditText(texto);
}

Lienzo* TForm1::LienzoImagen() {
    // From here on the page belongs to whoever draws on it, so Disponer stops refitting the
    // bitmap. Before the window is shown the canvas can be used without this effect, and
    // AjustarCuadrado carries over what was drawn.
    if (isVisible()) mapaEntregado_ = true;
    return Imagen->Mapa();
}

// Equal to the bitmap's width once PrepararSuperficie has run, because each CrearMapa here is
// followed by a resize to the same side.
int TForm1::AnchoControlImagen() const { return Imagen->width(); }

int TForm1::AltoControlImagen() const { return Imagen->height(); }

// Drawing on the bitmap does not repaint the widget, so this has to be called afterwards. update()
// only queues the repaint, and several calls in a row may end in one.
void TForm1::ImagenCambiada() { Imagen->update(); }

TRejillaTextos& TForm1::RejillaModelo() { return *rejilla_; }

// The width last given by Disponer, which is AnchoColumnaDatos. PrepararSuperficie passes it on
// when the page panel is laid out.
int TForm1::AnchoDatosNatales() const { return DatosNatales->width(); }

int TForm1::AnchoCliente() const { return centro_->width(); }

int TForm1::AltoCliente() const { return centro_->height(); }

void TForm1::GuardarPagina() {
    // One copy is kept, and each call replaces it. Without a bitmap it becomes a null image, which
    // RestaurarPagina takes as nothing to restore.
    copiaPagina_ = Imagen->Mapa() ? ImagenDe(*Imagen->Mapa()).copy() : QImage();
}

void TForm1::RestaurarPagina() {
    auto* mapa = Imagen->Mapa();
    if (!mapa || copiaPagina_.isNull()) return;
    QPainter& p = PintorDe(*mapa);
    // The drawing code's transform and clip are set aside, or the copy could land displaced or
    // cut, and they are given back at the end.
    p.save();
    p.resetTransform();
    p.setClipping(false);
    // Source replaces the pixels together with their transparency instead of blending them over
    // the present drawing, so nothing drawn since shows through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Placed at the top left corner without scaling. The copy is kept, so the same page can be
    // restored more than once.
    p.drawImage(0, 0, copiaPagina_);
    p.restore();
    Imagen->update();
}
