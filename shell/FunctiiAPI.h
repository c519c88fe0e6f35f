#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The skin of the windows: rounded region, background pictures, caption dragging.

enum class ListaImagini { ilsData1, ilsData2 };

// The pointer in screen pixels, as every caption move event records it.
struct PozitieCursor {
    qint32 x = 0;
    qint32 y = 0;
};
extern PozitieCursor gPozitieCursor;

// A picture of the catalogue by key. Every request goes through the splash window,
// which owns the lists: it is loaded again, hidden, when it is not loaded.
QPixmap CerereImagine(ListaImagini lista, const QString& cheie);

// The skin step: a rounded region (100 x 100 pixel corner ellipse) made anew from the
// window's size, and the background picture of the key.
void AplicaAspect(QWidget* fereastra, ListaImagini lista, const QString& cheie);
