#pragma once

#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The questionnaire file read into the evaluation, and the reset for a new sheet.

// Reads the whole file (CitesteSectiuni) and installs it with Evaluare::IncarcaChestionar: a clean
// evaluation on the new questionnaire. Throws EroareChestionar; on failure the evaluation's
// questionnaire (gSectiuni, gNrSectiuni) is left as it was.
void CitesteChestionar(const QString& cale);

// The same, from the file's bytes already in memory; cale only names the file in messages.
void CitesteChestionarDinOcteti(const QByteArray& date, const QString& cale);

// Prepares the model for a new sheet: clears the person's data (the age becomes "0",
// the evaluator's data stays), the positions, the answers and the results, with
// Evaluare::ReseteazaFisa. ascundeRand is called with each section index whose result display
// must be hidden.
void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand = {});
