#include "shell/Mesaje.h"

#include "shell/frmMB.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

void AfiseazaMesaj(const QString& caption, const QString& mesaj)
{
    auto* mb = Ferestre::Ia<frmMB>(IdFereastra::frmMB);
    if (!mb)
        return;
    mb->lblCaption->setText(caption);
    mb->lblMessage->setText(mesaj);
    // Already on screen, the box fits itself to the new message at once.
    mb->PotrivesteMesajul();
    // The question box may have disabled it while loaded; a box on screen must answer.
    mb->setEnabled(true);
    Ferestre::Arata(IdFereastra::frmMB);
}

void EroareFatala(const QString& mesaj)
{
    std::fprintf(stderr, "Velmora: eroare: %s\n", qPrintable(mesaj));
    std::fflush(stderr);

    const QString platforma = QGuiApplication::platformName();
    const bool faraEcran = platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !faraEcran) {
        // Nothing else of the program is usable any more; the report waits for the user.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QMessageBox::critical(nullptr, QStringLiteral("Velmora - eroare"), mesaj);
    }
    std::fflush(nullptr);
    // The program cannot go on: no caller should run another step after this.
    std::_Exit(1);
}
