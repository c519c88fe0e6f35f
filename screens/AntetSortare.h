#pragma once

#include <QHeaderView>

// A list's column headings whose sort arrow points the way evaluators know from Windows: up
// when the column goes from the smallest to the largest, down when the newest or largest come
// first. Qt's own styles draw it the other way round. A title wider than its column ends in
// "…"; the whole title is the heading's tooltip.
class AntetSortare : public QHeaderView
{
    Q_OBJECT
public:
    explicit AntetSortare(QWidget* parinte = nullptr);

    // The title as the heading of that column shows it.
    QString TextAfisat(int coloana) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* optiune, int coloana) const override;
};
