#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

// The page engine shared by the printer, the PDF file and the preview: the sheet laid out with a
// device's own font metrics inside the margins and cut into pages between whole lines, so that all
// three show the same pages.

// One page: the band of the laid-out document between sus and jos (device units) and the position
// of its first character.
struct Pagina {
    qreal sus = 0;
    qreal jos = 0;
    int inceput = 0;
};

struct AsezarePagini {
    QString eroare; // why the document could not be paged, a Romanian sentence; empty when it was
    qreal pixeliPeTwip = 0;
    QSizeF hartie;    // the whole sheet of paper, device units
    QPointF coltText; // where the text starts, from the paper's top-left corner
    QList<Pagina> pagini;
};

// Lays the document out for the device (its resolution and font metrics) at the width between the
// margins, given in twips (1440 per inch) from the edges of paper of the given size in device
// units, and cuts it into pages. Each page takes as many whole lines as fit and the next page
// starts at the first character that did not fit; a line taller than a page, or a document too
// long for Qt's layout (some 2,400 pages at 1200 dpi), fails the whole layout. The document is
// left laid out in pages of the text's width and height, without a margin of its own, and keeps
// measuring on the device until the caller gives it another (or none): the device must outlive
// that.
AsezarePagini AseazaInPagini(QTextDocument& document, QPaintDevice& dispozitiv, const QSizeF& hartie,
                             int stanga, int sus, int dreapta, int jos);

// Draws the page's own lines, in black, at their place on the paper: the painter's origin is the
// paper's top-left corner, in the device units of the layout. Lines of other pages are not drawn
// at all (a clip alone would leave their text, hidden, in a PDF).
void DeseneazaPagina(QPainter& pictor, const QTextDocument& document, const AsezarePagini& asezare,
                     qsizetype index);

// Draws every page on the painter's paged device (a printer or a PDF writer, painting from the
// paper's corner), starting a new page between them. False when the device could not start a page;
// the painter is then left as it is, for the caller to abort or end.
bool DeseneazaPaginile(QPainter& pictor, QPagedPaintDevice& dispozitiv, const QTextDocument& document,
                       const AsezarePagini& asezare);
