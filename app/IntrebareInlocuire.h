#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Program;

// Asks in the question box whether the file at cale, which is already there, is to be
// replaced: "Fisierul '<name>' exista deja. Il inlocuiti?". raspuns is told true for yes
// (the box is closed by then) and false for no or for a box that closed any other way
// (Escape, the program's exit). The answer is the asker's alone: the program's pending
// action, whatever it is, is neither run nor changed by it. Nothing is told once the
// asker is gone. The question open is the program's: one at a time.
void IntreabaInlocuirea(Program& program, QObject* intrebator, const QString& cale,
                        std::function<void(bool)> raspuns);

// The same for any question asked with a yes or a no.
void IntreabaDaNu(Program& program, QObject* intrebator, const QString& intrebare,
                  std::function<void(bool)> raspuns);
