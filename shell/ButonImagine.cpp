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
    m_dubluClic = false;
    m_apasat = true;
    arataImagine(m_cheieApasat);
    emit apasat();
    e->accept();
}

void ButonImagine::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click looks pressed, but its release is not a second
    // click (one Next, one answer).
    m_dubluClic = true;
    if (!m_apasat) {
        // Some platforms deliver the double click in place of the second press.
        arataImagine(m_cheieApasat);
        emit apasat();
    }
    e->accept();
}

void ButonImagine::mouseReleaseEvent(QMouseEvent* e)
{
    const bool clic =
        !m_dubluClic && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_dubluClic = false;
    m_apasat = false;
    arataImagine(m_cheieEliberat);
    emit eliberat();
    e->accept();
    if (clic)
        emit clicked();
}

void ButonImagine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Disabled on its own, not only along with its window under a message box: faded.
    if (!isEnabledTo(window()))
        p.setOpacity(0.4);
    if (!m_imagine.isNull())
        p.drawPixmap(0, 0, m_imagine);
}

void ButonImagine::arataImagine(const QString& cheie)
{
    m_cheieAfisata = cheie;
    m_imagine = CerereImagine(ListaImagini::ilsData1, cheie);
    update();
}
