// The list the contact sheet is made from: every picture a test writes, under
// that test, with what the test said of it, however the picture was saved.
#include "tests/comun/figuras.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fabricalienzos.h"
#include "platform/mapabits.h"
#include "tests/comun/entorno.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> avisos;

TEST(AvisoPNGGuardado, ToldOfEveryPngSavedAndOfNothingElse) {
    entorno::CarpetaPropia carpeta;
    avisos.clear();
    const AvisoPNGGuardado antes = InstalarAvisoPNGGuardado([](const std::string& r) { avisos.push_back(r); });
    auto l = CrearLienzoImagen(8, 8, 96);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->GuardarPNG("a.png"));
    entorno::Escribir("archivo", "x");
    EXPECT_FALSE(l->GuardarPNG("archivo/b.png")) << "a file stands where the folder should be";
    EXPECT_TRUE(l->GuardarBMP("c.bmp", false));
    InstalarAvisoPNGGuardado(antes);
    EXPECT_TRUE(l->GuardarPNG("d.png"));
    EXPECT_EQ(avisos, std::vector<std::string>{"a.png"});
}

// The list's lines, each split at its tabs.
std::vector<std::vector<std::string>> Lineas(const fs::path& lista) {
    std::vector<std::vector<std::string>> r;
    for (const auto& linea : entorno::LineasDe(lista)) {
        if (linea.empty()) continue;
        std::vector<std::string> campos(1);
        for (char c : linea) {
            if (c == '\t') campos.emplace_back();
            else campos.back() += c;
        }
        r.push_back(campos);
    }
    return r;
}

TEST(ListaFiguras, EachPictureUnderItsTestWithWhatItSaid) {
    entorno::CarpetaPropia carpeta;
    const fs::path build = fs::weakly_canonical(carpeta.Ruta()) / "build";
    fs::create_directories(build / "sub");
    fs::create_directories(build / "CMakeFiles");
    auto l = CrearLienzoImagen(8, 8, 96);
    ASSERT_TRUE(l);
    QImage ventana(8, 8, QImage::Format_RGB32);
    ventana.fill(Qt::white);
    // A picture saved by GuardarPNG, as the platform's watcher tells the list of it.
    auto guardar = [&](ListaFiguras& lista, const fs::path& ruta) {
        ASSERT_TRUE(l->GuardarPNG(ruta.string()));
        lista.Guardada(ruta);
    };
    auto retratar = [&](const fs::path& ruta) { ASSERT_TRUE(ventana.save(QString::fromStdString(ruta.string()))); };

    retratar(build / "vieja.png");
    ListaFiguras lista(carpeta.Ruta() / "lista.txt", "platform", build);
    lista.Empezar("Suite.Uno");
    lista.Describir("Rueda");
    guardar(lista, build / "sub" / "a.png");
    guardar(lista, build / "b.png");  // a description goes to one picture only
    lista.Describir("Ventana");
    retratar(build / "c.png");  // found at the next description or save
    lista.Describir("Mapa\tdel mundo");  // one line, whatever it holds
    guardar(lista, build / "d.png");
    lista.Describir("Retrato");
    retratar(build / "sub" / "e.png");  // found at the end of the test
    retratar(build / "CMakeFiles" / "no.png");
    lista.Terminar();
    lista.Empezar("Suite.Dos");
    fs::current_path(build);
    guardar(lista, "sub/a.png");  // named as given, listed by its whole path
    lista.Terminar();

    const std::string b = build.string();
    const std::vector<std::vector<std::string>> esperadas = {
        {b + "/sub/a.png", "platform", "Suite.Uno", "Rueda"},
        {b + "/b.png", "platform", "Suite.Uno", ""},
        {b + "/c.png", "platform", "Suite.Uno", "Ventana"},
        {b + "/d.png", "platform", "Suite.Uno", "Mapa del mundo"},
        {b + "/sub/e.png", "platform", "Suite.Uno", "Retrato"},
        {b + "/sub/a.png", "platform", "Suite.Dos", ""},
    };
    EXPECT_EQ(Lineas(carpeta.Ruta() / "lista.txt"), esperadas);
}

}  // namespace
