#pragma once

// What the windows cannot register where they are built (each window registers itself there): the
// question box's decisions, which belong to the program's flow.
void InregistreazaFerestre();
