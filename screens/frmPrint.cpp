/*
 * Shows a small notice while a sheet is printed and holds the document that goes with it. The
 * constructor makes the labels, an empty QTextDocument and a running timer. The printer's name
 * comes in later through ArataImprimanta, and FisaTiparita hands out the document to be filled.
 * The timer's tick closes the window through Ferestre::Inchide.
 */
#include "screens/frmPrint.h"

#include "shell/Eticheta.h"
#include "shell/Twips.h"

namespace
{

const Ferestre::Inregistrare kInregistrare{{
    .id = IdFereastra::frmPrint,
    .fabrica = [] { return new frmPrint; },
    .proprietari = {IdFereastra::frmMain},
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 50,
    .locDeblocare = 50,
    .locInchidere = 90,
}};

} // namespace

namespace
{

const quint32 kBleumarin = 0x00800000;
const quint32 kAlb = 0x00FFFFFF;

// Both labels start with the same text; the one for the printer keeps it until ArataImprimanta
// replaces it.
QLabel* EtichetaNoua(QWidget* parinte, const QString& nume, const QRect& loc, double puncte)
{
    auto* eticheta = new Eticheta(QStringLiteral("Se tipareste..."), parinte);
    eticheta->setObjectName(nume);
    eticheta->setGeometry(loc);
    eticheta->setFont(FontVB(QStringLiteral("Arial"), puncte, true));
    eticheta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette culori = eticheta->palette();
    culori.setColor(QPalette::WindowText, CuloareBGR(kAlb));
    eticheta->setPalette(culori);
    return eticheta;
}

} // namespace

frmPrint::frmPrint() : Fereastra(IdFereastra::frmPrint, 2460, 645, kBleumarin, PozitieStart::CentruEcran)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("frmPrint - formular ascuns"));

    lblCaption = EtichetaNoua(this, QStringLiteral("lblCaption"), RectTwips(45, 45, 2445, 375), 15.75);
    lblImprimanta = EtichetaNoua(this, QStringLiteral("lblImprimanta"), RectTwips(15, 405, 2445, 240), 8.25);

    rtfPrint = new QTextDocument(this);
    rtfPrint->setObjectName(QStringLiteral("rtfPrint"));
    // The document is filled from code, so an undo history would only cost memory.
    rtfPrint->setUndoRedoEnabled(false);

    tmrWait10secs = new QTimer(this);
    tmrWait10secs->setObjectName(QStringLiteral("tmrWait10secs"));
    tmrWait10secs->setInterval(5000);
    // Qt's default coarse timer may be off by 5%, here up to 250 ms.
    tmrWait10secs->setTimerType(Qt::PreciseTimer);
    connect(tmrWait10secs, &QTimer::timeout, this, &frmPrint::tmrWait10secs_Timer);
    tmrWait10secs->start();

    // The window only informs: it takes no mouse or keyboard input.
    setEnabled(false);
}

void frmPrint::ArataImprimanta(const QString& nume)
{
    lblImprimanta->setText(nume);
}

// The document is a child of the window, so the reference must not be used after the window is
// destroyed.
QTextDocument& frmPrint::FisaTiparita()
{
    return *rtfPrint;
}

// Enabling a running timer does not start its count again.
void frmPrint::Activare()
{
    if (!tmrWait10secs->isActive())
        tmrWait10secs->start();
}

void frmPrint::tmrWait10secs_Timer()
{
    // A QTimer repeats unless stopped.
    tmrWait10secs->stop();
    Ferestre::Inchide(IdFereastra::frmPrint);
}
