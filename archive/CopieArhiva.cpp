/*
 * Makes dated copies of an SQLite archive, thins them out and puts one back in the archive's
 * place. CopieZilnica drives the daily path: for each folder FaCopie writes a copy under a
 * temporary name, checks it, flushes it and renames it, then PastreazaCopiile deletes the spares.
 * The moment of a copy lives in its file name alone, so CopiileDin rebuilds the list from the
 * folder and no index has to be kept. RestaureazaCopia goes the other way: it checks the copy,
 * takes the locks, moves the archive aside and copies the file in. SQL errors from the connections
 * are reworded as EroareArhiva or as a reason text.
 */
#include "archive/CopieArhiva.h"

#include "archive/EroareArhiva.h"
#include "archive/LocatieArhiva.h"
#include "archive/SchemaArhiva.h"
#include "files/Descriptor.h"
#include "files/ScriereAtomica.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr mode_t kDrepturiFolder = 0700;
constexpr mode_t kDrepturiFisier = 0600;
// Given to SQLite as its busy timeout: a statement that meets a lock waits up to ten seconds
// before it fails.
constexpr int kAsteptareMs = 10000;
// Fixed width, so 5 March 2024 at 14:07:09 gives 2024-03-05-140709. The pattern in CopiileDin
// expects these digit groups; change the two together, or existing copies are no longer found.
const char* const kFormatMoment = "yyyy-MM-dd-HHmmss";

// A connection of its own for one piece of work, gone with it.
class Conexiune
{
public:
    Conexiune(const QString& cale, bool doarCitire)
    {
        static QAtomicInteger<quint64> numar;
        // Qt keeps connections by name, and adding one under a name in use replaces the old one;
        // the counter keeps two objects alive at once apart.
        m_nume = QStringLiteral("velmora-copie-%1").arg(numar.fetchAndAddRelaxed(1));
        m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nume);
        m_bd.setDatabaseName(cale);
        QString optiuni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kAsteptareMs);
        if (doarCitire)
            optiuni += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_bd.setConnectOptions(optiuni);
        // The QSqlError itself is thrown; scrieSiVerifica and verificaCopia catch it and turn it
        // into a message with the path.
        if (!m_bd.open())
            throw m_bd.lastError();
    }
    ~Conexiune()
    {
        m_bd.close();
        // The member must let go of the connection before removeDatabase, which expects no
        // QSqlDatabase still using that name. For the same reason queries made on bd() have to end
        // before this object does.
        m_bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nume);
    }
    Conexiune(const Conexiune&) = delete;
    Conexiune& operator=(const Conexiune&) = delete;
    QSqlDatabase& bd() { return m_bd; }

private:
    QString m_nume;
    QSqlDatabase m_bd;
};

// A file descriptor closed with its owner.
QString absolut(const QString& cale)
{
    return QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
}

QString prefixCopie(const QString& caleArhiva)
{
    // The complete base name drops just the last extension: arhiva.v2.sqlite gives
    // arhiva.v2-copie-. FaCopie builds names with this prefix and CopiileDin searches by it.
    return QFileInfo(caleArhiva).completeBaseName() + QStringLiteral("-copie-");
}

QString sufixCopie(const QString& caleArhiva)
{
    const QString sufix = QFileInfo(caleArhiva).suffix();
    // An archive without an extension still gets copies ending in .sqlite; otherwise the archive's
    // own extension is kept.
    return sufix.isEmpty() ? QStringLiteral(".sqlite") : QLatin1Char('.') + sufix;
}

QString fisierConfigurare()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora-copii.txt");
}

bool esteLegatura(const QString& cale)
{
    struct stat st {
    };
    // lstat looks at the link and not at its target. A path that can't be examined counts as no
    // link, so callers still have to check that the file exists.
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The program's copies folder is made 0700 and never taken through a link, since
// another user could have planted one; a folder the user named must be there already
// (a USB stick that is not plugged in is not created as an empty folder on the disk).
void pregatesteFolderul(const QString& folder)
{
    const QByteArray local = QFile::encodeName(folder);
    struct stat st {
    };
    // Both paths are made absolute and cleaned first, so a different spelling of the program's
    // folder, with a doubled slash or a dot segment, still gets the strict treatment.
    if (absolut(folder) == absolut(FolderCopii())) {
        PregatesteFolderArhiva(QFileInfo(folder).absolutePath(), true);
        if (::mkdir(local.constData(), kDrepturiFolder) != 0 && errno != EEXIST)
            throw EroareArhiva(QStringLiteral("Folderul copiilor '%1' nu poate fi creat: %2.")
                                   .arg(folder, MotivErrno(errno)));
        if (::lstat(local.constData(), &st) != 0 || S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
            throw EroareArhiva(MesajLegaturaSimbolica(folder));
        // The mask takes in the setuid, setgid and sticky bits too, so a folder with 0700 plus one
        // of these is also set back to plain 0700.
        if ((st.st_mode & 07777) != kDrepturiFolder && ::chmod(local.constData(), kDrepturiFolder) != 0)
            throw EroareArhiva(
                QStringLiteral("Drepturile folderului '%1' nu pot fi restranse la proprietar: %2.")
                    .arg(folder, MotivErrno(errno)));
        return;
    }
    // stat follows links here, so a folder named by the user may be reached through one, and its
    // permissions are left as they are.
    if (::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EroareArhiva(
            QStringLiteral("Folderul '%1' nu este disponibil (poate discul nu este conectat); copia nu a "
                           "fost facuta acolo.")
                .arg(folder));
}

// Tries baza, then baza-2, baza-3 and so on. lstat makes a dangling link count as taken, and
// ENOENT alone counts as free. The name is free just at that moment, so those who create a file
// under it still open with O_EXCL.
QString numeLiber(const QString& folder, const QString& baza, const QString& sufix)
{
    for (int n = 1;; ++n) {
        const QString numar = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        const QString cale = QDir(folder).filePath(baza + numar + sufix);
        struct stat st {
        };
        if (::lstat(QFile::encodeName(cale).constData(), &st) != 0 && errno == ENOENT)
            return cale;
    }
}

void sincronizeazaFolderul(const QString& folder)
{
    // A rename is durable once the folder holding the entry is flushed. A failure is ignored,
    // since the file already stands under its final name.
    const Descriptor d(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd() >= 0)
        ::fsync(d.fd());
}

QString mesajCopie(const QString& folder, const QString& motiv)
{
    return QStringLiteral("Copia arhivei nu poate fi scrisa in '%1': %2.").arg(folder, motiv);
}

// The copy in the temporary file: written by the engine in one reading of the archive,
// then made a file of its own and checked whole.
void scrieSiVerifica(const QString& caleArhiva, const QString& temporar)
{
    try {
        {
            // The inner block closes the connection to the archive before the copy is opened, so
            // the archive isn't held during the long integrity check.
            Conexiune sursa(caleArhiva, true);
            // A failure to read the archive is told as such, before any of the copy's.
            try {
                CitesteAntet(sursa.bd());
            } catch (const QSqlError& e) {
                throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi citita: %2.")
                                       .arg(caleArhiva, MotivSqlCitire(e, caleArhiva)));
            }
            CopiazaArhiva(sursa.bd(), temporar);
        }
        Conexiune copie(temporar, false);
        // Done before the check and the rename, because FaCopie renames the main file alone:
        // anything kept in a journal file beside it would stay behind under the temporary name.
        FaraJurnal(copie.bd());
        if (VerificaIntegritateaIntreaga(copie.bd()) != QLatin1String("ok"))
            throw EroareArhiva(mesajCopie(QFileInfo(temporar).absolutePath(),
                                          QStringLiteral("copia scrisa nu trece verificarea integritatii")));
    } catch (const QSqlError& e) {
        throw EroareArhiva(mesajCopie(QFileInfo(temporar).absolutePath(), MotivSql(e, temporar)));
    }
}

struct Verificare {
    bool buna = false;
    QString motiv;
};

// Tells whether a file may replace the archive, giving the reason in motiv instead of throwing. It
// opens the file for reading only. An older schema version, from 1 up to kVersiuneSchema, is
// accepted; the cheap header checks come before the full integrity check.
Verificare verificaCopia(const QString& cale)
{
    try {
        Conexiune c(cale, true);
        const AntetArhiva antet = CitesteAntet(c.bd());
        if (antet.idAplicatie != kIdAplicatie || antet.versiune < 1)
            return {false, QStringLiteral("nu este o arhiva Velmora")};
        if (antet.versiune > kVersiuneSchema)
            return {false, QStringLiteral("a fost facuta de o versiune mai noua a programului")};
        if (VerificaIntegritateaIntreaga(c.bd()) != QLatin1String("ok"))
            return {false, QStringLiteral("este deteriorata")};
    } catch (const QSqlError& e) {
        return {false, MotivSql(e, cale)};
    } catch (const EroareArhiva& e) {
        return {false, e.mesaj()};
    }
    return {true, QString()};
}

// Copies a closed, checked file into a new 0600 file beside destinatie, then puts it
// there in one rename.
void copiazaFisierul(const QString& sursa, const QString& destinatie)
{
    // The temporary file lies in the destination's folder because rename is atomic only within one
    // file system.
    const QString temporar =
        numeLiber(QFileInfo(destinatie).absolutePath(),
                  QFileInfo(destinatie).fileName() + QStringLiteral(".restaurare"), QString());
    const Descriptor in(::open(QFile::encodeName(sursa).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const Descriptor out(::open(QFile::encodeName(temporar).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDrepturiFisier));
    // The error code comes in as a parameter because unlink may overwrite errno before the message
    // is built. It throws, so the code after a call to it can rely on the step having succeeded.
    const auto esec = [&](int cod) {
        ::unlink(QFile::encodeName(temporar).constData());
        throw EroareArhiva(QStringLiteral("Copia nu poate fi pusa in locul arhivei '%1': %2.")
                               .arg(destinatie, MotivErrno(cod)));
    };
    if (in.fd() < 0 || out.fd() < 0)
        esec(errno);
    char bucata[1 << 16];
    for (;;) {
        const ssize_t citit = ::read(in.fd(), bucata, sizeof bucata);
        if (citit < 0)
            esec(errno);
        if (citit == 0)
            break;
        // write may take less than it was given: of 65536 bytes read, a first write of 40000
        // leaves 25536, sent next from offset 40000.
        for (ssize_t scris = 0; scris < citit;) {
            const ssize_t n = ::write(out.fd(), bucata + scris, size_t(citit - scris));
            if (n < 0)
                esec(errno);
            scris += n;
        }
    }
    // The data is flushed before the rename, so that after a power cut the archive's name doesn't
    // lead to a half-written file.
    if (::fsync(out.fd()) != 0)
        esec(errno);
    if (std::rename(QFile::encodeName(temporar).constData(), QFile::encodeName(destinatie).constData()) != 0)
        esec(errno);
    sincronizeazaFolderul(QFileInfo(destinatie).absolutePath());
}

// Renames the archive with its journal files, as the move of a damaged one does.
QString mutaDeoparte(const QString& caleArhiva)
{
    const QFileInfo info(caleArhiva);
    // This name lacks the -copie- part, so CopiileDin doesn't list the replaced archive and
    // PastreazaCopiile doesn't delete it.
    const QString baza = info.completeBaseName() + QStringLiteral("-inainte-de-restaurare-") +
                         QDateTime::currentDateTime().toString(QString::fromLatin1(kFormatMoment));
    const QString nou = numeLiber(info.absolutePath(), baza, sufixCopie(caleArhiva));
    // SQLite finds the journal files by the database's name plus a suffix. The -wal file can hold
    // committed changes not yet in the main file, so it must travel with it; left behind, it would
    // sit beside the restored file as if it were its own. A missing journal file is normal, a
    // missing main file is an error.
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QByteArray din = QFile::encodeName(caleArhiva + sufix);
        const QByteArray in = QFile::encodeName(nou + sufix);
        if (std::rename(din.constData(), in.constData()) != 0 && !(errno == ENOENT && !sufix.isEmpty()))
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi mutata deoparte: %2.")
                                   .arg(caleArhiva, MotivErrno(errno)));
    }
    return nou;
}

// SQLite keeps a shared lock on its shared-memory file for as long as a connection to
// the archive is open; a lock of another process there means a program is using it.
bool conexiuneDeschisa(const QString& caleArhiva)
{
    const Descriptor d(::open(QFile::encodeName(caleArhiva + QStringLiteral("-shm")).constData(),
                              O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (d.fd() < 0)
        return false;
    struct flock lacat {
    };
    // A write lock conflicts with shared locks as well as exclusive ones, so asking about it
    // reveals both. F_GETLK takes no lock: it sets l_type to F_UNLCK when nothing stands in the
    // way. Start 0 with length 0 covers the whole file.
    lacat.l_type = F_WRLCK;
    lacat.l_whence = SEEK_SET;
    lacat.l_start = 0;
    lacat.l_len = 0;
    return ::fcntl(d.fd(), F_GETLK, &lacat) == 0 && lacat.l_type != F_UNLCK;
}

// Takes every evaluation's lock file beside the archive (those of programs that are
// gone are taken over); false when one belongs to a running program.
bool iaLacatele(const QString& caleArhiva, std::vector<std::unique_ptr<QLockFile>>& lacate)
{
    const QFileInfo info(caleArhiva);
    const QStringList nume = QDir(info.absolutePath())
                                 .entryList({info.fileName() + QStringLiteral(".fisa-*.lock")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nume) {
        auto lacat = std::make_unique<QLockFile>(QDir(info.absolutePath()).filePath(n));
        // Zero turns off expiry by age, so a program that has held its lock for hours is not
        // robbed of it; just a lock whose process is gone can be taken over.
        lacat->setStaleLockTime(0);
        if (!lacat->tryLock(0))
            return false;
        // Kept in the caller's vector, since a QLockFile gives up its lock when destroyed. After a
        // false return the locks taken so far stay there until the caller drops them.
        lacate.push_back(std::move(lacat));
    }
    return true;
}

} // namespace

QString FolderCopii()
{
    return FolderDateVelmora() + QStringLiteral("/copii");
}

QString AlDoileaFolderCopii()
{
    QFile f(fisierConfigurare());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The first line is the folder, without its line break and outer spaces. An absent file or a
    // blank line gives an empty string, which callers read as no second folder.
    return QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
}

// Returns an empty string on success and the reason otherwise. The folder isn't checked here:
// StareaCopiilor reports one that is unavailable, and FaCopie refuses it when a copy is due. An
// empty folder switches the second copy off.
QString AlegeAlDoileaFolderCopii(const QString& folder)
{
    const RezultatScriere r = ScrieAtomic(fisierConfigurare(), folder.toUtf8() + '\n');
    return r.reusit ? QString() : r.motiv;
}

QString FaCopie(const QString& caleArhiva, const QString& folder, const QDateTime& moment)
{
    // Links are refused first because isFile follows them and would accept the target.
    RefuzaLegaturileArhivei(caleArhiva);
    if (!QFileInfo(caleArhiva).isFile())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu exista.").arg(caleArhiva));
    pregatesteFolderul(folder);
    const QString cale =
        numeLiber(folder, prefixCopie(caleArhiva) + moment.toString(QString::fromLatin1(kFormatMoment)),
                  sufixCopie(caleArhiva));
    // The added ending keeps an unfinished copy out of CopiileDin, whose filter wants names that
    // end in the archive's extension.
    const QString temporar = cale + QStringLiteral(".partiala");
    const QByteArray localTemporar = QFile::encodeName(temporar);
    // Created here, 0600 and never through a link; the engine then writes into it.
    const Descriptor d(::open(localTemporar.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              kDrepturiFisier));
    if (d.fd() < 0)
        throw EroareArhiva(
            mesajCopie(folder, errno == EEXIST ? MesajLegaturaSimbolica(temporar) : MotivErrno(errno)));
    struct stat creat {
    };
    ::fstat(d.fd(), &creat);
    // Until the rename only the temporary name exists, so any failure is undone by removing that
    // one file, and the error goes on to the caller.
    try {
        scrieSiVerifica(caleArhiva, temporar);
        struct stat acum {
        };
        // The engine opened the file by path, so the path is compared with the descriptor made
        // earlier: the same inode on the same device means the checked file is the one created
        // here.
        if (::lstat(localTemporar.constData(), &acum) != 0 || acum.st_ino != creat.st_ino ||
            acum.st_dev != creat.st_dev || !S_ISREG(acum.st_mode))
            throw EroareArhiva(MesajLegaturaSimbolica(temporar));
        // Flushing through this descriptor covers what the engine wrote through its own, as both
        // refer to the same file. It must come before the rename.
        if (::fsync(d.fd()) != 0 ||
            std::rename(localTemporar.constData(), QFile::encodeName(cale).constData()) != 0)
            throw EroareArhiva(mesajCopie(folder, MotivErrno(errno)));
    } catch (...) {
        ::unlink(localTemporar.constData());
        throw;
    }
    sincronizeazaFolderul(folder);
    return cale;
}

QList<CopieGasita> CopiileDin(const QString& caleArhiva, const QString& folder)
{
    const QString prefix = prefixCopie(caleArhiva);
    const QString sufix = sufixCopie(caleArhiva);
    // The optional second group is the number added by numeLiber. For
    // arhiva-copie-2024-03-05-140709-2.sqlite the middle part is 2024-03-05-140709-2, and the
    // first group is the moment without the -2.
    static const QRegularExpression forma(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}-\\d{6})(-\\d+)?$"));
    QList<CopieGasita> copii;
    const QStringList nume = QDir(folder).entryList({prefix + QLatin1Char('*') + sufix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nume) {
        const QRegularExpressionMatch m =
            forma.match(n.mid(prefix.size(), n.size() - prefix.size() - sufix.size()));
        if (!m.hasMatch())
            continue;
        const QDateTime moment = QDateTime::fromString(m.captured(1), QString::fromLatin1(kFormatMoment));
        // The pattern checks digits alone; a name with month 13 passes it and is dropped here.
        if (moment.isValid())
            copii.append({QDir(folder).filePath(n), moment});
    }
    // Newest first, which PastreazaCopiile, CopieZilnica and StareaCopiilor rely on. Equal moments
    // are ordered by path, so the result doesn't depend on the folder's listing.
    std::sort(copii.begin(), copii.end(), [](const CopieGasita& a, const CopieGasita& b) {
        return a.moment != b.moment ? a.moment > b.moment : a.cale > b.cale;
    });
    return copii;
}

// Walks from newest to oldest and keeps a copy that is the first of its day or of its week, while
// those quotas last. With copies from Tuesday 18:00, Tuesday 09:00 and Monday, and room for two
// days, the 09:00 one is deleted. Returns the paths really deleted; a file that can't be removed
// is left out.
QStringList PastreazaCopiile(const QString& caleArhiva, const QString& folder)
{
    std::set<QDate> zile;
    std::set<std::pair<int, int>> saptamani;
    QStringList sterse;
    for (const CopieGasita& c : CopiileDin(caleArhiva, folder)) {
        const QDate zi = c.moment.date();
        int an = 0;
        // The year is the one the ISO week belongs to: 30 December 2024 is week 1 of 2025 and so
        // shares its pair with 1 January 2025.
        const int saptamana = zi.weekNumber(&an);
        bool pastrata = false;
        if (zile.size() < size_t(kCopiiZilnice) && zile.insert(zi).second)
            pastrata = true;
        // Tested even when the day already kept the copy, so a daily copy also uses up its week's
        // place.
        if (saptamani.size() < size_t(kCopiiSaptamanale) && saptamani.insert({an, saptamana}).second)
            pastrata = true;
        // The newest of a day or a week already kept makes this one a spare.
        if (!pastrata && ::unlink(QFile::encodeName(c.cale).constData()) == 0)
            sterse.append(c.cale);
    }
    return sterse;
}

RaportCopie CopieZilnica(const QString& caleArhiva, const QDateTime& acum)
{
    RaportCopie raport;
    QStringList foldere;
    try {
        foldere.append(FolderCopii());
    } catch (const EroareArhiva& e) {
        raport.probleme.append(e.mesaj());
    }
    const QList<CopieGasita> facute =
        foldere.isEmpty() ? QList<CopieGasita>() : CopiileDin(caleArhiva, foldere[0]);
    // Calendar days count, not hours: after a copy at 23:50, a call at 00:10 makes another. A copy
    // of today in the program's folder ends the call before the second folder is considered.
    if (!facute.isEmpty() && facute.first().moment.date() == acum.date())
        return raport;
    if (const QString alDoilea = AlDoileaFolderCopii(); !alDoilea.isEmpty())
        foldere.append(alDoilea);
    for (const QString& folder : foldere) {
        // Each folder has its own try, so a disk that is missing doesn't stop the other copy. Old
        // copies are thinned out only after a new one succeeded in that folder.
        try {
            raport.copii.append(FaCopie(caleArhiva, folder, acum));
            PastreazaCopiile(caleArhiva, folder);
        } catch (const EroareArhiva& e) {
            raport.probleme.append(e.mesaj());
        }
    }
    return raport;
}

StareCopii StareaCopiilor(const QString& caleArhiva)
{
    StareCopii stare;
    QStringList foldere;
    try {
        foldere.append(FolderCopii());
    } catch (const EroareArhiva&) {
    }
    const QString alDoilea = AlDoileaFolderCopii();
    if (!alDoilea.isEmpty())
        foldere.append(alDoilea);
    for (const QString& folder : foldere) {
        const QList<CopieGasita> copii = CopiileDin(caleArhiva, folder);
        // The first entry is the folder's newest. On equal moments the earlier folder's copy
        // stays.
        if (!copii.isEmpty() && (stare.ultima.cale.isEmpty() || copii.first().moment > stare.ultima.moment))
            stare.ultima = copii.first();
    }
    if (alDoilea.isEmpty())
        return stare;
    const QFileInfo folder(alDoilea);
    // At most one problem is reported, in this order: folder missing, not writable, less free
    // space than the archive's present size.
    if (!folder.isDir())
        stare.problemaAlDoilea =
            QStringLiteral("Folderul '%1' nu este disponibil (poate discul nu este conectat).").arg(alDoilea);
    else if (!folder.isWritable())
        stare.problemaAlDoilea = QStringLiteral("In folderul '%1' nu se poate scrie.").arg(alDoilea);
    else if (const QStorageInfo disc(alDoilea);
             disc.isValid() && disc.bytesAvailable() < QFileInfo(caleArhiva).size())
        stare.problemaAlDoilea = QStringLiteral("Discul folderului '%1' este plin.").arg(alDoilea);
    return stare;
}

// Returns the path the old archive was moved to, or an empty string when there was none. The
// refusals come before the move, so up to there the archive is untouched.
QString RestaureazaCopia(const QString& caleCopie, const QString& caleArhiva)
{
    if (esteLegatura(caleCopie))
        throw EroareArhiva(MesajLegaturaSimbolica(caleCopie));
    if (!QFileInfo(caleCopie).isFile())
        throw EroareArhiva(QStringLiteral("Copia '%1' nu exista.").arg(caleCopie));
    RefuzaLegaturileArhivei(caleArhiva);
    if (absolut(caleCopie) == absolut(caleArhiva))
        throw EroareArhiva(QStringLiteral("Copia '%1' este chiar arhiva.").arg(caleCopie));
    const Verificare verificare = verificaCopia(caleCopie);
    if (!verificare.buna)
        throw EroareArhiva(
            QStringLiteral("Fisierul '%1' nu poate fi pus in locul arhivei: %2. Arhiva nu a fost "
                           "schimbata.")
                .arg(caleCopie, verificare.motiv));
    // The lock files are held until the copy is in place, so that no program takes up
    // an evaluation of the archive being replaced.
    std::vector<std::unique_ptr<QLockFile>> lacate;
    if (conexiuneDeschisa(caleArhiva) || !iaLacatele(caleArhiva, lacate))
        throw EroareArhiva(QStringLiteral("Arhiva '%1' este deschisa intr-un program Velmora. Inchideti "
                                          "programul, apoi incercati din nou. Arhiva nu a fost schimbata.")
                               .arg(caleArhiva));
    PregatesteFolderArhiva(QFileInfo(caleArhiva).absolutePath(), false);
    QString mutata;
    if (QFileInfo::exists(caleArhiva))
        mutata = mutaDeoparte(caleArhiva);
    try {
        // The archive's name is free at this point, and the copy is read rather than moved, so it
        // remains in its folder for another restoration.
        copiazaFisierul(caleCopie, caleArhiva);
    } catch (...) {
        // The archive goes back where it was: the user is left with what they had.
        if (!mutata.isEmpty())
            for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                std::rename(QFile::encodeName(mutata + sufix).constData(),
                            QFile::encodeName(caleArhiva + sufix).constData());
        throw;
    }
    return mutata;
}
