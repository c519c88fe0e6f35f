// The texts Qt shows itself, as the evaluator sees them: a text box's context menu, a scroll
// bar's, the standard buttons and the folder chooser of the archive's copies, all in the
// program's Romanian. Each is drawn (grabbed as the screen shows it) and its texts read; with
// VELMORA_CAPTURI set the pictures are kept in that folder to be looked at.

#include "AjutorEcrane.h"

#include "screens/ListaFoldere.h"
#include "screens/frmDate.h"
#include "screens/frmFolder.h"
#include "screens/frmServer.h"
#include "shell/Traducere.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace AjutorEcrane;

namespace
{

const QStringList kEngleza = {"Undo",   "Redo",   "Cut",      "Copy",     "Paste",   "Delete",
                              "Select", "Scroll", "Cancel",   "Yes",      "Name",    "Size",
                              "Type",   "Date",   "Computer", "Modified", "Look in", "Folder:"};

// The menu's entries as the menu writes them: without the mnemonic's & and the shortcut.
QStringList TexteMeniu(const QMenu* meniu)
{
    QStringList texte;
    for (const QAction* a : meniu->actions()) {
        if (a->isSeparator())
            continue;
        texte << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return texte;
}

// Kept where VELMORA_CAPTURI says, to be looked at; a picture with something drawn in it.
bool Capteaza(QWidget* w, const QString& nume)
{
    const QImage poza = w->grab().toImage();
    if (poza.isNull() || poza.width() < 10)
        return false;
    const QString folder = qEnvironmentVariable("VELMORA_CAPTURI");
    if (!folder.isEmpty()) {
        poza.save(QDir(folder).filePath(nume + QStringLiteral(".png")));
        // On an X server the whole screen too, with a window manager's frames when there is one.
        if (QScreen* ecran = QGuiApplication::primaryScreen();
            ecran && QGuiApplication::platformName() == "xcb") {
            // Drawn on the server before the screen is read.
            w->window()->repaint();
            ecran->grabWindow(0).save(QDir(folder).filePath(nume + QStringLiteral("-ecran.png")));
        }
    }
    // Not a blank: the texts and frames are drawn in more than one colour.
    const QRgb prima = poza.pixel(poza.width() / 2, poza.height() / 2);
    for (int y = 0; y < poza.height(); y += 2) {
        for (int x = 0; x < poza.width(); x += 2) {
            if (poza.pixel(x, y) != prima)
                return true;
        }
    }
    return false;
}

} // namespace

class TestTexteQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { Curata(); }
    void meniulCasetei_data();
    void meniulCasetei();
    void meniulBareiDeDerulare();
    void butoaneleStandard();
    void alegereaFolderului();
    void dialogulDeFisierAlQt();

private:
    QStringList meniulLui(QWidget* control, const QString& captura);
};

void TestTexteQt::initTestCase()
{
    Pregateste();
    QVERIFY(IncarcaTraducerea());
    // Twice is once.
    QVERIFY(IncarcaTraducerea());
}

// The context menu control opens on a right click, read while it is on screen, then closed;
// empty when no menu was drawn.
QStringList TestTexteQt::meniulLui(QWidget* control, const QString& captura)
{
    QStringList texte;
    bool desenat = false;
    QTimer::singleShot(0, control, [&texte, &desenat, captura] {
        auto* meniu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (meniu == nullptr)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(meniu));
        texte = TexteMeniu(meniu);
        desenat = Capteaza(meniu, captura);
        meniu->close();
    });
    const QPoint loc = control->rect().center();
    QContextMenuEvent clicDreapta(QContextMenuEvent::Mouse, loc, control->mapToGlobal(loc));
    QCoreApplication::sendEvent(control, &clicDreapta);
    // A text box's menu pops up and returns at once; a scroll bar's waits for its answer.
    if (!QTest::qWaitFor([&desenat] { return desenat; }))
        texte.clear();
    return texte;
}

void TestTexteQt::meniulCasetei_data()
{
    QTest::addColumn<QString>("caseta");
    QTest::addColumn<QStringList>("asteptate");
    const QStringList toate = {"Anuleaza", "Refa", "Taie", "Copiaza", "Lipeste", "Sterge", "Selecteaza tot"};
    QTest::newRow("caseta de un rand") << "txtNume" << toate;
    QTest::newRow("caseta de mai multe randuri") << "txtTipHandicap" << toate;
}

// Right click in the data form's boxes: the menu's entries in Romanian, none in English.
void TestTexteQt::meniulCasetei()
{
    QFETCH(QString, caseta);
    QFETCH(QStringList, asteptate);
    Ferestre::Arata(IdFereastra::frmDate);
    auto* date = Ia<frmDate>(IdFereastra::frmDate);
    QVERIFY(QTest::qWaitForWindowExposed(date));
    auto* control = date->findChild<QWidget*>(caseta);
    QVERIFY(control);
    // With a text in it, as when the evaluator copies a name.
    control->setFocus();
    QTest::keyClicks(control, QStringLiteral("Popescu"));
    // A multi-line box takes the menu's event on its viewport.
    QWidget* tinta = control;
    if (auto* zona = qobject_cast<QAbstractScrollArea*>(control))
        tinta = zona->viewport();
    QCOMPARE(meniulLui(tinta, QStringLiteral("meniu-") + caseta), asteptate);
}

void TestTexteQt::meniulBareiDeDerulare()
{
    QWidget fereastra;
    fereastra.resize(200, 200);
    auto* bara = new QScrollBar(Qt::Vertical, &fereastra);
    bara->setGeometry(0, 0, 20, 200);
    fereastra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
    const QStringList texte = meniulLui(bara, QStringLiteral("meniu-bara"));
    QVERIFY(!texte.isEmpty());
    QCOMPARE(texte.first(), QStringLiteral("Deruleaza aici"));
    QVERIFY(texte.contains(QStringLiteral("Sus de tot")));
    QVERIFY(texte.contains(QStringLiteral("O pagina in jos")));
}

void TestTexteQt::butoaneleStandard()
{
    QDialogButtonBox butoane(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Ok | QDialogButtonBox::Close);
    QCOMPARE(butoane.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Da"));
    QCOMPARE(butoane.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nu"));
    QCOMPARE(butoane.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Renunta"));
    QCOMPARE(butoane.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(butoane.button(QDialogButtonBox::Close)->text(), QStringLiteral("Inchide"));
}

// The second folder of the copies is chosen in the program's own dialog, skinned, in Romanian.
void TestTexteQt::alegereaFolderului()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("stick/copii")));
    QWidget fereastra;
    fereastra.resize(600, 500);
    fereastra.show();
    QString ales;
    CereFolder(&fereastra, QStringLiteral("Al doilea folder pentru copii"),
               folder.filePath(QStringLiteral("stick")), [&ales](const QString& f) { ales = f; });
    // It deletes itself when it closes.
    QPointer<frmFolder> dialog = fereastra.findChild<frmFolder*>(QStringLiteral("frmFolder"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    Activeaza(dialog);
    QVERIFY(!dialog->ImagineFundal().isNull());
    QVERIFY(Capteaza(dialog, QStringLiteral("alegere-folder")));
    QCOMPARE(dialog->lblCaption->text(), QStringLiteral("Al doilea folder pentru copii"));
    QCOMPARE(dialog->lblDrive->text(), QStringLiteral("Disc:"));
    QCOMPARE(dialog->lstDir->Cale(), folder.filePath(QStringLiteral("stick")));
    for (const QLabel* eticheta : dialog->findChildren<QLabel*>()) {
        if (!eticheta->isVisibleTo(dialog))
            continue;
        for (const QString& englez : kEngleza)
            QVERIFY2(!eticheta->text().contains(englez), qPrintable(eticheta->text()));
    }
    QVERIFY(dialog->findChildren<QWidget*>(QStringLiteral("qt_file_dialog")).isEmpty());

    // Escape leaves without a folder; OK takes the one the list is in.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QVERIFY(!dialog || !dialog->isVisible());
    QVERIFY(ales.isEmpty());
    CereFolder(&fereastra, QStringLiteral("Al doilea folder pentru copii"), folder.path(),
               [&ales](const QString& f) { ales = f; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = fereastra.findChild<frmFolder*>(QStringLiteral("frmFolder"));
    QVERIFY(dialog);
    QVERIFY(dialog->lstDir->SeteazaCale(folder.filePath(QStringLiteral("stick/copii"))));
    Click(dialog->imgOK);
    QCOMPARE(ales, folder.filePath(QStringLiteral("stick/copii")));
}

// The server's certificate authority is chosen in Qt's own file dialog: every text it shows, its
// buttons, labels, tooltips and the list's headers, in Romanian.
void TestTexteQt::dialogulDeFisierAlQt()
{
    QWidget fereastra;
    fereastra.resize(800, 600);
    fereastra.show();
    frmServer* setari = ArataSetariServer(Programul(), &fereastra);
    QVERIFY(setari);
    Click(setari->imgAlegeCA);
    QFileDialog* dialog = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        dialog = setari->findChild<QFileDialog*>(QStringLiteral("dlgCA"));
        return dialog && dialog->isVisible();
    }));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(Capteaza(dialog, QStringLiteral("dialog-fisier-qt")));
    QStringList texte;
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (l->isVisibleTo(dialog))
            texte << l->text();
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(dialog))
            texte << b->text() << b->toolTip();
    for (const QHeaderView* h : dialog->findChildren<QHeaderView*>()) {
        for (int k = 0; k < h->count(); ++k)
            if (!h->isSectionHidden(k))
                texte << h->model()->headerData(k, h->orientation()).toString();
    }
    for (const QComboBox* c : dialog->findChildren<QComboBox*>())
        for (int k = 0; k < c->count(); ++k)
            texte << c->itemText(k);
    for (const QString& text : texte) {
        for (const QString& englez : kEngleza)
            QVERIFY2(!text.contains(englez, Qt::CaseSensitive) || englez == QLatin1String("Folder:"),
                     qPrintable(text));
    }
    dialog->reject();
}

QTEST_MAIN(TestTexteQt)
#include "test_texte_qt.moc"
