#include "app/Program.h"

Program::Program(LucrariServer& lucrari) : Program(&lucrari, nullptr) {}

Program::Program() : Program(nullptr, nullptr) {}

Program::Program(Evaluare& evaluare) : Program(nullptr, &evaluare) {}

Program::Program(LucrariServer* lucrari, Evaluare* evaluare)
    : m_evaluareProprie(evaluare ? nullptr : std::make_unique<Evaluare>()),
      m_evaluare(evaluare ? *evaluare : *m_evaluareProprie),
      m_lucrariProprii(lucrari ? nullptr : std::make_unique<LucrariServer>()),
      m_lucrari(lucrari ? *lucrari : *m_lucrariProprii),
      m_trimitere(m_lucrari, m_sesiune, [this] { return Arhivare(); })
{
}

Program::~Program()
{
    // The reverse order of the building, said here as the members' order says it: the sending
    // stops, the writer puts what is queued on the disk and closes the archive, then the session
    // goes with the members.
    m_trimitere.Opreste();
    m_arhivare.reset();
}

ArhivareEvaluare& Program::PornesteArhivarea()
{
    OpresteArhivarea();
    m_arhivare = std::make_unique<ArhivareEvaluare>(m_evaluare);
    return *m_arhivare;
}

void Program::OpresteArhivarea()
{
    m_trimitere.Opreste();
    m_arhivare.reset();
}
