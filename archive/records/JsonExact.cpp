/*
 * Walks a JSON text byte by byte and stops at the first member name repeated within one object, or
 * the first escaped surrogate without its pair. It checks no syntax: brackets, commas and quotes
 * are taken to be in place because the parser has already accepted the value. Open lists and
 * objects are kept in a vector instead of recursive calls, so deep nesting costs heap, not stack.
 * Alongside it runs the path to the current spot, which goes into the problem reported and which
 * CampJson turns into a field name for messages.
 */
#include "archive/records/JsonExact.h"

#include <QSet>
#include <vector>

namespace
{

struct Nivel {
    bool obiect = false;
    QSet<QString> membri;
    qsizetype elemente = 0;
};

bool eSpatiu(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int cifraHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Cititor
{
public:
    explicit Cititor(QByteArrayView json) : m_json(json) {}

    // The path grows by one step for each member being read and each open list, and every step has
    // to be dropped exactly once. A scalar member drops its own right away; a list or object keeps
    // its member's step until its closing bracket.
    std::optional<ProblemaJson> citeste()
    {
        std::vector<Nivel> niveluri;
        for (;;) {
            spatii();
            if (m_poz >= m_json.size())
                return std::nullopt;
            const char c = m_json[m_poz];
            if (c == '{' || c == '[') {
                ++m_poz;
                // An object adds no step of its own, since its members bring theirs. A list starts
                // at element 0, before any comma is seen.
                niveluri.push_back({c == '{', {}, 0});
                if (!niveluri.back().obiect)
                    m_cale.append({QString(), 0});
                continue;
            }
            if (c == '}' || c == ']') {
                ++m_poz;
                // The list's own step goes first, then inchideMembrul drops the member that held
                // it. That is why it runs after pop_back, when back() is the parent.
                if (!niveluri.empty() && !niveluri.back().obiect)
                    m_cale.removeLast();
                niveluri.pop_back();
                inchideMembrul(niveluri);
                continue;
            }
            if (c == ',') {
                ++m_poz;
                // A comma between members changes nothing in the path, as the finished member has
                // already left it.
                if (!niveluri.empty() && !niveluri.back().obiect)
                    m_cale.last().element = ++niveluri.back().elemente;
                continue;
            }
            // Inside an object a quote met here can only open a name: a text that is a value is
            // consumed below, together with its name.
            if (c == '"' && !niveluri.empty() && niveluri.back().obiect) {
                // A member's name, then its value.
                std::optional<QString> nume = text();
                // A lone surrogate in the name itself is reported with the path of the enclosing
                // object, because the name was never decoded.
                if (!nume)
                    return m_problema;
                // Added before the duplicate check, so that the reported path ends with the
                // repeated name.
                m_cale.append({*nume, -1});
                if (niveluri.back().membri.contains(*nume))
                    return ProblemaJson{m_cale, QStringLiteral("apare de doua ori in acelasi obiect")};
                niveluri.back().membri.insert(*nume);
                spatii();
                if (m_poz < m_json.size() && m_json[m_poz] == ':')
                    ++m_poz;
                spatii();
                // A list or object is left for the next turn of the loop, with the member's step
                // still in the path.
                if (m_poz < m_json.size() && m_json[m_poz] != '{' && m_json[m_poz] != '[') {
                    if (!scalar())
                        return m_problema;
                    m_cale.removeLast();
                }
                continue;
            }
            // What remains is a list's element or a value standing alone; the latter ends the
            // walk.
            if (!scalar())
                return m_problema;
            if (niveluri.empty())
                return std::nullopt;
        }
    }

private:
    // After a list or an object that was a member's value, the member is done.
    void inchideMembrul(const std::vector<Nivel>& niveluri)
    {
        if (!niveluri.empty() && niveluri.back().obiect && !m_cale.isEmpty())
            m_cale.removeLast();
    }

    void spatii()
    {
        while (m_poz < m_json.size() && eSpatiu(m_json[m_poz]))
            ++m_poz;
    }

    bool scalar()
    {
        if (m_poz < m_json.size() && m_json[m_poz] == '"')
            return text(false).has_value();
        // A number, true, false or null runs up to the next space, comma or closing bracket, which
        // is left for citeste.
        while (m_poz < m_json.size() && !eSpatiu(m_json[m_poz]) && m_json[m_poz] != ',' &&
               m_json[m_poz] != ']' && m_json[m_poz] != '}')
            ++m_poz;
        return true;
    }

    // Four hex digits after "\u" at m_poz, -1 when they are not there.
    int unitate(qsizetype poz) const
    {
        if (poz + 6 > m_json.size() || m_json[poz] != '\\' || m_json[poz + 1] != 'u')
            return -1;
        int u = 0;
        for (qsizetype i = poz + 2; i < poz + 6; ++i) {
            const int h = cifraHex(m_json[i]);
            if (h < 0)
                return -1;
            u = u * 16 + h;
        }
        return u;
    }

    // The text at m_poz (its quote), decoded when it is a name or has escapes in it; nothing when a
    // surrogate stands alone in it.
    std::optional<QString> text(bool nume = true)
    {
        const qsizetype inceput = ++m_poz;
        qsizetype sfarsit = inceput;
        bool areEscape = false;
        while (sfarsit < m_json.size() && m_json[sfarsit] != '"') {
            // The character after a backslash is skipped with it, so an escaped quote does not end
            // the text.
            if (m_json[sfarsit] == '\\') {
                areEscape = true;
                ++sfarsit;
            }
            ++sfarsit;
        }
        m_poz = sfarsit + 1;
        const QByteArrayView octeti = m_json.sliced(inceput, std::min(sfarsit, m_json.size()) - inceput);
        if (!areEscape)
            return nume ? QString::fromUtf8(octeti) : QString();
        // The start is passed along because unitate reads at positions in the whole json, not in
        // this slice.
        return decodeaza(inceput, octeti);
    }

    std::optional<QString> decodeaza(qsizetype inceput, QByteArrayView octeti)
    {
        QString rezultat;
        // Start of the plain bytes not yet copied. A run is cut only at a backslash, which is
        // never part of a longer UTF-8 sequence, so each run converts on its own.
        qsizetype simplu = 0;
        for (qsizetype i = 0; i < octeti.size();) {
            if (octeti[i] != '\\') {
                ++i;
                continue;
            }
            rezultat += QString::fromUtf8(octeti.sliced(simplu, i - simplu));
            const char fel = i + 1 < octeti.size() ? octeti[i + 1] : '\0';
            if (fel != 'u') {
                // The two tables pair by index: 'n' is at 5 in kDin, and kIn[5] is the line feed.
                static const char kDin[] = "\"\\/bfnrt";
                static const char16_t kIn[] = u"\"\\/\b\f\n\r\t";
                for (int k = 0; kDin[k] != '\0'; ++k)
                    if (kDin[k] == fel)
                        rezultat += QChar(kIn[k]);
                i += 2;
                simplu = i;
                continue;
            }
            const qsizetype poz = inceput + i;
            const int u = unitate(poz);
            const bool inalt = u >= 0xd800 && u <= 0xdbff;
            const int urmatoarea = inalt ? unitate(poz + 6) : -1;
            // Refuses a first half without its second, and a second half met by itself; one that
            // belongs to a pair never gets here as u, being passed over along with its first half.
            if ((inalt && !(urmatoarea >= 0xdc00 && urmatoarea <= 0xdfff)) || (u >= 0xdc00 && u <= 0xdfff)) {
                m_problema = ProblemaJson{
                    m_cale, QStringLiteral("are la pozitia %1 un surogat UTF-16 fara pereche (U+%2), pe care "
                                           "programul nu il scrie niciodata")
                                .arg(rezultat.size() + 1)
                                .arg(u, 4, 16, QLatin1Char('0'))};
                return std::nullopt;
            }
            rezultat += QChar(char16_t(u));
            if (inalt) {
                rezultat += QChar(char16_t(urmatoarea));
                i += 6;
            }
            i += 6;
            simplu = i;
        }
        rezultat += QString::fromUtf8(octeti.sliced(simplu));
        return rezultat;
    }

    QByteArrayView m_json;
    qsizetype m_poz = 0;
    QList<PasJson> m_cale;
    // Set by decodeaza just before it returns nothing; citeste hands it on when text or scalar
    // fails.
    std::optional<ProblemaJson> m_problema;
};

} // namespace

std::optional<ProblemaJson> ProblemaJsonExact(QByteArrayView json)
{
    return Cititor(json).citeste();
}

QString CampJson(const QList<PasJson>& cale)
{
    QString camp;
    for (const PasJson& pas : cale) {
        // Steps with an index from 0 up are list elements; members carry -1 and take a dot unless
        // they come first.
        if (pas.element >= 0)
            camp += QStringLiteral("[%1]").arg(pas.element);
        else
            camp += (camp.isEmpty() ? QString() : QStringLiteral(".")) + pas.membru;
    }
    return camp;
}
