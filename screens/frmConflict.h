#pragma once

#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QListWidget>
#include <QUuid>

// An evaluation changed both here and on the service's server: what differs between the
// two copies, and the evaluator's choice of the one that stays (the other is kept as a
// version). The server's copy is not offered for the evaluation open in the program, whose
// next step would write the copy on screen over it. Opened over the archive window, which
// it blocks while it is open, and closed by itself; nothing is chosen without a click.
class Program;

class frmConflict : public Fereastra
{
    Q_OBJECT
public:
    frmConflict(Program& program, QWidget* parinte, const QUuid& uid);

    QLabel* lblCaption;
    QLabel* lblFisa;
    QListWidget* lstDiferente;
    QLabel* lblNota;
    ButonImagine* imgCopiaMea;
    ButonImagine* imgCopiaServerului;
    ButonImagine* imgInchide;

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgCopiaMea_Click();
    void imgCopiaServerului_Click();
    void imgInchide_Click();

private:
    void citesteCopiile();
    QString notaAlegerii() const;

    Program& m_program;
    QUuid m_uid;
};

// Opens the conflict of the evaluation uid over parinte.
void ArataConflict(Program& program, QWidget* parinte, const QUuid& uid);
