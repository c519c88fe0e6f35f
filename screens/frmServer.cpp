/*
 * Lets the user edit, test, save or drop the connection settings of the shared archive server, and
 * delete this computer's copies of sheets kept on the server. The constructor loads the stored
 * settings and arata puts them in the boxes; SetariScrise reads the boxes back, and verifica must
 * accept the result before it is saved or tested. A save writes the settings first, then
 * reconfigures the program's session and logs in if it is not connected. Slow work and questions
 * finish in callbacks, so the slots return before the outcome is known. The last part counts the
 * copies that may go and reads them again before deleting.
 */
#include "screens/frmServer.h"

#include "app/ArhivaProgramului.h"
#include "app/ArhivareEvaluare.h"
#include "app/IntrebareInlocuire.h"
#include "app/Program.h"
#include "app/ServerLaPornire.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/server/LucrariServer.h"
#include "screens/SemnFocus.h"
#include "screens/frmAutentificare.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva comuna");
// The form's columns, in twips. Labels run from 405 to 2325 and boxes from 2400 to 6780, a gap of
// 75. The CA box is narrower, 2400 + 3780 = 6180, which leaves the same gap before its button at
// 6255; the button ends at 6255 + 525 = 6780, level with the other boxes.
constexpr int kStangaEticheta = 405;
constexpr int kLatimeEticheta = 1920;
constexpr int kStangaCaseta = 2400;
constexpr int kLatimeCaseta = 4380;
constexpr int kInaltimeRand = 315;

// What each of libpq's TLS modes does, in the user's words, with the keyword after it.
QString TextModTls(const QString& mod)
{
    static const QHash<QString, QString> kTexte = {
        {QStringLiteral("verify-full"), QStringLiteral("Verifica serverul si numele")},
        {QStringLiteral("verify-ca"), QStringLiteral("Verifica doar certificatul")},
        {QStringLiteral("require"), QStringLiteral("Criptat, fara verificare")},
        {QStringLiteral("prefer"), QStringLiteral("Criptat, daca serverul poate")},
        {QStringLiteral("allow"), QStringLiteral("Necriptat, daca serverul primeste")},
        {QStringLiteral("disable"), QStringLiteral("Necriptat")}};
    // A mode without a text here is shown as its bare keyword, so a new entry in ModuriTls() still
    // gets a usable line. For "require" the result is "Criptat, fara verificare (require)".
    const auto text = kTexte.constFind(mod);
    return text == kTexte.constEnd() ? mod : QStringLiteral("%1 (%2)").arg(*text, mod);
}

// What the settings' test tells the user.
QString TextProba(const SesiuneServer::Proba& proba, const SetariServer& setari)
{
    using Rezultat = SesiuneServer::Proba::Rezultat;
    // A server that asks for a password counts as a good answer, since the test has none to give.
    // That case names the user from the settings, while an accepted login names the role the probe
    // reports. A failure leaves the switch for the message with the reason.
    switch (proba.rezultat) {
    case Rezultat::Primit:
        return QStringLiteral("Legatura cu serverul reuseste: utilizatorul '%1' este primit.").arg(proba.rol);
    case Rezultat::CereParola:
        return QStringLiteral("Serverul raspunde si certificatul lui este cel asteptat. Serverul cere "
                              "parola utilizatorului '%1'; programul o cere la pornire.")
            .arg(setari.user);
    case Rezultat::Esuata:
        break;
    }
    return QStringLiteral("Legatura cu serverul nu reuseste.\r%1").arg(proba.motiv);
}

} // namespace

// The controls are made first, because arata and arataCopiile at the end write into them. Passing
// windowFlags() to setParent keeps this a window of its own; the overload without flags would
// embed it in the parent.
frmServer::frmServer(Program& program, QWidget* parinte)
    : Fereastra(IdFereastra::frmServer, Geometrie::kFrmServer, PozitieStart::CentruEcran), m_program(program)
{
    // Tied to the archive window: closed with it, disabled with it under a box.
    setParent(parinte, windowFlags());
    // Blocks input to the parent window only, and has to be set before the window is shown to take
    // effect.
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmServer"));
    setWindowTitle(kCaptiune);
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmserver"));

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 5520, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    txtHost = caseta(QStringLiteral("txtHost"), QStringLiteral("Server:"), 600, kLatimeCaseta);
    txtPort = caseta(QStringLiteral("txtPort"), QStringLiteral("Port:"), 1050, 1200);
    // Only a hint, PostgreSQL's usual port: a box left empty is read back as an empty port, not as
    // 5432.
    txtPort->setPlaceholderText(QStringLiteral("5432"));
    txtBaza = caseta(QStringLiteral("txtBaza"), QStringLiteral("Baza de date:"), 1500, kLatimeCaseta);
    txtUtilizator =
        caseta(QStringLiteral("txtUtilizator"), QStringLiteral("Utilizator:"), 1950, kLatimeCaseta);

    QLabel* lblTls = EtichetaPanou(this, QStringLiteral("lblTls"), QStringLiteral("Verificare TLS:"),
                                   kStangaEticheta, 2400, kLatimeEticheta, kInaltimeRand);
    cmbTls = new QComboBox(this);
    cmbTls->setObjectName(QStringLiteral("cmbTls"));
    // As wide as the boxes: each choice is said in words, libpq's keyword after it.
    cmbTls->setGeometry(RectTwips(kStangaCaseta, 2385, kLatimeCaseta, 345));
    cmbTls->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    // The words are the item's text and the keyword is its data. arata and SetariScrise work with
    // the data alone, so the wording can change without touching stored settings.
    for (const QString& mod : ModuriTls())
        cmbTls->addItem(TextModTls(mod), mod);
    cmbTls->setToolTip(QStringLiteral("Cat de sigura este legatura cu serverul; prima alegere verifica si "
                                      "certificatul, si numele serverului"));
    lblTls->setBuddy(cmbTls);
    SemnFocus::Pune(cmbTls);

    txtCA = caseta(QStringLiteral("txtCA"), QStringLiteral("Autoritate (CA):"), 2850, 3780);
    imgAlegeCA =
        ButonNou(this, QStringLiteral("imgAlegeCA"), QStringLiteral("btnalege"), 6255, 2760, 525, 510);
    imgAlegeCA->setAccessibleName(QStringLiteral("Alege fisierul autoritatii de certificare"));
    imgAlegeCA->setToolTip(QStringLiteral("Alege fisierul autoritatii de certificare"));

    lblNota = EtichetaNoua(this, QStringLiteral("lblNota"),
                           QStringLiteral("Parola nu se pastreaza: programul o cere la pornire, daca nu "
                                          "se afla in fisierul ~/.pgpass."),
                           kStangaEticheta, 3390, 6390, 690, FontVB(QStringLiteral("Arial"), 8.25, false),
                           Qt::AlignLeft | Qt::AlignTop);
    SeteazaCuloareText(lblNota, CuloareBGR(0x00800000));

    imgSalveaza =
        ButonNou(this, QStringLiteral("imgSalveaza"), QStringLiteral("btnsalveaza"), 300, 4470, 1455, 390);
    imgTesteaza =
        ButonNou(this, QStringLiteral("imgTesteaza"), QStringLiteral("btntesteaza"), 1860, 4470, 1455, 390);
    imgDoarLocal =
        ButonNou(this, QStringLiteral("imgDoarLocal"), QStringLiteral("btndoarlocal"), 3420, 4470, 1455, 390);
    imgInchide =
        ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 5445, 4470, 1455, 390);
    // Left empty here; arataCopiile fills it in and decides whether the button beside it is
    // enabled.
    lblCopii = EtichetaNoua(this, QStringLiteral("lblCopii"), QString(), kStangaEticheta, 5040, 4980, 390,
                            FontVB(QStringLiteral("Arial"), 8.25, false), Qt::AlignLeft | Qt::AlignVCenter);
    lblCopii->setWordWrap(true);
    imgGolesteCopia = ButonNou(this, QStringLiteral("imgGolesteCopia"), QStringLiteral("btngolestecopia"),
                               5445, 5040, 1455, 390);

    QWidget* anterior = txtHost;
    // Each step links one control to the next, so a new control goes into this list at its place
    // in the Tab order. The element type is spelled out because the pointers have different
    // classes and could not be deduced from the braces.
    for (QWidget* urmator : std::initializer_list<QWidget*>{txtPort, txtBaza, txtUtilizator, cmbTls, txtCA,
                                                            imgAlegeCA, imgSalveaza, imgTesteaza,
                                                            imgDoarLocal, imgInchide, imgGolesteCopia}) {
        setTabOrder(anterior, urmator);
        anterior = urmator;
    }

    connect(imgAlegeCA, &ButonImagine::clicked, this, &frmServer::imgAlegeCA_Click);
    connect(imgSalveaza, &ButonImagine::clicked, this, &frmServer::imgSalveaza_Click);
    connect(imgTesteaza, &ButonImagine::clicked, this, &frmServer::imgTesteaza_Click);
    connect(imgDoarLocal, &ButonImagine::clicked, this, &frmServer::imgDoarLocal_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmServer::imgInchide_Click);
    connect(imgGolesteCopia, &ButonImagine::clicked, this, &frmServer::imgGolesteCopia_Click);

    // What the form shows when no settings are stored or they can't be read: empty boxes and the
    // first TLS mode. A read error is told to the user, but the window still opens so that the
    // settings can be entered again.
    SetariServer setari;
    setari.sslmode = ModuriTls().first();
    try {
        if (const std::optional<SetariServer> dinFisier = IncarcaSetariServer())
            setari = *dinFisier;
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, e.mesaj());
    }
    arata(setari);
    arataCopiile();
    txtHost->setFocus();
}

// Makes one row, a label and its box, at the height sus. The name must start with a three-letter
// prefix and the label must end in a colon, since both are cut by position.
QLineEdit* frmServer::caseta(const QString& nume, const QString& eticheta, int sus, int latime)
{
    // The label takes the box's name with another prefix: "txtHost" gives "lblHost".
    QLabel* lbl = EtichetaPanou(this, QStringLiteral("lbl") + nume.mid(3), eticheta, kStangaEticheta, sus,
                                kLatimeEticheta, kInaltimeRand);
    auto* caseta = new QLineEdit(this);
    caseta->setObjectName(nume);
    caseta->setGeometry(RectTwips(kStangaCaseta, sus, latime, kInaltimeRand));
    caseta->setFont(FontVB(QStringLiteral("Arial"), 9.75, false));
    caseta->setFrame(false);
    // Screen readers get the label without its colon: "Server:" becomes "Server".
    caseta->setAccessibleName(eticheta.chopped(1));
    lbl->setBuddy(caseta);
    return caseta;
}

// Keeps the whole record in m_setari besides filling the boxes, because SetariScrise starts from
// it.
void frmServer::arata(const SetariServer& setari)
{
    m_setari = setari;
    txtHost->setText(setari.host);
    txtPort->setText(setari.port);
    txtBaza->setText(setari.dbname);
    txtUtilizator->setText(setari.user);
    // An empty mode selects the first one of ModuriTls(), the same default as for a new form.
    const int mod = cmbTls->findData(setari.sslmode.isEmpty() ? ModuriTls().first() : setari.sslmode);
    // A stored mode that the list lacks is added under its bare keyword. Without this the box
    // would show another mode, and the next save would silently replace the stored one.
    if (mod < 0) {
        cmbTls->addItem(setari.sslmode, setari.sslmode);
        cmbTls->setCurrentIndex(cmbTls->count() - 1);
    } else {
        cmbTls->setCurrentIndex(mod);
    }
    txtCA->setText(setari.sslrootcert);
}

// Starts from the last settings shown or saved and overwrites what the form has controls for, so
// that the rest of the record is carried over. Spaces around a value are dropped: " arhiva " is
// read as "arhiva".
SetariServer frmServer::SetariScrise() const
{
    SetariServer s = m_setari;
    s.host = txtHost->text().trimmed();
    s.port = txtPort->text().trimmed();
    s.dbname = txtBaza->text().trimmed();
    s.user = txtUtilizator->text().trimmed();
    s.sslmode = cmbTls->currentData().toString();
    s.sslrootcert = txtCA->text().trimmed();
    return s;
}

// An empty reason from VerificaSetari means the settings are valid. Otherwise the reason is shown
// here, so a caller that gets false has only to return.
bool frmServer::verifica(const SetariServer& setari)
{
    const QString motiv = VerificaSetari(setari);
    if (motiv.isEmpty())
        return true;
    AfiseazaMesaj(kCaptiune, motiv);
    return false;
}

// Puts back the skin alone. The boxes are left as they are, so what was typed survives a return
// from a message box.
void frmServer::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmserver"));
}

void frmServer::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same way out as the close button, so the window is deleted and not just
    // hidden.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgInchide_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

void frmServer::imgAlegeCA_Click()
{
    // Starts in the folder of the file already named, or in the home folder when the box is empty.
    // A relative path is resolved against the program's current folder.
    const QString inceput =
        txtCA->text().isEmpty() ? QDir::homePath() : QFileInfo(txtCA->text()).absolutePath();
    auto* dialog = new QFileDialog(this, QStringLiteral("Autoritatea de certificare a serverului"), inceput,
                                   QStringLiteral("Certificate (*.crt *.pem *.cer);;Toate fisierele (*)"));
    dialog->setObjectName(QStringLiteral("dlgCA"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The same dialog on every desktop, with the program's words.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Alege"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Renunta"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Folder:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Fisier:"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The signal comes only when a file is accepted, so cancelling leaves the box as it was.
    connect(dialog, &QFileDialog::fileSelected, txtCA, &QLineEdit::setText);
    // open() returns at once; the dialog lives on by itself and is deleted when it closes.
    dialog->open();
}

void frmServer::imgSalveaza_Click()
{
    const SetariServer setari = SetariScrise();
    if (!verifica(setari))
        return;
    // The file is written before anything else changes. If that fails, m_setari and the session
    // still hold the former settings and the window stays open for another try.
    try {
        SalveazaSetariServer(setari);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Setarile nu au fost salvate.\r%1").arg(e.mesaj()));
        return;
    }
    // From here on SetariScrise builds on the saved settings.
    m_setari = setari;
    SesiuneServer& sesiune = m_program.Sesiune();
    sesiune.Configureaza(setari);
    // A session that is connected after the new settings needs no login, so only the save is
    // reported.
    if (sesiune.StareCurenta() == SesiuneServer::Stare::Conectata) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Setarile arhivei comune au fost salvate."));
        return;
    }
    // Logged in now, as at start: the program need not be started again.
    // The window may be gone by the time the login is over; the program is not.
    ConecteazaServerul(m_program, frmAutentificare::Cerere(), this, [&program = m_program] {
        // The session is asked for its state only now, when the login attempt is over. A failed
        // login does not undo the save, so both messages begin by saying that the settings were
        // saved.
        const SesiuneServer& dupa = program.Sesiune();
        AfiseazaMesaj(
            kCaptiune,
            dupa.StareCurenta() == SesiuneServer::Stare::Conectata
                ? QStringLiteral("Setarile arhivei comune au fost salvate.\rProgramul este conectat "
                                 "la arhiva comuna ca '%1'.")
                      .arg(dupa.Rol())
                : QStringLiteral("Setarile arhivei comune au fost salvate.\rLa urmatoarea pornire "
                                 "programul incearca din nou sa se conecteze la server."));
    });
}

void frmServer::imgTesteaza_Click()
{
    const SetariServer setari = SetariScrise();
    if (!verifica(setari))
        return;
    // In the background: the window answers while a server that does not is waited for.
    imgTesteaza->setEnabled(false);
    // The busy cursor lasts as long as this object, which the step after the test releases. With
    // the button disabled meanwhile, a second click can't start another test.
    m_ocupat = std::make_unique<CursorOcupat>();
    // The work has two parts: the outer function does the waiting and touches no control, and the
    // function it returns updates the window. The settings are captured by copy because this slot
    // has returned long before the test ends.
    m_program.Lucrari().Porneste(this, [this, setari]() -> LucrariServer::Continuare {
        // With libpq's own password only: this window never asks for one.
        const QString mesaj = TextProba(SesiuneServer::Testeaza(setari), setari);
        return [this, mesaj] {
            m_ocupat.reset();
            imgTesteaza->setEnabled(true);
            AfiseazaMesaj(kCaptiune, mesaj);
        };
    });
}

void frmServer::imgDoarLocal_Click()
{
    // The answer comes through the callback; nothing has changed until it is yes.
    IntreabaDaNu(
        m_program, this,
        QStringLiteral("Programul nu mai foloseste arhiva comuna de pe server; fisele raman in arhiva "
                       "locala. Continuati?"),
        [this](bool da) {
            if (!da)
                return;
            // The stored settings go first. If they can't be deleted, the session and the form
            // stay as they are, so the program does not look local while the file would bring the
            // server back at the next start.
            try {
                StergeSetariServer();
            } catch (const EroareArhiva& e) {
                AfiseazaMesaj(kCaptiune, e.mesaj());
                return;
            }
            m_program.Sesiune().Configureaza(std::nullopt);
            // A fresh record also replaces m_setari, so nothing of the dropped server slips into a
            // later save.
            SetariServer goale;
            goale.sslmode = ModuriTls().first();
            arata(goale);
            AfiseazaMesaj(kCaptiune, QStringLiteral("Programul foloseste numai arhiva locala."));
        });
}

// ---- What this computer keeps -----------------------------------------------------------

namespace
{

// The evaluations kept here only as the server's copy that may go now: not the one on screen,
// nor one another copy of the program works on. Empty when the archive can't be read (said).
QList<qint64> CopiiDeSters(Program& program)
{
    // Filled inside the archive call and filtered after it, so the checks below work on a plain
    // copy of the list.
    QHash<qint64, QUuid> copii;
    QString cale;
    if (!ExecutaInArhiva(
            program,
            [&](Arhiva& arhiva) {
                copii = arhiva.copiiAleServerului();
                cale = arhiva.cale();
            },
            QStringLiteral("Copiile fiselor de pe server nu pot fi citite.")))
        return {};
    // There may be no archiving object; the null identifier then stands for no sheet on screen.
    const ArhivareEvaluare* arhivare = program.Arhivare();
    const QUuid peEcran = arhivare ? arhivare->UidCurent() : QUuid();
    QList<qint64> ids;
    // Each entry pairs the archive's row id with the sheet's own identifier: the identifier
    // decides whether the copy may go, the id is what gets deleted. With three copies, one on
    // screen and one open in another copy of the program, a single id is returned.
    for (auto it = copii.cbegin(); it != copii.cend(); ++it) {
        if (it.value() != peEcran && !DeschisaInAltaCopie(cale, it.value()))
            ids.append(it.key());
    }
    return ids;
}

// Worded to follow "copia": 1 gives "unei fise", 3 gives "a 3 fise". Both callers deal with zero
// before they come here.
QString CateFise(qsizetype n)
{
    return n == 1 ? QStringLiteral("unei fise") : QStringLiteral("a %1 fise").arg(n);
}

} // namespace

// Without an archiving object the archive is not read and the count is zero. A failed read also
// counts as zero, which leaves the delete button disabled.
void frmServer::arataCopiile()
{
    const qsizetype n = m_program.Arhivare() ? CopiiDeSters(m_program).size() : 0;
    lblCopii->setText(
        n == 0
            ? QStringLiteral("Pe acest calculator nu se pastreaza nicio copie de sters a "
                             "fiselor de pe server.")
            : QStringLiteral("Pe acest calculator se pastreaza si copia %1 de pe server.").arg(CateFise(n)));
    imgGolesteCopia->setEnabled(n > 0);
}

void frmServer::imgGolesteCopia_Click()
{
    // Counted afresh, since the label may date from when the window opened. With nothing left to
    // delete, the label and button are brought up to date and no question is asked.
    const qsizetype n = CopiiDeSters(m_program).size();
    if (n == 0) {
        arataCopiile();
        return;
    }
    IntreabaDaNu(m_program, this,
                 QStringLiteral("Stergeti de pe acest calculator copia %1 care sunt pe server exact ca aici? "
                                "Raman pe server; cat programul este conectat, se deschid din arhiva ca "
                                "pana acum. Fisele netrimise, in conflict sau deschise raman aici.")
                     .arg(CateFise(n)),
                 [this](bool da) {
                     if (!da)
                         return;
                     // Read again: a step may have been sent or made while the question waited.
                     const QList<qint64> ids = CopiiDeSters(m_program);
                     // An empty list skips the archive call altogether. The signal goes out only
                     // after a deletion that succeeded, so its listeners never refresh for
                     // nothing.
                     if (!ids.isEmpty() && ExecutaInArhiva(
                                               m_program, [&](Arhiva& arhiva) { arhiva.sterge(ids); },
                                               QStringLiteral("Copia nu a putut fi stearsa.")))
                         emit copiaGolita();
                     // Done after a failure too, so that the label shows what is really left.
                     arataCopiile();
                 });
}

void frmServer::imgInchide_Click()
{
    // The window disappears at once but is deleted only when control is back in the event loop,
    // because this slot may be running inside a click signal from one of its own buttons.
    hide();
    deleteLater();
}

// Returns as soon as the window is shown, without waiting for it to close. The window belongs to
// parinte and deletes itself when closed, so the pointer returned must not be used after that.
frmServer* ArataSetariServer(Program& program, QWidget* parinte)
{
    auto* fereastra = new frmServer(program, parinte);
    fereastra->show();
    fereastra->raise();
    fereastra->activateWindow();
    return fereastra;
}
