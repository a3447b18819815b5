// Point files on the sphere: the first input line names the file (its name
// picks the kind), the rest is its text; also the body-letter lookup.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "globes/puntosesfera.h"
#include "platform/archivos.h"

// Splits the input at its first newline into a file name and its contents, then runs the letter
// lookup and the point reader on the pair. When the reader accepts the contents, the checks cover
// the count, the base name, the layout of the side text and each stored point. Points are numbered
// from 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static std::unique_ptr<TListaPuntos> lista;
    CrearListaPuntos(lista);
    const std::string texto = TextoDe(datos, largo);
    const std::size_t fin = texto.find('\n');
    // Without a newline fin is npos, so the name is the first 40 characters at most and the
    // contents are empty.
    const std::string nombre = texto.substr(0, std::min<std::size_t>(fin, 40));
    const std::string contenido = fin == std::string::npos ? std::string() : texto.substr(fin + 1);

    const std::string letra = BuscarLetraPlanetaTexto(nombre, contenido);
    if (letra.size() != 1 || std::string("Tehilmtvl").find(letra) == std::string::npos) FalloFuzz("letra: " + letra);

    int cuenta = -1;
    std::string base, lateral;
    try {
        LeerEventosTexto(nombre, contenido, cuenta, *lista, base, lateral);
    } catch (const std::runtime_error&) {
        return 0;  // a non-numeric token in a numeric kind
    } catch (const std::out_of_range&) {
        return 0;  // a ".POL" count beyond the capacity
    }
    if (cuenta < 0 || cuenta > MaxPuntosEsfera) FalloFuzz("cuenta fuera de rango");
    if (base.empty() || base.find_first_of("/\\.") != std::string::npos) FalloFuzz("nombre base con carpeta: " + base);
    // The side text is framed by "[" and "]:", with at least one line per point between them: 3
    // points need 5 lines or more.
    const std::vector<std::string> l = DividirLineas(lateral);
    if (l.size() < 2 || l.front() != "[" || l.back() != "]:" || static_cast<int>(l.size()) - 2 < cuenta)
        FalloFuzz("archivo lateral mal formado");
    const double tolerancia = MayusculasSinAcentos(NombreSeguro(nombre)).find(".MUL") != std::string::npos ? 0 : 0.0201;
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = (*lista)[i];
        // Written as a negated range so that NaN, which fails both comparisons, is reported too.
        if (!(p.Longitud >= 0.0f && p.Longitud <= 360.0f)) FalloFuzz("longitud sin reducir");
        if (p.Norte != (p.Latitud >= 0.0f)) FalloFuzz("Norte no sigue a la latitud");
        if (p.Etiqueta.size() > 24 || p.Capa.size() > 6) FalloFuzz("etiqueta o capa demasiado larga");
        // Passing i - 1 sets point i against the earlier ones only, as it would otherwise match
        // itself.
        if (!EsPuntoNuevo(p.Longitud, p.Latitud, *lista, i - 1, tolerancia)) FalloFuzz("duplicado aceptado");
    }
    return 0;
}
