#include "archive/ValoriArhiva.h"

namespace
{

int cifre(QStringView t, qsizetype de, qsizetype cate)
{
    int n = 0;
    for (qsizetype i = de; i < de + cate; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

QString TextMoment(const QDateTime& moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime MomentDinText(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    const QStringView t(text);
    if (t.size() == 24 && t[4] == u'-' && t[7] == u'-' && t[10] == u'T' && t[13] == u':' && t[16] == u':' &&
        t[19] == u'.' && t[23] == u'Z') {
        const int an = cifre(t, 0, 4), luna = cifre(t, 5, 2), zi = cifre(t, 8, 2);
        const int ora = cifre(t, 11, 2), minut = cifre(t, 14, 2), secunda = cifre(t, 17, 2),
                  ms = cifre(t, 20, 3);
        const QDate data(an, luna, zi);
        const QTime timp(ora, minut, secunda, ms);
        if (data.isValid() && timp.isValid())
            return QDateTime(data, timp, Qt::UTC);
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString TextUid(const QUuid& uid)
{
    return uid.toString(QUuid::WithoutBraces);
}

QUuid UidDinValoare(const QVariant& valoare)
{
    return valoare.isNull() ? QUuid() : QUuid::fromString(valoare.toString());
}

StareFisa StareDinText(const QString& text)
{
    return text == TextStare(StareFisa::Salvata) ? StareFisa::Salvata : StareFisa::Neterminata;
}

TipEveniment TipDinText(const QString& text)
{
    return text == TextTipEveniment(TipEveniment::Tiparire) ? TipEveniment::Tiparire : TipEveniment::Salvare;
}

QVariant ValoareText(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant ValoareMoment(const QDateTime& moment)
{
    return moment.isValid() ? QVariant(TextMoment(moment)) : QVariant(QMetaType::fromType<QString>());
}

QVariant ValoareUid(const QUuid& uid)
{
    return uid.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(TextUid(uid));
}
