/*
 * Keeps the file an evaluation was read from beside that evaluation and gives it back byte for
 * byte. Without the table, storing does nothing and reading finds nothing.
 */
#include "archive/records/FiseVechi.h"

#include "archive/records/ValoriArhiva.h"

void FiseVechi::pastreaza(qint64 id, const FisaVeche& fisa)
{
    if (!m_c.areFiseVechi())
        return;
    // The bytes as a blob: no text conversion may touch them.
    m_c.executa(m_c.interogare("INSERT INTO fise_vechi (fisa_id, sha256, cale, modificat, continut) "
                               "VALUES (?, ?, ?, ?, ?) ON CONFLICT (fisa_id) DO NOTHING"),
                {id, ValoareText(fisa.sha256), ValoareText(fisa.cale), TextMoment(fisa.modificat),
                 QVariant(fisa.continut)},
                "pastrarea fisei vechi");
}

std::optional<FisaVeche> FiseVechi::citeste(qint64 id)
{
    if (!m_c.areFiseVechi() || m_c.goala())
        return std::nullopt;
    std::optional<FisaVeche> fisa;
    Interogare& q =
        m_c.interogare("SELECT sha256, cale, modificat, continut FROM fise_vechi WHERE fisa_id = ?");
    m_c.executa(q, {id}, "citirea fisei vechi");
    if (q.next())
        fisa = FisaVeche{q.value(0).toString(), q.value(1).toString(), MomentDinText(q.value(2).toString()),
                         q.value(3).toByteArray()};
    // The conflict rule above allows one row per fisa_id, so one next() is enough; finish then
    // releases the statement, which the connection keeps for later runs.
    q.finish();
    return fisa;
}
