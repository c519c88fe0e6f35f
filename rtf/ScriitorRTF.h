#pragma once

#include "files/ScriereAtomica.h"

#include <QByteArray>
#include <QString>

// The RTF writer: the primitives the evaluation sheet is built from, and the bytes of the file.
//
// A writer builds its document in memory, as one line of RTF, and only turns it into bytes
// when it is written: Windows-1252 for every character that code page holds, an RTF Unicode
// escape "\uN?" for every other one (the header announces one fallback character per escape
// with "\uc1"). Each document is a writer's own: two sheets can be built at once.
//
// AdaugaTextRTF never escapes anything, so that the summary table can pass it a
// control word. Texts that come from the evaluator or the questionnaire go through
// TextSigurRTF first.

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

class ScriitorRTF
{
public:
    // --- Builder primitives -----------------------------------------------------

    // Replaces the document with the fixed document header.
    void IncepeDocumentRTF();
    // Appends one space and then the text, unchanged. Following a control word the space
    // only ends it; following visible text it is a visible blank.
    void AdaugaTextRTF(const QString& text);
    // Appends the text unchanged, with no space before it (a cell of the summary table).
    void AdaugaLipitRTF(const QString& text);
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

    // The document built so far.
    const QString& Text() const { return m_text; }
    // Writes the document to the file atomically (ScrieAtomic), readable by its owner only
    // (0600): the file is either replaced whole by it or left as it was.
    [[nodiscard]] RezultatScriere ScrieFisierRTF(const QString& cale) const;

private:
    QString m_text;
};

// The bytes ScrieFisierRTF writes for a text.
QByteArray OctetiRTF(const QString& text);

// A person or questionnaire text made safe for AdaugaTextRTF: a backslash before
// every backslash and brace, "\line " for a line break (CR LF, LF or CR), "\tab "
// for a tab; the other control characters below the space are dropped. It then prints as typed.
QString TextSigurRTF(const QString& text);
