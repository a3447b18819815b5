// The pictures the tests write for a person to look at, and what each shows.
//
// The contact sheet (scripts/cartabel.sh figuras) runs the picture tests with
// CARTABEL_FIGURAS naming a list file. Every PNG written while the tests run is
// then added to it as a line "path<TAB>folder<TAB>Suite.Test<TAB>description",
// the folder being the test program's under tests/ ("signal", "sky/instalados"):
//  - a bitmap saved with LienzoImagen::GuardarPNG at the moment it is saved;
//  - a picture saved any other way (a window's grab, QImage::save) when it is
//    next looked for: at the next DescribirFigura or GuardarPNG and at the end
//    of the test, by its new time stamp in the build folder.
// The description is what the test said for that picture:
//
//   DescribirFigura("Rueda de Madrid, 1 de enero de 2000, con sus aspectos");
//   EXPECT_TRUE(lienzo->GuardarPNG(ruta));
//
// It goes to the next picture the test writes, and to that one only; a picture
// the test says nothing of is described on the sheet by the comment above the
// test. Without CARTABEL_FIGURAS nothing is listed. Each test program's main
// (tests/comun/figuras.cpp) installs the list. Run one program at a time while
// listing: a program takes every new picture in the build folder for its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>

// What the next picture written by the running test shows: one line of UTF-8
// text, read by a researcher under the picture.
void DescribirFigura(const std::string& texto);

// The list behind DescribirFigura; the test program makes one when asked to.
class ListaFiguras {
public:
    // `archivo`: the list the lines are added to; `programa`: the test
    // program's folder, written on each line; `carpeta`: where pictures saved
    // other than by GuardarPNG are looked for (sub-folders included).
    ListaFiguras(std::filesystem::path archivo, std::string programa, std::filesystem::path carpeta);

    // A test begins or ends: pictures found while one runs go under its
    // name ("Suite.Test"); a description it left unused is dropped at its end.
    void Empezar(const std::string& prueba);
    void Terminar();
    void Describir(const std::string& texto);
    // A picture saved by GuardarPNG, named as given to it.
    void Guardada(const std::filesystem::path& ruta);
    // Lists the pictures written in the folder since the last look, oldest first.
    void Buscar();

private:
    void Anotar(const std::filesystem::path& ruta);

    std::filesystem::path archivo_, carpeta_;
    std::string programa_, prueba_, pendiente_;
    bool primeraVista_ = true;
    // Every PNG seen in the folder with its time stamp, to tell the new ones.
    std::map<std::filesystem::path, std::filesystem::file_time_type> vistas_;
};
