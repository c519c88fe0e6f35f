/*
 * Holds one pending action and signals a change only after the new value is already readable.
 */
#include "app/ActiuneInAsteptare.h"

ActiuneInAsteptare::ActiuneInAsteptare(QObject* parinte) : QObject(parinte) {}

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
