#include "shell/frmMB.h"

#include "shell/BlocareSubCutie.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"

#include <QKeyEvent>

namespace
{

// Above the question box, for which it may speak; disabled before the data form and enabled after it.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmMB,
    .fabrica = [] { return new frmMB; },
    .rangCutie = 2,
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 70,
    .locDeblocare = 90,
    .locInchidere = 60,
}};

} // namespace

frmMB::frmMB() : CutieDialog(IdFereastra::frmMB)
{
    setObjectName(QStringLiteral("frmMB"));

    imgX = new ButonImagine(this, QStringLiteral("btnx1"), QStringLiteral("btnx2"), Geometrie::kXFrmMB.stanga,
                            Geometrie::kXFrmMB.sus, Geometrie::kXFrmMB.latime, Geometrie::kXFrmMB.inaltime);
    imgX->setObjectName(QStringLiteral("imgX"));
    connect(imgX, &ButonImagine::clicked, this, &frmMB::imgX_Click);
    // The close picture first; a message long enough to scroll comes after it.
    setTabOrder(imgX, lblMessage);
}

void frmMB::Activare()
{
    // An activation asked for while the box was on screen may arrive after it closed:
    // a box that is gone disables nothing.
    if (!isVisible())
        return;
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmmb"));
    BlocheazaFerestre(IdFereastra::frmMB);
}

void frmMB::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        if (!e->isAutoRepeat())
            imgX_Click();
        break;
    default:
        CutieDialog::keyPressEvent(e);
    }
}

void frmMB::imgX_Click()
{
    DeblocheazaFerestre(IdFereastra::frmMB);
    Ferestre::Inchide(IdFereastra::frmMB);
}
