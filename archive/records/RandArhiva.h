#pragma once

#include "archive/records/FisaArhivata.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One evaluation as the archive's list shows it: no answers, no history, only what a
// row, its search, the statistics and the progress chart need.

enum class StareRand {
    Neterminata, // never saved, or changed since its last save and not printed since
    Salvata,     // saved as a sheet and not changed since
    Tiparita,    // printed after its last change
    // Read back from a sheet of past years (ImportFise), never changed nor printed since: the
    // archive holds the sheet itself (FiseVechi).
    DinFisaVeche,
};

// "neterminata", "salvata", "tiparita", "din fisa veche".
QString TextStareRand(StareRand stare);

// "Popescu Ana", or "fara nume": how messages name the child of an evaluation.
QString NumeCopil(const QString& nume, const QString& prenume);

struct RezultatRand {
    QString titlu;
    bool punctata = false; // scored; the results count only then
    qint16 punctaj = 0;
    qint16 punctajMaxim = 0;
    float procent = 0.0f;

    friend bool operator==(const RezultatRand&, const RezultatRand&) = default;
};

struct RandArhiva {
    // Its id in the archive its list was read from (ListaArhiva); none for a row of the
    // service's shared archive (ListaServiciului), which the local archive may not hold.
    std::optional<qint64> idLocal;
    // Its id on the service's server, for a row of the service's list.
    std::optional<qint64> idServer;
    QUuid uid;
    QUuid anterioara;
    QString nume;
    QString prenume;
    QString varsta;
    QString dataCompletarii;
    QString numeCompletator;
    QString functiaLocMunca;
    QString tipHandicap;
    QString adresa;
    StareRand stare = StareRand::Neterminata;
    QDateTime creata;
    QDateTime modificata; // UTC, both
    QList<RezultatRand> sectiuni;
    // The SHA-256 of the edition of the questionnaire it was made with (one string shared by
    // the rows of an edition).
    QString chestionar;
    // On the service's shared archive: the login that began it (empty for the local
    // archive's own rows until the server's list is read).
    QString inceputaDe;
    // CheieCautare("nume prenume"), made once when the row is read.
    QString cheieCautare;

    friend bool operator==(const RandArhiva&, const RandArhiva&) = default;
};

// The status a row shows: printed when a print came at or after the last change of
// the content, else saved or unfinished as the record says. The last change is
// fisa.schimbata; for records that do not know it, the last save of a saved record,
// otherwise the last write.
StareRand StareRandului(StareFisa stare, const QDateTime& schimbata, const QDateTime& modificata,
                        const QDateTime& ultimaSalvare, const QDateTime& ultimaTiparire);

// The status as the user reads it: an evaluation never saved since its last change yet with
// every section scored is "completata, nesalvata", not "neterminata".
QString TextStare(const RandArhiva& r);
QString TextStare(StareRand stare, const QList<RezultatRand>& sectiuni);
// 0, 1, 2, 3 in the order neterminata, completata, salvata (or din fisa veche), tiparita.
int RangStare(const RandArhiva& r);

// The list's own order: the most recently changed first; at one moment those held in the local
// archive first, the newer first, then those held only on the server, the newer there first.
bool InainteInLista(const RandArhiva& a, const RandArhiva& b);
void SorteazaCaLista(QList<RandArhiva>& randuri);
