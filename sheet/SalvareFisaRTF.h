#pragma once

#include "questionnaire/TipulSectiune.h"
#include "rtf/ScriitorRTF.h"

#include <QString>

// The evaluation sheet as an RTF document: the layout of the sheet and its summary table,
// built on the primitives of the RTF writer, and the writing of the file.

// --- Sheet layout ---------------------------------------------------------------

// Builds the whole sheet from the model and the person data into gTextRTF.
// Every section is expected to be scored.
void ConstruiesteFisaRTF();
// Builds the sheet and writes it to cale; the result is ScrieFisierRTF's.
[[nodiscard]] RezultatScriere SalveazaFisaRTF(const QString& cale);

void AdaugaSectiuneRTF(const Sectiune& sectiune);
void AdaugaIntrebareRTF(const Intrebare& intrebare);
void AdaugaTotaluriSectiuneRTF(const Sectiune& sectiune);

// --- Summary table --------------------------------------------------------------

void AdaugaSituatiaCentralizataRTF();
// Appends the section's percentage text padded to the 8 characters of its column,
// directly (no leading space). A text shorter than 2 or longer than 7 characters
// appends nothing.
void AdaugaCelulaProcentRTF(const Sectiune& sectiune);
