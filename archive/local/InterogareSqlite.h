#pragma once

#include "archive/records/Interogare.h"

#include <QSqlError>

struct sqlite3;
struct sqlite3_stmt;

// A statement of the local file run through SQLite's own interface on the driver's handle:
// an evaluation's write binds a few hundred values, and Qt SQL's binding costs several times
// what SQLite spends writing them. Read as QSqlQuery reads a SQLite statement: integers as
// qlonglong, reals as double, texts as QString, blobs as QByteArray, and a null QString or
// QByteArray bound as SQL NULL.
class InterogareSqlite final : public Interogare
{
public:
    // Prepares sql on the connection bd; pregatita() tells whether that worked, eroare() why not.
    InterogareSqlite(sqlite3* bd, const char* sql);
    ~InterogareSqlite() override;

    bool pregatita() const { return m_st != nullptr; }
    bool exec(std::initializer_list<QVariant> valori) override;
    bool next() override;
    QVariant value(int coloana) const override;
    bool isNull(int coloana) const override;
    void finish() override;
    bool esuata() const override { return m_cod != 0; }

    // Why the last preparation, run or reading failed, as the Qt driver would tell it.
    QSqlError eroare() const;
    // The row the last run added.
    qint64 idNou() const;

private:
    bool leaga(int loc, const QVariant& valoare);
    bool pas();
    void retineEroarea(int cod);

    sqlite3* m_bd;
    sqlite3_stmt* m_st = nullptr;
    int m_cod = 0; // the SQLite result code of the last failure, 0 when none
    QString m_mesaj;
    bool m_randInAsteptare = false; // exec() stepped onto the first row, next() has not given it
    bool m_areRanduri = false;      // rows may follow
};
