#pragma once

#include <QString>

class Evaluare;
class Program;

// Printing evaluare's sheet: writes it to "temp.rtf" in a private temporary folder (mode 0700, removed
// with the file when the print ends, whatever its outcome; the current folder is never written),
// loads it and prints it page by page on the printer, in that many copies, while frmPrint shows
// the printer's name for five seconds. Every failure (no such printer, a temporary folder or
// temp.rtf that cannot be written or read back, a printer that fails) stops the print, closes
// frmPrint and is told to the user in the message box; the sheet and the answers are never
// touched. Returns whether the sheet went to the printer. The caller checks first that every
// section is scored. The print goes into the history of the evaluation the program's archive
// writer keeps.
bool TiparesteFisa(Program& program, const Evaluare& evaluare, const QString& numeImprimanta, int copii);
// The same on the default printer, one copy.
bool TiparesteFisa(Program& program, const Evaluare& evaluare);
