// A probe that the package test loads into the installed, unchanged program as a Qt
// generic plugin (QT_QPA_GENERIC_PLUGINS=velmorasonda). It waits until the start has
// handed over to the person data form and the main window holds the questionnaire's
// sections, writes what a user would have on screen to standard output, and ends the
// program with status 0; after 30 s without that it writes what it saw and ends with 3.

#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace
{

QWidget* Fereastra(const char* nume)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(nume))
            return w;
    }
    return nullptr;
}

void Scrie(const QString& linie)
{
    std::fputs(qPrintable(linie + QLatin1Char('\n')), stdout);
}

void Raporteaza()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->objectName().isEmpty())
            Scrie(QStringLiteral("vizibila: %1").arg(w->objectName()));
    }
    if (QWidget* principala = Fereastra("frmMain")) {
        for (int i = 0;
             QWidget* eticheta = principala->findChild<QWidget*>(QStringLiteral("lblSectiune_%1").arg(i));
             ++i) {
            if (!eticheta->isHidden())
                Scrie(QStringLiteral("sectiune: %1").arg(eticheta->property("text").toString()));
        }
    }
    std::fflush(stdout);
}

class Sonda : public QObject
{
public:
    Sonda()
    {
        m_ceas.start();
        connect(&m_timer, &QTimer::timeout, this, &Sonda::Verifica);
        m_timer.start(100);
    }

private:
    void Verifica()
    {
        const QWidget* date = Fereastra("frmDate");
        const QWidget* splash = Fereastra("frmSplash");
        // The splash may come back later, loaded and hidden, as the picture lists' owner.
        const bool predat =
            date && date->isVisible() && Fereastra("frmMain") && !(splash && splash->isVisible());
        if (!predat && m_ceas.elapsed() < 30000)
            return;
        m_timer.stop();
        Raporteaza();
        QCoreApplication::exit(predat ? 0 : 3);
    }

    QTimer m_timer;
    QElapsedTimer m_ceas;
};

} // namespace

class SondaPornire : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SondaPornire.json")

public:
    QObject* create(const QString&, const QString&) override { return new Sonda; }
};

#include "SondaPornire.moc"
