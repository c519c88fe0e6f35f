#pragma once

#include "archive/records/FisaArhivata.h"
#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"

#include <memory>

// An archived evaluation read back into an evaluation, and an evaluation's person texts into
// the archive's columns.

// The evaluation state an archived record holds: its person texts, its answers, which
// sections were scored with their results, and where each was left. An evaluation loading it
// scores the results again from the answers, unless its edition has no points to score with.
StareEvaluare StareDinFisa(const FisaArhivata& fisa);

// The eight person texts into the record's columns.
void PunePersoanaInFisa(const DatePersoana& persoana, FisaArhivata& fisa);

// Loads fisa into evaluare with the questionnaire of editie, the edition it was made with, as
// the program opens it from the archive: with the results its record holds for an edition read
// from sheets. Throws EroareEvaluare, changing nothing, when it does not fit that edition.
void IncarcaFisa(Evaluare& evaluare, const FisaArhivata& fisa,
                 std::shared_ptr<const EditieChestionar> editie);
