#include "scenes3d/models/fouriermagnetico.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/generadores.h"

namespace {

constexpr double Rad = M_PI / 180.0;

std::string Fmt(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// Whole number in columns [desde, desde + largo) (1-based), or the default.
int Campo(std::string_view l, int desde, int largo, int defecto, bool* ok = nullptr) {
    std::string s(l.substr(desde - 1, largo));
    const auto a = s.find_first_not_of(' ');
    if (ok) *ok = false;
    if (a == std::string::npos) return defecto;
    const auto b = s.find_last_not_of(' ');
    s = s.substr(a, b - a + 1);
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return defecto;
    for (std::size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return defecto;
    if (ok) *ok = true;
    return std::stoi(s);
}

struct TPuas {
    std::string Texto;
    void Pua(double r1, double r2, double q, double z, double valor, double sat, double tono) {
        std::array<std::uint8_t, 4> c{};
        HsbACuaternaRgb(c, tono, sat, valor);
        char b[32];
        std::snprintf(b, sizeof b, "%4d%4d%4d%4d\r\n", c[0], c[1], c[2], 0);
        Texto += "\r\n";
        Texto += b;
        Texto += b;
        auto v = [&](double r, double a) {
            Texto += FormatearReal("12.4", r * std::cos(a * Rad)) + " " + FormatearReal("12.4", r * std::sin(a * Rad)) +
                     " " + FormatearReal("12.4", z) + "\r\n";
        };
        v(r1, q - 0.125);
        v(r2, q);
        v(r1, q + 0.125);
    }
};

int Indice(double angulo) {
    double x = std::trunc(4 * angulo);
    if (!(x >= 0)) return 0;
    while (x >= BinsMagneticos) x -= BinsMagneticos;
    return int(x);
}

// The start or end of the "fechas=" window: time and date texts.
double Momento(const std::string& hora, const std::string& fecha) {
    std::int32_t a, m, d, h, mi, s;
    if (!LeerFecha(fecha, a, m, d)) return 0;
    if (!LeerHora(hora, h, mi, s)) h = mi = s = 0;
    return FechaANumeroDia(a, m, d, h, mi, s);
}

}  // namespace

TRangoComponente RangoDeComponente(char letra) {
    switch (letra) {
        case 'D': return {0, 1200, 0.1};
        case 'F': return {36000, 37000, 0.15};
        case 'H': return {35000, 37000, 0.1};
        case 'Z': return {7000, 8000, 0.1};
        default: return {-90000, 90000, 0.1};
    }
}

bool LeerLineaMinutos(std::string_view linea, char componente, TLineaMinutos& l) {
    if (linea.size() != 100 || linea[18] != componente) return false;
    l.Latitud = 90 - Campo(linea, 1, 6, 0) / 1000.0;
    l.Longitud = Campo(linea, 7, 6, 0) / 1000.0;
    l.Anio = AnoDeDosCifras(Campo(linea, 13, 2, 91));
    l.Mes = Campo(linea, 15, 2, 1);
    l.Dia = Campo(linea, 17, 2, 1);
    l.Hora = Campo(linea, 20, 2, 0);
    l.Minuto = Campo(linea, 26, 2, 0);
    const TRangoComponente r = RangoDeComponente(componente);
    for (int k = 0; k < 10; ++k) {
        const std::string_view c = linea.substr(34 + 6 * k, 6);
        bool ok = false;
        const int v = Campo(linea, 35 + 6 * k, 6, 0, &ok);
        l.Valores[k] = v;
        l.Valido[k] = ok && c != " 99999" && v >= r.Bajo && v <= r.Alto;
    }
    return true;
}

std::string ParDeCuerpos(const std::string& texto) {
    if (texto.empty()) return "ee";
    if (texto.size() == 1) return "e" + texto;
    return texto.substr(0, 2);
}

void CalcularFourierMagnetico(const std::string& prefijo, const std::string& paresDados, double edad) {
    const std::string par = ParDeCuerpos(paresDados);
    std::string pares = paresDados.empty() ? par : paresDados;
    if (paresDados.size() == 1) pares = par;
    bool ok = false;
    const std::string fechas = LeerParametroTexto("fechas=", "", ok);
    std::vector<std::string> f;
    {
        std::string campo = fechas.substr(0, fechas.find(' '));
        PartirPorCaracter(campo, '\\', f);
    }
    auto campoF = [&](std::size_t i, const char* d) { return i < f.size() && !f[i].empty() ? f[i] : std::string(d); };
    const double inicio = Momento(campoF(0, "0:00"), campoF(1, "1/1/1990"));
    const double fin = Momento(campoF(2, "0:00"), campoF(3, "1/1/2090"));
    const double r0 = LeerParametroReal("r0=", 100), r2 = LeerParametroReal("r2=", 2),
                 r3 = LeerParametroReal("r3=", 2);
    const double sa = LeerParametroReal("a=", 0), sb = LeerParametroReal("b=", 1);
    const std::string campoTexto = LeerParametroTexto("campo=", "D");
    const char letra = campoTexto.empty() || campoTexto[0] == ' ' ? 'D' : campoTexto[0];
    const bool derivada = BuscarParametro("derivada"), valorabs = BuscarParametro("valorabs");
    bool suave = false;
    const double softfire = LeerParametroReal("softfire=", 1, suave);
    const bool haySoft = BuscarParametro("softfire=");
    const double softconst = LeerParametroReal("softconst=", 1);
    const bool crossfire = BuscarParametro("crossfire") && !haySoft;
    const bool peine = !BuscarParametro("nopeine") && !derivada;
    const int paso = std::max(1, int(std::lrint(peine ? edad : edad + 12)));
    const TRangoComponente rango = RangoDeComponente(letra);

    const TOpcionesCarta guardadas = OpcionesCarta;
    std::unique_ptr<TEfemerides> propia;
    TEfemerides* carta = EfemeridesProgresiones;
    if (!carta) {
        propia = std::make_unique<TEfemerides>();
        carta = propia.get();
    }
    struct Restaurar {
        TOpcionesCarta o;
        ~Restaurar() { OpcionesCarta = o; }
    } restaurar{guardadas};
    OpcionesCarta.Modo = ModoDomal;
    OpcionesCarta.Sideral = 0;

    std::vector<double> suma(BinsMagneticos + 2, 0.0), cuenta(BinsMagneticos + 2, 0.0);
    TPuas puas;
    puas.Texto = "999999\r\n";
    double ultimoT = 0, rMax = 0;
    long long positivos = 0;
    bool previo = false;
    double vPrev = 0, tPrev = 0, p2Prev = 0;
    auto posicion = [&](char c) {
        TPosicion p;
        carta->PosicionPorCodigo(OpcionesCarta, std::string(1, c), p);
        return p.Longitud;
    };

    for (int y = 90; y <= 92; ++y)
        for (int m = 1; m <= 12; ++m) {
            MostrarProgreso("Calculando Efemérides para el "_cp + std::to_string(y) + "-" + std::to_string(m));
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "%s%02d%02d.one", prefijo.c_str(), y, m);
            std::string contenido;
            if (!LeerArchivo(CarpetaTrabajo() / nombre, contenido)) continue;
            std::size_t i = 0;
            while (i < contenido.size()) {
                std::size_t j = contenido.find('\n', i);
                if (j == std::string::npos) j = contenido.size();
                std::string_view linea(contenido.data() + i, j - i);
                i = j + 1;
                if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
                TLineaMinutos l;
                if (!LeerLineaMinutos(linea, letra, l)) continue;
                if (l.Hora == 0 && l.Minuto < 2) AvanzarProgreso(int(l.Dia * 100 / 30.43));
                const double d0 = FechaANumeroDia(l.Anio, l.Mes, l.Dia, l.Hora, 0, 0);
                if (d0 + (l.Minuto + 9.5) / 1440 < inicio) continue;
                if (d0 + (l.Minuto + 0.5) / 1440 > fin) break;
                carta->FijarFecha(d0 + (l.Minuto + 0.5) / 1440);
                carta->FijarLatitud(l.Latitud);
                carta->FijarLongitud(l.Longitud);
                carta->FijarHusoHorario(0);
                for (int k = 1; k <= 10; ++k) {
                    if (!l.Valido[k - 1]) continue;
                    const double t = d0 + (l.Minuto + k - 0.5) / 1440;
                    if (t < inicio || t > fin) continue;
                    carta->FijarFecha(t);
                    const double p1 = posicion(par[0]), p2 = posicion(par[1]);
                    double v = l.Valores[k - 1], q = p2;
                    if (derivada) {
                        if (!previo || t - tPrev > 1.0 / 144) {
                            previo = true;
                            vPrev = l.Valores[k - 1], tPrev = t, p2Prev = p2;
                            continue;
                        }
                        v = (l.Valores[k - 1] - vPrev) / (t - tPrev);
                        q = Normalizar360(Normalizar360(p2Prev - p2) / 2 + p2);
                        if (valorabs) v = std::fabs(v);
                    }
                    v = (v + sa) * sb;
                    if (crossfire) {
                        if (p1 > 5 && p1 < 355) v = 0;
                        else {
                            const double x = p1 > 180 ? p1 - 360 : p1;
                            v = std::exp(-x * x) * 1440 / 14.187952861;
                        }
                    } else if (haySoft) {
                        v = std::cos(softfire * p1 * Rad) + softconst;
                    }
                    const int b = Indice(q);
                    suma[b] += v;
                    cuenta[b] += 1;
                    double valor = 1.0, sat = derivada ? 0.3333 : 1.0;
                    if (v > 1.5 * r0) {
                        v = 1.5 * r0;
                        valor = 0.7;
                    }
                    if (v > 0) {
                        ++positivos;
                        if (positivos % paso == 0 && positivos / paso < 150000)
                            puas.Pua(v + r0 - r2, v + r0, q, t, valor, sat, p1);
                    }
                    vPrev = l.Valores[k - 1], tPrev = t, p2Prev = p2;
                    previo = true;
                    ultimoT = t;
                    rMax = std::max(rMax, std::fabs(r0 + v));
                    if (peine) break;
                }
            }
        }
    OcultarProgreso();

    // Curves.
    const std::vector<double> sumaBruta = suma, cuentaBruta = cuenta;
    std::vector<double> media(BinsMagneticos + 2, 0.0);
    for (int j = 0; j < BinsMagneticos; ++j) media[j] = cuenta[j] != 0 ? suma[j] / cuenta[j] : 0.0;
    double promedio = 0;
    for (int j = 0; j < BinsMagneticos; ++j) promedio += std::fabs(media[j]);
    promedio /= BinsMagneticos;
    double escala = 0;
    for (int j = 0; j < BinsMagneticos; ++j)
        if (std::fabs(media[j]) <= 1.5 * promedio) escala = std::max(escala, std::fabs(media[j]));
    if (escala <= 0.0001) escala = 0.0001;
    auto suavizar = [&] {
        // The circle wraps: the neighbours past the last bin are the first two.
        media[BinsMagneticos] = media[0], cuenta[BinsMagneticos] = cuenta[0];
        media[BinsMagneticos + 1] = media[1], cuenta[BinsMagneticos + 1] = cuenta[1];
        std::vector<double> nm = media, nc = cuenta;
        for (int j = 1; j <= BinsMagneticos; ++j) {
            const double n = cuenta[j - 1] + cuenta[j] + cuenta[j + 1];
            nm[j] = n != 0 ? (cuenta[j - 1] * media[j - 1] + cuenta[j] * media[j] + cuenta[j + 1] * media[j + 1]) / n
                           : 0.0;
            nc[j] = n;
        }
        nm[0] = nm[BinsMagneticos], nc[0] = nc[BinsMagneticos];
        media = nm, cuenta = nc;
    };
    for (int c = 1; c <= 3; ++c) {
        for (int e = 0; e < 360; ++e) {
            const double L = e % 30 == 0 ? 3 * r3 : e % 10 == 0 ? r3 : 0;
            puas.Pua(r0 - r3, r0 + L, e, ultimoT, 1, e % 10 == 0 ? 1.0 : 0.5, 180);
        }
        for (int j = 0; j < BinsMagneticos; ++j) {
            const double R = std::min((r0 - r3) * media[j] / escala, 2.5 * r0);
            puas.Pua(R - r3, R, j / 4.0, ultimoT + c, 1, 1, c * 80 - 60);
        }
        suavizar();
        suavizar();
    }
    std::array<double, 481> amp{}, fase{};
    for (int i = 0; i <= 480; ++i) {
        double C = 0, S = 0;
        for (int j = 0; j < BinsMagneticos; ++j) {
            const double a = (j + 0.5) * 2 * M_PI * i / BinsMagneticos;
            C += media[j] * std::cos(a);
            S += media[j] * std::sin(a);
        }
        amp[i] = std::sqrt(C * C + S * S) / BinsMagneticos * (i > 0 ? 2 : 1);
        fase[i] = ArcoTangenteCompleta(S, C) / Rad;
    }
    const int e = int(std::lrint(rMax / r3));
    for (int k = -e; k <= e; ++k) {
        puas.Pua((k - 0.5) * r3, (k + 0.5) * r3, 0, ultimoT, 1, 0.5, 180);
        puas.Pua((k - 0.5) * r3, (k + 0.5) * r3, 270, ultimoT, 1, 0.5, 180);
    }
    if (valorabs)
        for (int k = 75; k <= 105; ++k) {
            puas.Pua(rMax, rMax + r3, k + 0.25, ultimoT, 1, 0.5, 180);
            puas.Pua(rMax, rMax + r3, k - 0.25, ultimoT, 1, 0.5, 180);
        }
    EscribirTextoEscena("o", "magnetic.ptc", puas.Texto);

    // Listing.
    std::string etiqueta(1, letra);
    if (derivada) etiqueta = "d" + etiqueta;
    if (valorabs) etiqueta = "abs[" + etiqueta + "]";
    if (crossfire || haySoft) etiqueta += "e->";
    std::string s = "*\r\n*Coeficientes de Fourier " + etiqueta + pares + "\r\n*\r\n";
    for (int i = 0; i <= 480; ++i) {
        char b[80];
        std::snprintf(b, sizeof b, "%c%4d%12.5f%8.2f\r\n", amp[i] >= rango.Marca ? '*' : ' ', i, amp[i], fase[i]);
        s += b;
    }
    s += "\r\n";
    for (int j = 0; j < BinsMagneticos; ++j) {
        char b[80];
        const double mb = cuentaBruta[j] != 0 ? sumaBruta[j] / cuentaBruta[j] : 0.0;
        std::snprintf(b, sizeof b, "%8.2f%11.1f%7.0f%11.5f\r\n", j / 4.0, sumaBruta[j], cuentaBruta[j], mb);
        s += b;
    }
    EscribirTextoEscena("o", "banner.txt", s);

    // Computer-algebra text, in the stand-in of the fixed folder.
    std::string nombre = "ban";
    if (haySoft) {
        char b[16];
        std::snprintf(b, sizeof b, "%03ld", std::lrint(softfire));
        nombre += b + pares;
    } else if (crossfire) nombre += "XXX" + pares;
    else nombre += std::string(valorabs ? "a" : "s") + (derivada ? "d" : "v") + letra + par;
    if (nombre.size() > 8) nombre.resize(8);
    std::string mws = "\r\n";
    for (int i = 0; i <= 99; ++i) {
        char b[96];
        std::snprintf(b, sizeof b, "%c%02d:=%12.9f*exp(I*Pi*%9.4f/180):\r\n", par[1], i, amp[i], fase[i]);
        mws += b;
    }
    const auto carpeta = CarpetaFija("c:\\zezuruv2") / "mag";
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    const std::string seguro = NombreSeguro(nombre + ".mws");
    if (seguro.empty() || !EscribirArchivoSeguro(carpeta / seguro, mws))
        throw std::runtime_error("No se puede escribir " + nombre + ".mws en " + carpeta.string());
}
