// A second program that keeps the archive in use, as a running Velmora does, until its
// standard input is closed:
//   tine_arhiva ARHIVA conexiune   its connection stays open
//   tine_arhiva ARHIVA lacat       only the lock file of the first evaluation is held
//   tine_arhiva ARHIVA migrare     brings an archive of an older version kept with a rollback
//                                  journal up to date, as the program's opening does, and
//                                  stops in the middle of it, its changes half in the file
// Prints GATA once it holds the archive.
#include "archive/Arhiva.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace
{

// Called by SQLite every few instructions of the migration: once its rollback journal holds
// pages and the file has taken some of the changes, the program stops there for good.
int opresteInMigrare(void* cale)
{
    const QString jurnal = *static_cast<const QString*>(cale) + QStringLiteral("-journal");
    static int apeluri = 0;
    if (++apeluri < 50 || QFileInfo(jurnal).size() < 8192)
        return 0;
    QTextStream(stdout) << "GATA" << Qt::endl;
    for (;;)
        QThread::sleep(1);
}

// The real steps of the migration with so small a cache that they reach the file before the
// commit, as on a large archive.
int migreazaSiOpreste(const QString& cale)
{
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    bd.setDatabaseName(cale);
    if (!bd.open())
        return 1;
    QSqlQuery(bd).exec(QStringLiteral("PRAGMA cache_size = 1"));
    sqlite3* maner = *static_cast<sqlite3* const*>(bd.driver()->handle().constData());
    QString c = cale;
    sqlite3_progress_handler(maner, 20, opresteInMigrare, &c);
    MigreazaArhiva(bd, cale);
    return 1; // stopped before the end, or the test failed
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    if (args[2] == QLatin1String("migrare"))
        return migreazaSiOpreste(args[1]);
    try {
        std::unique_ptr<Arhiva> arhiva;
        std::unique_ptr<QLockFile> lacat;
        if (args[2] == QLatin1String("conexiune")) {
            arhiva = std::make_unique<Arhiva>(args[1], OptiuniArhiva::Program());
            arhiva->iduri();
        } else {
            QUuid uid;
            {
                Arhiva citire(args[1], OptiuniArhiva::Citire());
                uid = citire.citeste(citire.iduri().value(0))->uid;
            }
            lacat = std::make_unique<QLockFile>(CaleLacatFisa(args[1], uid));
            if (!lacat->tryLock(0))
                return 1;
        }
        QTextStream(stdout) << "GATA" << Qt::endl;
        while (std::getchar() != EOF) {
        }
        return 0;
    } catch (const EroareArhiva& e) {
        QTextStream(stderr) << e.mesaj() << '\n';
        return 1;
    }
}
