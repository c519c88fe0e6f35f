#pragma once

#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// One edition of the questionnaire: the bytes of a resc.dat exactly as they were, what they
// read as, and their SHA-256, by which the archive names the edition of each evaluation.
// An evaluation is shown, saved and printed with its own edition, so that its sheet stays the
// one it was when it was made even after the service installs a corrected resc.dat.
struct EditieChestionar {
    QByteArray octeti;
    QString sha256; // lower-case hex
    std::shared_ptr<const ChestionarCitit> chestionar;
    // When the archive first kept it (invalid when not known): how the main window names an
    // edition that is not the current one.
    QDateTime vazuta;
};

// The SHA-256 of bytes, lower-case hex.
QString Sha256Octeti(const QByteArray& octeti);

// Reads an edition from its bytes; cale only names it in messages. Throws EroareChestionar.
std::shared_ptr<const EditieChestionar> EditieDinOcteti(const QByteArray& octeti, const QString& cale,
                                                        const QDateTime& vazuta = {});

// "Chestionar din 12.03.2026" (the day the archive first kept it, local time), or
// "Chestionar anterior" when that day is not known.
QString NumeEditie(const EditieChestionar& editie);
