#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

// One evaluation as the archive keeps it: who was evaluated and by whom, with which
// questionnaire, every answer and result, where the evaluator stood, and what was done
// with the sheet. A plain value; the archive reads and writes it whole.

enum class StareFisa {
    Neterminata, // never saved, or changed after its last save
    Salvata,     // saved as a sheet and not changed since
};

struct SectiuneArhivata {
    QString titlu;
    bool punctata = false; // scored; the three results below count only then
    qint16 punctaj = 0;
    qint16 punctajMaxim = 0;
    float procent = 0.0f;
    qint16 intrebareCurenta = 0; // where the section opens again
    QList<qint16> variante;      // the chosen variant of each question, one per question

    friend bool operator==(const SectiuneArhivata&, const SectiuneArhivata&) = default;
};

enum class TipEveniment {
    Salvare,  // the sheet was written to `cale`
    Tiparire, // the sheet was printed on `imprimanta`
};

struct EvenimentFisa {
    TipEveniment tip = TipEveniment::Salvare;
    QDateTime moment; // UTC
    QString cale;
    QString imprimanta;

    friend bool operator==(const EvenimentFisa&, const EvenimentFisa&) = default;
};

struct FisaArhivata {
    qint64 id = 0; // 0 until the archive first keeps it
    QUuid uid;     // the same evaluation in every archive it is exported to
    // The evaluation of the same child that this one evaluates again; null when none.
    // Kept by uid so that the link survives an export and an import.
    QUuid anterioara;
    QDateTime creata;
    QDateTime modificata; // UTC, both
    // UTC: the last change of what the sheet shows (person, answers, results), as
    // opposed to a move or a save; null when not known (records of older versions).
    QDateTime schimbata;
    StareFisa stare = StareFisa::Neterminata;
    bool inchisa = false; // the evaluator went on to a new sheet or chose not to continue it

    QString nume;
    QString prenume;
    QString varsta;
    QString adresa;
    QString tipHandicap;
    QString numeCompletator;
    QString functiaLocMunca;
    QString dataCompletarii;

    QString sha256Chestionar; // of the questionnaire file's bytes, lower-case hex
    QList<SectiuneArhivata> sectiuni;
    qint16 sectiuneCurenta = 0;
    qint16 intrebareCurenta = 0;
    QList<EvenimentFisa> evenimente;

    friend bool operator==(const FisaArhivata&, const FisaArhivata&) = default;
};

// An evaluation as it was when its sheet was saved, kept read-only: the number of the
// save (from 1), its moment (UTC) and the sheet's path, and the whole record then.
struct VersiuneFisa {
    int nr = 0;
    QDateTime moment;
    QString cale;
    FisaArhivata continut;

    friend bool operator==(const VersiuneFisa&, const VersiuneFisa&) = default;
};

// The eight person texts in the order of the data form, with the names they have in
// the archive's columns and in its JSON.
struct ColoanaPersoana {
    const char* nume;
    QString FisaArhivata::*camp;
};
const QList<ColoanaPersoana>& ColoanePersoana();

QString TextStare(StareFisa stare);
QString TextTipEveniment(TipEveniment tip);
