#pragma once

#include "files/ScriereAtomica.h"

#include <QString>

class QTextDocument;

// The evaluation sheet saved as a PDF file, and the sheet read back into a document for the
// preview and the PDF.

// Builds the sheet from the model and reads its RTF into the document, as printing reads its copy.
// Returns an empty text, or why it failed as the end of a Romanian sentence.
QString ConstruiesteDocumentFisa(QTextDocument& document);

// "Fisa <surname> <first name>", blanks and line breaks shown as single blanks.
QString TitluFisa();

// Builds the sheet and writes it to cale as a PDF (DocumentPdf.h), atomically: the file is either
// replaced whole or left as it was. A failure names the file and the reason, as for RTF.
[[nodiscard]] RezultatScriere SalveazaFisaPDF(const QString& cale);
