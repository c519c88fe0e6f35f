#pragma once

#include "evaluare/EditieChestionar.h"
#include "questionnaire/TipulSectiune.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <stdexcept>

// The evaluation in progress: the person texts, the answers, the sections' results and
// whether each is scored, the open section with each section's current question.
//
// Evaluare is the only writer of all of it. The rest of the program reads it through the
// reading methods of the evaluation it is given, and changes it only through this class.
// Every change is announced by a signal after it is made, so that the screens redraw and
// the archive writes; a write that changes nothing announces nothing.

// The eight person texts, in the order of the person data form.
enum class CampPersoana {
    Nume,
    Prenume,
    Varsta,
    Adresa,
    TipHandicap,
    NumeCompletator,
    FunctiaLocMunca,
    DataCompletarii
};
constexpr int kCampuriPersoana = 8;
using DatePersoana = std::array<QString, kCampuriPersoana>;

// One section's share of an evaluation.
struct StareSectiune {
    // The chosen variant of each question slot (only the first nrIntrebari are used).
    std::array<qint16, kMaxIntrebari> raspunsuri{};
    bool punctata = false;
    qint16 punctaj = 0;
    qint16 punctajMaxim = 0;
    float procent = 0.0f;
    // The question the section shows when opened; nrIntrebari stands for its results view.
    qint16 intrebareCurenta = 0;
};

// A whole evaluation, as Stare() gives it and IncarcaStare() takes it back.
struct StareEvaluare {
    DatePersoana persoana;
    std::array<StareSectiune, kMaxSectiuni> sectiuni{};
    qint16 sectiuneCurenta = 0;
};

// A saved evaluation that does not fit the questionnaire read at start.
class EroareEvaluare : public std::runtime_error
{
public:
    explicit EroareEvaluare(const QString& mesaj);
    QString mesaj() const;
};

class Evaluare : public QObject
{
    Q_OBJECT
public:
    explicit Evaluare(QObject* parinte = nullptr);

    // ---- Reading
    // The questionnaire in use, with the answers (intrebari[j].variantaAleasa) and the results
    // (punctaj, punctajMaxim, procent) of each section; NrSectiuni() of the slots are in use.
    const std::array<Sectiune, kMaxSectiuni>& Sectiuni() const;
    qint16 NrSectiuni() const;
    // The open section and its current question.
    qint16 SectiuneCurenta() const;
    qint16 IntrebareCurenta() const;
    // The person texts, as the person data form confirmed them.
    QString Persoana(CampPersoana camp) const;
    DatePersoana Persoana() const;
    bool EstePunctata(int sectiune) const;
    // The first of the questionnaire's sections not scored yet, or -1 when all are.
    int PrimaNepunctata() const;
    // The question section i opens at (0 for an index outside the questionnaire).
    qint16 IntrebareCurenta(int sectiune) const;
    StareEvaluare Stare() const;
    // The edition of the questionnaire the evaluation is made with, as IncarcaEditia installed
    // it or IncarcaStare loaded the evaluation with it; null for a questionnaire installed from
    // its sections alone.
    const std::shared_ptr<const EditieChestionar>& Editie() const { return m_editie; }
    // The edition new sheets on this evaluation are made with: the questionnaire read last into
    // it with IncarcaEditiaCurenta (null before). Loading an evaluation made with another edition
    // leaves it as it is.
    const std::shared_ptr<const EditieChestionar>& EditiaCurenta() const { return m_editiaCurenta; }

    // ---- Writing
    // Installs a questionnaire just read (texts, counts, points) with a clean evaluation:
    // no answers, nothing scored, every section at its first question. The person texts
    // are kept.
    void IncarcaChestionar(const std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16 nrSectiuni);
    // The same with the questionnaire of an edition, which Editie() names before the signals.
    void IncarcaEditia(std::shared_ptr<const EditieChestionar> editie);
    // The same, the edition becoming the current one, the one new sheets are made with; it is
    // the current one already while the signals are sent.
    void IncarcaEditiaCurenta(std::shared_ptr<const EditieChestionar> editie);

    // All eight texts at once, as the person data form confirms them.
    void SeteazaPersoana(const DatePersoana& date);

    // Records variant v as the answer of question j of section i; indexes outside the
    // fixed bounds are ignored. A scored section is scored again at once, so that its
    // results always match its answers; when that fails the section is no longer scored.
    void AlegeVarianta(int sectiune, int intrebare, int varianta);

    // Scores section i from its answers and marks it scored. Throws EroarePunctaj and
    // changes nothing when the section cannot be scored.
    void PuncteazaSectiune(int sectiune);

    // Makes section i the open one; IntrebareCurenta() becomes the question it was left at.
    void DeschideSectiune(int sectiune);
    // Moves the open section to question q (its results view when q = nrIntrebari).
    void SeteazaIntrebareCurenta(int intrebare);

    // The reset for a new sheet: clears the four person texts of the child (the age
    // becomes "0"; the evaluator's three texts stay), the answers of the questions in
    // use, all results and scored marks, and every position back to section 0,
    // question 0. The questionnaire stays as read.
    void ReseteazaFisa();

    // Replaces the evaluation with a saved one, for instance after a crash. The
    // results are computed again from the answers; a section that cannot be scored is
    // loaded open. Throws EroareEvaluare, changing nothing, when an answer is not one
    // of its question's variants. Positions outside their section start it afresh.
    void IncarcaStare(const StareEvaluare& stare);
    // The same with the questionnaire it was made with, installed in the same step (an
    // evaluation made with another edition of the questionnaire). Throws EroareEvaluare,
    // changing nothing, when an answer is not one of its question's variants there.
    // rezultateDate: the results are stare's own, never computed (an edition read from sheets
    // of past years has no points to compute them with); its answers and results then stay as
    // loaded until another evaluation or questionnaire takes their place.
    void IncarcaStare(const StareEvaluare& stare, const std::array<Sectiune, kMaxSectiuni>& sectiuni,
                      qint16 nrSectiuni, bool rezultateDate = false);
    // The same with the questionnaire of the edition it was made with, which Editie() names
    // before the signals; the results are stare's own for an edition read from sheets.
    void IncarcaStare(const StareEvaluare& stare, std::shared_ptr<const EditieChestionar> editie);
    // Whether the results on screen are the ones loaded with IncarcaStare(..., true).
    bool RezultateDate() const { return m_rezultateDate; }

signals:
    void persoanaSchimbata();
    void raspunsSchimbat(int sectiune, int intrebare);
    // The section's results or its scored mark changed.
    void rezultatSchimbat(int sectiune);
    // The open section or a section's current question changed.
    void pozitieSchimbata();
    // A new sheet was started by the reset (sent before stareInlocuita).
    void fisaNoua();
    // Another questionnaire was installed (sent before stareInlocuita): its titles and its
    // number of sections may differ.
    void chestionarSchimbat();
    // Everything may have changed at once: a questionnaire, a reset or a saved state.
    void stareInlocuita();
    // After each change announced above: what a listener
    // that keeps the whole evaluation (the archive) needs.
    void schimbata();

private:
    bool rescoreaza(int sectiune);
    void anuntaInlocuirea();
    void aplicaStarea(const StareEvaluare& stare);
    void instaleaza(const std::array<Sectiune, kMaxSectiuni>& sectiuni, qint16 nrSectiuni,
                    std::shared_ptr<const EditieChestionar> editie);
    void incarcaCuChestionar(const StareEvaluare& stare, const std::array<Sectiune, kMaxSectiuni>& sectiuni,
                             qint16 nrSectiuni, bool rezultateDate,
                             std::shared_ptr<const EditieChestionar> editie);

    std::array<Sectiune, kMaxSectiuni> m_sectiuni{};
    qint16 m_nrSectiuni = 0;
    DatePersoana m_persoana;
    qint16 m_sectiuneCurenta = 0;
    qint16 m_intrebareCurenta = 0;
    std::array<bool, kMaxSectiuni> m_punctate{};
    std::array<qint16, kMaxSectiuni> m_intrebari{};
    bool m_rezultateDate = false;
    std::shared_ptr<const EditieChestionar> m_editie;
    std::shared_ptr<const EditieChestionar> m_editiaCurenta;
};
