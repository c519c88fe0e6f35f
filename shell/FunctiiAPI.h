#pragma once

#include "shell/CatalogImagini.h"

#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>

// The skin of the windows: the rounded region and the background pictures. (Caption dragging
// and the pointer position it records belong to Fereastra.)

// A picture of the catalogue by key. Every request goes through the splash window,
// which owns the lists: it is loaded again, hidden, when it is not loaded.
QPixmap CerereImagine(ListaImagini lista, const QString& cheie);

// The skin step: a rounded region (100 x 100 pixel corner ellipse) made anew from the
// window's size, and the background picture of the key.
void AplicaAspect(QWidget* fereastra, ListaImagini lista, const QString& cheie);

// The skin step also each time the window is shown, before it is painted: a window shown
// without becoming the active one (under a message box) wears its skin all the same.
void AplicaAspectLaAfisare(QWidget* fereastra, ListaImagini lista, const QString& cheie);

// The fixed picture of a control, which the program never changes: "imgbacksectiune"
// (745 x 40), "imgbackvarianta" (588 x 46), "imgbackrez" (310 x 168), "logo" (61 x 54) and
// the window icon "icon" (32 x 32). Null for any other key. Does not load the splash.
QPixmap ImagineFixa(const QString& cheie);

// The rounded shape of a window of that size in pixels (100 x 100 pixel corner ellipse).
QRegion RegiuneRotunjita(int latime, int inaltime);
