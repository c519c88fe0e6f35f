#include "archive/local/ConexiuneSqlite.h"

#include "archive/local/ConexiuneScurta.h"
#include "archive/local/InterogareSqlite.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/local/UrmeCadere.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/FiseIntregi.h"
#include "archive/records/LocatieArhiva.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

const QString kSufixNoua = QStringLiteral(".noua-");

QStringList sufixeJurnal()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

bool eDeteriorare(const QSqlError& eroare)
{
    const int cod = CodSqlite(eroare);
    return cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */;
}

sqlite3* manerSqlite(const QSqlDatabase& bd)
{
    const QVariant maner = bd.driver() ? bd.driver()->handle() : QVariant();
    if (!maner.isValid() || qstrcmp(maner.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(maner.constData());
}

// name-deteriorata-2026-03-14-092653.sqlite beside name.sqlite, -2, -3... when taken (the
// journal files' names too).
QString numeDeoparte(const QString& cale, const QString& cuvant = QStringLiteral("deteriorata"))
{
    const QFileInfo info(cale);
    const QString marca = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString sufix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString numar = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        const QString nume = info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + cuvant +
                                                 QLatin1Char('-') + marca + numar + sufix);
        if (!QFileInfo::exists(nume) && !QFileInfo::exists(nume + QStringLiteral("-wal")) &&
            !QFileInfo::exists(nume + QStringLiteral("-shm")))
            return nume;
    }
}

bool redenumeste(const QString& din, const QString& in)
{
    return std::rename(QFile::encodeName(din).constData(), QFile::encodeName(in).constData()) == 0;
}

// Gives a finished file its name unless another program gave that name to its own first.
// False with errno EEXIST then.
bool numesteFaraInlocuire(const QString& din, const QString& in)
{
    const QByteArray d = QFile::encodeName(din), i = QFile::encodeName(in);
    if (::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, i.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a second name, then the first one goes.
    if (::link(d.constData(), i.constData()) != 0)
        return false;
    ::unlink(d.constData());
    return true;
}

// fsync of a file or folder; errno when it fails.
bool sincronizeaza(const QString& cale, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(cale).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool reusit = ::fsync(fd) == 0;
    const int cod = errno;
    ::close(fd);
    errno = cod;
    return reusit;
}

void stergeCuJurnale(const QString& cale)
{
    QFile::remove(cale);
    for (const QString& sufix : sufixeJurnal())
        QFile::remove(cale + sufix);
}

// The files of an archive whose building was cut short (its program killed): each is
// named after the process that built it, and left alone while that process lives.
void stergeCreariOprite(const QString& cale)
{
    const QFileInfo info(cale);
    const QString inceput = info.fileName() + kSufixNoua;
    const QStringList nume = info.dir().entryList({inceput + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& n : nume) {
        bool ok = false;
        const pid_t pid = n.mid(inceput.size()).section(QLatin1Char('-'), 0, 0).toInt(&ok);
        if (ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(info.dir().filePath(n));
    }
}

// Where this process's open file of that disk and inode is named now; empty when it has no
// name left (removed, or replaced by a rename over it).
QString numeleActual(dev_t disc, ino_t inod)
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return QString();
    QString gasit;
    while (const dirent* intrare = ::readdir(folder)) {
        bool ok = false;
        const int fd = QByteArray(intrare->d_name).toInt(&ok);
        struct stat st {
        };
        if (!ok || ::fstat(fd, &st) != 0 || st.st_dev != disc || st.st_ino != inod || st.st_nlink == 0)
            continue;
        char legatura[PATH_MAX];
        const QByteArray proc = QByteArray("/proc/self/fd/") + intrare->d_name;
        const ssize_t n = ::readlink(proc.constData(), legatura, sizeof legatura);
        if (n <= 0 || n >= qint64(sizeof legatura))
            continue;
        const QByteArray nume(legatura, n);
        struct stat acolo {
        };
        if (::stat(nume.constData(), &acolo) == 0 && acolo.st_dev == disc && acolo.st_ino == inod) {
            gasit = QFile::decodeName(nume);
            break;
        }
    }
    ::closedir(folder);
    return gasit;
}

// The first bytes of the file at cale, read through SQLite's own file layer, never a
// descriptor of our own: closing one would take away the locks every connection of this
// process holds on that file (POSIX locks are the process's), and another program would then
// take the archive for unused and remove its journal under them. Empty when it can't be read.
QByteArray inceputulFisierului(const QString& cale, int octeti)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr)
        return QByteArray();
    const sqlite3_filename nume =
        sqlite3_create_filename(QFile::encodeName(cale).constData(), "", "", 0, nullptr);
    if (nume == nullptr)
        return QByteArray();
    std::vector<char> loc(size_t(vfs->szOsFile));
    auto* fisier = reinterpret_cast<sqlite3_file*>(loc.data());
    QByteArray citit(octeti, '\0');
    int cum = 0;
    const int deschis = vfs->xOpen(vfs, nume, fisier, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &cum);
    if (deschis != SQLITE_OK || fisier->pMethods->xRead(fisier, citit.data(), octeti, 0) != SQLITE_OK)
        citit.clear();
    if (fisier->pMethods != nullptr)
        fisier->pMethods->xClose(fisier);
    sqlite3_free_filename(nume);
    return citit;
}

quint32 intregBigEndian(const char* p, int octeti)
{
    quint32 v = 0;
    for (int i = 0; i < octeti; ++i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// Waits until nobody writes the file at cale any more (its size and time of change the same
// for a second), at most a quarter of a minute: a copy written over the archive is
// noticed at its first bytes, and what it leaves is looked at only once it is whole.
void asteaptaSaSeOpreasca(const QString& cale)
{
    const auto stare = [&] {
        struct stat st {
        };
        if (::stat(QFile::encodeName(cale).constData(), &st) != 0)
            return std::pair<qint64, qint64>(-1, -1);
        return std::pair<qint64, qint64>(st.st_size,
                                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    };
    QElapsedTimer ceas;
    ceas.start();
    auto inainte = stare();
    int neschimbata = 0;
    while (neschimbata < 10 && ceas.elapsed() < 15000) {
        QThread::msleep(100);
        const auto acum = stare();
        neschimbata = acum == inainte ? neschimbata + 1 : 0;
        inainte = acum;
    }
}

// A row of a statement stepped through SQLite's interface.
class RandSqlite final : public RandCitit
{
public:
    explicit RandSqlite(sqlite3_stmt* st) : m_st(st) {}
    bool nul(int coloana) const override { return sqlite3_column_type(m_st, coloana) == SQLITE_NULL; }
    qint64 intreg(int coloana) const override { return sqlite3_column_int64(m_st, coloana); }
    QByteArrayView utf8(int coloana) const override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_st, coloana));
        return QByteArrayView(text, text ? sqlite3_column_bytes(m_st, coloana) : 0);
    }

private:
    sqlite3_stmt* m_st;
};

struct InchideInstructiunea {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

} // namespace

ConexiuneSqlite::ConexiuneSqlite(const QString& cale, const OptiuniArhiva& optiuni)
    : m_cale(cale), m_optiuni(optiuni), m_conexiune(NumeConexiuneNoua())
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw EroareArhiva(QStringLiteral("Programul nu are driverul SQLite al bibliotecii Qt (pachetul "
                                          "libqt6sql6-sqlite)."));
    try {
        deschide();
    } catch (...) {
        inchide();
        throw;
    }
}

bool ConexiuneSqlite::EsteFisierStrain(const QString& cale)
{
    // The header (100 bytes), then the first page's own: the root of the table of tables.
    const QByteArray antet = inceputulFisierului(cale, 108);
    if (antet.size() < 108 || !antet.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    const quint32 idAplicatie = intregBigEndian(antet.constData() + 68, 4);
    if (idAplicatie == quint32(kIdAplicatie))
        return false;
    // A table of tables that is an inner page, or a leaf with cells, names at least one table.
    const quint8 felPagina = quint8(antet[100]);
    const bool areTabele =
        felPagina == 0x05 || (felPagina == 0x0D && intregBigEndian(antet.constData() + 103, 2) > 0);
    return idAplicatie != 0 || areTabele;
}

QString ConexiuneSqlite::MesajFisierStrain(const QString& cale)
{
    return QStringLiteral("Fisierul '%1' nu este o arhiva Velmora, ci baza de date a altui program: nu este "
                          "folosit, mutat sau schimbat.")
        .arg(cale);
}

ConexiuneSqlite::~ConexiuneSqlite()
{
    inchide();
}

void ConexiuneSqlite::inchide()
{
    uitaInterogarile();
    m_bd.close();
    m_bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexiune);
}

void ConexiuneSqlite::deschide()
{
    // SQLite would follow a link planted in the archive's place (or its journal's).
    RefuzaLegaturileArhivei(m_cale);
    // Before SQLite opens it: its opening may write to the file.
    if (EsteFisierStrain(m_cale))
        throw EroareArhiva(MesajFisierStrain(m_cale));
    if (m_optiuni.doarCitire) {
        if (!QFileInfo(m_cale).isFile())
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu exista.").arg(m_cale));
    } else {
        PregatesteFolderArhiva(QFileInfo(m_cale).absolutePath(), m_optiuni.folderulProgramului);
        if (!QFileInfo::exists(m_cale))
            creeazaIntreaga();
        PregatesteFisierArhiva(m_cale);
    }
    if (esteDeteriorata()) {
        mutaDeoparte();
        creeazaIntreaga();
        PregatesteFisierArhiva(m_cale);
    }
    deschideConexiunea();
}

// Built whole under a name of its own beside the archive, synced, then given the
// archive's name: a program killed at any moment leaves no archive or a whole one,
// never a file that a later start would take for a damaged one.
void ConexiuneSqlite::creeazaIntreaga()
{
    stergeCreariOprite(m_cale);
    const QString noua = m_cale + kSufixNoua + QString::number(::getpid());
    stergeCuJurnale(noua);
    try {
        PregatesteFisierArhiva(noua);
        {
            ConexiuneScurta c(noua, OptiuniConexiune(false));
            if (!c.bd().open())
                throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi creata: %2.")
                                       .arg(m_cale, MotivSql(c.bd().lastError(), noua)));
            ConfigureazaConexiunea(c.bd(), false);
            MigreazaArhiva(c.bd(), m_cale);
        } // closing copies the journal into the file and removes it
        if (!sincronizeaza(noua, false))
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' nu poate fi creata: %2.").arg(m_cale, MotivErrno(errno)));
        if (!numesteFaraInlocuire(noua, m_cale) && errno != EEXIST)
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' nu poate fi creata: %2.").arg(m_cale, MotivErrno(errno)));
    } catch (...) {
        stergeCuJurnale(noua);
        throw;
    }
    // Another copy of the program that made it first leaves this one unused.
    stergeCuJurnale(noua);
    sincronizeaza(QFileInfo(m_cale).absolutePath(), true);
}

// Looks at the file through a connection of its own before it is used. A reader looks
// only: a file this version must not change is left exactly as it is. A writer's look
// may write, so that SQLite rolls back the journal of a program killed in a write
// instead of the file being taken for a damaged one. Throws for a newer version and for
// a file that can't be read; true for one that is not a sound archive and may be moved
// aside.
bool ConexiuneSqlite::esteDeteriorata()
{
    // Read before SQLite opens the file: its first connection takes up a killed writer's
    // journal and its last one removes it.
    const bool verifica = m_optiuni.verificareIntreaga || m_optiuni.verificareRapida ||
                          (m_optiuni.verificaIntegritatea && ScriitorOprit(m_cale));
    // A reader could not roll it back itself and would refuse the file.
    if (m_optiuni.doarCitire)
        IntoarceJurnalulRamas(m_cale);
    // No program leaves an empty file at an archive's path (each is built whole beside it):
    // one there was cut to nothing, and a new archive made in it would hide that.
    QString motivDeteriorare =
        QFileInfo(m_cale).size() == 0 ? QStringLiteral("fisierul este gol (0 octeti)") : QString();
    if (motivDeteriorare.isEmpty()) {
        // Looked at through the connection it will be used through, which a sound file keeps:
        // each connection reads the archive's tables once more, and on a large one that is
        // what an opening costs.
        QSqlDatabase& c = m_bd;
        c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexiune);
        c.setDatabaseName(m_cale);
        c.setConnectOptions(OptiuniConexiune(m_optiuni.doarCitire));
        try {
            if (!c.open())
                throw c.lastError();
            const AntetArhiva antet = CitesteAntet(c);
            if (antet.versiune > kVersiuneSchema)
                throw EroareArhiva(MesajVersiuneNoua(m_cale));
            // Its mark may have been only in its journal.
            if (antet.areTabele && antet.idAplicatie != kIdAplicatie)
                throw EroareArhiva(MesajFisierStrain(m_cale));
            if (verifica && (m_optiuni.verificareIntreaga ? VerificaIntegritateaIntreaga(c)
                                                          : VerificaIntegritatea(c)) != QLatin1String("ok"))
                motivDeteriorare = QStringLiteral("fisierul este deteriorat");
            m_goala = antet.versiune == 0;
            m_versiune = antet.versiune;
        } catch (const QSqlError& e) {
            if (!eDeteriorare(e))
                throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi citita: %2.")
                                       .arg(m_cale, MotivSqlCitire(e, m_cale)));
            motivDeteriorare = QStringLiteral("fisierul este deteriorat sau nu este o arhiva");
        }
        // A damaged file is let go before it is moved aside.
        if (!motivDeteriorare.isEmpty())
            inchide();
    }
    if (motivDeteriorare.isEmpty())
        return false;
    if (!m_optiuni.mutaDeteriorata)
        throw EroareArhivaDeteriorata(
            QStringLiteral("Arhiva '%1' nu poate fi folosita: %2.").arg(m_cale, motivDeteriorare));
    return true;
}

void ConexiuneSqlite::IntoarceJurnalulRamas(const QString& cale)
{
    const QString jurnal = cale + QStringLiteral("-journal");
    if (QFileInfo(jurnal).size() <= 0 && !QFileInfo(jurnal).isSymLink())
        return;
    // SQLite would follow a link there when it rolls the journal back.
    RefuzaLegaturaSimbolica(jurnal);
    const auto refuz = [&](const QString& motiv) {
        return EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi citita: un program oprit in timpul unei "
                                           "scrieri a lasat jurnalul '%2', care trebuie intors in arhiva "
                                           "inainte de orice citire, iar %3.")
                                .arg(cale, jurnal, motiv));
    };
    const QFileInfo folder(QFileInfo(cale).absolutePath());
    if (!folder.isWritable())
        throw refuz(QStringLiteral("folderul '%1' nu permite scrierea").arg(folder.absoluteFilePath()));
    if (!QFileInfo(cale).isWritable())
        throw refuz(QStringLiteral("fisierul arhivei nu poate fi scris"));
    // The first reading of a connection that may write rolls the journal back and removes it; a
    // journal that is not hot (its writer still alive) is only waited for.
    ConexiuneScurta c(cale, OptiuniConexiune(false));
    try {
        c.deschide();
        CitesteAntet(c.bd());
    } catch (const QSqlError& e) {
        throw refuz(MotivSql(e, cale));
    }
}

// Renames the file with its journal files, so that nothing of it is lost and the new
// archive does not take up the old journal.
void ConexiuneSqlite::mutaDeoparte()
{
    const QString nou = numeDeoparte(m_cale);
    for (const QString& sufix : QStringList{QString()} + sufixeJurnal()) {
        if (!redenumeste(m_cale + sufix, nou + sufix) && !(errno == ENOENT && !sufix.isEmpty()))
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' este deteriorata si nu poate fi mutata deoparte: %2.")
                    .arg(m_cale, MotivErrno(errno)));
    }
    m_caleMutata = nou;
    m_goala = false;
}

// Journal files with no archive beside them, once this archive's own were dealt with, belong to
// a file that went away: a new archive made at the place would take them up as its own, so
// they go aside under one name. (At a start they may be those of another copy of the program
// creating the archive at that moment.)
void ConexiuneSqlite::pastreazaJurnaleleFaraArhiva()
{
    QString deoparte;
    for (const QString& sufix : sufixeJurnal()) {
        if (!QFileInfo::exists(m_cale + sufix))
            continue;
        if (deoparte.isEmpty())
            deoparte = numeDeoparte(m_cale);
        if (!redenumeste(m_cale + sufix, deoparte + sufix))
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' nu poate fi creata: jurnalul '%2' ramas fara arhiva "
                               "nu poate fi mutat deoparte: %3.")
                    .arg(m_cale, m_cale + sufix, MotivErrno(errno)));
    }
}

QString ConexiuneSqlite::mesajMutare() const
{
    if (m_caleMutata.isEmpty())
        return QString();
    return QStringLiteral("Arhiva '%1' era deteriorata. A fost pastrata sub numele '%2' si a fost inceputa o "
                          "arhiva noua.")
        .arg(m_cale, m_caleMutata);
}

void ConexiuneSqlite::deschideConexiunea()
{
    // Still open from the look at the file (esteDeteriorata), unless a new one was made.
    if (!m_bd.isOpen()) {
        m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexiune);
        m_bd.setDatabaseName(m_cale);
        m_bd.setConnectOptions(OptiuniConexiune(m_optiuni.doarCitire));
        if (!m_bd.open())
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi deschisa: %2.")
                                   .arg(m_cale, m_optiuni.doarCitire
                                                    ? MotivSqlCitire(m_bd.lastError(), m_cale)
                                                    : MotivSql(m_bd.lastError(), m_cale)));
    }
    ConfigureazaConexiunea(m_bd, m_optiuni.doarCitire);
    if (m_optiuni.doarCitire)
        return;
    // The records of an archive made before their sums get them in the step's transaction: a
    // kill leaves either the older archive or every record summed.
    MigreazaArhiva(m_bd, m_cale, [this](int veche) {
        m_goala = false;
        m_versiune = kVersiuneSchema;
        if (veche > 0)
            FiseIntregi(*this).completeazaSumele();
    });
    m_goala = false;
    m_versiune = kVersiuneSchema;
    // The files SQLite has open, as it names them (a link in the path resolved).
    QString fisier = m_cale;
    if (sqlite3* maner = manerSqlite(m_bd))
        if (const char* nume = sqlite3_db_filename(maner, "main"); nume && *nume)
            fisier = QFile::decodeName(nume);
    m_fisier = identitatea(fisier);
    m_jurnal = identitatea(fisier + QStringLiteral("-wal"));
    m_memorie = identitatea(fisier + QStringLiteral("-shm"));
    citesteIdentitatea();
    // The journal is copied into the file only after the file was found to be still the
    // archive: a copy written over it while a write was being committed is never written into.
    if (sqlite3* maner = manerSqlite(m_bd))
        sqlite3_wal_hook(maner, &ConexiuneSqlite::dupaCommit, this);
}

int ConexiuneSqlite::dupaCommit(void* conexiune, sqlite3* maner, const char* baza, int pagini)
{
    auto* c = static_cast<ConexiuneSqlite*>(conexiune);
    if (pagini >= kPaginiJurnal && !c->mutata())
        sqlite3_wal_checkpoint_v2(maner, baza, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// The uid is looked for in the file itself before each write: SQLite's cache and journal
// would go on showing this archive's pages over another's copied into the same file.
void ConexiuneSqlite::citesteIdentitatea()
{
    try {
        m_identitate = CitesteIdentitatea(m_bd);
    } catch (const QSqlError& e) {
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu poate fi citita: %2.").arg(m_cale, MotivSql(e, m_cale)));
    }
    m_uidInFisier = uidLaLoculLui();
    if (m_uidInFisier || m_identitate.uid.isEmpty())
        return;
    // Just given by the step up, it is only in the journal: copied into the file now, or by
    // a later write's copy when another program's reading holds the journal.
    try {
        CopiazaJurnalulInFisier(m_bd);
    } catch (const QSqlError&) {
    }
    m_uidInFisier = uidLaLoculLui();
}

// Its row is written once, with the file or by the step up, and never changed: once in the
// file, its page stays as it is there. Read through the connection's own file, which is the
// one at the place when both are the same on the disk.
bool ConexiuneSqlite::uidLaLoculLui() const
{
    const qint64 marime = m_identitate.marimePagina;
    sqlite3* maner = manerSqlite(m_bd);
    sqlite3_file* fisier = nullptr;
    if (m_identitate.uid.isEmpty() || m_identitate.pagina < 1 || marime < 512 || marime > 65536 ||
        maner == nullptr ||
        sqlite3_file_control(maner, "main", SQLITE_FCNTL_FILE_POINTER, &fisier) != SQLITE_OK ||
        fisier == nullptr || fisier->pMethods == nullptr)
        return false;
    QByteArray pagina(marime, '\0');
    if (fisier->pMethods->xRead(fisier, pagina.data(), int(marime), (m_identitate.pagina - 1) * marime) !=
        SQLITE_OK)
        return false;
    return pagina.contains(m_identitate.uid.toLatin1());
}

ConexiuneSqlite::Identitate ConexiuneSqlite::identitatea(const QString& cale)
{
    struct stat st {
    };
    Identitate id;
    if (::stat(QFile::encodeName(cale).constData(), &st) == 0)
        id = {st.st_dev, st.st_ino, true};
    return id;
}

bool ConexiuneSqlite::mutataDupaSqlite()
{
    sqlite3* maner = manerSqlite(m_bd);
    int mutat = 0;
    return maner && sqlite3_file_control(maner, "main", SQLITE_FCNTL_HAS_MOVED, &mutat) == SQLITE_OK &&
           mutat != 0;
}

bool ConexiuneSqlite::marcheazaDeteriorata()
{
    m_deteriorata = m_optiuni.mutaDeteriorata && !m_optiuni.doarCitire;
    return m_deteriorata;
}

bool ConexiuneSqlite::mutata()
{
    if (m_optiuni.doarCitire)
        return false;
    if (m_deteriorata)
        return true;
    // Closed by a start again that failed: it is tried again at this write.
    if (!m_bd.isOpen())
        return true;
    if (mutataDupaSqlite())
        return true;
    QString fisier = m_cale;
    if (sqlite3* maner = manerSqlite(m_bd))
        if (const char* nume = sqlite3_db_filename(maner, "main"); nume && *nume)
            fisier = QFile::decodeName(nume);
    if (!(identitatea(fisier) == m_fisier))
        return true;
    // The journal holds the last writes until they are copied into the file: written to
    // a journal no longer at its place, they would be lost when the program ends.
    if (m_jurnal.exista && !(identitatea(fisier + QStringLiteral("-wal")) == m_jurnal))
        return true;
    // The same file written over with another's content (a copy over it) is told only by
    // what it holds.
    if (!m_uidInFisier) {
        m_uidInFisier = uidLaLoculLui();
        return false;
    }
    return !uidLaLoculLui();
}

QString ConexiuneSqlite::reporneste()
{
    if (!m_optiuni.mutaDeteriorata)
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu mai este in locul ei: folderul sau fisierul ei a fost "
                           "sters, mutat sau inlocuit.")
                .arg(m_cale));
    if (m_deteriorata)
        return repornesteDeteriorata();
    // Closed by a start again that failed: what became of the file open was settled then.
    const Identitate deschisa = m_fisier;
    if (m_bd.isOpen())
        m_mesajVechi = lasaArhivaVeche();
    m_caleMutata.clear();
    m_goala = false;
    const Identitate gasita = identitatea(m_cale);
    try {
        if (!gasita.exista)
            pastreazaJurnaleleFaraArhiva();
        deschide();
    } catch (const EroareArhiva& e) {
        inchide();
        throw EroareArhiva(m_mesajVechi.isEmpty() ? e.mesaj() : m_mesajVechi + QLatin1Char(' ') + e.mesaj());
    }
    QString mesaj = std::exchange(m_mesajVechi, QString());
    if (!m_caleMutata.isEmpty())
        mesaj += QLatin1Char(' ') + mesajMutare();
    else if (!gasita.exista)
        mesaj += QStringLiteral(" A fost inceputa o arhiva noua in acelasi loc.");
    else if (!(gasita == deschisa))
        mesaj += QStringLiteral(" Programul foloseste de acum arhiva gasita in locul ei, cu fisele ei.");
    return mesaj;
}

// The file at its place, found damaged by a write or the day's copy: kept aside whole with its
// journal files under one name, and a new archive started at its place.
QString ConexiuneSqlite::repornesteDeteriorata()
{
    m_deteriorata = false;
    inchide();
    m_caleMutata.clear();
    m_goala = false;
    mutaDeoparte();
    const QString pastrata = std::exchange(m_caleMutata, QString());
    deschide();
    return QStringLiteral(
               "Arhiva '%1' are pagini deteriorate. A fost pastrata sub numele "
               "'%2' si a fost inceputa o arhiva noua in acelasi loc; o copie a arhivei poate aduce "
               "inapoi fisele de dinainte (velmora-arhiva restore).")
        .arg(m_cale, pastrata);
}

// The file open is no longer the archive at its place. Everything it holds is left whole in
// one file, with its own journal or none, and none of its journal files stays beside what is
// at the place now, which SQLite would take them up for. Closes the connection and returns
// the sentence for the user.
QString ConexiuneSqlite::lasaArhivaVeche()
{
    if (m_fisier.exista && identitatea(m_cale) == m_fisier) {
        if (m_uidInFisier && !uidLaLoculLui())
            return lasaArhivaSuprascrisa();
        // Only its journal is gone: closing copies what the connection still has open of it
        // into the file.
        inchide();
        return QStringLiteral(
                   "Jurnalul arhivei '%1' a fost sters. Arhiva a fost deschisa din nou in acelasi loc.")
            .arg(m_cale);
    }
    return lasaArhivaMutata();
}

QString ConexiuneSqlite::lasaArhivaMutata()
{
    // Renamed, or gone (removed, or another file renamed over it). Its journal leaves the place
    // first of all, so that a program killed from here on never leaves it beside what is there
    // now: with the file under its new name, or aside. The connection goes on reading it.
    const QString numeActual = numeleActual(m_fisier.disc, m_fisier.inod);
    const QString jurnale = pastreazaJurnaleleEi(numeActual);
    if (!numeActual.isEmpty() && (jurnale.isEmpty() || jurnale == numeActual)) {
        // The moved file holds everything with its journal; copied in, it holds it alone too.
        try {
            CopiazaJurnalulInFisier(m_bd);
        } catch (const QSqlError&) {
        }
        faraCopiereLaInchidere();
        inchide();
        return QStringLiteral("Arhiva '%1' a fost mutata sau redenumita cat timp programul o folosea: tot ce "
                              "avea este in fisierul '%2'.")
            .arg(m_cale, numeActual);
    }
    // With no name left, or no room for its journal there: written whole beside the place.
    const QString pastrata = copiazaIntreaga();
    faraCopiereLaInchidere();
    inchide();
    if (pastrata.isEmpty()) {
        QString mesaj = QStringLiteral("Arhiva '%1' nu mai era in locul ei: folderul sau fisierul ei a fost "
                                       "sters, mutat sau inlocuit, si nu a putut fi pastrata intreaga.")
                            .arg(m_cale);
        if (!jurnale.isEmpty())
            mesaj += QStringLiteral(" Jurnalul ei a fost pastrat sub numele '%1-wal'.").arg(jurnale);
        return mesaj;
    }
    stergeJurnalele(jurnale);
    return QStringLiteral("Arhiva '%1' nu mai era in locul ei: folderul sau fisierul ei a fost sters, mutat "
                          "sau inlocuit. Tot ce avea a fost pastrat sub numele '%2'.")
        .arg(m_cale, pastrata);
}

// The same file written over with another's content (a copy over it): its pages are that
// other archive's now, and nothing of this one's journal may be copied into them; the journal
// leaves the place at once. What the connection still reads of it (its cache and journal, over
// the other's pages) is kept only when it reads as a whole sound archive, its own: a small
// one, or one whose pages were all read since it was opened. Else what was in the file is gone
// with the content written over it.
QString ConexiuneSqlite::lasaArhivaSuprascrisa()
{
    const QString jurnale = pastreazaJurnaleleEi(QString());
    QString pastrata;
    try {
        if (VerificaIntegritateaIntreaga(m_bd) == QLatin1String("ok") &&
            CitesteIdentitatea(m_bd).uid == m_identitate.uid)
            pastrata = copiazaIntreaga();
    } catch (const QSqlError&) {
    }
    faraCopiereLaInchidere();
    inchide();
    // Without the file it belongs to, the journal opens as nothing and only holds children's
    // data where nobody looks.
    stergeJurnalele(jurnale);
    asteaptaSaSeOpreasca(m_cale);
    const QString mesaj =
        QStringLiteral("Fisierul arhivei '%1' a fost scris din nou, cu alt continut, cat timp "
                       "programul il folosea.")
            .arg(m_cale);
    if (!pastrata.isEmpty())
        return mesaj + QStringLiteral(" Tot ce avea inainte a fost pastrat sub numele '%1'.").arg(pastrata);
    return mesaj + QStringLiteral(" Ce avea inainte nu mai este in el; poate fi adus inapoi dintr-o copie a "
                                  "arhivei (velmora-arhiva restore).");
}

// Everything the connection reads, written whole beside the archive's place (0600, synced);
// empty when it can't be.
QString ConexiuneSqlite::copiazaIntreaga()
{
    QString copie;
    try {
        PregatesteFolderArhiva(QFileInfo(m_cale).absolutePath(), m_optiuni.folderulProgramului);
        copie = numeDeoparte(m_cale, QStringLiteral("pastrata"));
        PregatesteFisierArhiva(copie);
        CopiazaArhiva(m_bd, copie);
        if (!sincronizeaza(copie, false))
            throw EroareArhiva(MotivErrno(errno));
    } catch (const QSqlError&) {
        stergeCuJurnale(copie);
        return QString();
    } catch (const EroareArhiva&) {
        if (!copie.isEmpty())
            stergeCuJurnale(copie);
        return QString();
    }
    sincronizeaza(QFileInfo(m_cale).absolutePath(), true);
    return copie;
}

// Closing the last connection copies the journal into the file at the place it was opened
// from: not when that file is no longer this archive.
void ConexiuneSqlite::faraCopiereLaInchidere()
{
    if (sqlite3* maner = manerSqlite(m_bd))
        sqlite3_db_config(maner, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool ConexiuneSqlite::jurnaleleSuntAleEi(const QString& sufix) const
{
    const Identitate acum = identitatea(m_cale + sufix);
    return acum.exista && acum == (sufix == QLatin1String("-wal") ? m_jurnal : m_memorie);
}

// No journal file of another beside the file at cale, where this archive's would go.
bool ConexiuneSqlite::jurnaleleIncap(const QString& cale)
{
    for (const QString& sufix : sufixeJurnal())
        if (QFileInfo::exists(cale + sufix) || QFileInfo(cale + sufix).isSymLink())
            return false;
    return true;
}

// Once what they held is in a whole file, or of no use without theirs.
void ConexiuneSqlite::stergeJurnalele(const QString& baza)
{
    if (baza.isEmpty())
        return;
    for (const QString& sufix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(baza + sufix);
}

// Away from the place, while the connection still reads them: with the file they belong to
// under its new name (when it has one and no journal there), or under one name beside the
// place, with no file they could be taken up for. The name they went under, empty when none
// was there.
QString ConexiuneSqlite::pastreazaJurnaleleEi(const QString& numeActual)
{
    const QString deoparte =
        !numeActual.isEmpty() && jurnaleleIncap(numeActual) ? numeActual : numeDeoparte(m_cale);
    QString unde;
    for (const QString& sufix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!jurnaleleSuntAleEi(sufix))
            continue;
        // Left at the place, it would be copied into another file.
        if (!redenumeste(m_cale + sufix, deoparte + sufix))
            QFile::remove(m_cale + sufix);
        else
            unde = deoparte;
    }
    return unde;
}

void ConexiuneSqlite::parcurge(const char* sql, std::initializer_list<QVariant> valori,
                               const std::function<bool(const RandCitit&)>& rand, const char* ceFacea)
{
    sqlite3* maner = manerSqlite(m_bd);
    if (maner == nullptr) {
        ConexiuneArhiva::parcurge(sql, valori, rand, ceFacea);
        return;
    }
    const auto esec = [&](int cod) {
        const QSqlError eroare(QString(), QString::fromUtf8(sqlite3_errmsg(maner)), QSqlError::StatementError,
                               QString::number(cod));
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1': %2 nu a reusit: %3.")
                .arg(m_cale, QString::fromLatin1(ceFacea),
                     m_optiuni.doarCitire ? MotivSqlCitire(eroare, m_cale) : MotivSql(eroare, m_cale)));
    };
    sqlite3_stmt* st = nullptr;
    if (const int cod = sqlite3_prepare_v2(maner, sql, -1, &st, nullptr); cod != SQLITE_OK)
        esec(cod);
    const std::unique_ptr<sqlite3_stmt, InchideInstructiunea> paza(st);
    int i = 1;
    for (const QVariant& v : valori) {
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(st, i, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        ++i;
    }
    const RandSqlite citit(st);
    int cod = SQLITE_ROW;
    while ((cod = sqlite3_step(st)) == SQLITE_ROW) {
        if (!rand(citit))
            return;
    }
    if (cod != SQLITE_DONE)
        esec(sqlite3_extended_errcode(maner));
}

std::unique_ptr<Interogare> ConexiuneSqlite::pregateste(const char* sql)
{
    sqlite3* maner = manerSqlite(m_bd);
    if (maner == nullptr)
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu poate fi citita: legatura cu fisierul s-a pierdut.").arg(m_cale));
    auto q = std::make_unique<InterogareSqlite>(maner, sql);
    if (!q->pregatita())
        esec(*q, "pregatirea unei cereri");
    return q;
}

QString ConexiuneSqlite::motiv(const Interogare& q)
{
    // Every statement of this connection is one of pregateste()'s.
    const QSqlError eroare = static_cast<const InterogareSqlite&>(q).eroare();
    return m_optiuni.doarCitire ? MotivSqlCitire(eroare, m_cale) : MotivSql(eroare, m_cale);
}

bool ConexiuneSqlite::deteriorata(const Interogare& q) const
{
    const int cod = CodSqlite(static_cast<const InterogareSqlite&>(q).eroare());
    return cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */;
}

qint64 ConexiuneSqlite::idNou(Interogare& q)
{
    return static_cast<const InterogareSqlite&>(q).idNou();
}

void ConexiuneSqlite::inTranzactie(const std::function<void()>& lucru)
{
    executa(interogare(kSqlIncepeScrierea), {}, "inceperea scrierii");
    try {
        lucru();
        executa(interogare("COMMIT"), {}, "incheierea scrierii");
    } catch (...) {
        // After a failed COMMIT SQLite may already have rolled back; this one then
        // fails harmlessly.
        QSqlQuery(m_bd).exec(QStringLiteral("ROLLBACK"));
        m_dupaEsec = true;
        throw;
    }
    // A journal grown while writes failed (a full disk) gives its space back once they
    // succeed again.
    if (m_dupaEsec) {
        m_dupaEsec = false;
        try {
            GolesteJurnalul(m_bd);
        } catch (const QSqlError&) {
        }
    }
}

void ConexiuneSqlite::inCitire(const std::function<void()>& lucru)
{
    executa(interogare("BEGIN"), {}, "citirea listei de fise");
    try {
        lucru();
        executa(interogare("COMMIT"), {}, "citirea listei de fise");
    } catch (...) {
        QSqlQuery(m_bd).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// A program reading at that moment keeps part of the journal; it is asked again a few
// times, then left for the next delete or the last program to close the archive, which
// empty it too.
bool ConexiuneSqlite::pastreazaIdul(qint64 id)
{
    Interogare& q = interogare("SELECT 1 FROM fise WHERE id = ?");
    executa(q, {id}, "cautarea fisei");
    const bool ocupat = q.next();
    q.finish();
    return !ocupat;
}

void ConexiuneSqlite::stergeFise(const QList<qint64>& ids)
{
    FiseIntregi(*this).sterge(ids);
    dupaStergere();
}

void ConexiuneSqlite::dupaStergere()
{
    for (int incercare = 0; incercare < 20; ++incercare) {
        try {
            if (GolesteJurnalul(m_bd))
                return;
        } catch (const QSqlError& e) {
            throw EroareArhiva(QStringLiteral("Arhiva '%1': golirea jurnalului nu a reusit: %2.")
                                   .arg(m_cale, MotivSql(e, m_cale)));
        }
        QThread::msleep(50);
    }
}
