/*
 * Holds the start state, which Main sets before showing the splash.
 */
#include "screens/StarePornire.h"

QString gCaleAplicatie;
qint16 gPornire = 0;
