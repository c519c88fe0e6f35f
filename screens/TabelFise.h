#pragma once

#include <QTableView>

// The archive's list as the keyboard walks it: the first arrow chooses the row the focus frame
// is on (a lone row left by a search too), Enter chooses it before the window opens it, and
// Home and End go to the first and last rows without leaving the names' column.
class TabelFise : public QTableView
{
    Q_OBJECT
public:
    explicit TabelFise(QWidget* parinte);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction actiune, Qt::KeyboardModifiers modificatori) override;

private:
    bool alegeRandulCurent();
};
