#pragma once

// The question box's yes and no act on the program's pending action (ActiuneInAsteptare).
#include "app/ActiuneInAsteptare.h"

class Evaluare;
class Program;

// The question box's decisions (run after the other windows are enabled again).
void DecizieDa(Program& program);
void DecizieNu(Program& program);

// The save dialog's closing step, run after a sheet was written and the saved-file
// message shown: completes a pending new sheet, then closes the save dialog.
void PasInchidereSalvare(Program& program);

// The save dialog closed without saving: a new sheet that waited for this save is
// called off (the sheet stays as it is), then the save dialog closes.
void RenuntaLaSalvare(Program& program);

// Shows the save dialog (modeless).
void ArataDialogSalvare();

// Passes when evaluare has every section scored; otherwise shows "Componentele nu sunt toate
// completate" once and fails.
bool VerificaCompletare(const Evaluare& evaluare);
