#pragma once

// What the screen tests share: a small questionnaire installed through the evaluation, a
// clean program state between cases, and the user's gestures on the windows.

#include "Gesturi.h"
#include "ModelTest.h"
#include "app/ActiuneInAsteptare.h"
#include "app/FluxFisaNoua.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "files/PreferinteArhiva.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FerestreleProgramului.h"
#include "shell/ButonImagine.h"
#include "shell/Ferestre.h"
#include "shell/Traducere.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QTest>

namespace AjutorEcrane
{

using Gesturi::Activeaza;
using Gesturi::Click;
using Gesturi::DubluClic;
using ModelTest::FaSectiune;
using ModelTest::IncarcaModel;

// Times the registry reported that the last window closed (the program would end).
inline int gSfarsituri = 0;

// The program the windows are handed, one for the test program, as the start builds one.
inline Program& Programul()
{
    static Program program(ModelTest::Evaluarea());
    return program;
}

inline void StergeModel()
{
    ModelTest::StergeModel();
    Programul().Actiunea().SeteazaActiune(Actiune::Niciuna);
    Programul().StarePornirii().pornire = 0;
}

// Once per test program: the windows, and a registry that only counts the end.
inline void Pregateste()
{
    IncarcaTraducerea();
    InregistreazaFerestre(Programul());
    Ferestre::SeteazaLaSfarsit([] { ++gSfarsituri; });
}

// Closes every window and forgets the model, as if the program started again.
inline void Curata()
{
    Ferestre::InchideToate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Each case starts with a user who has chosen no order of the archive's list and no
    // export folder yet.
    QFile::remove(CaleFisierPreferinteArhiva());
    StergeModel();
    gSfarsituri = 0;
}

template <class T> T* Ia(IdFereastra id)
{
    return Ferestre::Ia<T>(id);
}

template <class T> T* DacaExista(IdFereastra id)
{
    return qobject_cast<T*>(Ferestre::DacaExista(id));
}

// Ferestre::Inchide discards the window later; tests look at the registry at once.
inline bool Incarcata(IdFereastra id)
{
    return Ferestre::EsteIncarcata(id);
}

// Shown and not hidden (a window loaded hidden is loaded but not shown).
inline bool Vizibila(IdFereastra id)
{
    QWidget* w = Ferestre::DacaExista(id);
    return w && w->isVisible();
}

} // namespace AjutorEcrane
