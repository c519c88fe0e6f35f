#pragma once

#include "archive/records/RandArhiva.h"

#include <QString>

// Searching the archive's list by name as the evaluator types.

// The text as the search compares it: letters without their accents (ș ş ț ţ ă â î
// are s t a a i), case folded, so that "stefan" finds "Ștefan".
QString CheieCautare(const QString& text);

// Whether the row's surname and first name hold every word of the key (a key made by
// CheieCautare; words in any order, each anywhere in a name). An empty key finds every
// row.
bool PotrivesteCautarea(const RandArhiva& rand, const QString& cheie);
