#pragma once

#include "archive/records/FisaArhivata.h"

#include <QString>

// What a record and a saved version held when they were written: a SHA-256 of their content,
// kept beside them in the same transaction (fise.suma, versiuni.suma), so that a record whose
// bytes changed in the file (a failing disk, an edit by hand) is told from a sound one when it
// is read. SQLite checks the pages' structure only: a byte changed inside a text passes it.

// The record whole: its person, status, position, link, sections, answers and history, not its
// id (an import may give it another).
QString SumaFisei(const FisaArhivata& fisa);

// A saved version: its moment and path as stored, and its content's text.
QString SumaVersiunii(const QString& moment, const QString& cale, const QString& continut);
