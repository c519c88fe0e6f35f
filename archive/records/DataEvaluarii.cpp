/*
 * Reads a typed date by matching two patterns in turn, and falls back on the creation moment when
 * neither gives a real day.
 */
#include "archive/records/DataEvaluarii.h"

#include <QRegularExpression>

QDate DataTastata(const QString& text)
{
    // The \2 asks for the same separator twice: 14.03.2026 matches, 14.03/2026 does not.
    static const QRegularExpression ziLunaAn(QStringLiteral("^([0-9]{1,2})([./])([0-9]{1,2})\\2([0-9]{4})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QString t = text.trimmed();
    // 31.02.2026 matches but makes an invalid QDate.
    if (const auto m = ziLunaAn.match(t); m.hasMatch())
        return QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QDate ZiuaEvaluarii(const QString& dataCompletarii, const QDateTime& creata)
{
    const QDate tastata = DataTastata(dataCompletarii);
    return tastata.isValid() ? tastata : creata.toLocalTime().date();
}
