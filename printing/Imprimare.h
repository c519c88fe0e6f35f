#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QTextDocument;

// The page engine: a laid-out document printed page by page inside the sheet's margins.

// The sheet's margins on paper, in twips (1440 per inch) from the paper's edges.
constexpr int kMargineStanga = 1000;
constexpr int kMargineSus = 500;
constexpr int kMargineDreapta = 500;
constexpr int kMargineJos = 500;

struct RezultatTiparire {
    bool reusit = false;
    QString mesaj;               // why the print failed, a Romanian sentence for the user
    QList<int> inceputuriPagini; // the document position each printed page starts at
};

// Prints the whole document on the printer, page by page, inside the given margins (twips from
// the paper's edges, whatever the printer's unprintable border). Each page takes as many whole
// lines as fit and the next page starts at the first character that did not fit. A line too tall
// for any page, or a document too long for Qt's layout (some 2,400 pages at 1200 dpi), stops the
// print before anything is sent to the printer.
// The document is left laid out in pages of the printer's text width and height, without a margin
// of its own.
RezultatTiparire TiparesteRTF(QTextDocument& document, QPrinter& imprimanta, int stanga, int sus, int dreapta,
                              int jos);
