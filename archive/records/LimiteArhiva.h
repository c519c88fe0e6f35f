#pragma once

#include "questionnaire/Limite.h"

#include <QtGlobal>

// What an evaluation the program made can hold, beyond the questionnaire's own limits
// (questionnaire/Limite.h): an import refuses more, so that a file nobody's program wrote
// can neither fill the memory nor carry what a window or a terminal would misread.

// Characters of one of the eight person texts: what a text box of the data form holds
// (the classic limit of a text box, 32767).
constexpr qsizetype kLungimeMaximaDatePersoana = 32767;
// Characters of a sheet's path in a save event (the system's PATH_MAX) and of a
// printer's name in a print event.
constexpr qsizetype kLungimeMaximaCale = 4096;
constexpr qsizetype kLungimeMaximaImprimanta = 1024;
// Saves and prints of one evaluation: one a minute for a working year.
constexpr qsizetype kMaxEvenimente = 100000;
// Versions of one evaluation in an export: one at each save, so no more than its saves.
// Their bytes count in the record's own bound below.
constexpr qsizetype kMaxVersiuni = kMaxEvenimente;
// Bytes of one record of an export read as a stream (velmora-arhiva import), its
// versions included, and of the member names and small values around the records: a
// file of any size is read in the memory of its largest record, never more than this.
// Every record the whole-file reader below took fits; an export refuses to write a
// larger one rather than make a file no import takes.
constexpr qint64 kMarimeMaximaFisaImport = qint64(64) * 1024 * 1024;
constexpr qint64 kMarimeMaximaCampImport = 4096;
// Bytes of an export file read whole for an import: some seven thousand evaluations of eight
// sections (about 9 KB each as exported), read in about 400 MB of memory at most. The file
// is refused before it is read whole; a larger archive moves as a copy (backup, restore).
constexpr qint64 kMarimeMaximaImport = qint64(64) * 1024 * 1024;
