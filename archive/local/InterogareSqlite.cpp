/*
 * Runs a prepared SQLite statement as often as needed: each exec() resets it, binds the values in
 * order and takes the first step, so a write is carried out there and then. A query's first row
 * waits for next(), which steps on from the second, while value() and isNull() read the row the
 * statement stands on. Failures leave their code and message in the object until the next exec(),
 * which clears them before it starts.
 */
#include "archive/local/InterogareSqlite.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <sqlite3.h>

namespace
{

// What the Qt driver binds as NULL: a null value, or a null text, bytes or moment.
bool esteNul(const QVariant& v)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so the types below are asked
    // one by one.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

InterogareSqlite::InterogareSqlite(sqlite3* bd, const char* sql) : m_bd(bd)
{
    if (const int cod = sqlite3_prepare_v3(m_bd, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr);
        cod != SQLITE_OK) {
        retineEroarea(cod);
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

InterogareSqlite::~InterogareSqlite()
{
    sqlite3_finalize(m_st);
}

bool InterogareSqlite::exec(std::initializer_list<QVariant> valori)
{
    m_cod = 0;
    m_mesaj.clear();
    m_randInAsteptare = m_areRanduri = false;
    if (m_st == nullptr) {
        retineEroarea(SQLITE_MISUSE);
        return false;
    }
    // SQLite refuses to bind to a statement in mid-run. The reset keeps the old bindings, so a
    // shorter list of values would leave the last ones from the previous run.
    sqlite3_reset(m_st);
    int loc = 1;
    for (const QVariant& v : valori)
        if (!leaga(loc++, v))
            return false;
    if (!pas())
        return false;
    m_randInAsteptare = m_areRanduri;
    return true;
}

bool InterogareSqlite::leaga(int loc, const QVariant& v)
{
    int cod = SQLITE_OK;
    if (esteNul(v)) {
        cod = sqlite3_bind_null(m_st, loc);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            cod = sqlite3_bind_int64(m_st, loc, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            cod = sqlite3_bind_double(m_st, loc, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const auto* octeti = static_cast<const QByteArray*>(v.constData());
            // SQLite takes its own copy, as the caller's values need not outlive exec() while rows
            // are still being read.
            cod = sqlite3_bind_blob64(m_st, loc, octeti->constData(), sqlite3_uint64(octeti->size()),
                                      SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(v.constData());
            // The length is in bytes, two for each UTF-16 unit: 5 units give 10.
            cod = sqlite3_bind_text16(m_st, loc, text->utf16(), int(text->size() * 2), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = v.toString();
            cod = sqlite3_bind_text16(m_st, loc, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (cod != SQLITE_OK) {
        retineEroarea(cod);
        return false;
    }
    return true;
}

// One step: a row to read, or the end, after which the statement lets go of what it
// holds (a read transaction, a lock) at once rather than at the next run.
bool InterogareSqlite::pas()
{
    const int cod = sqlite3_step(m_st);
    if (cod == SQLITE_ROW) {
        m_areRanduri = true;
        return true;
    }
    m_areRanduri = false;
    if (cod == SQLITE_DONE) {
        sqlite3_reset(m_st);
        return true;
    }
    // Taken before the reset, and in its extended form: a broken UNIQUE constraint gives 2067, not
    // the general 19.
    retineEroarea(sqlite3_extended_errcode(m_bd));
    sqlite3_reset(m_st);
    return false;
}

bool InterogareSqlite::next()
{
    // With two rows, the first call hands over the row exec() reached, the second steps to the
    // next, the third meets the end. Later calls stop at m_areRanduri, since another step would
    // run the statement again.
    if (m_randInAsteptare) {
        m_randInAsteptare = false;
        return true;
    }
    if (!m_areRanduri)
        return false;
    // False means the end or a failure; esuata() tells which.
    return pas() && m_areRanduri;
}

QVariant InterogareSqlite::value(int coloana) const
{
    switch (sqlite3_column_type(m_st, coloana)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_st, coloana)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_st, coloana));
    case SQLITE_BLOB: {
        const void* octeti = sqlite3_column_blob(m_st, coloana);
        return QVariant(QByteArray(static_cast<const char*>(octeti), sqlite3_column_bytes(m_st, coloana)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_st, coloana));
        // The byte count is asked after the text, once it is in UTF-16, then halved into units.
        return QVariant(QString::fromUtf16(text, sqlite3_column_bytes16(m_st, coloana) / 2));
    }
    }
}

bool InterogareSqlite::isNull(int coloana) const
{
    return sqlite3_column_type(m_st, coloana) == SQLITE_NULL;
}

void InterogareSqlite::finish()
{
    m_randInAsteptare = m_areRanduri = false;
    if (m_st != nullptr)
        sqlite3_reset(m_st);
}

void InterogareSqlite::retineEroarea(int cod)
{
    // Never 0 here, so that esuata() holds after any recorded failure.
    m_cod = cod == SQLITE_OK ? SQLITE_ERROR : cod;
    m_mesaj = QString::fromUtf8(sqlite3_errmsg(m_bd));
}

QSqlError InterogareSqlite::eroare() const
{
    return QSqlError(QString(), m_mesaj, QSqlError::StatementError, QString::number(m_cod));
}

qint64 InterogareSqlite::idNou() const
{
    // Kept by the connection, not the statement: read it before another insert there.
    return sqlite3_last_insert_rowid(m_bd);
}
