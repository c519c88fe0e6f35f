#include "archive/SumeArhiva.h"

#include "archive/JsonArhiva.h"

#include <QCryptographicHash>
#include <QJsonDocument>

QString SumaFisei(const FisaArhivata& fisa)
{
    FisaArhivata continut = fisa;
    continut.id = 0;
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(FisaInJson(continut)).toJson(QJsonDocument::Compact),
                                 QCryptographicHash::Sha256)
            .toHex());
}

QString SumaVersiunii(const QString& moment, const QString& cale, const QString& continut)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part ends in a byte no text of the archive holds, so that no two splits hash alike.
    for (const QString& parte : {moment, cale, continut}) {
        hash.addData(parte.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}
