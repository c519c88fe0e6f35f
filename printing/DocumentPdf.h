#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

// A document as a PDF file: the pages of the printed sheet, drawn by the same page engine with the
// same margins on A4 paper at the printer's resolution, with the fonts embedded and the text
// searchable, as PDF/A-1b for the archives that ask for it.

// The resolution printers print the sheet at, so that the PDF's lines break where the printed ones do.
constexpr int kRezolutiePdf = 1200;

struct DocumentPdf {
    QString eroare;              // why no PDF was made, the end of a Romanian sentence; empty when it was
    QByteArray octeti;           // the whole PDF file
    QList<int> inceputuriPagini; // the document position each page starts at
};

// The document drawn as a PDF in memory, with its title and author in the document information
// and in the XMP metadata, and "Velmora <version>" as the program that made it. The document is
// left laid out at the page's text width, without a margin of its own.
DocumentPdf ScriePdf(QTextDocument& document, const QString& titlu, const QString& autor);

// "Velmora 1.0.0".
QString NumeProgram();
