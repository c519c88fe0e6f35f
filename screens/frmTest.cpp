/*
 * Shows the open section question by question, records the chosen variants and ends with the
 * results view. The evaluation object holds the state: the current section, the current question
 * and the answers; the window redraws from it. A position from 0 to n - 1 is a question and
 * position n is the results view, which Next enters only after scoring has succeeded. Checking an
 * option writes the answer to the current position, so that position has to be moved before the
 * next question is drawn. Changes made to the answer elsewhere come back through a signal that
 * updates the checked option.
 */
#include "screens/frmTest.h"

#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "scoring/Punctaj.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QShortcut>
#include <algorithm>

namespace
{

const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmTest,
    // Made with the program: its factory is InregistreazaFerestre's.
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 10,
    .locDeblocare = 10,
    .locInchidere = 10,
}};

} // namespace

namespace
{

// What an index outside the fixed bounds reads: a slot holding an empty text and zeros.
const Sectiune& sectiuneGoala()
{
    // Static because callers receive a reference, which has to outlive this call.
    static const Sectiune goala{};
    return goala;
}

const Intrebare& intrebareGoala()
{
    static const Intrebare goala{};
    return goala;
}

} // namespace

const Sectiune& SectiuneCurenta(const Evaluare& evaluare)
{
    const qint16 i = evaluare.SectiuneCurenta();
    // The index is checked against the size of the fixed array, not against the number of sections
    // loaded.
    if (i < 0 || i >= kMaxSectiuni)
        return sectiuneGoala();
    return evaluare.Sectiuni()[i];
}

const Intrebare& IntrebareCurenta(const Evaluare& evaluare)
{
    const qint16 j = evaluare.IntrebareCurenta();
    // The limit is the number of slots, not the section's own question count. In a section of 7
    // questions the results position 7 still reads a real slot, one past the last question; only a
    // position beyond the slots gives the empty question.
    if (j < 0 || j >= kMaxIntrebari)
        return intrebareGoala();
    return SectiuneCurenta(evaluare).intrebari[j];
}

frmTest::frmTest(Program& program)
    : Fereastra(IdFereastra::frmTest, Geometrie::kFrmTest, PozitieStart::CentruEcran), m_program(program)
{
    setObjectName(QStringLiteral("frmTest"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmtest"));

    lblCaption = EtichetaTitlu(this, QStringLiteral("Sectiune"), 840, 7365, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);
    imgX = ButonNou(this, QStringLiteral("imgX"), QStringLiteral("btnx"), Geometrie::kXFrmTest.stanga,
                    Geometrie::kXFrmTest.sus, Geometrie::kXFrmTest.latime, Geometrie::kXFrmTest.inaltime);

    lblIntrebare =
        EtichetaNoua(this, QStringLiteral("lblIntrebare"), QStringLiteral("Intrebare"), 390, 810, 7785, 930,
                     FontVB(QStringLiteral("Arial"), 12, true), Qt::AlignHCenter | Qt::AlignTop);
    SeteazaCuloareText(lblIntrebare, CuloareBGR(0x00000080));

    // A QButtonGroup is exclusive by default: checking one option unchecks the one before it. The
    // id given to each button below is its variant index, which the toggle handler receives.
    grupVariante = new QButtonGroup(this);
    grupVariante->setObjectName(QStringLiteral("grupVariante"));
    const QPixmap fasie = ImagineFixa(QStringLiteral("imgbackvarianta"));
    // The strips get a loop of their own because Qt stacks sibling widgets in the order they are
    // made. They are 690 high but only 600 apart, so neighbours overlap by 90, and the options and
    // scores made later lie above all of them.
    for (int i = 0; i < kMaxVariante; ++i) {
        imgBackVarianta[i] = ImagineNoua(this, NumeIndexat(QStringLiteral("imgBackVarianta"), i), 375,
                                         1740 + 600 * i, 8820, 690, fasie, false);
    }
    for (int i = 0; i < kMaxVariante; ++i) {
        optVariante[i] = new ButonOptiune(this, NumeIndexat(QStringLiteral("optVariante"), i), 945,
                                          1845 + 600 * i, 8040, 495);
        optVariante[i]->setFont(FontVB(QStringLiteral("Arial"), 9.75, true));
        SeteazaCuloareFundal(optVariante[i], CuloareBGR(0x00FFC0C0));
        SeteazaCuloareText(optVariante[i], CuloareBGR(0x00800000));
        optVariante[i]->SeteazaText(QStringLiteral("Varianta"));
        grupVariante->addButton(optVariante[i], i);

        // The last score sits at 6165, which is 15 lower than the 1950 + 600 * 7 = 6150 that the
        // formula would give.
        const int sus = i == 7 ? 6165 : 1950 + 600 * i;
        lblPunctaj[i] =
            EtichetaNoua(this, NumeIndexat(QStringLiteral("lblPunctaj"), i), QStringLiteral("0 p"), 465, sus,
                         435, 285, FontVB(QStringLiteral("Arial"), 12, true), Qt::AlignRight | Qt::AlignTop);
        lblPunctaj[i]->setWordWrap(false);
        SeteazaCuloareText(lblPunctaj[i], CuloareBGR(0x000000C0));
    }

    // Made after the variant rows, whose area it shares, and before the result labels, so that
    // these are stacked above it.
    imgBackRez = ImagineNoua(this, QStringLiteral("imgBackRez"), 2430, 2175, 4650, 2520,
                             ImagineFixa(QStringLiteral("imgbackrez")), false);
    const Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignTop;
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignTop;
    lblLabelPunctajFinal =
        etichetaRezultat(QStringLiteral("lblLabelPunctajFinal"), QStringLiteral("Punctaj final:"), 2925, 2685,
                         2415, 0x00C00000, dreapta);
    lblLabelPunctajMaxim =
        etichetaRezultat(QStringLiteral("lblLabelPunctajMaxim"), QStringLiteral("Punctaj maxim:"), 2565, 3285,
                         2775, 0x00C00000, dreapta);
    lblLabelProcent = etichetaRezultat(QStringLiteral("lblLabelProcent"), QStringLiteral("Procent:"), 3765,
                                       3885, 1575, 0x00C00000, dreapta);
    lblPunctajFinal = etichetaRezultat(QStringLiteral("lblPunctajFinal"), QStringLiteral("0"), 5700, 2685,
                                       1095, 0x000000C0, stanga);
    lblPunctajMaxim = etichetaRezultat(QStringLiteral("lblPunctajMaxim"), QStringLiteral("0"), 5700, 3285,
                                       1095, 0x000000C0, stanga);
    lblProcent = etichetaRezultat(QStringLiteral("lblProcent"), QStringLiteral("0%"), 5700, 3885, 1185,
                                  0x00000000, stanga);

    imgPrev = ButonNou(this, QStringLiteral("imgPrev"), QStringLiteral("btnprev"), 6165, 6900, 1410, 585);
    imgNext = ButonNou(this, QStringLiteral("imgNext"), QStringLiteral("btnnext"), 7530, 6900, 1395, 585);
    // After the answers: Prev and Next as they stand, then the exit.
    setTabOrder(optVariante[kMaxVariante - 1], imgPrev);
    setTabOrder(imgPrev, imgNext);
    setTabOrder(imgNext, imgX);

    lblPozitie = EtichetaNoua(this, QStringLiteral("lblPozitie"), QString(), 390, 7050, 3600, 285,
                              FontVB(QStringLiteral("Arial"), 9.75, true), Qt::AlignLeft | Qt::AlignTop);
    lblPozitie->setWordWrap(false);
    SeteazaCuloareText(lblPozitie, CuloareBGR(0x00800000));
    lblPozitie->hide();

    // Next and Prev by keyboard, for an evaluator without a mouse.
    for (const QKeySequence& tasta : {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_PageDown)})
        connect(new QShortcut(tasta, this), &QShortcut::activated, this, &frmTest::imgNext_Click);
    // A QShortcut works for the whole window by default, so these keys act whichever option or
    // button has the focus.
    for (const QKeySequence& tasta : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_PageUp)})
        connect(new QShortcut(tasta, this), &QShortcut::activated, this, &frmTest::imgPrev_Click);
    // Escape leaves the section as the exit picture does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &frmTest::imgX_Click);

    connect(imgX, &ButonImagine::clicked, this, &frmTest::imgX_Click);
    connect(imgPrev, &ButonImagine::clicked, this, &frmTest::imgPrev_Click);
    connect(imgNext, &ButonImagine::clicked, this, &frmTest::imgNext_Click);
    // Checking an option by keyboard or by the program records it like a click.
    connect(grupVariante, &QButtonGroup::idToggled, this, [this](int index, bool ales) {
        // Going from option 1 to option 3 toggles both, 1 off and 3 on. Only the one switched on
        // is an answer.
        if (ales)
            optVariante_Click(index);
    });
    connect(&m_program.Evaluarea(), &Evaluare::raspunsSchimbat, this, &frmTest::Evaluare_RaspunsSchimbat);
}

QLabel* frmTest::etichetaRezultat(const QString& nume, const QString& text, int stanga, int sus, int latime,
                                  quint32 culoare, Qt::Alignment aliniere)
{
    QLabel* eticheta = EtichetaNoua(this, nume, text, stanga, sus, latime, 495,
                                    FontVB(QStringLiteral("Arial"), 18, true), aliniere);
    eticheta->setWordWrap(false);
    SeteazaCuloareText(eticheta, CuloareBGR(culoare));
    return eticheta;
}

void frmTest::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmtest"));
}

// Only visibility changes: texts and the checked option stay as they were. Both the question view
// and the results view start from here and then show just their own controls, so neither leaves
// parts of the other on screen.
void frmTest::AscundeVariante()
{
    for (int k = 0; k < kMaxVariante; ++k) {
        optVariante[k]->hide();
        lblPunctaj[k]->hide();
        imgBackVarianta[k]->hide();
    }
    imgBackRez->hide();
    lblPozitie->hide();
    lblPunctajMaxim->hide();
    lblPunctajFinal->hide();
    lblProcent->hide();
    lblLabelPunctajFinal->hide();
    lblLabelPunctajMaxim->hide();
    lblLabelProcent->hide();
}

// The argument supplies only the text and the variants. The title, the position and the recorded
// answer are read from the evaluation, so passing a question other than the current one would mix
// two questions.
void frmTest::AfiseazaIntrebare(const Intrebare& intrebare)
{
    AscundeVariante();
    setWindowTitle(SectiuneCurenta(m_program.Evaluarea()).nume);
    lblIntrebare->setText(intrebare.text);
    for (int k = 0; k < intrebare.nrVariante && k < kMaxVariante; ++k) {
        const Varianta& varianta = intrebare.variante[k];
        optVariante[k]->SeteazaText(varianta.text);
        optVariante[k]->show();
        lblPunctaj[k]->setText(QString::number(varianta.puncte) + QStringLiteral(" p"));
        lblPunctaj[k]->show();
        imgBackVarianta[k]->show();
    }
    const int n = SectiuneCurenta(m_program.Evaluarea()).nrIntrebari;
    const qint16 j = m_program.Evaluarea().IntrebareCurenta();
    // The stored position counts from 0: j = 2 of n = 7 reads "Intrebarea 3 din 7". At or past n
    // there is no question number to show, and the label stays hidden.
    if (j < n) {
        lblPozitie->setText(QStringLiteral("Intrebarea %1 din %2").arg(j + 1).arg(n));
        lblPozitie->show();
    }
    const int aleasa = IntrebareCurenta(m_program.Evaluarea()).variantaAleasa;
    if (aleasa >= 0 && aleasa < kMaxVariante) {
        optVariante[aleasa]->setChecked(true);
        // Called directly because setChecked signals nothing when the option is already checked,
        // as when two questions in a row have the same variant chosen. If it did toggle, the same
        // answer is merely recorded twice.
        optVariante_Click(aleasa);
        // The arrow keys move on from the chosen answer, not from the last question's.
        if (aleasa < intrebare.nrVariante)
            optVariante[aleasa]->setFocus();
    }
}

void frmTest::afiseazaIntrebareCurenta()
{
    AfiseazaIntrebare(IntrebareCurenta(m_program.Evaluarea()));
}

void frmTest::AfiseazaPozitia()
{
    const Evaluare& evaluare = m_program.Evaluarea();
    const Sectiune& s = SectiuneCurenta(m_program.Evaluarea());
    // Results are shown only for a position past the last question in a section that has been
    // scored. Without the first test, an empty section at position 0 would pass the comparison 0
    // >= 0.
    if (s.nrIntrebari > 0 && evaluare.IntrebareCurenta() >= s.nrIntrebari &&
        evaluare.EstePunctata(evaluare.SectiuneCurenta())) {
        // arataRezultate leaves the title alone, and no question may have been drawn before it to
        // set one.
        setWindowTitle(s.nume);
        arataRezultate(s);
        return;
    }
    afiseazaIntrebareCurenta();
}

// Ignores answers to other questions. A hidden first option means that no variants are on screen,
// as in the results view. Checking the option runs optVariante_Click, which records the same
// answer; if that signals again, the option is already checked and the exchange stops.
void frmTest::Evaluare_RaspunsSchimbat(int sectiune, int intrebare)
{
    const Evaluare& evaluare = m_program.Evaluarea();
    if (sectiune != evaluare.SectiuneCurenta() || intrebare != evaluare.IntrebareCurenta() ||
        optVariante[0]->isHidden())
        return;
    const int aleasa = IntrebareCurenta(m_program.Evaluarea()).variantaAleasa;
    if (aleasa >= 0 && aleasa < kMaxVariante && !optVariante[aleasa]->isChecked())
        optVariante[aleasa]->setChecked(true);
}

bool frmTest::AfisareRezultate()
{
    Evaluare& evaluare = m_program.Evaluarea();
    // Read before scoring, because the message for a failure depends on whether earlier results
    // existed.
    const bool punctataInainte = evaluare.EstePunctata(evaluare.SectiuneCurenta());
    try {
        evaluare.PuncteazaSectiune(evaluare.SectiuneCurenta());
    } catch (const EroarePunctaj& e) {
        // The message names the section and the reason, and says what the main window shows of
        // it now: its earlier results when they still stand, none otherwise. The answers stay.
        const QString urmare =
            punctataInainte ? QStringLiteral("Rezultatele ei anterioare au ramas neschimbate.")
                            : QStringLiteral("Sectiunea ramane fara rezultate; raspunsurile date au ramas.");
        AfiseazaMesaj(QStringLiteral("Eroare"), e.mesaj() + QLatin1Char(' ') + urmare);
        return false;
    }
    arataRezultate(SectiuneCurenta(m_program.Evaluarea()));
    return true;
}

// Draws results already stored in the section and scores nothing, so AfiseazaPozitia can use it to
// return to them. AscundeVariante hides the result controls as well, which is why they are shown
// again one by one.
void frmTest::arataRezultate(const Sectiune& s)
{
    const QString textProcent = TextProcent(s.procent);
    AscundeVariante();
    lblIntrebare->setText(QStringLiteral("Rezultate"));
    lblPunctajFinal->setText(QString::number(s.punctaj));
    lblPunctajMaxim->setText(QString::number(s.punctajMaxim));
    lblProcent->setText(textProcent);
    // Two decimals and the percent sign in 18-point bold are a few pixels wider than the
    // label's designed width; widen it rather than cut the "%" off.
    lblProcent->resize(std::max(Px(1185), lblProcent->sizeHint().width()), lblProcent->height());
    for (QWidget* control :
         {static_cast<QWidget*>(imgBackRez), static_cast<QWidget*>(lblPunctajMaxim),
          static_cast<QWidget*>(lblPunctajFinal), static_cast<QWidget*>(lblProcent),
          static_cast<QWidget*>(lblLabelPunctajFinal), static_cast<QWidget*>(lblLabelPunctajMaxim),
          static_cast<QWidget*>(lblLabelProcent)})
        control->show();
    // The answers are gone with the focus they had: the keyboard goes on forwards, to Next,
    // never back to Prev, where a Space would undo the step just taken.
    imgNext->setFocus(Qt::OtherFocusReason);
}

// Reached from a toggle and directly from AfiseazaIntrebare. The answer goes to whatever question
// is current at that moment, not to one remembered by the option.
void frmTest::optVariante_Click(int index)
{
    Evaluare& evaluare = m_program.Evaluarea();
    evaluare.AlegeVarianta(evaluare.SectiuneCurenta(), evaluare.IntrebareCurenta(), index);
}

// With n = 7, positions 0 to 5 move on, 6 scores the section and 7 closes the window. An empty
// section has n = 0, so position 0 matches neither 0 < -1 nor 0 == -1 and closes at once.
void frmTest::imgNext_Click()
{
    Evaluare& evaluare = m_program.Evaluarea();
    const qint16 n = SectiuneCurenta(m_program.Evaluarea()).nrIntrebari;
    const qint16 q = evaluare.IntrebareCurenta();
    if (q < n - 1) {
        // Moved before drawing: the drawing reads this position, and the toggle it may cause
        // records its answer there.
        evaluare.SeteazaIntrebareCurenta(q + 1);
        afiseazaIntrebareCurenta();
    } else if (q == n - 1) {
        // The position becomes n only when scoring succeeded. After a failure it stays on the last
        // question, still on screen, and Next tries the scoring again.
        if (AfisareRezultate())
            evaluare.SeteazaIntrebareCurenta(n);
    } else {
        // Leaving from the results rewinds to the first question, unlike Prev and the exit
        // picture, which close without changing the position.
        evaluare.SeteazaIntrebareCurenta(0);
        Ferestre::Inchide(IdFereastra::frmTest);
    }
}

void frmTest::imgPrev_Click()
{
    Evaluare& evaluare = m_program.Evaluarea();
    // On the first question there is nothing before it, so Prev closes the window. From the
    // results, position 7 of 7 goes back to 6, the last question.
    if (evaluare.IntrebareCurenta() <= 0) {
        Ferestre::Inchide(IdFereastra::frmTest);
        return;
    }
    evaluare.SeteazaIntrebareCurenta(evaluare.IntrebareCurenta() - 1);
    afiseazaIntrebareCurenta();
}

void frmTest::imgX_Click()
{
    // The position is left as it is, so AfiseazaPozitia can later resume at the same question or
    // results.
    Ferestre::Inchide(IdFereastra::frmTest);
}
