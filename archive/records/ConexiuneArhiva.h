#pragma once

#include "archive/records/FisaArhivata.h"
#include "archive/records/Interogare.h"
#include "archive/records/ScriereParti.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// One row of a statement read by ConexiuneArhiva::parcurge(), valid during the call only.
class RandCitit
{
public:
    virtual ~RandCitit();
    virtual bool nul(int coloana) const = 0;
    virtual qint64 intreg(int coloana) const = 0;
    // A text column's bytes in UTF-8, without a copy where the database allows it; valid
    // until the next call.
    virtual QByteArrayView utf8(int coloana) const = 0;

protected:
    RandCitit() = default;
    RandCitit(const RandCitit&) = default;
    RandCitit& operator=(const RandCitit&) = default;
};

// The archive's connection to its database, behind which the records, the list and the
// links run their common SQL (bound parameters only). One implementation per kind of
// database: it opens and checks the database, runs the transactions and knows what only
// that database understands. Where the databases differ, each answers a method of its own
// below, none with a default: nothing tells them apart by a driver's name or a statement's
// text. Used by one thread, the one that opened it. Every failure is an EroareArhiva whose
// message names the archive.
class ConexiuneArhiva
{
public:
    virtual ~ConexiuneArhiva();
    ConexiuneArhiva(const ConexiuneArhiva&) = delete;
    ConexiuneArhiva& operator=(const ConexiuneArhiva&) = delete;

    // What the messages name: the file, or the server and database.
    virtual const QString& cale() const = 0;
    virtual bool doarCitire() const = 0;
    // Read-only on a database that was never set up: it holds nothing and has no tables.
    virtual bool goala() const = 0;
    // The sentence for the user about a damaged archive moved aside while opening; empty
    // when none was.
    virtual QString mesajMutare() const = 0;
    virtual const QString& caleMutata() const = 0;

    // Before a write: true when the database is no longer the one at its place (its file
    // removed, renamed or replaced). What is still readable through the connection may be
    // read before reporneste().
    virtual bool mutata() = 0;
    // Starts the archive again at its place and returns the sentence for the user: the
    // database it had open is kept whole where it now is or beside the place, and what is at
    // the place is opened as at a start (an archive there used, a damaged file kept aside, a
    // new archive when there is none). Throws EroareArhiva when it can't (another program's
    // database there).
    virtual QString reporneste() = 0;
    // A write found the file damaged (SQLite's EroareArhivaDeteriorata): true when the file is to
    // be moved aside and started again at its place at the next write (mutata() then holds),
    // false when such a file is only reported.
    virtual bool marcheazaDeteriorata() = 0;

    // Runs lucru in one write transaction: all of it is kept or, when lucru throws or the
    // commit fails, none. Throws what lucru throws or EroareArhiva.
    virtual void inTranzactie(const std::function<void()>& lucru) = 0;
    // Runs lucru in one read transaction: another program's write is seen by all of its
    // statements or by none.
    virtual void inCitire(const std::function<void()>& lucru) = 0;

    // The version of the tables (SchemaArhiva): kVersiuneSchema, but for an older
    // archive opened only for reading, which is read as it is.
    virtual int versiune() const = 0;
    // Whether each record and saved version carries its SHA-256 (SumeArhiva), written with it
    // and checked when it is read: a local archive of version 7 on.
    virtual bool areSume() const = 0;
    // Whether an evaluation read back from a sheet keeps the sheet's bytes (FiseVechi): a local
    // archive of version 8 on. A service's server keeps the evaluation alone.
    virtual bool areFiseVechi() const = 0;
    // Whether an edition of the questionnaire can be marked as read from sheets of past years
    // (ChestionarArhivat::dinFise, chestionare.din_fise): a local archive of version 9 on. A
    // service's server can't: such an edition and its evaluations stay in the local archive.
    virtual bool areEditiiDinFise() const = 0;

    // Runs sql with the values bound in order and hands each row to rand as it is read,
    // until rand returns false: nothing is kept in between, so that a large result never
    // needs its whole size in memory. This one goes through Qt's values; a database
    // whose own interface reads faster overrides it. Throws EroareArhiva naming ceFacea.
    virtual void parcurge(const char* sql, std::initializer_list<QVariant> valori,
                          const std::function<bool(const RandCitit&)>& rand, const char* ceFacea);

    // A statement prepared once for this connection and kept, the same for the same text;
    // forward only.
    Interogare& interogare(const char* sql);
    // Binds the values in order and runs q; throws EroareArhiva naming ceFacea.
    virtual void executa(Interogare& q, std::initializer_list<QVariant> valori, const char* ceFacea);
    // Runs lucru, whose statements read no rows and depend on none before them in it: a
    // server is sent them all without waiting for each one's answer. A failure of any is
    // an EroareArhiva by the end, naming it.
    virtual void inSerie(const std::function<void()>& lucru) = 0;
    [[noreturn]] void esec(const Interogare& q, const char* ceFacea);
    // Throws EroareArhiva when the archive was opened only for reading.
    void verificaScriere() const;
    // The id the database gave the row q has just added.
    virtual qint64 idNou(Interogare& q) = 0;
    // Whether an imported evaluation keeps its id (one no other row holds) rather than
    // take the next one.
    virtual bool pastreazaIdul(qint64 id) = 0;
    // How this database writes an evaluation's sections, answers and events.
    virtual ScriereParti& scriereParti() = 0;
    // How many evaluations an import commits at a time (FiseIntregi::importa), 0 for all
    // of them in one transaction.
    virtual int fiseLaLotImport() const = 0;

    // ---- An evaluation worked on while other programs may work on the same database
    // Before an evaluation is read to be worked on: a later write of it is refused when
    // another program changed it meanwhile.
    virtual void citesteRevizia(qint64 id) = 0;
    // Deletes the evaluations with everything kept of them (Arhiva::sterge), in one
    // transaction, refusing all of them when one may not be deleted.
    virtual void stergeFise(const QList<qint64>& ids) = 0;

protected:
    ConexiuneArhiva() = default;
    // Prepares sql for this connection; throws EroareArhiva when it can't.
    virtual std::unique_ptr<Interogare> pregateste(const char* sql) = 0;
    // Why a statement of this connection failed, as the end of a sentence, without the
    // data it carried.
    virtual QString motiv(const Interogare& q) = 0;
    // Whether q failed on a damaged file.
    virtual bool deteriorata(const Interogare& q) const = 0;
    // Before the database handle is closed or replaced.
    void uitaInterogarile();

private:
    struct HashText {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    // By the statement's text, never by where the text lies: two copies of one statement
    // share it, and one text is always the same statement.
    std::unordered_map<std::string, std::unique_ptr<Interogare>, HashText, std::equal_to<>> m_interogari;
};
