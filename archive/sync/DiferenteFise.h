#pragma once

#include "archive/records/FisaArhivata.h"

#include <QStringList>

// What differs between two copies of one evaluation (the one kept here and the server's),
// as lines for the evaluator: each of the person's fields that differs, then per section
// its result and each question answered differently. Empty when the sheets agree; where
// the evaluator stood and the history are not part of it.
QStringList DiferenteFise(const FisaArhivata& aici, const FisaArhivata& server);
