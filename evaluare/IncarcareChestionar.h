#pragma once

#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The questionnaire file read into the evaluation, the edition an evaluation on screen was
// made with, and the reset for a new sheet.

// Reads the whole file (CitesteSectiuni) and installs it with Evaluare::IncarcaChestionar: a clean
// evaluation on the new questionnaire. It becomes the current edition, the one new sheets are
// made with. Throws EroareChestionar; on failure the evaluation's questionnaire (Sectiuni(),
// NrSectiuni()) and the current edition are left as they were.
void CitesteChestionar(const QString& cale);

// The same, from the file's bytes already in memory; cale only names the file in messages.
void CitesteChestionarDinOcteti(const QByteArray& date, const QString& cale);

// The edition read last by CitesteChestionar (null before).
std::shared_ptr<const EditieChestionar> EditiaCurenta();
// The edition of the evaluation on screen: the current one, unless an evaluation made with
// another was put on screen by IncarcaEvaluarea.
std::shared_ptr<const EditieChestionar> EditiaPeEcran();
// Whether the evaluation on screen was made with another edition than the current one.
bool AltaEditiePeEcran();

// Puts on screen an evaluation made with editie: its questionnaire and its state in one step
// (Evaluare::IncarcaStare; for an edition read from sheets, with the state's own results). Throws
// EroareEvaluare, changing nothing, when it does not fit.
void IncarcaEvaluarea(const StareEvaluare& stare, std::shared_ptr<const EditieChestionar> editie);

// Prepares the model for a new sheet: clears the person's data (the age becomes "0",
// the evaluator's data stays), the positions, the answers and the results, with
// Evaluare::ReseteazaFisa; a new sheet is made with the current edition, so an older one on
// screen is replaced by it. ascundeRand is called with each section index whose result display
// must be hidden.
void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand = {});
