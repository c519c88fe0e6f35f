#include "archive/records/CautareArhiva.h"

QString CheieCautare(const QString& text)
{
    // Most names are plain letters: they need no decomposing, and folding their case is
    // making them small. The list makes a key for every row it reads.
    bool simplu = true;
    for (QChar c : text)
        simplu = simplu && c.unicode() < 0x80;
    if (simplu)
        return text.toLower();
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
    return true;
}
