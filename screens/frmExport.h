#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <functional>

class ListaDrive;
class ListaFoldere;

// The file an export is written to, asked in the program's own words and look: the save
// dialog's frame, picture, folder and drive lists and name box, with the kind of file the
// export writes. OK (or Enter in the name box) takes the name; a file that is already
// there is replaced only after a yes in the question box. The dialog closes itself and
// blocks only the window it was opened from.
class Program;

class frmExport : public Fereastra
{
    Q_OBJECT
public:
    // nume: the name offered, whose extension is the kind's; tip: the kind's description.
    frmExport(Program& program, QWidget* parinte, const QString& titlu, const QString& folder,
              const QString& nume, const QString& tip);

    QLabel* lblCaption;
    QLabel* lblNume;
    QLineEdit* txtFileName;
    ListaFoldere* lstDir;
    QLabel* lblDrive;
    ListaDrive* lstDrive;
    QLabel* lblTip;
    ButonImagine* imgOK;
    ButonImagine* imgX;

    // The folder and the name typed, with the kind's extension when the name has none.
    QString CaleAleasa() const;

signals:
    // The file chosen, once; the dialog is closing.
    void fisierAles(const QString& cale);

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgOK_Click();
    void imgX_Click();
    void txtFileName_ReturnPressed();
    void lstDrive_Change();

private:
    void alege(const QString& cale);

    Program& m_program;
    QString m_extensie;
};

// Asks for the file of an export in frmExport, window-modal over parinte, starting in
// folder with the name offered; scrie is called with the chosen path after the dialog
// has closed, and not at all when it was closed without a choice.
void CereFisierExport(Program& program, QWidget* parinte, const QString& titlu, const QString& folder,
                      const QString& nume, const QString& tip,
                      const std::function<void(const QString&)>& scrie);
