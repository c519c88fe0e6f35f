/*
 * Runs the SQL shared by the SQLite and PostgreSQL connections. interogare() prepares a statement
 * once and keeps it, executa() binds and runs it, parcurge() hands its rows to a callback, and a
 * failure reaches esec(), which throws. The derived connections call uitaInterogarile() before
 * they close the database, since the kept queries still use it.
 */
#include "archive/ConexiuneArhiva.h"

#include "archive/EroareArhiva.h"

RandCitit::~RandCitit() = default;

ConexiuneArhiva::~ConexiuneArhiva() = default;

namespace
{

class RandQt final : public RandCitit
{
public:
    explicit RandQt(const QSqlQuery& q) : m_q(q) {}
    bool nul(int coloana) const override { return m_q.isNull(coloana); }
    qint64 intreg(int coloana) const override { return m_q.value(coloana).toLongLong(); }
    QByteArrayView utf8(int coloana) const override
    {
        // The view returned points into m_text: the next utf8() call, even for another column,
        // invalidates it.
        m_text = m_q.value(coloana).toString().toUtf8();
        return m_text;
    }

private:
    const QSqlQuery& m_q;
    mutable QByteArray m_text; // holds the last text given
};

} // namespace

void ConexiuneArhiva::parcurge(const char* sql, std::initializer_list<QVariant> valori,
                               const std::function<bool(const RandCitit&)>& rand, const char* ceFacea)
{
    QSqlQuery& q = interogare(sql);
    executa(q, valori, ceFacea);
    const RandQt citit(q);
    try {
        while (q.next()) {
            if (!rand(citit))
                break;
        }
    } catch (...) {
        // The query outlives this call in the cache, so its cursor is closed on a throw too.
        q.finish();
        throw;
    }
    q.finish();
}

QSqlQuery& ConexiuneArhiva::interogare(const char* sql)
{
    auto& q = m_interogari[sql];
    if (!q) {
        q = std::make_unique<QSqlQuery>(bd());
        // Every reader here goes through its rows once; the driver then keeps none.
        q->setForwardOnly(true);
        if (!q->prepare(formaSql(sql))) {
            // Moved out first: erase() destroys the entry q refers to, while esec() still reads
            // the error. No unprepared query stays cached.
            const std::unique_ptr<QSqlQuery> esuata = std::move(q);
            m_interogari.erase(sql);
            esec(*esuata, "pregatirea unei cereri");
        }
    }
    return *q;
}

void ConexiuneArhiva::esec(const QSqlQuery& q, const char* ceFacea)
{
    const QString mesaj = QStringLiteral("Arhiva '%1': %2 nu a reusit: %3.")
                              .arg(cale(), QString::fromLatin1(ceFacea), motiv(q));
    const int cod = CodSqlite(q.lastError());
    if (cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */)
        throw EroareArhivaDeteriorata(mesaj);
    throw EroareArhiva(mesaj);
}

void ConexiuneArhiva::executa(QSqlQuery& q, std::initializer_list<QVariant> valori, const char* ceFacea)
{
    int i = 0;
    for (const QVariant& v : valori)
        q.bindValue(i++, v);
    if (!q.exec())
        esec(q, ceFacea);
}

void ConexiuneArhiva::verificaScriere() const
{
    if (doarCitire())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' a fost deschisa numai pentru citire.").arg(cale()));
}

void ConexiuneArhiva::uitaInterogarile()
{
    m_interogari.clear();
}

qint64 ConexiuneArhiva::idNou(QSqlQuery& q)
{
    return q.lastInsertId().toLongLong();
}

QString ConexiuneArhiva::formaSql(const char* sql) const
{
    // PostgreSQL's override swaps some statements by comparing their whole text, so a change to
    // one must be made there too.
    return QString::fromLatin1(sql);
}
