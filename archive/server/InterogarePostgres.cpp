/*
 * Runs one prepared statement over libpq and turns Qt values into parameters and result columns
 * back into Qt values. Each run first drops what is left of the previous one, builds a Valori from
 * the arguments and prepares the statement if their types require it. exec() then holds the whole
 * result, trimite() leaves the rows to be fetched by next(), and trimiteInSerie() only queues the
 * work and returns how many results to collect. next() must return true before a column is read.
 * Rows started by trimite() must be read to the end, or dropped with finish(), before the
 * connection serves another statement.
 */
#include "archive/server/InterogarePostgres.h"

#include <QDateTime>
#include <QUuid>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>

namespace
{

// The server's type ids (catalog/pg_type.h) of the values bound and read here.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestamptz = 1184;

// The common SQL's placeholders as the server numbers them; a quoted text is passed over.
QByteArray Numerotate(const char* sql)
{
    QByteArray rezultat;
    int numar = 0;
    char ghilimea = 0;
    for (const char* p = sql; *p; ++p) {
        // A doubled quote inside a literal closes it and opens it again at once, so the state
        // stays right without a special case. For example, a = ? AND b = '?' becomes a = $1 AND b
        // = '?'.
        if (ghilimea) {
            if (*p == ghilimea)
                ghilimea = 0;
        } else if (*p == '\'' || *p == '"') {
            ghilimea = *p;
        } else if (*p == '?') {
            rezultat += '$' + QByteArray::number(++numar);
            continue;
        }
        rezultat += *p;
    }
    return rezultat;
}

// "2027-01-03 12:00:00.123+00", as the server writes a moment in UTC, made into the
// archive's "2027-01-03T12:00:00.123Z"; false for any other form.
bool MomentArhiva(const char* v, int n, char (&iesire)[24])
{
    // The length is tested first, so the fixed positions read after it exist. The shortest
    // accepted form, 2027-01-03 12:00:00+00, has exactly 22 characters; a moment without an offset
    // or with another one is refused, and text() then gives it unchanged.
    if (n < 22 || v[4] != '-' || v[10] != ' ' || v[19] == 'T' || std::strncmp(v + n - 3, "+00", 3) != 0)
        return false;
    std::memcpy(iesire, v, 19);
    iesire[10] = 'T';
    iesire[19] = '.';
    int cifre = 0;
    // Digits past the third are cut, not rounded: .123456 gives .123. Fewer are padded below, so
    // .5 gives .500 and no fraction gives .000.
    if (v[19] == '.')
        for (int i = 20; i < n - 3 && cifre < 3; ++i)
            iesire[20 + cifre++] = v[i];
    else if (n != 22)
        return false;
    while (cifre < 3)
        iesire[20 + cifre++] = '0';
    // This fills the last of the 24 characters. There is no terminating zero, so the reader must
    // go by the size.
    iesire[23] = 'Z';
    return true;
}

} // namespace

// The values of one run as libpq takes them.
struct InterogarePostgres::Valori {
    std::vector<QByteArray> texte;
    std::vector<const char*> date;
    std::vector<int> lungimi;
    std::vector<int> formate;
    std::vector<Oid> tipuri;

    explicit Valori(std::initializer_list<QVariant> valori)
    {
        for (const QVariant& v : valori)
            adauga(v);
        // Here date only marks which values are null. A null stays a null pointer, which libpq
        // sends as NULL, while an empty text gets a real address and stays an empty text.
        for (size_t i = 0; i < texte.size(); ++i)
            date[i] = date[i] ? texte[i].constData() : nullptr;
    }

    void adauga(const QVariant& v)
    {
        // Type 0 lets the server infer the parameter's type; moments, uuids, texts and untyped
        // nulls keep it.
        Oid tip = 0;
        int format = 0;
        QByteArray text;
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            tip = kBool;
            text = v.toBool() ? "t" : "f";
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            tip = kInt4;
            text = QByteArray::number(v.toInt());
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            tip = kInt8;
            text = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            tip = kFloat8;
            // Seventeen significant digits are enough for a double to come back exactly the same.
            text = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            tip = kBytea;
            // Format 1 is binary: the bytes go unescaped, and their end is known from lungimi, so
            // zero bytes inside them are kept.
            format = 1;
            text = v.toByteArray();
            break;
        case QMetaType::QDateTime:
            text = v.toDateTime().toUTC().toString(Qt::ISODateWithMs).toUtf8();
            break;
        case QMetaType::QUuid:
            text = v.toUuid().toString(QUuid::WithoutBraces).toUtf8();
            break;
        default:
            text = v.toString().toUtf8();
            break;
        }
        tipuri.push_back(tip);
        formate.push_back(format);
        lungimi.push_back(int(text.size()));
        // Filled with the texts' addresses once they stop moving.
        date.push_back(v.isNull() ? nullptr : "");
        texte.push_back(std::move(text));
    }
};

InterogarePostgres::InterogarePostgres(ClientPostgres& client, const char* sql)
    : m_client(client), m_sql(Numerotate(sql))
{
}

// Prepared again when the values' types are not those it was prepared for.
bool InterogarePostgres::pregateste(const Valori& v)
{
    // A value's type can change between runs: an int gives type 23, an invalid QVariant gives 0,
    // and that difference alone causes a new preparing.
    if (m_pregatita && v.tipuri == m_tipuri)
        return true;
    // A name already prepared in the session can't be defined again, so each preparing takes a
    // fresh one.
    m_nume = m_client.numeNou();
    const RezultatPostgres r(PQprepare(m_client.pg(), m_nume.constData(), m_sql.constData(),
                                       int(v.tipuri.size()), v.tipuri.data()));
    if (!r.reusit()) {
        esec(r);
        return false;
    }
    m_tipuri = v.tipuri;
    m_pregatita = true;
    return true;
}

void InterogarePostgres::esec(const RezultatPostgres& r)
{
    m_client.cod(r.cod());
    m_esuata = true;
}

void InterogarePostgres::golesteRandurile()
{
    if (m_randCuRand) {
        // libpq accepts no new command until PQgetResult has returned null, so rows nobody read
        // are still received and thrown away here.
        while (PGresult* r = PQgetResult(m_client.pg()))
            PQclear(r);
        m_randCuRand = false;
    }
    m_rezultat = RezultatPostgres();
    m_rand = -1;
}

bool InterogarePostgres::exec(std::initializer_list<QVariant> valori)
{
    golesteRandurile();
    m_esuata = false;
    const Valori v(valori);
    if (!pregateste(v))
        return false;
    m_rezultat = RezultatPostgres(PQexecPrepared(m_client.pg(), m_nume.constData(), int(v.date.size()),
                                                 v.date.data(), v.lungimi.data(), v.formate.data(), 0));
    if (!m_rezultat.reusit()) {
        esec(m_rezultat);
        m_rezultat = RezultatPostgres();
        return false;
    }
    return true;
}

bool InterogarePostgres::trimite(std::initializer_list<QVariant> valori)
{
    golesteRandurile();
    m_esuata = false;
    const Valori v(valori);
    if (!pregateste(v))
        return false;
    if (!PQsendQueryPrepared(m_client.pg(), m_nume.constData(), int(v.date.size()), v.date.data(),
                             v.lungimi.data(), v.formate.data(), 0)) {
        esec(RezultatPostgres());
        return false;
    }
    m_randCuRand = true;
    // libpq allows this mode to be chosen only right after the send, before any result is fetched.
    // An error the server finds while running shows up in next(), not here.
    PQsetSingleRowMode(m_client.pg());
    return true;
}

int InterogarePostgres::trimiteInSerie(std::initializer_list<QVariant> valori)
{
    golesteRandurile();
    m_esuata = false;
    const Valori v(valori);
    int rezultate = 0;
    if (!m_pregatita || v.tipuri != m_tipuri) {
        m_nume = m_client.numeNou();
        if (!PQsendPrepare(m_client.pg(), m_nume.constData(), m_sql.constData(), int(v.tipuri.size()),
                           v.tipuri.data()))
            return 0;
        m_tipuri = v.tipuri;
        // Set before the server has answered, so that the run can follow in the same pipeline. The
        // caller learns the outcome later and calls uitaPregatirea() if the preparing failed. The
        // first call returns 2, a later one with the same types 1.
        m_pregatita = true;
        ++rezultate;
    }
    if (!PQsendQueryPrepared(m_client.pg(), m_nume.constData(), int(v.date.size()), v.date.data(),
                             v.lungimi.data(), v.formate.data(), 0))
        return 0;
    return rezultate + 1;
}

bool InterogarePostgres::next()
{
    if (!m_randCuRand) {
        // With two rows, m_rand goes from -1 to 0 to 1, and the third call returns false.
        if (!m_rezultat || m_rand + 1 >= PQntuples(m_rezultat.get()))
            return false;
        ++m_rand;
        return true;
    }
    m_rezultat = RezultatPostgres(PQgetResult(m_client.pg()));
    if (m_rezultat && PQresultStatus(m_rezultat.get()) == PGRES_SINGLE_TUPLE) {
        // In single-row mode each result holds just one row, so the index stays 0.
        m_rand = 0;
        return true;
    }
    // After the last row libpq sends a result without rows that carries the final status. A null
    // in its place means the end was never confirmed, and that counts as a failure too.
    if (m_rezultat && !m_rezultat.reusit())
        esec(m_rezultat);
    else if (!m_rezultat)
        esec(RezultatPostgres());
    golesteRandurile();
    return false;
}

void InterogarePostgres::finish()
{
    golesteRandurile();
}

bool InterogarePostgres::isNull(int coloana) const
{
    return PQgetisnull(m_rezultat.get(), m_rand, coloana) != 0;
}

// Unlike value(), this does not check that there is a current row. A NULL column gives an empty
// view, so isNull() is needed to tell it from an empty text.
QByteArrayView InterogarePostgres::text(int coloana) const
{
    const char* v = PQgetvalue(m_rezultat.get(), m_rand, coloana);
    const int n = PQgetlength(m_rezultat.get(), m_rand, coloana);
    const Oid tip = PQftype(m_rezultat.get(), coloana);
    if ((tip == kTimestamptz || tip == kTimestamp) && MomentArhiva(v, n, m_moment))
        return QByteArrayView(m_moment, sizeof m_moment);
    return QByteArrayView(v, n);
}

qint64 InterogarePostgres::intreg(int coloana) const
{
    const char* v = PQgetvalue(m_rezultat.get(), m_rand, coloana);
    qint64 numar = 0;
    // Parses in place, without a copy. When no number can be read, as for a NULL, the result stays
    // 0.
    std::from_chars(v, v + PQgetlength(m_rezultat.get(), m_rand, coloana), numar);
    return numar;
}

QVariant InterogarePostgres::value(int coloana) const
{
    if (!m_rezultat || m_rand < 0 || coloana >= PQnfields(m_rezultat.get()))
        return QVariant();
    const Oid tip = PQftype(m_rezultat.get(), coloana);
    if (isNull(coloana))
        return QVariant();
    switch (tip) {
    case kBool:
        return QVariant(*PQgetvalue(m_rezultat.get(), m_rand, coloana) == 't');
    case kInt2:
    case kInt4:
    case kInt8:
        // Every integer width comes back as a qint64, whatever the column's size.
        return QVariant(intreg(coloana));
    case kFloat4:
    case kFloat8:
        return QVariant(QByteArray(PQgetvalue(m_rezultat.get(), m_rand, coloana)).toDouble());
    case kBytea: {
        size_t lungime = 0;
        // Results are requested as text, so bytes arrive escaped. libpq allocates the decoded
        // buffer, which is copied and then released with PQfreemem.
        unsigned char* octeti = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(m_rezultat.get(), m_rand, coloana)), &lungime);
        QByteArray bytes(reinterpret_cast<const char*>(octeti), qsizetype(lungime));
        PQfreemem(octeti);
        return QVariant(bytes);
    }
    default:
        return QVariant(QString::fromUtf8(text(coloana)));
    }
}
