// The person data form, the main window and the new-sheet flow, driven as the evaluator
// drives them.

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"

#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QAccessible>
#include <QClipboard>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace AjutorEcrane;

namespace
{

// The save dialog as far as these screens see it: shown, then closed by its own
// closing step after a completed save.
QWidget* dialogSalvare()
{
    // A bare widget is enough: the tests ask whether this window is loaded or visible, and they
    // call the closing steps, PasInchidereSalvare and RenuntaLaSalvare, themselves.
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmSalveaza"));
    w->resize(409, 215);
    return w;
}

} // namespace

// The tests share one evaluation, one pending action and one set of windows, all global. Most
// build their state through fisaPunctata or PregatesteSectiuni, drive the windows by clicks and
// keys, then read back both the model and the labels. Windows are looked up again through the
// accessors below after a click that may close them, and posted deletions are flushed before
// asking whether a window is still loaded.
class TestEcrane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QTest runs this after every test and every data row, also after a failed one. The tests
    // count on a fresh start: gSfarsituri, for one, is compared with plain 0 and 1, not with its
    // earlier value.
    void cleanup() { Curata(); }

    // QTest pairs a _data slot with its test by name: the test runs once for each row, so renaming
    // one means renaming the other.
    void caseteGoale_data();
    void caseteGoale();
    void caseteGoaleDa();
    void caseteGoaleNu();
    void focusSiOrdineaTab();
    void randurileLipite_data();
    void randurileLipite();
    void valoareaIntreagaInCaseta_data();
    void valoareaIntreagaInCaseta();
    void iesireDinDate();
    void baraSeVede();
    void procentulInCaseta_data();
    void procentulInCaseta();
    void cheileIntregi();
    void numeleCititorului();

    void pregatesteSectiuni_data();
    void pregatesteSectiuni();
    void preaMulteSectiuni();
    void locurileRandurilor_data();
    void locurileRandurilor();
    void verificareaCompletarii_data();
    void verificareaCompletarii();
    void activareCuVarstaGoala();
    void imaginiSubCutiaDeMesaj();
    void iesireDinPrincipala();

    void actiuneaInAsteptare();
    void fisaNouaAnulata();
    void fisaNouaFaraSalvare();
    void dubluClicPeDa();
    void fisaNouaCuSalvare();
    void fisaNouaRenuntataLaInchidereaSalvarii();
    void fisaNouaInchideFerestreleFiseiVechi_data();
    void fisaNouaInchideFerestreleFiseiVechi();
    void fisaNouaCuSectiuneNepunctata();
    void salvareObisnuita();

    void modificaDatele();
    void modificaDateleAnulata_data();
    void modificaDateleAnulata();
    void fisaNouaDupaModificare();

private:
    // This and principala() give a window to work with even where the test has not shown it yet,
    // as in activareCuVarstaGoala. To ask whether a window is there, use Incarcata or Vizibila
    // instead.
    frmDate* date() { return Ia<frmDate>(IdFereastra::frmDate); }
    frmMain* principala() { return Ia<frmMain>(IdFereastra::frmMain); }
    // May be null, as may mesaj(): the tests check the pointer before the visibility wherever the
    // box's presence is what they are testing.
    frmIB* intrebare() { return DacaExista<frmIB>(IdFereastra::frmIB); }
    frmMB* mesaj() { return DacaExista<frmMB>(IdFereastra::frmMB); }
    QList<QWidget*> casete();
    void scrie(QWidget* caseta, const QString& text);
    void fisaPunctata(bool toate);
    void raspunde(bool da);
    void verificaResetarea();
};

void TestEcrane::initTestCase()
{
    Pregateste();
    // From here on a save that passes its check ends in the empty window of dialogSalvare, so the
    // tests decide themselves when and how the save is closed.
    Ferestre::Inregistreaza(IdFereastra::frmSalveaza, dialogSalvare);
}

// The order carries meaning three times over: it is the expected tab order, the order of the texts
// in the data rows, and the index into the strings returned by Persoana(). A box moved here
// without the others fails caseteGoale, focusSiOrdineaTab and modificaDatele.
QList<QWidget*> TestEcrane::casete()
{
    // The pointers belong to the form of this moment. After OK or the exit button closes it they
    // must not be kept; call casete() again.
    frmDate* d = date();
    return {d->txtNume,        d->txtPrenume,         d->txtVarsta,       d->txtAdresa,
            d->txtTipHandicap, d->txtNumePrenumeComp, d->txtFuncLocMunca, d->txtData};
}

// Real key events, so the text goes in at the cursor and is added to what the box holds: "-Maria"
// typed after "Ana" gives "Ana-Maria". To replace a text, select it first. An empty string types
// nothing.
void TestEcrane::scrie(QWidget* caseta, const QString& text)
{
    QTest::keyClicks(caseta, text);
}

// Three sections; with toate, all three scored (2 of 3 points each), else 0 and 2 only.
void TestEcrane::fisaPunctata(bool toate)
{
    // The numbers are the points of each question's variants. The best answers give 2 + 1 = 3
    // points; variant 1 of the first question with variant 0 of the second gives 1 + 1 = 2, hence
    // the 66,67% checked below.
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}, {1, 0}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 1, 2}, {1, 0}}),
                  FaSectiune(QStringLiteral("C. Trei"), {{0, 1, 2}, {1, 0}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    // Eight strings in the order of casete(). verificaResetarea and modificaDatele repeat several
    // of them literally, so a change here has to be made there as well.
    ModelTest::Evaluarea().SeteazaPersoana(
        {"Pop", "Ana", "7", "Cluj", "grav", "Ionescu Maria", "psiholog", "12.03.2024"});
    Ferestre::Arata(IdFereastra::frmMain);
    for (int i = 0; i < 3; ++i) {
        // Section 1 is left unscored, which is what makes the completeness check refuse the sheet.
        if (!toate && i == 1)
            continue;
        Click(principala()->imgTest[i]);
        auto* test = DacaExista<frmTest>(IdFereastra::frmTest);
        // Just the first question is answered by hand; the second keeps variant 0, worth 1 point.
        QTest::mouseClick(test->optVariante[1], Qt::LeftButton);
        Click(test->imgNext);
        Click(test->imgNext);
        // Two steps forward pass both questions, so the result already stands on the main window
        // before the third click.
        QCOMPARE(principala()->lblProc[i]->text(), QStringLiteral("66,67%"));
        Click(test->imgNext);
        // deleteLater takes effect when its event is delivered. Delivering it here keeps a
        // questionnaire that is closing from being found again by the next round's DacaExista.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Section 1 gets an answer without a score: variant 2 of its first question. The sheet stays
    // incomplete, and the reset has a non-zero answer to clear even in a section that was not
    // scored.
    if (!toate)
        ModelTest::Evaluarea().AlegeVarianta(1, 0, 2);
}

// Answers the question box that is up now. Answering one question may raise another, so after this
// call intrebare() can be null or can be the next box; the new-sheet tests call it twice in a row
// for that reason.
void TestEcrane::raspunde(bool da)
{
    frmIB* ib = intrebare();
    // QVERIFY leaves the helper when there is no box, so the click below does not go through a
    // null pointer.
    QVERIFY(ib && ib->isVisible());
    Click(da ? ib->imgDa : ib->imgNu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The state after a new sheet has begun, whichever road led there: saved, not saved or after a
// refused save. It expects the three sections and the person set up by fisaPunctata, so call that
// first.
void TestEcrane::verificaResetarea()
{
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Prenume), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Adresa), QString());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::TipHandicap), QString());
    // The model's age goes back to "0", not to an empty string, while the age box of the form is
    // expected empty further down.
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("0"));
    // The three fields about whoever filled in the sheet outlive the reset in the evaluation,
    // though the new form shows their boxes empty like the rest.
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::NumeCompletator), QStringLiteral("Ionescu Maria"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::FunctiaLocMunca), QStringLiteral("psiholog"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::DataCompletarii), QStringLiteral("12.03.2024"));
    QCOMPARE(ModelTest::Evaluarea().SectiuneCurenta(), 0);
    QCOMPARE(ModelTest::Evaluarea().IntrebareCurenta(), 0);
    for (int i = 0; i < 3; ++i) {
        const Sectiune& s = ModelTest::Evaluarea().Sectiuni()[i];
        QCOMPARE(s.intrebari[0].variantaAleasa, 0);
        QCOMPARE(s.punctaj, 0);
        // The maximum and the percentage go back to 0 with the score, so nothing of the old result
        // is left in the section.
        QCOMPARE(s.punctajMaxim, 0);
        QCOMPARE(s.procent, 0.0f);
        // isHidden reads the control's own flag. isVisible would be false for every child here,
        // since the main window itself is hidden at this point, and the check would prove nothing.
        QVERIFY(principala()->lblProc[i]->isHidden());
        QVERIFY(principala()->shpProcent[i]->isHidden());
        // The rows stay as set up at the start, names included.
        QVERIFY(!principala()->lblSectiune[i]->isHidden());
        QVERIFY(!principala()->imgTest[i]->isHidden());
        QCOMPARE(principala()->lblSectiune[i]->text(), ModelTest::Evaluarea().Sectiuni()[i].nume);
    }
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[2].nume, QStringLiteral("C. Trei"));

    // The empty data form takes the main window's place.
    QVERIFY(Vizibila(IdFereastra::frmDate));
    // The boxes are of two kinds, one-line and multi-line, with no common way to read the text;
    // the cast picks the right one.
    for (QWidget* c : casete())
        QVERIFY(qobject_cast<QLineEdit*>(c) ? qobject_cast<QLineEdit*>(c)->text().isEmpty()
                                            : qobject_cast<QPlainTextEdit*>(c)->toPlainText().isEmpty());
    // Hidden but still loaded: the main window is put away while the new person's data are typed,
    // not destroyed.
    QVERIFY(Incarcata(IdFereastra::frmMain));
    QVERIFY(!Vizibila(IdFereastra::frmMain));
}

void TestEcrane::caseteGoale_data()
{
    QTest::addColumn<QStringList>("texte"); // per box, in the form's order
    // The names expected in the question, each ended by \r, in the form's order. An empty string
    // means that no question is asked.
    QTest::addColumn<QString>("lista");

    const QStringList toate{"Pop", "Ana", "7", "Cluj", "grav", "Ionescu", "psiholog", "azi"};
    QTest::newRow("toate completate") << toate << QString();
    // One blank in a box counts as filled in: the check looks for empty texts and does not trim,
    // and the blank is stored as typed.
    QTest::newRow("spatiile conteaza") << QStringList(8, QStringLiteral(" ")) << QString();
    // Index 2 is the age and 7 the date, so the two names come out in the form's order with
    // nothing between them.
    QStringList faraVarstaData = toate;
    faraVarstaData[2].clear();
    faraVarstaData[7].clear();
    QTest::newRow("varsta si data goale") << faraVarstaData << QStringLiteral("VARSTA\rDATA_COMPLETARII\r");
    QTest::newRow("toate goale") << QStringList(8, QString())
                                 << QStringLiteral("NUME\rPRENUME\rVARSTA\rADRESA\rTIP_HANDICAP\r"
                                                   "NUME_PRENUME_PERSOANA_CARE_A_COMPLETAT_GRILA\r"
                                                   "FUNCTIA_SI_LOCUL_DE_MUNCA\rDATA_COMPLETARII\r");
}

// OK copies the eight texts first and looks for empty ones after. With none empty the form closes
// and the main window comes up; otherwise the form stays and a question lists the empty boxes.
void TestEcrane::caseteGoale()
{
    QFETCH(QStringList, texte);
    QFETCH(QString, lista);

    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    for (int k = 0; k < 8; ++k)
        scrie(casete()[k], texte[k]);
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Copied in every case.
    const DatePersoana siruri = ModelTest::Evaluarea().Persoana();
    // Compared before the branch below, because the copy must have been made even when the
    // question is still waiting for its answer.
    for (int k = 0; k < 8; ++k)
        QCOMPARE(siruri[k], texte[k]);

    // With nothing left empty there is a single road: no question, the form gone, the main window
    // in its place.
    if (lista.isEmpty()) {
        QVERIFY(!Incarcata(IdFereastra::frmIB));
        QVERIFY(!Incarcata(IdFereastra::frmDate));
        QVERIFY(Vizibila(IdFereastra::frmMain));
        return;
    }
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblCaption->text(), QStringLiteral("ATENTIE"));
    QCOMPARE(intrebare()->lblMessage->text(), QStringLiteral("Lasati necompletate casutele?: \r") + lista);
    // The pending action tells which question is open, and so what a yes will lead to.
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::DatePentruModificare);
    QVERIFY(Vizibila(IdFereastra::frmDate));
    QVERIFY(!Vizibila(IdFereastra::frmMain));
}

// Yes accepts the empty boxes: the form closes and the main window shows what was typed, with the
// missing fields left blank.
void TestEcrane::caseteGoaleDa()
{
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    scrie(date()->txtNume, QStringLiteral("Pop"));
    scrie(date()->txtAdresa, QStringLiteral("Str. Mica 1"));
    // The line break is typed as its own key in the multi-line address box; it has to arrive in
    // the main window's label as "\n".
    QTest::keyClick(date()->txtAdresa, Qt::Key_Return);
    scrie(date()->txtAdresa, QStringLiteral("Iasi"));
    Click(date()->imgOK);
    raspunde(true);

    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::DatePentruModificare);
    // The activation is delivered by hand before the labels are read: activareCuVarstaGoala shows
    // that the main window takes over the person's data at that moment.
    Activeaza(principala());
    QVERIFY(principala()->isEnabled());
    QCOMPARE(principala()->lblNume->text(), QStringLiteral("Pop"));
    QCOMPARE(principala()->lbladresa->text(), QStringLiteral("Str. Mica 1\nIasi"));
    QCOMPARE(principala()->lblPrenume->text(), QString());
    // An empty age gives an empty label, without the word "ani" that follows a filled one.
    QCOMPARE(principala()->lblVarsta->text(), QString());
}

// No sends the evaluator back to the same form, enabled again and with its texts kept, so the
// missing boxes can be filled.
void TestEcrane::caseteGoaleNu()
{
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    scrie(date()->txtPrenume, QStringLiteral("Ana"));
    Click(date()->imgOK);
    // Kept as text, since the box itself is destroyed by the answer. The second question must
    // match it: the same seven boxes are still empty.
    const QString primaIntrebare = intrebare()->lblMessage->text();
    raspunde(false);

    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QVERIFY(Vizibila(IdFereastra::frmDate));
    QVERIFY(date()->isEnabled());
    QCOMPARE(date()->txtPrenume->text(), QStringLiteral("Ana"));
    QVERIFY(!Vizibila(IdFereastra::frmMain));

    // Asked again, with the strings overwritten by what the boxes hold now.
    scrie(date()->txtPrenume, QStringLiteral("-Maria"));
    Click(date()->imgOK);
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblMessage->text(), primaIntrebare);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Prenume), QStringLiteral("Ana-Maria"));
}

// Walks the whole form by keyboard, from the first box to the exit button.
void TestEcrane::focusSiOrdineaTab()
{
    Ferestre::Arata(IdFereastra::frmDate);
    // focusWidget is meaningful just for an active window, so the test waits for the activation
    // before looking.
    QVERIFY(QTest::qWaitForWindowActive(date()));
    QCOMPARE(QApplication::focusWidget(), date()->txtNume);
    const QList<QWidget*> ordine = casete();
    for (int k = 1; k < ordine.size(); ++k) {
        // The key goes to whichever widget holds the focus, not to a fixed box. The walk thus
        // passes through the two multi-line boxes as well, which would swallow the tab if they
        // took it as text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ordine[k]);
    }
    // Then the picture buttons: OK, then the exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The pictures must accept the focus too, or they could not be reached without a mouse.
    QCOMPARE(QApplication::focusWidget(), date()->imgOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), date()->imgX);
    // The multi-line boxes take line breaks, not tabs, and Enter confirms nothing.
    date()->txtAdresa->setFocus();
    // Enter leaves a line break in the box. Neither the question nor the main window may appear,
    // as either would mean that OK had been triggered.
    QTest::keyClick(date()->txtAdresa, Qt::Key_Return);
    QCOMPARE(date()->txtAdresa->toPlainText(), QStringLiteral("\n"));
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QVERIFY(!Incarcata(IdFereastra::frmMain));
}

void TestEcrane::randurileLipite_data()
{
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<QString>("lipit");
    QTest::addColumn<QString>("asteptat");
    // One text with the three kinds of line end, \r\n, \n and \r. Each turns into one blank, the
    // pair \r\n included: a blank for each of its characters would give "7  ani".
    const QString trei = QStringLiteral("7\r\nani\nsi\rjumatate");
    const QString unRand = QStringLiteral("7 ani si jumatate");
    // The box's object name is both the row's name and the key by which the test finds the box in
    // the form.
    for (const char* simpla :
         {"txtNume", "txtPrenume", "txtVarsta", "txtNumePrenumeComp", "txtFuncLocMunca", "txtData"})
        QTest::newRow(simpla) << simpla << trei << unRand;
    // U+2028 is a line separator outside ASCII; it has to be turned into a blank like the ordinary
    // line ends.
    QTest::newRow("separator Unicode")
        << "txtNume" << QStringLiteral("Pop\u2028Ana") << QStringLiteral("Pop Ana");
    // A tab, pasted from a table, is a blank too.
    QTest::newRow("tab in nume") << "txtNume" << QStringLiteral("Pop\tAna") << QStringLiteral("Pop Ana");
    // Two tabs at the end give two blanks: the characters are replaced one for one, neither joined
    // together nor trimmed.
    QTest::newRow("taburi in data") << "txtData" << QStringLiteral("12.03.2024\t\t")
                                    << QStringLiteral("12.03.2024  ");
    // The multi-line boxes keep their lines.
    const QString adresa = QStringLiteral("Str. Lunga 3\nCluj");
    QTest::newRow("txtAdresa") << "txtAdresa" << adresa << adresa;
    QTest::newRow("txtTipHandicap") << "txtTipHandicap" << adresa << adresa;
}

void TestEcrane::randurileLipite()
{
    // Lines pasted into a one-line box become one line with blanks: the sheet prints what
    // the box showed.
    QFETCH(QString, caseta);
    QFETCH(QString, lipit);
    QFETCH(QString, asteptat);
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    QVERIFY(QTest::qWaitForWindowActive(date()));
    // Looked up by object name as a plain QWidget, since the rows cover both one-line and
    // multi-line boxes.
    auto* c = date()->findChild<QWidget*>(caseta);
    QVERIFY(c);
    c->setFocus();
    // The paste goes through the real clipboard and Ctrl+V, so the text takes the road of a user's
    // paste rather than that of setText.
    QGuiApplication::clipboard()->setText(lipit);
    QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
    // The other seven boxes get a letter, so that OK finds nothing empty and asks no question.
    for (QWidget* w : casete()) {
        if (w != c)
            scrie(w, QStringLiteral("x"));
    }
    // Taken before OK, while the form and its boxes still exist. The position in casete() is also
    // the field's position in Persoana().
    const int camp = int(casete().indexOf(c));
    Click(date()->imgOK);
    const QString copiat = ModelTest::Evaluarea().Persoana()[camp];
    QCOMPARE(copiat, asteptat);
}

void TestEcrane::valoareaIntreagaInCaseta_data()
{
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<QString>("text");
    QTest::newRow("varsta") << "txtVarsta"
                            << "12";
    QTest::newRow("data") << "txtData"
                          << "13.12.2026";
    QTest::newRow("nume") << "txtNume"
                          << "Popescu";
}

// Compares widths of ink, not pictures: the text is drawn once freely and once by the box, and a
// letter cut at either side makes the box's ink narrower.
void TestEcrane::valoareaIntreagaInCaseta()
{
    // A value as wide as a borderless box is seen whole, its first letter included.
    QFETCH(QString, caseta);
    QFETCH(QString, text);
    Ferestre::Arata(IdFereastra::frmDate);
    auto* c = date()->findChild<QLineEdit*>(caseta);
    c->setText(text);
    // Without the focus no cursor is drawn, which would otherwise be counted as ink.
    c->clearFocus();

    // The ink of the text drawn freely in the box's font, and the ink seen in the box.
    const auto latimeCerneala = [](const QImage& img) {
        // Finds the leftmost and rightmost dark columns. Ink from column 10 to column 49 gives 49
        // - 10 + 1 = 40. An image without ink gives a negative width, which matches no drawn text.
        int stanga = img.width(), dreapta = -1;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y).green() < 140) {
                    stanga = qMin(stanga, x);
                    dreapta = qMax(dreapta, x);
                }
            }
        }
        return dreapta - stanga + 1;
    };
    // Same height, background, font and text colour as the box, but wide enough for the text to
    // stand free of the edges.
    QImage liber(200, c->height(), QImage::Format_RGB32);
    liber.fill(c->palette().color(QPalette::Base));
    {
        QPainter p(&liber);
        p.setFont(c->font());
        p.setPen(c->palette().color(QPalette::Text));
        // Starting at 10 leaves room for a first letter that reaches left of its origin. The shift
        // does not matter to the result, since only the width is compared.
        p.drawText(QRect(10, 0, 190, c->height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The test makes sense just for texts that the box has room for, so this is checked first: a
    // failure here means a text too wide, not a badly drawn one.
    QVERIFY(QFontMetrics(c->font()).horizontalAdvance(text) <= c->width());
    QCOMPARE(latimeCerneala(c->grab().toImage()), latimeCerneala(liber));
}

void TestEcrane::cheileIntregi()
{
    // All eight boxes empty: the long keys are broken after an underscore, not cut, and
    // every key is still inside the question box, which grows to hold them.
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    Click(date()->imgOK);
    QVERIFY(intrebare() && intrebare()->isVisible());
    Eticheta* mesaj = intrebare()->lblMessage;
    // The height needed for the text at the label's present width must not exceed the height it
    // has; with that, no scroll bar may be showing.
    QVERIFY(mesaj->InaltimeText(mesaj->width()) <= mesaj->height());
    QVERIFY(!mesaj->Derulare()->isVisible());
    const QImage img = mesaj->grab().toImage();
    // The lowest row in which ink was found; it stays -1 if the label is blank, and the check
    // after the loops then fails.
    int ultimulRand = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 200 && c.green() < 100) {
                ultimulRand = y;
                // Ink in the first or last column means that a letter goes on past the edge, so a
                // line should have been broken earlier.
                QVERIFY2(x > 0 && x < img.width() - 1, "a key is cut at the label's edge");
            }
        }
    }
    // The last key ends above the label's lower edge.
    QVERIFY(ultimulRand > 0 && ultimulRand < img.height() - 1);
    QVERIFY(intrebare()->height() >= 206);
}

void TestEcrane::numeleCititorului()
{
    // Every picture button has a name to be read out, every window a title.
    fisaPunctata(true);
    QCOMPARE(principala()->windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(principala()->imgTest[1]->accessibleName(), QStringLiteral("Completeaza B. Doi"));
    QCOMPARE(principala()->imgSalveazaFisa->accessibleName(), QStringLiteral("Salveaza fisa"));
    QCOMPARE(principala()->imgX->accessibleName(), QStringLiteral("Iesire"));
    // The form was not shown by this test; date() gives it all the same, with the title of a new
    // sheet.
    QCOMPARE(date()->windowTitle(), QStringLiteral("Fisa Noua"));
    Click(principala()->imgTest[0]);
    auto* test = DacaExista<frmTest>(IdFereastra::frmTest);
    // Asked through the accessibility interface, as a screen reader would, so what counts is the
    // name really given out and not just a property of the window.
    QCOMPARE(QAccessible::queryAccessibleInterface(test)->text(QAccessible::Name), QStringLiteral("A. Unu"));
    QCOMPARE(test->imgNext->accessibleName(), QStringLiteral("Inainte"));
    QCOMPARE(test->imgPrev->accessibleName(), QStringLiteral("Inapoi"));
    // Brings up the question while the questionnaire is still open, so that four windows exist
    // together for the walk below.
    Click(principala()->imgFisaNoua);
    QCOMPARE(intrebare()->windowTitle(), QStringLiteral("ATENTIE"));
    // The title carries the warning and the description the question itself; a reader that gave
    // out the title alone would not say what is being asked.
    QCOMPARE(intrebare()->accessibleDescription(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    // The casts bring the four window types to one, which the braced list needs for its elements.
    for (QWidget* fereastra : {static_cast<QWidget*>(principala()), static_cast<QWidget*>(test),
                               static_cast<QWidget*>(date()), static_cast<QWidget*>(intrebare())}) {
        // findChildren searches the whole tree under the window, so a button added later without a
        // name fails here, and the message gives its object name.
        for (ButonImagine* b : fereastra->findChildren<ButonImagine*>())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    }
}

// Relative luminance, for the contrast ratio of two colours.
static double Luminanta(const QColor& c)
{
    // Undoes the gamma of an sRGB channel between 0 and 1; the darkest values lie on the straight
    // part of the curve. Black gives 0 and white gives 1, and the three weights add up to 1.
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The order of the colours does not matter, as the lighter one goes on top. Equal colours give 1;
// black and white give 1.05 / 0.05 = 21.
static double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminanta(a), lb = Luminanta(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

void TestEcrane::baraSeVede()
{
    // A half bar: the white fill stands out from the row around it, and the black
    // percentage reads over the row as over the bar.
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    // At 50% the bar ends midway, so the same row shows both the fill and the background to its
    // right.
    principala()->ArataRezultat(0, QString(), 50.0f); // no text over the pixels looked at
    Dreptunghi* bara = principala()->shpProcent[0];
    const QImage ecran = principala()->grab().toImage();
    const int y = bara->geometry().center().y();
    // One point just inside the bar and one 12 pixels past its right end, at the same height, both
    // off the middle line.
    const QColor alb = ecran.pixelColor(bara->x() + 4, y + 8);
    const QColor rand = ecran.pixelColor(bara->geometry().right() + 12, y + 8);
    QCOMPARE(alb, QColor(Qt::white));
    // The two limits are for different things: a filled area needs less contrast to be seen than a
    // text does to be read, hence 2.0 for the bar and 4.5 for the figures.
    QVERIFY2(Contrast(alb, rand) >= 2.0, qPrintable(rand.name()));
    QVERIFY2(Contrast(QColor(Qt::black), rand) >= 4.5, qPrintable(rand.name()));
}

// The rows run from a bar of no length to a full one, with two-figure and one-figure values
// between, where the text may be longer than its bar.
void TestEcrane::procentulInCaseta_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("procent");
    QTest::newRow("63,16%") << "63,16%" << 63.16f;
    QTest::newRow("61,11%") << "61,11%" << 61.11f;
    QTest::newRow("21,05%") << "21,05%" << 21.05f;
    QTest::newRow("5,88%") << "5,88%" << 5.88f;
    QTest::newRow("0%") << "0%" << 0.0f;
    QTest::newRow("88,89%") << "88,89%" << 88.89f;
    QTest::newRow("100%") << "100%" << 100.0f;
}

void TestEcrane::procentulInCaseta()
{
    // Every percentage stands whole inside a box; the bar keeps its length.
    QFETCH(QString, text);
    QFETCH(float, procent);
    IncarcaModel(
        {FaSectiune(QStringLiteral("A. Unu"), {{0, 1}}), FaSectiune(QStringLiteral("B. Doi"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    // The label's place differs slightly from row to row: by the table of locurileRandurilor it
    // starts 60 twips after the bar in row 0 and 75 in row 1. Both must leave the text room.
    for (int rand : {0, 1}) {
        frmMain* m = principala();
        m->ArataRezultat(rand, text, procent);
        const Dreptunghi* bara = m->shpProcent[rand];
        const QWidget* caseta = m->shpCasetaProcent[rand];
        const QLabel* eticheta = m->lblProc[rand];
        // The length follows the percentage alone: 50 gives half of kLatimeBara and 0 gives no
        // width. It must not be stretched to make room for the text; shpCasetaProcent is there for
        // that.
        QCOMPARE(bara->width(), Px(static_cast<double>(procent) * frmMain::kLatimeBara / 100.0));

        // The box: the bar, and past it the box's own part where the text goes further.
        const int dreapta = caseta->isHidden() ? bara->geometry().right() : caseta->geometry().right();
        const QFontMetrics litere = eticheta->fontMetrics();
        // tightBoundingRect measures from the baseline, with the top negative. Adding the label's
        // place and the font's ascent brings the rectangle into the main window's coordinates,
        // where the bar is measured too.
        const QRect glife =
            litere.tightBoundingRect(text).translated(eticheta->x(), eticheta->y() + litere.ascent());
        // Put together beforehand so that a failed check prints the measured edges of the text and
        // of the box, not just the condition.
        const QString loc = QStringLiteral("text %1..%2 x %3..%4, caseta %5..%6 x %7..%8")
                                .arg(glife.left())
                                .arg(glife.right())
                                .arg(glife.top())
                                .arg(glife.bottom())
                                .arg(bara->x())
                                .arg(dreapta)
                                .arg(bara->y())
                                .arg(bara->geometry().bottom());
        // On the left the ink itself must clear the bar's edge. On the right the full advance is
        // used, which also counts the small gap the font leaves after the last character.
        QVERIFY2(glife.left() > bara->x() && eticheta->x() + litere.horizontalAdvance(text) < dreapta,
                 qPrintable(loc));
        // Upright, the figures and "%" stand between the box's lines (the comma's tail may touch
        // the lower one: the text's place is the designed one).
        const QRect cifre = litere.tightBoundingRect(QStringLiteral("0123456789%"))
                                .translated(eticheta->x(), eticheta->y() + litere.ascent());
        QVERIFY2(cifre.top() > bara->y() && cifre.bottom() < bara->geometry().bottom(), qPrintable(loc));
        if (!caseta->isHidden())
            QCOMPARE(caseta->y(), bara->y());

        // As seen: right of the last character it is still the box, not the row.
        const QImage ecran = m->grab().toImage();
        const int y = bara->geometry().center().y();
        // One pixel after the text against three pixels past the box's edge: if the two colours
        // were the same, the box would have ended before the text did.
        const QColor dupaText = ecran.pixelColor(eticheta->x() + litere.horizontalAdvance(text) + 1, y);
        const QColor rand0 = ecran.pixelColor(dreapta + 3, y);
        QVERIFY2(dupaText != rand0, qPrintable(dupaText.name() + QLatin1Char(' ') + rand0.name()));
    }
}

// Leaving the form of a new sheet ends the program without copying anything: the name typed in the
// box does not reach the evaluation.
void TestEcrane::iesireDinDate()
{
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmDate);
    scrie(date()->txtNume, QStringLiteral("Pop"));
    Click(date()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The end of the program is seen as a count. Exactly 1 means that it was asked for, and asked
    // for once.
    QCOMPARE(gSfarsituri, 1);
    QVERIFY(!Incarcata(IdFereastra::frmMain));
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QString());
}

// No section, a few, and eight, which fills the main window's rows; preaMulteSectiuni takes the
// case of nine.
void TestEcrane::pregatesteSectiuni_data()
{
    QTest::addColumn<int>("sectiuni");
    QTest::newRow("niciuna") << 0;
    QTest::newRow("trei") << 3;
    QTest::newRow("opt") << 8;
}

void TestEcrane::pregatesteSectiuni()
{
    QFETCH(int, sectiuni);
    QList<Sectiune> lista;
    for (int i = 0; i < sectiuni; ++i)
        lista.append(FaSectiune(QStringLiteral("Sectiunea %1 cu un nume mai lung").arg(i), {{0, 1}}));
    IncarcaModel(lista);
    ::PregatesteSectiuni(ModelTest::Evaluarea());
    // Preparing the rows must not bring the window up: it is the data form that leads to it.
    frmMain* m = principala();
    QVERIFY(!m->isVisible());
    // Goes through all the rows, not just those in use, since a row without a section has to stay
    // hidden. Percentages stay hidden even in the open rows, as nothing is scored yet.
    for (int i = 0; i < frmMain::kRanduri; ++i) {
        const bool deschis = i < sectiuni;
        QCOMPARE(!m->imgBackSectiune[i]->isHidden(), deschis);
        QCOMPARE(!m->lblSectiune[i]->isHidden(), deschis);
        QCOMPARE(!m->imgTest[i]->isHidden(), deschis);
        QVERIFY(m->lblProc[i]->isHidden());
        QVERIFY(m->shpProcent[i]->isHidden());
        if (deschis)
            QCOMPARE(m->lblSectiune[i]->text(), lista[i].nume);
    }
}

void TestEcrane::preaMulteSectiuni()
{
    QList<Sectiune> lista;
    // Nine sections against the window's eight rows. The surplus must be refused with
    // EroareSectiuni and not be left out in silence.
    for (int i = 0; i < 9; ++i)
        lista.append(FaSectiune(QStringLiteral("S%1").arg(i), {{0, 1}}));
    IncarcaModel(lista);
    QVERIFY_THROWS_EXCEPTION(EroareSectiuni, ::PregatesteSectiuni(ModelTest::Evaluarea()));
}

void TestEcrane::locurileRandurilor_data()
{
    QTest::addColumn<int>("rand");
    QTest::addColumn<QList<int>>("locuri"); // left, top of the five controls in the row's order

    // Places in twips, two numbers for each control. Rows lie about 600 apart, but not exactly:
    // the label in row 5 is at 5505, where an even step from 4890 would give 5490. So the places
    // are listed and not calculated.
    const QList<QList<int>> tabel{
        {165, 2310, 360, 2490, 7920, 2415, 9405, 2415, 9465, 2385},
        {165, 2910, 360, 3090, 7920, 3015, 9405, 3015, 9480, 2985},
        {150, 3510, 345, 3690, 7905, 3615, 9390, 3615, 9465, 3585},
        {150, 4110, 345, 4290, 7905, 4215, 9390, 4215, 9465, 4185},
        {150, 4710, 345, 4890, 7905, 4815, 9390, 4815, 9465, 4785},
        {150, 5310, 345, 5505, 7905, 5415, 9390, 5415, 9465, 5385},
        {135, 5910, 345, 6090, 7890, 6015, 9375, 6015, 9450, 5985},
        {135, 6510, 330, 6675, 7890, 6615, 9375, 6615, 9450, 6585},
    };
    for (int i = 0; i < tabel.size(); ++i)
        QTest::addRow("rand %d", i) << i << tabel[i];
}

void TestEcrane::locurileRandurilor()
{
    QFETCH(int, rand);
    QFETCH(QList<int>, locuri);
    frmMain* m = principala();
    // Same order as the pairs in the table and as the sizes below; the loop ties the three
    // together by position alone.
    const QList<QWidget*> controale{m->imgBackSectiune[rand], m->lblSectiune[rand], m->imgTest[rand],
                                    m->shpProcent[rand], m->lblProc[rand]};
    // The bar of row 0 is 1700 wide and the others 1695; the remaining sizes are the same in all
    // rows.
    const QList<QSize> marimi{
        {11175, 600}, {7455, 255}, {1485, 405}, {rand == 0 ? 1700 : 1695, 390}, {1695, 495}};
    for (int c = 0; c < controale.size(); ++c) {
        // Control c takes numbers 2c and 2c + 1: the bar, c = 3, reads places 6 and 7, which in
        // row 0 are 9405 and 2415.
        QCOMPARE(controale[c]->geometry(),
                 RectTwips(locuri[2 * c], locuri[2 * c + 1], marimi[c].width(), marimi[c].height()));
        // The row's number stands in the object name after the underscore, so a control put in the
        // wrong slot of its array is noticed.
        QCOMPARE(controale[c]->objectName().section(QLatin1Char('_'), 1), QString::number(rand));
    }
    // The percentage is drawn over its bar.
    QVERIFY(m->children().indexOf(m->lblProc[rand]) > m->children().indexOf(m->shpProcent[rand]));
    // Compared with the background of the last row: a bar that is above that one cannot be covered
    // by the picture of a neighbouring row.
    QVERIFY(m->children().indexOf(m->shpProcent[rand]) > m->children().indexOf(m->imgBackSectiune[7]));
}

void TestEcrane::verificareaCompletarii_data()
{
    QTest::addColumn<int>("sectiuni");
    QTest::addColumn<QList<int>>("punctate");
    QTest::addColumn<bool>("trece");

    // The open section lies between two scored ones, so a check that looked just at the first or
    // the last would wrongly pass.
    QTest::newRow("0 si 2 punctate, 1 deschisa") << 3 << QList<int>{0, 2} << false;
    QTest::newRow("toate punctate") << 3 << QList<int>{0, 1, 2} << true;
    // With no sections there is nothing left open, and the check passes.
    QTest::newRow("nicio sectiune") << 0 << QList<int>{} << true;
}

void TestEcrane::verificareaCompletarii()
{
    QFETCH(int, sectiuni);
    QFETCH(QList<int>, punctate);
    QFETCH(bool, trece);

    QList<Sectiune> lista;
    for (int i = 0; i < sectiuni; ++i)
        lista.append(FaSectiune(QStringLiteral("S%1").arg(i), {{0, 1}}));
    IncarcaModel(lista);
    PregatesteSectiuni(ModelTest::Evaluarea());
    for (int i : punctate)
        ModelTest::Evaluarea().PuncteazaSectiune(i);
    Ferestre::Arata(IdFereastra::frmMain);

    // A passing Print goes on to the printer; that road is the printing tests' own.
    QList<ButonImagine*> comenzi{principala()->imgSalveazaFisa};
    if (!trece)
        comenzi.append(principala()->imgTipareste);
    // A refused command must leave no trace, so Save and Print are tried one after the other on
    // the same sheet and must give the same message.
    for (ButonImagine* comanda : comenzi) {
        Click(comanda);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (trece) {
            QVERIFY(!Incarcata(IdFereastra::frmMB));
        } else {
            QVERIFY(mesaj() && mesaj()->isVisible());
            // The caption is "Salvare" for Print too: both commands go through the same check and
            // show the same message.
            QCOMPARE(mesaj()->lblCaption->text(), QStringLiteral("Salvare"));
            QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Componentele nu sunt toate completate"));
            QVERIFY(!Vizibila(IdFereastra::frmSalveaza));
            // Closed before the next command, so that the box found in the next round is a new
            // one.
            Click(mesaj()->imgX);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Save opens the save dialog once the check passes.
    QCOMPARE(Vizibila(IdFereastra::frmSalveaza), trece);
    QVERIFY(Vizibila(IdFereastra::frmMain));
}

// While a message box is up the main window is disabled; its pictures must not turn grey.
void TestEcrane::imaginiSubCutiaDeMesaj()
{
    fisaPunctata(true);
    Ferestre::Arata(IdFereastra::frmMain);
    frmMain* m = principala();
    // Taken while the window is still enabled; these are what the later pictures are measured
    // against.
    const QImage sigla = m->Image3->grab().toImage();
    const QImage rand = m->imgBackSectiune[0]->grab().toImage();

    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Mesaj"));
    // The message box gets its activation by hand, after which the main window is expected to be
    // disabled.
    Activeaza(mesaj());
    // Has to hold before the pictures are compared: with the window still enabled they would be
    // equal whatever the drawing of disabled pictures did.
    QVERIFY(!m->isEnabled());
    QCOMPARE(m->Image3->grab().toImage(), sigla);
    QCOMPARE(m->imgBackSectiune[0]->grab().toImage(), rand);
}

// Follows the main window's labels from one activation to the next: first the texts they are
// designed with, then the data of one person, then of another.
void TestEcrane::activareCuVarstaGoala()
{
    frmMain* m = principala();
    QCOMPARE(m->lblNume->text(), QStringLiteral("nume"));
    QCOMPARE(m->lblPrenume->text(), QStringLiteral("prenume"));
    QCOMPARE(m->lblTipHandicap->text(), QStringLiteral("tip si grad de handicap"));
    QCOMPARE(m->lbladresa->text(), QStringLiteral("adresa"));
    // Of the five labels the age is the one that starts out empty, with no text to describe the
    // field.
    QCOMPARE(m->lblVarsta->text(), QString());

    // A name with markup in it must be shown letter for letter, not in bold. The plain text format
    // is checked as well, because automatic detection would take this string for rich text.
    ModelTest::SeteazaCamp(CampPersoana::Nume, QStringLiteral("<b>Pop</b>"));
    Activeaza(m);
    QCOMPARE(m->lblNume->text(), QStringLiteral("<b>Pop</b>"));
    QCOMPARE(m->lblNume->textFormat(), Qt::PlainText);
    QCOMPARE(m->lblVarsta->text(), QString());

    ModelTest::SeteazaCamp(CampPersoana::Varsta, QStringLiteral("7"));
    Activeaza(m);
    // "ani" is added for display; the model holds just "7".
    QCOMPARE(m->lblVarsta->text(), QStringLiteral("7 ani"));

    // The next person's empty age is shown empty, never as the previous one's.
    ModelTest::SeteazaCamp(CampPersoana::Varsta, QString());
    ModelTest::SeteazaCamp(CampPersoana::Nume, QStringLiteral("Ion"));
    Activeaza(m);
    QCOMPARE(m->lblVarsta->text(), QString());
    QCOMPARE(m->lblNume->text(), QStringLiteral("Ion"));
}

// The main window's exit takes everything down with it, even with a section unscored, a
// questionnaire open and the save dialog showing, and no question is asked.
void TestEcrane::iesireDinPrincipala()
{
    fisaPunctata(false);
    Click(principala()->imgTest[1]);
    Ferestre::Arata(IdFereastra::frmSalveaza);
    QVERIFY(Incarcata(IdFereastra::frmTest));
    Click(principala()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(gSfarsituri, 1);
    // Asked by identifier through Incarcata. principala() would not do here, since it gives a
    // window whether or not one was open.
    for (IdFereastra id : {IdFereastra::frmTest, IdFereastra::frmMain, IdFereastra::frmSalveaza,
                           IdFereastra::frmSplash, IdFereastra::frmDate})
        QVERIFY(!Incarcata(id));
}

// Setting the pending action announces a change of the action and nothing about the evaluation,
// which has a signal of its own.
void TestEcrane::actiuneaInAsteptare()
{
    ActiuneInAsteptare& actiune = Programul().Actiunea();
    QSignalSpy actiuneSchimbata(&actiune, &ActiuneInAsteptare::actiuneSchimbata);
    QSignalSpy evaluareSchimbata(&ModelTest::Evaluarea(), &Evaluare::schimbata);
    actiune.SeteazaActiune(Actiune::SigurNouaFisa);
    QCOMPARE(actiune.Valoare(), Actiune::SigurNouaFisa);
    // The same value a second time is no change, so the count stays at 1.
    actiune.SeteazaActiune(Actiune::SigurNouaFisa);
    QCOMPARE(actiuneSchimbata.count(), 1);
    // The pending action is the dialog's, not the evaluation's: nothing to keep.
    QCOMPARE(evaluareSchimbata.count(), 0);

    // The reset of a new sheet leaves the step that waits for the save as it is.
    actiune.SeteazaActiune(Actiune::DatePentruNouaFisa);
    // Closing a save relies on this: DatePentruNouaFisa is what makes it go on to an empty form,
    // as in fisaNouaCuSalvare, where salvareObisnuita stops after the save.
    ModelTest::Evaluarea().ReseteazaFisa();
    QCOMPARE(actiune.Valoare(), Actiune::DatePentruNouaFisa);
}

// No at the first question leaves all as it was: person, scores, percentages, and the main window
// usable again.
void TestEcrane::fisaNouaAnulata()
{
    fisaPunctata(true);
    Click(principala()->imgFisaNoua);
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblCaption->text(), QStringLiteral("ATENTIE"));
    QCOMPARE(intrebare()->lblMessage->text(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::SigurNouaFisa);

    raspunde(false);
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    // The pending action is not cleared by the refusal, so its value alone does not mean that a
    // question is still open.
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::SigurNouaFisa);
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QVERIFY(principala()->isEnabled());
    QVERIFY(!Vizibila(IdFereastra::frmDate));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].punctaj, 2);
    QVERIFY(!principala()->lblProc[1]->isHidden());
}

// The short road: yes to a new sheet, no to saving. The action goes from SigurNouaFisa to Salvare,
// and the second answer resets the sheet at once.
void TestEcrane::fisaNouaFaraSalvare()
{
    fisaPunctata(true);
    Click(principala()->imgFisaNoua);
    raspunde(true);
    // One click never goes on to the save step.
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblMessage->text(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Salvare);
    QVERIFY(principala()->isEnabled());
    QVERIFY(!Vizibila(IdFereastra::frmSalveaza));

    raspunde(false);
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    // The action stays at Salvare after the reset; it goes back to Niciuna on the roads that close
    // a save dialog.
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Salvare);
    verificaResetarea();
}

void TestEcrane::dubluClicPeDa()
{
    // A double click on yes answers only the question it was made on.
    fisaPunctata(true);
    Click(principala()->imgFisaNoua);
    // The first question gives way to the second during the first click. The rest of the double
    // click must not count as a yes to saving, which would bring up the save dialog.
    DubluClic(intrebare()->imgDa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblMessage->text(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Salvare);
    QVERIFY(!Vizibila(IdFereastra::frmSalveaza));
}

// The long road: both answers yes, then the save, then the reset. The old sheet has to stay whole
// until the save dialog is closed by its own step.
void TestEcrane::fisaNouaCuSalvare()
{
    fisaPunctata(true);
    Click(principala()->imgFisaNoua);
    raspunde(true);
    raspunde(true);
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QVERIFY(Vizibila(IdFereastra::frmSalveaza));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::DatePentruNouaFisa);
    // Nothing is reset before the sheet is saved.
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QVERIFY(Vizibila(IdFereastra::frmMain));

    // The save dialog, after writing the sheet and showing the saved-file message.
    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Fisierul a fost salvat ca '/tmp/x.rtf'."));
    // Closes the save dialog, finds DatePentruNouaFisa pending, and so resets the sheet and opens
    // the empty form. The action ends at Niciuna, so a later save will not repeat this.
    PasInchidereSalvare(Programul());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Niciuna);
    QVERIFY(!Vizibila(IdFereastra::frmSalveaza));
    // The message about the saved file is left up for the evaluator to read; the change of windows
    // must not close it.
    QVERIFY(Vizibila(IdFereastra::frmMB));
    verificaResetarea();
}

// Giving up the save has to forget the new sheet too. Were DatePentruNouaFisa left pending, the
// next ordinary save would wipe the evaluation.
void TestEcrane::fisaNouaRenuntataLaInchidereaSalvarii()
{
    fisaPunctata(true);
    Click(principala()->imgFisaNoua);
    raspunde(true);
    raspunde(true);
    // Closed by its own X: the new sheet is called off.
    RenuntaLaSalvare(Programul());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Incarcata(IdFereastra::frmSalveaza));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Niciuna);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));

    // A later ordinary save is only a save: the sheet stays.
    Click(principala()->imgSalveazaFisa);
    QVERIFY(Vizibila(IdFereastra::frmSalveaza));
    // The same step as in fisaNouaCuSalvare, but with nothing pending it just closes the dialog.
    PasInchidereSalvare(Programul());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Niciuna);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QVERIFY(!Vizibila(IdFereastra::frmDate));
    QVERIFY(!principala()->lblProc[0]->isHidden());
}

void TestEcrane::fisaNouaInchideFerestreleFiseiVechi_data()
{
    // Decides both where the save dialog comes from and how the reset is reached: false has it
    // left open by an ordinary save, true has it opened by the new-sheet questions.
    QTest::addColumn<bool>("salveaza");
    QTest::newRow("fara salvare") << false;
    QTest::newRow("dupa salvare") << true;
}

// A questionnaire screen and a save dialog left open belong to the old sheet: the reset
// closes them, so that no answer given there lands in the new child's evaluation.
void TestEcrane::fisaNouaInchideFerestreleFiseiVechi()
{
    QFETCH(bool, salveaza);
    fisaPunctata(true);
    Click(principala()->imgTest[1]);
    QVERIFY(Vizibila(IdFereastra::frmTest));
    if (!salveaza)
        Click(principala()->imgSalveazaFisa);
    // Without saving the dialog must be open by now; in the other row it must not be, as it
    // appears only after the second yes.
    QVERIFY(Vizibila(IdFereastra::frmSalveaza) != salveaza);

    Click(principala()->imgFisaNoua);
    raspunde(true);
    raspunde(salveaza);
    // In the row without saving the reset has already come with the no; here it waits for the
    // dialog's closing step.
    if (salveaza)
        PasInchidereSalvare(Programul());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!Incarcata(IdFereastra::frmTest));
    QVERIFY(!Incarcata(IdFereastra::frmSalveaza));
    verificaResetarea();
}

// A refused save does not call off the new sheet: the message comes up, the question about saving
// stays open beneath it and the action remains Salvare, so the evaluator can still answer no.
void TestEcrane::fisaNouaCuSectiuneNepunctata()
{
    fisaPunctata(false);
    Click(principala()->imgFisaNoua);
    raspunde(true);
    raspunde(true);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblCaption->text(), QStringLiteral("Salvare"));
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Componentele nu sunt toate completate"));
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblMessage->text(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Salvare);
    QVERIFY(!Vizibila(IdFereastra::frmSalveaza));

    // The flow goes on from there: close the message, then no.
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    raspunde(false);
    verificaResetarea();
    // fisaPunctata(false) gave this section variant 2 without scoring it; the reset clears the
    // answer all the same.
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[1].intrebari[0].variantaAleasa, 0);
}

// With no action pending, closing the save leads back to the same sheet: no data form, the person
// and the percentages kept.
void TestEcrane::salvareObisnuita()
{
    fisaPunctata(true);
    Click(principala()->imgSalveazaFisa);
    QVERIFY(Vizibila(IdFereastra::frmSalveaza));
    PasInchidereSalvare(Programul());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Vizibila(IdFereastra::frmSalveaza));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QVERIFY(!principala()->lblProc[0]->isHidden());
}

// The data form opened on an existing sheet: it comes filled in, with its own caption, and OK
// writes the corrections without touching the scores.
void TestEcrane::modificaDatele()
{
    fisaPunctata(true);
    Activeaza(principala());
    Click(principala()->imgModificaDatele);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Vizibila(IdFereastra::frmDate));
    QVERIFY(!Vizibila(IdFereastra::frmMain));
    QCOMPARE(date()->lblCaption->text(), QStringLiteral("Modifica datele"));
    // The values given by fisaPunctata, in the order of casete().
    const QStringList inainte{"Pop", "Ana", "7", "Cluj", "grav", "Ionescu Maria", "psiholog", "12.03.2024"};
    for (int k = 0; k < 8; ++k) {
        QWidget* c = casete()[k];
        const QString text = qobject_cast<QLineEdit*>(c) ? qobject_cast<QLineEdit*>(c)->text()
                                                         : qobject_cast<QPlainTextEdit*>(c)->toPlainText();
        QCOMPARE(text, inainte[k]);
    }

    // A typing error corrected: the main window shows it at once, the results stay.
    QSignalSpy persoana(&ModelTest::Evaluarea(), &Evaluare::persoanaSchimbata);
    // Selecting first makes the typed name replace the old one; otherwise the keys would add to
    // "Pop".
    date()->txtNume->selectAll();
    scrie(date()->txtNume, QStringLiteral("Popa"));
    date()->txtVarsta->selectAll();
    scrie(date()->txtVarsta, QStringLiteral("8"));
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(persoana.count(), 1);
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Popa"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("8"));
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Prenume), QStringLiteral("Ana"));
    QCOMPARE(principala()->lblNume->text(), QStringLiteral("Popa"));
    // Read without a call to Activeaza, unlike in caseteGoaleDa: the labels must follow the
    // correction by themselves.
    QCOMPARE(principala()->lblVarsta->text(), QStringLiteral("8 ani"));
    for (int i = 0; i < 3; ++i) {
        // Correcting the person must not undo the scoring, neither in the model nor on the rows.
        QVERIFY(ModelTest::Evaluarea().EstePunctata(i));
        QVERIFY(!principala()->lblProc[i]->isHidden());
    }
}

void TestEcrane::modificaDateleAnulata_data()
{
    QTest::addColumn<bool>("dupaIntrebare");
    QTest::newRow("inchis indata") << false;
    // OK with a box emptied writes the texts before asking; "no", then the exit button.
    QTest::newRow("dupa nu la casetele goale") << true;
}

// The exit button during a correction gives it up: the form closes, the main window returns and
// the person is again as before the form was opened, on both roads.
void TestEcrane::modificaDateleAnulata()
{
    QFETCH(bool, dupaIntrebare);
    fisaPunctata(true);
    // The person as a whole is kept here, to be compared after the exit.
    const DatePersoana inainte = ModelTest::Evaluarea().Persoana();
    Click(principala()->imgModificaDatele);
    date()->txtNume->clear();
    scrie(date()->txtPrenume, QStringLiteral("-Maria"));
    if (dupaIntrebare) {
        Click(date()->imgOK);
        // The empty name is already in the evaluation at this point, although the question is
        // unanswered. Closing the form is therefore not enough; the earlier strings have to be put
        // back.
        QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QString());
        raspunde(false);
        QVERIFY(Vizibila(IdFereastra::frmDate));
    }
    Click(date()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Here the exit button must not end the program, as it does in iesireDinDate, where there is
    // no sheet to return to.
    QCOMPARE(gSfarsituri, 0);
    QVERIFY(!Incarcata(IdFereastra::frmDate));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    QCOMPARE(ModelTest::Evaluarea().Persoana(), inainte);
    Activeaza(principala());
    QCOMPARE(principala()->lblNume->text(), QStringLiteral("Pop"));
    QCOMPARE(principala()->lblPrenume->text(), QStringLiteral("Ana"));
    QVERIFY(ModelTest::Evaluarea().EstePunctata(1));
}

void TestEcrane::fisaNouaDupaModificare()
{
    // The new-sheet road still opens the form empty, under its own caption.
    fisaPunctata(true);
    Click(principala()->imgModificaDatele);
    // Nothing was edited and no box is empty, so OK closes the form without a question.
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Click(principala()->imgFisaNoua);
    raspunde(true);
    raspunde(false);
    verificaResetarea();
    // The caption and the texts of the correction must not linger in the form that the new sheet
    // opens.
    QCOMPARE(date()->lblCaption->text(), QStringLiteral("Fisa Noua"));
    // And its exit button still ends the program.
    Click(date()->imgX);
    QCOMPARE(gSfarsituri, 1);
}

QTEST_MAIN(TestEcrane)
#include "test_ecrane.moc"
