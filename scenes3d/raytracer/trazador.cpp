// The driver: a square area of the page rendered cell by cell (or pixel by
// pixel) from the bottom row up, seen from the chart's place.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/raytracer/rayos.h"

// Turns the side of n pixels and the two factors into a cell count and a ray spacing for each
// axis. A factor of 10 asks for 100 cells: with n = 600 the step is 6 pixels, so the axis gets 600
// / 6 + 1 = 101 cells, and 100 spacings of 599 / 100 = 5.99 span pixels 0 to 599.
void CalcularCeldas(int n, double factorAncho, double factorAlto, TContextoRayos& ctx) {
    n = std::max(1, n);
    // The floor of 10 keeps a zero, negative or tiny factor from making the divisors below zero.
    const long long ancho = std::max<long long>(10, Round(10 * factorAncho));
    const long long alto = std::max<long long>(10, Round(10 * factorAlto));
    const double pasoAncho = double(n) / double(ancho), pasoAlto = double(n) / double(alto);
    // Both axes must be fine for pixel mode. If only one is, rectangles are drawn, one pixel thick
    // along the fine axis.
    ctx.ModoPixel = !(pasoAncho >= 2 || pasoAlto >= 2);
    // Each axis on its own: an axis whose cells would be narrower than 2
    // pixels is traced pixel by pixel (never a step that truncates to 0).
    auto eje = [n](double paso, int& celdas, double& p) {
        if (paso >= 2) {
            // A step of 2 or more implies n >= 20 and at least 11 cells, so celdas - 1 below
            // cannot be zero.
            celdas = int(n / Trunc(paso)) + 1;
            p = double(n - 1) / double(celdas - 1);
        } else {
            celdas = n;
            p = 1.0;
        }
    };
    eje(pasoAncho, ctx.CeldasAncho, ctx.PasoAncho);
    eje(pasoAlto, ctx.CeldasAlto, ctx.PasoAlto);
}

double DistanciaCamara(const std::string& escala) {
    const std::string t = RecortarEscena(escala);
    // The exact text "0.7" is caught before parsing and means 230, not a distance of 0.7. Text
    // that RealCompleto refuses also gives 230.
    if (t == "0.7") return 230.0;
    double x = 0.0;
    return RealCompleto(t, x) ? x : 230.0;
}

TColor ColorDePixelTrazado(int objeto, bool dentro, const TVector3& n, const TVector3& punto,
                           const TRayoEscena& rayo, double v, double u, double t, TContextoRayos& ctx) {
    // The depth's sign is dropped and its size capped at a million before it is narrowed to int:
    // -3.2 gives 3. Both budgets are set again for each traced point because ctx is shared by the
    // whole picture.
    const int presupuesto = int(std::min<long long>(std::llabs(Round(ctx.Profundidad)), 1000000));
    ctx.PresupuestoReflexion = ctx.PresupuestoTransmision = presupuesto;
    const TColorReal c = SombrearImpacto(objeto, dentro, t, n, punto, rayo, v, u, ctx);
    const double l = ctx.Objeto(objeto).IluminacionGeneral;
    return ColorDeReales(c.R * l, c.G * l, c.B * l);
}

void PrepararCamara(double longitud, double latitud, double distancia, TContextoRayos& ctx) {
    // At a pole the view direction is parallel to the polar axis and their cross product is zero,
    // which leaves no east vector to normalise. Stopping at 89.99 degrees avoids that.
    if (latitud >= 90) latitud = 89.99;
    if (latitud <= -90) latitud = -89.99;
    TVector3 vista, este, arriba;
    EsfericasACartesianas(vista, longitud, latitud, 1.0);
    const TVector3 polo{0, 0, 1};
    ProductoVectorial(polo, vista, este);
    NormalizarVectorSimple(este);
    ProductoVectorial(vista, este, arriba);
    NormalizarVectorSimple(arriba);
    // The distance reaches CrearCamara as the length of the east and up vectors, so they must be
    // scaled after they are normalised.
    EscalarVector(este, distancia);
    EscalarVector(arriba, distancia);
    CrearCamara(ctx.Camara, este, arriba, 12.5);
}

namespace {
void CargarTextura(const std::string& nombre, TImagenRGB& img) {
    const std::string bare = NombreSeguro(nombre);
    if (bare.empty()) return;
    // A picture in the working folder wins over one of the same name in the pictures folder.
    if (ExisteArchivo(CarpetaTrabajo(), bare)) {
        CargarImagenTGA(bare, img);
        return;
    }
    // The pictures folder under the working folder.
    const fs::path carpeta = CarpetaFija("\\imagenes\\");
    std::string bytes;
    // The bytes are read before the planes are reserved, so a missing or unreadable file leaves
    // img as it was.
    if (!ExisteArchivo(carpeta, bare) || !LeerArchivo(BuscarArchivo(carpeta, bare), bytes)) return;
    ReservarRejillaCompleja(img.PlanoR);
    ReservarRejillaCompleja(img.PlanoG);
    ReservarRejillaCompleja(img.PlanoB);
    LeerTGADeBytes(bytes, img.PlanoR, img.PlanoG, img.PlanoB, img.Ancho, img.Alto);
}
}  // namespace

void TrazarRayos(const TEntradaTrazado& e) {
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    TDispositivo& dev = *e.Dispositivo;
    ConservarDispositivo conservar(dev);
    TContextoRayos ctx;
    // Whatever way the rendering ends, the texture and the log are let go.
    struct Limpieza {
        // Refers to ctx, which is declared earlier and therefore still alive when this destructor
        // runs.
        TContextoRayos& c;
        // Raised once the progress display is up, so an earlier return or exception does not hide
        // one that was not shown.
        bool progreso = false;
        ~Limpieza() {
            if (progreso) OcultarProgreso();
            LiberarImagen(c.Textura);
            c.Topografia.reset();
        }
    } limpieza{ctx};
    if (e.Textura.find(".tga") != std::string::npos) CargarTextura(e.Textura, ctx.Textura);
    ctx.Topografia = std::make_unique<TTopografia>();
    LeerTopografia(*ctx.Topografia);
    // Nothing is ever written to "RAY.ZIL"; the empty one earlier runs left goes.
    {
        std::error_code ec;
        const fs::path viejo = CarpetaTrabajo() / "RAY.ZIL";
        // A file with content is kept. The error_code overloads report failure without throwing,
        // so a locked file does not stop the rendering.
        if (fs::is_regular_file(viejo, ec) && fs::file_size(viejo, ec) == 0) fs::remove(viejo, ec);
    }

    const int n = std::min(e.Ancho, e.Alto);
    if (n <= 0) return;
    CalcularCeldas(n, e.FactorAncho, e.FactorAlto, ctx);
    ctx.Profundidad = e.Profundidad;
    LeerEscenaRayos(e.ArchivoEscena, ctx);
    PrepararCamara(e.Longitud, e.Latitud, DistanciaCamara(EscalaOndas), ctx);
    // Tested after the scene is read. Without lights of its own the scene gets one, along (1, 1.5,
    // 3) divided by its length 3.5, about (0.29, 0.43, 0.86).
    if (!ctx.LucesDadas) {
        ctx.NumLuces = 1;
        TLuzEscena& l = ctx.Luces[0];
        l = TLuzEscena{};
        AsignarVector(l.Vector, 1, 1.5, 3);
        NormalizarVectorSimple(l.Vector);
    }
    FijarCentroPantalla(ctx.Pantalla, 0, ctx.CeldasAncho - 1, 0, ctx.CeldasAlto - 1);
    MostrarProgreso("Trazando Rayos ...");
    limpieza.progreso = true;
    AvanzarProgreso(0);
    Lienzo& lz = *dev.Lienzo;
    lz.Pen.Ancho = 1;
    lz.Pen.Estilo = EstiloPluma::Solida;
    lz.Brush.Estilo = EstiloBrocha::Solida;
    // The cells tile the n-pixel square exactly: stepped by the rays' spacing,
    // the last row and column ran one cell past it (over the next element).
    auto borde = [n](int k, int celdas) { return int(Round(double(n) * k / celdas)); };
    // Row 1 is the lowest. With n = 600 and 101 rows it runs from 594 to 600, and its top edge is
    // the bottom edge of row 2, so no gap is left between them.
    for (int I = 1; I <= ctx.CeldasAlto; ++I) {
        AvanzarProgreso(int(Round(double(I) / ctx.CeldasAlto * 100)));
        const int yb = e.Arriba + borde(ctx.CeldasAlto - I + 1, ctx.CeldasAlto);
        const int yt = e.Arriba + borde(ctx.CeldasAlto - I, ctx.CeldasAlto);
        // A row is judged by its bottom edge alone, and a column below by its left edge.
        if (yb < 0 || yb > dev.Alto) continue;
        for (int S = 1; S <= ctx.CeldasAncho; ++S) {
            const int xl = e.Izquierda + borde(S - 1, ctx.CeldasAncho);
            const int xr = e.Izquierda + borde(S, ctx.CeldasAncho);
            if (xl < 0 || xl > dev.Ancho) continue;
            TRayoEscena rayo;
            ProyectarEnPantalla(ctx, rayo, I, S);
            TVector3 d = rayo.Direccion;
            NormalizarVectorSimple(d);
            rayo.Direccion = d;
            // Starts as the far limit for the search and is then used as the hit's distance in the
            // shading.
            double cercano = LejosRayos;
            const TResultadoImpacto h = BuscarImpactoCercano(false, rayo, cercano, ctx);
            // Object 0 means that the ray met nothing, so what the page already shows there stays.
            if (h.Objeto == 0) continue;
            const TColor c = ColorDeDispositivo(
                ColorDePixelTrazado(h.Objeto, h.Dentro, h.Normal, h.Punto, rayo, h.V, h.U, cercano, ctx));
            if (ctx.ModoPixel) {
                // In pixel mode there are n cells a side and borde(k, n) is k, so each ray has its
                // own pixel.
                lz.SetPixel(xl, yt, c);
            } else {
                lz.Pen.Color = c;
                lz.Brush.Color = c;
                lz.Rectangle(xl, yb, xr, yt);
            }
        }
    }
}
