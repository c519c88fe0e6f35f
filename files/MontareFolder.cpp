/*
 * Finds which mounted file system holds a folder and describes it in a form that can be stored as
 * one line and compared later. The folder's real path is matched against the process's mount list,
 * and a device name is then exchanged for a UUID where one is linked.
 */
#include "files/MontareFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

// The list's \040-style escapes (a blank, a tab, a line break, a backslash in a path).
QString faraEscape(const QString& text)
{
    QString rezultat;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs three characters after the backslash: "USB\040A" becomes "USB A", since octal 40
        // is 32, a blank. Text that is not octal is kept as it stands.
        if (text[i] == QLatin1Char('\\') && i + 3 < text.size()) {
            bool bun = false;
            const int cod = text.mid(i + 1, 3).toInt(&bun, 8);
            if (bun) {
                rezultat += QChar(cod);
                i += 3;
                continue;
            }
        }
        rezultat += text[i];
    }
    return rezultat;
}

bool cuprinde(const QString& punct, const QString& cale)
{
    // The added slash keeps /media/usb from covering /media/usb2. The root is tested apart,
    // because "//" would not match ordinary paths.
    return punct == QLatin1String("/") || cale == punct || cale.startsWith(punct + QLatin1Char('/'));
}

// A partition by the UUID the system links it under; as it is listed otherwise.
QString sursaStabila(const QString& sursa)
{
    if (!sursa.startsWith(QLatin1String("/dev/")))
        return sursa;
    // Both sides are resolved to the real device, since the listed name may itself be a link.
    const QString dispozitiv = QFileInfo(faraEscape(sursa)).canonicalFilePath();
    const QDir uuiduri(QStringLiteral("/dev/disk/by-uuid"));
    for (const QFileInfo& legatura : uuiduri.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (!dispozitiv.isEmpty() && legatura.canonicalFilePath() == dispozitiv)
            return QStringLiteral("UUID=") + legatura.fileName();
    return sursa;
}

} // namespace

QString MontareFolder::text() const
{
    return gol() ? QString() : punct + QLatin1Char('\t') + tip + QLatin1Char('\t') + sursa;
}

MontareFolder MontareFolder::dinText(const QString& text)
{
    const QStringList parti = text.split(QLatin1Char('\t'));
    // gol() looks only at the mount point, so a text without one counts as empty.
    if (parti.size() != 3 || parti[0].isEmpty())
        return {};
    return {parti[0], parti[1], parti[2]};
}

MontareFolder MontareaFolderului(const QString& folder)
{
    const QString cale = QFileInfo(folder).canonicalFilePath();
    if (cale.isEmpty())
        return {};
    QFile lista(QStringLiteral("/proc/self/mountinfo"));
    if (!lista.open(QIODevice::ReadOnly))
        return {};
    MontareFolder gasita;
    qsizetype lungime = -1;
    // A later line over the same point is mounted over the earlier one: it is the one seen.
    for (const QByteArray& rand : lista.readAll().split('\n')) {
        const QStringList campuri = QString::fromUtf8(rand).split(QLatin1Char(' '));
        // A varying number of optional fields stands before the "-", so type and source are found
        // from it: with the dash at 7, they are fields 8 and 9.
        const qsizetype separator = campuri.indexOf(QStringLiteral("-"), 6);
        if (campuri.size() < 7 || separator < 0 || separator + 2 >= campuri.size())
            continue;
        const QString punct = faraEscape(campuri[4]);
        // Only shorter points are skipped: "/media/usb" (10) beats "/" (1), and an equal length
        // lets the later line win.
        if (!cuprinde(punct, cale) || punct.size() < lungime)
            continue;
        lungime = punct.size();
        // Stored still escaped, so a tab in the path cannot break the line made by text().
        gasita = {campuri[4], campuri[separator + 1], campuri[separator + 2]};
    }
    if (!gasita.gol())
        gasita.sursa = sursaStabila(gasita.sursa);
    return gasita;
}
