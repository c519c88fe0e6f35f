#pragma once

// The question box's yes and no act on the pending action (ActiuneInAsteptare).
#include "app/ActiuneInAsteptare.h"

class Program;

// The question box's decisions (run after the other windows are enabled again).
void DecizieDa(Program& program);
void DecizieNu(Program& program);

// The save dialog's closing step, run after a sheet was written and the saved-file
// message shown: completes a pending new sheet, then closes the save dialog.
void PasInchidereSalvare();

// The save dialog closed without saving: a new sheet that waited for this save is
// called off (the sheet stays as it is), then the save dialog closes.
void RenuntaLaSalvare();

// Shows the save dialog (modeless).
void ArataDialogSalvare();

// Passes when the evaluation has every section scored; otherwise shows "Componentele nu sunt toate
// completate" once and fails.
bool VerificaCompletare();
