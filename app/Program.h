#pragma once

#include "app/LegaturaServer.h"
#include "app/TrimitereProgramului.h"

// The program's one owner of what lives as long as it runs, built by the start in this order and
// destroyed in the reverse one: the server session (the settings and the login), then the sending
// to the server, which uses the session. The windows are handed it where they are registered; the
// flows take from it the pieces they work with.
class Program
{
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    LegaturaServer& Legatura() { return m_legatura; }
    const LegaturaServer& Legatura() const { return m_legatura; }
    TrimitereProgramului& Trimitere() { return m_trimitere; }
    const TrimitereProgramului& Trimitere() const { return m_trimitere; }

private:
    // The members' order is the order of building; C++ destroys them in the reverse one.
    LegaturaServer m_legatura;
    TrimitereProgramului m_trimitere;
};
