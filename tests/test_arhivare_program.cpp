// The archive in the running program: an evaluation interrupted by a killed process
// is offered at the next start and, continued, gives the same sheet byte for byte as
// an uninterrupted run; refused, it stays in the archive.
//
// The program runs in a child process (this test program started again with --copil),
// offscreen, with the real windows, the real start after the splash and the real keeper
// of the archive; the child plays the evaluator with QTest's clicks.

#include "CaiTest.h"
#include "Evaluatorul.h"
#include "FiseArhiva.h"
#include "Gesturi.h"
#include "ModelTest.h"
#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "archive/Arhiva.h"
#include "archive/local/CopieArhiva.h"
#include "archive/local/SchemaArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FerestreleProgramului.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmTest.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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

// The surname is fixed because RaspundeLaIntrebare looks for "Popescu Ana" and the parent looks
// for the same person in the archive list. The same typed data in every run also lets two sheets
// be compared byte for byte.
void CompleteazaDatele()
{
    Evaluatorul::CompleteazaDatele(QStringLiteral("Popescu"),
                                   {QStringLiteral("Str. Lunga 3"), QStringLiteral("Cluj")});
}

// Waits for the question window, makes sure it asks about the right evaluation, then clicks Da or
// Nu as the evaluator would.
void RaspundeLaIntrebare(bool da)
{
    Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "intrebarea de continuare nu apare");
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    // The text is checked before the click, so that a different question in the same window is
    // reported with its wording, not answered by mistake.
    if (!intrebare->lblMessage->text().contains(QLatin1String("Exista o fisa neterminata: Popescu Ana")))
        Esec(qPrintable(QStringLiteral("alta intrebare: ") + intrebare->lblMessage->text()));
    Activeaza(intrebare);
    QTest::mouseClick(da ? intrebare->imgDa : intrebare->imgNu, Qt::LeftButton);
}

void SalveazaFisa(Program& program, const QString& fisa)
{
    if (!SalveazaFisaRTF(ModelTest::Evaluarea(), fisa).reusit)
        Esec("fisa nu se salveaza");
    ArhiveazaSalvarea(program, fisa);
}

// Takes the archive from under the program, as someone outside it would.
void StricaArhiva(const QString& fel)
{
    const QString cale = CaleImplicitaArhiva();
    const QString folder = QFileInfo(cale).absolutePath();
    bool reusit = false;
    if (fel == QLatin1String("folder")) {
        reusit = QDir(folder).removeRecursively();
    } else if (fel == QLatin1String("redenumit") || fel == QLatin1String("inlocuit")) {
        reusit = QFile::rename(cale, folder + QStringLiteral("/mutata.sqlite"));
        QFile altul(cale);
        if (fel == QLatin1String("inlocuit"))
            reusit = reusit && altul.open(QIODevice::WriteOnly) && altul.write("altceva") == 7;
    } else if (fel == QLatin1String("jurnal")) {
        reusit = QFile::remove(cale + QStringLiteral("-wal"));
    } else if (fel == QLatin1String("mutata") || fel == QLatin1String("copiata")) {
        // Another archive, made by the test beside the folder, put in its place by hand.
        const QString alta = QFileInfo(folder).absolutePath() + QStringLiteral("/alta.sqlite");
        QProcess comanda;
        comanda.start(fel == QLatin1String("mutata") ? QStringLiteral("mv") : QStringLiteral("cp"),
                      {alta, cale});
        reusit = comanda.waitForFinished(60000) && comanda.exitCode() == 0;
    }
    if (!reusit)
        Esec("arhiva nu poate fi stricata");
}

// Finishes every section, writes the sheet as the save dialog does, and leaves.
void TerminaSiSalveaza(Program& program, const QString& fisa)
{
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
        Raspunde(i, kMaxIntrebari);
    if (!SalveazaFisaRTF(ModelTest::Evaluarea(), fisa).reusit)
        Esec("fisa nu se salveaza");
    ArhiveazaSalvarea(program, fisa);
    Ferestre::InchideToate();
}

void Joaca(Program& program, const QString& rol, const QString& fisa)
{
    if (rol == QLatin1String("neintrerupt")) {
        // Nothing to continue: no question after the splash.
        Asteapta([] { return Vizibila(IdFereastra::frmDate); }, "formularul de date nu apare");
        QTest::qWait(500);
        if (Vizibila(IdFereastra::frmIB))
            Esec("o fisa este oferita spre continuare");
        CompleteazaDatele();
        TerminaSiSalveaza(program, fisa);
    } else if (rol == QLatin1String("intrerupt")) {
        CompleteazaDatele();
        Raspunde(0, kMaxIntrebari);
        Raspunde(1, 3);
        // Each step's write is queued; the last one is on the disk before the kill.
        program.Arhivare()->Goleste();
        std::printf("GATA\n");
        std::fflush(stdout);
    } else if (rol == QLatin1String("da")) {
        RaspundeLaIntrebare(true);
        Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fisa continuata nu apare");
        auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
        Activeaza(principala);
        if (principala->lblNume->text() != QLatin1String("Popescu") || Vizibila(IdFereastra::frmDate))
            Esec("fereastra principala nu arata persoana");
        TerminaSiSalveaza(program, fisa);
    } else if (rol == QLatin1String("nu")) {
        RaspundeLaIntrebare(false);
        Asteapta([] { return !Vizibila(IdFereastra::frmIB); }, "intrebarea ramane");
        if (!Vizibila(IdFereastra::frmDate) || !ModelTest::Evaluarea().Persoana(CampPersoana::Nume).isEmpty())
            Esec("formularul gol nu apare");
        Ferestre::InchideToate();
    } else if (rol == QLatin1String("completata")) {
        // Every section scored, the sheet never saved, and the program left.
        CompleteazaDatele();
        for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i)
            Raspunde(i, kMaxIntrebari);
        program.Arhivare()->Goleste();
        Ferestre::InchideToate();
    } else if (rol == QLatin1String("oferta")) {
        // What the start offers, answered "Nu".
        Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "intrebarea de continuare nu apare");
        auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
        std::printf("%s\n", intrebare->lblMessage->text().toUtf8().constData());
        Activeaza(intrebare);
        QTest::mouseClick(intrebare->imgNu, Qt::LeftButton);
        Ferestre::InchideToate();
    } else if (rol.startsWith(QLatin1String("gol-"))) {
        // A sheet begun and left for a new one ("Fisa Noua", not saved), then OK on the new
        // sheet's form left empty, its question about the empty boxes answered, and the
        // program left without anything typed or answered.
        CompleteazaDatele();
        program.Arhivare()->Goleste();
        auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
        Activeaza(principala);
        QTest::mouseClick(principala->imgFisaNoua, Qt::LeftButton);
        for (bool da : {true, false}) {
            Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "intrebarea fisei noi nu apare");
            auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
            Activeaza(intrebare);
            QTest::mouseClick(da ? intrebare->imgDa : intrebare->imgNu, Qt::LeftButton);
        }
        Asteapta([] { return Vizibila(IdFereastra::frmDate) && !Vizibila(IdFereastra::frmIB); },
                 "formularul fisei noi nu apare");
        program.Arhivare()->Goleste();
        auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
        Activeaza(date);
        QTest::mouseClick(date->imgOK, Qt::LeftButton);
        Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "intrebarea casutelor goale nu apare");
        auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
        Activeaza(intrebare);
        const bool da = rol == QLatin1String("gol-da");
        QTest::mouseClick(da ? intrebare->imgDa : intrebare->imgNu, Qt::LeftButton);
        if (da)
            Asteapta([] { return Vizibila(IdFereastra::frmMain); }, "fereastra principala nu apare");
        else
            Asteapta([] { return !Vizibila(IdFereastra::frmIB); }, "intrebarea ramane");
        program.Arhivare()->Goleste();
        Ferestre::InchideToate();
    } else if (rol.startsWith(QLatin1String("pierduta-"))) {
        // A save, the archive taken away, work and a save again; then what was said.
        CompleteazaDatele();
        Raspunde(0, kMaxIntrebari);
        SalveazaFisa(program, fisa);
        program.Arhivare()->Goleste();
        StricaArhiva(rol.mid(9));
        Raspunde(1, kMaxIntrebari);
        SalveazaFisa(program, fisa);
        program.Arhivare()->Goleste();
        Asteapta([] { return Vizibila(IdFereastra::frmMB); }, "niciun mesaj dupa pierderea arhivei");
        auto* mesaj = Ferestre::Ia<frmMB>(IdFereastra::frmMB);
        std::printf("%s\n", mesaj->lblMessage->text().toUtf8().constData());
        QTest::mouseClick(mesaj->imgX, Qt::LeftButton);
        Ferestre::InchideToate();
    } else if (rol == QLatin1String("mesaj")) {
        // What the archive said at start, and the program going on as before.
        Asteapta([] { return Vizibila(IdFereastra::frmMB); }, "niciun mesaj la pornire");
        auto* mesaj = Ferestre::Ia<frmMB>(IdFereastra::frmMB);
        std::printf("%s\n", mesaj->lblMessage->text().toUtf8().constData());
        QTest::mouseClick(mesaj->imgX, Qt::LeftButton);
        CompleteazaDatele();
        TerminaSiSalveaza(program, fisa);
    } else if (rol.startsWith(QLatin1String("copia-"))) {
        // The question asked for a damaged archive, answered, and what was said then.
        Asteapta([] { return Vizibila(IdFereastra::frmIB); }, "copia nu este oferita");
        auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
        std::printf("%s\n", intrebare->lblMessage->text().toUtf8().constData());
        Activeaza(intrebare);
        QTest::mouseClick(rol == QLatin1String("copia-da") ? intrebare->imgDa : intrebare->imgNu,
                          Qt::LeftButton);
        Asteapta([] { return Vizibila(IdFereastra::frmMB); }, "niciun mesaj dupa raspuns");
        auto* mesaj = Ferestre::Ia<frmMB>(IdFereastra::frmMB);
        std::printf("%s\n", mesaj->lblMessage->text().toUtf8().constData());
        QTest::mouseClick(mesaj->imgX, Qt::LeftButton);
        Ferestre::InchideToate();
    } else {
        Esec("rol necunoscut");
    }
}

// The program's own start (PornesteVelmora) with the questionnaire of the build.
int Copil(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString rol = QString::fromLocal8Bit(argv[2]);
    const QString fisa = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    Program program(ModelTest::Evaluarea());
    InregistreazaFerestre(program);
    program.PornesteArhivarea();
    program.StarePornirii().caleAplicatie = CaiTest::Cale("VELMORA_BUILD_DIR", "/");
    program.StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
    QTimer::singleShot(0, [&] { Joaca(program, rol, fisa); });
    return QApplication::exec();
}

// ---- The test, in the parent -----------------------------------------------------

struct Rulare {
    // Remains -1 when the child ran out of time or crashed, so a check for 0 fails in both cases.
    int cod = -1;
    QByteArray iesire;
    QByteArray erori;
};

} // namespace

class TestArhivareProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcessEnvironment mediu(const QString& arhiva) const
    {
        QProcessEnvironment m = QProcessEnvironment::systemEnvironment();
        m.insert(QStringLiteral("VELMORA_ARHIVA"), arhiva);
        // The copies of this archive only, beside it: never those of another test's archive.
        m.insert(QStringLiteral("XDG_DATA_HOME"), QFileInfo(arhiva).absolutePath() + QStringLiteral("/date"));
        m.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return m;
    }
    Rulare ruleaza(const QString& arhiva, const QString& rol, const QString& fisa = QString());
    void intrerupe(const QString& arhiva);
    QByteArray lista(const QString& arhiva);

private slots:
    void dupaOprireContinuataDaAceeasiFisa();
    void dupaOprireRefuzataRamaneInArhiva();
    void douaProgrameFiecareCuFisaLui();
    void ofertaSpuneCeEsteFisa();
    void formularGolNuPastreazaNimic_data();
    void formularGolNuPastreazaNimic();
    void arhivaPierdutaInLucru_data();
    void arhivaPierdutaInLucru();
    void arhivaNefolosibilaSpusaLaPornire_data();
    void arhivaNefolosibilaSpusaLaPornire();
    void deteriorataCuCopiaOferita_data();
    void deteriorataCuCopiaOferita();
    void neterminataStricataSpusaLaPornire();
};

// Runs one role to its end and collects its exit code and output. A child that hangs is killed
// after two minutes, and its error text is kept for the failure message.
Rulare TestArhivareProgram::ruleaza(const QString& arhiva, const QString& rol, const QString& fisa)
{
    QProcess p;
    p.setProcessEnvironment(mediu(arhiva));
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--copil"), rol, fisa});
    Rulare r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.erori = "copilul nu s-a terminat: " + p.readAllStandardError();
        return r;
    }
    // QProcess gives no valid exit code after a crash, so that case is turned into -1.
    r.cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.iesire = p.readAllStandardOutput();
    r.erori = p.readAllStandardError();
    return r;
}

// A run stopped by SIGKILL in the middle of a section, after its steps were written.
void TestArhivareProgram::intrerupe(const QString& arhiva)
{
    QProcess p;
    p.setProcessEnvironment(mediu(arhiva));
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--copil"), QStringLiteral("intrerupt")});
    QVERIFY(p.waitForStarted());
    // Also stops waiting when the child dies early, instead of using up the whole minute; the
    // state check below then tells a dead child from one that is ready.
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return p.readAllStandardOutput().contains("GATA") || p.state() == QProcess::NotRunning; },
            60000),
        "the interrupted run never got to its last step");
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished());
    // QProcess reports an end by signal as CrashExit, which shows that the child did not leave by
    // its ordinary exit.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
}

// One line for each evaluation, with tabs between fields: number, status, surname, first name,
// date. Read by a separate process, after or beside the program itself.
QByteArray TestArhivareProgram::lista(const QString& arhiva)
{
    QProcess p;
    p.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"), {QStringLiteral("--db"), arhiva, QStringLiteral("list")});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

void TestArhivareProgram::dupaOprireContinuataDaAceeasiFisa()
{
    const QString faraOprire = m_dir.filePath(QStringLiteral("fara-oprire.rtf"));
    Rulare r =
        ruleaza(m_dir.filePath(QStringLiteral("a/arhiva.sqlite")), QStringLiteral("neintrerupt"), faraOprire);
    QVERIFY2(r.cod == 0, r.erori.constData());

    const QString arhiva = m_dir.filePath(QStringLiteral("b/arhiva.sqlite"));
    intrerupe(arhiva);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(lista(arhiva).contains("\tneterminata\tPopescu\tAna\t12.03.2024\t"), lista(arhiva).constData());
    const QString dupaOprire = m_dir.filePath(QStringLiteral("dupa-oprire.rtf"));
    r = ruleaza(arhiva, QStringLiteral("da"), dupaOprire);
    QVERIFY2(r.cod == 0, r.erori.constData());

    QFile a(faraOprire), b(dupaOprire);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray asteptata = a.readAll();
    // Guards the comparison below: two empty or cut-off files would be equal too.
    QVERIFY(asteptata.size() > 1000);
    QCOMPARE(b.readAll(), asteptata);
    // Continued, not begun again: one evaluation, saved.
    const QByteArray linii = lista(arhiva);
    QCOMPARE(linii.count('\n'), 1);
    QVERIFY2(linii.startsWith("1\tsalvata\tPopescu\tAna\t"), linii.constData());
}

void TestArhivareProgram::dupaOprireRefuzataRamaneInArhiva()
{
    const QString arhiva = m_dir.filePath(QStringLiteral("c/arhiva.sqlite"));
    intrerupe(arhiva);
    if (QTest::currentTestFailed())
        return;
    // No sheet path: this role saves nothing.
    const Rulare r = ruleaza(arhiva, QStringLiteral("nu"));
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QByteArray linii = lista(arhiva);
    QVERIFY2(linii.startsWith("1\tneterminata\tPopescu\tAna\t12.03.2024\t"), linii.constData());
    QCOMPARE(linii.count('\n'), 1);
}

void TestArhivareProgram::douaProgrameFiecareCuFisaLui()
{
    // The first copy stays in the middle of its evaluation; the second is not offered it
    // and keeps its own.
    const QString arhiva = m_dir.filePath(QStringLiteral("d/arhiva.sqlite"));
    QProcess primul;
    primul.setProcessEnvironment(mediu(arhiva));
    primul.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--copil"), QStringLiteral("intrerupt")});
    QVERIFY(primul.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return primul.readAllStandardOutput().contains("GATA"); }, 60000));
    // Runs while the first copy is still alive and holding its evaluation. The role itself fails
    // if the question appears, so exit code 0 also shows that nothing was offered.
    const Rulare doi =
        ruleaza(arhiva, QStringLiteral("neintrerupt"), m_dir.filePath(QStringLiteral("doi.rtf")));
    primul.kill();
    primul.waitForFinished();
    QVERIFY2(doi.cod == 0, doi.erori.constData());
    const QByteArray linii = lista(arhiva);
    QCOMPARE(linii.count('\n'), 2);
    QVERIFY2(linii.contains("1\tneterminata\tPopescu\tAna\t"), linii.constData());
    QVERIFY2(linii.contains("2\tsalvata\tPopescu\tAna\t"), linii.constData());
}

// An evaluation scored whole but never saved is offered at the next start as what it is.
void TestArhivareProgram::ofertaSpuneCeEsteFisa()
{
    QTemporaryDir dir;
    const QString arhiva = dir.filePath(QStringLiteral("arhiva.sqlite"));
    Rulare r = ruleaza(arhiva, QStringLiteral("completata"));
    QVERIFY2(r.cod == 0, r.erori.constData());
    r = ruleaza(arhiva, QStringLiteral("oferta"));
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.startsWith("Exista o fisa completata, nesalvata: Popescu Ana, inceputa la "),
             r.iesire.constData());
}

void TestArhivareProgram::formularGolNuPastreazaNimic_data()
{
    QTest::addColumn<QString>("rol");
    QTest::newRow("Nu: inapoi la formular") << "gol-nu";
    QTest::newRow("Da: fereastra principala goala") << "gol-da";
}

// A new sheet's form left empty is no evaluation: nothing of it goes into the archive
// (only the sheet left before it, closed), and the next start offers nothing to continue.
void TestArhivareProgram::formularGolNuPastreazaNimic()
{
    QFETCH(QString, rol);
    QTemporaryDir dir;
    const QString arhiva = dir.filePath(QStringLiteral("arhiva.sqlite"));
    const Rulare r = ruleaza(arhiva, rol);
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QByteArray inainte = lista(arhiva);
    QCOMPARE(inainte.count('\n'), 1);
    QVERIFY2(inainte.startsWith("1\tneterminata\tPopescu\tAna\t"), inainte.constData());
    const Rulare aDoua =
        ruleaza(arhiva, QStringLiteral("neintrerupt"), dir.filePath(QStringLiteral("f.rtf")));
    QVERIFY2(aDoua.cod == 0, aDoua.erori.constData());
    QCOMPARE(lista(arhiva).count('\n'), 2);
}

void TestArhivareProgram::arhivaPierdutaInLucru_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<int>("pastrate");    // files kept aside, journals not counted
    QTest::addColumn<QString>("inainte"); // where the archive of before is whole, when not at its place
    QTest::addColumn<int>("alteFise");    // evaluations of another archive put at its place
    QTest::newRow("folderul sters") << "folder" << 0 << "arhiva-pastrata-*" << 0;
    QTest::newRow("fisierul redenumit") << "redenumit" << 0 << "mutata.sqlite" << 0;
    QTest::newRow("fisierul inlocuit") << "inlocuit" << 1 << "mutata.sqlite" << 0;
    QTest::newRow("jurnalul sters") << "jurnal" << 0 << "" << 0;
    QTest::newRow("alta arhiva mutata peste el") << "mutata" << 0 << "arhiva-pastrata-*" << 1;
    QTest::newRow("alta arhiva copiata peste el") << "copiata" << 0 << "arhiva-pastrata-*" << 1;
}

// The archive taken from under the running program between two saves: the program says so
// once, naming the file, and the archive at its place has the evaluation whole with both
// of its saved versions, beside the evaluations of an archive put there. The archive of
// before opens alone with the evaluation as it was at the first save.
void TestArhivareProgram::arhivaPierdutaInLucru()
{
    QFETCH(QString, fel);
    QFETCH(int, pastrate);
    QFETCH(QString, inainte);
    QFETCH(int, alteFise);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString arhiva = folder + QStringLiteral("/arhiva.sqlite");
    FisaArhivata straina = FiseArhiva::Completa(QStringLiteral("Straina"));
    if (alteFise > 0) {
        Arhiva alta(dir.filePath(QStringLiteral("alta.sqlite")), OptiuniArhiva::Scriere());
        alta.scrie(straina);
    }
    const Rulare r =
        ruleaza(arhiva, QStringLiteral("pierduta-") + fel, dir.filePath(QStringLiteral("fisa.rtf")));
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QString spus = QString::fromUtf8(r.iesire);
    QVERIFY2(spus.contains(arhiva), qPrintable(spus));
    QVERIFY2(!spus.contains(QLatin1String("Popescu")), qPrintable(spus));
    QStringList deoparte = QDir(folder).entryList({QStringLiteral("*deteriorata*")}, QDir::Files);
    deoparte.removeIf([](const QString& n) {
        return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm"));
    });
    QCOMPARE(deoparte.size(), pastrate);
    {
        Arhiva citita(arhiva, OptiuniArhiva::Citire());
        QList<FisaArhivata> fise = citita.toate();
        QCOMPARE(fise.size(), 1 + alteFise);
        if (alteFise > 0)
            QCOMPARE(fise.takeFirst(), straina);
        QCOMPARE(fise[0].nume, QStringLiteral("Popescu"));
        QCOMPARE(fise[0].stare, StareFisa::Salvata);
        const QList<VersiuneFisa> versiuni = citita.versiuni(fise[0].id);
        QCOMPARE(versiuni.size(), 2);
        QCOMPARE(versiuni[1].continut.sectiuni, fise[0].sectiuni);
    }
    if (inainte.isEmpty())
        return;
    const QStringList gasite = QDir(folder).entryList({inainte}, QDir::Files);
    QCOMPARE(gasite.size(), 1);
    Arhiva veche(folder + QLatin1Char('/') + gasite.first(), OptiuniArhiva::Citire());
    const QList<FisaArhivata> fise = veche.toate();
    QCOMPARE(fise.size(), 1);
    QCOMPARE(fise[0].nume, QStringLiteral("Popescu"));
    QCOMPARE(veche.versiuni(fise[0].id).size(), 1);
}

void TestArhivareProgram::arhivaNefolosibilaSpusaLaPornire_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("mesaj"); // its parts, between |
    QTest::newRow("fisier in locul folderului")
        << "fisier"
        << "Fisele nu pot fi pastrate in arhiva.|Folderul arhivei '%1' nu poate fi creat: in locul";
    QTest::newRow("deteriorata")
        << "gunoi"
        << "Arhiva '%1/arhiva.sqlite' era deteriorata. A fost pastrata sub numele '%1/arhiva-deteriorata-";
    QTest::newRow("versiune mai noua") << "noua"
                                       << "a fost facuta de o versiune mai noua a programului";
    QTest::newRow("baza altui program")
        << "straina"
        << "Fisierul '%1/arhiva.sqlite' nu este o arhiva Velmora, ci baza de date a altui program";
}

void TestArhivareProgram::arhivaNefolosibilaSpusaLaPornire()
{
    QFETCH(QString, fel);
    QFETCH(QString, mesaj);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString arhiva = folder + QStringLiteral("/arhiva.sqlite");
    if (fel == QLatin1String("fisier")) {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QFile f(arhiva);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x5a'));
    }
    if (fel == QLatin1String("noua") || fel == QLatin1String("straina")) {
        QFile::remove(arhiva);
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("noua"));
            bd.setDatabaseName(arhiva);
            QVERIFY(bd.open());
            QVERIFY(
                QSqlQuery(bd).exec(fel == QLatin1String("noua")
                                       ? QStringLiteral("PRAGMA user_version = %1").arg(kVersiuneSchema + 1)
                                       : QStringLiteral("CREATE TABLE note (text TEXT)")));
            bd.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("noua"));
    }
    QFile citit(arhiva);
    const QByteArray inainte = citit.open(QIODevice::ReadOnly) ? citit.readAll() : QByteArray();
    citit.close();
    const QString fisa = dir.filePath(QStringLiteral("fisa.rtf"));
    const Rulare r = ruleaza(arhiva, QStringLiteral("mesaj"), fisa);
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QString spus = QString::fromUtf8(r.iesire);
    for (const QString& parte : mesaj.arg(folder).split(QLatin1Char('|')))
        QVERIFY2(spus.contains(parte), qPrintable(spus));
    // Saving works as before.
    QVERIFY(QFile::exists(fisa));
    // Another program's database, and a newer archive, left as they were, alone in the folder.
    if (fel == QLatin1String("straina") || fel == QLatin1String("noua")) {
        QVERIFY(citit.open(QIODevice::ReadOnly));
        QCOMPARE(citit.readAll(), inainte);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("arhiva*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("arhiva.sqlite")});
    }
}

void TestArhivareProgram::deteriorataCuCopiaOferita_data()
{
    QTest::addColumn<QString>("stricare"); // "pagini" (5 overwritten) or "gol" (cut to 0 bytes)
    QTest::addColumn<bool>("da");
    QTest::newRow("5 pagini, copia folosita") << "pagini" << true;
    QTest::newRow("5 pagini, copia refuzata") << "pagini" << false;
    QTest::newRow("0 octeti, copia folosita") << "gol" << true;
}

// The program started on its archive damaged by hand, yesterday's copy sound: it asks whether
// to use that copy, with its date; yes brings back every evaluation of the copy, no leaves a new
// archive; each time the message names where the damaged file was kept, and it is there whole.
void TestArhivareProgram::deteriorataCuCopiaOferita()
{
    QFETCH(QString, stricare);
    QFETCH(bool, da);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    const QString arhiva = folder + QStringLiteral("/arhiva.sqlite");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/date")));
    {
        Arhiva a(arhiva, OptiuniArhiva::Program());
        for (int i = 0; i < 30; ++i) {
            FisaArhivata f;
            f.uid = QUuid::createUuid();
            f.creata = f.modificata = QDateTime::currentDateTimeUtc();
            f.nume = QStringLiteral("Copil %1").arg(i);
            f.adresa = QString(2000, QLatin1Char('x'));
            a.scrie(f);
        }
    }
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-1);
    FaCopie(arhiva, FolderCopiiSiguranta(), ieri);
    qunsetenv("XDG_DATA_HOME");
    QFile f(arhiva);
    QVERIFY(f.open(QIODevice::ReadWrite));
    if (stricare == QLatin1String("gol")) {
        QVERIFY(f.resize(0));
    } else {
        for (qint64 pagina : {3, 7, 11, 15, 19}) {
            QVERIFY(f.seek(pagina * 4096));
            QVERIFY(f.write(QByteArray(4096, '\x5a')) == 4096);
        }
    }
    f.close();
    const QByteArray stricata = [&] {
        QFile c(arhiva);
        return c.open(QIODevice::ReadOnly) ? c.readAll() : QByteArray();
    }();

    const Rulare r = ruleaza(arhiva, da ? QStringLiteral("copia-da") : QStringLiteral("copia-nu"));
    QVERIFY2(r.cod == 0, r.erori.constData());
    const QStringList spus = QString::fromUtf8(r.iesire).split(QLatin1Char('\n'));
    QCOMPARE(spus.value(0), QStringLiteral("Arhiva este deteriorata. Folositi copia din %1?")
                                .arg(ieri.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    const QStringList deoparte = QDir(folder).entryList({QStringLiteral("arhiva-deteriorata-*.sqlite")});
    QCOMPARE(deoparte.size(), 1);
    QVERIFY2(spus.value(1).contains(folder + QLatin1Char('/') + deoparte[0]), qPrintable(spus.value(1)));
    QFile pastrata(folder + QLatin1Char('/') + deoparte[0]);
    QVERIFY(pastrata.open(QIODevice::ReadOnly));
    QVERIFY(pastrata.readAll() == stricata);
    Arhiva citita(arhiva, OptiuniArhiva::Citire());
    QCOMPARE(citita.iduri().size(), da ? 30 : 0);
    if (da)
        QVERIFY2(spus.value(1).startsWith(QLatin1String("Arhiva a fost inlocuita cu copia din")),
                 qPrintable(spus.value(1)));
    else
        QVERIFY2(spus.value(1).contains(QLatin1String("a fost inceputa o arhiva noua")),
                 qPrintable(spus.value(1)));
}

// The unfinished evaluation a killed run left, 16 bytes of its address then flipped in the file:
// the next start does not offer it as if it were whole; it says which evaluation is damaged.
void TestArhivareProgram::neterminataStricataSpusaLaPornire()
{
    QTemporaryDir dir;
    const QString arhiva = dir.filePath(QStringLiteral("velmora/arhiva.sqlite"));
    intrerupe(arhiva);
    if (QTest::currentTestFailed())
        return;
    {
        // Its journal copied into the file, as the next opening would.
        Arhiva a(arhiva, OptiuniArhiva::Program());
        QCOMPARE(a.iduri().size(), 1);
    }
    QFile f(arhiva);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QByteArray tot = f.readAll();
    const qsizetype unde = tot.indexOf("Str. Lunga 3");
    QVERIFY(unde > 0 && tot.indexOf("Str. Lunga 3", unde + 1) < 0);
    QByteArray octeti = tot.mid(unde, 16);
    for (char& c : octeti)
        c = char(c ^ 0x01);
    QVERIFY(f.seek(unde) && f.write(octeti) == 16);
    f.close();
    const Rulare r = ruleaza(arhiva, QStringLiteral("mesaj"), dir.filePath(QStringLiteral("fisa.rtf")));
    QVERIFY2(r.cod == 0, r.erori.constData());
    QVERIFY2(r.iesire.contains("fisa 1 este deteriorata"), r.iesire.constData());
    QVERIFY2(r.iesire.contains("O copie a arhivei o poate avea intreaga"), r.iesire.constData());
}

int main(int argc, char** argv)
{
    // Decided before any application object exists, because a process may have only one: the child
    // needs a QApplication with windows, the parent a plain QCoreApplication. The argc check also
    // ensures that Copil can read argv[2].
    if (argc > 2 && qstrcmp(argv[1], "--copil") == 0)
        return Copil(argc, argv);
    QCoreApplication app(argc, argv);
    TestArhivareProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_arhivare_program.moc"
