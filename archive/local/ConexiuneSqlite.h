#pragma once

#include "archive/local/SchemaArhiva.h"
#include "archive/local/ScrierePartiSqlite.h"
#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/OptiuniArhiva.h"

#include <QSqlDatabase>
#include <sys/types.h>

struct sqlite3;

// The archive in one local SQLite file through Qt's QSQLITE driver. With SchemaArhiva,
// the only unit that knows the archive is SQLite: it creates the file whole or not at
// all, looks for damage and moves a damaged file aside, keeps the journal small, and
// before each write makes sure the file it has open is still the one at its path: the same
// file on its disk, holding the same archive (its uid, read from the file itself). Another
// program's database is refused, never moved or written.
class ConexiuneSqlite final : public ConexiuneArhiva
{
public:
    // Opens the archive at cale, creating its folder (0700) and file (0600) when missing
    // and bringing an older version up to date. Throws EroareArhiva when it can't be
    // used: folder or file not creatable, file damaged (and not moved aside), made by a
    // newer version of the program (left untouched).
    ConexiuneSqlite(const QString& cale, const OptiuniArhiva& optiuni);
    ~ConexiuneSqlite() override;

    // A program killed while writing an archive kept with a rollback journal (an archive of an
    // older version before its first opening here, a copy) leaves a -journal that SQLite rolls
    // back at the next opening that may write. Rolled back here for any opening, a reader's
    // and a copy's too, so that the archive reads as its last commit left it. Throws
    // EroareArhiva naming the real reason when it can't be (the folder or file not writable).
    static void IntoarceJurnalulRamas(const QString& cale);

    // The file at cale is another program's database, read from the file itself before SQLite
    // opens it (an opening that may write rolls back or copies in a journal): a SQLite file
    // marked by another program (application_id) or holding tables without the archive's
    // mark. Such a file is never moved, renamed or written.
    static bool EsteFisierStrain(const QString& cale);
    static QString MesajFisierStrain(const QString& cale);

    const QString& cale() const override { return m_cale; }
    bool doarCitire() const override { return m_optiuni.doarCitire; }
    bool goala() const override { return m_goala; }
    QString mesajMutare() const override;
    const QString& caleMutata() const override { return m_caleMutata; }

    bool mutata() override;
    QString reporneste() override;
    bool marcheazaDeteriorata() override;

    void inTranzactie(const std::function<void()>& lucru) override;
    void inCitire(const std::function<void()>& lucru) override;
    // A file runs each statement as it comes: there is no round trip to save.
    void inSerie(const std::function<void()>& lucru) override { lucru(); }

    int versiune() const override { return m_versiune; }
    bool areSume() const override { return m_versiune >= 7; }
    bool areFiseVechi() const override { return m_versiune >= 8; }
    bool areEditiiDinFise() const override { return m_versiune >= 9; }
    // Through SQLite's own interface, on the driver's handle: no Qt value per field.
    void parcurge(const char* sql, std::initializer_list<QVariant> valori,
                  const std::function<bool(const RandCitit&)>& rand, const char* ceFacea) override;

    ScriereParti& scriereParti() override { return m_parti; }
    // A program writing the file meanwhile waits for one batch only.
    int fiseLaLotImport() const override { return 1000; }
    qint64 idNou(Interogare& q) override;
    // An imported evaluation keeps its id when this file has no other of it.
    bool pastreazaIdul(qint64 id) override;

    // A file has no revisions: the program's lock files beside it (LocatieArhiva) keep an
    // evaluation worked on to one program, and another's write is read at the next reading.
    void citesteRevizia(qint64 /*id*/) override {}
    // Refused while one of them is being worked on (its lock file taken); the child's chain
    // relinked; then nothing of them left in the file or its journal.
    void stergeFise(const QList<qint64>& ids) override;

protected:
    std::unique_ptr<Interogare> pregateste(const char* sql) override;
    QString motiv(const Interogare& q) override;
    bool deteriorata(const Interogare& q) const override;

private:
    // A file's place on its disk: the same file as long as both are the same.
    struct Identitate {
        dev_t disc = 0;
        ino_t inod = 0;
        bool exista = false;
        friend bool operator==(const Identitate&, const Identitate&) = default;
    };
    static Identitate identitatea(const QString& cale);

    void deschide();
    void dupaStergere();
    void creeazaIntreaga();
    bool esteDeteriorata();
    void mutaDeoparte();
    void pastreazaJurnaleleFaraArhiva();
    void deschideConexiunea();
    void citesteIdentitatea();
    static int dupaCommit(void* conexiune, sqlite3* maner, const char* baza, int pagini);
    bool uidLaLoculLui() const;
    void inchide();
    bool mutataDupaSqlite();
    QString repornesteDeteriorata();

    // When the file open is no longer the archive at its place (reporneste()).
    QString lasaArhivaVeche();
    QString lasaArhivaMutata();
    QString lasaArhivaSuprascrisa();
    QString copiazaIntreaga();
    void faraCopiereLaInchidere();
    bool jurnaleleSuntAleEi(const QString& sufix) const;
    static bool jurnaleleIncap(const QString& cale);
    static void stergeJurnalele(const QString& baza);
    QString pastreazaJurnaleleEi(const QString& numeActual);

    QString m_cale;
    OptiuniArhiva m_optiuni;
    QString m_caleMutata;
    QString m_conexiune;
    bool m_goala = false;
    int m_versiune = 0;
    bool m_dupaEsec = false;    // a write failed: the journal is emptied after the next one
    bool m_deteriorata = false; // a write found the file damaged: moved aside at the next one
    Identitate m_fisier;
    Identitate m_jurnal;  // -wal
    Identitate m_memorie; // -shm
    IdentitateArhiva m_identitate;
    bool m_uidInFisier = false; // false while only the journal holds it (just given by the step up)
    QString m_mesajVechi;       // what became of the file open, until a start again succeeds
    QSqlDatabase m_bd;
    ScrierePartiSqlite m_parti{*this};
};
