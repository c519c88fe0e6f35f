#include "screens/ServerLaPornire.h"

#include "archive/EroareArhiva.h"
#include "archive/LegaturaServer.h"
#include "screens/frmAutentificare.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"

#include <QCoreApplication>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva comuna");

// One message box at a time: what comes next waits for the one on screen to be closed.
void dupaMesaj(const std::function<void()>& apoi)
{
    QWidget* mesaj = Ferestre::DacaExista(IdFereastra::frmMB);
    if (mesaj == nullptr || !mesaj->isVisible()) {
        apoi();
        return;
    }
    QObject::connect(mesaj, &QObject::destroyed, QCoreApplication::instance(), [apoi] {
        // Gone with every window as the program ends: nothing is started any more.
        if (Ferestre::EsteIncarcata(IdFereastra::frmDate) || Ferestre::EsteIncarcata(IdFereastra::frmMain))
            apoi();
    });
}

void spuneSiContinua(const QString& motiv, const std::function<void()>& apoi)
{
    AfiseazaMesaj(kCaptiune, QStringLiteral("%1\rProgramul lucreaza cu arhiva locala.").arg(motiv));
    dupaMesaj(apoi);
}

} // namespace

void PornesteServerul(QWidget* peste, const std::function<void()>& apoi)
{
    LegaturaServer& legatura = LegaturaServer::Instanta();
    try {
        legatura.Incarca();
    } catch (const EroareArhiva& e) {
        spuneSiContinua(e.mesaj(), apoi);
        return;
    }
    ConecteazaServerul(peste, apoi);
}

void ConecteazaServerul(QWidget* peste, const std::function<void()>& apoi)
{
    LegaturaServer& legatura = LegaturaServer::Instanta();
    if (legatura.StareCurenta() == LegaturaServer::Stare::Locala) {
        apoi();
        return;
    }
    try {
        // libpq's own password, if it has one for this server.
        legatura.Autentifica(QString());
        apoi();
        return;
    } catch (const EroareAutentificare&) {
        // The server wants a password libpq does not have: the user is asked.
    } catch (const EroareArhiva& e) {
        spuneSiContinua(QStringLiteral("Conectarea la arhiva comuna nu a reusit.\r%1").arg(e.mesaj()), apoi);
        return;
    }
    auto* cutie = new frmAutentificare(peste);
    QObject::connect(cutie, &frmAutentificare::incheiata, QCoreApplication::instance(),
                     [apoi] { dupaMesaj(apoi); });
    cutie->show();
    cutie->raise();
    cutie->activateWindow();
}
