#pragma once

#include "questionnaire/TipulSectiune.h"
#include "rtf/ScriitorRTF.h"

#include <QString>

class Evaluare;

// The evaluation sheet as an RTF document: the layout of the sheet and its summary table,
// built on the primitives of the RTF writer, and the writing of the file. The sheet is that of
// the evaluation it is given, with the questionnaire that evaluation holds: the one on screen
// or one read back from the archive with its own edition.

// --- Sheet layout ---------------------------------------------------------------

// Builds the whole sheet of evaluare, from its questionnaire, answers, results and person
// texts, into the writer. Every section is expected to be scored. Throws EroarePunctaj when
// a section's stored percentage cannot be shown.
void ConstruiesteFisaRTF(ScriitorRTF& scriitor, const Evaluare& evaluare);
// The same into a writer of its own: the sheet's RTF text (OctetiRTF gives its bytes).
QString ConstruiesteFisaRTF(const Evaluare& evaluare);
// Builds the sheet and writes it to cale; the result is ScrieFisierRTF's.
[[nodiscard]] RezultatScriere SalveazaFisaRTF(const Evaluare& evaluare, const QString& cale);

void AdaugaSectiuneRTF(ScriitorRTF& scriitor, const Sectiune& sectiune);
void AdaugaIntrebareRTF(ScriitorRTF& scriitor, const Intrebare& intrebare);
void AdaugaTotaluriSectiuneRTF(ScriitorRTF& scriitor, const Sectiune& sectiune);

// --- Summary table --------------------------------------------------------------

// One column for each of evaluare's sections.
void AdaugaSituatiaCentralizataRTF(ScriitorRTF& scriitor, const Evaluare& evaluare);
// Appends the section's percentage text padded to the 8 characters of its column,
// directly (no leading space). A text shorter than 2 or longer than 7 characters
// appends nothing.
void AdaugaCelulaProcentRTF(ScriitorRTF& scriitor, const Sectiune& sectiune);
