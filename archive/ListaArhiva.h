#pragma once

#include "archive/ConexiuneArhiva.h"
#include "archive/FisaArhivata.h"
#include "archive/RandArhiva.h"

#include <QDateTime>
#include <QHash>
#include <QList>

// The row of a whole record, as Arhiva::lista() gives it.
RandArhiva RandDinFisa(const FisaArhivata& fisa);

// The archive's list: every evaluation as a row, read table by table in one read
// transaction, whatever the archive's size. Any connection: the SQL is the common kind.
class ListaArhiva
{
public:
    explicit ListaArhiva(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // As Arhiva::lista.
    QList<RandArhiva> lista();

private:
    void citesteFiseLista(QList<RandArhiva>& randuri, QHash<qint64, qsizetype>& unde,
                          QList<QDateTime>& schimbari);
    void citesteStariLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde,
                           const QList<QDateTime>& schimbari);
    void citesteSectiuniLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde);

    ConexiuneArhiva& m_c;
};
