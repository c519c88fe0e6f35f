#include "screens/TabelFise.h"

#include <QHeaderView>
#include <QKeyEvent>

TabelFise::TabelFise(QWidget* parinte) : QTableView(parinte) {}

// The focus frame on a row that is not chosen: the key that would move from it chooses it.
bool TabelFise::alegeRandulCurent()
{
    if (selectionModel() == nullptr || selectionModel()->hasSelection())
        return false;
    QModelIndex curent = currentIndex();
    if (!curent.isValid() && model() != nullptr && model()->rowCount() > 0)
        curent = model()->index(0, 0);
    if (!curent.isValid())
        return false;
    selectRow(curent.row());
    scrollTo(model()->index(curent.row(), 0));
    return true;
}

void TabelFise::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (e->modifiers() == Qt::NoModifier && alegeRandulCurent()) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Chosen here, opened by the window.
        alegeRandulCurent();
        e->ignore();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

QModelIndex TabelFise::moveCursor(CursorAction actiune, Qt::KeyboardModifiers modificatori)
{
    const QModelIndex tinta = QTableView::moveCursor(actiune, modificatori);
    if (actiune != MoveHome && actiune != MoveEnd)
        return tinta;
    // The rows are what Home and End are for: the column stays the first shown.
    const int rand = actiune == MoveHome ? 0 : model()->rowCount() - 1;
    return rand < 0 ? tinta : model()->index(rand, horizontalHeader()->logicalIndex(0));
}
