/*
 * Lets CitesteRTF fill a temporary QTextDocument, then copies out each block's plain text, empty
 * ones included.
 */
#include "rtf/ParagrafeRTF.h"

#include "rtf/CititorRTF.h"

#include <QTextBlock>
#include <QTextDocument>

std::optional<QStringList> ParagrafeRTF(const QByteArray& rtf)
{
    QTextDocument document;
    if (!CitesteRTF(rtf, document))
        return std::nullopt;
    QStringList paragrafe;
    paragrafe.reserve(document.blockCount());
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        QString text = bloc.text();
        // Qt holds a line break within a block as U+2028.
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        paragrafe.append(text);
    }
    return paragrafe;
}
