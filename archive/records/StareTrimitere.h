#pragma once

#include <QMetaType>
#include <QString>

// Where an evaluation of a local archive sent to a service's server stands.
enum class StareTrimitere {
    PeServer,  // the server has the local copy as it is
    Netrimisa, // changed here since it was last sent
    InConflict // changed on the server by someone else too: both copies kept, the user chooses
};
Q_DECLARE_METATYPE(StareTrimitere)

// The text the user sees: "pe server", "netrimisa", "in conflict".
QString TextStareTrimitere(StareTrimitere stare);
