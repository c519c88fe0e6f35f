#pragma once

#include <QString>

// The program folder followed by "/", and the start flag (1 from the entry routine
// until the splash's first tick, 0 afterwards).
extern QString gCaleAplicatie;
extern qint16 gPornire;
