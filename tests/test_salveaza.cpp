/*
 * Drives the save and new-folder dialogs with real clicks and keys and checks the result on disk,
 * in the message box and in the pending action of the program. Windows are reached through the
 * Ferestre registry, which outlives a test, as do the one Program and the shared model, so init
 * resets the model and action and cleanup closes each window before its folder is removed. A test
 * usually writes the last-folder file first, then opens the dialog, because activation fills in
 * the name and the folder. A successful save closes the dialog and deletes it later, from the
 * event loop, which is why many tests hold it in a QPointer.
 */
#include "FisiereTest.h"
#include "Gesturi.h"
#include "ModelTest.h"
#include "app/FluxFisaNoua.h"
#include "app/Pornire.h"
#include "app/Program.h"
#include "evaluare/Evaluare.h"
#include "files/UltimulFolder.h"
#include "questionnaire/TipulSectiune.h"
#include "screens/FerestreleProgramului.h"
#include "screens/ListaDrive.h"
#include "screens/ListaFoldere.h"
#include "screens/frmDate.h"
#include "screens/frmMain.h"
#include "screens/frmNF.h"
#include "screens/frmSalveaza.h"
#include "shell/Ferestre.h"
#include "shell/Twips.h"
#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The save dialog and the new-folder dialog driven as the evaluator drives them, with
// the home, configuration and current folders in a temporary folder of each test.
class TestSalveaza : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controale();
    void numeImplicit_data();
    void numeImplicit();
    void normalizare_data();
    void normalizare();
    void numeCuPunctInNume();
    void primaRulareSalvareSiRevenire();
    void ultimulFolderCuVirguleSiLitere();
    void ultimulFolderCuDiacritice();
    void citireUltimulFolder_data();
    void citireUltimulFolder();
    void inchidereaNuScrieNimic();
    void fisierulExistentEsteInlocuit();
    void inlocuireaFisierului_data();
    void inlocuireaFisierului();
    void enterInNumeSalveaza();
    void tipurileIntregi();
    void focusVizibil();
    void activareaPuneInapoiNumeleSiFolderul();
    void folderNouEsuat_data();
    void folderNouEsuat();
    void folderNouFaraNume();
    void folderNouCreat();
    void folderNouDupaInchidereaDialogului();
    void schimbareDrive();
    void caleaDriveuluiIntreaga();
    void alegereaUnuiFolderInLista();
    void salvareEsuata_data();
    void salvareEsuata();
    void ultimulFolderNuPoateFiScris();
    void numePreaLung();
    void fisaNouaCuSalvare();

private:
    frmSalveaza* ArataSalveaza();
    frmNF* ArataFolderNou();
    QString Folder(const QString& nume) const;

    // Made new by init for each test and removed by cleanup.
    std::unique_ptr<QTemporaryDir> m_temp;
    // The home folder during a test. The dialog starts here when no usable last folder is
    // recorded, and velmora.ini lies in its .config folder.
    QString m_acasa;
    // The current folder of the process during a test, kept apart from the home folder so that a
    // test can tell which of the two the program used.
    QString m_lucru;

    // The program the windows are handed, as the start builds one.
    Program m_program{ModelTest::Evaluarea()};
};

namespace
{

using FisiereTest::Continut;
using FisiereTest::Drepturi;

using Gesturi::Activeaza;

// Only looks for the box: null when none is loaded, so asking for it does not create one.
frmMB* Mesaj()
{
    return qobject_cast<frmMB*>(Ferestre::DacaExista(IdFereastra::frmMB));
}

// Joins title and text as "Salvare: ..." or "Eroare: ...". Without a visible message it is empty,
// which is how tests check that nothing was said.
QString TextMesaj()
{
    frmMB* mesaj = Mesaj();
    return mesaj && mesaj->isVisible()
               ? mesaj->lblCaption->text() + QStringLiteral(": ") + mesaj->lblMessage->text()
               : QString();
}

// Does nothing to the screen when no message is open. The deferred deletions are run at once so
// that the next message or dialog is a new window and not one still waiting to be deleted.
void InchideMesaj()
{
    if (frmMB* mesaj = Mesaj())
        QTest::mouseClick(mesaj->imgX, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Visible is more than loaded: the new-folder dialog can load a save dialog that stays hidden.
bool SalveazaVizibil()
{
    QWidget* salveaza = Ferestre::DacaExista(IdFereastra::frmSalveaza);
    return salveaza && salveaza->isVisible();
}

bool ScrieFisier(const QString& cale, const QByteArray& continut)
{
    QFile fisier(cale);
    return fisier.open(QIODevice::WriteOnly) && fisier.write(continut) == continut.size();
}

// The exact content expected in velmora.ini: the path as UTF-8 between double quotes, then CR LF.
QByteArray Utf8Citat(const QString& folder)
{
    return "\"" + folder.toUtf8() + "\"\r\n";
}

} // namespace

void TestSalveaza::initTestCase()
{
    InregistreazaFerestre(m_program);
    // Closing the last window must not end the test.
    Ferestre::SeteazaLaSfarsit([] {});
}

// The environment and the current folder are set before any window of the test is opened, since
// the dialogs take their folders from them.
void TestSalveaza::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_acasa = m_temp->filePath(QStringLiteral("acasa"));
    m_lucru = m_temp->filePath(QStringLiteral("lucru"));
    QVERIFY(QDir().mkpath(m_acasa + QStringLiteral("/.config")));
    QVERIFY(QDir().mkpath(m_lucru));
    qputenv("HOME", QFile::encodeName(m_acasa));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_acasa + QStringLiteral("/.config")));
    QVERIFY(QDir::setCurrent(m_lucru));

    // The model is shared by all tests, and the default file name is built from these two fields:
    // "FISA Pop Ana.rtf".
    ModelTest::SeteazaCamp(CampPersoana::Nume, QStringLiteral("Pop"));
    ModelTest::SeteazaCamp(CampPersoana::Prenume, QStringLiteral("Ana"));
    // An action left pending by an earlier test would make the next save start a new sheet.
    m_program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    ModelTest::Evaluarea().IncarcaChestionar({}, 0);
}

// The order matters: the windows go first, while their folders still exist, then the process
// leaves the temporary folder, and only then is the folder removed.
void TestSalveaza::cleanup()
{
    Ferestre::InchideToate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(QDir::rootPath());
    m_temp.reset();
}

// Activation, not mere showing, puts in the default name, the folder and the colours, so the
// dialog is handed over only after it. When the wait runs out, the activation is given by hand.
frmSalveaza* TestSalveaza::ArataSalveaza()
{
    Ferestre::Arata(IdFereastra::frmSalveaza);
    auto* salveaza = Ferestre::Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    if (salveaza && !QTest::qWaitForWindowActive(salveaza))
        Activeaza(salveaza); // no window manager to do it
    return salveaza;
}

// The save dialog must be on screen, since its button is what opens the new one.
frmNF* TestSalveaza::ArataFolderNou()
{
    auto* salveaza = Ferestre::Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    QTest::mouseClick(salveaza->imgNewFolder, Qt::LeftButton);
    auto* nf = Ferestre::Ia<frmNF>(IdFereastra::frmNF);
    if (nf && !QTest::qWaitForWindowActive(nf))
        Activeaza(nf);
    return nf;
}

// Also creates parent folders, as in "dosar/fise", and accepts a folder that already exists.
QString TestSalveaza::Folder(const QString& nume) const
{
    const QString cale = m_temp->filePath(nume);
    QDir().mkpath(cale);
    return cale;
}

void TestSalveaza::controale()
{
    frmSalveaza* salveaza = ArataSalveaza();
    QVERIFY(salveaza);
    QCOMPARE(salveaza->size(), QSize(409, 215));
    QCOMPARE(salveaza->lblCaption->text(), QStringLiteral("Salveaza fisa"));
    // Positions are given in twips, 1440 to the inch, which makes 15 to a pixel at 96 dots per
    // inch: a width of 4050 twips is 270 pixels there.
    QCOMPARE(salveaza->lblCaption->geometry(), RectTwips(570, 0, 4275, 255));
    QCOMPARE(salveaza->txtFileName->geometry(), RectTwips(255, 750, 4050, 285));
    QCOMPARE(salveaza->lstDir->geometry(), RectTwips(255, 1155, 4050, 1440));
    QCOMPARE(salveaza->lstDrive->geometry(), RectTwips(960, 2655, 1350, 315));
    QCOMPARE(salveaza->imgNewFolder->geometry(), RectTwips(4335, 1200, 525, 510));
    QCOMPARE(salveaza->imgSalveazaFisa->geometry(), RectTwips(4335, 1710, 1485, 405));
    QCOMPARE(salveaza->imgX->geometry(), RectTwips(5040, 330, 735, 720));
    QCOMPARE(salveaza->txtFileName->palette().color(QPalette::Text), QColor(0, 0, 128));
    // The activation gives the three lists their working colour.
    for (QWidget* control :
         {static_cast<QWidget*>(salveaza->txtFileName), static_cast<QWidget*>(salveaza->lstDir),
          static_cast<QWidget*>(salveaza->lstDrive)})
        QCOMPARE(control->palette().color(QPalette::Base), QColor(168, 196, 246));
    QVERIFY(!salveaza->ImagineFundal().isNull());
    // The folder list names its folder.
    auto* lblCale = salveaza->lstDir->findChild<QLabel*>(QStringLiteral("lblCale"));
    QVERIFY(lblCale);
    // No last-folder file exists in a new test, so the list opens at the home folder.
    QCOMPARE(lblCale->toolTip(), m_acasa);

    frmNF* nf = ArataFolderNou();
    QVERIFY(nf);
    QCOMPARE(nf->size(), QSize(348, 92));
    QCOMPARE(nf->lblCaption->text(), QStringLiteral("Creeaza un nou Folder (Dir)"));
    QCOMPARE(nf->txtDir->geometry(), RectTwips(315, 525, 3720, 390));
    QCOMPARE(nf->imgOK->geometry(), RectTwips(4125, 345, 735, 720));
    // The box must start empty, because an empty name is the way to leave without creating a
    // folder.
    QVERIFY(nf->txtDir->text().isEmpty());
    QCOMPARE(nf->txtDir->toolTip(), QStringLiteral("pentru a nu creea un folder, lasati blanc"));
    QCOMPARE(nf->txtDir->palette().color(QPalette::Base), QColor(192, 192, 255));
    QCOMPARE(nf->txtDir->palette().color(QPalette::Text), QColor(0, 0, 192));
    QVERIFY(!nf->ImagineFundal().isNull());
}

void TestSalveaza::numeImplicit_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("prenume");
    QTest::addColumn<QString>("asteptat");
    QTest::newRow("Pop Ana") << "Pop"
                             << "Ana"
                             << "FISA Pop Ana.rtf";
    // The two blanks around an empty surname both stay: "FISA " + "" + " " + "" + ".rtf".
    QTest::newRow("goale") << ""
                           << ""
                           << "FISA  .rtf";
    // The dot is kept when the name is offered; it matters only on saving, as numeCuPunctInNume
    // shows.
    QTest::newRow("punct in nume") << "Pop Jr."
                                   << "Ana"
                                   << "FISA Pop Jr. Ana.rtf";
}

void TestSalveaza::numeImplicit()
{
    QFETCH(QString, nume);
    QFETCH(QString, prenume);
    QFETCH(QString, asteptat);
    // Set before the dialog is opened, because the name is built from the model on activation.
    ModelTest::SeteazaCamp(CampPersoana::Nume, nume);
    ModelTest::SeteazaCamp(CampPersoana::Prenume, prenume);
    frmSalveaza* salveaza = ArataSalveaza();
    QCOMPARE(salveaza->txtFileName->text(), asteptat);
}

// Everything from the first dot on is dropped and .rtf is added, so "a.b.c" gives "a.rtf" and an
// empty box gives ".rtf". Blanks are left alone, even the one before the extension.
void TestSalveaza::normalizare_data()
{
    QTest::addColumn<QString>("tastat");
    QTest::addColumn<QString>("asteptat");
    QTest::newRow("fara punct") << "fisa"
                                << "fisa.rtf";
    QTest::newRow("alta extensie") << "fisa.doc"
                                   << "fisa.rtf";
    QTest::newRow("mai multe puncte") << "a.b.c"
                                      << "a.rtf";
    QTest::newRow("gol") << ""
                         << ".rtf";
    QTest::newRow("punct la sfarsit") << "fisa."
                                      << "fisa.rtf";
    QTest::newRow("blancuri pastrate") << " fisa "
                                       << " fisa .rtf";
}

void TestSalveaza::normalizare()
{
    QFETCH(QString, tastat);
    QFETCH(QString, asteptat);
    QCOMPARE(NormalizeazaNumeFisier(tastat), asteptat);

    // The same through the dialog: the box shows the name the sheet got.
    frmSalveaza* salveaza = ArataSalveaza();
    const QString folder = Folder(QStringLiteral("fise"));
    QVERIFY(salveaza->lstDir->SeteazaCale(folder));
    salveaza->txtFileName->setText(tastat);
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    // The saved dialog is deleted later, from the event loop, so its box can still be read right
    // after the click.
    QCOMPARE(salveaza->txtFileName->text(), asteptat);
    QVERIFY(QFile::exists(folder + QLatin1Char('/') + asteptat));
}

void TestSalveaza::numeCuPunctInNume()
{
    ModelTest::SeteazaCamp(CampPersoana::Nume, QStringLiteral("Pop Jr."));
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    // The offered name is "FISA Pop Jr. Ana.rtf". Its first dot comes after "Jr", so the rest,
    // first name included, is cut before .rtf is added.
    QVERIFY(QFile::exists(m_acasa + QStringLiteral("/FISA Pop Jr.rtf")));
}

void TestSalveaza::primaRulareSalvareSiRevenire()
{
    const QString ini = m_acasa + QStringLiteral("/.config/velmora.ini");
    QCOMPARE(CaleFisierUltimulFolder(), ini);

    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    // Falls back to the home folder and not to the current one, which is m_lucru here.
    QCOMPARE(salveaza->lstDir->Cale(), m_acasa); // no last-folder file yet

    const QString folder = Folder(QStringLiteral("fise"));
    QVERIFY(salveaza->lstDir->SeteazaCale(folder));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);

    const QString cale = folder + QStringLiteral("/FISA Pop Ana.rtf");
    QVERIFY(Continut(cale).startsWith("{\\rtf1"));
    QCOMPARE(TextMesaj(), QStringLiteral("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));
    // The dialog is deleted from the event loop, so the pointer becomes null only after some
    // waiting.
    QTRY_VERIFY(!salveaza);
    QVERIFY(!SalveazaVizibil());
    // The folder is recorded without the file name.
    QCOMPARE(Continut(ini), Utf8Citat(folder));

    InchideMesaj();
    // A new dialog, so the folder it shows can come only from velmora.ini.
    salveaza = ArataSalveaza();
    QCOMPARE(salveaza->lstDir->Cale(), folder);
    QCOMPARE(salveaza->txtFileName->text(), QStringLiteral("FISA Pop Ana.rtf"));
}

void TestSalveaza::ultimulFolderCuVirguleSiLitere()
{
    // The comma would end an unquoted field, and the letters exist in Windows-1252 as well as in
    // UTF-8, so the bytes written show which of the two was used.
    const QString folder = Folder(QStringLiteral("Dosare, clasa a II-a, \u00c9l\u00e8ve M\u00fcller \u00df"));
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QVERIFY(salveaza->lstDir->SeteazaCale(folder));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    QVERIFY(QFile::exists(folder + QStringLiteral("/FISA Pop Ana.rtf")));

    // Compared with the exact bytes because the reader also accepts Windows-1252: reading the
    // folder back would not prove how it was written.
    const QByteArray ini = Continut(CaleFisierUltimulFolder());
    QCOMPARE(ini, Utf8Citat(folder));
    QVERIFY(ini.contains("\xc3\x89l\xc3\xa8ve M\xc3\xbcller \xc3\x9f")); // UTF-8, not Windows-1252

    InchideMesaj();
    QTRY_VERIFY(!salveaza);
    salveaza = ArataSalveaza();
    QCOMPARE(salveaza->lstDir->Cale(), folder);
}

void TestSalveaza::ultimulFolderCuDiacritice()
{
    // Romanian letters that Windows-1252 lacks are remembered too; only a double quote, which
    // would end the field early, keeps a folder out of the file.
    const QString remembered = Folder(QStringLiteral("vechi"));
    QVERIFY(ScrieUltimulFolder(remembered));
    // The refusal has to come before the file is opened for writing: the next line finds the
    // earlier folder still recorded.
    QVERIFY(!ScrieUltimulFolder(Folder(QStringLiteral("ghilimele \" in nume"))));
    QCOMPARE(Continut(CaleFisierUltimulFolder()), Utf8Citat(remembered));
    const QString folder = Folder(QStringLiteral("Fi\u0219e evalu\u0103ri 2026 \u021b\u00ee\u00e2"));

    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QVERIFY(salveaza->lstDir->SeteazaCale(folder));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    QVERIFY(QFile::exists(folder + QStringLiteral("/FISA Pop Ana.rtf")));
    QVERIFY(TextMesaj().startsWith(QStringLiteral("Salvare: Fisierul a fost salvat ca '")));
    QCOMPARE(Continut(CaleFisierUltimulFolder()), Utf8Citat(folder));

    InchideMesaj();
    QTRY_VERIFY(!salveaza);
    salveaza = ArataSalveaza();
    QCOMPARE(salveaza->lstDir->Cale(), folder);
}

// In each content %1 stands for the path of the temporary folder, put in by the test. Whatever
// names no existing folder must lead back to the home folder.
void TestSalveaza::citireUltimulFolder_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<QString>("asteptat"); // relative to the test folder; "~" for the home folder
    QTest::newRow("citat cu virgula") << QByteArray("\"%1/a, b\"\r\n") << "a, b";
    QTest::newRow("blancuri inainte") << QByteArray("   \"%1/a\"\r\n") << "a";
    // Without quotes the field ends at the first comma, so "a,b" is read as "a". Within quotes, as
    // in the first row, the comma belongs to the name.
    QTest::newRow("fara ghilimele, pana la virgula") << QByteArray("%1/a,b\r\n") << "a";
    QTest::newRow("fara ghilimele, pana la sfarsitul randului") << QByteArray("%1/a\r\n\"x\"\r\n") << "a";
    QTest::newRow("fara CR LF") << QByteArray("\"%1/a\"") << "a";
    QTest::newRow("fisier gol") << QByteArray("") << "~";
    QTest::newRow("camp gol") << QByteArray("\"\"\r\n") << "~";
    // The field is read well, but the folder it names does not exist.
    QTest::newRow("folder disparut") << QByteArray("\"%1/disparut\"\r\n") << "~";
    // Written before in Windows-1252: not valid UTF-8, so read as Windows-1252.
    QTest::newRow("Windows-1252 de dinainte")
        << QByteArray("\"%1/\xc9l\xe8ve \x80\"\r\n") << "\u00c9l\u00e8ve \u20ac";
    // The last letter is the bytes C8 99 in UTF-8. They form valid UTF-8, so they are not taken
    // for two Windows-1252 characters.
    QTest::newRow("UTF-8") << QByteArray("\"%1/\xc3\x89l\xc3\xa8ve \xc8\x99\"\r\n")
                           << "\u00c9l\u00e8ve \u0219";
    // The path exists but is a plain file, so existence alone is not enough to accept it.
    QTest::newRow("fisier in loc de folder") << QByteArray("\"%1/fisier\"\r\n") << "~";
}

void TestSalveaza::citireUltimulFolder()
{
    QFETCH(QByteArray, continut);
    QFETCH(QString, asteptat);
    // All the folders exist in every row. If a quoted "a, b" were cut at its comma, the dialog
    // would open at the existing "a", and the row would tell this apart from a fall back to the
    // home folder.
    Folder(QStringLiteral("a, b"));
    Folder(QStringLiteral("a"));
    Folder(QStringLiteral("\u00c9l\u00e8ve \u20ac"));
    Folder(QStringLiteral("\u00c9l\u00e8ve \u0219"));
    QVERIFY(ScrieFisier(m_temp->filePath(QStringLiteral("fisier")), "x"));
    // Replaced by the encoded bytes of the path, so that the row's own bytes, which may be
    // Windows-1252, pass unchanged.
    continut.replace("%1", QFile::encodeName(m_temp->path()));
    QVERIFY(ScrieFisier(CaleFisierUltimulFolder(), continut));

    frmSalveaza* salveaza = ArataSalveaza();
    QCOMPARE(salveaza->lstDir->Cale(), asteptat == QLatin1String("~") ? m_acasa : m_temp->filePath(asteptat));
}

void TestSalveaza::inchidereaNuScrieNimic()
{
    // A new sheet is waiting for this save, so that the end of the test can tell whether closing
    // the dialog calls it off.
    m_program.Actiunea().SeteazaActiune(Actiune::DatePentruNouaFisa);
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QTest::mouseClick(salveaza->imgX, Qt::LeftButton);
    QTRY_VERIFY(!salveaza);
    QVERIFY(!QFile::exists(CaleFisierUltimulFolder()));
    QCOMPARE(QDir(m_acasa).entryList(QDir::Files), QStringList());
    // Closing without a save calls off a new sheet that waited for it.
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::Niciuna);
    QCOMPARE(TextMesaj(), QString());
}

void TestSalveaza::fisierulExistentEsteInlocuit()
{
    const QString cale = m_acasa + QStringLiteral("/FISA Pop Ana.rtf");
    // Much longer than the sheet: writing over it without cutting it first would leave letters v
    // after the new text.
    QVERIFY(ScrieFisier(cale, QByteArray(100000, 'v')));
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    // Replaced once the question is answered yes.
    auto* intrebare = qobject_cast<frmIB*>(Ferestre::DacaExista(IdFereastra::frmIB));
    QVERIFY(intrebare && intrebare->isVisible());
    QTest::mouseClick(intrebare->imgDa, Qt::LeftButton);
    const QByteArray fisa = Continut(cale);
    QVERIFY(fisa.startsWith("{\\rtf1"));
    QVERIFY(!fisa.contains("vvvv"));
}

void TestSalveaza::inlocuireaFisierului_data()
{
    QTest::addColumn<int>("tip"); // the index in cboTip
    QTest::addColumn<bool>("da");
    QTest::newRow("RTF, da") << 0 << true;
    QTest::newRow("RTF, nu") << 0 << false;
    QTest::newRow("PDF, da") << 1 << true;
    QTest::newRow("PDF, nu") << 1 << false;
}

void TestSalveaza::inlocuireaFisierului()
{
    // A second evaluation of the same child offers the name of the first sheet.
    QFETCH(int, tip);
    QFETCH(bool, da);
    // As most desktops start programs: files readable by everyone unless made otherwise.
    const mode_t masca = ::umask(022);
    // The mask belongs to the whole process, and a failed check returns from the middle of the
    // test, so the guard puts it back on each way out.
    const auto reface = qScopeGuard([masca] { ::umask(masca); });
    const QString extensie = tip == 1 ? QStringLiteral("pdf") : QStringLiteral("rtf");
    const QString nume = QStringLiteral("FISA Pop Ana.") + extensie;
    const QString cale = m_lucru + QLatin1Char('/') + nume;
    const QByteArray vechi(5000, 'v');
    QVERIFY(ScrieFisier(cale, vechi));
    QCOMPARE(Drepturi(cale), 0644);
    QVERIFY(ScrieUltimulFolder(m_lucru));
    QCOMPARE(Drepturi(CaleFisierUltimulFolder()), 0600);
    // Left pending by a new-sheet question answered no: the answer about the file neither
    // runs it nor clears it.
    m_program.Actiunea().SeteazaActiune(Actiune::SigurNouaFisa);

    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    // Choosing the kind also changes the extension of the offered name, so kind 1 asks about "FISA
    // Pop Ana.pdf".
    salveaza->cboTip->setCurrentIndex(tip);
    QCOMPARE(salveaza->txtFileName->text(), nume);
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);

    auto* intrebare = qobject_cast<frmIB*>(Ferestre::DacaExista(IdFereastra::frmIB));
    QVERIFY(intrebare && intrebare->isVisible());
    QCOMPARE(intrebare->lblMessage->text(),
             QStringLiteral("Fisierul '%1' exista deja. Il inlocuiti?").arg(nume));
    // The old file is intact while the question is open: nothing may be written before the answer.
    QCOMPARE(Continut(cale), vechi);
    // The dialog is disabled under the question, so no second save can start before the answer.
    QTRY_VERIFY(!salveaza->isEnabled());
    QTest::mouseClick(da ? intrebare->imgDa : intrebare->imgNu, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Ferestre::EsteIncarcata(IdFereastra::frmIB));
    // The pending action is the one set before the dialog was opened, for yes and for no alike.
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::SigurNouaFisa);
    // The question box the program makes next acts on the pending action again.
    const frmIB* nouaCutie = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    // Both answers must have a handler in the new box. The handlers used for the file question
    // belonged to that box alone and went with it.
    QVERIFY(nouaCutie->DecizieDa && nouaCutie->DecizieNu);
    Ferestre::Inchide(IdFereastra::frmIB);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (da) {
        // The content must match the kind chosen, not just the extension: each format is known by
        // its first bytes.
        QVERIFY(Continut(cale).startsWith(tip == 1 ? QByteArray("%PDF") : QByteArray("{\\rtf1")));
        // The sheet holds the child's data: the owner's only, the file it replaced too.
        QCOMPARE(Drepturi(cale), 0600);
        QCOMPARE(TextMesaj(), QStringLiteral("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));
        QTRY_VERIFY(!salveaza);
        return;
    }
    // Nothing written, nothing said; the dialog waits with the name ready to be typed over.
    QCOMPARE(Continut(cale), vechi);
    QCOMPARE(TextMesaj(), QString());
    QVERIFY(salveaza && salveaza->isVisible() && salveaza->isEnabled());
    Activeaza(salveaza);
    QCOMPARE(salveaza->txtFileName->text(), nume);
    // The whole name is selected, so the first key typed replaces it.
    QCOMPARE(salveaza->txtFileName->selectedText(), nume);
    QCOMPARE(salveaza->focusWidget(), salveaza->txtFileName);
    QCOMPARE(salveaza->lstDir->Cale(), m_lucru);
    // Typed without an extension; the save adds that of the kind still chosen, giving "FISA Pop
    // Ana 2.rtf" or ".pdf".
    QTest::keyClicks(salveaza->txtFileName, QStringLiteral("FISA Pop Ana 2"));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    QVERIFY(QFile::exists(m_lucru + QStringLiteral("/FISA Pop Ana 2.") + extensie));
    QCOMPARE(Drepturi(m_lucru + QStringLiteral("/FISA Pop Ana 2.") + extensie), 0600);
    // The second save goes to a new name without any question, and the first file still has its
    // old bytes.
    QCOMPARE(Continut(cale), vechi);
}

void TestSalveaza::enterInNumeSalveaza()
{
    QVERIFY(ScrieUltimulFolder(m_lucru));
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    salveaza->txtFileName->setFocus();
    salveaza->txtFileName->setText(QStringLiteral("fisa tastata"));
    // Return in the name box does the same as the save button, adding .rtf to the typed name
    // included.
    QTest::keyClick(salveaza->txtFileName, Qt::Key_Return);
    const QString cale = m_lucru + QStringLiteral("/fisa tastata.rtf");
    QVERIFY(Continut(cale).startsWith("{\\rtf1"));
    QCOMPARE(TextMesaj(), QStringLiteral("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));
    QTRY_VERIFY(!salveaza);
}

void TestSalveaza::tipurileIntregi()
{
    // Each kind's name is read whole, in the closed box and in the open list.
    frmSalveaza* salveaza = ArataSalveaza();
    QComboBox* tip = salveaza->cboTip;
    // The style is asked for the part of the closed box that can show text, without arrow and
    // margins. The frame flag has to be copied by hand, as it takes part in that size.
    QStyleOptionComboBox optiune;
    optiune.initFrom(tip);
    optiune.frame = tip->hasFrame();
    const QRect camp =
        tip->style()->subControlRect(QStyle::CC_ComboBox, &optiune, QStyle::SC_ComboBoxEditField, tip);
    // The width of the list is measured only once it is on screen, when its final size is known.
    tip->showPopup();
    QTRY_VERIFY(tip->view()->isVisible());
    for (int i = 0; i < tip->count(); ++i) {
        const QString text = tip->itemText(i);
        const int latime = tip->fontMetrics().horizontalAdvance(text);
        QVERIFY2(latime <= camp.width(),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(text).arg(latime).arg(camp.width())));
        QVERIFY(tip->view()->viewport()->width() >= tip->view()->fontMetrics().horizontalAdvance(text));
    }
    tip->hidePopup();
}

void TestSalveaza::focusVizibil()
{
    // The list with the keyboard has a dark frame at its edge; the other has not.
    const QColor semn(0x14, 0x26, 0x5a);
    frmSalveaza* salveaza = ArataSalveaza();
    // Keyboard focus is given only within an active window, so the focus checks below depend on
    // this.
    QVERIFY(QTest::qWaitForWindowActive(salveaza));
    // Draws the list into an image and takes the pixel at its left edge, halfway down, where a
    // frame is not mixed with corners.
    const auto margine = [](QWidget* lista) {
        const QImage imagine = lista->grab().toImage();
        return imagine.pixelColor(0, imagine.height() / 2);
    };
    for (QWidget* lista :
         {static_cast<QWidget*>(salveaza->lstDrive), static_cast<QWidget*>(salveaza->lstDir)}) {
        // Focus first goes to another control, so the same list is compared without and with it.
        salveaza->txtFileName->setFocus();
        QTRY_VERIFY(salveaza->txtFileName->hasFocus());
        QVERIFY2(margine(lista) != semn, qPrintable(lista->objectName()));
        // In the folder list the keyboard goes to the tree inside it, but the frame is looked for
        // around the whole control.
        QWidget* focus =
            lista == salveaza->lstDir ? static_cast<QWidget*>(salveaza->lstDir->Arbore()) : lista;
        focus->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focus->hasFocus());
        QCOMPARE(margine(lista), semn);
    }
}

void TestSalveaza::activareaPuneInapoiNumeleSiFolderul()
{
    const QString remembered = Folder(QStringLiteral("fise"));
    QVERIFY(ScrieUltimulFolder(remembered));
    frmSalveaza* salveaza = ArataSalveaza();
    salveaza->txtFileName->setText(QStringLiteral("alt nume"));
    // Three folders differ here: the recorded one, the one now shown and the home folder. The new
    // folder must be made in the one shown.
    QVERIFY(salveaza->lstDir->SeteazaCale(m_lucru));

    frmNF* nf = ArataFolderNou();
    nf->txtDir->setText(QStringLiteral("nou"));
    QTest::mouseClick(nf->imgOK, Qt::LeftButton);
    QVERIFY(QFileInfo(m_lucru + QStringLiteral("/nou")).isDir());
    QTRY_VERIFY(!Ferestre::EsteIncarcata(IdFereastra::frmNF));

    // Back in the save dialog: what was typed and chosen is gone.
    salveaza->activateWindow();
    if (!QTest::qWaitForWindowActive(salveaza))
        Activeaza(salveaza);
    QCOMPARE(salveaza->txtFileName->text(), QStringLiteral("FISA Pop Ana.rtf"));
    QCOMPARE(salveaza->lstDir->Cale(), remembered);
}

void TestSalveaza::folderNouEsuat_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("mesaj");
    const QString exista = QStringLiteral("Eroare: Mai exista deja folder-ul");
    const QString lipsa = QStringLiteral("Eroare: Va rugam nu folositi caractere precum: / \\ | : ;");
    QTest::newRow("folder existent") << "exista" << exista;
    // A plain file holds the name too, so it is reported in the same way as an existing folder.
    QTest::newRow("fisier cu acelasi nume") << "fisier" << exista;
    // A slash asks for a folder inside another one. With the parent absent, or being a plain file
    // as in the next row, the user is told about the characters in the name.
    QTest::newRow("parinte lipsa") << "lipsa/nou" << lipsa;
    QTest::newRow("parinte fisier") << "fisier/nou" << lipsa;
}

void TestSalveaza::folderNouEsuat()
{
    QFETCH(QString, nume);
    QFETCH(QString, mesaj);
    Folder(QStringLiteral("exista"));
    QVERIFY(ScrieFisier(m_temp->filePath(QStringLiteral("fisier")), "x"));
    QVERIFY(ScrieUltimulFolder(m_temp->path()));

    frmSalveaza* salveaza = ArataSalveaza();
    // The content of the folder before the attempt, to show afterwards that a failure left nothing
    // behind.
    const QStringList inainte = QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    frmNF* nf = ArataFolderNou();
    nf->txtDir->setText(nume);
    QTest::mouseClick(nf->imgOK, Qt::LeftButton);

    QCOMPARE(TextMesaj(), mesaj);
    // The dialog stays open with the name as typed, so the user can correct it.
    QVERIFY(Ferestre::EsteIncarcata(IdFereastra::frmNF));
    QVERIFY(nf->isVisible());
    QCOMPARE(nf->txtDir->text(), nume);
    QCOMPARE(QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), inainte);
    QCOMPARE(salveaza->lstDir->Cale(), m_temp->path());
}

void TestSalveaza::folderNouFaraNume()
{
    ArataSalveaza();
    frmNF* nf = ArataFolderNou();
    QTest::mouseClick(nf->imgOK, Qt::LeftButton);
    QTRY_VERIFY(!Ferestre::EsteIncarcata(IdFereastra::frmNF));
    // Hidden folders are listed too, so .config, made by init, is expected; anything beside it
    // would be a folder created from the empty name.
    QCOMPARE(QDir(m_acasa).entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral(".config")});
    QCOMPARE(TextMesaj(), QString());
}

void TestSalveaza::folderNouCreat()
{
    QVERIFY(ScrieUltimulFolder(m_lucru));
    frmSalveaza* salveaza = ArataSalveaza();
    frmNF* nf = ArataFolderNou();
    // Taken as typed: the blanks belong to the name.
    const QString nume = QStringLiteral(" Fise 2024 ");
    // Typed key by key, so anything in the box that filters or trims the blanks would show.
    QTest::keyClicks(nf->txtDir, nume);
    QTest::mouseClick(nf->imgOK, Qt::LeftButton);

    QVERIFY(QFileInfo(m_lucru + QLatin1Char('/') + nume).isDir());
    QTRY_VERIFY(!Ferestre::EsteIncarcata(IdFereastra::frmNF));
    QCOMPARE(TextMesaj(), QString());
    // Listed, not opened.
    QCOMPARE(salveaza->lstDir->Cale(), m_lucru);
    // The list may take in the new folder some time after it appears on disk, hence the waiting
    // check.
    QTRY_VERIFY(salveaza->lstDir->SubfoldereAfisate().contains(nume));
}

void TestSalveaza::folderNouDupaInchidereaDialogului()
{
    // The recorded folder differs from the current one, so the place of the new folder tells which
    // was used.
    QVERIFY(ScrieUltimulFolder(m_acasa));
    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    frmNF* nf = ArataFolderNou();
    QTest::mouseClick(salveaza->imgX, Qt::LeftButton);
    QTRY_VERIFY(!salveaza);

    nf->txtDir->setText(QStringLiteral("nou"));
    QTest::mouseClick(nf->imgOK, Qt::LeftButton);
    // A new save dialog, hidden, at the program's current folder gave the place.
    QVERIFY(QFileInfo(m_lucru + QStringLiteral("/nou")).isDir());
    // The hidden dialog was never activated, so the recorded folder was not applied to it.
    QVERIFY(!QFileInfo::exists(m_acasa + QStringLiteral("/nou")));
    QVERIFY(Ferestre::EsteIncarcata(IdFereastra::frmSalveaza));
    QVERIFY(!SalveazaVizibil());
}

void TestSalveaza::schimbareDrive()
{
    QVERIFY(ScrieUltimulFolder(m_lucru));
    frmSalveaza* salveaza = ArataSalveaza();
    ListaDrive* drive = salveaza->lstDrive;
    // Each entry carries the root path of its volume as data, so it can be found without relying
    // on the text shown.
    const int indexRadacina = drive->findData(QDir::rootPath());
    QVERIFY2(indexRadacina >= 0, "the root volume is listed");
    // System trees such as /proc are mounted like disks but are no place for a sheet, so none may
    // be offered.
    for (const Volum& volum : VolumeAccesibile()) {
        for (const char* pseudo : {"/proc", "/sys", "/dev"})
            QVERIFY2(!volum.radacina.startsWith(QLatin1String(pseudo)), qPrintable(volum.radacina));
    }

    // A volume that is gone or cannot be read: the message, and the folder stays.
    drive->AdaugaVolum({m_temp->filePath(QStringLiteral("cd-lipsa")), QStringLiteral("CD")});
    // Selecting the entry is enough to try the volume; here its path does not exist.
    drive->setCurrentIndex(drive->count() - 1);
    QCOMPARE(TextMesaj(), QStringLiteral("Eroare: Drive-ul nu este gata. Introduceti CD-ul, discheta, etc"));
    QCOMPARE(drive->currentText(), m_temp->filePath(QStringLiteral("cd-lipsa")) + QStringLiteral(" [CD]"));
    QCOMPARE(salveaza->lstDir->Cale(), m_lucru);
    // Closed so that a message from the next choice could not be confused with this one.
    InchideMesaj();

    // A volume that can be read moves the folder list to its root.
    drive->setCurrentIndex(indexRadacina);
    QCOMPARE(salveaza->lstDir->Cale(), QDir::rootPath());
}

void TestSalveaza::caleaDriveuluiIntreaga()
{
    // A mount path longer than the narrow box is whole in the open list and as a tooltip.
    frmSalveaza* salveaza = ArataSalveaza();
    ListaDrive* drive = salveaza->lstDrive;
    const QString cale = QStringLiteral("/media/evaluator/STICK_EVALUARI_2026");
    drive->AdaugaVolum({cale, QString()});
    // Makes sure that the case is real: with a font or box in which the path fits, the checks
    // below would prove nothing.
    QVERIFY(drive->fontMetrics().horizontalAdvance(cale) > drive->width());
    QCOMPARE(drive->itemData(drive->count() - 1, Qt::ToolTipRole).toString(), cale);
    drive->setCurrentIndex(drive->count() - 1);
    InchideMesaj(); // the stick is not there: "Drive-ul nu este gata"
    // The tooltip of the closed box follows the chosen entry, even for a volume that is not ready.
    QCOMPARE(drive->toolTip(), cale);

    drive->showPopup();
    QTRY_VERIFY(drive->view()->isVisible());
    // Room for the whole line, whatever margins the style puts around an item.
    const int text = drive->view()->fontMetrics().horizontalAdvance(cale);
    QVERIFY2(drive->view()->viewport()->width() >= text,
             qPrintable(QStringLiteral("%1 < %2").arg(drive->view()->viewport()->width()).arg(text)));
    drive->hidePopup();
}

void TestSalveaza::alegereaUnuiFolderInLista()
{
    const QString dosar = Folder(QStringLiteral("dosar/fise"));
    QVERIFY(ScrieUltimulFolder(m_temp->filePath(QStringLiteral("dosar"))));
    frmSalveaza* salveaza = ArataSalveaza();
    QTreeView* arbore = salveaza->lstDir->Arbore();
    // The subfolders may be listed some time after the dialog opens, and the click below needs the
    // row to exist.
    QTRY_COMPARE(salveaza->lstDir->SubfoldereAfisate(), QStringList{QStringLiteral("fise")});

    // A click on a subfolder opens it; a click on a folder above goes back up.
    const QModelIndex curent = arbore->currentIndex();
    // Row 0 under the current folder is "fise", its only subfolder. The click goes to the middle
    // of that row in the viewport, as a user's would.
    QTest::mouseClick(arbore->viewport(), Qt::LeftButton, {},
                      arbore->visualRect(curent.model()->index(0, 0, curent)).center());
    QCOMPARE(salveaza->lstDir->Cale(), dosar);
    // Opening the subfolder may have scrolled the tree, and a click outside the visible part would
    // miss the row above.
    arbore->scrollToTop();
    // The current row is "fise", its parent is "dosar", and the parent of that is the temporary
    // folder; the next line confirms this by name.
    const QModelIndex temp = arbore->currentIndex().parent().parent();
    QCOMPARE(temp.data().toString(), QFileInfo(m_temp->path()).fileName());
    QTest::mouseClick(arbore->viewport(), Qt::LeftButton, {}, arbore->visualRect(temp).center());
    QCOMPARE(salveaza->lstDir->Cale(), m_temp->path());
    QTRY_VERIFY(salveaza->lstDir->SubfoldereAfisate().contains(QStringLiteral("dosar")));
    QCOMPARE(salveaza->lstDir->findChild<QLabel*>(QStringLiteral("lblCale"))->toolTip(), m_temp->path());
}

void TestSalveaza::salvareEsuata_data()
{
    QTest::addColumn<QString>("caz");
    QTest::newRow("folder sters dupa deschidere") << "sters";
    QTest::newRow("folder fara drept de scriere") << "protejat";
    QTest::newRow("nume cu folder inexistent") << "nume";
}

void TestSalveaza::salvareEsuata()
{
    QFETCH(QString, caz);
    // Permissions do not stop root, so the save would succeed and the case would fail for no fault
    // of the program.
    if (caz == QLatin1String("protejat") && ::geteuid() == 0)
        QSKIP("runs as root, who may write into any folder: run the test as another user to check this case");

    const QString folder = Folder(QStringLiteral("fise"));
    QVERIFY(ScrieUltimulFolder(folder));
    m_program.Actiunea().SeteazaActiune(Actiune::DatePentruNouaFisa);
    frmSalveaza* salveaza = ArataSalveaza();
    // The folder is spoiled only after the dialog has opened on it. Done earlier, a deleted folder
    // would send the dialog to the home folder and the save would work.
    QCOMPARE(salveaza->lstDir->Cale(), folder);

    QString nume = QStringLiteral("fisa");
    if (caz == QLatin1String("sters"))
        QVERIFY(QDir(folder).removeRecursively());
    else if (caz == QLatin1String("protejat"))
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    else
        nume = QStringLiteral("lipsa/fisa");
    salveaza->txtFileName->setText(nume);
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);

    const QString cale = folder + QLatin1Char('/') + nume + QStringLiteral(".rtf");
    const QString mesaj = TextMesaj();
    QVERIFY2(mesaj.startsWith(QStringLiteral("Eroare: ")), qPrintable(mesaj));
    // The message must name the full path that failed, with the extension the program added.
    QVERIFY2(mesaj.contains(cale), qPrintable(mesaj));
    QVERIFY2(!mesaj.contains(QStringLiteral("salvat ca")), qPrintable(mesaj));
    QVERIFY(!QFileInfo::exists(cale));
    // Nothing of the sheet is lost: no reset, the new sheet still waits, the dialog stays.
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::DatePentruNouaFisa);
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Nume), QStringLiteral("Pop"));
    QVERIFY(SalveazaVizibil());
    QCOMPARE(Ferestre::Ia<frmSalveaza>(IdFereastra::frmSalveaza), salveaza);
    // Back from the message, the name and the folder are as the user left them.
    InchideMesaj();
    // An activation normally puts back the default name. After a failed save it must keep what was
    // typed, otherwise closing the message would wipe it out.
    Activeaza(salveaza);
    QCOMPARE(salveaza->txtFileName->text(), nume + QStringLiteral(".rtf"));
    QCOMPARE(salveaza->lstDir->Cale(), folder);
    // Only that once: a later activation puts back the default name, as always.
    Activeaza(salveaza);
    QCOMPARE(salveaza->txtFileName->text(), QStringLiteral("FISA Pop Ana.rtf"));
    // Nothing may remain in the protected folder, not even a hidden temporary file. Write
    // permission is then given back.
    if (caz == QLatin1String("protejat")) {
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

void TestSalveaza::ultimulFolderNuPoateFiScris()
{
    // The configuration folder lies under a plain file, so velmora.ini cannot be made.
    QVERIFY(ScrieFisier(m_temp->filePath(QStringLiteral("blocaj")), "x"));
    // Replaces the value from init for this test; init sets it again for the next one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_temp->filePath(QStringLiteral("blocaj/config"))));
    QVERIFY(!ScrieUltimulFolder(m_lucru));

    QPointer<frmSalveaza> salveaza = ArataSalveaza();
    QVERIFY(salveaza->lstDir->SeteazaCale(m_lucru));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    // The sheet is what matters: it is saved, the usual message appears and the dialog closes,
    // though the folder cannot be remembered.
    const QString cale = m_lucru + QStringLiteral("/FISA Pop Ana.rtf");
    QVERIFY(QFile::exists(cale));
    QCOMPARE(TextMesaj(), QStringLiteral("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));
    QTRY_VERIFY(!salveaza);
}

void TestSalveaza::numePreaLung()
{
    // A 300-letter surname: the default name is longer than any file system allows. The
    // reason is a sentence of its own, shown whole, and nothing is written or lost.
    ModelTest::SeteazaCamp(CampPersoana::Nume, QString(300, QLatin1Char('a')));
    m_program.Actiunea().SeteazaActiune(Actiune::DatePentruNouaFisa);
    QVERIFY(ScrieUltimulFolder(m_lucru));
    frmSalveaza* salveaza = ArataSalveaza();
    QCOMPARE(salveaza->windowTitle(), QStringLiteral("Salveaza fisa"));
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);
    // The count is that of the whole name: 5 for "FISA ", 300 letters, 4 for " Ana" and 4 for
    // ".rtf" make 313.
    QCOMPARE(TextMesaj(),
             QStringLiteral("Eroare: Numele fisierului este prea lung: are 313 de octeti, iar un nume "
                            "de fisier poate avea cel mult 255. Scurtati numele si salvati din nou."));
    Eticheta* eticheta = Mesaj()->lblMessage;
    // The height the wrapped text needs at the width of the label must not exceed the label, or
    // the end of the sentence would be cut off.
    QVERIFY(eticheta->InaltimeText(eticheta->width()) <= eticheta->height());
    QCOMPARE(QDir(m_lucru).entryList(QDir::Files), QStringList());
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::DatePentruNouaFisa);
    QVERIFY(SalveazaVizibil());
}

void TestSalveaza::fisaNouaCuSalvare()
{
    // One scored section, answered on its second variant.
    Sectiune sectiune;
    sectiune.nume = QStringLiteral("A. Autonomie");
    sectiune.nrIntrebari = 1;
    sectiune.intrebari[0].text = QStringLiteral("Se imbraca singur?");
    sectiune.intrebari[0].nrVariante = 2;
    sectiune.intrebari[0].variante[0] = {QStringLiteral("Nu"), 0};
    sectiune.intrebari[0].variante[1] = {QStringLiteral("Da"), 2};
    // Variants are counted from 0, so 1 is "Da", worth 2 of 2 points. It also differs from 0, the
    // value expected after the reset.
    sectiune.intrebari[0].variantaAleasa = 1;
    sectiune.punctaj = 2;
    sectiune.punctajMaxim = 2;
    sectiune.procent = 100.0f;
    ModelTest::IncarcaModel({sectiune});
    ModelTest::SeteazaCamp(CampPersoana::Varsta, QStringLiteral("9"));
    PregatesteSectiuni(ModelTest::Evaluarea());
    auto* principala = Ferestre::Ia<frmMain>(IdFereastra::frmMain);
    ModelTest::Evaluarea().PuncteazaSectiune(0);
    const QString folder = Folder(QStringLiteral("fise"));
    QVERIFY(ScrieUltimulFolder(folder));

    Ferestre::Arata(IdFereastra::frmMain);
    QVERIFY(QTest::qWaitForWindowActive(principala));
    // From here the test follows the user: new sheet, sure, save first, and then the save dialog.
    // Each answer has to lead to the next step by itself.
    QTest::mouseClick(principala->imgFisaNoua, Qt::LeftButton);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    QVERIFY(QTest::qWaitForWindowActive(intrebare));
    QCOMPARE(intrebare->lblMessage->text(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    QTest::mouseClick(intrebare->imgDa, Qt::LeftButton);
    // The second question appears in the same box, so the pointer taken above stays valid.
    QCOMPARE(intrebare->lblMessage->text(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    QTest::mouseClick(intrebare->imgDa, Qt::LeftButton);
    // The new sheet is only noted as pending; it starts when the save succeeds and is called off
    // if the dialog is closed.
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::DatePentruNouaFisa);

    QPointer<frmSalveaza> salveaza = Ferestre::Ia<frmSalveaza>(IdFereastra::frmSalveaza);
    QVERIFY(salveaza->isVisible());
    if (!QTest::qWaitForWindowActive(salveaza))
        Activeaza(salveaza);
    QCOMPARE(salveaza->lstDir->Cale(), folder);
    QTest::mouseClick(salveaza->imgSalveazaFisa, Qt::LeftButton);

    // The sheet of the old person is on disk before anything is reset.
    const QString cale = folder + QStringLiteral("/FISA Pop Ana.rtf");
    const QByteArray fisa = Continut(cale);
    QVERIFY(fisa.contains("Pop Ana"));
    // The chosen variant carries the mark x in the sheet, which shows that it was written from the
    // answers before they were cleared.
    QVERIFY(fisa.contains("x \\b0\\fs24 Da"));
    QCOMPARE(TextMesaj(), QStringLiteral("Salvare: Fisierul a fost salvat ca '%1'.").arg(cale));

    // ... and the evaluator is at an empty data form for the next child.
    QCOMPARE(m_program.Actiunea().Valoare(), Actiune::Niciuna);
    // Fields go back to their starting values: the name to empty, the age to "0", and the chosen
    // variant to the first. The form below still shows the age as an empty box.
    QVERIFY(ModelTest::Evaluarea().Persoana(CampPersoana::Nume).isEmpty());
    QCOMPARE(ModelTest::Evaluarea().Persoana(CampPersoana::Varsta), QStringLiteral("0"));
    QCOMPARE(ModelTest::Evaluarea().Sectiuni()[0].intrebari[0].variantaAleasa, qint16(0));
    QTRY_VERIFY(!salveaza);
    QVERIFY(!SalveazaVizibil());
    QVERIFY(!principala->isVisible());
    // The percentage of the first section must not stay on the main window for the next child.
    QVERIFY(principala->lblProc[0]->isHidden());
    auto* date = Ferestre::Ia<frmDate>(IdFereastra::frmDate);
    QVERIFY(date->isVisible());
    for (QLineEdit* caseta : {date->txtNume, date->txtPrenume, date->txtVarsta})
        QVERIFY(caseta->text().isEmpty());
    QVERIFY(date->txtAdresa->toPlainText().isEmpty());
    QVERIFY(date->txtTipHandicap->toPlainText().isEmpty());

    // The message stays above the empty form shown after it, and it has the keyboard.
    frmMB* mesaj = Mesaj();
    // Both windows open within one click, and the window system settles which is active some time
    // later, hence the waiting check.
    QTRY_COMPARE(QApplication::activeWindow(), mesaj);
    QVERIFY(mesaj->isEnabled());
    QVERIFY(!date->isEnabled());
    // Closed, it gives the form back, ready for typing.
    InchideMesaj();
    // Without a return of both activation and the enabled state, the evaluator could not type in
    // the form.
    QTRY_COMPARE(QApplication::activeWindow(), date);
    QVERIFY(date->isEnabled());
}

// Widgets need a full QApplication, so this test needs a display or an offscreen platform.
QTEST_MAIN(TestSalveaza)
#include "test_salveaza.moc"
