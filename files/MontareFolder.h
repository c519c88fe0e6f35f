#pragma once

#include <QString>

// What a folder lives on: the file system mounted at the longest mount point over its path
// (/proc/self/mountinfo), so that a folder on a USB stick or a share is known from the empty
// folder its mount point leaves on the local disk once the stick is unplugged.
struct MontareFolder {
    QString punct; // the mount point, as the system lists it (octal escapes kept)
    QString tip;   // vfat, ext4, cifs, tmpfs...
    QString sursa; // what is mounted: a partition by its file system's UUID when it has one
                   // (the same stick under another device name), else as listed (//server/share)

    bool gol() const { return punct.isEmpty(); }
    bool operator==(const MontareFolder&) const = default;
    // One line without tabs inside its parts, and back; an empty one for a text of another form.
    QString text() const;
    static MontareFolder dinText(const QString& text);
};

// Empty when the folder is not there or the system lists no mount over it.
MontareFolder MontareaFolderului(const QString& folder);
