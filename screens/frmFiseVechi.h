#pragma once

#include "archive/records/ChestionareArhiva.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QTableWidget>
#include <atomic>
#include <memory>
#include <optional>

class LucratorFundal;
struct RezultatFisaVeche;
struct RaportFiseVechi;

// A folder of sheets of past years brought into the archive (ImportFise), in a thread of its own
// over a connection of its own, so that the windows answer meanwhile: the progress with a count,
// a row per file as it is done (imported, already there, refused with the reason), and at the end
// the totals. "Renunta" stops after the sheet being read, keeping those already imported. Opened
// over the archive window, which it blocks while it is open.
class frmFiseVechi : public Fereastra
{
    Q_OBJECT
public:
    // The sheets under folder, into the archive at caleArhiva; curent is the questionnaire the
    // program started with, matched besides the editions the archive keeps.
    frmFiseVechi(QWidget* parinte, const QString& folder, const QString& caleArhiva,
                 std::optional<ChestionarArhivat> curent);
    ~frmFiseVechi() override;

    QLabel* lblCaption;
    QLabel* lblStare;
    QProgressBar* prgFise;
    QTableWidget* tblRezultate;
    QLabel* lblTotal;
    ButonImagine* imgRenunta;
    ButonImagine* imgInchide;

signals:
    // The import ended (whole, stopped or failed); the archive may have new evaluations.
    void terminat();

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgRenunta_Click();
    void imgInchide_Click();

private:
    void laFisa(const RezultatFisaVeche& rezultat, int facute, int total);
    void laSfarsit(const RaportFiseVechi& raport, const QString& eroare);

    std::unique_ptr<LucratorFundal> m_fir;
    std::atomic<bool> m_opreste{false};
    bool m_oprita = false;
};
