/*
 * Defines two mutable globals with external linkage, starting empty and at zero.
 */
#include "app/StarePornire.h"

QString gCaleAplicatie;
qint16 gPornire = 0;
