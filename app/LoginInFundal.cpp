#include "app/LoginInFundal.h"

#include "app/LegaturaServer.h"
#include "app/TrimitereProgramului.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/LucrariServer.h"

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
            if (aceeasi.Setari() != setari)
                return;
            if (rezultat == RezultatLogin::Reusit && !aceeasi.Conectata(*setari, parola, login))
                return;
            if (rezultat == RezultatLogin::Neaccesibil)
                aceeasi.ReincearcaMaiTarziu(parola, TrimitereProgramului::Pauzele().prima,
                                            TrimitereProgramului::Pauzele().maxima);
            gata(rezultat, motiv);
        };
    });
}
