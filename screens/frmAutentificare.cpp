/*
 * Asks for the password of the shared archive and turns each OK into one login attempt. The caller
 * reaches the box through the CerereParola object, which shows it and hooks up a callback. OK
 * takes the password out of the field, marks an attempt as running and hands the work to
 * LogheazaInFundal; its result comes back to laLogin, which either closes the box or leaves it
 * open for another try. Each way of closing goes through inchide, whose signal tells the caller
 * that the program can go on.
 */
#include "screens/frmAutentificare.h"

#include "app/LoginInFundal.h"
#include "app/Program.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva comuna");

// Builds the prompt from the session's settings: the host is named, or serviciu when the host is
// empty. With user 'ana', an empty host and serviciu 'arhiva', the server shown is 'arhiva'.
// Without settings both names are left blank between their quotes. The two-argument arg() replaces
// both markers in one pass, so a '%2' inside the user name stays as typed.
QString textCerere(const SesiuneServer& sesiune)
{
    const std::optional<SetariServer> setari = sesiune.Setari();
    const QString utilizator = setari ? setari->user : QString();
    const QString server = setari ? (setari->host.isEmpty() ? setari->serviciu : setari->host) : QString();
    return QStringLiteral("Parola utilizatorului '%1' pentru arhiva comuna de pe serverul '%2':")
        .arg(utilizator, server);
}

class CerereAutentificare : public CerereParola
{
public:
    void Arata(Program& program, QWidget* peste, std::function<void()> incheiata) const override
    {
        auto* cutie = new frmAutentificare(program, peste);
        // The callback is tied to the application object, not to the window underneath, so it does
        // not depend on that window's lifetime; the connection ends with the box, its sender.
        QObject::connect(cutie, &frmAutentificare::incheiata, QCoreApplication::instance(),
                         std::move(incheiata));
        cutie->show();
        cutie->raise();
        cutie->activateWindow();
    }

    bool PeEcran(const QWidget& peste) const override
    {
        // The search covers children at every depth. A box that was closed still counts until its
        // deferred deletion runs, so this can be true while incheiata is being delivered.
        return !peste.findChildren<frmAutentificare*>().isEmpty();
    }
};

} // namespace

const CerereParola& frmAutentificare::Cerere()
{
    // Made at the first call and kept until the program ends, so callers may hold the reference.
    // It has no state of its own, which lets one object serve every caller.
    static const CerereAutentificare cerere;
    return cerere;
}

frmAutentificare::frmAutentificare(Program& program, QWidget* parinte)
    : Fereastra(IdFereastra::frmAutentificare, Geometrie::kFrmMB, PozitieStart::CentruEcran),
      m_program(program)
{
    // Over the window it is shown for, which waits for it.
    setParent(parinte, windowFlags());
    // Set before the first show, because Qt does not apply a change of modality to a window
    // already visible.
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmAutentificare"));
    setWindowTitle(kCaptiune);
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmmb"));

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 2655, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblMesaj = EtichetaNoua(this, QStringLiteral("lblMesaj"), textCerere(m_program.Sesiune()), 480, 660, 2895,
                            960, FontVB(QStringLiteral("Arial"), 9, true), Qt::AlignHCenter | Qt::AlignTop);
    SeteazaCuloareText(lblMesaj, CuloareBGR(0x00000080));

    txtParola = new QLineEdit(this);
    txtParola->setObjectName(QStringLiteral("txtParola"));
    txtParola->setGeometry(RectTwips(480, 1740, 2895, 345));
    txtParola->setFont(FontVB(QStringLiteral("Arial"), 9.75, false));
    txtParola->setEchoMode(QLineEdit::Password);
    txtParola->setAccessibleName(QStringLiteral("Parola"));
    lblMesaj->setBuddy(txtParola);

    imgOK = ButonNou(this, QStringLiteral("imgOK"), QStringLiteral("btnok"), 3615, 2145, 735, 720);
    imgOK->setAccessibleName(QStringLiteral("Conecteaza"));
    imgX = ButonNou(this, QStringLiteral("imgX"), QStringLiteral("btnx"), Geometrie::kXFrmMB.stanga,
                    Geometrie::kXFrmMB.sus, Geometrie::kXFrmMB.latime, Geometrie::kXFrmMB.inaltime);
    imgX->setAccessibleName(QStringLiteral("Renunta"));
    imgX->setToolTip(QStringLiteral("Renunta: programul lucreaza cu arhiva locala"));

    setTabOrder(txtParola, imgOK);
    setTabOrder(imgOK, imgX);
    connect(txtParola, &QLineEdit::returnPressed, this, &frmAutentificare::txtParola_ReturnPressed);
    connect(imgOK, &ButonImagine::clicked, this, &frmAutentificare::imgOK_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmAutentificare::imgX_Click);
    txtParola->setFocus();
}

void frmAutentificare::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmmb"));
}

void frmAutentificare::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed here and takes the same path as the close button; other keys go on to the
    // base window.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgX_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

void frmAutentificare::txtParola_ReturnPressed()
{
    imgOK_Click();
}

void frmAutentificare::imgOK_Click()
{
    // Disabling imgOK does not stop Enter in the password box, which calls this method directly.
    // The flag is what keeps a second login from starting during the first.
    if (m_seConecteaza)
        return;
    const QString parola = txtParola->text();
    // Out of the box at once: the password lives in the holder only.
    txtParola->clear();
    // An empty password returns before the flag is set, so the box stays ready for another try.
    if (parola.isEmpty()) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Scrieti parola, sau alegeti Renunta pentru a lucra cu "
                                                "arhiva locala."));
        return;
    }
    // The box keeps answering while the server is asked: Renunta still closes it.
    m_seConecteaza = true;
    imgOK->setEnabled(false);
    lblMesaj->setText(QStringLiteral("Se conecteaza la arhiva comuna..."));
    LogheazaInFundal(m_program, this, parola,
                     [this](RezultatLogin rezultat, const QString& motiv) { laLogin(rezultat, motiv); });
}

// Ends an attempt. Success closes the box in silence, CereParola keeps it open for a new password,
// and the remaining results show the reason and then close it.
void frmAutentificare::laLogin(RezultatLogin rezultat, const QString& motiv)
{
    // The flag, the button and the prompt are put back before the result is looked at, so the
    // branch that keeps the box open finds it usable again.
    m_seConecteaza = false;
    imgOK->setEnabled(true);
    lblMesaj->setText(textCerere(m_program.Sesiune()));
    if (rezultat == RezultatLogin::Reusit) {
        inchide();
        return;
    }
    if (rezultat == RezultatLogin::CereParola) {
        // Asked again: a password mistyped is the usual cause.
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Conectarea la arhiva comuna nu a reusit.\r%1\rScrieti parola "
                                     "din nou, sau alegeti Renunta pentru a lucra cu arhiva locala.")
                          .arg(motiv));
        // Must follow AfiseazaMesaj: it looks for the message window, which has to exist by then.
        revinoDupaMesaj();
        return;
    }
    QString mesaj =
        QStringLiteral("Conectarea la arhiva comuna nu a reusit.\r%1\rProgramul lucreaza cu arhiva "
                       "locala.")
            .arg(motiv);
    if (rezultat == RezultatLogin::Neaccesibil)
        mesaj += QStringLiteral("\rFisele se trimit singure cand serverul raspunde din nou.");
    // Told before the box goes: what comes after the login waits for the message.
    AfiseazaMesaj(kCaptiune, mesaj);
    inchide();
}

// The keyboard back in the password box once the message is closed.
void frmAutentificare::revinoDupaMesaj()
{
    QWidget* mesaj = Ferestre::DacaExista(IdFereastra::frmMB);
    if (mesaj == nullptr)
        return;
    // With this box as the context object, the connection drops if the box is destroyed before the
    // message is, and the lambda never runs on a dead window.
    connect(mesaj, &QObject::destroyed, this, [this] {
        raise();
        activateWindow();
        txtParola->setFocus();
    });
}

void frmAutentificare::imgX_Click()
{
    inchide();
}

// deleteLater only queues the deletion for the event loop, so the object is still alive while
// incheiata is emitted and while the click or key handler that led here returns. A plain delete
// would break both.
void frmAutentificare::inchide()
{
    hide();
    deleteLater();
    emit incheiata();
}
