// The station inventory's readers: observatory-list lines, the holdings
// catalogue, and what the inventory then writes and draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "geomagnetic/inventarioestaciones.h"
#include "nataldata/archivonatal.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"

// Fills one inventory from the same bytes read in two ways, first as station lines and then as a
// catalogue, and checks it as a whole. Accepted stations are also drawn and projected on a
// recording canvas along the way. The finished inventory is then written out as a station list and
// as natal records, which are read back and compared entry by entry. Cutting it down to a part
// comes last, because the earlier checks need every entry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    TInventario inv;
    // The length's parity picks the sort key, so both orders get exercised: 'y' sorts by latitude,
    // 'x' by longitude counted eastward.
    inv.Modo = largo % 2 ? 'y' : 'x';

    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    ConservarDispositivo vigente(d);
    TEstadisticaEstaciones s;
    s.Dispositivo = &d;
    s.L = &lienzo;
    s.Izquierda = 100;
    s.Arriba = 100;
    s.Ancho = s.Alto = 400;
    PrepararLienzoEstaciones(s);

    std::vector<std::string> nombres;
    for (const std::string& linea : LineasDe(datos, largo, 600)) {
        TLineaEstacion e;
        bool fin = false;
        if (!LeerLineaEstacion(linea, e, fin)) {
            // A refused line is merely skipped unless the reader also raises the end flag, which
            // stops the station list.
            if (fin) break;
            continue;
        }
        if (MayusculasSinAcentos(e.Codigo) != e.Codigo) FalloFuzz("a code not in capitals was taken");
        if (!(std::fabs(e.Latitud) >= 0.1 && std::fabs(e.Latitud) <= 90)) FalloFuzz("latitude out of range taken");
        try {
            RegistrarEstacion(inv, e, TArchivosCarpeta());
        } catch (const std::out_of_range&) {
            // Running out of room is the one accepted reason for this exception. The station is
            // then left out of the inventory, yet it is still drawn and its file name still
            // collected below.
            if (inv.Cuenta != MaxEstacionesInventario) FalloFuzz("range error before the inventory was full");
        }
        // Every taken longitude, however written, lands in a sector and inside the rim labels' ring.
        DibujarEstacionLista(s, e.Codigo, e.Latitud, e.Longitud);
        int x, y;
        ProyectarPolar(s, e.Latitud, e.Longitud, x, y);
        // The map square starts at 100 and is 400 wide, so its centre is 100 + 200 = 300 and its
        // radius 200; the extra pixel allows for rounding.
        if (std::hypot(x - 300, y - 300) > 201) FalloFuzz("station projected off the map");
        nombres.push_back(e.Codigo + "1965.TXT");
    }
    // The catalogue is merged into the inventory the station lines already filled, so the order
    // and duplicate checks below cover both sources together.
    const std::string noh = PasarCatalogoWdc(texto, inv);
    for (const std::string& l : DividirLineas(noh))
        if (l.size() < 4 || l[3] != ' ' || l.size() > 124) FalloFuzz("bad wdc.noh line: " + l);

    std::vector<std::string> codigos;
    for (int k = 0; k < inv.Cuenta; ++k) {
        const TEstacionInventario& e = inv.Entradas[std::size_t(k)];
        if (e.Anios.size() < std::size_t(AniosInventario) ||
            e.Anios.size() > std::size_t(UltimoAnioInventario - PrimerAnioInventario + 1) ||
            e.Anios.find_first_not_of(" px") != std::string::npos)
            FalloFuzz("bad year marks");
        if (k > 0) {
            const TEstacionInventario& a = inv.Entradas[std::size_t(k - 1)];
            const double ka = inv.Modo == 'y' ? a.Latitud : LongitudEste(a.Longitud);
            const double ke = inv.Modo == 'y' ? e.Latitud : LongitudEste(e.Longitud);
            // Equal keys are allowed: two stations may share a latitude or longitude, and only a
            // decrease is an error.
            if (ka > ke) FalloFuzz("inventory out of order");
        }
        codigos.push_back(e.Codigo);
    }
    // Entries are ordered by coordinate, so a repeated code could sit far from its twin; sorting a
    // copy of the codes brings equals side by side.
    std::sort(codigos.begin(), codigos.end());
    if (std::adjacent_find(codigos.begin(), codigos.end()) != codigos.end()) FalloFuzz("a code registered twice");

    // With a station-year file each, every station reads back from "r2002.gmo" at its place.
    MarcarArchivosAnio(inv, TArchivosCarpeta(nombres));
    const std::vector<std::string> filas = DividirLineas(TextoListaEstaciones(inv));
    if (int(filas.size()) != inv.Cuenta) FalloFuzz("station list length");
    // Every row spans the same years ("<", the year marks, ">" end the row) and fits
    // what the field-map reader takes after the longitude.
    auto anios = [](const std::string& f) { return f.size() - f.rfind('<'); };
    // The first row sets the width for the rest, and with no rows the loop never touches it.
    for (const std::string& f : filas)
        if (anios(f) != anios(filas[0]) || anios(f) + 1 > 255) FalloFuzz("station list year span: " + f);
    int leidas = 0;
    for (const std::string& l : DividirLineas(TextoRegistrosEstaciones(inv, TArchivosCarpeta()))) {
        if (!l.starts_with("\\A>")) continue;
        // The counter advances before the exemptions below, so skipped records still keep lines
        // and entries in step and count towards the final total.
        const TEstacionInventario& e = inv.Entradas[std::size_t(leidas++)];
        // Wider than its field, or a code holding the tag mark: the reader's business.
        if (std::fabs(e.Longitud) >= 1e4 || e.Codigo.find('\\') != std::string::npos) continue;
        TFichaNatal archivo, principal;
        std::string descripcion;
        LeerLineaNatal(l, archivo, principal, descripcion);
        // A latitude of 12.340 read back as 12.345 passes, while 12.350 is off by 0.010 and fails.
        if (std::fabs(principal.Latitud - e.Latitud) > 0.006 || std::fabs(principal.Longitud - e.Longitud) > 0.006)
            FalloFuzz("r2002.gmo read back elsewhere: " + l);
    }
    if (leidas != inv.Cuenta) FalloFuzz("r2002.gmo lost stations");

    const int antes = inv.Cuenta;
    // The remainder less 2 gives part numbers from -2 to 4, so zero and negative requests are
    // tried too; a missing byte gives 1.
    SeleccionarParteInventario(inv, largo > 0 ? datos[0] % 7 - 2 : 1, largo > 1 ? datos[1] % 7 - 2 : 1);
    if (inv.Cuenta < 0 || inv.Cuenta > antes) FalloFuzz("selection grew the inventory");
    return 0;
}
