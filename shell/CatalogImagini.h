#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The pictures themselves, as stored in the program's resources (":/pictures/<key>.jpg").
// CerereImagine goes through the splash window first; the controls' own fixed pictures
// and the tools read them here directly.
// The two keyed picture lists of the skin.
enum class ListaImagini { ilsData1, ilsData2 };

namespace CatalogImagini
{

struct Intrare {
    const char* cheie;
    int latime;
    int inaltime;
};

// The keys of a list in their stored order, with the size of each picture.
const QList<Intrare>& Lista(ListaImagini lista);
QStringList Chei(ListaImagini lista);

// The keys of the controls' fixed pictures, which are in neither list.
const QList<Intrare>& Fixe();

// The picture of a key of the list (a null pixmap for a key the list does not hold).
QPixmap Imagine(ListaImagini lista, const QString& cheie);
// A fixed picture by key (a null pixmap for an unknown key).
QPixmap ImagineFixa(const QString& cheie);

// The resource file of a key: ":/pictures/<key>.jpg" (".png" for the window icon).
QString Cale(const QString& cheie);

} // namespace CatalogImagini
