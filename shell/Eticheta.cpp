#include "shell/Eticheta.h"

#include "shell/Mesaje.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

Eticheta::Eticheta(const QString& text, QWidget* parinte) : QLabel(text, parinte)
{
    setTextFormat(Qt::PlainText);
}

void Eticheta::paintEvent(QPaintEvent* e)
{
    const QString t = text();
    if (!wordWrap() && !t.contains(QLatin1Char('\r'))) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    // In a message of one paragraph, a word longer than the label (the path of a saved sheet)
    // is broken where it must rather than cut off. A list of lines keeps one item per line:
    // breaking its longest items would push the last ones out of the label.
    QTextOption optiune(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (!wordWrap())
        optiune.setWrapMode(QTextOption::NoWrap);
    else if (t.contains(QLatin1Char('\r')))
        optiune.setWrapMode(QTextOption::WordWrap);
    else
        optiune.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(font());
    p.drawText(QRectF(r), TextCuRanduri(t), optiune);
}
