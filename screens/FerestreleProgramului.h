#pragma once

// Registers the factories of the program's windows with the window registry, and the question
// box's decisions.
void InregistreazaFerestre();
