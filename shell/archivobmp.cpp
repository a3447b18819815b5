/*
 * Turns a typed size answer into a width, height and resolution, and paints the page on a bitmap
 * that is saved as a BMP file. The answer goes through one parser, whose three-way result lets the
 * question loop tell an unreadable answer from an oversized one. The menu command collects file,
 * size and colour in that order before anything is drawn. The colour answer travels through the
 * global ModoColorArchivo, and painting goes through the global DispositivoActual, which is
 * borrowed for the drawing only.
 */
#include "shell/archivobmp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/mapabits_qt.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/ganchos.h"
#include "shell/impresion.h"
#include "shell/principal.h"

namespace {

// A whole integer, blanks around it allowed ("12", "-3"); no fraction, no exponent.
bool LeerEnteroExacto(const std::string& texto, int& valor) {
    const std::string t = Recortar(texto);
    std::size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    // Refuses empty text and a lone sign, which would otherwise read as 0.
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        // Checked after each digit, so v is still within int when it is next multiplied by 10 and
        // the long long cannot overflow. The limit is on the size without its sign, so -2147483648
        // is refused too.
        if (v > std::numeric_limits<int>::max()) return false;
    }
    valor = static_cast<int>(negativo ? -v : v);
    return true;
}

// Last gate for every kind of answer. The outputs are written only after all checks pass, so a
// refused answer leaves the caller's values alone.
TLecturaResolucion Aceptar(long long ancho, long long alto, long long resolucion, int& w, int& h, int& res) {
    if (ancho < 1 || alto < 1 || resolucion < 1) return TLecturaResolucion::Ilegible;
    // The side checks come first, so the product is only formed from sides of at most 20000. 20000
    // x 15000 is exactly 300 million and passes; 20000 x 20000 keeps to the side limit but fails
    // on area.
    if (ancho > LadoMaximoMapaBits || alto > LadoMaximoMapaBits || ancho * alto > AreaMaximaMapaBits)
        return TLecturaResolucion::Excesiva;
    w = static_cast<int>(ancho);
    h = static_cast<int>(alto);
    res = static_cast<int>(resolucion);
    return TLecturaResolucion::Aceptada;
}

}  // namespace

TLecturaResolucion InterpretarResolucion(const std::string& texto, int& ancho, int& alto, int& resolucion) {
    std::string t = Recortar(texto);
    if (t.empty()) return TLecturaResolucion::Ilegible;

    if (t.find(',') != std::string::npos) {
        std::string limpio;
        for (char c : t)
            if (c != '<' && c != '>') limpio.push_back(c);
        // The two extra commas guarantee that three parts can be cut. "800,600" then has an empty
        // third part and is unreadable, while in "800,600,96,5" the fourth value is ignored.
        limpio += ",,";
        std::vector<std::string> partes;
        std::size_t desde = 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t coma = limpio.find(',', desde);
            partes.push_back(limpio.substr(desde, coma - desde));
            desde = coma + 1;
        }
        int x = 0, y = 0, r = 0;
        if (!LeerEnteroExacto(partes[0], x) || !LeerEnteroExacto(partes[1], y) || !LeerEnteroExacto(partes[2], r))
            return TLecturaResolucion::Ilegible;
        return Aceptar(x, y, r, ancho, alto, resolucion);
    }

    // The typed text is not read in this case: any answer that is not empty and has no comma gives
    // the landscape size.
    if (BuscarParametro("paisaje")) return Aceptar(1800, 1200, 210, ancho, alto, resolucion);

    long double a = 1, b = 1;
    auto quitar = [&t](char letra) {
        if (t.empty() || t[0] != letra) return false;
        t.erase(0, 1);
        return true;
    };
    // The letters are tried once each in the order l, m, r, p, in lower case only. "p150" gives a
    // side of 640 * 150 / 96 = 1000 and so 1410 x 1000, while "r150" gives 1000 x 1410.
    if (quitar('l')) b = 1.6L;
    if (quitar('m')) b = 1.5L;
    if (quitar('r')) b = 1.41L;
    if (quitar('p')) {
        b = 1;
        a = 1.41L;
    }
    int r = 0;
    if (!LeerEnteroExacto(t, r)) return TLecturaResolucion::Ilegible;
    const long double lado = 640.0L * r / 96.0L;
    // Huge resolutions must not overflow on the way to the size check.
    if (std::fabs(lado) > 1e12L) return TLecturaResolucion::Excesiva;
    // A zero or negative resolution gives sides below 1, which Aceptar reports as unreadable.
    return Aceptar(static_cast<long long>(Round(a * lado)), static_cast<long long>(Round(b * lado)), r, ancho, alto,
                   resolucion);
}

bool LeerResolucion(const std::string& texto, int& ancho, int& alto, int& resolucion) {
    // Unreadable and oversized answers both become false here; call InterpretarResolucion to tell
    // them apart.
    return InterpretarResolucion(texto, ancho, alto, resolucion) == TLecturaResolucion::Aceptada;
}

bool PedirResolucion(int& ancho, int& alto, int& resolucion) {
    // Set before the question, so a cancel leaves the caller with these defaults; refused answers
    // do not alter them.
    ancho = 1500;
    alto = 1500;
    resolucion = 225;
    // Kept outside the loop, so the next question shows the refused text for correction.
    std::string respuesta = "225";
    for (;;) {
        if (!Plataforma().PedirTexto("Resolución del Dibujo (r,p,m,l)"_cp, "Pixels/pulgada o <X,Y,Res>", respuesta))
            return false;
        const TLecturaResolucion r = InterpretarResolucion(respuesta, ancho, alto, resolucion);
        if (r == TLecturaResolucion::Aceptada) return true;
        Plataforma().Pitido();
        if (r == TLecturaResolucion::Excesiva)
            Plataforma().Mensaje("El dibujo no puede pasar de " + std::to_string(LadoMaximoMapaBits) +
                                     " pixels por lado ni de " + std::to_string(AreaMaximaMapaBits / 1'000'000) +
                                     " millones de pixels",
                                 TipoMensaje::Aviso, mbOK);
    }
}

int PuntosPulgadaPaginaArchivada(int ancho, int alto) {
    // A 1500 x 1500 page gives 144, and 1800 x 1200 gives 115.2, rounded to 115. A shorter side of
    // 5 pixels would round to 0 and is raised to 1.
    return static_cast<int>(std::max(1LL, Round(96.0L * std::min(ancho, alto) / 1000.0L)));
}

void ArchivarDibujoBMP(const std::string& archivo, int ancho, int alto, int resolucion, TMuestraPagina muestra) {
    // Drawn as the screen draws a page of this side; the resolution asked for
    // only sets the printed size in the file's header. Drawn at it, the texts
    // outgrew the boxes laid out in pixels for them.
    auto mapa = CrearLienzoImagen(ancho, alto, 96);
    if (!mapa)
        throw ErrorSalida("No se puede crear un mapa de bits de " + std::to_string(ancho) + " x " +
                          std::to_string(alto) + " pixels");
    {
        // The block ends before the file is saved and before mapa is released, so
        // DispositivoActual is put back while the bitmap still exists, even if the drawing throws.
        ConservarDispositivo conservar;
        mapa->Brush.Color = RGB(255, 255, 255);
        mapa->Brush.Estilo = EstiloBrocha::Solida;
        mapa->Pen.Color = RGB(255, 255, 255);
        mapa->Pen.Estilo = EstiloPluma::Solida;
        PrepararDispositivoMapaBits(DispositivoActual, *mapa, ancho, alto, PuntosPulgadaPaginaArchivada(ancho, alto));
        // A black-and-white file is drawn as the colour page and reduced when
        // saved: drawn in black and white, every colour fill would come out as
        // a solid black patch (keys, density maps, shaded scenes).
        if (ModoColorArchivo == 1) DispositivoActual.ModoColor = 2;
        DibujarPaginaConMuestra(muestra);
        // Drawn after the page, so the sample lies on top of it.
        DibujarMuestraPaleta(*mapa);
    }
    FijarResolucionArchivo(*mapa, resolucion);
    if (!mapa->GuardarBMP(archivo, ModoColorArchivo == 1))
        throw ErrorSalida("No se ha podido guardar el dibujo en " + archivo);
}

void ArchivarDibujo1Click() {
    std::string archivo;
    // With a folder set, the dialog starts there with no file name proposed.
    if (!Recortar(CarpetaArchivo).empty()) archivo = UnirCarpetaYArchivo(CarpetaArchivo, "");
    if (!Plataforma().DialogoGuardar("Archivar Dibujo", "Archivos Gráficos (*.BMP)|*.BMP"_cp, archivo) ||
        archivo.empty())
        return;
    // "carta" becomes "carta.BMP", but "carta.v2" already counts as having an extension and stays
    // as typed.
    if (!RutaDe1252(archivo).has_extension()) archivo += ".BMP";
    int ancho = 0, alto = 0, resolucion = 0;
    if (!PedirResolucion(ancho, alto, resolucion)) return;
    // Must come before the drawing, which reads ModoColorArchivo both to choose the device's
    // colour mode and to save.
    if (!PreguntarColor("¿Desea el Archivo en Color?"_cp, ModoColorArchivo)) return;
    // A failure while drawing or saving ends as an error message instead of leaving the command as
    // an exception.
    try {
        ArchivarDibujoBMP(archivo, ancho, alto, resolucion);
    } catch (const std::exception& e) {
        Plataforma().Mensaje(e.what(), TipoMensaje::Error, mbOK);
    }
}
