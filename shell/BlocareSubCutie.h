#pragma once

#include "shell/Ferestre.h"

// The emulated modality of the boxes: while a box is on screen the other registered windows are
// disabled, each as its registration says, in the order of their places.
void BlocheazaFerestre(IdFereastra cutie);
void DeblocheazaFerestre(IdFereastra cutie);
