#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

// The archive: every evaluation kept, searched by surname and first name as one types, sorted
// by any column. The chosen one can be opened again on the main window, re-evaluated, its
// child's progress drawn and exported, and deleted; the rows shown can be exported as CSV.
// The list is read once when the window opens; the search works on it in memory.
class frmArhiva : public Fereastra
{
    Q_OBJECT
public:
    frmArhiva();
    ~frmArhiva() override;

    QLabel* lblCaption;
    QLabel* lblCauta;
    QLineEdit* txtCauta;
    QLabel* lblNumar;
    QTableView* tblFise;
    QLabel* lblDetalii;
    QLabel* lblVersiuni;
    QListWidget* lstVersiuni;
    QWidget* picGrafic;
    QLabel* lblLegare;
    ButonImagine* imgLeaga;
    ButonImagine* imgGraficPng;
    ButonImagine* imgGraficPdf;
    ButonImagine* imgDeschide;
    ButonImagine* imgReevaluare;
    ButonImagine* imgExportCsv;
    ButonImagine* imgSterge;
    ButonImagine* imgStergeTot;
    ButonImagine* imgInchide;

protected:
    // Puts back the skin.
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgInchide_Click();

private:
    QLabel* etichetaPanou(const QString& nume, const QString& text, int stanga, int sus, int latime, int inaltime,
                          Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter);
};

// The "Arhiva" buttons: shows the archive window with the list read anew, or says in the
// message box why the archive can't be used.
void ArataArhiva();
