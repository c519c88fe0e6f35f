#pragma once

// The print command: writes the sheet to "temp.rtf" in the current folder (left there
// afterwards), loads it and prints it page by page on the default printer, while frmPrint shows
// the printer's name for five seconds. Every failure (no default printer, temp.rtf that cannot
// be written or read back, a printer that fails) stops the print, closes frmPrint and is told to
// the user in the message box; the sheet and the answers are never touched. Returns whether the
// sheet went to the printer. The caller checks first that every section is scored.
bool TiparesteFisa();
