#pragma once

#include <QStyledItemDelegate>

// The archive's list: a section's result: its percentage as a small bar with the number
// on it, like the main window's bars; nothing for a section not scored.
class DelegatProcent : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pictor, const QStyleOptionViewItem& optiune,
               const QModelIndex& index) const override;
};
