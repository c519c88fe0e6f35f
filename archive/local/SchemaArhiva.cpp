#include "archive/local/SchemaArhiva.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/InterogareQt.h"
#include "archive/records/RezumatLista.h"
#include "archive/records/ValoriArhiva.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <functional>

namespace
{

const char* const kSchema1[] = {
    R"(CREATE TABLE fise (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        uid TEXT NOT NULL UNIQUE,
        creata TEXT NOT NULL,
        modificata TEXT NOT NULL,
        stare TEXT NOT NULL CHECK (stare IN ('neterminata', 'salvata')),
        inchisa INTEGER NOT NULL CHECK (inchisa IN (0, 1)),
        nume TEXT NOT NULL,
        prenume TEXT NOT NULL,
        varsta TEXT NOT NULL,
        adresa TEXT NOT NULL,
        tip_handicap TEXT NOT NULL,
        data_completarii TEXT NOT NULL,
        nume_completator TEXT NOT NULL,
        functia_loc_munca TEXT NOT NULL,
        chestionar_sha256 TEXT NOT NULL,
        sectiune_curenta INTEGER NOT NULL,
        intrebare_curenta INTEGER NOT NULL))",
    R"(CREATE TABLE sectiuni (
        fisa_id INTEGER NOT NULL REFERENCES fise (id) ON DELETE CASCADE,
        nr INTEGER NOT NULL,
        titlu TEXT NOT NULL,
        nr_intrebari INTEGER NOT NULL,
        punctata INTEGER NOT NULL CHECK (punctata IN (0, 1)),
        punctaj INTEGER NOT NULL,
        punctaj_maxim INTEGER NOT NULL,
        procent REAL NOT NULL,
        intrebare_curenta INTEGER NOT NULL,
        PRIMARY KEY (fisa_id, nr)))",
    R"(CREATE TABLE raspunsuri (
        fisa_id INTEGER NOT NULL,
        sectiune INTEGER NOT NULL,
        intrebare INTEGER NOT NULL,
        varianta INTEGER NOT NULL,
        PRIMARY KEY (fisa_id, sectiune, intrebare),
        FOREIGN KEY (fisa_id, sectiune) REFERENCES sectiuni (fisa_id, nr) ON DELETE CASCADE))",
    R"(CREATE TABLE evenimente (
        fisa_id INTEGER NOT NULL REFERENCES fise (id) ON DELETE CASCADE,
        nr INTEGER NOT NULL,
        tip TEXT NOT NULL CHECK (tip IN ('salvare', 'tiparire')),
        moment TEXT NOT NULL,
        cale TEXT NOT NULL,
        imprimanta TEXT NOT NULL,
        PRIMARY KEY (fisa_id, nr)))",
    "CREATE INDEX fise_modificata ON fise (modificata)",
    "CREATE INDEX fise_persoana ON fise (nume, prenume)",
    "CREATE INDEX fise_neterminate ON fise (chestionar_sha256, stare, inchisa)",
};

// Version 2: re-evaluations linked to the evaluation they follow, the moment of the
// last change of the content (the printed status is told from it), and the read-only
// versions kept at each save. Older records get no moment (null: unknown).
const char* const kSchema2[] = {
    "ALTER TABLE fise ADD COLUMN anterioara TEXT",
    "ALTER TABLE fise ADD COLUMN schimbata TEXT",
    "CREATE INDEX fise_anterioara ON fise (anterioara)",
    R"(CREATE TABLE versiuni (
        fisa_id INTEGER NOT NULL REFERENCES fise (id) ON DELETE CASCADE,
        nr INTEGER NOT NULL,
        moment TEXT NOT NULL,
        cale TEXT NOT NULL,
        continut TEXT NOT NULL,
        PRIMARY KEY (fisa_id, nr)))",
};

// Version 3: what a row of the list needs beyond the person's texts, on the evaluation's
// own row (RezumatLista), so that the list is one statement whatever the archive's size.
const char* const kSchema3[] = {
    "ALTER TABLE fise ADD COLUMN ultima_salvare TEXT",
    "ALTER TABLE fise ADD COLUMN ultima_tiparire TEXT",
    "ALTER TABLE fise ADD COLUMN rezultate TEXT NOT NULL DEFAULT ''",
};

// Version 4: every edition of the questionnaire (the bytes of a resc.dat) that evaluations
// were made with, once per SHA-256, so that each evaluation opens with its own edition. The
// editions of existing evaluations are added by the program that has them (ChestionareArhiva).
const char* const kSchema4[] = {
    R"(CREATE TABLE chestionare (
        sha256 TEXT PRIMARY KEY,
        continut BLOB NOT NULL,
        adaugat TEXT NOT NULL))",
};

// Version 5: what is sent to a service's server (EvidentaTrimiteri). Every write of an
// evaluation makes it "not yet sent" in its own transaction, by these triggers, so that a
// program killed before sending leaves the mark in the file. An archive that was never
// sent (no row in trimitere) gets no marks. The change numbers count up over the whole
// archive, so that the evaluations are sent in the order they were changed.
const char* const kSchema5[] = {
    "CREATE TABLE trimitere (inceputa TEXT NOT NULL)",
    R"(CREATE TABLE trimiteri (
        uid TEXT PRIMARY KEY,
        schimbare INTEGER NOT NULL,
        trimisa INTEGER NOT NULL DEFAULT 0,
        server_id INTEGER,
        revizie INTEGER,
        versiuni_trimise INTEGER NOT NULL DEFAULT 0,
        conflict INTEGER NOT NULL DEFAULT 0 CHECK (conflict IN (0, 1)),
        server_revizie INTEGER,
        copie_server TEXT))",
    "CREATE INDEX trimiteri_schimbare ON trimiteri (schimbare)",
    R"(CREATE TRIGGER trimiteri_adaugare AFTER INSERT ON fise WHEN EXISTS (SELECT 1 FROM trimitere)
        BEGIN
            INSERT INTO trimiteri (uid, schimbare)
                VALUES (NEW.uid, (SELECT coalesce(max(schimbare), 0) + 1 FROM trimiteri))
                ON CONFLICT (uid) DO UPDATE SET schimbare = excluded.schimbare;
        END)",
    // Not the list's row (RezumatLista), written after the rest in the same write: one mark
    // per write.
    R"(CREATE TRIGGER trimiteri_schimbare AFTER UPDATE OF uid, creata, modificata, stare, inchisa, nume,
        prenume, varsta, adresa, tip_handicap, data_completarii, nume_completator, functia_loc_munca,
        chestionar_sha256, sectiune_curenta, intrebare_curenta, anterioara, schimbata ON fise
        WHEN EXISTS (SELECT 1 FROM trimitere)
        BEGIN
            INSERT INTO trimiteri (uid, schimbare)
                VALUES (NEW.uid, (SELECT coalesce(max(schimbare), 0) + 1 FROM trimiteri))
                ON CONFLICT (uid) DO UPDATE SET schimbare = excluded.schimbare;
        END)",
    // Deleting here deletes nothing on the server: only the mark goes.
    R"(CREATE TRIGGER trimiteri_stergere AFTER DELETE ON fise
        BEGIN
            DELETE FROM trimiteri WHERE uid = OLD.uid;
        END)",
};

// Version 6: the archive's own identity, one row written when it is made (or given by
// this step to an archive made before): a uid no other archive has and the moment it was
// given. The program reads it back from the file before each write, so that another
// archive put in its place, even copied over the same file, is never taken for it.
const char* const kSchema6[] = {
    R"(CREATE TABLE identitate (
        uid TEXT NOT NULL,
        creata TEXT NOT NULL))",
};

// Version 7: each record's and each saved version's SHA-256 (SumeArhiva), written with it in
// its transaction, so that content changed in the file is found when it is read. The step fills
// them for the records already there in its own transaction (ConexiuneSqlite).
const char* const kSchema7[] = {
    "ALTER TABLE fise ADD COLUMN suma TEXT",
    "ALTER TABLE versiuni ADD COLUMN suma TEXT",
};

// Version 8: what an evaluation read back from a sheet of past years (ImportFise) keeps of the
// sheet: the file's exact bytes, their SHA-256, its path and modification time, written in the
// evaluation's transaction and deleted with it.
const char* const kSchema8[] = {
    R"(CREATE TABLE fise_vechi (
        fisa_id INTEGER PRIMARY KEY REFERENCES fise (id) ON DELETE CASCADE,
        sha256 TEXT NOT NULL,
        cale TEXT NOT NULL,
        modificat TEXT NOT NULL,
        continut BLOB NOT NULL))",
};

// Version 9: an edition of the questionnaire built from the sheets of past years that no edition
// matched (ImportFise) is marked, its variants' points unknown: its evaluations keep the totals
// their sheets printed and open only to be read. Every checker takes an edition without points
// only with the mark.
const char* const kSchema9[] = {
    "ALTER TABLE chestionare ADD COLUMN din_fise INTEGER NOT NULL DEFAULT 0 CHECK (din_fise IN (0, 1))",
};

void executa(QSqlDatabase& bd, const QString& sql, const QString& cale, bool doarCitire = false)
{
    QSqlQuery q(bd);
    if (!q.exec(sql))
        throw EroareArhiva(doarCitire ? QStringLiteral("Arhiva '%1' nu poate fi citita: %2.")
                                            .arg(cale, MotivSqlCitire(q.lastError(), cale))
                                      : QStringLiteral("Arhiva '%1' nu poate fi pregatita: %2.")
                                            .arg(cale, MotivSql(q.lastError(), cale)));
}

// The statements of a step, in order.
template <std::size_t N> void executa(QSqlDatabase& bd, const char* const (&sqluri)[N], const QString& cale)
{
    for (const char* sql : sqluri)
        executa(bd, QString::fromLatin1(sql), cale);
}

void pasul1(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema1, cale);
    executa(bd, QStringLiteral("PRAGMA application_id = %1").arg(kIdAplicatie), cale);
}

// The step to version 3 fills what each row of the list shows, through Qt SQL on the file.
void CompleteazaRezumateleFisierului(QSqlDatabase& bd, const QString& cale)
{
    const auto esec = [&](const Interogare& q) {
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1' nu poate fi pregatita: %2.")
                .arg(cale, MotivSql(static_cast<const InterogareQt&>(q).qt().lastError(), cale)));
    };
    CompleteazaRezumatele(
        [&](const char* sql) {
            auto q = std::make_unique<InterogareQt>(bd, sql);
            if (!q->pregatita())
                esec(*q);
            return q;
        },
        esec);
}

void pasul2(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema2, cale);
}

void pasul3(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema3, cale);
    CompleteazaRezumateleFisierului(bd, cale);
}

void pasul4(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema4, cale);
}

void pasul5(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema5, cale);
}

void pasul6(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema6, cale);
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("INSERT INTO identitate (uid, creata) VALUES (?, ?)")))
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi pregatita: %2.")
                               .arg(cale, MotivSql(q.lastError(), cale)));
    q.addBindValue(TextUid(QUuid::createUuid()));
    q.addBindValue(TextMoment(QDateTime::currentDateTimeUtc()));
    if (!q.exec())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi pregatita: %2.")
                               .arg(cale, MotivSql(q.lastError(), cale)));
}

void pasul7(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema7, cale);
}

void pasul8(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema8, cale);
}

void pasul9(QSqlDatabase& bd, const QString& cale)
{
    executa(bd, kSchema9, cale);
}

// pasi[v] takes an archive from version v to v + 1.
const std::function<void(QSqlDatabase&, const QString&)> kPasi[kVersiuneSchema] = {
    pasul1, pasul2, pasul3, pasul4, pasul5, pasul6, pasul7, pasul8, pasul9};

int citesteIntreg(QSqlDatabase& bd, const QString& sql)
{
    QSqlQuery q(bd);
    if (!q.exec(sql) || !q.next())
        throw q.lastError();
    return q.value(0).toInt();
}

// Two copies of the program opening a new archive together may both switch it to WAL at
// once. Each then holds what the other waits for, so SQLite refuses one of them at once
// instead of letting it wait; that one tries again until the other is done.
void treceLaWal(QSqlDatabase& bd)
{
    constexpr int kAsteptareMaximaMs = 10000;
    QElapsedTimer ceas;
    ceas.start();
    for (;;) {
        QSqlQuery q(bd);
        if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            return;
        const int cod = CodSqlite(q.lastError());
        const bool ocupata = cod == 5 || cod == 6; // SQLITE_BUSY, SQLITE_LOCKED
        if (!ocupata || ceas.elapsed() > kAsteptareMaximaMs)
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi pregatita: %2.")
                                   .arg(bd.databaseName(), MotivSql(q.lastError(), bd.databaseName())));
        QThread::msleep(20);
    }
}

// The size the journal is cut back to after it was copied into the file.
constexpr int kMarimeJurnal = 512 * 1024;

} // namespace

const char* const kSqlIncepeScrierea = "BEGIN IMMEDIATE";

void ConfigureazaConexiunea(QSqlDatabase& bd, bool doarCitire)
{
    // The list of a large archive is read whole each time the window opens: enough pages
    // stay in memory for it (about 20 MB at most).
    QStringList pragme{QStringLiteral("PRAGMA cache_size = -20000")};
    // What only writes heed is left to writers: a reader's opening (the tool's show, the
    // window's list) costs a statement less for each. Changing the journal mode writes to
    // the file, so a reader leaves that to writers too.
    if (!doarCitire) {
        pragme << QStringLiteral("PRAGMA foreign_keys = ON") << QStringLiteral("PRAGMA secure_delete = ON")
               << QStringLiteral("PRAGMA synchronous = FULL");
        treceLaWal(bd);
        // The journal grows with every write until it is copied into the file: copied
        // at a small size and cut back after, it stays well under a megabyte, so that
        // a small disk holds the archive with room for its journal.
        pragme << QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kPaginiJurnal)
               << QStringLiteral("PRAGMA journal_size_limit = %1").arg(kMarimeJurnal);
    }
    for (const QString& sql : pragme)
        executa(bd, sql, bd.databaseName(), doarCitire);
}

void MigreazaArhiva(QSqlDatabase& bd, const QString& cale, const std::function<void(int)>& dupaPasi)
{
    // IMMEDIATE takes the write lock at once, so two copies starting together wait for
    // each other here instead of both creating the tables.
    executa(bd, QString::fromLatin1(kSqlIncepeScrierea), cale);
    try {
        int versiune = 0;
        try {
            versiune = citesteIntreg(bd, QStringLiteral("PRAGMA user_version"));
        } catch (const QSqlError& e) {
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' nu poate fi citita: %2.").arg(cale, MotivSql(e, cale)));
        }
        if (versiune > kVersiuneSchema)
            throw EroareArhiva(MesajVersiuneNoua(cale));
        for (int v = versiune; v < kVersiuneSchema; ++v)
            kPasi[v](bd, cale);
        if (dupaPasi && versiune != kVersiuneSchema)
            dupaPasi(versiune);
        if (versiune != kVersiuneSchema)
            executa(bd, QStringLiteral("PRAGMA user_version = %1").arg(kVersiuneSchema), cale);
        executa(bd, QStringLiteral("COMMIT"), cale);
    } catch (...) {
        QSqlQuery(bd).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QString MesajVersiuneNoua(const QString& cale)
{
    return QStringLiteral("Arhiva '%1' a fost facuta de o versiune mai noua a programului; aceasta "
                          "versiune nu o poate folosi si nu o modifica.")
        .arg(cale);
}

AntetArhiva CitesteAntet(QSqlDatabase& bd)
{
    // One statement, so one view of the file: read one by one, the values could straddle the
    // commit of another copy of the program creating the archive, whose tables would then be
    // seen without its mark and the new archive moved aside as not ours.
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version), "
                               "(SELECT application_id FROM pragma_application_id), "
                               "(SELECT count(*) FROM sqlite_master)")) ||
        !q.next())
        throw q.lastError();
    AntetArhiva antet;
    antet.versiune = q.value(0).toInt();
    antet.idAplicatie = q.value(1).toInt();
    antet.areTabele = q.value(2).toInt() > 0;
    return antet;
}

IdentitateArhiva CitesteIdentitatea(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT (SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = "
                               "'identitate'), (SELECT page_size FROM pragma_page_size)")) ||
        !q.next())
        throw q.lastError();
    IdentitateArhiva id;
    id.pagina = q.value(0).toLongLong();
    id.marimePagina = q.value(1).toLongLong();
    if (id.pagina == 0)
        return id;
    if (!q.exec(QStringLiteral("SELECT uid FROM identitate")))
        throw q.lastError();
    if (q.next())
        id.uid = q.value(0).toString();
    return id;
}

QString VerificaIntegritatea(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        throw q.lastError();
    return q.value(0).toString();
}

bool GolesteJurnalul(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    // The first column is 1 when another connection's reading kept a part of the
    // journal from being copied back.
    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next())
        throw q.lastError();
    return q.value(0).toInt() == 0;
}

bool CopiazaJurnalulInFisier(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    // The columns: whether it was kept from running, the journal's pages, those now in the file.
    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) || !q.next())
        throw q.lastError();
    return q.value(0).toInt() == 0 && q.value(1).toInt() == q.value(2).toInt();
}

void CopiazaArhiva(QSqlDatabase& bd, const QString& tinta)
{
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        throw q.lastError();
    q.addBindValue(tinta);
    if (!q.exec())
        throw q.lastError();
}

void FaraJurnal(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")))
        throw q.lastError();
}

QString VerificaIntegritateaIntreaga(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check(1)")) || !q.next())
        throw q.lastError();
    return q.value(0).toString();
}

void ScrieMomentulCopiei(QSqlDatabase& bd, const QString& momentUtc)
{
    // A copy of an archive restored by an earlier version may carry the table already.
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS copie_facuta (moment TEXT NOT NULL)")) ||
        !q.exec(QStringLiteral("DELETE FROM copie_facuta")) ||
        !q.prepare(QStringLiteral("INSERT INTO copie_facuta (moment) VALUES (?)")))
        throw q.lastError();
    q.addBindValue(momentUtc);
    if (!q.exec())
        throw q.lastError();
}

QString CitesteMomentulCopiei(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                               "'copie_facuta'")) ||
        !q.next())
        throw q.lastError();
    if (q.value(0).toInt() == 0)
        return QString();
    if (!q.exec(QStringLiteral("SELECT max(moment) FROM copie_facuta")) || !q.next())
        throw q.lastError();
    return q.value(0).toString();
}

void StergeMomentulCopiei(QSqlDatabase& bd)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS copie_facuta")))
        throw q.lastError();
}
