/*
 * Builds an archive of a requested number of made-up evaluations, or keeps the file already there
 * when it can be read and has the right count. The generator has a fixed seed and is drawn from in
 * index order, so equal counts give the same names, ages and scores. Evaluations are imported in
 * batches, and the last uid is carried over from one batch to the next so that links can cross the
 * boundary.
 */
#include "ArhivaGenerata.h"

#include "FiseArhiva.h"
#include "archive/Arhiva.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace
{

// Written in batches so that a large archive never holds all its evaluations in memory.
constexpr int kPeTranzactie = 2000;

const QStringList kNume{
    QStringLiteral("Popescu"),   QStringLiteral("Ștefănescu"), QStringLiteral("Ionescu"),
    QStringLiteral("Țurcanu"),   QStringLiteral("Mureșan"),    QStringLiteral("Dumitrescu"),
    QStringLiteral("Stan"),      QStringLiteral("Lungu"),      QStringLiteral("Constantinescu"),
    QStringLiteral("Bălănescu"), QStringLiteral("Pîrvu"),      QStringLiteral("Nistor")};
const QStringList kPrenume{QStringLiteral("Ana"),   QStringLiteral("Ștefan"),   QStringLiteral("Ioana"),
                           QStringLiteral("Mihai"), QStringLiteral("Irina"),    QStringLiteral("Andrei"),
                           QStringLiteral("Elena"), QStringLiteral("Țică"),     QStringLiteral("Maria"),
                           QStringLiteral("Radu"),  QStringLiteral("Cătălina"), QStringLiteral("Vlad")};

// Compares nothing but the count: after a change to what Evaluarea produces, an old file of the
// same size is still accepted and has to be deleted by hand. An archive that throws when opened or
// listed counts as not ready, so the caller rebuilds it.
bool EsteGata(const QString& cale, int evaluari)
{
    if (!QFile::exists(cale))
        return false;
    try {
        Arhiva arhiva(cale, OptiuniArhiva::Citire());
        return arhiva.iduri().size() == evaluari;
    } catch (const EroareArhiva&) {
        return false;
    }
}

// The draws from aleator follow a fixed order: adding, removing or moving one changes the data of
// the evaluations after it.
FisaArhivata Evaluarea(int i, QRandomGenerator& aleator, const QUuid& anterioara)
{
    FisaArhivata f =
        FiseArhiva::Completa(kNume[aleator.bounded(kNume.size())] + (i % 3 ? QString() : QString::number(i)));
    f.id = i + 1;
    f.prenume = kPrenume[aleator.bounded(kPrenume.size())];
    f.varsta = QString::number(3 + aleator.bounded(15));
    // Evaluations start ten minutes apart, so number 6 is created an hour after number 0.
    f.creata = f.creata.addSecs(qint64(i) * 600);
    f.modificata = f.creata.addSecs(aleator.bounded(100000));
    // Indexes 0, 4, 8 and so on stay unfinished, a quarter of the archive.
    f.stare = i % 4 ? StareFisa::Salvata : StareFisa::Neterminata;
    f.anterioara = anterioara;
    for (SectiuneArhivata& s : f.sectiuni) {
        if (!s.punctata)
            continue;
        // bounded leaves out its upper limit; the + 1 lets a section reach its full score. The
        // maximum must be above zero, as the next line divides by it.
        s.punctaj = qint16(aleator.bounded(s.punctajMaxim + 1));
        s.procent = float(s.punctaj) / float(s.punctajMaxim) * 100.0f;
    }
    return f;
}

} // namespace

QString CaleArhivaGenerata(int evaluari)
{
    return QDir::current().filePath(QStringLiteral("bench-arhiva-%1.sqlite").arg(evaluari));
}

QString PregatesteArhivaGenerata(int evaluari, const QString& cale)
{
    if (EsteGata(cale, evaluari))
        return cale;
    // The side files go too, because SQLite could take a left-over -wal for the journal of the new
    // archive.
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(cale + sufix);
    QRandomGenerator aleator(13);
    Arhiva arhiva(cale, OptiuniArhiva::Scriere());
    QUuid precedenta;
    // For 4,500 evaluations the batches are 2,000, 2,000 and 500.
    for (int inceput = 0; inceput < evaluari; inceput += kPeTranzactie) {
        QList<FisaArhivata> fise;
        for (int i = inceput; i < qMin(evaluari, inceput + kPeTranzactie); ++i) {
            // Every third child is evaluated again: linked to the evaluation just before.
            fise.append(Evaluarea(i, aleator, i % 3 == 1 ? precedenta : QUuid()));
            precedenta = fise.last().uid;
        }
        arhiva.importa(fise);
    }
    return cale;
}
