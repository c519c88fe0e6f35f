// A section's points, maximum and percentage, their rounding and their text.
#include "scoring/Punctaj.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace
{

using Puncte = QList<QList<int>>;

// A section whose question j offers the points puncte[j] and has variant alese[j] chosen.
Sectiune sectiune(const Puncte& puncte, const QList<int>& alese)
{
    // alese needs at least as many entries as puncte, since it is read by the same index. Its
    // values are not checked against the variants, which lets a test choose an answer that does
    // not exist.
    Sectiune s;
    s.nume = QStringLiteral("Comunicare");
    s.nrIntrebari = qint16(puncte.size());
    for (int j = 0; j < puncte.size(); ++j) {
        Intrebare& q = s.intrebari[j];
        // The count comes from the list, so an empty inner list makes a question without variants.
        q.nrVariante = qint16(puncte[j].size());
        q.variantaAleasa = qint16(alese[j]);
        for (int k = 0; k < puncte[j].size(); ++k)
            q.variante[k] = {QStringLiteral("V%1").arg(k), qint16(puncte[j][k])};
    }
    return s;
}

// QCOMPARE treats floats as equal when they differ by about one part in 100000. Nine significant
// digits tell any two different floats apart, so comparing these texts is exact: 66.666664f gives
// 66.6666641, while the next float up gives 66.6666718.
QString exact(float f)
{
    return QString::number(double(f), 'g', 9);
}

} // namespace

// The tests go from the parts to the whole: the maximum of one question, rounding to two decimals,
// the percentage text, then the scoring of a section. They share no state, and each slot ending in
// _data supplies the rows for the test of the same name.
class TestPunctaj : public QObject
{
    Q_OBJECT

private slots:
    void punctajMaximIntrebare_data();
    void punctajMaximIntrebare();
    void rotunjeste2_data();
    void rotunjeste2();
    void rotunjeste2Depasire_data();
    void rotunjeste2Depasire();
    void textProcent_data();
    void textProcent();
    void textProcentInLocalaSistemului();
    void textProcentDepasire();
    void calculeazaSectiune_data();
    void calculeazaSectiune();
    void calculeazaSectiuneEsec_data();
    void calculeazaSectiuneEsec();
};

// The maximum has to start from variant 0, not from zero: with -3, -1 and -2 a start at zero would
// give 0 instead of -1. The same start explains the last row, where a count of 0 still gives the 6
// points of variant 0.
void TestPunctaj::punctajMaximIntrebare_data()
{
    QTest::addColumn<QList<int>>("puncte");
    QTest::addColumn<int>("nrVariante");
    QTest::addColumn<int>("asteptat");

    QTest::newRow("cel mai mare pe o varianta ulterioara") << QList<int>{1, 5, 3} << 3 << 5;
    QTest::newRow("cel mai mare pe ultima varianta") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 8 << 7;
    QTest::newRow("o singura varianta") << QList<int>{4} << 1 << 4;
    QTest::newRow("fara variante") << QList<int>{} << 0 << 0;
    QTest::newRow("toate negative") << QList<int>{-3, -1, -2} << 3 << -1;
    // Slot 1 holds 9 points but lies beyond the count of 1, so leftovers in unused slots must not
    // raise the maximum.
    QTest::newRow("slotul de dupa numaratoare nu conteaza") << QList<int>{2, 9} << 1 << 2;
    QTest::newRow("fara variante in uz: varianta 0") << QList<int>{6, 9} << 0 << 6;
}

void TestPunctaj::punctajMaximIntrebare()
{
    QFETCH(QList<int>, puncte);
    QFETCH(int, nrVariante);
    QFETCH(int, asteptat);
    Intrebare q;
    // The count is set apart from the points, so that a row can fill more slots than are in use.
    q.nrVariante = qint16(nrVariante);
    for (int k = 0; k < puncte.size(); ++k)
        q.variante[k].puncte = qint16(puncte[k]);
    QCOMPARE(PunctajMaximIntrebare(q), qint16(asteptat));
}

// Exact halves go to the even hundredth: 0.125 is 12.5 hundredths and becomes 12, while 0.375 is
// 37.5 and becomes 38. A value that only looks like a half follows its real float value.
void TestPunctaj::rotunjeste2_data()
{
    QTest::addColumn<float>("valoare");
    QTest::addColumn<float>("asteptat");

    QTest::newRow("0.125 -> 0.12 (la par)") << 0.125f << 0.12f;
    QTest::newRow("0.375 -> 0.38 (la par)") << 0.375f << 0.38f;
    QTest::newRow("-0.125 -> -0.12") << -0.125f << -0.12f;
    QTest::newRow("12.5") << 12.5f << 12.5f;
    QTest::newRow("2 din 3") << 66.666664f << 66.67f;
    // The float is really about 2.67499995. Multiplying by 100 in float arithmetic would give
    // exactly 267.5 and round to 2.68, so the product needs more precision than a float has.
    QTest::newRow("2.675 este sub jumatate ca float") << 2.675f << 2.67f;
    QTest::newRow("0.005 este sub jumatate ca float") << 0.005f << 0.0f;
    QTest::newRow("0") << 0.0f << 0.0f;
    QTest::newRow("100") << 100.0f << 100.0f;
    QTest::newRow("327.67, cel mai mare") << 327.67f << 327.67f;
    // About 32767.4988 hundredths is above 32767 yet accepted, because it rounds down to 32767.
    // The limit applies to the rounded number, not to the value before rounding.
    QTest::newRow("327.675 ca float rotunjeste in jos") << 327.675f << 327.67f;
    QTest::newRow("-327.68, cel mai mic") << -327.68f << -327.68f;
}

void TestPunctaj::rotunjeste2()
{
    QFETCH(float, valoare);
    QFETCH(float, asteptat);
    QCOMPARE(exact(Rotunjeste2(valoare)), exact(asteptat));
}

// The hundredths must fit in 16 bits, from -32768 to 32767. The first two rows are one step
// outside: 32768 and -32769. NaN needs its own row because its ordered comparisons are all false,
// so a test for "too large or too small" alone would let it through.
void TestPunctaj::rotunjeste2Depasire_data()
{
    QTest::addColumn<float>("valoare");

    QTest::newRow("327.68") << 327.68f;
    QTest::newRow("-327.69") << -327.69f;
    QTest::newRow("1e9") << 1e9f;
    QTest::newRow("infinit") << std::numeric_limits<float>::infinity();
    QTest::newRow("minus infinit") << -std::numeric_limits<float>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
}

// Catching the base class shows that code handling std::runtime_error also receives this error,
// and the cast then checks that it is the scoring error and not another one. A null result of the
// cast fails the check.
void TestPunctaj::rotunjeste2Depasire()
{
    QFETCH(float, valoare);
    try {
        Rotunjeste2(valoare);
        QFAIL("the value was rounded");
    } catch (const std::runtime_error& e) {
        QVERIFY(dynamic_cast<const EroarePunctaj*>(&e));
        QVERIFY2(
            QString::fromUtf8(e.what()).contains(QStringLiteral("nu poate fi rotunjita la doua zecimale")),
            e.what());
    }
}

void TestPunctaj::textProcent_data()
{
    QTest::addColumn<float>("procent");
    QTest::addColumn<QString>("locala");
    QTest::addColumn<QString>("asteptat");

    const QString ro = QStringLiteral("ro_RO");
    const QString en = QStringLiteral("en_US");
    QTest::newRow("2 din 3, ro") << 66.666664f << ro << QStringLiteral("66,67%");
    QTest::newRow("2 din 3, en") << 66.666664f << en << QStringLiteral("66.67%");
    QTest::newRow("100") << 100.0f << ro << QStringLiteral("100%");
    QTest::newRow("0") << 0.0f << ro << QStringLiteral("0%");
    QTest::newRow("12.5, ro") << 12.5f << ro << QStringLiteral("12,5%");
    QTest::newRow("12.5, en") << 12.5f << en << QStringLiteral("12.5%");
    QTest::newRow("0.125 la par") << 0.125f << ro << QStringLiteral("0,12%");
    QTest::newRow("2 din 7") << 28.571428f << ro << QStringLiteral("28,57%");
    QTest::newRow("1 din 3") << 33.333332f << ro << QStringLiteral("33,33%");
    QTest::newRow("0.1") << 0.1f << ro << QStringLiteral("0,1%");
    QTest::newRow("negativ") << -50.0f << ro << QStringLiteral("-50%");
    // -0.001 rounds to zero, and the text must not keep the minus sign as "-0%".
    QTest::newRow("negativ rotunjit la zero") << -0.001f << ro << QStringLiteral("0%");
    QTest::newRow("327.67, fara separator de mii") << 327.67f << ro << QStringLiteral("327,67%");
}

void TestPunctaj::textProcent()
{
    QFETCH(float, procent);
    QFETCH(QString, locala);
    QFETCH(QString, asteptat);
    // The locale is passed in, so these rows do not depend on the settings of the machine.
    QCOMPARE(TextProcent(procent, QLocale(locala)), asteptat);
}

// The evaluators' regional settings give the decimal separator.
void TestPunctaj::textProcentInLocalaSistemului()
{
    // The locale is checked first, so that a wrongly configured machine is reported as such and
    // not as a formatting error.
    QVERIFY2(QLocale::system().name() == QStringLiteral("ro_RO"),
             "the tests run in the ro_RO locale (LC_ALL=ro_RO.UTF-8)");
    QCOMPARE(TextProcent(66.666664f), QStringLiteral("66,67%"));
}

// 400 would be 40000 hundredths, above 32767, so the rounding error must reach the caller instead
// of a wrong text.
void TestPunctaj::textProcentDepasire()
{
    QVERIFY_THROWS_EXCEPTION(EroarePunctaj, TextProcent(400.0f, QLocale(QStringLiteral("ro_RO"))));
}

// punctaj adds the points of the chosen variants and maxim adds the highest of each question. For
// the row with only first variants that is 1 + 2 = 3 of 3 + 5 = 8, or 37.5. The percentages are
// expected unrounded, since rounding belongs to the text.
void TestPunctaj::calculeazaSectiune_data()
{
    QTest::addColumn<Puncte>("puncte");
    QTest::addColumn<QList<int>>("alese");
    QTest::addColumn<int>("punctaj");
    QTest::addColumn<int>("maxim");
    QTest::addColumn<float>("procent");

    QTest::newRow("2 din 3") << Puncte{{0, 1}, {0, 1, 2}} << QList<int>{1, 1} << 2 << 3 << 66.666664f;
    QTest::newRow("punctaj maxim") << Puncte{{0, 1, 2}, {3, 0}} << QList<int>{2, 0} << 5 << 5 << 100.0f;
    QTest::newRow("zero puncte") << Puncte{{0, 4}} << QList<int>{0} << 0 << 4 << 0.0f;
    QTest::newRow("neraspuns: primele variante")
        << Puncte{{1, 3}, {2, 0, 5}} << QList<int>{0, 0} << 3 << 8 << 37.5f;
    QTest::newRow("cel mai mare pe o varianta ulterioara")
        << Puncte{{0, 1, 7, 2}} << QList<int>{3} << 2 << 7 << 28.571428f;
    QTest::newRow("intrebare fara variante") << Puncte{{}, {0, 2}} << QList<int>{0, 1} << 2 << 2 << 100.0f;
    // 327 is the largest score accepted, because 327 * 100 = 32700 still fits in 16 bits while 328
    // * 100 = 32800 does not. The negative side has the same limit at -327.
    QTest::newRow("punctaj realizat 327")
        << Puncte{{0, 327}, {0, 100}} << QList<int>{1, 0} << 327 << 427 << float(32700.0 / 427.0);
    QTest::newRow("punctaj realizat -327") << Puncte{{-327, 200}} << QList<int>{0} << -327 << 200 << -163.5f;
    QTest::newRow("punctaj negativ") << Puncte{{-1, 2}} << QList<int>{0} << -1 << 2 << -50.0f;
}

// Scoring replaces whatever the section held from an earlier scoring.
void TestPunctaj::calculeazaSectiune()
{
    QFETCH(Puncte, puncte);
    QFETCH(QList<int>, alese);
    QFETCH(int, punctaj);
    QFETCH(int, maxim);
    QFETCH(float, procent);

    Sectiune s = sectiune(puncte, alese);
    // The three 99s stand for an earlier result; a field that scoring added to or left alone would
    // show up in the comparisons.
    s.punctaj = 99;
    s.punctajMaxim = 99;
    s.procent = 99.0f;
    CalculeazaPunctajSectiune(s);
    QCOMPARE(s.punctaj, qint16(punctaj));
    QCOMPARE(s.punctajMaxim, qint16(maxim));
    QCOMPARE(exact(s.procent), exact(procent));
}

// Each row breaks one step of the scoring, and motiv is the reason expected after the fixed
// beginning of the message. A maximum of 0 is refused because the percentage divides by it; a
// section without questions ends in the same case.
void TestPunctaj::calculeazaSectiuneEsec_data()
{
    QTest::addColumn<Puncte>("puncte");
    QTest::addColumn<QList<int>>("alese");
    QTest::addColumn<QString>("motiv");

    QTest::newRow("punctaj realizat 328") << Puncte{{0, 328}, {0, 100}} << QList<int>{1, 0}
                                          << QStringLiteral("punctajul realizat 328 este prea mare");
    QTest::newRow("punctaj realizat -328")
        << Puncte{{-328, 400}} << QList<int>{0} << QStringLiteral("punctajul realizat -328 este prea mare");
    QTest::newRow("punctaj maxim 0") << Puncte{{0, 0}, {0}} << QList<int>{1, 0}
                                     << QStringLiteral("punctajul maxim este 0");
    QTest::newRow("fara intrebari") << Puncte{} << QList<int>{} << QStringLiteral("punctajul maxim este 0");
    // 20000 + 20000 = 40000 exceeds 32767. Both sums overflow here, and the one for the points
    // obtained must be reported.
    QTest::newRow("suma punctelor peste 16 biti")
        << Puncte{{20000}, {20000}} << QList<int>{0, 0}
        << QStringLiteral("suma punctelor realizate depaseste intervalul -32768..32767");
    // The chosen variants give 0 points, so only the sum of the maximums overflows.
    QTest::newRow("suma maximelor peste 16 biti")
        << Puncte{{0, 20000}, {0, 20000}} << QList<int>{0, 0}
        << QStringLiteral("punctajul maxim depaseste intervalul -32768..32767");
    // -300 * 100 = -30000 passes the limit on the score, and dividing by the maximum of -1 gives
    // 30000 percent. That is 3000000 hundredths, far too large to round.
    QTest::newRow("procent care nu poate fi rotunjit")
        << Puncte{{-1, -300}} << QList<int>{1} << QStringLiteral("procentul 30000 nu poate fi afisat");
    // The answer index is 8 with only two variants, and the message counts questions from 1.
    QTest::newRow("raspuns inexistent")
        << Puncte{{0, 1}} << QList<int>{8} << QStringLiteral("intrebarea 1 are un raspuns care nu exista");
}

// A section that cannot be scored keeps the results of its last scoring, and the
// evaluator is told why.
void TestPunctaj::calculeazaSectiuneEsec()
{
    QFETCH(Puncte, puncte);
    QFETCH(QList<int>, alese);
    QFETCH(QString, motiv);

    Sectiune s = sectiune(puncte, alese);
    // These values form a believable earlier result of 2 points out of 3. They must come through
    // unchanged, so scoring may store its results only after its last check has passed.
    s.punctaj = 2;
    s.punctajMaxim = 3;
    s.procent = 66.666664f;
    try {
        CalculeazaPunctajSectiune(s);
        QFAIL("the section was scored");
    } catch (const std::runtime_error& e) {
        QVERIFY(dynamic_cast<const EroarePunctaj*>(&e));
        const QString mesaj = QString::fromUtf8(e.what());
        QVERIFY2(mesaj.startsWith(QStringLiteral("Sectiunea 'Comunicare' nu poate fi punctata: ") + motiv),
                 qPrintable(mesaj));
        // The message ends in exactly one full stop; a reason that brought its own would show up
        // as two.
        QVERIFY2(mesaj.endsWith(QLatin1Char('.')) && !mesaj.endsWith(QStringLiteral("..")),
                 qPrintable(mesaj));
    }
    QCOMPARE(s.punctaj, qint16(2));
    QCOMPARE(s.punctajMaxim, qint16(3));
    QCOMPARE(exact(s.procent), exact(66.666664f));
}

// Scoring uses no widgets, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestPunctaj)
#include "test_punctaj.moc"
