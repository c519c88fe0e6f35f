#pragma once

#include "archive/records/ChestionareArhiva.h"
#include "archive/records/FisaArhivata.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

// The editions of the questionnaire in the archive's exchange format: a member of the top-level
// object, written before "fise" so that a reader going through the file in order has them
// before the evaluations that name them:
//   "chestionare": [{"sha256": "...", "adaugat": "2026-03-12T09:26:53.589Z",
//                    "continut": "<the resc.dat's bytes in base64>"[, "din_fise": true]}, ...]
// "din_fise" marks an edition read from sheets of past years (ChestionarArhivat::dinFise); a
// file holding one is of version 3 (kVersiuneJsonArhiva), which a reader of version 2,
// that would take it for a questionnaire without points and score its evaluations to nothing,
// refuses.
// Files without the member (made before editions were kept) still read: their evaluations
// are imported and list as made with an edition the archive does not have.

QJsonArray ChestionareInJson(const QList<ChestionarArhivat>& chestionare);

// Reads the member's value, taking only what the program could have made: each edition at
// most kMarimeMaximaChestionarArhivat bytes, strict base64, its SHA-256 the one it is named
// by, readable as a questionnaire (VerificaChestionarArhivat), no SHA-256 twice. Throws
// EroareArhiva naming the edition (counted from 1) and what is wrong, never its content.
QList<ChestionarArhivat> ChestionareDinJson(const QJsonValue& valoare);
