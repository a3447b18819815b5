// Reading "pixies.tga" back with Qt's TGA reader, the file exactly as the
// program wrote it (Qt's reader accepts only files that end with the 26-byte
// closing signature).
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
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "TGA");
}
