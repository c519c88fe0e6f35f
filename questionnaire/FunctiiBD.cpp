#include "questionnaire/FunctiiBD.h"

#include "encoding/Cp1252.h"
#include "questionnaire/TipulSectiune.h"

#include <QFile>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

EroareChestionar::EroareChestionar(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroareChestionar::mesaj() const
{
    return QString::fromStdString(what());
}

namespace
{

// Why a stored text cannot be decoded; empty when it can.
struct RezultatDecodare {
    QString text;
    QString motiv;
};

// Undoes the shift of one stored text given as the bytes of the file. The checks come
// in the order of the work: a character whose decoded code leaves 0..255 stops the
// decoding before the text's length does.
template <typename CodLa> RezultatDecodare decodeaza(qsizetype lungime, CodLa codLa, qint16 cheie)
{
    RezultatDecodare r;
    r.text.resize(std::min<qsizetype>(lungime, kLungimeMaximaText));
    QChar* iesire = r.text.data();
    for (qsizetype p = 0; p < lungime; ++p) {
        const int cod = codLa(p);
        if (cod < 0) {
            r.motiv = QStringLiteral("caracterul %1 al textului nu exista in pagina de cod Windows-1252")
                          .arg(p + 1);
            return r;
        }
        const int suma = cod + cheie;
        if (suma < 0 || suma > 255) {
            r.motiv =
                QStringLiteral("caracterul %1 al textului (codul %2) iese din intervalul 0..255 cand este "
                               "decodat cu cheia %3")
                    .arg(p + 1)
                    .arg(cod)
                    .arg(cheie);
            return r;
        }
        if (p >= kLungimeMaximaText) {
            r.motiv = QStringLiteral("textul are mai mult de %1 de caractere").arg(kLungimeMaximaText);
            return r;
        }
        iesire[p] = Cp1252::laCaracter(static_cast<unsigned char>(suma));
    }
    return r;
}

// The Windows-1252 character of every byte, looked up once per text rather than worked
// out once per character: the reader decodes about a megabyte at most.
const std::array<QChar, 256>& caractere()
{
    static const std::array<QChar, 256> tabel = [] {
        std::array<QChar, 256> t{};
        for (int octet = 0; octet < 256; ++octet)
            t[octet] = Cp1252::laCaracter(static_cast<unsigned char>(octet));
        return t;
    }();
    return tabel;
}

RezultatDecodare decodeazaOcteti(const char* octeti, qsizetype lungime, qint16 cheie)
{
    const auto codLa = [octeti](qsizetype p) { return int(static_cast<unsigned char>(octeti[p])); };
    if (lungime > kLungimeMaximaText)
        return decodeaza(lungime, codLa, cheie);
    const std::array<QChar, 256>& tabel = caractere();
    RezultatDecodare r;
    r.text.resize(lungime);
    QChar* iesire = r.text.data();
    for (qsizetype p = 0; p < lungime; ++p) {
        const int suma = codLa(p) + cheie;
        if (suma < 0 || suma > 255)
            return decodeaza(lungime, codLa, cheie); // says which character and why
        iesire[p] = tabel[suma];
    }
    return r;
}

// Which field of the file is being read. Its name is only put into words when reading
// fails, so that a good file costs no text formatting.
struct Loc {
    enum Fel { Titlu, NrIntrebari, TextIntrebare, NrVariante, TextVarianta, Punctaj };
    Fel fel;
    int i = 0; // section
    int j = 0; // question
    int k = 0; // variant

    QString nume() const
    {
        const QString intrebare = QStringLiteral("intrebarii %1 din sectiunea %2").arg(j + 1).arg(i + 1);
        const QString varianta = QStringLiteral("variantei %1 a %2").arg(k + 1).arg(intrebare);
        switch (fel) {
        case Titlu:
            return QStringLiteral("'titlul sectiunii %1'").arg(i + 1);
        case NrIntrebari:
            return QStringLiteral("'numarul de intrebari al sectiunii %1'").arg(i + 1);
        case TextIntrebare:
            return QStringLiteral("'textul %1'").arg(intrebare);
        case NrVariante:
            return QStringLiteral("'numarul de variante al %1'").arg(intrebare);
        case TextVarianta:
            return QStringLiteral("'textul %1'").arg(varianta);
        case Punctaj:
            return QStringLiteral("'punctajul %1'").arg(varianta);
        }
        return {};
    }
};

// Sequential reading of comma- and line-separated fields, as the questionnaire file
// is written: blanks before a field are skipped, a field ends at a comma or a line end
// (CR LF, or LF alone for files edited on Linux), and a quoted field runs to the next
// double quote.
class CititorCampuri
{
public:
    CititorCampuri(const QByteArray& date, const QString& cale)
        : m_date(date.constData()), m_sfarsit(date.constData() + date.size()), m_poz(m_date), m_cale(cale)
    {
    }

    bool laSfarsit() const { return m_poz >= m_sfarsit; }

    struct Camp {
        const char* inceput;
        const char* sfarsit;
    };

    // The raw bytes of the next field, with its separator consumed.
    Camp citesteCamp(const Loc& loc)
    {
        while (!laSfarsit() && esteBlanc(*m_poz))
            ++m_poz;
        if (laSfarsit()) {
            // Reading stopped at the end of the file, which is on the last line that has text.
            const bool dupaLinie = m_poz > m_date && (m_poz[-1] == '\n' || m_poz[-1] == '\r');
            m_linieCamp = dupaLinie && m_linie > 1 ? m_linie - 1 : m_linie;
            eroare(loc, QStringLiteral("fisierul se termina inainte de acest camp"));
        }
        m_linieCamp = m_linie;
        Camp rezultat{};
        if (*m_poz == '"') {
            const char* inceput = m_poz + 1;
            const auto* ghilimea = static_cast<const char*>(std::memchr(inceput, '"', m_sfarsit - inceput));
            const char* capat = ghilimea ? ghilimea : m_sfarsit;
            numaraLinii(inceput, capat);
            rezultat = {inceput, capat};
            m_poz = capat;
            // Whatever stands between the closing quote and the separator is dropped.
            while (!laSfarsit() && !esteSeparator(*m_poz))
                ++m_poz;
        } else {
            const char* inceput = m_poz;
            while (!laSfarsit() && !esteSeparator(*m_poz))
                ++m_poz;
            rezultat = {inceput, m_poz};
        }
        consumaSeparator();
        return rezultat;
    }

    QString decodeazaText(const Camp& text, const Loc& loc, qint16 cheie) const
    {
        RezultatDecodare r = decodeazaOcteti(text.inceput, text.sfarsit - text.inceput, cheie);
        if (!r.motiv.isEmpty())
            eroare(loc, r.motiv);
        return std::move(r.text);
    }

    // A decimal integer with an optional minus sign, within 16 bits. A count of -32768
    // is refused as well: its last index, the count minus one, would leave 16 bits.
    qint16 citesteNumar(const Loc& loc)
    {
        Camp camp = citesteCamp(loc);
        while (camp.inceput < camp.sfarsit && esteSpatiu(*camp.inceput))
            ++camp.inceput;
        while (camp.sfarsit > camp.inceput && esteSpatiu(camp.sfarsit[-1]))
            --camp.sfarsit;
        const std::optional<long> valoare = numarZecimal(camp);
        if (!valoare)
            eroare(loc, QStringLiteral("valoarea '%1' nu este un numar intreg").arg(scurtat(camp)));
        if (*valoare < std::numeric_limits<qint16>::min() || *valoare > std::numeric_limits<qint16>::max())
            eroare(loc, QStringLiteral("numarul %1 nu este intre -32768 si 32767").arg(scurtat(camp)));
        if (*valoare == std::numeric_limits<qint16>::min() && loc.fel == Loc::NrIntrebari)
            eroare(loc, QStringLiteral("-32768 nu poate fi folosit ca numar de intrebari"));
        if (*valoare == std::numeric_limits<qint16>::min() && loc.fel == Loc::NrVariante)
            eroare(loc, QStringLiteral("-32768 nu poate fi folosit ca numar de variante"));
        return static_cast<qint16>(*valoare);
    }

    [[noreturn]] void eroare(const Loc& loc, const QString& motiv) const
    {
        throw EroareChestionar(QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: la linia %2, "
                                              "campul %3: %4.")
                                   .arg(m_cale)
                                   .arg(m_linieCamp)
                                   .arg(loc.nume(), motiv));
    }

private:
    static bool esteSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }
    static bool esteBlanc(char c) { return c == ' ' || c == '\t'; }
    static bool esteSpatiu(char c) { return esteBlanc(c) || esteSeparator(c) || c == '\v' || c == '\f'; }

    void consumaSeparator()
    {
        if (laSfarsit())
            return;
        if (*m_poz == ',') {
            ++m_poz;
        } else if (*m_poz == '\r') {
            ++m_poz;
            if (!laSfarsit() && *m_poz == '\n')
                ++m_poz;
            ++m_linie;
        } else if (*m_poz == '\n') {
            ++m_poz;
            ++m_linie;
        }
    }

    void numaraLinii(const char* de, const char* pana)
    {
        if (!std::memchr(de, '\n', pana - de) && !std::memchr(de, '\r', pana - de))
            return;
        for (const char* c = de; c < pana; ++c) {
            if (*c == '\n' || (*c == '\r' && (c + 1 >= pana || c[1] != '\n')))
                ++m_linie;
        }
    }

    static std::optional<long> numarZecimal(const Camp& text)
    {
        const char* c = text.inceput;
        const bool negativ = c < text.sfarsit && *c == '-';
        if (negativ)
            ++c;
        if (c >= text.sfarsit)
            return std::nullopt;
        long valoare = 0;
        for (; c < text.sfarsit; ++c) {
            if (*c < '0' || *c > '9')
                return std::nullopt;
            // Anything past 16 bits is out of range however long it goes on.
            if (valoare <= 100000)
                valoare = valoare * 10 + (*c - '0');
        }
        return negativ ? -valoare : valoare;
    }

    static QString scurtat(const Camp& camp)
    {
        const qsizetype lungime = camp.sfarsit - camp.inceput;
        const QString text = Cp1252::decodeaza(QByteArray(camp.inceput, std::min<qsizetype>(lungime, 40)));
        return lungime > 40 ? text + QStringLiteral("...") : text;
    }

    const char* m_date;
    const char* m_sfarsit;
    const char* m_poz;
    QString m_cale;
    int m_linie = 1;
    int m_linieCamp = 1;
};

void citesteVariante(CititorCampuri& cititor, Intrebare& q, int i, int j)
{
    for (int k = 0; k < q.nrVariante; ++k) {
        const Loc loc{Loc::TextVarianta, i, j, k};
        const auto text = cititor.citesteCamp(loc);
        if (k >= kMaxVariante) {
            cititor.eroare(loc, QStringLiteral("intrebarea %1 din sectiunea %2 are mai mult de %3 variante")
                                    .arg(j + 1)
                                    .arg(i + 1)
                                    .arg(kMaxVariante));
        }
        Varianta& v = q.variante[k];
        v.text = cititor.decodeazaText(text, loc, kCheieVarianta);
        v.puncte = cititor.citesteNumar({Loc::Punctaj, i, j, k});
    }
}

void citesteIntrebari(CititorCampuri& cititor, Sectiune& s, int i)
{
    for (int j = 0; j < s.nrIntrebari; ++j) {
        const Loc loc{Loc::TextIntrebare, i, j};
        const auto text = cititor.citesteCamp(loc);
        if (j >= kMaxIntrebari) {
            cititor.eroare(
                loc,
                QStringLiteral("sectiunea %1 are mai mult de %2 de intrebari").arg(i + 1).arg(kMaxIntrebari));
        }
        Intrebare& q = s.intrebari[j];
        q.text = cititor.decodeazaText(text, loc, kCheieIntrebare);
        q.nrVariante = cititor.citesteNumar({Loc::NrVariante, i, j});
        citesteVariante(cititor, q, i, j);
    }
}

EroareChestionar EroarePreaMare(const QString& cale)
{
    return EroareChestionar(
        QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: are mai mult de %2 MB, nu este un "
                       "chestionar.")
            .arg(cale)
            .arg(kMarimeMaximaChestionar / (1024 * 1024)));
}

} // namespace

QString DecodeazaText(const QString& text, qint16 cheie)
{
    RezultatDecodare r = decodeaza(
        text.size(), [&text](qsizetype p) { return Cp1252::laOctet(text.at(p)); }, cheie);
    if (!r.motiv.isEmpty())
        throw EroareChestionar(QStringLiteral("Textul nu poate fi decodat: %1.").arg(r.motiv));
    return std::move(r.text);
}

QByteArray CitesteOctetiChestionar(const QString& cale)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) {
        throw EroareChestionar(QStringLiteral("Fisierul chestionarului '%1' nu poate fi deschis: %2.")
                                   .arg(cale, fisier.errorString()));
    }
    if (fisier.size() > kMarimeMaximaChestionar)
        throw EroarePreaMare(cale);
    // read() stops at the limit even if the file grows after its size was asked.
    const QByteArray date = fisier.read(kMarimeMaximaChestionar + 1);
    if (fisier.error() != QFileDevice::NoError) {
        throw EroareChestionar(QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: %2.")
                                   .arg(cale, fisier.errorString()));
    }
    if (date.size() > kMarimeMaximaChestionar)
        throw EroarePreaMare(cale);
    return date;
}

std::unique_ptr<ChestionarCitit> CitesteSectiuni(const QString& cale)
{
    return CitesteSectiuniDinOcteti(CitesteOctetiChestionar(cale), cale);
}

std::unique_ptr<ChestionarCitit> CitesteSectiuniDinOcteti(const QByteArray& date, const QString& cale)
{
    if (date.size() > kMarimeMaximaChestionar)
        throw EroarePreaMare(cale);

    auto citit = std::make_unique<ChestionarCitit>();
    CititorCampuri cititor(date, cale);
    int i = 0;
    while (!cititor.laSfarsit()) {
        const Loc loc{Loc::Titlu, i};
        const auto titlu = cititor.citesteCamp(loc);
        if (i >= kMaxSectiuni)
            cititor.eroare(loc, QStringLiteral("fisierul are mai mult de %1 sectiuni").arg(kMaxSectiuni));
        Sectiune& s = citit->sectiuni[i];
        s.nume = cititor.decodeazaText(titlu, loc, kCheieSectiune);
        s.nrIntrebari = cititor.citesteNumar({Loc::NrIntrebari, i});
        citesteIntrebari(cititor, s, i);
        ++i;
    }
    citit->nrSectiuni = static_cast<qint16>(i);
    return citit;
}
