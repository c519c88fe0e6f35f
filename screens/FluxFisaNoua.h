#pragma once

#include <QString>

// The pending action that the question box's yes and no act on, and that the save
// dialog reads after each completed save. Exactly one of these values, or empty.
extern QString gActiune;

inline const QString kActiuneSigurNouaFisa = QStringLiteral("afiseaza Sigur o noua fisa?");
inline const QString kActiuneSalvare = QStringLiteral("afiseaza frmSave");
inline const QString kActiuneDatePentruNouaFisa = QStringLiteral("afiseaza frmDate pentru o noua fisa");
inline const QString kActiuneDatePentruModificare = QStringLiteral("afiseaza frmDate pentru a modifica");

// The question box's decisions (run after the other windows are enabled again).
void DecizieDa();
void DecizieNu();

// The save dialog's closing step, run after a sheet was written and the saved-file
// message shown: completes a pending new sheet, then closes the save dialog.
void PasInchidereSalvare();

// Shows the save dialog (modeless), when the program has one.
void ArataDialogSalvare();
