#pragma once

#include "archive/records/ConexiuneArhiva.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The sheet an evaluation of past years was read back from (ImportFise): its bytes as the file
// held them, so that the sheet can be given back exactly as it was, whatever the program's writer
// makes of the evaluation today.
struct FisaVeche {
    QString sha256;
    QString cale;
    QDateTime modificat; // UTC: the file's time, which the evaluation's moments were set to
    QByteArray continut;

    friend bool operator==(const FisaVeche&, const FisaVeche&) = default;
};

// The table fise_vechi, on a connection that has it (ConexiuneArhiva::areFiseVechi). Its rows go
// with their evaluation's row (a foreign key that deletes them), so that a deletion leaves
// nothing of the sheet.
class FiseVechi
{
public:
    explicit FiseVechi(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // Inside the transaction that adds the evaluation id. An evaluation that has one keeps it.
    void pastreaza(qint64 id, const FisaVeche& fisa);
    // nullopt for an evaluation not read from a sheet (or a connection without the table).
    std::optional<FisaVeche> citeste(qint64 id);

private:
    ConexiuneArhiva& m_c;
};
