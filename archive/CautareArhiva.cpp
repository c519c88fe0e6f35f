/*
 * Folds text into a search key without accents or case, and matches a row when its key contains
 * each word searched, in whatever order.
 */
#include "archive/CautareArhiva.h"

QString CheieCautare(const QString& text)
{
    // Decomposed, "é" becomes "e" plus a combining mark, which the loop drops: "É" and "e" give
    // the same key.
    const QString descompus = text.normalized(QString::NormalizationForm_D);
    QString cheie;
    cheie.reserve(descompus.size());
    for (QChar c : descompus) {
        const QChar::Category fel = c.category();
        if (fel == QChar::Mark_NonSpacing || fel == QChar::Mark_SpacingCombining ||
            fel == QChar::Mark_Enclosing)
            continue;
        cheie += c;
    }
    return cheie.toCaseFolded();
}

bool PotrivesteCautarea(const RandArhiva& rand, const QString& cheie)
{
    // Split without copying: this runs for every row at every key press.
    for (QStringView cuvant : QStringView(cheie).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!rand.cheieCautare.contains(cuvant))
            return false;
    // A key without words matches every row.
    return true;
}
