/*
 * Builds a window-modal dialog with a name box, a folder list and a drive list, and turns what
 * they hold into one path for a callback. CereFisierExport makes the dialog, connects its signal
 * and shows it; from then on the dialog sees to its own end, since both ways out hide it and
 * schedule its deletion. Enter and the OK button run the same checks, in the order empty name,
 * existing folder, existing file. The path is put together only when OK is pressed, so nothing has
 * to be kept up to date while the user browses.
 */
#include "screens/frmExport.h"

#include "app/IntrebareInlocuire.h"
#include "app/Program.h"
#include "screens/ListaDrive.h"
#include "screens/ListaFoldere.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace
{

// The save dialog's colours.
constexpr quint32 kCuloareText = 0x00800000;
constexpr quint32 kFundalActiv = 0x00F6C4A8;

QLabel* EtichetaCamp(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                     int latime, int inaltime)
{
    QLabel* eticheta =
        EtichetaNoua(parinte, nume, text, stanga, sus, latime, inaltime,
                     FontVB(QStringLiteral("Arial"), 8.25, true), Qt::AlignLeft | Qt::AlignVCenter);
    eticheta->setWordWrap(false);
    SeteazaCuloareText(eticheta, CuloareBGR(kCuloareText));
    return eticheta;
}

} // namespace

// The extension of the offered name is kept apart in m_extensie, so that CaleAleasa can put it
// back after the user has typed over the name. suffix() takes what follows the last dot:
// "raport.rtf" gives "rtf", and a name without a dot gives an empty extension, which adds nothing
// later.
frmExport::frmExport(Program& program, QWidget* parinte, const QString& titlu, const QString& folder,
                     const QString& nume, const QString& tip)
    : Fereastra(IdFereastra::frmExport, Geometrie::kFrmSalveaza, PozitieStart::CentruEcran),
      m_program(program), m_extensie(QFileInfo(nume).suffix())
{
    // Tied to the window it asks for: closed with it, disabled with it under a box.
    setParent(parinte, windowFlags());
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(titlu);

    lblCaption = EtichetaTitlu(this, titlu, 570, 4275, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblNume =
        EtichetaCamp(this, QStringLiteral("lblNume"), QStringLiteral("Nume fisier:"), 255, 480, 2400, 255);
    txtFileName = new CasetaSimpla(this, QStringLiteral("txtFileName"), 255, 750, 4050, 285, true);
    txtFileName->setFont(FontVB(QStringLiteral("Arial"), 9.75, true));
    SeteazaCuloareText(txtFileName, CuloareBGR(kCuloareText));
    txtFileName->setText(nume);
    connect(txtFileName, &QLineEdit::returnPressed, this, &frmExport::txtFileName_ReturnPressed);

    lstDir = new ListaFoldere(this);
    lstDir->setObjectName(QStringLiteral("lstDir"));
    lstDir->setGeometry(RectTwips(255, 1155, 4050, 1440));
    // SeteazaCale tells whether the list took the folder; when it did not, the list starts in the
    // home folder instead.
    if (!lstDir->SeteazaCale(folder))
        lstDir->SeteazaCale(QDir::homePath());

    lblDrive = EtichetaCamp(this, QStringLiteral("lblDrive"), QStringLiteral("Disc:"), 255, 2670, 660, 285);
    lstDrive = new ListaDrive(this);
    lstDrive->setObjectName(QStringLiteral("lstDrive"));
    lstDrive->setGeometry(RectTwips(960, 2655, 1350, 315));
    // Connected after the drive list is built and the folder is set, so an index change during
    // construction can't move the folder list away from its starting folder.
    connect(lstDrive, &QComboBox::currentIndexChanged, this, &frmExport::lstDrive_Change);

    // One kind per export: said, not chosen.
    lblTip =
        EtichetaCamp(this, QStringLiteral("lblTip"), QStringLiteral("Tip: ") + tip, 2445, 2655, 1860, 315);
    lblTip->setFont(FontVB(QStringLiteral("Arial"), 8.25, false));
    lblTip->setToolTip(tip);

    imgOK = ButonNou(this, QStringLiteral("imgOK"), QStringLiteral("btnok"), 4665, 1755, 735, 720);
    imgOK->setAccessibleName(QStringLiteral("Salveaza"));
    connect(imgOK, &ButonImagine::clicked, this, &frmExport::imgOK_Click);
    imgX = ButonNou(this, QStringLiteral("imgX"), QStringLiteral("btnx"), 5040, 330, 735, 720);
    imgX->setAccessibleName(QStringLiteral("Renunta"));
    connect(imgX, &ButonImagine::clicked, this, &frmExport::imgX_Click);

    setTabOrder(txtFileName, lstDir);
    setTabOrder(lstDir, lstDrive);
    setTabOrder(lstDrive, imgOK);
    setTabOrder(imgOK, imgX);
    // The offered name is selected whole, so the first key typed replaces it, extension included.
    txtFileName->setFocus();
    txtFileName->selectAll();
}

void frmExport::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmsalveaza"));
    const QColor fundal = CuloareBGR(kFundalActiv);
    SeteazaCuloareFundal(txtFileName, fundal);
    SeteazaCuloareFundal(lstDrive, fundal);
    lstDir->SeteazaCuloareFundal(fundal);
}

void frmExport::keyPressEvent(QKeyEvent* e)
{
    // Escape does what the X button does and stops here; other keys go on to the base window.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

QString frmExport::CaleAleasa() const
{
    QString nume = txtFileName->text().trimmed();
    // With the extension "rtf", "fisa" becomes "fisa.rtf", while "fisa.txt" keeps the suffix the
    // user typed.
    if (!m_extensie.isEmpty() && QFileInfo(nume).suffix().isEmpty())
        nume += QLatin1Char('.') + m_extensie;
    return QDir(lstDir->Cale()).filePath(nume);
}

void frmExport::imgOK_Click()
{
    // The test trims as CaleAleasa does, so a name made of spaces counts as empty. Without it, an
    // empty name with the extension "rtf" would become a file called ".rtf".
    if (txtFileName->text().trimmed().isEmpty()) {
        AfiseazaMesaj(QStringLiteral("Eroare"), QStringLiteral("Scrieti numele fisierului."));
        return;
    }
    const QString cale = CaleAleasa();
    const QFileInfo fisier(cale);
    // Asked before exists(), which is true for folders too and would lead to the question about
    // replacing a file.
    if (fisier.isDir()) {
        AfiseazaMesaj(QStringLiteral("Eroare"),
                      QStringLiteral("'%1' este un folder. Alegeti alt nume.").arg(fisier.fileName()));
        return;
    }
    if (!fisier.exists()) {
        alege(cale);
        return;
    }
    // The path is captured by value: it is a local here, and the answer may come after this method
    // has returned. A yes therefore applies to the very path the question was about.
    IntreabaInlocuirea(m_program, this, cale, [this, cale](bool da) {
        if (da) {
            alege(cale);
            return;
        }
        // Not in the window registry: the keyboard is brought back here by hand.
        raise();
        activateWindow();
        txtFileName->setFocus(Qt::OtherFocusReason);
        txtFileName->selectAll();
    });
}

// The dialog is hidden before the signal goes out, so the receiver works with it already off the
// screen. deleteLater() waits for the event loop, which keeps this object valid while the signal
// is emitted.
void frmExport::alege(const QString& cale)
{
    hide();
    deleteLater();
    emit fisierAles(cale);
}

void frmExport::imgX_Click()
{
    hide();
    deleteLater();
}

void frmExport::txtFileName_ReturnPressed()
{
    imgOK_Click();
}

void frmExport::lstDrive_Change()
{
    lstDrive->DuceFolderele(*lstDir);
}

// Returns as soon as the dialog is shown, before anything is chosen, so whatever scrie refers to
// must still be there later.
void CereFisierExport(Program& program, QWidget* parinte, const QString& titlu, const QString& folder,
                      const QString& nume, const QString& tip,
                      const std::function<void(const QString&)>& scrie)
{
    auto* dialog = new frmExport(program, parinte, titlu, folder, nume, tip);
    // parinte is the connection's context: once it is destroyed, scrie is not called any more. It
    // must not be null, since Qt makes no connection with a null context.
    QObject::connect(dialog, &frmExport::fisierAles, parinte, scrie);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
