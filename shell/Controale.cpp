/*
 * Creates the labels, picture buttons, pictures, edit fields, rectangles and radio buttons that
 * the windows are laid out with. Positions and sizes come in as twips and go through RectTwips,
 * and the object name is set as the control is made. The panel and title labels are both made by
 * the general label builder and then coloured through the palette. The classes change how Qt's
 * widgets paint or take input: pictures that ignore the disabled state, a field that stays on one
 * line, and a radio button whose caption wraps and whose double click counts once.
 */
#include "shell/Controale.h"

#include "shell/ButonImagine.h"
#include "shell/Eticheta.h"
#include "shell/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>
#include <QValidator>
#include <algorithm>

// Joins group and index with an underscore: ("lbl", 3) gives "lbl_3". The index is neither checked
// nor padded.
QString NumeIndexat(const QString& grup, int index)
{
    return grup + QLatin1Char('_') + QString::number(index);
}

QLabel* EtichetaNoua(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                     int latime, int inaltime, const QFont& font, Qt::Alignment aliniere)
{
    // A carriage return starts a new line; names and addresses are never taken as markup.
    auto* eticheta = new Eticheta(QString(), parinte);
    eticheta->setObjectName(nume);
    eticheta->setFont(font);
    eticheta->setAlignment(aliniere);
    eticheta->setWordWrap(true);
    eticheta->setGeometry(RectTwips(stanga, sus, latime, inaltime));
    eticheta->setText(text);
    return eticheta;
}

QFont FontPanou()
{
    return FontVB(QStringLiteral("Arial"), 9.75, true);
}

QLabel* EtichetaPanou(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                      int latime, int inaltime, Qt::Alignment aliniere)
{
    // The blue byte comes first in this order, so 0x00800000 is navy, not dark red.
    constexpr quint32 kBleumarin = 0x00800000;
    QLabel* eticheta =
        EtichetaNoua(parinte, nume, text, stanga, sus, latime, inaltime, FontPanou(), aliniere);
    SeteazaCuloareText(eticheta, CuloareBGR(kBleumarin));
    return eticheta;
}

// Keeps the label's position and changes only its size. Text and font must be set before the call,
// since a later change does not resize the label again.
void MarimeDupaText(QLabel* eticheta)
{
    // With wrapping on, sizeHint could choose a narrower, multi-line shape; turning it off first
    // gives the full length of each line.
    eticheta->setWordWrap(false);
    eticheta->resize(eticheta->sizeHint());
}

QLabel* EtichetaTitlu(QWidget* fereastra, const QString& text, int stanga, int latime, int inaltime,
                      double puncte)
{
    QLabel* eticheta =
        EtichetaNoua(fereastra, QStringLiteral("lblCaption"), text, stanga, 0, latime, inaltime,
                     FontVB(QStringLiteral("Arial"), puncte, true), Qt::AlignHCenter | Qt::AlignTop);
    SeteazaCuloareText(eticheta, CuloareBGR(0x00FFFFFF));
    return eticheta;
}

// The key is passed without its final digit: "btnok" becomes "btnok1" for the released picture and
// "btnok2" for the pressed one.
ButonImagine* ButonNou(QWidget* parinte, const QString& nume, const QString& cheie, int stanga, int sus,
                       int latime, int inaltime)
{
    auto* buton = new ButonImagine(parinte, cheie + QLatin1Char('1'), cheie + QLatin1Char('2'), stanga, sus,
                                   latime, inaltime);
    buton->setObjectName(nume);
    return buton;
}

namespace
{

// A fixed picture looks the same whether its window is enabled or not: the windows are
// disabled only while a message or question box is up, and must not turn grey behind it.
class ImagineFixaControl : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting entirely, so the label's alignment has no effect here: an
    // unscaled picture starts at the top left corner and is cut at the control's edge.
    void paintEvent(QPaintEvent*) override
    {
        QPainter pictor(this);
        if (hasScaledContents())
            pictor.drawPixmap(rect(), pixmap());
        else
            pictor.drawPixmap(0, 0, pixmap());
    }
};

} // namespace

QLabel* ImagineNoua(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime,
                    const QPixmap& imagine, bool intinsa)
{
    auto* control = new ImagineFixaControl(parinte);
    control->setObjectName(nume);
    control->setGeometry(RectTwips(stanga, sus, latime, inaltime));
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setScaledContents(intinsa);
    control->setPixmap(imagine);
    return control;
}

// Sets three roles because labels, edit fields and buttons each read their text colour from a
// different one. Working on a copy of the current palette keeps its other colours.
void SeteazaCuloareText(QWidget* control, const QColor& culoare)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    paleta.setColor(QPalette::Text, culoare);
    paleta.setColor(QPalette::ButtonText, culoare);
    control->setPalette(paleta);
}

void SeteazaCuloareFundal(QWidget* control, const QColor& culoare)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Window, culoare);
    paleta.setColor(QPalette::Base, culoare);
    paleta.setColor(QPalette::Button, culoare);
    control->setPalette(paleta);
    // Without this a plain child widget does not paint its Window colour and its parent shows
    // through.
    control->setAutoFillBackground(true);
}

namespace
{

// Turns every line break (CR LF, CR, LF, and the Unicode line and paragraph separators)
// and every tab into one blank, keeping the cursor after the same character. A tab comes
// with text pasted from a table and would print as nothing, or as a jump, on the sheet.
class FaraRanduri : public QValidator
{
public:
    using QValidator::QValidator;

    // Never rejects input, only rewrites it. For "a", CR, LF, "b" with the cursor at 3, the CR is
    // dropped and the LF becomes a blank, giving "a b" with the cursor at 2, still just before the
    // "b".
    State validate(QString& text, int& pozitie) const override
    {
        QString rezultat;
        rezultat.reserve(text.size());
        // Only a dropped CR shortens the text; the other replacements are one for one and leave
        // the cursor alone.
        int pozitieNoua = pozitie;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                if (i < pozitie)
                    --pozitieNoua; // the CR dropped before the cursor
                continue;          // the LF that follows gives the blank
            }
            const bool rand = c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
                              c == QChar::ParagraphSeparator;
            rezultat.append(rand || c == QLatin1Char('\t') ? QLatin1Char(' ') : c);
        }
        text = rezultat;
        pozitie = pozitieNoua;
        return Acceptable;
    }
};

// QLineEdit keeps 2 pixels on each side of its text, besides any text margin.
constexpr int kMargineInternaCaseta = 2;

} // namespace

CasetaSimpla::CasetaSimpla(QWidget* parinte, const QString& nume, int stanga, int sus, int latime,
                           int inaltime, bool chenar)
    : QLineEdit(parinte)
{
    setObjectName(nume);
    setGeometry(RectTwips(stanga, sus, latime, inaltime));
    setFrame(chenar);
    setValidator(new FaraRanduri(this));
    // Negative margins cancel the field's inner ones, so that frameless text starts right at the
    // control's edge.
    if (!chenar)
        setTextMargins(-kMargineInternaCaseta, 0, -kMargineInternaCaseta, 0);
}

void CasetaSimpla::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        potrivesteFontul();
}

void CasetaSimpla::potrivesteFontul()
{
    // The setFont below raises another FontChange and so comes back here; the hinting test ends
    // that recursion. Framed fields keep the font as given.
    if (hasFrame() || font().hintingPreference() == QFont::PreferFullHinting)
        return;
    QFont f = font();
    f.setHintingPreference(QFont::PreferFullHinting);
    setFont(f);
}

Dreptunghi::Dreptunghi(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime)
    : QWidget(parinte), m_latimeTwips(latime)
{
    setObjectName(nume);
    setGeometry(RectTwips(stanga, sus, latime, inaltime));
}

// The width is kept in twips as a double, apart from the pixel size, so rounding to pixels does
// not alter the stored value. A negative width becomes 0, which paints nothing.
void Dreptunghi::SeteazaLatimeTwips(double latime)
{
    m_latimeTwips = std::max(latime, 0.0);
    resize(Px(m_latimeTwips), height());
}

void Dreptunghi::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // A one pixel outline reaches one pixel past the rectangle given to drawRect; shrinking by one
    // keeps the right and bottom edges inside the control.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ButonOptiune::ButonOptiune(QWidget* parinte, const QString& nume, int stanga, int sus, int latime,
                           int inaltime)
    : QRadioButton(parinte)
{
    setObjectName(nume);
    setGeometry(RectTwips(stanga, sus, latime, inaltime));
}

// The caption is held here and not in QRadioButton's own text, which would not wrap. The
// accessible name therefore has to be set separately.
void ButonOptiune::SeteazaText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

void ButonOptiune::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton optiune;
    initStyleOption(&optiune);
    optiune.text.clear();
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &optiune, this);
    QStyleOptionButton stilIndicator = optiune;
    // Centres the circle on the control's full height: a 13 pixel indicator in a 40 pixel control
    // starts at (40 - 13) / 2 = 13.
    stilIndicator.rect =
        QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &stilIndicator, &p, this);

    const int spatiu = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &optiune, this);
    // right() is the last pixel inside the indicator, hence the + 1. With an indicator over pixels
    // 0 to 12 and a spacing of 6, the text starts at 19 and gets width() - 19.
    const QRect zonaText(indicator.right() + 1 + spatiu, 0, width() - indicator.right() - 1 - spatiu,
                         height());
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(zonaText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame follows the wrapped text as drawn, one pixel wider on each side, and is
        // clipped so that it stays within the control.
        focus.rect = p.boundingRect(zonaText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text)
                         .adjusted(-1, 0, 1, 0)
                         .intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

// The whole rectangle reacts, so a click on the caption drawn by this class selects the option
// just as one on the circle does.
bool ButonOptiune::hitButton(const QPoint& pozitie) const
{
    return rect().contains(pozitie);
}

void ButonOptiune::mousePressEvent(QMouseEvent* e)
{
    // Every press starts as a normal one; only a double click event arriving after it marks the
    // coming release to be ignored.
    m_dubluClic = false;
    QRadioButton::mousePressEvent(e);
}

void ButonOptiune::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Delivered after the second press, which already shows the button down.
    m_dubluClic = true;
    e->accept();
}

void ButonOptiune::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_dubluClic) {
        QRadioButton::mouseReleaseEvent(e);
        return;
    }
    m_dubluClic = false;
    // The base class does not see this release, so no second click is emitted and the button has
    // to be raised by hand.
    setDown(false);
    e->accept();
}
