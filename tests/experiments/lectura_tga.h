// Reading "pixies.tga" back with Qt's TGA reader. That reader only accepts
// files that end with the 26-byte TGA 2.0 footer, which the program's file
// (18-byte header and the pixels, nothing more) does not carry: a copy with
// the footer appended is read, so header and pixels are what Qt decodes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline QImage LeerTgaConQt(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(f), {});
    bytes.append(8, '\0');  // no extension area, no developer directory
    bytes += "TRUEVISION-XFILE.";
    bytes.push_back('\0');
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "TGA");
}
