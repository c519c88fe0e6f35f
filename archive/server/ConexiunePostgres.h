#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/ClientPostgres.h"
#include "archive/server/ScrierePartiPostgres.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

class InterogarePostgres;

// The server refused the login: no password, a wrong one or a role it does not know.
class EroareAutentificare : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

// The server was not reached (down, out of reach, starting or stopping): the same connection
// may succeed later, and is tried again then.
class EroareNeaccesibil : public EroareArhiva
{
public:
    using EroareArhiva::EroareArhiva;
};

// A service's shared archive on a PostgreSQL server through libpq (ClientPostgres: every
// value bound, never in a statement's text), reached
// with a libpq connection string ("host=... port=... dbname=... user=... sslmode=..." or
// "service=NAME" from the user's pg_service.conf). The password is libpq's own, from
// ~/.pgpass (or PGPASSFILE), or one typed at start, held in memory only and never part
// of the connection string, a message or a file. With SchemaPostgres, the
// only unit that knows the archive is on a server. The rights are the server's own
// (row-level security): what a role may not see is not there for it, what it may not
// change is refused.
class ConexiunePostgres final : public ConexiuneArhiva
{
public:
    enum class Scop {
        Citire,  // reads only
        Scriere, // reads and writes the evaluations
        Init,    // the owner's set-up: the schema may be missing or older
    };
    // Connects; throws EroareArhiva with a clear sentence when the server can't be
    // reached, its certificate is not the one expected, the login is refused, the
    // connection string holds a password, or the schema is missing (outside Init) or
    // newer than this program's.
    // A login refused (EroareAutentificare) is told apart: a password may then be asked.
    ConexiunePostgres(const QString& conninfo, Scop scop, const QString& parola = QString());
    ~ConexiunePostgres() override;

    const QString& cale() const override { return m_nume; }
    bool doarCitire() const override { return m_scop == Scop::Citire; }
    bool goala() const override { return m_goala; }
    int versiune() const override { return m_versiune; }
    QString mesajMutare() const override { return QString(); }
    const QString& caleMutata() const override { return m_caleMutata; }
    bool mutata() override { return false; }
    QString reporneste() override;
    // A server's storage is its administrator's: a damaged one is reported, never moved.
    bool marcheazaDeteriorata() override { return false; }

    void inTranzactie(const std::function<void()>& lucru) override;
    void executa(Interogare& q, std::initializer_list<QVariant> valori, const char* ceFacea) override;
    // In libpq's pipeline mode: one round trip for all of lucru's statements.
    void inSerie(const std::function<void()>& lucru) override;
    void inCitire(const std::function<void()>& lucru) override;
    // The server's tables are read as the local version 4's: no sums, no sheets kept.
    bool areSume() const override { return false; }
    bool areFiseVechi() const override { return false; }
    // Nor editions read from sheets: they and their evaluations stay in the local archive.
    bool areEditiiDinFise() const override { return false; }

    void parcurge(const char* sql, std::initializer_list<QVariant> valori,
                  const std::function<bool(const RandCitit&)>& rand, const char* ceFacea) override;
    qint64 idNou(Interogare& q) override;
    bool pastreazaIdul(qint64 id) override;
    ScriereParti& scriereParti() override { return m_parti; }
    // An import is one transaction: a server stopped in the middle keeps none of it.
    int fiseLaLotImport() const override { return 0; }
    void citesteRevizia(qint64 id) override;
    // As the role may: its own or, for a coordinator, its service's. The server relinks the
    // child's chain and keeps deleted rows until its administrator's VACUUM.
    void stergeFise(const QList<qint64>& ids) override;

    // For a copy kept elsewhere (TrimitereServer): the evaluation's revision now (nullopt
    // when this role can't see it), the one a later write of it must find (else the
    // write is refused as corrected in another program) and the one this connection's
    // last write of it left (read in that write's transaction for a row it added).
    std::optional<qint64> revizia(qint64 id);
    void bazeazaPeRevizia(qint64 id, qint64 revizie);
    qint64 reviziaScrisa(qint64 id);
    // The role the server knows this session by.
    QString rol();
    // Whether that role is its service's coordinator, who may correct every evaluation of it.
    bool coordonator();
    // The login that began each evaluation this role may read, by id.
    QHash<qint64, QString> inceputeDe();

    // The owner's commands (velmora-arhiva init, evaluator, coordonator); the warning
    // AvertismentJurnal and AdaugaInServiciu give, empty when none.
    QString initializeaza();
    QString adaugaInServiciu(const QString& rol, const QString& serviciu, bool coordonator);

protected:
    std::unique_ptr<Interogare> pregateste(const char* sql) override;
    QString motiv(const Interogare& q) override;
    // The server's own damage is its log's: a statement here fails by its code.
    bool deteriorata(const Interogare& /*q*/) const override { return false; }

private:
    void inchide();
    void verificaSchema();
    QString motivConectare() const;
    QString motivCerere() const;
    const char* incheieSeria();
    bool autentificareRefuzata() const;

    QString m_nume;
    Scop m_scop;
    QString m_caleMutata;
    bool m_cuParola = false;
    bool m_goala = false;
    int m_versiune = 0;
    std::unique_ptr<ClientPostgres> m_pg;
    // The statements sent in the pipeline whose results are awaited, in order: what each
    // was doing, and the statement when the result is its preparing.
    struct Asteptat {
        const char* ceFacea;
        InterogarePostgres* pregatita;
    };
    std::vector<Asteptat> m_asteptate;
    bool m_inSerie = false;
    ScrierePartiPostgres m_parti{*this};
};
