#include "screens/frmArhiva.h"

#include "archive/ArhivareEvaluare.h"
#include "screens/ArhivaProgramului.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace
{

constexpr quint32 kBleumarin = 0x00800000;

const QString kCaptiune = QStringLiteral("Arhiva");

QFont FontPanou()
{
    return FontVB(QStringLiteral("Arial"), 9.75, true);
}

} // namespace

frmArhiva::frmArhiva() : Fereastra(IdFereastra::frmArhiva, Geometrie::kFrmArhiva, PozitieStart::CentruEcran)
{
    setObjectName(QStringLiteral("frmArhiva"));
    setWindowTitle(kCaptiune);

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 11820, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblCauta = etichetaPanou(QStringLiteral("lblCauta"), QStringLiteral("Cauta dupa nume:"), 300, 450, 2040, 315,
                             Qt::AlignRight | Qt::AlignVCenter);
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
    tblFise->setSortingEnabled(true);
    tblFise->setAccessibleName(QStringLiteral("Evaluarile din arhiva"));
    // Ten thousand rows: every row as high as the font, never measured one by one.
    tblFise->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblFise->verticalHeader()->setDefaultSectionSize(tblFise->fontMetrics().height() + 6);
    tblFise->verticalHeader()->hide();
    tblFise->horizontalHeader()->setHighlightSections(false);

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

    picGrafic = new QWidget(this);
    picGrafic->setObjectName(QStringLiteral("picGrafic"));
    picGrafic->setGeometry(RectTwips(6120, 5520, 7080, 2880));

    lblLegare = etichetaPanou(QStringLiteral("lblLegare"), QString(), 300, 8580, 4020, 390);
    lblLegare->setFont(FontVB(QStringLiteral("Arial"), 8.25, true));
    lblLegare->setWordWrap(true);
    imgLeaga = ButonNou(this, QStringLiteral("imgLeaga"), QStringLiteral("btnleaga"), 4425, 8580, 1455, 390);
    imgGraficPng =
        ButonNou(this, QStringLiteral("imgGraficPng"), QStringLiteral("btngraficpng"), 10140, 8580, 1455, 390);
    imgGraficPdf =
        ButonNou(this, QStringLiteral("imgGraficPdf"), QStringLiteral("btngraficpdf"), 11745, 8580, 1455, 390);

    imgDeschide = ButonNou(this, QStringLiteral("imgDeschide"), QStringLiteral("btndeschide"), 450, 9240, 1455, 390);
    imgReevaluare =
        ButonNou(this, QStringLiteral("imgReevaluare"), QStringLiteral("btnreevaluare"), 2040, 9240, 1455, 390);
    imgExportCsv =
        ButonNou(this, QStringLiteral("imgExportCsv"), QStringLiteral("btnexportcsv"), 3630, 9240, 1455, 390);
    imgSterge = ButonNou(this, QStringLiteral("imgSterge"), QStringLiteral("btnsterge"), 5220, 9240, 1455, 390);
    imgStergeTot =
        ButonNou(this, QStringLiteral("imgStergeTot"), QStringLiteral("btnstergetot"), 6810, 9240, 1455, 390);
    imgInchide = ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 11595, 9240, 1455, 390);

    QWidget* anterior = txtCauta;
    for (QWidget* urmator : std::initializer_list<QWidget*>{tblFise, lstVersiuni, imgLeaga, imgGraficPng,
                                                            imgGraficPdf, imgDeschide, imgReevaluare, imgExportCsv,
                                                            imgSterge, imgStergeTot, imgInchide}) {
        setTabOrder(anterior, urmator);
        anterior = urmator;
    }
    txtCauta->setFocus();

    connect(imgInchide, &ButonImagine::clicked, this, &frmArhiva::imgInchide_Click);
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
    if (e->key() == Qt::Key_Escape) {
        imgInchide_Click();
        e->accept();
        return;
    }
    Fereastra::keyPressEvent(e);
}

void frmArhiva::imgInchide_Click()
{
    Ferestre::Inchide(IdFereastra::frmArhiva);
}

void ArataArhiva()
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (arhivare == nullptr || !arhivare->Deschisa()) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Arhiva nu poate fi folosita.") + MotivArhivaNefolosibila());
        return;
    }
    if (Ferestre::Ia(IdFereastra::frmArhiva) == nullptr)
        return;
    Ferestre::Arata(IdFereastra::frmArhiva);
}
