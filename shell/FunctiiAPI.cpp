#include "shell/FunctiiAPI.h"

#include "shell/CatalogImagini.h"
#include "shell/Fereastra.h"
#include "shell/Ferestre.h"
#include "shell/Geometrie.h"

#include <QEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

namespace
{

// Puts the skin on its window when the window is shown.
class AspectLaAfisare : public QObject
{
public:
    AspectLaAfisare(QWidget* fereastra, ListaImagini lista, const QString& cheie)
        : QObject(fereastra), m_lista(lista), m_cheie(cheie)
    {
    }

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override
    {
        if (e->type() == QEvent::Show && obiect == parent())
            AplicaAspect(static_cast<QWidget*>(obiect), m_lista, m_cheie);
        return QObject::eventFilter(obiect, e);
    }

private:
    ListaImagini m_lista;
    QString m_cheie;
};

} // namespace

QPixmap CerereImagine(ListaImagini lista, const QString& cheie)
{
    // The lists belong to a window (the splash): asking for a picture loads it again, hidden.
    for (IdFereastra id : Ferestre::InOrdinea(&Ferestre::DescriereFereastra::locInchidere)) {
        if (Ferestre::Descriere(id)->tineImaginile) {
            Ferestre::Ia(id);
            break;
        }
    }
    return CatalogImagini::Imagine(lista, cheie);
}

QPixmap ImagineFixa(const QString& cheie)
{
    return CatalogImagini::ImagineFixa(cheie);
}

QRegion RegiuneRotunjita(int latime, int inaltime)
{
    // A 100 x 100 pixel ellipse at each corner.
    QPainterPath cale;
    cale.addRoundedRect(QRectF(0, 0, latime, inaltime), kRazaColt, kRazaColt);
    return QRegion(cale.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void AplicaAspect(QWidget* fereastra, ListaImagini lista, const QString& cheie)
{
    if (!fereastra)
        return;
    // Made anew from the current size each time; it replaces the previous region.
    fereastra->setMask(RegiuneRotunjita(fereastra->width(), fereastra->height()));

    const QPixmap fundal = CerereImagine(lista, cheie);
    if (auto* f = qobject_cast<Fereastra*>(fereastra)) {
        f->SeteazaImagineFundal(fundal);
        return;
    }
    QPalette p = fereastra->palette();
    p.setBrush(QPalette::Window, QBrush(fundal));
    fereastra->setPalette(p);
    fereastra->setAutoFillBackground(true);
}

void AplicaAspectLaAfisare(QWidget* fereastra, ListaImagini lista, const QString& cheie)
{
    if (fereastra)
        fereastra->installEventFilter(new AspectLaAfisare(fereastra, lista, cheie));
}
