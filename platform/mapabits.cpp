#include "platform/mapabits.h"

// ---- forwarding ----

Lienzo& LienzoReenviado::Preparado() {
    Lienzo& d = Destino();
    d.Pen = Pen;
    d.Brush = Brush;
    d.Font = Font;
    d.Fondo = Fondo;
    d.MoveTo(pos_.x, pos_.y);
    return d;
}

void LienzoReenviado::LineTo(int x, int y) {
    Lienzo& d = Preparado();
    d.LineTo(x, y);
    pos_ = d.PenPos();
}
void LienzoReenviado::TextOut(int x, int y, const std::string& t) {
    Lienzo& d = Preparado();
    d.TextOut(x, y, t);
    pos_ = d.PenPos();
}
int LienzoReenviado::TextWidth(const std::string& t) { return Preparado().TextWidth(t); }
int LienzoReenviado::TextHeight(const std::string& t) { return Preparado().TextHeight(t); }
void LienzoReenviado::Polyline(const std::vector<TPunto>& p) { Preparado().Polyline(p); }
void LienzoReenviado::Polygon(const std::vector<TPunto>& p) { Preparado().Polygon(p); }
void LienzoReenviado::Rectangle(int x1, int y1, int x2, int y2) { Preparado().Rectangle(x1, y1, x2, y2); }
void LienzoReenviado::FillRect(const TRect& r) { Preparado().FillRect(r); }
void LienzoReenviado::Ellipse(int x1, int y1, int x2, int y2) { Preparado().Ellipse(x1, y1, x2, y2); }
void LienzoReenviado::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Preparado().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoReenviado::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Preparado().Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}
void LienzoReenviado::SetPixel(int x, int y, TColor c) { Destino().SetPixel(x, y, c); }
TColor LienzoReenviado::GetPixel(int x, int y) { return Destino().GetPixel(x, y); }
int LienzoReenviado::PuntosPulgadaX() const { return Destino().PuntosPulgadaX(); }
int LienzoReenviado::PuntosPulgadaY() const { return Destino().PuntosPulgadaY(); }
int LienzoReenviado::Ancho() const { return Destino().Ancho(); }
int LienzoReenviado::Alto() const { return Destino().Alto(); }

LienzoImagen::~LienzoImagen() = default;

// ---- PNG watcher ----

namespace {
AvisoPNGGuardado avisoPNG = nullptr;
}

AvisoPNGGuardado InstalarAvisoPNGGuardado(AvisoPNGGuardado aviso) {
    AvisoPNGGuardado antes = avisoPNG;
    avisoPNG = aviso;
    return antes;
}

void AvisarPNGGuardado(const std::string& ruta1252) {
    if (avisoPNG) avisoPNG(ruta1252);
}
LienzoDocumento::~LienzoDocumento() = default;
