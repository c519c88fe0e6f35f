#pragma once

#include "questionnaire/TipulSectiune.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// A questionnaire as the tool sees it: any number of sections, questions and variants,
// so that files beyond the program's limits can still be described and checked.
struct VariantaFisier {
    QString text;
    int puncte = 0;
};

struct IntrebareFisier {
    QString text;
    QList<VariantaFisier> variante;
};

struct SectiuneFisier {
    QString titlu;
    QList<IntrebareFisier> intrebari;
};

using ChestionarFisier = QList<SectiuneFisier>;

// JSON shape: {"sections":[{"title":..,"questions":[{"text":..,"variants":[{"text":..,"points":3}]}]}]}
// Fails, naming the place, for invalid JSON, a missing member or points outside 16 bits.
bool CitesteJson(const QByteArray& json, ChestionarFisier& chestionar, QString& eroare);
QByteArray ScrieJson(const ChestionarFisier& chestionar);

// The bytes of a questionnaire file (quoted fields, CR LF, Windows-1252, shifted texts).
// Fails, naming the place, for a text the file cannot store (a double quote, a line end,
// more than 500 characters, a character outside Windows-1252 or one that the shift
// takes out of 0..255 or onto a double quote or a line end) and for more sections,
// questions or variants than the program can read.
bool CodificaChestionar(const ChestionarFisier& chestionar, QByteArray& octeti, QString& eroare);

// A questionnaire of the program's model: its first nrSectiuni sections.
ChestionarFisier ChestionarDinSectiuni(const std::array<Sectiune, kMaxSectiuni>& sectiuni, int nrSectiuni);

// Every limit that would bite once the program uses the questionnaire: no section or more
// than 8, negative points, a section whose maximum is not within 1..327 or whose achieved
// total could leave -327..327. Empty when the questionnaire is fully usable.
QStringList VerificaLimite(const ChestionarFisier& chestionar);
