#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The text of an RTF document paragraph by paragraph, read through our RTF reader, so that
// whatever it tolerates (other font tables, Unicode escapes, split runs, CR LF) reads the same.
// A line break inside a paragraph is '\n'.

// nullopt when the bytes are not an RTF document (CitesteRTF refuses them).
std::optional<QStringList> ParagrafeRTF(const QByteArray& rtf);
