#pragma once

#include "archive/records/FisaArhivata.h"

#include <QList>

// An evaluation as an export carries it: the record and the read-only versions kept at its
// saves, the first save first. They move together so that an archive moved elsewhere keeps
// every sheet the evaluator saved.
struct FisaCuVersiuni {
    FisaArhivata fisa;
    QList<VersiuneFisa> versiuni;

    friend bool operator==(const FisaCuVersiuni&, const FisaCuVersiuni&) = default;
};
