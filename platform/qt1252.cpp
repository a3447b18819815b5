/*
 * Converts text between Windows-1252 and Qt's UTF-16, one character at a time.
 */
#include "platform/qt1252.h"

#include "platform/texto1252.h"

QString AQString(const std::string& texto1252) {
    QString s;
    s.reserve(qsizetype(texto1252.size()));
    // Without the cast, a byte from 0x80 up would be negative where char is signed.
    for (char c : texto1252) s.append(QChar(char16_t(cp1252::AUnicode(static_cast<unsigned char>(c)))));
    return s;
}

std::string DeQString(const QString& texto) {
    std::string out;
    out.reserve(std::size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the basic plane: one '?'
            out += '?';
            continue;
        }
        // A negative answer means no Windows-1252 byte exists.
        int b = cp1252::DeUnicode(char32_t(c.unicode()));
        out += b < 0 ? '?' : char(b);
    }
    return out;
}
