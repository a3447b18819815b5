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

namespace {

// What the shading steps of one hit share: the object, the ray and where it
// met the object.
struct TImpacto {
    const TObjetoEscena* Objeto = nullptr;
    const TRayoEscena* Rayo = nullptr;
    const TVector3* PuntoS = nullptr;  // the hit, as the secondary rays start from it
    V3 d, punto, n;                    // the ray's unit direction, the hit and the (bumped) normal
    TVector3 nS;                       // the normal in single precision
    bool Dentro = false, Naranja = false;
    double t = 0, u = 0, v = 0;
    double Esp = 0, e = 0;  // the specular factor and the refraction ratio on the side hit
};

// The ambient, psychic and light terms of the colour.
struct TTerminosLuz {
    V3 ca, cp, cl;
};

// 1. Bump: an "orange" surface turns its normal by the texture's colour.
void Abultar(TImpacto& im, TContextoRayos& ctx) {
    if (im.Naranja) {
        int r = 0, g = 0, b = 0;
        ColorDeImagen(ctx.Textura, im.u, im.v, r, g, b);
        im.n = Unit(im.n + V3{(r - 128) / 256.0, (g - 128) / 256.0, (b - 128) / 256.0});
    }
    im.nS = S(im.n);
}

// 2. Transmitted.
TColorReal ColorTransmitido(const TImpacto& im, TContextoRayos& ctx) {
    const TObjetoEscena& o = *im.Objeto;
    TColorReal ct;
    if (o.Transmitida > 0 && ctx.PresupuestoTransmision > 0) {
        if (im.e != 1.0) --ctx.PresupuestoTransmision;
        TRayoEscena sec;
        RegistrarImpactoC(*im.PuntoS, im.nS, im.e, im.t, *im.Rayo, sec);
        ct = SeguirRayo(sec, ctx);
    }
    return ct;
}

// 3. Active: a fractal or tiled pattern's ray, or the refracted one.
TColorReal ColorActivo(const TImpacto& im, TContextoRayos& ctx) {
    const TObjetoEscena& o = *im.Objeto;
    const double u = im.u, v = im.v;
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
            RegistrarImpactoC(*im.PuntoS, im.nS, im.e, im.t, *im.Rayo, sec);
        }
        if (hecho) {
            --ctx.PresupuestoTransmision;
            cv = SeguirRayo(sec, ctx);
        }
    }
    return cv;
}

// The edges of a "perfide" surface: striped (1) or shaded (2).
void ColorDeBordes(const TObjetoEscena& o, double u, double v, Rgb& cs) {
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

// 4. Surface colour: white on the inside of a one-sided object, else the
// object's colour through iridescence, film, texture, topography and edges.
Rgb ColorSuperficie(const TImpacto& im, TContextoRayos& ctx) {
    const TObjetoEscena& o = *im.Objeto;
    Rgb cs;
    if (!o.AmbasCaras && im.Dentro) {
        cs = Rgb{};
    } else {
        double s = o.Saturacion;
        if (o.Irisacion != 0) s *= FactorIrisacion(o, im.punto, im.n);
        HsbARgb(o.Tono, s, o.Brillo, cs.r, cs.g, cs.b);
        if (o.Pelicula > 0) {
            const double x = std::fabs(Pe(im.n, im.d));
            cs.r = AtenuarPorPelicula(o.Pelicula, cs.r, x);
            cs.g = AtenuarPorPelicula(o.Pelicula, cs.g, x);
            cs.b = AtenuarPorPelicula(o.Pelicula, cs.b, x);
        }
        if (!im.Naranja) {
            if (o.Otros.find("tex") != std::string::npos) ColorDeImagen(ctx.Textura, im.u, im.v, cs.r, cs.g, cs.b);
            if (o.Otros.find("ear") != std::string::npos)
                ColorDeTopografia(ctx.Topografia.get(), im.u, im.v, cs.r, cs.g, cs.b);
        }
        ColorDeBordes(o, im.u, im.v, cs);
    }
    return cs;
}

// 5. Tint: the active colour tints the surface by K and keeps the rest.
void Tintar(double K, TColorReal& cv, Rgb& cs) {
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
}

// 6. Reflected.
TColorReal ColorReflejado(const TImpacto& im, TContextoRayos& ctx) {
    TColorReal cr;
    if (im.Esp != 0 && ctx.PresupuestoReflexion > 0) {
        --ctx.PresupuestoReflexion;
        const V3 R = im.d - 2 * Pe(im.n, im.d) * im.n;
        TRayoEscena sec;
        RegistrarImpactoB(S(R), im.t, *im.Rayo, sec);
        cr = SeguirRayo(sec, ctx);
    }
    return cr;
}

// The unit vector from the hit to a light, and how far the light is
// (LejosRayos for a light at infinity).
V3 HaciaLuz(const TLuzEscena& luz, const TImpacto& im, double& distancia) {
    V3 L;
    distancia = LejosRayos;
    if (luz.Puntual || luz.RelativaAlObjeto) {
        L = D(luz.Vector) - (luz.RelativaAlObjeto ? D(im.Objeto->P) : im.punto);
        distancia = Lon(L);
        L = Unit(L);
    } else if (luz.Distancia < 1e14) {
        L = Unit(luz.Distancia * D(luz.Vector) - im.punto);
    } else {
        L = D(luz.Vector);
    }
    return L;
}

// One light's diffuse and highlight terms, dimmed by what stands between
// the hit and the light; a "reflejo" object turns grey where it faces away.
void IluminarConLuz(const TImpacto& im, TContextoRayos& ctx, const TLuzEscena& luz, Rgb& cs, TTerminosLuz& k) {
    const TObjetoEscena& o = *im.Objeto;
    const V3& n = im.n;
    const V3& d = im.d;
    const double A = o.Ambiente;
    double distancia = LejosRayos;
    const V3 L = HaciaLuz(luz, im, distancia);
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
            k.ca = V3{A * gris + 32, A * gris + 32, A * gris + 64};
        }
    }
    if (g < 0) g = 0;
    const double frente = o.Psiquica * std::max(0.0, -Pe(d, n));
    k.cp = V3{frente * cs.r, frente * cs.g, frente * cs.b};
    if (!o.Inmaculado) {
        TRayoEscena sombra;
        RegistrarImpactoA(S(L), im.t, *im.Rayo, sombra);
        double limite = distancia;
        const TResultadoImpacto b = BuscarImpactoCercano(true, sombra, limite, ctx);
        if (b.Objeto != 0) {
            const double T = ctx.Objeto(b.Objeto).Transmitida;
            g *= T;
            h *= T;
        }
    }
    k.cl = k.cl + V3{(o.Difusa * g * cs.r / 255 + o.Brillos * h) * luz.Rojo,
                     (o.Difusa * g * cs.g / 255 + o.Brillos * h) * luz.Verde,
                     (o.Difusa * g * cs.b / 255 + o.Brillos * h) * luz.Azul};
}

// 7. Ambient, psychic, lights.
void Iluminar(const TImpacto& im, TContextoRayos& ctx, Rgb& cs, TTerminosLuz& k) {
    const TObjetoEscena& o = *im.Objeto;
    const double A = o.Ambiente;
    k.ca = V3{A * cs.r, A * cs.g, A * cs.b};
    if (o.Difusa > 0 || o.Brillos > 0)
        for (int i = 0; i < ctx.NumLuces; ++i) IluminarConLuz(im, ctx, ctx.Luces[std::size_t(i)], cs, k);
}

// 9. Sum.
TColorReal Sumar(const TImpacto& im, int numLuces, const Rgb& cs, const TTerminosLuz& k, const TColorReal& ct,
                 const TColorReal& cv, const TColorReal& cr) {
    const TObjetoEscena& o = *im.Objeto;
    const double Esp = im.Esp;
    const V3 &cp = k.cp, &ca = k.ca, &cl = k.cl;
    const double nl = std::max(1, numLuces);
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

}  // namespace

TColorReal SombrearImpacto(int objeto, bool dentro, double t, TVector3 nv, const TVector3& puntov,
                           const TRayoEscena& rayo, double v, double u, TContextoRayos& ctx) {
    const TObjetoEscena& o = ctx.Objeto(objeto);
    TImpacto im;
    im.Objeto = &o;
    im.Rayo = &rayo;
    im.PuntoS = &puntov;
    im.d = Unit(D(rayo.Direccion));
    im.punto = D(puntov);
    im.n = D(nv);
    im.Dentro = dentro;
    im.t = t;
    im.u = u;
    im.v = v;
    im.Naranja = o.Otros.find("orange") != std::string::npos;
    im.Esp = dentro ? o.EspecularDentro : o.EspecularFuera;
    im.e = dentro && o.Refraccion != 0 ? 1.0 / o.Refraccion : o.Refraccion;

    Abultar(im, ctx);
    const TColorReal ct = ColorTransmitido(im, ctx);
    TColorReal cv = ColorActivo(im, ctx);
    Rgb cs = ColorSuperficie(im, ctx);
    Tintar(o.Tintado, cv, cs);
    const TColorReal cr = ColorReflejado(im, ctx);
    TTerminosLuz k;
    Iluminar(im, ctx, cs, k);
    return Sumar(im, ctx.NumLuces, cs, k, ct, cv, cr);
}
