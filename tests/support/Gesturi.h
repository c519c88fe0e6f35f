#pragma once

// What the user and the desktop do to the windows, for the GUI tests.

class QWidget;
class ButonImagine;

namespace Gesturi
{

// What a desktop does when the user brings a window forward: the window's activation step runs.
// Without a window manager (offscreen, Xvfb) nothing activates a window by itself.
void Activeaza(QWidget* fereastra);

// A left click on a picture button, pressed and released inside it.
void Click(ButonImagine* buton);

// A double click as the window system delivers it: press, release, press, double click, release.
void DubluClic(QWidget* control);

} // namespace Gesturi
