/*
 * Paints one page of a finished layout at the widget's width; Arata keeps only the two pointers
 * and the index for later repaints, so the document and the layout must outlive their display here
 * or be replaced by another call.
 */
#include "screens/VederePagina.h"

#include <QPainter>
#include <QTextDocument>

VederePagina::VederePagina(QWidget* parinte) : QWidget(parinte)
{
    // Qt no longer clears the background first, so paintEvent must fill the whole rectangle even
    // when there is no page to draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VederePagina::Arata(const QTextDocument* document, const AsezarePagini* asezare, qsizetype index)
{
    m_document = document;
    m_asezare = asezare;
    m_index = index;
    update();
}

int VederePagina::InaltimePentru(int latime) const
{
    if (m_asezare == nullptr || m_asezare->hartie.isEmpty())
        return qRound(latime * 297.0 / 210.0); // A4 until there is a layout
    return qRound(latime * m_asezare->hartie.height() / m_asezare->hartie.width());
}

void VederePagina::paintEvent(QPaintEvent*)
{
    QPainter pictor(this);
    pictor.fillRect(rect(), Qt::white);
    pictor.setPen(QColor(0x86, 0xae, 0xd6));
    pictor.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_document == nullptr || m_asezare == nullptr || m_index < 0 || m_index >= m_asezare->pagini.size())
        return;
    pictor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal scara = width() / m_asezare->hartie.width();
    pictor.scale(scara, scara);
    DeseneazaPagina(pictor, *m_document, *m_asezare, m_index);
}
