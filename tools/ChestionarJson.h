#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
bool CitesteJson(const QByteArray& json, ChestionarFisier& chestionar, QString& eroare);
QByteArray ScrieJson(const ChestionarFisier& chestionar);

// The bytes of a questionnaire file (quoted fields, CR LF, Windows-1252, shifted texts).
// Fails, naming the text, for anything the file cannot store.
bool CodificaChestionar(const ChestionarFisier& chestionar, QByteArray& octeti, QString& eroare);

// The questionnaire currently held in the program's model.
ChestionarFisier ChestionarDinModel();

// Every limit that would bite once the program uses the questionnaire.
QStringList VerificaLimite(const ChestionarFisier& chestionar);
