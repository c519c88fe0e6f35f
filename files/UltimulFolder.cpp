#include "files/UltimulFolder.h"

#include "encoding/Cp1252.h"
#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace
{

// The first field of a line read as the last-folder file has always been read:
// blanks before it are skipped; a quoted field runs to the next quote, commas
// included; a bare field ends at a comma or at the end of the line.
std::optional<QString> PrimulCamp(const QString& text)
{
    qsizetype inceput = 0;
    while (inceput < text.size() && (text[inceput] == QLatin1Char(' ') || text[inceput] == QLatin1Char('\t')))
        ++inceput;
    if (inceput >= text.size())
        return std::nullopt;
    if (text[inceput] == QLatin1Char('"')) {
        const qsizetype sfarsit = text.indexOf(QLatin1Char('"'), inceput + 1);
        return text.mid(inceput + 1, sfarsit < 0 ? -1 : sfarsit - inceput - 1);
    }
    qsizetype sfarsit = inceput;
    while (sfarsit < text.size() && text[sfarsit] != QLatin1Char(',') && text[sfarsit] != QLatin1Char('\r') &&
           text[sfarsit] != QLatin1Char('\n'))
        ++sfarsit;
    return text.mid(inceput, sfarsit - inceput);
}

// UTF-8 when the bytes are valid UTF-8; otherwise the Windows-1252 of files written before.
QString Decodeaza(const QByteArray& octeti)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(octeti);
    if (!utf8.hasError())
        return text;
    return Cp1252::decodeaza(octeti);
}

} // namespace

QString CaleFisierUltimulFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora.ini");
}

std::optional<QString> CitesteUltimulFolder()
{
    QFile fisier(CaleFisierUltimulFolder());
    if (!fisier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray octeti = fisier.readAll();
    if (fisier.error() != QFileDevice::NoError)
        return std::nullopt;
    return PrimulCamp(Decodeaza(octeti));
}

bool ScrieUltimulFolder(const QString& folder)
{
    if (folder.contains(QLatin1Char('"')))
        return false;
    const QString cale = CaleFisierUltimulFolder();
    QDir().mkpath(QFileInfo(cale).absolutePath());
    const QByteArray octeti = '"' + folder.toUtf8() + "\"\r\n";
    // The folder's name may be a child's (a folder per child): the file is the owner's only.
    return ScrieAtomic(cale, octeti, true).reusit;
}
