#include "app/ServerLaPornire.h"

#include "app/CerereParola.h"
#include "app/LoginInFundal.h"
#include "app/Program.h"
#include "archive/records/EroareArhiva.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva comuna");

// Gone with every window as the program ends: nothing is started any more.
bool programulRuleaza()
{
    return Ferestre::EsteIncarcata(IdFereastra::frmDate) || Ferestre::EsteIncarcata(IdFereastra::frmMain);
}

// One message box at a time: what comes next waits for the one on screen to be closed.
void dupaMesaj(const std::function<void()>& apoi)
{
    QWidget* mesaj = Ferestre::DacaExista(IdFereastra::frmMB);
    if (mesaj == nullptr || !mesaj->isVisible()) {
        apoi();
        return;
    }
    QObject::connect(mesaj, &QObject::destroyed, QCoreApplication::instance(), [apoi] {
        if (programulRuleaza())
            apoi();
    });
}

// What the login found is told once no box is on screen: never over the question the
// archive asks at start, nor over a message the user is reading.
void dupaCutii(const std::function<void()>& apoi)
{
    const auto peEcran = [](IdFereastra id) {
        QWidget* w = Ferestre::DacaExista(id);
        return w != nullptr && w->isVisible();
    };
    if (!peEcran(IdFereastra::frmMB) && !peEcran(IdFereastra::frmIB)) {
        apoi();
        return;
    }
    QTimer::singleShot(200, QCoreApplication::instance(), [apoi] {
        if (programulRuleaza())
            dupaCutii(apoi);
    });
}

void spuneSiContinua(const QString& motiv, const std::function<void()>& apoi)
{
    AfiseazaMesaj(kCaptiune, QStringLiteral("%1\rProgramul lucreaza cu arhiva locala.").arg(motiv));
    dupaMesaj(apoi);
}

QString motivNeconectat(RezultatLogin rezultat, const QString& motiv)
{
    QString text = QStringLiteral("Conectarea la arhiva comuna nu a reusit.\r%1").arg(motiv);
    if (rezultat == RezultatLogin::Neaccesibil)
        text += QStringLiteral("\rFisele se trimit singure cand serverul raspunde din nou.");
    return text;
}

void arataCutia(Program& program, const CerereParola& cerere, QWidget* peste,
                const std::function<void()>& apoi)
{
    cerere.Arata(program, peste, [apoi] { dupaMesaj(apoi); });
}

// The box over the program's window on screen once no other box is, unless one is up already.
void ceParola(Program& program, const CerereParola& cerere)
{
    dupaCutii([&program, &cerere] {
        QWidget* peste = Ferestre::DacaExista(IdFereastra::frmDate);
        if (peste == nullptr || !peste->isVisible())
            peste = Ferestre::DacaExista(IdFereastra::frmMain);
        if (peste == nullptr || !programulRuleaza() ||
            program.Sesiune().StareCurenta() != SesiuneServer::Stare::Configurata || cerere.PeEcran(*peste))
            return;
        arataCutia(program, cerere, peste, [] {});
    });
}

} // namespace

void PornesteServerul(Program& program, const CerereParola& cerere, QWidget* peste,
                      const std::function<void()>& apoi)
{
    SesiuneServer& sesiune = program.Sesiune();
    // Each try again of a server not reached is a login in the background; once it answers
    // wanting a password libpq does not have, the box asks for it, as at start. This start is
    // the only one that listens.
    QObject::disconnect(&sesiune, &SesiuneServer::reincearca, nullptr, nullptr);
    QObject::connect(&sesiune, &SesiuneServer::reincearca, QCoreApplication::instance(),
                     [&program, &cerere](const QString& parola) {
                         LogheazaInFundal(program, QCoreApplication::instance(), parola,
                                          [&program, &cerere](RezultatLogin rezultat, const QString&) {
                                              if (rezultat == RezultatLogin::Neaccesibil)
                                                  return;
                                              program.Sesiune().OpresteReincercarea();
                                              if (rezultat == RezultatLogin::CereParola)
                                                  ceParola(program, cerere);
                                          });
                     });
    try {
        sesiune.Incarca();
    } catch (const EroareArhiva& e) {
        spuneSiContinua(e.mesaj(), apoi);
        return;
    }
    // The local archive never waits for the server.
    apoi();
    if (sesiune.StareCurenta() == SesiuneServer::Stare::Locala)
        return;
    QPointer<QWidget> fereastra(peste);
    LogheazaInFundal(program, QCoreApplication::instance(), QString(),
                     [&program, &cerere, fereastra](RezultatLogin rezultat, const QString& motiv) {
                         if (rezultat == RezultatLogin::Reusit || !programulRuleaza())
                             return;
                         dupaCutii([&program, &cerere, fereastra, rezultat, motiv] {
                             if (rezultat == RezultatLogin::CereParola)
                                 arataCutia(program, cerere,
                                            fereastra ? fereastra.data()
                                                      : Ferestre::DacaExista(IdFereastra::frmMain),
                                            [] {});
                             else if (rezultat != RezultatLogin::CereParola)
                                 spuneSiContinua(motivNeconectat(rezultat, motiv), [] {});
                         });
                     });
}

void ConecteazaServerul(Program& program, const CerereParola& cerere, QWidget* peste,
                        const std::function<void()>& apoi)
{
    if (program.Sesiune().StareCurenta() == SesiuneServer::Stare::Locala) {
        apoi();
        return;
    }
    QPointer<QWidget> fereastra(peste);
    LogheazaInFundal(program, peste, QString(),
                     [&program, &cerere, fereastra, apoi](RezultatLogin rezultat, const QString& motiv) {
                         if (rezultat == RezultatLogin::Reusit)
                             apoi();
                         else if (rezultat == RezultatLogin::CereParola)
                             arataCutia(program, cerere, fereastra, apoi);
                         else
                             spuneSiContinua(motivNeconectat(rezultat, motiv), apoi);
                     });
}
