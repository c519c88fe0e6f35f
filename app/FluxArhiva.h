#pragma once

#include "app/ActiuneInAsteptare.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/RandArhiva.h"
#include "evaluare/Evaluare.h"

#include <QList>
#include <QObject>
#include <QString>

class Program;
class RanduriArhivei;

// What the archive window's commands do to the program: open an evaluation again on the
// main window, begin its re-evaluation, link evaluations of the same child, delete them.
// The window chooses and shows; this does, asks the questions and takes their answers.
// The window owns it, so an answer that comes after the window closed is dropped.
class FluxArhiva : public QObject
{
    Q_OBJECT
public:
    explicit FluxArhiva(Program& program, QObject* parinte = nullptr);
    ~FluxArhiva() override;

    // Puts aleasa on the main window in place of the evaluation there, which stays in the
    // archive as it was, and closes the archive window. One only on the server is brought
    // here first, in the background; it is opened once it is here. It comes with the edition of the
    // questionnaire it was made with; one whose edition the archive lacks, or gone from the
    // archive, stays where it is and the user is told.
    void Deschide(const RandArhiva& aleasa);
    // Puts one of aleasa's saved versions on the main window the same way, to be read only:
    // nothing of it is written, and the evaluation itself stays as the archive holds it.
    void DeschideVersiunea(const RandArhiva& aleasa, const VersiuneFisa& versiune);

    // Begins a new evaluation of anterioara's child, linked to it, with its person data:
    // the one on screen is left in the archive and the answers start empty. False when
    // the program runs without an archive (nothing was done). The data form comes next.
    [[nodiscard]] bool Reevalueaza(const RandArhiva& anterioara);

    // Asks whether to link to aleasa's child the evaluations with the same names; each
    // joins through the first evaluation of its own chain of re-evaluations.
    void IntreabaLegarea(const RandArhiva& aleasa, const QList<qint64>& aceleasiNume,
                         const RanduriArhivei& model);

    // Asks intrebare before deleting ids for good. Refused with a message, before any
    // question, when one of them is being worked on here or in another running copy.
    void IntreabaStergerea(const QList<qint64>& ids, const QString& intrebare, const RanduriArhivei& model);

    // The answer to the question asked last (the pending action is one of its actions).
    void Raspuns(bool da);

signals:
    // The archive changed: the window reads its list again.
    void arhivaSchimbata();

private:
    void aduceSiDeschide(const RandArhiva& aleasa, const QString& caleArhiva);
    void actualizeazaSiDeschide(const RandArhiva& aleasa, const QString& caleArhiva);
    void deschide(const RandArhiva& aleasa, qint64 id);
    void puneFisaPeEcran(const RandArhiva& aleasa, const FisaArhivata& fisa, bool doarCitire);
    void intreaba(Actiune actiune, const QString& intrebare);
    void leaga();
    void sterge();

    Program& m_program;
    bool m_seAduce = false; // an evaluation being brought from the server
    quint64 m_cerere = 0;   // the opening the server's answer is for
    qint64 m_legataDe = 0;
    QList<qint64> m_deLegat;  // first evaluation of each chain, waiting for the answer
    QList<qint64> m_deSters;  // waiting for the answer to the deleting question
    QList<RandArhiva> m_fise; // the ones asked about, as the list showed them
};

// The question box's answer when the archive window asked: reaches the flow that asked.
void RaspunsArhiva(Program& program, bool da);
