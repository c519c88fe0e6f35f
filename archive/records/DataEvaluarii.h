#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The date an evaluator typed on the data form, in the forms in use: 14.03.2026,
// 14/03/2026, 4.3.2026, 2026-03-14 (spaces around it allowed). An invalid date when
// the text is none of them or no real day.
QDate DataTastata(const QString& text);

// The day an evaluation is placed on, for ordering a child's evaluations: the typed
// date, else the day it was begun (in local time).
QDate ZiuaEvaluarii(const QString& dataCompletarii, const QDateTime& creata);
