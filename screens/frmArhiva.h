#pragma once

#include "archive/records/FiseVechi.h"
#include "archive/records/RandArhiva.h"
#include "archive/records/StareTrimitere.h"
#include "evaluare/Evaluare.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QUuid>
#include <functional>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class DelegatProcent;
class ListaInFundal;
class FluxArhiva;
class ModelArhiva;
class RandCopiiSiguranta;
class PanouDetalii;
class Program;

// The archive: every evaluation kept, searched by surname and first name as one types, sorted
// by any column, the chosen one's details in the panel under the list. The chosen one can be
// opened again on the main window, re-evaluated, its child's progress exported, and deleted
// (what that does to the program is FluxArhiva's); the rows shown can be exported as CSV.
// The list is read once when the window opens and after each change (a large archive's first
// rows at once, the rest in the background); the search works on it in memory. Logged in to
// the service's shared archive, the evaluations the login may read there are put in the list
// too, with who began each, as soon as the server has sent them.
class frmArhiva : public Fereastra
{
    Q_OBJECT
public:
    explicit frmArhiva(Program& program);
    ~frmArhiva() override;

    QLabel* lblCaption;
    QLabel* lblCauta;
    QLineEdit* txtCauta;
    QLabel* lblNumar;
    QTableView* tblFise;
    PanouDetalii* panDetalii;
    ButonImagine* imgDeschide;
    ButonImagine* imgReevaluare;
    ButonImagine* imgExportCsv;
    ButonImagine* imgSterge;
    ButonImagine* imgStergeTot;
    ButonImagine* imgInchide;
    // Which archive the program uses, and the shared archive's settings.
    QLabel* lblServer;
    ButonImagine* imgServer;
    // A folder of sheets (RTF) of past years brought into the archive.
    ButonImagine* imgFiseVechi;
    // The archive's copies: the last one and the second folder.
    RandCopiiSiguranta* rndCopiiSiguranta;

    ModelArhiva* Model() const { return m_model; }

    // Reads the archive's list anew, keeping the search and, if it is still there, the
    // evaluation chosen. Returns what went wrong, empty when all went well.
    QString IncarcaLista();
    // The evaluation chosen in the list (nullopt when none is).
    std::optional<RandArhiva> Aleasa() const;
    // Chooses the row of the evaluation of that id in the local archive, if it is shown.
    void Alege(qint64 idLocal);

protected:
    // Puts back the skin.
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void txtCauta_Change();
    void antetFise_SortIndicatorChanged(int coloana, Qt::SortOrder ordine);
    void tblFise_Click();
    void imgDeschide_Click();
    void lstVersiuni_DblClick();
    void imgReevaluare_Click();
    void imgLeaga_Click();
    void imgExportCsv_Click();
    void imgGraficPng_Click();
    void imgGraficPdf_Click();
    void imgSterge_Click();
    void imgStergeTot_Click();
    void imgInchide_Click();
    void imgServer_Click();
    void imgConflict_Click();
    void imgFiseVechi_Click();

private:
    void latimiSectiuni();
    void arataNumarul();
    void arataServerul();
    void arataAleasa();
    void laStareaTrimiterii(const QUuid& uid);
    void arataTrimiterea();
    void citesteServiciul();
    void preiaServiciul();
    void puneServiciul();
    void cereFisier(const QString& titlu, const QString& nume, const QString& filtru,
                    const std::function<void(const QString&)>& scrie);
    void exportaGrafic(const QString& extensie);
    void salveazaFisaVeche(const FisaVeche& veche);
    void aduFiseleVechi(const QString& folder);

    void alegeUid(const QUuid& uid);
    void alegeRandul(bool oFisa, const std::function<int()>& randul);

    ModelArhiva* m_model;
    DelegatProcent* m_delegat;
    Program& m_program;
    FluxArhiva* m_flux;
    QUuid m_aleasa; // held here or only on the server
    // The service's shared archive's list: being read, as last read, why it could not be.
    std::unique_ptr<ListaInFundal> m_citireServiciu;
    bool m_serviciulDinNou = false; // changed while it was being read: read again after
    QList<RandArhiva> m_serviciu;
    QString m_eroareServiciu;
};
