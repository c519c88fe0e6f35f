/*
 * Draws and measures text that wraps or holds carriage returns, and scrolls it when it is too
 * tall. The same layout step serves InaltimeText and paintEvent, so the measured height matches
 * what is drawn at that width. The optional scroll bar is the shared state: its visibility narrows
 * the text, its value shifts the drawing, and wheel and keys are passed on to it. A resize refits
 * the bar by itself, but after a text change ActualizeazaDerularea must be called.
 */
#include "shell/Eticheta.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QWheelEvent>
#include <cmath>

QString TextCuRanduri(const QString& text)
{
    QString t = text;
    // The pair goes first: replacing single returns first would turn one CR LF into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

Eticheta::Eticheta(const QString& text, QWidget* parinte) : QLabel(text, parinte)
{
    setTextFormat(Qt::PlainText);
}

QString Eticheta::textAfisat() const
{
    QString t = TextCuRanduri(text());
    // A word joined by underscores (a key of the empty-boxes question) may break after
    // each underscore: a zero-width space is a break opportunity that draws nothing.
    t.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));
    return t;
}

// The caller owns the layouts appended to paragrafe and must delete them. The y position runs on
// from one paragraph to the next, so all of them can be drawn from one common origin.
qreal Eticheta::aseaza(QList<QTextLayout*>& paragrafe, qreal latime) const
{
    QTextOption optiune(QStyle::visualAlignment(layoutDirection(), alignment()));
    optiune.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    qreal y = 0;
    const QStringList linii = textAfisat().split(QLatin1Char('\n'));
    // QTextLayout does not break at a newline, so each piece gets its own layout. "a\n" gives one
    // line, "a\n\n" gives two, and an empty text still takes one line.
    for (qsizetype k = 0; k < linii.size(); ++k) {
        // The line break that ends a message adds no empty line below it.
        if (k == linii.size() - 1 && linii[k].isEmpty() && k > 0)
            break;
        auto* paragraf = new QTextLayout(linii[k], font());
        paragraf->setTextOption(optiune);
        paragraf->setCacheEnabled(true);
        paragraf->beginLayout();
        for (QTextLine linie = paragraf->createLine(); linie.isValid(); linie = paragraf->createLine()) {
            // The width must be set before the height is read, since it decides what the line
            // holds.
            linie.setLineWidth(latime);
            linie.setPosition(QPointF(0, y));
            y += linie.height();
        }
        paragraf->endLayout();
        paragrafe.append(paragraf);
    }
    return y;
}

int Eticheta::InaltimeText(int latime) const
{
    QList<QTextLayout*> paragrafe;
    const qreal inaltime = aseaza(paragrafe, latime);
    qDeleteAll(paragrafe);
    // Rounded up, so that 41.2 px of text asks for 42 and the last line is not cut.
    return int(std::ceil(inaltime));
}

int Eticheta::latimeText() const
{
    int latime = contentsRect().width() - 2 * margin();
    if (m_derulare && m_derulare->isVisible())
        latime -= m_derulare->width();
    return latime;
}

void Eticheta::SeteazaDerulare(bool derulare)
{
    if (derulare == (m_derulare != nullptr))
        return;
    if (!derulare) {
        delete m_derulare;
        m_derulare = nullptr;
        setFocusPolicy(Qt::NoFocus);
        update();
        return;
    }
    m_derulare = new QScrollBar(Qt::Vertical, this);
    m_derulare->setObjectName(QStringLiteral("derulare"));
    m_derulare->hide();
    // paintEvent reads the bar's value for its offset, so each change of value needs a repaint.
    connect(m_derulare, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    ActualizeazaDerularea();
}

void Eticheta::ActualizeazaDerularea()
{
    if (!m_derulare)
        return;
    const QRect r = contentsRect();
    const int latimeBara = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_derulare);
    int nevoie = InaltimeText(r.width() - 2 * margin());
    bool bara = nevoie > r.height() - 2 * margin();
    // The bar takes width from the text, which may then wrap into more lines, so the height is
    // measured again at the narrower width.
    if (bara)
        nevoie = InaltimeText(r.width() - 2 * margin() - latimeBara);
    m_derulare->setGeometry(r.right() + 1 - latimeBara, r.top(), latimeBara, r.height());
    // A text of 300 px in a room of 138 px scrolls from 0 to 162. Setting the range also pulls an
    // old position back inside it, to 0 when there is nothing to scroll.
    m_derulare->setRange(0, bara ? nevoie - (r.height() - 2 * margin()) : 0);
    m_derulare->setPageStep(r.height());
    m_derulare->setSingleStep(fontMetrics().lineSpacing());
    m_derulare->setVisible(bara);
    // While there is something to scroll, the keyboard can reach the text to scroll it.
    setFocusPolicy(bara ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void Eticheta::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    ActualizeazaDerularea();
}

void Eticheta::wheelEvent(QWheelEvent* e)
{
    if (m_derulare && m_derulare->isVisible())
        QCoreApplication::sendEvent(m_derulare, e);
    else
        QLabel::wheelEvent(e);
}

void Eticheta::keyPressEvent(QKeyEvent* e)
{
    if (!m_derulare || !m_derulare->isVisible()) {
        QLabel::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
        m_derulare->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        m_derulare->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        m_derulare->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        m_derulare->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        m_derulare->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        m_derulare->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        // Keys that do not scroll go to the base class and skip the accept below, so the parent
        // can still get them.
        QLabel::keyPressEvent(e);
        return;
    }
    e->accept();
}

void Eticheta::paintEvent(QPaintEvent* e)
{
    const QString t = text();
    // A single-line text without a carriage return needs none of the layout here, so QLabel draws
    // it.
    if (!wordWrap() && !t.contains(QLatin1Char('\r'))) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QList<QTextLayout*> paragrafe;
    const qreal inaltime = aseaza(paragrafe, latimeText());
    p.setClipRect(r);
    // An enabled label uses the active colours even when its window is not the active one.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    qreal sus = r.top();
    // At a value of 40 the text is drawn 40 px higher, and the clip hides what leaves the label.
    // Vertical alignment counts only while the bar is hidden.
    if (m_derulare && m_derulare->isVisible())
        sus -= m_derulare->value();
    else if (alignment() & Qt::AlignVCenter)
        sus += (r.height() - inaltime) / 2;
    else if (alignment() & Qt::AlignBottom)
        sus += r.height() - inaltime;
    for (QTextLayout* paragraf : std::as_const(paragrafe))
        paragraf->draw(&p, QPointF(r.left(), sus));
    qDeleteAll(paragrafe);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
