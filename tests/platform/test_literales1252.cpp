// Message texts are Windows-1252 bytes inside the program: a source literal
// with an accent must go through _cp, or "día" shows as "dÃ­a". This scans the
// program's sources (not tests, benchmarks or fuzz diagnostics) for string
// literals with bytes above 127 that reach the program without _cp. Literals
// handed straight to Qt as UTF-8 (fromUtf8, QStringLiteral, tr) and the Qt
// side's own tables (*_qt.cpp) are at the Unicode boundary and stay UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool TieneAlto(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

bool AntesDeQt(const std::string& b, std::size_t inicio) {
    std::size_t k = inicio;
    while (k > 0 && (b[k - 1] == ' ' || b[k - 1] == '\n' || b[k - 1] == '\t' || b[k - 1] == '\r')) --k;
    for (const char* f : {"fromUtf8(", "QStringLiteral(", "tr(", "u8"})
        if (b.compare(k >= std::strlen(f) ? k - std::strlen(f) : 0, std::strlen(f), f) == 0) return true;
    return false;
}

// Literals of one file (runs of adjacent literals taken together) lacking _cp.
std::vector<std::string> LiteralesSinCp(const std::string& b, const std::string& archivo) {
    std::vector<std::string> fallos;
    std::size_t i = 0, linea = 1;
    const std::size_t n = b.size();
    while (i < n) {
        const char c = b[i];
        if (c == '\n') {
            ++linea, ++i;
        } else if (b.compare(i, 2, "//") == 0) {
            i = b.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (b.compare(i, 2, "/*") == 0) {
            const std::size_t j = b.find("*/", i + 2);
            const std::size_t fin = j == std::string::npos ? n : j + 2;
            for (std::size_t k = i; k < fin; ++k) linea += b[k] == '\n';
            i = fin;
        } else if (c == '\'') {
            std::size_t j = i + 1;
            while (j < n && b[j] != '\'' && b[j] != '\n') j += b[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (c == '"' && !(i > 0 && b[i - 1] == 'R')) {
            // A run of adjacent literals: the suffix of the last one applies to all.
            const std::size_t inicio = i, lineaInicio = linea;
            std::string texto;
            bool cp = false;
            for (;;) {
                std::size_t j = i + 1;
                while (j < n && b[j] != '"') j += b[j] == '\\' ? 2 : 1;
                texto += b.substr(i + 1, j - i - 1);
                i = j + 1;
                cp = b.compare(i, 3, "_cp") == 0;
                std::size_t k = i;
                while (k < n && (b[k] == ' ' || b[k] == '\n' || b[k] == '\t' || b[k] == '\r')) ++k;
                if (cp || k >= n || b[k] != '"') break;
                for (std::size_t q = i; q < k; ++q) linea += b[q] == '\n';
                i = k;
            }
            if (TieneAlto(texto) && !cp && !AntesDeQt(b, inicio))
                fallos.push_back(archivo + ":" + std::to_string(lineaInicio) + ": \"" + texto.substr(0, 60) + "\"");
        } else {
            ++i;
        }
    }
    return fallos;
}

}  // namespace

TEST(Literales1252, LosMensajesConAcentoPasanPorCp) {
    const fs::path raiz = CARTABEL_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(raiz / "platform")) << raiz;
    // A case of each kind the scan must tell apart.
    const std::string muestra = "a(\"día\"_cp); b(\"la \"\n  \"vía\"_cp); c(QString::fromUtf8(\"Menú\")); d(\"mal: día\");";
    const auto m = LiteralesSinCp(muestra, "muestra");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("mal: d"), std::string::npos);

    std::vector<std::string> fallos;
    for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
        const std::string nombre = it->path().filename().string();
        if (it->is_directory()) {
            if (nombre.rfind("build", 0) == 0 || nombre == "tests" || nombre == "bench" || nombre == "fuzz" ||
                nombre == "data" || nombre[0] == '.')
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (nombre.size() > 7 && nombre.compare(nombre.size() - 7, 7, "_qt.cpp") == 0) continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        for (const std::string& x : LiteralesSinCp(s.str(), fs::relative(it->path(), raiz).string())) fallos.push_back(x);
    }
    std::string lista;
    for (const std::string& x : fallos) lista += x + "\n";
    EXPECT_TRUE(fallos.empty()) << lista;
}
