#pragma once

#include <QString>

// Where the program runs from and how far its start is, kept by the program (Program).
struct StarePornire {
    // The program folder followed by "/".
    QString caleAplicatie;
    // 1 from the entry routine until the splash's first tick, 0 afterwards.
    qint16 pornire = 0;
};
