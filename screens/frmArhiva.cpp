/*
 * Lists the evaluations of the local archive in a table that can be searched and sorted, and
 * starts the work on the chosen one: opening, re-evaluating, exporting, deleting. IncarcaLista is
 * the centre: it reads the archive, hands the rows to m_model, restores order and choice, then has
 * the server's rows joined in. The choice is held as a uid in m_aleasa, from which the panel,
 * buttons and actions look the row up anew. The server's list comes later, through a queued call,
 * and m_serviciu keeps it so it can be joined again after a local reading.
 */
#include "screens/frmArhiva.h"

#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/DenumireFisa.h"
#include "app/FluxArhiva.h"
#include "app/Program.h"
#include "archive/Arhiva.h"
#include "archive/ListaInFundal.h"
#include "archive/formats/ExportCsv.h"
#include "archive/records/ChestionareArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "evaluare/IncarcareChestionar.h"
#include "files/PreferinteArhiva.h"
#include "files/ScriereAtomica.h"
#include "screens/AntetSortare.h"
#include "screens/DelegatProcent.h"
#include "screens/GraficProgres.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/RandCopiiSiguranta.h"
#include "screens/TabelFise.h"
#include "screens/frmConflict.h"
#include "screens/frmDate.h"
#include "screens/frmExport.h"
#include "screens/frmFiseVechi.h"
#include "screens/frmFolder.h"
#include "screens/frmServer.h"
#include "shell/Controale.h"
#include "shell/CursorOcupat.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include <utility>

namespace
{

// It asks its questions in the boxes too; it is only disabled while open, since loading it reads the archive.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmArhiva,
    // Made with the program: its factory is InregistreazaFerestre's.
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::BlocataDacaEsteIncarcata,
    .locBlocare = 100,
    .locDeblocare = 100,
    .locInchidere = 110,
}};

} // namespace

namespace
{

// More than a screenful: the rest of a large archive's list is read in the background.
constexpr int kPrimeleRanduri = 200;

// Wide enough for "100,00%" on its bar.
constexpr int kLatimeSectiune = 58;

const QString kCaptiune = QStringLiteral("Arhiva");

// The folder the last export went to, remembered between openings and starts.
QString FolderExport()
{
    // The remembered folder counts only while it still exists: one deleted or on an unplugged
    // drive gives way to the documents folder, and that one to the home folder if it isn't there
    // either.
    const QString ultimul = CitestePreferinteArhiva().folderExport;
    if (!ultimul.isEmpty() && QFileInfo(ultimul).isDir())
        return ultimul;
    const QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documente).isDir() ? documente : QDir::homePath();
}

// A file name made of a person's names: no folder separators, no line breaks.
QString NumeFisierCurat(QString nume)
{
    // Forbidden characters become spaces rather than vanish, so the words on either side stay
    // apart: "Pop/Ana" gives "Pop Ana", not "PopAna".
    for (QChar& c : nume) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // Trims the ends and folds runs of spaces into one, including those the loop has just made:
    // "Pop / Ana" becomes three spaces in the middle, then a single one.
    return nume.simplified();
}

} // namespace

frmArhiva::frmArhiva(Program& program)
    : Fereastra(IdFereastra::frmArhiva, Geometrie::kFrmArhiva, PozitieStart::CentruEcran),
      m_model(new ModelArhiva(this)), m_delegat(new DelegatProcent(this)), m_program(program),
      m_flux(new FluxArhiva(program, this))
{
    setObjectName(QStringLiteral("frmArhiva"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmarhiva"));
    setWindowTitle(kCaptiune);

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 11820, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblCauta = EtichetaPanou(this, QStringLiteral("lblCauta"), QStringLiteral("Cauta dupa nume:"), 300, 450,
                             2040, 315, Qt::AlignRight | Qt::AlignVCenter);
    txtCauta = new QLineEdit(this);
    txtCauta->setObjectName(QStringLiteral("txtCauta"));
    txtCauta->setGeometry(RectTwips(2460, 450, 4200, 315));
    txtCauta->setFont(FontVB(QStringLiteral("Arial"), 9.75, false));
    txtCauta->setFrame(false);
    txtCauta->setClearButtonEnabled(true);
    txtCauta->setAccessibleName(QStringLiteral("Cauta dupa nume si prenume"));
    lblCauta->setBuddy(txtCauta);
    lblNumar = EtichetaPanou(this, QStringLiteral("lblNumar"), QString(), 6900, 450, 6300, 315);

    tblFise = new TabelFise(this);
    tblFise->setObjectName(QStringLiteral("tblFise"));
    tblFise->setGeometry(RectTwips(300, 960, 12900, 4380));
    tblFise->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    tblFise->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFise->setSelectionMode(QAbstractItemView::SingleSelection);
    tblFise->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFise->setAlternatingRowColors(true);
    tblFise->setWordWrap(false);
    // Tab leaves the list for the controls under it; the arrows move inside it.
    tblFise->setTabKeyNavigation(false);
    tblFise->setAccessibleName(QStringLiteral("Evaluarile din arhiva"));
    // Ten thousand rows: every row as high as the font, never measured one by one.
    tblFise->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblFise->verticalHeader()->setDefaultSectionSize(tblFise->fontMetrics().height() + 6);
    tblFise->verticalHeader()->hide();
    // The new header replaces the one the table came with, so whatever is set on
    // horizontalHeader() has to come after this line or it is lost with the old header.
    tblFise->setHorizontalHeader(new AntetSortare(tblFise));
    tblFise->horizontalHeader()->setObjectName(QStringLiteral("antetFise"));
    tblFise->horizontalHeader()->setHighlightSections(false);
    // The header's empty end is drawn in the table's colour, not the window's.
    SeteazaCuloareFundal(tblFise->horizontalHeader(), QColor(0xec, 0xf5, 0xfd));
    // Three later steps need the model in place: the header ignores widths and hiding for columns
    // it doesn't have yet, and setModel gives the table a new selection model, so connecting to
    // selectionChanged any earlier would listen to the wrong one.
    tblFise->setModel(m_model);
    tblFise->setItemDelegate(m_delegat);
    // Where the two scroll bars meet: the list's colour, not the window's.
    auto* colt = new QWidget(tblFise);
    colt->setObjectName(QStringLiteral("coltFise"));
    SeteazaCuloareFundal(colt, QColor(0xec, 0xf5, 0xfd));
    colt->setAutoFillBackground(true);
    tblFise->setCornerWidget(colt);
    // Only the fixed columns are listed here. Those from PrimaSectiune on get their width in
    // latimiSectiuni, which asks the model how many there are.
    for (const auto& [coloana, latime] :
         std::initializer_list<std::pair<int, int>>{{ModelArhiva::Nume, 100},
                                                    {ModelArhiva::Prenume, 90},
                                                    {ModelArhiva::Varsta, 46},
                                                    {ModelArhiva::DataCompletarii, 76},
                                                    {ModelArhiva::Evaluator, 100},
                                                    {ModelArhiva::Stare, 70},
                                                    {ModelArhiva::Modificata, 104},
                                                    {ModelArhiva::InceputaDe, 80},
                                                    {ModelArhiva::Server, 70},
                                                    {ModelArhiva::Editia, 250}})
        tblFise->setColumnWidth(coloana, latime);

    panDetalii = new PanouDetalii(m_program, this, 300, 5520);

    imgDeschide =
        ButonNou(this, QStringLiteral("imgDeschide"), QStringLiteral("btndeschide"), 450, 9240, 1455, 390);
    imgReevaluare = ButonNou(this, QStringLiteral("imgReevaluare"), QStringLiteral("btnreevaluare"), 2040,
                             9240, 1455, 390);
    imgExportCsv =
        ButonNou(this, QStringLiteral("imgExportCsv"), QStringLiteral("btnexportcsv"), 3630, 9240, 1455, 390);
    imgSterge =
        ButonNou(this, QStringLiteral("imgSterge"), QStringLiteral("btnsterge"), 5220, 9240, 1455, 390);
    imgStergeTot =
        ButonNou(this, QStringLiteral("imgStergeTot"), QStringLiteral("btnstergetot"), 6810, 9240, 1455, 390);
    imgInchide =
        ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 11595, 9240, 1455, 390);
    // In the free middle of the row of the chosen one's buttons, under the panel.
    lblServer = EtichetaPanou(this, QStringLiteral("lblServer"), QString(), 5985, 8580, 2490, 390);
    lblServer->setFont(FontVB(QStringLiteral("Arial"), 8.25, false));
    lblServer->setWordWrap(true);
    imgServer =
        ButonNou(this, QStringLiteral("imgServer"), QStringLiteral("btnserver"), 8580, 8580, 1455, 390);
    imgServer->setAccessibleName(QStringLiteral("Setarile arhivei comune"));
    // Beside the buttons, where the row has room.
    rndCopiiSiguranta = new RandCopiiSiguranta(this, RectTwips(8370, 9150, 3150, 600));
    // Under the versions, left of the chosen one's link: a whole folder, not the chosen one.
    imgFiseVechi =
        ButonNou(this, QStringLiteral("imgFiseVechi"), QStringLiteral("btnfisevechi"), 2880, 8580, 1455, 390);
    imgFiseVechi->setAccessibleName(QStringLiteral("Aduce in arhiva fisele RTF ale anilor trecuti"));

    // Each setTabOrder call places one control right after the one before it, so the list must be
    // walked in the order Tab is to follow; a new control goes into the list at its place, not
    // into a separate call.
    QWidget* anterior = txtCauta;
    for (QWidget* urmator : std::initializer_list<QWidget*>{
             tblFise, panDetalii->imgConflict, panDetalii->lstVersiuni, panDetalii->imgLeaga,
             panDetalii->imgGraficPng, panDetalii->imgGraficPdf, imgDeschide, imgReevaluare, imgExportCsv,
             imgSterge, imgStergeTot, imgFiseVechi, rndCopiiSiguranta->lblAlDoileaFolder, imgServer,
             imgInchide}) {
        setTabOrder(anterior, urmator);
        anterior = urmator;
    }
    txtCauta->setFocus();

    connect(txtCauta, &QLineEdit::textChanged, this, &frmArhiva::txtCauta_Change);
    connect(tblFise->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmArhiva::tblFise_Click);
    connect(tblFise, &QTableView::doubleClicked, this, &frmArhiva::imgDeschide_Click);
    connect(panDetalii, &PanouDetalii::versiuneDeschisa, this, &frmArhiva::lstVersiuni_DblClick);
    connect(panDetalii->imgLeaga, &ButonImagine::clicked, this, &frmArhiva::imgLeaga_Click);
    connect(panDetalii->imgGraficPng, &ButonImagine::clicked, this, &frmArhiva::imgGraficPng_Click);
    connect(panDetalii->imgGraficPdf, &ButonImagine::clicked, this, &frmArhiva::imgGraficPdf_Click);
    connect(imgDeschide, &ButonImagine::clicked, this, &frmArhiva::imgDeschide_Click);
    connect(imgReevaluare, &ButonImagine::clicked, this, &frmArhiva::imgReevaluare_Click);
    connect(imgExportCsv, &ButonImagine::clicked, this, &frmArhiva::imgExportCsv_Click);
    connect(imgSterge, &ButonImagine::clicked, this, &frmArhiva::imgSterge_Click);
    connect(imgStergeTot, &ButonImagine::clicked, this, &frmArhiva::imgStergeTot_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmArhiva::imgInchide_Click);
    connect(imgServer, &ButonImagine::clicked, this, &frmArhiva::imgServer_Click);
    connect(imgFiseVechi, &ButonImagine::clicked, this, &frmArhiva::imgFiseVechi_Click);
    connect(panDetalii->imgConflict, &ButonImagine::clicked, this, &frmArhiva::imgConflict_Click);
    // The rows and the error belong to the session as it was, so they are dropped before
    // IncarcaLista, which would otherwise join the old server rows to the new list through
    // puneServiciul. If the session is connected, IncarcaLista also starts a new reading of the
    // server.
    connect(&m_program.Sesiune(), &SesiuneServer::stareSchimbata, this, [this] {
        m_serviciu.clear();
        m_eroareServiciu.clear();
        arataServerul();
        IncarcaLista();
    });
    arataServerul();
    connect(&m_program.Trimitere(), &TrimitereProgramului::stareSchimbata, this,
            [this](const QUuid& uid) { laStareaTrimiterii(uid); });
    connect(m_flux, &FluxArhiva::arhivaSchimbata, this, [this] { IncarcaLista(); });
    // While the model was still loading, puneServiciul returned without doing anything, so the
    // server's rows that came in the meantime are joined here. Widths and count follow, as both
    // depend on what the model now holds.
    connect(m_model, &ModelArhiva::incarcata, this, [this](const QString& eroare) {
        puneServiciul();
        latimiSectiuni();
        arataNumarul();
        // Put anew when another program changed the archive between the two readings.
        if (!m_aleasa.isNull() && !tblFise->selectionModel()->hasSelection())
            alegeUid(m_aleasa);
        if (!eroare.isEmpty())
            AfiseazaMesaj(kCaptiune,
                          QStringLiteral("Lista arhivei nu poate fi citita toata.\r%1").arg(eroare));
    });

    // Opened anew each time (closing discards it): the list is read here, once.
    const QString eroare = IncarcaLista();
    if (!eroare.isEmpty())
        AfiseazaMesaj(kCaptiune, QStringLiteral("Lista arhivei nu poate fi citita.\r%1").arg(eroare));
}

// A reading of the server still going on is stopped and waited for.
frmArhiva::~frmArhiva() = default;

void frmArhiva::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmarhiva"));
}

// Receives the keys the focused control has left unhandled. Escape and Enter are accepted here
// even when Enter does nothing because the versions have the focus; other keys go to Fereastra and
// return before accept(), so that the base class decides whether they are taken.
void frmArhiva::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        imgInchide_Click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On the versions, Enter opens the version (the list's own answer).
        if (focusWidget() != panDetalii->lstVersiuni)
            imgDeschide_Click();
        break;
    default:
        Fereastra::keyPressEvent(e);
        return;
    }
    e->accept();
}

// Runs to its end even when the reading fails: the error's text is kept for the caller and the
// table, choice, count and panel are still brought in line with whatever was read. With no archive
// open, that is an empty list.
QString frmArhiva::IncarcaLista()
{
    QList<RandArhiva> randuri;
    qint64 total = 0;
    QString cale;
    QString eroare;
    std::map<QUuid, StareTrimitere> stari;
    std::map<QString, QString> editii;
    QString editiaCurenta;
    try {
        ArhivareEvaluare* arhivare = m_program.Arhivare();
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        // Everything needed is collected in one Executa call, into locals captured by reference;
        // the lines after it use them at once, so they count on the lambda having finished by the
        // time Executa returns.
        arhivare->Executa([&](Arhiva& arhiva) {
            total = arhiva.numarFise();
            randuri = arhiva.primeleDinLista(kPrimeleRanduri);
            cale = arhiva.cale();
            stari = arhiva.stariTrimitere();
            editii = NumeleEditiilor(arhiva.editii(), arhivare->Sha256Chestionar());
            editiaCurenta = arhivare->Sha256Chestionar();
        });
    } catch (const EroareArhiva& e) {
        eroare = e.mesaj();
    }
    // A copy, because m_aleasa is emptied further down before the same evaluation is looked for
    // among the new rows.
    const QUuid aleasa = m_aleasa;
    // States and edition names go in before the rows, so that the new rows never stand beside
    // those of the previous reading.
    m_model->SeteazaStariTrimitere(std::move(stari));
    m_model->SeteazaEditii(std::move(editii), editiaCurenta);
    // With 5000 evaluations, 200 rows are read and 5000 > 200, so the model gets the first rows,
    // the total and the archive's path to go on from. With 150, or with exactly 200, the list is
    // already whole and is set in one go.
    if (total > randuri.size())
        m_model->SeteazaPrimele(std::move(randuri), int(total), cale);
    else
        m_model->SeteazaRanduri(std::move(randuri));
    // Sorting is turned on once the rows are there, the most recently changed first.
    if (!tblFise->isSortingEnabled()) {
        // The arrow first: turned on, sorting sorts by it, and any other order than the
        // archive's own would wait for the rest of a large list.
        const PreferinteArhiva preferinte = CitestePreferinteArhiva();
        // A stored column is used only if the table has it now. A negative number, or one past the
        // last column, falls back to Modificata in descending order, whatever direction was stored
        // with it.
        const bool ceaAleasa =
            preferinte.coloanaSortare >= 0 && preferinte.coloanaSortare < m_model->columnCount();
        tblFise->horizontalHeader()->setSortIndicator(
            ceaAleasa ? preferinte.coloanaSortare : int(ModelArhiva::Modificata),
            ceaAleasa && !preferinte.descrescator ? Qt::AscendingOrder : Qt::DescendingOrder);
        tblFise->setSortingEnabled(true);
        // Connected after the stored order is put back, so that restoring it isn't saved as a new
        // choice. This branch runs only until sorting is on, which also keeps the connection from
        // being made again at each reading.
        connect(tblFise->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                &frmArhiva::antetFise_SortIndicatorChanged);
    } else {
        // The new rows come in the archive's order while the arrow stays where it was, and an
        // arrow that doesn't move makes the view sort nothing, so the model is asked directly.
        m_model->sort(tblFise->horizontalHeader()->sortIndicatorSection(),
                      tblFise->horizontalHeader()->sortIndicatorOrder());
    }
    latimiSectiuni();
    // Emptied so that choosing the row again counts as a change: tblFise_Click returns early when
    // the uid equals m_aleasa, and the panel would keep the data of the previous reading. If the
    // evaluation is gone, it stays empty and arataAleasa below clears the panel.
    m_aleasa = QUuid();
    alegeUid(aleasa);
    arataNumarul();
    arataAleasa();
    // The server's rows as last read are joined first, so they don't disappear from the list while
    // citesteServiciul asks for them anew.
    puneServiciul();
    citesteServiciul();
    return eroare;
}

// ---- The service's shared archive ------------------------------------------------------

void frmArhiva::citesteServiciul()
{
    // Reads the server's list only while connected, and one reading at a time. A non-null
    // m_citireServiciu means one is under way or not yet taken over; a request made meanwhile is
    // only noted, and preiaServiciul starts it afterwards. Several such requests end in a single
    // new reading.
    if (m_program.Sesiune().StareCurenta() != SesiuneServer::Stare::Conectata)
        return;
    if (m_citireServiciu) {
        m_serviciulDinNou = true;
        return;
    }
    // The callback only queues preiaServiciul. It therefore runs from the window's own event loop,
    // whatever thread the callback comes on, and not before m_citireServiciu has been assigned,
    // even if the reading ends at once.
    m_citireServiciu = std::make_unique<ListaInFundal>(
        m_program.Sesiune().CitireServiciu(),
        [this] { QMetaObject::invokeMethod(this, &frmArhiva::preiaServiciul, Qt::QueuedConnection); },
        m_program.Lucrari());
}

void frmArhiva::preiaServiciul()
{
    // A queued call can find its reading already taken over, or a newer one still going on; in
    // both cases there is nothing to collect yet.
    if (!m_citireServiciu || !m_citireServiciu->gata())
        return;
    // Moved out of the member so that m_citireServiciu is null again: otherwise the
    // citesteServiciul call at the end would take this finished reading for one under way and only
    // set the flag once more.
    const std::unique_ptr<ListaInFundal> citire = std::move(m_citireServiciu);
    QList<RandArhiva> randuri = citire->ia();
    m_eroareServiciu = citire->eroare();
    // What was read before stays shown while the server can't be reached.
    if (m_eroareServiciu.isEmpty())
        m_serviciu = std::move(randuri);
    arataServerul();
    puneServiciul();
    // The flag is lowered before the new reading starts, so that a change arriving during that one
    // can raise it again.
    if (std::exchange(m_serviciulDinNou, false))
        citesteServiciul();
}

// The local list comes first: the server's rows join it once the whole of it is there.
void frmArhiva::puneServiciul()
{
    // Called from three places: after a local reading, when the server's rows arrive and when the
    // model has finished loading. Whichever comes last finds both lists ready and joins them; the
    // earlier calls stop here.
    if (m_serviciu.isEmpty() || m_model->SeIncarca())
        return;
    const QUuid aleasa = m_aleasa;
    // Given without being moved from, since m_serviciu is needed again: the next local reading
    // replaces the model's rows and the server's have to be joined once more.
    m_model->AdaugaServiciul(m_serviciu);
    latimiSectiuni();
    m_aleasa = QUuid();
    alegeUid(aleasa);
    arataNumarul();
    arataAleasa();
}

// The order chosen is the one the list opens in next time.
void frmArhiva::antetFise_SortIndicatorChanged(int coloana, Qt::SortOrder ordine)
{
    // The preferences are written whole, so they are read first and only the two sorting fields
    // changed; starting from an empty record would forget the export folder.
    PreferinteArhiva preferinte = CitestePreferinteArhiva();
    preferinte.coloanaSortare = coloana;
    preferinte.descrescator = ordine == Qt::DescendingOrder;
    ScriePreferinteArhiva(preferinte);
}

void frmArhiva::latimiSectiuni()
{
    // Gives the same width to the columns from PrimaSectiune to the last. It is called again after
    // each change of rows because the number of columns is the model's and is asked for every
    // time.
    for (int k = ModelArhiva::PrimaSectiune; k < m_model->columnCount(); ++k)
        tblFise->setColumnWidth(k, kLatimeSectiune);
}

void frmArhiva::arataServerul()
{
    const SesiuneServer& sesiune = m_program.Sesiune();
    const std::optional<SetariServer> setari = sesiune.Setari();
    // The name shown is the host, or the service's name when the host is empty: host "" with
    // service "arhiva" shows 'arhiva'. Without settings it stays empty, which the text for the
    // local archive doesn't use.
    const QString server = setari ? (setari->host.isEmpty() ? setari->serviciu : setari->host) : QString();
    // Short on the line, whole in the tooltip.
    switch (sesiune.StareCurenta()) {
    case SesiuneServer::Stare::Locala:
        lblServer->setText(QStringLiteral("Arhiva folosita: cea locala."));
        lblServer->setToolTip(QStringLiteral("Fisele se pastreaza numai in arhiva de pe acest calculator."));
        break;
    case SesiuneServer::Stare::Configurata:
        lblServer->setText(QStringLiteral("Arhiva comuna neconectata; se lucreaza local."));
        lblServer->setToolTip(
            QStringLiteral("Arhiva comuna de pe serverul '%1' este aleasa, dar programul nu "
                           "este conectat la ea; se lucreaza cu arhiva locala.")
                .arg(server));
        break;
    case SesiuneServer::Stare::Conectata:
        // Connected, but the last reading failed: the rows read earlier are still in the list, and
        // the text says so. Both values go through one arg() call, which replaces the two places
        // in a single pass, so a percent sign in the server's name can't be taken for the place of
        // the error.
        if (!m_eroareServiciu.isEmpty()) {
            lblServer->setText(QStringLiteral("Arhiva comuna nu raspunde; se arata ce s-a citit."));
            lblServer->setToolTip(
                QStringLiteral("Lista arhivei comune de pe serverul '%1' nu poate fi citita "
                               "acum; fisele se pastreaza in arhiva locala.\n%2")
                    .arg(server, m_eroareServiciu));
            break;
        }
        lblServer->setText(QStringLiteral("Arhiva comuna, conectat ca '%1'.").arg(sesiune.Rol()));
        lblServer->setToolTip(QStringLiteral("Arhiva comuna de pe serverul '%1', conectat ca '%2'; fisele se "
                                             "pastreaza si in arhiva locala.")
                                  .arg(server, sesiune.Rol()));
        break;
    }
    // Who began each evaluation is the shared archive's; where each stands with it matters
    // once one is chosen, logged in or not.
    tblFise->setColumnHidden(ModelArhiva::InceputaDe,
                             sesiune.StareCurenta() != SesiuneServer::Stare::Conectata);
    // Together the two calls give: local, both columns hidden; chosen but not connected, only
    // Server shown; connected, both shown.
    tblFise->setColumnHidden(ModelArhiva::Server, sesiune.StareCurenta() == SesiuneServer::Stare::Locala);
    // The text on the line is short, so a screen reader is given the tooltip's full sentence. It
    // has to come after the switch, which sets the tooltip.
    lblServer->setAccessibleDescription(lblServer->toolTip());
}

void frmArhiva::imgServer_Click()
{
    connect(ArataSetariServer(m_program, this), &frmServer::copiaGolita, this, [this] { IncarcaLista(); });
}

void frmArhiva::imgFiseVechi_Click()
{
    CereFolder(this, QStringLiteral("Folderul fiselor vechi"), QDir::homePath(),
               [this](const QString& folder) { aduFiseleVechi(folder); });
}

// Into the local archive, the one the program writes every step to.
void frmArhiva::aduFiseleVechi(const QString& folder)
{
    // The import works on the archive's path, so the archive must be open before frmFiseVechi is
    // made; if not, the reason is shown and nothing starts. The list is read again when that
    // window reports that it has finished.
    const ArhivareEvaluare* arhivare = m_program.Arhivare();
    if (arhivare == nullptr || !arhivare->Deschisa()) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Arhiva nu poate fi folosita.") + MotivArhivaNefolosibila(m_program));
        return;
    }
    std::optional<ChestionarArhivat> curent;
    // The questionnaire loaded now goes along as its hash, its bytes and the present time in UTC.
    // With none loaded, curent stays empty and the window is opened all the same.
    if (const std::shared_ptr<const EditieChestionar>& editie = m_program.Evaluarea().EditiaCurenta())
        curent = ChestionarArhivat{editie->sha256, editie->octeti, QDateTime::currentDateTimeUtc()};
    auto* fereastra = new frmFiseVechi(this, folder, arhivare->Cale(), std::move(curent));
    connect(fereastra, &frmFiseVechi::terminat, this, [this] { IncarcaLista(); });
    fereastra->show();
    fereastra->raise();
    fereastra->activateWindow();
}

void frmArhiva::imgConflict_Click()
{
    if (const std::optional<RandArhiva> r = Aleasa())
        ArataConflict(m_program, this, r->uid);
}

void frmArhiva::arataNumarul()
{
    // An empty search shows the total alone, with its own wording for one. With text typed, the
    // rows left are set against the total: 3 rows of 250 give "Gasite: 3 din 250".
    const int total = m_model->NumarTotal();
    const int gasite = m_model->rowCount();
    if (txtCauta->text().isEmpty())
        lblNumar->setText(total == 1 ? QStringLiteral("O evaluare in arhiva")
                                     : QStringLiteral("%1 evaluari in arhiva").arg(total));
    else
        lblNumar->setText(QStringLiteral("Gasite: %1 din %2").arg(gasite).arg(total));
}

std::optional<RandArhiva> frmArhiva::Aleasa() const
{
    // Looks the row up in the model at each call, so callers get it as last read, in a copy of
    // their own that later readings don't change. Callers must expect nullopt.
    return m_aleasa.isNull() ? std::nullopt : m_model->FisaDupaUid(m_aleasa);
}

void frmArhiva::Alege(qint64 idLocal)
{
    alegeRandul(idLocal != 0, [this, idLocal] { return m_model->RandulFisei(idLocal); });
}

// The uid is held by reference, in the lambda too. IncarcaLista and puneServiciul empty m_aleasa
// before calling, which is why they pass a copy and not the member.
void frmArhiva::alegeUid(const QUuid& uid)
{
    alegeRandul(!uid.isNull(), [this, &uid] { return m_model->RandulDupaUid(uid); });
}

// Takes a function rather than a row number because the search may have to be made twice. If the
// evaluation stands at row 1200 and only 200 rows are loaded, the first call finds nothing, the
// rest is loaded, and the second call returns 1200.
void frmArhiva::alegeRandul(bool oFisa, const std::function<int()>& randul)
{
    int rand = oFisa ? randul() : -1;
    // Further down than the rows shown so far.
    if (rand < 0 && oFisa && m_model->SeIncarca()) {
        m_model->TerminaIncarcarea();
        rand = randul();
    }
    // Not found, or none asked for: clearing an existing selection reaches tblFise_Click through
    // the selection's signal, and that empties m_aleasa and the panel.
    if (rand < 0) {
        tblFise->clearSelection();
        return;
    }
    tblFise->selectRow(rand);
    tblFise->scrollTo(m_model->index(rand, 0));
}

void frmArhiva::txtCauta_Change()
{
    m_model->Cauta(txtCauta->text());
    arataNumarul();
    // The chosen evaluation stays chosen while the search still finds it.
    alegeUid(m_aleasa);
    // Called directly because the selection can be reset with the rows without a selectionChanged
    // signal. If the search no longer finds the evaluation, nothing is selected and m_aleasa and
    // the panel are emptied; if it does, the uid is the same and the call returns at once.
    tblFise_Click();
}

// Runs at each change of selection, by mouse, keyboard or code, not only at a click. The uid is
// taken before the remaining rows are loaded, because loading can move the row to another place.
void frmArhiva::tblFise_Click()
{
    const QModelIndexList alese = tblFise->selectionModel()->selectedRows();
    const QUuid uid = alese.isEmpty() ? QUuid() : m_model->Rand(alese.first().row()).uid;
    // The details and the actions look at the child's other evaluations: every row.
    if (!uid.isNull() && m_model->SeIncarca()) {
        m_model->TerminaIncarcarea();
        alegeUid(uid);
    }
    // Choosing the row again above may already have run this slot through the selection's signal;
    // m_aleasa then equals uid, and the panel isn't filled a second time.
    if (uid == m_aleasa)
        return;
    m_aleasa = uid;
    arataAleasa();
}

// Opening and re-evaluating need only a chosen row, while both delete buttons also need its id in
// the local archive. The panel gets the model as well as the row, and the state of sending is
// shown last, for the same row.
void frmArhiva::arataAleasa()
{
    const std::optional<RandArhiva> r = Aleasa();
    for (ButonImagine* b : {imgDeschide, imgReevaluare})
        b->setEnabled(r.has_value());
    // One held only on the server is deleted there, by whoever may.
    for (ButonImagine* b : {imgSterge, imgStergeTot})
        b->setEnabled(r.has_value() && r->idLocal.has_value());
    panDetalii->Arata(r, *m_model);
    arataTrimiterea();
}

void frmArhiva::laStareaTrimiterii(const QUuid& uid)
{
    const std::optional<StareTrimitere> stare = m_program.Trimitere().Stare(uid);
    const std::optional<RandArhiva> r = uid.isNull() ? std::nullopt : m_model->FisaDupaUid(uid);
    // Asked before the model is given the new state, as the old one is overwritten by the next
    // step and the end of a conflict could no longer be noticed.
    const bool eraInConflict = r.has_value() && m_model->StareaTrimiterii(*r) == StareTrimitere::InConflict;
    if (stare)
        m_model->SchimbaStareaTrimiterii(uid, *stare);
    // A conflict resolved with the server's copy changed the evaluation here: its row, its chart
    // and its versions are read again, not the copy left.
    if (eraInConflict && stare != StareTrimitere::InConflict) {
        IncarcaLista();
        return;
    }
    arataTrimiterea();
}

void frmArhiva::arataTrimiterea()
{
    const std::optional<RandArhiva> r = Aleasa();
    if (!r) {
        panDetalii->ArataTrimiterea(std::nullopt, QString());
        return;
    }
    panDetalii->ArataTrimiterea(m_model->StareaTrimiterii(*r), m_program.Trimitere().Refuz(r->uid),
                                r->inceputaDe);
}

// ---- Open, re-evaluate, link -----------------------------------------------------------

void frmArhiva::imgDeschide_Click()
{
    if (const std::optional<RandArhiva> r = Aleasa())
        m_flux->Deschide(*r);
}

// The list holds two kinds of entries, and each has its own answer: an old sheet is saved to a
// file, a version of the evaluation is opened through FluxArhiva.
void frmArhiva::lstVersiuni_DblClick()
{
    const std::optional<RandArhiva> r = Aleasa();
    if (!r)
        return;
    if (const FisaVeche* veche = panDetalii->FisaVecheAleasa()) {
        salveazaFisaVeche(*veche);
        return;
    }
    if (const VersiuneFisa* v = panDetalii->VersiuneAleasa())
        m_flux->DeschideVersiunea(*r, *v);
}

// The sheet of past years as its file held it, byte for byte: the original, not the program's
// sheet made again from the evaluation.
void frmArhiva::salveazaFisaVeche(const FisaVeche& veche)
{
    // The bytes are captured by value because the file may be chosen after this method has
    // returned, when the panel's FisaVeche may no longer exist. QByteArray shares its data, so the
    // copy costs almost nothing.
    const QByteArray octeti = veche.continut;
    cereFisier(QStringLiteral("Salveaza fisa veche"), NumeFisierCurat(QFileInfo(veche.cale).fileName()),
               QStringLiteral("Document RTF (*.rtf)"), [octeti](const QString& cale) {
                   // The inner lambda limits how long ocupat lives: it is destroyed once the
                   // writing ends, before the message box opens. The CSV and chart exports do the
                   // same.
                   const RezultatScriere r = [&] {
                       const CursorOcupat ocupat;
                       return ScrieAtomic(cale, octeti, true);
                   }();
                   AfiseazaMesaj(kCaptiune,
                                 r.reusit
                                     ? QStringLiteral("Fisa veche a fost salvata ca '%1'.").arg(cale)
                                     : QStringLiteral("Fisa veche nu a putut fi salvata.\r%1").arg(r.motiv));
               });
}

void frmArhiva::imgReevaluare_Click()
{
    const std::optional<RandArhiva> r = Aleasa();
    // If Reevalueaza returns false, the window stays open with its choice and nothing else happens
    // here.
    if (!r || !m_flux->Reevalueaza(*r))
        return;
    // A new evaluation: the evaluator corrects the age and the date on the data form, filled in.
    Ferestre::Inchide(IdFereastra::frmArhiva);
    // Closing discards this window, so from here on no member is used, only Ferestre's functions
    // and the form. The form is prepared before it is shown, and therefore appears already filled
    // in.
    auto* formular = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
    if (formular == nullptr)
        return;
    formular->PregatesteReevaluarea();
    Ferestre::Arata(IdFereastra::frmDate);
    Ferestre::Ascunde(IdFereastra::frmMain);
}

void frmArhiva::imgLeaga_Click()
{
    if (const std::optional<RandArhiva> r = Aleasa())
        m_flux->IntreabaLegarea(*r, panDetalii->AceleasiNume(), *m_model);
}

// ---- Export --------------------------------------------------------------------------

void frmArhiva::cereFisier(const QString& titlu, const QString& nume, const QString& filtru,
                           const std::function<void(const QString&)>& scrie)
{
    // The common path of the exports: it proposes the folder and the name, remembers the folder
    // chosen, then calls scrie with the path. scrie is copied into the lambda, since the reference
    // points to the caller's temporary, which may be gone by the time the path comes.
    CereFisierExport(m_program, this, titlu, FolderExport(), nume, filtru, [scrie](const QString& cale) {
        // Remembered even when the file then fails: only where the next export starts.
        PreferinteArhiva preferinte = CitestePreferinteArhiva();
        // Only the folder is kept: "/home/ana/liste/evaluari.csv" is remembered as
        // "/home/ana/liste", and FolderExport proposes it next time if it still exists.
        preferinte.folderExport = QFileInfo(cale).absolutePath();
        ScriePreferinteArhiva(preferinte);
        scrie(cale);
    });
}

void frmArhiva::imgExportCsv_Click()
{
    // The rows are taken as shown when the button is pressed and travel with the lambda, so a
    // search typed while the file is being chosen doesn't change what is written.
    const QList<RandArhiva> randuri = m_model->RanduriAfisate();
    if (randuri.isEmpty()) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Lista nu are niciun rand de salvat."));
        return;
    }
    cereFisier(QStringLiteral("Salveaza lista ca CSV"), QStringLiteral("evaluari.csv"),
               QStringLiteral("Tabel CSV (*.csv)"), [randuri](const QString& cale) {
                   const RezultatScriere r = [&] {
                       const CursorOcupat ocupat;
                       return SalveazaCsv(cale, randuri, QLocale::system());
                   }();
                   AfiseazaMesaj(kCaptiune,
                                 r.reusit ? QStringLiteral("Lista a fost salvata ca '%1'.").arg(cale)
                                          : QStringLiteral("Lista nu a putut fi salvata.\r%1").arg(r.motiv));
               });
}

void frmArhiva::imgGraficPng_Click()
{
    exportaGrafic(QStringLiteral("png"));
}

void frmArhiva::imgGraficPdf_Click()
{
    exportaGrafic(QStringLiteral("pdf"));
}

void frmArhiva::exportaGrafic(const QString& extensie)
{
    const std::optional<RandArhiva> r = Aleasa();
    if (!r)
        return;
    const QString nume = QStringLiteral("progres %1.%2").arg(NumeFisa(r->nume, r->prenume), extensie);
    const bool png = extensie == QLatin1String("png");
    // The chart belongs to the panel, which can be destroyed while the file is still being chosen.
    // QPointer then becomes null, and the lambda stops without writing or reporting anything.
    QPointer<GraficProgres> grafic = panDetalii->picGrafic;
    cereFisier(png ? QStringLiteral("Salveaza graficul ca imagine PNG")
                   : QStringLiteral("Salveaza graficul ca PDF"),
               NumeFisierCurat(nume),
               png ? QStringLiteral("Imagine PNG (*.png)") : QStringLiteral("Document PDF (*.pdf)"),
               [grafic, png](const QString& cale) {
                   if (!grafic)
                       return;
                   const RezultatScriere scris = [&] {
                       const CursorOcupat ocupat;
                       return png ? grafic->salveazaPng(cale) : grafic->salveazaPdf(cale);
                   }();
                   AfiseazaMesaj(kCaptiune,
                                 scris.reusit
                                     ? QStringLiteral("Graficul a fost salvat ca '%1'.").arg(cale)
                                     : QStringLiteral("Graficul nu a putut fi salvat.\r%1").arg(scris.motiv));
               });
}

// ---- Delete --------------------------------------------------------------------------

void frmArhiva::imgSterge_Click()
{
    const std::optional<RandArhiva> r = Aleasa();
    if (!r || !r->idLocal)
        return;
    m_flux->IntreabaStergerea(
        {*r->idLocal},
        QStringLiteral("Stergeti definitiv fisa %1%2?").arg(NumeFisa(r->nume, r->prenume), DinData(*r)),
        *m_model);
}

void frmArhiva::imgStergeTot_Click()
{
    const std::optional<RandArhiva> r = Aleasa();
    if (!r)
        return;
    // Those held only on the server are deleted there, by whoever may.
    QList<qint64> ids;
    for (const RandArhiva& e : panDetalii->Copil()) {
        if (e.idLocal)
            ids.append(*e.idLocal);
    }
    // The chosen one is added if the panel's list lacks it, and not twice if it has it: local ids
    // 4 and 9 plus one held only on the server, with 9 chosen, give {4, 9}. The button is enabled
    // only for a row with a local id, so at least that one is in the list.
    if (r->idLocal && !ids.contains(*r->idLocal))
        ids.append(*r->idLocal);
    // The question states how many will go, counting just the local ones gathered above. In the
    // wording for several, the number is put in before the name, so that a percent sign in a name
    // isn't taken for a place still to be filled.
    const QString cine = NumeFisa(r->nume, r->prenume);
    m_flux->IntreabaStergerea(
        ids,
        ids.size() == 1
            ? QStringLiteral("Stergeti definitiv singura evaluare a copilului %1%2?").arg(cine, DinData(*r))
            : QStringLiteral("Stergeti definitiv toate cele %1 evaluari ale copilului %2?")
                  .arg(ids.size())
                  .arg(cine),
        *m_model);
}

void frmArhiva::imgInchide_Click()
{
    Ferestre::Inchide(IdFereastra::frmArhiva);
}
