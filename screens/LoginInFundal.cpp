/*
 * Tries a login to the shared archive as a background job and hands the outcome to a callback.
 * LogheazaInFundal copies the settings and the connection, the job makes the attempt, and the
 * continuation it returns checks that the settings still hold before it uses the result. When the
 * server cannot be reached, the single Reincercare object takes over and calls LogheazaInFundal
 * again after growing pauses.
 */
#include "screens/LoginInFundal.h"

#include "archive/EroareArhiva.h"
#include "archive/LegaturaServer.h"
#include "archive/LucrariServer.h"
#include "screens/TrimitereProgramului.h"

#include <QTimer>
#include <algorithm>

namespace
{

std::function<void()> gLaParolaCeruta;

// A server that did not answer, tried again with the sender's pauses (doubling up to the
// longest), as long as the same settings are chosen and no login has succeeded.
class Reincercare : public QObject
{
public:
    static Reincercare& Instanta()
    {
        static Reincercare r;
        return r;
    }

    // The newest password and settings replace the old ones even when a timer or an attempt is
    // already under way. A failed retry also comes through here, before its own callback: m_inCurs
    // is still true then, so the timer is left for that callback to start with the doubled pause.
    void Porneste(const QString& parola)
    {
        m_parola = parola;
        m_setari = LegaturaServer::Instanta().Setari();
        if (!m_timer.isActive() && !m_inCurs)
            m_timer.start(m_pauza);
    }

private:
    Reincercare()
    {
        m_timer.setSingleShot(true);
        m_pauza = TrimitereProgramului::Pauzele().prima;
        connect(&m_timer, &QTimer::timeout, this, &Reincercare::incearca);
        connect(&LegaturaServer::Instanta(), &LegaturaServer::stareSchimbata, this, [this] {
            const LegaturaServer& legatura = LegaturaServer::Instanta();
            if (legatura.StareCurenta() != LegaturaServer::Stare::Configurata ||
                legatura.Setari() != m_setari)
                opreste();
        });
    }

    void opreste()
    {
        m_timer.stop();
        m_pauza = TrimitereProgramului::Pauzele().prima;
    }

    void incearca()
    {
        // The settings may have changed since the timer was started: the password belongs to the
        // remembered ones.
        if (LegaturaServer::Instanta().StareCurenta() != LegaturaServer::Stare::Configurata ||
            LegaturaServer::Instanta().Setari() != m_setari)
            return;
        m_inCurs = true;
        LogheazaInFundal(this, m_parola, [this](RezultatLogin rezultat, const QString&) {
            m_inCurs = false;
            if (rezultat == RezultatLogin::Neaccesibil) {
                // A pause of 1 s becomes 2 s, then 4 s, until maxima holds it.
                m_pauza = std::min(m_pauza * 2, TrimitereProgramului::Pauzele().maxima);
                m_timer.start(m_pauza);
                return;
            }
            opreste();
            // Back, and wanting a password libpq does not have: asked for, as at start.
            if (rezultat == RezultatLogin::CereParola && gLaParolaCeruta)
                gLaParolaCeruta();
        });
    }

    QTimer m_timer;
    std::chrono::milliseconds m_pauza{1000};
    QString m_parola;
    std::optional<SetariServer> m_setari;
    bool m_inCurs = false;
};

} // namespace

void LaParolaCeruta(const std::function<void()>& cere)
{
    gLaParolaCeruta = cere;
}

// With no settings chosen, gata is called at once, before this function returns. Otherwise it is
// called from the continuation, and not at all when the settings changed meanwhile or Conectata
// returns false.
void LogheazaInFundal(QObject* context, const QString& parola,
                      const std::function<void(RezultatLogin, const QString&)>& gata)
{
    LegaturaServer& legatura = LegaturaServer::Instanta();
    const std::optional<SetariServer> setari = legatura.Setari();
    if (!setari) {
        gata(RezultatLogin::Refuzat, QStringLiteral("Nu este aleasa nicio arhiva comuna."));
        return;
    }
    const QString conexiune = legatura.Conexiune();
    LucrariServer::Porneste(context, [=]() -> LucrariServer::Continuare {
        // Refuzat stands unless the attempt succeeds or one of the first two handlers names
        // another outcome; the last handler adds just the reason.
        RezultatLogin rezultat = RezultatLogin::Refuzat;
        QString motiv;
        LegaturaServer::Login login;
        try {
            login = LegaturaServer::Incearca(conexiune, parola);
            rezultat = RezultatLogin::Reusit;
        } catch (const EroareAutentificare& e) {
            rezultat = RezultatLogin::CereParola;
            motiv = e.mesaj();
        } catch (const EroareNeaccesibil& e) {
            rezultat = RezultatLogin::Neaccesibil;
            motiv = e.mesaj();
        } catch (const EroareArhiva& e) {
            motiv = e.mesaj();
        }
        return [=] {
            LegaturaServer& aceeasi = LegaturaServer::Instanta();
            // A result for settings no longer chosen says nothing about the present ones, so it is
            // dropped.
            if (aceeasi.Setari() != setari)
                return;
            if (rezultat == RezultatLogin::Reusit && !aceeasi.Conectata(*setari, parola, login))
                return;
            if (rezultat == RezultatLogin::Neaccesibil)
                Reincercare::Instanta().Porneste(parola);
            gata(rezultat, motiv);
        };
    });
}
