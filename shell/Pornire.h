#pragma once

// Starts the program's windows and runs the event loop; returns the exit status.
int PornesteVelmora(int argc, char** argv);
