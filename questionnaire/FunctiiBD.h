#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// Reading the questionnaire file (resc.dat) into the model, and the reset for a new sheet.

// Each kind of text is stored shifted by its own key; the tool that writes the
// questionnaire files uses the same three values.
constexpr qint16 kCheieSectiune = 2;
constexpr qint16 kCheieIntrebare = 1;
constexpr qint16 kCheieVarianta = 8;

// A questionnaire file that cannot be read. The message is a Romanian sentence for
// the user that names the file, the line and the field where reading stopped.
class EroareChestionar : public std::runtime_error
{
public:
    explicit EroareChestionar(const QString& mesaj);
    QString mesaj() const;
};

// The largest questionnaire file read: a full questionnaire takes about a megabyte, so anything
// this big is not one, and is refused before it is read into memory.
constexpr qint64 kMarimeMaximaChestionar = 64 * 1024 * 1024;

// Reads the whole file into gSectiuni from section 0 and sets gNrSectiuni, through
// Evaluare::IncarcaChestionar (a clean evaluation on the new questionnaire). Throws
// EroareChestionar; on failure gSectiuni and gNrSectiuni are left as they were.
void CitesteChestionar(const QString& cale);

// The same, from the file's bytes already in memory; cale only names the file in messages.
void CitesteChestionarDinOcteti(const QByteArray& date, const QString& cale);

// Undoes the shift of a stored text; the result has the same length. Throws
// EroareChestionar for a text longer than 500 characters, a character that Windows-1252
// cannot hold, or one whose shifted code leaves 0..255.
QString DecodeazaText(const QString& text, qint16 cheie);

// Prepares the model for a new sheet: clears the person's data (the age becomes "0",
// the evaluator's data stays), the positions, the answers and the results, with
// Evaluare::ReseteazaFisa. ascundeRand is called with each section index whose result display must be hidden.
void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand = {});
