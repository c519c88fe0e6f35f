#pragma once

#include "shell/Eticheta.h"
#include "shell/Fereastra.h"

#include <QLabel>

// What the message box and the question box share: the skinned 4680 x 3090 twips box
// with its caption and message labels. A message longer than the label makes the box
// grow downwards, around the same middle, so that it is read whole; a message too long
// even for a box as tall as the screen scrolls. The caption is the box's window title,
// the message its description, for a screen reader.
class CutieDialog : public Fereastra
{
    Q_OBJECT
public:
    explicit CutieDialog(IdFereastra id);

    QLabel* lblCaption;
    Eticheta* lblMessage;

    // Sizes the box to its message (also done when it is shown and when its texts change).
    void PotrivesteMesajul();

protected:
    bool event(QEvent* e) override;
};
