#pragma once

#include <QVariant>
#include <initializer_list>

// One statement of the archive's common SQL, prepared once for its connection and run
// with its values bound (never written into the statement's text), its rows read forward
// only. Read as QSqlQuery is, so that the records, the list and the links read the same
// over every database. One implementation per kind of connection, which alone makes them.
class Interogare
{
public:
    virtual ~Interogare();
    Interogare(const Interogare&) = delete;
    Interogare& operator=(const Interogare&) = delete;

    // Binds the values in order and runs the statement; false when it failed (the
    // connection tells why).
    virtual bool exec(std::initializer_list<QVariant> valori) = 0;
    // The next row of the result; false after the last one.
    virtual bool next() = 0;
    virtual QVariant value(int coloana) const = 0;
    virtual bool isNull(int coloana) const = 0;
    // Lets the rows left unread go.
    virtual void finish() = 0;
    // Whether the last run, or the reading of its rows, failed.
    virtual bool esuata() const = 0;

protected:
    Interogare() = default;
};
