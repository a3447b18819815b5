// Copying of marked page designs at start.
//
// A design file of the page language holds designs that each begin with a
// title line starting "=="; a title starting "==*" marks its design for
// copying. At start the marked designs of the fixed design file are copied
// into a script file of their own, so they can be handed on separately. The
// step runs only on a developer's copy: where the source file of the main
// window's unit lies in the working folder.
#pragma once

#include <filesystem>

// Name of the marker file looked for in the working folder.
inline constexpr const char* MarcaDisenosMarcados = "xmain1.cpp";
// The fixed folder of the two design files and their names in it.
inline constexpr const char* CarpetaDisenosMarcados = "c:\\zezuruv2";
inline constexpr const char* OrigenDisenosMarcados = "dibujos.scr";
inline constexpr const char* DestinoDisenosMarcados = "d99.scr";

// Copies the marked designs of `origen` into `destino` (rewritten), each title
// "==*..." written as "==...". Lines that are blank, lines before the first
// title and the lines of unmarked designs are not copied; lines are written
// with CR LF. Does nothing unless both `marca` and `origen` exist. Returns
// true when the target was written. Throws std::runtime_error when the source
// cannot be read or the target cannot be written (the old target is then
// left as it was).
bool ExtraerDisenosMarcados(const std::filesystem::path& marca, const std::filesystem::path& origen,
                            const std::filesystem::path& destino);

// The start-up step: ExtraerDisenosMarcados with the marker in the working
// folder and the two files in the stand-in of the fixed folder (its folder of
// the same last name under the working folder). A failure is shown as a
// message and start-up goes on.
void IniciarDisenosMarcados();
