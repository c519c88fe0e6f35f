#pragma once

#include <QString>

// Archives of many evaluations for the benchmarks: N evaluations of 8 sections of 21
// answers, each with a save and a print, varied names, a child in three re-evaluated
// (linked to the evaluation before). Made once at the given path and kept for later
// runs; made again when the file there does not hold exactly N evaluations.
// Returns the path.
QString PregatesteArhivaGenerata(int evaluari, const QString& cale);

// bench-arhiva-N.sqlite in the current folder.
QString CaleArhivaGenerata(int evaluari);
