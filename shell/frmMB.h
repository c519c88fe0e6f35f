#pragma once

#include "shell/ButonImagine.h"
#include "shell/CutieDialog.h"

// The message box: a caption, a message and a close picture. Enter and Escape close it.
class frmMB : public CutieDialog
{
    Q_OBJECT
public:
    frmMB();

    ButonImagine* imgX;

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgX_Click();
};
