#pragma once

#include <QString>

// Windows-1252, the single-byte code page of the questionnaire file and of the sheet.
// The five bytes the code page leaves undefined map to the code point of the same
// number, as Windows does, so every byte has a character and back.
namespace Cp1252
{

QChar laCaracter(unsigned char octet);

// The byte of a character, or -1 when Windows-1252 cannot hold it.
int laOctet(QChar caracter);

QString decodeaza(const QByteArray& octeti);

} // namespace Cp1252
