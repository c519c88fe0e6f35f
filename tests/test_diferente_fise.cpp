// What frmConflict lists between the two copies of an evaluation (DiferenteFise): each
// kind of change gives its own line and nothing else; where the evaluator stood, the
// moments and the history are not differences the evaluator chooses between.

#include "FiseArhiva.h"
#include "archive/sync/DiferenteFise.h"

#include <QTest>
#include <functional>

using Schimbare = std::function<void(FisaArhivata&)>;
// A QTest data column keeps its values in QVariant, so the edit function has to be a declared
// metatype before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Schimbare)

class TestDiferenteFise : public QObject
{
    Q_OBJECT

private slots:
    void oSchimbareOLinie_data()
    {
        QTest::addColumn<Schimbare>("schimbare");
        QTest::addColumn<QStringList>("linii");
        QTest::newRow("nimic") << Schimbare([](FisaArhivata&) {}) << QStringList();
        // These fields do differ between the two copies, yet the expected list is empty:
        // positions, the time of change and the events give no line.
        QTest::newRow("doar pozitia, momentele si istoricul") << Schimbare([](FisaArhivata& f) {
            f.sectiuneCurenta = 1;
            f.intrebareCurenta = 2;
            f.modificata = f.modificata.addSecs(5);
            f.sectiuni[0].intrebareCurenta = 3;
            f.evenimente.clear();
        }) << QStringList();
        QTest::newRow("tipul handicapului")
            << Schimbare([](FisaArhivata& f) { f.tipHandicap = QStringLiteral("corectat"); })
            << QStringList{
                   QStringLiteral("Tip si grad de handicap: aici 'locomotor; grav', pe server 'corectat'")};
        QTest::newRow("varsta completata doar pe server")
            << Schimbare([](FisaArhivata& f) { f.varsta = QStringLiteral("9"); })
            << QStringList{QStringLiteral("Varsta: aici (gol), pe server '9'")};
        // Positions count from 0 in the data and from 1 in the text: sectiuni[6], variante[2]
        // reads as section 7, question 3, while the variant's number is printed as stored.
        QTest::newRow("un raspuns")
            << Schimbare([](FisaArhivata& f) { f.sectiuni[6].variante[2] = 7; })
            << QStringList{
                   QStringLiteral("G. Sectiunea 7, intrebarea 3: aici varianta 0, pe server varianta 7")};
        // Just the score is changed, 3 to 1; the maximum of 6 is still printed on both sides.
        QTest::newRow("punctajul") << Schimbare([](FisaArhivata& f) {
            f.sectiuni[1].punctaj = 1;
        }) << QStringList{QStringLiteral("B. Sectiunea 2: aici 3 din 6 puncte, pe server 1 din 6 puncte")};
        QTest::newRow("o sectiune in plus pe server") << Schimbare([](FisaArhivata& f) {
            SectiuneArhivata noua;
            noua.titlu = QStringLiteral("I. Noua");
            f.sectiuni.append(noua);
        }) << QStringList{QStringLiteral("I. Noua: lipseste aici")};
    }
    void oSchimbareOLinie()
    {
        QFETCH(Schimbare, schimbare);
        QFETCH(QStringList, linii);
        const FisaArhivata aici = FiseArhiva::Completa(QStringLiteral("Pop"));
        // The server copy starts out equal, so the row's edit is the whole difference.
        FisaArhivata server = aici;
        schimbare(server);
        // The full list is compared, so an extra line fails the row as a missing one does. The
        // first argument is "aici", the second "pe server".
        QCOMPARE(DiferenteFise(aici, server), linii);
    }
};

QTEST_GUILESS_MAIN(TestDiferenteFise)
#include "test_diferente_fise.moc"
