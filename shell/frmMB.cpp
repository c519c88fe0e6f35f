#include "shell/frmMB.h"

#include "shell/EtichetaCutie.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

frmMB::frmMB() : Fereastra(IdFereastra::frmMB, 4680, 3090, 0x0080C0FF, PozitieStart::CentruEcran)
{
    setObjectName(QStringLiteral("frmMB"));

    lblCaption = EtichetaTitluCutie(this);
    lblMessage = EtichetaMesajCutie(this);

    imgX = new ButonImagine(this, QStringLiteral("btnx1"), QStringLiteral("btnx2"), 3615, 285, 735, 720);
    imgX->setObjectName(QStringLiteral("imgX"));
    connect(imgX, &ButonImagine::clicked, this, &frmMB::imgX_Click);

    SeteazaEtichetaDeplasare(lblCaption);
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

void frmMB::imgX_Click()
{
    DeblocheazaFerestre(IdFereastra::frmMB);
    Ferestre::Inchide(IdFereastra::frmMB);
}
