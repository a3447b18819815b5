// The checked reading of typed numbers and the three ways a run's end is told.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundations/limites.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// The scripted services, keeping the kind of every message too.
struct ServiciosConTipos : ServiciosGuionados {
    std::vector<TipoMensaje> TiposMensaje;
    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
        TiposMensaje.push_back(tipo);
        return ServiciosGuionados::Mensaje(texto, tipo, botones);
    }
};

struct Caso {
    const char* texto;
    bool valido;
    double valor;
};

// Each field at its bounds, just past them, at 99999999999, and the texts
// that are no number of it.
TEST(CampoNumerico, LimitesDelCampo) {
    const TCampoNumerico letra{"Tamaño de letra"_cp, 1.0, 72.0};
    const TCampoNumerico calculos{"Número de Cálculos"_cp, 1.0, 1000000.0, true};
    const TCampoNumerico armonico{"Armónico"_cp, -1000000.0, 1000000.0};
    const struct {
        const TCampoNumerico& campo;
        Caso caso;
    } casos[] = {
        {letra, {"1", true, 1}},
        {letra, {" 72.00 ", true, 72}},
        {letra, {"0.999", false, 0}},
        {letra, {"72.01", false, 0}},
        {letra, {"99999999999", false, 0}},
        {letra, {"-6", false, 0}},
        {letra, {"seis", false, 0}},
        {letra, {"nan", false, 0}},
        {letra, {"inf", false, 0}},
        {calculos, {"1", true, 1}},
        {calculos, {"1000000", true, 1000000}},
        {calculos, {"0", false, 0}},
        {calculos, {"1000001", false, 0}},
        {calculos, {"1e12", false, 0}},
        {calculos, {"99999999999", false, 0}},
        {calculos, {"15.5", false, 0}},  // a count takes whole numbers only
        {armonico, {"-1000000", true, -1000000}},
        {armonico, {"1000000", true, 1000000}},
        {armonico, {"0.5", true, 0.5}},
        {armonico, {"1000000.5", false, 0}},
        {armonico, {"-1000001", false, 0}},
        {armonico, {"99999999999", false, 0}},
        {armonico, {"", false, 0}},  // no empty value given: an empty field is refused
    };
    for (const auto& [campo, c] : casos) {
        SCOPED_TRACE(std::string(campo.Campo) + " <- [" + c.texto + "]");
        if (c.valido) {
            EXPECT_DOUBLE_EQ(LeerCampoNumerico(c.texto, campo), c.valor);
            continue;
        }
        try {
            LeerCampoNumerico(c.texto, campo);
            ADD_FAILURE() << "accepted";
        } catch (const ErrorLimite& e) {
            // The message names the field and the range.
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("\"" + std::string(campo.Campo) + "\" ", 0), 0u) << m;
            EXPECT_NE(m.find("entre " + std::string(campo.Minimo == 1 ? "1" : "-1000000") + " y "), std::string::npos)
                << m;
        }
    }
}

TEST(CampoNumerico, VacioYMensajes) {
    const TCampoNumerico calculos{"Número de Cálculos"_cp, 1.0, 1000000.0, true};
    const double quince = 15;
    EXPECT_DOUBLE_EQ(LeerCampoNumerico("  ", calculos, &quince), 15);
    const int diez = 10;
    EXPECT_EQ(LeerCampoEntero("", calculos, &diez), 10);
    EXPECT_EQ(LeerCampoEntero("200", calculos), 200);
    EXPECT_THROW(LeerCampoEntero("1e12", calculos, &diez), ErrorLimite);
    EXPECT_EQ(MensajeCampo(calculos, "1e12"),
              "\"Número de Cálculos\" vale 1e12: escriba un número entero entre 1 y 1000000."_cp);
    EXPECT_EQ(MensajeCampo({"Zoom", 0, 100}, " abc "), "\"Zoom\" \"abc\" no es un número: escriba un número entre 0 y 100."_cp);
    EXPECT_EQ(MensajeCampo({"Zoom", 0, 100}, ""), "\"Zoom\" está vacío: escriba un número entre 0 y 100."_cp);
}

// A cancel is information, a value past its limit a warning, anything else
// an error with the failure's heading; the limit and cancel types are still
// runtime errors for the callers that catch those.
TEST(AvisoDeOrden, TresClases) {
    ServiciosConTipos servicios;
    Servicios* anteriores = InstalarServicios(&servicios);
    const ErrorCancelado cancelado(MensajeCancelado("holograma"));
    const ErrorLimite limite(MensajeLimite("placa", "ondaarm=", 95, 90));
    const std::runtime_error fallo("no se puede escribir surf.ptc");
    EXPECT_EQ(AvisarFinDeOrden(cancelado, "No se pudo: "), TipoMensaje::Informacion);
    EXPECT_EQ(AvisarFinDeOrden(limite, "No se pudo: "), TipoMensaje::Aviso);
    EXPECT_EQ(AvisarFinDeOrden(fallo, "No se pudo: "), TipoMensaje::Error);
    InstalarServicios(anteriores);
    ASSERT_EQ(servicios.Registro.size(), 3u);
    EXPECT_EQ(servicios.TiposMensaje,
              (std::vector<TipoMensaje>{TipoMensaje::Informacion, TipoMensaje::Aviso, TipoMensaje::Error}));
    EXPECT_EQ(servicios.Registro[0], "mensaje: holograma: cálculo cancelado; quedan completos los archivos escritos "
                                     "hasta ahora."_cp);
    EXPECT_EQ(servicios.Registro[1], "mensaje: placa: \"ondaarm=\" vale 95; el máximo es 90."_cp);
    EXPECT_EQ(servicios.Registro[2], "mensaje: No se pudo: no se puede escribir surf.ptc");
    const std::runtime_error& comoRuntime = limite;
    EXPECT_EQ(TipoDeAviso(comoRuntime), TipoMensaje::Aviso);
}

}  // namespace
