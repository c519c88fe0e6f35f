#pragma once

#include "archive/records/Interogare.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// A statement over a Qt SQL connection (the local file).
class InterogareQt final : public Interogare
{
public:
    // Prepares sql on bd; pregatita() tells whether that worked.
    InterogareQt(const QSqlDatabase& bd, const char* sql);

    bool pregatita() const { return m_pregatita; }
    bool exec(std::initializer_list<QVariant> valori) override;
    bool next() override { return m_q.next(); }
    QVariant value(int coloana) const override { return m_q.value(coloana); }
    bool isNull(int coloana) const override { return m_q.isNull(coloana); }
    void finish() override { m_q.finish(); }
    bool esuata() const override { return m_q.lastError().isValid(); }

    // The driver's statement: its error, the row it added.
    const QSqlQuery& qt() const { return m_q; }

private:
    QSqlQuery m_q;
    bool m_pregatita = false;
};
