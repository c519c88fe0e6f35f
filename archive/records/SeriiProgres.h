#pragma once

#include "archive/records/RandArhiva.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

// What a child's progress chart draws: for each section (by title), its percentage at
// each evaluation, the evaluations in the order of their days, and who the child is.
struct SeriiProgres {
    QString copil;                             // names as at the last evaluation
    QString varsta;                            // age at the last evaluation, as typed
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

// What the exported chart says the child is: "Popescu Ana, 8 ani" (an age that is not a
// number as typed, none when none was typed; "fara nume" without names).
QString TitluCopil(const SeriiProgres& serii);
// "Evaluarea din 12.03.2024", "Evaluarile din 12.03.2024, 20.03.2025"; empty without any.
QString TitluEvaluari(const SeriiProgres& serii);
