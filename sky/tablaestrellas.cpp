/*
 * Fills the shared star table from a text model, one star per line, and echoes the kept lines to a
 * listing. Each line is parsed straight into the slot after the last kept star, and the count
 * moves on only once the line is accepted, so a rejected line's slot is cleared and reused by the
 * next one. The same line reader serves the combo box lists.
 */
#include "sky/tablaestrellas.h"

#include <filesystem>

#include "astronomy/carta.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {

// A path that is no regular file, or one that cannot be read, gives false and leaves `lineas` as
// it was.
bool LeerLineas(const std::filesystem::path& ruta, std::vector<std::string>& lineas) {
    std::error_code ec;
    std::string contenido;
    if (!std::filesystem::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return false;
    lineas = DividirLineas(contenido);
    return true;
}

}  // namespace

bool CargarTablaEstrellas(const std::string& archivo) {
    // Zeroed before the read, so a missing model leaves no star counted even when the vector still
    // holds older entries.
    NumeroEstrellas = 0;
    std::vector<std::string> lineas;
    if (!LeerLineas(BuscarArchivo(CarpetaTrabajo(), archivo), lineas)) return true;
    // Stars occupy 1..MaxEstrellas, hence the one extra entry.
    if (TablaEstrellas.size() < static_cast<std::size_t>(MaxEstrellas) + 1)
        TablaEstrellas.resize(static_cast<std::size_t>(MaxEstrellas) + 1);

    CargarTodasMansiones();
    EscritorTexto listado(BuscarArchivo(CarpetaTrabajo(), "stars.zil"));
    for (const std::string& entera : lineas) {
        // No slot past the last is ever written.
        if (NumeroEstrellas >= MaxEstrellas) break;
        const std::string bruta = entera.substr(0, 255);
        TEstrellaFija& e = TablaEstrellas[static_cast<std::size_t>(NumeroEstrellas) + 1];
        e = TEstrellaFija{};
        std::string color1, color2;
        if (!LeerCatalogoEstrellas(Recortar(bruta), e, color1, color2)) continue;
        // Worked out before the test, so that an asterisked star goes through it too before its
        // mansion numbers are echoed.
        const bool enMansion = CalcularMansionesLuna(e);
        // The asterisk must stand in the very first column, because this reads the untrimmed line.
        if (!(bruta[0] == '*' || enMansion)) continue;
        std::string eco;
        for (int k = 1; k <= 4; ++k) eco += CampoEntero(e.Mansion[k], 3) + " ";
        listado.EscribirLinea(eco + bruta);
        e.ColorPrincipal = static_cast<std::int32_t>(LeerColor(color1, 0x808080));
        e.ColorSecundario = static_cast<std::int32_t>(LeerColor(color2, 0));
        e.AyanamsaEpoca = static_cast<float>(AyanamsaDeAno(e.Epoca));
        ++NumeroEstrellas;
    }
    return listado.Cerrar();
}

void CargarListaModelos(std::vector<std::string>& items, const std::string& archivo, const std::string& defecto) {
    // The user's lists live in the working folder; the shipped ones in the data folder.
    const std::filesystem::path ruta = ExisteArchivo(CarpetaTrabajo(), archivo)
                                           ? BuscarArchivo(CarpetaTrabajo(), archivo)
                                           : std::filesystem::path(RutaEnCarpetaDatos(archivo));
    // A failed read leaves `items` untouched, so the previous list is cleared here for the default
    // to take its place.
    if (!LeerLineas(ruta, items)) items.clear();
    if (items.empty()) items.push_back(defecto);
}

double GradosDeCodigoSigno(std::int32_t codigo) { return LongitudEmpaquetada(codigo); }
