#include "screens/AntetSortare.h"

#include <QStyleOptionHeader>

AntetSortare::AntetSortare(QWidget* parinte) : QHeaderView(Qt::Horizontal, parinte)
{
    // As a table's own heading: a click on a column sorts by it.
    setSectionsClickable(true);
}

void AntetSortare::initStyleOptionForIndex(QStyleOptionHeader* optiune, int coloana) const
{
    QHeaderView::initStyleOptionForIndex(optiune, coloana);
    if (optiune->sortIndicator == QStyleOptionHeader::None)
        return;
    optiune->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                        : QStyleOptionHeader::SortDown;
}
