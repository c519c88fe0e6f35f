/*
 * Gives the user's wording for a sending status; a value outside the enum gives a null string.
 */
#include "archive/records/StareTrimitere.h"

QString TextStareTrimitere(StareTrimitere stare)
{
    switch (stare) {
    case StareTrimitere::PeServer:
        return QStringLiteral("pe server");
    case StareTrimitere::Netrimisa:
        return QStringLiteral("netrimisa");
    case StareTrimitere::InConflict:
        return QStringLiteral("in conflict");
    }
    return QString();
}
