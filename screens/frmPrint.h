#pragma once

#include "app/FereastraTiparire.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QTextDocument>
#include <QTimer>

// The small navy window shown while the sheet is printed: "Se tipareste..." and the printer's
// name. It takes no input, has no skin and cannot be dragged; it closes itself five seconds
// after it was created. It also holds the sheet being printed (rtfPrint), never shown.
class frmPrint : public Fereastra, public FereastraTiparire
{
    Q_OBJECT
public:
    frmPrint();

    QLabel* lblCaption;
    QLabel* lblImprimanta;
    QTextDocument* rtfPrint;
    // Fires once, five seconds after the window was created; the name is the designed
    // control's and is kept although it says ten.
    QTimer* tmrWait10secs;

    void ArataImprimanta(const QString& nume) override;
    QTextDocument& FisaTiparita() override;

protected:
    void Activare() override;

private slots:
    void tmrWait10secs_Timer();
};
