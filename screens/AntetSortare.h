#pragma once

#include <QHeaderView>

// A list's column headings whose sort arrow points the way evaluators know from Windows: up
// when the column goes from the smallest to the largest, down when the newest or largest come
// first. Qt's own styles draw it the other way round.
class AntetSortare : public QHeaderView
{
    Q_OBJECT
public:
    explicit AntetSortare(QWidget* parinte = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* optiune, int coloana) const override;
};
