#pragma once

#include "archive/records/FisaArhivata.h"
#include "archive/records/Interogare.h"
#include "archive/records/RandArhiva.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <charconv>
#include <functional>
#include <memory>
#include <vector>

// What a row of the archive's list needs beyond the person's texts, kept on the
// evaluation's own row of `fise` so that one statement reads the whole list: the last
// save and the last print (the status is told from them) and every section's results
// in one text, `rezultate`. Written with the evaluation, in the same transaction.
//
// `rezultate` holds one line per section, in order:
//     punctata;punctaj;punctaj_maxim;procent;octeti;titlu\n
// where procent is written with as many digits as give back the same 32-bit value and
// octeti is the title's length in UTF-8 bytes, so that a title may hold any character.

// The last save and the last print of the evaluation (null when none).
QDateTime UltimulEveniment(const FisaArhivata& fisa, TipEveniment tip);

QString TextRezultate(const QList<SectiuneArhivata>& sectiuni);

// Titles are the same in most rows: each distinct one is made once and shared.
class TitluriComune
{
public:
    QString titlu(QByteArrayView utf8);

private:
    std::vector<std::pair<QByteArray, QString>> m_titluri;
};

// One section of a `rezultate` text as it is read; the title's bytes are the text's own.
struct SectiuneRezumat {
    bool punctata = false;
    int punctaj = 0;
    int punctajMaxim = 0;
    float procent = 0.0f;
    QByteArrayView titlu;
};

namespace detaliiRezumat
{
// One number of a line, up to the separator, which is passed over.
template <typename Numar> bool numar(const char*& p, const char* sfarsit, Numar& valoare)
{
    const auto [urmatorul, eroare] = std::from_chars(p, sfarsit, valoare);
    if (eroare != std::errc() || urmatorul == sfarsit || *urmatorul != ';')
        return false;
    p = urmatorul + 1;
    return true;
}
} // namespace detaliiRezumat

// Hands each section of a `rezultate` text to laSectiune, in order; false when the text is
// not one (the sections before the fault were handed on).
template <typename LaSectiune> bool ParcurgeRezultate(QByteArrayView utf8, LaSectiune&& laSectiune)
{
    using detaliiRezumat::numar;
    const char* p = utf8.data();
    const char* const sfarsit = p + utf8.size();
    while (p != sfarsit) {
        int punctata = 0;
        SectiuneRezumat s;
        qsizetype lungime = 0;
        if (!numar(p, sfarsit, punctata) || !numar(p, sfarsit, s.punctaj) ||
            !numar(p, sfarsit, s.punctajMaxim) || !numar(p, sfarsit, s.procent) ||
            !numar(p, sfarsit, lungime) || lungime < 0 || lungime >= sfarsit - p || p[lungime] != '\n')
            return false;
        s.punctata = punctata != 0;
        s.titlu = QByteArrayView(p, lungime);
        laSectiune(s);
        p += lungime + 1;
    }
    return true;
}

// The sections of a `rezultate` text; false when it is not one (the sections read so
// far are kept).
bool RezultateDinText(QByteArrayView utf8, QList<RezultatRand>& sectiuni, TitluriComune& titluri);

// Fills the columns for every evaluation of an archive written before they were kept,
// from its sections and its events (the step to version 3, the server's to version 2).
// Common SQL, through the statements pregateste makes; a failed one is given to esec,
// which throws.
void CompleteazaRezumatele(const std::function<std::unique_ptr<Interogare>(const char* sql)>& pregateste,
                           const std::function<void(const Interogare&)>& esec);
