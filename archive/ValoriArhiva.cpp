/*
 * Converts moments, uids, states and event types to the text the archive stores, and back. A
 * moment is first read by fixed positions, in one template that serves UTF-16 and UTF-8 alike
 * through the two caracter overloads. Text of another shape, or with an impossible date, goes on
 * to Qt's ISO reader. The Valoare functions wrap the Text ones for binding and settle what a
 * missing value becomes.
 */
#include "archive/ValoriArhiva.h"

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

// Reads exactly cate digits starting at de, or gives -1 at the first character that is not one:
// "026" builds 0, 2, 26. The bounds are not tested here, so the caller must have checked the
// length.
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

// The form TextMoment writes, read directly; invalid for any other.
template <typename Text> QDateTime momentDirect(Text t)
{
    const auto este = [&](qsizetype i, char16_t c) { return caracter(t, i) == c; };
    // The length is tested first: && then stops before este reads position 23 of a shorter text.
    if (t.size() == 24 && este(4, u'-') && este(7, u'-') && este(10, u'T') && este(13, u':') &&
        este(16, u':') && este(19, u'.') && este(23, u'Z')) {
        const int an = cifre(t, 0, 4), luna = cifre(t, 5, 2), zi = cifre(t, 8, 2);
        const int ora = cifre(t, 11, 2), minut = cifre(t, 14, 2), secunda = cifre(t, 17, 2),
                  ms = cifre(t, 20, 3);
        const QDate data(an, luna, zi);
        const QTime timp(ora, minut, secunda, ms);
        // Month 13 or 30 February has the right shape but fails here, and the caller gets an
        // invalid moment.
        if (data.isValid() && timp.isValid())
            return QDateTime(data, timp, Qt::UTC);
    }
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
    // A text with an offset is brought to UTC: 12:00+02:00 becomes 10:00Z. An unreadable one stays
    // invalid.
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
    // Text that is not a uid gives a null QUuid too, with no error raised.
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
    // A QVariant built from the type alone is null yet still typed as a QString.
    return moment.isValid() ? QVariant(TextMoment(moment)) : QVariant(QMetaType::fromType<QString>());
}

QVariant ValoareUid(const QUuid& uid)
{
    return uid.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(TextUid(uid));
}
