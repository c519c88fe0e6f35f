#include "archive/ConexiuneSqlite.h"

#include "archive/EroareArhiva.h"
#include "archive/LocatieArhiva.h"
#include "archive/SchemaArhiva.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <cerrno>
#include <cstdio>

namespace
{

// Long enough for another copy of the program to finish any write of one evaluation,
// even on a slow disk.
constexpr int kAsteptareMs = 10000;

QString numeConexiune()
{
    static QAtomicInteger<quint64> numar;
    return QStringLiteral("velmora-arhiva-%1").arg(numar.fetchAndAddRelaxed(1));
}

bool eDeteriorare(const QSqlError& eroare)
{
    const int cod = CodSqlite(eroare);
    return cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */;
}

// A connection that lives only while the file is looked at before it is used.
class ConexiuneScurta
{
public:
    ConexiuneScurta(const QString& cale, const QString& optiuni) : m_nume(numeConexiune())
    {
        m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nume);
        m_bd.setDatabaseName(cale);
        m_bd.setConnectOptions(optiuni);
    }
    ~ConexiuneScurta()
    {
        m_bd.close();
        m_bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nume);
    }
    ConexiuneScurta(const ConexiuneScurta&) = delete;
    ConexiuneScurta& operator=(const ConexiuneScurta&) = delete;
    QSqlDatabase& bd() { return m_bd; }

private:
    QString m_nume;
    QSqlDatabase m_bd;
};

QString optiuniConexiune(bool doarCitire)
{
    QString optiuni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kAsteptareMs);
    if (doarCitire)
        optiuni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return optiuni;
}

// name-deteriorata-2026-03-14-092653.sqlite beside name.sqlite, -2, -3... when taken.
QString numeDeoparte(const QString& cale)
{
    const QFileInfo info(cale);
    const QString marca = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString sufix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString numar = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        const QString nume = info.dir().filePath(info.completeBaseName() + QStringLiteral("-deteriorata-") +
                                                 marca + numar + sufix);
        if (!QFileInfo::exists(nume) && !QFileInfo::exists(nume + QStringLiteral("-wal")))
            return nume;
    }
}

} // namespace

ConexiuneSqlite::ConexiuneSqlite(const QString& cale, const OptiuniArhiva& optiuni)
    : m_cale(cale), m_optiuni(optiuni), m_conexiune(numeConexiune())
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
    if (m_optiuni.doarCitire) {
        if (!QFileInfo(m_cale).isFile())
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu exista.").arg(m_cale));
    } else {
        PregatesteFolderArhiva(QFileInfo(m_cale).absolutePath(), m_optiuni.folderulProgramului);
        PregatesteFisierArhiva(m_cale);
    }
    if (esteDeteriorata()) {
        mutaDeoparte();
        PregatesteFisierArhiva(m_cale);
    }
    deschideConexiunea();
}

// Looks at the file through a reader of its own, so that a file this version must not
// change is left exactly as it is. Throws for a newer version and for a file that
// can't be read; true for one that is not a sound archive and may be moved aside.
bool ConexiuneSqlite::esteDeteriorata()
{
    QString motivDeteriorare;
    {
        ConexiuneScurta c(m_cale, optiuniConexiune(true));
        try {
            if (!c.bd().open())
                throw c.bd().lastError();
            const AntetArhiva antet = CitesteAntet(c.bd());
            if (antet.versiune > kVersiuneSchema)
                throw EroareArhiva(MesajVersiuneNoua(m_cale));
            if (antet.areTabele && antet.idAplicatie != kIdAplicatie)
                motivDeteriorare = QStringLiteral("nu este o arhiva Velmora");
            else if (m_optiuni.verificaIntegritatea && VerificaIntegritatea(c.bd()) != QLatin1String("ok"))
                motivDeteriorare = QStringLiteral("fisierul este deteriorat");
            m_goala = antet.versiune == 0;
        } catch (const QSqlError& e) {
            if (!eDeteriorare(e))
                throw EroareArhiva(
                    QStringLiteral("Arhiva '%1' nu poate fi citita: %2.").arg(m_cale, MotivSql(e, m_cale)));
            motivDeteriorare = QStringLiteral("fisierul este deteriorat sau nu este o arhiva");
        }
    }
    if (motivDeteriorare.isEmpty())
        return false;
    if (!m_optiuni.mutaDeteriorata)
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu poate fi folosita: %2.").arg(m_cale, motivDeteriorare));
    return true;
}

// Renames the file with its journal files, so that nothing of it is lost and the new
// archive does not take up the old journal.
void ConexiuneSqlite::mutaDeoparte()
{
    const QString nou = numeDeoparte(m_cale);
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QByteArray din = QFile::encodeName(m_cale + sufix);
        const QByteArray in = QFile::encodeName(nou + sufix);
        if (std::rename(din.constData(), in.constData()) != 0 && !(errno == ENOENT && !sufix.isEmpty()))
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' este deteriorata si nu poate fi mutata deoparte: %2.")
                    .arg(m_cale, MotivErrno(errno)));
    }
    m_caleMutata = nou;
    m_goala = false;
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
    m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexiune);
    m_bd.setDatabaseName(m_cale);
    m_bd.setConnectOptions(optiuniConexiune(m_optiuni.doarCitire));
    if (!m_bd.open())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi deschisa: %2.")
                               .arg(m_cale, MotivSql(m_bd.lastError(), m_cale)));
    ConfigureazaConexiunea(m_bd, m_optiuni.doarCitire);
    if (m_optiuni.doarCitire)
        return;
    MigreazaArhiva(m_bd, m_cale);
    m_goala = false;
}

QString ConexiuneSqlite::motiv(const QSqlQuery& q)
{
    return MotivSql(q.lastError(), m_cale);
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
        throw;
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
