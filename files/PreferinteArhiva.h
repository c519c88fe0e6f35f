#pragma once

#include <QString>

// What the archive window remembers between openings: the folder the last export went to and
// the list's order. Kept apart from the last-folder file of the sheets (velmora.ini, whose one
// line other versions read), in velmora-arhiva.json in the user's configuration folder, readable
// by its owner only (0600): a folder's name may name a child.
struct PreferinteArhiva {
    QString folderExport;    // empty: none yet
    int coloanaSortare = -1; // -1: the archive's own order
    bool descrescator = true;
};

QString CaleFisierPreferinteArhiva();

// What the file holds; the defaults for what it lacks, for a file that is not there or not
// readable as written.
PreferinteArhiva CitestePreferinteArhiva();

// Replaces the file whole. False when it could not be written: the old one stays as it was.
bool ScriePreferinteArhiva(const PreferinteArhiva& preferinte);
