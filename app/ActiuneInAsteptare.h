#pragma once

#include <QObject>

// The pending action: the question the question box asks, whose yes and no act on it,
// or the step that waits for the save dialog to complete a save.
enum class Actiune {
    Niciuna,
    // "Sigur doriti sa incepeti o noua fisa?"
    SigurNouaFisa,
    // "Doriti sa salvati fisa curenta?"
    Salvare,
    // A new sheet starts once the save dialog has saved the current one.
    DatePentruNouaFisa,
    // The person data form was confirmed with empty boxes.
    DatePentruModificare,
    // An unfinished evaluation from the archive is offered at start.
    ContinuaFisa,
    // The archive was found damaged at start: its newest good copy is offered.
    FolosesteCopia,
    // The archive window's questions.
    StergeDinArhiva,
    LeagaInArhiva,
};

// The dialogs' pending action, the program's (Program::Actiunea). It belongs to the question open
// on screen, not to the evaluation: a new sheet or another evaluation put on screen leaves it as it
// is.
class ActiuneInAsteptare : public QObject
{
    Q_OBJECT
public:
    explicit ActiuneInAsteptare(QObject* parinte = nullptr);

    Actiune Valoare() const;
    void SeteazaActiune(Actiune actiune);

signals:
    // After a change; setting the action it already is announces nothing.
    void actiuneSchimbata();

private:
    Actiune m_actiune = Actiune::Niciuna;
};
