// The questionnaire screen: its state table, the recorded answers, and the scoring as
// the evaluator sees it on the screen and on the main window's row.

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"

#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "shell/Twips.h"
#include "shell/frmMB.h"

#include <QtTest>

using namespace AjutorEcrane;

// Drives the questionnaire window by simulated clicks and keys, opening it from the main window,
// and compares three things that must agree: the evaluation model, the controls on screen and the
// section's row in the main window. A fresh three-section model is loaded before each test or data
// row, and tests that need other points load their own model over it before opening a section.
// Most navigation is written as step strings, which one helper turns into clicks. Sections,
// questions and variants count from 0 in the steps and the model but from 1 in the displayed
// texts. A question index equal to the section's question count means the results view.
class TestFrmTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class, while init and cleanup run around every test function and
    // every data row, so no row inherits answers from the previous one.
    void initTestCase() { Pregateste(); }
    void init();
    void cleanup() { Curata(); }

    void primaDeschidere();
    void tabelulStarilor_data();
    void tabelulStarilor();
    void altaSectiuneCuFereastraDeschisa();
    void indexul21();
    void raspunsulSeInregistreaza();
    void optVarianteSiRanduriGoale();
    void dubluClic();
    void rezultate_data();
    void rezultate();
    void raspunsSchimbatDupaPunctare();
    void tastaturaSiFocusul_data();
    void tastaturaSiFocusul();
    void pozitia();
    void sectiuneCareNuPoateFiPunctata_data();
    void sectiuneCareNuPoateFiPunctata();

private:
    frmMain* principala() { return Ia<frmMain>(IdFereastra::frmMain); }
    // Looks the window up on each call because closing steps destroy it and a later open step
    // makes another. The result is null while the questionnaire is closed, so check Incarcata
    // first when a step may have closed it.
    frmTest* test() { return DacaExista<frmTest>(IdFereastra::frmTest); }
    void deschide(int sectiune) { Click(principala()->imgTest[sectiune]); }
    int randuriVizibile();
    void executa(const QString& pasi);
};

// The order matters to the tests: the model is loaded, the evaluation is prepared from it, and
// then the main window is shown. The maximum scores are 3 + 5 + 2 = 10 for A and 2 + 1 = 3 for B,
// and several expected percentages rest on them.
void TestFrmTest::init()
{
    // A: three questions (the second has its best points on a later variant),
    // B: two questions of two variants, C: no questions.
    IncarcaModel({FaSectiune(QStringLiteral("A. Autonomie"), {{0, 1, 3}, {2, 0, 5, 1}, {1, 2}}),
                  FaSectiune(QStringLiteral("B. Comunicare"), {{0, 2}, {1, 0}}),
                  FaSectiune(QStringLiteral("C. Fara intrebari"), {})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmMain);
}

// Counts the answer rows on screen and reports a broken layout as a negative number, so one
// comparison with the expected count checks both. It returns -2 when a row is partly shown and -1
// when there is a gap. The questionnaire must be open.
int TestFrmTest::randuriVizibile()
{
    int n = 0;
    for (int k = 0; k < kMaxVariante; ++k) {
        // isHidden reads the widget's own flag, so the answer does not depend on whether the
        // parent window is currently visible.
        const bool optiune = !test()->optVariante[k]->isHidden();
        // A row is shown or hidden whole.
        if (test()->lblPunctaj[k]->isHidden() == optiune || test()->imgBackVarianta[k]->isHidden() == optiune)
            return -2;
        if (optiune) {
            // Rows are filled from the top, without gaps.
            if (n != k)
                return -1;
            ++n;
        }
    }
    return n;
}

// "d0" opens section 0 on the main window; "n", "p", "x" press Next, Prev, X; "o2" picks option 2.
void TestFrmTest::executa(const QString& pasi)
{
    // Steps are separated by spaces and run from left to right. A step with an unknown letter is
    // skipped silently and a missing number reads as 0, so a typing mistake in a data row shows up
    // only as a wrong final state.
    for (const QString& pas : pasi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = pas.at(0);
        if (c == QLatin1Char('d'))
            deschide(pas.mid(1).toInt());
        else if (c == QLatin1Char('n'))
            Click(test()->imgNext);
        else if (c == QLatin1Char('p'))
            Click(test()->imgPrev);
        else if (c == QLatin1Char('x'))
            Click(test()->imgX);
        else if (c == QLatin1Char('o'))
            QTest::mouseClick(test()->optVariante[pas.mid(1).toInt()], Qt::LeftButton);
        // Nothing returns to an event loop between steps, so pending deferred deletions are run
        // here. Otherwise a window closed by one step could still be found by the next one, or by
        // the checks after the last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestFrmTest::primaDeschidere()
{
    deschide(0);
    QVERIFY(Vizibila(IdFereastra::frmTest));
    QCOMPARE(ModelTest::Evaluarea().SectiuneCurenta(), 0);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    QCOMPARE(test()->lblCaption->text(), QStringLiteral("A. Autonomie"));
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("A. Autonomie: intrebarea 1"));
    QCOMPARE(randuriVizibile(), 3);
    // A question nobody has answered yet shows its first variant as chosen, and scoring counts it
    // that way too.
    QVERIFY(test()->optVariante[0]->isChecked());
    QCOMPARE(test()->optVariante[1]->Text(), QStringLiteral("Varianta 1.2"));
    QCOMPARE(test()->lblPunctaj[0]->text(), QStringLiteral("0 p"));
    QCOMPARE(test()->lblPunctaj[2]->text(), QStringLiteral("3 p"));
    // The results controls belong to the same window as the questions, so they must be hidden
    // while a question is shown.
    QVERIFY(test()->lblProcent->isHidden());
    QVERIFY(test()->imgBackRez->isHidden());
}

void TestFrmTest::tabelulStarilor_data()
{
    QTest::addColumn<QString>("pasi");
    // The question index expected in the model after the last step. It is checked even when the
    // window has closed, because the model outlives it.
    QTest::addColumn<int>("q");
    QTest::addColumn<bool>("deschisa");
    QTest::addColumn<QString>("intrebare");
    QTest::addColumn<int>("randuri");

    const QString a2 = QStringLiteral("A. Autonomie: intrebarea 2");
    const QString a3 = QStringLiteral("A. Autonomie: intrebarea 3");
    QTest::newRow("next") << "d0 n" << 1 << true << a2 << 4;
    // A has three questions, at indexes 0 to 2, so the third Next leads to index 3, the results
    // view, where no answer rows remain.
    QTest::newRow("next pe ultima: rezultate") << "d0 n n n" << 3 << true << "Rezultate" << 0;
    // Leaving through Next on the results, or through Prev on the first question, puts the index
    // back to 0. The X button keeps it, as the row below with "d0 n x" shows.
    QTest::newRow("next in rezultate inchide") << "d0 n n n n" << 0 << false << "" << 0;
    QTest::newRow("prev din rezultate") << "d0 n n n p" << 2 << true << a3 << 2;
    QTest::newRow("prev pe prima inchide") << "d0 p" << 0 << false << "" << 0;
    QTest::newRow("prev") << "d0 n n p" << 1 << true << a2 << 4;
    QTest::newRow("x pastreaza indexul") << "d0 n x" << 1 << false << "" << 0;
    // Each section keeps its own question: another one opens at its first question the
    // first time, a shorter one never on an empty slot, and each opens where it was left.
    QTest::newRow("alta sectiune incepe cu prima intrebare")
        << "d0 n x d1" << 0 << true << "B. Comunicare: intrebarea 1" << 2;
    QTest::newRow("sectiune mai scurta, nu un loc gol")
        << "d0 n n x d1" << 0 << true << "B. Comunicare: intrebarea 1" << 2;
    // A is left at index 2 and B at index 1. Reopening A must give index 2 again, its third
    // question with two variants, untouched by the moves made in B.
    QTest::newRow("se redeschide unde a ramas") << "d0 n n x d1 n x d0" << 2 << true << a3 << 2;
    QTest::newRow("cealalta, tot unde a ramas")
        << "d0 n n x d1 n x d0 x d1" << 1 << true << "B. Comunicare: intrebarea 2" << 2;
    // The results view is remembered like a question: X leaves the index at 3, and reopening shows
    // the results instead of starting over.
    QTest::newRow("rezultatele se redeschid") << "d0 n n n x d0" << 3 << true << "Rezultate" << 0;
    QTest::newRow("next din rezultatele redeschise inchide") << "d0 n n n x d0 n" << 0 << false << "" << 0;
    QTest::newRow("prev din rezultatele redeschise") << "d0 n n n x d0 p" << 2 << true << a3 << 2;
    // With no questions, index 0 equals the question count, yet the window opens with an empty
    // question text and not with the results. Next and Prev both close it.
    QTest::newRow("sectiune fara intrebari") << "d2" << 0 << true << "" << 0;
    QTest::newRow("sectiune fara intrebari: next inchide") << "d2 n" << 0 << false << "" << 0;
    QTest::newRow("sectiune fara intrebari: prev inchide") << "d2 p" << 0 << false << "" << 0;
    QTest::newRow("dupa rezultate se reia de la 0")
        << "d0 n n n n d1" << 0 << true << "B. Comunicare: intrebarea 1" << 2;
}

void TestFrmTest::tabelulStarilor()
{
    QFETCH(QString, pasi);
    QFETCH(int, q);
    QFETCH(bool, deschisa);
    QFETCH(QString, intrebare);
    QFETCH(int, randuri);

    executa(pasi);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), q);
    QCOMPARE(Incarcata(IdFereastra::frmTest), deschisa);
    // The controls can be read only while the window exists; for the rows that close it, test()
    // would return null.
    if (deschisa) {
        QCOMPARE(test()->lblIntrebare->text(), intrebare);
        QCOMPARE(randuriVizibile(), randuri);
    }
    // Section C can never be scored.
    QVERIFY(principala()->lblProc[2]->isHidden());
}

void TestFrmTest::altaSectiuneCuFereastraDeschisa()
{
    executa(QStringLiteral("d0 n"));
    frmTest* deschisa = test();
    deschide(1);
    // Comparing pointers proves that the open window is reused for the other section and not
    // replaced by a second one.
    QCOMPARE(test(), deschisa);
    QCOMPARE(ModelTest::Evaluarea().SectiuneCurenta(), 1);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    QCOMPARE(test()->lblCaption->text(), QStringLiteral("B. Comunicare"));
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("B. Comunicare: intrebarea 1"));
    deschide(0);
    QCOMPARE(test(), deschisa);
    // A was left on its second question when B was opened over it, without pressing X, so the
    // position is kept on this path as well.
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 1);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("A. Autonomie: intrebarea 2"));
}

void TestFrmTest::indexul21()
{
    QList<QList<int>> puncte;
    // Fills the section to its largest number of questions. The first variant is worth 0 and the
    // second 1, so leaving all the answers alone must give 0 of 21.
    for (int j = 0; j < kMaxIntrebari; ++j)
        puncte.append({0, 1});
    IncarcaModel(
        {FaSectiune(QStringLiteral("Lunga"), puncte), FaSectiune(QStringLiteral("Scurta"), {{1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());

    deschide(0);
    for (int j = 0; j < kMaxIntrebari; ++j)
        Click(test()->imgNext);
    // The valid question indexes are 0 to 20, so 21 is one past the last slot. Code that reads a
    // question by the current index must treat this value as the results view first.
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 21);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Rezultate"));
    Click(test()->imgX);
    // These clicks do not go through executa, so the closed window has to be deleted here before
    // the section is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 21);

    // Another section starts at its own first question.
    deschide(1);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Scurta: intrebarea 1"));
    QCOMPARE(randuriVizibile(), 2);

    // The long one opens on its results again, never on a slot past its 21.
    deschide(0);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 21);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Rezultate"));
    QCOMPARE(test()->lblProcent->text(), QStringLiteral("0%"));
    Click(test()->imgPrev);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 20);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Lunga: intrebarea 21"));
}

void TestFrmTest::raspunsulSeInregistreaza()
{
    executa(QStringLiteral("d0 o2"));
    // Option 2 is the third variant, since the recorded choice uses the same count from 0 as the
    // option buttons.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 2);
    // Choosing is not scoring.
    QVERIFY(principala()->lblProc[0]->isHidden());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].punctaj, 0);

    executa(QStringLiteral("n o3 p"));
    // Going to another question and back must restore the recorded choice of each question, not
    // the last button pressed: 2 for the first question and 3 for the second.
    QVERIFY(test()->optVariante[2]->isChecked());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[1].variantaAleasa, 3);
    executa(QStringLiteral("n"));
    QVERIFY(test()->optVariante[3]->isChecked());
    QVERIFY(!test()->optVariante[0]->isChecked());

    // The keyboard chooses like the mouse.
    test()->activateWindow();
    // Keyboard focus takes effect only in the active window, so the test waits for activation
    // before it relies on the arrow key.
    QVERIFY(QTest::qWaitForWindowActive(test()));
    test()->optVariante[3]->setFocus();
    // Up moves from option 3 to option 2, and the move alone must record the choice, without a
    // click or Enter.
    QTest::keyClick(test()->optVariante[3], Qt::Key_Up);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[1].variantaAleasa, 2);
}

void TestFrmTest::optVarianteSiRanduriGoale()
{
    // The second question has no variants at all. It still counts as a question with its own text,
    // and the eight rows filled for the first one must all disappear.
    IncarcaModel({FaSectiune(QStringLiteral("Opt"), {{1, 2, 3, 4, 5, 6, 7, 8}, {}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    deschide(0);
    QCOMPARE(randuriVizibile(), 8);
    QCOMPARE(test()->lblPunctaj[7]->text(), QStringLiteral("8 p"));
    QCOMPARE(test()->optVariante[7]->Text(), QStringLiteral("Varianta 1.8"));
    Click(test()->imgNext);
    QCOMPARE(randuriVizibile(), 0);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Opt: intrebarea 2"));
}

void TestFrmTest::dubluClic()
{
    // A double click on Next goes one question on; on an option it is one choice.
    deschide(0);
    DubluClic(test()->imgNext);
    // The second press of the double click must not count as another Next, which would give index
    // 2.
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 1);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("A. Autonomie: intrebarea 2"));

    // Counts the clicked signals, because the checked state alone would look the same after one
    // click or two.
    QSignalSpy clic(test()->optVariante[2], &QAbstractButton::clicked);
    DubluClic(test()->optVariante[2]);
    QCOMPARE(clic.count(), 1);
    QVERIFY(test()->optVariante[2]->isChecked());
    // The swallowed second press must not leave the button drawn as pressed.
    QVERIFY(!test()->optVariante[2]->isDown());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[1].variantaAleasa, 2);
}

void TestFrmTest::rezultate_data()
{
    QTest::addColumn<QList<QList<int>>>("puncte");
    // Holds one chosen variant for each question, in order. The test presses Next once per entry,
    // so a shorter list would stop before the results.
    QTest::addColumn<QList<int>>("alese");
    QTest::addColumn<int>("punctaj");
    QTest::addColumn<int>("maxim");
    QTest::addColumn<QString>("procent");
    // A full bar is 1700 twips wide, so each percent takes 17 twips.
    QTest::addColumn<double>("bara"); // twips

    // The choices earn 1 + 1 = 2 out of 2 + 1 = 3, which is 66.666... percent. The text is rounded
    // to two decimals with a comma, while the bar is 1133.33 twips.
    QTest::newRow("2 din 3") << QList<QList<int>>{{0, 1, 2}, {1, 0}} << QList<int>{1, 0} << 2 << 3
                             << QStringLiteral("66,67%") << 2.0 * 100 / 3 * 17;
    // The untouched first variants earn 1 + 2 = 3 of 3 + 4 = 7, so a section nobody changed is
    // still scored.
    QTest::newRow("nimic schimbat: primele variante")
        << QList<QList<int>>{{1, 3}, {2, 0, 4}} << QList<int>{0, 0} << 3 << 7 << QStringLiteral("42,86%")
        << 3.0 * 100 / 7 * 17;
    QTest::newRow("punctaj maxim") << QList<QList<int>>{{0, 2}, {5, 1}} << QList<int>{1, 0} << 7 << 7
                                   << QStringLiteral("100%") << 1700.0;
    QTest::newRow("zero") << QList<QList<int>>{{0, 2}} << QList<int>{0} << 0 << 2 << QStringLiteral("0%")
                          << 0.0;
    QTest::newRow("12,5") << QList<QList<int>>{{1, 8}} << QList<int>{0} << 1 << 8 << QStringLiteral("12,5%")
                          << 212.5;
    // The percentage keeps its sign, -1 of 2 being -50%, but the bar cannot have a negative width
    // and stops at 0.
    QTest::newRow("negativ: bara goala")
        << QList<QList<int>>{{-1, 2}} << QList<int>{0} << -1 << 2 << QStringLiteral("-50%") << 0.0;
}

void TestFrmTest::rezultate()
{
    QFETCH(QList<QList<int>>, puncte);
    QFETCH(QList<int>, alese);
    QFETCH(int, punctaj);
    QFETCH(int, maxim);
    QFETCH(QString, procent);
    QFETCH(double, bara);

    // The tested section comes second, so results written to the wrong row would show on the
    // first, which must stay hidden.
    IncarcaModel({FaSectiune(QStringLiteral("Unica"), {{1}}), FaSectiune(QStringLiteral("Test"), puncte)});
    PregatesteSectiuni(ModelTest::Evaluarea());
    deschide(1);
    for (int j = 0; j < alese.size(); ++j) {
        // Variant 0 is not clicked because it is already chosen when the question opens; these
        // rows therefore also check that default.
        if (alese[j] != 0)
            QTest::mouseClick(test()->optVariante[alese[j]], Qt::LeftButton);
        Click(test()->imgNext);
    }

    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), puncte.size());
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Rezultate"));
    QCOMPARE(randuriVizibile(), 0);
    QCOMPARE(test()->lblPunctajFinal->text(), QString::number(punctaj));
    QCOMPARE(test()->lblPunctajMaxim->text(), QString::number(maxim));
    QCOMPARE(test()->lblProcent->text(), procent);
    // The whole percentage is readable: nothing of it, the "%" included, is cut off.
    QVERIFY(test()->lblProcent->width() >= test()->lblProcent->fontMetrics().horizontalAdvance(procent));
    QCOMPARE(test()->lblProcent->pos(), RectTwips(5700, 3885, 1185, 495).topLeft());
    for (QWidget* c : std::initializer_list<QWidget*>{
             test()->imgBackRez, test()->lblPunctajFinal, test()->lblPunctajMaxim, test()->lblProcent,
             test()->lblLabelPunctajFinal, test()->lblLabelPunctajMaxim, test()->lblLabelProcent})
        QVERIFY2(!c->isHidden(), qPrintable(c->objectName()));
    QCOMPARE(test()->lblLabelPunctajFinal->text(), QStringLiteral("Punctaj final:"));
    QCOMPARE(test()->lblLabelPunctajMaxim->text(), QStringLiteral("Punctaj maxim:"));
    QCOMPARE(test()->lblLabelProcent->text(), QStringLiteral("Procent:"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].punctaj, punctaj);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].punctajMaxim, maxim);

    // The row shows the same text and a bar from the unrounded percentage.
    frmMain* m = principala();
    QVERIFY(!m->lblProc[1]->isHidden());
    QCOMPARE(m->lblProc[1]->text(), procent);
    QVERIFY(!m->shpProcent[1]->isHidden());
    // The tolerance is tight enough to catch a bar computed from the rounded text: 66.67 * 17 is
    // 1133.39, about 0.06 away from the expected 1133.33.
    QVERIFY(qAbs(m->shpProcent[1]->LatimeTwips() - bara) < 0.01);
    QCOMPARE(m->shpProcent[1]->width(), Px(bara));
    QCOMPARE(m->shpProcent[1]->height(), Px(390));
    QVERIFY(m->lblProc[0]->isHidden());
}

// A scored section whose answer changes is scored again at once: its stored results
// (what the sheet prints), its row and its results view agree with the answers.
void TestFrmTest::raspunsSchimbatDupaPunctare()
{
    executa(QStringLiteral("d1 o1 n n")); // B: 2 + 1 of 3
    QCOMPARE(principala()->lblProc[1]->text(), QStringLiteral("100%"));
    executa(QStringLiteral("p o1")); // the last answer now earns 0
    // The choice alone brings the stored score from 3 down to 2; Next has not been pressed since
    // the change.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].punctaj, 2);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].punctajMaxim, 3);
    QCOMPARE(principala()->lblProc[1]->text(), QStringLiteral("66,67%"));
    QCOMPARE(principala()->shpProcent[1]->width(), Px(2.0 * 100 / 3 * 17));
    executa(QStringLiteral("x"));
    QVERIFY(ModelTest::Evaluarea().EstePunctata(1));

    // The section reopens on that question; Next shows the same results.
    executa(QStringLiteral("d1"));
    QVERIFY(test()->optVariante[1]->isChecked());
    executa(QStringLiteral("n"));
    QCOMPARE(test()->lblProcent->text(), QStringLiteral("66,67%"));
    QCOMPARE(principala()->lblProc[1]->text(), QStringLiteral("66,67%"));
}

void TestFrmTest::tastaturaSiFocusul_data()
{
    QTest::addColumn<int>("inainte");
    QTest::addColumn<int>("inapoi");
    QTest::addColumn<int>("modificator");

    QTest::newRow("Alt+Dreapta, Alt+Stanga")
        << int(Qt::Key_Right) << int(Qt::Key_Left) << int(Qt::AltModifier);
    QTest::newRow("Page Down, Page Up")
        << int(Qt::Key_PageDown) << int(Qt::Key_PageUp) << int(Qt::NoModifier);
}

// Next and Prev by keyboard; the focus is always on the chosen answer of the question
// shown, so the arrow keys move on from there.
void TestFrmTest::tastaturaSiFocusul()
{
    QFETCH(int, inainte);
    QFETCH(int, inapoi);
    QFETCH(int, modificator);
    // Sends the key to whatever has the focus in the questionnaire, or to the window itself when
    // nothing has, as in real typing. The focus is looked up on each press because it moves with
    // the question, and deletions are run because the last press closes the window.
    const auto apasa = [this, modificator](int tasta) {
        QWidget* focus = test()->focusWidget() ? test()->focusWidget() : test();
        QTest::keyClick(focus, Qt::Key(tasta), Qt::KeyboardModifiers(modificator));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    executa(QStringLiteral("d0"));
    test()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(test()));
    QCOMPARE(QApplication::focusWidget(), test()->optVariante[0]);
    executa(QStringLiteral("o2"));

    apasa(inainte);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 1);
    QCOMPARE(QApplication::focusWidget(), test()->optVariante[0]);
    // The arrow keys choose from the answer shown as chosen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[1].variantaAleasa, 1);

    apasa(inapoi);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    // Back on the first question, the focus must land on the recorded answer, option 2, and not on
    // the first option. Focusing a button must not change the choice either.
    QCOMPARE(QApplication::focusWidget(), test()->optVariante[2]);
    QVERIFY(test()->optVariante[2]->isChecked());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 2);

    // Through the results view and out, as with the buttons.
    apasa(inainte);
    apasa(inainte);
    apasa(inainte);
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Rezultate"));
    QVERIFY(!principala()->lblProc[0]->isHidden());
    // The fourth step forward leaves the results view, which closes the window and resets the
    // index to 0.
    apasa(inainte);
    QVERIFY(!Incarcata(IdFereastra::frmTest));
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
}

// "Intrebarea 3 din 7": where the evaluator is, in a label clear of every other control.
void TestFrmTest::pozitia()
{
    executa(QStringLiteral("d0"));
    QLabel* pozitie = test()->lblPozitie;
    QVERIFY(!pozitie->isHidden());
    QCOMPARE(pozitie->text(), QStringLiteral("Intrebarea 1 din 3"));
    // The label must have room for the longest text it can need, with two digits in both numbers,
    // and not just for the three questions loaded here.
    QVERIFY(pozitie->width() >=
            pozitie->fontMetrics().horizontalAdvance(QStringLiteral("Intrebarea 21 din 21")));
    for (QWidget* control : test()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Children without an object name are left out, so a control added without a name would
        // escape this overlap check.
        if (control != pozitie && !control->objectName().isEmpty())
            QVERIFY2(!control->geometry().intersects(pozitie->geometry()), qPrintable(control->objectName()));
    }
    // bottom() is the last row inside the rectangle, so it must be strictly less than the window's
    // height.
    QVERIFY(pozitie->geometry().bottom() < test()->height());

    executa(QStringLiteral("n n"));
    QCOMPARE(pozitie->text(), QStringLiteral("Intrebarea 3 din 3"));
    executa(QStringLiteral("n"));
    QVERIFY(pozitie->isHidden());
    executa(QStringLiteral("p"));
    QVERIFY(!pozitie->isHidden());
    QCOMPARE(pozitie->text(), QStringLiteral("Intrebarea 3 din 3"));
    executa(QStringLiteral("x d1"));
    // The label is fetched again because X destroyed the window that the earlier pointer belonged
    // to.
    QCOMPARE(test()->lblPozitie->text(), QStringLiteral("Intrebarea 1 din 2"));
    // A section without questions has no position to show.
    executa(QStringLiteral("x d2"));
    QVERIFY(test()->lblPozitie->isHidden());
}

void TestFrmTest::sectiuneCareNuPoateFiPunctata_data()
{
    QTest::addColumn<QList<QList<int>>>("puncte");
    QTest::addColumn<bool>("punctataInainte");
    QTest::addColumn<QString>("motiv");

    // All variants are worth 0, so there is no maximum to divide by and a percentage cannot be
    // computed.
    QTest::newRow("maxim 0") << QList<QList<int>>{{0, 0}, {0, 0}} << false
                             << QStringLiteral("punctajul maxim este 0");
    // First scored with the small variants, then the total goes past 327: results that
    // no longer match the answers are not shown.
    QTest::newRow("total peste 327 dupa punctare: randul se goleste")
        << QList<QList<int>>{{1, 200}, {1, 200}} << true << QStringLiteral("prea mare");
}

void TestFrmTest::sectiuneCareNuPoateFiPunctata()
{
    QFETCH(QList<QList<int>>, puncte);
    QFETCH(bool, punctataInainte);
    QFETCH(QString, motiv);

    // Personal data unrelated to the section, set so that the end of the test can prove a failed
    // scoring leaves it alone.
    ModelTest::Evaluarea().SeteazaPersoana({"Pop", "", "9", "", "", "", "", ""});
    IncarcaModel({FaSectiune(QStringLiteral("Gresita"), puncte)});
    PregatesteSectiuni(ModelTest::Evaluarea());
    QString procentVechi;
    if (punctataInainte) {
        executa(QStringLiteral("d0 n n"));
        procentVechi = principala()->lblProc[0]->text();
        QCOMPARE(procentVechi, QStringLiteral("0,5%"));
        // Returns from the results to the first question and picks the variant worth 200 in both
        // questions. After the first pick the total is 201, and after the second it is 400.
        executa(QStringLiteral("p p o1 n o1"));
    } else {
        executa(QStringLiteral("d0 o1 n o1"));
    }
    // A copy taken after the last choice and before the Next that fails, so the later comparisons
    // show what that Next alone changed.
    const Sectiune inainte = ModelTest::Evaluarea().Sectiuni()[0];

    Click(test()->imgNext);

    auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
    QVERIFY(mesaj && mesaj->isVisible());
    QCOMPARE(mesaj->lblCaption->text(), QStringLiteral("Eroare"));
    QVERIFY2(mesaj->lblMessage->text().contains(QStringLiteral("Gresita")),
             qPrintable(mesaj->lblMessage->text()));
    QVERIFY2(mesaj->lblMessage->text().contains(motiv), qPrintable(mesaj->lblMessage->text()));
    // The message says what the main window now shows: no results for the section.
    QVERIFY2(mesaj->lblMessage->text().endsWith(
                 QStringLiteral("Sectiunea ramane fara rezultate; raspunsurile date au ramas.")),
             qPrintable(mesaj->lblMessage->text()));

    // Nothing is lost: the question is still on screen with its answer, the results and
    // the row are as before, the person data is untouched.
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 1);
    QVERIFY(Incarcata(IdFereastra::frmTest));
    QCOMPARE(test()->lblIntrebare->text(), QStringLiteral("Gresita: intrebarea 2"));
    QVERIFY(test()->optVariante[1]->isChecked());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 1);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[1].variantaAleasa, 1);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].punctaj, inainte.punctaj);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].punctajMaxim, inainte.punctajMaxim);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].procent, inainte.procent);
    // In the row that was scored before, this row had shown 0,5%, so it must have been emptied and
    // not merely left unfilled.
    QVERIFY(principala()->lblProc[0]->isHidden());
    QVERIFY(!ModelTest::Evaluarea().EstePunctata(0));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("9"));

    // The program goes on: the message closes and the screen answers again.
    Click(mesaj->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the message is closed, the questionnaire must accept input again; the Prev that
    // follows proves it by moving back to the first question.
    QVERIFY(test()->isEnabled());
    executa(QStringLiteral("p"));
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    QCOMPARE(gSfarsituri, 0);
}

// Supplies the main function with a QApplication, which widgets need. The moc include after it is
// required because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFrmTest)
#include "test_frmTest.moc"
