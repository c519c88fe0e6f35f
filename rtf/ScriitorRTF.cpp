/*
 * Builds an RTF document as text in m_text, then encodes it to bytes and writes them to a file.
 * IncepeDocumentRTF must come first, since it clears the buffer and opens the outer group;
 * InchideDocumentRTF closes that group before the write. The calls in between only append, so
 * their order is the order in the document. Characters beyond ASCII stay unencoded in m_text until
 * OctetiRTF handles them during the write.
 */
#include "rtf/ScriitorRTF.h"

#include "encoding/Cp1252.h"

#include <algorithm>
#include <charconv>

namespace
{

const QString kAntetRTF = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset0 Courier New;}}{\\*\\generator Quillop;}\\viewkind4\\uc1\\f0\\pard");

// Indexed by CodChenar.
const QString kChenare[] = {
    QStringLiteral("\\u9472?"), QStringLiteral("\\u9474?"), QStringLiteral("\\u9484?"),
    QStringLiteral("\\u9488?"), QStringLiteral("\\u9492?"), QStringLiteral("\\u9496?"),
    QStringLiteral("\\u9500?"), QStringLiteral("\\u9508?"), QStringLiteral("\\u9516?"),
    QStringLiteral("\\u9524?"), QStringLiteral("\\u9532?"),
};
constexpr int kNrChenare = int(std::size(kChenare));

} // namespace

void ScriitorRTF::IncepeDocumentRTF()
{
    // Keeps the buffer's memory for the writer's next sheet.
    m_text.truncate(0);
    m_text.append(kAntetRTF);
}

void ScriitorRTF::AdaugaTextRTF(const QString& text)
{
    // After a control word this space only ends it and is not shown; after plain text it is a
    // visible space.
    m_text.append(QLatin1Char(' '));
    m_text.append(text);
}

void ScriitorRTF::AdaugaLipitRTF(const QString& text)
{
    // With no separator, text right after a control word would merge with it: \b and "ar" would
    // read as \bar.
    m_text.append(text);
}

void ScriitorRTF::ParagrafNouRTF()
{
    // \pard resets the alignment, so a centred paragraph must ask for it again; bold, italic and
    // size carry over.
    m_text.append(QLatin1String("\\par\\pard"));
}

void ScriitorRTF::SeteazaAldinRTF(bool aldin)
{
    m_text.append(aldin ? QLatin1String("\\b") : QLatin1String("\\b0"));
}

void ScriitorRTF::SeteazaCursivRTF(bool cursiv)
{
    m_text.append(cursiv ? QLatin1String("\\i") : QLatin1String("\\i0"));
}

void ScriitorRTF::SeteazaAliniereRTF(qint16 aliniere)
{
    if (aliniere == 0)
        m_text.append(QLatin1String("\\ql"));
    else if (aliniere == 1)
        m_text.append(QLatin1String("\\qc"));
    else
        m_text.append(QLatin1String("\\qr"));
}

void ScriitorRTF::SeteazaMarimeFontRTF(qint16 puncte)
{
    // RTF counts half-points; int holds twice any 16-bit size.
    m_text.append(QLatin1String("\\fs"));
    m_text.append(QString::number(2 * int(puncte)));
}

void ScriitorRTF::AdaugaChenarRTF(qint16 cod)
{
    // A code outside 0 to 10 adds nothing.
    if (cod >= 0 && cod < kNrChenare)
        m_text.append(kChenare[cod]);
}

void ScriitorRTF::InchideDocumentRTF()
{
    m_text.append(QLatin1String("\\par}"));
}

namespace
{

// DEL and the five bytes Windows-1252 leaves undefined: another reader may drop them or read
// something else, so their characters are written as \uN? like those beyond the code page.
bool EsteOctetNedefinit(int octet)
{
    return octet == 0x7F || octet == 0x81 || octet == 0x8D || octet == 0x8F || octet == 0x90 || octet == 0x9D;
}

} // namespace

QByteArray OctetiRTF(const QString& text)
{
    // The longest thing one UTF-16 unit becomes: \u-32768?
    constexpr qsizetype kMaxOctetiPeUnitate = 9;
    QByteArray octeti(text.size() + text.size() / 8 + kMaxOctetiPeUnitate, Qt::Uninitialized);
    char* p = octeti.data();
    char* sfarsit = p + octeti.size();
    for (const QChar c : text) {
        // Nine free bytes before each unit let the writes below go unchecked. Growing may move the
        // buffer, so p is rebuilt from its offset.
        if (sfarsit - p < kMaxOctetiPeUnitate) {
            const qsizetype scris = p - octeti.data();
            octeti.resize(2 * octeti.size());
            p = octeti.data() + scris;
            sfarsit = octeti.data() + octeti.size();
        }
        const char16_t u = c.unicode();
        const int octet = u < 0x7F ? int(u) : Cp1252::laOctet(c);
        if (octet >= 0 && !EsteOctetNedefinit(octet)) {
            *p++ = char(octet);
            continue;
        }
        // RTF writes the UTF-16 code unit as a signed 16-bit number.
        *p++ = '\\';
        *p++ = 'u';
        p = std::to_chars(p, sfarsit, int(qint16(u))).ptr;
        *p++ = '?';
    }
    octeti.truncate(p - octeti.data());
    return octeti;
}

RezultatScriere ScriitorRTF::ScrieFisierRTF(const QString& cale) const
{
    // The sheet is a child's health data: readable by its owner only.
    return ScrieAtomic(cale, OctetiRTF(m_text), true);
}

// Copies the stretches between special characters whole and escapes or replaces the specials.
// Control characters other than tab, CR and LF are dropped.
QString TextSigurRTF(const QString& text)
{
    const auto special = [](QChar c) { return c == u'\\' || c == u'{' || c == u'}' || c.unicode() < 0x20; };
    auto it = std::find_if(text.cbegin(), text.cend(), special);
    if (it == text.cend())
        return text;

    QString sigur;
    sigur.reserve(text.size() + 16);
    auto inceput = text.cbegin();
    while (it != text.cend()) {
        sigur.append(QStringView(inceput, it));
        const QChar c = *it++;
        if (c == u'\\' || c == u'{' || c == u'}') {
            sigur.append(QLatin1Char('\\'));
            sigur.append(c);
        } else if (c == u'\r' || c == u'\n') {
            // CR LF gives one \line, not two. The space after \line keeps a following letter out
            // of the control word.
            if (c == u'\r' && it != text.cend() && *it == u'\n')
                ++it;
            sigur.append(QLatin1String("\\line "));
        } else if (c == u'\t') {
            sigur.append(QLatin1String("\\tab "));
        }
        inceput = it;
        it = std::find_if(it, text.cend(), special);
    }
    sigur.append(QStringView(inceput, it));
    return sigur;
}
