/*
 * Shows the evaluation in progress: the person's data, a row per section with its button, bar and
 * percentage, the state of sending to the server, and the commands. The results stay in Evaluare;
 * this window only draws them, again each time one of the signals connected in the constructor
 * arrives. The controls of all kRanduri rows are made once, and AfiseazaChestionarul later shows
 * as many as the questionnaire has sections. PregatesteSectiuni checks that the sections fit
 * before it sets up the rows. The click handlers mostly prepare another window and then show it.
 */
#include "screens/frmMain.h"

#include "app/ActiuneInAsteptare.h"
#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/FluxFisaNoua.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"
#include "scoring/Punctaj.h"
#include "screens/frmConflict.h"
#include "screens/frmDate.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmTest.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"

#include <QPainter>

namespace
{

const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmMain,
    // Made with the program: its factory is InregistreazaFerestre's.
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 20,
    .locDeblocare = 20,
    .locInchidere = 20,
}};

} // namespace

namespace
{

// Left and top of each part of one row; the sizes are nearly the same for all rows and stand where
// the controls are made. The backgrounds go down in steps of 600 (2310, 2910, 3510), which is also
// their height, so neighbouring rows touch.
struct LocRand {
    int backStanga, backSus;
    int sectiuneStanga, sectiuneSus;
    int testStanga, testSus;
    int baraStanga, baraSus;
    int procStanga, procSus;
};

// The rows are not on an exact grid; these are their designed places.
constexpr std::array<LocRand, frmMain::kRanduri> kLocuriRanduri{{
    {165, 2310, 360, 2490, 7920, 2415, 9405, 2415, 9465, 2385},
    {165, 2910, 360, 3090, 7920, 3015, 9405, 3015, 9480, 2985},
    {150, 3510, 345, 3690, 7905, 3615, 9390, 3615, 9465, 3585},
    {150, 4110, 345, 4290, 7905, 4215, 9390, 4215, 9465, 4185},
    {150, 4710, 345, 4890, 7905, 4815, 9390, 4815, 9465, 4785},
    {150, 5310, 345, 5505, 7905, 5415, 9390, 5415, 9465, 5385},
    {135, 5910, 345, 6090, 7890, 6015, 9375, 6015, 9450, 5985},
    {135, 6510, 330, 6675, 7890, 6615, 9375, 6615, 9450, 6585},
}};

const quint32 kFundalPersoana = 0x00FDE2D0;
const quint32 kTextPersoana = 0x00800000;
const quint32 kTextSectiune = 0x00000080;
// The rest of a result's box, past the white bar: darker than the bar by far, so that where the
// bar ends shows at a glance (30 % and 45 % never look alike), light enough for the black number.
const QColor kFundalCasetaProcent(0xa9, 0xc4, 0xe4);
// Room left after the last character of a percentage, in pixels.
constexpr int kSpatiuDupaProcent = 4;

// The part of a result's box past its bar: the bar's top and bottom lines go on around
// it, and its left edge covers the bar's right line, which would cross the text.
class CasetaProcent : public QWidget
{
public:
    CasetaProcent(QWidget* parinte, const QString& nume) : QWidget(parinte) { setObjectName(nume); }

    // With no bar to start from (0 %), the box has a left line of its own.
    void SeteazaFaraBara(bool faraBara)
    {
        m_faraBara = faraBara;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kFundalCasetaProcent);
        p.setPen(Qt::black);
        // The last column and line inside the widget: in a box 40 pixels wide the right edge is
        // drawn at x = 39, as a line at 40 would be cut off.
        const int dreapta = width() - 1;
        const int jos = height() - 1;
        p.drawLine(0, 0, dreapta, 0);
        p.drawLine(0, jos, dreapta, jos);
        p.drawLine(dreapta, 0, dreapta, jos);
        if (m_faraBara)
            p.drawLine(0, 0, 0, jos);
    }

private:
    bool m_faraBara = false;
};

} // namespace

// The message is kept as UTF-8, the encoding toStdString() gives, so what() has to be read back as
// such.
EroareSectiuni::EroareSectiuni(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

// Makes every control once, connects the signals and draws the results and the server line. The
// order of creation is also the stacking order, because Qt puts a later sibling above an earlier
// one.
frmMain::frmMain(Program& program)
    : Fereastra(IdFereastra::frmMain, Geometrie::kFrmMain, PozitieStart::CentruEcran), m_program(program)
{
    setObjectName(QStringLiteral("frmMain"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Velmora"));
    const QPixmap icoana = ImagineFixa(QStringLiteral("icon"));
    QIcon icoane(icoana);
    // A smoothly scaled small copy is added beside the full picture, so a 16 by 16 icon need not
    // be scaled when it is drawn.
    icoane.addPixmap(icoana.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setWindowIcon(icoane);

    // Back to front: row backgrounds, bars, the other controls, the percentages on top.
    for (int i = 0; i < kRanduri; ++i) {
        const LocRand& loc = kLocuriRanduri[i];
        imgBackSectiune[i] =
            ImagineNoua(this, NumeIndexat(QStringLiteral("imgBackSectiune"), i), loc.backStanga, loc.backSus,
                        11175, 600, ImagineFixa(QStringLiteral("imgbacksectiune")), false);
    }
    // A loop of its own, so that all the bars are made after all the backgrounds and lie above
    // them. The width given is only a start: ArataRezultat sets it from the percentage.
    for (int i = 0; i < kRanduri; ++i) {
        const LocRand& loc = kLocuriRanduri[i];
        shpProcent[i] = new Dreptunghi(this, NumeIndexat(QStringLiteral("shpProcent"), i), loc.baraStanga,
                                       loc.baraSus, i == 0 ? 1700 : 1695, 390);
    }

    lblCaption =
        EtichetaTitlu(this, QStringLiteral("Velmora"), 960, 9270, Geometrie::kInaltimeTitluFrmMain, 15.75);
    SeteazaEtichetaDeplasare(lblCaption);
    Image3 = ImagineNoua(this, QStringLiteral("Image3"), 390, 780, 915, 810,
                         ImagineFixa(QStringLiteral("logo")), false);

    // The texts given here only hold the place; afiseazaPersoana writes the real ones when the
    // window is activated or the person changes.
    lblNume = etichetaPersoana(QStringLiteral("lblNume"), QStringLiteral("nume"), 1785, 795, 3240, 255);
    lblPrenume =
        etichetaPersoana(QStringLiteral("lblPrenume"), QStringLiteral("prenume"), 5160, 795, 4125, 255);
    // arataPeUnRand shortens the names to the width of a single line, which is right only if the
    // labels don't wrap.
    for (QLabel* nume : {lblNume, lblPrenume})
        nume->setWordWrap(false);
    lblVarsta = etichetaPersoana(QStringLiteral("lblVarsta"), QString(), 9405, 795, 705, 255);
    lblTipHandicap = etichetaPersoana(QStringLiteral("lblTipHandicap"),
                                      QStringLiteral("tip si grad de handicap"), 1770, 1140, 3720, 495);
    lbladresa =
        etichetaPersoana(QStringLiteral("lbladresa"), QStringLiteral("adresa"), 5580, 1140, 4545, 690);

    imgSalveazaFisa = ButonNou(this, QStringLiteral("imgSalveazaFisa"), QStringLiteral("btnsalveazafisa"),
                               3240, 7920, 1485, 405);
    imgTipareste =
        ButonNou(this, QStringLiteral("imgTipareste"), QStringLiteral("btntipareste"), 4920, 7920, 1455, 390);
    imgFisaNoua =
        ButonNou(this, QStringLiteral("imgFisaNoua"), QStringLiteral("btnfisanoua"), 6600, 7935, 1455, 375);
    imgX = ButonNou(this, QStringLiteral("imgX"), QStringLiteral("btnx"), Geometrie::kXFrmMain.stanga,
                    Geometrie::kXFrmMain.sus, Geometrie::kXFrmMain.latime, Geometrie::kXFrmMain.inaltime);
    // Left of the save button, as far from it as the print button is.
    imgModificaDatele = ButonNou(this, QStringLiteral("imgModificaDatele"),
                                 QStringLiteral("btnmodificadatele"), 1410, 7920, 1635, 405);
    // Right of the new-sheet button, at the same distance.
    imgArhiva =
        ButonNou(this, QStringLiteral("imgArhiva"), QStringLiteral("btnarhiva"), 8250, 7920, 1455, 390);

    // Between the last row and the commands, where no control is.
    lblEditie = etichetaPersoana(QStringLiteral("lblEditie"), QString(), 360, 7275, 7455, 255);
    lblEditie->hide();
    // On the same free line, right of the edition's place.
    lblServer = etichetaPersoana(QStringLiteral("lblServer"), QString(), 7935, 7275, 3240, 255);
    // A QLabel has no clicked signal, so eventFilter watches it for the release of a mouse button.
    lblServer->installEventFilter(this);

    creeazaRanduri();
    // Tab goes down the rows, then along the commands at the bottom, then to the exit.
    QWidget* anterior = imgTest[0];
    // The chain is written out because Tab would otherwise follow the order of creation, in which
    // the commands come before the rows. The casts give the list one element type. The row buttons
    // are named one by one, so a change of kRanduri has to be carried over here.
    for (QWidget* urmator : {static_cast<QWidget*>(imgTest[1]), static_cast<QWidget*>(imgTest[2]),
                             static_cast<QWidget*>(imgTest[3]), static_cast<QWidget*>(imgTest[4]),
                             static_cast<QWidget*>(imgTest[5]), static_cast<QWidget*>(imgTest[6]),
                             static_cast<QWidget*>(imgTest[7]), static_cast<QWidget*>(imgModificaDatele),
                             static_cast<QWidget*>(imgSalveazaFisa), static_cast<QWidget*>(imgTipareste),
                             static_cast<QWidget*>(imgFisaNoua), static_cast<QWidget*>(imgArhiva),
                             static_cast<QWidget*>(imgX)}) {
        setTabOrder(anterior, urmator);
        anterior = urmator;
    }

    connect(imgSalveazaFisa, &ButonImagine::clicked, this, &frmMain::imgSalveazaFisa_Click);
    connect(imgTipareste, &ButonImagine::clicked, this, &frmMain::imgTipareste_Click);
    connect(imgFisaNoua, &ButonImagine::clicked, this, &frmMain::imgFisaNoua_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmMain::imgX_Click);
    connect(imgModificaDatele, &ButonImagine::clicked, this, &frmMain::imgModificaDatele_Click);
    connect(imgArhiva, &ButonImagine::clicked, this, &frmMain::imgArhiva_Click);

    Evaluare& evaluare = m_program.Evaluarea();
    // A single result redraws its own row; a replaced state redraws all rows. The replaced state
    // is also tied to the server line, since another evaluation brings its own identifier, sending
    // state and right to be changed.
    connect(&evaluare, &Evaluare::rezultatSchimbat, this, &frmMain::AfiseazaRezultat);
    connect(&evaluare, &Evaluare::chestionarSchimbat, this, &frmMain::AfiseazaChestionarul);
    connect(&evaluare, &Evaluare::stareInlocuita, this, &frmMain::AfiseazaRezultatele);
    connect(&evaluare, &Evaluare::persoanaSchimbata, this, &frmMain::afiseazaPersoana);
    connect(&evaluare, &Evaluare::stareInlocuita, this, &frmMain::afiseazaServer);
    connect(&m_program.Trimitere(), &TrimitereProgramului::stareSchimbata, this, &frmMain::afiseazaServer);
    // Drawn once by hand, since the signals tell only of changes from now on.
    AfiseazaRezultatele();
    afiseazaServer();
}

// Looks at the release and still passes the event on, so the label gets it as usual. Any mouse
// button counts.
bool frmMain::eventFilter(QObject* obiect, QEvent* e)
{
    if (obiect == lblServer && e->type() == QEvent::MouseButtonRelease)
        lblServer_Click();
    return Fereastra::eventFilter(obiect, e);
}

// Opens the comparison only for an evaluation in conflict; in any other state the click does
// nothing. Without an archiving object the identifier is a null QUuid.
void frmMain::lblServer_Click()
{
    const ArhivareEvaluare* arhivare = m_program.Arhivare();
    const QUuid uid = arhivare ? arhivare->UidCurent() : QUuid();
    if (m_program.Trimitere().Stare(uid) == StareTrimitere::InConflict)
        ArataConflict(m_program, this, uid);
}

// Writes the server line and locks or unlocks editing in the same pass. Being read-only outranks
// the sending state: its text replaces the state's, and the tooltip then says why the sheet can't
// be changed. Results taken over from an old sheet get their own explanation, ahead of the one
// about another evaluator.
void frmMain::afiseazaServer()
{
    const ArhivareEvaluare* arhivare = m_program.Arhivare();
    const QUuid uid = arhivare ? arhivare->UidCurent() : QUuid();
    const TrimitereProgramului& trimitere = m_program.Trimitere();
    // Empty when there is no state to tell; the text then stays empty, and the comparisons with a
    // StareTrimitere below are all false.
    const std::optional<StareTrimitere> stare = trimitere.Stare(uid);
    const QString refuz = trimitere.Refuz(uid);
    QString text = stare ? TextStareTrimitere(*stare) : QString();
    // A refusal is added only to a sheet not sent yet; its reason is left to the tooltip.
    if (stare == StareTrimitere::Netrimisa && !refuz.isEmpty())
        text += QStringLiteral(" (refuzata de server)");
    // A colleague's evaluation is only shown: its answers and data can't be changed here.
    const bool doarCitire = arhivare && arhivare->DoarCitire();
    if (doarCitire)
        text = QStringLiteral("doar citire");
    // Set both ways on each call, so the buttons work again when a read-only evaluation gives way
    // to one that can be changed. Buttons of hidden rows are set too, ready for a questionnaire
    // with more sections.
    for (ButonImagine* b : imgTest)
        b->setEnabled(!doarCitire);
    imgModificaDatele->setEnabled(!doarCitire);
    lblServer->setText(text);
    if (doarCitire && m_program.Evaluarea().RezultateDate())
        lblServer->setToolTip(QStringLiteral("Fisa a fost adusa dintr-o fisa veche, cu un chestionar fara "
                                             "punctele variantelor: rezultatele sunt cele tiparite pe ea; se "
                                             "poate citi, salva si tipari."));
    else if (doarCitire)
        lblServer->setToolTip(QStringLiteral("Fisa a fost inceputa de alt evaluator: se poate citi, salva si "
                                             "tipari; o corecteaza coordonatorul serviciului."));
    else
        lblServer->setToolTip(stare == StareTrimitere::InConflict
                                  ? QStringLiteral("Clic: ce difera intre copia de aici si cea de pe server")
                                  : refuz);
    // The same condition as in lblServer_Click, so the hand shows exactly when a click opens
    // something.
    lblServer->setCursor(stare == StareTrimitere::InConflict ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Makes the rest of the rows in three passes, again for the stacking: names and buttons, then the
// boxes behind the percentages, then the percentages themselves. One pass over whole rows would
// not hold the layers apart.
void frmMain::creeazaRanduri()
{
    for (int i = 0; i < kRanduri; ++i) {
        const LocRand& loc = kLocuriRanduri[i];
        lblSectiune[i] =
            EtichetaNoua(this, NumeIndexat(QStringLiteral("lblSectiune"), i),
                         QStringLiteral("A.hhhhhhhhhhhhhh"), loc.sectiuneStanga, loc.sectiuneSus, 7455, 255,
                         FontVB(QStringLiteral("Arial"), 11.25, true), Qt::AlignLeft | Qt::AlignTop);
        SeteazaCuloareText(lblSectiune[i], CuloareBGR(kTextSectiune));
        imgTest[i] = ButonNou(this, NumeIndexat(QStringLiteral("imgTest"), i),
                              QStringLiteral("btncompleteaza"), loc.testStanga, loc.testSus, 1485, 405);
        // i is captured by value, so each button keeps the number of its own row after the loop
        // has ended.
        connect(imgTest[i], &ButonImagine::clicked, this, [this, i] { imgTest_Click(i); });
    }
    // Over the bars, under the texts.
    for (int i = 0; i < kRanduri; ++i) {
        // Hidden until potrivesteCasetaProcent gives it a place. That method casts the stored
        // pointer back to CasetaProcent, so nothing else may be put in this array.
        shpCasetaProcent[i] = new CasetaProcent(this, NumeIndexat(QStringLiteral("shpCasetaProcent"), i));
        shpCasetaProcent[i]->hide();
    }
    for (int i = 0; i < kRanduri; ++i) {
        const LocRand& loc = kLocuriRanduri[i];
        lblProc[i] = EtichetaNoua(this, NumeIndexat(QStringLiteral("lblProc"), i), QStringLiteral("100,00%"),
                                  loc.procStanga, loc.procSus, 1695, 495,
                                  FontVB(QStringLiteral("Arial"), 20.25, true), Qt::AlignLeft | Qt::AlignTop);
        lblProc[i]->setWordWrap(false);
    }
}

// Also makes the edition and server labels, so a change of font or colours here shows there as
// well.
QLabel* frmMain::etichetaPersoana(const QString& nume, const QString& text, int stanga, int sus, int latime,
                                  int inaltime)
{
    QLabel* eticheta =
        EtichetaNoua(this, nume, text, stanga, sus, latime, inaltime,
                     FontVB(QStringLiteral("Arial"), 9.75, true), Qt::AlignLeft | Qt::AlignTop);
    SeteazaCuloareFundal(eticheta, CuloareBGR(kFundalPersoana));
    SeteazaCuloareText(eticheta, CuloareBGR(kTextPersoana));
    return eticheta;
}

// Shows the percentage and draws the bar in proportion to it: 50 gives half of kLatimeBara, 0 a
// bar without width. The bar must have its new width before potrivesteCasetaProcent is called,
// which measures it. A row outside the table is ignored.
void frmMain::ArataRezultat(int rand, const QString& textProcent, float procent)
{
    if (rand < 0 || rand >= kRanduri)
        return;
    lblProc[rand]->setText(textProcent);
    lblProc[rand]->show();
    shpProcent[rand]->SeteazaLatimeTwips(static_cast<double>(procent) * kLatimeBara / 100.0);
    shpProcent[rand]->show();
    potrivesteCasetaProcent(rand);
}

void frmMain::potrivesteCasetaProcent(int rand)
{
    const QWidget* bara = shpProcent[rand];
    const QLabel* text = lblProc[rand];
    auto* caseta = static_cast<CasetaProcent*>(shpCasetaProcent[rand]);
    // From the bar's right line to a little past the text's last character.
    const bool faraBara = bara->width() <= 0;
    // With a bar, the box starts on the bar's last pixel column. For a bar at x = 500 and 30
    // pixels wide, that is 529; without a bar the box starts where the bar would, at 500.
    const int stanga = faraBara ? bara->x() : bara->x() + bara->width() - 1;
    // Measured with the label's own font, as the label is wider than its text. A text at x = 505
    // that takes 90 pixels ends the box at 505 + 90 + 4 = 599.
    const int dreapta = text->x() + text->fontMetrics().horizontalAdvance(text->text()) + kSpatiuDupaProcent;
    // No box is needed when there is no text or when the bar already reaches past it.
    if (text->text().isEmpty() || dreapta <= stanga) {
        caseta->hide();
        return;
    }
    caseta->SeteazaFaraBara(faraBara);
    // Both end columns belong to the box, hence the 1 added: from 529 to 599 it is 71 pixels wide.
    // Top and height are the bar's, so the outlines meet.
    caseta->setGeometry(stanga, bara->y(), dreapta - stanga + 1, bara->height());
    caseta->show();
}

// Hides the three parts that make up a result and leaves their contents alone, since ArataRezultat
// sets them again before showing them.
void frmMain::AscundeRezultat(int rand)
{
    if (rand < 0 || rand >= kRanduri)
        return;
    lblProc[rand]->hide();
    shpProcent[rand]->hide();
    shpCasetaProcent[rand]->hide();
}

// Whether the row is scored is asked before Sectiuni() is indexed, because AfiseazaRezultatele
// goes through all kRanduri rows, including those past the last section.
void frmMain::AfiseazaRezultat(int rand)
{
    if (!m_program.Evaluarea().EstePunctata(rand)) {
        AscundeRezultat(rand);
        return;
    }
    // A scored section's percentage can always be rounded: the scoring checks it.
    const float procent = m_program.Evaluarea().Sectiuni()[rand].procent;
    ArataRezultat(rand, TextProcent(procent), procent);
}

void frmMain::AfiseazaRezultatele()
{
    for (int i = 0; i < kRanduri; ++i)
        AfiseazaRezultat(i);
}

void frmMain::Activare()
{
    afiseazaPersoana();
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmmain"));
}

// Each time the window comes up the keyboard is on the next thing to do: the first section not
// scored yet, or Save once all are. Left to itself, the window would keep the focus it had when
// first activated, before the rows were set up.
void frmMain::showEvent(QShowEvent* e)
{
    Fereastra::showEvent(e);
    // The range check also covers an answer that names no row. isVisibleTo() asks about the button
    // within this window, so a row hidden by AfiseazaChestionarul is not given the focus.
    const int urmatoarea = m_program.Evaluarea().PrimaNepunctata();
    if (urmatoarea >= 0 && urmatoarea < kRanduri && imgTest[urmatoarea]->isVisibleTo(this))
        imgTest[urmatoarea]->setFocus(Qt::OtherFocusReason);
    else
        imgSalveazaFisa->setFocus(Qt::OtherFocusReason);
}

// A name longer than its line ends in an ellipsis, the whole of it in the tooltip.
void frmMain::arataPeUnRand(QLabel* eticheta, const QString& text)
{
    const QString scurtat = eticheta->fontMetrics().elidedText(text, Qt::ElideRight, eticheta->width());
    eticheta->setText(scurtat);
    // Cleared when the text fits, so the tooltip of an earlier, longer name doesn't stay behind.
    eticheta->setToolTip(scurtat == text ? QString() : text);
}

// Takes all the fields afresh from the evaluation. The age gets its unit only when there is one:
// "34" is shown as "34 ani".
void frmMain::afiseazaPersoana()
{
    arataPeUnRand(lblNume, m_program.Evaluarea().Persoana(CampPersoana::Nume));
    arataPeUnRand(lblPrenume, m_program.Evaluarea().Persoana(CampPersoana::Prenume));
    // An empty age is shown empty: never the age of the person before.
    lblVarsta->setText(m_program.Evaluarea().Persoana(CampPersoana::Varsta).isEmpty()
                           ? QString()
                           : m_program.Evaluarea().Persoana(CampPersoana::Varsta) + QStringLiteral(" ani"));
    lbladresa->setText(m_program.Evaluarea().Persoana(CampPersoana::Adresa));
    lblTipHandicap->setText(m_program.Evaluarea().Persoana(CampPersoana::TipHandicap));
}

// A row's number is also its section's index. The section is opened in the evaluation first,
// because AfiseazaPozitia is given no section and the test window has to find it already chosen.
void frmMain::imgTest_Click(int index)
{
    m_program.Evaluarea().DeschideSectiune(index);
    Ferestre::Arata(IdFereastra::frmTest);
    auto* test = Ferestre::Ia<frmTest>(IdFereastra::frmTest);
    test->AfiseazaPozitia();
    test->lblCaption->setText(m_program.Evaluarea().Sectiuni()[index].nume);
}

void frmMain::imgSalveazaFisa_Click()
{
    // Saving and printing pass through the same check; when it says no, the dialog is not opened.
    if (!VerificaCompletare(m_program.Evaluarea()))
        return;
    ArataDialogSalvare();
}

void frmMain::imgTipareste_Click()
{
    if (!VerificaCompletare(m_program.Evaluarea()))
        return;
    ArataPrevizualizare();
}

// Changes nothing in the evaluation yet. The action waiting for an answer is noted in the program
// and the texts are put in the question window before it is shown, so it never appears with those
// of an earlier question.
void frmMain::imgFisaNoua_Click()
{
    m_program.Actiunea().SeteazaActiune(Actiune::SigurNouaFisa);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    intrebare->lblCaption->setText(QStringLiteral("ATENTIE"));
    intrebare->lblMessage->setText(QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    Ferestre::Arata(IdFereastra::frmIB);
}

void frmMain::imgX_Click()
{
    Ferestre::InchideToate();
}

// The data form takes the main window's place, as on a new sheet, but filled in.
void frmMain::imgModificaDatele_Click()
{
    // Without the data form the main window stays as it is, since hiding it would leave nothing in
    // its place.
    auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
    if (date == nullptr)
        return;
    date->PregatesteModificarea();
    // The form is filled before it is shown, and shown before this window is hidden, so there is
    // no moment with neither on the screen.
    Ferestre::Arata(IdFereastra::frmDate);
    Ferestre::Ascunde(IdFereastra::frmMain);
}

void frmMain::imgArhiva_Click()
{
    ArataArhiva(m_program);
}

// Refuses a questionnaire with more sections than there are rows: exactly kRanduri pass, one more
// throws. The check is needed because AfiseazaChestionarul stops at the last row and would leave
// the extra sections out without a word. The main window must already exist, as its pointer is
// used at once.
void PregatesteSectiuni(const Evaluare& evaluare)
{
    if (evaluare.NrSectiuni() > frmMain::kRanduri)
        throw EroareSectiuni(
            QStringLiteral("Chestionarul (resc.dat) are %1 sectiuni, dar fereastra principala "
                           "are doar %2 randuri de sectiuni.")
                .arg(evaluare.NrSectiuni())
                .arg(frmMain::kRanduri));
    Ferestre::Ia<frmMain>(IdFereastra::frmMain)->AfiseazaChestionarul();
}

// Hides every row first and then shows one for each section, so nothing is left over from a
// questionnaire that had more. The loop is bounded by both counts, because the signal
// chestionarSchimbat also leads here without passing through PregatesteSectiuni.
void frmMain::AfiseazaChestionarul()
{
    for (int i = 0; i < kRanduri; ++i) {
        imgBackSectiune[i]->hide();
        lblSectiune[i]->hide();
        imgTest[i]->hide();
        lblProc[i]->hide();
        shpProcent[i]->hide();
        shpCasetaProcent[i]->hide();
    }
    for (int i = 0; i < m_program.Evaluarea().NrSectiuni() && i < kRanduri; ++i) {
        imgBackSectiune[i]->show();
        lblSectiune[i]->setText(m_program.Evaluarea().Sectiuni()[i].nume);
        lblSectiune[i]->show();
        imgTest[i]->show();
        // The buttons all carry the same picture, so the section's name is added for screen
        // readers to tell them apart.
        imgTest[i]->setAccessibleName(QStringLiteral("Completeaza ") +
                                      m_program.Evaluarea().Sectiuni()[i].nume);
    }
    const std::shared_ptr<const EditieChestionar> editie = m_program.Evaluarea().Editie();
    // The edition is dereferenced only when AltaEditie says yes, and the label is shown in that
    // case alone.
    lblEditie->setText(AltaEditie(m_program.Evaluarea()) ? NumeEditie(*editie, false) : QString());
    lblEditie->setVisible(AltaEditie(m_program.Evaluarea()));
    // An evaluation loaded before the rows were set up keeps its results on show.
    AfiseazaRezultatele();
}
