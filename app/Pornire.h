#pragma once

#include <functional>

class Program;

// The entry routine: records the program folder in the program and shows the splash.
void Main(Program& program);

// Creates the application and the program (Program), registers the windows with
// inregistreazaFerestre, runs the entry routine and the event loop; returns the exit status.
int PornesteVelmora(int argc, char** argv, const std::function<void(Program&)>& inregistreazaFerestre);
