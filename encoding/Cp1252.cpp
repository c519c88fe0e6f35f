/*
 * Converts between bytes and characters by passing most values through unchanged and using one
 * 32-entry table, read by index one way and searched the other way, for 0x80 to 0x9F.
 */
#include "encoding/Cp1252.h"

#include <QByteArray>
#include <array>

namespace
{

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kZona80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

namespace Cp1252
{

QChar laCaracter(unsigned char octet)
{
    // The subtraction turns the byte into a table index: 0x99 gives 25, which holds 0x2122.
    if (octet >= 0x80 && octet <= 0x9F)
        return QChar(kZona80[octet - 0x80]);
    return QChar(char16_t(octet));
}

int laOctet(QChar caracter)
{
    const char16_t u = caracter.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The position found is the byte's offset from 0x80: 0x20AC sits at index 0 and gives 0x80.
    for (int i = 0; i < int(kZona80.size()); ++i) {
        if (kZona80[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QString decodeaza(const QByteArray& octeti)
{
    QString rezultat;
    rezultat.reserve(octeti.size());
    for (char c : octeti)
        rezultat.append(laCaracter(static_cast<unsigned char>(c)));
    return rezultat;
}

} // namespace Cp1252
