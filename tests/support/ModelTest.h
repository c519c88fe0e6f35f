#pragma once

// The model as the tests and benchmarks fill it in: sections built from their points, a
// questionnaire installed and answered through the evaluation, and a clean model between cases.

#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace ModelTest
{

// The tests' evaluation: the one every test fills in, and the one the tests' programs (Program)
// are built on.
Evaluare& Evaluarea();

// A section whose question j has the variants with the points puncte[j], named after their place
// ("<nume>: intrebarea 2", "Varianta 2.1").
Sectiune FaSectiune(const QString& nume, const QList<QList<int>>& puncte);

// A variant as a question is written: its text and points.
struct DateVarianta {
    QString text;
    qint16 puncte;
};
// A section with these questions, each with its variants.
struct DateIntrebare {
    QString text;
    QList<DateVarianta> variante;
};
Sectiune SectiuneCuIntrebari(const QString& nume, const QList<DateIntrebare>& intrebari);

// A question on its own, with the chosen variant, for the pieces of the sheet that take one.
Intrebare FaIntrebare(const QString& text, const QList<DateVarianta>& variante, qint16 aleasa);

// A section with no questions carrying these results, for the pieces of the sheet that print them.
Sectiune SectiuneNotata(const QString& nume, qint16 punctaj, qint16 maxim, float procent);

// Installs the sections as the questionnaire read at start (answers and results cleared).
void IncarcaModel(const QList<Sectiune>& sectiuni);

// Answers question j of each section i with alese[i][j] and scores the sections that were answered
// whole, as the evaluator does on the questionnaire screen.
void RaspundeSiPuncteaza(const QList<QList<int>>& alese);

// One person text changed through the evaluation, the others kept.
void SeteazaCamp(CampPersoana camp, const QString& text);

// The model as it is, changed on a copy: the sections and their count.
using SchimbareModel = std::function<void(std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16& nrSectiuni)>;

// Installs the current model again, changed, as a questionnaire read at start, with all it carries
// (answers and results included): for the states that no evaluator reaches but that a sheet, a
// print or the reset must stand. Scored marks and positions start afresh.
void SchimbaModelul(const SchimbareModel& schimbare);

// The same change to the questionnaire's texts or counts with the evaluation kept: answers, scored
// marks, positions and person as they were, results scored again from the answers.
void SchimbaChestionarul(const SchimbareModel& schimbare);

// No questionnaire, no person.
void StergeModel();

} // namespace ModelTest
