#pragma once

#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// One edition of the questionnaire: the bytes of a resc.dat exactly as they were, what they
// read as, and their SHA-256, by which the archive names the edition of each evaluation.
// An evaluation is shown, saved and printed with its own edition, so that its sheet stays the
// one it was when it was made even after the service installs a corrected resc.dat.
struct EditieChestionar {
    QByteArray octeti;
    QString sha256; // lower-case hex
    std::shared_ptr<const ChestionarCitit> chestionar;
    // When the archive first kept it (invalid when not known), and its number in the order
    // the archive kept the editions (0 when not known): how the program names it.
    QDateTime vazuta;
    int numar = 0;
    // Read from sheets of past years (ChestionarArhivat::dinFise): its variants' points are not
    // known, so its evaluations keep the results their sheets printed and are only shown.
    bool dinFise = false;
};

// The SHA-256 of bytes, lower-case hex.
QString Sha256Octeti(const QByteArray& octeti);

// Reads an edition from its bytes; cale only names it in messages. Throws EroareChestionar.
std::shared_ptr<const EditieChestionar> EditieDinOcteti(const QByteArray& octeti, const QString& cale,
                                                        const QDateTime& vazuta = {}, int numar = 0,
                                                        bool dinFise = false);

// How the program names an edition so that two can be told apart: "Editia 2 din 12.03.2026"
// (its number in the order the archive kept them, the day it kept it, local time), then
// " (editie mai veche)" when it is not the one the program started with. "Editia 2" when the
// day is not known; "Editie care nu este in arhiva" without a number. One read from sheets of
// past years says so: "Editia 2 din 12.03.2026, citita din fise vechi".
QString NumeEditie(int numar, const QDateTime& vazuta, bool curenta, bool dinFise = false);
QString NumeEditie(const EditieChestionar& editie, bool curenta);
