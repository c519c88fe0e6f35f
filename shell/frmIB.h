#pragma once

#include "shell/ButonImagine.h"
#include "shell/CutieDialog.h"

#include <functional>

// The question box: a caption, a question and the pictures yes and no. What yes and
// no do is decided by the pending action of the program, through the two hooks the
// program's registration gives each box it makes. Enter
// answers the button that has the focus (yes when the box opens, unless no is framed), Escape answers no.
class frmIB : public CutieDialog
{
    Q_OBJECT
public:
    frmIB();

    ButonImagine* imgDa;
    ButonImagine* imgNu;

    // For a question whose yes deletes or overwrites: the keyboard starts on no, so that an
    // Enter pressed without reading keeps the work.
    void IncadreazaNu();

    // Run after the other windows are enabled again. Yes closes the box only where the
    // decision does; no is always followed by closing the box.
    std::function<void()> DecizieDa;
    std::function<void()> DecizieNu;

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgDa_Click();
    void imgNu_Click();
};
