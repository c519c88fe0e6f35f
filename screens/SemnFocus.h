#pragma once

#include <QWidget>

// The save dialog's focus mark (DeseneazaSemnFocus) over a control that draws none of its own
// (a plain list of kinds, a link): a see-through layer over the whole control, which takes no
// mouse and is drawn only while the control has the keyboard.
class SemnFocus : public QWidget
{
    Q_OBJECT
public:
    // Made a child of control, which it follows in size and focus.
    static SemnFocus* Pune(QWidget* control);

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit SemnFocus(QWidget* control);

    QWidget* m_control;
};
