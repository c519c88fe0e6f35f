/*
 * Runs one login attempt on a worker thread and brings the outcome back as a RezultatLogin with
 * its sentence. The settings and connection text are copied before the job starts. The job works
 * on those copies alone, and the shared session is changed only in the continuation it returns.
 */
#include "app/LoginInFundal.h"

#include "app/Program.h"
#include "app/SesiuneServer.h"
#include "archive/records/EroareArhiva.h"
#include "archive/server/LucrariServer.h"

void LogheazaInFundal(Program& program, QObject* context, const QString& parola,
                      const std::function<void(RezultatLogin, const QString&)>& gata)
{
    SesiuneServer& sesiune = program.Sesiune();
    const std::optional<SetariServer> setari = sesiune.Setari();
    // Without settings no job starts: gata runs at once, before this function returns.
    if (!setari) {
        gata(RezultatLogin::Refuzat, QStringLiteral("Nu este aleasa nicio arhiva comuna."));
        return;
    }
    const QString conexiune = sesiune.Conexiune();
    program.Lucrari().Porneste(context, [=, &program]() -> LucrariServer::Continuare {
        // Stays Refuzat in the last handler below, which sets only the sentence.
        RezultatLogin rezultat = RezultatLogin::Refuzat;
        QString motiv;
        SesiuneServer::Login login;
        try {
            login = SesiuneServer::Incearca(conexiune, parola);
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
        // Run by the windows' event loop, which ends before the program does.
        return [=, &program] {
            SesiuneServer& aceeasi = program.Sesiune();
            // An outcome for settings since replaced is dropped, and gata is not called.
            if (aceeasi.Setari() != setari)
                return;
            // Conectata compares the settings again under its lock, and a mismatch leaves the
            // session as it was.
            if (rezultat == RezultatLogin::Reusit && !aceeasi.Conectata(*setari, parola, login))
                return;
            // A retry that fails again doubles the pause, up to maxima.
            if (rezultat == RezultatLogin::Neaccesibil)
                aceeasi.ReincearcaMaiTarziu(parola, program.Trimitere().Pauzele().prima,
                                            program.Trimitere().Pauzele().maxima);
            gata(rezultat, motiv);
        };
    });
}
