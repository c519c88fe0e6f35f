/*
 * The part of a connection that does not depend on the kind of database: it prepares each
 * statement once, runs it, hands out its rows and turns failures into exceptions. What differs is
 * asked of the derived class, through pregateste, motiv and deteriorata.
 */
#include "archive/records/ConexiuneArhiva.h"

#include "archive/records/EroareArhiva.h"

RandCitit::~RandCitit() = default;

ConexiuneArhiva::~ConexiuneArhiva() = default;

namespace
{

class RandQt final : public RandCitit
{
public:
    explicit RandQt(const Interogare& q) : m_q(q) {}
    bool nul(int coloana) const override { return m_q.isNull(coloana); }
    qint64 intreg(int coloana) const override { return m_q.value(coloana).toLongLong(); }
    QByteArrayView utf8(int coloana) const override
    {
        // The view points into m_text, so asking for another column ends the previous one too.
        m_text = m_q.value(coloana).toString().toUtf8();
        return m_text;
    }

private:
    const Interogare& m_q;
    mutable QByteArray m_text; // holds the last text given
};

} // namespace

// rand must not run the same SQL text on this connection: it would get the very statement being
// read here.
void ConexiuneArhiva::parcurge(const char* sql, std::initializer_list<QVariant> valori,
                               const std::function<bool(const RandCitit&)>& rand, const char* ceFacea)
{
    Interogare& q = interogare(sql);
    executa(q, valori, ceFacea);
    const RandQt citit(q);
    try {
        while (q.next()) {
            if (!rand(citit))
                break;
        }
    } catch (...) {
        // The statement outlives the exception, so it is released before passing it on.
        q.finish();
        throw;
    }
    q.finish();
}

Interogare& ConexiuneArhiva::interogare(const char* sql)
{
    const std::string_view text(sql);
    const auto gasita = m_interogari.find(text);
    if (gasita != m_interogari.end())
        return *gasita->second;
    std::unique_ptr<Interogare> pregatita = pregateste(sql);
    // The map owns statements through pointers, so references given out earlier survive its
    // growth.
    return *m_interogari.emplace(std::string(text), std::move(pregatita)).first->second;
}

void ConexiuneArhiva::esec(const Interogare& q, const char* ceFacea)
{
    const QString mesaj = QStringLiteral("Arhiva '%1': %2 nu a reusit: %3.")
                              .arg(cale(), QString::fromLatin1(ceFacea), motiv(q));
    if (deteriorata(q))
        throw EroareArhivaDeteriorata(mesaj);
    throw EroareArhiva(mesaj);
}

void ConexiuneArhiva::executa(Interogare& q, std::initializer_list<QVariant> valori, const char* ceFacea)
{
    if (!q.exec(valori))
        esec(q, ceFacea);
}

void ConexiuneArhiva::verificaScriere() const
{
    if (doarCitire())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' a fost deschisa numai pentru citire.").arg(cale()));
}

void ConexiuneArhiva::uitaInterogarile()
{
    // Destroys the statements: references from interogare() are invalid afterwards.
    m_interogari.clear();
}
