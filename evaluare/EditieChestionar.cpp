/*
 * Builds a questionnaire edition in memory from raw bytes, keeping together the bytes, their
 * parsed form and their hash, and makes the title it is shown under.
 */
#include "evaluare/EditieChestionar.h"

#include <QCryptographicHash>

QString Sha256Octeti(const QByteArray& octeti)
{
    return QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex());
}

std::shared_ptr<const EditieChestionar> EditieDinOcteti(const QByteArray& octeti, const QString& cale,
                                                        const QDateTime& vazuta)
{
    auto editie = std::make_shared<EditieChestionar>();
    // Parsing comes first, so bytes that cannot be read throw before any edition reaches the
    // caller.
    editie->chestionar = CitesteSectiuniDinOcteti(octeti, cale);
    editie->octeti = octeti;
    editie->sha256 = Sha256Octeti(octeti);
    editie->vazuta = vazuta;
    return editie;
}

QString NumeEditie(const EditieChestionar& editie)
{
    if (!editie.vazuta.isValid())
        return QStringLiteral("Chestionar anterior");
    // The day is taken after the change to local time, so a moment late in the UTC evening can
    // show the next day's date.
    return QStringLiteral("Chestionar din ") +
           editie.vazuta.toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}
