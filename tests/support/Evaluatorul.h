#pragma once

#include "shell/Ferestre.h"

#include <QString>
#include <QStringList>
#include <functional>

// The evaluator in a child process of the program tests: the real windows, driven with
// QTest's clicks and keys. A step that does not come ends the child with exit code 3 and
// its reason on standard error, for the parent to report.
namespace Evaluatorul
{

bool Vizibila(IdFereastra id);

[[noreturn]] void Esec(const QString& motiv);

// Waits (up to 15 s) for conditie, or ends the child with motiv.
void Asteapta(const std::function<bool()>& conditie, const char* motiv);

// Fills in the data form that is showing, the address one line per element of adresa,
// and goes on to the main window.
void CompleteazaDatele(const QString& nume, const QStringList& adresa);

// The answer of question j of section i: the same in every run.
int Varianta(int i, int j);

// Opens section i and answers from the question shown up to (not including) question
// `pana`; at the end of the section also scores it and closes its screen.
void Raspunde(int i, int pana);

} // namespace Evaluatorul
