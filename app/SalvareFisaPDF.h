#pragma once

#include "files/ScriereAtomica.h"

#include <QString>

class Evaluare;
class QTextDocument;

// The evaluation sheet saved as a PDF file, and the sheet read back into a document for the
// preview and the PDF. The sheet is that of the evaluation given, with its own questionnaire.

// Builds evaluare's sheet and reads its RTF into the document, as printing reads its copy.
// Returns an empty text, or why it failed as the end of a Romanian sentence.
QString ConstruiesteDocumentFisa(const Evaluare& evaluare, QTextDocument& document);

// "Fisa <surname> <first name>", blanks and line breaks shown as single blanks.
QString TitluFisa(const Evaluare& evaluare);

// Builds the sheet and writes it to cale as a PDF (DocumentPdf.h), atomically: the file is either
// replaced whole or left as it was. A failure names the file and the reason, as for RTF.
[[nodiscard]] RezultatScriere SalveazaFisaPDF(const Evaluare& evaluare, const QString& cale);
