#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/RandArhiva.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <functional>

// The row of a whole record, as Arhiva::lista() gives it.
RandArhiva RandDinFisa(const FisaArhivata& fisa);
// The status of a row from the list's status column.
StareRand StareDinUtf8(QByteArrayView text);

// The archive's list: every evaluation as a row, read in one statement from what each
// evaluation's row keeps for it (RezumatLista), whatever the archive's size. An archive
// of an older version opened only for reading, which does not keep that yet, is read
// table by table in one read transaction. Any connection: the SQL is the common kind.
class ListaArhiva
{
public:
    explicit ListaArhiva(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // As Arhiva::lista, parcurgeLista, primele and numarFise.
    QList<RandArhiva> lista();
    void parcurge(const std::function<bool(RandArhiva&&)>& rand, bool cuCheie);
    QList<RandArhiva> primele(int cate);
    qint64 numar();
    // The columns `velmora-arhiva list` prints, as the database keeps them, by id: id,
    // status (as StareDinUtf8 reads it), surname, first name, typed date, last change,
    // results (RezumatLista). False, nothing read, for an older archive that does not keep
    // them on the evaluation's row; parcurge() reads that one.
    bool parcurgeColoaneText(const std::function<bool(const RandCitit&)>& rand);

private:
    QList<RandArhiva> listaVeche();
    void citesteFiseLista(QList<RandArhiva>& randuri, QHash<qint64, qsizetype>& unde,
                          QList<QDateTime>& schimbari);
    void citesteStariLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde,
                           const QList<QDateTime>& schimbari);
    void citesteSectiuniLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde);

    ConexiuneArhiva& m_c;
};
