// The evaluation's one writer: what each change does to the state, what it announces,
// and a whole evaluation read out and loaded back.

#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "scoring/Punctaj.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

using ModelTest::FaSectiune;

// Every signal of the evaluation, counted.
struct Ascultator {
    // The spies connect here, so only signals sent after construction are counted. Each case
    // therefore builds its Ascultator after its preparing calls.
    explicit Ascultator(Evaluare& e)
        : persoana(&e, &Evaluare::persoanaSchimbata), raspuns(&e, &Evaluare::raspunsSchimbat),
          rezultat(&e, &Evaluare::rezultatSchimbat), pozitie(&e, &Evaluare::pozitieSchimbata),
          fisaNoua(&e, &Evaluare::fisaNoua), inlocuita(&e, &Evaluare::stareInlocuita),
          schimbata(&e, &Evaluare::schimbata)
    {
    }
    QSignalSpy persoana, raspuns, rezultat, pozitie, fisaNoua, inlocuita, schimbata;
};

} // namespace

// One Evaluare serves every case. Qt Test calls init() before each case and before each data row,
// so a case starts from the same questionnaire whatever the previous one left behind.
class TestEvaluare : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void chestionarNou();
    void persoana();
    void raspunsulSiSemnalele();
    void punctare();
    void raspunsSchimbatInSectiunePunctata();
    void raspunsCareNuMaiPoateFiPunctat();
    void fiecareSectiuneIsiPastreazaIntrebarea();
    void resetarea();
    void stareaCitita();
    void stareaIncarcata();
    void stareCuRaspunsGresit();
    void pozitiiInafaraSectiunii_data();
    void pozitiiInafaraSectiunii();
    void douaEvaluariAlaturi();

private:
    Evaluare e;
};

void TestEvaluare::init()
{
    // A: 2 of 3 at best per question; B: two questions; C: no questions.
    std::array<Sectiune, kMaxSectiuni> model{};
    // Variant 0 is chosen until a case says otherwise, so A starts at 0 + 2 = 2 points. Its
    // maximum is 3 + 2 = 5, the best variant of each question.
    model[0] = FaSectiune(QStringLiteral("A"), {{0, 1, 3}, {2, 0}});
    // Three questions with best variants 2, 1 and 1, so the maximum is 4, and the untouched
    // answers give 0 + 1 + 0 = 1. Question indexes run from 0 to 2, and index 3 is the section's
    // results view.
    model[1] = FaSectiune(QStringLiteral("B"), {{0, 2}, {1, 0}, {0, 1}});
    model[2] = FaSectiune(QStringLiteral("C"), {});
    e.IncarcaChestionar(model, 3);
    e.SeteazaPersoana({});
}

void TestEvaluare::chestionarNou()
{
    // A score, an open section and a question other than the defaults, so that the new
    // questionnaire has something to undo.
    e.PuncteazaSectiune(0);
    e.DeschideSectiune(1);
    e.SeteazaIntrebareCurenta(2);
    Ascultator a(e);
    std::array<Sectiune, kMaxSectiuni> model{};
    model[0] = FaSectiune(QStringLiteral("Unica"), {{1}});
    e.IncarcaChestionar(model, 1);
    QCOMPARE(e.NrSectiuni(), 1);
    QCOMPARE(e.Sectiuni()[0].nume, QStringLiteral("Unica"));
    QVERIFY(!e.EstePunctata(0));
    QCOMPARE(e.SectiuneCurenta(), 0);
    QCOMPARE(e.IntrebareCurenta(), 0);
    // Section 1 is no longer part of the questionnaire, yet its remembered question must be back
    // at 0 too.
    QCOMPARE(e.IntrebareCurenta(1), 0);
    // Replacing the questionnaire is announced once as a whole, however many sections and
    // positions it resets.
    QCOMPARE(a.inlocuita.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);
}

void TestEvaluare::persoana()
{
    Ascultator a(e);
    // Every text is different, so a value stored under the wrong field shows up in the checks by
    // CampPersoana below.
    DatePersoana date{"Pop", "Ana", "9", "Cluj", "grav", "Ionescu", "psiholog", "01.02.2024"};
    e.SeteazaPersoana(date);
    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(e.Persoana(CampPersoana::Varsta), QStringLiteral("9"));
    QCOMPARE(e.Persoana(CampPersoana::DataCompletarii), QStringLiteral("01.02.2024"));
    QCOMPARE(e.Persoana(CampPersoana::TipHandicap), QStringLiteral("grav"));
    QCOMPARE(e.Persoana(), date);
    QCOMPARE(a.persoana.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);

    // The same texts again change nothing and say nothing.
    e.SeteazaPersoana(date);
    QCOMPARE(a.persoana.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);
}

void TestEvaluare::raspunsulSiSemnalele()
{
    Ascultator a(e);
    e.AlegeVarianta(1, 2, 1);
    QCOMPARE(e.Sectiuni()[1].intrebari[2].variantaAleasa, 1);
    QCOMPARE(a.raspuns.count(), 1);
    // The signal carries the section and the question, both counted from 0, but not the chosen
    // variant.
    QCOMPARE(a.raspuns.at(0), (QVariantList{1, 2}));
    // Choosing is not scoring.
    QCOMPARE(a.rezultat.count(), 0);
    QVERIFY(!e.EstePunctata(1));

    // This call and the four below must leave the counts at 1. A repeated answer is no change, and
    // an index outside its range is ignored without an exception. The kMax constants are the first
    // values past the end.
    e.AlegeVarianta(1, 2, 1); // the same answer
    e.AlegeVarianta(1, kMaxIntrebari, 1);
    e.AlegeVarianta(kMaxSectiuni, 0, 1);
    e.AlegeVarianta(1, 0, kMaxVariante);
    e.AlegeVarianta(1, 0, -1);
    QCOMPARE(a.raspuns.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);
    // The two bad variants were aimed at this question, which keeps its first variant.
    QCOMPARE(e.Sectiuni()[1].intrebari[0].variantaAleasa, 0);
}

void TestEvaluare::punctare()
{
    QCOMPARE(e.PrimaNepunctata(), 0);
    Ascultator a(e);
    // Variant 1 of the first question is worth 1 and the untouched second question gives 2, hence
    // the score of 3 out of 5 below.
    e.AlegeVarianta(0, 0, 1);
    e.PuncteazaSectiune(0);
    QVERIFY(e.EstePunctata(0));
    QCOMPARE(e.Sectiuni()[0].punctaj, 3);
    QCOMPARE(e.Sectiuni()[0].punctajMaxim, 5);
    QCOMPARE(a.rezultat.count(), 1);
    QCOMPARE(a.rezultat.at(0), QVariantList{0});
    QCOMPARE(e.PrimaNepunctata(), 1);

    e.PuncteazaSectiune(1);
    // Section C has no questions: its maximum is 0 and it can never be scored.
    QVERIFY_THROWS_EXCEPTION(EroarePunctaj, e.PuncteazaSectiune(2));
    QVERIFY(!e.EstePunctata(2));
    // The section that could not be scored stays the first open one, since A and B before it are
    // scored.
    QCOMPARE(e.PrimaNepunctata(), 2);
    // One announcement each for A and B. The failed scoring of C announces nothing.
    QCOMPARE(a.rezultat.count(), 2);
}

void TestEvaluare::raspunsSchimbatInSectiunePunctata()
{
    e.PuncteazaSectiune(0); // 2 of 5
    QCOMPARE(e.Sectiuni()[0].punctaj, 2);
    Ascultator a(e);
    // Variant 2 is worth 3, so the score goes from 0 + 2 = 2 to 3 + 2 = 5, the maximum. A section
    // already scored is scored again within the same call.
    e.AlegeVarianta(0, 0, 2);
    QVERIFY(e.EstePunctata(0));
    QCOMPARE(e.Sectiuni()[0].punctaj, 5);
    QCOMPARE(e.Sectiuni()[0].procent, 100.0f);
    QCOMPARE(a.rezultat.count(), 1);
    // The new answer and the new result together count as one change.
    QCOMPARE(a.schimbata.count(), 1);

    // An open section is not scored by an answer.
    e.AlegeVarianta(1, 0, 1);
    QVERIFY(!e.EstePunctata(1));
    // The answers would now give 2 + 1 + 0 = 3, but the score stays 0 until PuncteazaSectiune is
    // called for the section.
    QCOMPARE(e.Sectiuni()[1].punctaj, 0);
    QCOMPARE(a.rezultat.count(), 1);
}

void TestEvaluare::raspunsCareNuMaiPoateFiPunctat()
{
    std::array<Sectiune, kMaxSectiuni> model{};
    // Each question can give 200, so the total can grow from 201, which is still accepted, to 400,
    // which is not.
    model[0] = FaSectiune(QStringLiteral("Mare"), {{1, 200}, {1, 200}});
    e.IncarcaChestionar(model, 1);
    e.AlegeVarianta(0, 0, 1);
    e.PuncteazaSectiune(0); // 201
    Ascultator a(e);
    e.AlegeVarianta(0, 1, 1); // 400: past what a percentage can hold
    // The answer is kept although the section can no longer be scored with it. The old score of
    // 201 would not match the answers any more, so the section goes back to being open.
    QCOMPARE(e.Sectiuni()[0].intrebari[1].variantaAleasa, 1);
    QVERIFY(!e.EstePunctata(0));
    QCOMPARE(e.PrimaNepunctata(), 0);
    // Losing a result is announced like gaining one, so a listener does not go on showing the old
    // score.
    QCOMPARE(a.rezultat.count(), 1);
}

void TestEvaluare::fiecareSectiuneIsiPastreazaIntrebarea()
{
    Ascultator a(e);
    e.DeschideSectiune(1);
    e.SeteazaIntrebareCurenta(2);
    QCOMPARE(e.SectiuneCurenta(), 1);
    QCOMPARE(e.IntrebareCurenta(), 2);

    // A section never opened starts at its first question.
    e.DeschideSectiune(0);
    QCOMPARE(e.IntrebareCurenta(), 0);
    e.SeteazaIntrebareCurenta(1);
    e.DeschideSectiune(1);
    QCOMPARE(e.IntrebareCurenta(), 2);
    QCOMPARE(e.IntrebareCurenta(0), 1);
    QCOMPARE(e.IntrebareCurenta(1), 2);
    // Three sections opened and two questions set, each of them a real move: 5 announcements.
    QCOMPARE(a.pozitie.count(), 5);

    // The first two calls repeat the current position and the other three fall outside the limits,
    // so none moves anything or is announced.
    e.DeschideSectiune(1);
    e.SeteazaIntrebareCurenta(2);
    // kMaxIntrebari itself is not used as the bad value: in a section with that many questions it
    // would be the index of the results view.
    e.SeteazaIntrebareCurenta(kMaxIntrebari + 1);
    e.SeteazaIntrebareCurenta(-1);
    e.DeschideSectiune(kMaxSectiuni);
    QCOMPARE(a.pozitie.count(), 5);
    QCOMPARE(e.SectiuneCurenta(), 1);
    QCOMPARE(e.IntrebareCurenta(), 2);
}

void TestEvaluare::resetarea()
{
    e.SeteazaPersoana({"Pop", "Ana", "9", "Cluj", "grav", "Ionescu", "psiholog", "01.02.2024"});
    e.AlegeVarianta(0, 1, 1);
    e.PuncteazaSectiune(0);
    e.DeschideSectiune(1);
    e.SeteazaIntrebareCurenta(2);
    Ascultator a(e);

    e.ReseteazaFisa();

    // A new sheet clears what describes the child and puts the age at "0", but keeps the last
    // three fields: who fills it in, their job and the date.
    QCOMPARE(e.Persoana(), (DatePersoana{"", "", "0", "", "", "Ionescu", "psiholog", "01.02.2024"}));
    QCOMPARE(e.Sectiuni()[0].intrebari[1].variantaAleasa, 0);
    QCOMPARE(e.Sectiuni()[0].punctaj, 0);
    QVERIFY(!e.EstePunctata(0));
    QCOMPARE(e.SectiuneCurenta(), 0);
    QCOMPARE(e.IntrebareCurenta(), 0);
    // The question is forgotten for every section, not only for the one that was open.
    QCOMPARE(e.IntrebareCurenta(1), 0);
    // A reset is announced both as a new sheet and as a replaced state. Loading a state, in
    // stareaIncarcata, sends only the second.
    QCOMPARE(a.fisaNoua.count(), 1);
    QCOMPARE(a.inlocuita.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);
}

void TestEvaluare::stareaCitita()
{
    e.SeteazaPersoana({"Pop", "Ana", "9", "Cluj", "grav", "Ionescu", "psiholog", "01.02.2024"});
    // B then gives 2 + 1 + 0 = 3 out of 4, which is the 75 percent read at the end.
    e.AlegeVarianta(1, 0, 1);
    e.PuncteazaSectiune(1);
    e.DeschideSectiune(1);
    // B has questions 0 to 2, so 3 is its results view. The position must survive the move to
    // section A below.
    e.SeteazaIntrebareCurenta(3);
    e.DeschideSectiune(0);
    e.SeteazaIntrebareCurenta(1);

    const StareEvaluare s = e.Stare();
    QCOMPARE(s.persoana[0], QStringLiteral("Pop"));
    QCOMPARE(s.sectiuneCurenta, 0);
    QCOMPARE(s.sectiuni[0].intrebareCurenta, 1);
    QCOMPARE(s.sectiuni[1].intrebareCurenta, 3);
    QCOMPARE(s.sectiuni[1].raspunsuri[0], 1);
    QVERIFY(s.sectiuni[1].punctata);
    QVERIFY(!s.sectiuni[0].punctata);
    QCOMPARE(s.sectiuni[1].punctaj, 3);
    QCOMPARE(s.sectiuni[1].punctajMaxim, 4);
    QCOMPARE(s.sectiuni[1].procent, 75.0f);
}

void TestEvaluare::stareaIncarcata()
{
    e.AlegeVarianta(1, 0, 1);
    e.PuncteazaSectiune(1);
    StareEvaluare s = e.Stare();
    s.persoana = {"Pop", "Ana", "9", "Cluj", "grav", "Ionescu", "psiholog", "01.02.2024"};
    // Worth 3 + 0 = 3 points. The state still holds 0 as the score of A, so the 3 expected after
    // loading can only come from computing it.
    s.sectiuni[0].raspunsuri = {2, 1};
    s.sectiuni[0].punctata = true;
    s.sectiuni[0].intrebareCurenta = 2; // its results view
    s.sectiuni[1].intrebareCurenta = 1;
    // A stored result that no longer matches its answers is computed again.
    s.sectiuni[1].punctaj = 99;
    s.sectiuneCurenta = 1;

    // Clears the answers and the score set above, so that what is found after loading comes from
    // the state. The Ascultator is made afterwards so as not to count this reset.
    e.ReseteazaFisa();
    Ascultator a(e);
    e.IncarcaStare(s);

    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(e.Persoana(CampPersoana::FunctiaLocMunca), QStringLiteral("psiholog"));
    QCOMPARE(e.Sectiuni()[0].intrebari[0].variantaAleasa, 2);
    QCOMPARE(e.Sectiuni()[0].intrebari[1].variantaAleasa, 1);
    QVERIFY(e.EstePunctata(0));
    QCOMPARE(e.Sectiuni()[0].punctaj, 3);
    QVERIFY(e.EstePunctata(1));
    QCOMPARE(e.Sectiuni()[1].punctaj, 3);
    QCOMPARE(e.SectiuneCurenta(), 1);
    QCOMPARE(e.IntrebareCurenta(), 1);
    QCOMPARE(e.IntrebareCurenta(0), 2);
    // A and B are both loaded as scored, which leaves C as the first open section.
    QCOMPARE(e.PrimaNepunctata(), 2);
    QCOMPARE(a.inlocuita.count(), 1);
    QCOMPARE(a.schimbata.count(), 1);
    QCOMPARE(a.fisaNoua.count(), 0);

    // What is read back is what was loaded, the results as computed.
    s.sectiuni[0].punctaj = 3;
    // Takes the place of the 99 stored above, since Stare() gives the computed score.
    s.sectiuni[1].punctaj = 3;
    const StareEvaluare citita = e.Stare();
    QCOMPARE(citita.persoana, s.persoana);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(citita.sectiuni[i].raspunsuri, s.sectiuni[i].raspunsuri);
        QCOMPARE(citita.sectiuni[i].punctata, s.sectiuni[i].punctata);
        QCOMPARE(citita.sectiuni[i].punctaj, s.sectiuni[i].punctaj);
        QCOMPARE(citita.sectiuni[i].intrebareCurenta, s.sectiuni[i].intrebareCurenta);
    }
}

void TestEvaluare::stareCuRaspunsGresit()
{
    e.SeteazaPersoana({"Pop"});
    e.AlegeVarianta(0, 0, 2);
    const StareEvaluare inainte = e.Stare();
    StareEvaluare s;
    s.persoana = {"Ion"};
    // Both indexes count from 0: this is the second question, whose variants are 0 and 1. The
    // message counts questions from 1, hence "intrebarea 2".
    s.sectiuni[1].raspunsuri[1] = 2; // question 2 of B has two variants
    Ascultator a(e);
    try {
        e.IncarcaStare(s);
        QFAIL("a wrong answer was loaded");
    } catch (const EroareEvaluare& eroare) {
        QVERIFY2(eroare.mesaj().contains(QStringLiteral("intrebarea 2 din sectiunea 'B'")),
                 qPrintable(eroare.mesaj()));
    }
    // A refused state changes nothing: the person, which is valid in it, is not taken over either,
    // the earlier answers remain and no change is announced.
    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(e.Stare().sectiuni[0].raspunsuri, inainte.sectiuni[0].raspunsuri);
    QCOMPARE(a.schimbata.count(), 0);
}

// The position just past the last question is the results view, which is kept only for a scored
// section. Any other position outside the questions falls back to 0.
void TestEvaluare::pozitiiInafaraSectiunii_data()
{
    QTest::addColumn<int>("sectiune");
    QTest::addColumn<int>("intrebare");
    QTest::addColumn<bool>("punctata");
    QTest::addColumn<int>("asteptata");

    QTest::newRow("in sectiune") << 1 << 2 << false << 2;
    QTest::newRow("rezultate, punctata") << 1 << 3 << true << 3;
    QTest::newRow("rezultate, nepunctata") << 1 << 3 << false << 0;
    QTest::newRow("dupa rezultate") << 1 << 4 << true << 0;
    QTest::newRow("negativa") << 1 << -1 << false << 0;
    QTest::newRow("sectiune fara intrebari") << 2 << 1 << false << 0;
    // Index 5 has a place in the state but lies past the three sections in use, so the open
    // section falls back to 0 as well.
    QTest::newRow("sectiune nefolosita") << 5 << 1 << false << 0;
}

void TestEvaluare::pozitiiInafaraSectiunii()
{
    QFETCH(int, sectiune);
    QFETCH(int, intrebare);
    QFETCH(bool, punctata);
    QFETCH(int, asteptata);

    StareEvaluare s;
    s.sectiuni[sectiune].intrebareCurenta = static_cast<qint16>(intrebare);
    s.sectiuni[sectiune].punctata = punctata;
    // The section under test is also the open one, so each row checks the question and the choice
    // of section together.
    s.sectiuneCurenta = static_cast<qint16>(sectiune);
    e.IncarcaStare(s);
    QCOMPARE(e.IntrebareCurenta(sectiune), asteptata);
    // The open section must be one of the questionnaire's.
    QCOMPARE(e.SectiuneCurenta(), sectiune < e.NrSectiuni() ? sectiune : 0);
}

// Each evaluation is its own: one filled in, scored and moved changes nothing of another, which
// announces nothing, and an edition installed in one is not the other's.
void TestEvaluare::douaEvaluariAlaturi()
{
    Evaluare alta;
    std::array<Sectiune, kMaxSectiuni> model{};
    model[0] = FaSectiune(QStringLiteral("Unica"), {{0, 4}});
    alta.IncarcaChestionar(model, 1);
    alta.SeteazaPersoana({"Radu", "Ion", "5", "", "", "", "", ""});
    const StareEvaluare inainte = alta.Stare();
    // Made after the other evaluation is set up, so any signal counted here would come from the
    // changes made to e.
    Ascultator a(alta);

    e.SeteazaPersoana({"Pop", "Ana", "9", "Cluj", "grav", "Ionescu", "psiholog", "01.02.2024"});
    e.AlegeVarianta(0, 1, 1);
    e.PuncteazaSectiune(0);
    e.DeschideSectiune(1);
    e.SeteazaIntrebareCurenta(2);
    e.IncarcaEditia(EditieDinOcteti(QByteArray(), QStringLiteral("gol.dat")));

    QCOMPARE(alta.NrSectiuni(), 1);
    QCOMPARE(alta.Sectiuni()[0].nume, QStringLiteral("Unica"));
    QCOMPARE(alta.Persoana(), inainte.persoana);
    QVERIFY(!alta.EstePunctata(0));
    QCOMPARE(alta.SectiuneCurenta(), 0);
    QCOMPARE(alta.IntrebareCurenta(), 0);
    QVERIFY(!alta.Editie());
    // Shows that the edition really was installed in e, without which the check on the other
    // evaluation would prove nothing.
    QVERIFY(e.Editie());
    QCOMPARE(a.schimbata.count(), 0);
}

QTEST_GUILESS_MAIN(TestEvaluare)
#include "test_evaluare.moc"
