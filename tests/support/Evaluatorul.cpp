/*
 * Drives the program's real windows with simulated clicks and keys, one step at a time.
 * CompleteazaDatele takes the data form through to the main window, and Raspunde then opens one
 * section there and answers it. Both wait through Asteapta for the window they need, so a window
 * that does not come ends the process in Esec. The place to go on from and the number of variants
 * are read from ModelTest::Evaluarea(), so the windows have to be built on that same evaluation.
 */
#include "Evaluatorul.h"
#include "ModelTest.h"

#include "Gesturi.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"

#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Evaluatorul
{

bool Vizibila(IdFereastra id)
{
    QWidget* w = Ferestre::DacaExista(id);
    return w && w->isVisible();
}

void Esec(const QString& motiv)
{
    std::fprintf(stderr, "copil: %s\n", qPrintable(motiv));
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush stdio, so the reason is
    // flushed by hand first.
    std::_Exit(3);
}

void Asteapta(const std::function<bool()>& conditie, const char* motiv)
{
    if (!QTest::qWaitFor(conditie, 15000))
        Esec(QString::fromLatin1(motiv));
}

void CompleteazaDatele(const QString& nume, const QStringList& adresa)
{
    Asteapta([] { return Vizibila(IdFereastra::frmDate); }, "formularul de date nu apare");
    auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
    Gesturi::Activeaza(date);
    QTest::keyClicks(date->txtNume, nume);
    QTest::keyClicks(date->txtPrenume, QStringLiteral("Ana"));
    QTest::keyClicks(date->txtVarsta, QStringLiteral("7"));
    for (qsizetype i = 0; i < adresa.size(); ++i) {
        // Return goes between lines only: two elements are typed as two lines, with no empty line
        // after the last.
        if (i > 0)
            QTest::keyClick(date->txtAdresa, Qt::Key_Return);
        QTest::keyClicks(date->txtAdresa, adresa[i]);
    }
    QTest::keyClicks(date->txtTipHandicap, QStringLiteral("locomotor, grav"));
    QTest::keyClicks(date->txtNumePrenumeComp, QStringLiteral("Ionescu Maria"));
    QTest::keyClicks(date->txtFuncLocMunca, QStringLiteral("psiholog, DGASPC"));
    QTest::keyClicks(date->txtData, QStringLiteral("12.03.2024"));
    QTest::mouseClick(date->imgOK, Qt::LeftButton);
    Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fereastra principala nu apare");
}

int Varianta(int i, int j)
{
    // The modulo keeps the index inside the question's variants: section 1, question 3 with 3
    // variants gives 7 % 3 = 1. The question must have at least one variant.
    return (i + 2 * j) % ModelTest::Evaluarea().Sectiuni()[i].intrebari[j].nrVariante;
}

void Raspunde(int i, int pana)
{
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    Gesturi::Activeaza(principala);
    QTest::mouseClick(principala->imgTest[i], Qt::LeftButton);
    Asteapta([] { return Vizibila(IdFereastra::frmTest); }, "sectiunea nu se deschide");
    auto* test = Ferestre::Ia<frmTest>(IdFereastra::frmTest);
    Gesturi::Activeaza(test);
    const int n = ModelTest::Evaluarea().Sectiuni()[i].nrIntrebari;
    // Starting from the evaluation's own position lets a section be answered in pieces: one left
    // at question 5 goes on with j = 5. The min stops a larger pana at the section's end.
    for (int j = ModelTest::Evaluarea().IntrebareCurenta(); j < std::min(pana, n); ++j) {
        QTest::mouseClick(test->optVariante[Varianta(i, j)], Qt::LeftButton);
        QTest::mouseClick(test->imgNext, Qt::LeftButton);
    }
    // With pana below n the section's window stays open, standing at question pana.
    if (pana >= n) {
        QTest::mouseClick(test->imgNext, Qt::LeftButton); // from the results back to the main window
        Asteapta([] { return !Vizibila(IdFereastra::frmTest); }, "ecranul sectiunii nu se inchide");
    }
}

} // namespace Evaluatorul
