#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

// The kinds of file the sheet is saved as, in the order of cboTip.
enum class TipFisier { Rtf, Pdf };

class ListaDrive;
class ListaFoldere;

// The save dialog: a file name, a folder and a drive; writes the evaluation sheet
// there and remembers the folder for the next time.
class Evaluare;
class Program;

class frmSalveaza : public Fereastra
{
    Q_OBJECT
public:
    explicit frmSalveaza(Program& program);

    QLabel* lblCaption;
    QLineEdit* txtFileName;
    ListaFoldere* lstDir;
    ListaDrive* lstDrive;
    QComboBox* cboTip; // the kind of file: RTF (first, the default) or PDF
    ButonImagine* imgNewFolder;
    ButonImagine* imgSalveazaFisa;
    ButonImagine* imgX;

protected:
    // Puts back the skin, the default file name and the remembered folder.
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgSalveazaFisa_Click();
    void txtFileName_ReturnPressed();
    void imgX_Click();
    void imgNewFolder_Click();
    void lstDrive_Change();
    void cboTip_Click();

private:
    Program& m_program;
    TipFisier Tip() const;
    // Writes the sheet at cale; on success reports it and closes the dialog.
    void scrieFisa(const QString& cale);
    // A file of that name is there: the question box asks before it is replaced.
    void intreabaInlocuirea(const QString& cale);
    void raspunsInlocuire(const QString& cale, bool da);
    // The name box with its text selected, to be typed over.
    void selecteazaNumele();

    // Set by a save that failed: the next activation keeps the typed name and folder.
    bool m_pastreazaDupaEsec = false;
};

// "rtf" or "pdf".
QString ExtensieFisier(TipFisier tip);

// "FISA " + surname + " " + first name + "." + the kind's extension.
QString NumeImplicitFisa(const Evaluare& evaluare, TipFisier tip = TipFisier::Rtf);

// Cuts the name after its first "." and puts the extension after it; without a "." appends "."
// and the extension.
QString NormalizeazaNumeFisier(const QString& nume, TipFisier tip = TipFisier::Rtf);

// The folder and the name with one "/" between them.
QString UnesteCale(const QString& folder, const QString& nume);
