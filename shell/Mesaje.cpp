#include "shell/Mesaje.h"

#include "shell/frmMB.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace
{

using Id = IdFereastra;

// The other eight windows, in the fixed order of each box.
const std::initializer_list<Id> kBlocheazaMB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                Id::frmPrint, Id::frmSplash, Id::frmIB,       Id::frmDate};
const std::initializer_list<Id> kDeblocheazaMB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                  Id::frmPrint, Id::frmSplash, Id::frmDate,     Id::frmIB};
const std::initializer_list<Id> kBlocheazaIB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                Id::frmPrint, Id::frmSplash, Id::frmMB,       Id::frmDate};
const std::initializer_list<Id> kDeblocheazaIB = {Id::frmTest,  Id::frmMain,   Id::frmSalveaza, Id::frmNF,
                                                  Id::frmPrint, Id::frmSplash, Id::frmDate,     Id::frmMB};

void Seteaza(std::initializer_list<Id> ordine, bool activata)
{
    for (Id id : ordine)
        Ferestre::SeteazaActivata(id, activata);
}

} // namespace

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

void BlocheazaFerestre(IdFereastra cutie)
{
    if (cutie == IdFereastra::frmMB)
        Seteaza(kBlocheazaMB, false);
    else if (cutie == IdFereastra::frmIB)
        Seteaza(kBlocheazaIB, false);
}

void DeblocheazaFerestre(IdFereastra cutie)
{
    if (cutie == IdFereastra::frmMB)
        Seteaza(kDeblocheazaMB, true);
    else if (cutie == IdFereastra::frmIB)
        Seteaza(kDeblocheazaIB, true);
}

QString TextCuRanduri(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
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
