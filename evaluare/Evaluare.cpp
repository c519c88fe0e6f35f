/*
 * Keeps one evaluation in memory and announces its changes by signals. Answers and results are
 * stored inside the questionnaire's own sections, with the scored marks and positions in arrays
 * beside them under the same section index, so a new questionnaire replaces them all together.
 * Small edits check their arguments, write, then emit a signal of their own followed by schimbata.
 * A fresh questionnaire, a reset and a loaded state rewrite nearly everything and end in
 * anuntaInlocuirea. Loading validates the answers first, then aplicaStarea rebuilds the fields.
 */
#include "evaluare/Evaluare.h"

#include "scoring/Punctaj.h"

#include <algorithm>

namespace
{

bool inSectiuni(int i)
{
    return i >= 0 && i < kMaxSectiuni;
}

bool inIntrebari(int j)
{
    return j >= 0 && j < kMaxIntrebari;
}

// The section's questions in use, within its 21 slots.
int intrebariFolosite(const Sectiune& s)
{
    // The count comes with the questionnaire, so it is clamped before it bounds a loop: 25 gives
    // 21 and -1 gives 0.
    return std::clamp<int>(s.nrIntrebari, 0, kMaxIntrebari);
}

// An answer that names one of the question's variants (variant 0 for a question without any).
bool raspunsValid(const Intrebare& q, qint16 v)
{
    // For a question with 3 variants, 0, 1 and 2 pass while 3 and -1 fail. Zero passes even when
    // nrVariante is 0, because it is also the value of an unanswered slot.
    return v == 0 || (v > 0 && v < q.nrVariante && v < kMaxVariante);
}

} // namespace

// Both conversions use UTF-8, so letters with diacritics come back from mesaj() unchanged.
EroareEvaluare::EroareEvaluare(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroareEvaluare::mesaj() const
{
    return QString::fromStdString(what());
}

Evaluare::Evaluare(QObject* parinte) : QObject(parinte) {}

const std::array<Sectiune, kMaxSectiuni>& Evaluare::Sectiuni() const
{
    return m_sectiuni;
}

qint16 Evaluare::NrSectiuni() const
{
    return m_nrSectiuni;
}

qint16 Evaluare::SectiuneCurenta() const
{
    return m_sectiuneCurenta;
}

qint16 Evaluare::IntrebareCurenta() const
{
    return m_intrebareCurenta;
}

QString Evaluare::Persoana(CampPersoana c) const
{
    return m_persoana[static_cast<size_t>(c)];
}

DatePersoana Evaluare::Persoana() const
{
    return m_persoana;
}

bool Evaluare::EstePunctata(int sectiune) const
{
    // The range test comes first because it guards the array index; an unused slot counts as not
    // scored.
    return inSectiuni(sectiune) && sectiune < m_nrSectiuni && m_punctate[sectiune];
}

int Evaluare::PrimaNepunctata() const
{
    for (int i = 0; i < m_nrSectiuni && i < kMaxSectiuni; ++i) {
        if (!m_punctate[i])
            return i;
    }
    return -1;
}

qint16 Evaluare::IntrebareCurenta(int sectiune) const
{
    return inSectiuni(sectiune) ? m_intrebari[sectiune] : qint16(0);
}

StareEvaluare Evaluare::Stare() const
{
    StareEvaluare stare;
    stare.persoana = Persoana();
    stare.sectiuneCurenta = m_sectiuneCurenta;
    for (int i = 0; i < kMaxSectiuni; ++i) {
        const Sectiune& s = m_sectiuni[i];
        StareSectiune& t = stare.sectiuni[i];
        // All slots are copied, used or not; aplicaStarea sets the unused ones to 0 on the way
        // back.
        for (int j = 0; j < kMaxIntrebari; ++j)
            t.raspunsuri[j] = s.intrebari[j].variantaAleasa;
        t.punctata = m_punctate[i];
        t.punctaj = s.punctaj;
        t.punctajMaxim = s.punctajMaxim;
        t.procent = s.procent;
        t.intrebareCurenta = m_intrebari[i];
    }
    return stare;
}

void Evaluare::IncarcaChestionar(const std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16 nrSectiuni)
{
    instaleaza(sectiuni, nrSectiuni, nullptr);
}

void Evaluare::IncarcaEditia(std::shared_ptr<const EditieChestionar> editie)
{
    // Needs a non-null edition with its questionnaire read. The pointer is passed as a copy, so
    // this parameter keeps the sections alive while instaleaza reads them by reference.
    instaleaza(editie->chestionar->sectiuni, editie->chestionar->nrSectiuni, editie);
}

void Evaluare::IncarcaEditiaCurenta(std::shared_ptr<const EditieChestionar> editie)
{
    // Copied before the move below, which leaves the parameter empty.
    m_editiaCurenta = editie;
    IncarcaEditia(std::move(editie));
}

void Evaluare::instaleaza(const std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16 nrSectiuni,
                          std::shared_ptr<const EditieChestionar> editie)
{
    // The sections first: they may be the edition's being replaced.
    m_sectiuni = sectiuni;
    m_nrSectiuni = nrSectiuni;
    m_editie = std::move(editie);
    // Must be cleared here: while it is set, AlegeVarianta and PuncteazaSectiune refuse to work,
    // and the new questionnaire could not be filled in.
    m_rezultateDate = false;
    m_punctate.fill(false);
    m_intrebari.fill(0);
    m_sectiuneCurenta = 0;
    m_intrebareCurenta = 0;
    // Sent only after all fields are set, so a listener that reads back at once finds the new
    // sections with clean marks and positions.
    emit chestionarSchimbat();
    anuntaInlocuirea();
}

void Evaluare::SeteazaPersoana(const DatePersoana& date)
{
    if (date == Persoana())
        return;
    m_persoana = date;
    emit persoanaSchimbata();
    emit schimbata();
}

// Ignored when the variant is already chosen or the results were loaded as given, since those
// cannot be computed again from changed answers. The signals go out as raspunsSchimbat, then
// rezultatSchimbat if the section was scored, then schimbata.
void Evaluare::AlegeVarianta(int sectiune, int intrebare, int varianta)
{
    if (!inSectiuni(sectiune) || !inIntrebari(intrebare) || varianta < 0 || varianta >= kMaxVariante)
        return;
    qint16& aleasa = m_sectiuni[sectiune].intrebari[intrebare].variantaAleasa;
    if (aleasa == varianta || m_rezultateDate)
        return;
    aleasa = static_cast<qint16>(varianta);
    emit raspunsSchimbat(sectiune, intrebare);
    // Done before schimbata, so a listener that takes the whole state there never pairs the new
    // answer with the old result.
    if (m_punctate[sectiune])
        rescoreaza(sectiune);
    emit schimbata();
}

// Keeps the scoring error inside, since the answer itself is already recorded and stays. The
// signal is sent on failure too, because the lost mark must also reach the screen.
bool Evaluare::rescoreaza(int sectiune)
{
    try {
        CalculeazaPunctajSectiune(m_sectiuni[sectiune]);
    } catch (const EroarePunctaj&) {
        // Results that no longer match the answers must not stay on show or go on the sheet.
        m_punctate[sectiune] = false;
    }
    emit rezultatSchimbat(sectiune);
    return m_punctate[sectiune];
}

void Evaluare::PuncteazaSectiune(int sectiune)
{
    if (!inSectiuni(sectiune) || m_rezultateDate)
        return;
    // An exception leaves from here, before the mark is set and before any signal.
    CalculeazaPunctajSectiune(m_sectiuni[sectiune]);
    m_punctate[sectiune] = true;
    emit rezultatSchimbat(sectiune);
    emit schimbata();
}

void Evaluare::DeschideSectiune(int sectiune)
{
    if (!inSectiuni(sectiune))
        return;
    // The open section's position is held twice, in m_intrebareCurenta and in m_intrebari, and the
    // writing methods keep the two equal. Opening the section already open therefore announces
    // nothing.
    if (m_sectiuneCurenta == sectiune && m_intrebareCurenta == m_intrebari[sectiune])
        return;
    m_sectiuneCurenta = static_cast<qint16>(sectiune);
    m_intrebareCurenta = m_intrebari[sectiune];
    emit pozitieSchimbata();
    emit schimbata();
}

void Evaluare::SeteazaIntrebareCurenta(int intrebare)
{
    // kMaxIntrebari itself is the results view of a section of 21 questions.
    if (intrebare < 0 || intrebare > kMaxIntrebari || intrebare == m_intrebareCurenta)
        return;
    m_intrebareCurenta = static_cast<qint16>(intrebare);
    // Remembered per section: leave section 2 at question 7, open section 3, and
    // DeschideSectiune(2) returns to question 7.
    m_intrebari[m_sectiuneCurenta] = m_intrebareCurenta;
    emit pozitieSchimbata();
    emit schimbata();
}

void Evaluare::ReseteazaFisa()
{
    // Lets the new sheet take answers and be scored even when the previous one was loaded with
    // given results.
    m_rezultateDate = false;
    for (CampPersoana c :
         {CampPersoana::Nume, CampPersoana::Prenume, CampPersoana::Adresa, CampPersoana::TipHandicap})
        m_persoana[static_cast<size_t>(c)].clear();
    m_persoana[static_cast<size_t>(CampPersoana::Varsta)] = QStringLiteral("0");
    for (int i = 0; i < m_nrSectiuni && i < kMaxSectiuni; ++i) {
        Sectiune& s = m_sectiuni[i];
        for (int j = 0; j < intrebariFolosite(s); ++j)
            s.intrebari[j].variantaAleasa = 0;
        s.punctaj = 0;
        s.punctajMaxim = 0;
        s.procent = 0.0f;
    }
    m_punctate.fill(false);
    m_intrebari.fill(0);
    m_sectiuneCurenta = 0;
    m_intrebareCurenta = 0;
    emit fisaNoua();
    anuntaInlocuirea();
}

namespace
{

// Throws EroareEvaluare when an answer of stare is not one of its question's variants in sectiuni.
void VerificaRaspunsurile(const StareEvaluare& stare, const std::array<Sectiune, kMaxSectiuni>& sectiuni,
                          qint16 nrSectiuni)
{
    // Only sections and questions in use are checked; whatever the state holds in other slots is
    // dropped by aplicaStarea, so it cannot make a load fail.
    for (int i = 0; i < nrSectiuni && i < kMaxSectiuni; ++i) {
        const Sectiune& s = sectiuni[i];
        for (int j = 0; j < intrebariFolosite(s); ++j) {
            const qint16 v = stare.sectiuni[i].raspunsuri[j];
            if (!raspunsValid(s.intrebari[j], v)) {
                // The message counts from one: index 4 with answer 2 is reported as question 5,
                // variant 3.
                throw EroareEvaluare(QStringLiteral("Evaluarea salvata nu se potriveste cu chestionarul: "
                                                    "intrebarea %1 din sectiunea '%2' nu are varianta %3.")
                                         .arg(j + 1)
                                         .arg(s.nume)
                                         .arg(v + 1));
            }
        }
    }
}

} // namespace

void Evaluare::IncarcaStare(const StareEvaluare& stare)
{
    // Checked whole before anything changes.
    VerificaRaspunsurile(stare, m_sectiuni, m_nrSectiuni);
    // Set before aplicaStarea, which uses it to choose between computing the results and copying
    // them.
    m_rezultateDate = false;
    aplicaStarea(stare);
    anuntaInlocuirea();
}

void Evaluare::IncarcaStare(const StareEvaluare& stare, const std::array<Sectiune, kMaxSectiuni>& sectiuni,
                            qint16 nrSectiuni, bool rezultateDate)
{
    incarcaCuChestionar(stare, sectiuni, nrSectiuni, rezultateDate, nullptr);
}

void Evaluare::IncarcaStare(const StareEvaluare& stare, std::shared_ptr<const EditieChestionar> editie)
{
    const ChestionarCitit& chestionar = *editie->chestionar;
    incarcaCuChestionar(stare, chestionar.sectiuni, chestionar.nrSectiuni, editie->dinFise, editie);
}

void Evaluare::incarcaCuChestionar(const StareEvaluare& stare,
                                   const std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16 nrSectiuni,
                                   bool rezultateDate, std::shared_ptr<const EditieChestionar> editie)
{
    // Checked against the incoming sections, not the installed ones, while the evaluation is still
    // untouched.
    VerificaRaspunsurile(stare, sectiuni, nrSectiuni);
    // Copied before m_editie is replaced: the reference may point into the edition held there,
    // which could be released by that assignment.
    m_sectiuni = sectiuni;
    m_nrSectiuni = nrSectiuni;
    m_editie = std::move(editie);
    m_rezultateDate = rezultateDate;
    aplicaStarea(stare);
    emit chestionarSchimbat();
    anuntaInlocuirea();
}

// Expects m_sectiuni, m_nrSectiuni and m_rezultateDate to be in place and the answers verified.
// Emits nothing; the callers announce once everything is consistent.
void Evaluare::aplicaStarea(const StareEvaluare& stare)
{
    m_persoana = stare.persoana;
    for (int i = 0; i < kMaxSectiuni; ++i) {
        Sectiune& s = m_sectiuni[i];
        const StareSectiune& t = stare.sectiuni[i];
        const bool folosita = i < m_nrSectiuni;
        // Slots outside the questionnaire's counts get 0, so leftovers in the saved state do not
        // enter the evaluation.
        for (int j = 0; j < kMaxIntrebari; ++j)
            s.intrebari[j].variantaAleasa =
                folosita && j < intrebariFolosite(s) ? t.raspunsuri[j] : qint16(0);
        // Cleared first, so a section that was not scored in the saved state shows no earlier
        // result.
        s.punctaj = 0;
        s.punctajMaxim = 0;
        s.procent = 0.0f;
        m_punctate[i] = false;
        // Given results are copied as they are; otherwise the saved numbers are ignored and only
        // the scored mark is used, as a request to compute them again.
        if (folosita && t.punctata && m_rezultateDate) {
            s.punctaj = t.punctaj;
            s.punctajMaxim = t.punctajMaxim;
            s.procent = t.procent;
            m_punctate[i] = true;
        } else if (folosita && t.punctata) {
            try {
                CalculeazaPunctajSectiune(s);
                m_punctate[i] = true;
            } catch (const EroarePunctaj&) {
                // Loaded open: the evaluator scores it again and sees why it fails.
            }
        }
        // With n = 12, positions 0 to 11 are kept, 12 (the results view) only if the section ended
        // up scored above, and 13 becomes 0. This is why it runs after the scoring.
        const int n = intrebariFolosite(s);
        const bool pozitieValida = folosita && t.intrebareCurenta >= 0 &&
                                   (t.intrebareCurenta < n || (t.intrebareCurenta == n && m_punctate[i]));
        m_intrebari[i] = pozitieValida ? t.intrebareCurenta : qint16(0);
    }
    m_sectiuneCurenta = stare.sectiuneCurenta >= 0 && stare.sectiuneCurenta < m_nrSectiuni
                            ? stare.sectiuneCurenta
                            : qint16(0);
    // Taken from the corrected array, not from stare, so that both copies of the position agree.
    m_intrebareCurenta = m_intrebari[m_sectiuneCurenta];
}

// The specific signals come before this call; schimbata stays last, so whoever saves on it does so
// after the screens were told.
void Evaluare::anuntaInlocuirea()
{
    emit stareInlocuita();
    emit schimbata();
}
