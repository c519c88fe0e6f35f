#include "printing/Imprimare.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace
{

constexpr qreal kTwipsPeInch = 1440.0;

// One printed page: the band of the laid-out document between sus and jos (device units) and
// the position of its first character.
struct Pagina {
    qreal sus = 0;
    qreal jos = 0;
    int inceput = 0;
};

// Cuts the laid-out document into pages at most inaltime tall, between whole lines. Empty when a
// single line is taller than a page, so that no page would take any text.
std::optional<QList<Pagina>> Pagineaza(const QTextDocument& document, qreal inaltime)
{
    const qreal inaltimeDocument = document.size().height(); // lays the whole document out
    QList<Pagina> pagini;
    Pagina pagina;
    bool paginaAreRanduri = false;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* asezare = bloc.layout();
        const qreal susBloc = asezare->position().y();
        for (int i = 0; i < asezare->lineCount(); ++i) {
            const QTextLine rand = asezare->lineAt(i);
            const qreal sus = susBloc + rand.y();
            const qreal jos = sus + rand.height();
            if (paginaAreRanduri && jos - pagina.sus > inaltime) {
                pagina.jos = sus;
                pagini.append(pagina);
                pagina = {sus, 0, bloc.position() + rand.textStart()};
                paginaAreRanduri = false;
            }
            if (jos - pagina.sus > inaltime)
                return std::nullopt;
            paginaAreRanduri = true;
        }
    }
    pagina.jos = inaltimeDocument;
    pagini.append(pagina);

    // A page holding only the empty paragraph after the last character is not printed.
    const int lungimeText = document.characterCount() - 1;
    while (pagini.size() > 1 && pagini.last().inceput >= lungimeText)
        pagini.removeLast();
    return pagini;
}

// Draws the page's own lines and nothing of the lines before or after it: a clip alone would still
// leave their text, hidden, in the printed file.
void DeseneazaPagina(QPainter& pictor, const QTextDocument& document, const Pagina& pagina,
                     const QPointF& coltText)
{
    pictor.save();
    pictor.translate(coltText.x(), coltText.y() - pagina.sus);
    pictor.setPen(Qt::black);
    for (QTextBlock bloc = document.findBlock(pagina.inceput); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* asezare = bloc.layout();
        const QPointF origine = asezare->position();
        if (origine.y() >= pagina.jos)
            break;
        for (int i = 0; i < asezare->lineCount(); ++i) {
            const QTextLine rand = asezare->lineAt(i);
            const qreal sus = origine.y() + rand.y();
            if (sus >= pagina.jos)
                break;
            if (sus >= pagina.sus)
                rand.draw(&pictor, origine);
        }
    }
    pictor.restore();
}

RezultatTiparire Esec(const QString& mesaj)
{
    RezultatTiparire rezultat;
    rezultat.mesaj = mesaj;
    return rezultat;
}

} // namespace

RezultatTiparire TiparesteRTF(QTextDocument& document, QPrinter& imprimanta, int stanga, int sus, int dreapta,
                              int jos)
{
    if (!imprimanta.isValid())
        return Esec(QStringLiteral("Imprimanta nu este disponibila."));

    // Margins are measured from the paper's edge, so the painter works on the whole sheet of paper.
    imprimanta.setFullPage(true);
    const qreal pixeliPeTwip = imprimanta.resolution() / kTwipsPeInch;
    const QSizeF hartie = imprimanta.paperRect(QPrinter::DevicePixel).size();
    const QPointF coltText(stanga * pixeliPeTwip, sus * pixeliPeTwip);
    const qreal latimeText = hartie.width() - (stanga + dreapta) * pixeliPeTwip;
    const qreal inaltimeText = hartie.height() - (sus + jos) * pixeliPeTwip;
    if (latimeText <= 0 || inaltimeText <= 0)
        return Esec(QStringLiteral("Hartia imprimantei este prea mica pentru marginile fisei."));

    // The document is laid out with the printer's own font metrics, at the width between the margins.
    // The layout must not keep pointing at the printer once this returns.
    document.documentLayout()->setPaintDevice(&imprimanta);
    auto eliberare = qScopeGuard([&document] { document.documentLayout()->setPaintDevice(nullptr); });
    document.setDocumentMargin(0);
    // Keeping the shaped glyphs from the layout spares shaping every line again to draw it.
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next())
        bloc.layout()->setCacheEnabled(true);
    document.setTextWidth(latimeText);

    const std::optional<QList<Pagina>> pagini = Pagineaza(document, inaltimeText);
    if (!pagini)
        return Esec(QStringLiteral("Un rand al fisei este mai inalt decat pagina: tiparirea a fost oprita."));

    QPainter pictor;
    if (!pictor.begin(&imprimanta))
        return Esec(QStringLiteral("Imprimanta nu a putut incepe tiparirea."));
    RezultatTiparire rezultat;
    for (qsizetype i = 0; i < pagini->size(); ++i) {
        if (i > 0 && !imprimanta.newPage()) {
            imprimanta.abort();
            pictor.end();
            return Esec(QStringLiteral("Imprimanta nu a putut trece la pagina urmatoare."));
        }
        DeseneazaPagina(pictor, document, pagini->at(i), coltText);
        rezultat.inceputuriPagini.append(pagini->at(i).inceput);
    }
    if (!pictor.end() || imprimanta.printerState() == QPrinter::Error)
        return Esec(QStringLiteral("Imprimanta nu a putut termina tiparirea."));
    rezultat.reusit = true;
    return rezultat;
}
