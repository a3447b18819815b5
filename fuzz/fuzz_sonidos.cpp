// The sound readers: WAV files (voice source and template), vowel spectra
// and chorus spectrum records.
#include <memory>
#include <stdexcept>

#include "fuzz/comun.h"
#include "signal/cabecerawav.h"
#include "signal/coromagnetico.h"
#include "signal/fuentesondas.h"
#include "signal/lectorestexto.h"
#include "signal/sonidoarmonico.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string bytes = TextoDe(datos, largo);

    // WAV: what is accepted lies inside the file, and its 48-byte header
    // with the same samples reads back to the same rate and size.
    try {
        const TSonidoWav w = LeerSonidoWav(bytes, "fuzz.wav");
        if (w.InicioDatos + static_cast<std::size_t>(w.TamanoDatos) > bytes.size()) FalloFuzz("datos fuera del archivo");
        if (w.Frecuencia <= 0 || Entero32Wav(w.Cabecera, 24) != w.Frecuencia) FalloFuzz("frecuencia");
        if (Entero32Wav(w.Cabecera, 44) != w.TamanoDatos) FalloFuzz("tamano de datos de la cabecera");
        const std::string copia = std::string(w.Cabecera.begin(), w.Cabecera.end()) +
                                  bytes.substr(w.InicioDatos, static_cast<std::size_t>(w.TamanoDatos));
        const TSonidoWav v = LeerSonidoWav(copia, "copia.wav");
        if (v.Frecuencia != w.Frecuencia || v.TamanoDatos != w.TamanoDatos || v.Cabecera != w.Cabecera)
            FalloFuzz("la cabecera de 48 bytes no se relee igual");
        auto principal = std::make_unique<TSerieOndas>(), segundo = std::make_unique<TSerieOndas>();
        TContextoCarga c;
        c.Principal = principal.get();
        c.Segundo = segundo.get();
        c.Cuentas = std::make_unique<TSerieOndas>();
        ContextoOndas = &c;
        IniciarFuenteOndas();
        LeerSerieVoz(bytes, 40000);
        ContextoOndas = nullptr;
        if (c.NumMuestras < 0 || c.NumMuestras > CapacidadOndas || c.NumMuestras > w.TamanoDatos / 2)
            FalloFuzz("muestras de voz fuera de la serie");
    } catch (const std::runtime_error&) {
        ContextoOndas = nullptr;
    }

    // Vowel spectrum: every entry passes the limits, at most 601.
    TEspectroVocal v;
    try {
        LeerEspectroFurTexto(bytes, 18, 2.5, v);
        if (v.Cuenta() > MaxEntradasVocal) FalloFuzz("espectro de vocal demasiado largo");
        for (int j = 0; j < v.Cuenta(); ++j)
            if (v.K[j] > 18 || !(v.A[j] >= 2.5)) FalloFuzz("entrada de vocal fuera de los limites");
    } catch (const std::runtime_error&) {
    }

    // Chorus records: reading ends, and only harmonics 1..12 are filled.
    TCoro coro;
    coro.Archivo = LectorNumeros(bytes);
    try {
        for (int r = 0; r < 64 && !coro.Archivo.FinDeTexto(); ++r) {
            TEspectroCoro s;
            LeerRegistroCoro(coro, s);
            if (s.a[0][0] != 0 || s.b[1][0] != 0) FalloFuzz("armonico 0 escrito");
            (void)AmplitudTotalCoro(1, s);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
