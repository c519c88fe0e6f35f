#pragma once

#include "archive/ConexiuneArhiva.h"
#include "archive/OptiuniArhiva.h"

// The archive in one local SQLite file through Qt's QSQLITE driver. With SchemaArhiva,
// the only unit that knows the archive is SQLite: it creates the file, looks for damage
// and moves a damaged file aside, and runs the transactions.
class ConexiuneSqlite final : public ConexiuneArhiva
{
public:
    // Opens the archive at cale, creating its folder (0700) and file (0600) when missing
    // and bringing an older version up to date. Throws EroareArhiva when it can't be
    // used: folder or file not creatable, file damaged (and not moved aside), made by a
    // newer version of the program (left untouched).
    ConexiuneSqlite(const QString& cale, const OptiuniArhiva& optiuni);
    ~ConexiuneSqlite() override;

    const QString& cale() const override { return m_cale; }
    bool doarCitire() const override { return m_optiuni.doarCitire; }
    bool goala() const override { return m_goala; }
    QString mesajMutare() const override;
    const QString& caleMutata() const override { return m_caleMutata; }

    void inTranzactie(const std::function<void()>& lucru) override;
    void inCitire(const std::function<void()>& lucru) override;
    void dupaStergere() override;

protected:
    QSqlDatabase& bd() override { return m_bd; }
    QString motiv(const QSqlQuery& q) override;

private:
    void deschide();
    bool esteDeteriorata();
    void mutaDeoparte();
    void deschideConexiunea();
    void inchide();

    QString m_cale;
    OptiuniArhiva m_optiuni;
    QString m_caleMutata;
    QString m_conexiune;
    bool m_goala = false;
    QSqlDatabase m_bd;
};
