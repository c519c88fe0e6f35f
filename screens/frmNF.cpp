/*
 * Makes one directory from a typed name and brings the save dialog's folder list up to date with
 * it. The constructor builds the controls and routes both the OK button and Return in the name
 * field to imgOK_Click, which does all the work. That slot takes the parent folder from
 * frmSalveaza's lstDir, calls mkdir, refreshes the same list and closes this window. When mkdir
 * fails, the window stays open with the typed name, so it can be corrected and tried again.
 */
#include "screens/frmNF.h"

#include "screens/ListaFoldere.h"
#include "screens/frmSalveaza.h"
#include "shell/Controale.h"
#include "shell/Ferestre.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QFile>
#include <QKeyEvent>

#include <cerrno>
#include <sys/stat.h>

namespace
{

// Opened from the save dialog, over it; over the main window when the dialog is gone.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmNF,
    .fabrica = [] { return new frmNF; },
    .proprietari = {IdFereastra::frmSalveaza, IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 40,
    .locDeblocare = 40,
    .locInchidere = 40,
}};

} // namespace

frmNF::frmNF() : Fereastra(IdFereastra::frmNF, Geometrie::kFrmNF, PozitieStart::ImplicitSistem)
{
    setObjectName(QStringLiteral("frmNF"));
    AplicaAspectLaAfisare(this, ListaImagini::ilsData2, QStringLiteral("frmnf"));
    setWindowTitle(QStringLiteral("Creeaza un nou Folder (Dir)"));

    lblCaption = EtichetaTitlu(this, QStringLiteral("Creeaza un nou Folder (Dir)"), 645, 3375,
                               Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    txtDir = new CasetaSimpla(this, QStringLiteral("txtDir"), 315, 525, 3720, 390, false);
    txtDir->setFont(FontVB(QStringLiteral("Arial"), 14.25, true));
    txtDir->setToolTip(QStringLiteral("pentru a nu creea un folder, lasati blanc"));
    QPalette paletaNume = txtDir->palette();
    paletaNume.setColor(QPalette::Text, CuloareBGR(0x00C00000));
    paletaNume.setColor(QPalette::Base, CuloareBGR(0x00FFC0C0));
    txtDir->setPalette(paletaNume);

    imgOK = new ButonImagine(this, QStringLiteral("btnok1"), QStringLiteral("btnok2"), 4125, 345, 735, 720);
    imgOK->setObjectName(QStringLiteral("imgOK"));
    connect(imgOK, &ButonImagine::clicked, this, &frmNF::imgOK_Click);
    connect(txtDir, &QLineEdit::returnPressed, this, &frmNF::txtDir_ReturnPressed);
    txtDir->setFocus();
}

void frmNF::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData2, QStringLiteral("frmnf"));
}

void frmNF::keyPressEvent(QKeyEvent* e)
{
    // Escape is used up here and does not reach the base class; other keys go on to it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        Ferestre::Inchide(IdFereastra::frmNF);
        return;
    }
    Fereastra::keyPressEvent(e);
}

void frmNF::txtDir_ReturnPressed()
{
    imgOK_Click();
}

void frmNF::imgOK_Click()
{
    if (txtDir->text().isEmpty()) {
        Ferestre::Inchide(IdFereastra::frmNF);
        return;
    }

    // When the save dialog was closed meanwhile, a new hidden one gives the folder:
    // the program's current folder.
    auto* salveaza = Ferestre::Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    if (!salveaza)
        return;
    const QString cale = UnesteCale(salveaza->lstDir->Cale(), txtDir->text());

    // mkdir() itself, for an errno that tells an existing name from a missing path.
    if (::mkdir(QFile::encodeName(cale).constData(), 0777) != 0) {
        // errno is copied at once, because later library calls, such as those that show the
        // message, may overwrite it.
        const int eroare = errno;
        // A name such as "a/b" fails with ENOENT when "a" does not exist in the parent folder and
        // with ENOTDIR when "a" is a plain file, so both share the message about characters.
        if (eroare == EEXIST)
            AfiseazaMesaj(QStringLiteral("Eroare"), QStringLiteral("Mai exista deja folder-ul"));
        else if (eroare == ENOENT || eroare == ENOTDIR)
            AfiseazaMesaj(QStringLiteral("Eroare"),
                          QStringLiteral("Va rugam nu folositi caractere precum: / \\ | : ;"));
        return;
    }

    // Reached only after mkdir succeeded; the list was filled before the folder existed and has to
    // be read again.
    salveaza->lstDir->Reimprospateaza();
    Ferestre::Inchide(IdFereastra::frmNF);
}
