#include "printing/DocumentPdf.h"

#include "printing/Imprimare.h"
#include "printing/Paginare.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextDocument>

#include <optional>

namespace
{

// ---- The author, added to the finished file ----------------------------------------------------
//
// QPdfWriter has no author of its own. It is added as an incremental update, as PDF allows: a new
// document information dictionary and a new XMP stream, both with the author, appended after the
// file with a cross-reference section of their own. The bytes QPdfWriter wrote stay untouched.

// The objects QPdfWriter's file is read for.
struct StructuraPdf {
    qint64 xref = -1; // where the last cross-reference section starts
    int marime = 0;   // /Size of the trailer
    int info = 0;     // object numbers
    int radacina = 0;
    int metadate = 0;
    QByteArray id;          // the trailer's /ID array, kept as written
    QByteArray intrariInfo; // the information dictionary's entries, as written
    QByteArray xmp;
};

std::optional<int> NumarDupa(const QByteArray& text, const QByteArray& cheie)
{
    const QRegularExpression expresie(QRegularExpression::escape(QString::fromLatin1(cheie)) +
                                      QStringLiteral("\\s+(\\d+)"));
    const QRegularExpressionMatch potrivire = expresie.match(QString::fromLatin1(text));
    if (!potrivire.hasMatch())
        return std::nullopt;
    return potrivire.captured(1).toInt();
}

// The offset of object numar from the first cross-reference section (QPdfWriter writes one).
std::optional<qint64> PozitieObiect(const QByteArray& pdf, qint64 xref, int numar)
{
    // "xref\n0 N\n" then 20-byte entries.
    const qsizetype inceputIntrari = pdf.indexOf('\n', pdf.indexOf('\n', xref) + 1) + 1;
    const qsizetype intrare = inceputIntrari + qsizetype(numar) * 20;
    if (inceputIntrari <= 0 || intrare + 20 > pdf.size())
        return std::nullopt;
    bool bun = false;
    const qint64 pozitie = pdf.mid(intrare, 10).toLongLong(&bun);
    if (!bun || pozitie <= 0 || pozitie >= pdf.size())
        return std::nullopt;
    const QByteArray antet = QByteArray::number(numar) + " 0 obj";
    if (!pdf.mid(pozitie).startsWith(antet))
        return std::nullopt;
    return pozitie + antet.size();
}

// The end of the PDF literal string that starts at inceput ("("), escapes and nested brackets
// included; -1 when it does not end.
qsizetype SfarsitSir(const QByteArray& pdf, qsizetype inceput)
{
    int adancime = 0;
    for (qsizetype i = inceput; i < pdf.size(); ++i) {
        const char c = pdf.at(i);
        if (c == '\\')
            ++i;
        else if (c == '(')
            ++adancime;
        else if (c == ')' && --adancime == 0)
            return i + 1;
    }
    return -1;
}

// The entries of the dictionary that follows pozitie ("<<" ... ">>"), strings read as strings so
// that a ">>" inside one does not end it.
std::optional<QByteArray> IntrariDictionar(const QByteArray& pdf, qint64 pozitie)
{
    const qsizetype inceput = pdf.indexOf("<<", pozitie);
    if (inceput < 0)
        return std::nullopt;
    for (qsizetype i = inceput + 2; i + 1 < pdf.size();) {
        if (pdf.at(i) == '(') {
            i = SfarsitSir(pdf, i);
            if (i < 0)
                return std::nullopt;
        } else if (pdf.at(i) == '>' && pdf.at(i + 1) == '>') {
            return pdf.mid(inceput + 2, i - inceput - 2);
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

std::optional<StructuraPdf> CitesteStructura(const QByteArray& pdf)
{
    StructuraPdf s;
    const qsizetype trailer = pdf.lastIndexOf("\ntrailer");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || startxref < trailer)
        return std::nullopt;
    const QByteArray dictionar = pdf.mid(trailer, startxref - trailer);
    const auto xref = NumarDupa(pdf.mid(startxref), "startxref");
    const auto marime = NumarDupa(dictionar, "/Size");
    const auto info = NumarDupa(dictionar, "/Info");
    const auto radacina = NumarDupa(dictionar, "/Root");
    const qsizetype id = dictionar.indexOf("/ID");
    const qsizetype sfarsitId = dictionar.indexOf(']', id);
    if (!xref || !marime || !info || !radacina || id < 0 || sfarsitId < 0)
        return std::nullopt;
    s.xref = *xref;
    s.marime = *marime;
    s.info = *info;
    s.radacina = *radacina;
    s.id = dictionar.mid(id, sfarsitId + 1 - id);
    if (!pdf.mid(s.xref).startsWith("xref"))
        return std::nullopt;

    const auto pozitieInfo = PozitieObiect(pdf, s.xref, s.info);
    const auto pozitieRadacina = PozitieObiect(pdf, s.xref, s.radacina);
    if (!pozitieInfo || !pozitieRadacina)
        return std::nullopt;
    const auto intrariInfo = IntrariDictionar(pdf, *pozitieInfo);
    const auto intrariRadacina = IntrariDictionar(pdf, *pozitieRadacina);
    if (!intrariInfo || !intrariRadacina || intrariInfo->contains("/Author"))
        return std::nullopt;
    s.intrariInfo = *intrariInfo;
    const auto metadate = NumarDupa(*intrariRadacina, "/Metadata");
    if (!metadate)
        return std::nullopt;
    s.metadate = *metadate;

    const auto pozitieMetadate = PozitieObiect(pdf, s.xref, s.metadate);
    if (!pozitieMetadate)
        return std::nullopt;
    const auto intrariMetadate = IntrariDictionar(pdf, *pozitieMetadate);
    const qsizetype flux = pdf.indexOf("stream\n", *pozitieMetadate);
    if (!intrariMetadate || flux < 0 || intrariMetadate->contains("/Filter"))
        return std::nullopt;
    const auto lungime = NumarDupa(*intrariMetadate, "/Length");
    if (!lungime || flux + 7 + *lungime > pdf.size())
        return std::nullopt;
    s.xmp = pdf.mid(flux + 7, *lungime);
    return s;
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray SirPdf(const QString& text)
{
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// The text as XML character data; characters XML does not allow are left out.
QByteArray TextXml(const QString& text)
{
    QString sigur;
    for (QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        sigur.append(c);
    }
    return sigur.toHtmlEscaped().toUtf8();
}

QByteArray IntrareXref(qint64 pozitie)
{
    return QByteArray::number(pozitie).rightJustified(10, '0') + " 00000 n \n";
}

std::optional<QByteArray> AdaugaAutor(const QByteArray& pdf, const QString& autor)
{
    const std::optional<StructuraPdf> s = CitesteStructura(pdf);
    if (!s)
        return std::nullopt;
    const qsizetype sfarsitTitlu = s->xmp.indexOf("</dc:title>");
    if (sfarsitTitlu < 0)
        return std::nullopt;
    QByteArray xmp = s->xmp;
    xmp.insert(sfarsitTitlu + 11,
               "\n      <dc:creator><rdf:Seq><rdf:li>" + TextXml(autor) + "</rdf:li></rdf:Seq></dc:creator>");

    QByteArray rezultat = pdf;
    if (!rezultat.endsWith('\n'))
        rezultat.append('\n');
    const qint64 pozitieInfo = rezultat.size();
    rezultat += QByteArray::number(s->info) + " 0 obj\n<<" + s->intrariInfo + "/Author " + SirPdf(autor) +
                "\n>>\nendobj\n";
    const qint64 pozitieMetadate = rezultat.size();
    rezultat += QByteArray::number(s->metadate) + " 0 obj\n<<\n/Type /Metadata /Subtype /XML\n/Length " +
                QByteArray::number(xmp.size()) + "\n>>\nstream\n" + xmp + "\nendstream\nendobj\n";
    const qint64 xref = rezultat.size();
    rezultat += "xref\n" + QByteArray::number(s->info) + " 1\n" + IntrareXref(pozitieInfo) +
                QByteArray::number(s->metadate) + " 1\n" + IntrareXref(pozitieMetadate);
    rezultat += "trailer\n<<\n/Size " + QByteArray::number(s->marime) + "\n/Info " +
                QByteArray::number(s->info) + " 0 R\n/Root " + QByteArray::number(s->radacina) +
                " 0 R\n/Prev " + QByteArray::number(s->xref) + "\n" + s->id + "\n>>\nstartxref\n" +
                QByteArray::number(xref) + "\n%%EOF\n";
    return rezultat;
}

DocumentPdf Esec(const QString& eroare)
{
    DocumentPdf document;
    document.eroare = eroare;
    return document;
}

} // namespace

DocumentPdf ScriePdf(QTextDocument& document, const QString& titlu, const QString& autor)
{
    QByteArray octeti;
    QBuffer tampon(&octeti);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter scriitor(&tampon);
    scriitor.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    scriitor.setResolution(kRezolutiePdf);
    scriitor.setTitle(titlu);
    scriitor.setCreator(NumeProgram());
    // No margins of the writer's own: the painter works on the whole sheet, as on the printer.
    scriitor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    auto eliberare = qScopeGuard([&document] { document.documentLayout()->setPaintDevice(nullptr); });
    const QSizeF hartie = scriitor.pageLayout().fullRectPixels(kRezolutiePdf).size();
    const AsezarePagini asezare =
        AseazaInPagini(document, scriitor, hartie, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    // A4 always holds the margins: only a line taller than a page stops the layout.
    if (!asezare.eroare.isEmpty())
        return Esec(QStringLiteral("un rand al fisei este mai inalt decat pagina."));

    QPainter pictor;
    if (!pictor.begin(&scriitor))
        return Esec(QStringLiteral("documentul PDF nu a putut fi inceput."));
    const bool desenat = DeseneazaPaginile(pictor, scriitor, document, asezare);
    if (!pictor.end() || !desenat)
        return Esec(QStringLiteral("documentul PDF nu a putut fi terminat."));

    DocumentPdf rezultat;
    for (const Pagina& pagina : asezare.pagini)
        rezultat.inceputuriPagini.append(pagina.inceput);
    // Without the author the file is still whole and readable; it is only left without one.
    const std::optional<QByteArray> cuAutor = autor.isEmpty() ? std::nullopt : AdaugaAutor(octeti, autor);
    rezultat.octeti = cuAutor ? *cuAutor : octeti;
    return rezultat;
}

QString NumeProgram()
{
    return QStringLiteral("Velmora %1.%2.%3")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}
