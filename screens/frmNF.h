#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>

// The new-folder dialog: makes a folder, named as typed, inside the save dialog's folder.
class frmNF : public Fereastra
{
    Q_OBJECT
public:
    frmNF();

    QLabel* lblCaption;
    QLineEdit* txtDir;
    ButonImagine* imgOK;

protected:
    void Activare() override;
    // Escape closes the dialog without a folder.
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgOK_Click();
    void txtDir_ReturnPressed();
};
