/*
 * A single test on UTF-16 units decides what is forbidden; the search and the terminal escaping
 * both use it, so they agree on every character.
 */
#include "archive/records/TextControl.h"

bool EsteCaracterInterzis(char16_t c)
{
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return false;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

qsizetype PrimulCaracterInterzis(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (EsteCaracterInterzis(text[i].unicode()))
            return i;
    return -1;
}

QString TextPentruTerminal(QStringView text)
{
    QString rezultat;
    rezultat.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            rezultat += QStringLiteral("\\\\");
        else if (EsteCaracterInterzis(c.unicode()))
            rezultat += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            rezultat += c;
    }
    return rezultat;
}
