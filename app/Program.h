#pragma once

#include "app/ActiuneInAsteptare.h"
#include "app/ArhivareEvaluare.h"
#include "app/IntrebareDeschisa.h"
#include "app/IntrebariPornire.h"
#include "app/SesiuneServer.h"
#include "app/StarePornire.h"
#include "app/TrimitereProgramului.h"
#include "archive/server/LucrariServer.h"
#include "evaluare/Evaluare.h"

#include <QPointer>

#include <memory>

class FluxArhiva;

// The program's one owner of what lives as long as it runs, built by the start in this order and
// destroyed in the reverse one: the evaluation on screen; the count of the threads that talk to
// the server; the server session (the settings and the login); the archive writer, which keeps the
// evaluation in the archive (from the start's opening of the archive on: none while the program
// runs without one, as tests of single windows do); the sending to the server, which uses both and
// so stops first; what the start asked and where it stands; the dialogs' pending action and the
// question open. The windows are handed it where they are registered; the flows take from it the
// pieces they work with.
class Program
{
public:
    // lucrari, the server's threads, is the start's: it outlives the program, whose threads it
    // waits for at the end. The evaluation is the program's own.
    explicit Program(LucrariServer& lucrari);
    // One with a count of its own, destroyed with it (a test's, a benchmark's).
    Program();
    // The same on an evaluation that outlives it (the tests' own).
    explicit Program(Evaluare& evaluare);
    // The sending stops, then everything queued for the archive is on the disk, then the session
    // goes.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The evaluation on screen, which the windows show and change and the writer keeps.
    Evaluare& Evaluarea() { return m_evaluare; }
    const Evaluare& Evaluarea() const { return m_evaluare; }
    LucrariServer& Lucrari() { return m_lucrari; }
    SesiuneServer& Sesiune() { return m_sesiune; }
    const SesiuneServer& Sesiune() const { return m_sesiune; }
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
    IntrebariPornire& IntrebariPornirii() { return m_intrebari; }
    const IntrebariPornire& IntrebariPornirii() const { return m_intrebari; }
    StarePornire& StarePornirii() { return m_stare; }
    const StarePornire& StarePornirii() const { return m_stare; }
    // The dialogs' pending action, and the archive window's flow whose question the box shows.
    ActiuneInAsteptare& Actiunea() { return m_actiunea; }
    const ActiuneInAsteptare& Actiunea() const { return m_actiunea; }
    QPointer<FluxArhiva>& IntrebatorArhiva() { return m_intrebatorArhiva; }
    // The question asked with a yes or a no while it is open (IntreabaDaNu).
    IntrebareDeschisa& IntrebareaDaNu() { return m_intrebareDaNu; }

private:
    Program(LucrariServer* lucrari, Evaluare* evaluare);

    // The members' order is the order of building; C++ destroys them in the reverse one.
    std::unique_ptr<Evaluare> m_evaluareProprie;
    Evaluare& m_evaluare;
    std::unique_ptr<LucrariServer> m_lucrariProprii;
    LucrariServer& m_lucrari;
    SesiuneServer m_sesiune;
    std::unique_ptr<ArhivareEvaluare> m_arhivare;
    TrimitereProgramului m_trimitere;
    IntrebariPornire m_intrebari;
    StarePornire m_stare;
    ActiuneInAsteptare m_actiunea;
    QPointer<FluxArhiva> m_intrebatorArhiva;
    IntrebareDeschisa m_intrebareDaNu;
};
