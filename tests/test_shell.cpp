#include "shell/ButonImagine.h"
#include "shell/CatalogImagini.h"
#include "shell/Fereastra.h"
#include "shell/Ferestre.h"
#include "shell/FunctiiAPI.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace
{

using Id = IdFereastra;

// cleanup and blocare walk this list, so an id left out would be neither checked for closing nor
// for locking.
const QList<Id> kToate = {Id::frmSplash, Id::frmDate, Id::frmMain, Id::frmTest, Id::frmSalveaza,
                          Id::frmNF,     Id::frmMB,   Id::frmIB,   Id::frmPrint};

// Indexed by the numeric value of the id, so the names must stay in the order of the enumeration.
// An id beyond the last name would read past the array.
QString Nume(Id id)
{
    static const char* nume[] = {"frmSplash", "frmDate", "frmMain", "frmTest", "frmSalveaza",
                                 "frmNF",     "frmMB",   "frmIB",   "frmPrint"};
    return QLatin1String(nume[int(id)]);
}

// The horizontal extent of the dark red ink of each text line of a message label.
QList<QPair<int, int>> RanduriCerneala(const QImage& img)
{
    // Works down the picture one pixel row at a time and merges neighbouring rows with ink into
    // one entry. Two text lines are told apart by at least one row without ink between them.
    QList<QPair<int, int>> randuri;
    bool inRand = false;
    for (int y = 0; y < img.height(); ++y) {
        // Starting values that any ink pixel replaces; dreapta still at -1 means a row without
        // ink.
        int stanga = img.width(), dreapta = -1;
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The message colour (128, 0, 0) passes both limits, while the windows' back colour
            // (255, 192, 128) passes neither.
            if (c.red() < 200 && c.green() < 100) {
                stanga = qMin(stanga, x);
                dreapta = qMax(dreapta, x);
            }
        }
        if (dreapta >= 0 && !inRand)
            randuri.append({stanga, dreapta});
        else if (dreapta >= 0)
            randuri.last() = {qMin(randuri.last().first, stanga), qMax(randuri.last().second, dreapta)};
        // Remembered so that the next inked row widens the current entry instead of starting
        // another.
        inRand = dreapta >= 0;
    }
    return randuri;
}

// A small skinned window standing in for the program's screens: a caption label that
// drags it, one picture button, and a count of its activations.
class FereastraProba : public Fereastra
{
    Q_OBJECT
public:
    // 8445 by 6180 twips are 563 by 412 pixels, the size the tests expect. The colour has red in
    // its lowest byte, so 0x0080C0FF is red 255, green 192, blue 128.
    explicit FereastraProba(Id id) : Fereastra(id, 8445, 6180, 0x0080C0FF, PozitieStart::CentruEcran)
    {
        setObjectName(Nume(id));
        lblCaption = new QLabel(QStringLiteral("Proba"), this);
        lblCaption->setObjectName(QStringLiteral("lblCaption"));
        // The left edge, 840 twips, is 56 pixels; deplasare subtracts it when it works out where
        // the window should land.
        lblCaption->setGeometry(RectTwips(840, 0, 6375, 255));
        // The released picture's key comes first, then the pressed one's. 735 by 720 twips give
        // the 49 by 48 pixels of these pictures.
        imgOK =
            new ButonImagine(this, QStringLiteral("btnok1"), QStringLiteral("btnok2"), 300, 330, 735, 720);
        imgOK->setObjectName(QStringLiteral("imgOK"));
        SeteazaEtichetaDeplasare(lblCaption);
    }

    QLabel* lblCaption;
    ButonImagine* imgOK;
    int activari = 0;

protected:
    // Runs at each activation, not once per window. Asking for the picture also loads frmSplash,
    // hidden, which the tests that count open windows have to allow for.
    void Activare() override
    {
        ++activari;
        AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmdate"));
    }
};

// Records which registered windows change between enabled and disabled, in order.
class JurnalActivare : public QObject
{
public:
    QStringList evenimente;

    // Installed on the application, so it sees the events of every object. It returns false
    // throughout and holds nothing back.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::EnabledChange)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        // Child widgets get EnabledChange along with their window; only the window itself is
        // recorded.
        if (!w || !w->isWindow())
            return false;
        for (Id id : kToate) {
            // DacaExista looks a window up without loading it. Ia would create windows from inside
            // the filter and disturb the very order being recorded.
            if (Ferestre::DacaExista(id) == w)
                evenimente << (w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) + Nume(id);
        }
        return false;
    }
};

// The event goes straight to the button, at its centre, whatever window lies on top.
void Clic(ButonImagine* b, Qt::MouseButton buton = Qt::LeftButton)
{
    QTest::mouseClick(b, buton, {}, b->rect().center());
}

// A double click as the window system delivers it: press, release, press, double click, release.
void DubluClic(QWidget* control)
{
    // Sent to the native window, so the control's centre has to be mapped to window coordinates
    // first.
    QWidget* fereastra = control->window();
    QTest::mouseDClick(fereastra->windowHandle(), Qt::LeftButton, {},
                       control->mapTo(fereastra, control->rect().center()));
}

// The offscreen platform cannot raise windows or clip them; say so once, not per window.
QtMessageHandler gMesajeQt = nullptr;
// Matches on the start of the text and hands everything else to the handler that was there before.
// That one belongs to QTest, and ignoreMessage depends on it.
void FaraZgomot(QtMsgType tip, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    gMesajeQt(tip, context, text);
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private:
    // Counts the calls of the function given to SeteazaLaSfarsit, that is, how often the last
    // loaded window went away.
    int m_sfarsit = 0;
    // Shows whether the splash was loaded once or again for each picture.
    int m_incarcariSplash = 0;
    JurnalActivare m_jurnal;

    // Shows the window and waits until it is active, because the skin and the locking of other
    // windows come with activation. A window that does not become active only gives a warning; the
    // caller's own checks decide. Not for windows expected to lose the keyboard to a box.
    template <class T = FereastraProba> T* Arata(Id id)
    {
        Ferestre::Arata(id);
        auto* w = Ferestre::Ia<T>(id);
        if (w && !QTest::qWaitForWindowActive(w))
            qWarning("window %s not active", qPrintable(Nume(id)));
        return w;
    }

private slots:
    void initTestCase()
    {
        gMesajeQt = qInstallMessageHandler(FaraZgomot);
        // Stand-ins for the program's windows, registered as the windows register themselves; the
        // boxes are the shell's own and registered where they are built.
        using Ferestre::SubCutie;
        struct Loc {
            Id id;
            QList<Id> proprietari;
            int blocare, inchidere;
        };
        const QList<Loc> locuri = {
            {Id::frmTest, {Id::frmMain}, 10, 10},     {Id::frmMain, {}, 20, 20},
            {Id::frmSalveaza, {Id::frmMain}, 30, 30}, {Id::frmNF, {Id::frmSalveaza, Id::frmMain}, 40, 40},
            {Id::frmPrint, {Id::frmMain}, 50, 90},    {Id::frmSplash, {}, 60, 80},
            {Id::frmDate, {Id::frmMain}, 80, 50}};
        for (const Loc& l : locuri) {
            Ferestre::Inregistreaza({.id = l.id,
                                     .fabrica = [id = l.id] { return new FereastraProba(id); },
                                     .proprietari = l.proprietari,
                                     .subCutie = SubCutie::Blocata,
                                     .locBlocare = l.blocare,
                                     .locDeblocare = l.blocare,
                                     .locInchidere = l.inchidere,
                                     .tineImaginile = l.id == Id::frmSplash});
        }
        Ferestre::Inregistreaza(Id::frmSplash, [this] {
            ++m_incarcariSplash;
            return new FereastraProba(Id::frmSplash);
        });
        Ferestre::SeteazaLaSfarsit([this] { ++m_sfarsit; });
        qApp->installEventFilter(&m_jurnal);
    }

    void cleanup()
    {
        Ferestre::InchideToate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Id id : kToate)
            QVERIFY(!Ferestre::EsteIncarcata(id));
        m_sfarsit = 0;
        m_incarcariSplash = 0;
        m_jurnal.evenimente.clear();
    }

    void twips_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixeli");
        QTest::newRow("exact") << 4680.0 << 312;
        // 7.5 / 15 = 0.5 lies halfway and goes to the even neighbour, 0. In the next rows 1.5 goes
        // up to 2 and 2.5 goes down to 2; ordinary rounding would give 1, 2 and 3.
        QTest::newRow("half down to even") << 7.5 << 0;
        QTest::newRow("half up to even") << 22.5 << 2;
        QTest::newRow("half 2.5") << 37.5 << 2;
        QTest::newRow("below half") << 7.0 << 0;
        QTest::newRow("above half") << 8.0 << 1;
        // The same rule below zero: -22.5 / 15 = -1.5, and the even neighbour is -2.
        QTest::newRow("negative half") << -22.5 << -2;
    }
    void twips()
    {
        QFETCH(double, twips);
        QFETCH(int, pixeli);
        QCOMPARE(Px(twips), pixeli);
    }

    void culori()
    {
        QCOMPARE(CuloareBGR(0x0080C0FF), QColor(255, 192, 128));
        QCOMPARE(CuloareBGR(0x00E0E0E0), QColor(224, 224, 224));
        QCOMPARE(CuloareBGR(0x00800000), QColor(0, 0, 128));
        QCOMPARE(CuloareBGR(0x00000080), QColor(128, 0, 0));
    }

    void catalog_data()
    {
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QSize>("marime");
        // The rows come from the catalogue itself, so a picture added there is tested without
        // touching this slot.
        for (ListaImagini l : {ListaImagini::ilsData1, ListaImagini::ilsData2}) {
            for (const auto& i : CatalogImagini::Lista(l))
                QTest::newRow(i.cheie)
                    << int(l) << QString::fromLatin1(i.cheie) << QSize(i.latime, i.inaltime);
        }
    }
    void catalog()
    {
        QFETCH(int, lista);
        QFETCH(QString, cheie);
        QFETCH(QSize, marime);
        // The picture is in the resources with its exact size (not the stand-in).
        QCOMPARE(QImage(CatalogImagini::Cale(cheie)).size(), marime);
        QCOMPARE(CerereImagine(ListaImagini(lista), cheie).size(), marime);
        // The other list. Each key belongs to one list only, so asking for it here must fail.
        const auto alta = lista == 0 ? ListaImagini::ilsData2 : ListaImagini::ilsData1;
        // Must be announced before the call. The test also fails if the warning never comes, so a
        // silent null picture is not enough.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nu este in lista"));
        QVERIFY(CerereImagine(alta, cheie).isNull());
    }

    void ordineCatalog()
    {
        const QStringList d1 = CatalogImagini::Chei(ListaImagini::ilsData1);
        QCOMPARE(d1.size(), 80);
        QCOMPARE(d1.first(), QStringLiteral("backvarianta"));
        QCOMPARE(d1.mid(1, 2), QStringList({"btncompleteaza1", "btncompleteaza2"}));
        QCOMPARE(d1.at(27), QStringLiteral("frmtest"));
        // The print preview's pictures come after the first windows' ones.
        QCOMPARE(d1.mid(28, 7), QStringList({"btninchide1", "btninchide2", "btnmareste1", "btnmareste2",
                                             "btnmicsoreaza1", "btnmicsoreaza2", "frmprevizualizare"}));
        // Then the archive's, its window last.
        QCOMPARE(d1.mid(35, 2), QStringList({"btnarhiva1", "btnarhiva2"}));
        QCOMPARE(d1.at(57), QStringLiteral("frmarhiva"));
        // Then the shared archive's settings, their window last.
        QCOMPARE(d1.at(58), QStringLiteral("btnserver1"));
        QCOMPARE(d1.at(70), QStringLiteral("frmserver"));
        // Then the conflict's with the server, its window last.
        QCOMPARE(d1.at(71), QStringLiteral("btnconflict1"));
        QCOMPARE(d1.at(77), QStringLiteral("frmconflict"));
        // Then the button of the sheets of past years.
        QCOMPARE(d1.mid(78), QStringList({"btnfisevechi1", "btnfisevechi2"}));
        QCOMPARE(CatalogImagini::Chei(ListaImagini::ilsData2),
                 QStringList({"frmsplash", "frmnf", "backsectiune"}));
        // Each pair: released picture first, both the same size.
        for (int i = 1; i < 23; i += 2) {
            QVERIFY(d1[i].endsWith('1'));
            QCOMPARE(d1[i + 1], d1[i].chopped(1) + '2');
            QCOMPARE(CerereImagine(ListaImagini::ilsData1, d1[i]).size(),
                     CerereImagine(ListaImagini::ilsData1, d1[i + 1]).size());
        }
    }

    void imaginiFixe_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QSize>("marime");
        QTest::newRow("row") << "imgbacksectiune" << QSize(745, 40);
        QTest::newRow("variant") << "imgbackvarianta" << QSize(588, 46);
        QTest::newRow("results") << "imgbackrez" << QSize(310, 168);
        QTest::newRow("logo") << "logo" << QSize(61, 54);
        QTest::newRow("icon") << "icon" << QSize(32, 32);
    }
    void imaginiFixe()
    {
        QFETCH(QString, cheie);
        QFETCH(QSize, marime);
        QCOMPARE(ImagineFixa(cheie).size(), marime);
        // ImagineFixa must deliver the resource at its own size, neither scaled nor replaced.
        QCOMPARE(QImage(CatalogImagini::Cale(cheie)).size(), marime);
        // The fixed pictures are no keys of the lists, and asking for them loads nothing.
        QVERIFY(!CatalogImagini::Chei(ListaImagini::ilsData1).contains(cheie));
        QVERIFY(!CatalogImagini::Chei(ListaImagini::ilsData2).contains(cheie));
        // In contrast to CerereImagine, which loads the splash on the way.
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmSplash));
    }

    void cerereaIncarcaSplashAscuns()
    {
        // The first request loads frmSplash as a side effect, without showing it.
        const QPixmap p = CerereImagine(ListaImagini::ilsData1, QStringLiteral("btnx1"));
        QCOMPARE(p.size(), QSize(49, 48));
        QVERIFY(Ferestre::EsteIncarcata(Id::frmSplash));
        QVERIFY(!Ferestre::DacaExista(Id::frmSplash)->isVisible());
        CerereImagine(ListaImagini::ilsData2, QStringLiteral("frmnf"));
        // The second request used the other list and still found the splash loaded, so the count
        // stays at 1.
        QCOMPARE(m_incarcariSplash, 1);
    }

    void cerereFaraSplash()
    {
        // Without a splash registered (or while it loads), the picture still comes.
        Ferestre::Inregistreaza(Id::frmSplash, nullptr);
        // With a null factory the splash cannot be loaded, and the request must still return the
        // picture at its full size.
        QCOMPARE(CerereImagine(ListaImagini::ilsData2, QStringLiteral("frmsplash")).size(), QSize(491, 287));
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmSplash));

        // Counts how often the factory is entered. Its own picture request comes while the splash
        // is still being made; were that to load the splash again, the factory would call itself
        // without end.
        int adancime = 0;
        Ferestre::Inregistreaza(Id::frmSplash, [&adancime] {
            ++adancime;
            auto* w = new FereastraProba(Id::frmSplash);
            // The splash skins itself from its own lists while it is being loaded.
            AplicaAspect(w, ListaImagini::ilsData2, QStringLiteral("frmsplash"));
            return w;
        });
        QVERIFY(Ferestre::Ia(Id::frmSplash));
        QCOMPARE(adancime, 1);
        QCOMPARE(Ferestre::Ia<FereastraProba>(Id::frmSplash)->ImagineFundal().size(), QSize(491, 287));
        // Closed before the usual factory is put back, since the one above refers to a local
        // variable and must not outlast this slot.
        Ferestre::Inchide(Id::frmSplash);
        Ferestre::Inregistreaza(Id::frmSplash, [this] {
            ++m_incarcariSplash;
            return new FereastraProba(Id::frmSplash);
        });
    }

    void registru()
    {
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmDate));
        // Ia loads a window without showing it, and gives the same one on later calls until it is
        // closed.
        QWidget* w = Ferestre::Ia(Id::frmDate);
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCOMPARE(Ferestre::Ia(Id::frmDate), w);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        // The window type sits in a few bits of the flags, so it is masked out and compared whole.
        QCOMPARE(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(w->size(), QSize(563, 412));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(255, 192, 128));

        // Closing forgets the window at once; the next use makes a new one.
        QPointer<QWidget> vechi = w;
        Ferestre::Inchide(Id::frmDate);
        // The registry forgets the window at once, while the object lives until its deferred
        // deletion is delivered. Code still running in the window can therefore finish, and a new
        // Ia does not get the old one back.
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmDate));
        QVERIFY(Ferestre::DacaExista(Id::frmDate) == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(vechi.isNull());
        QVERIFY(Ferestre::Ia(Id::frmDate));
    }

    void sfarsitulProgramului()
    {
        Arata(Id::frmDate);
        // The splash was already loaded by the skin of frmDate; asking for it by name keeps the
        // test independent of that.
        Ferestre::Ia(Id::frmSplash); // hidden
        Ferestre::Inchide(Id::frmDate);
        QCOMPARE(m_sfarsit, 0); // a hidden window keeps the program running
        // Hiding is not closing: the window stays loaded and the end is not reported.
        Ferestre::Ascunde(Id::frmSplash);
        QCOMPARE(m_sfarsit, 0);
        Ferestre::Inchide(Id::frmSplash);
        QCOMPARE(m_sfarsit, 1);
        // Closing what is no longer loaded must not report the end a second time.
        Ferestre::Inchide(Id::frmSplash);
        QCOMPARE(m_sfarsit, 1);

        // The exit commands close everything; the end comes once, after the last one.
        Ferestre::Ia(Id::frmMain);
        Ferestre::Ia(Id::frmTest);
        Ferestre::Ia(Id::frmPrint);
        // Three windows are closed but the count goes up by one, from 1 to 2.
        Ferestre::InchideToate();
        QCOMPARE(m_sfarsit, 2);

        // A window destroyed behind the registry's back also counts.
        delete Ferestre::Ia(Id::frmNF);
        // The plain delete did not go through Inchide. The registry has to notice the destruction
        // itself, drop the id and, with nothing left loaded, report the end.
        QCOMPARE(m_sfarsit, 3);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmNF));
    }

    void inchidereDinPropriulHandler()
    {
        auto* w = Ferestre::Ia<FereastraProba>(Id::frmTest);
        Arata(Id::frmTest);
        // The button's own handler closes its window, so the window must outlive the signal that
        // is still being delivered.
        connect(w->imgOK, &ButonImagine::clicked, w, [] { Ferestre::Inchide(Id::frmTest); });
        QPointer<FereastraProba> p = w;
        Clic(w->imgOK);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmTest));
        // The deletion comes with the event loop, which QTRY_VERIFY keeps running until the
        // pointer is null.
        QTRY_VERIFY(p.isNull());
        // The skin's picture requests left the splash loaded, hidden: the program goes on.
        QVERIFY(Ferestre::EsteIncarcata(Id::frmSplash));
        QCOMPARE(m_sfarsit, 0);
    }

    void aspectulSeRepetaLaActivare()
    {
        auto* a = Arata(Id::frmDate);
        QCOMPARE(a->activari, 1);
        QVERIFY(!a->mask().isEmpty());
        const QRegion masca = a->mask();
        // Shape and size are checked apart: the same region as RegiuneRotunjita gives, spanning
        // the whole window but without its corners, where even (4, 4) is cut away.
        QCOMPARE(masca, RegiuneRotunjita(563, 412));
        QCOMPARE(masca.boundingRect(), QRect(0, 0, 563, 412));
        QVERIFY(!masca.contains(QPoint(0, 0)));
        QVERIFY(!masca.contains(QPoint(562, 411)));
        QVERIFY(!masca.contains(QPoint(4, 4)));
        QVERIFY(masca.contains(QPoint(50, 0)));
        QVERIFY(masca.contains(QPoint(0, 206)));
        QVERIFY(masca.contains(QPoint(281, 206)));
        // One pixel smaller than the window each way, so column 562 and row 411 are left in the
        // back colour.
        QCOMPARE(a->ImagineFundal().size(), QSize(562, 411));

        // Activating another window is what makes the return to frmDate below a new activation.
        auto* b = Arata(Id::frmMain);
        QCOMPARE(b->activari, 1);
        Arata(Id::frmDate);
        QCOMPARE(a->activari, 2);
        // Applying the skin a second time must change nothing: same mask, same picture.
        QCOMPARE(a->mask(), masca);
        QCOMPARE(a->ImagineFundal().toImage(), CerereImagine(ListaImagini::ilsData1, "frmdate").toImage());

        // The skin paints the picture from the top-left corner, unscaled.
        const QImage ecran = a->grab().toImage();
        const QImage fundal = a->ImagineFundal().toImage();
        // The same coordinates in the window and in the picture hold the same pixel, so it is
        // neither shifted nor scaled.
        QCOMPARE(ecran.pixel(281, 205), fundal.pixel(281, 205));
        QCOMPARE(ecran.pixel(562, 411), QColor(255, 192, 128).rgb()); // back colour beyond the picture
    }

    void butonImagine()
    {
        auto* w = Arata(Id::frmDate);
        ButonImagine* b = w->imgOK;
        QCOMPARE(b->size(), QSize(49, 48));
        // The key stays empty until the first press, though the released picture is already shown.
        QCOMPARE(b->CheieAfisata(), QString());
        QCOMPARE(b->Imagine().size(), QSize(49, 48));

        QStringList cheiLaClic;
        // Notes which picture is up at the moment of the signal, to prove the order and not just
        // the count.
        connect(b, &ButonImagine::clicked, this, [&] { cheiLaClic << b->CheieAfisata(); });

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok2"));
        QCOMPARE(b->Imagine().toImage(), CerereImagine(ListaImagini::ilsData1, "btnok2").toImage());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok1"));
        // The click runs once, after the released picture is back.
        QCOMPARE(cheiLaClic, QStringList({"btnok1"}));

        // Released outside: released picture, no click.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        // (80, 80) lies outside the 49 by 48 button.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(80, 80));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok1"));
        QCOMPARE(cheiLaClic.size(), 1);
    }

    void butonImagineAlteButoane_data()
    {
        QTest::addColumn<Qt::MouseButton>("buton");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    // The other buttons change the picture down and up like the left one, but give no click.
    void butonImagineAlteButoane()
    {
        QFETCH(Qt::MouseButton, buton);
        auto* w = Arata(Id::frmDate);
        ButonImagine* b = w->imgOK;
        QSignalSpy clic(b, &ButonImagine::clicked);
        QTest::mousePress(b, buton, {}, QPoint(10, 10));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok2"));
        QTest::mouseRelease(b, buton, {}, QPoint(10, 10));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok1"));
        QCOMPARE(clic.count(), 0);
    }

    void butonImagineDubluClic()
    {
        auto* w = Arata(Id::frmDate);
        ButonImagine* b = w->imgOK;
        QSignalSpy clic(b, &ButonImagine::clicked);
        QSignalSpy apasari(b, &ButonImagine::apasat);
        // The second press arrives as a double click event. The button must show it as pressed,
        // yet the release after it does not count.
        DubluClic(b);
        // Both presses show the pressed picture; only the first release clicks.
        QCOMPARE(apasari.count(), 2);
        QCOMPARE(clic.count(), 1);
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok1"));
        // The next single click counts again.
        Clic(b);
        QCOMPARE(clic.count(), 2);
    }

    void cutiaRamaneDeasupra_data()
    {
        QTest::addColumn<Id>("cutie");
        QTest::newRow("frmMB") << Id::frmMB;
        QTest::newRow("frmIB") << Id::frmIB;
    }
    void cutiaRamaneDeasupra()
    {
        // A box stays above, and keeps the keyboard over, whatever the program shows after it.
        QFETCH(Id, cutie);
        // frmMain is shown first, so there is already a window for the box to lock.
        Arata(Id::frmMain);
        if (cutie == Id::frmMB)
            AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Fisierul a fost salvat."));
        else
            Ferestre::Arata(Id::frmIB);
        QWidget* c = Ferestre::DacaExista(cutie);
        QTRY_COMPARE(QApplication::activeWindow(), c);

        // Called on the registry directly, because the Arata helper would wait for frmDate to
        // become active, and the box is meant to take the keyboard back.
        Ferestre::Arata(Id::frmDate);
        QWidget* date = Ferestre::DacaExista(Id::frmDate);
        QVERIFY(date->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), c);
        QVERIFY(c->isEnabled());
        // frmDate was shown after the box had locked the others, so the locking must reach it as
        // well.
        QVERIFY(!date->isEnabled());

        // Closed, it hands the keyboard to the window shown last, enabled again.
        if (cutie == Id::frmMB)
            Clic(Ferestre::Ia<frmMB>(Id::frmMB)->imgX);
        else
            Clic(Ferestre::Ia<frmIB>(Id::frmIB)->imgNu);
        // Activation arrives through the event loop, hence the retrying comparison.
        QTRY_COMPARE(QApplication::activeWindow(), date);
        QVERIFY(date->isEnabled());
    }

    void butonImagineTastatura_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Enter numeric") << int(Qt::Key_Enter);
    }
    void butonImagineTastatura()
    {
        // Reached by Tab, framed while it has the focus, pressed by Space and Enter.
        auto* w = Arata(Id::frmDate);
        ButonImagine* b = w->imgOK;
        // The button may already have the focus in a freshly shown window; dropping it first gives
        // a true picture without the frame.
        b->clearFocus();
        const QImage faraFocus = b->grab().toImage();
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        QVERIFY2(b->grab().toImage() != faraFocus, "no focus frame");

        QFETCH(int, tasta);
        QSignalSpy clic(b, &ButonImagine::clicked);
        QTest::keyPress(b, Qt::Key(tasta));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok2"));
        QCOMPARE(clic.count(), 0);
        // A held key repeats its press; it is still one click, on the release.
        QKeyEvent repetat(QEvent::KeyPress, tasta, Qt::NoModifier, QString(), true);
        // The last argument of the event marks it as an automatic repeat, as sent while a key is
        // held down.
        QApplication::sendEvent(b, &repetat);
        QTest::keyRelease(b, Qt::Key(tasta));
        QCOMPARE(b->CheieAfisata(), QStringLiteral("btnok1"));
        QCOMPARE(clic.count(), 1);

        // A release without its press (the key went down on another window) and other keys do nothing.
        QTest::keyRelease(b, Qt::Key(tasta));
        QTest::keyClick(b, Qt::Key_A);
        QTest::keyClick(b, Qt::Key_Escape);
        // Still 1: neither the stray release nor the other keys added a click.
        QCOMPARE(clic.count(), 1);
    }

    void butonImagineAccesibil()
    {
        // A screen reader hears a button with the word of its picture, and can press it.
        auto* w = Arata(Id::frmDate);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->imgOK);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        // The spoken name comes from the key of the released picture, here btnok1.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("OK"));
        QSignalSpy clic(w->imgOK, &ButonImagine::clicked);
        QVERIFY(a->actionInterface());
        // The accessible action must emit the same clicked signal as the mouse, so code connected
        // to it needs no second path.
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clic.count(), 1);
        // NumeAccesibil can be asked without a button. The list goes over keys in use, so that
        // none of them reads as an empty name.
        for (const char* cheie :
             {"btnok1", "btnx1", "btnnext1", "btnprev1", "btnda1", "btnnu1", "btnsalveazafisa1",
              "btntipareste1", "btnfisanoua1", "btncompleteaza1", "btnnf1"})
            QVERIFY2(!ButonImagine::NumeAccesibil(QLatin1String(cheie)).isEmpty(), cheie);
        QCOMPARE(ButonImagine::NumeAccesibil(QStringLiteral("btnnext1")), QStringLiteral("Inainte"));
        QCOMPARE(ButonImagine::NumeAccesibil(QStringLiteral("btnprev1")), QStringLiteral("Inapoi"));
        QCOMPARE(ButonImagine::NumeAccesibil(QStringLiteral("btnx1")), QStringLiteral("Iesire"));
    }

    void tasteleCutiilor_data()
    {
        QTest::addColumn<Id>("cutie");
        QTest::addColumn<QList<int>>("taste");
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("mesaj Escape") << Id::frmMB << QList<int>{Qt::Key_Escape} << "inchis";
        QTest::newRow("mesaj Enter") << Id::frmMB << QList<int>{Qt::Key_Return} << "inchis";
        QTest::newRow("intrebare Enter") << Id::frmIB << QList<int>{Qt::Key_Return} << "da";
        QTest::newRow("intrebare Space") << Id::frmIB << QList<int>{Qt::Key_Space} << "da";
        QTest::newRow("intrebare Tab Enter") << Id::frmIB << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "nu";
        QTest::newRow("intrebare Escape") << Id::frmIB << QList<int>{Qt::Key_Escape} << "nu";
    }
    void tasteleCutiilor()
    {
        // Keys go to the focus widget of the active box, as the window system sends them.
        QFETCH(Id, cutie);
        QFETCH(QList<int>, taste);
        QFETCH(QString, raspuns);
        QString dat;
        auto* main = Arata(Id::frmMain);
        if (cutie == Id::frmMB) {
            AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Fisierul a fost salvat."));
        } else {
            auto* ib = Ferestre::Ia<frmIB>(Id::frmIB);
            ib->DecizieDa = [&] { dat = QStringLiteral("da"); };
            ib->DecizieNu = [&] { dat = QStringLiteral("nu"); };
            Ferestre::Arata(Id::frmIB);
        }
        QWidget* c = Ferestre::DacaExista(cutie);
        QTRY_COMPARE(QApplication::activeWindow(), c);
        for (int tasta : taste)
            QTest::keyClick(c->windowHandle(), Qt::Key(tasta));
        if (cutie == Id::frmMB) {
            QVERIFY(!Ferestre::EsteIncarcata(Id::frmMB));
            QVERIFY(main->isEnabled());
        } else {
            QCOMPARE(dat, raspuns);
            QCOMPARE(Ferestre::EsteIncarcata(Id::frmIB), raspuns == QLatin1String("da"));
        }
    }

    void cutiaCresteDupaMesaj()
    {
        // A message longer than the label: the box grows around the same middle and the
        // whole text is read without scrolling.
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        // The run of 300 letters has no blank to break at, so the label must break inside a word
        // and count those lines in its height.
        AfiseazaMesaj(QStringLiteral("Eroare"),
                      QStringLiteral("Fisierul '/home/evaluator/") + QString(300, QLatin1Char('a')) +
                          QStringLiteral(".rtf' nu a putut fi scris: numele este prea lung."));
        QTRY_VERIFY(mb->isActiveWindow());
        // 206 is the designed height; the width must stay at 312.
        QVERIFY(mb->height() > 206);
        QCOMPARE(mb->width(), 312);
        // The mask has to be made again for the new height, or the added part of the box would be
        // cut off.
        QCOMPARE(mb->mask(), RegiuneRotunjita(312, mb->height()));
        const int nevoie = mb->lblMessage->InaltimeText(mb->lblMessage->width());
        // Makes sure the text really needs more than the designed 138 pixels; otherwise the checks
        // around it would prove nothing.
        QVERIFY(nevoie > 138);
        QVERIFY(mb->lblMessage->height() >= nevoie);
        QVERIFY(!mb->lblMessage->Derulare()->isVisible());
        // The close picture keeps its place; the skin's lower edge is at the new bottom.
        QCOMPARE(mb->imgX->geometry(), QRect(241, 19, 49, 48));
        const QImage ecran = mb->grab().toImage();
        const QImage fundal = mb->ImagineFundal().toImage();
        // The picture ends one row above the window's bottom, so rows counted from below differ by
        // one. At the designed size, 206 - 3 and 205 - 2 are both row 203.
        QCOMPARE(ecran.pixel(155, mb->height() - 3), fundal.pixel(155, fundal.height() - 2));

        // A short message again: the box is back at its designed size.
        AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Gata."));
        // Growing must not be lasting: each message sizes the box from its design, not from the
        // one before.
        QCOMPARE(mb->size(), QSize(312, 206));
        QCOMPARE(mb->lblMessage->geometry(), QRect(32, 42, 193, 138));
    }

    void mesajMaiLungDecatEcranul()
    {
        // Taller than the screen: the box stops at the screen's height and the text scrolls,
        // by the keyboard too.
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        QStringList randuri;
        for (int k = 0; k < 200; ++k)
            randuri << QStringLiteral("rand %1").arg(k);
        // A CR between the rows gives 200 lines, far more than the box can show.
        AfiseazaMesaj(QStringLiteral("Eroare"), randuri.join(QLatin1Char('\r')));
        QTRY_VERIFY(mb->isActiveWindow());
        const QRect ecran = mb->screen()->availableGeometry();
        QVERIFY(mb->height() <= ecran.height());
        // Limiting the height is not enough; the box must also be placed so that all of it is on
        // the screen.
        QVERIFY(ecran.contains(mb->geometry()));
        QScrollBar* bara = mb->lblMessage->Derulare();
        QVERIFY(bara->isVisible());
        QVERIFY(bara->maximum() > 0);
        // The label takes the focus only while there is something to scroll; with a short message
        // it stays out of the Tab order.
        QCOMPARE(mb->lblMessage->focusPolicy(), Qt::TabFocus);
        mb->lblMessage->setFocus();
        QTest::keyClick(mb->lblMessage, Qt::Key_End);
        QCOMPARE(bara->value(), bara->maximum());
        QTest::keyClick(mb->lblMessage, Qt::Key_Home);
        QCOMPARE(bara->value(), 0);
        // Enter still closes it.
        QTest::keyClick(mb->lblMessage, Qt::Key_Return);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmMB));
    }

    void deplasare()
    {
        auto* w = Arata(Id::frmDate);
        w->move(100, 120);
        QLabel* eticheta = w->lblCaption;
        QCOMPARE(eticheta->x(), 56);

        // Pointer over the caption without a button: recorded, nothing moves.
        QCursor::setPos(w->mapToGlobal(QPoint(70, 5)));
        QMouseEvent fara(QEvent::MouseMove, QPointF(14, 5), QPointF(w->mapToGlobal(QPoint(70, 5))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eticheta, &fara);
        QCOMPARE(w->Cursor.x, w->mapToGlobal(QPoint(70, 5)).x());
        QCOMPARE(w->pos(), QPoint(100, 120));

        // Press with the right button at (14, 5) in the label: 210, 75 twips.
        QMouseEvent apasa(QEvent::MouseButtonPress, QPointF(14, 5),
                          QPointF(eticheta->mapToGlobal(QPoint(14, 5))), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(eticheta, &apasa);
        QVERIFY(w->Deplasare);
        QCOMPARE(w->PozitieX, qint16(210));
        QCOMPARE(w->PozitieY, qint16(75));

        // left = x*15 - 840 - 210, top = y*15 - 75 (twips) -> x - 70, y - 5 pixels.
        QCursor::setPos(400, 300);
        QMouseEvent muta(QEvent::MouseMove, QPointF(500, 500), QPointF(400, 300), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eticheta, &muta);
        QCOMPARE(w->Cursor.x, 400);
        QCOMPARE(w->Cursor.y, 300);
        QCOMPARE(w->pos(), QPoint(330, 295));
        QCOMPARE(w->size(), QSize(563, 412));

        QMouseEvent elibereaza(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(400, 300), Qt::RightButton,
                               Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eticheta, &elibereaza);
        QVERIFY(!w->Deplasare);
        QCursor::setPos(450, 350);
        QCoreApplication::sendEvent(eticheta, &muta);
        QCOMPARE(w->Cursor.x, 450);
        QCOMPARE(w->pos(), QPoint(330, 295));
    }

    void deplasareCuMouse()
    {
        // The same through real mouse events on the box's caption.
        auto* mb = Arata<frmMB>(Id::frmMB);
        mb->move(200, 150);
        QTest::mousePress(mb->lblCaption, Qt::LeftButton, {}, QPoint(20, 8));
        QCOMPARE(mb->PozitieX, qint16(300));
        QCOMPARE(mb->PozitieY, qint16(120));
        // Set before the move event, since the dragging reads the real cursor position.
        QCursor::setPos(500, 400);
        QTest::mouseMove(mb->lblCaption, mb->lblCaption->mapFromGlobal(QPoint(500, 400)));
        // The label's offset of 56 and the grip of 20 are taken from x, the grip of 8 from y,
        // which gives (424, 392).
        QTRY_COMPARE(mb->pos(), QPoint(500 - 56 - 20, 400 - 8));
        QTest::mouseRelease(mb->lblCaption, Qt::LeftButton, {},
                            mb->lblCaption->mapFromGlobal(QPoint(500, 400)));
        QVERIFY(!mb->Deplasare);
    }

    void blocare_data()
    {
        QTest::addColumn<Id>("cutie");
        QTest::addColumn<QStringList>("blocare");
        QTest::addColumn<QStringList>("deblocare");
        // The six windows common to both boxes, in the order they are touched. The other box and
        // frmDate follow, in one order when locking and the reverse when unlocking.
        const QStringList comun = {"frmTest", "frmMain", "frmSalveaza", "frmNF", "frmPrint", "frmSplash"};
        // Takes the list by value, so putting the sign in front of each name leaves comun
        // unchanged.
        auto cu = [](QString semn, QStringList l) {
            for (QString& s : l)
                s.prepend(semn);
            return l;
        };
        QTest::newRow("frmMB") << Id::frmMB << cu("-", comun + QStringList{"frmIB", "frmDate"})
                               << cu("+", comun + QStringList{"frmDate", "frmIB"});
        QTest::newRow("frmIB") << Id::frmIB << cu("-", comun + QStringList{"frmMB", "frmDate"})
                               << cu("+", comun + QStringList{"frmDate", "frmMB"});
    }
    void blocare()
    {
        QFETCH(Id, cutie);
        QFETCH(QStringList, blocare);
        QFETCH(QStringList, deblocare);

        auto* main = Arata(Id::frmMain);
        // Showing frmMain may have left entries of its own; only the locking is to be compared.
        m_jurnal.evenimente.clear();
        BlocheazaFerestre(cutie);
        QCOMPARE(m_jurnal.evenimente, blocare);
        // Every window is loaded by being touched, none is shown by it.
        for (Id id : kToate) {
            if (id == cutie)
                continue;
            QVERIFY2(Ferestre::EsteIncarcata(id), qPrintable(Nume(id)));
            // frmMain was shown before; the others were loaded by the locking and must have stayed
            // hidden.
            QCOMPARE(Ferestre::DacaExista(id)->isVisible(), id == Id::frmMain);
            QVERIFY(!Ferestre::DacaExista(id)->isEnabled());
        }
        // The box asking for the lock is passed over: neither disabled nor loaded.
        QVERIFY(!Ferestre::EsteIncarcata(cutie));

        // A disabled window's picture button does nothing.
        QSignalSpy clic(main->imgOK, &ButonImagine::clicked);
        // QTest warns when a disabled widget does not accept a mouse event. Here that is the
        // expected outcome, and the test fails if either warning is missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("MousePress.*not accepted"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("MouseRelease.*not accepted"));
        Clic(main->imgOK);
        QCOMPARE(clic.count(), 0);
        // Not even the pressed picture was shown.
        QCOMPARE(main->imgOK->CheieAfisata(), QString());

        m_jurnal.evenimente.clear();
        DeblocheazaFerestre(cutie);
        QCOMPARE(m_jurnal.evenimente, deblocare);
        Clic(main->imgOK);
        // The same button works again after unlocking, so the lock left nothing behind in it.
        QCOMPARE(clic.count(), 1);
    }

    void mesaj()
    {
        auto* main = Arata(Id::frmMain);
        AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        QVERIFY(mb);
        QVERIFY(mb->isVisible());
        // The other windows are locked when the box becomes active, so this wait comes before the
        // check on frmMain.
        QTRY_VERIFY(mb->isActiveWindow());
        QCOMPARE(mb->lblCaption->text(), QStringLiteral("Salvare"));
        QCOMPARE(mb->lblMessage->text(), QStringLiteral("Componentele nu sunt toate completate"));
        QCOMPARE(mb->size(), QSize(312, 206));
        QCOMPARE(mb->ImagineFundal().size(), QSize(311, 205));
        QCOMPARE(mb->mask(), RegiuneRotunjita(312, 206));
        QVERIFY(!main->isEnabled());
        QVERIFY(mb->isEnabled());

        // A second message replaces the texts of the open box.
        AfiseazaMesaj(QStringLiteral("Eroare"), QStringLiteral("Mai exista deja folder-ul"));
        // The open box is used again, not closed and replaced, so pointers to it stay valid.
        QCOMPARE(Ferestre::Ia<frmMB>(Id::frmMB), mb);
        QCOMPARE(mb->lblCaption->text(), QStringLiteral("Eroare"));
        QCOMPARE(mb->lblMessage->text(), QStringLiteral("Mai exista deja folder-ul"));

        Clic(mb->imgX);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmMB));
        QVERIFY(main->isEnabled());
    }

    void aspectulCutiilor()
    {
        // Loaded but never shown, so the box still has its initial texts and no skin.
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        QCOMPARE(mb->lblCaption->geometry(), QRect(56, 0, 177, 17));
        QCOMPARE(mb->lblCaption->text(), QStringLiteral("Eroare"));
        QCOMPARE(mb->lblCaption->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(mb->lblCaption->font().bold());
        QCOMPARE(mb->lblCaption->font().pointSizeF(), 11.25);
        QCOMPARE(mb->lblMessage->geometry(), QRect(32, 42, 193, 138));
        QCOMPARE(mb->lblMessage->text(), QStringLiteral("Label1"));
        QCOMPARE(mb->lblMessage->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(mb->lblMessage->font().pointSizeF(), 9.0);
        QVERIFY(mb->lblMessage->alignment() & Qt::AlignHCenter);
        QVERIFY(mb->lblMessage->wordWrap());
        QCOMPARE(mb->imgX->geometry(), QRect(241, 19, 49, 48));
        QVERIFY(mb->ImagineFundal().isNull()); // no picture before the first activation

        auto* ib = Ferestre::Ia<frmIB>(Id::frmIB);
        QCOMPARE(ib->size(), QSize(312, 206));
        QCOMPARE(ib->imgDa->geometry(), QRect(234, 17, 59, 47));
        QCOMPARE(ib->imgNu->geometry(), QRect(235, 63, 59, 47));
        // The question box has no close picture: it is left through one of its two answers.
        QVERIFY(!ib->findChild<ButonImagine*>(QStringLiteral("imgX")));
        // Only the answers take the keyboard focus, yes first; a short message does not.
        QCOMPARE(ib->imgDa->focusPolicy(), Qt::TabFocus);
        QCOMPARE(ib->imgNu->focusPolicy(), Qt::TabFocus);
        // The order in the focus chain is what makes Tab go from yes to no.
        QCOMPARE(ib->imgDa->nextInFocusChain(), ib->imgNu);
        QCOMPARE(ib->lblMessage->focusPolicy(), Qt::NoFocus);
        QCOMPARE(mb->imgX->focusPolicy(), Qt::TabFocus);
        // Disabled by another box, the windows keep their look.
        const QImage inainte = ib->grab().toImage();
        ib->setEnabled(false);
        // Compared pixel by pixel, so a greyed text or picture would show up.
        QCOMPARE(ib->grab().toImage(), inainte);
    }

    void mesajPeMaiMulteRanduri()
    {
        // CR and CR LF start new lines; each line is centred.
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        AfiseazaMesaj(QStringLiteral("Eroare"), QStringLiteral("unu\rdoi doi doi\r\ntrei"));
        // The text is kept as it was given; the line ends are dealt with only when it is drawn.
        QCOMPARE(mb->lblMessage->text(), QStringLiteral("unu\rdoi doi doi\r\ntrei"));
        const QImage img = mb->lblMessage->grab().toImage();
        const QList<QPair<int, int>> randuri = RanduriCerneala(img);
        QCOMPARE(randuri.size(), 3);
        // For a centred line the first and last ink columns add up to the width less one: in a
        // label 193 wide, ink from 60 to 132 gives 192. A difference of up to 3 allows for
        // rounding and the shape of the letters.
        for (const auto& r : randuri)
            QVERIFY2(qAbs((r.first + r.second) - (img.width() - 1)) <= 3, "line not centred");
        // The middle line is the longest text, so its wider ink shows that the words landed on
        // their own lines.
        QVERIFY(randuri[1].second - randuri[1].first > randuri[0].second - randuri[0].first);
    }

    void caleLungaSeRupe()
    {
        // A saved sheet's path longer than the box is broken over lines, never cut at the edges.
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        AfiseazaMesaj(
            QStringLiteral("Salvare"),
            QStringLiteral("Fisierul a fost salvat ca '/home/evaluator/DocumenteleMeleCuFiseDeEvaluare/"
                           "Anul2026/FISA Pop Ana.rtf'."));
        const QImage img = mb->lblMessage->grab().toImage();
        const QList<QPair<int, int>> randuri = RanduriCerneala(img);
        QVERIFY(randuri.size() >= 3);
        // Ink touching the first or last column is taken as a sign that the line went on beyond
        // the label.
        for (const auto& r : randuri)
            QVERIFY2(r.first > 0 && r.second < img.width() - 1, "text cut at the label's edge");
    }

    void intrebareDa()
    {
        auto* main = Arata(Id::frmMain);
        QStringList ordine;
        auto* ib = Arata<frmIB>(Id::frmIB);
        ib->DecizieDa = [&] {
            ordine << QStringLiteral("da");
            QVERIFY(main->isEnabled()); // the others are enabled before the decision
        };
        QVERIFY(!main->isEnabled());
        Clic(ib->imgDa);
        QCOMPARE(ordine, QStringList({"da"}));
        // Yes leaves the box open unless the decision closes it.
        QVERIFY(Ferestre::EsteIncarcata(Id::frmIB));
        QVERIFY(main->isEnabled());

        ib->DecizieDa = [] { Ferestre::Inchide(Id::frmIB); };
        Clic(ib->imgDa);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmIB));
    }

    void intrebareNu()
    {
        auto* main = Arata(Id::frmMain);
        bool rulat = false;
        auto* ib = Arata<frmIB>(Id::frmIB);
        ib->DecizieNu = [&] {
            rulat = true;
            QVERIFY(main->isEnabled());
            QVERIFY(Ferestre::EsteIncarcata(Id::frmIB));
        };
        Clic(ib->imgNu);
        QVERIFY(rulat);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmIB));
        QVERIFY(main->isEnabled());
    }

    void mesajDinIntrebare()
    {
        // Yes to the save offer while a section is not scored: the message box over the
        // question box.
        auto* main = Arata(Id::frmMain);
        auto* ib = Arata<frmIB>(Id::frmIB);
        ib->DecizieDa = [] {
            AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
        };
        ib->lblCaption->setText(QStringLiteral("ATENTIE"));
        ib->lblMessage->setText(QStringLiteral("Doriti sa salvati fisa curenta?"));
        Clic(ib->imgDa);
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        QTRY_VERIFY(mb->isActiveWindow());
        QVERIFY(!ib->isEnabled());
        QVERIFY(!main->isEnabled());
        QVERIFY(ib->isVisible());

        QVERIFY(mb->isEnabled());

        // Closing the message enables every window, the question box included.
        Clic(mb->imgX);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmMB));
        QVERIFY(ib->isEnabled());
        QVERIFY(main->isEnabled());
        QVERIFY(Ferestre::EsteIncarcata(Id::frmIB));

        // Back on the question box, it disables the others again (and reloads frmMB hidden).
        Ferestre::Arata(Id::frmIB);
        QTRY_VERIFY(ib->isActiveWindow());
        QTRY_VERIFY(!main->isEnabled());
        QVERIFY(Ferestre::EsteIncarcata(Id::frmMB));
        QVERIFY(!Ferestre::DacaExista(Id::frmMB)->isVisible());
    }

    void mesajPesteIntrebareActiva()
    {
        // The question box has disabled (and so loaded) the message box; a message shown
        // now still answers its close picture.
        auto* ib = Arata<frmIB>(Id::frmIB);
        QVERIFY(!Ferestre::DacaExista(Id::frmMB)->isEnabled());
        AfiseazaMesaj(QStringLiteral("Eroare"), QStringLiteral("Mai exista deja folder-ul"));
        auto* mb = Ferestre::Ia<frmMB>(Id::frmMB);
        // AfiseazaMesaj has to enable the box it shows. Left disabled by the question box's lock,
        // its close picture would not answer and every window would stay locked.
        QVERIFY(mb->isEnabled());
        QTRY_VERIFY(mb->isActiveWindow());
        QVERIFY(!ib->isEnabled());
        Clic(mb->imgX);
        QVERIFY(!Ferestre::EsteIncarcata(Id::frmMB));
        // The question box is enabled again too, so its answers can be given.
        QVERIFY(ib->isEnabled());
    }

    void eroareFatala()
    {
        // A fatal error ends the whole process, so it is provoked in a second run of this program
        // and judged by its exit code and error output.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // main looks for this variable and takes the fatal path instead of running the tests.
        env.insert(QStringLiteral("VELMORA_TEST_EROARE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(30000));
        // Tells a deliberate exit with code 1 from a crash, which could also end the process
        // early.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("Fisierul resc.dat lipseste"));
    }
};

// Written out in place of QTEST_MAIN because the fatal error check has to branch off before any
// test is run.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VELMORA_TEST_EROARE")) {
        // initTestCase has not run in this process, so no window is registered when the error is
        // raised.
        Ferestre::Arata(IdFereastra::frmMB);
        // Expected to end the process; were it to return, the child would go on and run the tests
        // itself.
        EroareFatala(QStringLiteral("Fisierul resc.dat lipseste."));
    }
    TestShell t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_shell.moc"
