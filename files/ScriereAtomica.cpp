/*
 * Writes through QSaveFile, which fills a temporary file and puts it in place of the target only
 * at commit. Each step that fails ends in Esec, which discards the temporary file and has Motiv
 * turn the disk's state and the saved errno into a sentence for the user.
 */
#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace
{

// Why the file could not be written, judged first from what is on disk (clearer than the
// system's error) and then from the error number of the failing step.
QString Motiv(const QString& cale, int nrEroare, const QString& textEroare)
{
    if (cale.isEmpty())
        return QStringLiteral("nu a fost dat niciun nume de fisier");
    const QFileInfo fisier(cale);
    if (fisier.isDir())
        return QStringLiteral("exista deja un folder cu acest nume");
    // absolutePath resolves a relative name against the working directory, so a bare file name
    // still has a folder to check.
    const QFileInfo folder(fisier.absolutePath());
    if (!folder.exists())
        return QStringLiteral("folderul nu exista");
    if (!folder.isDir())
        return QStringLiteral("'%1' este un fisier, nu un folder")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    if (fisier.exists() && !fisier.isWritable())
        return QStringLiteral("fisierul existent este protejat la scriere");
    switch (nrEroare) {
    case EACCES:
    case EPERM:
        return QStringLiteral("nu aveti dreptul sa scrieti in acest folder");
    case EROFS:
        return QStringLiteral("discul este protejat la scriere");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("nu mai este loc pe disc");
    case ENAMETOOLONG:
        return QStringLiteral("numele fisierului este prea lung");
    default:
        break;
    }
    // Reached when errno was 0 or not one of the cases above; the system's own text is the last
    // resort.
    if (!folder.isWritable())
        return QStringLiteral("nu aveti dreptul sa scrieti in acest folder");
    return QStringLiteral("eroare la scriere (%1)").arg(textEroare);
}

RezultatScriere Esec(const QString& cale, int nrEroare, QSaveFile& fisier)
{
    // The error text is copied before cancelWriting, so that cancelling cannot alter it.
    const QString textEroare = fisier.errorString();
    fisier.cancelWriting();
    return {false, MotivScriereEsuata(cale, Motiv(cale, nrEroare, textEroare))};
}

} // namespace

QString MotivScriereEsuata(const QString& cale, const QString& motiv)
{
    return QStringLiteral("Fisierul '%1' nu a putut fi scris: %2.")
        .arg(QDir::toNativeSeparators(cale), motiv);
}

RezultatScriere ScrieAtomic(const QString& cale, const QByteArray& octeti, bool doarProprietarul)
{
    QSaveFile fisier(cale);
    // errno is cleared before each step so that it names the step that failed.
    errno = 0;
    if (!fisier.open(QIODevice::WriteOnly))
        return Esec(cale, errno, fisier);
    errno = 0;
    // Permissions are narrowed while the temporary file is still empty, so personal data is not
    // written under wider ones.
    if (doarProprietarul && !fisier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Esec(cale, errno, fisier);
    errno = 0;
    if (fisier.write(octeti) != octeti.size())
        return Esec(cale, errno, fisier);
    errno = 0;
    // write may only have filled Qt's buffer. On a full disk a small write can succeed and flush
    // then fail with ENOSPC, reported as "nu mai este loc pe disc".
    if (!fisier.flush())
        return Esec(cale, errno, fisier);
    errno = 0;
    if (!fisier.commit())
        return Esec(cale, errno, fisier);
    return {true, {}};
}
