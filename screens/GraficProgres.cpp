/*
 * Paints percentages per section as a line chart, with one routine, deseneaza, shared by the
 * widget, the picture and the PDF page. seteazaSerii stores the series that the later drawing
 * reads; with no evaluations or no sections in it a short message takes the chart's place. Lengths
 * are multiples of a unit u worked out from the surface's logical size, so the exports draw at one
 * fixed size and let the painter's scale fit it to pixels. Both exports build the whole file in
 * memory and call ScrieAtomic last, so a picture or page that could not be made leaves the target
 * file untouched.
 */
#include "screens/GraficProgres.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>
#include <optional>

namespace
{

// Told apart on the screen and on a black-and-white print (the points differ too).
const QColor kCulori[] = {QColor(0x1f, 0x4e, 0x9c), QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0x8e, 0x3c),
                          QColor(0xd3, 0x7a, 0x00), QColor(0x7b, 0x3f, 0xa0), QColor(0x00, 0x86, 0x8b),
                          QColor(0x8c, 0x56, 0x2e), QColor(0xc2, 0x18, 0x7a), QColor(0x55, 0x55, 0x55),
                          QColor(0x6b, 0x8e, 0x00), QColor(0x00, 0x5f, 0x73)};
// Colours repeat after 11 sections and shapes after 4, so a colour and shape pair comes back only
// after 44. Section 11 has the colour of section 0, but shape 11 % 4 = 3, a diamond instead of a
// circle.
constexpr int kNrCulori = int(std::size(kCulori));

// The logical size the chart is drawn at on a picture or a page; the widget uses its own.
const QSizeF kMarimeExport(1120, 790);

// The size is in pixels, not points, so text grows with the painter's scale like the lines do,
// whatever the device's resolution. Fractions are cut (16.8 gives 16), and the lower bound of 1 is
// there because Qt refuses a pixel size of 0.
QFont Font(double pixeli, bool aldin = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, int(pixeli)));
    f.setBold(aldin);
    return f;
}

// A point of the given shape: circle, square, triangle, diamond.
void Punct(QPainter& p, const QPointF& c, double r, int forma)
{
    // Pen and brush are the caller's. The stretched radius evens out the shapes: a diamond of
    // plain r would cover 2 r², with 1.3 r it covers 3.38 r², close to the circle's 3.14 r².
    switch (forma % 4) {
    case 0:
        p.drawEllipse(c, r, r);
        break;
    case 1:
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case 2:
        p.drawPolygon(
            QPolygonF{{c.x(), c.y() - r * 1.2}, {c.x() + r * 1.1, c.y() + r}, {c.x() - r * 1.1, c.y() + r}});
        break;
    default:
        p.drawPolygon(QPolygonF{{c.x(), c.y() - r * 1.3},
                                {c.x() + r * 1.3, c.y()},
                                {c.x(), c.y() + r * 1.3},
                                {c.x() - r * 1.3, c.y()}});
        break;
    }
}

} // namespace

GraficProgres::GraficProgres(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Graficul progresului"));
    // deseneaza fills the whole surface with white itself, so Qt need not paint a background
    // first.
    setAutoFillBackground(false);
}

void GraficProgres::seteazaSerii(const SeriiProgres& serii)
{
    m_serii = serii;
    QStringList descriere;
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s)
        descriere.append(m_serii.sectiuni[s]);
    // A screen reader cannot read a painted chart; this gives it the number of evaluations and the
    // section titles as text.
    setAccessibleDescription(QStringLiteral("%1 evaluari; sectiunile: %2")
                                 .arg(m_serii.date.size())
                                 .arg(descriere.join(QStringLiteral(", "))));
    update();
}

void GraficProgres::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    deseneaza(p, size(), false);
}

QImage GraficProgres::imagine(QSize marime) const
{
    QImage img(marime, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The two directions are scaled separately, so a size of other proportions than 1120 x 790
    // stretches the chart. salveazaPng asks for 2240 x 1580, which gives 2 both ways.
    p.scale(marime.width() / kMarimeExport.width(), marime.height() / kMarimeExport.height());
    deseneaza(p, kMarimeExport, true);
    // The painter has to let go of the image before the image is changed and returned.
    p.end();
    // This text is saved inside the PNG, so the line about the child is in the file's metadata as
    // well as above the chart.
    img.setText(QStringLiteral("Title"),
                TitluCopil(m_serii) + QStringLiteral(" - ") + TitluEvaluari(m_serii));
    return img;
}

RezultatScriere GraficProgres::salveazaPng(const QString& cale) const
{
    QByteArray octeti;
    QBuffer buffer(&octeti);
    buffer.open(QIODevice::WriteOnly);
    if (!imagine(kMarimeExport.toSize() * 2).save(&buffer, "PNG"))
        return {false, MotivScriereEsuata(cale, QStringLiteral("imaginea nu a putut fi facuta"))};
    return ScrieAtomic(cale, octeti, true);
}

RezultatScriere GraficProgres::salveazaPdf(const QString& cale) const
{
    QByteArray octeti;
    {
        // The buffer, the writer and the painter live only in this block, and the painter is
        // declared last so that it goes first, also on the early return. The document is complete
        // in octeti only after the painter has ended.
        QBuffer buffer(&octeti);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Progres"));
        pdf.setCreator(QStringLiteral("Velmora"));
        QPainter p;
        if (!p.begin(&pdf))
            return {false, MotivScriereEsuata(cale, QStringLiteral("documentul PDF nu a putut fi facut"))};
        const QRect pagina = pdf.pageLayout().paintRectPixels(pdf.resolution());
        // The smaller ratio keeps the whole chart on the page without stretching it. Inside the 12
        // mm margins A4 leaves about 273 x 186 mm, wider in proportion than 1120 x 790, so the
        // height decides.
        const double scara =
            std::min(pagina.width() / kMarimeExport.width(), pagina.height() / kMarimeExport.height());
        p.scale(scara, scara);
        deseneaza(p, kMarimeExport, true);
        p.end();
    }
    return ScrieAtomic(cale, octeti, true);
}

// Who the chart is about, centred over it: the child's names and age, then the days of the
// evaluations, each wrapped when it is long. Returns where the chart can begin.
double GraficProgres::deseneazaTitlul(QPainter& p, const QSizeF& marime, double u) const
{
    const QRectF latime(16 * u, 10 * u, marime.width() - 32 * u, marime.height());
    constexpr int kAliniere = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    p.setPen(Qt::black);
    p.setFont(Font(16 * u, true));
    const QString copil = TitluCopil(m_serii);
    const QRectF loc = p.boundingRect(latime, kAliniere, copil);
    p.drawText(loc, kAliniere, copil);
    p.setFont(Font(12 * u));
    const QString evaluari = TitluEvaluari(m_serii);
    // Only the top edge moves down, by the height the names really took once wrapped plus a gap,
    // so long names push the days lower instead of running into them.
    const QRectF locEvaluari =
        p.boundingRect(latime.adjusted(0, loc.height() + 4 * u, 0, 0), kAliniere, evaluari);
    p.drawText(locEvaluari, kAliniere, evaluari);
    return locEvaluari.bottom() + 14 * u;
}

// Sections with the same value at an evaluation would hide one another's line and point:
// each is moved a little aside, in the order of the sections, so that every one shows.
QPointF GraficProgres::deplasare(qsizetype sectiune, qsizetype evaluare, double u) const
{
    const std::optional<float> valoare = m_serii.valori.value(sectiune).value(evaluare);
    if (!valoare)
        return {};
    int inainte = 0;
    int toate = 0;
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s) {
        const std::optional<float> alta = m_serii.valori.value(s).value(evaluare);
        // The section matches itself here, so toate is at least 1 and a value shared with no other
        // section gives k = 0, no shift.
        if (alta && std::abs(*alta - *valoare) < 0.05f) {
            ++toate;
            inainte += s < sectiune ? 1 : 0;
        }
    }
    // The shifts are centred on the true value: two equal sections get k = -0.5 and 0.5, three get
    // -1, 0 and 1. With two, the first goes 4u left and 3u down, the second 4u right and 3u up.
    const double k = inainte - (toate - 1) / 2.0;
    return {8 * u * k, -6 * u * k};
}

void GraficProgres::deseneaza(QPainter& p, const QSizeF& marime, bool cuTitlu) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), marime), Qt::white);
    // A surface of 800 x 560 gives u = 1, and the export size gives min(1.4, 1.41) = 1.4. The
    // floor of 0.5 keeps the 12u text at 6 pixels on a tiny widget.
    const double u = std::max(0.5, std::min(marime.width() / 800.0, marime.height() / 560.0));
    const double sus = cuTitlu ? deseneazaTitlul(p, marime, u) : 16 * u;
    const QFont text = Font(12 * u);
    const QFontMetricsF fm(text, p.device());
    p.setFont(text);

    if (m_serii.date.isEmpty() || m_serii.sectiuni.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(0, sus), QSizeF(marime.width(), std::max(0.0, marime.height() - sus))),
                   Qt::AlignCenter, QStringLiteral("Nu sunt evaluari de aratat."));
        return;
    }

    // The legend takes the bottom lines, as many as the titles need at two per line.
    const int peRand = marime.width() > 500 * u ? 2 : 1;
    // Rounded up: five sections at two per line need (5 + 1) / 2 = 3 lines. A single column
    // happens only with u at its floor of 0.5 and a width of 250 or less.
    const int randuriLegenda = int((m_serii.sectiuni.size() + peRand - 1) / peRand);
    const double linie = fm.height() * 1.3;
    const double stanga = fm.horizontalAdvance(QStringLiteral("100 %")) + 16 * u;
    const double dreapta = 20 * u;
    // Two lines for the days and the space under them, then the legend, then a 12u border. The
    // legend's ly below starts at the same two lines, so the two must change together.
    const double jos = linie * 2 + randuriLegenda * linie + 12 * u;
    const QRectF zona(stanga, sus, marime.width() - stanga - dreapta, marime.height() - sus - jos);
    // Margins can use up a small surface and even make the area negative; then just the
    // background, and the title if asked for, is left.
    if (zona.width() < 20 || zona.height() < 20)
        return;

    // Axes and the grid every 20 %.
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1 * u));
    for (int procent = 0; procent <= 100; procent += 20) {
        const double y = zona.bottom() - zona.height() * procent / 100.0;
        p.drawLine(QPointF(zona.left(), y), QPointF(zona.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - linie / 2, stanga - 8 * u, linie), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 %").arg(procent));
        // The label needed a black pen; the next grid line needs the grey one back.
        p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1 * u));
    }
    p.setPen(QPen(Qt::black, 1.5 * u));
    p.drawLine(zona.bottomLeft(), zona.topLeft());
    p.drawLine(zona.bottomLeft(), zona.bottomRight());

    // The evaluations at equal steps, their days under them; a lone one in the middle.
    const qsizetype n = m_serii.date.size();
    const auto x = [&](qsizetype i) {
        const double margine = zona.width() * 0.06;
        // A lone evaluation also has to avoid the division by n - 1, which would be 0.
        return n == 1 ? zona.center().x()
                      : zona.left() + margine + (zona.width() - 2 * margine) * double(i) / double(n - 1);
    };
    const double pas = n == 1 ? zona.width() : (x(1) - x(0));
    for (qsizetype i = 0; i < n; ++i) {
        p.setPen(QPen(Qt::black, 1 * u));
        p.drawLine(QPointF(x(i), zona.bottom()), QPointF(x(i), zona.bottom() + 4 * u));
        const QString eticheta = m_serii.etichete.value(i);
        // Every label when they fit, otherwise every k-th one.
        const int k =
            std::max(1, int(std::ceil((fm.horizontalAdvance(eticheta) + 8 * u) / std::max(1.0, pas))));
        if (i % k == 0 || i == n - 1)
            p.drawText(QRectF(x(i) - pas * k / 2, zona.bottom() + 6 * u, pas * k, linie),
                       Qt::AlignHCenter | Qt::AlignTop, eticheta);
    }

    // One line with a point at each evaluation per section; a section not scored at an
    // evaluation breaks it.
    const auto y = [&](float procent) {
        // Values outside 0 to 100 are drawn on the edge of the chart, not beyond it.
        return zona.bottom() - zona.height() * std::clamp(double(procent), 0.0, 100.0) / 100.0;
    };
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s) {
        const QColor culoare = kCulori[s % kNrCulori];
        // value() gives a copy, empty when the section has no row of values; the const reference
        // keeps that copy alive for the whole turn.
        const QList<std::optional<float>>& valori = m_serii.valori.value(s);
        QPainterPath cale;
        bool inLinie = false;
        for (qsizetype i = 0; i < n && i < valori.size(); ++i) {
            if (!valori[i]) {
                // The next scored evaluation starts a new piece: 40, 50, none, 70 draws a line
                // from 40 to 50 and leaves 70 as a point alone.
                inLinie = false;
                continue;
            }
            const QPointF punct = QPointF(x(i), y(*valori[i])) + deplasare(s, i, u);
            if (inLinie)
                cale.lineTo(punct);
            else
                cale.moveTo(punct);
            inLinie = true;
        }
        p.setPen(QPen(culoare, 2.2 * u));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cale);
        p.setBrush(culoare);
        p.setPen(QPen(Qt::white, 1 * u));
        // A second pass, so that the points lie over their own line. The position has to be
        // computed exactly as above, shift included, or the points would leave the line.
        for (qsizetype i = 0; i < n && i < valori.size(); ++i)
            if (valori[i])
                Punct(p, QPointF(x(i), y(*valori[i])) + deplasare(s, i, u), 4 * u, int(s));
    }

    // The legend: a line with its point and the section's title.
    const double latimeColoana = (marime.width() - 2 * stanga) / peRand;
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s) {
        const QColor culoare = kCulori[s % kNrCulori];
        const double lx = stanga + latimeColoana * double(s % peRand);
        // The division is between whole numbers on purpose: with two per line, section 3 falls in
        // column 1 of row 1.
        const double ly = zona.bottom() + linie * 2 + linie * double(s / peRand);
        p.setPen(QPen(culoare, 2.2 * u));
        p.drawLine(QPointF(lx, ly + linie / 2), QPointF(lx + 24 * u, ly + linie / 2));
        p.setBrush(culoare);
        p.setPen(QPen(Qt::white, 1 * u));
        Punct(p, QPointF(lx + 12 * u, ly + linie / 2), 4 * u, int(s));
        p.setPen(Qt::black);
        // The text starts 8u after the 24u sample line and ends 8u before the next column; a
        // longer title is cut with an ellipsis.
        const QRectF loc(lx + 32 * u, ly, latimeColoana - 40 * u, linie);
        p.drawText(loc, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_serii.sectiuni[s], Qt::ElideRight, loc.width()));
    }
}
