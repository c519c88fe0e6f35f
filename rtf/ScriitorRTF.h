#pragma once

#include "files/ScriereAtomica.h"

#include <QByteArray>
#include <QString>

// The RTF writer: the primitives the evaluation sheet is built from, and the bytes of the file.
//
// The document is built in memory, in gTextRTF, as one line of RTF, and only turned
// into bytes when it is written: Windows-1252 for every character that code page
// holds, an RTF Unicode escape "\uN?" for every other one (the header announces
// one fallback character per escape with "\uc1").
//
// AdaugaTextRTF never escapes anything, so that the summary table can pass it a
// control word. Texts that come from the evaluator or the questionnaire go through
// TextSigurRTF first.

// The document being built. IncepeDocumentRTF replaces it; everything else appends.
extern QString gTextRTF;

// Box-drawing characters of the summary table, by box code.
enum CodChenar : qint16 {
    kChenarOrizontal = 0,
    kChenarVertical = 1,
    kChenarStangaSus = 2,
    kChenarDreaptaSus = 3,
    kChenarStangaJos = 4,
    kChenarDreaptaJos = 5,
    kChenarTeuStanga = 6,
    kChenarTeuDreapta = 7,
    kChenarTeuSus = 8,
    kChenarTeuJos = 9,
    kChenarCruce = 10,
};

// --- Builder primitives ---------------------------------------------------------

// Replaces gTextRTF with the fixed document header.
void IncepeDocumentRTF();
// Appends one space and then the text, unchanged. Following a control word the space
// only ends it; following visible text it is a visible blank.
void AdaugaTextRTF(const QString& text);
// Ends the paragraph and resets paragraph formatting (alignment back to left).
void ParagrafNouRTF();
void SeteazaAldinRTF(bool aldin);
void SeteazaCursivRTF(bool cursiv);
// 0 left, 1 centred, any other value right.
void SeteazaAliniereRTF(qint16 aliniere);
void SeteazaMarimeFontRTF(qint16 puncte);
// Appends the box-drawing character of the code (CodChenar); other codes append nothing.
void AdaugaChenarRTF(qint16 cod);
void InchideDocumentRTF();
// Writes gTextRTF to the file atomically (ScrieAtomic), readable by its owner only (0600):
// the file is either replaced whole by the new text or left as it was. gTextRTF is unchanged.
[[nodiscard]] RezultatScriere ScrieFisierRTF(const QString& cale);

// The bytes ScrieFisierRTF writes for a text.
QByteArray OctetiRTF(const QString& text);

// A person or questionnaire text made safe for AdaugaTextRTF: a backslash before
// every backslash and brace, "\line " for a line break (CR LF, LF or CR), "\tab "
// for a tab; the other control characters below the space are dropped. It then prints as typed.
QString TextSigurRTF(const QString& text);
