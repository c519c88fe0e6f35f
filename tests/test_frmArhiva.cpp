// The archive window, driven as the evaluator drives it, over a real archive file kept by
// the program's own keeper in a temporary folder.

#include "AjutorEcrane.h"
#include "AltaCopie.h"
#include "CaiTest.h"
#include "FiseArhiva.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"

#include "app/ArhivareEvaluare.h"
#include "archive/Arhiva.h"
#include "archive/records/CautareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/SeriiProgres.h"
#include "questionnaire/ChestionarJson.h"
#include "rtf/ScriitorRTF.h"
#include "scoring/Punctaj.h"
#include "screens/AntetSortare.h"
#include "screens/GraficProgres.h"
#include "screens/ListaFoldere.h"
#include "screens/ModelArhiva.h"
#include "screens/PanouDetalii.h"
#include "screens/RandCopiiSiguranta.h"
#include "screens/frmArhiva.h"
#include "screens/frmDate.h"
#include "screens/frmExport.h"
#include "screens/frmFiseVechi.h"
#include "screens/frmFolder.h"
#include "screens/frmMain.h"
#include "screens/frmSalveaza.h"
#include "screens/frmTest.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <memory>

using namespace AjutorEcrane;

namespace
{

// The questionnaire on screen as an edition the archive keeps, added now.
ChestionarArhivat EditiaPeEcran()
{
    ChestionarArhivat editie;
    QString eroare;
    if (!CodificaChestionar(
            ChestionarDinSectiuni(ModelTest::Evaluarea().Sectiuni(), ModelTest::Evaluarea().NrSectiuni()),
            editie.octeti, eroare))
        qFatal("%s", qPrintable(eroare));
    editie.sha256 = FiseArhiva::Sha256(editie.octeti);
    editie.adaugat = QDateTime::currentDateTimeUtc();
    return editie;
}

} // namespace

class TestFrmArhiva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this after each test function and after each row of a data-driven one, also
    // when the test has failed, so no test needs to close its own windows.
    void cleanup();

    void fiseVechi();
    void fiseVechiOprite();
    void fiseVechiEditieNoua();
    void butoaneleArhivei_data();
    void butoaneleArhivei();
    void arhivaNefolosibila();
    void deschidereaFerestrei_data();
    void deschidereaFerestrei();

    void listaCautareSiSortare();
    void sectiuniDupaTitluIntreEditii_data();
    void sectiuniDupaTitluIntreEditii();
    void sagetaSortarii();
    void listaMaiLungaDecatUnEcran_data();
    void listaMaiLungaDecatUnEcran();
    void deschidereSalvareSiVersiuni();
    void modificaDateleAjungInArhiva();
    void reevaluareLegataCuGraficul();
    void legareaAcelorasiNume();
    void exportCsvRandurileAratate();
    void dialogulDeExport();
    void exportCsvEsuat();
    void exportGrafic_data();
    void exportGrafic();
    void stergere_data();
    void stergere();
    void fisaDeschisaNuSeSterge();

    void tabulatorulTreceDeLista();
    void detaliileIntregi();
    void anteteleLungi();
    void stareaAceeasiPeste_data();
    void stareaAceeasiPeste();
    void stergereRefuzataInAltaCopie();
    void modelulCuFiseleServiciului();
    void modelulRedaRandurile_data();
    void modelulRedaRandurile();

private:
    frmMain* principala() { return Ia<frmMain>(IdFereastra::frmMain); }
    frmDate* date() { return Ia<frmDate>(IdFereastra::frmDate); }
    frmArhiva* arhiva() { return DacaExista<frmArhiva>(IdFereastra::frmArhiva); }
    // The old sheets' button clicked and folder chosen in the folder dialog it opens: the
    // window that brings them in; nullptr when the dialog or the window does not come.
    frmFiseVechi* aduFiseleVechi(const QString& folder)
    {
        Click(arhiva()->imgFiseVechi);
        frmFolder* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                dialog = arhiva()->findChild<frmFolder*>(QStringLiteral("frmFolder"));
                return dialog && dialog->isVisible();
            }) ||
            !dialog->lstDir->SeteazaCale(folder))
            return nullptr;
        Click(dialog->imgOK);
        frmFiseVechi* import = nullptr;
        const bool deschisa = QTest::qWaitFor([&] {
            import = arhiva()->findChild<frmFiseVechi*>(QStringLiteral("frmFiseVechi"));
            return import != nullptr;
        });
        return deschisa ? import : nullptr;
    }
    frmMB* mesaj() { return DacaExista<frmMB>(IdFereastra::frmMB); }
    frmIB* intrebare() { return DacaExista<frmIB>(IdFereastra::frmIB); }
    void deschideArhiva();
    void chestionar();
    qint64 pastreaza(const QString& nume, const QString& prenume, const QString& data, int v0, int v1,
                     int zile, const QUuid& anterioara = QUuid(),
                     const QString& adresa = QStringLiteral("Cluj"));
    QUuid uid(qint64 id);
    frmArhiva* deschideFereastra();
    void cauta(const QString& text);
    void alegeRandul(int rand);
    QStringList numeAfisate();
    void raspundeDialogului(const QString& cale);
    void completeazaDatele(const QString& nume, const QString& prenume);
    void raspunde(int sectiune, int varianta);
    void verificaSerii(const SeriiProgres& serii, const QList<QList<double>>& asteptate);
    void tasta(int tasta);

    QTemporaryDir m_dir;
    QString m_cale; // the archive file
    int m_arhive = 0;
    // The program's archive writer, while the case has one.
    ArhivareEvaluare* m_arhivare = nullptr;
};

void TestFrmArhiva::initTestCase()
{
    Pregateste();
    // A failure in initTestCase makes QtTest run none of the tests, which is right here: nearly
    // all of them write into this folder.
    QVERIFY(m_dir.isValid());
}

void TestFrmArhiva::cleanup()
{
    Curata();
    Programul().OpresteArhivarea();
    m_arhivare = nullptr;
}

// A keeper on a new archive file, as the start opens it.
void TestFrmArhiva::deschideArhiva()
{
    const QString chestionar = m_dir.filePath(QStringLiteral("resc.dat"));
    QFile f(chestionar);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("chestionarul testului");
    f.close();
    m_arhivare = &Programul().PornesteArhivarea();
    m_cale = m_dir.filePath(QStringLiteral("a%1/arhiva.sqlite").arg(++m_arhive));
    QCOMPARE(m_arhivare->Deschide(m_cale, chestionar), QString());
    QVERIFY(m_arhivare->Deschisa());
}

// "Fise vechi...": a folder chosen in the program's folder dialog, its sheets of past years
// brought in while the window shows each file done, then the totals; the list has them.
void TestFrmArhiva::fiseVechi()
{
    chestionar();
    // Two sheets of one child a year apart, written as the program writes them, and a letter.
    const QString folder = m_dir.filePath(QStringLiteral("fise vechi"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/2006")));
    const auto fisa = [](const QString& data, int v0, int v1, const QString& cale) {
        ModelTest::Evaluarea().SeteazaPersoana(
            {QStringLiteral("Popa"), QStringLiteral("Ion"), QStringLiteral("7"), QStringLiteral("Cluj"),
             QStringLiteral("usor"), QStringLiteral("Ionescu Maria"), QStringLiteral("psiholog"), data});
        ModelTest::Evaluarea().AlegeVarianta(0, 0, v0);
        ModelTest::Evaluarea().PuncteazaSectiune(0);
        ModelTest::Evaluarea().AlegeVarianta(1, 0, v1);
        ModelTest::Evaluarea().PuncteazaSectiune(1);
        QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit);
    };
    fisa(QStringLiteral("10.05.2005"), 1, 2, folder + QStringLiteral("/FISA Popa Ion.rtf"));
    fisa(QStringLiteral("11.05.2006"), 2, 2, folder + QStringLiteral("/2006/FISA Popa Ion.rtf"));
    QFile scrisoare(folder + QStringLiteral("/scrisoare.rtf"));
    QVERIFY(scrisoare.open(QIODevice::WriteOnly) && scrisoare.write("{\\rtf1 Draga parinte\\par}") > 0);
    scrisoare.close();
    // The questionnaire they were made with, as an edition the archive keeps.
    const ChestionarArhivat editie = EditiaPeEcran();
    chestionar();
    ModelTest::Evaluarea().SeteazaPersoana({});
    deschideArhiva();
    {
        Arhiva a(m_cale, OptiuniArhiva::Fereastra());
        a.importa({}, {editie});
    }
    QVERIFY(deschideFereastra());
    QVERIFY(numeAfisate().isEmpty());

    frmFiseVechi* import = aduFiseleVechi(folder);
    QVERIFY(import);
    QVERIFY(QTest::qWaitFor([&] { return import->isVisible() && import->imgInchide->isEnabled(); }));
    QCOMPARE(import->tblRezultate->rowCount(), 3);
    const auto celula = [&](int r, int c) { return import->tblRezultate->item(r, c)->text(); };
    QCOMPARE(celula(0, 0), QStringLiteral("FISA Popa Ion.rtf"));
    QCOMPARE(celula(0, 1), QStringLiteral("adusa"));
    QCOMPARE(celula(1, 1), QStringLiteral("adusa"));
    QCOMPARE(celula(2, 0), QStringLiteral("scrisoare.rtf"));
    QCOMPARE(celula(2, 1), QStringLiteral("refuzata"));
    QVERIFY2(celula(2, 2).contains(QStringLiteral("nu este o fisa")), qPrintable(celula(2, 2)));
    QCOMPARE(import->lblStare->text(), QStringLiteral("Gata."));
    QVERIFY2(import->lblTotal->text().startsWith(QStringLiteral(
                 "Aduse: 2; erau deja in arhiva: 0; refuzate: 1; copii legati: 1 (1 reevaluari).")),
             qPrintable(import->lblTotal->text()));
    Click(import->imgInchide);
    QTRY_COMPARE(numeAfisate(), QStringList({QStringLiteral("Popa Ion"), QStringLiteral("Popa Ion")}));

    // Each shows where it came from, in the list and in its details, and keeps the sheet itself:
    // Enter on it in the versions saves it, byte for byte as its file held it.
    const QAbstractItemModel* model = arhiva()->tblFise->model();
    QCOMPARE(model->index(0, ModelArhiva::Stare).data().toString(), QStringLiteral("din fisa veche"));
    alegeRandul(0);
    QVERIFY2(arhiva()->panDetalii->lblStare->text().endsWith(QStringLiteral(", din fisa veche")),
             qPrintable(arhiva()->panDetalii->lblStare->text()));
    QListWidget* versiuni = arhiva()->panDetalii->lstVersiuni;
    QCOMPARE(versiuni->count(), 1);
    QCOMPARE(versiuni->item(0)->text(), QStringLiteral("Fisa veche, din 'FISA Popa Ion.rtf'"));
    versiuni->setFocus();
    QTRY_VERIFY(versiuni->hasFocus());
    versiuni->setCurrentRow(0);
    const FisaVeche* veche = arhiva()->panDetalii->FisaVecheAleasa();
    QVERIFY(veche);
    QFile originala(veche->cale);
    QVERIFY(originala.open(QIODevice::ReadOnly));
    const QByteArray octeti = originala.readAll();
    QTest::keyClick(versiuni, Qt::Key_Return);
    const QString salvata = m_dir.filePath(QStringLiteral("salvate/FISA Popa Ion.rtf"));
    QVERIFY(QDir().mkpath(QFileInfo(salvata).path()));
    raspundeDialogului(salvata);
    QTRY_VERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Fisa veche a fost salvata ca '%1'.").arg(salvata));
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile scrisa(salvata);
    QVERIFY(scrisa.open(QIODevice::ReadOnly));
    QCOMPARE(scrisa.readAll(), octeti);
    QCOMPARE(scrisa.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// A sheet of a questionnaire the archive does not have: brought in with an edition built from it,
// counted in the totals; opened from the list it is only shown, with the results its sheet
// printed, its answers not to be changed; written again from the screen it is the sheet it was
// read from; nothing of it in the archive changes.
void TestFrmArhiva::fiseVechiEditieNoua()
{
    chestionar();
    const QString folder = m_dir.filePath(QStringLiteral("fise editie noua"));
    QVERIFY(QDir().mkpath(folder));
    ModelTest::Evaluarea().SeteazaPersoana({QStringLiteral("Popa"), QStringLiteral("Ion"),
                                            QStringLiteral("7"), QStringLiteral("Cluj"),
                                            QStringLiteral("usor"), QStringLiteral("Ionescu Maria"),
                                            QStringLiteral("psiholog"), QStringLiteral("10.05.2005")});
    ModelTest::Evaluarea().AlegeVarianta(0, 0, 1);
    ModelTest::Evaluarea().PuncteazaSectiune(0);
    ModelTest::Evaluarea().AlegeVarianta(1, 0, 2);
    ModelTest::Evaluarea().PuncteazaSectiune(1);
    const QString cale = folder + QStringLiteral("/FISA Popa Ion.rtf");
    QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit);
    QFile fisier(cale);
    QVERIFY(fisier.open(QIODevice::ReadOnly));
    const QByteArray originala = fisier.readAll();
    fisier.close();
    chestionar();
    ModelTest::Evaluarea().SeteazaPersoana({});
    deschideArhiva();
    QVERIFY(deschideFereastra());

    frmFiseVechi* import = aduFiseleVechi(folder);
    QVERIFY(import);
    QVERIFY(QTest::qWaitFor([&] { return import->isVisible() && import->imgInchide->isEnabled(); }));
    QCOMPARE(import->tblRezultate->rowCount(), 1);
    QCOMPARE(import->tblRezultate->item(0, 1)->text(), QStringLiteral("adusa"));
    QVERIFY2(import->tblRezultate->item(0, 2)->text().contains(QStringLiteral("editie noua")),
             qPrintable(import->tblRezultate->item(0, 2)->text()));
    QVERIFY2(import->lblTotal->text().contains(
                 QStringLiteral("Editii noi ale chestionarului, citite din fise: 1.")),
             qPrintable(import->lblTotal->text()));
    Click(import->imgInchide);
    QTRY_COMPARE(numeAfisate(), QStringList({QStringLiteral("Popa Ion")}));

    std::optional<FisaArhivata> inainte;
    QList<RandArhiva> listaInainte;
    {
        Arhiva a(m_cale, OptiuniArhiva::Citire());
        listaInainte = a.lista();
        QCOMPARE(listaInainte.size(), 1);
        inainte = a.citeste(*listaInainte[0].idLocal);
    }
    QVERIFY(inainte);
    QCOMPARE(inainte->sectiuni[0].punctaj, 1);
    QCOMPARE(inainte->sectiuni[1].punctaj, 2);
    alegeRandul(0);
    Click(arhiva()->imgDeschide);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    Activeaza(principala());
    QCOMPARE(principala()->lblNume->text(), QStringLiteral("Popa"));
    QCOMPARE(principala()->lblProc[0]->text(), QStringLiteral("50%"));
    QCOMPARE(principala()->lblProc[1]->text(), QStringLiteral("100%"));
    QCOMPARE(principala()->lblServer->text(), QStringLiteral("doar citire"));
    QVERIFY2(principala()->lblServer->toolTip().contains(QStringLiteral("fisa veche")),
             qPrintable(principala()->lblServer->toolTip()));
    QVERIFY(!principala()->imgTest[0]->isEnabled());
    QVERIFY(!principala()->imgModificaDatele->isEnabled());
    // Written again from the screen: the sheet it was read from.
    QCOMPARE(OctetiRTF(ConstruiesteFisaRTF(ModelTest::Evaluarea())), originala);
    // No answer changes it: there are no points to score one with.
    ModelTest::Evaluarea().AlegeVarianta(0, 0, 0);
    ModelTest::Evaluarea().PuncteazaSectiune(0);
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 1);
    QCOMPARE(principala()->lblProc[0]->text(), QStringLiteral("50%"));

    // Left for a new sheet: the archive holds it as it was.
    ReseteazaFisa(ModelTest::Evaluarea());
    m_arhivare->Goleste();
    Arhiva a(m_cale, OptiuniArhiva::Citire());
    QCOMPARE(a.citeste(inainte->id), inainte);
    QCOMPARE(a.lista(), listaInainte);
}

// "X" in the middle of a folder: the sheets brought in until then stay, and are those listed.
void TestFrmArhiva::fiseVechiOprite()
{
    chestionar();
    const QString folder = m_dir.filePath(QStringLiteral("fise oprite"));
    QVERIFY(QDir().mkpath(folder));
    constexpr int kFise = 300;
    for (int i = 0; i < kFise; ++i) {
        ModelTest::Evaluarea().SeteazaPersoana({QStringLiteral("Copil%1").arg(i), QStringLiteral("Ion"),
                                                QStringLiteral("7"), QStringLiteral("Cluj"),
                                                QStringLiteral("usor"), QStringLiteral("Ionescu Maria"),
                                                QStringLiteral("psiholog"), QStringLiteral("10.05.2005")});
        ModelTest::Evaluarea().AlegeVarianta(0, 0, i % 3);
        ModelTest::Evaluarea().PuncteazaSectiune(0);
        ModelTest::Evaluarea().PuncteazaSectiune(1);
        QVERIFY(
            SalveazaFisaRTF(ModelTest::Evaluarea(),
                            folder + QStringLiteral("/FISA Copil%1 Ion.rtf").arg(i, 3, 10, QLatin1Char('0')))
                .reusit);
    }
    const ChestionarArhivat editie = EditiaPeEcran();
    chestionar();
    ModelTest::Evaluarea().SeteazaPersoana({});
    deschideArhiva();
    {
        Arhiva a(m_cale, OptiuniArhiva::Fereastra());
        a.importa({}, {editie});
    }
    QVERIFY(deschideFereastra());

    frmFiseVechi* import = aduFiseleVechi(folder);
    QVERIFY(import && import->imgRenunta->isEnabled());
    Click(import->imgRenunta);
    QVERIFY(!import->imgRenunta->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return import->imgInchide->isEnabled(); }));
    QCOMPARE(import->lblStare->text(), QStringLiteral("Oprit: fisele aduse pana acum raman in arhiva."));
    const int aduse = import->tblRezultate->rowCount();
    QVERIFY2(aduse < kFise, qPrintable(QString::number(aduse)));
    for (int r = 0; r < aduse; ++r)
        QCOMPARE(import->tblRezultate->item(r, 1)->text(), QStringLiteral("adusa"));
    Click(import->imgInchide);
    QTRY_COMPARE(numeAfisate().size(), aduse);
}

void TestFrmArhiva::butoaneleArhivei_data()
{
    QTest::addColumn<int>("fereastra");
    QTest::addColumn<QString>("buton");
    QTest::addColumn<QRect>("locTwips");
    QTest::addColumn<QSize>("marimeFereastra");
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel: 8250, 7920, 1455, 390
    // is then a button of 97 by 26 at 550, 528. It ends at 647, 554, inside the 772 by 571 window.
    QTest::newRow("frmMain imgArhiva")
        << int(IdFereastra::frmMain) << "imgArhiva" << QRect(8250, 7920, 1455, 390) << QSize(772, 571);
    QTest::newRow("frmMain imgModificaDatele") << int(IdFereastra::frmMain) << "imgModificaDatele"
                                               << QRect(1410, 7920, 1635, 405) << QSize(772, 571);
    QTest::newRow("frmDate imgArhiva")
        << int(IdFereastra::frmDate) << "imgArhiva" << QRect(5880, 5340, 1455, 390) << QSize(563, 412);
}

// The new buttons fit the window beside its controls: none moved, none covered, the
// window's size as before.
void TestFrmArhiva::butoaneleArhivei()
{
    QFETCH(int, fereastra);
    QFETCH(QString, buton);
    QFETCH(QRect, locTwips);
    QFETCH(QSize, marimeFereastra);
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    QWidget* w = Ferestre::Ia(IdFereastra(fereastra));
    Ferestre::Arata(IdFereastra(fereastra));
    QCOMPARE(w->size(), marimeFereastra);
    auto* b = w->findChild<ButonImagine*>(buton);
    QVERIFY(b);
    QCOMPARE(b->geometry(), RectTwips(locTwips.x(), locTwips.y(), locTwips.width(), locTwips.height()));
    QVERIFY(w->rect().contains(b->geometry()));
    QCOMPARE(b->Imagine().size(), b->size());
    for (QWidget* altul : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (altul == b || altul->isHidden() || altul->objectName() == QLatin1String("lblCaption"))
            continue;
        // The row backgrounds of the main window are pictures under the rows, far above.
        QVERIFY2(!altul->geometry().intersects(b->geometry()), qPrintable(QStringLiteral("%1 %2,%3 %4x%5")
                                                                              .arg(altul->objectName())
                                                                              .arg(altul->x())
                                                                              .arg(altul->y())
                                                                              .arg(altul->width())
                                                                              .arg(altul->height())));
    }
}

void TestFrmArhiva::arhivaNefolosibila()
{
    // Without an archive (it could not be opened at start) the button says so.
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra::frmMain);
    Click(principala()->imgArhiva);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblCaption->text(), QStringLiteral("Arhiva"));
    QVERIFY2(mesaj()->lblMessage->text().startsWith(QStringLiteral("Arhiva nu poate fi folosita.")),
             qPrintable(mesaj()->lblMessage->text()));
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
}

void TestFrmArhiva::deschidereaFerestrei_data()
{
    // The id travels as an int because QtTest columns need a registered metatype; the test turns
    // it back into IdFereastra.
    QTest::addColumn<int>("fereastra");
    QTest::newRow("din fereastra principala") << int(IdFereastra::frmMain);
    QTest::newRow("din formularul de date") << int(IdFereastra::frmDate);
}

void TestFrmArhiva::deschidereaFerestrei()
{
    QFETCH(int, fereastra);
    deschideArhiva();
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    Ferestre::Arata(IdFereastra(fereastra));
    Click(Ferestre::Ia(IdFereastra(fereastra))->findChild<ButonImagine*>(QStringLiteral("imgArhiva")));
    QVERIFY(arhiva() && arhiva()->isVisible());
    Activeaza(arhiva());
    QCOMPARE(arhiva()->ImagineFundal().size(), QSize(899, 659));
    QCOMPARE(arhiva()->size(), QSize(900, 660));
    QCOMPARE(arhiva()->lblCaption->text(), QStringLiteral("Arhiva"));
    // The window it was opened from stays as it was.
    QVERIFY(Vizibila(IdFereastra(fereastra)));

    Click(arhiva()->imgInchide);
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
    QCOMPARE(gSfarsituri, 0);
}

// ---- fixture -------------------------------------------------------------------------

// Two sections of one question each; variant v is worth v points of 2.
void TestFrmArhiva::chestionar()
{
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
}

// A saved evaluation with one kept version, the answers v0 and v1, begun `zile` days ago.
qint64 TestFrmArhiva::pastreaza(const QString& nume, const QString& prenume, const QString& data, int v0,
                                int v1, int zile, const QUuid& anterioara, const QString& adresa)
{
    FisaArhivata f;
    f.uid = QUuid::createUuid();
    f.creata = QDateTime::currentDateTimeUtc().addDays(-zile);
    f.modificata = f.creata.addSecs(600);
    f.nume = nume;
    f.prenume = prenume;
    f.varsta = QStringLiteral("7");
    f.adresa = adresa;
    f.tipHandicap = QStringLiteral("grav");
    f.numeCompletator = QStringLiteral("Ionescu Maria");
    f.functiaLocMunca = QStringLiteral("psiholog");
    f.dataCompletarii = data;
    f.sha256Chestionar = m_arhivare->Sha256Chestionar();
    f.anterioara = anterioara;
    f.schimbata = f.modificata;
    f.inchisa = true;
    for (int i = 0; i < 2; ++i) {
        SectiuneArhivata s;
        s.titlu = ModelTest::Evaluarea().Sectiuni()[i].nume;
        const int v = i == 0 ? v0 : v1;
        s.variante = {qint16(v)};
        s.punctata = true;
        s.punctaj = qint16(v);
        s.punctajMaxim = 2;
        s.procent = float(v * 50);
        s.intrebareCurenta = 0;
        f.sectiuni.append(s);
    }
    f.stare = StareFisa::Salvata;
    f.evenimente.append({TipEveniment::Salvare, f.modificata,
                         m_dir.filePath(QStringLiteral("FISA %1.rtf").arg(nume)), QString()});
    m_arhivare->Executa([&](Arhiva& a) { a.scrie(f, true); });
    return f.id;
}

QUuid TestFrmArhiva::uid(qint64 id)
{
    std::optional<FisaArhivata> f;
    m_arhivare->Executa([&](Arhiva& a) { f = a.citeste(id); });
    // An id that is not in the archive gives a null uid; passed on as anterioara, that would make
    // a record without a link.
    return f ? f->uid : QUuid();
}

// The archive window as the main window's button opens it.
frmArhiva* TestFrmArhiva::deschideFereastra()
{
    Ferestre::Arata(IdFereastra::frmMain);
    Click(principala()->imgArhiva);
    // Carries out the deletions put off with deleteLater, which a test outside the event loop
    // would otherwise not see happen. A window closed a moment ago could still be found without
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (arhiva())
        Activeaza(arhiva());
    // Null when the click did not open the window, which is why callers wrap the call in QVERIFY.
    return arhiva();
}

// A key pressed on the keyboard: it goes to the control that has the focus.
void TestFrmArhiva::tasta(int tasta)
{
    // No control has the focus while none of the program's windows is active, so a test has to
    // activate the archive window before it uses this.
    QWidget* control = QApplication::focusWidget();
    QVERIFY(control);
    QTest::keyClick(control, Qt::Key(tasta));
}

void TestFrmArhiva::cauta(const QString& text)
{
    // The old text is cleared first, since keyClicks adds at the cursor. With an empty text
    // nothing is typed and clearing alone brings all the rows back.
    arhiva()->txtCauta->clear();
    QTest::keyClicks(arhiva()->txtCauta, text);
}

void TestFrmArhiva::alegeRandul(int rand)
{
    // rand is the row as displayed, after search and sort, not a record's id.
    const QModelIndex i = arhiva()->tblFise->model()->index(rand, 0);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // table. The row must be in sight: for one scrolled away the point would lie outside.
    QTest::mouseClick(arhiva()->tblFise->viewport(), Qt::LeftButton, {},
                      arhiva()->tblFise->visualRect(i).center());
}

QStringList TestFrmArhiva::numeAfisate()
{
    QStringList nume;
    // Reads the model and not the painted cells, so it gives the rows that pass the search, in the
    // current order, including those below the visible part.
    const ModelArhiva* m = arhiva()->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        nume << m->Rand(r).nume + QLatin1Char(' ') + m->Rand(r).prenume;
    return nume;
}

// The file dialog an export asks its name in, answered with cale as the user gives it:
// the folder chosen in its list, the name typed, then OK.
void TestFrmArhiva::raspundeDialogului(const QString& cale)
{
    frmExport* dialog = nullptr;
    // The dialog is looked up afresh on each poll, since it may appear some time after the click;
    // the wait gives up after QtTest's default timeout.
    QVERIFY(QTest::qWaitFor([&] {
        dialog = arhiva()->findChild<frmExport*>(QStringLiteral("frmExport"));
        return dialog && dialog->isVisible();
    }));
    // SeteazaCale reports whether the folder could be chosen, so a missing folder fails here and
    // not later as a missing file. The path is split in two: the folder goes in the list and the
    // bare name in the box.
    QVERIFY(dialog->lstDir->SeteazaCale(QFileInfo(cale).absolutePath()));
    dialog->txtFileName->setText(QFileInfo(cale).fileName());
    Click(dialog->imgOK);
    // Without this the closed dialog could still be a child of the window, and the next export's
    // lookup by name might find it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- the list --------------------------------------------------------------------------

void TestFrmArhiva::listaCautareSiSortare()
{
    deschideArhiva();
    chestionar();
    // Written oldest first, so the opening order has to be the reverse of the order of writing.
    // The sections hold 50/50, 100/0 and 0/100 percent, a different first value in each record for
    // the sort by section.
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ștefan"), QStringLiteral("01.02.2023"), 2, 0, 20);
    pastreaza(QStringLiteral("Pop"), QStringLiteral("Maria"), QStringLiteral("5.5.2022"), 0, 2, 10);
    QVERIFY(deschideFereastra());

    // The most recently changed first.
    QCOMPARE(numeAfisate(), QStringList({"Pop Maria", "Ionescu Ștefan", "Popescu Ana"}));
    QCOMPARE(arhiva()->lblNumar->text(), QStringLiteral("3 evaluari in arhiva"));
    QCOMPARE(arhiva()->tblFise->model()->headerData(ModelArhiva::PrimaSectiune, Qt::Horizontal).toString(),
             QStringLiteral("A. Unu"));
    // Row 2 is the oldest record, whose first answer was variant 1 of 2 points, hence 50%.
    const QModelIndex procent = arhiva()->tblFise->model()->index(2, ModelArhiva::PrimaSectiune);
    QCOMPARE(procent.data().toString(), QStringLiteral("50%"));
    // The plain number behind the displayed text, which a sort can use where "100%" as text would
    // come before "50%".
    QCOMPARE(procent.data(ModelArhiva::RolProcent).toDouble(), 50.0);

    // As typed: case and accents don't matter; every word must be found.
    cauta(QStringLiteral("stefan"));
    // The typed "stefan" has to match "Ștefan", a letter with a diacritic and a capital at once.
    // The label changes from the total to the number found out of the total.
    QCOMPARE(numeAfisate(), QStringList({"Ionescu Ștefan"}));
    QCOMPARE(arhiva()->lblNumar->text(), QStringLiteral("Gasite: 1 din 3"));
    cauta(QStringLiteral("POP"));
    // "POP" matches a part of a name, so the longer surname is found too.
    QCOMPARE(numeAfisate(), QStringList({"Pop Maria", "Popescu Ana"}));
    cauta(QStringLiteral("pop ana"));
    // The words may be found in different fields: "pop" in the surname and "ana" in the first
    // name. The other record has "pop" but no "ana" and drops out.
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana"}));
    cauta(QString());
    QCOMPARE(numeAfisate().size(), 3);

    // Sorted by a column's header, both ways; the typed date as a date.
    arhiva()->tblFise->sortByColumn(ModelArhiva::Nume, Qt::AscendingOrder);
    QCOMPARE(numeAfisate(), QStringList({"Ionescu Ștefan", "Pop Maria", "Popescu Ana"}));
    arhiva()->tblFise->sortByColumn(ModelArhiva::DataCompletarii, Qt::DescendingOrder);
    // By date this is 2024, 2023, 2022. Compared as text, "5.5.2022" would come first in
    // descending order, so this fails if the typed date is not parsed, also without its leading
    // zeros.
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana", "Ionescu Ștefan", "Pop Maria"}));
    arhiva()->tblFise->sortByColumn(ModelArhiva::PrimaSectiune, Qt::DescendingOrder);
    // By number the order is 100, 50, 0. As text, descending, "50%" would stand before "100%".
    QCOMPARE(numeAfisate(), QStringList({"Ionescu Ștefan", "Popescu Ana", "Pop Maria"}));
    // The search keeps the order chosen.
    cauta(QStringLiteral("pop"));
    // Both rows match "pop" and stand in the section's descending order, 50 before 0; by last
    // change they would be the other way round.
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana", "Pop Maria"}));
}

void TestFrmArhiva::sectiuniDupaTitluIntreEditii_data()
{
    QTest::addColumn<int>("noi"); // evaluations of the current edition, the newest
    QTest::newRow("putine") << 2;
    // The older edition's rows come only with the rest of the list, read in the background.
    QTest::newRow("editia veche dupa primele randuri") << 230;
}

// Evaluations of two editions, the later one without a section of the earlier and with one
// it lacked: the list's section columns are every title of both, and each cell is the
// evaluation's own section of that title, empty where its edition has none.
void TestFrmArhiva::sectiuniDupaTitluIntreEditii()
{
    QFETCH(int, noi);
    deschideArhiva();
    chestionar();
    const QStringList veche{"A. Autonomie", "B. Igiena si sanatate", "C. Comunicare"};
    const QStringList noua{"A. Autonomie", "C. Comunicare", "D. Joc si timp liber"};
    QList<FisaArhivata> fise;
    const QDateTime inceput = QDateTime::currentDateTimeUtc().addDays(-60);
    for (int i = 0; i < noi + 3; ++i) {
        const bool deLaVeche = i < 3;
        FisaArhivata f;
        f.uid = QUuid::createUuid();
        f.creata = inceput.addSecs(60 * i);
        f.modificata = f.creata;
        f.nume = QStringLiteral("Nume%1").arg(i, 3, 10, QLatin1Char('0'));
        f.prenume = deLaVeche ? QStringLiteral("Veche") : QStringLiteral("Noua");
        f.sha256Chestionar = deLaVeche ? QString(64, QLatin1Char('a')) : m_arhivare->Sha256Chestionar();
        f.inchisa = true;
        const QStringList& titluri = deLaVeche ? veche : noua;
        for (qsizetype k = 0; k < titluri.size(); ++k) {
            SectiuneArhivata s;
            s.titlu = titluri[k];
            // One section left unscored; the others each with a value of its own.
            s.punctata = !(i == 1 && k == 2);
            s.punctaj = qint16(1 + (i + k) % 4);
            s.punctajMaxim = 4;
            s.procent = float(s.punctaj) * 25.0f;
            f.sectiuni.append(s);
        }
        fise.append(f);
    }
    m_arhivare->Executa([&](Arhiva& a) { QCOMPARE(a.importa(fise).adaugate.size(), fise.size()); });
    QVERIFY(deschideFereastra());
    ModelArhiva* model = arhiva()->Model();
    QTRY_VERIFY(!model->SeIncarca());
    QCOMPARE(model->rowCount(), fise.size());

    const QStringList toate{"A. Autonomie", "C. Comunicare", "D. Joc si timp liber", "B. Igiena si sanatate"};
    QStringList antete;
    for (int c = ModelArhiva::PrimaSectiune; c < model->columnCount(); ++c)
        antete.append(model->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(antete, toate);

    QHash<QString, const FisaArhivata*> dupaNume;
    for (const FisaArhivata& f : std::as_const(fise))
        dupaNume.insert(f.nume, &f);
    for (int rand = 0; rand < model->rowCount(); ++rand) {
        const FisaArhivata& f = *dupaNume.value(model->index(rand, ModelArhiva::Nume).data().toString());
        for (int c = ModelArhiva::PrimaSectiune; c < model->columnCount(); ++c) {
            const QString titlu = antete[c - ModelArhiva::PrimaSectiune];
            const auto s = std::find_if(f.sectiuni.begin(), f.sectiuni.end(),
                                        [&](const SectiuneArhivata& x) { return x.titlu == titlu; });
            const bool plin = s != f.sectiuni.end() && s->punctata;
            const QModelIndex celula = model->index(rand, c);
            const QString unde = f.nume + QStringLiteral(" / ") + titlu;
            QVERIFY2(celula.data().toString() == (plin ? TextProcent(s->procent) : QString()),
                     qPrintable(unde));
            QVERIFY2(celula.data(ModelArhiva::RolProcent) ==
                         (plin ? QVariant(double(s->procent)) : QVariant()),
                     qPrintable(unde));
            QVERIFY2(celula.data(Qt::ToolTipRole).toString().startsWith(plin ? titlu : QString()),
                     qPrintable(unde));
        }
        // Each row names its edition: the program's own (not kept by the archive yet, so
        // numbered after the kept ones) and one the archive does not have.
        QCOMPARE(model->index(rand, ModelArhiva::Editia).data().toString(),
                 f.prenume == QLatin1String("Veche")
                     ? QStringLiteral("Editie care nu este in arhiva (editie mai veche)")
                     : QStringLiteral("Editia 1"));
    }

    // Sorted by a section only the older edition has: its rows by their value, the others
    // (no value) first.
    const int igiena = ModelArhiva::PrimaSectiune + 3;
    arhiva()->tblFise->sortByColumn(igiena, Qt::DescendingOrder);
    for (int rand = 0; rand < 3; ++rand)
        QCOMPARE(model->index(rand, ModelArhiva::Prenume).data().toString(), QStringLiteral("Veche"));
    QVERIFY(model->index(0, igiena).data(ModelArhiva::RolProcent).toDouble() >=
            model->index(1, igiena).data(ModelArhiva::RolProcent).toDouble());
}

// More evaluations than the window reads at once: the first rows are shown at once and
// the rest read in the background, yet the end of the list, a search and a sort see every
// row, whenever they come.
void TestFrmArhiva::listaMaiLungaDecatUnEcran_data()
{
    QTest::addColumn<QString>("fapta");
    QTest::newRow("capatul listei") << "capat";
    QTest::newRow("cautare") << "cautare";
    QTest::newRow("sortare") << "sortare";
}

void TestFrmArhiva::listaMaiLungaDecatUnEcran()
{
    QFETCH(QString, fapta);
    // Has to stay above the number of rows the window reads in its first go, or the background
    // reading would not be exercised.
    constexpr int kFise = 450;
    deschideArhiva();
    chestionar();
    QList<FisaArhivata> fise;
    const QDateTime inceput = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < kFise; ++i) {
        FisaArhivata f;
        f.uid = QUuid::createUuid();
        // One minute apart gives each record its own moment, so the order by change has no ties.
        // The last is 449 minutes after the start, about seven and a half hours, still well in the
        // past.
        f.creata = inceput.addSecs(60 * i);
        f.modificata = f.creata; // the newest last
        // Padded to three digits, so the order by name as text is also the order by number:
        // Nume007 before Nume010.
        f.nume = QStringLiteral("Nume%1").arg(i, 3, 10, QLatin1Char('0'));
        f.prenume = QStringLiteral("Ana");
        f.sha256Chestionar = m_arhivare->Sha256Chestionar();
        f.inchisa = true;
        fise.append(f);
    }
    // Imported in one call instead of 450 separate writes. A failed QCOMPARE in here leaves the
    // lambda alone, with the failure recorded.
    m_arhivare->Executa([&](Arhiva& a) { QCOMPARE(a.importa(fise).adaugate.size(), kFise); });
    QVERIFY(deschideFereastra());
    ModelArhiva* model = arhiva()->Model();
    // Checked without waiting: the label must give the whole number at once, even with rows still
    // to be read.
    QCOMPARE(arhiva()->lblNumar->text(), QStringLiteral("%1 evaluari in arhiva").arg(kFise));
    // The highest number has the latest change, so it heads the list.
    QCOMPARE(numeAfisate().first(), QStringLiteral("Nume449 Ana"));

    if (fapta == QLatin1String("capat")) {
        // Ctrl+End in the list, once the rest has come: the oldest evaluation, in sight.
        QTRY_VERIFY(!model->SeIncarca());
        arhiva()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(arhiva()));
        // The search box takes the focus when the window opens; one Tab from there reaches the
        // list.
        QTRY_COMPARE(QApplication::focusWidget(), arhiva()->txtCauta);
        tasta(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), arhiva()->tblFise);
        // Ctrl+End makes the very last cell current, which takes the view to row 449.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        const QModelIndex ultimul = arhiva()->tblFise->currentIndex();
        QCOMPARE(ultimul.row(), kFise - 1);
        // The last row by change is the first record made, number 0.
        QCOMPARE(model->Rand(ultimul.row()).nume, QStringLiteral("Nume000"));
        QVERIFY(arhiva()->tblFise->viewport()->rect().contains(arhiva()->tblFise->visualRect(ultimul)));
    } else if (fapta == QLatin1String("cautare")) {
        // Typed at once, perhaps before the rest has come: far down the list.
        cauta(QStringLiteral("nume007"));
        // Nume007 stands at row 442 of the opening order (449 - 7). It is compared without a wait,
        // so the search itself must see to the rows not read yet.
        QCOMPARE(numeAfisate(), QStringList({"Nume007 Ana"}));
        QCOMPARE(arhiva()->lblNumar->text(), QStringLiteral("Gasite: 1 din %1").arg(kFise));
        cauta(QString());
        QCOMPARE(model->rowCount(), kFise);
    } else {
        arhiva()->tblFise->sortByColumn(ModelArhiva::Nume, Qt::AscendingOrder);
        // Again no wait: a sort over the first rows alone would give a wrong first and last name,
        // so all 450 have to be there when the sort returns.
        QCOMPARE(model->rowCount(), kFise);
        QCOMPARE(numeAfisate().first(), QStringLiteral("Nume000 Ana"));
        QCOMPARE(numeAfisate().last(), QStringLiteral("Nume449 Ana"));
        arhiva()->tblFise->sortByColumn(ModelArhiva::Modificata, Qt::AscendingOrder);
        // Ascending by change puts the oldest first, the reverse of the opening order.
        QCOMPARE(numeAfisate().first(), QStringLiteral("Nume000 Ana"));
    }
    // Nothing left waiting: the list is whole and stays so.
    QTRY_VERIFY(!model->SeIncarca());
    // The late arrival of background rows must neither add a record twice nor lose one.
    QCOMPARE(model->NumarTotal(), kFise);
}

namespace
{

// Which way the sort arrow drawn at the right end of a heading points: +1 down (widest at the
// top), -1 up, 0 when there is none.
int SensSageata(QHeaderView* antet, int coloana)
{
    // The picture is read with widget coordinates below, so it has to have one image pixel for
    // each widget pixel.
    const QImage imagine = antet->grab().toImage();
    // The section's position already takes scrolling into account. The strip read is the 14
    // columns ending three pixels short of the section's right edge, so its border line is not
    // counted.
    const int dreapta = antet->sectionViewportPosition(coloana) + antet->sectionSize(coloana) - 3;
    QList<int> latimi;
    // For each line of the strip, counts the pixels darker than mid grey. A triangle pointing down
    // gives shrinking widths, such as 9, 7, 5, 3, 1; lines without a dark pixel are left out, so
    // the first and last entries are the triangle's own ends.
    for (int y = 0; y < imagine.height(); ++y) {
        int latime = 0;
        for (int x = dreapta - 14; x < dreapta; ++x)
            latime += qGray(imagine.pixel(x, y)) < 128 ? 1 : 0;
        if (latime > 0)
            latimi.append(latime);
    }
    // Fewer than two lines, or ends equally wide, are not a triangle. This also returns before
    // first() and last() could be called on an empty list.
    if (latimi.size() < 2 || latimi.first() == latimi.last())
        return 0;
    // With widths 9 to 1 the first is larger and the result is 1, pointing down; with 1 to 9 it is
    // -1.
    return latimi.first() > latimi.last() ? 1 : -1;
}

} // namespace

// Newest first, the arrow points down, as in the file lists evaluators know; a click on the
// heading turns the order and the arrow round.
void TestFrmArhiva::sagetaSortarii()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    pastreaza(QStringLiteral("Pop"), QStringLiteral("Maria"), QStringLiteral("5.5.2022"), 0, 2, 10);
    QVERIFY(deschideFereastra());
    QHeaderView* antet = arhiva()->tblFise->horizontalHeader();
    QCOMPARE(antet->objectName(), QStringLiteral("antetFise"));
    QCOMPARE(numeAfisate(), QStringList({"Pop Maria", "Popescu Ana"}));
    // The window opens sorted by last change, so the arrow stands at that heading and a column not
    // sorted by has none.
    QCOMPARE(SensSageata(antet, ModelArhiva::Modificata), 1);
    QCOMPARE(SensSageata(antet, ModelArhiva::Nume), 0);

    // Ten pixels from the left edge of the heading keeps the click off the boundary, where a press
    // would resize the column instead of sorting.
    const QPoint titlu(antet->sectionViewportPosition(ModelArhiva::Modificata) + 10, antet->height() / 2);
    // A header takes its mouse events on the viewport, as the table does, and titlu is in the
    // viewport's coordinates.
    QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, titlu);
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana", "Pop Maria"}));
    QCOMPARE(SensSageata(antet, ModelArhiva::Modificata), -1);
}

// ---- open, save again, the versions ---------------------------------------------------

// The person typed on the data form, as at the start of a sheet.
void TestFrmArhiva::completeazaDatele(const QString& nume, const QString& prenume)
{
    Ferestre::Arata(IdFereastra::frmDate);
    const QList<QPair<QWidget*, QString>> texte{{date()->txtNume, nume},
                                                {date()->txtPrenume, prenume},
                                                {date()->txtVarsta, "6"},
                                                {date()->txtAdresa, "Iasi"},
                                                {date()->txtTipHandicap, "usor"},
                                                {date()->txtNumePrenumeComp, "Ionescu Maria"},
                                                {date()->txtFuncLocMunca, "psiholog"},
                                                {date()->txtData, "01.06.2025"}};
    // Typed key by key, so the boxes' own handling of input runs as it does for a user. The keys
    // add to what a box holds, so the form has to be empty.
    for (const auto& [caseta, text] : texte)
        QTest::keyClicks(caseta, text);
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Vizibila(IdFereastra::frmMain));
}

// Answers the only question of section i with variant v and goes back to the main window.
void TestFrmArhiva::raspunde(int sectiune, int varianta)
{
    // The main window may have lost activation to a form or message closed just before, so it is
    // made active again before the click.
    Activeaza(principala());
    Click(principala()->imgTest[sectiune]);
    auto* test = DacaExista<frmTest>(IdFereastra::frmTest);
    QVERIFY(test && test->isVisible());
    // The index counts from 0, the same as in pastreaza, so variant 2 is the one worth 2 points.
    QTest::mouseClick(test->optVariante[varianta], Qt::LeftButton);
    // It takes two clicks on imgNext to get out of a section with a single question; the check
    // below fails if the window is still there. A section with more questions would need more
    // clicks.
    Click(test->imgNext);
    Click(test->imgNext);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Vizibila(IdFereastra::frmTest));
}

void TestFrmArhiva::deschidereSalvareSiVersiuni()
{
    deschideArhiva();
    chestionar();
    const qint64 popescu =
        pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ștefan"), QStringLiteral("01.02.2023"), 2, 0, 20);
    // Another evaluation is on screen, begun on the data form.
    completeazaDatele(QStringLiteral("Vasile"), QStringLiteral("Ion"));
    raspunde(0, 2);

    QVERIFY(deschideFereastra());
    cauta(QStringLiteral("popescu"));
    alegeRandul(0);
    QCOMPARE(*arhiva()->Aleasa()->idLocal, popescu);
    QCOMPARE(arhiva()->panDetalii->lstVersiuni->count(), 1);
    Click(arhiva()->imgDeschide);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The main window shows it, as the restore at start does; the message says which.
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
    QVERIFY(Vizibila(IdFereastra::frmMain));
    Activeaza(principala());
    QCOMPARE(principala()->lblNume->text(), QStringLiteral("Popescu"));
    QCOMPARE(principala()->lblProc[0]->text(), QStringLiteral("50%"));
    QVERIFY(!principala()->lblProc[1]->isHidden());
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 1);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblMessage->text(),
             QStringLiteral(
                 "Fisa Vasile Ion a ramas in arhiva.\rAcum este deschisa fisa Popescu Ana din 12.03.2024."));
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An answer changed, then saved again through the save dialog.
    raspunde(0, 2);
    QCOMPARE(principala()->lblProc[0]->text(), QStringLiteral("100%"));
    Click(principala()->imgSalveazaFisa);
    auto* salveaza = DacaExista<frmSalveaza>(IdFereastra::frmSalveaza);
    QVERIFY(salveaza && salveaza->isVisible());
    const QString folder = m_dir.filePath(QStringLiteral("fise"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(salveaza->lstDir->SeteazaCale(folder));
    Click(salveaza->imgSalveazaFisa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.rtf")}).size(), 1);
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Both versions in the record's details, and the one before kept whole in the list.
    QVERIFY(deschideFereastra());
    QCOMPARE(arhiva()->Model()->NumarTotal(), 3);
    cauta(QStringLiteral("popescu"));
    alegeRandul(0);
    QCOMPARE(arhiva()->panDetalii->lstVersiuni->count(), 2);
    QVERIFY2(arhiva()->panDetalii->lstVersiuni->item(0)->toolTip().contains(QStringLiteral("A. Unu: 50%")),
             qPrintable(arhiva()->panDetalii->lstVersiuni->item(0)->toolTip()));
    QVERIFY2(arhiva()->panDetalii->lstVersiuni->item(1)->toolTip().contains(QStringLiteral("A. Unu: 100%")),
             qPrintable(arhiva()->panDetalii->lstVersiuni->item(1)->toolTip()));
    QVERIFY(arhiva()->panDetalii->lstVersiuni->item(1)->text().contains(
        QDir(folder).entryList({QStringLiteral("*.rtf")}).value(0)));
    cauta(QStringLiteral("vasile"));
    QCOMPARE(numeAfisate(), QStringList({"Vasile Ion"}));
    QCOMPARE(arhiva()->Model()->Rand(0).sectiuni[0].procent, 100.0f);
}

void TestFrmArhiva::modificaDateleAjungInArhiva()
{
    deschideArhiva();
    chestionar();
    completeazaDatele(QStringLiteral("Vasile"), QStringLiteral("Ion"));
    Click(principala()->imgModificaDatele);
    // The form comes back filled in, so the old name is selected for the typed one to replace it.
    date()->txtNume->selectAll();
    QTest::keyClicks(date()->txtNume, QStringLiteral("Vasilescu"));
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes before the direct read, so that changes the keeper still has waiting are in the
    // archive by then.
    m_arhivare->Goleste();
    QList<RandArhiva> randuri;
    m_arhivare->Executa([&](Arhiva& a) { randuri = a.lista(); });
    // Correcting the name must update the record in place; a second record would mean the sheet
    // was taken for a new one.
    QCOMPARE(randuri.size(), 1);
    QCOMPARE(randuri[0].nume, QStringLiteral("Vasilescu"));
    QCOMPARE(randuri[0].uid, m_arhivare->UidCurent());
}

// ---- re-evaluation, links, progress ---------------------------------------------------

// The chart's data: both sections, their percentage at each evaluation in date order.
void TestFrmArhiva::verificaSerii(const SeriiProgres& serii, const QList<QList<double>>& asteptate)
{
    QCOMPARE(serii.sectiuni, QStringList({"A. Unu", "B. Doi"}));
    // The dates are as many as the evaluations, so the length of one section's expected row gives
    // their number; asteptate must not be empty.
    QCOMPARE(serii.date.size(), asteptate[0].size());
    QCOMPARE(serii.valori.size(), asteptate.size());
    for (int s = 0; s < asteptate.size(); ++s) {
        QCOMPARE(serii.valori[s].size(), asteptate[s].size());
        for (int e = 0; e < asteptate[s].size(); ++e) {
            // A value is optional, so it has to be checked before it is dereferenced on the next
            // line.
            QVERIFY(serii.valori[s][e].has_value());
            // Equality is fine for these floats: the values used are 0, 50 and 100, which convert
            // to double without rounding.
            QCOMPARE(double(*serii.valori[s][e]), asteptate[s][e]);
        }
    }
}

void TestFrmArhiva::reevaluareLegataCuGraficul()
{
    deschideArhiva();
    chestionar();
    const qint64 prima =
        pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    Ferestre::Arata(IdFereastra::frmDate);
    Click(date()->imgArhiva);
    QVERIFY(arhiva());
    Activeaza(arhiva());
    alegeRandul(0);
    Click(arhiva()->imgReevaluare);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The data form, filled in, for the age and the date; the answers start empty.
    QVERIFY(!Incarcata(IdFereastra::frmArhiva));
    QVERIFY(Vizibila(IdFereastra::frmDate));
    // A new evaluation, made today.
    QCOMPARE(date()->lblCaption->text(), QStringLiteral("Reevaluare"));
    QCOMPARE(date()->windowTitle(), QStringLiteral("Reevaluare"));
    QCOMPARE(date()->txtNume->text(), QStringLiteral("Popescu"));
    QCOMPARE(date()->txtData->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QVERIFY(!ModelTest::Evaluarea().EstePunctata(0));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, 0);
    date()->txtVarsta->selectAll();
    QTest::keyClicks(date()->txtVarsta, QStringLiteral("8"));
    date()->txtData->selectAll();
    QTest::keyClicks(date()->txtData, QStringLiteral("20.03.2025"));
    Click(date()->imgOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Vizibila(IdFereastra::frmMain));
    raspunde(0, 2);
    raspunde(1, 1);
    m_arhivare->Goleste();

    QVERIFY(deschideFereastra());
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana", "Popescu Ana"}));
    const RandArhiva noua = arhiva()->Model()->Rand(0);
    QCOMPARE(noua.dataCompletarii, QStringLiteral("20.03.2025"));
    QCOMPARE(noua.anterioara, uid(prima));
    alegeRandul(0);
    // Linked: nothing left to offer, and the chart has both evaluations, by date.
    QVERIFY(arhiva()->panDetalii->imgLeaga->isHidden());
    verificaSerii(arhiva()->panDetalii->picGrafic->serii(), {{50.0, 100.0}, {0.0, 50.0}});

    // The chart's texts in the window as large as the details' beside it: the scale's
    // "100 %" as many pixels high as the panel's letters' digits are.
    GraficProgres* grafic = arhiva()->panDetalii->picGrafic;
    const QImage imagine = grafic->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inaltime = 0;
    for (int y = 0, sir = 0; y < imagine.height(); ++y) {
        bool negru = false;
        for (int x = 0; x < imagine.width() / 8 && !negru; ++x)
            negru = qGray(imagine.pixel(x, y)) < 110;
        sir = negru ? sir + 1 : 0;
        inaltime = std::max(inaltime, sir);
    }
    const QFontMetrics detalii(arhiva()->panDetalii->lblCopil->font());
    QVERIFY2(inaltime >= detalii.tightBoundingRect(QStringLiteral("100")).height() - 1,
             qPrintable(QStringLiteral("%1 px").arg(inaltime)));
}

// Two evaluations of a "Popescu Ana" made apart are offered for linking; linked, they make one
// child's progress and nothing is offered any more.
void TestFrmArhiva::legareaAcelorasiNume()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("20.03.2025"), 2, 1, 2);
    // Shares just the first name with the others and must not be counted: the offer below speaks
    // of one evaluation, not two.
    pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ana"), QStringLiteral("01.04.2025"), 0, 0, 1);
    QVERIFY(deschideFereastra());
    cauta(QStringLiteral("popescu"));
    QCOMPARE(numeAfisate(), QStringList({"Popescu Ana", "Popescu Ana"}));
    alegeRandul(0);
    // The offer may come a little after the row is chosen, so the test waits for it.
    QTRY_VERIFY(!arhiva()->panDetalii->imgLeaga->isHidden());
    QCOMPARE(arhiva()->panDetalii->lblLegare->text(),
             QStringLiteral("O evaluare cu acelasi nume si prenume nu este legata de acest copil."));
    // Until they are linked, the chart has the chosen evaluation alone.
    QCOMPARE(arhiva()->panDetalii->picGrafic->serii().date.size(), 1);

    Click(arhiva()->panDetalii->imgLeaga);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    QVERIFY(intrebare->isVisible());
    QVERIFY2(intrebare->lblMessage->text().contains(QStringLiteral("Popescu Ana")),
             qPrintable(intrebare->lblMessage->text()));
    Click(intrebare->imgDa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The search and the choice are made anew, so the details are read for the records as they are
    // after the link.
    cauta(QStringLiteral("popescu"));
    alegeRandul(0);
    QTRY_VERIFY(arhiva()->panDetalii->imgLeaga->isHidden());
    // The values are the same as if the second had been made as a re-evaluation of the first.
    verificaSerii(arhiva()->panDetalii->picGrafic->serii(), {{50.0, 100.0}, {0.0, 50.0}});
}

// ---- exports ---------------------------------------------------------------------------

void TestFrmArhiva::exportCsvRandurileAratate()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ștefan"), QStringLiteral("01.02.2023"), 2, 0, 20);
    QVERIFY(deschideFereastra());
    // Leaves one of the two records on screen, so the file shows whether the export follows the
    // search.
    cauta(QStringLiteral("stefan"));
    const QString cale = m_dir.filePath(QStringLiteral("lista.csv"));
    Click(arhiva()->imgExportCsv);
    raspundeDialogului(cale);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Lista a fost salvata ca '%1'.").arg(cale));
    QFile f(cale);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray continut = f.readAll();
    // For spreadsheets: the byte-order mark, the Romanian separator, only the rows shown.
    QVERIFY(continut.startsWith("\xEF\xBB\xBF"));
    // Surname and first name stand in neighbouring fields parted by a semicolon, and the diacritic
    // is stored as UTF-8.
    QVERIFY(continut.contains(QStringLiteral("Ionescu;Ștefan").toUtf8()));
    QVERIFY(!continut.contains("Popescu"));
}

void TestFrmArhiva::dialogulDeExport()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    const QString folder = m_dir.filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(deschideFereastra());
    Click(arhiva()->imgExportCsv);

    // The program's own dialog, in its words: the save dialog's lists and a name box.
    frmExport* dialog = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        dialog = arhiva()->findChild<frmExport*>(QStringLiteral("frmExport"));
        return dialog && dialog->isVisible();
    }));
    QCOMPARE(dialog->lblCaption->text(), QStringLiteral("Salveaza lista ca CSV"));
    QCOMPARE(dialog->lblNume->text(), QStringLiteral("Nume fisier:"));
    QCOMPARE(dialog->lblDrive->text(), QStringLiteral("Disc:"));
    QCOMPARE(dialog->lblTip->text(), QStringLiteral("Tip: Tabel CSV (*.csv)"));
    QCOMPARE(dialog->txtFileName->text(), QStringLiteral("evaluari.csv"));
    // The export dialog shares the save dialog's dimensions, so a change to that constant changes
    // both.
    QCOMPARE(dialog->size(), QSize(Px(Geometrie::kFrmSalveaza.latime), Px(Geometrie::kFrmSalveaza.inaltime)));
    Activeaza(dialog);
    QVERIFY(!dialog->ImagineFundal().isNull());
    for (const QLabel* eticheta : dialog->findChildren<QLabel*>()) {
        // The match heeds case and finds parts of words, so "Name" is not found in "Nume fisier:".
        // It would catch a stock English label left on the dialog.
        for (const char* englez : {"Name", "Size", "Computer", "Save", "Cancel", "Look in", "File"})
            QVERIFY2(!eticheta->text().contains(QLatin1String(englez)), qPrintable(eticheta->text()));
    }

    // A name typed without its extension, then Enter in the name box.
    QVERIFY(dialog->lstDir->SeteazaCale(folder));
    dialog->txtFileName->setFocus();
    // Selected first so that the typed name replaces the suggested evaluari.csv.
    dialog->txtFileName->selectAll();
    QTest::keyClicks(dialog->txtFileName, QStringLiteral("lista mea"));
    QTest::keyClick(dialog->txtFileName, Qt::Key_Return);
    // The extension of the chosen type is added to a name typed without one.
    const QString cale = folder + QStringLiteral("/lista mea.csv");
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Lista a fost salvata ca '%1'.").arg(cale));
    QFile scris(cale);
    QVERIFY(scris.open(QIODevice::ReadOnly));
    QVERIFY(scris.readAll().contains("Popescu"));
    scris.close();
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same name again: asked first; no keeps the file and the dialog, yes replaces it.
    QVERIFY(QFile::resize(cale, 3));
    // The refusal goes first, while the file still has its 3 bytes; after a yes there would be no
    // mark left to check.
    for (bool da : {false, true}) {
        Click(arhiva()->imgExportCsv);
        QVERIFY(QTest::qWaitFor([&] {
            dialog = arhiva()->findChild<frmExport*>(QStringLiteral("frmExport"));
            return dialog && dialog->isVisible();
        }));
        QCOMPARE(dialog->lstDir->Cale(), folder); // the folder of the last export
        // The name has its extension this time, and the question quotes it unchanged, so no second
        // .csv is added.
        dialog->txtFileName->setText(QStringLiteral("lista mea.csv"));
        Click(dialog->imgOK);
        QVERIFY(intrebare() && intrebare()->isVisible());
        QCOMPARE(intrebare()->lblMessage->text(),
                 QStringLiteral("Fisierul 'lista mea.csv' exista deja. Il inlocuiti?"));
        Click(da ? intrebare()->imgDa : intrebare()->imgNu);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!da) {
            QCOMPARE(QFileInfo(cale).size(), 3);
            QVERIFY(dialog->isVisible());
            // After a no the dialog stays with the name selected, so that typing at once gives
            // another.
            QCOMPARE(dialog->txtFileName->selectedText(), QStringLiteral("lista mea.csv"));
            Click(dialog->imgX);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Giving up the dialog must not bring the message that the list was saved.
            QVERIFY(!mesaj() || !mesaj()->isVisible());
        }
    }
    QVERIFY(QFileInfo(cale).size() > 3);
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Lista a fost salvata ca '%1'.").arg(cale));
}

void TestFrmArhiva::exportCsvEsuat()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    // A folder the program may not write in.
    const QString folder = m_dir.filePath(QStringLiteral("doar-citire"));
    QVERIFY(QDir().mkpath(folder));
    // Read and enter, but no write: files in the folder can be listed while a new one cannot be
    // created.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users and systems write in spite of these permissions, and the export would then
    // succeed. The folder is therefore asked after the change, and the test is skipped if it can
    // still be written in.
    if (QFileInfo(folder).isWritable())
        QSKIP("running as a user that writes in any folder");
    QVERIFY(deschideFereastra());
    Click(arhiva()->imgExportCsv);
    raspundeDialogului(folder + QStringLiteral("/lista.csv"));
    QVERIFY(mesaj() && mesaj()->isVisible());
    // What follows the line break depends on the system's error, so it is not compared.
    QVERIFY2(mesaj()->lblMessage->text().startsWith(QStringLiteral("Lista nu a putut fi salvata.\r")),
             qPrintable(mesaj()->lblMessage->text()));
    // A failed export must not leave an empty or partial file behind.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/lista.csv")));
}

void TestFrmArhiva::exportGrafic_data()
{
    QTest::addColumn<QString>("buton");
    QTest::addColumn<QString>("fisier");
    QTest::addColumn<QByteArray>("inceput");
    // The hex escape ends before P, which is not a hex digit, so the literal is four bytes: 0x89
    // and then PNG, the start of any PNG file.
    QTest::newRow("png") << "imgGraficPng"
                         << "progres.png" << QByteArray("\x89PNG");
    QTest::newRow("pdf") << "imgGraficPdf"
                         << "progres.pdf" << QByteArray("%PDF");
}

void TestFrmArhiva::exportGrafic()
{
    QFETCH(QString, buton);
    QFETCH(QString, fisier);
    QFETCH(QByteArray, inceput);
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 30);
    QVERIFY(deschideFereastra());
    // The chart belongs to the chosen evaluation, so a row has to be chosen before it can be
    // exported.
    alegeRandul(0);
    Click(arhiva()->findChild<ButonImagine*>(buton));
    const QString cale = m_dir.filePath(fisier);
    raspundeDialogului(cale);
    QVERIFY(mesaj() && mesaj()->isVisible());
    QCOMPARE(mesaj()->lblMessage->text(), QStringLiteral("Graficul a fost salvat ca '%1'.").arg(cale));
    QFile f(cale);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first four bytes tell the format actually written; the file's extension alone would not.
    QVERIFY(f.read(4).startsWith(inceput));
}

// ---- delete ----------------------------------------------------------------------------

void TestFrmArhiva::stergere_data()
{
    QTest::addColumn<QString>("buton");
    QTest::addColumn<bool>("da");
    QTest::addColumn<QString>("intrebarea");
    QTest::addColumn<QStringList>("raman");
    // The row chosen is the newest, dated 2024. Deleting it leaves the middle record and then the
    // oldest, which has the same name.
    QTest::newRow("o evaluare")
        << "imgSterge" << true
        << "Stergeti definitiv fisa Popescu Ana din 12.03.2024?\rNu mai poate fi recuperata."
        << QStringList({"Ionescu Ștefan", "Popescu Ana"});
    // The two counted here are joined by the link from the 2024 record to the 2023 one.
    QTest::newRow("tot copilul")
        << "imgStergeTot" << true
        << "Stergeti definitiv toate cele 2 evaluari ale copilului Popescu Ana?\rNu mai "
           "poate fi recuperata."
        << QStringList({"Ionescu Ștefan"});
    // A no to the larger deletion leaves all three, in the order they had before.
    QTest::newRow("nu")
        << "imgStergeTot" << false
        << "Stergeti definitiv toate cele 2 evaluari ale copilului Popescu Ana?\rNu mai poate fi "
           "recuperata."
        << QStringList({"Popescu Ana", "Ionescu Ștefan", "Popescu Ana"});
}

void TestFrmArhiva::stergere()
{
    QFETCH(QString, buton);
    QFETCH(bool, da);
    QFETCH(QString, intrebarea);
    QFETCH(QStringList, raman);
    deschideArhiva();
    chestionar();
    const qint64 prima =
        pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2023"), 0, 0, 30);
    pastreaza(QStringLiteral("Ionescu"), QStringLiteral("Ștefan"), QStringLiteral("01.02.2023"), 2, 0, 20);
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 1, 10,
              uid(prima));
    QVERIFY(deschideFereastra());
    alegeRandul(0);
    Click(arhiva()->findChild<ButonImagine*>(buton));
    QVERIFY(intrebare() && intrebare()->isVisible());
    QCOMPARE(intrebare()->lblMessage->text(), intrebarea);
    Click(da ? intrebare()->imgDa : intrebare()->imgNu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Incarcata(IdFereastra::frmIB));
    QCOMPARE(Programul().Actiunea().Valoare(), Actiune::Niciuna);
    QCOMPARE(numeAfisate(), raman);
    // What the list shows is what the archive holds.
    QList<RandArhiva> randuri;
    m_arhivare->Executa([&](Arhiva& a) { randuri = a.lista(); });
    QCOMPARE(randuri.size(), raman.size());
}

void TestFrmArhiva::fisaDeschisaNuSeSterge()
{
    deschideArhiva();
    chestionar();
    // Begins a sheet through the form, which makes it the one the program is working on.
    completeazaDatele(QStringLiteral("Vasile"), QStringLiteral("Ion"));
    m_arhivare->Goleste();
    QVERIFY(deschideFereastra());
    alegeRandul(0);
    Click(arhiva()->imgSterge);
    // Refused before the question is asked, so no yes can get as far as deleting it.
    QVERIFY(!intrebare());
    QVERIFY(mesaj() && mesaj()->isVisible());
    QVERIFY(
        mesaj()->lblMessage->text().startsWith(QStringLiteral("Fisa deschisa acum nu poate fi stearsa.")));
    QCOMPARE(arhiva()->Model()->NumarTotal(), 1);
}

// ---- by keyboard and at a glance -------------------------------------------------------

// One Tab leaves the list, wherever its current cell is; the arrows move in it; Tab then
// reaches every button, forwards, and comes back to the search box.
void TestFrmArhiva::tabulatorulTreceDeLista()
{
    deschideArhiva();
    chestionar();
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("20.03.2025"), 2, 1, 2);
    QVERIFY(deschideFereastra());
    // The keys go where the window system sends them: to the active window.
    arhiva()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(arhiva()));
    QTRY_COMPARE(QApplication::focusWidget(), arhiva()->txtCauta);
    tasta(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), arhiva()->tblFise);
    // The first arrow chooses the first row, where the focus frame is; the next one moves.
    tasta(Qt::Key_Down);
    QVERIFY(arhiva()->Aleasa());
    const qint64 intai = *arhiva()->Aleasa()->idLocal;
    QCOMPARE(intai, *arhiva()->Model()->Rand(0).idLocal);
    tasta(Qt::Key_Down);
    QVERIFY(arhiva()->Aleasa() && arhiva()->Aleasa()->idLocal != intai);
    QCOMPARE(QApplication::focusWidget(), arhiva()->tblFise);
    QTRY_VERIFY(!arhiva()->panDetalii->imgLeaga->isHidden());

    const PanouDetalii* panou = arhiva()->panDetalii;
    const QList<QWidget*> asteptate{panou->lstVersiuni,
                                    panou->imgLeaga,
                                    panou->imgGraficPng,
                                    panou->imgGraficPdf,
                                    arhiva()->imgDeschide,
                                    arhiva()->imgReevaluare,
                                    arhiva()->imgExportCsv,
                                    arhiva()->imgSterge,
                                    arhiva()->imgStergeTot,
                                    arhiva()->imgFiseVechi,
                                    arhiva()->rndCopiiSiguranta->lblAlDoileaFolder,
                                    arhiva()->imgServer,
                                    arhiva()->imgInchide,
                                    arhiva()->txtCauta};
    for (QWidget* urmatorul : asteptate) {
        tasta(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 urmatorul->objectName());
    }
}

// Every line of the chosen one's details shows whole, the address too; a long name takes
// a second line and leaves the others where they can be read.
void TestFrmArhiva::detaliileIntregi()
{
    deschideArhiva();
    chestionar();
    const QString prenume = QStringLiteral("Ana-Maria Magdalena Alexandra Cristina Elena Ioana");
    const QString adresa = QStringLiteral("Str. Avram Iancu nr. 21, ap. 17, Cluj-Napoca");
    // The null uid is passed just to reach the address parameter that follows it.
    pastreaza(QStringLiteral("Popescu-Ionescu"), prenume, QStringLiteral("12.03.2024"), 1, 0, 30, QUuid(),
              adresa);
    QVERIFY(deschideFereastra());
    alegeRandul(0);
    const PanouDetalii* panou = arhiva()->panDetalii;
    // The name is followed by the age, the 7 that pastreaza stores as a text.
    QCOMPARE(panou->lblCopil->text(), QStringLiteral("Popescu-Ionescu %1, 7 ani").arg(prenume));
    QCOMPARE(panou->lblAdresa->text(), QStringLiteral("Adresa: ") + adresa);
    QCOMPARE(panou->lblTipHandicap->text(), QStringLiteral("grav"));
    QCOMPARE(panou->lblEvaluator->text(),
             QStringLiteral("Evaluator: Ionescu Maria (psiholog), data: 12.03.2024"));
    QVERIFY2(panou->lblStare->text().endsWith(QStringLiteral(", salvata")),
             qPrintable(panou->lblStare->text()));

    const QWidget* vedere = panou->scrDetalii->viewport();
    // The visible part of the panel in the archive window's coordinates; each label's rectangle is
    // mapped the same way below, so the two can be compared although they have different parents.
    const QRect vazut(vedere->mapTo(arhiva(), QPoint(0, 0)), vedere->size());
    for (QLabel* l :
         {panou->lblCopil, panou->lblTipHandicap, panou->lblAdresa, panou->lblEvaluator, panou->lblStare}) {
        QVERIFY2(l->isVisibleTo(arhiva()), qPrintable(l->objectName()));
        // All its lines laid out, inside what the panel shows, without scrolling.
        QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->objectName()));
        const QRect loc(l->mapTo(arhiva(), QPoint(0, 0)), l->size());
        QVERIFY2(vazut.contains(loc), qPrintable(l->objectName()));
    }
    // Shows that the long name really wrapped; with a name that fits on one line the test would
    // prove nothing about the others moving down.
    QVERIFY(panou->lblCopil->height() >= 2 * panou->lblCopil->fontMetrics().lineSpacing());
    // A maximum of 0 means the scroll bar has nowhere to go: all the details fit at once.
    QCOMPARE(panou->scrDetalii->verticalScrollBar()->maximum(), 0);
}

// A section's title wider than its column ends in "…" and its tooltip is the whole title;
// the short titles are left as they are.
void TestFrmArhiva::anteteleLungi()
{
    deschideArhiva();
    const QString lung = QStringLiteral("A. Autonomie personala si mobilitate");
    IncarcaModel({FaSectiune(lung, {{0, 1, 2}}), FaSectiune(QStringLiteral("B. Doi"), {{0, 1, 2}})});
    PregatesteSectiuni(ModelTest::Evaluarea());
    pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    QVERIFY(deschideFereastra());
    auto* antet = qobject_cast<AntetSortare*>(arhiva()->tblFise->horizontalHeader());
    QVERIFY(antet);
    const int coloana = ModelArhiva::PrimaSectiune;
    const QString afisat = antet->TextAfisat(coloana);
    QVERIFY2(afisat.endsWith(QStringLiteral("…")) && afisat.size() < lung.size(), qPrintable(afisat));
    QVERIFY(lung.startsWith(afisat.chopped(1)));
    QCOMPARE(antet->TextAfisat(ModelArhiva::Nume), QStringLiteral("Nume"));

    const QPoint unde(antet->sectionViewportPosition(coloana) + antet->sectionSize(coloana) / 2,
                      antet->height() / 2);
    QHelpEvent intrebare(QEvent::ToolTip, unde, antet->viewport()->mapToGlobal(unde));
    QCoreApplication::sendEvent(antet->viewport(), &intrebare);
    QTRY_COMPARE(QToolTip::text(), lung);
    QToolTip::hideText();
}

// ---- the archive's words -----------------------------------------------------------------

void TestFrmArhiva::stareaAceeasiPeste_data()
{
    QTest::addColumn<bool>("salvata");
    QTest::addColumn<int>("tiparitaDupa");  // minutes after the save; none when negative
    QTest::addColumn<int>("schimbataDupa"); // minutes after the save; never when negative
    QTest::addColumn<bool>("oNepunctata");  // a section left unscored
    QTest::addColumn<QString>("stare");
    QTest::addColumn<QString>("stareUnealta"); // as the record keeps it
    QTest::newRow("inceputa") << false << -1 << -1 << true << "neterminata"
                              << "neterminata";
    QTest::newRow("completata, nesalvata") << false << -1 << -1 << false << "completata, nesalvata"
                                           << "neterminata";
    QTest::newRow("salvata") << true << -1 << -1 << false << "salvata"
                             << "salvata";
    QTest::newRow("tiparita dupa salvare") << true << 5 << -1 << false << "tiparita"
                                           << "tiparita";
    QTest::newRow("tiparita fara salvare") << false << 5 << -1 << false << "tiparita"
                                           << "tiparita";
    QTest::newRow("schimbata dupa tiparire") << false << 5 << 10 << true << "neterminata"
                                             << "neterminata";
    QTest::newRow("completata, schimbata dupa tiparire")
        << false << 5 << 10 << false << "completata, nesalvata"
        << "neterminata";
}

// The window's list, its details and the CSV it writes name an evaluation's status with the
// same word; velmora-arhiva list with the record's own, which does not tell a scored
// evaluation from one begun.
void TestFrmArhiva::stareaAceeasiPeste()
{
    QFETCH(bool, salvata);
    QFETCH(int, tiparitaDupa);
    QFETCH(int, schimbataDupa);
    QFETCH(bool, oNepunctata);
    QFETCH(QString, stare);
    QFETCH(QString, stareUnealta);
    deschideArhiva();
    chestionar();
    const qint64 id =
        pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    std::optional<FisaArhivata> f;
    m_arhivare->Executa([&](Arhiva& a) { f = a.citeste(id); });
    QVERIFY(f);
    const QDateTime salvarea = f->modificata;
    f->sectiuni[1].punctata = !oNepunctata;
    if (!salvata) {
        f->stare = StareFisa::Neterminata;
        f->evenimente.clear();
    }
    if (tiparitaDupa >= 0)
        f->evenimente.append({TipEveniment::Tiparire, salvarea.addSecs(60 * tiparitaDupa), QString(),
                              QStringLiteral("VelmoraPDF")});
    if (schimbataDupa >= 0) {
        f->stare = StareFisa::Neterminata;
        f->schimbata = salvarea.addSecs(60 * schimbataDupa);
        f->modificata = f->schimbata;
    }
    m_arhivare->Executa([&](Arhiva& a) { a.scrie(*f, true); });
    m_arhivare->Goleste();

    QVERIFY(deschideFereastra());
    alegeRandul(0);
    QCOMPARE(arhiva()->tblFise->model()->index(0, ModelArhiva::Stare).data().toString(), stare);
    QVERIFY2(arhiva()->panDetalii->lblStare->text().endsWith(QStringLiteral(", ") + stare),
             qPrintable(arhiva()->panDetalii->lblStare->text()));

    const QString csv = m_dir.filePath(QStringLiteral("stari.csv"));
    QFile::remove(csv);
    Click(arhiva()->imgExportCsv);
    raspundeDialogului(csv);
    QFile fisier(csv);
    QVERIFY(fisier.open(QIODevice::ReadOnly));
    const QStringList linii =
        QString::fromUtf8(fisier.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(linii.size(), 2);
    const qsizetype coloana = linii[0].split(QLatin1Char(';')).indexOf(QStringLiteral("Stare"));
    QVERIFY2(coloana >= 0, qPrintable(linii[0]));
    QCOMPARE(linii[1].split(QLatin1Char(';')).value(coloana), stare);

    QProcess unealta;
    unealta.start(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                  {QStringLiteral("--db"), m_cale, QStringLiteral("list")});
    QVERIFY(unealta.waitForFinished(60000));
    QCOMPARE(unealta.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(unealta.readAllStandardOutput()).split(QLatin1Char('\t')).value(1),
             stareUnealta);
}

// An evaluation another running copy works on is not offered for deleting: the message
// says which child's it is, and nothing is asked or deleted.
void TestFrmArhiva::stergereRefuzataInAltaCopie()
{
    deschideArhiva();
    chestionar();
    const qint64 id =
        pastreaza(QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("12.03.2024"), 1, 0, 30);
    // The other copy is given the lock path for this one evaluation, made from the archive's path
    // and the record's uid, so the two programs agree on which sheet is in use.
    AltaCopie alta(CaleLacatFisa(m_cale, uid(id)));
    QVERIFY(alta.Porneste());
    QVERIFY(deschideFereastra());
    alegeRandul(0);
    Click(arhiva()->imgSterge);
    QVERIFY(!intrebare());
    QVERIFY(mesaj() && mesaj()->isVisible());
    // Named as the evaluator knows it, not by the archive's number for it.
    QCOMPARE(
        mesaj()->lblMessage->text(),
        QStringLiteral("Fisa Popescu Ana din 12.03.2024 este deschisa acum in alta copie a programului si "
                       "nu poate fi stearsa. Inchideti-o acolo, apoi stergeti-o."));
    Click(mesaj()->imgX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The record is still counted after the refusal, so the message did not hide a deletion.
    QCOMPARE(arhiva()->Model()->NumarTotal(), 1);

    // Once the other copy is gone the question comes, and yes deletes it.
    alta.Opreste();
    // The same window is used again, without reopening it: the lock has to be looked at on each
    // attempt and not remembered from the first.
    Activeaza(arhiva());
    Click(arhiva()->imgSterge);
    QVERIFY(intrebare() && intrebare()->isVisible());
    Click(intrebare()->imgDa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(arhiva()->Model()->NumarTotal(), 0);
}

namespace
{

RandArhiva RandServiciu(qint64 id, const QString& nume, const QString& data, const QUuid& uid,
                        const QUuid& anterioara, const QString& inceputaDe)
{
    RandArhiva r;
    r.idLocal = id;
    r.uid = uid;
    r.anterioara = anterioara;
    r.nume = nume;
    r.dataCompletarii = data;
    r.creata = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addDays(id);
    r.modificata = r.creata;
    r.inceputaDe = inceputaDe;
    r.cheieCautare = nume.toLower();
    return r;
}

// The same row as the service's list gives it: its id the server's.
RandArhiva DeLaServer(RandArhiva r)
{
    r.idServer = std::exchange(r.idLocal, std::nullopt);
    return r;
}

} // namespace

// The service's rows beside the local ones: a row held here takes who began it and stays
// under its local id; one held only on the server comes with its server id and none here; the
// child's evaluations follow the links across both; a second reading replaces the first.
void TestFrmArhiva::modelulCuFiseleServiciului()
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(),
                d = QUuid::createUuid();
    ModelArhiva model;
    model.SeteazaRanduri({RandServiciu(1, QStringLiteral("Pop"), QStringLiteral("01.02.2024"), a, {}, {}),
                          RandServiciu(2, QStringLiteral("Pop"), QStringLiteral("01.06.2024"), b, a, {})});
    QVERIFY(!model.CuServiciul());
    // On the server: a (id 10 there), c re-evaluating b (a colleague's), d of another child.
    model.AdaugaServiciul(
        {DeLaServer(RandServiciu(10, QStringLiteral("Pop"), QStringLiteral("01.02.2024"), a, {},
                                 QStringLiteral("ana"))),
         DeLaServer(RandServiciu(11, QStringLiteral("Pop"), QStringLiteral("01.09.2024"), c, b,
                                 QStringLiteral("carmen"))),
         DeLaServer(RandServiciu(12, QStringLiteral("Ionescu"), QStringLiteral("01.03.2024"), d, {},
                                 QStringLiteral("carmen")))});
    QVERIFY(model.CuServiciul());
    QCOMPARE(model.NumarTotal(), 4);
    QCOMPARE(model.Fisa(1)->inceputaDe, QStringLiteral("ana"));
    QCOMPARE(model.Fisa(2)->inceputaDe, QString());
    QVERIFY(!model.Fisa(10));
    QCOMPARE(model.FisaDupaUid(c)->idServer, qint64(11));
    QCOMPARE(model.FisaDupaUid(c)->idLocal, std::nullopt);
    QCOMPARE(model.index(model.RandulDupaUid(c), ModelArhiva::InceputaDe).data().toString(),
             QStringLiteral("carmen"));
    for (const QUuid& u : {a, b, c})
        QCOMPARE(model.EvaluariCopil(u), (QList<QUuid>{a, b, c}));
    // Where each stands with the server, in its column: one never sent says nothing.
    const auto server = [&](const QUuid& uid) {
        return model.index(model.RandulDupaUid(uid), ModelArhiva::Server).data().toString();
    };
    model.SeteazaStariTrimitere({{a, StareTrimitere::PeServer}, {b, StareTrimitere::Netrimisa}});
    QCOMPARE(server(a), QStringLiteral("pe server"));
    QCOMPARE(server(b), QStringLiteral("netrimisa"));
    QCOMPARE(server(c), QStringLiteral("pe server"));
    QSignalSpy schimbari(&model, &QAbstractItemModel::dataChanged);
    model.SchimbaStareaTrimiterii(b, StareTrimitere::InConflict);
    QCOMPARE(schimbari.size(), 1);
    QCOMPARE(server(b), QStringLiteral("in conflict"));
    model.sort(ModelArhiva::Server, Qt::AscendingOrder);
    QCOMPARE(model.Rand(0).uid, b);
    QCOMPARE(model.EvaluariCopil(d), QList<QUuid>{d});
    model.Cauta(QStringLiteral("ionescu"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.Rand(0).uid, d);
    // The local rows are found by their names after the merge as before it.
    model.Cauta(QStringLiteral("pop"));
    QCOMPARE(model.rowCount(), 3);

    // Read again: carmen's re-evaluation was deleted on the server meanwhile. The states
    // stay.
    model.Cauta(QString());
    model.AdaugaServiciul({DeLaServer(RandServiciu(10, QStringLiteral("Pop"), QStringLiteral("01.02.2024"), a,
                                                   {}, QStringLiteral("ana")))});
    QCOMPARE(model.NumarTotal(), 2);
    QCOMPARE(model.EvaluariCopil(b), (QList<QUuid>{a, b}));
    QCOMPARE(server(b), QStringLiteral("in conflict"));
    model.Cauta(QStringLiteral("pop"));
    QCOMPARE(model.rowCount(), 2);
    model.SeteazaRanduri({});
    QVERIFY(!model.CuServiciul());
}

namespace
{

RezultatRand RezultatDe(const QString& titlu, bool punctata, qint16 punctaj, qint16 maxim, float procent)
{
    RezultatRand s;
    s.titlu = titlu;
    s.punctata = punctata;
    s.punctaj = punctaj;
    s.punctajMaxim = maxim;
    s.procent = procent;
    return s;
}

RandArhiva RandPlin(qint64 id, const QString& nume, const QString& prenume, const QString& adresa,
                    StareRand stare, QList<RezultatRand> sectiuni)
{
    RandArhiva r;
    r.idLocal = id;
    r.uid = QUuid::createUuid();
    r.nume = nume;
    r.prenume = prenume;
    r.adresa = adresa;
    r.varsta = QStringLiteral("%1").arg(id % 7);
    r.dataCompletarii = QStringLiteral("0%1.03.2024").arg(id % 9 + 1);
    r.numeCompletator = QStringLiteral("Evaluator");
    r.functiaLocMunca = QStringLiteral("psiholog");
    r.tipHandicap = QStringLiteral("mintal");
    r.stare = stare;
    r.creata = QDateTime(QDate(2024, 1, 1), QTime(8, 0, 0, 123), Qt::UTC).addSecs(id * 97);
    r.modificata = r.creata.addMSecs(id * 7919);
    r.sectiuni = std::move(sectiuni);
    r.chestionar = QStringLiteral("sha-%1").arg(id % 2);
    r.cheieCautare = CheieCautare(nume + QLatin1Char(' ') + prenume);
    return r;
}

} // namespace

// The list is kept packed: every row comes back from it as it went in (but for its search
// key, kept apart), whether put there at once or merged again with the service's rows.
void TestFrmArhiva::modelulRedaRandurile_data()
{
    QTest::addColumn<QList<RandArhiva>>("randuri");
    const QList<RezultatRand> editia1 = {RezultatDe(QStringLiteral("Motricitate"), true, 12, 20, 60.0f),
                                         RezultatDe(QStringLiteral("Limbaj"), false, 0, 15, 0.0f)};
    const QList<RezultatRand> editia2 = {RezultatDe(QStringLiteral("Limbaj"), true, 32767, 32767, 100.0f),
                                         RezultatDe(QStringLiteral("Autonomie"), true, -3, 9, 33.333f),
                                         RezultatDe(QStringLiteral("Motricitate"), true, 0, 0, 0.0f)};
    QTest::newRow("un rand") << QList<RandArhiva>{
        RandPlin(1, QStringLiteral("Popescu"), QStringLiteral("Ana"), QStringLiteral("Str. Lunga 3"),
                 StareRand::Salvata, editia1)};
    RandArhiva fara = RandPlin(4, QString(), QString(), QString(), StareRand::Neterminata, {});
    fara.creata = QDateTime();
    fara.varsta.clear();
    fara.inceputaDe = QStringLiteral("ana");
    RandArhiva reevaluare = RandPlin(3, QStringLiteral("Ștefănescu 😀"), QStringLiteral("Ion\nPetru"),
                                     QString(1000, QLatin1Char('a')), StareRand::Tiparita, editia2);
    reevaluare.anterioara = QUuid::createUuid();
    QTest::newRow("texte, editii si stari")
        << QList<RandArhiva>{reevaluare,
                             RandPlin(2, QStringLiteral("Ionescu"), QStringLiteral("Maria"),
                                      QStringLiteral("Bl. 4"), StareRand::Neterminata, editia1),
                             fara};
}

void TestFrmArhiva::modelulRedaRandurile()
{
    QFETCH(QList<RandArhiva>, randuri);
    SorteazaCaLista(randuri);
    QList<RandArhiva> asteptate = randuri;
    for (RandArhiva& r : asteptate)
        r.cheieCautare.clear();
    ModelArhiva model;
    model.SeteazaRanduri(randuri);
    const auto verifica = [&] {
        QCOMPARE(model.RanduriAfisate().size(), asteptate.size());
        for (qsizetype i = 0; i < asteptate.size(); ++i) {
            const RandArhiva& r = asteptate[i];
            QVERIFY2(model.RanduriAfisate()[i] == r, qPrintable(r.nume));
            QVERIFY2(model.Rand(int(i)) == r, qPrintable(r.nume));
            QVERIFY(!r.idLocal || model.Fisa(*r.idLocal) == r);
            QVERIFY(model.FisaDupaUid(r.uid) == r);
        }
    };
    verifica();
    if (QTest::currentTestFailed())
        return;
    // The local rows packed again beside one held only on the server, which comes back with its
    // id there and none here.
    RandArhiva doarAcolo =
        RandPlin(20, QStringLiteral("Vasile"), QStringLiteral("Dan"), QString(), StareRand::Salvata, {});
    doarAcolo.modificata = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    doarAcolo.inceputaDe = QStringLiteral("carmen");
    doarAcolo.idServer = std::exchange(doarAcolo.idLocal, std::nullopt);
    model.AdaugaServiciul({doarAcolo});
    doarAcolo.cheieCautare.clear();
    asteptate.prepend(doarAcolo);
    verifica();
    // The search keys went along.
    model.Cauta(QStringLiteral("vasile"));
    QCOMPARE(model.rowCount(), 1);
    model.Cauta(randuri.first().nume.left(3));
    QVERIFY(model.rowCount() >= 1);
}

// Supplies main with the application object the widgets need and runs the slots. The moc file is
// included after it because a class with Q_OBJECT defined in a source file has its meta-object
// code compiled in the same unit.
QTEST_MAIN(TestFrmArhiva)
#include "test_frmArhiva.moc"
