#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Copies of the archive, so that years of evaluations never live in one file on one
// disk. A copy is a whole, checked SQLite file of its own, taken as one reading sees the
// archive (never a copy of the file while a program writes it), named
// <archive>-copie-YYYY-MM-DD-HHmmss.sqlite after the local moment it was taken, 0600,
// which it also keeps inside it (SchemaArhiva's ScrieMomentulCopiei).
// Copies go to the program's copies folder (0700) and, when one is chosen, to a second
// folder (a USB stick, a network share) that may be missing or full at any moment.

// Kept of the automatic copies in a folder: the newest copy of each of the last
// kCopiiSigurantaZilnice days that have one and of each of the last kCopiiSigurantaSaptamanale weeks that
// have one (a copy may count as both).
constexpr int kCopiiSigurantaZilnice = 7;
constexpr int kCopiiSigurantaSaptamanale = 4;

// $XDG_DATA_HOME/velmora/copii. Throws EroareArhiva when the system names no data folder.
QString FolderCopiiSiguranta();

// The second folder chosen for copies, empty when none is; kept in the configuration
// folder with what it was mounted from when chosen (files/MontareFolder.h), so that once
// that is gone (a stick unplugged leaves its empty mount point on the local disk, another
// disk mounted there) it takes no copy and is shown as not available. Alege... returns an
// empty text when it was kept, else why not.
QString AlDoileaFolderCopiiSiguranta();
QString AlegeAlDoileaFolderCopiiSiguranta(const QString& folder);

// Takes a copy of the archive at caleArhiva into folder now (named after moment) and
// returns its path once its integrity is checked and it is on the disk. The copies
// folder is created 0700 when missing; any other folder must exist and keeps its mode.
// Nothing is followed through a symbolic link. Throws EroareArhiva naming the folder and
// the reason (missing folder, full disk...); nothing half-written is then left.
QString FaCopie(const QString& caleArhiva, const QString& folder, const QDateTime& moment);

// Deletes the copies of the archive at caleArhiva in folder beyond those kept (see
// above) and returns their paths. Files not named as copies are never touched, nor
// copies dated after acum (kept aside, see below).
QStringList PastreazaCopiileSiguranta(const QString& caleArhiva, const QString& folder,
                                      const QDateTime& acum = QDateTime::currentDateTime());

// The copies of the archive at caleArhiva in folder with their moments: the moment each
// keeps inside it (the name's for a copy of an earlier version, which keeps none), local
// time. Those dated after acum (taken while the clock was ahead, then set back) are
// dinViitor: kept aside, never the newest, never deleted by the rotation, until acum
// reaches them. The newest of a true age first, then those dated after acum.
struct CopieGasita {
    QString cale;
    QDateTime moment;
    bool dinViitor = false;
};
QList<CopieGasita> CopiileSigurantaDin(const QString& caleArhiva, const QString& folder,
                                       const QDateTime& acum = QDateTime::currentDateTime());

// Whether the copies folder holds a copy of the archive taken on acum's day: the day's copy
// is done. Those dated after acum (see CopiileSigurantaDin) do not count.
bool AreCopiaZilei(const QString& caleArhiva, const QDateTime& acum);

// The newest copy of the archive at caleArhiva, in the copies folder or the second folder,
// that is a sound archive this program can use (checked whole), for when the archive itself
// is damaged; empty path when there is none. One of a true age before any dated after now;
// the second folder only on the disk it was chosen on.
CopieGasita UltimaCopieBuna(const QString& caleArhiva);

// What the day's copy did: the copies made (none when one of the day was there already)
// and one sentence for each folder it could not be made in.
struct RaportCopie {
    QStringList copiiSiguranta;
    QStringList probleme;
    // The archive itself was found damaged as it was read through for the copy.
    bool arhivaDeteriorata = false;
};
// The copy of the day, taken at the first write of a day: into the copies folder unless
// it holds one of this day already (those dated after acum do not count), and then into the second folder
// too, unless it is not on the disk it was chosen on; old copies beyond those kept are
// deleted. Never throws: a missing or full folder, or one not on its disk, is a problem in
// the report, the write goes on.
RaportCopie CopieZilnica(const QString& caleArhiva, const QDateTime& acum);

// The newest copy of the archive in the copies folder and the second folder, of a true age
// (empty path when there is none), and a sentence when the second folder can't take one now:
// alDoileaIndisponibil when it is not there or not on the disk it was chosen on.
struct StareCopiiSiguranta {
    CopieGasita ultima;
    QString problemaAlDoilea;
    bool alDoileaIndisponibil = false;
};
StareCopiiSiguranta StareaCopiilorSiguranta(const QString& caleArhiva);

// Puts the copy at caleCopie in the place of the archive at caleArhiva: the copy is
// checked first (a sound archive of this program, not of a newer version), the archive
// is moved aside with its journal files under a time-stamped name, never deleted, and
// the copy is written in its place, 0600. Returns where the archive was moved (empty
// when there was none). Throws EroareArhiva, changing nothing, when the copy is not
// sound or a program has the archive open (its connection or an evaluation's lock file).
QString RestaureazaCopia(const QString& caleCopie, const QString& caleArhiva);
