// The windows among themselves, as the evaluator meets them: each window opened from another
// belongs to it (stays above it and appears centred on it, wherever it was dragged), a box
// keeps the keyboard, a window shown under a box already wears its skin, and the preview prints
// on Enter as soon as it opens. Run offscreen, and on a real X server with and without a window
// manager (xvfb-run, tools/cu-openbox.sh), where clicks and keys go through the server as the
// mouse and the keyboard send them.

#include "AjutorEcrane.h"
#include "Cups.h"
#include "ModelTest.h"
#include "Pdf.h"
#include "X11.h"

#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "files/UltimulFolder.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmPrevizualizare.h"
#include "screens/frmPrint.h"
#include "screens/frmSalveaza.h"
#include "screens/frmTest.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QUuid>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace AjutorEcrane;

namespace
{

QString Marca(const QString& inceput)
{
    return inceput + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// The archive the archive window shows (the program's), open only for the case that opens that
// window.
void DeschideArhiva()
{
    const QString chestionar = QDir::current().filePath(QStringLiteral("resc.dat"));
    QFile f(chestionar);
    if (!f.open(QIODevice::WriteOnly) || f.write("chestionarul testului") <= 0)
        return;
    f.close();
    Programul().PornesteArhivarea().Deschide(QDir::current().filePath(QStringLiteral("arhiva/arhiva.sqlite")),
                                             chestionar);
}

frmMain* Principala()
{
    return Ferestre::Ia<frmMain>(IdFereastra::frmMain);
}

// On an X server the window is on screen and has the keyboard; offscreen it is shown.
bool AsteaptaActiva(QWidget* w)
{
    if (!w || !QTest::qWaitForWindowExposed(w))
        return false;
    if (!X11::Disponibil())
        return true;
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w && X11::AreTastatura(w); });
}

// The main window with every section scored, dragged away from where it first appeared.
frmMain* ArataPrincipalaMutata()
{
    frmMain* principala = Principala();
    Ferestre::Arata(IdFereastra::frmMain);
    if (!AsteaptaActiva(principala))
        return nullptr;
    const QRect zona = principala->screen()->availableGeometry();
    const QPoint loc = zona.topLeft() + QPoint(24, 16);
    principala->move(loc);
    if (!QTest::qWaitFor([&] { return principala->pos() == loc; }))
        return nullptr;
    // Qt knows the new place at once; the server (and the window manager) a little later, and a
    // click aimed before that would land beside the button.
    if (X11::Disponibil() && !QTest::qWaitFor([&] { return X11::Asezata(principala); }))
        return nullptr;

    return principala;
}

// The window, once it is on screen (a click through the X server arrives a little later).
template <class T> T* AsteaptaFereastra(IdFereastra id)
{
    if (!QTest::qWaitFor([id] { return Vizibila(id); }))
        return nullptr;
    return DacaExista<T>(id);
}

// Clicks as the user does: through the X server when there is one, else as Qt delivers them. A
// window just shown or moved is where Qt puts it only once the server (and the window manager) has
// placed it; a click aimed before that would land beside the button.
void ClickUtilizator(ButonImagine* buton)
{
    if (!X11::Disponibil()) {
        Click(buton);
        return;
    }
    const QWidget* fereastra = buton->window();
    QVERIFY2(QTest::qWaitFor([&] { return X11::Asezata(fereastra); }), "the window is not where Qt put it");
    X11::Click(buton);
}

// A window the program does not have, registered here as a window registers itself where it is
// built: disabled under a box right after the main window, and closed on exit right after it.
constexpr auto kProba = IdFereastra(100);
const Ferestre::Inregistrare kInregistrareProba{{
    .id = kProba,
    .fabrica =
        [] {
            auto* w = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool);
            w->setObjectName(QStringLiteral("frmProba"));
            return w;
        },
    .subCutie = Ferestre::SubCutie::Blocata,
    .locBlocare = 25,
    .locDeblocare = 25,
    .locInchidere = 25,
}};

// The windows of their own (no dialog over one of them) that change between enabled and disabled,
// in order.
class JurnalActivare : public QObject
{
public:
    QStringList evenimente;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::EnabledChange && w && w->isWindow() && w->parentWidget() == nullptr)
            evenimente << (w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) + w->objectName();
        return false;
    }
};

QStringList CuSemn(const QString& semn, QStringList nume)
{
    for (QString& n : nume)
        n.prepend(semn);
    return nume;
}

// How each window is opened from the one it belongs to.
struct Deschidere {
    const char* nume;
    IdFereastra fereastra;
    IdFereastra proprietar;
    std::function<void(frmMain*)> deschide;
};

const QList<Deschidere>& Deschideri()
{
    static const QList<Deschidere> lista = {
        {"chestionar", IdFereastra::frmTest, IdFereastra::frmMain,
         [](frmMain* m) { ClickUtilizator(m->imgTest[0]); }},
        {"salvare", IdFereastra::frmSalveaza, IdFereastra::frmMain,
         [](frmMain* m) { ClickUtilizator(m->imgSalveazaFisa); }},
        {"folder nou", IdFereastra::frmNF, IdFereastra::frmSalveaza,
         [](frmMain* m) {
             ClickUtilizator(m->imgSalveazaFisa);
             auto* salveaza = AsteaptaFereastra<frmSalveaza>(IdFereastra::frmSalveaza);
             if (salveaza && AsteaptaActiva(salveaza))
                 ClickUtilizator(salveaza->imgNewFolder);
         }},
        {"previzualizare", IdFereastra::frmPrevizualizare, IdFereastra::frmMain,
         [](frmMain* m) { ClickUtilizator(m->imgTipareste); }},
        {"arhiva", IdFereastra::frmArhiva, IdFereastra::frmMain,
         [](frmMain* m) {
             DeschideArhiva();
             ClickUtilizator(m->imgArhiva);
         }},
        {"intrebare", IdFereastra::frmIB, IdFereastra::frmMain,
         [](frmMain* m) { ClickUtilizator(m->imgFisaNoua); }},
        {"mesaj", IdFereastra::frmMB, IdFereastra::frmMain,
         [](frmMain*) { AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Mesaj")); }},
    };
    return lista;
}

} // namespace

class TestFerestre : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void proprietarulSiLocul_data();
    void proprietarulSiLocul();
    void chestionarulRamaneDeasupra();
    void cutiaAreTastaturaDupaSalvare_data();
    void cutiaAreTastaturaDupaSalvare();
    void formularulSubMesajArePiele();
    void previzualizareaTiparesteLaEnter();
    void ordineaSubCutieSiLaIesire();

private:
    QTemporaryDir m_dosar;
    QString m_dosarInitial;
    QString m_fise;
};

void TestFerestre::initTestCase()
{
    QVERIFY(m_dosar.isValid());
    m_dosarInitial = QDir::currentPath();
    Pregateste();
}

void TestFerestre::init()
{
    const QString dosar = m_dosar.filePath(QString::fromUtf8(QTest::currentTestFunction()));
    m_fise = dosar + QStringLiteral("/fise");
    QVERIFY(QDir().mkpath(m_fise));
    QVERIFY(QDir::setCurrent(dosar));
    QVERIFY(ScrieUltimulFolder(m_fise));
    IncarcaModel({FaSectiune(QStringLiteral("A. Unu"), {{0, 1, 2}, {1, 0}}),
                  FaSectiune(QStringLiteral("B. Doi"), {{0, 2}, {3, 1, 0}})});
    ModelTest::RaspundeSiPuncteaza({{1, 0}, {0, 1}});
    ModelTest::Evaluarea().SeteazaPersoana({"Pop", "Ana", "7", "", "", "Ionescu Maria", "", ""});
    PregatesteSectiuni(ModelTest::Evaluarea());
}

void TestFerestre::cleanup()
{
    // The windows just closed leave the screen a little after Qt lets them go (a window manager
    // takes their frames down later still); until then a click aimed at the next case's main
    // window can land on one of them.
    QList<X11::Fereastra> peEcran;
    if (X11::Disponibil()) {
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                peEcran.append(X11::DeSus(w));
        }
    }
    Curata();
    QVERIFY(QTest::qWaitFor([&] {
        return std::none_of(peEcran.cbegin(), peEcran.cend(),
                            [](X11::Fereastra w) { return X11::Vizibila(w); });
    }));
    Programul().OpresteArhivarea();
    QDir::setCurrent(m_dosarInitial);
}

void TestFerestre::proprietarulSiLocul_data()
{
    QTest::addColumn<int>("deschidere");
    for (int i = 0; i < Deschideri().size(); ++i)
        QTest::newRow(Deschideri()[i].nume) << i;
}

// Each window opened from another belongs to it and appears centred on it (as far as the screen
// lets it), also after the owner was dragged away from the middle of the screen.
void TestFerestre::proprietarulSiLocul()
{
    QFETCH(int, deschidere);
    const Deschidere& d = Deschideri()[deschidere];
    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);

    d.deschide(principala);
    QWidget* w = AsteaptaFereastra<QWidget>(d.fereastra);
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget* proprietar = Ferestre::DacaExista(d.proprietar);
    QVERIFY(proprietar && proprietar->isVisible());

    // On X the owner is the window's transient owner (WM_TRANSIENT_FOR), as for a desktop's dialogs;
    // the boxes are raised above every other window by the program itself.
    QVERIFY(w->windowHandle());
    const bool cutie = d.fereastra == IdFereastra::frmMB || d.fereastra == IdFereastra::frmIB;
    if (X11::Disponibil() && !cutie)
        QCOMPARE(w->windowHandle()->transientParent(), proprietar->windowHandle());

    const QRect zona = proprietar->screen()->availableGeometry();
    const QRect centrat(proprietar->geometry().center() - w->rect().center(), w->size());
    if (zona.contains(centrat))
        QTRY_COMPARE(w->geometry(), centrat);
    else if (w->width() <= zona.width() && w->height() <= zona.height())
        QTRY_VERIFY(zona.contains(w->geometry()));
    else
        QTRY_COMPARE(w->pos(), zona.topLeft());

    if (X11::Disponibil()) {
        X11::Sincronizeaza();
        QTRY_VERIFY(X11::LocInStiva(w) > X11::LocInStiva(proprietar));
    }
}

// A click on the main window while a section is open: the window manager gives the main window
// the keyboard, but the questionnaire screen stays above it, in sight.
void TestFerestre::chestionarulRamaneDeasupra()
{
    if (!X11::Disponibil())
        QSKIP("Numai pe un server X (xvfb-run).");
    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);
    X11::Click(principala->imgTest[1]);
    auto* test = AsteaptaFereastra<frmTest>(IdFereastra::frmTest);
    QVERIFY(test);
    QVERIFY(AsteaptaActiva(test));
    X11::Sincronizeaza();
    QVERIFY(X11::LocInStiva(test) > X11::LocInStiva(principala));

    // A point of the main window, away from its buttons, that the questionnaire screen leaves free.
    QPoint liber;
    for (const QPoint& p : {QPoint(principala->width() / 2, principala->height() - 12),
                            QPoint(principala->width() - 30, principala->height() / 2),
                            QPoint(30, principala->height() / 2), QPoint(principala->width() / 2, 10)}) {
        const QPoint global = principala->mapToGlobal(p);
        if (!test->geometry().contains(global) && !qobject_cast<ButonImagine*>(principala->childAt(p))) {
            liber = global;
            break;
        }
    }
    QVERIFY(!liber.isNull());
    X11::Click(liber);
    if (X11::CuManagerDeFerestre())
        QTRY_VERIFY(X11::AreTastatura(principala));
    QTest::qWait(400);
    X11::Sincronizeaza();
    QVERIFY(test->isVisible());
    QVERIFY2(X11::LocInStiva(test) > X11::LocInStiva(principala),
             qPrintable(QString("chestionar %1, principala %2")
                            .arg(X11::LocInStiva(test))
                            .arg(X11::LocInStiva(principala))));
    QCOMPARE(test->lblCaption->text(), QStringLiteral("B. Doi"));
    if (qEnvironmentVariableIsSet("VELMORA_POZA_STIVA")) {
        // For a picture of the screen (import -window root): the windows stay so for that long, in ms.
        std::printf("STIVA GATA\n");
        std::fflush(stdout);
        QTest::qWait(qEnvironmentVariableIntValue("VELMORA_POZA_STIVA"));
    }
}

void TestFerestre::cutiaAreTastaturaDupaSalvare_data()
{
    QTest::addColumn<unsigned long>("tasta");
    QTest::newRow("Enter") << X11::kEnter;
    QTest::newRow("Escape") << X11::kEscape;
}

// A save made with the mouse: the dialog closes under the pointer while the message appears, and
// the message, not the disabled main window, has the keyboard; a key closes it.
void TestFerestre::cutiaAreTastaturaDupaSalvare()
{
    QFETCH(unsigned long, tasta);
    if (!X11::Disponibil())
        QSKIP("Numai pe un server X (xvfb-run).");
    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);
    X11::Click(principala->imgSalveazaFisa);
    auto* salveaza = AsteaptaFereastra<frmSalveaza>(IdFereastra::frmSalveaza);
    QVERIFY(salveaza);
    QVERIFY(AsteaptaActiva(salveaza));
    // A sheet of an earlier row would be asked about before it is replaced.
    const QString cale = m_fise + QStringLiteral("/FISA Pop Ana.rtf");
    QFile::remove(cale);
    X11::Click(salveaza->imgSalveazaFisa);
    QTRY_VERIFY(QFile::exists(cale));

    auto* mesaj = AsteaptaFereastra<frmMB>(IdFereastra::frmMB);
    QVERIFY(mesaj);
    QCOMPARE(mesaj->lblCaption->text(), QStringLiteral("Salvare"));
    QVERIFY(AsteaptaActiva(mesaj));
    // Settled: nothing takes the keyboard back from it afterwards.
    QTest::qWait(300);
    QCOMPARE(QApplication::activeWindow(), mesaj);
    QVERIFY(X11::AreTastatura(mesaj));
    QVERIFY(mesaj->isEnabled());
    QVERIFY(!principala->isEnabled());
    X11::Sincronizeaza();
    QVERIFY(X11::LocInStiva(mesaj) > X11::LocInStiva(principala));

    // A click on the disabled main window: a window manager raises it and gives it the keyboard,
    // which the message takes back, staying in sight.
    X11::Click(principala->mapToGlobal(QPoint(30, principala->height() / 2)));
    QTest::qWait(400);
    QTRY_VERIFY(QApplication::activeWindow() == mesaj && X11::AreTastatura(mesaj));
    X11::Sincronizeaza();
    QTRY_VERIFY(X11::LocInStiva(mesaj) > X11::LocInStiva(principala));

    X11::Tasta(tasta);
    QTRY_VERIFY(!Incarcata(IdFereastra::frmMB));
    QVERIFY(principala->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), principala);
}

// "Fisa Noua", then yes to saving the current sheet: the empty data form comes up under the
// message that names the saved file, already in its skin.
void TestFerestre::formularulSubMesajArePiele()
{
    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);
    ClickUtilizator(principala->imgFisaNoua);
    auto* intrebare = AsteaptaFereastra<frmIB>(IdFereastra::frmIB);
    QVERIFY(intrebare);
    QVERIFY(AsteaptaActiva(intrebare));
    ClickUtilizator(intrebare->imgDa);
    QTRY_COMPARE(intrebare->lblMessage->text(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    QVERIFY(AsteaptaActiva(intrebare));
    // A second answer, not a double click on the first.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ClickUtilizator(intrebare->imgDa);
    auto* salveaza = AsteaptaFereastra<frmSalveaza>(IdFereastra::frmSalveaza);
    QVERIFY(salveaza);
    QTRY_VERIFY(salveaza->isVisible());
    QVERIFY(AsteaptaActiva(salveaza));
    ClickUtilizator(salveaza->imgSalveazaFisa);

    QTRY_VERIFY(Vizibila(IdFereastra::frmMB));
    auto* date = AsteaptaFereastra<frmDate>(IdFereastra::frmDate);
    QVERIFY(date);
    QTRY_VERIFY(date->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(date));
    QVERIFY(Vizibila(IdFereastra::frmMB));
    QVERIFY(!date->ImagineFundal().isNull());
    QVERIFY(!date->mask().isEmpty());
    const QImage ecran = date->grab().toImage();
    const QImage fundal = date->ImagineFundal().toImage();
    QCOMPARE(ecran.pixel(281, 205), fundal.pixel(281, 205));
    QCOMPARE(ecran.pixel(20, 8), fundal.pixel(20, 8));
}

// Enter right after the preview opens prints the sheet on the chosen printer.
void TestFerestre::previzualizareaTiparesteLaEnter()
{
    if (!X11::Disponibil())
        QSKIP("Numai pe un server X (xvfb-run); offscreen: test_frmPrevizualizare.");
    const QString implicita = QPrinterInfo::defaultPrinterName();
    if (implicita.isEmpty())
        QSKIP("Nu exista o imprimanta implicita CUPS: rulati tools/printer-setup.sh (tools/test.sh o face).");
    if (!Cups::IpptoolPrezent())
        QSKIP("ipptool (cups-ipp-utils) lipseste.");
    const QString marca = Marca(QStringLiteral("Enter"));
    ModelTest::Evaluarea().SeteazaPersoana({marca, "Ana", "7", "", "", "Ionescu Maria", "", ""});

    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);
    X11::Click(principala->imgTipareste);
    auto* previzualizare = AsteaptaFereastra<frmPrevizualizare>(IdFereastra::frmPrevizualizare);
    QVERIFY(previzualizare);
    QVERIFY(AsteaptaActiva(previzualizare));
    QCOMPARE(QApplication::focusWidget(), previzualizare->imgTipareste);

    X11::Tasta(X11::kEnter);
    QTRY_VERIFY(!Incarcata(IdFereastra::frmPrevizualizare));
    QList<Cups::Lucrare> lucrari;
    QTRY_VERIFY_WITH_TIMEOUT(!(lucrari = Cups::LucrariCu(implicita, marca)).isEmpty(), 30000);
    QCOMPARE(lucrari.size(), 1);

    // CUPS-PDF's file of the job is not left in the printing user's folder.
    QString cale;
    QTRY_VERIFY_WITH_TIMEOUT(!(cale = Pdf::CautaPdf(Pdf::DosarCupsPdf(), marca)).isEmpty(), 60000);
    QFile::remove(cale);
}

// Each window says where it is built how a box disables it and when the exit closes it; together
// they keep the program's fixed orders, and a window the program does not have takes its place
// among them. The print preview stays enabled under a box; the archive window is disabled only
// while loaded, so it is loaded here.
void TestFerestre::ordineaSubCutieSiLaIesire()
{
    DeschideArhiva();
    QStringList inchise;
    // Dies first: what is closed after the case does not reach the list.
    QObject paza;
    for (IdFereastra id :
         {IdFereastra::frmSplash, IdFereastra::frmDate, IdFereastra::frmMain, IdFereastra::frmTest,
          IdFereastra::frmSalveaza, IdFereastra::frmNF, IdFereastra::frmPrint, IdFereastra::frmPrevizualizare,
          IdFereastra::frmArhiva, kProba}) {
        QWidget* w = Ferestre::Ia(id);
        QVERIFY(w);
        connect(w, &QObject::destroyed, &paza, [&inchise, nume = w->objectName()] { inchise << nume; });
    }
    // The printing notice closes itself after a while; here it waits for the exit.
    Ferestre::Ia<frmPrint>(IdFereastra::frmPrint)->tmrWait10secs->stop();
    JurnalActivare jurnal;
    qApp->installEventFilter(&jurnal);
    frmMain* principala = ArataPrincipalaMutata();
    QVERIFY(principala);
    jurnal.evenimente.clear();

    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Mesaj"));
    // The printing notice takes no input at any time: there is nothing to disable, and enabling
    // the windows again enables it too, in its place.
    QTRY_COMPARE(jurnal.evenimente,
                 CuSemn(QStringLiteral("-"), {"frmTest", "frmMain", "frmProba", "frmSalveaza", "frmNF",
                                              "frmSplash", "frmIB", "frmDate", "frmArhiva"}));
    QVERIFY(!Ferestre::DacaExista(kProba)->isEnabled());
    QVERIFY(Ferestre::DacaExista(IdFereastra::frmPrevizualizare)->isEnabled());

    jurnal.evenimente.clear();
    auto* mesaj = DacaExista<frmMB>(IdFereastra::frmMB);
    QVERIFY(mesaj);
    Click(mesaj->imgX);
    QCOMPARE(jurnal.evenimente,
             CuSemn(QStringLiteral("+"), {"frmTest", "frmMain", "frmProba", "frmSalveaza", "frmNF",
                                          "frmPrint", "frmSplash", "frmDate", "frmIB", "frmArhiva"}));
    qApp->removeEventFilter(&jurnal);

    connect(Ferestre::DacaExista(IdFereastra::frmIB), &QObject::destroyed, &paza,
            [&inchise] { inchise << QStringLiteral("frmIB"); });
    Ferestre::InchideToate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(inchise, QStringList({"frmTest", "frmMain", "frmProba", "frmSalveaza", "frmNF", "frmDate",
                                   "frmIB", "frmSplash", "frmPrint", "frmPrevizualizare", "frmArhiva"}));
}

QTEST_MAIN(TestFerestre)
#include "test_ferestre.moc"
