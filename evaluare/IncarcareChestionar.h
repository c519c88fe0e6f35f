#pragma once

#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The questionnaire file read into an evaluation, the edition an evaluation was made with, and
// the reset for a new sheet.

// Reads the whole file (CitesteSectiuni) and installs it in evaluare with
// Evaluare::IncarcaEditiaCurenta: a clean evaluation on the new questionnaire. It becomes the
// evaluation's current edition, the one its new sheets are made with. Throws EroareChestionar; on failure the
// evaluation's questionnaire (Sectiuni(), NrSectiuni()) and the current edition are left as
// they were.
void CitesteChestionar(Evaluare& evaluare, const QString& cale);

// The same, from the file's bytes already in memory; cale only names the file in messages.
void CitesteChestionarDinOcteti(Evaluare& evaluare, const QByteArray& date, const QString& cale);

// Whether evaluare was made with another edition (its Editie()) than its current one
// (Evaluare::EditiaCurenta(), the one read last by CitesteChestionar).
bool AltaEditie(const Evaluare& evaluare);

// Puts in evaluare an evaluation made with editie: its questionnaire and its state in one step
// (Evaluare::IncarcaStare). Throws EroareEvaluare, changing nothing, when it does not fit.
void IncarcaEvaluarea(Evaluare& evaluare, const StareEvaluare& stare,
                      std::shared_ptr<const EditieChestionar> editie);

// Prepares evaluare for a new sheet: clears the person's data (the age becomes "0", the
// evaluator's data stays), the positions, the answers and the results, with
// Evaluare::ReseteazaFisa; a new sheet is made with the current edition, so an older one is
// replaced by it. ascundeRand is called with each section index whose result display must be
// hidden.
void ReseteazaFisa(Evaluare& evaluare, const std::function<void(qint16)>& ascundeRand = {});
