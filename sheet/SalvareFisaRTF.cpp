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
    const int lungime = (nume.size() > 1 && nume[0].isHighSurrogate() && nume[1].isLowSurrogate()) ? 2 : 1;
    return nume.left(lungime);
}

QString TextProcentSectiune(const Sectiune& sectiune)
{
    return TextProcent(sectiune.procent);
}

int NrSectiuni()
{
    return std::clamp<int>(Evaluare::Instanta().NrSectiuni(), 0, kMaxSectiuni);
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
        celula(Evaluare::Instanta().Sectiuni()[i]);
    }
    AdaugaChenarRTF(kChenarVertical);
}

void CelulaGoala(const Sectiune&)
{
    AdaugaTextRTF(QStringLiteral("       "));
}

} // namespace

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
    AdaugaTextRTF(TextSigurRTF(Evaluare::Instanta().Persoana(CampPersoana::Nume) + QLatin1Char(' ') +
                               Evaluare::Instanta().Persoana(CampPersoana::Prenume)));
    ParagrafNouRTF();

    const auto dataPersoana = [](const QString& eticheta, const QString& valoare) {
        SeteazaAldinRTF(true);
        AdaugaTextRTF(eticheta);
        SeteazaAldinRTF(false);
        AdaugaTextRTF(valoare);
        ParagrafNouRTF();
    };
    dataPersoana(QStringLiteral("Varsta: "),
                 TextSigurRTF(Evaluare::Instanta().Persoana(CampPersoana::Varsta)) + QStringLiteral(" ani"));
    dataPersoana(QStringLiteral("Adresa: "),
                 TextSigurRTF(Evaluare::Instanta().Persoana(CampPersoana::Adresa)));
    dataPersoana(QStringLiteral("Tip si grad de handicap: "),
                 TextSigurRTF(Evaluare::Instanta().Persoana(CampPersoana::TipHandicap)));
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
    dataCompletator(QStringLiteral("Data completarii: "),
                    Evaluare::Instanta().Persoana(CampPersoana::DataCompletarii));
    dataCompletator(QStringLiteral("Numele, prenumele persoanei care a completat grila: "),
                    Evaluare::Instanta().Persoana(CampPersoana::NumeCompletator));
    dataCompletator(QStringLiteral("Functia si locul de munca: "),
                    Evaluare::Instanta().Persoana(CampPersoana::FunctiaLocMunca));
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
        AdaugaSectiuneRTF(Evaluare::Instanta().Sectiuni()[i]);

    AdaugaSituatiaCentralizataRTF();
    InchideDocumentRTF();
}

RezultatScriere SalveazaFisaRTF(const QString& cale)
{
    try {
        ConstruiesteFisaRTF();
    } catch (const EroarePunctaj& e) {
        // Only a section whose stored percentage cannot be shown gets here.
        return {false, MotivScriereEsuata(cale, e.mesaj())};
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
