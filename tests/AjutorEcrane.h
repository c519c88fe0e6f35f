#pragma once

// What the screen tests share: a small questionnaire put straight into the model, a
// clean program state between cases, and the user's gestures on the windows.

#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FluxFisaNoua.h"
#include "screens/Pornire.h"
#include "shell/ButonImagine.h"
#include "shell/Ferestre.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QTest>

namespace AjutorEcrane
{

// Times the registry reported that the last window closed (the program would end).
inline int gSfarsituri = 0;

// A section whose question j has the variants with the points puncte[j].
inline Sectiune FaSectiune(const QString& nume, const QList<QList<int>>& puncte)
{
    Sectiune s;
    s.nume = nume;
    s.nrIntrebari = static_cast<qint16>(puncte.size());
    for (int j = 0; j < puncte.size(); ++j) {
        Intrebare& q = s.intrebari[j];
        q.text = QStringLiteral("%1: intrebarea %2").arg(nume).arg(j + 1);
        q.nrVariante = static_cast<qint16>(puncte[j].size());
        for (int k = 0; k < puncte[j].size(); ++k) {
            q.variante[k].text = QStringLiteral("Varianta %1.%2").arg(j + 1).arg(k + 1);
            q.variante[k].puncte = static_cast<qint16>(puncte[j][k]);
        }
    }
    return s;
}

inline void IncarcaModel(const QList<Sectiune>& sectiuni)
{
    std::array<Sectiune, kMaxSectiuni> model{};
    for (int i = 0; i < sectiuni.size(); ++i)
        model[i] = sectiuni[i];
    Evaluare::Instanta().IncarcaChestionar(model, static_cast<qint16>(sectiuni.size()));
}

inline void StergeModel()
{
    Evaluare& evaluare = Evaluare::Instanta();
    evaluare.IncarcaChestionar({}, 0);
    evaluare.SeteazaPersoana({});
    evaluare.SeteazaActiune(QString());
    gPornire = 0;
}

// Once per test program: the windows, and a registry that only counts the end.
inline void Pregateste()
{
    InregistreazaFerestre();
    Ferestre::SeteazaLaSfarsit([] { ++gSfarsituri; });
}

// Closes every window and forgets the model, as if the program started again.
inline void Curata()
{
    Ferestre::InchideToate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// What a desktop does when the user brings a window forward.
inline void Activeaza(QWidget* fereastra)
{
    QEvent activare(QEvent::WindowActivate);
    QApplication::sendEvent(fereastra, &activare);
}

inline void Click(ButonImagine* buton)
{
    QTest::mouseClick(buton, Qt::LeftButton);
}

// A double click as the window system delivers it: press, release, press, double click, release.
inline void DubluClic(QWidget* control)
{
    QWidget* fereastra = control->window();
    QTest::mouseDClick(fereastra->windowHandle(), Qt::LeftButton, {},
                       control->mapTo(fereastra, control->rect().center()));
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
