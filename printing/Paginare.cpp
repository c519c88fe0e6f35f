#include "printing/Paginare.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace
{

constexpr qreal kTwipsPeInch = 1440.0;

// Cuts the laid-out document into pages at most inaltime tall, between whole lines. Empty, with the
// reason in motiv, when a single line is taller than a page, so that no page would take any text, or
// when the document is too long for Qt to place its lines (their positions then go backwards).
std::optional<QList<Pagina>> Pagineaza(const QTextDocument& document, qreal inaltime, QString& motiv)
{
    const qreal inaltimeDocument = document.size().height(); // lays the whole document out
    QList<Pagina> pagini;
    Pagina pagina;
    bool paginaAreRanduri = false;
    qreal josAnterior = 0;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* asezare = bloc.layout();
        const qreal susBloc = asezare->position().y();
        for (int i = 0; i < asezare->lineCount(); ++i) {
            const QTextLine rand = asezare->lineAt(i);
            const qreal sus = susBloc + rand.y();
            const qreal jos = sus + rand.height();
            if (sus < josAnterior - 1) {
                motiv = QStringLiteral("Fisa este prea lunga pentru a fi tiparita: tiparirea a fost oprita.");
                return std::nullopt;
            }
            josAnterior = jos;
            if (paginaAreRanduri && jos - pagina.sus > inaltime) {
                pagina.jos = sus;
                pagini.append(pagina);
                pagina = {sus, 0, bloc.position() + rand.textStart()};
                paginaAreRanduri = false;
            }
            if (jos - pagina.sus > inaltime) {
                motiv =
                    QStringLiteral("Un rand al fisei este mai inalt decat pagina: tiparirea a fost oprita.");
                return std::nullopt;
            }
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

AsezarePagini Esec(const QString& eroare)
{
    AsezarePagini asezare;
    asezare.eroare = eroare;
    return asezare;
}

} // namespace

AsezarePagini AseazaInPagini(QTextDocument& document, QPaintDevice& dispozitiv, const QSizeF& hartie,
                             int stanga, int sus, int dreapta, int jos)
{
    const qreal pixeliPeTwip = dispozitiv.logicalDpiY() / kTwipsPeInch;
    const qreal latimeText = hartie.width() - (stanga + dreapta) * pixeliPeTwip;
    const qreal inaltimeText = hartie.height() - (sus + jos) * pixeliPeTwip;
    if (latimeText <= 0 || inaltimeText <= 0)
        return Esec(QStringLiteral("Hartia imprimantei este prea mica pentru marginile fisei."));

    document.documentLayout()->setPaintDevice(&dispozitiv);
    document.setDocumentMargin(0);
    // Keeping the shaped glyphs from the layout spares shaping every line again to draw it.
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next())
        bloc.layout()->setCacheEnabled(true);
    // Laid out in pages of the text's height: without a page height Qt lays the document out as
    // one endless page whose bottom it reaches after about 8.4 million device pixels (some 600
    // pages at 1200 dpi), and from there it never finishes.
    document.setPageSize(QSizeF(latimeText, inaltimeText));

    QString motiv;
    std::optional<QList<Pagina>> pagini = Pagineaza(document, inaltimeText, motiv);
    if (!pagini)
        return Esec(motiv);
    AsezarePagini asezare;
    asezare.pixeliPeTwip = pixeliPeTwip;
    asezare.hartie = hartie;
    asezare.coltText = QPointF(stanga * pixeliPeTwip, sus * pixeliPeTwip);
    asezare.pagini = std::move(*pagini);
    return asezare;
}

void DeseneazaPagina(QPainter& pictor, const QTextDocument& document, const AsezarePagini& asezare,
                     qsizetype index)
{
    const Pagina& pagina = asezare.pagini.at(index);
    pictor.save();
    pictor.translate(asezare.coltText.x(), asezare.coltText.y() - pagina.sus);
    pictor.setPen(Qt::black);
    for (QTextBlock bloc = document.findBlock(pagina.inceput); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* asezareBloc = bloc.layout();
        const QPointF origine = asezareBloc->position();
        if (origine.y() >= pagina.jos)
            break;
        for (int i = 0; i < asezareBloc->lineCount(); ++i) {
            const QTextLine rand = asezareBloc->lineAt(i);
            const qreal sus = origine.y() + rand.y();
            if (sus >= pagina.jos)
                break;
            if (sus >= pagina.sus)
                rand.draw(&pictor, origine);
        }
    }
    pictor.restore();
}

bool DeseneazaPaginile(QPainter& pictor, QPagedPaintDevice& dispozitiv, const QTextDocument& document,
                       const AsezarePagini& asezare)
{
    for (qsizetype i = 0; i < asezare.pagini.size(); ++i) {
        if (i > 0 && !dispozitiv.newPage())
            return false;
        DeseneazaPagina(pictor, document, asezare, i);
    }
    return true;
}
