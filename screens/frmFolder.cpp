/*
 * Lets the user pick a folder through a drive list and a folder list and passes it to a callback.
 * CereFolder makes the dialog, connects folderAles and shows it without waiting for an answer. A
 * change of drive moves the folder list, and the folder list alone is read when OK is pressed.
 * Both ways out hide the dialog and schedule its deletion, but only OK emits the signal.
 */
#include "screens/frmFolder.h"

#include "screens/ListaDrive.h"
#include "screens/ListaFoldere.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Twips.h"

#include <QDir>
#include <QKeyEvent>
#include <QTreeView>

namespace
{

// The save dialog's colours.
constexpr quint32 kCuloareText = 0x00800000;
constexpr quint32 kFundalActiv = 0x00F6C4A8;

// Labels made here stay on one line; a text that needs more, such as the one in lblFolder, has
// wrapping turned on again by the caller.
QLabel* EtichetaCamp(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                     int latime, int inaltime, bool aldin)
{
    QLabel* eticheta =
        EtichetaNoua(parinte, nume, text, stanga, sus, latime, inaltime,
                     FontVB(QStringLiteral("Arial"), 8.25, aldin), Qt::AlignLeft | Qt::AlignVCenter);
    eticheta->setWordWrap(false);
    SeteazaCuloareText(eticheta, CuloareBGR(kCuloareText));
    return eticheta;
}

} // namespace

frmFolder::frmFolder(QWidget* parinte, const QString& titlu, const QString& folder)
    : Fereastra(IdFereastra::frmFolder, Geometrie::kFrmSalveaza, PozitieStart::CentruEcran)
{
    // Tied to the window it asks for: closed with it, disabled with it under a box.
    setParent(parinte, windowFlags());
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmFolder"));
    setWindowTitle(titlu);

    lblCaption = EtichetaTitlu(this, titlu, 570, 4275, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    // Where the save dialog has its name: what to do, since the list says the folder itself.
    lblFolder =
        EtichetaCamp(this, QStringLiteral("lblFolder"),
                     QStringLiteral("Alegeti folderul din lista, apoi OK."), 255, 480, 4050, 540, true);
    lblFolder->setWordWrap(true);

    lstDir = new ListaFoldere(this);
    lstDir->setObjectName(QStringLiteral("lstDir"));
    lstDir->setGeometry(RectTwips(255, 1155, 4050, 1440));
    if (!lstDir->SeteazaCale(folder))
        lstDir->SeteazaCale(QDir::homePath());

    lblDrive =
        EtichetaCamp(this, QStringLiteral("lblDrive"), QStringLiteral("Disc:"), 255, 2670, 660, 285, true);
    lstDrive = new ListaDrive(this);
    lstDrive->setObjectName(QStringLiteral("lstDrive"));
    lstDrive->setGeometry(RectTwips(960, 2655, 1350, 315));
    // Connected once the folder list has its starting folder, so an index change while the drive
    // list is being built can't move it.
    connect(lstDrive, &QComboBox::currentIndexChanged, this, &frmFolder::lstDrive_Change);
    // Where the save dialog has the kind of file: what is chosen here.
    lblTip = EtichetaCamp(this, QStringLiteral("lblTip"), QStringLiteral("Se alege un folder"), 2445, 2655,
                          1860, 315, false);

    imgOK = ButonNou(this, QStringLiteral("imgOK"), QStringLiteral("btnok"), 4665, 1755, 735, 720);
    imgOK->setAccessibleName(QStringLiteral("Alege folderul"));
    connect(imgOK, &ButonImagine::clicked, this, &frmFolder::imgOK_Click);
    imgX = ButonNou(this, QStringLiteral("imgX"), QStringLiteral("btnx"), 5040, 330, 735, 720);
    imgX->setAccessibleName(QStringLiteral("Renunta"));
    connect(imgX, &ButonImagine::clicked, this, &frmFolder::imgX_Click);

    // Tab order and first focus name the tree inside the folder list, because that is the widget
    // meant to take the keys, not the frame around it.
    setTabOrder(lstDir->Arbore(), lstDrive);
    setTabOrder(lstDrive, imgOK);
    setTabOrder(imgOK, imgX);
    lstDir->Arbore()->setFocus();
}

// The backgrounds are set after the general look. The folder list colours itself through its own
// method, the drive list through the shared function.
void frmFolder::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmsalveaza"));
    const QColor fundal = CuloareBGR(kFundalActiv);
    SeteazaCuloareFundal(lstDrive, fundal);
    lstDir->SeteazaCuloareFundal(fundal);
}

// Escape ends in the X button's handler and goes no further; other keys keep the base window's
// handling.
void frmFolder::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

// The folder is read before the dialog starts closing. The signal can still be sent after
// deleteLater(), since the deletion waits for the event loop.
void frmFolder::imgOK_Click()
{
    const QString folder = lstDir->Cale();
    hide();
    deleteLater();
    emit folderAles(folder);
}

void frmFolder::imgX_Click()
{
    hide();
    deleteLater();
}

void frmFolder::lstDrive_Change()
{
    lstDrive->DuceFolderele(*lstDir);
}

// The dialog belongs to parinte's whole window, which it blocks, while the callback is tied to
// parinte itself: if that widget is destroyed first, alege is not called. parinte is dereferenced
// at once, so it must not be null. The call returns before a folder is chosen, so what alege
// refers to has to last until then.
void CereFolder(QWidget* parinte, const QString& titlu, const QString& folder,
                const std::function<void(const QString&)>& alege)
{
    auto* dialog = new frmFolder(parinte->window(), titlu, folder);
    QObject::connect(dialog, &frmFolder::folderAles, parinte, alege);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
