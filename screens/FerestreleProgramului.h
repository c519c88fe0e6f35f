#pragma once

class Program;

// What the windows cannot register where they are built (each window registers itself there): the
// factories of the windows made with the program (each handed the pieces of program it works
// with; program outlives them), and the question box's decisions, which belong to the program's
// flow.
void InregistreazaFerestre(Program& program);
