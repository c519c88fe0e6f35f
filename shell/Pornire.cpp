/*
 * Shows one label as the only window; closing it ends the event loop.
 */
#include "shell/Pornire.h"

#include <QApplication>
#include <QLabel>

int PornesteVelmora(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel eticheta(QStringLiteral("Velmora: ferestrele programului sunt in lucru."));
    eticheta.show();
    return app.exec();
}
