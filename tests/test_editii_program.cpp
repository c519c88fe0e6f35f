// Evaluations made with an earlier edition of the questionnaire, in the running program started
// with a corrected resc.dat (a section added, a variant's text corrected): opened from the
// archive window they come with their own edition, save byte for byte the sheet they first
// saved and print; a re-evaluation of the child uses the current edition and the progress
// chart lines up the sections the two have in common; an evaluation interrupted by a killed
// process is offered and continued with its own edition after the file changed.
//
// The program runs in a child process (this test program started again with --copil) with
// the real windows, the real start after the splash and the real keeper of the archive; its
// folder, where resc.dat is looked for, is the one the parent gives (VELMORA_PROGRAM).

#include "CaiTest.h"
#include "Cups.h"
#include "Editii.h"
#include "Evaluatorul.h"
#include "Gesturi.h"
#include "ModelTest.h"
#include "Pdf.h"
#include "ProgrameArhiva.h"
#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "app/TiparesteFisa.h"
#include "archive/Arhiva.h"
#include "archive/formats/ExportCsv.h"
#include "archive/records/SeriiProgres.h"
#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"
#include "printing/DocumentPdf.h"
#include "printing/Imprimare.h"
#include "rtf/CititorRTF.h"
#include "screens/FerestreleProgramului.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/frmArhiva.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUuid>
#include <csignal>
#include <cstdio>
#include <functional>

namespace
{

// ---- The evaluator, in the child -------------------------------------------------

using Evaluatorul::Asteapta;
using Evaluatorul::Esec;
using Evaluatorul::Raspunde;
using Evaluatorul::Vizibila;
using Gesturi::Activeaza;

void Spune(const QString& rand)
{
    std::printf("%s\n", rand.toUtf8().constData());
    std::fflush(stdout);
}

void CompleteazaDatele(const QString& nume)
{
    Evaluatorul::CompleteazaDatele(nume, {QStringLiteral("Cluj")});
}

void Termina()
{
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
        if (!ModelTest::Evaluarea().EstePunctata(i))
            Raspunde(i, kMaxIntrebari);
}

void Salveaza(Program& program, const QString& fisa)
{
    if (!SalveazaFisaRTF(ModelTest::Evaluarea(), fisa).reusit)
        Esec(QStringLiteral("fisa nu se salveaza"));
    ArhiveazaSalvarea(program, fisa);
}

// What the main window shows of the questionnaire on screen.
void SpuneEditia()
{
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    int randuri = 0;
    for (QLabel* l : principala->lblSectiune)
        randuri += l->isVisible() ? 1 : 0;
    Spune(QStringLiteral("EDITIE=%1|SECTIUNI=%2|RANDURI=%3|VARIANTA=%4")
              .arg(principala->lblEditie->isVisible() ? principala->lblEditie->text() : QString())
              .arg(ModelTest::Evaluarea().NrSectiuni())
              .arg(randuri)
              .arg(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variante[1].text));
}

// Chooses the evaluation of this name in the archive window and clicks one of its commands.
void InArhiva(Program& program, const QString& nume, ButonImagine* frmArhiva::*buton,
              bool spuneEditia = false)
{
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    if (principala->isVisible()) {
        Activeaza(principala);
        QTest::mouseClick(principala->imgArhiva, Qt::LeftButton);
    } else {
        auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
        Activeaza(date);
        QTest::mouseClick(date->imgArhiva, Qt::LeftButton);
    }
    Asteapta([] { return Vizibila(IdFereastra::frmArhiva); }, "fereastra arhivei nu apare");
    auto* arhiva = Ferestre::Ia<frmArhiva>(IdFereastra::frmArhiva);
    qint64 id = 0;
    ExecutaInArhiva(
        program,
        [&](Arhiva& a) {
            for (const RandArhiva& r : a.lista())
                if (r.nume == nume && id == 0)
                    id = *r.idLocal;
        },
        QString());
    if (id == 0)
        Esec(QStringLiteral("fisa nu este in arhiva"));
    arhiva->Alege(id);
    if (spuneEditia) {
        // The edition as the list and the details name it.
        const ModelArhiva* model = arhiva->Model();
        Spune(QStringLiteral("LISTA=%1|PANOU=%2")
                  .arg(model->index(model->RandulFisei(id), ModelArhiva::Editia).data().toString(),
                       arhiva->panDetalii->lblEditie->text()));
    }
    Activeaza(arhiva);
    QTest::mouseClick(arhiva->*buton, Qt::LeftButton);
}

void Joaca(Program& program, const QStringList& a)
{
    const QString rol = a.value(0);
    const QString nume = a.value(1);
    const QString fisa = a.value(2);
    if (rol == QLatin1String("completeaza")) {
        CompleteazaDatele(nume);
        Termina();
        Salveaza(program, fisa);
        Ferestre::InchideToate();
    } else if (rol == QLatin1String("intrerupt")) {
        CompleteazaDatele(nume);
        Raspunde(0, kMaxIntrebari);
        Raspunde(1, 3);
        program.Arhivare()->Goleste();
        Spune(QStringLiteral("GATA"));
    } else if (rol == QLatin1String("continua")) {
        Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "intrebarea de continuare nu apare");
        auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
        Spune(QStringLiteral("OFERTA=") + intrebare->lblMessage->text());
        Activeaza(intrebare);
        QTest::mouseClick(intrebare->imgDa, Qt::LeftButton);
        Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fisa continuata nu apare");
        SpuneEditia();
        Termina();
        Salveaza(program, fisa);
        Ferestre::InchideToate();
    } else if (rol == QLatin1String("deschide")) {
        // The old evaluation from the archive window: saved again, printed.
        Asteapta([] { return Vizibila(IdFereastra::frmDate); }, "formularul de date nu apare");
        InArhiva(program, nume, &frmArhiva::imgDeschide, true);
        Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fisa deschisa nu apare");
        SpuneEditia();
        Salveaza(program, fisa);
        if (!QPrinterInfo::defaultPrinter().isNull()) {
            if (!TiparesteFisa(program, ModelTest::Evaluarea()))
                Esec(QStringLiteral("fisa nu se tipareste"));
            Spune(QStringLiteral("TIPARITA"));
        }
        // Its re-evaluation: the data form filled in, then every section of the current edition.
        InArhiva(program, nume, &frmArhiva::imgReevaluare);
        Asteapta([] { return Vizibila(IdFereastra::frmDate); }, "formularul reevaluarii nu apare");
        auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
        Activeaza(date);
        date->txtData->clear();
        QTest::keyClicks(date->txtData, QStringLiteral("12.03.2025"));
        QTest::mouseClick(date->imgOK, Qt::LeftButton);
        Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fereastra principala nu apare");
        SpuneEditia();
        Termina();
        Salveaza(program, fisa + QStringLiteral(".reevaluare.rtf"));
        Ferestre::InchideToate();
    } else {
        Esec(QStringLiteral("rol necunoscut"));
    }
}

int Copil(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList argumente;
    for (int i = 2; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    Program program(ModelTest::Evaluarea());
    InregistreazaFerestre(program);
    program.PornesteArhivarea();
    program.StarePornirii().caleAplicatie = qEnvironmentVariable("VELMORA_PROGRAM") + QLatin1Char('/');
    program.StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
    QTimer::singleShot(0, [&] { Joaca(program, argumente); });
    return QApplication::exec();
}

// ---- The test, in the parent -----------------------------------------------------

struct Rulare {
    int cod = -1;
    QByteArray iesire;
    QByteArray erori;
};

QByteArray Citeste(const QString& cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestEditiiProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_veche, m_noua; // the program's folders, each with its resc.dat

    QProcessEnvironment mediu(const QString& arhiva, const QString& program) const
    {
        QProcessEnvironment m = QProcessEnvironment::systemEnvironment();
        m.insert(QStringLiteral("VELMORA_ARHIVA"), arhiva);
        m.insert(QStringLiteral("VELMORA_PROGRAM"), program);
        m.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return m;
    }
    Rulare ruleaza(const QString& arhiva, const QString& program, const QStringList& argumente)
    {
        QProcess p;
        p.setProcessEnvironment(mediu(arhiva, program));
        p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--copil")} + argumente);
        Rulare r;
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            r.erori = "copilul nu s-a terminat: " + p.readAllStandardError();
            return r;
        }
        r.cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.iesire = p.readAllStandardOutput();
        r.erori = p.readAllStandardError();
        return r;
    }

private slots:
    void initTestCase();
    void fisaVecheSeDeschideCuEditiaEi();
    void continuataDupaOprireCuAltChestionar();
};

void TestEditiiProgram::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_veche = m_dir.filePath(QStringLiteral("program-vechi"));
    m_noua = m_dir.filePath(QStringLiteral("program-nou"));
    QVERIFY(QDir().mkpath(m_veche) && QDir().mkpath(m_noua));
    QVERIFY(!Editii::Veche().isEmpty());
    QVERIFY(Editii::Scrie(m_veche + QStringLiteral("/resc.dat"), Editii::Veche()));
    QVERIFY(Editii::Scrie(m_noua + QStringLiteral("/resc.dat"), Editii::Noua()));
}

void TestEditiiProgram::fisaVecheSeDeschideCuEditiaEi()
{
    const QString arhiva = m_dir.filePath(QStringLiteral("a/arhiva.sqlite"));
    // A name of its own, by which the printed copy is found among the queue's files.
    const QString nume = QStringLiteral("Editie") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    const QString prima = m_dir.filePath(QStringLiteral("prima.rtf"));
    Rulare r = ruleaza(arhiva, m_veche, {QStringLiteral("completeaza"), nume, prima});
    QVERIFY2(r.cod == 0, r.erori.constData());

    const QString aDoua = m_dir.filePath(QStringLiteral("a-doua.rtf"));
    r = ruleaza(arhiva, m_noua, {QStringLiteral("deschide"), nume, aDoua});
    QVERIFY2(r.cod == 0, r.erori.constData());
    QStringList spuse = QString::fromUtf8(r.iesire).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The older edition by its number in the archive and its day, in the list and the details.
    QVERIFY2(!spuse.isEmpty(), r.iesire.constData());
    QCOMPARE(
        spuse.takeFirst(),
        QStringLiteral("LISTA=Editia 1 din %1 (editie mai veche)|PANOU=Chestionar: Editia 1 din %1 (editie "
                       "mai veche)")
            .arg(azi));
    const QString variantaVeche = Editii::Decodat(Editii::Veche())[0].intrebari[0].variante[1].text;
    const QString variantaNoua = Editii::Decodat(Editii::Noua())[0].intrebari[0].variante[1].text;
    QVERIFY2(spuse.size() >= 2, r.iesire.constData());
    // Opened with its own edition, named on the main window.
    QCOMPARE(spuse.first(),
             QStringLiteral("EDITIE=Editia 1 din %1 (editie mai veche)|SECTIUNI=7|RANDURI=7|VARIANTA=%2")
                 .arg(azi, variantaVeche));
    // The re-evaluation with the current one, and the name gone.
    QCOMPARE(spuse.last(), QStringLiteral("EDITIE=|SECTIUNI=8|RANDURI=8|VARIANTA=%1").arg(variantaNoua));

    // The sheet saved again is the first one, byte for byte.
    const QByteArray asteptata = Citeste(prima);
    QVERIFY(asteptata.size() > 1000);
    QCOMPARE(Citeste(aDoua), asteptata);

    // The progress chart: the sections of both editions, the one added absent from the first
    // evaluation (never 0 %), the common ones in both.
    {
        Arhiva a(arhiva, OptiuniArhiva::Citire());
        const QList<RandArhiva> randuri = a.lista();
        QCOMPARE(randuri.size(), 2);
        const SeriiProgres serii = CalculeazaProgres(randuri);
        QCOMPARE(serii.sectiuni.size(), 8);
        for (qsizetype i = 0; i < serii.sectiuni.size(); ++i) {
            QCOMPARE(serii.valori[i].size(), 2);
            QVERIFY(serii.valori[i][1].has_value());
            QCOMPARE(serii.valori[i][0].has_value(), serii.sectiuni[i] != Editii::SectiuneNoua());
        }
        // The CSV likewise: empty cells, not 0, where the evaluation's edition lacks the section.
        const QStringList linii = QString::fromUtf8(CsvEvaluari(randuri, QLocale(QLocale::Romanian)).mid(3))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(linii.size(), 3);
        const QStringList antet = linii[0].split(QLatin1Char(';'));
        const qsizetype coloana = antet.indexOf(Editii::SectiuneNoua() + QStringLiteral(" - procent"));
        QVERIFY(coloana > 0);
        for (qsizetype i = 1; i < linii.size(); ++i) {
            const QStringList campuri = linii[i].split(QLatin1Char(';'));
            const bool veche = campuri.contains(QStringLiteral("12.03.2024"));
            QCOMPARE(campuri.value(coloana).isEmpty(), veche);
        }
        QCOMPARE(a.editii().size(), 2);
        QCOMPARE(a.chestionar(Sha256Octeti(Editii::Veche()))->octeti, Editii::Veche());
    }

    // velmora-arhiva writes each one's sheet from the archive alone, with the evaluation's own
    // edition: the sheets the program saved, byte for byte; as a PDF, the first sheet's text.
    qint64 veche = 0, reevaluare = 0;
    {
        Arhiva a(arhiva, OptiuniArhiva::Citire());
        for (const RandArhiva& rand : a.lista())
            (rand.dataCompletarii == QLatin1String("12.03.2025") ? reevaluare : veche) = *rand.idLocal;
    }
    QVERIFY(veche > 0 && reevaluare > 0);
    const auto foaie = [&](qint64 id, const QString& fisier) {
        return ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                       {QStringLiteral("--db"), arhiva, QStringLiteral("sheet"),
                                        QString::number(id), m_dir.filePath(fisier)});
    };
    ProgrameArhiva::Rezultat unealta = foaie(veche, QStringLiteral("din-arhiva.rtf"));
    QVERIFY2(unealta.cod == 0, unealta.erori.constData());
    QCOMPARE(Citeste(m_dir.filePath(QStringLiteral("din-arhiva.rtf"))), asteptata);
    unealta = foaie(reevaluare, QStringLiteral("reevaluare-din-arhiva.rtf"));
    QVERIFY2(unealta.cod == 0, unealta.erori.constData());
    QCOMPARE(Citeste(m_dir.filePath(QStringLiteral("reevaluare-din-arhiva.rtf"))),
             Citeste(aDoua + QStringLiteral(".reevaluare.rtf")));
    unealta = foaie(veche, QStringLiteral("din-arhiva.pdf"));
    QVERIFY2(unealta.cod == 0, unealta.erori.constData());
    if (Pdf::UneltePrezente()) {
        QTextDocument salvata;
        QCOMPARE(IncarcaFisierRTF(prima, salvata), QString());
        const DocumentPdf dinSalvata = ScriePdf(salvata, nume, QString());
        const QString caleSalvata = m_dir.filePath(QStringLiteral("din-salvata.pdf"));
        QVERIFY(dinSalvata.eroare.isEmpty() && Editii::Scrie(caleSalvata, dinSalvata.octeti));
        QCOMPARE(Pdf::TextAsezat(m_dir.filePath(QStringLiteral("din-arhiva.pdf"))),
                 Pdf::TextAsezat(caleSalvata));
        QCOMPARE(Pdf::NumarPagini(m_dir.filePath(QStringLiteral("din-arhiva.pdf"))),
                 Pdf::NumarPagini(caleSalvata));
    }

    // What came out of the printer looks as the first sheet printed straight to PDF.
    if (!spuse.contains(QStringLiteral("TIPARITA")))
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    if (!Pdf::UneltePrezente())
        QSKIP("pdftotext si pdfinfo (poppler-utils) lipsesc.");
    QString pdf;
    QTRY_VERIFY_WITH_TIMEOUT(!(pdf = Pdf::CautaPdf(Pdf::DosarCupsPdf(), nume)).isEmpty(), 60000);
    auto stergere = qScopeGuard([&pdf] { QFile::remove(pdf); });
    QTextDocument document;
    QCOMPARE(IncarcaFisierRTF(prima, document), QString());
    QPrinter imprimanta(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrinter direct(QPrinter::HighResolution);
    direct.setOutputFormat(QPrinter::PdfFormat);
    direct.setResolution(imprimanta.resolution());
    direct.setPageLayout(imprimanta.pageLayout());
    direct.setOutputFileName(m_dir.filePath(QStringLiteral("direct.pdf")));
    const RezultatTiparire asteptat =
        TiparesteRTF(document, direct, kMargineStanga, kMargineSus, kMargineDreapta, kMargineJos);
    QVERIFY(asteptat.reusit);
    QTRY_COMPARE_WITH_TIMEOUT(Pdf::NumarPagini(pdf), int(asteptat.inceputuriPagini.size()), 30000);
    const QList<QImage> tiparite = Pdf::Imagini(pdf, 100);
    const QList<QImage> asteptate = Pdf::Imagini(direct.outputFileName(), 100);
    QCOMPARE(tiparite.size(), asteptate.size());
    for (qsizetype i = 0; i < tiparite.size(); ++i) {
        QVERIFY(Pdf::CernealaInPlus(tiparite.at(i), asteptate.at(i)) < 0.01);
        QVERIFY(Pdf::CernealaInPlus(asteptate.at(i), tiparite.at(i)) < 0.01);
    }
}

// Killed in the middle of an evaluation of the old edition; started again with the new
// resc.dat, the program offers it, continues it with its own edition and saves the sheet an
// uninterrupted run of the old edition saves.
void TestEditiiProgram::continuataDupaOprireCuAltChestionar()
{
    const QString nume = QStringLiteral("Oprita");
    const QString faraOprire = m_dir.filePath(QStringLiteral("fara-oprire.rtf"));
    Rulare r = ruleaza(m_dir.filePath(QStringLiteral("b/arhiva.sqlite")), m_veche,
                       {QStringLiteral("completeaza"), nume, faraOprire});
    QVERIFY2(r.cod == 0, r.erori.constData());

    const QString arhiva = m_dir.filePath(QStringLiteral("c/arhiva.sqlite"));
    {
        QProcess p;
        p.setProcessEnvironment(mediu(arhiva, m_veche));
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--copil"), QStringLiteral("intrerupt"), nume});
        QVERIFY(p.waitForStarted());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return p.readAllStandardOutput().contains("GATA") ||
                                p.state() == QProcess::NotRunning;
                     },
                     60000),
                 "the interrupted run never got to its last step");
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    }
    const QString dupaOprire = m_dir.filePath(QStringLiteral("dupa-oprire.rtf"));
    r = ruleaza(arhiva, m_noua, {QStringLiteral("continua"), nume, dupaOprire});
    QVERIFY2(r.cod == 0, r.erori.constData());
    // Offered with its edition named, and opened with it.
    const QString azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY2(r.iesire.startsWith(
                 QStringLiteral("OFERTA=Exista o fisa neterminata: %1 Ana, inceputa la ").arg(nume).toUtf8()),
             r.iesire.constData());
    QVERIFY2(r.iesire.contains(QStringLiteral(", cu Editia 1 din %1 (editie mai veche). O "
                                              "continuati?\nEDITIE=Editia 1 din %1 (editie mai veche)|")
                                   .arg(azi)
                                   .toUtf8()),
             r.iesire.constData());
    QVERIFY2(r.iesire.contains("|SECTIUNI=7|"), r.iesire.constData());
    const QByteArray asteptata = Citeste(faraOprire);
    QVERIFY(asteptata.size() > 1000);
    QCOMPARE(Citeste(dupaOprire), asteptata);
    Arhiva a(arhiva, OptiuniArhiva::Citire());
    QCOMPARE(a.lista().size(), 1);
}

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--copil") == 0)
        return Copil(argc, argv);
    // The parent lays out and prints the expected sheet: a GUI application too.
    QApplication app(argc, argv);
    TestEditiiProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_editii_program.moc"
