#pragma once

#include "archive/local/CopieArhiva.h"
#include "archive/records/FisaArhivata.h"

#include <QString>

#include <optional>

// What the archive's start (ArhivaProgramului) asked or found, kept by the program until the
// question is answered or for as long as it runs.
struct IntrebariPornire {
    // The unfinished evaluation offered at start.
    std::optional<FisaArhivata> oferita;
    // What the start said when the archive could not be opened.
    QString motivNefolosibila;
    // The copy offered in place of a damaged archive, and what the opening said of the damaged one.
    std::optional<CopieGasita> copiaOferita;
    QString mesajDeteriorata;
};
