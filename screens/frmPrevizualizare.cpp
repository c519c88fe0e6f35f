/*
 * Lays the sheet out for a printer and shows it page by page with zoom. IncarcaFisa starts each
 * preview: it lists the printers, builds the document, then calls Aseaza to split it into pages
 * and ArataPagina to show one. Choosing another printer repeats only the last two steps on the
 * same document. The page number, the zoom step, the layout and the error text are the shared
 * state; the buttons and the keys change it through the same slots. PotrivesteMarimea turns the
 * zoom step and the view's width into the size of the page widget.
 */
#include "screens/frmPrevizualizare.h"

#include "app/Program.h"
#include "app/SalvareFisaPDF.h"
#include "app/TiparesteFisa.h"
#include "evaluare/Evaluare.h"
#include "printing/DocumentPdf.h"
#include "printing/Imprimare.h"
#include "screens/VederePagina.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Twips.h"

#include <QKeyEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSignalBlocker>

#include <array>

namespace
{

// Left enabled under a box.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmPrevizualizare,
    // Made with the program: its factory is InregistreazaFerestre's.
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Libera,
    .locInchidere = 100,
}};

} // namespace

namespace
{

// The field around the page, in the colour format that CuloareBGR takes.
constexpr quint32 kCamp = 0x00F6C4A8;

// Zoom steps; 1 fits the page to the view's width.
constexpr std::array<double, 7> kMariri = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
// An index into kMariri, not a factor: 2 selects 1.0, the page fitted to the width. It has to be
// moved along when steps are added before 1.0.
constexpr int kMarireInitiala = 2;

// With no printer the pages shown are those of the PDF: A4 at the PDF's resolution.
std::unique_ptr<QPrinter> ImprimantaPdf()
{
    // The PDF format needs no installed printer, so a layout can be made on any machine. The page
    // layout has zero margins because the sheet's own margins are passed to AseazaInPagini.
    auto imprimanta = std::make_unique<QPrinter>(QPrinter::HighResolution);
    imprimanta->setOutputFormat(QPrinter::PdfFormat);
    imprimanta->setResolution(kRezolutiePdf);
    imprimanta->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return imprimanta;
}

} // namespace

// Builds the controls only; there is no document until IncarcaFisa runs, and cboImprimanta_Click
// relies on m_document being null until then.
frmPrevizualizare::frmPrevizualizare(Program& program)
    : Fereastra(IdFereastra::frmPrevizualizare, Geometrie::kFrmPrevizualizare, PozitieStart::CentruEcran),
      m_program(program), m_treaptaMarire(kMarireInitiala)
{
    setObjectName(QStringLiteral("frmPrevizualizare"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmprevizualizare"));
    setWindowTitle(QStringLiteral("Previzualizare fisa"));

    lblCaption = EtichetaTitlu(this, QStringLiteral("Previzualizare fisa"), 570, 9360, 255, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    picPagini = new QScrollArea(this);
    picPagini->setObjectName(QStringLiteral("picPagini"));
    picPagini->setGeometry(RectTwips(300, 555, 6690, 9000));
    picPagini->setFrameShape(QFrame::NoFrame);
    picPagini->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A bar that came and went with the page's height would change the viewport's width, and with
    // it the width the page is fitted to.
    picPagini->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The page keys turn pages instead of scrolling.
    picPagini->setFocusPolicy(Qt::NoFocus);
    SeteazaCuloareFundal(picPagini->viewport(), CuloareBGR(kCamp));
    picPagina = new VederePagina;
    picPagina->setObjectName(QStringLiteral("picPagina"));
    // The scroll area takes ownership of the page widget. This comes before the event filter is
    // installed, since a resize caught by the filter leads to PotrivesteMarimea, which uses
    // picPagina.
    picPagini->setWidget(picPagina);
    picPagini->viewport()->installEventFilter(this);

    lblPagina =
        EtichetaPanou(this, QStringLiteral("lblPagina"), QString(), 7200, 555, 3000, 285, Qt::AlignCenter);
    imgPaginaAnterioara = ButonNou(this, QStringLiteral("imgPaginaAnterioara"), QStringLiteral("btnprev"),
                                   7200, 960, 1410, 585);
    imgPaginaUrmatoare =
        ButonNou(this, QStringLiteral("imgPaginaUrmatoare"), QStringLiteral("btnnext"), 8805, 960, 1395, 585);
    imgMicsoreaza = ButonNou(this, QStringLiteral("imgMicsoreaza"), QStringLiteral("btnmicsoreaza"), 7815,
                             1740, 735, 720);
    imgMareste =
        ButonNou(this, QStringLiteral("imgMareste"), QStringLiteral("btnmareste"), 8850, 1740, 735, 720);

    lblImprimanta = EtichetaPanou(this, QStringLiteral("lblImprimanta"), QStringLiteral("Imprimanta:"), 7200,
                                  2700, 3000, 255);
    cboImprimanta = new QComboBox(this);
    cboImprimanta->setObjectName(QStringLiteral("cboImprimanta"));
    cboImprimanta->setGeometry(RectTwips(7200, 2985, 3000, 315));
    lblFaraImprimanta = EtichetaPanou(this, QStringLiteral("lblFaraImprimanta"),
                                      QStringLiteral("Nu este instalata nicio imprimanta. Fisa se poate "
                                                     "salva ca document PDF."),
                                      7200, 3420, 3000, 720, Qt::AlignLeft | Qt::AlignTop);
    lblFaraImprimanta->hide();

    lblCopii = EtichetaPanou(this, QStringLiteral("lblCopii"), QStringLiteral("Numar de copii:"), 7200, 4290,
                             1800, 255);
    txtCopii = new QSpinBox(this);
    txtCopii->setObjectName(QStringLiteral("txtCopii"));
    txtCopii->setGeometry(RectTwips(9090, 4260, 1110, 315));
    txtCopii->setFont(FontPanou());
    txtCopii->setRange(1, 99);
    txtCopii->setValue(1);

    imgTipareste =
        ButonNou(this, QStringLiteral("imgTipareste"), QStringLiteral("btntipareste"), 7200, 8940, 1455, 390);
    imgInchide =
        ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 8745, 8940, 1455, 390);

    connect(imgPaginaAnterioara, &ButonImagine::clicked, this, &frmPrevizualizare::imgPaginaAnterioara_Click);
    connect(imgPaginaUrmatoare, &ButonImagine::clicked, this, &frmPrevizualizare::imgPaginaUrmatoare_Click);
    connect(imgMicsoreaza, &ButonImagine::clicked, this, &frmPrevizualizare::imgMicsoreaza_Click);
    connect(imgMareste, &ButonImagine::clicked, this, &frmPrevizualizare::imgMareste_Click);
    connect(cboImprimanta, &QComboBox::currentIndexChanged, this, &frmPrevizualizare::cboImprimanta_Click);
    connect(imgTipareste, &ButonImagine::clicked, this, &frmPrevizualizare::imgTipareste_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmPrevizualizare::imgInchide_Click);
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
frmPrevizualizare::~frmPrevizualizare() = default;

// The order matters: Aseaza reads the printer chosen by ListeazaImprimante and needs the document
// and m_eroare, while ArataPagina needs the page count from Aseaza. The zoom step and the number
// of copies are left as they were in the previous preview.
void frmPrevizualizare::IncarcaFisa()
{
    ListeazaImprimante();
    m_document = std::make_unique<QTextDocument>();
    m_eroare = ConstruiesteDocumentFisa(m_program.Evaluarea(), *m_document);
    Aseaza();
    ArataPagina(0);
    // The keyboard starts on what the preview is for: Enter prints on the chosen printer. With
    // no printer it starts on closing, never on a page button that Enter would turn.
    if (imgTipareste->isEnabled())
        imgTipareste->setFocus(Qt::OtherFocusReason);
    else
        imgInchide->setFocus(Qt::OtherFocusReason);
}

double frmPrevizualizare::Marire() const
{
    // at() throws for an index out of range; the two zoom slots keep the step between 0 and 6.
    return kMariri.at(std::size_t(m_treaptaMarire));
}

void frmPrevizualizare::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmprevizualizare"));
}

// The keys call the slots directly and so pass by the disabled state of the buttons. Page Down on
// the last page is therefore stopped by the bounds in ArataPagina, and Enter by the check in
// imgTipareste_Click.
void frmPrevizualizare::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        imgTipareste_Click();
        break;
    case Qt::Key_Escape:
        imgInchide_Click();
        break;
    case Qt::Key_PageUp:
        imgPaginaAnterioara_Click();
        break;
    case Qt::Key_PageDown:
        imgPaginaUrmatoare_Click();
        break;
    case Qt::Key_Plus:
        imgMareste_Click();
        break;
    case Qt::Key_Minus:
        imgMicsoreaza_Click();
        break;
    default:
        Fereastra::keyPressEvent(e);
        return;
    }
    e->accept();
}

// The view gets its size when the window is first shown: the page is fitted to it then.
bool frmPrevizualizare::eventFilter(QObject* obiect, QEvent* e)
{
    if (obiect == picPagini->viewport() && e->type() == QEvent::Resize)
        PotrivesteMarimea();
    return Fereastra::eventFilter(obiect, e);
}

void frmPrevizualizare::imgPaginaAnterioara_Click()
{
    // May ask for page -1 from the first page; ArataPagina brings it back to 0.
    ArataPagina(m_pagina - 1);
}

void frmPrevizualizare::imgPaginaUrmatoare_Click()
{
    ArataPagina(m_pagina + 1);
}

void frmPrevizualizare::imgMicsoreaza_Click()
{
    m_treaptaMarire = qMax(0, m_treaptaMarire - 1);
    PotrivesteMarimea();
}

void frmPrevizualizare::imgMareste_Click()
{
    // Stops at the last index, 6, which is a factor of 3.0.
    m_treaptaMarire = qMin(int(kMariri.size()) - 1, m_treaptaMarire + 1);
    PotrivesteMarimea();
}

// Another printer may have other paper: the sheet is laid out again for it.
void frmPrevizualizare::cboImprimanta_Click()
{
    if (!m_document)
        return;
    Aseaza();
    // Stays on the same page where possible. If the fifth page (index 4) was shown and the new
    // paper gives three pages, ArataPagina moves to index 2.
    ArataPagina(m_pagina);
}

void frmPrevizualizare::imgTipareste_Click()
{
    // Enter comes here too, also when there is nothing to print on.
    if (!imgTipareste->isEnabled())
        return;
    // The preview closes only when TiparesteFisa returns true; otherwise it stays open with the
    // printer and copies still chosen.
    if (TiparesteFisa(m_program, m_program.Evaluarea(), cboImprimanta->currentText(), txtCopii->value()))
        Ferestre::Inchide(IdFereastra::frmPrevizualizare);
}

void frmPrevizualizare::imgInchide_Click()
{
    Ferestre::Inchide(IdFereastra::frmPrevizualizare);
}

// Picks the printer chosen before if it is still installed, else the system's default, else the
// first in the list.
void frmPrevizualizare::ListeazaImprimante()
{
    // Read before clear(), which would lose it.
    const QString aleasa = cboImprimanta->currentText();
    const QStringList imprimante = QPrinterInfo::availablePrinterNames();
    {
        // Refilling the list changes its current index several times. Unblocked, each change would
        // run cboImprimanta_Click and lay out the document of the previous preview again.
        const QSignalBlocker blocare(cboImprimanta);
        cboImprimanta->clear();
        cboImprimanta->addItems(imprimante);
        int index = static_cast<int>(imprimante.indexOf(aleasa));
        if (index < 0)
            index = static_cast<int>(imprimante.indexOf(QPrinterInfo::defaultPrinterName()));
        cboImprimanta->setCurrentIndex(index < 0 ? 0 : index);
    }
    const bool existaImprimanta = !imprimante.isEmpty();
    cboImprimanta->setEnabled(existaImprimanta);
    txtCopii->setEnabled(existaImprimanta);
    imgTipareste->setEnabled(existaImprimanta);
    lblFaraImprimanta->setVisible(!existaImprimanta);
}

void frmPrevizualizare::Aseaza()
{
    std::unique_ptr<QPrinter> imprimanta;
    const QPrinterInfo informatii = QPrinterInfo::printerInfo(cboImprimanta->currentText());
    if (!informatii.isNull())
        imprimanta = std::make_unique<QPrinter>(informatii, QPrinter::HighResolution);
    // Covers both an unknown printer name, as with an empty list, and a printer that is found but
    // cannot be used.
    if (!imprimanta || !imprimanta->isValid())
        imprimanta = ImprimantaPdf();
    // Puts the origin at the paper's edge instead of the printable area's, so that the margins
    // passed below are measured from the edge, in line with paperRect.
    imprimanta->setFullPage(true);

    // Emptied first, so that a sheet that could not be built has no pages left over from an
    // earlier layout.
    m_asezare = {};
    if (m_eroare.isEmpty()) {
        m_asezare =
            AseazaInPagini(*m_document, *imprimanta, imprimanta->paperRect(QPrinter::DevicePixel).size(),
                           kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    }
    // The document now measures on the new printer; the old one can go.
    m_imprimanta = std::move(imprimanta);
    // The new paper may have other proportions, so the page's height has to be worked out again.
    PotrivesteMarimea();
}

void frmPrevizualizare::ArataPagina(int pagina)
{
    // An error from building the document comes before one from the layout, which is not tried in
    // that case. Either one must be handled before the page bounds: with no pages, qBound would
    // get an upper limit of -1, below its lower limit of 0.
    const QString eroare = !m_eroare.isEmpty() ? m_eroare : m_asezare.eroare;
    if (!eroare.isEmpty()) {
        m_pagina = 0;
        lblPagina->setText(QString());
        lblFaraImprimanta->setText(QStringLiteral("Fisa nu poate fi aratata: ") + eroare);
        lblFaraImprimanta->show();
        picPagina->Arata(nullptr, nullptr, -1);
        imgPaginaAnterioara->setEnabled(false);
        imgPaginaUrmatoare->setEnabled(false);
        return;
    }
    m_pagina = qBound(0, pagina, NumarPagini() - 1);
    imgPaginaAnterioara->setEnabled(m_pagina > 0);
    imgPaginaUrmatoare->setEnabled(m_pagina < NumarPagini() - 1);
    lblPagina->setText(QStringLiteral("Pagina %1 din %2").arg(m_pagina + 1).arg(NumarPagini()));
    // These are raw pointers to members of this window, which keeps ownership. IncarcaFisa and
    // cboImprimanta_Click both come back here after replacing what they point to.
    picPagina->Arata(m_document.get(), &m_asezare, m_pagina);
    // A page just turned to starts at its top. Zooming does not pass through here.
    picPagini->verticalScrollBar()->setValue(0);
}

void frmPrevizualizare::PotrivesteMarimea()
{
    const int latimeVedere = picPagini->viewport()->width();
    // With a view 400 pixels wide and a factor of 1.25 the page becomes 500 wide, and its height
    // follows from that width. The minimum of 1 keeps the width positive while the view has none.
    const int latime = qMax(1, qRound(latimeVedere * Marire()));
    picPagina->resize(latime, picPagina->InaltimePentru(latime));
}

void ArataPrevizualizare()
{
    auto* previzualizare = Ferestre::Ia<frmPrevizualizare>(IdFereastra::frmPrevizualizare);
    if (previzualizare == nullptr)
        return;
    // Loaded before it is shown, so the window opens on the new sheet. If showing it resizes the
    // view, the event filter fits the page again.
    previzualizare->IncarcaFisa();
    Ferestre::Arata(IdFereastra::frmPrevizualizare);
}
