#pragma once

#include <QString>
#include <QUuid>

class QLockFile;

// Where the archive lives and how its folder and file are made private: they hold
// health data about children, so only their owner may read them.

// $VELMORA_ARHIVA when set, else arhiva.sqlite in the user's data folder
// ($XDG_DATA_HOME/velmora, normally ~/.local/share/velmora). Throws EroareArhiva
// when the system names no data folder.
QString CaleImplicitaArhiva();

// The program's own data folder, $XDG_DATA_HOME/velmora: the archive's default folder
// and the copies' parent. Throws EroareArhiva when the system names none.
QString FolderDateVelmora();

// Creates the archive's folder and every missing parent, each with mode 0700, and
// tightens the folder itself to 0700 when folderulProgramului is set and it is the
// program's own data folder (FolderDateVelmora); any other existing folder keeps its mode.
// Throws EroareArhiva naming the folder and the reason.
void PregatesteFolderArhiva(const QString& folder, bool folderulProgramului);

// Creates the archive file empty with mode 0600 when it is missing, and takes the
// rights of group and others away from the file and its journal files when they have
// them. A symbolic link in the place of any of them is refused, never followed. Throws
// EroareArhiva naming the file and the reason.
void PregatesteFisierArhiva(const QString& cale);

// Throws EroareArhiva (MesajLegaturaSimbolica) when cale is a symbolic link, and when
// any of the archive at cale and its journal files (-wal, -shm) is one.
void RefuzaLegaturaSimbolica(const QString& cale);
void RefuzaLegaturileArhivei(const QString& cale);
QString MesajLegaturaSimbolica(const QString& cale);

// The lock file that marks an evaluation as being worked on in a program, beside the
// archive at caleArhiva.
QString CaleLacatFisa(const QString& caleArhiva, const QUuid& uid);
// Takes an evaluation's lock file now (a killed program's is taken over) and makes it 0600: it
// names the program, the computer and the evaluation, and a shared folder must not show them.
bool IaLacatFisa(QLockFile& lacat);
// Whether another running copy of the program works on that evaluation: it holds its lock.
// A killed program's lock does not count; one that can't be tried for another reason (a
// folder that can't be written) is taken as free, for the write to report.
bool DeschisaInAltaCopie(const QString& caleArhiva, const QUuid& uid);
