#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>

// The message box: a caption, a message and a close picture.
class frmMB : public Fereastra {
    Q_OBJECT
public:
    frmMB();

    QLabel* lblCaption;
    QLabel* lblMessage;
    ButonImagine* imgX;

protected:
    void Activare() override;

private slots:
    void imgX_Click();
};
