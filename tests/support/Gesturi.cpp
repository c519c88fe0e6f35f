/*
 * Sends activation events and mouse input to widgets on behalf of the GUI tests.
 */
#include "Gesturi.h"

#include "shell/ButonImagine.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

namespace Gesturi
{

void Activeaza(QWidget* fereastra)
{
    QEvent activare(QEvent::WindowActivate);
    QApplication::sendEvent(fereastra, &activare);
}

void Click(ButonImagine* buton)
{
    QTest::mouseClick(buton, Qt::LeftButton);
}

void DubluClic(QWidget* control)
{
    QWidget* fereastra = control->window();
    // Sent to the native window, hence the centre mapped from control to window coordinates.
    QTest::mouseDClick(fereastra->windowHandle(), Qt::LeftButton, {},
                       control->mapTo(fereastra, control->rect().center()));
}

} // namespace Gesturi
