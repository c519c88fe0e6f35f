#pragma once

#include "evaluare/Evaluare.h"
#include "questionnaire/Limite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// The evaluation sheet read back: from the text of its paragraphs, as the RTF reader gives them,
// to what the sheet shows. The sheet holds the whole evaluation (the person's and the evaluator's
// texts, every section with every question and variant, the "x" on the chosen one, the printed
// results), so a service's sheets of past years can become evaluations again.
//
// Only the text is read, never the formatting, so that a sheet opened and saved again by a word
// processor (other fonts, split runs, line breaks made paragraphs) reads the same. Anything that is
// not a whole sheet is refused with the reason.

// A text that is not a sheet, or a sheet that is not whole. The message is a Romanian sentence
// for the user.
class EroareFisaCitita : public std::runtime_error
{
public:
    explicit EroareFisaCitita(const QString& mesaj);
    QString mesaj() const;
};

struct IntrebareCitita {
    QString text;
    QStringList variante;
    int aleasa = -1; // the variant marked "x"; -1 for a question without variants

    friend bool operator==(const IntrebareCitita&, const IntrebareCitita&) = default;
};

struct SectiuneCitita {
    QString titlu;  // as printed: upper-cased
    QString litera; // the title's first character as typed, from "Grad de integrare X:"
    QList<IntrebareCitita> intrebari;
    int punctajMaxim = 0;
    int punctaj = 0;
    QString procent; // as printed: "33,33%"

    friend bool operator==(const SectiuneCitita&, const SectiuneCitita&) = default;
};

struct FisaCitita {
    // The eight texts of the data form. Surname and first name are printed joined by one space:
    // they are told apart at the first space, so a surname holding a space is not read back as
    // typed.
    DatePersoana persoana;
    QList<SectiuneCitita> sectiuni;

    friend bool operator==(const FisaCitita&, const FisaCitita&) = default;
};

// The largest sheet the writer makes: the largest questionnaire (every slot, every text at its
// longest) and the longest person texts, each character at its longest escape ("\u-32768?"), with
// room for the fixed text. A larger file is no sheet and is refused before it is read.
constexpr qint64 kMarimeMaximaFisa =
    9LL * (kMaxSectiuni * (1 + kMaxIntrebari * (1 + kMaxVariante)) * kLungimeMaximaText +
           kCampuriPersoana * 32767) +
    2 * 1024 * 1024;

// Reads the sheet from its paragraphs (a line break inside one as '\n' or U+2028). Throws
// EroareFisaCitita.
FisaCitita CitesteFisa(const QStringList& paragrafe);

// A printed percentage as a number: "33,33%" or "33.33%" (the writer's locale); nullopt when it
// is not one.
std::optional<float> ValoareProcent(const QString& text);
