#pragma once

#include <QByteArray>
#include <QString>

// Writing a file that holds the user's work: the file is either replaced whole by the new
// bytes or left as it was, never half-written.

// The outcome of a write. When reusit is false, motiv is a Romanian sentence without
// diacritics that names the file and the reason, ready to be shown to the user as it stands
// ("Fisierul '/x/fisa.rtf' nu a putut fi scris: folderul nu exista.").
struct RezultatScriere {
    bool reusit = false;
    QString motiv;
};

// Writes the bytes to the file at cale through a temporary copy beside it, checking every
// step (open, write, flush, commit). On failure the temporary copy is removed. A file
// doarProprietarul is readable by its owner only (0600), for exports of personal data.
[[nodiscard]] RezultatScriere ScrieAtomic(const QString& cale, const QByteArray& octeti,
                                          bool doarProprietarul = false);

// The sentence of a failed write of cale for a reason: "Fisierul '<cale>' nu a putut fi scris:
// <motiv>.", the path in the system's own separators.
QString MotivScriereEsuata(const QString& cale, const QString& motiv);
