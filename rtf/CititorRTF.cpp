#include "rtf/CititorRTF.h"

#include "encoding/Cp1252.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{

// Groups nested deeper than this are read as ignored text: no real document comes near it, and
// the state stack of a hostile file stays small.
constexpr std::size_t kAdancimeMaxima = 1000;

// Font sizes are given in half points; anything outside 1..1638 points is clamped.
constexpr int kJumatatiPuncteMinim = 2;
constexpr int kJumatatiPuncteMaxim = 3276;
constexpr int kJumatatiPuncteImplicit = 24;

constexpr char16_t kInlocuire = 0xFFFD;
constexpr char16_t kInceputCadru = 0xFDD0;
constexpr char16_t kSfarsitCadru = 0xFDD1;

// Qt lays out a paragraph of tens of thousands of lines in time that grows much faster than the
// lines (a pasted text of 40,000 line breaks never finished printing); past this many line breaks
// the paragraph goes on in a new block of the document, which prints the same.
constexpr int kRanduriPeBloc = 256;

// Qt's text formats hash their font family poorly: every new format that differs from another only
// in its family is compared against all of them, and a table of thousands of families took a
// minute to read. No sheet needs more than a handful; the families a document names past this
// many are read in its default font.
constexpr qsizetype kFamiliiMaxime = 64;

using TabelCod = std::array<char16_t, 256>;

enum class Destinatie : quint8 { Text, Ignorata, TabelFonturi };

struct FormatCaracter {
    bool aldin = false;
    bool cursiv = false;
    bool subliniat = false;
    bool taiat = false;
    int jumatatiPuncte = kJumatatiPuncteImplicit;
    int font = -1; // -1: the document's default font (\deff)

    bool operator==(const FormatCaracter&) const = default;
};

// Everything a group saves on '{' and restores on '}'.
struct StareGrup {
    FormatCaracter caracter;
    Qt::Alignment aliniere = Qt::AlignLeft;
    int caractereInlocuire = 1; // \uc: fallback characters after each \u
    Destinatie destinatie = Destinatie::Text;
};

struct Font {
    QString nume;
    int codPagina = 0; // 0: the document's code page
};

enum class Cuvant {
    Ignora, // a destination without body text
    TabelFonturi,
    Bin,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    F,
    FCharset,
    Cpg,
    Par,
    Pard,
    Plain,
    Line,
    Tab,
    Cell,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Fs,
    Ql,
    Qc,
    Qr,
    Qj,
    U,
    Uc,
    Caracter, // a control word that stands for one character
};

struct Definitie {
    Cuvant cuvant;
    char16_t caracter = 0;
};

const std::unordered_map<std::string_view, Definitie>& Cuvinte()
{
    static const std::unordered_map<std::string_view, Definitie> cuvinte = {
        {"fonttbl", {Cuvant::TabelFonturi}},
        {"colortbl", {Cuvant::Ignora}},
        {"stylesheet", {Cuvant::Ignora}},
        {"info", {Cuvant::Ignora}},
        {"pict", {Cuvant::Ignora}},
        {"object", {Cuvant::Ignora}},
        {"objdata", {Cuvant::Ignora}},
        {"nonshppict", {Cuvant::Ignora}},
        {"header", {Cuvant::Ignora}},
        {"headerl", {Cuvant::Ignora}},
        {"headerr", {Cuvant::Ignora}},
        {"headerf", {Cuvant::Ignora}},
        {"footer", {Cuvant::Ignora}},
        {"footerl", {Cuvant::Ignora}},
        {"footerr", {Cuvant::Ignora}},
        {"footerf", {Cuvant::Ignora}},
        {"footnote", {Cuvant::Ignora}},
        {"annotation", {Cuvant::Ignora}},
        {"fldinst", {Cuvant::Ignora}},
        {"filetbl", {Cuvant::Ignora}},
        {"revtbl", {Cuvant::Ignora}},
        {"rsidtbl", {Cuvant::Ignora}},
        {"listtable", {Cuvant::Ignora}},
        {"listoverridetable", {Cuvant::Ignora}},
        {"generator", {Cuvant::Ignora}},
        {"xmlnstbl", {Cuvant::Ignora}},
        {"themedata", {Cuvant::Ignora}},
        {"colorschememapping", {Cuvant::Ignora}},
        {"latentstyles", {Cuvant::Ignora}},
        {"datastore", {Cuvant::Ignora}},
        {"falt", {Cuvant::Ignora}},
        {"panose", {Cuvant::Ignora}},
        {"private", {Cuvant::Ignora}},
        {"txe", {Cuvant::Ignora}},
        {"xe", {Cuvant::Ignora}},
        {"tc", {Cuvant::Ignora}},
        {"bin", {Cuvant::Bin}},
        {"ansi", {Cuvant::Ansi}},
        {"mac", {Cuvant::Mac}},
        {"pc", {Cuvant::Pc}},
        {"pca", {Cuvant::Pca}},
        {"ansicpg", {Cuvant::AnsiCpg}},
        {"deff", {Cuvant::Deff}},
        {"f", {Cuvant::F}},
        {"fcharset", {Cuvant::FCharset}},
        {"cpg", {Cuvant::Cpg}},
        {"par", {Cuvant::Par}},
        {"page", {Cuvant::Par}},
        {"sect", {Cuvant::Par}},
        {"row", {Cuvant::Par}},
        {"nestrow", {Cuvant::Par}},
        {"pard", {Cuvant::Pard}},
        {"plain", {Cuvant::Plain}},
        {"line", {Cuvant::Line}},
        {"tab", {Cuvant::Tab}},
        {"cell", {Cuvant::Cell}},
        {"nestcell", {Cuvant::Cell}},
        {"b", {Cuvant::B}},
        {"i", {Cuvant::I}},
        {"ul", {Cuvant::Ul}},
        {"uld", {Cuvant::Ul}},
        {"uldb", {Cuvant::Ul}},
        {"ulw", {Cuvant::Ul}},
        {"ulnone", {Cuvant::UlNone}},
        {"strike", {Cuvant::Strike}},
        {"fs", {Cuvant::Fs}},
        {"ql", {Cuvant::Ql}},
        {"qc", {Cuvant::Qc}},
        {"qr", {Cuvant::Qr}},
        {"qj", {Cuvant::Qj}},
        {"u", {Cuvant::U}},
        {"uc", {Cuvant::Uc}},
        {"emdash", {Cuvant::Caracter, 0x2014}},
        {"endash", {Cuvant::Caracter, 0x2013}},
        {"lquote", {Cuvant::Caracter, 0x2018}},
        {"rquote", {Cuvant::Caracter, 0x2019}},
        {"ldblquote", {Cuvant::Caracter, 0x201C}},
        {"rdblquote", {Cuvant::Caracter, 0x201D}},
        {"bullet", {Cuvant::Caracter, 0x2022}},
        {"emspace", {Cuvant::Caracter, 0x2003}},
        {"enspace", {Cuvant::Caracter, 0x2002}},
        {"qmspace", {Cuvant::Caracter, 0x2005}},
    };
    return cuvinte;
}

// The Windows code page behind a font's \fcharset; 0 keeps the document's code page.
int CodPentruSetCaractere(int set)
{
    switch (set) {
    case 77:
        return 10000;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// The single-byte code pages RTF files name (\ansicpg, \cpg, \fcharset): Windows, DOS and Mac.
// Any other number is read as Windows-1252, so that a file naming a million code pages makes no
// more tables than these.
bool EsteCodCunoscut(int cod)
{
    static constexpr int kCoduri[] = {437,  708,   720,   737,   775,   850,   852,  855,  857,
                                      858,  860,   861,   862,   863,   864,   865,  866,  869,
                                      874,  1250,  1251,  1252,  1253,  1254,  1255, 1256, 1257,
                                      1258, 10000, 10006, 10007, 10029, 10079, 10081};
    return std::find(std::begin(kCoduri), std::end(kCoduri), cod) != std::end(kCoduri);
}

// The characters of a single-byte code page; Windows-1252 for any page we cannot decode byte by byte.
TabelCod ConstruiesteTabel(int cod)
{
    TabelCod tabel{};
    if (cod != 1252 && EsteCodCunoscut(cod)) {
        for (const QByteArray& nume :
             {"windows-" + QByteArray::number(cod), "cp" + QByteArray::number(cod)}) {
            QStringDecoder proba(nume.constData());
            if (!proba.isValid())
                continue;
            // A byte the page leaves undefined reads as U+FFFD; a byte that gives no character or
            // several is not of a single-byte page.
            bool octetSimplu = true;
            for (int octet = 0; octet < 256 && octetSimplu; ++octet) {
                QStringDecoder decodor(nume.constData());
                const char c = char(octet);
                const QString caracter = decodor.decode(QByteArrayView(&c, 1));
                octetSimplu = caracter.size() == 1;
                tabel[octet] = octetSimplu && !decodor.hasError() ? caracter.at(0).unicode() : kInlocuire;
            }
            if (octetSimplu)
                return tabel;
        }
    }
    for (int octet = 0; octet < 256; ++octet)
        tabel[octet] = Cp1252::laCaracter(static_cast<unsigned char>(octet)).unicode();
    return tabel;
}

bool EsteLitera(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EsteCifra(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int ValoareHexa(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Plain body text that can be copied to the document as it is.
bool EsteTextSimplu(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
}

class Cititor
{
public:
    Cititor(const QByteArray& rtf, QTextDocument& document)
        : m_date(rtf.constData()), m_lungime(rtf.size()), m_cursor(&document)
    {
    }

    void citeste();

private:
    void deschideGrup();
    bool inchideGrup();
    void cuvantDeControl();
    void simbolDeControl(unsigned char simbol);
    void executa(std::string_view nume, bool areParametru, int parametru);
    void executaInTabelFonturi(Cuvant cuvant, bool areParametru, int parametru);
    void executaInText(const Definitie& definitie, bool areParametru, int parametru);
    void sariPesteBinar(bool areParametru, int parametru);
    bool consumaInlocuire();

    void octet(unsigned char valoare);
    void caracter(char16_t valoare);
    void caracterUnicode(int parametru);
    void adaugaInText(char16_t valoare);
    void inchideSurogat();
    void adaugaCaracter(char16_t valoare);
    void pregatesteFormat();
    void adaugaTextSimplu();
    void scrieText();
    void paragraf();
    void rand();
    void blocNou();
    void incheieParagraf();

    void incepeFont(int numar);
    void incheieFont();

    int fontEfectiv(int font) const { return font < 0 ? m_fontImplicit : font; }
    const TabelCod& tabel(int cod);
    const TabelCod& tabelCaracter();
    QTextCharFormat formatQt(const FormatCaracter& format) const;

    StareGrup& stare() { return m_stiva.back(); }

    const char* m_date;
    qsizetype m_lungime;
    qsizetype m_pozitie = 0;

    std::vector<StareGrup> m_stiva;
    qsizetype m_grupuriPesteLimita = 0;
    int m_deSarit = 0; // fallback characters of the last \u still to skip

    int m_codDocument = 1252;
    int m_fontImplicit = 0;
    QHash<int, Font> m_fonturi;
    QHash<int, TabelCod> m_tabele; // only the known code pages: a few kilobytes at most
    std::optional<int> m_fontDefinit;
    QString m_numeFont;
    QSet<QString> m_familii; // the distinct family names given to fonts so far

    QTextCursor m_cursor;
    QString m_text;
    FormatCaracter m_formatText;
    char16_t m_surogatInalt = 0;
    bool m_paragrafGol = false; // nothing written since the last \par
    int m_inceputParagraf = 0;  // where the paragraph being read starts in the document
    int m_randuriInBloc = 0;    // line breaks in the document's current block
};

void Cititor::citeste()
{
    m_cursor.beginEditBlock();
    while (m_pozitie < m_lungime) {
        const auto c = static_cast<unsigned char>(m_date[m_pozitie]);
        if (c == '{') {
            ++m_pozitie;
            deschideGrup();
        } else if (c == '}') {
            ++m_pozitie;
            if (inchideGrup())
                break; // the document's own group is closed; what follows is not part of it
        } else if (c == '\\') {
            cuvantDeControl();
        } else if (c == '\r' || c == '\n') {
            ++m_pozitie;
        } else if (m_stiva.empty() || m_grupuriPesteLimita > 0) {
            ++m_pozitie;
        } else if (EsteTextSimplu(c) && m_deSarit == 0 && stare().destinatie == Destinatie::Text) {
            adaugaTextSimplu();
        } else {
            ++m_pozitie;
            if (consumaInlocuire())
                continue;
            if (c == '\t')
                caracter(u'\t');
            else if (c >= 0x20)
                octet(c);
        }
    }
    if (!m_stiva.empty())
        incheieParagraf(); // a document cut off before its closing brace
    // As in word processors, the last \par ends the last paragraph rather than opening an empty one.
    if (m_paragrafGol && m_cursor.blockNumber() > 0)
        m_cursor.deletePreviousChar();
    m_cursor.endEditBlock();
}

void Cititor::deschideGrup()
{
    m_deSarit = 0;
    if (m_grupuriPesteLimita > 0 || m_stiva.size() >= kAdancimeMaxima) {
        ++m_grupuriPesteLimita;
        return;
    }
    m_stiva.push_back(m_stiva.empty() ? StareGrup{} : m_stiva.back());
}

// Returns true when the group closed was the document's outermost one.
bool Cititor::inchideGrup()
{
    m_deSarit = 0;
    if (m_grupuriPesteLimita > 0) {
        --m_grupuriPesteLimita;
        return false;
    }
    if (m_stiva.empty())
        return true;
    if (stare().destinatie == Destinatie::TabelFonturi)
        incheieFont();
    if (m_stiva.size() == 1)
        incheieParagraf(); // the last paragraph keeps the formatting in force at the end
    m_stiva.pop_back();
    return m_stiva.empty();
}

// A fallback character after \u is dropped, whatever it is: text, \'hh or another control word.
bool Cititor::consumaInlocuire()
{
    if (m_deSarit == 0)
        return false;
    --m_deSarit;
    return true;
}

void Cititor::cuvantDeControl()
{
    ++m_pozitie; // the backslash
    if (m_pozitie >= m_lungime)
        return;
    const auto primul = static_cast<unsigned char>(m_date[m_pozitie]);
    if (!EsteLitera(primul)) {
        ++m_pozitie;
        simbolDeControl(primul);
        return;
    }

    const qsizetype inceput = m_pozitie;
    while (m_pozitie < m_lungime && EsteLitera(static_cast<unsigned char>(m_date[m_pozitie])))
        ++m_pozitie;
    const std::string_view nume(m_date + inceput, std::size_t(m_pozitie - inceput));

    bool negativ = false;
    if (m_pozitie + 1 < m_lungime && m_date[m_pozitie] == '-' &&
        EsteCifra(static_cast<unsigned char>(m_date[m_pozitie + 1]))) {
        negativ = true;
        ++m_pozitie;
    }
    bool areParametru = false;
    qint64 valoare = 0;
    while (m_pozitie < m_lungime && EsteCifra(static_cast<unsigned char>(m_date[m_pozitie]))) {
        areParametru = true;
        // Saturates instead of overflowing; the clamp below brings it into int range.
        if (valoare < (qint64(1) << 40))
            valoare = valoare * 10 + (m_date[m_pozitie] - '0');
        ++m_pozitie;
    }
    if (m_pozitie < m_lungime && m_date[m_pozitie] == ' ')
        ++m_pozitie; // the delimiter belongs to the control word
    if (negativ)
        valoare = -valoare;
    const int parametru = int(std::clamp<qint64>(valoare, INT_MIN, INT_MAX));

    if (m_stiva.empty() || m_grupuriPesteLimita > 0 || consumaInlocuire()) {
        if (nume == "bin")
            sariPesteBinar(areParametru, parametru);
        return;
    }
    executa(nume, areParametru, parametru);
}

void Cititor::simbolDeControl(unsigned char simbol)
{
    int valoareHexa = -1;
    if (simbol == '\'') {
        // A cut-off or malformed \'hh is dropped.
        if (m_pozitie + 1 < m_lungime) {
            const int sus = ValoareHexa(static_cast<unsigned char>(m_date[m_pozitie]));
            const int jos = ValoareHexa(static_cast<unsigned char>(m_date[m_pozitie + 1]));
            if (sus >= 0 && jos >= 0) {
                valoareHexa = sus * 16 + jos;
                m_pozitie += 2;
            }
        }
    }
    if (m_stiva.empty() || m_grupuriPesteLimita > 0 || consumaInlocuire())
        return;

    switch (simbol) {
    case '\'':
        if (valoareHexa >= 0)
            octet(static_cast<unsigned char>(valoareHexa));
        break;
    case '\\':
    case '{':
    case '}':
        caracter(simbol);
        break;
    case '~':
        caracter(0x00A0);
        break;
    case '_':
        caracter(0x2011);
        break;
    case '*':
        // {\*\destination ...}: nothing we render lives in such groups.
        stare().destinatie = Destinatie::Ignorata;
        break;
    case '\r':
    case '\n':
        paragraf();
        break;
    default:
        break; // \- (optional hyphen), \| , \: and unknown symbols
    }
}

void Cititor::executa(std::string_view nume, bool areParametru, int parametru)
{
    const auto& cuvinte = Cuvinte();
    const auto gasit = cuvinte.find(nume);
    if (gasit == cuvinte.end())
        return;
    const Definitie& definitie = gasit->second;
    StareGrup& grup = stare();

    switch (definitie.cuvant) {
    case Cuvant::Bin:
        sariPesteBinar(areParametru, parametru);
        return;
    case Cuvant::Ignora:
        grup.destinatie = Destinatie::Ignorata;
        return;
    case Cuvant::TabelFonturi:
        if (grup.destinatie != Destinatie::Ignorata) {
            grup.destinatie = Destinatie::TabelFonturi;
            m_fontDefinit.reset();
        }
        return;
    default:
        break;
    }

    if (grup.destinatie == Destinatie::Ignorata) {
        if (definitie.cuvant == Cuvant::U)
            m_deSarit = grup.caractereInlocuire;
        return;
    }
    if (grup.destinatie == Destinatie::TabelFonturi) {
        executaInTabelFonturi(definitie.cuvant, areParametru, parametru);
        return;
    }
    executaInText(definitie, areParametru, parametru);
}

void Cititor::executaInTabelFonturi(Cuvant cuvant, bool areParametru, int parametru)
{
    switch (cuvant) {
    case Cuvant::F:
        if (areParametru)
            incepeFont(parametru);
        break;
    case Cuvant::FCharset:
        if (m_fontDefinit && areParametru)
            m_fonturi[*m_fontDefinit].codPagina = CodPentruSetCaractere(parametru);
        break;
    case Cuvant::Cpg:
        if (m_fontDefinit && areParametru)
            m_fonturi[*m_fontDefinit].codPagina = parametru;
        break;
    case Cuvant::U:
        caracterUnicode(parametru);
        break;
    default:
        break;
    }
}

void Cititor::executaInText(const Definitie& definitie, bool areParametru, int parametru)
{
    StareGrup& grup = stare();
    FormatCaracter& format = grup.caracter;
    const bool activ = !areParametru || parametru != 0;

    switch (definitie.cuvant) {
    case Cuvant::Ansi:
        m_codDocument = 1252;
        break;
    case Cuvant::Mac:
        m_codDocument = 10000;
        break;
    case Cuvant::Pc:
        m_codDocument = 437;
        break;
    case Cuvant::Pca:
        m_codDocument = 850;
        break;
    case Cuvant::AnsiCpg:
        if (areParametru)
            m_codDocument = parametru;
        break;
    case Cuvant::Deff:
        if (areParametru)
            m_fontImplicit = parametru;
        break;
    case Cuvant::F:
        if (areParametru)
            format.font = parametru;
        break;
    case Cuvant::Par:
        paragraf();
        break;
    case Cuvant::Pard:
        grup.aliniere = Qt::AlignLeft;
        break;
    case Cuvant::Plain:
        format = FormatCaracter{};
        break;
    case Cuvant::Line:
        rand();
        break;
    case Cuvant::Tab:
    case Cuvant::Cell:
        caracter(u'\t');
        break;
    case Cuvant::B:
        format.aldin = activ;
        break;
    case Cuvant::I:
        format.cursiv = activ;
        break;
    case Cuvant::Ul:
        format.subliniat = activ;
        break;
    case Cuvant::UlNone:
        format.subliniat = false;
        break;
    case Cuvant::Strike:
        format.taiat = activ;
        break;
    case Cuvant::Fs:
        if (!areParametru)
            format.jumatatiPuncte = kJumatatiPuncteImplicit;
        else if (parametru > 0)
            format.jumatatiPuncte = std::clamp(parametru, kJumatatiPuncteMinim, kJumatatiPuncteMaxim);
        break;
    case Cuvant::Ql:
        grup.aliniere = Qt::AlignLeft;
        break;
    case Cuvant::Qc:
        grup.aliniere = Qt::AlignHCenter;
        break;
    case Cuvant::Qr:
        grup.aliniere = Qt::AlignRight;
        break;
    case Cuvant::Qj:
        grup.aliniere = Qt::AlignJustify;
        break;
    case Cuvant::U:
        if (areParametru)
            caracterUnicode(parametru);
        break;
    case Cuvant::Uc:
        if (areParametru)
            grup.caractereInlocuire = std::clamp(parametru, 0, 1 << 20);
        break;
    case Cuvant::Caracter:
        caracter(definitie.caracter);
        break;
    default:
        break;
    }
}

void Cititor::sariPesteBinar(bool areParametru, int parametru)
{
    if (!areParametru || parametru <= 0)
        return;
    m_pozitie += std::min<qsizetype>(parametru, m_lungime - m_pozitie);
}

// \uN carries a signed 16-bit value; negative values stand for the code units above 32767.
void Cititor::caracterUnicode(int parametru)
{
    int valoare = parametru < 0 ? parametru + 0x10000 : parametru;
    if (valoare < 0 || valoare > 0xFFFF)
        valoare = kInlocuire;
    caracter(char16_t(valoare));
    m_deSarit = stare().caractereInlocuire;
}

const TabelCod& Cititor::tabel(int cod)
{
    if (!EsteCodCunoscut(cod))
        cod = 1252;
    auto gasit = m_tabele.find(cod);
    if (gasit == m_tabele.end())
        gasit = m_tabele.insert(cod, ConstruiesteTabel(cod));
    return gasit.value();
}

const TabelCod& Cititor::tabelCaracter()
{
    if (stare().destinatie == Destinatie::Text) {
        const auto font = m_fonturi.constFind(fontEfectiv(stare().caracter.font));
        if (font != m_fonturi.constEnd() && font->codPagina > 0)
            return tabel(font->codPagina);
    }
    return tabel(m_codDocument);
}

void Cititor::octet(unsigned char valoare)
{
    caracter(tabelCaracter()[valoare]);
}

void Cititor::caracter(char16_t valoare)
{
    switch (stare().destinatie) {
    case Destinatie::Ignorata:
        break;
    case Destinatie::TabelFonturi:
        if (valoare == u';')
            incheieFont();
        else if (m_fontDefinit)
            m_numeFont.append(QChar(valoare));
        break;
    case Destinatie::Text:
        adaugaInText(valoare);
        break;
    }
}

void Cititor::adaugaInText(char16_t valoare)
{
    // A high surrogate waits for its low half; a half without its partner becomes U+FFFD.
    if (QChar::isHighSurrogate(valoare)) {
        inchideSurogat();
        m_surogatInalt = valoare;
        return;
    }
    if (QChar::isLowSurrogate(valoare)) {
        if (m_surogatInalt == 0) {
            adaugaCaracter(kInlocuire);
            return;
        }
        pregatesteFormat();
        m_text.append(QChar(m_surogatInalt));
        m_text.append(QChar(valoare));
        m_surogatInalt = 0;
        m_paragrafGol = false;
        return;
    }
    inchideSurogat();
    adaugaCaracter(valoare);
}

void Cititor::inchideSurogat()
{
    if (m_surogatInalt == 0)
        return;
    m_surogatInalt = 0;
    adaugaCaracter(kInlocuire);
}

void Cititor::adaugaCaracter(char16_t valoare)
{
    // The control characters below the space are not text, apart from the tab. The two code points
    // QTextDocument takes for the start and end of a frame cannot be held as text: they would end
    // the paragraph. Every other character is kept as it is.
    if (valoare < 0x20 && valoare != u'\t')
        return;
    if (valoare == kInceputCadru || valoare == kSfarsitCadru)
        valoare = kInlocuire;
    if (valoare == QChar::LineSeparator) {
        rand();
        return;
    }
    if (valoare == QChar::ParagraphSeparator) {
        paragraf();
        return;
    }
    pregatesteFormat();
    m_text.append(QChar(valoare));
    m_paragrafGol = false;
}

// Text waiting in another character format goes to the document before new text is added.
void Cititor::pregatesteFormat()
{
    if (stare().caracter == m_formatText)
        return;
    scrieText();
    m_formatText = stare().caracter;
}

void Cititor::adaugaTextSimplu()
{
    inchideSurogat();
    pregatesteFormat();
    const qsizetype inceput = m_pozitie;
    while (m_pozitie < m_lungime && EsteTextSimplu(static_cast<unsigned char>(m_date[m_pozitie])))
        ++m_pozitie;
    m_text.append(QLatin1StringView(m_date + inceput, m_pozitie - inceput));
    m_paragrafGol = false;
}

QTextCharFormat Cititor::formatQt(const FormatCaracter& format) const
{
    QTextCharFormat rezultat;
    rezultat.setFontWeight(format.aldin ? QFont::Bold : QFont::Normal);
    rezultat.setFontItalic(format.cursiv);
    rezultat.setFontUnderline(format.subliniat);
    rezultat.setFontStrikeOut(format.taiat);
    rezultat.setFontPointSize(format.jumatatiPuncte / 2.0);
    auto font = m_fonturi.constFind(fontEfectiv(format.font));
    if (font == m_fonturi.constEnd() || font->nume.isEmpty())
        font = m_fonturi.constFind(m_fontImplicit);
    if (font != m_fonturi.constEnd() && !font->nume.isEmpty())
        rezultat.setFontFamilies({font->nume});
    return rezultat;
}

void Cititor::scrieText()
{
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, formatQt(m_formatText));
    m_text.clear();
}

// Gives the paragraph being ended its alignment and the character format of its mark (which sets
// the height of an empty paragraph), then opens the next one.
void Cititor::paragraf()
{
    if (stare().destinatie != Destinatie::Text)
        return;
    incheieParagraf();
    blocNou();
    m_inceputParagraf = m_cursor.position();
    m_paragrafGol = true;
}

// A line break inside the paragraph: \line, or a line separator given as a character.
void Cititor::rand()
{
    if (stare().destinatie != Destinatie::Text)
        return;
    inchideSurogat();
    m_paragrafGol = false;
    if (m_randuriInBloc < kRanduriPeBloc) {
        pregatesteFormat();
        m_text.append(QChar::LineSeparator);
        ++m_randuriInBloc;
        return;
    }
    scrieText();
    // The block's mark sets the height of its last line when that line is empty.
    m_cursor.setBlockCharFormat(formatQt(stare().caracter));
    blocNou();
}

void Cititor::blocNou()
{
    m_cursor.insertBlock();
    m_randuriInBloc = 0;
}

void Cititor::incheieParagraf()
{
    inchideSurogat();
    scrieText();
    QTextBlockFormat formatParagraf;
    formatParagraf.setAlignment(stare().aliniere);
    if (m_cursor.position() > m_inceputParagraf) {
        // A long paragraph spread over several blocks: each of them takes the paragraph's alignment.
        QTextCursor paragraf(m_cursor);
        paragraf.setPosition(m_inceputParagraf);
        paragraf.setPosition(m_cursor.position(), QTextCursor::KeepAnchor);
        paragraf.setBlockFormat(formatParagraf);
    } else {
        m_cursor.setBlockFormat(formatParagraf);
    }
    m_cursor.setBlockCharFormat(formatQt(stare().caracter));
}

void Cititor::incepeFont(int numar)
{
    incheieFont();
    m_fontDefinit = numar;
    m_numeFont.clear();
}

void Cititor::incheieFont()
{
    if (!m_fontDefinit)
        return;
    const QString nume = m_numeFont.trimmed();
    Font& font = m_fonturi[*m_fontDefinit];
    const bool familieAdmisa = m_familii.contains(nume) || m_familii.size() < kFamiliiMaxime;
    if (font.nume.isEmpty() && !nume.isEmpty() && familieAdmisa) {
        font.nume = nume;
        m_familii.insert(nume);
    }
    m_fontDefinit.reset();
    m_numeFont.clear();
}

bool IncepeCuRTF(const QByteArray& rtf)
{
    qsizetype i = 0;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\t' || rtf[i] == '\r' || rtf[i] == '\n'))
        ++i;
    return rtf.mid(i, 5) == "{\\rtf";
}

} // namespace

bool CitesteRTF(const QByteArray& rtf, QTextDocument& document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    const bool esteRTF = rtf.size() <= kMarimeMaximaRTF && IncepeCuRTF(rtf);
    if (esteRTF) {
        Cititor cititor(rtf, document);
        cititor.citeste();
    }
    document.setUndoRedoEnabled(undo);
    return esteRTF;
}

QString IncarcaFisierRTF(const QString& cale, QTextDocument& document)
{
    const QString mesajPreaMare =
        QStringLiteral("Fisierul \"%1\" are mai mult de %2 MB: este prea mare pentru o fisa.")
            .arg(cale)
            .arg(kMarimeMaximaRTF / (1024 * 1024));
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) {
        document.clear();
        return QStringLiteral("Fisierul \"%1\" nu a putut fi deschis.").arg(cale);
    }
    if (fisier.size() > kMarimeMaximaRTF) {
        document.clear();
        return mesajPreaMare;
    }
    // read() stops past the limit even if the file grows after its size was asked.
    const QByteArray continut = fisier.read(kMarimeMaximaRTF + 1);
    if (fisier.error() != QFileDevice::NoError) {
        document.clear();
        return QStringLiteral("Fisierul \"%1\" nu a putut fi citit.").arg(cale);
    }
    if (continut.size() > kMarimeMaximaRTF) {
        document.clear();
        return mesajPreaMare;
    }
    if (!CitesteRTF(continut, document))
        return QStringLiteral("Fisierul \"%1\" nu este un document RTF.").arg(cale);
    return {};
}
