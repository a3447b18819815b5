// The main of every test program: GoogleTest's, plus the list of the pictures
// the tests write when CARTABEL_FIGURAS names one (see figuras.h).
#include "tests/comun/figuras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/archivos.h"
#include "platform/mapabits.h"

namespace {

fs::path Normal(const fs::path& ruta) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(ruta, ec), ec);
    return ec ? fs::absolute(ruta).lexically_normal() : r;
}

bool EsPNG(const fs::path& ruta) {
    std::string e = ruta.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e == ".png";
}

// Folders of the build that hold no pictures: walking them only costs time.
bool SinFiguras(const fs::path& carpeta) {
    const std::string n = carpeta.filename().string();
    return n == "CMakeFiles" || n == "Testing" || n.starts_with('.') || n.ends_with("_autogen");
}

ListaFiguras* activa = nullptr;

void AlGuardarPNG(const std::string& ruta1252) {
    if (activa) activa->Guardada(RutaDe1252(ruta1252));
}

class Oyente : public testing::EmptyTestEventListener {
public:
    explicit Oyente(ListaFiguras& lista) : lista_(lista) {}
    void OnTestStart(const testing::TestInfo& prueba) override {
        lista_.Empezar(std::string(prueba.test_suite_name()) + "." + prueba.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { lista_.Terminar(); }

private:
    ListaFiguras& lista_;
};

}  // namespace

ListaFiguras::ListaFiguras(fs::path archivo, std::string programa, fs::path carpeta)
    : archivo_(Normal(archivo)), carpeta_(Normal(carpeta)), programa_(std::move(programa)) {
    // What is in the folder already was written before: only what comes is listed.
    Buscar();
}

void ListaFiguras::Empezar(const std::string& prueba) {
    // Pictures written between two tests belong to neither.
    prueba_.clear();
    Buscar();
    prueba_ = prueba;
    pendiente_.clear();
}

void ListaFiguras::Terminar() {
    Buscar();
    prueba_.clear();
    pendiente_.clear();
}

void ListaFiguras::Describir(const std::string& texto) {
    // A picture saved since the last look came before this description.
    Buscar();
    pendiente_ = texto;
}

void ListaFiguras::Guardada(const fs::path& ruta) {
    const fs::path r = Normal(ruta);
    std::error_code ec;
    vistas_[r] = fs::last_write_time(r, ec);
    Buscar();  // the pictures saved before this one come first
    Anotar(r);
}

void ListaFiguras::Buscar() {
    std::vector<std::pair<fs::file_time_type, fs::path>> nuevas;
    std::error_code ec;
    fs::recursive_directory_iterator it(carpeta_, fs::directory_options::skip_permission_denied, ec);
    // A scratch folder removed while walking ends the walk; the next look finds the rest.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code e;
        const fs::path& p = it->path();
        if (it->is_directory(e)) {
            if (SinFiguras(p) || p == archivo_.parent_path()) it.disable_recursion_pending();
            continue;
        }
        if (!EsPNG(p)) continue;
        const auto t = it->last_write_time(e);
        if (e) continue;
        auto v = vistas_.find(p);
        if (v != vistas_.end() && v->second == t) continue;
        vistas_[p] = t;
        nuevas.emplace_back(t, p);
    }
    std::sort(nuevas.begin(), nuevas.end());
    // The list's first look only takes note of what is there.
    if (!primeraVista_)
        for (const auto& n : nuevas) Anotar(n.second);
    primeraVista_ = false;
}

void ListaFiguras::Anotar(const fs::path& ruta) {
    std::string texto = std::exchange(pendiente_, {});
    std::replace_if(texto.begin(), texto.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    AnadirAArchivo(archivo_, ruta.string() + "\t" + programa_ + "\t" + prueba_ + "\t" + texto + "\n");
}

void DescribirFigura(const std::string& texto) {
    if (activa) activa->Describir(texto);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<ListaFiguras> lista;
    if (const char* archivo = std::getenv("CARTABEL_FIGURAS"); archivo && *archivo) {
        // The program lives in <build>/tests/<folder>: the folder names its library.
        const fs::path propia = CarpetaEjecutable();
        fs::path tests = propia;
        while (tests.has_relative_path() && tests.filename() != "tests") tests = tests.parent_path();
        if (!tests.has_relative_path()) tests = propia.parent_path();
        lista = std::make_unique<ListaFiguras>(archivo, propia.lexically_relative(tests).generic_string(),
                                               tests.parent_path());
        activa = lista.get();
        InstalarAvisoPNGGuardado(&AlGuardarPNG);
        testing::UnitTest::GetInstance()->listeners().Append(new Oyente(*lista));  // owned by GoogleTest
    }
    const int resultado = RUN_ALL_TESTS();
    InstalarAvisoPNGGuardado(nullptr);
    activa = nullptr;
    return resultado;
}
