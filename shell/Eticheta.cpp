#include "shell/Eticheta.h"

#include "shell/Mesaje.h"

#include <QPainter>
#include <QStyle>

Eticheta::Eticheta(const QString& text, QWidget* parinte) : QLabel(text, parinte)
{
    setTextFormat(Qt::PlainText);
}

void Eticheta::paintEvent(QPaintEvent* e)
{
    const QString t = text();
    if (!t.contains(QLatin1Char('\r'))) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    int aliniere = QStyle::visualAlignment(layoutDirection(), alignment());
    if (wordWrap())
        aliniere |= Qt::TextWordWrap;
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, aliniere, palette(), isEnabled(), TextCuRanduri(t), foregroundRole());
}
