/*
 * Turns an evaluation into the text of an RTF document and writes it to disk. ConstruiesteFisaRTF
 * takes one writer through the parts in print order: headings, person, evaluator, signature, the
 * sections with their questions and totals, then the summary table. The writer is the shared
 * state: formatting such as bold stays as last set, so a part may start with what the one before
 * it left. AdaugaTextRTF takes RTF as it stands, so names, questions and person texts go through
 * TextSigurRTF first.
 */
#include "sheet/SalvareFisaRTF.h"

#include "evaluare/Evaluare.h"
#include "scoring/Punctaj.h"

#include <algorithm>

namespace
{

// The letter of a section: its title's first character, both halves of it when it
// lies beyond the Basic Multilingual Plane.
QString LiteraSectiune(const QString& nume)
{
    if (nume.isEmpty())
        return {};
    // The size test comes first so that nume[1] is not read on a one-character title. "Autonomie"
    // gives 1 and the letter "A"; a surrogate pair gives 2.
    const int lungime = (nume.size() > 1 && nume[0].isHighSurrogate() && nume[1].isLowSurrogate()) ? 2 : 1;
    return nume.left(lungime);
}

// Used by both the section totals and the summary table, so the two show the same text. A
// percentage that cannot be shown raises EroarePunctaj here, and it passes up through either
// caller.
QString TextProcentSectiune(const Sectiune& sectiune)
{
    return TextProcent(sectiune.procent);
}

// Every loop over the sections goes by this count: a negative one gives no sections, and one above
// kMaxSectiuni is cut to it.
int NrSectiuni(const Evaluare& evaluare)
{
    return std::clamp<int>(evaluare.NrSectiuni(), 0, kMaxSectiuni);
}

// One border line of the table: a corner or tee, 11 characters over the label, then a tee and 8
// characters for each section, and the closing character. Three sections give 1 + 11 + 3 * 9 + 1 =
// 40 characters, and RandText must come to the same width.
void RandChenar(ScriitorRTF& scriitor, int nrSectiuni, qint16 stanga, qint16 teu, qint16 dreapta)
{
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaAldinRTF(false);
    scriitor.SeteazaCursivRTF(false);
    scriitor.AdaugaChenarRTF(stanga);
    for (int k = 0; k < 11; ++k)
        scriitor.AdaugaChenarRTF(kChenarOrizontal);
    for (int i = 0; i < nrSectiuni; ++i) {
        scriitor.AdaugaChenarRTF(teu);
        for (int k = 0; k < 8; ++k)
            scriitor.AdaugaChenarRTF(kChenarOrizontal);
    }
    scriitor.AdaugaChenarRTF(dreapta);
}

// One text line of the table. The label must have 10 characters, since the space AdaugaTextRTF
// puts before its text makes them the 11 of RandChenar. For the same reason celula must fill
// exactly 8 characters, leading space included, or the borders to its right move out of line.
template <typename Celula>
void RandText(ScriitorRTF& scriitor, const Evaluare& evaluare, const QString& eticheta, Celula celula)
{
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaAldinRTF(false);
    scriitor.SeteazaCursivRTF(false);
    scriitor.AdaugaChenarRTF(kChenarVertical);
    scriitor.AdaugaTextRTF(eticheta);
    for (int i = 0; i < NrSectiuni(evaluare); ++i) {
        scriitor.AdaugaChenarRTF(kChenarVertical);
        celula(scriitor, evaluare.Sectiuni()[i]);
    }
    scriitor.AdaugaChenarRTF(kChenarVertical);
}

// Seven spaces and the leading one of AdaugaTextRTF make the 8 of the column. The section is not
// used, but RandText passes it to whatever cell function it is given.
void CelulaGoala(ScriitorRTF& scriitor, const Sectiune&)
{
    scriitor.AdaugaTextRTF(QStringLiteral("       "));
}

void AdaugaTitluri(ScriitorRTF& scriitor)
{
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaMarimeFontRTF(8);
    scriitor.AdaugaTextRTF(QStringLiteral("TELVIR- Studiul 'Sarnova' 2005"));
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();

    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaMarimeFontRTF(20);
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("VELMORA"));
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();
}

// The value is printed as given, so the caller escapes it with TextSigurRTF. AdaugaDateCompletator
// differs: it escapes the value itself.
void AdaugaDatePersoana(ScriitorRTF& scriitor, const QString& eticheta, const QString& valoare)
{
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(eticheta);
    scriitor.SeteazaAldinRTF(false);
    scriitor.AdaugaTextRTF(valoare);
    scriitor.ParagrafNouRTF();
}

void AdaugaPersoana(ScriitorRTF& scriitor, const Evaluare& evaluare)
{
    // The title left bold on, so the first label is bold too.
    scriitor.SeteazaAliniereRTF(0);
    scriitor.SeteazaMarimeFontRTF(12);
    scriitor.AdaugaTextRTF(QStringLiteral("Nume si prenume: "));
    scriitor.SeteazaAldinRTF(false);
    scriitor.AdaugaTextRTF(TextSigurRTF(evaluare.Persoana(CampPersoana::Nume) + QLatin1Char(' ') +
                                        evaluare.Persoana(CampPersoana::Prenume)));
    scriitor.ParagrafNouRTF();

    // The unit is added even when the age is empty, which then prints as " ani" alone.
    AdaugaDatePersoana(scriitor, QStringLiteral("Varsta: "),
                       TextSigurRTF(evaluare.Persoana(CampPersoana::Varsta)) + QStringLiteral(" ani"));
    AdaugaDatePersoana(scriitor, QStringLiteral("Adresa: "),
                       TextSigurRTF(evaluare.Persoana(CampPersoana::Adresa)));
    AdaugaDatePersoana(scriitor, QStringLiteral("Tip si grad de handicap: "),
                       TextSigurRTF(evaluare.Persoana(CampPersoana::TipHandicap)));
    scriitor.ParagrafNouRTF();
}

// Takes the value as typed; one already passed through TextSigurRTF would be escaped twice.
void AdaugaDateCompletator(ScriitorRTF& scriitor, const QString& eticheta, const QString& valoare)
{
    scriitor.SeteazaAldinRTF(true);
    scriitor.SeteazaCursivRTF(true);
    scriitor.AdaugaTextRTF(eticheta);
    scriitor.SeteazaAldinRTF(false);
    scriitor.SeteazaCursivRTF(false);
    scriitor.AdaugaTextRTF(TextSigurRTF(valoare));
    scriitor.ParagrafNouRTF();
}

void AdaugaCompletator(ScriitorRTF& scriitor, const Evaluare& evaluare)
{
    AdaugaDateCompletator(scriitor, QStringLiteral("Data completarii: "),
                          evaluare.Persoana(CampPersoana::DataCompletarii));
    AdaugaDateCompletator(scriitor, QStringLiteral("Numele, prenumele persoanei care a completat grila: "),
                          evaluare.Persoana(CampPersoana::NumeCompletator));
    AdaugaDateCompletator(scriitor, QStringLiteral("Functia si locul de munca: "),
                          evaluare.Persoana(CampPersoana::FunctiaLocMunca));
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();
}

// Room for the handwritten signature.
void AdaugaSemnatura(ScriitorRTF& scriitor)
{
    scriitor.SeteazaAliniereRTF(2);
    scriitor.SeteazaAldinRTF(true);
    scriitor.SeteazaCursivRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("Semnatura,"));
    for (int k = 0; k < 8; ++k)
        scriitor.ParagrafNouRTF();
}

} // namespace

// When EroarePunctaj is thrown the document is left unclosed in the writer, so the caller must
// drop that writer and not save its text.
void ConstruiesteFisaRTF(ScriitorRTF& scriitor, const Evaluare& evaluare)
{
    scriitor.IncepeDocumentRTF();
    AdaugaTitluri(scriitor);
    AdaugaPersoana(scriitor, evaluare);
    AdaugaCompletator(scriitor, evaluare);
    AdaugaSemnatura(scriitor);

    // AdaugaSemnatura ends with alignment 2 and italic on. AdaugaSectiuneRTF sets no alignment of
    // its own, and without sections the summary heading would follow directly, and it sets no
    // italic.
    scriitor.SeteazaAliniereRTF(0);
    scriitor.SeteazaCursivRTF(false);
    for (int i = 0; i < NrSectiuni(evaluare); ++i)
        AdaugaSectiuneRTF(scriitor, evaluare.Sectiuni()[i]);

    // Must stay the last part: it changes the font and does not change it back.
    AdaugaSituatiaCentralizataRTF(scriitor, evaluare);
    scriitor.InchideDocumentRTF();
}

QString ConstruiesteFisaRTF(const Evaluare& evaluare)
{
    ScriitorRTF scriitor;
    ConstruiesteFisaRTF(scriitor, evaluare);
    return scriitor.Text();
}

RezultatScriere SalveazaFisaRTF(const Evaluare& evaluare, const QString& cale)
{
    ScriitorRTF scriitor;
    try {
        // The whole sheet is built in memory before the file is touched, so a failure here leaves
        // whatever is at cale as it was.
        ConstruiesteFisaRTF(scriitor, evaluare);
    } catch (const EroarePunctaj& e) {
        // Only a section whose stored percentage cannot be shown gets here.
        return {false, MotivScriereEsuata(cale, e.mesaj())};
    }
    return scriitor.ScrieFisierRTF(cale);
}

void AdaugaSectiuneRTF(ScriitorRTF& scriitor, const Sectiune& sectiune)
{
    scriitor.SeteazaCursivRTF(true);
    scriitor.SeteazaMarimeFontRTF(16);
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(TextSigurRTF(sectiune.nume.toUpper()));
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();

    // Keeps j below kMaxIntrebari whatever count the section holds; a negative count prints no
    // questions.
    const int nrIntrebari = std::clamp<int>(sectiune.nrIntrebari, 0, kMaxIntrebari);
    for (int j = 0; j < nrIntrebari; ++j)
        AdaugaIntrebareRTF(scriitor, sectiune.intrebari[j]);

    AdaugaTotaluriSectiuneRTF(scriitor, sectiune);
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();
}

void AdaugaIntrebareRTF(ScriitorRTF& scriitor, const Intrebare& intrebare)
{
    scriitor.SeteazaCursivRTF(false);
    scriitor.SeteazaMarimeFontRTF(12);
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("     ") + TextSigurRTF(intrebare.text));
    scriitor.ParagrafNouRTF();
    scriitor.ParagrafNouRTF();

    const int nrVariante = std::clamp<int>(intrebare.nrVariante, 0, kMaxVariante);
    for (int k = 0; k < nrVariante; ++k) {
        // The "x" is what marks the answer when a sheet is read back, so it must stay on one
        // variant at most. A variantaAleasa outside the printed range, such as -1, leaves every
        // variant with a dot.
        const QString semn = k == intrebare.variantaAleasa ? QStringLiteral("x ") : QStringLiteral(". ");
        scriitor.SeteazaCursivRTF(false);
        scriitor.SeteazaMarimeFontRTF(20);
        scriitor.SeteazaAldinRTF(true);
        scriitor.AdaugaTextRTF(QStringLiteral("        ") + semn);
        scriitor.SeteazaAldinRTF(false);
        scriitor.SeteazaMarimeFontRTF(12);
        scriitor.AdaugaTextRTF(TextSigurRTF(intrebare.variante[k].text));
        scriitor.ParagrafNouRTF();
    }
    for (int k = 0; k < 4; ++k)
        scriitor.ParagrafNouRTF();
}

// Prints the points stored in the section and computes nothing, so scoring has to come before.
// Both scores share one paragraph.
void AdaugaTotaluriSectiuneRTF(ScriitorRTF& scriitor, const Sectiune& sectiune)
{
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaMarimeFontRTF(13);
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("Punctaj maxim: "));
    scriitor.SeteazaAldinRTF(false);
    scriitor.AdaugaTextRTF(QString::number(sectiune.punctajMaxim) + QStringLiteral(" punct(e)   "));

    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("Punctaj realizat: "));
    scriitor.SeteazaAldinRTF(false);
    scriitor.AdaugaTextRTF(QString::number(sectiune.punctaj) + QStringLiteral(" punct(e)   "));
    scriitor.ParagrafNouRTF();

    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaAldinRTF(false);
    scriitor.SeteazaMarimeFontRTF(10);
    scriitor.AdaugaTextRTF(QString(108, QLatin1Char('-')));
    scriitor.ParagrafNouRTF();

    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaMarimeFontRTF(14);
    scriitor.SeteazaAldinRTF(true);
    // The letter is taken from the name as typed, not from the upper-cased title: "autonomie" is
    // headed "AUTONOMIE" but gives "Grad de integrare a: ".
    scriitor.AdaugaTextRTF(QStringLiteral("Grad de integrare ") +
                           TextSigurRTF(LiteraSectiune(sectiune.nume)) + QStringLiteral(": "));
    scriitor.SeteazaAldinRTF(false);
    scriitor.AdaugaTextRTF(TextProcentSectiune(sectiune));
    for (int k = 0; k < 4; ++k)
        scriitor.ParagrafNouRTF();
}

// ---- Summary table ----

void AdaugaSituatiaCentralizataRTF(ScriitorRTF& scriitor, const Evaluare& evaluare)
{
    // Sizes the border lines, while RandText asks NrSectiuni itself; both must get the same count
    // for the lines to be equally long.
    const int nrSectiuni = NrSectiuni(evaluare);
    for (int k = 0; k < 4; ++k)
        scriitor.ParagrafNouRTF();
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaMarimeFontRTF(20);
    scriitor.SeteazaAldinRTF(true);
    scriitor.AdaugaTextRTF(QStringLiteral("Situatia Centralizata:"));
    scriitor.ParagrafNouRTF();

    // Courier New from here to the end of the document, so that the columns line up.
    scriitor.AdaugaTextRTF(QStringLiteral("\\f1"));
    scriitor.SeteazaAliniereRTF(1);
    scriitor.SeteazaAldinRTF(false);
    scriitor.SeteazaCursivRTF(false);
    scriitor.SeteazaMarimeFontRTF(9);

    RandChenar(scriitor, nrSectiuni, kChenarStangaSus, kChenarTeuSus, kChenarDreaptaSus);
    scriitor.ParagrafNouRTF();
    RandText(scriitor, evaluare, QStringLiteral("  ARIA    "), [](ScriitorRTF& celula, const Sectiune& s) {
        celula.AdaugaTextRTF(QStringLiteral("  ") + TextSigurRTF(LiteraSectiune(s.nume)) +
                             QStringLiteral(".   "));
    });
    scriitor.ParagrafNouRTF();
    RandChenar(scriitor, nrSectiuni, kChenarTeuStanga, kChenarCruce, kChenarTeuDreapta);
    scriitor.ParagrafNouRTF();
    // No border line separates this line and the next two: together they are one table row, three
    // lines high, with the label spread over them and the percentages on the middle one.
    RandText(scriitor, evaluare, QStringLiteral(" GRAD DE  "), CelulaGoala);
    scriitor.ParagrafNouRTF();
    RandText(scriitor, evaluare, QStringLiteral("INTEGRARE "), AdaugaCelulaProcentRTF);
    scriitor.ParagrafNouRTF();
    RandText(scriitor, evaluare, QStringLiteral("   (%)    "), CelulaGoala);
    scriitor.ParagrafNouRTF();
    RandChenar(scriitor, nrSectiuni, kChenarStangaJos, kChenarTeuJos, kChenarDreaptaJos);
    scriitor.ParagrafNouRTF();
}

void AdaugaCelulaProcentRTF(ScriitorRTF& scriitor, const Sectiune& sectiune)
{
    const QString text = TextProcentSectiune(sectiune);
    // Spaces before and after, by length; an odd space goes after for 3, before for 5 and 7.
    static constexpr int kInainte[] = {3, 2, 2, 2, 1, 1};
    static constexpr int kDupa[] = {3, 3, 2, 1, 1, 0};
    // For each length the two paddings and the text add up to 8. "33,33%" has 6 characters, so
    // index 4 gives 1 + 6 + 1; "100,00%" has 7, so index 5 gives 1 + 7 + 0.
    const qsizetype lungime = text.size();
    // Also keeps lungime - 2 within 0 to 5, the indexes of the two tables.
    if (lungime < 2 || lungime > 7)
        return;
    // AdaugaLipitRTF and not AdaugaTextRTF, whose leading space would make the cell 9 characters
    // wide.
    scriitor.AdaugaLipitRTF(QString(kInainte[lungime - 2], QLatin1Char(' ')));
    scriitor.AdaugaLipitRTF(text);
    scriitor.AdaugaLipitRTF(QString(kDupa[lungime - 2], QLatin1Char(' ')));
}
