#pragma once

#include <QString>

// The program folder followed by "/", and the start flag (1 from the entry routine
// until the splash's first tick, 0 afterwards).
extern QString gCaleAplicatie;
extern qint16 gPornire;

// Registers the factories of the nine windows with the window registry.
void InregistreazaFerestre();

// The entry routine: records the program folder and shows the splash.
void Main();

// Creates the application, runs the entry routine and the event loop; returns the exit status.
int PornesteVelmora(int argc, char** argv);
