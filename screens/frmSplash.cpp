/*
 * Builds the start-up window with its title, version and logo, and hands the start over from a
 * repeating timer. The tick that finds the start flag at 1 clears it, shows the data form, loads
 * the questionnaire into the evaluation, closes this window and begins the server step, with the
 * archive step passed as its continuation. A tick that finds another value does nothing, so the
 * window can be loaded again for its pictures without repeating the start.
 */
#include "screens/frmSplash.h"

#include "app/ArhivaProgramului.h"
#include "app/Program.h"
#include "app/ServerLaPornire.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/CautareChestionar.h"
#include "screens/frmAutentificare.h"
#include "screens/frmMain.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QKeyEvent>
#include <algorithm>
#include <exception>

namespace
{

// Keeps the skin's picture lists, so it is loaded again, hidden, whenever a picture is asked for.
const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmSplash,
    // Made with the program: its factory is InregistreazaFerestre's.
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 60,
    .locDeblocare = 60,
    .locInchidere = 80,
    .tineImaginile = true,
}};

} // namespace

frmSplash::frmSplash(Program& program)
    : Fereastra(IdFereastra::frmSplash, Geometrie::kFrmSplash, PozitieStart::CentruEcran), m_program(program)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Velmora"));
    setFocusPolicy(Qt::StrongFocus);

    const QFont titlu = FontVB(QStringLiteral("Arial"), 15.75, true);
    const Qt::Alignment centrat = Qt::AlignHCenter | Qt::AlignTop;
    lblProductName[0] = EtichetaNoua(this, NumeIndexat(QStringLiteral("lblProductName"), 0), QString(), 480,
                                     540, 6330, 375, titlu, centrat);
    Label1 = EtichetaNoua(this, QStringLiteral("Label1"), QStringLiteral("VELMORA"), 480, 870, 6330, 375,
                          titlu, centrat);
    lblProductName[1] = EtichetaNoua(this, NumeIndexat(QStringLiteral("lblProductName"), 1), QString(), 510,
                                     1200, 6330, 435, titlu, centrat);
    lblProductName[2] = EtichetaNoua(this, NumeIndexat(QStringLiteral("lblProductName"), 2),
                                     QStringLiteral("(copii)"), 2565, 1980, 2025, 435, titlu, centrat);

    lblVersion = EtichetaNoua(this, QStringLiteral("lblVersion"), QString(), 5790, 2865, 1275, 285,
                              FontVB(QStringLiteral("Arial"), 12, true), Qt::AlignRight | Qt::AlignTop);
    lblAtribuire =
        EtichetaNoua(this, QStringLiteral("lblAtribuire"),
                     QStringLiteral("Grila de evaluare a integrarii copilului cu handicap"), 735, 3375, 6405,
                     405, FontVB(QStringLiteral("Arial"), 8.25, false), Qt::AlignRight | Qt::AlignTop);
    imgLogo = ImagineNoua(this, QStringLiteral("imgLogo"), 210, 3030, 915, 795,
                          ImagineFixa(QStringLiteral("logo")), true);

    tmrWait = new QTimer(this);
    tmrWait->setObjectName(QStringLiteral("tmrWait"));
    tmrWait->setInterval(kIntervalAsteptare);
    connect(tmrWait, &QTimer::timeout, this, &frmSplash::tmrWait_Timer);

    // Form_Load measures and moves lblVersion, so it runs after the controls are made. The timer
    // starts last, and its first tick needs the event loop, about two seconds later.
    Form_Load();
    tmrWait->start();
}

QString frmSplash::TextVersiune()
{
    // Each arg() fills the lowest placeholder left, so the order of the calls is the order of the
    // numbers: 2, 1 and 3 give "Versiunea 2.1.3".
    return QStringLiteral("Versiunea %1.%2.%3")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}

void frmSplash::Form_Load()
{
    lblVersion->setText(TextVersiune());
    MarimeDupaText(lblVersion);
    // Grown from its left edge the line would run past the window's right border and
    // lose its last digits; it then ends where its designed box ends.
    const int dreaptaProiectata = Px(5790 + 1275);
    // QRect::right() is left + width - 1, hence the + 1 to compare it with an edge. The max keeps
    // the start of a very long text inside the window.
    if (lblVersion->geometry().right() + 1 > dreaptaProiectata)
        lblVersion->move(std::max(0, dreaptaProiectata - lblVersion->width()), lblVersion->y());
    AplicaAspect(this, ListaImagini::ilsData2, QStringLiteral("frmsplash"));
}

void frmSplash::keyPressEvent(QKeyEvent* e)
{
    // Accepted here and not passed to the base class, so whichever key it is only closes the
    // window.
    e->accept();
    Form_KeyPress();
}

void frmSplash::Form_KeyPress()
{
    Ferestre::Inchide(IdFereastra::frmSplash);
}

void frmSplash::tmrWait_Timer()
{
    if (m_program.StarePornirii().pornire != 1)
        return;
    // Cleared before the work below, because the timer is not stopped: a tick delivered while the
    // start is still going on returns at the check above.
    m_program.StarePornirii().pornire = 0;
    Ferestre::Arata(IdFereastra::frmDate);
    try {
        // The sections are prepared from what was just read, so the order matters. An exception
        // from finding, reading or preparing ends in the same fatal message.
        CitesteChestionar(m_program.Evaluarea(), GasesteChestionar(m_program.StarePornirii().caleAplicatie));
        PregatesteSectiuni(m_program.Evaluarea());
    } catch (const std::exception& e) {
        // Nothing can be worked on without the questionnaire: report and end.
        EroareFatala(QString::fromUtf8(e.what()));
        return;
    }
    Ferestre::Inchide(IdFereastra::frmSplash);
    // The splash closes before the login is over; the program lives on.
    PornesteServerul(m_program, frmAutentificare::Cerere(), Ferestre::DacaExista(IdFereastra::frmDate),
                     [&program = m_program] { PornesteArhiva(program); });
}
