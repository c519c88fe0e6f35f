#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

class ListaDrive;
class ListaFoldere;

// The save dialog: a file name, a folder and a drive; writes the evaluation sheet
// there and remembers the folder for the next time.
class frmSalveaza : public Fereastra
{
    Q_OBJECT
public:
    frmSalveaza();

    QLabel* lblCaption;
    QLineEdit* txtFileName;
    ListaFoldere* lstDir;
    ListaDrive* lstDrive;
    ButonImagine* imgNewFolder;
    ButonImagine* imgSalveazaFisa;
    ButonImagine* imgX;

protected:
    // Puts back the skin, the default file name and the remembered folder.
    void Activare() override;

private slots:
    void imgSalveazaFisa_Click();
    void imgX_Click();
    void imgNewFolder_Click();
    void lstDrive_Change();

private:
    // Set by a save that failed: the next activation keeps the typed name and folder.
    bool m_pastreazaDupaEsec = false;
};

// "FISA " + surname + " " + first name + ".rtf".
QString NumeImplicitFisa();

// Cuts the name after its first "." and puts "rtf" after it; without a "." appends ".rtf".
QString NormalizeazaNumeFisier(const QString& nume);

// The folder and the name with one "/" between them.
QString UnesteCale(const QString& folder, const QString& nume);
