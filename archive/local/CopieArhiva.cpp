#include "archive/local/CopieArhiva.h"

#include "archive/local/ConexiuneScurta.h"
#include "archive/local/ConexiuneSqlite.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/local/UrmeCadere.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/ValoriArhiva.h"
#include "files/Descriptor.h"
#include "files/MontareFolder.h"
#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr mode_t kDrepturiFolder = 0700;
constexpr mode_t kDrepturiFisier = 0600;
const char* const kFormatMoment = "yyyy-MM-dd-HHmmss";

// A connection of its own for one piece of work, open, gone with it; throws its QSqlError
// when it can't be opened.
class Conexiune : public ConexiuneScurta
{
public:
    Conexiune(const QString& cale, bool doarCitire) : ConexiuneScurta(cale, OptiuniConexiune(doarCitire))
    {
        deschide();
    }
};

// A file descriptor closed with its owner.
QString absolut(const QString& cale)
{
    return QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
}

QString prefixCopie(const QString& caleArhiva)
{
    return QFileInfo(caleArhiva).completeBaseName() + QStringLiteral("-copie-");
}

QString sufixCopie(const QString& caleArhiva)
{
    const QString sufix = QFileInfo(caleArhiva).suffix();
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
    if (absolut(folder) == absolut(FolderCopiiSiguranta())) {
        PregatesteFolderArhiva(QFileInfo(folder).absolutePath(), true);
        if (::mkdir(local.constData(), kDrepturiFolder) != 0 && errno != EEXIST)
            throw EroareArhiva(QStringLiteral("Folderul copiilor '%1' nu poate fi creat: %2.")
                                   .arg(folder, MotivErrno(errno)));
        if (::lstat(local.constData(), &st) != 0 || S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
            throw EroareArhiva(MesajLegaturaSimbolica(folder));
        if ((st.st_mode & 07777) != kDrepturiFolder && ::chmod(local.constData(), kDrepturiFolder) != 0)
            throw EroareArhiva(
                QStringLiteral("Drepturile folderului '%1' nu pot fi restranse la proprietar: %2.")
                    .arg(folder, MotivErrno(errno)));
        return;
    }
    if (::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EroareArhiva(
            QStringLiteral("Folderul '%1' nu este disponibil (poate discul nu este conectat); copia nu a "
                           "fost facuta acolo.")
                .arg(folder));
}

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

// An unfinished file of this process (fel: "partiala", a copy being written; "restaurare", a
// copy being put in the archive's place) carries its pid and computer, so that two programs
// working at the same moment never meet, and one left by a killed program is known as such.
QString temporarAlProcesului(const QString& cale, const QString& fel)
{
    return cale + QStringLiteral(".%1@%2.%3").arg(::getpid()).arg(QSysInfo::machineHostName(), fel);
}

// Opens the unfinished file new, 0600 and never through a link. A file already of that name is a
// killed program's whose pid was ours (it goes) or a link planted there (refused). Throws
// EroareArhiva with mesaj(the reason).
int deschideTemporarul(const QString& temporar, const std::function<QString(const QString&)>& mesaj)
{
    const QByteArray local = QFile::encodeName(temporar);
    if (!esteLegatura(temporar))
        ::unlink(local.constData());
    const int fd =
        ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDrepturiFisier);
    if (fd < 0)
        throw EroareArhiva(mesaj(errno == EEXIST ? MesajLegaturaSimbolica(temporar) : MotivErrno(errno)));
    return fd;
}

bool procesViu(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes the unfinished files (fel) in folder that killed programs left, full-size copies of
// children's data that nothing would ever finish. Those of a live program on this computer are its
// work in progress; another computer's (a shared folder) and an older version's, whose names carry
// no pid, go once they have not changed for an hour.
void stergeRamase(const QString& folder, const QString& fel)
{
    // The file itself, and the journals SQLite made beside it while writing it (-journal, -wal, -shm).
    static const QRegularExpression forma(QStringLiteral("\\.(\\d+)@(.*)\\.[a-z]+(-[a-z]+)?$"));
    const QDir dosar(folder);
    const QDateTime oraTrecuta = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QString& n : dosar.entryList({QStringLiteral("*.") + fel + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System)) {
        const QString cale = dosar.filePath(n);
        const QFileInfo info(cale);
        if (info.isSymLink() || !info.isFile())
            continue;
        const QRegularExpressionMatch m = forma.match(n);
        const bool alAcestuia = m.hasMatch() && m.captured(2) == QSysInfo::machineHostName();
        if (alAcestuia ? procesViu(m.captured(1).toLongLong()) : info.lastModified().toUTC() > oraTrecuta)
            continue;
        ::unlink(QFile::encodeName(cale).constData());
    }
}

// Puts temporar at cale, never over a file already there (another program's copy of the same
// second): 0 when done, EEXIST when cale is taken, another errno when it failed. File systems
// without a rename that refuses (some network ones) get a hard link; those without links (FAT on
// a stick) a check before the rename.
int puneFaraSaInlocuiasca(const QByteArray& temporar, const QByteArray& cale)
{
    if (::renameat2(AT_FDCWD, temporar.constData(), AT_FDCWD, cale.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(temporar.constData(), cale.constData()) == 0) {
        ::unlink(temporar.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    struct stat st {
    };
    if (::lstat(cale.constData(), &st) == 0)
        return EEXIST;
    return std::rename(temporar.constData(), cale.constData()) == 0 ? 0 : errno;
}

void sincronizeazaFolderul(const QString& folder)
{
    const Descriptor d(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd() >= 0)
        ::fsync(d.fd());
}

QString mesajCopie(const QString& folder, const QString& motiv)
{
    return QStringLiteral("Copia arhivei nu poate fi scrisa in '%1': %2.").arg(folder, motiv);
}

// The copy in the temporary file: written by the engine in one reading of the archive,
// then made a file of its own, given what it keeps of itself (inainteDeVerificare) and
// checked whole.
void scrieSiVerifica(const QString& caleArhiva, const QString& temporar,
                     const std::function<void(QSqlDatabase&)>& inainteDeVerificare)
{
    try {
        {
            Conexiune sursa(caleArhiva, true);
            // A failure to read the archive is told as such, before any of the copy's.
            try {
                CitesteAntet(sursa.bd());
            } catch (const QSqlError& e) {
                throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi citita: %2.")
                                       .arg(caleArhiva, MotivSqlCitire(e, caleArhiva)));
            }
            try {
                CopiazaArhiva(sursa.bd(), temporar);
            } catch (const QSqlError& e) {
                // The archive itself, read through for the copy, is damaged: not the copy's folder.
                if (const int cod = CodSqlite(e);
                    cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */)
                    throw EroareArhivaDeteriorata(
                        QStringLiteral(
                            "Arhiva '%1' este deteriorata: citita intreaga pentru copie, are pagini "
                            "stricate.")
                            .arg(caleArhiva));
                throw;
            }
        }
        Conexiune copie(temporar, false);
        FaraJurnal(copie.bd());
        inainteDeVerificare(copie.bd());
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

QString mesajInlocuire(const QString& caleArhiva, const QString& motiv)
{
    return QStringLiteral("Copia nu poate fi pusa in locul arhivei '%1': %2.").arg(caleArhiva, motiv);
}

// The copy at sursa (with whatever its own journal holds) written whole by the engine into a new
// 0600 file of this process beside caleArhiva, checked, on the disk: ready to be renamed into place.
QString pregatesteInlocuitorul(const QString& sursa, const QString& caleArhiva)
{
    stergeRamase(QFileInfo(caleArhiva).absolutePath(), QStringLiteral("restaurare"));
    const QString temporar = temporarAlProcesului(caleArhiva, QStringLiteral("restaurare"));
    const auto mesaj = [&](const QString& motiv) { return mesajInlocuire(caleArhiva, motiv); };
    const Descriptor d(deschideTemporarul(temporar, mesaj));
    try {
        // The archive put back is an archive again, not a copy of one.
        scrieSiVerifica(sursa, temporar, StergeMomentulCopiei);
        if (::fsync(d.fd()) != 0)
            throw EroareArhiva(mesaj(MotivErrno(errno)));
    } catch (...) {
        ::unlink(QFile::encodeName(temporar).constData());
        throw;
    }
    return temporar;
}

// Whether SQLite could move everything the archive's journal holds into the file itself, so that
// the file alone is the whole archive. Only when no program has it open.
bool golesteJurnalul(const QString& caleArhiva)
{
    try {
        Conexiune c(caleArhiva, false);
        QSqlQuery q(c.bd());
        return q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() &&
               q.value(0).toInt() == 0;
    } catch (const QSqlError&) {
        return false;
    }
}

// Keeps the archive under a name of its own beside it, as the whole set it is: its journal emptied
// into it, or else moved with it under the same name. The archive stays at its path meanwhile (a
// second name for the same file), so that a kill leaves it there.
QString pastreazaDeoparte(const QString& caleArhiva)
{
    const QFileInfo info(caleArhiva);
    const QString baza = info.completeBaseName() + QStringLiteral("-inainte-de-restaurare-") +
                         QDateTime::currentDateTime().toString(QString::fromLatin1(kFormatMoment));
    const QString nou = numeLiber(info.absolutePath(), baza, sufixCopie(caleArhiva));
    const auto esec = [&](int cod) {
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi pastrata deoparte: %2.")
                               .arg(caleArhiva, MotivErrno(cod)));
    };
    const bool intreaga = golesteJurnalul(caleArhiva);
    if (::link(QFile::encodeName(caleArhiva).constData(), QFile::encodeName(nou).constData()) != 0)
        esec(errno);
    if (!intreaga) {
        for (const QString& sufix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (std::rename(QFile::encodeName(caleArhiva + sufix).constData(),
                            QFile::encodeName(nou + sufix).constData()) != 0 &&
                errno != ENOENT)
                esec(errno);
        }
    }
    return nou;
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
        if (!IaLacatFisa(*lacat))
            return false;
        lacate.push_back(std::move(lacat));
    }
    return true;
}

// The second folder as chosen: its path and what it was mounted from then (none when it was chosen
// by an earlier version, or was not there).
struct Alegere {
    QString folder;
    MontareFolder montare;
};

Alegere alegerea()
{
    QFile f(fisierConfigurare());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Alegere a;
    a.folder = QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
    a.montare = MontareFolder::dinText(QString::fromUtf8(f.readLine(64 * 1024)).trimmed());
    return a;
}

bool scrieAlegerea(const Alegere& a, QString* motiv)
{
    QByteArray text = a.folder.toUtf8() + '\n';
    if (!a.montare.gol())
        text += a.montare.text().toUtf8() + '\n';
    const RezultatScriere r = ScrieAtomic(fisierConfigurare(), text);
    if (motiv)
        *motiv = r.motiv;
    return r.reusit;
}

// A folder that was on a stick or a share and now is not (the stick unplugged leaves its empty mount
// point on the local disk, another disk mounted there is not the one chosen): why it takes no copy,
// empty when it is what it was. A folder that is not there at all is told by the folder's own check.
QString altDiscDecatCelAles(const Alegere& a, const QString& urmare)
{
    if (a.montare.gol())
        return {};
    const MontareFolder acum = MontareaFolderului(a.folder);
    if (acum.gol() || acum == a.montare)
        return {};
    return QStringLiteral(
               "Folderul '%1' nu este disponibil: nu mai este pe discul pe care a fost ales (poate "
               "discul nu este conectat)%2.")
        .arg(a.folder, urmare);
}

// A folder chosen by an earlier version is taken as it is the first time it is seen on a disk of
// its own, mounted; never as the empty folder a stick not plugged in leaves.
void tineMinteDiscul(Alegere& a)
{
    if (!a.montare.gol() || a.folder.isEmpty())
        return;
    const MontareFolder acum = MontareaFolderului(a.folder);
    if (acum.gol() || acum.punct == QLatin1String("/"))
        return;
    a.montare = acum;
    scrieAlegerea(a, nullptr);
}

// The moment kept inside the copy, in local time as its name; invalid when it keeps none (an earlier
// version's) or can't be read.
QDateTime momentulDinCopie(const QString& cale)
{
    if (esteLegatura(cale))
        return {};
    try {
        Conexiune c(cale, true);
        return MomentDinText(CitesteMomentulCopiei(c.bd())).toLocalTime();
    } catch (const QSqlError&) {
        return {};
    }
}

} // namespace

QString FolderCopiiSiguranta()
{
    return FolderDateVelmora() + QStringLiteral("/copii");
}

QString AlDoileaFolderCopiiSiguranta()
{
    return alegerea().folder;
}

QString AlegeAlDoileaFolderCopiiSiguranta(const QString& folder)
{
    QString motiv;
    return scrieAlegerea({folder, MontareaFolderului(folder)}, &motiv) ? QString() : motiv;
}

QString FaCopie(const QString& caleArhiva, const QString& folder, const QDateTime& moment)
{
    RefuzaLegaturileArhivei(caleArhiva);
    if (!QFileInfo(caleArhiva).isFile())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu exista.").arg(caleArhiva));
    // Not copied as the archive, and never given back its journal.
    if (ConexiuneSqlite::EsteFisierStrain(caleArhiva))
        throw EroareArhiva(ConexiuneSqlite::MesajFisierStrain(caleArhiva));
    ConexiuneSqlite::IntoarceJurnalulRamas(caleArhiva);
    pregatesteFolderul(folder);
    stergeRamase(folder, QStringLiteral("partiala"));
    const QString baza = prefixCopie(caleArhiva) + moment.toString(QString::fromLatin1(kFormatMoment));
    const QString temporar =
        temporarAlProcesului(numeLiber(folder, baza, sufixCopie(caleArhiva)), QStringLiteral("partiala"));
    const QByteArray localTemporar = QFile::encodeName(temporar);
    // Created here; the engine then writes into it.
    const Descriptor d(
        deschideTemporarul(temporar, [&](const QString& motiv) { return mesajCopie(folder, motiv); }));
    struct stat creat {
    };
    ::fstat(d.fd(), &creat);
    QString cale;
    try {
        scrieSiVerifica(caleArhiva, temporar,
                        [&](QSqlDatabase& bd) { ScrieMomentulCopiei(bd, TextMoment(moment)); });
        struct stat acum {
        };
        if (::lstat(localTemporar.constData(), &acum) != 0 || acum.st_ino != creat.st_ino ||
            acum.st_dev != creat.st_dev || !S_ISREG(acum.st_mode))
            throw EroareArhiva(MesajLegaturaSimbolica(temporar));
        if (::fsync(d.fd()) != 0)
            throw EroareArhiva(mesajCopie(folder, MotivErrno(errno)));
        // Another program may have finished a copy of the same second meanwhile: the next name.
        for (int cod = EEXIST; cod != 0;) {
            cale = numeLiber(folder, baza, sufixCopie(caleArhiva));
            cod = puneFaraSaInlocuiasca(localTemporar, QFile::encodeName(cale));
            if (cod != 0 && cod != EEXIST)
                throw EroareArhiva(mesajCopie(folder, MotivErrno(cod)));
        }
    } catch (...) {
        ::unlink(localTemporar.constData());
        throw;
    }
    sincronizeazaFolderul(folder);
    return cale;
}

QList<CopieGasita> CopiileSigurantaDin(const QString& caleArhiva, const QString& folder,
                                       const QDateTime& acum)
{
    const QString prefix = prefixCopie(caleArhiva);
    const QString sufix = sufixCopie(caleArhiva);
    static const QRegularExpression forma(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}-\\d{6})(-\\d+)?$"));
    QList<CopieGasita> copii;
    const QStringList nume = QDir(folder).entryList({prefix + QLatin1Char('*') + sufix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nume) {
        const QRegularExpressionMatch m =
            forma.match(n.mid(prefix.size(), n.size() - prefix.size() - sufix.size()));
        if (!m.hasMatch())
            continue;
        const QString cale = QDir(folder).filePath(n);
        QDateTime moment = momentulDinCopie(cale);
        if (!moment.isValid())
            moment = QDateTime::fromString(m.captured(1), QString::fromLatin1(kFormatMoment));
        if (moment.isValid())
            copii.append({cale, moment, moment > acum});
    }
    // Those of a clock that was ahead go after every copy of a true age, so that the first is the
    // newest that is really past.
    std::sort(copii.begin(), copii.end(), [](const CopieGasita& a, const CopieGasita& b) {
        if (a.dinViitor != b.dinViitor)
            return b.dinViitor;
        return a.moment != b.moment ? a.moment > b.moment : a.cale > b.cale;
    });
    return copii;
}

QStringList PastreazaCopiileSiguranta(const QString& caleArhiva, const QString& folder, const QDateTime& acum)
{
    std::set<QDate> zile;
    std::set<std::pair<int, int>> saptamani;
    QStringList sterse;
    for (const CopieGasita& c : CopiileSigurantaDin(caleArhiva, folder, acum)) {
        // Kept aside until the clock reaches it: it neither takes a place nor loses one.
        if (c.dinViitor)
            continue;
        const QDate zi = c.moment.date();
        int an = 0;
        const int saptamana = zi.weekNumber(&an);
        bool pastrata = false;
        if (zile.size() < size_t(kCopiiSigurantaZilnice) && zile.insert(zi).second)
            pastrata = true;
        if (saptamani.size() < size_t(kCopiiSigurantaSaptamanale) && saptamani.insert({an, saptamana}).second)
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
        foldere.append(FolderCopiiSiguranta());
    } catch (const EroareArhiva& e) {
        raport.probleme.append(e.mesaj());
    }
    // A copy killed half-way (the program or the tool stopped) goes even on a day with nothing to copy.
    if (!foldere.isEmpty())
        stergeRamase(foldere[0], QStringLiteral("partiala"));
    if (!foldere.isEmpty() && AreCopiaZilei(caleArhiva, acum))
        return raport;
    Alegere alDoilea = alegerea();
    tineMinteDiscul(alDoilea);
    if (const QString problema =
            altDiscDecatCelAles(alDoilea, QStringLiteral("; copia nu a fost facuta acolo"));
        !problema.isEmpty())
        raport.probleme.append(problema);
    else if (!alDoilea.folder.isEmpty())
        foldere.append(alDoilea.folder);
    for (const QString& folder : foldere) {
        try {
            raport.copiiSiguranta.append(FaCopie(caleArhiva, folder, acum));
            PastreazaCopiileSiguranta(caleArhiva, folder, acum);
        } catch (const EroareArhivaDeteriorata& e) {
            // No folder would get a sound copy of it.
            raport.probleme.append(e.mesaj());
            raport.arhivaDeteriorata = true;
            break;
        } catch (const EroareArhiva& e) {
            raport.probleme.append(e.mesaj());
        }
    }
    return raport;
}

bool AreCopiaZilei(const QString& caleArhiva, const QDateTime& acum)
{
    try {
        const QList<CopieGasita> facute = CopiileSigurantaDin(caleArhiva, FolderCopiiSiguranta(), acum);
        return !facute.isEmpty() && !facute.first().dinViitor && facute.first().moment.date() == acum.date();
    } catch (const EroareArhiva&) {
        return false;
    }
}

CopieGasita UltimaCopieBuna(const QString& caleArhiva)
{
    QList<CopieGasita> copii;
    try {
        copii = CopiileSigurantaDin(caleArhiva, FolderCopiiSiguranta());
    } catch (const EroareArhiva&) {
    }
    // Not from another disk mounted where the second folder's was.
    if (const Alegere ales = alegerea();
        !ales.folder.isEmpty() && altDiscDecatCelAles(ales, QString()).isEmpty())
        copii += CopiileSigurantaDin(caleArhiva, ales.folder);
    // Those of a clock that was ahead are offered only when no copy of a true age is good.
    std::stable_sort(copii.begin(), copii.end(), [](const CopieGasita& a, const CopieGasita& b) {
        return a.dinViitor != b.dinViitor ? b.dinViitor : a.moment > b.moment;
    });
    for (const CopieGasita& c : copii)
        if (!esteLegatura(c.cale) && verificaCopia(c.cale).buna)
            return c;
    return {};
}

StareCopiiSiguranta StareaCopiilorSiguranta(const QString& caleArhiva)
{
    StareCopiiSiguranta stare;
    QStringList foldere;
    try {
        foldere.append(FolderCopiiSiguranta());
    } catch (const EroareArhiva&) {
    }
    const Alegere ales = alegerea();
    const QString alDoilea = ales.folder;
    const QString altDisc = altDiscDecatCelAles(ales, QString());
    // Copies on another disk mounted in its place are not the chosen folder's.
    if (!alDoilea.isEmpty() && altDisc.isEmpty())
        foldere.append(alDoilea);
    for (const QString& folder : foldere) {
        const QList<CopieGasita> copii = CopiileSigurantaDin(caleArhiva, folder);
        if (!copii.isEmpty() && !copii.first().dinViitor &&
            (stare.ultima.cale.isEmpty() || copii.first().moment > stare.ultima.moment))
            stare.ultima = copii.first();
    }
    if (alDoilea.isEmpty())
        return stare;
    const QFileInfo folder(alDoilea);
    stare.alDoileaIndisponibil = !folder.isDir() || !altDisc.isEmpty();
    if (!folder.isDir())
        stare.problemaAlDoilea =
            QStringLiteral("Folderul '%1' nu este disponibil (poate discul nu este conectat).").arg(alDoilea);
    else if (!altDisc.isEmpty())
        stare.problemaAlDoilea = altDisc;
    else if (!folder.isWritable())
        stare.problemaAlDoilea = QStringLiteral("In folderul '%1' nu se poate scrie.").arg(alDoilea);
    else if (const QStorageInfo disc(alDoilea);
             disc.isValid() && disc.bytesAvailable() < QFileInfo(caleArhiva).size())
        stare.problemaAlDoilea = QStringLiteral("Discul folderului '%1' este plin.").arg(alDoilea);
    return stare;
}

QString RestaureazaCopia(const QString& caleCopie, const QString& caleArhiva)
{
    if (esteLegatura(caleCopie))
        throw EroareArhiva(MesajLegaturaSimbolica(caleCopie));
    if (!QFileInfo(caleCopie).isFile())
        throw EroareArhiva(QStringLiteral("Copia '%1' nu exista.").arg(caleCopie));
    RefuzaLegaturileArhivei(caleArhiva);
    // Another program's database is not the archive to be kept aside.
    if (ConexiuneSqlite::EsteFisierStrain(caleArhiva))
        throw EroareArhiva(ConexiuneSqlite::MesajFisierStrain(caleArhiva) +
                           QStringLiteral(" Copia nu a fost pusa in locul lui."));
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
    if (ArhivaFolosita(caleArhiva) || !iaLacatele(caleArhiva, lacate))
        throw EroareArhiva(QStringLiteral("Arhiva '%1' este deschisa intr-un program Velmora. Inchideti "
                                          "programul, apoi incercati din nou. Arhiva nu a fost schimbata.")
                               .arg(caleArhiva));
    PregatesteFolderArhiva(QFileInfo(caleArhiva).absolutePath(), false);
    // The copy is made whole beside the archive, then takes its place in one rename: a kill at any
    // moment leaves at the path either the archive as it was or the copy, never nothing.
    const QString temporar = pregatesteInlocuitorul(caleCopie, caleArhiva);
    QString mutata;
    try {
        if (QFileInfo::exists(caleArhiva))
            mutata = pastreazaDeoparte(caleArhiva);
        if (std::rename(QFile::encodeName(temporar).constData(), QFile::encodeName(caleArhiva).constData()) !=
            0)
            throw EroareArhiva(mesajInlocuire(caleArhiva, MotivErrno(errno)));
    } catch (...) {
        ::unlink(QFile::encodeName(temporar).constData());
        throw;
    }
    // The replaced archive's journal files, emptied into it or kept with it, are not the copy's.
    for (const QString& sufix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        ::unlink(QFile::encodeName(caleArhiva + sufix).constData());
    sincronizeazaFolderul(QFileInfo(caleArhiva).absolutePath());
    return mutata;
}
