#pragma once

#include "shell/Ferestre.h"

#include <QString>

// The message box: sets the caption and the message of frmMB and shows it; returns
// at once, before the user has closed it. A carriage return starts a new line.
void AfiseazaMesaj(const QString& caption, const QString& mesaj);

// The emulated modality of the two boxes (frmMB or frmIB): disable or enable the other
// eight windows in the box's fixed order.
void BlocheazaFerestre(IdFereastra cutie);
void DeblocheazaFerestre(IdFereastra cutie);

// An error that ends the program: a readable report to the user and to standard error,
// then the program ends with a non-zero status.
[[noreturn]] void EroareFatala(const QString& mesaj);

// A message's carriage returns (CR or CR LF) as the line breaks of a label.
QString TextCuRanduri(const QString& text);
