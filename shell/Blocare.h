#pragma once

#include "shell/Ferestre.h"

// The emulated modality of the two boxes (frmMB or frmIB): disable or enable the other
// eight windows in the box's fixed order.
void BlocheazaFerestre(IdFereastra cutie);
void DeblocheazaFerestre(IdFereastra cutie);
