#pragma once

#include "shell/frmIB.h"

#include <QPointer>
#include <functional>

// A question asked with a yes or a no (IntreabaDaNu) while it is open, kept by the program: the
// box that asks it, its hooks, which act on the pending action, put aside for it, and the answer
// it waits for.
struct IntrebareDeschisa {
    QPointer<frmIB> cutie;
    std::function<void()> da;
    std::function<void()> nu;
    std::function<void(bool)> raspuns;
    bool deschisa = false;
};
