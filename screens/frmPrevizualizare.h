#pragma once

#include "printing/Paginare.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextDocument>

#include <memory>

class QPrinter;
class VederePagina;

// The print preview: the pages of the sheet as the chosen printer will print them, one at a time,
// fitted to the width of the view and zoomed in or out; the system's printers with the default one
// chosen and the number of copies. "Tipareste" (or Enter) prints the sheet on that printer through
// frmPrint; "Inchide" (or Escape) closes the preview and prints nothing. With no printer installed
// the pages are those of the PDF, "Tipareste" is disabled and a line says why.
class Program;

class frmPrevizualizare : public Fereastra
{
    Q_OBJECT
public:
    explicit frmPrevizualizare(Program& program);
    ~frmPrevizualizare() override;

    QLabel* lblCaption;
    QScrollArea* picPagini;
    VederePagina* picPagina;
    QLabel* lblPagina;
    ButonImagine* imgPaginaAnterioara;
    ButonImagine* imgPaginaUrmatoare;
    ButonImagine* imgMicsoreaza;
    ButonImagine* imgMareste;
    QLabel* lblImprimanta;
    QComboBox* cboImprimanta;
    QLabel* lblFaraImprimanta;
    QLabel* lblCopii;
    QSpinBox* txtCopii;
    ButonImagine* imgTipareste;
    ButonImagine* imgInchide;

    // Builds the sheet of the evaluation on screen and lays it out for the chosen printer, at the first page.
    void IncarcaFisa();

    const QTextDocument* Document() const { return m_document.get(); }
    int NumarPagini() const { return int(m_asezare.pagini.size()); }
    int PaginaCurenta() const { return m_pagina; } // from 0
    double Marire() const;                         // 1 when the page fits the view's width

protected:
    // Puts back the skin.
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiect, QEvent* e) override;

private slots:
    void imgPaginaAnterioara_Click();
    void imgPaginaUrmatoare_Click();
    void imgMicsoreaza_Click();
    void imgMareste_Click();
    void cboImprimanta_Click();
    void imgTipareste_Click();
    void imgInchide_Click();

private:
    Program& m_program;
    void ListeazaImprimante();
    void Aseaza();
    void ArataPagina(int pagina);
    void PotrivesteMarimea();

    std::unique_ptr<QPrinter> m_imprimanta; // the device the sheet is laid out for
    // Declared after the printer: the document measures on it, so it goes first.
    std::unique_ptr<QTextDocument> m_document;
    AsezarePagini m_asezare;
    QString m_eroare; // why the sheet could not be shown, when it could not
    int m_pagina = 0;
    int m_treaptaMarire;
};

// The print command's preview: builds the sheet anew into the preview and shows it.
void ArataPrevizualizare();
