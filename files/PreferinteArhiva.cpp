/*
 * Loads and saves the archive window's preferences as a small JSON object, falling back to the
 * defaults when it cannot be used.
 */
#include "files/PreferinteArhiva.h"

#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace
{

// Reading and writing share these keys; renaming one makes values already saved under it read as
// missing.
const QString kFolderExport = QStringLiteral("folderExport");
const QString kColoanaSortare = QStringLiteral("coloanaSortare");
const QString kDescrescator = QStringLiteral("descrescator");
// A file larger than this was not written by the program.
constexpr qint64 kMarimeMaxima = 64 * 1024;

} // namespace

QString CaleFisierPreferinteArhiva()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora-arhiva.json");
}

PreferinteArhiva CitestePreferinteArhiva()
{
    PreferinteArhiva p;
    QFile fisier(CaleFisierPreferinteArhiva());
    // The size is checked before anything is read into memory.
    if (!fisier.open(QIODevice::ReadOnly) || fisier.size() > kMarimeMaxima)
        return p;
    // Text that is not valid JSON gives an empty object, so the values below take their defaults.
    const QJsonObject o = QJsonDocument::fromJson(fisier.readAll()).object();
    p.folderExport = o.value(kFolderExport).toString();
    const int coloana = o.value(kColoanaSortare).toInt(-1);
    // Any negative number becomes -1, so -7 also means the archive's own order.
    p.coloanaSortare = coloana >= 0 ? coloana : -1;
    p.descrescator = o.value(kDescrescator).toBool(true);
    return p;
}

bool ScriePreferinteArhiva(const PreferinteArhiva& preferinte)
{
    const QString cale = CaleFisierPreferinteArhiva();
    // On a first run the configuration folder may not exist yet.
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QJsonObject o;
    o.insert(kFolderExport, preferinte.folderExport);
    o.insert(kColoanaSortare, preferinte.coloanaSortare);
    o.insert(kDescrescator, preferinte.descrescator);
    return ScrieAtomic(cale, QJsonDocument(o).toJson(QJsonDocument::Indented), true).reusit;
}
