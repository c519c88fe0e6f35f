#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small sheets as the sheet builder writes them, for the reader and printing tests.
namespace ExempleRTF
{

inline const QByteArray kAntet =
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset0 Courier New;}}{\*\generator Quillop;}\viewkind4\uc1\f0\pard)";

// A question Q with the variants V1 and V2, the second one chosen.
inline const QByteArray kIntrebare = R"(\i0\fs24\b      Q\par\pard\par\pard)"
                                     R"(\i0\fs40\b         . \b0\fs24 V1\par\pard)"
                                     R"(\i0\fs40\b         x \b0\fs24 V2\par\pard)"
                                     R"(\par\pard\par\pard\par\pard\par\pard)";

// The totals of a section A: maximum 12, achieved 9, 75%.
inline QByteArray Totaluri()
{
    return R"(\qc\fs26\b Punctaj maxim: \b0 12 punct(e)   \b Punctaj realizat: \b0 9 punct(e)   \par\pard)"
           R"(\qc\b0\fs20 )" +
           QByteArray(108, '-') +
           R"(\par\pard)"
           R"(\qc\fs28\b Grad de integrare A: \b0 75%\par\pard\par\pard\par\pard\par\pard)";
}

// The summary table of two sections A (50%) and B (100%).
inline const QByteArray kTabel =
    R"(\par\pard\par\pard\par\pard\par\pard)"
    R"(\qc\fs40\b Situatia Centralizata:\par\pard)"
    R"( \f1\qc\b0\i0\fs18\qc\b0\i0\u9484?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9516?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9516?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9488?\par\pard)"
    R"(\qc\b0\i0\u9474?   ARIA    \u9474?   A.   \u9474?   B.   \u9474?\par\pard)"
    R"(\qc\b0\i0\u9500?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9532?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9532?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9508?\par\pard)"
    R"(\qc\b0\i0\u9474?  GRAD DE  \u9474?        \u9474?        \u9474?\par\pard)"
    R"(\qc\b0\i0\u9474? INTEGRARE \u9474?  50%   \u9474?  100%  \u9474?\par\pard)"
    R"(\qc\b0\i0\u9474?    (%)    \u9474?        \u9474?        \u9474?\par\pard)"
    R"(\qc\b0\i0\u9492?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9524?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9524?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9472?\u9496?\par\pard)";

// How any RTF reader shows the summary table above.
inline const QStringList kRanduriTabel = {
    QStringLiteral(u"┌───────────┬────────┬────────┐"), QStringLiteral(u"│   ARIA    │   A.   │   B.   │"),
    QStringLiteral(u"├───────────┼────────┼────────┤"), QStringLiteral(u"│  GRAD DE  │        │        │"),
    QStringLiteral(u"│ INTEGRARE │  50%   │  100%  │"), QStringLiteral(u"│    (%)    │        │        │"),
    QStringLiteral(u"└───────────┴────────┴────────┘"),
};

// A whole small sheet: one question, the totals and the summary table.
inline QByteArray FisaMica()
{
    return kAntet + kIntrebare + Totaluri() + kTabel + R"(\par})";
}

// A sheet of many questions whose long variant texts wrap over several lines; every word is
// numbered, so that a word lost or printed twice shows.
inline QByteArray FisaLunga(int intrebari)
{
    QByteArray rtf = kAntet + R"(\qc\fs8 TELVIR- Studiul 'Sarnova' 2005\par\pard\par\pard)";
    for (int q = 0; q < intrebari; ++q) {
        rtf += R"(\i0\fs24\b      Intrebarea )" + QByteArray::number(q) + R"(\par\pard\par\pard)";
        for (int v = 0; v < 4; ++v) {
            rtf += R"(\i0\fs40\b         )" + QByteArray(v == 1 ? "x " : ". ") + R"(\b0\fs24 )";
            for (int k = 0; k < 12 * (v + 1); ++k)
                rtf += "c" + QByteArray::number(q) + "v" + QByteArray::number(v) + "w" +
                       QByteArray::number(k) + " ";
            rtf += R"(\par\pard)";
        }
        rtf += R"(\par\pard\par\pard)";
    }
    return rtf + Totaluri() + kTabel + R"(\par})";
}

} // namespace ExempleRTF
