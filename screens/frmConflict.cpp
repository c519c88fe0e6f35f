/*
 * Shows the differences between the local and the server copy of one evaluation and passes the
 * user's choice to the sender. The constructor builds the controls, then citesteCopiile reads both
 * copies and decides which buttons can be used. A choice only calls the program's TrimitereServer
 * object with the uid and closes the window; no copy is written here. Whether the evaluation is
 * open in the program is tested when the window is filled and again at the click, since it can
 * change in between.
 */
#include "screens/frmConflict.h"

#include "app/ArhivareEvaluare.h"
#include "app/Program.h"
#include "archive/records/EroareArhiva.h"
#include "archive/sync/DiferenteFise.h"
#include "archive/sync/TrimitereServer.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Twips.h"

#include <QKeyEvent>

namespace
{

const QString kCaptiune = QStringLiteral("Fisa in conflict");

// Without an open archive no evaluation counts as open, so the answer is false rather than an
// error.
bool DeschisaInProgram(const Program& program, const QUuid& uid)
{
    const ArhivareEvaluare* arhivare = program.Arhivare();
    return arhivare != nullptr && arhivare->UidCurent() == uid;
}

} // namespace

frmConflict::frmConflict(Program& program, QWidget* parinte, const QUuid& uid)
    : Fereastra(IdFereastra::frmConflict, Geometrie::kFrmConflict, PozitieStart::CentruEcran),
      m_program(program), m_uid(uid)
{
    // Tied to the archive window: closed with it, disabled with it under a box.
    setParent(parinte, windowFlags());
    // Blocks the parent window, not the whole program, so other windows may still change the state
    // this one was filled from.
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmConflict"));
    setWindowTitle(kCaptiune);
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmconflict"));

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 6720, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblFisa = EtichetaPanou(this, QStringLiteral("lblFisa"), QString(), 405, 540, 7590, 495,
                            Qt::AlignLeft | Qt::AlignTop);
    lblFisa->setFont(FontVB(QStringLiteral("Arial"), 9, true));
    lblFisa->setWordWrap(true);

    lstDiferente = new QListWidget(this);
    lstDiferente->setObjectName(QStringLiteral("lstDiferente"));
    lstDiferente->setGeometry(RectTwips(405, 1080, 7590, 2760));
    lstDiferente->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    lstDiferente->setFrameShape(QFrame::NoFrame);
    lstDiferente->setWordWrap(true);
    lstDiferente->setAccessibleName(QStringLiteral("Ce difera intre copia de aici si cea de pe server"));

    lblNota = EtichetaNoua(this, QStringLiteral("lblNota"), QString(), 405, 3900, 7590, 780,
                           FontVB(QStringLiteral("Arial"), 8.25, false), Qt::AlignLeft | Qt::AlignTop);
    SeteazaCuloareText(lblNota, CuloareBGR(0x00800000));
    lblNota->setWordWrap(true);

    imgCopiaMea =
        ButonNou(this, QStringLiteral("imgCopiaMea"), QStringLiteral("btncopiamea"), 405, 5430, 1455, 390);
    imgCopiaMea->setAccessibleName(QStringLiteral("Pastreaza copia de aici"));
    imgCopiaServerului = ButonNou(this, QStringLiteral("imgCopiaServerului"),
                                  QStringLiteral("btncopiaserver"), 1980, 5430, 1695, 390);
    imgCopiaServerului->setAccessibleName(QStringLiteral("Pastreaza copia de pe server"));
    imgInchide =
        ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 6540, 5430, 1455, 390);

    setTabOrder(lstDiferente, imgCopiaMea);
    setTabOrder(imgCopiaMea, imgCopiaServerului);
    setTabOrder(imgCopiaServerului, imgInchide);

    connect(imgCopiaMea, &ButonImagine::clicked, this, &frmConflict::imgCopiaMea_Click);
    connect(imgCopiaServerului, &ButonImagine::clicked, this, &frmConflict::imgCopiaServerului_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmConflict::imgInchide_Click);

    // Comes after all the controls are made, because it writes into the labels, the list and the
    // buttons.
    citesteCopiile();
    // The keyboard starts on the button that closes without choosing, not on either copy.
    imgInchide->setFocus();
}

void frmConflict::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmconflict"));
}

void frmConflict::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        imgInchide_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

// Read from the local file, where the sender keeps the server's copy as it found it.
void frmConflict::citesteCopiile()
{
    // Together these two hold three outcomes: copies present; no copies and no error, meaning the
    // conflict is gone; no copies and an error text, meaning the reading failed.
    std::optional<TrimitereServer::CopiiConflict> copii;
    QString eroare;
    const ArhivareEvaluare* arhivare = m_program.Arhivare();
    try {
        // Thrown inside the try on purpose of a single path: a closed archive ends in the same
        // message as a failed read. Exceptions of other types are not caught here.
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        copii = TrimitereServer::CitesteCopiile(arhivare->Cale(), m_uid);
    } catch (const EroareArhiva& e) {
        eroare = e.mesaj();
    }
    // A choice needs both the copies and an active sender. With copies read but the sender
    // inactive, the differences are still listed and both choice buttons stay disabled.
    const bool alegere = copii && m_program.Trimitere().Activa();
    imgCopiaMea->setEnabled(alegere);
    // Stricter than the local choice: with the evaluation open in the program, only the local copy
    // can be kept.
    imgCopiaServerului->setEnabled(alegere && !DeschisaInProgram(m_program, m_uid));
    // Nothing to compare: the first label says why, the list stays empty and the note is cleared.
    // Both choice buttons are already disabled, since alegere is false without copies.
    if (!copii) {
        lblFisa->setText(eroare.isEmpty()
                             ? QStringLiteral("Fisa nu mai este in conflict.")
                             : QStringLiteral("Copiile fisei nu pot fi citite.\n%1").arg(eroare));
        lblNota->clear();
        return;
    }
    lblFisa->setText(QStringLiteral("%1 %2: fisa a fost schimbata si aici, si pe server.")
                         .arg(copii->locala.nume, copii->locala.prenume));
    // An empty result gets a line of its own, so that an empty list is not taken for a failed
    // read.
    const QStringList diferente = DiferenteFise(copii->locala, copii->server);
    lstDiferente->addItems(diferente.isEmpty() ? QStringList{QStringLiteral("Cele doua copii arata la fel.")}
                                               : diferente);
    lblNota->setText(notaAlegerii());
}

// Explains the state of the buttons, so its tests must match those in citesteCopiile. An inactive
// sender hides the other reasons, as neither copy can be chosen then; otherwise the sentence about
// the open evaluation is added when it applies.
QString frmConflict::notaAlegerii() const
{
    if (!m_program.Trimitere().Activa())
        return QStringLiteral("Alegerea se face conectat la arhiva comuna.");
    QString nota = QStringLiteral("Alegeti copia care ramane; cealalta se pastreaza ca versiune a fisei.");
    if (DeschisaInProgram(m_program, m_uid))
        nota += QStringLiteral(" Copia serverului nu poate fi aleasa cat timp fisa este deschisa in program: "
                               "urmatorul pas ar scrie peste ea copia de pe ecran.");
    return nota;
}

// Needs no test for an open evaluation, as the copy that stays is the one the program already
// works on. The window closes without waiting for a result.
void frmConflict::imgCopiaMea_Click()
{
    m_program.Trimitere().PastreazaLocala(m_uid);
    imgInchide_Click();
}

void frmConflict::imgCopiaServerului_Click()
{
    // Checked again: the evaluation may have been opened since the window was.
    if (DeschisaInProgram(m_program, m_uid)) {
        // The window stays open with the button off and the note rebuilt, so the user sees why the
        // click did nothing and can still keep the local copy.
        imgCopiaServerului->setEnabled(false);
        lblNota->setText(notaAlegerii());
        return;
    }
    m_program.Trimitere().PastreazaServer(m_uid);
    imgInchide_Click();
}

// Closes without choosing, and also serves as the last step of both choices. The deletion is
// deferred because this runs inside a click signal of a child button, which must outlive its own
// signal.
void frmConflict::imgInchide_Click()
{
    hide();
    deleteLater();
}

// Returns at once, without waiting for a choice. The caller gets no pointer: the window deletes
// itself on closing, or goes with its parent.
void ArataConflict(Program& program, QWidget* parinte, const QUuid& uid)
{
    auto* fereastra = new frmConflict(program, parinte, uid);
    fereastra->show();
    fereastra->raise();
    fereastra->activateWindow();
}
