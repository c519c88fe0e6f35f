#pragma once

#include "archive/RandArhiva.h"
#include "evaluare/Evaluare.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <functional>

class Arhiva;
class DelegatProcent;
class GraficProgres;
class ModelArhiva;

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
    GraficProgres* picGrafic;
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

    ModelArhiva* Model() const { return m_model; }

    // Reads the archive's list anew, keeping the search and, if it is still there, the
    // evaluation chosen. Returns what went wrong, empty when all went well.
    QString IncarcaLista();
    // The evaluation chosen in the list (nullptr when none is).
    const RandArhiva* Aleasa() const;
    // Chooses the row of that evaluation, if it is shown.
    void Alege(qint64 id);

    // The answer to the window's question (the pending action is one of its questions); the question
    // box reaches it through the window registry.
    Q_INVOKABLE void Raspuns(bool da);

protected:
    // Puts back the skin.
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void txtCauta_Change();
    void tblFise_Click();
    void imgDeschide_Click();
    void imgReevaluare_Click();
    void imgLeaga_Click();
    void imgExportCsv_Click();
    void imgGraficPng_Click();
    void imgGraficPdf_Click();
    void imgSterge_Click();
    void imgStergeTot_Click();
    void imgInchide_Click();

private:
    QLabel* etichetaPanou(const QString& nume, const QString& text, int stanga, int sus, int latime,
                          int inaltime, Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter);
    void arataNumarul();
    void arataAleasa();
    void arataVersiunile(qint64 id);
    void arataProgresul(qint64 id);
    void arataLegarea(qint64 id);
    bool executa(const std::function<void(Arhiva&)>& lucru, const QString& ceFacea);
    void intreaba(Actiune actiune, const QString& intrebare);
    void cereFisier(const QString& titlu, const QString& nume, const QString& filtru,
                    const std::function<void(const QString&)>& scrie);
    void sterge(const QList<qint64>& ids, const QString& ce);
    bool peEcran(const QList<qint64>& ids) const;
    void leaga();
    void exportaGrafic(const QString& extensie);

    ModelArhiva* m_model;
    DelegatProcent* m_delegat;
    qint64 m_aleasa = 0;
    QList<qint64> m_copil;        // the chosen one's child: every evaluation linked to it
    QList<qint64> m_aceleasiNume; // same names, not linked yet
    QList<qint64> m_deSters;      // waiting for the answer to the deleting question
};
