#include "sheet/SalvareFisaRTF.h"

#include "questionnaire/Cp1252.h"
#include "scoring/Punctaj.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <charconv>

QString gTextRTF;

namespace
{

const QString kAntetRTF = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset0 Courier New;}}{\\*\\generator Quillop;}\\viewkind4\\uc1\\f0\\pard");

// Indexed by CodChenar.
const QString kChenare[] = {
    QStringLiteral("\\u9472?"), QStringLiteral("\\u9474?"), QStringLiteral("\\u9484?"),
    QStringLiteral("\\u9488?"), QStringLiteral("\\u9492?"), QStringLiteral("\\u9496?"),
    QStringLiteral("\\u9500?"), QStringLiteral("\\u9508?"), QStringLiteral("\\u9516?"),
    QStringLiteral("\\u9524?"), QStringLiteral("\\u9532?"),
};
constexpr int kNrChenare = int(std::size(kChenare));

// ---- Writing ----

QString MotivEsec(const QString& cale, int nrEroare, const QString& textEroare)
{
    if (cale.isEmpty())
        return QStringLiteral("nu a fost dat niciun nume de fisier");
    const QFileInfo fisier(cale);
    if (fisier.isDir())
        return QStringLiteral("exista deja un folder cu acest nume");
    const QFileInfo folder(fisier.absolutePath());
    if (!folder.exists())
        return QStringLiteral("folderul nu exista");
    if (!folder.isDir())
        return QStringLiteral("'%1' este un fisier, nu un folder")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    if (fisier.exists() && !fisier.isWritable())
        return QStringLiteral("fisierul existent este protejat la scriere");
    switch (nrEroare) {
    case EACCES:
    case EPERM:
        return QStringLiteral("nu aveti dreptul sa scrieti in acest folder");
    case EROFS:
        return QStringLiteral("discul este protejat la scriere");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("nu mai este loc pe disc");
    case ENAMETOOLONG:
        return QStringLiteral("numele fisierului este prea lung");
    default:
        break;
    }
    if (!folder.isWritable())
        return QStringLiteral("nu aveti dreptul sa scrieti in acest folder");
    return QStringLiteral("eroare la scriere (%1)").arg(textEroare);
}

RezultatScriere Esec(const QString& cale, int nrEroare, QSaveFile& fisier)
{
    const QString textEroare = fisier.errorString();
    fisier.cancelWriting();
    return {false, QStringLiteral("Fisierul '%1' nu a putut fi scris: %2.")
                       .arg(QDir::toNativeSeparators(cale), MotivEsec(cale, nrEroare, textEroare))};
}

// ---- Layout ----

// The letter of a section: its title's first character, both halves of it when it
// lies beyond the Basic Multilingual Plane.
QString LiteraSectiune(const QString& nume)
{
    if (nume.isEmpty())
        return {};
    const int lungime = (nume.size() > 1 && nume[0].isHighSurrogate() && nume[1].isLowSurrogate()) ? 2 : 1;
    return nume.left(lungime);
}

QString TextProcentSectiune(const Sectiune& sectiune)
{
    return TextProcent(sectiune.procent);
}

int NrSectiuni()
{
    return std::clamp<int>(gNrSectiuni, 0, kMaxSectiuni);
}

void RandChenar(qint16 stanga, qint16 teu, qint16 dreapta)
{
    SeteazaAliniereRTF(1);
    SeteazaAldinRTF(false);
    SeteazaCursivRTF(false);
    AdaugaChenarRTF(stanga);
    for (int k = 0; k < 11; ++k)
        AdaugaChenarRTF(kChenarOrizontal);
    for (int i = 0; i < NrSectiuni(); ++i) {
        AdaugaChenarRTF(teu);
        for (int k = 0; k < 8; ++k)
            AdaugaChenarRTF(kChenarOrizontal);
    }
    AdaugaChenarRTF(dreapta);
}

template <typename Celula> void RandText(const QString& eticheta, Celula celula)
{
    SeteazaAliniereRTF(1);
    SeteazaAldinRTF(false);
    SeteazaCursivRTF(false);
    AdaugaChenarRTF(kChenarVertical);
    AdaugaTextRTF(eticheta);
    for (int i = 0; i < NrSectiuni(); ++i) {
        AdaugaChenarRTF(kChenarVertical);
        celula(gSectiuni[i]);
    }
    AdaugaChenarRTF(kChenarVertical);
}

void CelulaGoala(const Sectiune&)
{
    AdaugaTextRTF(QStringLiteral("       "));
}

} // namespace

// ---- Builder primitives ----

void IncepeDocumentRTF()
{
    // Keeps the buffer's memory for the next sheet.
    gTextRTF.truncate(0);
    gTextRTF.append(kAntetRTF);
}

void AdaugaTextRTF(const QString& text)
{
    gTextRTF.append(QLatin1Char(' '));
    gTextRTF.append(text);
}

void ParagrafNouRTF()
{
    gTextRTF.append(QLatin1String("\\par\\pard"));
}

void SeteazaAldinRTF(bool aldin)
{
    gTextRTF.append(aldin ? QLatin1String("\\b") : QLatin1String("\\b0"));
}

void SeteazaCursivRTF(bool cursiv)
{
    gTextRTF.append(cursiv ? QLatin1String("\\i") : QLatin1String("\\i0"));
}

void SeteazaAliniereRTF(qint16 aliniere)
{
    if (aliniere == 0)
        gTextRTF.append(QLatin1String("\\ql"));
    else if (aliniere == 1)
        gTextRTF.append(QLatin1String("\\qc"));
    else
        gTextRTF.append(QLatin1String("\\qr"));
}

void SeteazaMarimeFontRTF(qint16 puncte)
{
    // RTF counts half-points; int holds twice any 16-bit size.
    gTextRTF.append(QLatin1String("\\fs"));
    gTextRTF.append(QString::number(2 * int(puncte)));
}

void AdaugaChenarRTF(qint16 cod)
{
    if (cod >= 0 && cod < kNrChenare)
        gTextRTF.append(kChenare[cod]);
}

void InchideDocumentRTF()
{
    gTextRTF.append(QLatin1String("\\par}"));
}

QByteArray OctetiRTF(const QString& text)
{
    // The longest thing one UTF-16 unit becomes: \u-32768?
    constexpr qsizetype kMaxOctetiPeUnitate = 9;
    QByteArray octeti(text.size() + text.size() / 8 + kMaxOctetiPeUnitate, Qt::Uninitialized);
    char* p = octeti.data();
    char* sfarsit = p + octeti.size();
    for (const QChar c : text) {
        if (sfarsit - p < kMaxOctetiPeUnitate) {
            const qsizetype scris = p - octeti.data();
            octeti.resize(2 * octeti.size());
            p = octeti.data() + scris;
            sfarsit = octeti.data() + octeti.size();
        }
        const char16_t u = c.unicode();
        const int octet = u < 0x80 ? int(u) : Cp1252::laOctet(c);
        if (octet >= 0) {
            *p++ = char(octet);
            continue;
        }
        // RTF writes the UTF-16 code unit as a signed 16-bit number.
        *p++ = '\\';
        *p++ = 'u';
        p = std::to_chars(p, sfarsit, int(qint16(u))).ptr;
        *p++ = '?';
    }
    octeti.truncate(p - octeti.data());
    return octeti;
}

RezultatScriere ScrieFisierRTF(const QString& cale)
{
    const QByteArray octeti = OctetiRTF(gTextRTF);
    QSaveFile fisier(cale);
    errno = 0;
    if (!fisier.open(QIODevice::WriteOnly))
        return Esec(cale, errno, fisier);
    errno = 0;
    if (fisier.write(octeti) != octeti.size())
        return Esec(cale, errno, fisier);
    errno = 0;
    if (!fisier.flush())
        return Esec(cale, errno, fisier);
    errno = 0;
    if (!fisier.commit())
        return Esec(cale, errno, fisier);
    return {true, {}};
}

// ---- Sheet layout ----

QString TextSigurRTF(const QString& text)
{
    const auto special = [](QChar c) {
        return c == u'\\' || c == u'{' || c == u'}' || c.unicode() < 0x20 || c.unicode() == 0x7F;
    };
    auto it = std::find_if(text.cbegin(), text.cend(), special);
    if (it == text.cend())
        return text;

    QString sigur;
    sigur.reserve(text.size() + 16);
    auto inceput = text.cbegin();
    while (it != text.cend()) {
        sigur.append(QStringView(inceput, it));
        const QChar c = *it++;
        if (c == u'\\' || c == u'{' || c == u'}') {
            sigur.append(QLatin1Char('\\'));
            sigur.append(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && it != text.cend() && *it == u'\n')
                ++it;
            sigur.append(QLatin1String("\\line "));
        } else if (c == u'\t') {
            sigur.append(QLatin1String("\\tab "));
        }
        inceput = it;
        it = std::find_if(it, text.cend(), special);
    }
    sigur.append(QStringView(inceput, it));
    return sigur;
}

void ConstruiesteFisaRTF()
{
    IncepeDocumentRTF();

    SeteazaAliniereRTF(1);
    SeteazaMarimeFontRTF(8);
    AdaugaTextRTF(QStringLiteral("TELVIR- Studiul 'Sarnova' 2005"));
    ParagrafNouRTF();
    ParagrafNouRTF();

    SeteazaAliniereRTF(1);
    SeteazaMarimeFontRTF(20);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("VELMORA"));
    ParagrafNouRTF();
    ParagrafNouRTF();

    // The title left bold on, so the first label is bold too.
    SeteazaAliniereRTF(0);
    SeteazaMarimeFontRTF(12);
    AdaugaTextRTF(QStringLiteral("Nume si prenume: "));
    SeteazaAldinRTF(false);
    AdaugaTextRTF(TextSigurRTF(gNume + QLatin1Char(' ') + gPrenume));
    ParagrafNouRTF();

    const auto dataPersoana = [](const QString& eticheta, const QString& valoare) {
        SeteazaAldinRTF(true);
        AdaugaTextRTF(eticheta);
        SeteazaAldinRTF(false);
        AdaugaTextRTF(valoare);
        ParagrafNouRTF();
    };
    dataPersoana(QStringLiteral("Varsta: "), TextSigurRTF(gVarsta) + QStringLiteral(" ani"));
    dataPersoana(QStringLiteral("Adresa: "), TextSigurRTF(gAdresa));
    dataPersoana(QStringLiteral("Tip si grad de handicap: "), TextSigurRTF(gTipHandicap));
    ParagrafNouRTF();

    const auto dataCompletator = [](const QString& eticheta, const QString& valoare) {
        SeteazaAldinRTF(true);
        SeteazaCursivRTF(true);
        AdaugaTextRTF(eticheta);
        SeteazaAldinRTF(false);
        SeteazaCursivRTF(false);
        AdaugaTextRTF(TextSigurRTF(valoare));
        ParagrafNouRTF();
    };
    dataCompletator(QStringLiteral("Data completarii: "), gDataCompletarii);
    dataCompletator(QStringLiteral("Numele, prenumele persoanei care a completat grila: "), gNumeCompletator);
    dataCompletator(QStringLiteral("Functia si locul de munca: "), gFunctiaLocMunca);
    ParagrafNouRTF();
    ParagrafNouRTF();

    // Room for the handwritten signature.
    SeteazaAliniereRTF(2);
    SeteazaAldinRTF(true);
    SeteazaCursivRTF(true);
    AdaugaTextRTF(QStringLiteral("Semnatura,"));
    for (int k = 0; k < 8; ++k)
        ParagrafNouRTF();

    SeteazaAliniereRTF(0);
    SeteazaCursivRTF(false);
    for (int i = 0; i < NrSectiuni(); ++i)
        AdaugaSectiuneRTF(gSectiuni[i]);

    AdaugaSituatiaCentralizataRTF();
    InchideDocumentRTF();
}

RezultatScriere SalveazaFisaRTF(const QString& cale)
{
    try {
        ConstruiesteFisaRTF();
    } catch (const EroarePunctaj& e) {
        // Only a section whose stored percentage cannot be shown gets here.
        return {false, QStringLiteral("Fisierul '%1' nu a putut fi scris: %2.")
                           .arg(QDir::toNativeSeparators(cale), e.mesaj())};
    }
    return ScrieFisierRTF(cale);
}

void AdaugaSectiuneRTF(const Sectiune& sectiune)
{
    SeteazaCursivRTF(true);
    SeteazaMarimeFontRTF(16);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(TextSigurRTF(sectiune.nume.toUpper()));
    ParagrafNouRTF();
    ParagrafNouRTF();

    const int nrIntrebari = std::clamp<int>(sectiune.nrIntrebari, 0, kMaxIntrebari);
    for (int j = 0; j < nrIntrebari; ++j)
        AdaugaIntrebareRTF(sectiune.intrebari[j]);

    AdaugaTotaluriSectiuneRTF(sectiune);
    ParagrafNouRTF();
    ParagrafNouRTF();
    ParagrafNouRTF();
}

void AdaugaIntrebareRTF(const Intrebare& intrebare)
{
    SeteazaCursivRTF(false);
    SeteazaMarimeFontRTF(12);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("     ") + TextSigurRTF(intrebare.text));
    ParagrafNouRTF();
    ParagrafNouRTF();

    const int nrVariante = std::clamp<int>(intrebare.nrVariante, 0, kMaxVariante);
    for (int k = 0; k < nrVariante; ++k) {
        const QString semn = k == intrebare.variantaAleasa ? QStringLiteral("x ") : QStringLiteral(". ");
        SeteazaCursivRTF(false);
        SeteazaMarimeFontRTF(20);
        SeteazaAldinRTF(true);
        AdaugaTextRTF(QStringLiteral("        ") + semn);
        SeteazaAldinRTF(false);
        SeteazaMarimeFontRTF(12);
        AdaugaTextRTF(TextSigurRTF(intrebare.variante[k].text));
        ParagrafNouRTF();
    }
    for (int k = 0; k < 4; ++k)
        ParagrafNouRTF();
}

void AdaugaTotaluriSectiuneRTF(const Sectiune& sectiune)
{
    SeteazaAliniereRTF(1);
    SeteazaMarimeFontRTF(13);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("Punctaj maxim: "));
    SeteazaAldinRTF(false);
    AdaugaTextRTF(QString::number(sectiune.punctajMaxim) + QStringLiteral(" punct(e)   "));

    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("Punctaj realizat: "));
    SeteazaAldinRTF(false);
    AdaugaTextRTF(QString::number(sectiune.punctaj) + QStringLiteral(" punct(e)   "));
    ParagrafNouRTF();

    SeteazaAliniereRTF(1);
    SeteazaAldinRTF(false);
    SeteazaMarimeFontRTF(10);
    AdaugaTextRTF(QString(108, QLatin1Char('-')));
    ParagrafNouRTF();

    SeteazaAliniereRTF(1);
    SeteazaMarimeFontRTF(14);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("Grad de integrare ") + TextSigurRTF(LiteraSectiune(sectiune.nume)) +
                  QStringLiteral(": "));
    SeteazaAldinRTF(false);
    AdaugaTextRTF(TextProcentSectiune(sectiune));
    for (int k = 0; k < 4; ++k)
        ParagrafNouRTF();
}

// ---- Summary table ----

void AdaugaSituatiaCentralizataRTF()
{
    for (int k = 0; k < 4; ++k)
        ParagrafNouRTF();
    SeteazaAliniereRTF(1);
    SeteazaMarimeFontRTF(20);
    SeteazaAldinRTF(true);
    AdaugaTextRTF(QStringLiteral("Situatia Centralizata:"));
    ParagrafNouRTF();

    // Courier New from here to the end of the document, so that the columns line up.
    AdaugaTextRTF(QStringLiteral("\\f1"));
    SeteazaAliniereRTF(1);
    SeteazaAldinRTF(false);
    SeteazaCursivRTF(false);
    SeteazaMarimeFontRTF(9);

    RandChenar(kChenarStangaSus, kChenarTeuSus, kChenarDreaptaSus);
    ParagrafNouRTF();
    RandText(QStringLiteral("  ARIA    "), [](const Sectiune& s) {
        AdaugaTextRTF(QStringLiteral("  ") + TextSigurRTF(LiteraSectiune(s.nume)) + QStringLiteral(".   "));
    });
    ParagrafNouRTF();
    RandChenar(kChenarTeuStanga, kChenarCruce, kChenarTeuDreapta);
    ParagrafNouRTF();
    RandText(QStringLiteral(" GRAD DE  "), CelulaGoala);
    ParagrafNouRTF();
    RandText(QStringLiteral("INTEGRARE "), AdaugaCelulaProcentRTF);
    ParagrafNouRTF();
    RandText(QStringLiteral("   (%)    "), CelulaGoala);
    ParagrafNouRTF();
    RandChenar(kChenarStangaJos, kChenarTeuJos, kChenarDreaptaJos);
    ParagrafNouRTF();
}

void AdaugaCelulaProcentRTF(const Sectiune& sectiune)
{
    const QString text = TextProcentSectiune(sectiune);
    // Spaces before and after, by length; an odd space goes after for 3, before for 5 and 7.
    static constexpr int kInainte[] = {3, 2, 2, 2, 1, 1};
    static constexpr int kDupa[] = {3, 3, 2, 1, 1, 0};
    const qsizetype lungime = text.size();
    if (lungime < 2 || lungime > 7)
        return;
    gTextRTF.append(QString(kInainte[lungime - 2], QLatin1Char(' ')));
    gTextRTF.append(text);
    gTextRTF.append(QString(kDupa[lungime - 2], QLatin1Char(' ')));
}
