// The main window "Cartabel": the natal data and chart options on the left
// (DatosNatales), the square drawing surface Imagen on the right
// (SoportaImagen), the harmogram panel DatosHarmo and the main menu. The
// window only shows controls and passes their events on; what the commands
// do lives in shell/principal and shell/recalculo, which reach the controls
// through TVistaPrincipal.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <functional>
#include <map>
#include <memory>

#include "shell/ganchos.h"
#include "shell/principal.h"

class LienzoImagen;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class TBotonGiro;

// What the menu item "&Otros Graficos  (experimento)" does: the program
// installs the showing of the pattern window; nothing while unset.
extern std::function<void()> MostrarOtrosGraficos;

// The drawing surface: shows the square bitmap at its top-left corner.
class TImagen : public QWidget {
public:
    explicit TImagen(QWidget* padre = nullptr);
    ~TImagen() override;
    // Makes a new white bitmap lado x lado; the old one goes.
    void CrearMapa(int lado);
    LienzoImagen* Mapa() { return mapa_.get(); }

    std::function<void(int, int)> AlMoverRaton;
    std::function<void()> AlPulsar;
    std::function<void()> AlPulsarDoble;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<LienzoImagen> mapa_;
};

class TForm1 : public QMainWindow, public TVistaPrincipal {
public:
    explicit TForm1(QWidget* padre = nullptr);
    ~TForm1() override;

    // ---- Natal data (left column) ------------------------------------------------
    QGroupBox* DatosNatales = nullptr;
    QLineEdit* Nombre = nullptr;
    QPushButton* AbrirLista = nullptr;
    QLineEdit* Fecha = nullptr;
    TBotonGiro *SBDia = nullptr, *SBMes = nullptr, *SBAnno = nullptr, *SBDecada = nullptr, *SBCent = nullptr;
    QLineEdit* Hora = nullptr;
    TBotonGiro *SBHora = nullptr, *SBMin = nullptr, *SBSeg = nullptr;
    QPushButton* UpDownBy = nullptr;
    QLineEdit* DifHGMT = nullptr;
    QPushButton* Ahora = nullptr;
    QPushButton* Buscar = nullptr;
    QLineEdit* Lugar = nullptr;
    QPushButton* ListaLugares = nullptr;
    QPushButton* RSLugar = nullptr;
    QLineEdit* Latitud = nullptr;
    TBotonGiro* SpinLat = nullptr;
    QLineEdit* Longitud = nullptr;
    TBotonGiro* SpinLon = nullptr;
    QPushButton* flipper = nullptr;
    // Chart options.
    QCheckBox *UseHelio = nullptr, *UseSider = nullptr, *UseAR = nullptr, *UseACIMUT = nullptr, *UseDOM = nullptr;
    QPushButton* casas = nullptr;
    QComboBox* Zodiaco = nullptr;
    QComboBox* Aspectos = nullptr;
    QComboBox* Estilos = nullptr;  // invisible: the lines of "emodels.txt"
    QLineEdit* Armonico = nullptr;
    TBotonGiro* SpinButton1 = nullptr;
    QLineEdit* OndaArm = nullptr;
    TBotonGiro* MoveWave = nullptr;
    QLineEdit* EdadActual = nullptr;
    QPushButton* EstiloProg = nullptr;
    TBotonGiro *SpinButton2 = nullptr, *SpinButton3 = nullptr, *SpinButton4 = nullptr;
    QLineEdit* DurCiclo = nullptr;
    QPushButton* sinonoff = nullptr;
    QPushButton* Calcular = nullptr;
    QPushButton* FineSelector = nullptr;
    QPushButton* MenuRapido = nullptr;
    QLabel* LeftCoord = nullptr;
    QLabel* RightCoord = nullptr;

    // ---- Harmogram panel -------------------------------------------------------------
    QGroupBox* DatosHarmo = nullptr;
    QTableWidget* DHWhat = nullptr;
    QLineEdit* DHModelo = nullptr;
    QLineEdit* DHComentario = nullptr;
    QCheckBox* Cuadrado = nullptr;
    QPushButton *DHGoHarm = nullptr, *DHMOtro = nullptr, *DHMSave = nullptr, *InsCol = nullptr, *SupCol = nullptr;

    // ---- Drawing surface ------------------------------------------------------------
    QFrame* SoportaImagen = nullptr;
    TImagen* Imagen = nullptr;

    // ---- Main menu ------------------------------------------------------------------
    QAction *Imprimir1 = nullptr, *Impresora1 = nullptr, *MrgenesdePgina2 = nullptr, *PartesDefinidos2 = nullptr,
            *SuiteBergamasque1 = nullptr, *Restringir1 = nullptr, *ImprimirAutomtico1 = nullptr,
            *ArchivarDibujo1 = nullptr, *Salir1 = nullptr;
    QAction *DiseodePgina1 = nullptr, *CalcularSiempre1 = nullptr, *NodosPlanetarios1 = nullptr,
            *PlanetasqueseDibujan1 = nullptr, *PlanetasqueseNumeran1 = nullptr, *PlanetasqueseAspectan1 = nullptr,
            *PlanetasqueEmitenAspectos1 = nullptr, *PartesDefinidos1 = nullptr, *DinmicaArmnica1 = nullptr,
            *ArmnicosActivos1 = nullptr, *AjustarArmonicas1 = nullptr, *OpcionesparaFlorArmonica1 = nullptr,
            *PeriododeTiempoparatrnsitos1 = nullptr, *PantallaenColor1 = nullptr, *IndicadorparaGrises1 = nullptr,
            *GlifosenNegro1 = nullptr, *ComposicindelaRueda1 = nullptr, *MrgenesdePgina1 = nullptr,
            *ElNegroes1 = nullptr, *Fuenteparadibujo1 = nullptr;
    QAction *DiseodePgina2 = nullptr, *Sinastra1 = nullptr, *AlternarCartas1 = nullptr, *CartaRadical1 = nullptr,
            *Harmogramas1 = nullptr, *Estrellas1 = nullptr, *OtrosGraficos1 = nullptr;
    QAction* AcercaDeAutor = nullptr;

    // Called once the main window has closed for good (the program ends then).
    std::function<void()> AlCerrar;

    // ---- Handlers ---------------------------------------------------------------------
    void CalcularClick();
    void DatosChanged();
    void Salir1Click();
    void CartaRadical1Click();
    void Estrellas1Click();
    void Harmogramas1Click();
    void OtrosGraficos1Click() {
        if (MostrarOtrosGraficos) MostrarOtrosGraficos();
    }
    void DHGoHarmClick();
    // True when a model was loaded (not cancelled).
    bool DHMOtroClick();
    // Natal fields.
    void NombreKeyUp(int tecla);
    void NombreDblClick();
    void AhoraClick();
    void BuscarClk();
    void UpDownByClick();
    // The place picker on the text of Lugar. From "&Calcular" (`alCalcular`)
    // a known place left unpicked is said: the chart uses the fields' coordinates.
    void LugarArchivo(bool alCalcular = false);
    // A key pressed in Lugar: Enter opens the place picker. On the press, not
    // the release: the release of the Enter that closed the picker or its
    // warning lands in this field and must not open the picker again.
    void LugarKeyDown(int tecla);
    void LugarDblClick();
    void RSLugarClick();
    void DifHGMTDblClick();
    void AlternarCartas1Click();
    void ImagenMouseMove(int x, int y);
    void ImagenClick();
    // Chart options.
    void casasClick();
    void Sinastra1Click();
    void EdadActualDblClick();
    void EstiloProgClick();
    void DHMSaveClick();

    // ---- TVistaPrincipal ------------------------------------------------------------
    std::string Texto(ControlPrincipal c) const override;
    void FijarTexto(ControlPrincipal c, const std::string& texto) override;
    bool Marcado(ControlPrincipal c) const override;
    void FijarMarcado(ControlPrincipal c, bool marcado) override;
    void FijarVisible(ControlPrincipal c, bool visible) override;
    void FijarColorTexto(ControlPrincipal c, TColor color) override;
    std::vector<std::string> Elementos(ControlPrincipal c) const override;
    void FijarElementos(ControlPrincipal c, const std::vector<std::string>& elementos) override;
    Lienzo* LienzoImagen() override;
    int AnchoControlImagen() const override;
    int AltoControlImagen() const override;
    void ImagenCambiada() override;
    TRejillaTextos& RejillaModelo() override;
    int AnchoDatosNatales() const override;
    int AnchoCliente() const override;
    int AltoCliente() const override;
    void PrepararSuperficie() override;
    void GuardarPagina() override;
    void RestaurarPagina() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void CrearControlesDatos();
    void CrearFilasNombreFechaHora(QVBoxLayout* col);
    void CrearFilasLugar(QVBoxLayout* col);
    void CrearCasillasCoordenadas(QVBoxLayout* col);
    void CrearFilasRuedaYArmonico(QVBoxLayout* col);
    void CrearFilasEdadYCiclo(QVBoxLayout* col);
    void FijarOrdenTabulacion();
    void FijarTamanoMinimo();
    void CrearPanelArmonograma();
    void CrearMenu();
    void Conectar();
    void ConectarCamposNatales();
    void ConectarOpciones();
    void Disponer();
    void AjustarCuadrado(int ancho, int alto);
    void FormResize();
    QObject* Control(ControlPrincipal c) const;

    std::map<ControlPrincipal, QObject*> controles_;
    std::unique_ptr<TRejillaTextos> rejilla_;
    QWidget* centro_ = nullptr;
    bool cerrando_ = false;  // the exit question was answered: closing goes on
    QRect panel_;            // the image panel as laid out from the screen at start
    QImage copiaPagina_;     // the page kept by GuardarPagina
    bool mapaEntregado_ = false;  // the bitmap was handed out with the window shown: its side stays
};

extern TForm1* Form1;
