#pragma once

#include "archive/records/FisaArhivata.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

// The archive's values as text, the same in its columns and in its JSON: moments in
// UTC with milliseconds ("2026-03-14T09:26:53.589Z", which sorts as it reads), uids
// without braces, the status and event names of FisaArhivata.

QString TextMoment(const QDateTime& moment);
// The form above, and a PostgreSQL timestamptz as a session in UTC writes it
// ("2026-03-14 09:26:53.589+00"), read directly, without the system's time zone (the lists
// read tens of thousands of them); any other form goes through Qt's reader, in UTC too.
// Null for an empty text or one that is not a moment.
QDateTime MomentDinText(const QString& text);

// The same from the column's UTF-8 bytes, without making a QString of them.
QDateTime MomentDinUtf8(QByteArrayView text);

QString TextUid(const QUuid& uid);
// Null for a null value or an empty text.
QUuid UidDinValoare(const QVariant& valoare);

// Anything but the other name reads as the first state and event of each.
StareFisa StareDinText(const QString& text);
TipEveniment TipDinText(const QString& text);

// For bound parameters: a null QString would be bound as NULL, which the NOT NULL
// columns refuse; a missing moment or uid is bound as NULL.
QVariant ValoareText(const QString& text);
QVariant ValoareMoment(const QDateTime& moment);
QVariant ValoareUid(const QUuid& uid);
