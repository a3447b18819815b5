#include "foundations/ventanas/TServiciosVentanas.h"

#include <algorithm>
#include <filesystem>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/qt1252.h"
#include "platform/servicios_qt.h"

namespace {

namespace fs = std::filesystem;

// The kind of file a filter offers: its first pattern in small letters
// ("Datos Natales (*.dat)|*.DAT|..." gives "*.dat").
std::string TipoDeArchivo(const std::string& filtro) {
    const auto barra = filtro.find('|');
    std::string patron = barra == std::string::npos ? filtro : filtro.substr(barra + 1);
    patron = patron.substr(0, patron.find_first_of("|;"));
    std::transform(patron.begin(), patron.end(), patron.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return patron;
}

// The bare name of a proposed file ("c:\tzq\x.dat" and "dir/x.dat" give "x.dat").
std::string NombreDe(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

// The folder of a path, made absolute from the working folder; empty when it has none.
fs::path CarpetaDe(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    if (barra == std::string::npos) return {};
    fs::path carpeta = RutaDe1252(ruta.substr(0, barra + 1));
    std::error_code ec;
    if (carpeta.is_relative()) carpeta = fs::absolute(carpeta, ec);
    return carpeta;
}

bool MismaCarpeta(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// The program's own folder and the data folder beside it hold the shipped
// files: nothing of the user's is written there.
bool EsCarpetaDelPrograma(const fs::path& carpeta) {
    for (const std::string& c : {CarpetaPrograma(), CarpetaDatos})
        if (!c.empty() && MismaCarpeta(carpeta, RutaDe1252(c))) return true;
    return false;
}

// The name an open dialog proposes in `carpeta`: the one asked for when that
// folder holds it (in the letter case it has there), else the first file of
// the filter's kind there, else none. A name that is not there would leave
// the dialog's "Abrir" greyed until the user found one; the files the
// dialog leaves out of its list (SinListarArchivos) are not proposed.
std::string NombreQueSePuedeAbrir(const std::string& carpeta, const std::string& filtro, const std::string& nombre) {
    const fs::path donde = RutaDe1252(carpeta);
    if (!nombre.empty() && ExisteArchivo(donde, nombre)) return RutaA1252(BuscarArchivo(donde, nombre).filename());
    // Not one of the program's own files that the dialog leaves out of its list.
    auto oculto = [](const std::string& n) {
        for (const std::string& o : SinListarArchivos::Nombres())
            if (MayusculasSinAcentos(o) == MayusculasSinAcentos(n)) return true;
        return false;
    };
    for (const std::string& n : ListarArchivos(donde, TipoDeArchivo(filtro)))
        if (!oculto(n)) return n;
    return {};
}

}  // namespace

char TServiciosVentanas::Elegir(const std::string& asunto, const std::string& items) {
    if (!GanchoMostrarMenu) return base_.Elegir(asunto, items);
    char letra = 0;
    ElegirOpcion(';', asunto, items, letra);
    return OpcionCancelada ? 0 : letra;
}

std::string TServiciosVentanas::CarpetaPropuesta(const std::string& filtro, const std::string& nombre,
                                                 bool guardar) const {
    auto valida = [guardar](const fs::path& carpeta) {
        std::error_code ec;
        return !carpeta.empty() && fs::is_directory(carpeta, ec) && !(guardar && EsCarpetaDelPrograma(carpeta));
    };
    if (const auto it = carpetas_.find(TipoDeArchivo(filtro)); it != carpetas_.end() && valida(RutaDe1252(it->second)))
        return it->second;
    const fs::path propuesta = CarpetaDe(nombre);
    const std::string archivo = NombreDe(nombre);
    // A proposal in the program's own folder (the shipped designs) is not
    // followed: the user's files are in the working folder, and a folder of
    // build and autogen folders is no place to start looking.
    if (valida(propuesta) && !EsCarpetaDelPrograma(propuesta) &&
        (guardar || (!archivo.empty() && ExisteArchivo(propuesta, archivo))))
        return RutaA1252(propuesta);
    std::error_code ec;
    const fs::path trabajo = fs::absolute(CarpetaTrabajo(), ec);
    return RutaA1252(trabajo.empty() ? CarpetaTrabajo() : trabajo);
}

void TServiciosVentanas::AbrirDialogosEn(const std::string& carpeta) {
    if (auto* qt = dynamic_cast<ServiciosQt*>(&base_)) qt->FijarCarpetaDialogos(AQString(carpeta));
}

void TServiciosVentanas::Recordar(const std::string& filtro, const std::string& ruta) {
    const fs::path carpeta = CarpetaDe(ruta);
    if (!carpeta.empty()) carpetas_[TipoDeArchivo(filtro)] = RutaA1252(carpeta);
}

bool TServiciosVentanas::DialogoArchivo(bool guardar, const std::string& titulo, const std::string& filtro,
                                        std::string& nombre) {
    const std::string carpeta = CarpetaPropuesta(filtro, nombre, guardar);
    AbrirDialogosEn(carpeta);
    std::string propuesto = carpeta;
    if (!propuesto.empty() && propuesto.back() != '/') propuesto += '/';
    propuesto += guardar ? NombreDe(nombre) : NombreQueSePuedeAbrir(carpeta, filtro, NombreDe(nombre));
    const bool ok = guardar ? base_.DialogoGuardar(titulo, filtro, propuesto) : base_.DialogoAbrir(titulo, filtro, propuesto);
    if (!ok) return false;
    nombre = propuesto;
    Recordar(filtro, nombre);
    return true;
}

bool TServiciosVentanas::DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    return DialogoArchivo(false, titulo, filtro, nombre);
}

bool TServiciosVentanas::DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    return DialogoArchivo(true, titulo, filtro, nombre);
}

OpcionesImpresion TServiciosVentanas::DialogoImprimir(const OpcionesImpresion& inicial) {
    static const std::string filtroPDF = "Documento PDF|*.pdf";
    AbrirDialogosEn(CarpetaPropuesta(filtroPDF, inicial.ArchivoPDF, true));
    OpcionesImpresion r = base_.DialogoImprimir(inicial);
    if (r.Aceptado && r.AArchivoPDF) Recordar(filtroPDF, r.ArchivoPDF);
    return r;
}
