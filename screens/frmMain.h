#pragma once

#include "questionnaire/Limite.h"
#include "shell/ButonImagine.h"
#include "shell/Controale.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <array>
#include <stdexcept>

// The main window: the person, one row per questionnaire section with its result, and
// the commands on the whole sheet (save, print, new sheet, exit).
class Evaluare;
class Program;

class frmMain : public Fereastra
{
    Q_OBJECT
public:
    explicit frmMain(Program& program);

    static constexpr int kRanduri = kMaxSectiuniAfisate;
    // A full (100 %) bar, in twips.
    static constexpr double kLatimeBara = 1700.0;

    QLabel* lblCaption;
    QLabel* Image3;
    QLabel* lblNume;
    QLabel* lblPrenume;
    QLabel* lblVarsta;
    QLabel* lblTipHandicap;
    QLabel* lbladresa;
    ButonImagine* imgSalveazaFisa;
    ButonImagine* imgTipareste;
    ButonImagine* imgFisaNoua;
    ButonImagine* imgX;
    ButonImagine* imgModificaDatele;
    ButonImagine* imgArhiva;
    // Which edition of the questionnaire the evaluation on screen was made with, when it is
    // not the current one ("Chestionar din 12.03.2026"); hidden otherwise.
    QLabel* lblEditie;
    // Where the evaluation on screen stands with the service's server ("pe server",
    // "netrimisa", "in conflict"); empty when the program works with its local archive only.
    // Clicked when in conflict, it opens the two copies.
    QLabel* lblServer;

    std::array<QLabel*, kRanduri> imgBackSectiune{};
    std::array<QLabel*, kRanduri> lblSectiune{};
    std::array<ButonImagine*, kRanduri> imgTest{};
    std::array<Dreptunghi*, kRanduri> shpProcent{};
    std::array<QLabel*, kRanduri> lblProc{};
    // The rest of the result's box, past the bar, where a percentage is wider than its
    // bar: the text always stands in a box, and the bar keeps its length.
    std::array<QWidget*, kRanduri> shpCasetaProcent{};

    // The scored look of row i: the percentage text and a bar of procent x 1700 / 100
    // twips (none for a negative percentage).
    void ArataRezultat(int rand, const QString& textProcent, float procent);
    // Back to the open look: no percentage, no bar.
    void AscundeRezultat(int rand);
    // Row i as the evaluation has it: scored or open. Run at every change of a result.
    void AfiseazaRezultat(int rand);
    void AfiseazaRezultatele();
    // The rows of the questionnaire installed (rows beyond its sections hidden) and which
    // edition it is. Run whenever another questionnaire is installed.
    void AfiseazaChestionarul();

    void Activare() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiect, QEvent* e) override;

private slots:
    void imgTest_Click(int index);
    void imgSalveazaFisa_Click();
    void imgTipareste_Click();
    void imgFisaNoua_Click();
    void imgX_Click();
    void imgModificaDatele_Click();
    void imgArhiva_Click();
    void afiseazaServer();
    // "in conflict" on the line: the two copies and the choice (frmConflict).
    void lblServer_Click();

private:
    QLabel* etichetaPersoana(const QString& nume, const QString& text, int stanga, int sus, int latime,
                             int inaltime);
    void creeazaRanduri();
    // Fits the box past the bar of row i to the row's percentage text.
    void potrivesteCasetaProcent(int rand);
    void afiseazaPersoana();
    static void arataPeUnRand(QLabel* eticheta, const QString& text);

    Program& m_program;
};

// More sections than the main window has rows.
class EroareSectiuni : public std::runtime_error
{
public:
    explicit EroareSectiuni(const QString& mesaj);
};

// Sets up one row per section (rows beyond the sections hidden); loads the main window
// hidden. Throws EroareSectiuni when the questionnaire has more sections than rows.
void PregatesteSectiuni(const Evaluare& evaluare);
