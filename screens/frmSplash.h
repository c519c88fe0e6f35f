#pragma once

#include "shell/Fereastra.h"

#include <QLabel>
#include <QTimer>
#include <array>

// The splash: the product title and version while the program starts, and the hand-over
// to the person data form on the first tick of its timer. It also owns the picture
// lists every window takes its pictures from, so it is loaded again, hidden, whenever a
// picture is needed after the start.
class Program;

class frmSplash : public Fereastra
{
    Q_OBJECT
public:
    explicit frmSplash(Program& program);

    static constexpr int kIntervalAsteptare = 2000; // ms

    // lblProductName(0), Label1 and lblProductName(1) carry the title over three lines;
    // lblProductName(2) is the edition.
    std::array<QLabel*, 3> lblProductName{};
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblAtribuire;
    QLabel* imgLogo;
    QTimer* tmrWait;

    // "Versiunea 1.0.0": the program's major, minor and revision numbers.
    static QString TextVersiune();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void tmrWait_Timer();
    void Form_KeyPress();

private:
    void Form_Load();

    Program& m_program;
};
