#include "screens/frmSalveaza.h"

#include "app/ArhivaProgramului.h"
#include "app/FluxFisaNoua.h"
#include "app/IntrebareInlocuire.h"
#include "app/Program.h"
#include "app/SalvareFisaPDF.h"
#include "evaluare/Evaluare.h"
#include "files/UltimulFolder.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/ListaDrive.h"
#include "screens/ListaFoldere.h"
#include "screens/SemnFocus.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Controale.h"
#include "shell/Ferestre.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

namespace
{

const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmSalveaza,
    // Made with the program: its factory is InregistreazaFerestre's.
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 30,
    .locDeblocare = 30,
    .locInchidere = 30,
}};

} // namespace

namespace
{

constexpr quint32 kCuloareText = 0x00800000;
// The longest file name, in bytes, that the file systems of this system take.
constexpr qsizetype kLungimeMaximaNume = 255;
constexpr quint32 kFundalInitial = 0x00C0E0FF;
constexpr quint32 kFundalActiv = 0x00F6C4A8;

void SeteazaFundal(QWidget* control, const QColor& culoare)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, culoare);
    paleta.setColor(QPalette::Button, culoare);
    paleta.setColor(QPalette::Window, culoare);
    control->setPalette(paleta);
}

// The type list's font: each kind's whole name fits in the narrow closed box.
constexpr double kPunctePeTip = 7.5;

// The open list as wide as its longest line, with the style's margins and a scroll bar.
void ListaCuRandurileIntregi(QComboBox* lista)
{
    const QFontMetrics litere = lista->view()->fontMetrics();
    int text = 0;
    for (int i = 0; i < lista->count(); ++i)
        text = qMax(text, litere.horizontalAdvance(lista->itemText(i)));
    const int margini = 2 * lista->view()->frameWidth() +
                        lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        4 * litere.averageCharWidth();
    lista->view()->setMinimumWidth(qMax(lista->width(), text + margini));
}

} // namespace

QString ExtensieFisier(TipFisier tip)
{
    return tip == TipFisier::Pdf ? QStringLiteral("pdf") : QStringLiteral("rtf");
}

QString NumeImplicitFisa(const Evaluare& evaluare, TipFisier tip)
{
    return QStringLiteral("FISA ") + evaluare.Persoana(CampPersoana::Nume) + QLatin1Char(' ') +
           evaluare.Persoana(CampPersoana::Prenume) + QLatin1Char('.') + ExtensieFisier(tip);
}

QString NormalizeazaNumeFisier(const QString& nume, TipFisier tip)
{
    const qsizetype punct = nume.indexOf(QLatin1Char('.'));
    if (punct < 0)
        return nume + QLatin1Char('.') + ExtensieFisier(tip);
    return nume.left(punct + 1) + ExtensieFisier(tip);
}

QString UnesteCale(const QString& folder, const QString& nume)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + nume;
    return folder + QLatin1Char('/') + nume;
}

frmSalveaza::frmSalveaza(Program& program)
    : Fereastra(IdFereastra::frmSalveaza, Geometrie::kFrmSalveaza, PozitieStart::ImplicitSistem),
      m_program(program)
{
    setObjectName(QStringLiteral("frmSalveaza"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmsalveaza"));
    setWindowTitle(QStringLiteral("Salveaza fisa"));
    const QColor fundalInitial = CuloareBGR(kFundalInitial);

    lblCaption =
        EtichetaTitlu(this, QStringLiteral("Salveaza fisa"), 570, 4275, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    txtFileName = new CasetaSimpla(this, QStringLiteral("txtFileName"), 255, 750, 4050, 285, true);
    txtFileName->setText(QStringLiteral("nume fisa"));
    txtFileName->setFont(FontVB(QStringLiteral("Arial"), 9.75, true));
    QPalette paletaNume = txtFileName->palette();
    paletaNume.setColor(QPalette::Text, CuloareBGR(kCuloareText));
    txtFileName->setPalette(paletaNume);
    SeteazaFundal(txtFileName, fundalInitial);
    connect(txtFileName, &QLineEdit::returnPressed, this, &frmSalveaza::txtFileName_ReturnPressed);

    lstDir = new ListaFoldere(this);
    lstDir->setObjectName(QStringLiteral("lstDir"));
    lstDir->setGeometry(RectTwips(255, 1155, 4050, 1440));
    lstDir->SeteazaCuloareFundal(fundalInitial);
    // Until the first activation the list is at the program's current folder.
    lstDir->SeteazaCale(QDir::currentPath());

    lstDrive = new ListaDrive(this);
    lstDrive->setObjectName(QStringLiteral("lstDrive"));
    lstDrive->setGeometry(RectTwips(960, 2655, 1350, 315));
    SeteazaFundal(lstDrive, fundalInitial);
    connect(lstDrive, &QComboBox::currentIndexChanged, this, &frmSalveaza::lstDrive_Change);

    cboTip = new QComboBox(this);
    cboTip->setObjectName(QStringLiteral("cboTip"));
    cboTip->setGeometry(RectTwips(2445, 2655, 1860, 315));
    cboTip->addItems({QStringLiteral("Fisa RTF (*.rtf)"), QStringLiteral("Document PDF (*.pdf)")});
    cboTip->setFont(FontVB(QStringLiteral("Arial"), kPunctePeTip, false));
    ListaCuRandurileIntregi(cboTip);
    SeteazaFundal(cboTip, fundalInitial);
    connect(cboTip, &QComboBox::currentIndexChanged, this, &frmSalveaza::cboTip_Click);
    SemnFocus::Pune(cboTip);

    imgNewFolder =
        new ButonImagine(this, QStringLiteral("btnnf1"), QStringLiteral("btnnf2"), 4335, 1200, 525, 510);
    imgNewFolder->setObjectName(QStringLiteral("imgNewFolder"));
    connect(imgNewFolder, &ButonImagine::clicked, this, &frmSalveaza::imgNewFolder_Click);

    imgSalveazaFisa = new ButonImagine(this, QStringLiteral("btnsalveazafisa1"),
                                       QStringLiteral("btnsalveazafisa2"), 4335, 1710, 1485, 405);
    imgSalveazaFisa->setObjectName(QStringLiteral("imgSalveazaFisa"));
    connect(imgSalveazaFisa, &ButonImagine::clicked, this, &frmSalveaza::imgSalveazaFisa_Click);

    imgX = new ButonImagine(this, QStringLiteral("btnx1"), QStringLiteral("btnx2"), 5040, 330, 735, 720);
    imgX->setObjectName(QStringLiteral("imgX"));
    connect(imgX, &ButonImagine::clicked, this, &frmSalveaza::imgX_Click);
}

void frmSalveaza::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmsalveaza"));

    const QColor fundal = CuloareBGR(kFundalActiv);
    SeteazaFundal(lstDrive, fundal);
    SeteazaFundal(cboTip, fundal);
    lstDir->SeteazaCuloareFundal(fundal);
    SeteazaFundal(txtFileName, fundal);

    // Back from the message of a failed save, the name and folder stay as the user left them,
    // so that only what was wrong needs changing.
    if (m_pastreazaDupaEsec) {
        m_pastreazaDupaEsec = false;
        return;
    }

    txtFileName->setText(NumeImplicitFisa(m_program.Evaluarea(), Tip()));

    // No file yet, an empty one, or a folder that is gone: start from the home folder.
    const std::optional<QString> ultimulFolder = CitesteUltimulFolder();
    if (!ultimulFolder || !lstDir->SeteazaCale(*ultimulFolder))
        lstDir->SeteazaCale(QDir::homePath());
}

void frmSalveaza::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

void frmSalveaza::imgSalveazaFisa_Click()
{
    // The folder is remembered even when the sheet then fails; a failure here only
    // means the next save starts elsewhere, so the sheet is written regardless.
    ScrieUltimulFolder(lstDir->Cale());

    txtFileName->setText(NormalizeazaNumeFisier(txtFileName->text(), Tip()));
    const QString cale = UnesteCale(lstDir->Cale(), txtFileName->text());

    // Said on its own: a path several lines long would hide the reason.
    const qsizetype octeti = QFile::encodeName(txtFileName->text()).size();
    if (octeti > kLungimeMaximaNume) {
        m_pastreazaDupaEsec = true;
        AfiseazaMesaj(QStringLiteral("Eroare"),
                      QStringLiteral("Numele fisierului este prea lung: are %1 de octeti, iar un nume de "
                                     "fisier poate avea cel mult %2. Scurtati numele si salvati din nou.")
                          .arg(octeti)
                          .arg(kLungimeMaximaNume));
        return;
    }

    // A re-evaluation offers the same name as the sheet before it: never lost without a word.
    if (QFileInfo::exists(cale) && !QFileInfo(cale).isDir()) {
        intreabaInlocuirea(cale);
        return;
    }
    scrieFisa(cale);
}

void frmSalveaza::txtFileName_ReturnPressed()
{
    imgSalveazaFisa_Click();
}

void frmSalveaza::scrieFisa(const QString& cale)
{
    const Evaluare& evaluare = m_program.Evaluarea();
    const RezultatScriere rezultat =
        Tip() == TipFisier::Pdf ? SalveazaFisaPDF(evaluare, cale) : SalveazaFisaRTF(evaluare, cale);
    if (!rezultat.reusit) {
        // Nothing was saved: no reset, and the dialog stays for another folder or name.
        const QString motiv = rezultat.motiv.isEmpty()
                                  ? QStringLiteral("Fisierul '%1' nu a putut fi salvat.").arg(cale)
                                  : rezultat.motiv;
        m_pastreazaDupaEsec = true;
        AfiseazaMesaj(QStringLiteral("Eroare"), motiv);
        return;
    }

    ArhiveazaSalvarea(m_program, cale);
    AfiseazaMesaj(QStringLiteral("Salvare"),
                  QStringLiteral("Fisierul a fost salvat ca '") + cale + QStringLiteral("'."));
    // Starts the pending new sheet, if any, and closes this dialog.
    PasInchidereSalvare(m_program);
}

void frmSalveaza::intreabaInlocuirea(const QString& cale)
{
    // Whatever the answer, back in the dialog the name and folder are as the user left them.
    m_pastreazaDupaEsec = true;
    IntreabaInlocuirea(m_program, this, cale, [this, cale](bool da) { raspunsInlocuire(cale, da); });
}

void frmSalveaza::raspunsInlocuire(const QString& cale, bool da)
{
    if (!da) {
        // The file stays as it was; the name is ready to be typed over.
        selecteazaNumele();
        return;
    }
    m_pastreazaDupaEsec = false;
    scrieFisa(cale);
}

void frmSalveaza::selecteazaNumele()
{
    txtFileName->setFocus(Qt::OtherFocusReason);
    txtFileName->selectAll();
}

void frmSalveaza::imgX_Click()
{
    RenuntaLaSalvare(m_program);
}

void frmSalveaza::imgNewFolder_Click()
{
    Ferestre::Arata(IdFereastra::frmNF);
}

// The name's extension follows the kind chosen at once, so that the name seen is the one saved.
void frmSalveaza::cboTip_Click()
{
    txtFileName->setText(NormalizeazaNumeFisier(txtFileName->text(), Tip()));
}

TipFisier frmSalveaza::Tip() const
{
    return cboTip->currentIndex() == 1 ? TipFisier::Pdf : TipFisier::Rtf;
}

void frmSalveaza::lstDrive_Change()
{
    lstDrive->DuceFolderele(*lstDir);
}
