/*
 * Builds a questionnaire edition from raw bytes, keeping the parsed sections beside those bytes
 * and their hash, and words the name shown for it.
 */
#include "evaluare/EditieChestionar.h"

#include <QCryptographicHash>

QString Sha256Octeti(const QByteArray& octeti)
{
    return QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex());
}

std::shared_ptr<const EditieChestionar> EditieDinOcteti(const QByteArray& octeti, const QString& cale,
                                                        const QDateTime& vazuta, int numar, bool dinFise)
{
    auto editie = std::make_shared<EditieChestionar>();
    editie->chestionar = CitesteSectiuniDinOcteti(octeti, cale);
    editie->octeti = octeti;
    // Hashed from the bytes, not the parsed sections, so a change the parser ignores still gives
    // another hash.
    editie->sha256 = Sha256Octeti(octeti);
    editie->vazuta = vazuta;
    editie->numar = numar;
    editie->dinFise = dinFise;
    return editie;
}

QString NumeEditie(int numar, const QDateTime& vazuta, bool curenta, bool dinFise)
{
    QString nume =
        numar <= 0 ? QStringLiteral("Editie care nu este in arhiva") : QStringLiteral("Editia %1").arg(numar);
    // The day is the local one, so near midnight it can differ from the UTC day. Number 3 seen on
    // 5 March 2024, not current, gives "Editia 3 din 05.03.2024 (editie mai veche)".
    if (numar > 0 && vazuta.isValid())
        nume += QStringLiteral(" din ") + vazuta.toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    if (dinFise)
        nume += QStringLiteral(", citita din fise vechi");
    return curenta ? nume : nume + QStringLiteral(" (editie mai veche)");
}

QString NumeEditie(const EditieChestionar& editie, bool curenta)
{
    return NumeEditie(editie.numar, editie.vazuta, curenta, editie.dinFise);
}
