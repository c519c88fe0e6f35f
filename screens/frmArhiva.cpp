#include "screens/frmArhiva.h"

#include "archive/Arhiva.h"
#include "archive/ArhivareEvaluare.h"
#include "archive/EroareArhiva.h"
#include "archive/ExportCsv.h"
#include "archive/SeriiProgres.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/FunctiiBD.h"
#include "scoring/Punctaj.h"
#include "screens/AntetSortare.h"
#include "screens/ArhivaProgramului.h"
#include "screens/DelegatProcent.h"
#include "screens/GraficProgres.h"
#include "screens/ModelArhiva.h"
#include "screens/frmDate.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include <optional>
#include <utility>

namespace
{

constexpr quint32 kBleumarin = 0x00800000;
// Wide enough for "100,00%" on its bar.
constexpr int kLatimeSectiune = 58;

const QString kCaptiune = QStringLiteral("Arhiva");

// The folder the last export went to, while the program runs.
QString gFolderExport;

QFont FontPanou()
{
    return FontVB(QStringLiteral("Arial"), 9.75, true);
}

QString FolderExport()
{
    if (!gFolderExport.isEmpty() && QFileInfo(gFolderExport).isDir())
        return gFolderExport;
    const QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documente).isDir() ? documente : QDir::homePath();
}

// A file name made of a person's names: no folder separators, no line breaks.
QString NumeFisierCurat(QString nume)
{
    for (QChar& c : nume) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return nume.simplified();
}

QString NumeFisa(const QString& nume, const QString& prenume)
{
    const QString tot = (nume.simplified() + QLatin1Char(' ') + prenume.simplified()).trimmed();
    return tot.isEmpty() ? QStringLiteral("fara nume") : tot;
}

QString DinData(const RandArhiva& r)
{
    const QString data = r.dataCompletarii.simplified();
    return data.isEmpty() ? QString() : QStringLiteral(" din ") + data;
}

QString Moment(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString TextDetalii(const RandArhiva& r)
{
    QStringList linii;
    linii << QStringLiteral("%1, %2 ani").arg(NumeFisa(r.nume, r.prenume), r.varsta.simplified());
    if (!r.tipHandicap.simplified().isEmpty())
        linii << r.tipHandicap.simplified();
    linii << QStringLiteral("Evaluator: %1 (%2), data: %3")
                 .arg(r.numeCompletator.simplified(), r.functiaLocMunca.simplified(),
                      r.dataCompletarii.simplified());
    linii << QStringLiteral("Inceputa: %1, ultima modificare: %2, %3")
                 .arg(Moment(r.creata), Moment(r.modificata), TextStareRand(r.stare));
    return linii.join(QLatin1Char('\n'));
}

QString TextVersiune(const VersiuneFisa& v)
{
    return QStringLiteral("%1. salvata la %2 ca '%3'")
        .arg(v.nr)
        .arg(Moment(v.moment), QFileInfo(v.cale).fileName());
}

// A version's results, one line per section, for its tooltip.
QString RezultateVersiune(const FisaArhivata& f)
{
    QStringList linii;
    linii << QStringLiteral("%1, varsta %2, data %3")
                 .arg(NumeFisa(f.nume, f.prenume), f.varsta, f.dataCompletarii);
    for (const SectiuneArhivata& s : f.sectiuni)
        linii << QStringLiteral("%1: %2").arg(s.titlu,
                                              s.punctata ? TextProcent(s.procent) : QStringLiteral("-"));
    return linii.join(QLatin1Char('\n'));
}

// The first evaluation of the chain of re-evaluations that id belongs to, as the list knows it.
qint64 PrimaDinLant(const ModelArhiva& model, qint64 id)
{
    const RandArhiva* r = model.Fisa(id);
    for (int pasi = 0; r != nullptr && !r->anterioara.isNull() && pasi < model.NumarTotal(); ++pasi) {
        const RandArhiva* anterioara = model.FisaDupaUid(r->anterioara);
        if (anterioara == nullptr)
            break;
        r = anterioara;
    }
    return r ? r->id : id;
}

// No window of the sheet on screen may change the one that takes its place.
void InlocuiesteFisaPeEcran()
{
    Ferestre::Inchide(IdFereastra::frmTest);
    Ferestre::Inchide(IdFereastra::frmSalveaza);
    Ferestre::Inchide(IdFereastra::frmPrevizualizare);
    Evaluare::Instanta().SeteazaActiune(QString());
}

} // namespace

frmArhiva::frmArhiva()
    : Fereastra(IdFereastra::frmArhiva, Geometrie::kFrmArhiva, PozitieStart::CentruEcran),
      m_model(new ModelArhiva(this)), m_delegat(new DelegatProcent(this))
{
    setObjectName(QStringLiteral("frmArhiva"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmarhiva"));
    setWindowTitle(kCaptiune);

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 11820, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblCauta = etichetaPanou(QStringLiteral("lblCauta"), QStringLiteral("Cauta dupa nume:"), 300, 450, 2040,
                             315, Qt::AlignRight | Qt::AlignVCenter);
    txtCauta = new QLineEdit(this);
    txtCauta->setObjectName(QStringLiteral("txtCauta"));
    txtCauta->setGeometry(RectTwips(2460, 450, 4200, 315));
    txtCauta->setFont(FontVB(QStringLiteral("Arial"), 9.75, false));
    txtCauta->setFrame(false);
    txtCauta->setClearButtonEnabled(true);
    txtCauta->setAccessibleName(QStringLiteral("Cauta dupa nume si prenume"));
    lblCauta->setBuddy(txtCauta);
    lblNumar = etichetaPanou(QStringLiteral("lblNumar"), QString(), 6900, 450, 6300, 315);

    tblFise = new QTableView(this);
    tblFise->setObjectName(QStringLiteral("tblFise"));
    tblFise->setGeometry(RectTwips(300, 960, 12900, 4380));
    tblFise->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    tblFise->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFise->setSelectionMode(QAbstractItemView::SingleSelection);
    tblFise->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFise->setAlternatingRowColors(true);
    tblFise->setWordWrap(false);
    tblFise->setAccessibleName(QStringLiteral("Evaluarile din arhiva"));
    // Ten thousand rows: every row as high as the font, never measured one by one.
    tblFise->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblFise->verticalHeader()->setDefaultSectionSize(tblFise->fontMetrics().height() + 6);
    tblFise->verticalHeader()->hide();
    tblFise->setHorizontalHeader(new AntetSortare(tblFise));
    tblFise->horizontalHeader()->setObjectName(QStringLiteral("antetFise"));
    tblFise->horizontalHeader()->setHighlightSections(false);
    // The header's empty end is drawn in the table's colour, not the window's.
    SeteazaCuloareFundal(tblFise->horizontalHeader(), QColor(0xec, 0xf5, 0xfd));
    tblFise->setModel(m_model);
    tblFise->setItemDelegate(m_delegat);
    for (const auto& [coloana, latime] :
         std::initializer_list<std::pair<int, int>>{{ModelArhiva::Nume, 100},
                                                    {ModelArhiva::Prenume, 90},
                                                    {ModelArhiva::Varsta, 46},
                                                    {ModelArhiva::DataCompletarii, 76},
                                                    {ModelArhiva::Evaluator, 100},
                                                    {ModelArhiva::Stare, 70},
                                                    {ModelArhiva::Modificata, 104}})
        tblFise->setColumnWidth(coloana, latime);

    lblDetalii = etichetaPanou(QStringLiteral("lblDetalii"), QString(), 300, 5520, 5580, 780,
                               Qt::AlignLeft | Qt::AlignTop);
    lblDetalii->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    lblVersiuni = etichetaPanou(QStringLiteral("lblVersiuni"), QStringLiteral("Versiuni salvate:"), 300, 6330,
                                5580, 255);
    lstVersiuni = new QListWidget(this);
    lstVersiuni->setObjectName(QStringLiteral("lstVersiuni"));
    lstVersiuni->setGeometry(RectTwips(300, 6600, 5580, 1800));
    lstVersiuni->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    lstVersiuni->setFrameShape(QFrame::NoFrame);
    lstVersiuni->setAccessibleName(QStringLiteral("Versiunile salvate ale fisei alese"));
    lblVersiuni->setBuddy(lstVersiuni);

    picGrafic = new GraficProgres(this);
    picGrafic->setObjectName(QStringLiteral("picGrafic"));
    picGrafic->setGeometry(RectTwips(6120, 5520, 7080, 2880));
    picGrafic->setAccessibleName(QStringLiteral("Progresul copilului"));

    lblLegare = etichetaPanou(QStringLiteral("lblLegare"), QString(), 300, 8580, 4020, 390);
    lblLegare->setFont(FontVB(QStringLiteral("Arial"), 8.25, true));
    lblLegare->setWordWrap(true);
    imgLeaga = ButonNou(this, QStringLiteral("imgLeaga"), QStringLiteral("btnleaga"), 4425, 8580, 1455, 390);
    imgGraficPng = ButonNou(this, QStringLiteral("imgGraficPng"), QStringLiteral("btngraficpng"), 10140, 8580,
                            1455, 390);
    imgGraficPdf = ButonNou(this, QStringLiteral("imgGraficPdf"), QStringLiteral("btngraficpdf"), 11745, 8580,
                            1455, 390);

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

    QWidget* anterior = txtCauta;
    for (QWidget* urmator : std::initializer_list<QWidget*>{
             tblFise, lstVersiuni, imgLeaga, imgGraficPng, imgGraficPdf, imgDeschide, imgReevaluare,
             imgExportCsv, imgSterge, imgStergeTot, imgInchide}) {
        setTabOrder(anterior, urmator);
        anterior = urmator;
    }
    txtCauta->setFocus();

    connect(txtCauta, &QLineEdit::textChanged, this, &frmArhiva::txtCauta_Change);
    connect(tblFise->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmArhiva::tblFise_Click);
    connect(tblFise, &QTableView::doubleClicked, this, &frmArhiva::imgDeschide_Click);
    connect(imgLeaga, &ButonImagine::clicked, this, &frmArhiva::imgLeaga_Click);
    connect(imgGraficPng, &ButonImagine::clicked, this, &frmArhiva::imgGraficPng_Click);
    connect(imgGraficPdf, &ButonImagine::clicked, this, &frmArhiva::imgGraficPdf_Click);
    connect(imgDeschide, &ButonImagine::clicked, this, &frmArhiva::imgDeschide_Click);
    connect(imgReevaluare, &ButonImagine::clicked, this, &frmArhiva::imgReevaluare_Click);
    connect(imgExportCsv, &ButonImagine::clicked, this, &frmArhiva::imgExportCsv_Click);
    connect(imgSterge, &ButonImagine::clicked, this, &frmArhiva::imgSterge_Click);
    connect(imgStergeTot, &ButonImagine::clicked, this, &frmArhiva::imgStergeTot_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmArhiva::imgInchide_Click);
    imgLeaga->hide();

    // Opened anew each time (closing discards it): the list is read here, once.
    const QString eroare = IncarcaLista();
    if (!eroare.isEmpty())
        AfiseazaMesaj(kCaptiune, QStringLiteral("Lista arhivei nu poate fi citita.\r%1").arg(eroare));
}

frmArhiva::~frmArhiva() = default;

QLabel* frmArhiva::etichetaPanou(const QString& nume, const QString& text, int stanga, int sus, int latime,
                                 int inaltime, Qt::Alignment aliniere)
{
    QLabel* eticheta = EtichetaNoua(this, nume, text, stanga, sus, latime, inaltime, FontPanou(), aliniere);
    SeteazaCuloareText(eticheta, CuloareBGR(kBleumarin));
    return eticheta;
}

void frmArhiva::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmarhiva"));
}

void frmArhiva::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        imgInchide_Click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        imgDeschide_Click();
        break;
    default:
        Fereastra::keyPressEvent(e);
        return;
    }
    e->accept();
}

bool frmArhiva::executa(const std::function<void(Arhiva&)>& lucru, const QString& ceFacea)
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    try {
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        arhivare->Executa(lucru);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, ceFacea + QLatin1Char('\r') + e.mesaj());
        return false;
    }
    return true;
}

QString frmArhiva::IncarcaLista()
{
    QList<RandArhiva> randuri;
    QString eroare;
    try {
        ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        arhivare->Executa([&](Arhiva& arhiva) { randuri = arhiva.lista(); });
    } catch (const EroareArhiva& e) {
        eroare = e.mesaj();
    }
    const qint64 aleasa = m_aleasa;
    m_model->SeteazaRanduri(std::move(randuri));
    // Sorting is turned on once the rows are there, the most recently changed first.
    if (!tblFise->isSortingEnabled()) {
        tblFise->setSortingEnabled(true);
        tblFise->sortByColumn(ModelArhiva::Modificata, Qt::DescendingOrder);
    } else {
        m_model->sort(tblFise->horizontalHeader()->sortIndicatorSection(),
                      tblFise->horizontalHeader()->sortIndicatorOrder());
    }
    for (int k = ModelArhiva::PrimaSectiune; k < m_model->columnCount(); ++k)
        tblFise->setColumnWidth(k, kLatimeSectiune);
    m_aleasa = 0;
    Alege(aleasa);
    arataNumarul();
    arataAleasa();
    return eroare;
}

void frmArhiva::arataNumarul()
{
    const int total = m_model->NumarTotal();
    const int gasite = m_model->rowCount();
    if (txtCauta->text().isEmpty())
        lblNumar->setText(total == 1 ? QStringLiteral("O evaluare in arhiva")
                                     : QStringLiteral("%1 evaluari in arhiva").arg(total));
    else
        lblNumar->setText(QStringLiteral("Gasite: %1 din %2").arg(gasite).arg(total));
}

const RandArhiva* frmArhiva::Aleasa() const
{
    return m_aleasa == 0 ? nullptr : m_model->Fisa(m_aleasa);
}

void frmArhiva::Alege(qint64 id)
{
    const int rand = id == 0 ? -1 : m_model->RandulFisei(id);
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
    Alege(m_aleasa);
    tblFise_Click();
}

void frmArhiva::tblFise_Click()
{
    const QModelIndexList alese = tblFise->selectionModel()->selectedRows();
    const qint64 id = alese.isEmpty() ? 0 : m_model->Rand(alese.first().row()).id;
    if (id == m_aleasa)
        return;
    m_aleasa = id;
    arataAleasa();
}

void frmArhiva::arataAleasa()
{
    const RandArhiva* r = Aleasa();
    for (ButonImagine* b : {imgDeschide, imgReevaluare, imgSterge, imgStergeTot, imgGraficPng, imgGraficPdf})
        b->setEnabled(r != nullptr);
    lstVersiuni->clear();
    m_copil.clear();
    m_aceleasiNume.clear();
    if (r == nullptr) {
        lblDetalii->setText(m_model->NumarTotal() == 0 ? QStringLiteral("Arhiva nu are inca nicio evaluare.")
                                                       : QStringLiteral("Alegeti o evaluare din lista."));
        picGrafic->seteazaSerii({});
        arataLegarea(0);
        return;
    }
    lblDetalii->setText(TextDetalii(*r));
    arataVersiunile(r->id);
    arataProgresul(r->id);
    arataLegarea(r->id);
}

void frmArhiva::arataVersiunile(qint64 id)
{
    QList<VersiuneFisa> versiuni;
    executa([&](Arhiva& arhiva) { versiuni = arhiva.versiuni(id); },
            QStringLiteral("Versiunile fisei nu pot fi citite."));
    for (const VersiuneFisa& v : versiuni) {
        auto* rand = new QListWidgetItem(TextVersiune(v), lstVersiuni);
        rand->setToolTip(RezultateVersiune(v.continut));
    }
    if (versiuni.isEmpty())
        new QListWidgetItem(QStringLiteral("Fisa nu a fost salvata inca."), lstVersiuni);
}

void frmArhiva::arataProgresul(qint64 id)
{
    executa([&](Arhiva& arhiva) { m_copil = arhiva.evaluariCopil(id); },
            QStringLiteral("Evaluarile copilului nu pot fi citite."));
    QList<RandArhiva> randuri;
    for (qint64 e : std::as_const(m_copil)) {
        if (const RandArhiva* r = m_model->Fisa(e))
            randuri.append(*r);
    }
    picGrafic->seteazaSerii(CalculeazaProgres(randuri));
}

void frmArhiva::arataLegarea(qint64 id)
{
    if (id != 0) {
        executa([&](Arhiva& arhiva) { m_aceleasiNume = arhiva.aceleasiNume(id); },
                QStringLiteral("Evaluarile cu acelasi nume nu pot fi citite."));
    }
    const int n = int(m_aceleasiNume.size());
    lblLegare->setText(
        n == 0 ? QString()
        : n == 1
            ? QStringLiteral("O evaluare cu acelasi nume si prenume nu este legata de acest copil.")
            : QStringLiteral("%1 evaluari cu acelasi nume si prenume nu sunt legate de acest copil.").arg(n));
    imgLeaga->setVisible(n > 0);
}

// ---- Open and re-evaluate -------------------------------------------------------------

void frmArhiva::imgDeschide_Click()
{
    const RandArhiva* r = Aleasa();
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (r == nullptr || arhivare == nullptr)
        return;
    const RandArhiva aleasa = *r;
    if (aleasa.uid == arhivare->UidCurent()) {
        // Already the one on screen.
        Ferestre::Arata(IdFereastra::frmMain);
        Ferestre::Inchide(IdFereastra::frmArhiva);
        return;
    }
    std::optional<FisaArhivata> fisa;
    if (!executa([&](Arhiva& arhiva) { fisa = arhiva.citeste(aleasa.id); },
                 QStringLiteral("Fisa nu poate fi citita din arhiva.")))
        return;
    if (!fisa) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu mai este in arhiva."));
        IncarcaLista();
        return;
    }
    if (fisa->sha256Chestionar != arhivare->Sha256Chestionar()) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa a fost completata cu alt chestionar decat cel de acum si nu "
                                     "poate fi deschisa. A ramas in arhiva."));
        return;
    }
    const bool altaPeEcran = !arhivare->UidCurent().isNull();
    const QString deDinainte = NumeFisa(gNume, gPrenume);
    // Every step of the one on screen is on the disk before another takes its place.
    arhivare->Goleste();
    try {
        arhivare->Continua(*fisa);
    } catch (const EroareEvaluare& e) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa nu poate fi deschisa; a ramas in arhiva.\r%1").arg(e.mesaj()));
        return;
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu poate fi deschisa.\r%1").arg(e.mesaj()));
        return;
    }
    arhivare->Goleste();
    InlocuiesteFisaPeEcran();
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
    Ferestre::Inchide(IdFereastra::frmArhiva);
    if (altaPeEcran) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa %1 a ramas in arhiva.\rAcum este deschisa fisa %2%3.")
                          .arg(deDinainte, NumeFisa(aleasa.nume, aleasa.prenume), DinData(aleasa)));
    }
}

void frmArhiva::imgReevaluare_Click()
{
    const RandArhiva* r = Aleasa();
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (r == nullptr || arhivare == nullptr)
        return;
    const RandArhiva anterioara = *r;
    arhivare->Goleste();
    InlocuiesteFisaPeEcran();
    // The reset closes the evaluation on screen in the archive; the next one begun is linked.
    ReseteazaFisa();
    arhivare->Reevalueaza(anterioara.uid);
    DatePersoana date;
    date[size_t(CampPersoana::Nume)] = anterioara.nume;
    date[size_t(CampPersoana::Prenume)] = anterioara.prenume;
    date[size_t(CampPersoana::Varsta)] = anterioara.varsta;
    date[size_t(CampPersoana::Adresa)] = anterioara.adresa;
    date[size_t(CampPersoana::TipHandicap)] = anterioara.tipHandicap;
    date[size_t(CampPersoana::NumeCompletator)] = anterioara.numeCompletator;
    date[size_t(CampPersoana::FunctiaLocMunca)] = anterioara.functiaLocMunca;
    date[size_t(CampPersoana::DataCompletarii)] = anterioara.dataCompletarii;
    Evaluare::Instanta().SeteazaPersoana(date);
    arhivare->Goleste();

    // The evaluator corrects the age and the date on the data form, filled in.
    Ferestre::Inchide(IdFereastra::frmArhiva);
    auto* formular = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
    if (formular == nullptr)
        return;
    formular->PregatesteModificarea();
    Ferestre::Arata(IdFereastra::frmDate);
    Ferestre::Ascunde(IdFereastra::frmMain);
}

// ---- Link ----------------------------------------------------------------------------

void frmArhiva::imgLeaga_Click()
{
    const RandArhiva* r = Aleasa();
    if (r == nullptr || m_aceleasiNume.isEmpty())
        return;
    QStringList care;
    for (qint64 id : std::as_const(m_aceleasiNume)) {
        if (const RandArhiva* altul = m_model->Fisa(id))
            care << QStringLiteral("- %1%2").arg(NumeFisa(altul->nume, altul->prenume), DinData(*altul));
    }
    intreaba(kActiuneLeagaInArhiva,
             QStringLiteral("Legati de evaluarile acestui copil evaluarile cu acelasi nume si prenume?\r%1")
                 .arg(care.join(QLatin1Char('\r'))));
}

// Each evaluation found by its names joins the chosen one's child through the first
// evaluation of its own chain: links it already has are kept.
void frmArhiva::leaga()
{
    const RandArhiva* r = Aleasa();
    if (r == nullptr)
        return;
    const qint64 aleasa = r->id;
    QList<qint64> inceputuri;
    for (qint64 id : std::as_const(m_aceleasiNume)) {
        qint64 inceput = PrimaDinLant(*m_model, id);
        if (!inceputuri.contains(inceput))
            inceputuri.append(inceput);
    }
    executa(
        [&](Arhiva& arhiva) {
            for (qint64 id : std::as_const(inceputuri))
                arhiva.leaga(id, aleasa);
        },
        QStringLiteral("Evaluarile nu pot fi legate."));
    IncarcaLista();
}

// ---- Export --------------------------------------------------------------------------

void frmArhiva::cereFisier(const QString& titlu, const QString& nume, const QString& filtru,
                           const std::function<void(const QString&)>& scrie)
{
    auto* dialog = new QFileDialog(this, titlu, QDir(FolderExport()).filePath(nume), filtru);
    dialog->setObjectName(QStringLiteral("dlgSalveaza"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The same dialog on every desktop, with the program's words.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Salveaza"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Renunta"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Folder:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nume fisier:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tip fisier:"));
    dialog->setDefaultSuffix(QFileInfo(nume).suffix());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [scrie](const QString& cale) {
        gFolderExport = QFileInfo(cale).absolutePath();
        scrie(cale);
    });
    dialog->open();
}

void frmArhiva::imgExportCsv_Click()
{
    const QList<RandArhiva> randuri = m_model->RanduriAfisate();
    if (randuri.isEmpty()) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Lista nu are niciun rand de salvat."));
        return;
    }
    cereFisier(QStringLiteral("Salveaza lista ca CSV"), QStringLiteral("evaluari.csv"),
               QStringLiteral("Tabel CSV (*.csv)"), [randuri](const QString& cale) {
                   const RezultatScriere r = SalveazaCsv(cale, randuri, QLocale::system());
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
    const RandArhiva* r = Aleasa();
    if (r == nullptr)
        return;
    const QString nume = QStringLiteral("progres %1.%2").arg(NumeFisa(r->nume, r->prenume), extensie);
    const bool png = extensie == QLatin1String("png");
    QPointer<GraficProgres> grafic = picGrafic;
    cereFisier(png ? QStringLiteral("Salveaza graficul ca imagine PNG")
                   : QStringLiteral("Salveaza graficul ca PDF"),
               NumeFisierCurat(nume),
               png ? QStringLiteral("Imagine PNG (*.png)") : QStringLiteral("Document PDF (*.pdf)"),
               [grafic, png](const QString& cale) {
                   if (!grafic)
                       return;
                   const RezultatScriere scris = png ? grafic->salveazaPng(cale) : grafic->salveazaPdf(cale);
                   AfiseazaMesaj(kCaptiune,
                                 scris.reusit
                                     ? QStringLiteral("Graficul a fost salvat ca '%1'.").arg(cale)
                                     : QStringLiteral("Graficul nu a putut fi salvat.\r%1").arg(scris.motiv));
               });
}

// ---- Delete --------------------------------------------------------------------------

bool frmArhiva::peEcran(const QList<qint64>& ids) const
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    const QUuid peEcran = arhivare ? arhivare->UidCurent() : QUuid();
    if (peEcran.isNull())
        return false;
    for (qint64 id : ids) {
        const RandArhiva* r = m_model->Fisa(id);
        if (r && r->uid == peEcran)
            return true;
    }
    return false;
}

void frmArhiva::sterge(const QList<qint64>& ids, const QString& intrebare)
{
    if (peEcran(ids)) {
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Fisa deschisa acum nu poate fi stearsa. Incepeti o fisa noua sau "
                                     "deschideti alta, apoi stergeti-o."));
        return;
    }
    m_deSters = ids;
    intreaba(kActiuneStergeDinArhiva, intrebare + QStringLiteral("\rNu mai poate fi recuperata."));
}

void frmArhiva::imgSterge_Click()
{
    const RandArhiva* r = Aleasa();
    if (r == nullptr)
        return;
    sterge({r->id},
           QStringLiteral("Stergeti definitiv fisa %1%2?").arg(NumeFisa(r->nume, r->prenume), DinData(*r)));
}

void frmArhiva::imgStergeTot_Click()
{
    const RandArhiva* r = Aleasa();
    if (r == nullptr)
        return;
    QList<qint64> ids = m_copil;
    if (!ids.contains(r->id))
        ids.append(r->id);
    const QString cine = NumeFisa(r->nume, r->prenume);
    sterge(
        ids,
        ids.size() == 1
            ? QStringLiteral("Stergeti definitiv singura evaluare a copilului %1%2?").arg(cine, DinData(*r))
            : QStringLiteral("Stergeti definitiv toate cele %1 evaluari ale copilului %2?")
                  .arg(ids.size())
                  .arg(cine));
}

void frmArhiva::intreaba(const QString& actiune, const QString& intrebare)
{
    Evaluare::Instanta().SeteazaActiune(actiune);
    auto* ib = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    ib->lblCaption->setText(QStringLiteral("ATENTIE"));
    ib->lblMessage->setText(intrebare);
    Ferestre::Arata(IdFereastra::frmIB);
}

void frmArhiva::Raspuns(bool da)
{
    const QString actiune = gActiune;
    Evaluare::Instanta().SeteazaActiune(QString());
    const QList<qint64> deSters = std::exchange(m_deSters, {});
    if (!da)
        return;
    if (actiune == kActiuneLeagaInArhiva) {
        leaga();
        return;
    }
    if (actiune == kActiuneStergeDinArhiva && executa([&](Arhiva& arhiva) { arhiva.sterge(deSters); },
                                                      QStringLiteral("Evaluarea nu a putut fi stearsa.")))
        IncarcaLista();
}

void frmArhiva::imgInchide_Click()
{
    Ferestre::Inchide(IdFereastra::frmArhiva);
}
