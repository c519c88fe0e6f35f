#pragma once

#include "app/StarePornire.h"

#include <QString>

#include <functional>

// The entry routine: records the program folder and shows the splash.
void Main();

class Program;

// Creates the application and the program (Program), registers the windows with
// inregistreazaFerestre, runs the entry routine and the event loop; returns the exit status.
int PornesteVelmora(int argc, char** argv, const std::function<void(Program&)>& inregistreazaFerestre);
