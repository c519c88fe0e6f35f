#include "app/Program.h"

Program::Program() : m_trimitere(m_legatura) {}

Program::~Program() = default;
