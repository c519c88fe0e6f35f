/*
 * Turns a libpq connection string into settings and back, and keeps them in one file per user.
 * Text from the file (its notes removed) or from a caller goes through citeste, which looks for a
 * password first, then splits the text into pairs and sorts them into fields. Saving goes the
 * other way: ScrieConexiune builds the text, and citeste must accept it before anything is
 * written. libpq's own parser serves only to find passwords and to name the server; the settings
 * come from citestePerechi. The inner functions return a reason as the end of a sentence, which
 * the public ones wrap in an EroareArhiva.
 */
#include "archive/server/SetariServer.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "files/ScriereAtomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Far more than any connection string: anything larger is not one.
constexpr qint64 kMarimeMaxima = 64 * 1024;

const QString kFaraParola =
    QStringLiteral("parola nu se pastreaza in fisier: se scrie la pornirea programului "
                   "sau in fisierul ~/.pgpass (drepturi 0600)");

// Built from kFaraParola when the program starts, so it has to stay below it: constants of one
// source file are initialised in the order they are written.
const QString kAreParola = QStringLiteral("contine o parola; ") + kFaraParola;

// What libpq reads of a connection string: its keys with a value, none when it can't read it.
using Optiuni = QList<QPair<QByteArray, QByteArray>>;
// citita tells a text libpq refused from one it read without finding any option: an empty string
// is read, with optiuni empty.
struct Parsare {
    bool citita = false;
    Optiuni optiuni;
    bool secreta = false; // a key libpq shows as a password (its dispchar '*')
};

Parsare parseaza(const QString& conexiune)
{
    Parsare p;
    char* eroare = nullptr;
    // libpq allocates the option array and PQconninfoFree releases it on every return. The keyword
    // and val pointers die with it, which is why the loop copies them into QByteArrays.
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> optiuni(
        PQconninfoParse(conexiune.toUtf8().constData(), &eroare), PQconninfoFree);
    // The message may quote the text: never kept.
    if (eroare != nullptr)
        PQfreemem(eroare);
    if (!optiuni)
        return p;
    p.citita = true;
    for (const PQconninfoOption* o = optiuni.get(); o->keyword != nullptr; ++o) {
        // PQconninfoParse lists every key it knows and leaves val null for those the text does not
        // set; no defaults are filled in.
        if (o->val == nullptr)
            continue;
        if (o->dispchar != nullptr && std::strchr(o->dispchar, '*') != nullptr)
            p.secreta = true;
        p.optiuni.append({QByteArray(o->keyword), QByteArray(o->val)});
    }
    return p;
}

// Another program's way of writing a password, or a libpq one inside a value.
bool pareParola(const QString& text)
{
    // The character before the word must not be a letter, digit or underscore: "srv;Password=x"
    // and "sslpassword = x" match, "nopassword=x" does not.
    static const QRegularExpression kCheie(QStringLiteral("(^|[^a-z0-9_])(ssl)?(password|passwd|pwd)\\s*="),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kAdresa(QStringLiteral("postgres(ql)?://[^/?#@]*:[^/?#@]*@"),
                                            QRegularExpression::CaseInsensitiveOption);
    return text.contains(kCheie) || text.contains(kAdresa);
}

// Looks in three steps: the keys libpq itself marks as secret, then password-like text inside each
// value, then each value that may be a connection string, parsed in its turn. Text libpq refuses
// is searched as written and again percent-decoded, so that "password%3Dx" is found too.
bool areParola(const QString& conexiune, int adancime)
{
    const Parsare p = parseaza(conexiune);
    if (!p.citita)
        return pareParola(conexiune) || pareParola(QUrl::fromPercentEncoding(conexiune.toUtf8()));
    if (p.secreta)
        return true;
    for (const auto& [cheie, valoare] : p.optiuni) {
        const QString text = QString::fromUtf8(valoare);
        if (pareParola(text))
            return true;
        // A dbname (or any value) that is itself a connection string, as libpq may expand it.
        const bool conexiuneInValoare = text.contains(QLatin1Char('=')) ||
                                        text.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive);
        // The depth starts at 0, so at most two levels of nested values are parsed below the text
        // itself; this bounds the recursion.
        if (conexiuneInValoare && adancime < 2 && areParola(text, adancime + 1))
            return true;
    }
    return false;
}

// Why the text is not a connection string, as the end of a sentence; empty when it is one.
struct Citire {
    // After an error this still holds the pairs read before it, so motiv has to be checked first.
    QList<QPair<QString, QString>> perechi;
    QString motiv;
};

bool esteCuvantCheie(const QString& cuvant)
{
    if (cuvant.isEmpty())
        return false;
    // isLetterOrNumber accepts letters of every alphabet; the limit of 128 leaves the ASCII ones.
    for (QChar c : cuvant) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// libpq's own reading: blanks between the pairs and around '='; a value runs to the next
// blank or, in single quotes, to the closing quote; a backslash takes the next character.
Citire citestePerechi(const QString& text)
{
    Citire r;
    // Without this test an address would be taken for a badly written key, and the message would
    // not tell the user to write pairs.
    if (text.trimmed().startsWith(QLatin1String("postgres"), Qt::CaseInsensitive) &&
        text.contains(QLatin1String("://"))) {
        r.motiv = QStringLiteral("legatura este scrisa ca adresa (postgresql://...); scrieti-o ca perechi "
                                 "cuvant=valoare");
        return r;
    }
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto sariBlancuri = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    while (true) {
        sariBlancuri();
        if (i >= n)
            return r;
        const qsizetype inceput = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('='))
            ++i;
        const QString cheie = text.mid(inceput, i - inceput);
        sariBlancuri();
        // "host srv" stops here with the key 'host', since 's' stands where '=' should; "=srv"
        // stops with an empty key. The two get different messages.
        if (i >= n || text[i] != QLatin1Char('=') || !esteCuvantCheie(cheie)) {
            r.motiv = cheie.isEmpty() ? QStringLiteral("lipseste un cuvant inainte de semnul =")
                                      : QStringLiteral("dupa '%1' trebuie sa urmeze semnul =").arg(cheie);
            return r;
        }
        ++i;
        // Blanks after '=' are skipped even when no value follows: "host= port=5" gives host the
        // value "port=5". An empty value before another pair therefore has to be written as ''.
        sariBlancuri();
        QString valoare;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool inchis = false;
            while (i < n) {
                // The backslash is dropped and the next character kept, so an escaped quote does
                // not close the value. A backslash that ends the text is kept as it is, and the
                // value then counts as unclosed.
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    valoare += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('\'')) {
                    ++i;
                    inchis = true;
                    break;
                } else {
                    valoare += text[i++];
                }
            }
            if (!inchis) {
                r.motiv = QStringLiteral("valoarea lui '%1' nu are ghilimeaua de la sfarsit").arg(cheie);
                return r;
            }
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                valoare += text[i++];
            }
        }
        r.perechi.append({cheie, valoare});
    }
}

// Points into s at the field for a key, or gives null for a key that belongs in alte. A key added
// here must also be added to ScrieConexiune, or its value would be lost on saving.
QString* campul(SetariServer& s, const QString& cheie)
{
    if (cheie == QLatin1String("service"))
        return &s.serviciu;
    if (cheie == QLatin1String("host"))
        return &s.host;
    if (cheie == QLatin1String("port"))
        return &s.port;
    if (cheie == QLatin1String("dbname"))
        return &s.dbname;
    if (cheie == QLatin1String("user"))
        return &s.user;
    if (cheie == QLatin1String("sslmode"))
        return &s.sslmode;
    if (cheie == QLatin1String("sslrootcert"))
        return &s.sslrootcert;
    return nullptr;
}

// Undoes what citestePerechi does: srv stays bare, it's becomes 'it\'s', and an empty value
// becomes '' so that the next pair is not read as its value.
QString cuGhilimele(const QString& valoare)
{
    bool trebuie = valoare.isEmpty();
    for (QChar c : valoare)
        trebuie = trebuie || c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('\\');
    if (!trebuie)
        return valoare;
    QString r = QStringLiteral("'");
    for (QChar c : valoare) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r + QLatin1Char('\'');
}

// The reason the settings can't be taken, as the end of a sentence; empty when they can.
QString citeste(const QString& text, SetariServer& setari)
{
    // Before anything else: no other reason may quote the text.
    if (AreParola(text))
        return kAreParola;
    const Citire citire = citestePerechi(text);
    if (!citire.motiv.isEmpty())
        return citire.motiv;
    // Reached only when the whole text was read, so a garbled text leaves setari untouched. When a
    // key repeats, a field keeps its last value, while alte keeps each occurrence.
    for (const auto& [cheie, valoare] : citire.perechi) {
        if (QString* camp = campul(setari, cheie))
            *camp = valoare;
        else
            setari.alte.append({cheie, valoare});
    }
    if (citire.perechi.isEmpty())
        return QStringLiteral("nu numeste niciun server");
    return QString();
}

// An administrator's notes: lines that begin with '#'.
QString faraNote(const QString& text)
{
    // Only whole lines are notes: a '#' after a pair stays in the text. The lines are joined with
    // newlines, which the pair reader takes as blanks, so pairs may be spread over several lines.
    QStringList linii;
    for (const QString& linie : text.split(QLatin1Char('\n'))) {
        if (!linie.trimmed().startsWith(QLatin1Char('#')))
            linii.append(linie);
    }
    return linii.join(QLatin1Char('\n'));
}

// Leaves the folder existing and open to its owner alone, or throws. The parent comes first
// because mkdir creates a single level.
void pregatesteFolderul(const QString& folder)
{
    PregatesteFolderArhiva(QFileInfo(folder).absolutePath(), false);
    const QByteArray local = QFile::encodeName(folder);
    // A folder that already exists is accepted here, so its type and its rights are still checked
    // below.
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        throw EroareArhiva(QStringLiteral("Folderul setarilor '%1' nu poate fi creat: %2.")
                               .arg(QDir::toNativeSeparators(folder), MotivErrno(errno)));
    RefuzaLegaturaSimbolica(folder);
    // stat follows symbolic links, so a link to a folder would pass the S_ISDIR test; links are
    // dealt with before it.
    struct stat st {
    };
    if (::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EroareArhiva(QStringLiteral("'%1' nu este un folder; setarile nu pot fi scrise acolo.")
                               .arg(QDir::toNativeSeparators(folder)));
    // mkdir does not change the rights of an existing folder: one at 0755 is narrowed here. The
    // mask 07777 includes the setuid, setgid and sticky bits, so 02700 is reset too.
    if ((st.st_mode & 07777) != 0700 && ::chmod(local.constData(), 0700) != 0)
        throw EroareArhiva(QStringLiteral("Drepturile folderului '%1' nu pot fi restranse la proprietar: %2.")
                               .arg(QDir::toNativeSeparators(folder), MotivErrno(errno)));
}

} // namespace

const QStringList& ModuriTls()
{
    static const QStringList kModuri = {QStringLiteral("verify-full"), QStringLiteral("verify-ca"),
                                        QStringLiteral("require"),     QStringLiteral("prefer"),
                                        QStringLiteral("allow"),       QStringLiteral("disable")};
    return kModuri;
}

bool AreParola(const QString& conexiune)
{
    return areParola(conexiune, 0);
}

// Builds a line such as "server srv, port 5432, baza arhiva, utilizator ana". Only the keys asked
// for by name below reach it; other options stay in valori unread.
QString NumeServer(const QString& conexiune)
{
    const Parsare p = parseaza(conexiune);
    if (!p.citita)
        return QStringLiteral("server necunoscut (legatura nu poate fi citita)");
    QHash<QByteArray, QString> valori;
    for (const auto& [cheie, valoare] : p.optiuni) {
        // simplified turns line breaks and runs of blanks into single spaces, so the name stays on
        // one line of a message.
        const QString text = QString::fromUtf8(valoare).simplified();
        // Named, never quoted, should a secret hide in it.
        valori.insert(cheie, pareParola(text) || text.contains(QLatin1Char('=')) ? QStringLiteral("(ascuns)")
                                                                                 : text);
    }
    QString host = valori.value("host");
    if (host.isEmpty())
        host = valori.value("hostaddr");
    QStringList parti;
    if (!valori.value("service").isEmpty())
        parti << QStringLiteral("serviciul %1").arg(valori.value("service"));
    if (!host.isEmpty())
        parti << QStringLiteral("server %1").arg(host);
    if (!valori.value("port").isEmpty())
        parti << QStringLiteral("port %1").arg(valori.value("port"));
    if (!valori.value("dbname").isEmpty())
        parti << QStringLiteral("baza %1").arg(valori.value("dbname"));
    if (!valori.value("user").isEmpty())
        parti << QStringLiteral("utilizator %1").arg(valori.value("user"));
    return parti.isEmpty() ? QStringLiteral("serverul implicit al libpq") : parti.join(QLatin1String(", "));
}

SetariServer CitesteConexiune(const QString& text)
{
    SetariServer setari;
    const QString motiv = citeste(text, setari);
    if (!motiv.isEmpty())
        throw EroareArhiva(QStringLiteral("Legatura cu serverul nu poate fi folosita: %1.").arg(motiv));
    return setari;
}

// Empty fields are left out, so libpq falls back on its own source for them; the keys in alte are
// written even when empty. The named fields come first, whatever order they were read in.
QString ScrieConexiune(const SetariServer& s)
{
    QList<QPair<QString, QString>> perechi = {{QStringLiteral("service"), s.serviciu},
                                              {QStringLiteral("host"), s.host},
                                              {QStringLiteral("port"), s.port},
                                              {QStringLiteral("dbname"), s.dbname},
                                              {QStringLiteral("user"), s.user},
                                              {QStringLiteral("sslmode"), s.sslmode},
                                              {QStringLiteral("sslrootcert"), s.sslrootcert}};
    QStringList parti;
    for (const auto& [cheie, valoare] : perechi) {
        if (!valoare.isEmpty())
            parti.append(cheie + QLatin1Char('=') + cuGhilimele(valoare));
    }
    for (const auto& [cheie, valoare] : s.alte)
        parti.append(cheie + QLatin1Char('=') + cuGhilimele(valoare));
    return parti.join(QLatin1Char(' '));
}

// Returns the first problem found, so the order of the checks decides which message the user sees.
QString VerificaSetari(const SetariServer& s)
{
    for (const QString& valoare : {s.serviciu, s.host, s.port, s.dbname, s.user, s.sslmode, s.sslrootcert}) {
        for (QChar c : valoare) {
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("Setarile nu pot contine caractere de control (rand nou, tab).");
        }
    }
    // With a service name, libpq can take the host, database and user from the service's entry, so
    // they may stay empty. The checks further down apply in both cases.
    if (s.serviciu.isEmpty()) {
        if (s.host.trimmed().isEmpty())
            return QStringLiteral("Scrieti numele sau adresa serverului.");
        if (s.dbname.trimmed().isEmpty())
            return QStringLiteral("Scrieti numele bazei de date.");
        if (s.user.trimmed().isEmpty())
            return QStringLiteral("Scrieti numele utilizatorului.");
    }
    if (!s.port.isEmpty()) {
        bool numar = false;
        const int port = s.port.toInt(&numar);
        if (!numar || port < 1 || port > 65535)
            return QStringLiteral("Portul trebuie sa fie un numar intre 1 si 65535.");
    }
    if (!s.sslmode.isEmpty() && !ModuriTls().contains(s.sslmode))
        return QStringLiteral("Modul TLS '%1' nu este unul cunoscut.").arg(s.sslmode);
    if (!s.sslrootcert.isEmpty() && !QFileInfo(s.sslrootcert).isFile())
        return QStringLiteral("Fisierul autoritatii de certificare '%1' nu exista.")
            .arg(QDir::toNativeSeparators(s.sslrootcert));
    return QString();
}

QString CaleSetariServer()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora/server.conf");
}

std::optional<SetariServer> IncarcaSetariServer()
{
    const QString cale = CaleSetariServer();
    const QString nume = QDir::toNativeSeparators(cale);
    QFile fisier(cale);
    if (!fisier.exists())
        return std::nullopt;
    // Builds the exception without throwing it; each caller writes the throw, which keeps the
    // exits visible.
    const auto eroare = [&](const QString& motiv) {
        return EroareArhiva(
            QStringLiteral("Fisierul arhivei comune '%1' nu poate fi folosit: %2.").arg(nume, motiv));
    };
    if (!fisier.open(QIODevice::ReadOnly))
        throw eroare(QStringLiteral("nu poate fi citit (%1)").arg(fisier.errorString()));
    // One byte more than the limit is asked for: 65536 bytes are accepted, and a 65537th shows
    // that the file is too large without reading the rest.
    const QByteArray octeti = fisier.read(kMarimeMaxima + 1);
    if (fisier.error() != QFileDevice::NoError)
        throw eroare(QStringLiteral("nu poate fi citit (%1)").arg(fisier.errorString()));
    if (octeti.size() > kMarimeMaxima)
        throw eroare(QStringLiteral("este prea mare pentru o legatura cu serverul"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode does its work when its result is converted to QString, so hasError means something
    // only after this line. Stateless makes a character cut off at the end count as an error.
    const QString text = utf8.decode(octeti);
    // A zero byte is valid UTF-8 but would end the text early for libpq, which reads a C string,
    // so it is looked for separately.
    if (utf8.hasError() || octeti.contains('\0'))
        throw eroare(QStringLiteral("nu este un fisier text"));
    SetariServer setari;
    const QString motiv = citeste(faraNote(text), setari);
    if (!motiv.isEmpty())
        throw eroare(motiv);
    return setari;
}

void SalveazaSetariServer(const SetariServer& setari)
{
    // Never written with a password, whatever the caller holds.
    SetariServer verificate;
    // The text is built and read back exactly as a later load would do it, which also refuses
    // settings that name nothing at all.
    const QString motiv = citeste(ScrieConexiune(setari), verificate);
    if (!motiv.isEmpty())
        throw EroareArhiva(QStringLiteral("Setarile serverului nu au fost scrise: %1.").arg(motiv));
    const QString cale = CaleSetariServer();
    pregatesteFolderul(QFileInfo(cale).absolutePath());
    // The first line begins with '#', so faraNote drops it on loading.
    const QByteArray text = "# Arhiva comuna a serviciului: legatura libpq, niciodata parola.\n" +
                            ScrieConexiune(setari).toUtf8() + '\n';
    const RezultatScriere r = ScrieAtomic(cale, text, true);
    if (!r.reusit)
        throw EroareArhiva(r.motiv);
}

void StergeSetariServer()
{
    const QString cale = CaleSetariServer();
    // A missing file counts as removed, so a second call does nothing; IncarcaSetariServer then
    // returns nullopt.
    if (::unlink(QFile::encodeName(cale).constData()) != 0 && errno != ENOENT)
        throw EroareArhiva(QStringLiteral("Fisierul '%1' nu a putut fi sters: %2.")
                               .arg(QDir::toNativeSeparators(cale), MotivErrno(errno)));
}
