#pragma once

#include "app/ArhivareEvaluare.h"
#include "app/IntrebariPornire.h"
#include "app/LegaturaServer.h"
#include "app/TrimitereProgramului.h"

#include <memory>

// The program's one owner of what lives as long as it runs, built by the start in this order and
// destroyed in the reverse one: the server session (the settings and the login); the archive
// writer, which keeps the evaluation on screen in the archive (from the start's opening of the
// archive on: none while the program runs without one, as tests of single windows do); the
// sending to the server, which uses both and so stops first; what the start asked. The windows are
// handed it where they are registered; the flows take from it the pieces they work with.
class Program
{
public:
    Program();
    // The sending stops, then everything queued for the archive is on the disk, then the session
    // goes.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    LegaturaServer& Legatura() { return m_legatura; }
    const LegaturaServer& Legatura() const { return m_legatura; }
    // nullptr while the program runs without an archive writer.
    ArhivareEvaluare* Arhivare() { return m_arhivare.get(); }
    const ArhivareEvaluare* Arhivare() const { return m_arhivare.get(); }
    // A new archive writer, not opened yet; the one before it, and the sending from its archive,
    // stopped first.
    ArhivareEvaluare& PornesteArhivarea();
    // The archive writer goes (everything queued on the disk first), the sending from its archive
    // stopped before it.
    void OpresteArhivarea();
    TrimitereProgramului& Trimitere() { return m_trimitere; }
    const TrimitereProgramului& Trimitere() const { return m_trimitere; }
    IntrebariPornire& Pornirea() { return m_pornirea; }
    const IntrebariPornire& Pornirea() const { return m_pornirea; }

private:
    // The members' order is the order of building; C++ destroys them in the reverse one.
    LegaturaServer m_legatura;
    std::unique_ptr<ArhivareEvaluare> m_arhivare;
    TrimitereProgramului m_trimitere;
    IntrebariPornire m_pornirea;
};
