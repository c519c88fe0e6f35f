/*
 * Moves the person data between eight text boxes and the program's current evaluation. The table
 * m_casete ties each box to its key and its CampPersoana index, and filling, reading, the
 * empty-box check and the tab order all run over it. The form starts as a new sheet; pregateste
 * switches it to correcting, where it keeps a copy of the texts it found. OK writes the boxes into
 * the evaluation before it asks about empty ones, so leaving a correction has to put that copy
 * back.
 */
#include "screens/frmDate.h"

#include "app/ActiuneInAsteptare.h"
#include "app/ArhivaProgramului.h"
#include "app/FluxFisaNoua.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"

#include <limits>

namespace
{

// Nothing below refers to this object: it does its work by being constructed with the program's
// other statics, so it is not dead code.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmDate,
    // Made with the program: its factory is InregistreazaFerestre's.
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 80,
    .locDeblocare = 80,
    .locInchidere = 50,
}};

} // namespace

namespace
{

const quint32 kFundalCaseta = 0x00FFC0C0;
const quint32 kTextCaseta = 0x00000080;
const quint32 kTextEticheta = 0x00C00000;
const QString kIntrebareGoale = QStringLiteral("Lasati necompletate casutele?: ");

} // namespace

// Builds the form as a new sheet. The boxes must exist before m_casete is filled with their
// pointers, and the table must be filled before the tab order is derived from it.
frmDate::frmDate(Program& program)
    : Fereastra(IdFereastra::frmDate, Geometrie::kFrmDate, PozitieStart::CentruEcran), m_program(program)
{
    setObjectName(QStringLiteral("frmDate"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmdate"));
    setWindowTitle(QStringLiteral("Fisa Noua"));

    lblCaption =
        EtichetaTitlu(this, QStringLiteral("Fisa Noua"), 840, 6375, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    const Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignTop;
    Label10 =
        etichetaDate(QStringLiteral("Label10"), QStringLiteral("Introduceti datele persoanei si pe ale dv.:"),
                     2250, 360, 3570, 195, Qt::AlignHCenter | Qt::AlignTop, true);
    imgOK = new ButonImagine(this, QStringLiteral("btnok1"), QStringLiteral("btnok2"), 300, 330, 735, 720);
    imgOK->setObjectName(QStringLiteral("imgOK"));
    imgX = new ButonImagine(this, QStringLiteral("btnx1"), QStringLiteral("btnx2"), 7380, 285, 735, 720);
    imgX->setObjectName(QStringLiteral("imgX"));
    // In the boxes' field, right of the date, on the field's own colour.
    imgArhiva =
        ButonNou(this, QStringLiteral("imgArhiva"), QStringLiteral("btnarhivadate"), 5880, 5340, 1455, 390);

    Label1 =
        etichetaDate(QStringLiteral("Label1"), QStringLiteral("Nume:"), 3075, 960, 555, 195, dreapta, true);
    txtNume = casetaSimpla(QStringLiteral("txtNume"), 3960, 960, 3060, 255);
    Label2 = etichetaDate(QStringLiteral("Label2"), QStringLiteral("Prenume:"), 2820, 1440, 810, 195, dreapta,
                          true);
    txtPrenume = casetaSimpla(QStringLiteral("txtPrenume"), 3960, 1440, 3375, 255);
    Label4 = etichetaDate(QStringLiteral("Label4"), QStringLiteral("Varsta:"), 3015, 1935, 615, 195, dreapta,
                          true);
    txtVarsta = casetaSimpla(QStringLiteral("txtVarsta"), 3960, 1920, 255, 255);
    Label9 = etichetaDate(QStringLiteral("Label9"), QStringLiteral("ani"), 4500, 1920, 270, 195,
                          Qt::AlignLeft | Qt::AlignTop, true);
    Label3 = etichetaDate(QStringLiteral("Label3"), QStringLiteral("Adresa:"), 2970, 2415, 660, 195, dreapta,
                          true);
    txtAdresa = casetaMultipla(QStringLiteral("txtAdresa"), 3870, 2370, 3540, 570);
    Label7 = etichetaDate(QStringLiteral("Label7"), QStringLiteral("Tip si grad de handicap:"), 1545, 3165,
                          2085, 195, dreapta, true);
    txtTipHandicap = casetaMultipla(QStringLiteral("txtTipHandicap"), 3870, 3090, 3555, 555);
    Label5 = etichetaDate(QStringLiteral("Label5"),
                          QStringLiteral("Numele si prenumele persoanei care completeaza grila:"), 495, 4095,
                          3135, 435, dreapta, false);
    txtNumePrenumeComp = casetaSimpla(QStringLiteral("txtNumePrenumeComp"), 3960, 4200, 3375, 255);
    Label6 = etichetaDate(QStringLiteral("Label6"), QStringLiteral("Functia si locul de munca:"), 1380, 4950,
                          2250, 195, dreapta, true);
    txtFuncLocMunca = casetaSimpla(QStringLiteral("txtFuncLocMunca"), 3960, 4920, 3375, 255);
    Label8 =
        etichetaDate(QStringLiteral("Label8"), QStringLiteral("Data:"), 3150, 5430, 480, 195, dreapta, true);
    txtData = casetaSimpla(QStringLiteral("txtData"), 3960, 5400, 1095, 255);

    // One row for each box. The order of the rows is both the tab order and the order of the keys
    // in the empty-box question. A box without a row would be neither filled, nor saved, nor
    // checked.
    m_casete = {
        {txtNume, QStringLiteral("NUME"), CampPersoana::Nume},
        {txtPrenume, QStringLiteral("PRENUME"), CampPersoana::Prenume},
        {txtVarsta, QStringLiteral("VARSTA"), CampPersoana::Varsta},
        {txtAdresa, QStringLiteral("ADRESA"), CampPersoana::Adresa},
        {txtTipHandicap, QStringLiteral("TIP_HANDICAP"), CampPersoana::TipHandicap},
        {txtNumePrenumeComp, QStringLiteral("NUME_PRENUME_PERSOANA_CARE_A_COMPLETAT_GRILA"),
         CampPersoana::NumeCompletator},
        {txtFuncLocMunca, QStringLiteral("FUNCTIA_SI_LOCUL_DE_MUNCA"), CampPersoana::FunctiaLocMunca},
        {txtData, QStringLiteral("DATA_COMPLETARII"), CampPersoana::DataCompletarii},
    };
    // Links each box to the one before it, starting from the second row: eight rows give seven
    // links, from txtNume to txtPrenume up to txtFuncLocMunca to txtData.
    for (size_t k = 1; k < m_casete.size(); ++k)
        setTabOrder(m_casete[k - 1].control, m_casete[k].control);
    // The picture buttons come after the boxes.
    setTabOrder(txtData, imgOK);
    setTabOrder(imgOK, imgX);
    setTabOrder(imgX, imgArhiva);
    txtNume->setFocus();

    connect(imgOK, &ButonImagine::clicked, this, &frmDate::imgOK_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmDate::imgX_Click);
    connect(imgArhiva, &ButonImagine::clicked, this, &frmDate::imgArhiva_Click);
}

// With dupaText the label is resized to its text after the font is set, since the size depends on
// the font. Label5 alone passes false: its long text keeps the given rectangle.
QLabel* frmDate::etichetaDate(const QString& nume, const QString& text, int stanga, int sus, int latime,
                              int inaltime, Qt::Alignment aliniere, bool dupaText)
{
    QLabel* eticheta = EtichetaNoua(this, nume, text, stanga, sus, latime, inaltime,
                                    FontVB(QStringLiteral("MS Sans Serif"), 8.25, true), aliniere);
    SeteazaCuloareText(eticheta, CuloareBGR(kTextEticheta));
    if (dupaText)
        MarimeDupaText(eticheta);
    return eticheta;
}

QLineEdit* frmDate::casetaSimpla(const QString& nume, int stanga, int sus, int latime, int inaltime)
{
    auto* caseta = new CasetaSimpla(this, nume, stanga, sus, latime, inaltime, false);
    // QLineEdit stops at 32767 characters by default; this lifts the limit as far as an int
    // allows, so longer stored texts are not cut.
    caseta->setMaxLength(std::numeric_limits<int>::max());
    caseta->setFont(FontVB(QStringLiteral("Arial"), 11.25, false));
    SeteazaCuloareFundal(caseta, CuloareBGR(kFundalCaseta));
    SeteazaCuloareText(caseta, CuloareBGR(kTextCaseta));
    return caseta;
}

QPlainTextEdit* frmDate::casetaMultipla(const QString& nume, int stanga, int sus, int latime, int inaltime)
{
    auto* caseta = new QPlainTextEdit(this);
    caseta->setObjectName(nume);
    caseta->setGeometry(RectTwips(stanga, sus, latime, inaltime));
    caseta->setFrameShape(QFrame::NoFrame);
    // Tab would otherwise insert a tab character in the text and the keyboard could not leave the
    // box that way.
    caseta->setTabChangesFocus(true);
    caseta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caseta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caseta->setFont(FontVB(QStringLiteral("Arial"), 11.25, false));
    caseta->document()->setDocumentMargin(1);
    SeteazaCuloareFundal(caseta, CuloareBGR(kFundalCaseta));
    // The text is painted on the viewport, a separate widget inside the box, so the colour is set
    // on both.
    SeteazaCuloareFundal(caseta->viewport(), CuloareBGR(kFundalCaseta));
    SeteazaCuloareText(caseta, CuloareBGR(kTextCaseta));
    return caseta;
}

// Reads either kind of box through one call. The control must be a QLineEdit or a QPlainTextEdit,
// as every row of m_casete is: the second cast is used without a null test, so a third kind of
// control needs its own branch here and in SeteazaTextCaseta.
QString frmDate::TextCaseta(const QWidget* control)
{
    if (const auto* simpla = qobject_cast<const QLineEdit*>(control))
        return simpla->text();
    return qobject_cast<const QPlainTextEdit*>(control)->toPlainText();
}

void frmDate::SeteazaTextCaseta(QWidget* control, const QString& text)
{
    if (auto* simpla = qobject_cast<QLineEdit*>(control)) {
        simpla->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text to its tail;
        // position 0 shows its beginning.
        simpla->setCursorPosition(0);
        return;
    }
    qobject_cast<QPlainTextEdit*>(control)->setPlainText(text);
}

void frmDate::PregatesteModificarea()
{
    pregateste(QStringLiteral("Modifica datele"));
}

// The new evaluation must already be the program's current one when this is called, because the
// texts are read from there. Apart from the title it behaves as PregatesteModificarea.
void frmDate::PregatesteReevaluarea()
{
    pregateste(QStringLiteral("Reevaluare"));
}

// Turns the form into a correcting one. The flag set here is what makes imgX_Click return to the
// main window instead of closing everything.
void frmDate::pregateste(const QString& titlu)
{
    m_modificare = true;
    // Kept by value, so a later SeteazaPersoana from OK does not change what the exit button
    // restores.
    m_originale = m_program.Evaluarea().Persoana();
    // Each camp serves as an index into the person texts, so the rows may stand in another order
    // than the enum.
    for (const Caseta& caseta : m_casete)
        SeteazaTextCaseta(caseta.control, m_originale[static_cast<size_t>(caseta.camp)]);
    lblCaption->setText(titlu);
    setWindowTitle(titlu);
    // Correcting one evaluation is no moment to open another.
    imgArhiva->hide();
    txtNume->setFocus();
}

// With only the age and the address empty the result is "VARSTA\rADRESA\r"; with all boxes filled
// it is an empty string, which imgOK_Click takes as nothing to ask. A box holding just spaces
// counts as filled.
QString frmDate::ListaCaseteGoale() const
{
    QString lista;
    for (const Caseta& caseta : m_casete) {
        if (TextCaseta(caseta.control).isEmpty())
            lista += caseta.cheie + QLatin1Char('\r');
    }
    return lista;
}

void frmDate::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmdate"));
    // Loaded while a box had the windows disabled (a new sheet), the form lost the focus it
    // was made with: the keyboard starts in the first box again.
    if (focusWidget() == nullptr)
        txtNume->setFocus(Qt::OtherFocusReason);
}

// Saves the boxes, then either closes the form or asks about the empty ones. The question does not
// block: the method returns with the form still open, and the answer is handled elsewhere.
void frmDate::imgOK_Click()
{
    const QString lista = ListaCaseteGoale();
    DatePersoana date;
    for (const Caseta& caseta : m_casete)
        date[static_cast<size_t>(caseta.camp)] = TextCaseta(caseta.control);
    Evaluare& evaluare = m_program.Evaluarea();
    // Written before the question, so the evaluation already holds these texts, empty ones
    // included, while the question is on screen.
    evaluare.SeteazaPersoana(date);

    if (!lista.isEmpty()) {
        // Recorded before the box is shown, so the pending action is in place by the time an
        // answer can be given.
        m_program.Actiunea().SeteazaActiune(Actiune::DatePentruModificare);
        auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
        intrebare->lblCaption->setText(QStringLiteral("ATENTIE"));
        // The lines are separated by carriage returns, one key on each. The texts are set before
        // Arata, so the box does not appear with an older message.
        intrebare->lblMessage->setText(kIntrebareGoale + QLatin1Char('\r') + lista);
        Ferestre::Arata(IdFereastra::frmIB);
        return;
    }
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
}

void frmDate::imgArhiva_Click()
{
    ArataArhiva(m_program);
}

// On a new sheet there is nothing to go back to, and all the windows are closed. When correcting,
// the original texts go back into the evaluation before the main window is shown again.
void frmDate::imgX_Click()
{
    if (!m_modificare) {
        Ferestre::InchideToate();
        return;
    }
    // An OK answered by "no" to the empty boxes' question has already written the texts.
    m_program.Evaluarea().SeteazaPersoana(m_originale);
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
}
