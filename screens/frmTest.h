#pragma once

#include "questionnaire/TipulSectiune.h"
#include "shell/ButonImagine.h"
#include "shell/Controale.h"
#include "shell/Fereastra.h"

#include <QButtonGroup>
#include <QLabel>
#include <array>

// The questionnaire screen: one question of the open section at a time with its
// variants; Next on the last question scores the section and shows the results.
class Evaluare;
class Program;

class frmTest : public Fereastra
{
    Q_OBJECT
public:
    explicit frmTest(Program& program);

    QLabel* lblCaption;
    ButonImagine* imgX;
    QLabel* lblIntrebare;
    std::array<QLabel*, kMaxVariante> imgBackVarianta{};
    std::array<ButonOptiune*, kMaxVariante> optVariante{};
    std::array<QLabel*, kMaxVariante> lblPunctaj{};
    QButtonGroup* grupVariante;
    QLabel* imgBackRez;
    QLabel* lblLabelPunctajFinal;
    QLabel* lblLabelPunctajMaxim;
    QLabel* lblLabelProcent;
    QLabel* lblPunctajFinal;
    QLabel* lblPunctajMaxim;
    QLabel* lblProcent;
    ButonImagine* imgPrev;
    ButonImagine* imgNext;
    // "Intrebarea 3 din 7" while a question is shown.
    QLabel* lblPozitie;

    // Shows the question (always slot IntrebareCurenta() of the open section) with its
    // variants and selects the recorded answer.
    void AfiseazaIntrebare(const Intrebare& intrebare);
    // Shows where the open section was left: its current question, or its results
    // view when it was left there.
    void AfiseazaPozitia();
    // Hides every variant row and the results view.
    void AscundeVariante();
    // Scores the open section and shows its results here (its main-window row follows
    // the evaluation). When the section cannot be scored, says why in the message box
    // and returns false: the screen, the row and the earlier results stay as they were.
    bool AfisareRezultate();

    void Activare() override;

private slots:
    void imgNext_Click();
    void imgPrev_Click();
    void imgX_Click();
    void optVariante_Click(int index);

private:
    Program& m_program;
    void afiseazaIntrebareCurenta();
    void arataRezultate(const Sectiune& s);
    // Keeps the option shown in step with an answer changed elsewhere.
    void Evaluare_RaspunsSchimbat(int sectiune, int intrebare);
    QLabel* etichetaRezultat(const QString& nume, const QString& text, int stanga, int sus, int latime,
                             quint32 culoare, Qt::Alignment aliniere);
};

// The open section and its question slot q, or an empty slot when q is outside the
// section's 21 slots.
const Sectiune& SectiuneCurenta(const Evaluare& evaluare);
const Intrebare& IntrebareCurenta(const Evaluare& evaluare);
