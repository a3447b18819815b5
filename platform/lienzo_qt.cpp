#include "platform/lienzo_qt.h"

#include "platform/fuentes.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

QColor ColorQt(TColor c) { return QColor(RojoDe(c), VerdeDe(c), AzulDe(c)); }

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    long long n = static_cast<long long>(a) * b;
    long long r = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    r = std::min<long long>(r, INT_MAX);
    return static_cast<int>(((n < 0) != (c < 0)) ? -r : r);
}

// The pixels of the line from (x0, y0) to (x1, y1) but the last that fall
// inside the w x h canvas. Pixel i of the line's n = max(|dx|, |dy|) steps
// lies i steps along the longer axis and round(i |d| / n) along the other,
// so only the steps that can reach the canvas are visited: a line far longer
// than the canvas costs no more than its visible part.
void PuntosDeLinea(int x0, int y0, int x1, int y1, int w, int h, QPolygon& puntos) {
    const long long dx = std::llabs((long long)x1 - x0), dy = std::llabs((long long)y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const long long n = std::max(dx, dy);
    if (n == 0 || w <= 0 || h <= 0) return;
    // Steps whose coordinate along an axis lies within [lo, hi]: the line
    // moves monotonically, by at most one pixel per step along each axis.
    auto rango = [n](long long desde, int signo, long long largo, long long lo, long long hi, long long& a,
                     long long& b) {
        // Position after step i: desde + signo * i * largo / n (to within one pixel).
        if (largo == 0) {
            if (desde < lo || desde > hi) a = 1, b = 0;
            return;
        }
        const double f = double(n) / double(largo);
        double t1 = (double(lo) - desde) * signo * f, t2 = (double(hi) - desde) * signo * f;
        if (t1 > t2) std::swap(t1, t2);
        a = std::max(a, (long long)std::floor(t1) - 2);
        b = std::min(b, (long long)std::ceil(t2) + 2);
    };
    long long a = 0, b = n - 1;
    rango(x0, sx, dx, 0, w - 1, a, b);
    rango(y0, sy, dy, 0, h - 1, a, b);
    if (a > b) return;
    // Room for every step first, written in place: appending one point at a
    // time cost as much as finding it.
    const qsizetype antes = puntos.size();
    puntos.resize(antes + qsizetype(b - a + 1));
    QPoint* escrito = puntos.data() + antes;
    const long long largo = (dx >= dy ? dy : dx);
    for (long long i = a; i <= b; ++i) {
        const long long menor = (2 * i * largo + n) / (2 * n);
        const long long x = x0 + sx * (dx >= dy ? i : menor);
        const long long y = y0 + sy * (dx >= dy ? menor : i);
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        *escrito++ = QPoint(int(x), int(y));
    }
    puntos.resize(escrito - puntos.data());
}

// Cuts the segment from (x1, y1) to (x2, y2) to the box [lo, hi] on both
// axes (Liang and Barsky); false when nothing of it is inside.
bool RecortarSegmento(double& x1, double& y1, double& x2, double& y2, double lo, double hiX, double hiY) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    auto borde = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!borde(-dx, x1 - lo) || !borde(dx, hiX - x1) || !borde(-dy, y1 - lo) || !borde(dy, hiY - y1)) return false;
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

// The polygon cut to the box [lo, hi] on both axes (Sutherland and Hodgman).
QPolygonF RecortarPoligono(const QPolygonF& poligono, double lo, double hiX, double hiY) {
    QPolygonF actual = poligono;
    for (int lado = 0; lado < 4 && !actual.isEmpty(); ++lado) {
        auto dentro = [&](const QPointF& p) {
            switch (lado) {
                case 0: return p.x() >= lo;
                case 1: return p.x() <= hiX;
                case 2: return p.y() >= lo;
                default: return p.y() <= hiY;
            }
        };
        auto corte = [&](const QPointF& a, const QPointF& b) {
            const double lim = lado == 0 || lado == 2 ? lo : (lado == 1 ? hiX : hiY);
            const bool enX = lado < 2;
            const double va = enX ? a.x() : a.y(), vb = enX ? b.x() : b.y();
            const double t = (lim - va) / (vb - va);
            return a + t * (b - a);
        };
        QPolygonF siguiente;
        for (int i = 0; i < actual.size(); ++i) {
            const QPointF& p = actual[i];
            const QPointF& q = actual[(i + 1) % actual.size()];
            if (dentro(p)) {
                siguiente.append(p);
                if (!dentro(q)) siguiente.append(corte(p, q));
            } else if (dentro(q)) {
                siguiente.append(corte(p, q));
            }
        }
        actual = siguiente;
    }
    return actual;
}

QPointF Centro(int x, int y) { return QPointF(x + 0.5, y + 0.5); }

}  // namespace

LienzoQt::LienzoQt(QPainter& pintor, int pppX, int pppY) : p_(pintor) {
    QPaintDevice* d = p_.device();
    imagen_ = dynamic_cast<QImage*>(d);
    raster_ = p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
    pppX_ = pppX > 0 ? pppX : (d ? d->logicalDpiX() : 96);
    pppY_ = pppY > 0 ? pppY : (d ? d->logicalDpiY() : 96);
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, false);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p_.setBrushOrigin(0, 0);
}

LienzoQt::~LienzoQt() = default;

int LienzoQt::Ancho() const { return p_.device() ? p_.device()->width() : 0; }
int LienzoQt::Alto() const { return p_.device() ? p_.device()->height() : 0; }

// ---- pens and brushes ----

namespace {

QPen PlumaQt(const TPluma& pluma, bool raster) {
    if (pluma.Estilo == EstiloPluma::Clara) return QPen(Qt::NoPen);
    int ancho = pluma.Ancho <= 1 ? 1 : pluma.Ancho;
    QPen pen(ColorQt(pluma.Color));
    if (ancho == 1) {
        pen.setWidth(raster ? 0 : 1);  // one device pixel
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(ancho);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush BrochaQt(const TBrocha& b, ModoFondo fondo) {
    switch (b.Estilo) {
        case EstiloBrocha::Clara: return QBrush(Qt::NoBrush);
        case EstiloBrocha::Solida: return QBrush(ColorQt(b.Color));
        case EstiloBrocha::Patron: break;
    }
    QImage patron(8, 8, QImage::Format_ARGB32_Premultiplied);
    QRgb tinta = ColorQt(b.Color).rgb();
    QRgb resto = fondo == ModoFondo::Opaco ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            patron.setPixel(x, y, (b.Patron[std::size_t(y)] & (0x80 >> x)) ? tinta : resto);
    return QBrush(patron);
}

bool PlumaFina(const TPluma& p) { return p.Estilo == EstiloPluma::Solida && p.Ancho <= 1; }

}  // namespace

// The QPen of Pen, made again only when Pen changes: a dashed curve sets the
// same pen for each of its thousands of dashes.
const QPen& LienzoQt::PlumaActual() {
    if (!plumaValida_ || !(Pen == plumaGuardada_)) {
        plumaGuardada_ = Pen;
        plumaQt_ = PlumaQt(Pen, raster_);
        plumaValida_ = true;
    }
    return plumaQt_;
}

// ---- lines ----

// Shapes are cut to the canvas widened by this much and the pen's width, so
// that what is cut away lies out of sight.
constexpr double kMargenRecorte = 4.0;

double LienzoQt::MargenRecorte() const { return kMargenRecorte + std::max(1, Pen.Ancho); }

void LienzoQt::Segmento(int x1, int y1, int x2, int y2) {
    if (Pen.Estilo == EstiloPluma::Clara) return;
    if (raster_ && PlumaFina(Pen)) {
        QPolygon puntos;
        PuntosDeLinea(x1, y1, x2, y2, Ancho(), Alto(), puntos);
        if (puntos.isEmpty()) return;
        p_.setPen(PlumaActual());
        p_.drawPoints(puntos);
        return;
    }
    if (x1 == x2 && y1 == y2 && PlumaFina(Pen)) return;
    double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const double m = MargenRecorte();
    if (!RecortarSegmento(ax, ay, bx, by, -m, Ancho() + m, Alto() + m)) return;
    p_.setPen(PlumaActual());
    p_.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

void LienzoQt::LineTo(int x, int y) {
    Segmento(pos_.x, pos_.y, x, y);
    pos_ = {x, y};
}

void LienzoQt::Polyline(const std::vector<TPunto>& puntos) {
    if (puntos.size() < 2 || Pen.Estilo == EstiloPluma::Clara) return;
    if (raster_ && PlumaFina(Pen)) {
        QPolygon todos;
        for (std::size_t i = 1; i < puntos.size(); ++i)
            PuntosDeLinea(puntos[i - 1].x, puntos[i - 1].y, puntos[i].x, puntos[i].y, Ancho(), Alto(), todos);
        if (todos.isEmpty()) return;
        p_.setPen(PlumaActual());
        p_.drawPoints(todos);
        return;
    }
    if (!DentroDeAlcance(puntos)) {
        // Piece by piece, each cut to the canvas.
        for (std::size_t i = 1; i < puntos.size(); ++i)
            Segmento(puntos[i - 1].x, puntos[i - 1].y, puntos[i].x, puntos[i].y);
        return;
    }
    QPolygonF linea;
    for (const TPunto& q : puntos) linea.append(Centro(q.x, q.y));
    p_.setPen(PlumaActual());
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(linea);
}

// ---- shapes ----

void LienzoQt::Polygon(const std::vector<TPunto>& puntos) {
    if (puntos.size() < 2) return;
    QPolygonF poligono;
    for (const TPunto& q : puntos) poligono.append(Centro(q.x, q.y));
    const double m = MargenRecorte();
    if (!DentroDeAlcance(puntos)) {
        poligono = RecortarPoligono(poligono, -m, Ancho() + m, Alto() + m);
        if (poligono.size() < 2) return;
    }
    QBrush brocha = BrochaQt(Brush, Fondo);
    bool fina = raster_ && PlumaFina(Pen);
    p_.setPen(fina ? QPen(Qt::NoPen) : PlumaActual());
    p_.setBrush(brocha);
    p_.drawPolygon(poligono, Qt::OddEvenFill);
    if (fina) {
        QPolygon borde;
        for (std::size_t i = 0; i < puntos.size(); ++i) {
            const TPunto& a = puntos[i];
            const TPunto& b = puntos[(i + 1) % puntos.size()];
            PuntosDeLinea(a.x, a.y, b.x, b.y, Ancho(), Alto(), borde);
        }
        if (!borde.isEmpty()) {
            p_.setPen(PlumaActual());
            p_.drawPoints(borde);
        }
    }
}

void LienzoQt::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return;
    QBrush brocha = BrochaQt(Brush, Fondo);
    if (brocha.style() != Qt::NoBrush) p_.fillRect(QRect(x1, y1, w, h), brocha);
    if (Pen.Estilo == EstiloPluma::Clara) return;
    if (Pen.Ancho <= 1) {
        QColor c = ColorQt(Pen.Color);
        p_.fillRect(QRect(x1, y1, w, 1), c);
        p_.fillRect(QRect(x1, y2 - 1, w, 1), c);
        p_.fillRect(QRect(x1, y1, 1, h), c);
        p_.fillRect(QRect(x2 - 1, y1, 1, h), c);
        return;
    }
    p_.setPen(PlumaActual());
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x1 + 0.5, y1 + 0.5, w - 1, h - 1));
}

void LienzoQt::FillRect(const TRect& r) {
    int x1 = std::min(r.Left, r.Right), x2 = std::max(r.Left, r.Right);
    int y1 = std::min(r.Top, r.Bottom), y2 = std::max(r.Top, r.Bottom);
    if (x2 <= x1 || y2 <= y1) return;
    QBrush brocha = BrochaQt(Brush, Fondo);
    if (brocha.style() != Qt::NoBrush) p_.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), brocha);
}

void LienzoQt::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0 || FueraDeVista(x1, y1, x2, y2)) return;
    p_.setPen(PlumaActual());
    p_.setBrush(BrochaQt(Brush, Fondo));
    p_.drawEllipse(QRectF(x1 + 0.5, y1 + 0.5, w - 1, h - 1));
}

void LienzoQt::ArcoOPorcion(bool porcion, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0 || FueraDeVista(x1, y1, x2, y2)) return;
    QRectF caja(x1 + 0.5, y1 + 0.5, w - 1, h - 1);
    double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    double a = w / 2.0, b = h / 2.0;
    // Qt's arc angles are the ellipse's parametric angles, y up.
    auto angulo = [&](int x, int y) {
        return std::atan2(-(y - cy) / b, (x - cx) / a) * 180.0 / M_PI;
    };
    double inicio = angulo(x3, y3);
    double barrido = angulo(x4, y4) - inicio;
    while (barrido <= 0) barrido += 360.0;
    while (barrido > 360.0) barrido -= 360.0;
    QPainterPath camino;
    if (porcion) {
        camino.moveTo(caja.center());
        camino.arcTo(caja, inicio, barrido);
        camino.closeSubpath();
        p_.setPen(PlumaActual());
        p_.setBrush(BrochaQt(Brush, Fondo));
        p_.drawPath(camino);
    } else {
        camino.arcMoveTo(caja, inicio);
        camino.arcTo(caja, inicio, barrido);
        p_.setPen(PlumaActual());
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(camino);
    }
}

void LienzoQt::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcoOPorcion(false, x1, y1, x2, y2, x3, y3, x4, y4);
}

void LienzoQt::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcoOPorcion(true, x1, y1, x2, y2, x3, y3, x4, y4);
}

bool LienzoQt::FueraDeVista(int x1, int y1, int x2, int y2) const {
    const double m = MargenRecorte();
    return x2 < -m || y2 < -m || x1 > Ancho() + m || y1 > Alto() + m;
}

// Coordinates within a few canvas sizes of it are left to Qt, which clips
// them itself; farther ones are cut first.
bool LienzoQt::DentroDeAlcance(const std::vector<TPunto>& puntos) const {
    const long long lado = 4LL * std::max(Ancho(), Alto()) + 1024;
    for (const TPunto& q : puntos)
        if (std::llabs(q.x) > lado || std::llabs(q.y) > lado) return false;
    return true;
}

// ---- pixels ----

void LienzoQt::SetPixel(int x, int y, TColor c) { p_.fillRect(QRect(x, y, 1, 1), ColorQt(c)); }

TColor LienzoQt::GetPixel(int x, int y) {
    if (!imagen_ || x < 0 || y < 0 || x >= imagen_->width() || y >= imagen_->height()) return 0xFFFFFFFF;
    QRgb c = imagen_->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// ---- text ----

QFont LienzoQt::FuenteQt(const TFuente& f, int pppY) {
    QFont q;
    QStringList familias;
    for (const std::string& s : FamiliasDeCara(f.Nombre)) familias << QString::fromStdString(s);
    q.setFamilies(familias);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    q.setKerning(false);
    // Unantialiased glyphs at the default hinting take advances that do not
    // match their hinted shapes: at small sizes a word showed a space's gap
    // inside it ("Transform ada"). Full hinting keeps shapes and advances together.
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setBold(f.Negrita);
    q.setItalic(f.Cursiva);
    q.setUnderline(f.Subrayado);
    // Heights beyond AlturaLetraMaxima are held there (and INT_MIN has no positive twin).
    const int alto = static_cast<int>(std::clamp<long long>(f.Height, -AlturaLetraMaxima, AlturaLetraMaxima));
    int px;
    if (alto < 0) {
        px = -alto;  // character height: the em size
    } else if (alto > 0) {
        // Cell height: the em size whose ascent + descent is the height asked.
        q.setPixelSize(alto);
        double celda = QFontMetricsF(q).height();
        px = celda > 0 ? int(std::lround(double(alto) * alto / celda)) : alto;
        px = std::clamp(px, 1, AlturaLetraMaxima);
        q.setPixelSize(px);
        while (px > 1 && QFontMetrics(q).height() > alto) q.setPixelSize(--px);
    } else {
        px = MulDiv(f.Size, pppY, 72);
    }
    q.setPixelSize(std::clamp(px, 1, AlturaLetraMaxima));
    return q;
}

QString LienzoQt::TextoQt(const TFuente& f, const std::string& texto1252) {
    std::u32string u = TextoDeCara(f.Nombre, texto1252);
    return QString::fromUcs4(u.data(), qsizetype(u.size()));
}

const QFont& LienzoQt::FuenteActual(Metricas* m) {
    if (!fuenteValida_ || !(fuenteGuardada_ == Font)) {
        fuenteGuardada_ = Font;
        qfuente_ = FuenteQt(Font, pppY_);
        QFontMetrics fm(qfuente_, p_.device());
        metricas_.ascenso = fm.ascent();
        metricas_.alto = fm.ascent() + fm.descent();
        fuenteValida_ = true;
    }
    if (m) *m = metricas_;
    return qfuente_;
}

int LienzoQt::TextWidth(const std::string& texto1252) {
    const QFont& f = FuenteActual();
    return QFontMetrics(f, p_.device()).horizontalAdvance(TextoQt(Font, texto1252));
}

int LienzoQt::TextHeight(const std::string&) {
    Metricas m;
    FuenteActual(&m);
    return m.alto;
}

void LienzoQt::TextOut(int x, int y, const std::string& texto1252) {
    Metricas m;
    const QFont& f = FuenteActual(&m);
    QString q = TextoQt(Font, texto1252);
    int ancho = QFontMetrics(f, p_.device()).horizontalAdvance(q);
    bool girado = Font.Escapamiento % 3600 != 0;
    int ox = x, oy = y;
    if (girado) {
        p_.save();
        p_.translate(x, y);
        p_.rotate(-Font.Escapamiento / 10.0);
        ox = oy = 0;
    }
    if (Fondo == ModoFondo::Opaco && Brush.Estilo != EstiloBrocha::Clara && ancho > 0)
        p_.fillRect(QRect(ox, oy, ancho, m.alto), ColorQt(Brush.Color));
    p_.setFont(f);
    p_.setPen(ColorQt(Font.Color));
    p_.drawText(QPoint(ox, oy + m.ascenso), q);
    if (girado) p_.restore();
    pos_ = {x + ancho, y};
}
