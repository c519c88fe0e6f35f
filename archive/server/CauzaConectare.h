#pragma once

#include <QString>

// Why libpq could not connect, told from its message (libpq has no code for most of these):
// the user is told the real cause in their words, and the program knows which causes may
// pass by themselves (a server down or out of reach) and are worth trying again later.
enum class CauzaConectare {
    FaraRaspuns,      // not reached: down, out of reach, unknown name, starting or stopping
    Certificat,       // TLS: the certificate does not verify, or no TLS where it is required
    Autentificare,    // the password or the login refused (a password may then be asked)
    NepermisDeServer, // pg_hba.conf has no line for this login from here
    BazaNecunoscuta,  // the database named (or the login's name, when none is) is not there
    RolNecunoscut,    // the server has no such login
    FaraDrept,        // the login may not connect to that database
    LegaturaGresita,  // the connection string itself is not one libpq reads
    Alta,
};

CauzaConectare CauzaDin(const QString& mesajLibpq);

// The cause as the end of a sentence, with the first line of libpq's own message after it in
// brackets (it names the server and the reason, never a person's data nor a password).
// cuParola: whether a password typed by the user was given.
QString DescrieCauza(const QString& mesajLibpq, bool cuParola);

// Whether the same connection may succeed later without anything changed here.
bool SeReincearca(CauzaConectare cauza);
