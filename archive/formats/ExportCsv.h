#pragma once

#include "archive/records/RandArhiva.h"
#include "files/ScriereAtomica.h"

#include <QByteArray>
#include <QList>
#include <QLocale>

// The archive's rows as a table for statistics in a spreadsheet program: CSV as RFC 4180
// has it (CRLF after every record; a field holding the separator, a quote, CR or LF in
// quotes, its quotes doubled), UTF-8 with a byte-order mark so that the diacritics open
// right. Under a Romanian locale the separator is ';' and numbers have a decimal comma;
// otherwise ',' and the locale's decimal point, or '.' where that is the separator.
//
// A header row, then one row per evaluation: number, the person texts, the typed date,
// when it was begun and last changed (local time, yyyy-MM-dd HH:mm), status, and for each
// section its points, maximum and percentage. The sections are matched by title: the
// columns are every title met, in the order first met; a section an evaluation does not
// have or did not score leaves its cells empty. A text a spreadsheet would take for a
// formula (beginning with = + - @) is written with an apostrophe before it.
QByteArray CsvEvaluari(const QList<RandArhiva>& randuri, const QLocale& limba);

// CsvEvaluari written atomically to cale, readable by its owner only (it holds health data).
[[nodiscard]] RezultatScriere SalveazaCsv(const QString& cale, const QList<RandArhiva>& randuri,
                                          const QLocale& limba);
