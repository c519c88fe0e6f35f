#pragma once

#include "shell/BlocareSubCutie.h"
#include "shell/Ferestre.h"

#include <QString>

// The message box: sets the caption and the message of frmMB and shows it; returns
// at once, before the user has closed it. A carriage return starts a new line.
void AfiseazaMesaj(const QString& caption, const QString& mesaj);

// An error that ends the program: a readable report to the user and to standard error,
// then the program ends with a non-zero status.
[[noreturn]] void EroareFatala(const QString& mesaj);
