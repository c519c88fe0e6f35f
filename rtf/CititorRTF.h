#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Our own RTF reader: turns the bytes of an RTF document into a QTextDocument for printing.
//
// It knows what the evaluation sheet uses (groups, \par, \pard, \b, \i, \fs, \f with the font
// table, \ql, \qc, \qr, \'hh in the declared code page, \uN with its \ucN fallback, escaped
// \\ \{ \}) and a little more, so that other RTF files read sensibly. Unknown control words are
// ignored, destinations that hold no body text (font and colour tables, style sheets, pictures,
// {\*\...} groups) are skipped, and broken input (unbalanced braces, cut-off files, absurd
// parameters, very deep nesting) is read as far as it makes sense, never crashing.

// The largest RTF document read. The largest sheet is about 10 MB; a bigger file is refused
// before it is read rather than laid out into a document that could fill the memory.
constexpr qint64 kMarimeMaximaRTF = 64 * 1024 * 1024;

// Replaces the document's content with the RTF document in rtf. Returns false, with the
// document left empty, when the bytes do not begin an RTF document ("{\rtf") or are more
// than kMarimeMaximaRTF.
bool CitesteRTF(const QByteArray& rtf, QTextDocument& document);

// Reads the RTF file at cale into the document. Returns an empty text on success, otherwise
// the reason as a Romanian sentence for the user, with the document left empty.
QString IncarcaFisierRTF(const QString& cale, QTextDocument& document);
