#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <functional>

// The question box: a caption, a question and the pictures yes and no. What yes and
// no do is decided by the pending action of the program, through the two hooks.
class frmIB : public Fereastra {
    Q_OBJECT
public:
    frmIB();

    QLabel* lblCaption;
    QLabel* lblMessage;
    ButonImagine* imgDa;
    ButonImagine* imgNu;

    // Run after the other windows are enabled again. Yes closes the box only where the
    // decision does; no is always followed by closing the box.
    static std::function<void()> DecizieDa;
    static std::function<void()> DecizieNu;

protected:
    void Activare() override;

private slots:
    void imgDa_Click();
    void imgNu_Click();
};
