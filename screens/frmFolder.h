#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QString>
#include <functional>

class ListaDrive;
class ListaFoldere;

// A folder asked for in the program's own words and look (the second folder of the archive's
// copies): the save dialog's frame, picture, folder and drive lists, the folder list saying the
// folder chosen above it. OK takes the folder shown, Escape or X leaves
// without one. Like the export dialog it closes itself and blocks only the window it was
// opened from.
class frmFolder : public Fereastra
{
    Q_OBJECT
public:
    frmFolder(QWidget* parinte, const QString& titlu, const QString& folder);

    QLabel* lblCaption;
    QLabel* lblFolder;
    ListaFoldere* lstDir;
    QLabel* lblDrive;
    ListaDrive* lstDrive;
    QLabel* lblTip;
    ButonImagine* imgOK;
    ButonImagine* imgX;

signals:
    // The folder chosen, once; the dialog is closing.
    void folderAles(const QString& folder);

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgOK_Click();
    void imgX_Click();
    void lstDrive_Change();
};

// Asks for a folder in frmFolder, window-modal over parinte's window, starting in folder (the
// home folder when it is not one); alege is called with the folder after the dialog has closed,
// and not at all when it was closed without a choice.
void CereFolder(QWidget* parinte, const QString& titlu, const QString& folder,
                const std::function<void(const QString&)>& alege);
