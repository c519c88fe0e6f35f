#pragma once

#include "archive/RandArhiva.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

// What a child's progress chart draws: for each section (by title), its percentage at
// each evaluation, the evaluations in the order of their days.
struct SeriiProgres {
    QStringList sectiuni;                      // the titles, in the order first met
    QList<QDate> date;                         // the day of each evaluation
    QList<QString> etichete;                   // what the axis writes under each: its day, dd.MM.yyyy
    QList<QList<std::optional<float>>> valori; // [section][evaluation]; empty: not scored there

    friend bool operator==(const SeriiProgres&, const SeriiProgres&) = default;
};

// The evaluations ordered by their typed date (dd.MM.yyyy, dd/MM/yyyy, d.M.yyyy,
// yyyy-MM-dd), the day they were begun when it is none of those, then by when they were
// begun; the sections matched by title.
SeriiProgres CalculeazaProgres(const QList<RandArhiva>& randuri);
