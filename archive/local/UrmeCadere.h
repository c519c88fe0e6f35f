#pragma once

#include <QString>

// What the files beside an archive tell of the programs that used it, read without
// opening it: a writer killed in the middle of its work, a program using it now. The
// opening reads the whole file through for damage only after such a crash, not at each
// start: on an archive of years that read-through costs more than everything else.

// True when a program writing the archive was stopped without closing it: a journal
// (-wal or -journal) that is not empty while no program holds the archive, a lock file
// of an evaluation whose program is gone, or a file shorter than its own header says.
bool ScriitorOprit(const QString& caleArhiva);

// True when another program has a connection to the archive open now (SQLite's shared
// lock on its -shm file), or this one has.
bool ArhivaFolosita(const QString& caleArhiva);
