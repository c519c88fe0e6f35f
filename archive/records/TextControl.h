#pragma once

#include <QString>
#include <QStringView>

// Characters no box of the program gives: the control characters other than tab and
// line breaks (C0, DEL, C1) and every bidirectional formatting character: the marks
// (U+200E, U+200F, the Arabic letter mark U+061C), embeddings, overrides and isolates
// (U+202A-U+202E, U+2066-U+2069), which a terminal or a window would act on instead of
// showing, turning a name or a path around.
bool EsteCaracterInterzis(char16_t c);

// The index of the first such character in text, -1 when there is none.
qsizetype PrimulCaracterInterzis(QStringView text);

// text for a terminal: every such character written as \u{XXXX}, and a backslash as two,
// so that what is printed is what the archive holds and nothing steers the terminal.
QString TextPentruTerminal(QStringView text);
