#include "ExempleRTF.h"
#include "Pdf.h"
#include "printing/Imprimare.h"
#include "printing/Paginare.h"
#include "rtf/CititorRTF.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace
{

constexpr qreal kPuncteePeTwip = 72.0 / 1440.0;
constexpr qreal kToleranta = 0.75; // points

struct Margini {
    qreal stanga = kMargineStanga * kPuncteePeTwip;
    qreal sus = kMargineSus * kPuncteePeTwip;
    qreal dreapta = kMargineDreapta * kPuncteePeTwip;
    qreal jos = kMargineJos * kPuncteePeTwip;
};

QStringList Cuvinte(const QList<Pdf::Pagina>& pagini)
{
    QStringList cuvinte;
    for (const Pdf::Pagina& pagina : pagini) {
        for (const Pdf::Cuvant& cuvant : pagina.cuvinte)
            cuvinte.append(cuvant.text);
    }
    return cuvinte;
}

QStringList Cuvinte(const QTextDocument& document)
{
    static const QRegularExpression spatii(R"(\s+)");
    return document.toPlainText().split(spatii, Qt::SkipEmptyParts);
}

// The words of the page that share the line of its first word.
QList<Pdf::Cuvant> PrimulRand(const Pdf::Pagina& pagina)
{
    QList<Pdf::Cuvant> rand;
    for (const Pdf::Cuvant& cuvant : pagina.cuvinte) {
        if (!rand.isEmpty() && cuvant.chenar.top() >= rand.first().chenar.bottom())
            break;
        rand.append(cuvant);
    }
    return rand;
}

QRectF ZonaText(const QSizeF& hartie, const Margini& margini = {})
{
    return QRectF(margini.stanga, margini.sus, hartie.width() - margini.stanga - margini.dreapta,
                  hartie.height() - margini.sus - margini.jos);
}

// Every word inside the margins, and the first line of the sheet at the top margin.
void VerificaMargini(const QList<Pdf::Pagina>& pagini, const Margini& margini = {})
{
    QVERIFY(!pagini.isEmpty());
    for (qsizetype i = 0; i < pagini.size(); ++i) {
        const Pdf::Pagina& pagina = pagini.at(i);
        QVERIFY2(!pagina.cuvinte.isEmpty(), qPrintable(QString("pagina %1 e goala").arg(i + 1)));
        const QRectF admis =
            ZonaText(pagina.marime, margini).adjusted(-kToleranta, -kToleranta, kToleranta, kToleranta);
        for (const Pdf::Cuvant& cuvant : pagina.cuvinte) {
            QVERIFY2(admis.contains(cuvant.chenar),
                     qPrintable(QString("pagina %1: \"%2\" iese din margini").arg(i + 1).arg(cuvant.text)));
        }
    }
    qreal sus = 1e9;
    for (const Pdf::Cuvant& cuvant : PrimulRand(pagini.first()))
        sus = qMin(sus, cuvant.chenar.top());
    QVERIFY2(qAbs(sus - margini.sus) < 1.5, qPrintable(QString("textul incepe la %1 pt").arg(sus)));
}

// flux is the same document printed on one endless page. Each page must hold as many lines as fit:
// the first line of the next page, put under the page's own lines, would cross the bottom margin.
void VerificaUmplere(const QList<Pdf::Pagina>& pagini, const Pdf::Pagina& flux)
{
    qsizetype index = 0; // the page's first word among the words of the endless page
    for (qsizetype i = 0; i + 1 < pagini.size(); ++i) {
        const Pdf::Cuvant& primul = pagini.at(i).cuvinte.first();
        const qreal susPaginaInFlux =
            flux.cuvinte.at(index).chenar.top() - (primul.chenar.top() - Margini().sus);
        index += pagini.at(i).cuvinte.size();
        qreal josRandUrmator = 0;
        for (qsizetype k = 0; k < PrimulRand(pagini.at(i + 1)).size(); ++k)
            josRandUrmator = qMax(josRandUrmator, flux.cuvinte.at(index + k).chenar.bottom());
        const qreal inaltimeText = ZonaText(pagini.at(i).marime).height();
        QVERIFY2(josRandUrmator - susPaginaInFlux > inaltimeText - kToleranta,
                 qPrintable(QString("pagina %1 mai avea loc pentru un rand").arg(i + 1)));
    }
}

// The summary table's rows, rebuilt column by column from where each word stands on the page: the
// table is lined up when every word falls exactly on its character's column.
QStringList TabelReconstruit(const Pdf::Pagina& pagina)
{
    const QString primul = ExempleRTF::kRanduriTabel.first();
    const auto inceput = std::find_if(pagina.cuvinte.begin(), pagina.cuvinte.end(),
                                      [&](const Pdf::Cuvant& c) { return c.text == primul; });
    if (inceput == pagina.cuvinte.end())
        return {};
    const qreal stanga = inceput->chenar.left();
    const qreal latimeCaracter = inceput->chenar.width() / qreal(primul.size());
    QStringList randuri;
    qreal susRand = -1;
    for (auto it = inceput; it != pagina.cuvinte.end(); ++it) {
        if (qAbs(it->chenar.top() - susRand) > 1) {
            if (randuri.size() == ExempleRTF::kRanduriTabel.size())
                break;
            randuri.append(QString(primul.size(), u' '));
            susRand = it->chenar.top();
        }
        const int coloana = qRound((it->chenar.left() - stanga) / latimeCaracter);
        if (coloana < 0 || coloana + it->text.size() > randuri.last().size())
            return {};
        randuri.last().replace(coloana, it->text.size(), it->text);
    }
    return randuri;
}

} // namespace

class TestImprimare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fisaPeOPagina_data();
    void fisaPeOPagina();
    void fisaPeMaiMultePagini();
    void randPreaInalt();
    void hartiePreaMica();
    void imprimantaCups();
    void ultimaPagina_data();
    void ultimaPagina();

private:
    QString TiparestePdf(const QByteArray& rtf, const QString& nume, RezultatTiparire& rezultat,
                         const QMarginsF& marginiImprimanta = {}, const QSizeF& hartie = QSizeF(210, 297));
    QTemporaryDir m_dosar;
};

void TestImprimare::initTestCase()
{
    QVERIFY(m_dosar.isValid());
    if (!Pdf::UneltePrezente())
        QSKIP("pdftotext si pdfinfo (poppler-utils) lipsesc: tools/install-deps.sh --tests le instaleaza");
}

QString TestImprimare::TiparestePdf(const QByteArray& rtf, const QString& nume, RezultatTiparire& rezultat,
                                    const QMarginsF& marginiImprimanta, const QSizeF& hartie)
{
    QTextDocument document;
    CitesteRTF(rtf, document);
    QPrinter imprimanta(QPrinter::HighResolution);
    imprimanta.setOutputFormat(QPrinter::PdfFormat);
    imprimanta.setPageSize(QPageSize(hartie, QPageSize::Millimeter));
    imprimanta.setPageMargins(marginiImprimanta, QPageLayout::Point);
    const QString cale = m_dosar.filePath(nume);
    imprimanta.setOutputFileName(cale);
    rezultat = TiparesteRTF(document, imprimanta, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    return cale;
}

void TestImprimare::fisaPeOPagina_data()
{
    QTest::addColumn<QMarginsF>("marginiImprimanta");
    QTest::newRow("fara margini netiparibile") << QMarginsF();
    QTest::newRow("zona tiparibila la 250 twips") << QMarginsF(12.5, 12.5, 12.5, 12.5);
    QTest::newRow("zona tiparibila mai larga decat marginile") << QMarginsF(72, 72, 72, 72);
}

void TestImprimare::fisaPeOPagina()
{
    QFETCH(QMarginsF, marginiImprimanta);
    RezultatTiparire rezultat;
    const QString cale = TiparestePdf(ExempleRTF::FisaMica(), "mica.pdf", rezultat, marginiImprimanta);
    QVERIFY2(rezultat.reusit, qPrintable(rezultat.mesaj));
    QCOMPARE(rezultat.inceputuriPagini, QList<int>{0});
    QCOMPARE(Pdf::NumarPagini(cale), 1);

    const QList<Pdf::Pagina> pagini = Pdf::Cuvinte(cale);
    QCOMPARE(pagini.size(), 1);
    // The margins are measured from the paper's edge, whatever the printer's unprintable border.
    VerificaMargini(pagini);
    const Pdf::Cuvant& intrebare = pagini.first().cuvinte.first();
    QCOMPARE(intrebare.text, QString("Q"));
    QVERIFY(qAbs(intrebare.chenar.left() - (kMargineStanga * kPuncteePeTwip + 5 * 3.335)) < 1);

    QCOMPARE(TabelReconstruit(pagini.first()), ExempleRTF::kRanduriTabel);
    QTextDocument document;
    CitesteRTF(ExempleRTF::FisaMica(), document);
    QCOMPARE(Cuvinte(pagini), Cuvinte(document));
}

void TestImprimare::fisaPeMaiMultePagini()
{
    const QByteArray rtf = ExempleRTF::FisaLunga(24);
    RezultatTiparire rezultat;
    const QString cale = TiparestePdf(rtf, "lunga.pdf", rezultat);
    QVERIFY2(rezultat.reusit, qPrintable(rezultat.mesaj));
    const int numarPagini = Pdf::NumarPagini(cale);
    QVERIFY2(numarPagini >= 4, qPrintable(QString::number(numarPagini)));
    QCOMPARE(rezultat.inceputuriPagini.size(), numarPagini);

    // No line lost or printed twice at the page breaks.
    const QList<Pdf::Pagina> pagini = Pdf::Cuvinte(cale);
    QTextDocument document;
    CitesteRTF(rtf, document);
    QCOMPARE(Cuvinte(pagini), Cuvinte(document));
    VerificaMargini(pagini);

    RezultatTiparire rezultatFlux;
    const QString caleFlux = TiparestePdf(rtf, "flux.pdf", rezultatFlux, {}, QSizeF(210, 4000));
    QVERIFY2(rezultatFlux.reusit, qPrintable(rezultatFlux.mesaj));
    const QList<Pdf::Pagina> flux = Pdf::Cuvinte(caleFlux);
    QCOMPARE(flux.size(), 1);
    QCOMPARE(Cuvinte(flux), Cuvinte(pagini));
    VerificaUmplere(pagini, flux.first());

    // Each page resumes at the first character that did not fit on the page before.
    for (qsizetype i = 1; i < pagini.size(); ++i) {
        const int inceput = rezultat.inceputuriPagini.at(i);
        QVERIFY(inceput > rezultat.inceputuriPagini.at(i - 1));
        const QString restul = document.toPlainText().mid(inceput).trimmed();
        QVERIFY2(
            restul.startsWith(pagini.at(i).cuvinte.first().text),
            qPrintable(QString("pagina %1 incepe cu %2").arg(i + 1).arg(pagini.at(i).cuvinte.first().text)));
    }
    QCOMPARE(TabelReconstruit(pagini.last()), ExempleRTF::kRanduriTabel);
}

void TestImprimare::randPreaInalt()
{
    // 20 mm of paper leave 6.7 points between the margins: no 12-point line fits.
    QTextDocument document;
    CitesteRTF(ExempleRTF::FisaMica(), document);
    QPrinter imprimanta(QPrinter::HighResolution);
    imprimanta.setOutputFormat(QPrinter::PdfFormat);
    const QString cale = m_dosar.filePath("inalt.pdf");
    imprimanta.setOutputFileName(cale);
    imprimanta.setPageSize(QPageSize(QSizeF(100, 20), QPageSize::Millimeter));
    const RezultatTiparire rezultat = TiparesteRTF(document, imprimanta, 1000, 500, 500, 500);
    QVERIFY(!rezultat.reusit);
    QCOMPARE(rezultat.mesaj,
             QString("Un rand al fisei este mai inalt decat pagina: tiparirea a fost oprita."));
    QVERIFY(!QFile::exists(cale));
}

void TestImprimare::hartiePreaMica()
{
    QTextDocument document;
    CitesteRTF(ExempleRTF::FisaMica(), document);
    QPrinter imprimanta(QPrinter::HighResolution);
    imprimanta.setOutputFormat(QPrinter::PdfFormat);
    imprimanta.setOutputFileName(m_dosar.filePath("mica-hartie.pdf"));
    imprimanta.setPageSize(QPageSize(QSizeF(20, 20), QPageSize::Millimeter));
    const RezultatTiparire rezultat = TiparesteRTF(document, imprimanta, 1000, 500, 500, 500);
    QVERIFY(!rezultat.reusit);
    QCOMPARE(rezultat.mesaj, QString("Hartia imprimantei este prea mica pentru marginile fisei."));
}

// The sheet printed for real on the system's default printer: CUPS-PDF, set up by
// tools/printer-setup.sh, writes it as a PDF that we read back.
void TestImprimare::imprimantaCups()
{
    const QPrinterInfo implicita = QPrinterInfo::defaultPrinter();
    if (implicita.isNull())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    const QString dosar = Pdf::DosarCupsPdf();
    if (dosar.isEmpty())
        QSKIP("Nu se stie unde scrie CUPS-PDF.");

    const QString marca = "velmora-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QByteArray rtf = ExempleRTF::FisaLunga(8);
    QTextDocument document;
    CitesteRTF(rtf, document);
    QPrinter imprimanta(implicita, QPrinter::HighResolution);
    imprimanta.setDocName(marca);
    const RezultatTiparire rezultat =
        TiparesteRTF(document, imprimanta, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    QVERIFY2(rezultat.reusit, qPrintable(rezultat.mesaj));

    QString cale;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale = Pdf::CautaPdf(dosar, marca)).isEmpty(), 60000);
    auto stergere = qScopeGuard([&cale] { QFile::remove(cale); });
    // CUPS-PDF writes the file while the job runs: wait until it reads as a whole PDF.
    QTRY_COMPARE_WITH_TIMEOUT(Pdf::NumarPagini(cale), int(rezultat.inceputuriPagini.size()), 30000);

    // The PostScript step of CUPS loses the fonts' character map, so the text of this PDF cannot be
    // read back. The pages must look exactly like the same document printed straight to PDF, whose
    // text the other tests check, with the ink inside the margins measured from the paper's edge.
    QPrinter direct(QPrinter::HighResolution);
    direct.setOutputFormat(QPrinter::PdfFormat);
    direct.setResolution(imprimanta.resolution());
    direct.setPageLayout(imprimanta.pageLayout());
    direct.setOutputFileName(m_dosar.filePath("direct.pdf"));
    QVERIFY(TiparesteRTF(document, direct, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos).reusit);

    constexpr int kRezolutie = 100;
    const QList<QImage> tiparite = Pdf::Imagini(cale, kRezolutie);
    const QList<QImage> asteptate = Pdf::Imagini(direct.outputFileName(), kRezolutie);
    QCOMPARE(tiparite.size(), asteptate.size());
    const qreal pixeliPePunct = kRezolutie / 72.0;
    for (qsizetype i = 0; i < tiparite.size(); ++i) {
        const double lipsa = Pdf::CernealaInPlus(asteptate.at(i), tiparite.at(i));
        const double inPlus = Pdf::CernealaInPlus(tiparite.at(i), asteptate.at(i));
        QVERIFY2(
            lipsa < 0.01 && inPlus < 0.01,
            qPrintable(QString("pagina %1 difera: %2 lipsa, %3 in plus").arg(i + 1).arg(lipsa).arg(inPlus)));
        const QRect cerneala = Pdf::Cerneala(tiparite.at(i));
        const QRectF text = ZonaText(QSizeF(tiparite.at(i).size()) / pixeliPePunct);
        const QRectF admis(text.topLeft() * pixeliPePunct, text.size() * pixeliPePunct);
        QVERIFY2(admis.adjusted(-1, -1, 1, 1).contains(QRectF(cerneala)),
                 qPrintable(QString("pagina %1: cerneala in afara marginilor").arg(i + 1)));
    }
    // Left-aligned text starts right at the left margin.
    QVERIFY(qAbs(Pdf::Cerneala(tiparite.first()).left() - Margini().stanga * pixeliPePunct) < 3);
}

void TestImprimare::ultimaPagina_data()
{
    QTest::addColumn<QString>("dupaPaginaPlina"); // what follows lines that fill the first page exactly
    QTest::addColumn<int>("pagini");
    QTest::newRow("nimic") << QString() << 1;
    // The paragraph mark after the last character is not text: no blank sheet of paper for it.
    QTest::newRow("paragraful gol de la sfarsit") << QStringLiteral("\n") << 1;
    QTest::newRow("un caracter pe pagina a doua") << QStringLiteral("\nx") << 2;
    QTest::newRow("un rand gol apoi text") << QStringLiteral("\n\nx") << 2;
}

// The page engine cuts between lines; a page that would hold only the empty paragraph after the
// last character is left out, and a page with any text never is.
void TestImprimare::ultimaPagina()
{
    QFETCH(QString, dupaPaginaPlina);
    QFETCH(int, pagini);
    const QString randuri = QStringList(12, QStringLiteral("Rand de fisa")).join(QLatin1Char('\n'));
    QImage dispozitiv(10, 10, QImage::Format_RGB32);

    // Paper exactly as tall as the twelve lines.
    QTextDocument masurat;
    masurat.setPlainText(randuri);
    const AsezarePagini totul = AseazaInPagini(masurat, dispozitiv, QSizeF(400, 100000), 0, 0, 0, 0);
    QVERIFY2(totul.eroare.isEmpty(), qPrintable(totul.eroare));
    const QTextBlock ultimul = masurat.lastBlock();
    const QTextLine rand = ultimul.layout()->lineAt(ultimul.layout()->lineCount() - 1);
    const qreal inaltime = ultimul.layout()->position().y() + rand.y() + rand.height();

    QTextDocument document;
    document.setPlainText(randuri + dupaPaginaPlina);
    const AsezarePagini asezare = AseazaInPagini(document, dispozitiv, QSizeF(400, inaltime), 0, 0, 0, 0);
    QVERIFY2(asezare.eroare.isEmpty(), qPrintable(asezare.eroare));
    QCOMPARE(asezare.pagini.size(), pagini);
    QCOMPARE(asezare.pagini.first().inceput, 0);
}

QTEST_MAIN(TestImprimare)
#include "test_imprimare.moc"
