#pragma once

#include "app/CerereParola.h"
#include "app/LoginInFundal.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>

// The login to the service's shared archive, at start: the password of the user named in
// server.conf, typed unseen. OK (or Enter) connects in the background, the box answering
// meanwhile; a password refused is told and asked again; a server that does not answer or a
// certificate that is not the expected one is told in the message box, and the program goes
// on with the local archive, as after "Renunta" (the close button or Escape). The password
// stays in memory (SesiuneServer) for this run only.
class Program;

class frmAutentificare : public Fereastra
{
    Q_OBJECT
public:
    frmAutentificare(Program& program, QWidget* parinte);
    // How the login of the program's start and of the settings shows this box.
    static const CerereParola& Cerere();

    QLabel* lblCaption;
    QLabel* lblMesaj;
    QLineEdit* txtParola;
    ButonImagine* imgOK;
    ButonImagine* imgX;

signals:
    // The login is over, whatever came of it; the box is closing.
    void incheiata();

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void txtParola_ReturnPressed();
    void imgOK_Click();
    void imgX_Click();

private:
    void laLogin(RezultatLogin rezultat, const QString& motiv);
    void revinoDupaMesaj();
    void inchide();

    Program& m_program;
    bool m_seConecteaza = false;
};
