/*
 * Sorts a libpq connection failure into a cause by looking for known English phrases in its
 * message, then words that cause for the user in Romanian. The phrase tests run top to bottom and
 * the first match wins, so their order is part of the result. The wording and the decision to try
 * again both rest on this one classification, and nothing is kept between calls.
 */
#include "archive/server/CauzaConectare.h"

#include <QRegularExpression>

namespace
{

bool contine(const QString& text, const char* parte)
{
    return text.contains(QLatin1String(parte), Qt::CaseInsensitive);
}

// The name in quotes after what, as libpq quotes it ('database "x" does not exist').
QString numeCitat(const QString& text, const char* ce)
{
    // ce goes into the pattern unescaped, so it must hold no regex characters. With "database",
    // the message 'database "arhiva" does not exist' gives arhiva; a message without such a quoted
    // name gives an empty string.
    const QRegularExpression kNume(QStringLiteral("%1 \"([^\"]*)\"").arg(QLatin1String(ce)));
    return kNume.match(text).captured(1).simplified();
}

} // namespace

CauzaConectare CauzaDin(const QString& m)
{
    // A connection dropped during the TLS handshake is the network's, not the certificate's.
    if (contine(m, "SSL SYSCALL") || contine(m, "server closed the connection"))
        return CauzaConectare::FaraRaspuns;
    if (contine(m, "certificate") || contine(m, "SSL"))
        return CauzaConectare::Certificat;
    if (contine(m, "no pg_hba.conf entry") || contine(m, "pg_hba.conf rejects"))
        return CauzaConectare::NepermisDeServer;
    if (contine(m, "password") || contine(m, "authentication"))
        return CauzaConectare::Autentificare;
    // The name stands between the fixed words, so a plain search for one phrase cannot do; [^"]*
    // keeps the match inside a single pair of quotes.
    if (m.contains(QRegularExpression(QStringLiteral("database \"[^\"]*\" does not exist"))))
        return CauzaConectare::BazaNecunoscuta;
    if (m.contains(QRegularExpression(QStringLiteral("role \"[^\"]*\" does not exist"))))
        return CauzaConectare::RolNecunoscut;
    if (contine(m, "permission denied for database") || contine(m, "not permitted to log in") ||
        contine(m, "CONNECT privilege"))
        return CauzaConectare::FaraDrept;
    // A phrase added here also hides libpq's own text from the user, since DescrieCauza leaves it
    // out for this cause.
    if (contine(m, "invalid connection option") || contine(m, "missing \"=\"") ||
        contine(m, "unterminated quoted string") || contine(m, "invalid URI") ||
        contine(m, "invalid sslmode") || contine(m, "invalid integer value") ||
        contine(m, "invalid port number") || contine(m, "definition of service") ||
        contine(m, "invalid value"))
        return CauzaConectare::LegaturaGresita;
    // Whatever matches here is reported as worth retrying, so only conditions that can pass by
    // themselves belong in the list, such as a server starting up or one with too many clients. An
    // empty message, which is also what motivConectare() passes when there is no client, counts as
    // no answer.
    if (contine(m, "could not connect") || contine(m, "Connection refused") ||
        contine(m, "timeout expired") || contine(m, "could not translate host name") ||
        contine(m, "No route to host") || contine(m, "Network is unreachable") || contine(m, "timed out") ||
        contine(m, "starting up") || contine(m, "shutting down") || contine(m, "recovery mode") ||
        contine(m, "too many") || contine(m, "could not send") || contine(m, "could not receive") ||
        m.trimmed().isEmpty())
        return CauzaConectare::FaraRaspuns;
    // An unknown message is not retried, but its first line still reaches the user in brackets.
    return CauzaConectare::Alta;
}

QString DescrieCauza(const QString& mesajLibpq, bool cuParola)
{
    // Only the quoted text is cut to the first line; the cause is judged on the whole message,
    // where a later DETAIL line may hold the telling phrase.
    const QString text = mesajLibpq.section(QLatin1Char('\n'), 0, 0).trimmed();
    QString cauza;
    const CauzaConectare felul = CauzaDin(mesajLibpq);
    // Without a default, a compiler with switch warnings on can point out a cause added to the
    // enum but not worded here.
    switch (felul) {
    case CauzaConectare::FaraRaspuns:
        // An unknown host name shares its cause with a server that is down, so the message is
        // searched again to tell them apart.
        cauza = contine(mesajLibpq, "could not translate host name")
                    ? QStringLiteral("serverul nu raspunde: numele lui nu este cunoscut in retea")
                    : QStringLiteral("serverul nu raspunde (este oprit sau reteaua nu ajunge la el)");
        break;
    case CauzaConectare::Certificat:
        cauza = QStringLiteral("certificatul serverului nu a putut fi verificat (autoritatea de certificare "
                               "sau numele serverului nu se potrivesc)");
        break;
    case CauzaConectare::Autentificare:
        cauza = cuParola ? QStringLiteral("autentificarea a fost refuzata (parola sau utilizatorul nu sunt "
                                          "cele bune)")
                         : QStringLiteral("autentificarea a fost refuzata (rolul sau parola din ~/.pgpass)");
        break;
    case CauzaConectare::NepermisDeServer:
        cauza = QStringLiteral("serverul nu primeste acest utilizator de pe acest calculator (lipseste "
                               "randul lui din pg_hba.conf; il adauga administratorul serverului)");
        break;
    case CauzaConectare::BazaNecunoscuta:
        cauza = QStringLiteral("baza de date '%1' nu exista pe server (numele bazei de date lipseste din "
                               "setari sau este gresit)")
                    .arg(numeCitat(mesajLibpq, "database"));
        break;
    case CauzaConectare::RolNecunoscut:
        cauza = QStringLiteral("serverul nu cunoaste utilizatorul '%1'").arg(numeCitat(mesajLibpq, "role"));
        break;
    case CauzaConectare::FaraDrept:
        // The archive's init gives CONNECT only to its group roles.
        cauza = contine(mesajLibpq, "not permitted to log in")
                    ? QStringLiteral("utilizatorul nu are dreptul sa se conecteze la server (rolul lui nu se "
                                     "poate autentifica)")
                    : QStringLiteral(
                          "utilizatorul nu are dreptul sa se conecteze la aceasta baza de date: nu "
                          "este evaluator, coordonator sau statistica al arhivei (proprietarul bazei "
                          "de date il adauga cu 'velmora-arhiva --server ... evaluator ROL SERVICIU')");
        break;
    case CauzaConectare::LegaturaGresita:
        cauza = QStringLiteral("legatura cu serverul este scrisa gresit");
        break;
    case CauzaConectare::Alta:
        cauza = QStringLiteral("serverul a refuzat legatura");
        break;
    }
    // libpq quotes the piece of a garbled connection string it stopped at: not repeated.
    if (text.isEmpty() || felul == CauzaConectare::LegaturaGresita)
        return cauza;
    // Both values go in through one arg() call: a "%2" inside a database name quoted in cauza
    // stays as it is, where chained calls would replace it with text.
    return QStringLiteral("%1 [%2]").arg(cauza, text);
}

bool SeReincearca(CauzaConectare cauza)
{
    return cauza == CauzaConectare::FaraRaspuns;
}
