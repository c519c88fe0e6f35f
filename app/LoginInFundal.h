#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Program;

// What came of one login tried in the background.
enum class RezultatLogin {
    Reusit,      // logged in (SesiuneServer is Conectata)
    CereParola,  // the server refused the login: no password, or not the right one
    Neaccesibil, // the server was not reached; tried again later
    Refuzat,     // any other reason (a certificate, a database missing...)
};

// Tries the login to the settings of now of the program's server session with parola (empty:
// libpq's own) in the background; gata then runs on the windows' thread with what came of it and
// the sentence that says why, unless context is gone or the settings changed meanwhile. A server not reached
// is tried again from then on, with this password and the sender's pauses (SesiuneServer's
// ReincearcaMaiTarziu; the program's start makes each try).
void LogheazaInFundal(Program& program, QObject* context, const QString& parola,
                      const std::function<void(RezultatLogin, const QString&)>& gata);
