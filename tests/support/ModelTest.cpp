/*
 * Builds sections in memory and installs them in one evaluation that the whole process shares.
 * IncarcaModel installs what the section builders return, and RaspundeSiPuncteaza then answers and
 * scores it. The two change functions copy the installed model, alter the copy and install it
 * again. What a test leaves in Evaluarea() is still there for the next one, until StergeModel or
 * another install replaces it.
 */
#include "ModelTest.h"
#include "evaluare/Evaluare.h"

#include <array>
#include <memory>

namespace ModelTest
{

Evaluare& Evaluarea()
{
    // Created at the first call, so other static objects may use it whatever order they are
    // initialised in.
    static Evaluare evaluare;
    return evaluare;
}

Sectiune FaSectiune(const QString& nume, const QList<QList<int>>& puncte)
{
    QList<DateIntrebare> intrebari;
    for (int j = 0; j < puncte.size(); ++j) {
        DateIntrebare q{QStringLiteral("%1: intrebarea %2").arg(nume).arg(j + 1), {}};
        for (int k = 0; k < puncte[j].size(); ++k)
            q.variante.append({QStringLiteral("Varianta %1.%2").arg(j + 1).arg(k + 1), qint16(puncte[j][k])});
        intrebari.append(q);
    }
    return SectiuneCuIntrebari(nume, intrebari);
}

Sectiune SectiuneCuIntrebari(const QString& nume, const QList<DateIntrebare>& intrebari)
{
    Sectiune s;
    s.nume = nume;
    s.nrIntrebari = static_cast<qint16>(intrebari.size());
    for (int j = 0; j < intrebari.size(); ++j)
        s.intrebari[j] = FaIntrebare(intrebari[j].text, intrebari[j].variante, 0);
    return s;
}

Intrebare FaIntrebare(const QString& text, const QList<DateVarianta>& variante, qint16 aleasa)
{
    Intrebare q;
    q.text = text;
    q.variantaAleasa = aleasa;
    q.nrVariante = static_cast<qint16>(variante.size());
    for (int k = 0; k < variante.size(); ++k)
        q.variante[k] = {variante[k].text, variante[k].puncte};
    return q;
}

Sectiune SectiuneNotata(const QString& nume, qint16 punctaj, qint16 maxim, float procent)
{
    Sectiune s;
    s.nume = nume;
    s.punctaj = punctaj;
    s.punctajMaxim = maxim;
    s.procent = procent;
    return s;
}

void IncarcaModel(const QList<Sectiune>& sectiuni)
{
    // The slots past the given sections stay default sections.
    std::array<Sectiune, kMaxSectiuni> model{};
    for (int i = 0; i < sectiuni.size() && i < kMaxSectiuni; ++i)
        model[i] = sectiuni[i];
    Evaluarea().IncarcaChestionar(model, static_cast<qint16>(sectiuni.size()));
}

void RaspundeSiPuncteaza(const QList<QList<int>>& alese)
{
    Evaluare& evaluare = Evaluarea();
    for (int i = 0; i < alese.size(); ++i) {
        for (int j = 0; j < alese[i].size(); ++j)
            evaluare.AlegeVarianta(i, j, alese[i][j]);
        // A list shorter than the section leaves it answered in part and not scored: 3 answers to
        // 5 questions do not reach PuncteazaSectiune.
        if (alese[i].size() == Evaluarea().Sectiuni()[i].nrIntrebari)
            evaluare.PuncteazaSectiune(i);
    }
}

void SeteazaCamp(CampPersoana camp, const QString& text)
{
    Evaluare& evaluare = Evaluarea();
    // The person is set as a whole, so the present texts are read first and only the one field is
    // replaced.
    DatePersoana date = evaluare.Persoana();
    date[static_cast<size_t>(camp)] = text;
    evaluare.SeteazaPersoana(date);
}

void SchimbaModelul(const SchimbareModel& schimbare)
{
    // schimbare works on a copy, so the evaluation keeps its own sections until the changed ones
    // are installed in one call.
    auto sectiuni = std::make_unique<std::array<Sectiune, kMaxSectiuni>>(Evaluarea().Sectiuni());
    qint16 nrSectiuni = Evaluarea().NrSectiuni();
    schimbare(*sectiuni, nrSectiuni);
    Evaluarea().IncarcaChestionar(*sectiuni, nrSectiuni);
}

void SchimbaChestionarul(const SchimbareModel& schimbare)
{
    Evaluare& evaluare = Evaluarea();
    // The state has to be copied before SchimbaModelul, whose install starts marks and positions
    // afresh; IncarcaStare then puts it back over the changed questionnaire.
    const auto stare = std::make_unique<StareEvaluare>(evaluare.Stare());
    SchimbaModelul(schimbare);
    evaluare.IncarcaStare(*stare);
}

void StergeModel()
{
    Evaluare& evaluare = Evaluarea();
    // The questionnaire and the person are set by separate calls, so each is emptied by its own.
    evaluare.IncarcaChestionar({}, 0);
    evaluare.SeteazaPersoana({});
}

} // namespace ModelTest
