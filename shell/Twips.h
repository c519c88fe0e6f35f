#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

// The windows are laid out in twips; the screen is always taken as 15 twips per pixel.
constexpr int kTwipsPePixel = 15;

// Twips to pixels, halves to the even neighbour.
int Px(double twips);

// A rectangle given as left, top, width, height in twips.
QRect RectTwips(int stanga, int sus, int latime, int inaltime);

// A colour written &H00BBGGRR& (blue, green, red bytes), e.g. 0x0080C0FF is RGB(255,192,128).
QColor CuloareBGR(quint32 bgr);

// A font by family name and size in points ("Arial", 11.25, bold).
QFont FontVB(const QString& familie, double puncte, bool aldin);
