#pragma once

#include "archive/records/ConexiuneArhiva.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <map>
#include <optional>

struct ChestionarCitit;

// The editions of the questionnaire kept in the archive (table chestionare): the bytes of
// each resc.dat that evaluations were made with, once per SHA-256, so that every evaluation
// can be opened, saved and printed with its own edition for as long as it is kept. Any
// connection: the SQL is the common kind.

// The largest edition kept or imported. A questionnaire at every limit of the model (11
// sections of 21 questions of 8 variants, 500 characters each) takes about 1.1 MB.
constexpr qsizetype kMarimeMaximaChestionarArhivat = 4 * 1024 * 1024;

// One edition: its resc.dat's bytes and when the archive first kept it.
struct ChestionarArhivat {
    QString sha256; // of octeti, lower-case hex
    QByteArray octeti;
    QDateTime adaugat;
    // Built from a sheet of past years whose questionnaire no edition had (ImportFise): its
    // texts as the sheet printed them, every variant worth 0 points because the sheet does not
    // say what each was worth. Its evaluations keep the totals the sheet printed, and are never
    // scored again.
    bool dinFise = false;

    friend bool operator==(const ChestionarArhivat&, const ChestionarArhivat&) = default;
};

// An edition as the archive knows it: kept (with its day) or only named by evaluations.
struct EditieArhivata {
    QString sha256;
    bool pastrata = false;
    QDateTime adaugat; // invalid when not kept
    int fise = 0;      // evaluations made with it
    bool dinFise = false;

    friend bool operator==(const EditieArhivata&, const EditieArhivata&) = default;
};

// Whether the edition's bytes have the SHA-256 it is named by.
bool AreAmprentaSa(const ChestionarArhivat& chestionar);

// Whether no variant of the questionnaire is worth a point: no section of it can be scored.
bool FaraPuncte(const ChestionarCitit& chestionar);

// Checks an edition that comes from outside (an import): at most kMarimeMaximaChestionarArhivat
// bytes, its SHA-256 the one it is named by, readable as a questionnaire, without points exactly
// when it is marked as read from sheets (dinFise): an edition that can score nothing is no
// questionnaire an evaluator filled in, and one so marked but with points would keep its
// evaluations from ever being scored. Throws EroareArhiva saying what is wrong; loc names where
// it is ("chestionarul 2 din fisier").
void VerificaChestionarArhivat(const ChestionarArhivat& chestionar, const QString& loc);

// Each edition's name (NumeEditie) by its SHA-256: numbered in the order the archive kept
// them; shaCurent, the program's own, without "(editie mai veche)" (numbered after the kept
// ones while the archive does not keep it yet).
std::map<QString, QString> NumeleEditiilor(const QList<EditieArhivata>& editii, const QString& shaCurent);
// The edition's number among the kept ones (editii as ChestionareArhiva::editii gives
// them), 0 when it is not kept.
int NumarEditie(const QList<EditieArhivata>& editii, const QString& sha256);

class ChestionareArhiva
{
public:
    explicit ChestionareArhiva(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // Inside a write transaction: keeps the edition unless the archive has it already.
    // True when it was added. Throws EroareArhiva for an edition read from sheets on a
    // connection that can't mark it (ConexiuneArhiva::areEditiiDinFise).
    bool pastreaza(const ChestionarArhivat& chestionar);
    bool are(const QString& sha256);
    std::optional<ChestionarArhivat> citeste(const QString& sha256);
    // Every edition kept, the oldest first.
    QList<ChestionarArhivat> toate();
    // Every edition kept or named by an evaluation, with how many evaluations use each;
    // the kept ones by the day they were kept, then those not kept.
    QList<EditieArhivata> editii();
    // Whether an evaluation names this edition.
    bool folosita(const QString& sha256);
    // The unfinished evaluations not closed whose edition can be opened (the current one,
    // shaCurent, or one kept), the most recently changed first.
    QList<qint64> neterminate(const QString& shaCurent);

private:
    // A reader of an archive made before editions were kept has no table for them.
    bool areTabela();

    ConexiuneArhiva& m_c;
};
