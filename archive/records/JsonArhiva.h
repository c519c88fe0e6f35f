#pragma once

#include "archive/records/ChestionareArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/FisaCuVersiuni.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// The archive's exchange format, used by velmora-arhiva's export, import and show:
//   {"format": "velmora-arhiva", "versiune": 2, ["chestionare": [...],] "fise": [FISA, ...]}
// (the editions of the questionnaire: archive/records/ChestionareJson.h)
// FISA: {"id", "uid", ["anterioara"], "creata", "modificata", ["schimbata"], "stare", "inchisa",
//        "persoana": {"nume", "prenume", "varsta", "adresa", "tip_handicap",
//                     "data_completarii", "nume_completator", "functia_loc_munca"},
//        "chestionar_sha256", "sectiune_curenta", "intrebare_curenta",
//        "sectiuni": [{"titlu", "punctata", "punctaj", "punctaj_maxim", "procent",
//                      "intrebare_curenta", "variante": [0, 2, ...]}],
//        "evenimente": [{"tip": "salvare", "moment", "cale"} |
//                       {"tip": "tiparire", "moment", "imprimanta"}],
//        ["versiuni": [{"nr", "moment", "cale", "continut": FISA without "versiuni"}, ...]]}
// Times are ISO 8601 in UTC with milliseconds, as in the archive's columns. The members
// in brackets are left out when the evaluation has none (no earlier evaluation, moment
// of the last change not known, no version kept); files without them, from older
// versions, still read. A version's "continut" is the same evaluation (same uid) as it
// was at that save, the numbers going up as the saves did.
// Version 2 brought "versiuni": a reader of version 1 passes over members it does not
// know, so it would import such a file without its versions; it refuses a newer version
// instead, and files of version 1 (no versions) read as they did.

// The members "format" and "versiune" of an export this program writes.
inline constexpr char kFormatJsonArhiva[] = "velmora-arhiva";
// The newest version read. An export is written as version 2 unless it carries an edition read
// from sheets of past years ("din_fise", ChestionareJson.h): only then version 3, which an
// older program refuses, so that every other export still reads there.
inline constexpr int kVersiuneJsonArhiva = 3;
inline constexpr int kVersiuneJsonFaraEditiiDinFise = 2;
// The version an export of these editions is written as.
int VersiuneJsonArhiva(const QList<ChestionarArhivat>& chestionare);

// The record alone, as the archive's versions keep it.
QJsonObject FisaInJson(const FisaArhivata& fisa);
// The record with its versions ("versiuni" left out when there are none), as an export
// carries it.
QJsonObject FisaInJson(const FisaArhivata& fisa, const QList<VersiuneFisa>& versiuni);
// One record, as FISA above, the nr-th of its file (counted from 1, named in the
// messages). Throws EroareArhiva as CitesteJsonArhiva does. FisaDinJson passes over
// "versiuni"; FisaCuVersiuniDinJson reads and checks them.
FisaArhivata FisaDinJson(const QJsonObject& o, int nr = 1);
FisaCuVersiuni FisaCuVersiuniDinJson(const QJsonObject& o, int nr = 1);
QByteArray ScrieJsonArhiva(const QList<FisaArhivata>& fise, const QList<ChestionarArhivat>& chestionare = {});
QByteArray ScrieJsonArhivaCuVersiuni(const QList<FisaCuVersiuni>& fise,
                                     const QList<ChestionarArhivat>& chestionare = {});

// Reads an export from its bytes, whatever they hold, and takes only what the program
// could have made (archive/records/LimiteArhiva.h): texts within the boxes' lengths and without
// control characters (TextControl), positions inside the evaluation's sections, links
// that never lead back to their own record, no member named twice in an object nor
// surrogate escaped alone (VerificaJsonExact), at most kMarimeMaximaImport bytes. Throws
// EroareArhiva naming the record (counted from 1) and the field that is wrong, never the
// data in it.
// The editions of the questionnaire in the file, checked, go into chestionare when given.
// CitesteJsonArhiva gives the records alone (their versions checked, then left).
QList<FisaCuVersiuni> CitesteJsonArhivaCuVersiuni(const QByteArray& octeti,
                                                  QList<ChestionarArhivat>* chestionare = nullptr);
QList<FisaArhivata> CitesteJsonArhiva(const QByteArray& octeti,
                                      QList<ChestionarArhivat>* chestionare = nullptr);

// An evaluation of a file and the one it evaluates again (null when none).
struct LegaturaFisier {
    QUuid uid;
    QUuid anterioara;
};
// Throws EroareArhiva naming the first record (counted from 1) whose link names itself
// or closes a circle through the file's other records.
void VerificaLegaturileFisierului(const QList<LegaturaFisier>& fise);

// Throws EroareArhiva at the first member named twice in one object or UTF-16 surrogate
// escaped alone in json (JsonExact), a value the JSON parser has taken whole: the nr-th
// record of its file, or (nr 0) the file itself or its member camp. Named as the other
// refusals: the record or edition of the questionnaire, and the field.
void VerificaJsonExact(QByteArrayView json, int nr, const QString& camp = {});

// The refusal of a file larger than kMarimeMaximaImport, for a reader that checks the
// size before reading.
QString MesajImportPreaMare();
