// The archive window's lines about the copies, as the user sees them: the last copy and
// where, a second folder that is not there, and choosing that folder in the dialog.
#include "DiscMic.h"
#include "FiseArhiva.h"
#include "Gesturi.h"
#include "app/Program.h"
#include "archive/Arhiva.h"
#include "archive/local/CopieArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "screens/ListaFoldere.h"
#include "screens/RandCopiiSiguranta.h"
#include "screens/frmArhiva.h"
#include "screens/frmFolder.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestRandCopiiSiguranta : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cale(const QString& nume) const { return m_dir->filePath(nume); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qunsetenv("VELMORA_ARHIVA");
        qputenv("XDG_DATA_HOME", QFile::encodeName(cale(QStringLiteral("date"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(cale(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(cale(QStringLiteral("config"))));
        Arhiva arhiva(CaleImplicitaArhiva(), OptiuniArhiva::Program());
        FisaArhivata f = FiseArhiva::Completa();
        arhiva.scrie(f);
    }

    void ultimaCopieSiAlDoileaFolder()
    {
        QWidget fereastra;
        fereastra.resize(400, 100);
        auto* rand = new RandCopiiSiguranta(&fereastra, QRect(0, 0, 300, 60));
        fereastra.show();
        QCOMPARE(rand->lblCopii->text(), QStringLiteral("Nicio copie a arhivei inca."));
        QCOMPARE(rand->lblAlDoileaFolder->text(),
                 QStringLiteral("<a href=\"alege\">Al doilea folder</a>: niciunul"));

        const QString copie = FaCopie(CaleImplicitaArhiva(), FolderCopiiSiguranta(),
                                      QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
        QCOMPARE(AlegeAlDoileaFolderCopiiSiguranta(cale(QStringLiteral("stick"))), QString());
        rand->Reimprospateaza();
        QCOMPARE(rand->lblCopii->text(), QStringLiteral("Ultima copie: 14.12.2026 09:05, in 'copii'."));
        QCOMPARE(rand->lblCopii->toolTip(), QDir::toNativeSeparators(copie));
        QCOMPARE(rand->lblAlDoileaFolder->text(),
                 QStringLiteral("<a href=\"alege\">Al doilea folder</a> nu este disponibil"));
        QVERIFY2(rand->lblAlDoileaFolder->toolTip().contains(QStringLiteral("nu este disponibil")),
                 qPrintable(rand->lblAlDoileaFolder->toolTip()));

        // The link opens the folder dialog; the folder chosen is kept and shown.
        const QString usb = cale(QStringLiteral("usb"));
        QVERIFY(QDir().mkpath(usb));
        emit rand->lblAlDoileaFolder->linkActivated(QStringLiteral("alege"));
        frmFolder* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            dialog = fereastra.findChild<frmFolder*>(QStringLiteral("frmFolder"));
            return dialog && dialog->isVisible();
        }));
        QVERIFY(dialog->lstDir->SeteazaCale(usb));
        Gesturi::Click(dialog->imgOK);
        QCOMPARE(AlDoileaFolderCopiiSiguranta(), usb);
        QCOMPARE(rand->lblAlDoileaFolder->text(),
                 QStringLiteral("<a href=\"alege\">Al doilea folder</a>: usb"));
        QCOMPARE(rand->lblAlDoileaFolder->toolTip(), QDir::toNativeSeparators(usb));
    }

    // A stick (a tmpfs really mounted) chosen as the second folder, then unplugged: its empty mount
    // point is still a folder, but the line says the folder is not available, and the day's copy
    // writes nothing there.
    void stickScos()
    {
        DiscMic stick(QStringLiteral("size=4m"), QStringLiteral("velmora-stick"));
        CERE_DISC(stick);
        const QString folder = stick.cale(QString());
        QCOMPARE(AlegeAlDoileaFolderCopiiSiguranta(folder), QString());
        QWidget fereastra;
        auto* rand = new RandCopiiSiguranta(&fereastra, QRect(0, 0, 300, 60));
        fereastra.show();
        QCOMPARE(
            rand->lblAlDoileaFolder->text(),
            QStringLiteral("<a href=\"alege\">Al doilea folder</a>: %1").arg(QFileInfo(folder).fileName()));

        stick.demonteaza();
        QVERIFY(QFileInfo(folder).isDir());
        const RaportCopie raport =
            CopieZilnica(CaleImplicitaArhiva(), QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
        QCOMPARE(raport.copiiSiguranta.size(), 1);
        rand->Reimprospateaza();
        QCOMPARE(rand->lblAlDoileaFolder->text(),
                 QStringLiteral("<a href=\"alege\">Al doilea folder</a> nu este disponibil"));
        QVERIFY2(rand->lblAlDoileaFolder->toolTip().contains(
                     QStringLiteral("nu mai este pe discul pe care a fost ales")),
                 qPrintable(rand->lblAlDoileaFolder->toolTip()));
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
        QCOMPARE(rand->lblCopii->text(), QStringLiteral("Ultima copie: 15.12.2026 08:00, in 'copii'."));
    }

    // In the archive window the lines sit in the free part of the buttons' row: inside the
    // window, over no other control, so that nothing the window had moves or is hidden.
    void inFereastraArhivei()
    {
        Program program;
        frmArhiva fereastra(program);
        QVERIFY(fereastra.rndCopiiSiguranta);
        const QRect loc = fereastra.rndCopiiSiguranta->geometry();
        QVERIFY(fereastra.rect().contains(loc));
        for (QWidget* alt : fereastra.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (alt == fereastra.rndCopiiSiguranta || !alt->isVisibleTo(&fereastra) ||
                alt->objectName().isEmpty() || alt->objectName() == QLatin1String("lblCaption"))
                continue;
            QVERIFY2(!alt->geometry().intersects(loc), qPrintable(alt->objectName()));
        }
    }
};

QTEST_MAIN(TestRandCopiiSiguranta)
#include "test_rand_copii_siguranta.moc"
