#pragma once

#include <functional>

class Program;
class QWidget;

// The box that asks for the server's password (the screens' frmAutentificare), as the login at
// start and after the settings reach it: shown over a window, closing when the login is over.
class CerereParola
{
public:
    virtual ~CerereParola() = default;

    // Shows the box over peste for the program's server session; incheiata runs once the login is
    // over, whatever came of it.
    virtual void Arata(Program& program, QWidget* peste, std::function<void()> incheiata) const = 0;
    // Whether a box is up over peste already.
    virtual bool PeEcran(const QWidget& peste) const = 0;

protected:
    CerereParola() = default;
    CerereParola(const CerereParola&) = default;
    CerereParola& operator=(const CerereParola&) = default;
};
