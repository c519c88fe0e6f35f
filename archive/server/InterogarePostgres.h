#pragma once

#include "archive/records/Interogare.h"
#include "archive/server/ClientPostgres.h"

#include <QByteArrayView>
#include <vector>

// A statement of the common SQL on a PostgreSQL server: prepared on the server once
// (PQprepare, its '?' numbered as the server's $1, $2...) and run with its values as the
// protocol's parameters, so that they are never part of a statement's text. The types
// of the parameters are told from the values' own (numbers as numbers, bytes as bytea);
// a text's is the server's, from where it stands. A result is read whole, or row by row
// as the server sends it (trimite(), then next()).
class InterogarePostgres final : public Interogare
{
public:
    InterogarePostgres(ClientPostgres& client, const char* sql);

    bool exec(std::initializer_list<QVariant> valori) override;
    bool next() override;
    QVariant value(int coloana) const override;
    bool isNull(int coloana) const override;
    void finish() override;

    // Runs the statement with its rows handed one at a time (libpq's single-row mode):
    // nothing of the result waits in memory. next() then reads each as it comes; after the
    // last, esuata() tells whether the statement failed on the way.
    bool trimite(std::initializer_list<QVariant> valori);
    bool esuata() const override { return m_esuata; }
    // Sends the statement into the connection's pipeline without waiting for its answer:
    // the number of results it will give (its preparing, then its run), 0 when it could
    // not be sent.
    int trimiteInSerie(std::initializer_list<QVariant> valori);
    // After a pipeline whose preparing of it did not succeed: prepared again next time.
    void uitaPregatirea() { m_pregatita = false; }
    // A column's text as the server sent it (a moment as the archive writes it: ISO 8601
    // in UTC with milliseconds), valid until the next row.
    QByteArrayView text(int coloana) const;
    qint64 intreg(int coloana) const;
    // The SQLSTATE of the last failure.
    const QString& cod() const { return m_client.cod(); }

private:
    struct Valori;
    bool pregateste(const Valori& v);
    void esec(const RezultatPostgres& r);
    void golesteRandurile();

    ClientPostgres& m_client;
    QByteArray m_sql;
    QByteArray m_nume;
    std::vector<unsigned int> m_tipuri;
    bool m_pregatita = false;
    RezultatPostgres m_rezultat;
    int m_rand = -1;
    bool m_randCuRand = false;
    bool m_esuata = false;
    mutable char m_moment[24] = {};
};
