#pragma once

#include <QIODevice>

class Arhiva;
struct RandArhiva;

// The list as `velmora-arhiva list` prints it: one line per evaluation, by id, its
// fields separated by tabs: id, status (as the archive window shows it), surname,
// first name, typed date, last change (UTC), then each section's percentage ("-" for
// one not scored, "?" for one that can't be shown). Tabs and line breaks in a field are
// written \t, \n and \r, a backslash as two, other control characters as \u{XXXX}.
//
// Written to iesire as it is read, the first line at once, then in pieces of 64 KB: the
// memory used does not grow with the archive. Throws EroareArhiva when the archive
// can't be read or iesire can't be written.
//
// Each line is written from the columns as stored, without making a row of them, unless a
// text needs escaping or a moment is not in the usual form: that row's line is then made
// by LiniaListei(), which is the definition of a line.
void ScrieLista(Arhiva& arhiva, QIODevice& iesire);

// The line of one row, ending in a line break.
QByteArray LiniaListei(const RandArhiva& rand);
