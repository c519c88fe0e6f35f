#pragma once

#include "archive/records/FisaArhivata.h"
#include "archive/records/FiseVechi.h"
#include "archive/records/RandArhiva.h"
#include "archive/records/StareTrimitere.h"
#include "shell/ButonImagine.h"

#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QScrollArea>
#include <QWidget>
#include <optional>

class GraficProgres;
class ModelArhiva;

// Under the archive's list, what it keeps of the evaluation chosen there: who was evaluated,
// by whom and when, the sheet's saved versions, the child's progress over every evaluation
// linked to it, and how many evaluations with the same names are not linked yet. Its
// buttons are the window's to answer. Placed in twips in the window, transparent over its
// skin; its controls are laid out from the panel's own corner.
class Program;

class PanouDetalii : public QWidget
{
    Q_OBJECT
public:
    PanouDetalii(Program& program, QWidget* parinte, int stanga, int sus);
    ~PanouDetalii() override;

    // Each line of the details whole, a long one wrapped; the area scrolls only for texts
    // longer than anyone types.
    QScrollArea* scrDetalii;
    QLabel* lblCopil; // names and age, or why none is shown
    QLabel* lblTipHandicap;
    QLabel* lblAdresa;
    QLabel* lblEvaluator;
    QLabel* lblStare;
    // Where the evaluation stands with the service's server; empty without one.
    QLabel* lblTrimitere;
    QLabel* lblEditie; // the edition of the questionnaire it was made with
    // The saved version chosen in the list: its results, section by section; empty without one.
    QLabel* lblVersiune;
    // Under it, for an evaluation in conflict: its two copies and the choice (the window's to answer).
    ButonImagine* imgConflict;
    QLabel* lblVersiuni;
    QListWidget* lstVersiuni;
    GraficProgres* picGrafic;
    QLabel* lblLegare;
    ButonImagine* imgLeaga;
    ButonImagine* imgGraficPng;
    ButonImagine* imgGraficPdf;

    // Shows r, read again from the archive, or (nullopt) that none is chosen; the list
    // lends the rows of the child's evaluations to the chart.
    void Arata(const std::optional<RandArhiva>& r, const ModelArhiva& model);

    // The chosen one's state with the server (nullopt: none), why the server refused it and
    // the login that began it there (with whether this login may correct it).
    void ArataTrimiterea(std::optional<StareTrimitere> stare, const QString& refuz,
                         const QString& inceputaDe = QString());

    // The saved version chosen in the list, nullptr when none is.
    const VersiuneFisa* VersiuneAleasa() const;
    // The sheet of past years the evaluation was read back from, first in the list when it has
    // one, when it is the one chosen; nullptr otherwise.
    const FisaVeche* FisaVecheAleasa() const;

    // The chosen one's child: every evaluation linked to it.
    const QList<RandArhiva>& Copil() const { return m_copil; }
    // Same names, not linked yet.
    const QList<qint64>& AceleasiNume() const { return m_aceleasiNume; }

signals:
    // Enter or a double click on a saved version: to be opened and read; on the sheet of past
    // years: to be saved as it was.
    void versiuneDeschisa();

private:
    void lstVersiuni_CurrentRowChanged(int rand);
    QLabel* eticheta(const QString& nume, const QString& text, int stanga, int sus, int latime, int inaltime,
                     Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter);
    ButonImagine* buton(const QString& nume, const QString& cheie, int stanga, int sus);
    void construiesteDetaliile();
    void arataDetaliile(const RandArhiva& r, const QString& editie);
    void arataVersiunile(const RandArhiva& r);
    void arataProgresul(const RandArhiva& r, const ModelArhiva& model);
    void arataLegarea(qint64 id);

    Program& m_program;
    int m_stanga; // the panel's corner in the window, in twips
    int m_sus;
    QList<RandArhiva> m_copil;
    QList<qint64> m_aceleasiNume;
    QList<VersiuneFisa> m_versiuni; // in the rows of the list, after the sheet's
    std::optional<FisaVeche> m_fisaVeche;
};
