#include "shell/ButonImagine.h"

#include "shell/CatalogImagini.h"
#include "shell/FunctiiAPI.h"
#include "shell/Twips.h"

#include <QMouseEvent>
#include <QPainter>

ButonImagine::ButonImagine(QWidget* parinte, const QString& cheieEliberat, const QString& cheieApasat,
                           int stanga, int sus, int latime, int inaltime)
    : QWidget(parinte), m_cheieEliberat(cheieEliberat), m_cheieApasat(cheieApasat)
{
    setGeometry(RectTwips(stanga, sus, latime, inaltime));
    // The control's own starting picture looks like the released one; it is not a
    // request to the lists, so building a window does not load the splash.
    m_imagine = CatalogImagini::Imagine(ListaImagini::ilsData1, cheieEliberat);
}

void ButonImagine::mousePressEvent(QMouseEvent* e)
{
    // Any mouse button shows the pressed look.
    arataImagine(m_cheieApasat);
    emit apasat();
    e->accept();
}

void ButonImagine::mouseReleaseEvent(QMouseEvent* e)
{
    arataImagine(m_cheieEliberat);
    emit eliberat();
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ButonImagine::paintEvent(QPaintEvent*)
{
    if (m_imagine.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_imagine);
}

void ButonImagine::arataImagine(const QString& cheie)
{
    m_cheieAfisata = cheie;
    m_imagine = CerereImagine(ListaImagini::ilsData1, cheie);
    update();
}
