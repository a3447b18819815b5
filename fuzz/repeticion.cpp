// The plain build of a fuzz target: feeds every file named on the command
// line (or found in a folder named there) to LLVMFuzzerTestOneInput once, and
// fails when an input takes more than a few seconds (a hang come back).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> entradas;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) entradas.push_back(e.path());
        } else if (fs::is_regular_file(p, ec)) {
            entradas.push_back(p);
        }
    }
    std::sort(entradas.begin(), entradas.end());
    constexpr double kLimite = 5.0;  // seconds; every input takes well under 0.1 s
    int lentas = 0;
    double peor = 0.0;
    for (const fs::path& p : entradas) {
        std::ifstream f(p, std::ios::binary);
        const std::string datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto inicio = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(datos.data()), datos.size());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        peor = std::max(peor, s);
        if (s > kLimite) {
            std::fprintf(stderr, "lenta: %s (%.2f s)\n", p.c_str(), s);
            ++lentas;
        }
    }
    std::printf("%zu entradas, la mas lenta %.3f s\n", entradas.size(), peor);
    return lentas == 0 && !entradas.empty() ? 0 : 1;
}
