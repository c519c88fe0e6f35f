// Draws the skin's pictures: the two keyed lists and the controls' fixed pictures,
// as JPEGs named after their keys, plus the resource file that lists them; with a second
// folder, also the application's icon for the desktop menu.
//   velmora-genpictures <folder> [<icons>]   (normally pictures/ and packaging/icons/)
// Not run at build time: the generated files are committed.

#include "shell/CatalogImagini.h"
#include "shell/Geometrie.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace
{

// The button pictures have no alpha channel, so Gol fills their ground with this colour and
// DeseneazaPanou paints the flat inside of the panel with it too. Both must use the same value, or
// a rectangle would show around the buttons.
const QColor kFundalPanou(0xc4, 0xdf, 0xf5); // the panel's base, also behind the buttons
const QColor kPanouJos(0xa9, 0xcd, 0xee);
const QColor kBleumarin(0x14, 0x26, 0x5a);
const QColor kBleumarinDeschis(0x2b, 0x4c, 0x94);
// The colour of the inset fields. It is also the ground of pictures laid on such a field: the
// strips, the results panel, and the buttons that pass it as spate.
const QColor kCamp(0xec, 0xf5, 0xfd);
const QColor kMargineCamp(0x86, 0xae, 0xd6);
// Just the family name. The QFont objects are built inside the drawing functions, because fonts
// need the QGuiApplication that main creates. If the family is not installed, Qt substitutes
// another one and the lettering changes.
const QString kFont = QStringLiteral("Liberation Sans");

// Converts a rectangle from twips to pixels. The arguments are doubles, so a position that is not
// a whole number of pixels keeps its fraction and is antialiased instead of rounded.
QRectF Tw(double stanga, double sus, double latime, double inaltime)
{
    return QRectF(stanga / kTwipsPePixel, sus / kTwipsPePixel, latime / kTwipsPePixel,
                  inaltime / kTwipsPePixel);
}

// ---- windows --------------------------------------------------------------------------

struct Fereastra {
    QColor culoareSpate;       // the window's back colour, seen outside the rounded panel
    // Def converts this from twips. The zero passed for the splash window makes DeseneazaPanou
    // skip the caption band.
    double inaltimeBanda;      // caption band, pixels (0: none)
    double latimeBanda = 0;    // a band that stops short of the right edge (0: full width)
    QList<QRectF> campuri;     // inset fields, pixels
    QList<QPainterPath> forme; // inset fields of other shapes
    QList<QRectF> butoaneX;    // round close buttons, pixels
    bool splash = false;
};

// Paints from the back to the front: back colour, shadow rings, flat inside, caption band,
// outline. Later layers cover earlier ones, so the order matters.
void DeseneazaPanou(QPainter& p, QSize marime, const Fereastra& f)
{
    // Fills the whole rectangle, not just the panel. The corners outside the rounded shape keep
    // this colour, and Fereastra_ hands over an image whose pixels are not yet initialised.
    p.fillRect(QRect(QPoint(0, 0), marime), f.culoareSpate);
    // The same rounded shape as the window's region.
    const QRectF r(0, 0, marime.width(), marime.height());
    // Used twice more below: as the clip for the caption band and as the outline drawn at the end.
    QPainterPath contur;
    contur.addRoundedRect(r, kRazaColt, kRazaColt);

    // A soft shadow along the edges: rings that darken toward the outline.
    constexpr int kInele = 7;
    // Each ring is a full rounded shape, one pixel smaller than the one before, so a one pixel rim
    // of the previous ring stays visible. The factor goes from 100 + 4 * 7 = 128 at the edge down
    // to 104 for i = 6. The radius shrinks with i to keep the corners concentric.
    for (int i = 0; i < kInele; ++i) {
        QPainterPath inel;
        inel.addRoundedRect(r.adjusted(i, i, -i, -i), kRazaColt - i, kRazaColt - i);
        p.fillPath(inel, kPanouJos.darker(100 + 4 * (kInele - i)));
    }
    // The inside is flat, so that the buttons' pictures sit on it without a seam.
    const QColor g = kFundalPanou;
    QPainterPath interior;
    // Starts where the rings end. Its corners are round as long as kRazaColt is greater than
    // kInele; at a radius of zero or less Qt adds a plain rectangle.
    interior.addRoundedRect(r.adjusted(kInele, kInele, -kInele, -kInele), kRazaColt - kInele,
                            kRazaColt - kInele);
    p.fillPath(interior, g);

    if (f.inaltimeBanda > 0) {
        p.save();
        // The band is square at the window's corners, so without this clip it would paint over the
        // back colour outside the rounded outline. The restore below drops the clip before the
        // outline is drawn.
        p.setClipPath(contur);
        QLinearGradient b(0, 0, 0, f.inaltimeBanda);
        b.setColorAt(0, kBleumarinDeschis);
        b.setColorAt(1, kBleumarin);
        if (f.latimeBanda > 0) {
            // Ends in a rounded tab, leaving room for the close button at the right.
            QPainterPath banda;
            const double h = f.inaltimeBanda;
            // The rectangle starts at -h on both axes, so three of its rounded corners fall
            // outside the picture and the lower right one remains. With h = 20 and a band 500 wide
            // it is (-20, -20, 520, 40), which ends at x = 500 and y = 20.
            banda.addRoundedRect(QRectF(-h, -h, f.latimeBanda + h, 2 * h), h, h);
            p.fillPath(banda, b);
        } else {
            p.fillRect(QRectF(0, 0, marime.width(), f.inaltimeBanda), b);
        }
        p.restore();
    }
    // Drawn last, so that neither the rings nor the band cover it.
    p.setPen(QPen(kBleumarin.lighter(160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contur);
}

// Returns a path instead of drawing it, so that frmdate can join two of these shapes into one
// field before DeseneazaCamp paints it.
QPainterPath Rotunjit(const QRectF& r)
{
    QPainterPath c;
    c.addRoundedRect(r, 9, 9);
    return c;
}

// The shadow is the same shape moved up one pixel and painted first; the field then covers
// everything but a thin edge at the top. drawPath also fills with the painter's current brush, so
// none may be set here.
void DeseneazaCamp(QPainter& p, const QPainterPath& c)
{
    // A lighter inset field, sunk: a thin shadow along its upper edge.
    p.fillPath(c.translated(0, -1), QColor(0x5d, 0x86, 0xb5, 90)); // sunk: shadow at the top
    p.fillPath(c, kCamp);
    p.setPen(QPen(kMargineCamp, 1));
    p.drawPath(c);
}

// Gives the colour back unchanged for the normal state, so the face code has a single path for
// both states. Pressed, (61, 110, 192) has grey 105, is mixed to (83, 107, 148), and is then
// lightened to about (124, 160, 222).
QColor Spalat(const QColor& c, bool apasat)
{
    if (!apasat)
        return c;
    // Pressed: the same face, lighter and greyer.
    const int gri = qGray(c.rgb());
    // Averaging with the grey halves the saturation while the hue stays, so a pressed button is
    // still recognisably blue.
    QColor amestec((c.red() + gri) / 2, (c.green() + gri) / 2, (c.blue() + gri) / 2);
    return amestec.lighter(150);
}

// Draws any button face: shadow, gradient, gloss and outline. forma gives the shape and r its
// bounds, from which the gradient and the gloss are placed, so the two must match. The caller
// draws its label or sign afterwards, over the gloss.
void DeseneazaFataButon(QPainter& p, const QPainterPath& forma, const QRectF& r, bool apasat)
{
    // The shadow reaches 1.5 pixels below the shape, so callers leave more room under their
    // rectangle than above it.
    p.fillPath(forma.translated(0, 1.5), QColor(0x10, 0x20, 0x40, 90));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Spalat(QColor(0x3d, 0x6e, 0xc0), apasat));
    g.setColorAt(0.5, Spalat(QColor(0x1c, 0x3f, 0x8a), apasat));
    g.setColorAt(1, Spalat(QColor(0x0d, 0x24, 0x5e), apasat));
    p.fillPath(forma, g);

    // The gloss: a pale highlight over the upper half.
    p.save();
    // The gloss is laid out from the bounding rectangle and can stick out of shapes such as a
    // circle or the arrow; the clip cuts it to the face.
    p.setClipPath(forma);
    // Leaves 6% free on both sides and ends at 48% of the height. For an 80 by 24 face that is
    // 70.4 wide, from 1 to 11.52 below the top.
    QRectF lucire = r.adjusted(r.width() * 0.06, 1, -r.width() * 0.06, -r.height() * 0.52);
    QLinearGradient l(lucire.topLeft(), lucire.bottomLeft());
    l.setColorAt(0, QColor(255, 255, 255, apasat ? 120 : 150));
    l.setColorAt(1, QColor(255, 255, 255, 15));
    QPainterPath pl;
    pl.addRoundedRect(lucire, lucire.height() / 2, lucire.height() / 2);
    p.fillPath(pl, l);
    p.restore();

    // Comes after the restore, so the full width of the line shows; under the clip its outer half
    // would be lost.
    p.setPen(QPen(Spalat(QColor(0x0a, 0x1a, 0x45), apasat), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
}

// Draws the text twice: a translucent black copy one pixel lower, then the white one on top, which
// keeps it legible over the pale gloss.
void ScrieEticheta(QPainter& p, const QRectF& r, const QString& text, double puncte)
{
    QFont f(kFont);
    f.setBold(true);
    // The size is in pixels, not points, so the result does not depend on the screen's resolution.
    // The fraction is cut off: the 11.5 passed by Pastila becomes 11.
    f.setPixelSize(int(puncte));
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(r.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// The close button that is painted into a window's own picture, as opposed to the separate ones
// made by Rotund with SemnX.
void DeseneazaButonX(QPainter& p, const QRectF& r, bool apasat)
{
    QPainterPath cerc;
    cerc.addEllipse(r);
    DeseneazaFataButon(p, cerc, r, apasat);
    const QPointF c = r.center();
    const double d = r.width() * 0.2;
    // The stroke never gets thinner than 2 pixels. A circle 20 wide would give 1.8 and is raised
    // to 2; one 30 wide gives 2.7.
    p.setPen(QPen(Qt::white, qMax(2.0, r.width() * 0.09), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

// Renders one whole window picture. DeseneazaPanou has to run first because it is the step that
// gives every pixel a value; the fields and close buttons then lie on top of it.
QImage Fereastra_(QSize marime, const Fereastra& f)
{
    QImage img(marime, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DeseneazaPanou(p, marime, f);
    for (const QRectF& c : f.campuri)
        DeseneazaCamp(p, Rotunjit(c));
    for (const QPainterPath& c : f.forme)
        DeseneazaCamp(p, c);
    for (const QRectF& x : f.butoaneX)
        DeseneazaButonX(p, x, false);
    // These are plain pixels, not twips, so the line does not move when the splash window's field
    // rectangle is changed.
    if (f.splash) {
        // A quiet ornament under the title.
        p.setPen(QPen(QColor(0x2b, 0x4c, 0x94, 120), 2));
        p.drawLine(QPointF(60, 178), QPointF(marime.width() - 60, 178));
    }
    return img;
}

// Takes just the back colour from cadru; the picture's size comes separately, from the catalogue
// entry. The fields, shapes and close buttons start empty and the band at full width, for the
// caller to fill in.
Fereastra Def(const CadruFereastra& cadru, double bandaTwips)
{
    Fereastra f;
    f.culoareSpate = CuloareBGR(cadru.culoare);
    f.inaltimeBanda = bandaTwips / kTwipsPePixel;
    return f;
}

// A round close button drawn into the window picture under the window's imgX.
QRectF CercSub(const LocTwips& x)
{
    // The circle is 3 pixels smaller on every side than the control above it, which leaves room
    // for the shadow: a control 30 pixels wide gets a circle of 24.
    return Tw(x.stanga, x.sus, x.latime, x.inaltime).adjusted(3, 3, -3, -3);
}

// Picks the layout of a window by its key. The field rectangles are fixed positions in twips and
// do not scale with marime, so a change of a window's size or of its controls has to be carried
// over here by hand.
QImage FereastraDupaCheie(const QString& cheie, QSize marime)
{
    if (cheie == "frmdate") {
        // The field is two rectangles with the same bottom edge, 870 + 5000 = 1140 + 4730 = 5870
        // twips. Uniting them into one path keeps DeseneazaCamp from drawing a border through the
        // middle of the field where they overlap.
        Fereastra f = Def(Geometrie::kFrmDate, Geometrie::kInaltimeTitlu);
        // Narrower at the top, between the OK and close buttons.
        f.forme = {
            Rotunjit(Tw(1140, 870, 6150, 5000)).united(Rotunjit(Tw(330, 1140, 7800, 4730))).simplified()};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmmain") {
        Fereastra f = Def(Geometrie::kFrmMain, Geometrie::kInaltimeTitluFrmMain);
        // The band stops 90 twips short of the close button.
        f.latimeBanda = (Geometrie::kXFrmMain.stanga - 90) / double(kTwipsPePixel);
        f.campuri = {Tw(1680, 705, 8580, 1215)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmtest") {
        Fereastra f = Def(Geometrie::kFrmTest, Geometrie::kInaltimeTitlu);
        f.campuri = {Tw(300, 720, 7965, 900), Tw(285, 1680, 9000, 5010)};
        // Here the close button belongs to the window's picture and is drawn in its normal state,
        // at the place given by the same constant as the control.
        f.butoaneX = {CercSub(Geometrie::kXFrmTest)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmmb") {
        Fereastra f = Def(Geometrie::kFrmMB, Geometrie::kInaltimeTitlu);
        f.campuri = {Tw(405, 570, 3045, 2190)};
        f.butoaneX = {CercSub(Geometrie::kXFrmMB)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmsalveaza") {
        Fereastra f = Def(Geometrie::kFrmSalveaza, Geometrie::kInaltimeTitlu);
        f.campuri = {Tw(195, 690, 4125, 1950), Tw(885, 2595, 1500, 435), Tw(2370, 2595, 2010, 435)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmnf") {
        Fereastra f = Def(Geometrie::kFrmNF, Geometrie::kInaltimeTitlu);
        f.campuri = {Tw(240, 450, 3855, 540)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmprevizualizare") {
        Fereastra f = Def(Geometrie::kFrmPrevizualizare, Geometrie::kInaltimeTitlu);
        // The page view, the page label, the printer's list and the copies.
        f.campuri = {Tw(240, 495, 6810, 9120), Tw(7140, 495, 3120, 405), Tw(7140, 2925, 3120, 435),
                     Tw(9030, 4200, 1230, 435)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmarhiva") {
        Fereastra f = Def(Geometrie::kFrmArhiva, Geometrie::kInaltimeTitlu);
        // The search box, the list, the record's details and the progress chart.
        f.campuri = {Tw(2400, 390, 4320, 435), Tw(240, 900, 13020, 4500), Tw(240, 5460, 5700, 2995),
                     Tw(6060, 5460, 7200, 2995)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmserver") {
        Fereastra f = Def(Geometrie::kFrmServer, Geometrie::kInaltimeTitlu);
        // The settings' boxes and the note under them; the line of what this computer keeps.
        f.campuri = {Tw(240, 450, 6720, 3810), Tw(240, 4980, 5100, 510)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmconflict") {
        Fereastra f = Def(Geometrie::kFrmConflict, Geometrie::kInaltimeTitlu);
        // The differences between the two copies.
        f.campuri = {Tw(240, 450, 7920, 4290)};
        return Fereastra_(marime, f);
    }
    if (cheie == "frmsplash") {
        Fereastra f = Def(Geometrie::kFrmSplash, 0);
        f.campuri = {Tw(360, 420, 6660, 2100)};
        f.splash = true;
        return Fereastra_(marime, f);
    }
    // A null image has the size 0 x 0, which differs from the size asked for; that is how Salveaza
    // notices a key that has no branch here.
    return QImage();
}

// ---- buttons --------------------------------------------------------------------------

QImage Gol(QSize marime, const QColor& spate = kFundalPanou)
{
    // RGB32 has no transparency, so what surrounds the button must be painted in the colour of the
    // surface it will lie on.
    QImage img(marime, QImage::Format_RGB32);
    img.fill(spate);
    return img;
}

// spate: what the button sits on, the panel or a lighter field.
QImage Pastila(QSize marime, const QString& text, bool apasat, const QColor& spate = kFundalPanou)
{
    QImage img = Gol(marime, spate);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is left above and 2.5 below for the shadow. A picture of 100 by 30 gets a face of
    // 98 by 26.5, and its radius of 13.25 turns both ends into half circles.
    const QRectF r(1, 1, marime.width() - 2, marime.height() - 3.5);
    QPainterPath forma;
    forma.addRoundedRect(r, r.height() / 2, r.height() / 2);
    DeseneazaFataButon(p, forma, r, apasat);
    ScrieEticheta(p, r, text, 11.5);
    return img;
}

QImage PatratRotunjit(QSize marime, const QString& text, bool apasat)
{
    QImage img = Gol(marime);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 3 pixels at the top and sides and 4 at the bottom, where the shadow falls.
    const QRectF r(3, 3, marime.width() - 6, marime.height() - 7);
    QPainterPath forma;
    forma.addRoundedRect(r, 10, 10);
    DeseneazaFataButon(p, forma, r, apasat);
    ScrieEticheta(p, r, text, 17);
    return img;
}

QImage Glont(QSize marime, bool spreDreapta, bool apasat)
{
    QImage img = Gol(marime);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, marime.width() - 4, marime.height() - 5.5);
    // Half the height serves both as the radius of the round back and as the length of the point,
    // so the point's sides slope at 45 degrees.
    const double raza = r.height() / 2;
    QPainterPath forma;
    // Rounded at the back, pointed toward the direction of travel.
    if (spreDreapta) {
        forma.moveTo(r.left() + raza, r.top());
        forma.lineTo(r.right() - raza, r.top());
        forma.lineTo(r.right(), r.center().y());
        forma.lineTo(r.right() - raza, r.bottom());
        forma.lineTo(r.left() + raza, r.bottom());
        // Qt counts angles counter-clockwise from three o'clock, so 270 is the bottom. The sweep
        // of -180 runs over the left side to the top. It starts exactly where the last line ended,
        // so no extra edge appears.
        forma.arcTo(QRectF(r.left(), r.top(), 2 * raza, r.height()), 270, -180);
    } else {
        forma.moveTo(r.right() - raza, r.top());
        forma.lineTo(r.left() + raza, r.top());
        forma.lineTo(r.left(), r.center().y());
        forma.lineTo(r.left() + raza, r.bottom());
        forma.lineTo(r.right() - raza, r.bottom());
        // The mirror image: from the bottom, a sweep of +180 runs over the right side to the top.
        forma.arcTo(QRectF(r.right() - 2 * raza, r.top(), 2 * raza, r.height()), 270, 180);
    }
    forma.closeSubpath();
    DeseneazaFataButon(p, forma, r, apasat);
    ScrieEticheta(p, r, spreDreapta ? QStringLiteral(">") : QStringLiteral("<"), 24);
    return img;
}

// Draws a round button and lets semn paint the sign on it. The sign gets the circle's bounds, not
// the picture's, and comes last so that the gloss does not cover it.
QImage Rotund(QSize marime, const std::function<void(QPainter&, const QRectF&)>& semn, bool apasat,
              const QColor& spate = kFundalPanou)
{
    QImage img = Gol(marime, spate);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the diameter, so the face stays a circle in an oblong picture. For 50
    // by 40 it is 35, placed at x = 7.5 and y = 1.5, with 3.5 pixels left below.
    const double d = qMin(marime.width(), marime.height()) - 5.0;
    const QRectF r((marime.width() - d) / 2, 1.5, d, d);
    QPainterPath cerc;
    cerc.addEllipse(r);
    DeseneazaFataButon(p, cerc, r, apasat);
    semn(p, r);
    return img;
}

void SemnX(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    const double d = r.width() * 0.2;
    p.setPen(QPen(Qt::white, r.width() * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

void SemnOK(QPainter& p, const QRectF& r)
{
    // The size is fixed at 15 pixels and, unlike the drawn signs, does not grow with the circle.
    ScrieEticheta(p, r, QStringLiteral("OK"), 15);
}

// A plus or a minus, for zooming in and out.
void SemnMarire(QPainter& p, const QRectF& r, bool plus)
{
    const QPointF c = r.center();
    // The arms are relative to the circle: 35 wide gives bars 16.8 long and 3.85 thick, plus the
    // round caps. A minus is the horizontal bar alone.
    const double d = r.width() * 0.24;
    p.setPen(QPen(Qt::white, r.width() * 0.11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-d, 0), c + QPointF(d, 0));
    if (plus)
        p.drawLine(c + QPointF(0, -d), c + QPointF(0, d));
}

void SemnDosar(QPainter& p, const QRectF& r)
{
    // The box of the folder inside the circle; the outline below uses fractions of it. For a
    // circle of 35 it is 21 by 17.5: the tab runs 8.4 along the top, then slopes down 3.15 by the
    // middle.
    const QRectF d = r.adjusted(r.width() * 0.2, r.height() * 0.26, -r.width() * 0.2, -r.height() * 0.24);
    QPainterPath dosar;
    dosar.moveTo(d.left(), d.top());
    dosar.lineTo(d.left() + d.width() * 0.4, d.top());
    dosar.lineTo(d.left() + d.width() * 0.5, d.top() + d.height() * 0.18);
    dosar.lineTo(d.right(), d.top() + d.height() * 0.18);
    dosar.lineTo(d.right(), d.bottom());
    dosar.lineTo(d.left(), d.bottom());
    dosar.closeSubpath();
    p.fillPath(dosar, Qt::white);
}

QImage ButonDupaCheie(const QString& cheie, QSize marime)
{
    // The last character of the key is the state and the rest names the button: "btnda2" is the
    // pressed "btnda". Any other last character means the normal state, and it is cut off as well,
    // so a key without a state character would lose a letter and match nothing.
    const bool apasat = cheie.endsWith('2');
    const QString baza = cheie.chopped(1);
    if (baza == "btncompleteaza")
        return Pastila(marime, QStringLiteral("Completeaza"), apasat);
    if (baza == "btnsalveazafisa")
        return Pastila(marime, QStringLiteral("Salveaza fisa"), apasat);
    if (baza == "btntipareste")
        return Pastila(marime, QStringLiteral("Tipareste"), apasat);
    if (baza == "btnfisanoua")
        return Pastila(marime, QStringLiteral("Fisa Noua"), apasat);
    if (baza == "btnda")
        return PatratRotunjit(marime, QStringLiteral("Da"), apasat);
    if (baza == "btnnu")
        return PatratRotunjit(marime, QStringLiteral("Nu"), apasat);
    if (baza == "btnprev")
        return Glont(marime, false, apasat);
    if (baza == "btnnext")
        return Glont(marime, true, apasat);
    if (baza == "btnx")
        return Rotund(marime, SemnX, apasat);
    if (baza == "btnok")
        return Rotund(marime, SemnOK, apasat);
    if (baza == "btnnf")
        return Rotund(marime, SemnDosar, apasat);
    if (baza == "btninchide")
        return Pastila(marime, QStringLiteral("Inchide"), apasat);
    if (baza == "btnarhiva")
        return Pastila(marime, QStringLiteral("Arhiva"), apasat);
    // The same label as btnarhiva, but its own picture, because the ground around the pill is the
    // field's colour and not the panel's.
    if (baza == "btnarhivadate")
        return Pastila(marime, QStringLiteral("Arhiva"), apasat, kCamp);
    if (baza == "btnmodificadatele")
        return Pastila(marime, QStringLiteral("Modifica datele"), apasat);
    if (baza == "btndeschide")
        return Pastila(marime, QStringLiteral("Deschide"), apasat);
    if (baza == "btnreevaluare")
        return Pastila(marime, QStringLiteral("Reevaluare"), apasat);
    if (baza == "btnleaga")
        return Pastila(marime, QStringLiteral("Leaga"), apasat);
    if (baza == "btnexportcsv")
        return Pastila(marime, QStringLiteral("Export CSV"), apasat);
    if (baza == "btnsterge")
        return Pastila(marime, QStringLiteral("Sterge"), apasat);
    if (baza == "btnstergetot")
        return Pastila(marime, QStringLiteral("Sterge tot"), apasat);
    // The same sign as btnnf, on the field's colour instead of the panel's.
    if (baza == "btnalege")
        return Rotund(marime, SemnDosar, apasat, kCamp);
    if (baza == "btnserver")
        return Pastila(marime, QStringLiteral("Server"), apasat);
    if (baza == "btnfisevechi")
        return Pastila(marime, QStringLiteral("Fise vechi..."), apasat);
    if (baza == "btnconflict")
        return Pastila(marime, QStringLiteral("Conflict"), apasat);
    if (baza == "btncopiamea")
        return Pastila(marime, QStringLiteral("Copia mea"), apasat);
    if (baza == "btncopiaserver")
        return Pastila(marime, QStringLiteral("Copia serverului"), apasat);
    if (baza == "btnsalveaza")
        return Pastila(marime, QStringLiteral("Salveaza"), apasat);
    if (baza == "btntesteaza")
        return Pastila(marime, QStringLiteral("Testeaza"), apasat);
    if (baza == "btndoarlocal")
        return Pastila(marime, QStringLiteral("Doar local"), apasat);
    if (baza == "btngolestecopia")
        return Pastila(marime, QStringLiteral("Goleste copia"), apasat);
    if (baza == "btngraficpng")
        return Pastila(marime, QStringLiteral("Grafic PNG"), apasat);
    if (baza == "btngraficpdf")
        return Pastila(marime, QStringLiteral("Grafic PDF"), apasat);
    // Rotund expects a sign that takes two arguments, so the lambda fixes the third one: plus
    // here, minus in the branch below.
    if (baza == "btnmareste")
        return Rotund(
            marime, [](QPainter& p, const QRectF& r) { SemnMarire(p, r, true); }, apasat);
    if (baza == "btnmicsoreaza")
        return Rotund(
            marime, [](QPainter& p, const QRectF& r) { SemnMarire(p, r, false); }, apasat);
    return QImage();
}

// ---- strips, panels, logo -----------------------------------------------------------

QImage Banda(QSize marime, const QColor& spate)
{
    // spate shows just around the rounded ends; the strip itself has its own gradient, without the
    // gloss of the buttons.
    QImage img(marime, QImage::Format_RGB32);
    img.fill(spate);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 2, marime.width() - 2, marime.height() - 4);
    QPainterPath forma;
    forma.addRoundedRect(r, r.height() / 2, r.height() / 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xf4, 0xf9, 0xfe));
    g.setColorAt(1, QColor(0xcf, 0xe4, 0xf7));
    p.fillPath(forma, g);
    p.setPen(QPen(kMargineCamp, 1));
    p.drawPath(forma);
    return img;
}

// A main-window row: a light field under the section's name, the button on the panel,
// and a darker inset track under the percentage and its bar, so that the white bar with
// its black border stands out and the black percentage stays readable over both.
QImage RandSectiune(QSize marime)
{
    QImage img(marime, QImage::Format_RGB32);
    img.fill(kFundalPanou);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Horizontal positions are fixed pixels: the field covers 3 to 506 and the track 614 to 742,
    // and the button lies on the bare panel between them. A picture narrower than that cuts off
    // the track; just the heights follow marime.
    const QRectF camp(3, 3, 503, marime.height() - 6.0);
    QPainterPath formaCamp;
    formaCamp.addRoundedRect(camp, 9, 9);
    QLinearGradient luminos(camp.topLeft(), camp.bottomLeft());
    luminos.setColorAt(0, QColor(0xf4, 0xf9, 0xfe));
    luminos.setColorAt(1, QColor(0xdc, 0xeb, 0xf8));
    p.fillPath(formaCamp, luminos);
    p.setPen(QPen(kMargineCamp, 1));
    p.drawPath(formaCamp);

    const QRectF sina(614, 3, 128, marime.height() - 6.0);
    QPainterPath formaSina;
    formaSina.addRoundedRect(sina, 9, 9);
    QLinearGradient intunecat(sina.topLeft(), sina.bottomLeft());
    intunecat.setColorAt(0, QColor(0x6a, 0x93, 0xc6));
    intunecat.setColorAt(1, QColor(0x80, 0xa6, 0xd3));
    p.fillPath(formaSina, intunecat);
    // Set into the panel: a shadow along the top edge, a light line along the bottom.
    p.save();
    // Keeps the 2 pixel shadow line within the track, so that at both ends it follows the rounded
    // corners.
    p.setClipPath(formaSina);
    p.setPen(QPen(QColor(0x3e, 0x5f, 0x93), 2));
    p.drawLine(sina.topLeft() + QPointF(0, 1), sina.topRight() + QPointF(0, 1));
    p.restore();
    p.setPen(QPen(kBleumarinDeschis, 1));
    p.drawPath(formaSina);
    p.setPen(QPen(QColor(0xee, 0xf5, 0xfc), 1));
    // Lies one pixel below the track and stops 9 pixels short at each end, the corner radius, so
    // it runs under the straight part of the edge.
    p.drawLine(QPointF(sina.left() + 9, sina.bottom() + 1), QPointF(sina.right() - 9, sina.bottom() + 1));
    return img;
}

QImage PanouRezultate(QSize marime)
{
    QImage img(marime, QImage::Format_RGB32);
    img.fill(kCamp);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is 2 pixels wide and centred on this edge, so the inset of 1.5 keeps it wholly
    // inside the picture, from 0.5 to 2.5.
    const QRectF r(1.5, 1.5, marime.width() - 3, marime.height() - 3);
    QPainterPath forma;
    forma.addRoundedRect(r, 16, 16);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    g.setColorAt(1, QColor(0xd7, 0xe8, 0xf8));
    p.fillPath(forma, g);
    p.setPen(QPen(kBleumarinDeschis, 2));
    p.drawPath(forma);
    return img;
}

// Draws the logo in proportion to its height; in a wide picture the letter and the cradle stay
// centred. GeometrieIconita repeats these proportions for the application's icon, so a change of
// the emblem belongs in both.
QImage Emblema(QSize marime, const QColor& spate)
{
    QImage img(marime, QImage::Format_RGB32);
    img.fill(spate);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, marime.width() - 2, marime.height() - 2);
    QPainterPath forma;
    forma.addRoundedRect(r, r.height() * 0.22, r.height() * 0.22);
    DeseneazaFataButon(p, forma, r, false);
    // A white "V" resting in a golden cradle.
    const double u = r.height() / 10;
    QFont f(kFont);
    f.setBold(true);
    // The fraction is cut off: at a picture height of 64, u is 6.2 and 39.68 gives 39 pixels.
    // GeometrieIconita rounds instead.
    f.setPixelSize(int(6.4 * u));
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(r.left(), r.top() + 0.4 * u, r.width(), 7 * u), Qt::AlignCenter, QStringLiteral("V"));
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left(), r.top(), r.width(), 7 * u), Qt::AlignCenter, QStringLiteral("V"));
    p.setPen(QPen(QColor(0xff, 0xc8, 0x4a), 1.1 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, hence the factor. The arc goes from 200 to 340
    // degrees, through the bottom at 270, so it opens upward under the letter.
    p.drawArc(QRectF(r.center().x() - 3.2 * u, r.top() + 4.2 * u, 6.4 * u, 4.4 * u), 200 * 16, 140 * 16);
    return img;
}

// ---- the application's icon (menu entry, file managers) -------------------------------

// The emblem of the logo on a transparent ground, with the same faces as the buttons:
// one geometry for the PNG sizes and the SVG.
struct Iconita {
    // The side of the square picture in pixels; the other measures are worked out from it by
    // GeometrieIconita.
    double latura;
    QRectF forma;        // the rounded square
    double raza;         // its corner radius
    double umbra;        // how far the drop shadow falls
    QRectF lucire;       // the gloss over the upper half
    QPainterPath litera; // the "V", as outlines so that the SVG needs no font
    double umbraLitera;  // how far the letter's shadow falls
    QPainterPath leagan; // the golden cradle under the letter
    double grosimeLeagan;
    double contur; // the outline's width
};

// Works out the icon's measures for one size, without drawing. Both IconitaPng and IconitaSvg
// start from the result, which keeps them alike. It measures the letter with a real font, so the
// QGuiApplication must already exist.
Iconita GeometrieIconita(double latura)
{
    Iconita i;
    i.latura = latura;
    // A side of 256 gives a margin of 16 and a shape of 224, with a corner radius of 49.28 and a
    // shadow 4 pixels down.
    const double margine = latura / 16;
    i.forma = QRectF(margine, margine, latura - 2 * margine, latura - 2 * margine);
    const QRectF& r = i.forma;
    i.raza = r.height() * 0.22;
    i.umbra = latura / 64;
    // At 256 the outline is 2 pixels wide. From 128 downward the quotient is 1 or less, so the
    // smaller sizes get a line of one pixel instead of one that fades away.
    i.contur = qMax(1.0, latura / 128);
    i.lucire = r.adjusted(r.width() * 0.06, i.contur, -r.width() * 0.06, -r.height() * 0.52);

    const double u = r.height() / 10;
    QFont f(kFont);
    f.setBold(true);
    // setPixelSize accepts whole numbers above zero, hence the rounding and the lower limit. A
    // side of 16 has u = 1.4, and 8.96 becomes 9; a side of 256 gives 143.
    f.setPixelSize(qMax(1, qRound(6.4 * u)));
    const QFontMetricsF m(f);
    // Placed as drawText centres a line in the upper seven tenths, like the logo.
    const double linie = r.top() + (7 * u - (m.ascent() + m.descent())) / 2 + m.ascent();
    const double x = r.center().x() - m.horizontalAdvance(QStringLiteral("V")) / 2;
    // addText takes the left end of the baseline, not a box to centre in, which is why both
    // coordinates are computed from the font's metrics first.
    i.litera.addText(QPointF(x, linie), f, QStringLiteral("V"));
    i.umbraLitera = 0.4 * u;

    const QRectF arc(r.center().x() - 3.2 * u, r.top() + 4.2 * u, 6.4 * u, 4.4 * u);
    // Moves to the start of the arc first. Without it, arcTo would join the arc to the path's
    // origin with a straight line.
    i.leagan.arcMoveTo(arc, 200);
    i.leagan.arcTo(arc, 200, 140);
    i.grosimeLeagan = 1.1 * u;
    return i;
}

// These colours and stops are shared by the PNG and the SVG icon. They repeat the values written
// out in DeseneazaFataButon for a button that is not pressed, and in Emblema, so change them
// together to keep the icon like the logo.
const QColor kUmbraFata(0x10, 0x20, 0x40, 90);
const QColor kUmbraLitera(0, 0, 0, 90);
const QColor kConturFata(0x0a, 0x1a, 0x45);
const QColor kAuriu(0xff, 0xc8, 0x4a);
const QList<std::pair<double, QColor>> kGradientFata{
    {0, QColor(0x3d, 0x6e, 0xc0)}, {0.5, QColor(0x1c, 0x3f, 0x8a)}, {1, QColor(0x0d, 0x24, 0x5e)}};
const QList<std::pair<double, QColor>> kGradientLucire{{0, QColor(255, 255, 255, 150)},
                                                       {1, QColor(255, 255, 255, 15)}};

// Draws one size from scratch instead of scaling a larger picture, so thin parts such as the
// outline keep a useful width.
QImage IconitaPng(int latura)
{
    const Iconita i = GeometrieIconita(latura);
    // The painter works on premultiplied pixels. The image starts with undefined contents, so the
    // transparent fill is needed for the ground around the shape.
    QImage img(latura, latura, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(i.forma, i.raza, i.raza);
    p.fillPath(forma.translated(0, i.umbra), kUmbraFata);
    QLinearGradient fata(i.forma.topLeft(), i.forma.bottomLeft());
    for (const auto& [pozitie, culoare] : kGradientFata)
        fata.setColorAt(pozitie, culoare);
    p.fillPath(forma, fata);
    p.save();
    p.setClipPath(forma);
    QPainterPath lucire;
    lucire.addRoundedRect(i.lucire, i.lucire.height() / 2, i.lucire.height() / 2);
    QLinearGradient l(i.lucire.topLeft(), i.lucire.bottomLeft());
    for (const auto& [pozitie, culoare] : kGradientLucire)
        l.setColorAt(pozitie, culoare);
    p.fillPath(lucire, l);
    p.restore();
    p.strokePath(forma, QPen(kConturFata, i.contur));
    p.fillPath(i.litera.translated(0, i.umbraLitera), kUmbraLitera);
    p.fillPath(i.litera, Qt::white);
    p.strokePath(i.leagan, QPen(kAuriu, i.grosimeLeagan, Qt::SolidLine, Qt::RoundCap));
    // Ends the painting before the image is read and converted below.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Formats a number for the SVG with two decimals. QString::number writes a decimal point whatever
// the locale; a comma would be read as a separator in path data.
QString N(double v)
{
    return QString::number(v, 'f', 2);
}

// Translates a Qt path into the commands of an SVG path. No closing command is written: a fill
// closes its outlines by itself, and the cradle is an open line.
QString SvgCale(const QPainterPath& cale)
{
    QString d;
    for (int k = 0; k < cale.elementCount(); ++k) {
        const QPainterPath::Element e = cale.elementAt(k);
        if (e.isMoveTo()) {
            d += QStringLiteral("M%1 %2").arg(N(e.x), N(e.y));
        } else if (e.isLineTo()) {
            d += QStringLiteral("L%1 %2").arg(N(e.x), N(e.y));
        } else if (e.isCurveTo() && k + 2 < cale.elementCount()) {
            // Qt stores a cubic curve as three elements in a row: the first control point, marked
            // as the curve, then the second control point and the end point. All three go into one
            // C command, and the index then skips the two already used.
            const QPainterPath::Element c2 = cale.elementAt(k + 1);
            const QPainterPath::Element capat = cale.elementAt(k + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(N(e.x), N(e.y), N(c2.x), N(c2.y), N(capat.x), N(capat.y));
            k += 2;
        }
    }
    return d;
}

QString SvgCuloare(const QColor& c)
{
    // name() gives #rrggbb without the alpha, so the opacity is written separately. The alpha of
    // 150 becomes 0.59 and that of 15 becomes 0.06.
    return QStringLiteral("stop-color=\"%1\" stop-opacity=\"%2\"").arg(c.name(), N(c.alphaF()));
}

QString SvgGradient(const QString& id, const QRectF& r, const QList<std::pair<double, QColor>>& opriri)
{
    // Both ends have x = 0, so the gradient is vertical. userSpaceOnUse makes y1 and y2
    // coordinates of the drawing: for the face they are 16.00 and 240.00, just as the PNG's
    // gradient runs from the top to the bottom of the shape.
    QString s =
        QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%2\" "
                       "x2=\"0\" y2=\"%3\">\n")
            .arg(id, N(r.top()), N(r.bottom()));
    for (const auto& [pozitie, culoare] : opriri)
        s += QStringLiteral("      <stop offset=\"%1\" %2/>\n").arg(N(pozitie), SvgCuloare(culoare));
    return s + QStringLiteral("    </linearGradient>\n");
}

QString SvgDreptunghi(const QRectF& r, double raza, const QString& rest)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>")
        .arg(N(r.x()), N(r.y()), N(r.width()), N(r.height()), N(raza), rest);
}

// Builds the SVG in the same order as IconitaPng paints: shadow, face, gloss, outline, letter
// shadow, letter, cradle. Elements written later cover earlier ones, so a layer added to one
// function needs the same place in the other.
QByteArray IconitaSvg()
{
    // The coordinates are made for a side of 256, which is also written out in the width, height
    // and viewBox below; the numbers have to agree.
    const Iconita i = GeometrieIconita(256);
    const QRectF umbra = i.forma.translated(0, i.umbra);
    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!-- Written by tools/genpictures.cpp -->\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                        "viewBox=\"0 0 256 256\">\n  <defs>\n");
    s += SvgGradient(QStringLiteral("fata"), i.forma, kGradientFata);
    s += SvgGradient(QStringLiteral("lucire"), i.lucire, kGradientLucire);
    // The ids fata, lucire and forma are referred to by url(#...) further down, so renaming one
    // means changing both places.
    s += QStringLiteral("    <clipPath id=\"forma\">%1</clipPath>\n  </defs>\n")
             .arg(SvgDreptunghi(i.forma, i.raza, QString()));
    s += QStringLiteral("  %1\n").arg(SvgDreptunghi(
        umbra, i.raza,
        QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"").arg(kUmbraFata.name(), N(kUmbraFata.alphaF()))));
    s += QStringLiteral("  %1\n").arg(SvgDreptunghi(i.forma, i.raza, QStringLiteral("fill=\"url(#fata)\"")));
    s += QStringLiteral("  %1\n").arg(SvgDreptunghi(
        i.lucire, i.lucire.height() / 2, QStringLiteral("fill=\"url(#lucire)\" clip-path=\"url(#forma)\"")));
    s += QStringLiteral("  %1\n").arg(
        SvgDreptunghi(i.forma, i.raza,
                      QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"")
                          .arg(kConturFata.name(), N(i.contur))));
    s += QStringLiteral("  <path d=\"%1\" fill=\"%2\" fill-opacity=\"%3\"/>\n")
             .arg(SvgCale(i.litera.translated(0, i.umbraLitera)), kUmbraLitera.name(),
                  N(kUmbraLitera.alphaF()));
    s += QStringLiteral("  <path d=\"%1\" fill=\"#ffffff\"/>\n").arg(SvgCale(i.litera));
    s += QStringLiteral(
             "  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" stroke-linecap=\"round\"/>\n")
             .arg(SvgCale(i.leagan), kAuriu.name(), N(i.grosimeLeagan));
    s += QStringLiteral("</svg>\n");
    return s.toUtf8();
}

// The menu entry's icon at the sizes of the hicolor theme, and as SVG.
bool ScrieIconite(const QString& folder)
{
    const QString nume = QStringLiteral("ro.velmora.Velmora");
    // A failure is reported and remembered, but the remaining icons are still written, so one run
    // names every file that has a problem.
    bool bine = true;
    for (int latura : {16, 32, 48, 64, 128, 256}) {
        const QString fisier = QStringLiteral("%1/%2-%3.png").arg(folder, nume).arg(latura);
        if (!IconitaPng(latura).save(fisier, "PNG")) {
            std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(fisier));
            bine = false;
        }
    }
    QFile svg(QStringLiteral("%1/%2.svg").arg(folder, nume));
    const QByteArray text = IconitaSvg();
    // If the file cannot be opened, write is not called. A count of written bytes that differs
    // from the text's length counts as a failure too.
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(text) != text.size()) {
        std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(svg.fileName()));
        bine = false;
    }
    return bine;
}

QImage FixaDupaCheie(const QString& cheie, QSize marime)
{
    if (cheie == "imgbacksectiune")
        return RandSectiune(marime);
    if (cheie == "imgbackvarianta")
        return Banda(marime, kCamp);
    if (cheie == "imgbackrez")
        return PanouRezultate(marime);
    if (cheie == "logo")
        return Emblema(marime, kFundalPanou);
    if (cheie == "icon") {
        // The conversion changes the pixel format alone: Emblema has already filled the corners
        // with the panel's colour, and they stay opaque.
        QImage img = Emblema(marime, kFundalPanou).convertToFormat(QImage::Format_ARGB32);
        return img;
    }
    return QImage();
}

// Chooses the drawing function by the key's prefix, frm for windows and btn for buttons; other
// keys are compared in full. A key that nobody knows ends as a null image, which Salveaza reports.
QImage Deseneaza(const QString& cheie, QSize marime)
{
    if (cheie.startsWith("frm"))
        return FereastraDupaCheie(cheie, marime);
    if (cheie.startsWith("btn"))
        return ButonDupaCheie(cheie, marime);
    if (cheie == "backvarianta" || cheie == "backsectiune")
        return Banda(marime, kCamp);
    return FixaDupaCheie(cheie, marime);
}

// Draws one catalogue entry and writes it to the folder. The name is added to fisiere after a
// successful save, so the resource file lists just pictures written in this run.
bool Salveaza(const QString& folder, const CatalogImagini::Intrare& i, QStringList& fisiere)
{
    const QString cheie = QLatin1String(i.cheie);
    const QSize marime(i.latime, i.inaltime);
    const QImage img = Deseneaza(cheie, marime);
    if (img.size() != marime) {
        std::fprintf(stderr, "nu stiu sa desenez \"%s\"\n", i.cheie);
        return false;
    }
    // Takes the file name from the path that the catalogue gives for the key, so the name is
    // decided in one place.
    const QString nume = QFileInfo(CatalogImagini::Cale(cheie)).fileName();
    const bool png = nume.endsWith(".png");
    // The extension decides the format. PNG is lossless and takes the default setting, -1; the
    // JPEGs are saved at quality 92.
    if (!img.save(folder + '/' + nume, png ? "PNG" : "JPG", png ? -1 : 92)) {
        std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(nume));
        return false;
    }
    fisiere << nume;
    return true;
}

bool ScrieQrc(const QString& folder, const QStringList& fisiere)
{
    QFile f(folder + "/pictures.qrc");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream s(&f);
    s << "<!-- Written by tools/genpictures.cpp -->\n<RCC>\n    <qresource prefix=\"/pictures\">\n";
    for (const QString& n : fisiere)
        s << "        <file>" << n << "</file>\n";
    s << "    </qresource>\n</RCC>\n";
    // The stream buffers its text, so it must be flushed before the file's error state is read;
    // otherwise a failed write could go unnoticed here.
    s.flush();
    return f.error() == QFile::NoError;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is built, since that is when Qt loads its platform
    // plugin. The offscreen one needs no display; a value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt removes the options it recognises from
    // argc and argv. Wrong usage returns 2, while a failure to draw or write returns 1.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "folosire: velmora-genpictures <folder> [<folder pentru iconita aplicatiei>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The icons come first, and a failure there ends the run before any picture or the resource
    // file is written.
    if (argc == 3) {
        const QString iconite = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(iconite);
        if (!ScrieIconite(iconite))
            return 1;
    }

    QStringList fisiere;
    bool bine = true;
    for (ListaImagini l : {ListaImagini::ilsData1, ListaImagini::ilsData2}) {
        // Salveaza stands on the left of && so that it is called even after an earlier failure;
        // the other way round, the first failure would skip the remaining pictures.
        for (const auto& i : CatalogImagini::Lista(l))
            bine = Salveaza(folder, i, fisiere) && bine;
    }
    for (const auto& i : CatalogImagini::Fixe())
        bine = Salveaza(folder, i, fisiere) && bine;
    // Written even when some pictures failed, and then without them; the exit code below still
    // reports the failure.
    if (!ScrieQrc(folder, fisiere)) {
        std::fprintf(stderr, "nu pot scrie pictures.qrc\n");
        return 1;
    }
    return bine ? 0 : 1;
}
