#include "shell/CursorOcupat.h"

#include <QCursor>
#include <QGuiApplication>

CursorOcupat::CursorOcupat()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Sent to the window system now: the work holds the event loop until it is done.
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CursorOcupat::~CursorOcupat()
{
    QGuiApplication::restoreOverrideCursor();
}
