/*
 * Converts twips, BGR colours and point sizes to Qt values, keeping no state.
 */
#include "shell/Twips.h"

#include <cmath>

int Px(double twips)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(twips / kTwipsPePixel));
}

QRect RectTwips(int stanga, int sus, int latime, int inaltime)
{
    // Size rounds apart from position: left 8 and width 8 each give 1, yet Px(16) is 1.
    return QRect(Px(stanga), Px(sus), Px(latime), Px(inaltime));
}

QColor CuloareBGR(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont FontVB(const QString& familie, double puncte, bool aldin)
{
    QFont font(familie);
    font.setPointSizeF(puncte);
    font.setBold(aldin);
    return font;
}
