#include "screens/AntetSortare.h"

#include <QStyleOptionHeader>

AntetSortare::AntetSortare(QWidget* parinte) : QHeaderView(Qt::Horizontal, parinte)
{
    // As a table's own heading: a click on a column sorts by it.
    setSectionsClickable(true);
}

QString AntetSortare::TextAfisat(int coloana) const
{
    QStyleOptionHeader optiune;
    initStyleOption(&optiune);
    QHeaderView::initStyleOptionForIndex(&optiune, coloana);
    optiune.rect = QRect(0, 0, sectionSize(coloana), height());
    // The room the style leaves the text, beside the sort arrow when there is one.
    const int loc = style()->subElementRect(QStyle::SE_HeaderLabel, &optiune, this).width();
    return optiune.fontMetrics.elidedText(optiune.text, Qt::ElideRight, loc);
}

void AntetSortare::initStyleOptionForIndex(QStyleOptionHeader* optiune, int coloana) const
{
    QHeaderView::initStyleOptionForIndex(optiune, coloana);
    optiune->text = TextAfisat(coloana);
    if (optiune->sortIndicator == QStyleOptionHeader::None)
        return;
    optiune->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                        : QStyleOptionHeader::SortDown;
}
