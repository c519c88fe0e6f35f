#pragma once

#include "archive/records/RandArhiva.h"

#include <QUuid>

#include <optional>

// The evaluations the archive window lists, as the flows that act on its choices read them
// (the window's model gives them): an evaluation by its id or its uid, shown or not, and how
// many the list holds.
class RanduriArhivei
{
public:
    virtual ~RanduriArhivei() = default;

    // nullopt when the list does not hold it.
    virtual std::optional<RandArhiva> Fisa(qint64 id) const = 0;
    virtual std::optional<RandArhiva> FisaDupaUid(const QUuid& uid) const = 0;
    virtual int NumarTotal() const = 0;

protected:
    RanduriArhivei() = default;
    RanduriArhivei(const RanduriArhivei&) = default;
    RanduriArhivei& operator=(const RanduriArhivei&) = default;
};
