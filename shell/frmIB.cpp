#include "shell/frmIB.h"

#include "shell/BlocareSubCutie.h"
#include "shell/FunctiiAPI.h"

#include <QKeyEvent>

namespace
{

// Disabled before the data form and enabled after it.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmIB,
    .fabrica = [] { return new frmIB; },
    .rangCutie = 1,
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 70,
    .locDeblocare = 90,
    .locInchidere = 70,
}};

} // namespace

frmIB::frmIB() : CutieDialog(IdFereastra::frmIB)
{
    setObjectName(QStringLiteral("frmIB"));

    imgDa = new ButonImagine(this, QStringLiteral("btnda1"), QStringLiteral("btnda2"), 3510, 255, 885, 705);
    imgDa->setObjectName(QStringLiteral("imgDa"));
    connect(imgDa, &ButonImagine::clicked, this, &frmIB::imgDa_Click);

    imgNu = new ButonImagine(this, QStringLiteral("btnnu1"), QStringLiteral("btnnu2"), 3525, 945, 885, 705);
    imgNu->setObjectName(QStringLiteral("imgNu"));
    connect(imgNu, &ButonImagine::clicked, this, &frmIB::imgNu_Click);
    // Yes, then no; a question long enough to scroll comes after them.
    setTabOrder(imgNu, lblMessage);
}

void frmIB::IncadreazaNu()
{
    imgNu->setFocus(Qt::OtherFocusReason);
}

void frmIB::Activare()
{
    // An activation asked for while the box was on screen may arrive after it closed:
    // a box that is gone disables nothing.
    if (!isVisible())
        return;
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmmb"));
    BlocheazaFerestre(IdFereastra::frmIB);
}

void frmIB::keyPressEvent(QKeyEvent* e)
{
    // Enter reaches the box only when no button has the focus: it then answers nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (!e->isAutoRepeat())
            imgNu_Click();
        return;
    }
    CutieDialog::keyPressEvent(e);
}

void frmIB::imgDa_Click()
{
    DeblocheazaFerestre(IdFereastra::frmIB);
    // The decision closes the box where it needs to.
    if (DecizieDa)
        DecizieDa();
}

void frmIB::imgNu_Click()
{
    DeblocheazaFerestre(IdFereastra::frmIB);
    if (DecizieNu)
        DecizieNu();
    Ferestre::Inchide(IdFereastra::frmIB);
}
