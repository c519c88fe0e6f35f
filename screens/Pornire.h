#pragma once

#include "screens/StarePornire.h"

#include <QString>

// Registers every window's factory with the window registry.
void InregistreazaFerestre();

// The entry routine: records the program folder and shows the splash.
void Main();

// Creates the application, runs the entry routine and the event loop; returns the exit status.
int PornesteVelmora(int argc, char** argv);
