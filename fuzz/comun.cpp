#include "fuzz/comun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"

namespace fs = std::filesystem;

namespace {

fs::path carpetaFuzz;

// The scratch folder goes with its process: in fork mode thousands of
// processes come and go.
void QuitarCarpetaFuzz() {
    std::error_code ec;
    if (!carpetaFuzz.empty()) fs::remove_all(carpetaFuzz, ec);
}

// Folders of processes that died without running their exit handlers
// (a crash, a kill on timeout): their process id is no longer alive.
void QuitarCarpetasHuerfanas() {
    const std::string prefijo = "cartabel_fuzz_";
    std::error_code ec;
    for (fs::directory_iterator it(fs::temp_directory_path(), ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (nombre.rfind(prefijo, 0) != 0) continue;
        const std::string pid = nombre.substr(prefijo.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code e2;
        if (fs::exists(fs::path("/proc") / pid, e2) || e2) continue;
        fs::remove_all(it->path(), e2);
    }
}

}  // namespace

void PrepararEntornoFuzz() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    QuitarCarpetasHuerfanas();
    const fs::path carpeta = fs::temp_directory_path() / ("cartabel_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    carpetaFuzz = carpeta;
    std::atexit(QuitarCarpetaFuzz);
    std::error_code ec;
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "vsop.olq", carpeta / "vsop.olq", ec);
    fs::current_path(carpeta);
    FijarValoresIniciales();
    FijarOpcionesPorDefecto();
}

std::string TextoDe(const std::uint8_t* datos, std::size_t largo) {
    return std::string(reinterpret_cast<const char*>(datos), largo);
}

std::vector<std::string> LineasDe(const std::uint8_t* datos, std::size_t largo, std::size_t maximo) {
    std::vector<std::string> lineas = DividirLineas(TextoDe(datos, largo));
    if (lineas.size() > maximo) lineas.resize(maximo);
    return lineas;
}

void EscribirEnTrabajo(const std::string& nombre, const std::string& contenido) {
    std::ofstream(nombre, std::ios::binary) << contenido;
}

void FalloFuzz(const std::string& que) {
    std::fprintf(stderr, "fuzz: %s\n", que.c_str());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo);

// libFuzzer calls this once, before it starts timing inputs: one empty input here
// does the target's one-time loading (tables, series, working folder), which would
// otherwise count against the first input's time limit and read as a hang.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::uint8_t nada = 0;
    LLVMFuzzerTestOneInput(&nada, 0);
    return 0;
}
