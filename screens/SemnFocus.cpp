/*
 * Keeps a child layer matched to its control through an event filter: focus changes show or hide
 * it, and a resize refits it.
 */
#include "screens/SemnFocus.h"

#include "screens/ListaFoldere.h"

#include <QEvent>

SemnFocus::SemnFocus(QWidget* control) : QWidget(control), m_control(control)
{
    setObjectName(QStringLiteral("semnFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    control->installEventFilter(this);
    raise();
    // The control may already have the focus, and then no FocusIn would come to show the mark.
    setVisible(control->hasFocus());
}

SemnFocus* SemnFocus::Pune(QWidget* control)
{
    // Owned by control through Qt's parent link, so it is deleted with it.
    return new SemnFocus(control);
}

bool SemnFocus::eventFilter(QObject* obiect, QEvent* e)
{
    if (obiect == m_control) {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            setVisible(m_control->hasFocus());
            raise();
            break;
        case QEvent::Resize:
            setGeometry(m_control->rect());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(obiect, e);
}

void SemnFocus::paintEvent(QPaintEvent*)
{
    DeseneazaSemnFocus(this);
}
