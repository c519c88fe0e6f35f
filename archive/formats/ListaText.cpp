#include "archive/formats/ListaText.h"

#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/ListaArhiva.h"
#include "archive/records/RezumatLista.h"
#include "archive/records/TextControl.h"
#include "archive/records/ValoriArhiva.h"
#include "scoring/Punctaj.h"

#include <QHash>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{

constexpr qsizetype kMarimeBucata = 64 * 1024;

// Whether a character can stand in a line as it is: tabs and line breaks would split the
// line, a backslash starts the escapes.
bool curat(char16_t c)
{
    return c != u'\\' && c >= 0x20 && !EsteCaracterInterzis(c);
}

// One field of a line: tabs and line breaks would split the line.
QString campLinie(const QString& text)
{
    bool totCurat = true;
    for (QChar c : text)
        totCurat = totCurat && curat(c.unicode());
    if (totCurat)
        return text;
    QString rezultat = TextPentruTerminal(text);
    rezultat.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    rezultat.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    rezultat.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return rezultat;
}

// The same few percentages come again and again: each is written by the locale once.
class Procente
{
public:
    const QByteArray& text(bool punctata, float procent)
    {
        if (!punctata)
            return m_liniuta;
        quint32 biti = 0;
        std::memcpy(&biti, &procent, sizeof biti);
        auto it = m_texte.constFind(biti);
        if (it == m_texte.constEnd()) {
            QByteArray text;
            try {
                text = TextProcent(procent).toUtf8();
            } catch (const EroarePunctaj&) {
                text = QByteArrayLiteral("?");
            }
            it = m_texte.insert(biti, text);
        }
        return *it;
    }

private:
    const QByteArray m_liniuta = QByteArrayLiteral("-");
    QHash<quint32, QByteArray> m_texte;
};

// As QDateTime::toString(Qt::ISODateWithMs) writes a moment in UTC, without its
// formatting machinery.
void adaugaMoment(QByteArray& linie, const QDateTime& moment)
{
    const QDate zi = moment.date();
    const QTime ora = moment.time();
    if (moment.timeSpec() != Qt::UTC || zi.year() < 1000 || zi.year() > 9999) {
        linie += moment.toString(Qt::ISODateWithMs).toUtf8();
        return;
    }
    char text[25];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", zi.year(), zi.month(), zi.day(),
                  ora.hour(), ora.minute(), ora.second(), ora.msec());
    linie.append(text, 24);
}

// The line of a row made as a whole: the definition of every field's form, and the way
// taken for the rows whose stored columns can't be copied as they are.
void adaugaLinie(QByteArray& linie, const RandArhiva& r, Procente& procente)
{
    const char tab = '\t';
    linie += QByteArray::number(r.idLocal.value_or(0));
    linie += tab;
    linie += TextStareRand(r.stare).toUtf8();
    for (const QString* text : {&r.nume, &r.prenume, &r.dataCompletarii}) {
        linie += tab;
        linie += campLinie(*text).toUtf8();
    }
    linie += tab;
    adaugaMoment(linie, r.modificata);
    for (const RezultatRand& s : r.sectiuni) {
        linie += tab;
        linie += procente.text(s.punctata, s.procent);
    }
    linie += '\n';
}

// The code point of the UTF-8 sequence at p (advanced past it), or -1 for anything that
// is not the shortest form of a character Qt would read back as the same bytes.
char32_t urmatorulCaracter(const uchar*& p, const uchar* sfarsit)
{
    const uchar c = *p;
    const int lungime = c < 0x80                ? 1
                        : c >= 0xc2 && c < 0xe0 ? 2
                        : c >= 0xe0 && c < 0xf0 ? 3
                        : c >= 0xf0 && c < 0xf5 ? 4
                                                : 0;
    if (lungime == 0 || sfarsit - p < lungime)
        return char32_t(-1);
    char32_t cod = lungime == 1 ? c : c & (0x7f >> lungime);
    for (int i = 1; i < lungime; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return char32_t(-1);
        cod = (cod << 6) | (p[i] & 0x3f);
    }
    static constexpr char32_t kMinim[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cod < kMinim[lungime] || cod > 0x10ffff || (cod >= 0xd800 && cod <= 0xdfff) || cod == 0xfeff)
        return char32_t(-1);
    p += lungime;
    return cod;
}

// A stored text that a line can hold as it is, byte for byte: valid UTF-8 without
// anything campLinie() would escape.
bool textCurat(QByteArrayView utf8)
{
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const auto* const sfarsit = p + utf8.size();
    while (p != sfarsit) {
        if (*p < 0x80) {
            if (!curat(*p))
                return false;
            ++p;
            continue;
        }
        const char32_t cod = urmatorulCaracter(p, sfarsit);
        if (cod == char32_t(-1))
            return false;
        if (cod < 0x10000 ? !curat(char16_t(cod))
                          : !curat(char16_t(0xd800 + ((cod - 0x10000) >> 10))) ||
                                !curat(char16_t(0xdc00 + ((cod - 0x10000) & 0x3ff))))
            return false;
    }
    return true;
}

// A moment stored as TextMoment writes it, which is the very form the line prints.
bool momentCaInLinie(QByteArrayView text)
{
    if (text.size() != 24 || text[0] == '0')
        return false;
    for (auto [unde, semn] :
         {std::pair(4, '-'), {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}, {23, 'Z'}}) {
        if (text[unde] != semn)
            return false;
    }
    const QDateTime moment = MomentDinUtf8(text);
    return moment.isValid() && moment.timeSpec() == Qt::UTC;
}

// Each section's percentage of a `rezultate` text, read as RezultateDinText reads it and
// stopping where it stops, without making the titles.
void adaugaProcente(QByteArray& linie, QByteArrayView utf8, Procente& procente)
{
    ParcurgeRezultate(utf8, [&](const SectiuneRezumat& s) {
        linie += '\t';
        linie += procente.text(s.punctata, s.procent);
    });
}

enum Coloana { Id, Stare, Nume, Prenume, Data, Modificata, Rezultate };

// The row as adaugaLinie() needs it, for the rare one whose texts can't be copied.
RandArhiva randDin(const RandCitit& c)
{
    RandArhiva r;
    r.idLocal = c.intreg(Id);
    r.stare = StareDinUtf8(c.utf8(Stare));
    r.nume = QString::fromUtf8(c.utf8(Nume));
    r.prenume = QString::fromUtf8(c.utf8(Prenume));
    r.dataCompletarii = QString::fromUtf8(c.utf8(Data));
    r.modificata = MomentDinUtf8(c.utf8(Modificata));
    TitluriComune titluri;
    RezultateDinText(c.utf8(Rezultate), r.sectiuni, titluri);
    return r;
}

// Writes each line straight from the stored columns into the output's bytes: the texts
// are copied as they are when nothing in them needs escaping, which is nearly always.
class ScriitorLinii
{
public:
    explicit ScriitorLinii(QByteArray& bucata) : m_bucata(bucata)
    {
        for (StareRand s :
             {StareRand::Neterminata, StareRand::Salvata, StareRand::Tiparita, StareRand::DinFisaVeche})
            m_stari[int(s)] = TextStareRand(s).toUtf8();
    }

    void scrie(const RandCitit& c)
    {
        const qsizetype inceput = m_bucata.size();
        if (!scrieDirect(c)) {
            m_bucata.truncate(inceput);
            adaugaLinie(m_bucata, randDin(c), m_procente);
        }
    }

private:
    bool scrieDirect(const RandCitit& c)
    {
        char cifre[24];
        const char* const sfarsit = std::to_chars(cifre, cifre + sizeof cifre, c.intreg(Id)).ptr;
        m_bucata.append(cifre, sfarsit - cifre);
        m_bucata += '\t';
        m_bucata += m_stari[int(StareDinUtf8(c.utf8(Stare)))];
        for (int coloana : {Nume, Prenume, Data}) {
            const QByteArrayView text = c.utf8(coloana);
            if (!textCurat(text))
                return false;
            m_bucata += '\t';
            m_bucata += text;
        }
        const QByteArrayView moment = c.utf8(Modificata);
        if (!momentCaInLinie(moment))
            return false;
        m_bucata += '\t';
        m_bucata += moment;
        adaugaProcente(m_bucata, c.utf8(Rezultate), m_procente);
        m_bucata += '\n';
        return true;
    }

    QByteArray& m_bucata;
    QByteArray m_stari[4];
    Procente m_procente;
};

void scrie(QIODevice& iesire, QByteArray& bucata)
{
    if (iesire.write(bucata) != bucata.size())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    if (auto* fisier = qobject_cast<QFileDevice*>(&iesire); fisier != nullptr && !fisier->flush())
        throw EroareArhiva(QStringLiteral("Iesirea standard nu poate fi scrisa."));
    bucata.clear();
}

} // namespace

QByteArray LiniaListei(const RandArhiva& rand)
{
    QByteArray linie;
    Procente procente;
    adaugaLinie(linie, rand, procente);
    return linie;
}

void ScrieLista(Arhiva& arhiva, QIODevice& iesire)
{
    QByteArray bucata;
    bucata.reserve(kMarimeBucata + 4096);
    bool prima = true;
    const auto dupaLinie = [&] {
        if (prima || bucata.size() >= kMarimeBucata)
            scrie(iesire, bucata);
        prima = false;
    };
    ScriitorLinii linii(bucata);
    const bool citita = arhiva.parcurgeColoaneLista([&](const RandCitit& c) {
        linii.scrie(c);
        dupaLinie();
        return true;
    });
    if (!citita) {
        Procente procente;
        arhiva.parcurgeLista([&](RandArhiva&& r) {
            adaugaLinie(bucata, r, procente);
            dupaLinie();
            return true;
        });
    }
    scrie(iesire, bucata);
}
