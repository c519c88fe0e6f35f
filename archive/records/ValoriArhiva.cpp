#include "archive/records/ValoriArhiva.h"

namespace
{

char16_t caracter(QStringView t, qsizetype i)
{
    return t[i].unicode();
}

char16_t caracter(QByteArrayView t, qsizetype i)
{
    return char16_t(uchar(t[i]));
}

template <typename Text> int cifre(Text t, qsizetype de, qsizetype cate)
{
    int n = 0;
    for (qsizetype i = de; i < de + cate; ++i) {
        const char16_t c = caracter(t, i);
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The fraction of a second after the point: its first three digits are the
// milliseconds, the rest (a server keeps microseconds) is below what the archive keeps.
template <typename Text> int milisecunde(Text t, qsizetype de, qsizetype sfarsit)
{
    int ms = 0;
    for (qsizetype i = de; i < de + 3; ++i)
        ms = ms * 10 + (i < sfarsit ? cifre(t, i, 1) : 0);
    for (qsizetype i = de + 3; i < sfarsit; ++i)
        if (cifre(t, i, 1) < 0)
            return -1;
    return sfarsit > de && sfarsit - de <= 6 ? ms : -1;
}

// Whether the text from de on says UTC: our "Z", or the zero offset a server in a UTC
// session writes ("+00", "+00:00", "+0000").
template <typename Text> bool inUtc(Text t, qsizetype de)
{
    const qsizetype rest = t.size() - de;
    if (rest == 1)
        return caracter(t, de) == u'Z';
    if (rest != 3 && rest != 5 && rest != 6)
        return false;
    if (caracter(t, de) != u'+' || cifre(t, de + 1, 2) != 0)
        return false;
    if (rest == 6)
        return caracter(t, de + 3) == u':' && cifre(t, de + 4, 2) == 0;
    return rest == 3 || cifre(t, de + 3, 2) == 0;
}

// The forms TextMoment and a server in UTC write, read directly, with no time zone of the
// system consulted; invalid for any other, which goes to Qt's reader.
template <typename Text> QDateTime momentDirect(Text t)
{
    const auto este = [&](qsizetype i, char16_t c) { return caracter(t, i) == c; };
    if (t.size() < 20 || !este(4, u'-') || !este(7, u'-') || !(este(10, u'T') || este(10, u' ')) ||
        !este(13, u':') || !este(16, u':'))
        return QDateTime();
    qsizetype zona = 19;
    int ms = 0;
    if (este(19, u'.')) {
        zona = 20;
        while (zona < t.size() && caracter(t, zona) >= u'0' && caracter(t, zona) <= u'9')
            ++zona;
        ms = milisecunde(t, 20, zona);
    }
    if (ms < 0 || !inUtc(t, zona))
        return QDateTime();
    const QDate data(cifre(t, 0, 4), cifre(t, 5, 2), cifre(t, 8, 2));
    const QTime timp(cifre(t, 11, 2), cifre(t, 14, 2), cifre(t, 17, 2), ms);
    if (data.isValid() && timp.isValid())
        return QDateTime(data, timp, Qt::UTC);
    return QDateTime();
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
    if (QDateTime direct = momentDirect(QStringView(text)); direct.isValid())
        return direct;
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QDateTime MomentDinUtf8(QByteArrayView text)
{
    if (text.isEmpty())
        return QDateTime();
    if (QDateTime direct = momentDirect(text); direct.isValid())
        return direct;
    return MomentDinText(QString::fromUtf8(text));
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
