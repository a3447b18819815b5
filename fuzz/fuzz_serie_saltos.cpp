// The series text file of the spectra tool, read by kind: the first line
// chooses the file name (its kind) and the age and harmonic; the rest is the
// file. The whole tool runs on a recording canvas; every stored point must
// be counted once in the step table, the store must stay within the block,
// and its times must never go backwards.
#include <stdexcept>

#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "platform/lienzo_grabador.h"
#include "signal/analisisserie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const std::size_t corte = texto.find('\n');
    const std::string cabeza = texto.substr(0, std::min<std::size_t>(corte, 200));
    const std::string archivo = corte == std::string::npos ? std::string() : texto.substr(corte + 1);
    static const char* nombres[] = {"x_eopc03.txt", "x_eop04.txt", "wwnv.txt", "ssn.txt", "wdc.txt", "x.txt"};
    const unsigned char k = cabeza.empty() ? 0 : static_cast<unsigned char>(cabeza[0]);
    VaciarParametros();
    TablaParametros[1] = cabeza;
    EdadDirecciones = (k & 8) ? 0.0005 * (k % 16) : 0.0;  // short blocks
    ArmonicoActual = (k & 16) ? -2.0 : 1.0 + (k % 3) / 10.0;

    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = d.Alto = 800;
    d.ModoColor = 2;
    ConservarDispositivo vigente(d);

    TContextoEspectros c;
    c.Dispositivo = &d;
    try {
        FijarBloqueSerie(c, EdadDirecciones, ArmonicoActual);
        LectorNumeros lector = AbrirArchivoSerie(c, nombres[k % 6], archivo);
        IniciarTablaSaltos(c);
        IniciarPuntosSerie(c);
        AnalizarArchivoSerie(c, lector, 800, 800, 0, 0);
    } catch (const std::runtime_error&) {
        // text that is no number where one is due, or a grid too large
    }
    long long contados = 0;
    for (const auto& fila : c.Saltos)
        for (int n : fila) contados += n;
    // Every stored point after the first closes a counted step (a full store
    // still counts the steps it no longer keeps).
    if (contados < c.NumPuntos - 1) FalloFuzz("puntos guardados sin contar en la tabla de saltos");
    // Records skip .. skip + S + 1 are stored: at most S + 2 points.
    if (c.NumPuntos > c.Paso * c.Largo + 2) FalloFuzz("mas puntos que el bloque");
    for (int n = 1; n <= c.NumPuntos; ++n)
        if (ValorDePuntoSerie(c, "dt", n) < 0) FalloFuzz("paso de tiempo negativo guardado");
    LiberarPuntosSerie(c);
    LiberarVectorPaginado(c.Rejilla);
    VaciarParametros();
    EdadDirecciones = 0;
    ArmonicoActual = 1;
    return 0;
}
