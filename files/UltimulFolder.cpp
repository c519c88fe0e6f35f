#include "files/UltimulFolder.h"

#include "files/ScriereAtomica.h"
#include "questionnaire/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

std::optional<QByteArray> OctetiUltimulFolder(const QString& folder)
{
    QByteArray octeti;
    octeti.reserve(folder.size() + 4);
    octeti.append('"');
    for (QChar caracter : folder) {
        const int octet = Cp1252::laOctet(caracter);
        // A quote inside would end the field early when it is read back.
        if (octet < 0 || caracter == QLatin1Char('"'))
            return std::nullopt;
        octeti.append(char(octet));
    }
    octeti.append("\"\r\n");
    return octeti;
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
    return PrimulCamp(Cp1252::decodeaza(octeti));
}

bool ScrieUltimulFolder(const QString& folder)
{
    const std::optional<QByteArray> octeti = OctetiUltimulFolder(folder);
    if (!octeti)
        return false;
    const QString cale = CaleFisierUltimulFolder();
    QDir().mkpath(QFileInfo(cale).absolutePath());
    return ScrieAtomic(cale, *octeti).reusit;
}
