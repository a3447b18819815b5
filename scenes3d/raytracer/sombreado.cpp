// Shading of one hit: the object's own colour with ambient, facing, diffuse
// and highlight terms per light (with shadows), and the colours of the
// reflected, transmitted and active rays followed recursively.
#include <algorithm>
#include <cmath>

#include "foundations/colores.h"
#include "foundations/utilidades.h"
#include "scenes3d/raytracer/rayos.h"
#include "scenes3d/vectordoble.h"

namespace {

using namespace vector_doble;

// Secondary rays nested deeper than this are not followed: a ray whose
// origin no longer moves in single precision would otherwise meet the same
// surface for ever.
constexpr int MaxAnidamiento = 48;

struct Rgb {
    int r = 255, g = 255, b = 255;
};

double FactorIrisacion(const TObjetoEscena& o, const V3& punto, const V3& n) {
    const double I = o.Irisacion;
    if (I > 0) return Frac(Lon(punto - D(o.Desplazamiento)) / I);
    if (o.AnillosEsfericos) {
        double lat = 0, lon = 0, rh = 0;
        CartesianasAEsfericas(lat, lon, rh, n.x, n.y, n.z);
        return Frac((lat + 90) / I) * Frac(lon / I);
    }
    auto g = [](double q) {
        const double f = Frac(std::fabs(q));
        return f * (1 - f);
    };
    const double gx = g(punto.x), gy = g(punto.y), gz = g(punto.z);
    const double c = Frac(std::fabs(I));
    const long long k = Round(I);
    double f;
    if (k == -10) {
        f = gx * gy * gz > c ? 0.0 : 1.0;
    } else if (k == -9) {
        f = (c < gx && c < gy && c < gz) ? 0.0 : 1.0;
    } else {
        if (gx <= 3 * c && gy <= 3 * c && gz <= 3 * c)
            f = 1.0;
        else if (c < gx && c < gy && c < gz)
            f = 0.0;
        else
            f = 0.2;
    }
    const long long rx = Round(std::fabs(punto.x)), ry = Round(std::fabs(punto.y)), rz = Round(std::fabs(punto.z));
    if (f > 1e-5 && rx * rx + ry * ry != rz * rz) f = 0.2;
    return f;
}

}  // namespace

int AtenuarPorPelicula(double f, double c, double x) {
    if (c < 1) return int(Round(c));
    x = std::clamp(x, -1.0, 1.0);
    const double r = std::sqrt(1 - x * x);
    const double k = x * f * 10 > r ? r / (x * f) : 10.0;
    const double q = k * std::log(c / 255.0);
    if (q <= -10) return 0;
    return int(Round(255 * std::exp(q)));
}

bool ImpactoEnTesela(TRayoEscena& rayo, const TObjetoEscena& o, double u, double v) {
    const double a = 50 * u, b = 50 * v;
    if (Frac(a) > 0.8 || Frac(b) > 0.8) return false;
    const V3 q = D(o.P) + (o.UMin + (o.UMax - o.UMin) * double(Trunc(a)) / 50) * D(o.A) +
                 (o.VMin + (o.VMax - o.VMin) * double(Trunc(b)) / 50) * D(o.B);
    const V3 dir = Unit(q - D(o.Foco));
    rayo = TRayoEscena{};
    rayo.Origen = S(q + 0.001 * dir);
    rayo.Direccion = S(dir);
    rayo.Fila = double(Trunc(a));
    rayo.Columna = double(Trunc(b));
    rayo.LongitudDireccion = 1.0;
    rayo.Transmitido = true;
    return true;
}

void IterarFractalTextura(double u, double v, double m, double& us, double& vs) {
    us = u;
    vs = v;
    const double q = 4 * Frac(m);
    // A whole m leaves no scale to divide by.
    if (m < 1 || q == 0.0) return;
    const long long n = std::min<long long>(Trunc(m), 1000);
    const double cr = q * (u - 0.5), ci = q * (v - 0.5);
    double zr = cr, zi = ci;
    for (long long i = 0; i < n; ++i) {
        const double t = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = t;
    }
    us = zr / q + 0.5;
    vs = zi / q + 0.5;
}

TColorReal SeguirRayo(const TRayoEscena& rayo, TContextoRayos& ctx) {
    TColorReal c;
    if (ctx.Anidamiento >= MaxAnidamiento) return c;
    double cercano = LejosRayos;
    const TResultadoImpacto h = BuscarImpactoCercano(false, rayo, cercano, ctx);
    if (h.Objeto == 0) return c;
    ++ctx.Anidamiento;
    struct Salida {
        int& n;
        ~Salida() { --n; }
    } salida{ctx.Anidamiento};
    return SombrearImpacto(h.Objeto, h.Dentro, cercano, h.Normal, h.Punto, rayo, h.V, h.U, ctx);
}

TColorReal SombrearImpacto(int objeto, bool dentro, double t, TVector3 nv, const TVector3& puntov,
                           const TRayoEscena& rayo, double v, double u, TContextoRayos& ctx) {
    const TObjetoEscena& o = ctx.Objeto(objeto);
    const V3 d = Unit(D(rayo.Direccion));
    const V3 punto = D(puntov);
    V3 n = D(nv);
    const bool naranja = o.Otros.find("orange") != std::string::npos;
    const double Esp = dentro ? o.EspecularDentro : o.EspecularFuera;
    const double e = dentro && o.Refraccion != 0 ? 1.0 / o.Refraccion : o.Refraccion;

    // 1. Bump.
    if (naranja) {
        int r = 0, g = 0, b = 0;
        ColorDeImagen(ctx.Textura, u, v, r, g, b);
        n = Unit(n + V3{(r - 128) / 256.0, (g - 128) / 256.0, (b - 128) / 256.0});
    }
    const TVector3 nS = S(n);
    // 2. Transmitted.
    TColorReal ct;
    if (o.Transmitida > 0 && ctx.PresupuestoTransmision > 0) {
        if (e != 1.0) --ctx.PresupuestoTransmision;
        TRayoEscena sec;
        RegistrarImpactoC(puntov, nS, e, t, rayo, sec);
        ct = SeguirRayo(sec, ctx);
    }
    // 3. Active.
    TColorReal cv;
    if (o.Activa > 0 && ctx.PresupuestoTransmision > 0) {
        TRayoEscena sec;
        bool hecho = true;
        if (o.TipoPatron == 2) {
            double us = u, vs = v;
            IterarFractalTextura(u, v, o.Mb, us, vs);
            ProyectarEnPantalla(ctx, sec, ctx.CeldasAlto * vs, ctx.CeldasAncho * us);
            sec.Direccion = S(Unit(D(sec.Direccion)));
            sec.LongitudDireccion = 1.0;
        } else if (o.TipoPatron == 3) {
            hecho = ImpactoEnTesela(sec, o, u, v);
        } else {
            RegistrarImpactoC(puntov, nS, e, t, rayo, sec);
        }
        if (hecho) {
            --ctx.PresupuestoTransmision;
            cv = SeguirRayo(sec, ctx);
        }
    }
    // 4. Surface colour.
    Rgb cs;
    if (!o.AmbasCaras && dentro) {
        cs = Rgb{};
    } else {
        double s = o.Saturacion;
        if (o.Irisacion != 0) s *= FactorIrisacion(o, punto, n);
        HsbARgb(o.Tono, s, o.Brillo, cs.r, cs.g, cs.b);
        if (o.Pelicula > 0) {
            const double x = std::fabs(Pe(n, d));
            cs.r = AtenuarPorPelicula(o.Pelicula, cs.r, x);
            cs.g = AtenuarPorPelicula(o.Pelicula, cs.g, x);
            cs.b = AtenuarPorPelicula(o.Pelicula, cs.b, x);
        }
        if (!naranja) {
            if (o.Otros.find("tex") != std::string::npos) ColorDeImagen(ctx.Textura, u, v, cs.r, cs.g, cs.b);
            if (o.Otros.find("ear") != std::string::npos)
                ColorDeTopografia(ctx.Topografia.get(), u, v, cs.r, cs.g, cs.b);
        }
        if (o.Perfide == 1) {
            double w = 0;
            if (u < 0.01 || u > 0.99) w = (std::cos(40 * M_PI * v) + 1) / 2;
            if (v < 0.01 || v > 0.99) w = (std::cos(40 * M_PI * u) + 1) / 2;
            HsbARgb(o.Tono, o.Saturacion + (1 - o.Saturacion) * w, 0.75, cs.r, cs.g, cs.b);
        } else if (o.Perfide == 2) {
            double w = 1 - std::pow(std::max(0.0, 16 * u * (1 - u) * v * (1 - v)), 1.0 / 8);
            if (u < 0.01) w = u * 100 * w;
            if (u > 0.99) w = (1 - u) * 100 * w;
            if (v < 0.01) w = v * 100 * w;
            if (v > 0.99) w = (1 - v) * 100 * w;
            HsbARgb(o.Tono, o.Saturacion + (1 - o.Saturacion) * w, 1.0, cs.r, cs.g, cs.b);
        }
    }
    // 5. Tint.
    const double K = o.Tintado;
    if (K > 0) {
        cv.R = std::min(cv.R, 255.0);
        cv.G = std::min(cv.G, 255.0);
        cv.B = std::min(cv.B, 255.0);
        cs.r = int(Round(((1 - K) + K * cv.R / 255) * cs.r));
        cs.g = int(Round(((1 - K) + K * cv.G / 255) * cs.g));
        cs.b = int(Round(((1 - K) + K * cv.B / 255) * cs.b));
        cv.R = double(Round((1 - K) * cv.R));
        cv.G = double(Round((1 - K) * cv.G));
        cv.B = double(Round((1 - K) * cv.B));
    }
    // 6. Reflected.
    TColorReal cr;
    if (Esp != 0 && ctx.PresupuestoReflexion > 0) {
        --ctx.PresupuestoReflexion;
        const V3 R = d - 2 * Pe(n, d) * n;
        TRayoEscena sec;
        RegistrarImpactoB(S(R), t, rayo, sec);
        cr = SeguirRayo(sec, ctx);
    }
    // 7. Ambient, psychic, lights.
    const double A = o.Ambiente;
    V3 ca{A * cs.r, A * cs.g, A * cs.b};
    V3 cp{}, cl{};
    if (o.Difusa > 0 || o.Brillos > 0) {
        for (int i = 0; i < ctx.NumLuces; ++i) {
            const TLuzEscena& luz = ctx.Luces[std::size_t(i)];
            V3 L;
            double distancia = LejosRayos;
            if (luz.Puntual || luz.RelativaAlObjeto) {
                L = D(luz.Vector) - (luz.RelativaAlObjeto ? D(o.P) : punto);
                distancia = Lon(L);
                L = Unit(L);
            } else if (luz.Distancia < 1e14) {
                L = Unit(luz.Distancia * D(luz.Vector) - punto);
            } else {
                L = D(luz.Vector);
            }
            double g = Pe(n, L);
            double h = Pe(L - 2 * Pe(n, L) * n, d);
            h = h <= 0.8 ? 0.0 : std::pow(h, 32);
            if (o.Reflejo) {
                if (g > 0) {
                    g = 0.5 * g + 0.5;
                } else {
                    cs.r /= 2;
                    cs.g /= 2;
                    g = 0.5;
                    const int gris = (4 * cs.r + 5 * cs.g + cs.b) / 5;
                    cs = Rgb{gris, gris, gris};
                    ca = V3{A * gris + 32, A * gris + 32, A * gris + 64};
                }
            }
            if (g < 0) g = 0;
            const double frente = o.Psiquica * std::max(0.0, -Pe(d, n));
            cp = V3{frente * cs.r, frente * cs.g, frente * cs.b};
            if (!o.Inmaculado) {
                TRayoEscena sombra;
                RegistrarImpactoA(S(L), t, rayo, sombra);
                double limite = distancia;
                const TResultadoImpacto b = BuscarImpactoCercano(true, sombra, limite, ctx);
                if (b.Objeto != 0) {
                    const double T = ctx.Objeto(b.Objeto).Transmitida;
                    g *= T;
                    h *= T;
                }
            }
            cl = cl + V3{(o.Difusa * g * cs.r / 255 + o.Brillos * h) * luz.Rojo,
                         (o.Difusa * g * cs.g / 255 + o.Brillos * h) * luz.Verde,
                         (o.Difusa * g * cs.b / 255 + o.Brillos * h) * luz.Azul};
        }
    }
    // 9. Sum.
    const double nl = std::max(1, ctx.NumLuces);
    const double T = o.Transmitida, Va = o.Activa;
    auto canal = [&](double p, double a, double l, int s, double t1, double v1, double r1) {
        return std::min(255.0, p + a + l / nl + (s / 255.0) * (T * t1 + Va * v1 + Esp * r1));
    };
    TColorReal res;
    res.R = canal(cp.x, ca.x, cl.x, cs.r, ct.R, cv.R, cr.R);
    res.G = canal(cp.y, ca.y, cl.y, cs.g, ct.G, cv.G, cr.G);
    res.B = canal(cp.z, ca.z, cl.z, cs.b, ct.B, cv.B, cr.B);
    return res;
}
