#pragma once

#include <QString>
#include <QStringList>

// Where the questionnaire file is looked for. A copy next to the program wins, so that a
// program folder carried around with its own resc.dat keeps working; an installed program
// finds the one under velmora/ in the system's data folders.

// The places in the order they are tried: caleAplicatie (a folder ending in a separator)
// followed by "resc.dat", then velmora/resc.dat in each absolute folder of $XDG_DATA_DIRS
// (/usr/local/share and /usr/share when the variable is unset or empty), each place once.
QStringList LocuriChestionar(const QString& caleAplicatie);

// The first place where something named resc.dat exists. A file that is there but cannot
// be read is still the one chosen: reading it then reports why, instead of another copy
// being used behind the user's back. Throws EroareChestionar naming every place looked at
// when there is none.
QString GasesteChestionar(const QString& caleAplicatie);
