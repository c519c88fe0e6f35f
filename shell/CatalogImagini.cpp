#include "shell/CatalogImagini.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QtDebug>

static void IncarcaResursePoze()
{
    // The pictures live in the static GUI library; naming the resource keeps the linker from
    // dropping it.
    Q_INIT_RESOURCE(pictures);
}

namespace CatalogImagini
{
namespace
{

const QList<Intrare> kIlsData1 = {
    {"backvarianta", 588, 46},
    {"btncompleteaza1", 99, 27},
    {"btncompleteaza2", 99, 27},
    {"btnda1", 59, 47},
    {"btnda2", 59, 47},
    {"btnfisanoua1", 97, 25},
    {"btnfisanoua2", 97, 25},
    {"btnnext1", 93, 39},
    {"btnnext2", 93, 39},
    {"btnnf1", 35, 34},
    {"btnnf2", 35, 34},
    {"btnnu1", 59, 47},
    {"btnnu2", 59, 47},
    {"btnok1", 49, 48},
    {"btnok2", 49, 48},
    {"btnprev1", 94, 39},
    {"btnprev2", 94, 39},
    {"btnsalveazafisa1", 99, 27},
    {"btnsalveazafisa2", 99, 27},
    {"btntipareste1", 97, 26},
    {"btntipareste2", 97, 26},
    {"btnx1", 49, 48},
    {"btnx2", 49, 48},
    {"frmdate", 562, 411},
    {"frmmain", 772, 571},
    {"frmmb", 311, 205},
    {"frmsalveaza", 408, 214},
    {"frmtest", 635, 516},
    // The print preview's pictures, after the first windows' ones.
    {"btninchide1", 97, 26},
    {"btninchide2", 97, 26},
    {"btnmareste1", 49, 48},
    {"btnmareste2", 49, 48},
    {"btnmicsoreaza1", 49, 48},
    {"btnmicsoreaza2", 49, 48},
    {"frmprevizualizare", 700, 660},
    // The archive's pictures: its own buttons, the buttons that open it and its window.
    {"btnarhiva1", 97, 26},
    {"btnarhiva2", 97, 26},
    {"btnarhivadate1", 97, 26}, // on the data form's field
    {"btnarhivadate2", 97, 26},
    {"btnmodificadatele1", 109, 27},
    {"btnmodificadatele2", 109, 27},
    {"btndeschide1", 97, 26},
    {"btndeschide2", 97, 26},
    {"btnreevaluare1", 97, 26},
    {"btnreevaluare2", 97, 26},
    {"btnleaga1", 97, 26},
    {"btnleaga2", 97, 26},
    {"btnexportcsv1", 97, 26},
    {"btnexportcsv2", 97, 26},
    {"btnsterge1", 97, 26},
    {"btnsterge2", 97, 26},
    {"btnstergetot1", 97, 26},
    {"btnstergetot2", 97, 26},
    {"btngraficpng1", 97, 26},
    {"btngraficpng2", 97, 26},
    {"btngraficpdf1", 97, 26},
    {"btngraficpdf2", 97, 26},
    {"frmarhiva", 899, 659},
    // The shared archive's settings, opened from the archive window.
    {"btnserver1", 97, 26},
    {"btnserver2", 97, 26},
    {"btnsalveaza1", 97, 26},
    {"btnsalveaza2", 97, 26},
    {"btntesteaza1", 97, 26},
    {"btntesteaza2", 97, 26},
    {"btndoarlocal1", 97, 26},
    {"btndoarlocal2", 97, 26},
    {"btnalege1", 35, 34}, // on the window's field
    {"btnalege2", 35, 34},
    {"btngolestecopia1", 97, 26},
    {"btngolestecopia2", 97, 26},
    {"frmserver", 479, 387},
    // An evaluation in conflict with the server's copy: the differences and the choice.
    {"btnconflict1", 97, 26},
    {"btnconflict2", 97, 26},
    {"btncopiamea1", 97, 26},
    {"btncopiamea2", 97, 26},
    {"btncopiaserver1", 113, 26},
    {"btncopiaserver2", 113, 26},
    {"frmconflict", 559, 419},
    // The sheets of past years brought in, from the archive window: its button, and the window
    // of the import's progress and results, on the conflict's background.
    {"btnfisevechi1", 97, 26},
    {"btnfisevechi2", 97, 26},
};

const QList<Intrare> kIlsData2 = {
    {"frmsplash", 491, 287},
    {"frmnf", 347, 91},
    {"backsectiune", 588, 46},
};

const QList<Intrare> kFixe = {
    {"imgbacksectiune", 745, 40},
    {"imgbackvarianta", 588, 46},
    {"imgbackrez", 310, 168},
    {"logo", 61, 54},
    {"icon", 32, 32},
};

const Intrare* Cauta(const QList<Intrare>& lista, const QString& cheie)
{
    for (const Intrare& i : lista) {
        if (cheie == QLatin1String(i.cheie))
            return &i;
    }
    return nullptr;
}

// Only if a picture is missing from the resources: a plain face of the right size, so
// that every control keeps its layout.
QPixmap Inlocuitor(const Intrare& i)
{
    QPixmap p(i.latime, i.inaltime);
    p.fill(QColor(0x9c, 0xc3, 0xe6));
    QPainter painter(&p);
    painter.setPen(QColor(0x1b, 0x2a, 0x5c));
    painter.drawRect(0, 0, i.latime - 1, i.inaltime - 1);
    return p;
}

QPixmap Incarca(const Intrare& i)
{
    static QHash<QString, QPixmap> cache;
    const QString cheie = QLatin1String(i.cheie);
    auto it = cache.constFind(cheie);
    if (it != cache.constEnd())
        return *it;

    static const bool resurse = (IncarcaResursePoze(), true);
    Q_UNUSED(resurse);
    QPixmap p(Cale(cheie));
    if (p.size() != QSize(i.latime, i.inaltime)) {
        qWarning("Velmora: imaginea \"%s\" lipseste sau are alta marime", i.cheie);
        p = Inlocuitor(i);
    }
    cache.insert(cheie, p);
    return p;
}

} // namespace

const QList<Intrare>& Lista(ListaImagini lista)
{
    return lista == ListaImagini::ilsData1 ? kIlsData1 : kIlsData2;
}

QStringList Chei(ListaImagini lista)
{
    QStringList chei;
    for (const Intrare& i : Lista(lista))
        chei << QLatin1String(i.cheie);
    return chei;
}

const QList<Intrare>& Fixe()
{
    return kFixe;
}

QPixmap Imagine(ListaImagini lista, const QString& cheie)
{
    const Intrare* i = Cauta(Lista(lista), cheie);
    if (!i) {
        qWarning("Velmora: cheia \"%s\" nu este in lista de imagini", qPrintable(cheie));
        return QPixmap();
    }
    return Incarca(*i);
}

QPixmap ImagineFixa(const QString& cheie)
{
    const Intrare* i = Cauta(kFixe, cheie);
    return i ? Incarca(*i) : QPixmap();
}

QString Cale(const QString& cheie)
{
    const QString extensie = cheie == QLatin1String("icon") ? QStringLiteral(".png") : QStringLiteral(".jpg");
    return QStringLiteral(":/pictures/") + cheie + extensie;
}

} // namespace CatalogImagini
