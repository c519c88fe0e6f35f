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

// Lines of equal values lie on one another: the later ones are drawn with gaps through
// which the earlier show.
const Qt::PenStyle kLinii[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
constexpr int kNrLinii = int(std::size(kLinii));

QPen Linie(qsizetype sectiune, double u)
{
    QPen pen(kCulori[sectiune % kNrCulori], 2.2 * u);
    pen.setStyle(kLinii[sectiune % kNrLinii]);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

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
    // The window's texts at least as large as the program's own.
    deseneaza(p, size(), false, QFontInfo(font()).pixelSize());
}

QImage GraficProgres::imagine(QSize marime) const
{
    QImage img(marime, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(marime.width() / kMarimeExport.width(), marime.height() / kMarimeExport.height());
    deseneaza(p, kMarimeExport, true, 0);
    p.end();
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
        const double scara =
            std::min(pagina.width() / kMarimeExport.width(), pagina.height() / kMarimeExport.height());
        p.scale(scara, scara);
        deseneaza(p, kMarimeExport, true, 0);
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

// Where each value is drawn: at its evaluation's day and at its value. Points of equal
// value on one day would cover one another: their markers stand side by side, centred on
// the day, the value where it is.
GraficProgres::Puncte GraficProgres::puncte(const Asezare& a) const
{
    Puncte puncte(m_serii.sectiuni.size());
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s) {
        const QList<std::optional<float>>& valori = m_serii.valori.value(s);
        for (qsizetype i = 0; i < m_serii.date.size(); ++i) {
            const std::optional<float> v = valori.value(i);
            puncte[s].append(v ? std::optional<QPointF>(QPointF(a.x(i), a.y(*v))) : std::nullopt);
        }
    }
    return puncte;
}

double GraficProgres::alaturare(const Puncte& puncte, qsizetype sectiune, qsizetype evaluare, double u) const
{
    const QPointF p = *puncte[sectiune][evaluare];
    int inainte = 0;
    int toate = 0;
    for (qsizetype i = 0; i < m_serii.date.size(); ++i)
        for (qsizetype s = 0; s < puncte.size(); ++s) {
            const std::optional<QPointF>& alt = puncte[s].value(i);
            if (!alt || std::abs(alt->x() - p.x()) > 0.5 || std::abs(alt->y() - p.y()) > 0.5)
                continue;
            ++toate;
            inainte += std::pair(i, s) < std::pair(evaluare, sectiune) ? 1 : 0;
        }
    return 9 * u * (inainte - (toate - 1) / 2.0);
}

double GraficProgres::Asezare::x(qsizetype evaluare) const
{
    if (prima == ultima)
        return zona.center().x();
    const double margine = zona.width() * 0.06;
    return zona.left() + margine +
           (zona.width() - 2 * margine) * double(zile.value(evaluare) - prima) / double(ultima - prima);
}

double GraficProgres::Asezare::y(float procent) const
{
    return zona.bottom() - zona.height() * std::clamp(double(procent), 0.0, 100.0) / 100.0;
}

GraficProgres::Asezare GraficProgres::aseaza(const QSizeF& marime, double sus, const QFontMetricsF& fm,
                                             double u) const
{
    Asezare a;
    for (const QDate& zi : m_serii.date)
        a.zile.append(zi.toJulianDay());
    a.prima = a.zile.isEmpty() ? 0 : a.zile.first();
    a.ultima = a.zile.isEmpty() ? 0 : a.zile.last();
    a.linie = fm.height() * 1.3;
    const double stanga = fm.horizontalAdvance(QStringLiteral("100 %")) + 16 * u;
    // A wide, low surface (the window's) keeps the legend in a column at the right, so
    // that the plot keeps its height; otherwise it takes the bottom lines, two titles to a
    // line where they fit.
    double latimeTitluri = 0;
    for (const QString& t : m_serii.sectiuni)
        latimeTitluri = std::max(latimeTitluri, fm.horizontalAdvance(t));
    const qsizetype n = m_serii.sectiuni.size();
    const double inaltime = marime.height() - sus;
    a.legendaDreapta = marime.width() >= 2 * marime.height() && double(n) * a.linie <= inaltime;
    double dreapta = 20 * u;
    double jos = a.linie + 13 * u;
    if (a.legendaDreapta) {
        a.latimeLegenda = std::min(marime.width() * 0.42, latimeTitluri + 44 * u);
        dreapta += a.latimeLegenda;
        a.peRand = 1;
    } else {
        a.peRand = marime.width() > 500 * u ? 2 : 1;
        jos += a.linie * 0.7 + double((n + a.peRand - 1) / a.peRand) * a.linie;
    }
    // Room above 100 % for a point's marker, under whatever is written above the chart.
    const double marginePunct = 8 * u;
    a.zona = QRectF(stanga, sus + marginePunct, marime.width() - stanga - dreapta,
                    marime.height() - sus - marginePunct - jos);
    return a;
}

void GraficProgres::deseneaza(QPainter& p, const QSizeF& marime, bool cuTitlu, double pixeliMinim) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), marime), Qt::white);
    // The letters never smaller than pixeliMinim: on a small surface the plot shrinks.
    const double u =
        std::max({0.5, std::min(marime.width() / 800.0, marime.height() / 560.0), pixeliMinim / 12});
    const double sus = cuTitlu ? deseneazaTitlul(p, marime, u) : 10 * u;
    const QFont text = Font(12 * u);
    const QFontMetricsF fm(text, p.device());
    p.setFont(text);

    if (m_serii.date.isEmpty() || m_serii.sectiuni.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(0, sus), QSizeF(marime.width(), std::max(0.0, marime.height() - sus))),
                   Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Nu sunt evaluari de aratat."));
        return;
    }
    const Asezare a = aseaza(marime, sus, fm, u);
    if (a.zona.width() < 20 || a.zona.height() < 20)
        return;
    deseneazaAxele(p, a, u);
    deseneazaZilele(p, a, fm, u);
    deseneazaLiniile(p, a, u);
    deseneazaLegenda(p, a, marime, fm, u);
}

// The axes and the grid every 20 %.
void GraficProgres::deseneazaAxele(QPainter& p, const Asezare& a, double u) const
{
    const QPen grila(QColor(0xd0, 0xd0, 0xd0), 1 * u);
    for (int procent = 0; procent <= 100; procent += 20) {
        const double y = a.y(float(procent));
        p.setPen(grila);
        p.drawLine(QPointF(a.zona.left(), y), QPointF(a.zona.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - a.linie / 2, a.zona.left() - 8 * u, a.linie),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(procent));
    }
    p.setPen(QPen(Qt::black, 1.5 * u));
    p.drawLine(a.zona.bottomLeft(), a.zona.topLeft());
    p.drawLine(a.zona.bottomLeft(), a.zona.bottomRight());
}

// A time scale: each evaluation at its day, the days between as far apart as they are.
// Every day that has room is written under its mark, the last one always.
void GraficProgres::deseneazaZilele(QPainter& p, const Asezare& a, const QFontMetricsF& fm, double u) const
{
    const qsizetype n = m_serii.date.size();
    QList<QRectF> locuri;
    QList<qsizetype> scrise;
    p.setPen(QPen(Qt::black, 1 * u));
    for (qsizetype i = 0; i < n; ++i) {
        // Longer than a point's marker at 0 % reaches under the axis.
        p.drawLine(QPointF(a.x(i), a.zona.bottom()), QPointF(a.x(i), a.zona.bottom() + 8 * u));
        const QString eticheta = m_serii.etichete.value(i);
        const double latime = fm.horizontalAdvance(eticheta) + 8 * u;
        const QRectF loc(a.x(i) - latime / 2, a.zona.bottom() + 9 * u, latime, a.linie);
        if (i > 0 && m_serii.date[i] == m_serii.date[i - 1])
            continue;
        if (!locuri.isEmpty() && loc.left() < locuri.last().right()) {
            if (i != n - 1)
                continue;
            // The last day in place of the one before it, unless that is the first.
            if (locuri.size() > 1) {
                locuri.removeLast();
                scrise.removeLast();
            }
            if (!locuri.isEmpty() && loc.left() < locuri.last().right())
                continue;
        }
        locuri.append(loc);
        scrise.append(i);
    }
    for (qsizetype k = 0; k < locuri.size(); ++k)
        p.drawText(locuri[k], Qt::AlignHCenter | Qt::AlignTop, m_serii.etichete.value(scrise[k]));
}

// One line per section through its values, broken where a section was not scored; then the
// points, each section's marker of its own shape, all of them over all the lines.
void GraficProgres::deseneazaLiniile(QPainter& p, const Asezare& a, double u) const
{
    const Puncte toate = puncte(a);
    for (qsizetype s = 0; s < toate.size(); ++s) {
        QPainterPath cale;
        bool inLinie = false;
        for (const std::optional<QPointF>& punct : toate[s]) {
            if (!punct) {
                inLinie = false;
                continue;
            }
            if (inLinie)
                cale.lineTo(*punct);
            else
                cale.moveTo(*punct);
            inLinie = true;
        }
        p.setPen(Linie(s, u));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cale);
    }
    for (qsizetype s = 0; s < toate.size(); ++s) {
        p.setBrush(kCulori[s % kNrCulori]);
        p.setPen(QPen(Qt::white, 1 * u));
        for (qsizetype i = 0; i < toate[s].size(); ++i)
            if (toate[s][i])
                Punct(p, *toate[s][i] + QPointF(alaturare(toate, s, i, u), 0), 4 * u, int(s));
    }
}

// The legend: each section's line with its point and its title.
void GraficProgres::deseneazaLegenda(QPainter& p, const Asezare& a, const QSizeF& marime,
                                     const QFontMetricsF& fm, double u) const
{
    const double latimeColoana =
        a.legendaDreapta ? a.latimeLegenda : (marime.width() - 2 * a.zona.left()) / a.peRand;
    for (qsizetype s = 0; s < m_serii.sectiuni.size(); ++s) {
        const double lx = a.legendaDreapta ? marime.width() - a.latimeLegenda - 8 * u
                                           : a.zona.left() + latimeColoana * double(s % a.peRand);
        const double ly = a.legendaDreapta
                              ? a.zona.top() + a.linie * double(s)
                              : a.zona.bottom() + a.linie * 1.7 + 13 * u + a.linie * double(s / a.peRand);
        p.setPen(Linie(s, u));
        p.drawLine(QPointF(lx, ly + a.linie / 2), QPointF(lx + 28 * u, ly + a.linie / 2));
        p.setBrush(kCulori[s % kNrCulori]);
        p.setPen(QPen(Qt::white, 1 * u));
        Punct(p, QPointF(lx + 14 * u, ly + a.linie / 2), 4 * u, int(s));
        p.setPen(Qt::black);
        const QRectF loc(lx + 36 * u, ly, latimeColoana - 40 * u, a.linie);
        p.drawText(loc, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_serii.sectiuni[s], Qt::ElideRight, loc.width()));
    }
}
