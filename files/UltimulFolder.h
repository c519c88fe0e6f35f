#pragma once

#include <QString>
#include <optional>

// The last-folder file: velmora.ini in the user's configuration folder, one line with the
// folder of the last save as a quoted field, CR LF, in Windows-1252.

QString CaleFisierUltimulFolder();

// The first field of the last-folder file; nothing when there is no file or no field.
std::optional<QString> CitesteUltimulFolder();

// Replaces the last-folder file with the folder. False when the file could not be
// written, or when the folder cannot be written in this format (a character that
// Windows-1252 does not have, or a double quote): the old file is then left as it was.
bool ScrieUltimulFolder(const QString& folder);
