// The keeper of the evaluation in progress against the archive, in one process: each
// save of the sheet kept as a version (a reopened evaluation too), the status the list
// shows after a save, a print and a change, a re-evaluation linked to the earlier one,
// and the evaluation being worked on neither deleted nor taken up twice.

#include "FiseArhiva.h"
#include "ModelTest.h"
#include "app/ArhivareEvaluare.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "evaluare/Evaluare.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace
{

using FiseArhiva::Mesaj;

Sectiune SectiuneCu(const QString& nume, int intrebari)
{
    Sectiune s;
    s.nume = nume;
    s.nrIntrebari = qint16(intrebari);
    for (int j = 0; j < intrebari; ++j) {
        s.intrebari[j].nrVariante = 3;
        for (int k = 0; k < 3; ++k)
            s.intrebari[j].variante[k].puncte = qint16(k);
    }
    return s;
}

const DatePersoana kCopil{QStringLiteral("Ștefănescu"), QStringLiteral("Ana"),
                          QStringLiteral("7"),          QStringLiteral("Iasi"),
                          QStringLiteral("locomotor"),  QStringLiteral("Maria Pop"),
                          QStringLiteral("psiholog"),   QStringLiteral("02.05.2025")};

} // namespace

class TestArhivareEvaluare : public QObject
{
    Q_OBJECT

private:
    Evaluare& e = ModelTest::Evaluarea();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ArhivareEvaluare> m_arhivare;
    QString cale() const { return m_dir->filePath(QStringLiteral("arhiva.sqlite")); }
    // What the list shows now, read through a connection of its own as the window does.
    QList<RandArhiva> lista();

private slots:
    void init();
    void cleanup();

    void fiecareSalvarePastrataCaVersiune();
    void reevaluareLegataDeAnterioara();
    void fisaDeschisaNuSeStergeNuSeIaDeDouaOri();
    void deschidereaAlteiaInchideFisaDePePagina();
    void fisaDoarDeCititNuSeScrie();
};

void TestArhivareEvaluare::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    std::array<Sectiune, kMaxSectiuni> model{};
    model[0] = SectiuneCu(QStringLiteral("A. Mobilitate"), 3);
    model[1] = SectiuneCu(QStringLiteral("B. Comunicare"), 2);
    e.IncarcaChestionar(model, 2);
    const QString chestionar = m_dir->filePath(QStringLiteral("resc.dat"));
    QFile f(chestionar);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("chestionar");
    f.close();
    m_arhivare = std::make_unique<ArhivareEvaluare>(ModelTest::Evaluarea());
    QCOMPARE(m_arhivare->Deschide(cale(), chestionar), QString());
}

void TestArhivareEvaluare::cleanup()
{
    m_arhivare.reset();
}

QList<RandArhiva> TestArhivareEvaluare::lista()
{
    m_arhivare->Goleste();
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    return arhiva.lista();
}

void TestArhivareEvaluare::fiecareSalvarePastrataCaVersiune()
{
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(0, 0, 1);
    m_arhivare->Salvata(m_dir->filePath(QStringLiteral("fisa.rtf")));
    QCOMPARE(lista().value(0).stare, StareRand::Salvata);
    e.AlegeVarianta(0, 1, 2);
    QCOMPARE(lista().value(0).stare, StareRand::Neterminata);
    m_arhivare->Salvata(m_dir->filePath(QStringLiteral("fisa 2.rtf")));
    m_arhivare->Tiparita(QStringLiteral("PDF"));
    QCOMPARE(lista().value(0).stare, StareRand::Tiparita);
    // Moving about is no change of the sheet.
    e.DeschideSectiune(1);
    QCOMPARE(lista().value(0).stare, StareRand::Tiparita);

    const qint64 id = lista().value(0).idLocal.value();
    std::optional<FisaArhivata> fisa;
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Citire());
        const QList<VersiuneFisa> versiuni = arhiva.versiuni(id);
        QCOMPARE(versiuni.size(), 2);
        QCOMPARE(versiuni[0].cale, m_dir->filePath(QStringLiteral("fisa.rtf")));
        QCOMPARE(versiuni[0].continut.sectiuni[0].variante, (QList<qint16>{1, 0, 0}));
        QCOMPARE(versiuni[1].cale, m_dir->filePath(QStringLiteral("fisa 2.rtf")));
        QCOMPARE(versiuni[1].continut.sectiuni[0].variante, (QList<qint16>{1, 2, 0}));
        QCOMPARE(versiuni[1].continut.nume, QStringLiteral("Ștefănescu"));
        fisa = arhiva.citeste(id);
    }

    // Another sheet, then this one opened again, corrected and saved: its earlier
    // versions stay as they were and the new one comes after them.
    e.ReseteazaFisa();
    QVERIFY(fisa);
    m_arhivare->Continua(*fisa);
    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Ștefănescu"));
    QCOMPARE(lista().value(0).stare, StareRand::Tiparita);
    e.AlegeVarianta(1, 0, 1);
    m_arhivare->Salvata(m_dir->filePath(QStringLiteral("fisa 3.rtf")));
    m_arhivare->Goleste();
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    const QList<VersiuneFisa> versiuni = arhiva.versiuni(id);
    QCOMPARE(versiuni.size(), 3);
    QCOMPARE(versiuni[1].continut.sectiuni[0].variante, (QList<qint16>{1, 2, 0}));
    QCOMPARE(versiuni[2].continut.sectiuni[1].variante, (QList<qint16>{1, 0}));
    QCOMPARE(arhiva.iduri(), QList<qint64>{id});
}

void TestArhivareEvaluare::reevaluareLegataDeAnterioara()
{
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(0, 0, 2);
    const RandArhiva prima = lista().value(0);

    // Asked for, then a new sheet the ordinary way: no link.
    e.ReseteazaFisa();
    m_arhivare->Reevalueaza(prima.uid);
    e.ReseteazaFisa();
    e.SeteazaPersoana(kCopil);
    QCOMPARE(lista().size(), 2);
    QVERIFY(lista().value(0).anterioara.isNull());

    e.ReseteazaFisa();
    m_arhivare->Reevalueaza(prima.uid);
    DatePersoana dupaUnAn = kCopil;
    dupaUnAn[static_cast<size_t>(CampPersoana::Varsta)] = QStringLiteral("8");
    dupaUnAn[static_cast<size_t>(CampPersoana::DataCompletarii)] = QStringLiteral("04.05.2026");
    e.SeteazaPersoana(dupaUnAn);
    const RandArhiva a_doua = lista().value(0);
    QCOMPARE(a_doua.anterioara, prima.uid);
    QCOMPARE(a_doua.varsta, QStringLiteral("8"));
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    QCOMPARE(arhiva.evaluariCopil(a_doua.idLocal.value()),
             (QList<qint64>{prima.idLocal.value(), a_doua.idLocal.value()}));
}

void TestArhivareEvaluare::fisaDeschisaNuSeStergeNuSeIaDeDouaOri()
{
    const mode_t umaskInitial = ::umask(022);
    e.SeteazaPersoana(kCopil);
    const RandArhiva pePagina = lista().value(0);
    // Its lock names this program, this computer and the evaluation: the owner's only, whatever
    // the umask (a shared folder shows the rest to everyone).
    const QString lacatPePagina = CaleLacatFisa(cale(), m_arhivare->UidCurent());
    QVERIFY(QFileInfo::exists(lacatPePagina));
    const auto drepturi = QFile::permissions(lacatPePagina);
    ::umask(umaskInitial);
    QCOMPARE(drepturi & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner));
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
        const QString m = Mesaj([&] { arhiva.sterge({pePagina.idLocal.value()}); });
        QVERIFY2(m.contains(QLatin1String("este deschisa")), qPrintable(m));
        QCOMPARE(arhiva.iduri(), QList<qint64>{pePagina.idLocal.value()});
    }
    // Once the evaluator went on to a new sheet, it may go; nothing writes it back.
    e.ReseteazaFisa();
    m_arhivare->Goleste();
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Scriere());
        arhiva.sterge({pePagina.idLocal.value()});
    }
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(0, 0, 1);
    QList<RandArhiva> randuri = lista();
    QCOMPARE(randuri.size(), 1);
    QVERIFY(randuri[0].idLocal.value() != pePagina.idLocal.value());

    // An evaluation another running copy of the program works on is not taken up.
    e.ReseteazaFisa();
    m_arhivare->Goleste();
    FisaArhivata alta;
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Citire());
        alta = *arhiva.citeste(randuri[0].idLocal.value());
    }
    // Closed by the new sheet as it was, not emptied by it.
    QVERIFY(alta.inchisa);
    QCOMPARE(alta.nume, QStringLiteral("Ștefănescu"));
    QCOMPARE(alta.sectiuni[0].variante, (QList<qint16>{1, 0, 0}));
    QProcess altProgram;
    altProgram.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(altProgram.waitForStarted());
    QFile lacat(CaleLacatFisa(cale(), alta.uid));
    QVERIFY(lacat.open(QIODevice::WriteOnly));
    lacat.write(QByteArray::number(altProgram.processId()) + "\nsleep\n" +
                QSysInfo::machineHostName().toUtf8() + '\n');
    lacat.close();
    const QString m = Mesaj([&] { m_arhivare->Continua(alta); });
    QVERIFY2(m.contains(QLatin1String("deschisa in alta copie")), qPrintable(m));
    // Named by the child, never by its number in the archive.
    QVERIFY2(m.startsWith(QStringLiteral("Fisa Ștefănescu ")), qPrintable(m));
    QCOMPARE(e.Persoana(CampPersoana::Nume), QString());
    altProgram.kill();
    altProgram.waitForFinished();
    m_arhivare->Continua(alta);
    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Ștefănescu"));
}

// Opening an evaluation from the archive leaves the one on screen as a new sheet does: closed as
// it was, so that the next start offers the evaluation the evaluator was working on, which is
// open again even if it had been closed.
void TestArhivareEvaluare::deschidereaAlteiaInchideFisaDePePagina()
{
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(0, 0, 1);
    const qint64 prima = lista().value(0).idLocal.value();
    e.ReseteazaFisa();
    DatePersoana altCopil = kCopil;
    altCopil[static_cast<size_t>(CampPersoana::Nume)] = QStringLiteral("Ionescu");
    e.SeteazaPersoana(altCopil);
    e.AlegeVarianta(1, 1, 2);
    const qint64 aDoua = lista().value(0).idLocal.value();
    QVERIFY(aDoua != prima);

    FisaArhivata deschisa;
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Citire());
        deschisa = *arhiva.citeste(prima);
        QCOMPARE(arhiva.neterminateDeschise(m_arhivare->Sha256Chestionar()), QList<qint64>{aDoua});
    }
    QVERIFY(deschisa.inchisa);
    m_arhivare->Continua(deschisa);
    QCOMPARE(e.Persoana(CampPersoana::Nume), QStringLiteral("Ștefănescu"));
    e.AlegeVarianta(0, 1, 2);

    m_arhivare->Goleste();
    Arhiva arhiva(cale(), OptiuniArhiva::Citire());
    QCOMPARE(arhiva.neterminateDeschise(m_arhivare->Sha256Chestionar()), QList<qint64>{prima});
    const std::optional<FisaArhivata> lasata = arhiva.citeste(aDoua);
    QVERIFY(lasata && lasata->inchisa);
    QCOMPARE(lasata->nume, QStringLiteral("Ionescu"));
    QCOMPARE(lasata->sectiuni[1].variante, (QList<qint16>{0, 2}));
    QCOMPARE(arhiva.citeste(prima)->sectiuni[0].variante, (QList<qint16>{1, 2, 0}));
}

// An evaluation opened only to be read (a colleague's): its opening, a save, a print and the
// new sheet after it leave it as it was in the archive, no version, no history, not opened
// again; the evaluation it replaced is closed as usual, and the next sheet is written again.
void TestArhivareEvaluare::fisaDoarDeCititNuSeScrie()
{
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(0, 0, 1);
    const qint64 aColegei = lista().value(0).idLocal.value();
    e.ReseteazaFisa();
    e.SeteazaPersoana(kCopil);
    e.AlegeVarianta(1, 0, 1);
    const qint64 aMea = lista().value(0).idLocal.value();
    FisaArhivata colegei;
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Citire());
        colegei = *arhiva.citeste(aColegei);
    }
    QVERIFY(colegei.inchisa);

    m_arhivare->Continua(colegei, true);
    QVERIFY(m_arhivare->DoarCitire());
    QCOMPARE(m_arhivare->UidCurent(), colegei.uid);
    m_arhivare->Salvata(m_dir->filePath(QStringLiteral("fisa colegei.rtf")));
    m_arhivare->Tiparita(QStringLiteral("PDF"));
    e.ReseteazaFisa();
    QVERIFY(!m_arhivare->DoarCitire());
    m_arhivare->Goleste();
    {
        Arhiva arhiva(cale(), OptiuniArhiva::Citire());
        QCOMPARE(arhiva.citeste(aColegei), std::optional<FisaArhivata>(colegei));
        QVERIFY(arhiva.versiuni(aColegei).isEmpty());
        QVERIFY(arhiva.citeste(aMea)->inchisa);
    }
    // The next sheet is the evaluator's own again: written at its first step.
    e.SeteazaPersoana(kCopil);
    QCOMPARE(lista().size(), 3);
}

QTEST_GUILESS_MAIN(TestArhivareEvaluare)
#include "test_arhivare_evaluare.moc"
