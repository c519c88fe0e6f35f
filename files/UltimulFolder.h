#pragma once

#include <QString>
#include <optional>

// The last-folder file: velmora.ini in the user's configuration folder, one line with the
// folder of the last save as a quoted field and CR LF, in UTF-8. A file that is not valid
// UTF-8 was written by an earlier version in Windows-1252 and is read as such.

QString CaleFisierUltimulFolder();

// The first field of the last-folder file; nothing when there is no file or no field.
std::optional<QString> CitesteUltimulFolder();

// Replaces the last-folder file with the folder. False when the file could not be written,
// or when the folder holds a double quote, which would end the field early when read back:
// the old file is then left as it was.
bool ScrieUltimulFolder(const QString& folder);
