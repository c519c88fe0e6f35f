/*
 * Creates the QApplication before its one label, as widgets require, and returns the event loop's
 * exit status.
 */
#include "screens/Pornire.h"

#include <QApplication>
#include <QLabel>

QString gCaleAplicatie;
qint16 gPornire = 0;

void InregistreazaFerestre() {}

void Main() {}

int PornesteVelmora(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel eticheta(QStringLiteral("Velmora: ferestrele programului sunt in lucru."));
    eticheta.show();
    return app.exec();
}
