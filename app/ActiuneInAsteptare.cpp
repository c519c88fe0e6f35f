#include "app/ActiuneInAsteptare.h"

ActiuneInAsteptare::ActiuneInAsteptare(QObject* parinte) : QObject(parinte) {}

ActiuneInAsteptare& ActiuneInAsteptare::Instanta()
{
    static ActiuneInAsteptare actiune;
    return actiune;
}

Actiune ActiuneInAsteptare::Valoare() const
{
    return m_actiune;
}

void ActiuneInAsteptare::SeteazaActiune(Actiune actiune)
{
    if (m_actiune == actiune)
        return;
    m_actiune = actiune;
    emit actiuneSchimbata();
}
