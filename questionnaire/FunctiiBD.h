#pragma once

#include "questionnaire/TipulSectiune.h"

#include <QString>
#include <array>
#include <memory>
#include <stdexcept>

// Reading the questionnaire file (resc.dat) into sections.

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

// A questionnaire as read from its file: the sections from index 0, nrSectiuni of them.
struct ChestionarCitit {
    std::array<Sectiune, kMaxSectiuni> sectiuni{};
    qint16 nrSectiuni = 0;
};

// The file's bytes, at most kMarimeMaximaChestionar of them. Throws EroareChestionar.
QByteArray CitesteOctetiChestionar(const QString& cale);

// Reads the whole file. Throws EroareChestionar. The sections are large: they come on the heap.
std::unique_ptr<ChestionarCitit> CitesteSectiuni(const QString& cale);

// The same, from the file's bytes already in memory; cale only names the file in messages.
std::unique_ptr<ChestionarCitit> CitesteSectiuniDinOcteti(const QByteArray& date, const QString& cale);

// Undoes the shift of a stored text; the result has the same length. Throws
// EroareChestionar for a text longer than 500 characters, a character that Windows-1252
// cannot hold, or one whose shifted code leaves 0..255.
QString DecodeazaText(const QString& text, qint16 cheie);
