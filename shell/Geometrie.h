#pragma once

#include <QtGlobal>

// The windows' frames and the places their background pictures are drawn around, in twips
// (colours as &H00BBGGRR&). The windows and the picture generator (tools/genpictures.cpp) both
// take them from here, so that a picture always fits the window it is drawn for.

// The radius of the rounded corners, in pixels: the window's region and the panel of its
// background picture both have a 100 x 100 pixel ellipse at each corner.
constexpr int kRazaColt = 50;

struct LocTwips {
    int stanga;
    int sus;
    int latime;
    int inaltime;
};

struct CadruFereastra {
    int latime;
    int inaltime;
    quint32 culoare; // the back colour, seen outside the rounded region's picture
};

namespace Geometrie
{

inline constexpr CadruFereastra kFrmSplash{7380, 4320, 0x0080C0FF};
inline constexpr CadruFereastra kFrmDate{8445, 6180, 0x0080C0FF};
inline constexpr CadruFereastra kFrmMain{11580, 8565, 0x00E0E0E0};
inline constexpr CadruFereastra kFrmTest{9540, 7755, 0x0080C0FF};
inline constexpr CadruFereastra kFrmSalveaza{6135, 3225, 0x0080C0FF};
inline constexpr CadruFereastra kFrmNF{5220, 1380, 0x0080C0FF};
inline constexpr CadruFereastra kFrmPrevizualizare{10500, 9900, 0x0080C0FF};
inline constexpr CadruFereastra kFrmArhiva{13500, 9900, 0x0080C0FF};
inline constexpr CadruFereastra kFrmServer{7200, 5820, 0x0080C0FF};
inline constexpr CadruFereastra kFrmConflict{8400, 6300, 0x0080C0FF};
// The message box and the question box share one frame and one picture.
inline constexpr CadruFereastra kFrmMB{4680, 3090, 0x0080C0FF};

// The caption label's height: the caption band of the background picture is as tall.
inline constexpr int kInaltimeTitlu = 255;
inline constexpr int kInaltimeTitluFrmMain = 375;

// Close buttons that have a round face drawn under them in the window's picture, and the main
// window's, where the caption band ends short of it.
inline constexpr LocTwips kXFrmMain{10530, 270, 735, 720};
inline constexpr LocTwips kXFrmTest{8460, 285, 735, 720};
inline constexpr LocTwips kXFrmMB{3615, 285, 735, 720};

} // namespace Geometrie
