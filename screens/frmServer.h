#pragma once

#include "archive/server/SetariServer.h"
#include "shell/ButonImagine.h"
#include "shell/CursorOcupat.h"
#include "shell/Fereastra.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

// The service's shared archive: the server, its database, the user, how its certificate
// is checked. Saved to server.conf (never a password); the connection tried as it is typed;
// the shared archive given up, after a question. Under them, what this computer keeps of the
// server's evaluations as their copy, which can be cleared. Opened over the archive window,
// which it blocks while it is open, and closed by itself.
class Program;

class frmServer : public Fereastra
{
    Q_OBJECT
public:
    frmServer(Program& program, QWidget* parinte);

    QLabel* lblCaption;
    QLineEdit* txtHost;
    QLineEdit* txtPort;
    QLineEdit* txtBaza;
    QLineEdit* txtUtilizator;
    QComboBox* cmbTls;
    QLineEdit* txtCA;
    ButonImagine* imgAlegeCA;
    QLabel* lblNota;
    ButonImagine* imgSalveaza;
    ButonImagine* imgTesteaza;
    ButonImagine* imgDoarLocal;
    ButonImagine* imgInchide;
    QLabel* lblCopii;
    ButonImagine* imgGolesteCopia;

    // The settings as typed, over what the file holds that the window does not show.
    SetariServer SetariScrise() const;

signals:
    // Evaluations were removed from the local archive: its list is to be read again.
    void copiaGolita();

protected:
    void Activare() override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void imgAlegeCA_Click();
    void imgSalveaza_Click();
    void imgTesteaza_Click();
    void imgDoarLocal_Click();
    void imgInchide_Click();
    void imgGolesteCopia_Click();

private:
    QLineEdit* caseta(const QString& nume, const QString& eticheta, int sus, int latime);
    void arata(const SetariServer& setari);
    bool verifica(const SetariServer& setari);
    void arataCopiile();

    Program& m_program;
    SetariServer m_setari;
    // The busy pointer while the settings are tried on the server (the window still answers).
    std::unique_ptr<CursorOcupat> m_ocupat;
};

// Opens the settings window over parinte.
frmServer* ArataSetariServer(Program& program, QWidget* parinte);
