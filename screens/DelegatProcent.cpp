#include "screens/DelegatProcent.h"

#include "screens/ModelArhiva.h"

#include <QApplication>
#include <QPainter>

namespace
{

const QColor kSina(0xec, 0xf5, 0xfd);
const QColor kMargine(0x86, 0xae, 0xd6);
// Light enough for the dark number over it, dark enough to stand out from the track.
const QColor kBara(0x8f, 0xb8, 0xe6);
const QColor kText(0x14, 0x26, 0x5a);

} // namespace

void DelegatProcent::paint(QPainter* pictor, const QStyleOptionViewItem& optiune,
                           const QModelIndex& index) const
{
    if (index.column() < ModelArhiva::PrimaSectiune) {
        QStyledItemDelegate::paint(pictor, optiune, index);
        return;
    }
    // The cell's background and selection as the style draws them, without the text.
    QStyleOptionViewItem o = optiune;
    initStyleOption(&o, index);
    o.text.clear();
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, pictor, w);

    const QVariant valoare = index.data(ModelArhiva::RolProcent);
    if (!valoare.isValid())
        return;
    const double procent = qBound(0.0, valoare.toDouble(), 100.0);
    const QRectF sina = QRectF(optiune.rect).adjusted(3.5, 3.5, -3.5, -3.5);
    if (sina.width() <= 0 || sina.height() <= 0)
        return;
    const QRectF bara(sina.topLeft(), QSizeF(sina.width() * procent / 100.0, sina.height()));
    const QString text = index.data(Qt::DisplayRole).toString();

    pictor->save();
    pictor->setRenderHint(QPainter::Antialiasing, false);
    pictor->setPen(kMargine);
    pictor->setBrush(kSina);
    pictor->drawRect(sina);
    pictor->fillRect(bara, kBara);
    // One colour for the whole number, read over the bar and the track alike: a number split
    // where the bar ends reads as other digits.
    pictor->setFont(optiune.font);
    pictor->setPen(kText);
    pictor->drawText(sina, Qt::AlignCenter, text);
    pictor->restore();
}
