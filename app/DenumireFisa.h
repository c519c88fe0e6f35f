#pragma once

#include "archive/records/RandArhiva.h"

#include <QString>

// How the archive's screens name an evaluation to the evaluator.

// "Popescu Ana"; "fara nume" when both names are empty.
QString NumeFisa(const QString& nume, const QString& prenume);
// " din 12.03.2024", empty when the evaluation has no date.
QString DinData(const RandArhiva& r);
