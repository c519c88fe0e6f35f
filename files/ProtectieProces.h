#pragma once

#include <QString>

// The process holds children's health data in memory: a crash must not leave it in a
// core file in whatever folder the program was started from, and no other process of
// the same user may read it through ptrace or /proc/PID/mem.

// Sets the core size limit to 0 (soft and hard, so that nothing started later raises
// it) and marks the process not dumpable. Call first thing in main. Returns an empty
// text when both held, else what failed (for a tool to say; the program goes on).
QString ProtejeazaProcesul();
