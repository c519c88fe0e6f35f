/*
 * Lays a document out on the printer's own metrics, then paints the resulting pages as one print
 * job. Layout comes before painting, so a document that cannot be paged never starts a job. Every
 * failure returns through Esec, which leaves reusit false and the page list empty.
 */
#include "printing/Imprimare.h"

#include "printing/Paginare.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextDocument>

namespace
{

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
    // The layout must not keep pointing at the printer once this returns.
    auto eliberare = qScopeGuard([&document] { document.documentLayout()->setPaintDevice(nullptr); });
    // The whole sheet goes in because the layout subtracts the margins itself: at 1200 dpi, 1000
    // twips become 1000 * 1200 / 1440, about 833 pixels.
    const AsezarePagini asezare = AseazaInPagini(
        document, imprimanta, imprimanta.paperRect(QPrinter::DevicePixel).size(), stanga, sus, dreapta, jos);
    if (!asezare.eroare.isEmpty())
        return Esec(asezare.eroare);

    QPainter pictor;
    if (!pictor.begin(&imprimanta))
        return Esec(QStringLiteral("Imprimanta nu a putut incepe tiparirea."));
    if (!DeseneazaPaginile(pictor, imprimanta, document, asezare)) {
        // Aborted before end(), which would otherwise complete the job with only the pages drawn
        // so far.
        imprimanta.abort();
        pictor.end();
        return Esec(QStringLiteral("Imprimanta nu a putut trece la pagina urmatoare."));
    }
    // end() runs first, so the state read after it includes errors raised while finishing the job.
    if (!pictor.end() || imprimanta.printerState() == QPrinter::Error)
        return Esec(QStringLiteral("Imprimanta nu a putut termina tiparirea."));
    RezultatTiparire rezultat;
    rezultat.reusit = true;
    for (const Pagina& pagina : asezare.pagini)
        rezultat.inceputuriPagini.append(pagina.inceput);
    return rezultat;
}
