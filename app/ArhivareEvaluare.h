#pragma once

#include "archive/ArhivaInFundal.h"
#include "archive/records/FisaArhivata.h"
#include "evaluare/EditieChestionar.h"
#include "evaluare/Evaluare.h"

#include <QLockFile>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Keeps the evaluation in progress (Evaluare) in the archive: after each step that
// changes it the whole evaluation is queued for writing; the writing thread commits it
// and syncs it to the disk. The first real change (a text of the data form, an answer)
// begins a record; the new-sheet reset closes it. A save and a print are added to its
// history. An evaluation being worked on is locked against another copy of the program
// offering it at its start; the lock of a program that was killed goes with it.
class ArhivareEvaluare : public QObject
{
    Q_OBJECT

public:
    // Follows evaluare, which outlives it.
    explicit ArhivareEvaluare(Evaluare& evaluare, QObject* parent = nullptr);
    // Everything queued is on the disk before this returns.
    ~ArhivareEvaluare() override;

    // Opens the archive at cale for the questionnaire file caleChestionar (its bytes'
    // SHA-256 tells its evaluations apart) and starts following the evaluation. Returns
    // what the user must be told, empty when all went well; when the archive can't be
    // used the program goes on without it.
    QString Deschide(const QString& cale, const QString& caleChestionar);
    // The same for the evaluation's current edition (Evaluare::EditiaCurenta()): it is kept in the archive
    // with the evaluations made with it, and now if evaluations already name it.
    QString Deschide(const QString& cale);
    bool Deschisa() const { return m_fundal.deschisa(); }
    // Where the opening moved the archive aside as damaged (and started a new one in its
    // place); empty when it did not.
    const QString& MutataCaDeteriorata() const { return m_fundal.caleMutata(); }
    // Puts the copy at caleCopie in the archive's place and goes on with it (the archive started
    // in place of a damaged one is not kept). Throws EroareArhiva, the archive staying as it was.
    void FolosesteCopia(const QString& caleCopie);
    // The archive file opened.
    const QString& Cale() const { return m_cale; }

    // The most recently changed unfinished evaluation of this questionnaire that no other
    // copy of the program is working on; it stays locked for this one. One whose content is
    // no longer what was written is passed over and named in deteriorate.
    std::optional<FisaArhivata> Neterminata(QStringList* deteriorate = nullptr);
    // Loads it into the evaluation with the edition of the questionnaire it was made with
    // and goes on keeping it, locked for this program. Throws, changing nothing,
    // EroareEvaluare when its edition is neither the current one nor kept in the archive, or
    // does not fit it, and EroareArhiva when another copy of the program is working on it.
    // With doarCitire it is only shown (a colleague's evaluation from the service's server):
    // nothing of it is written, not its opening, a step, a save or a print, nor its closing,
    // until another evaluation takes its place. One made with an edition read from sheets of
    // past years is always only shown, with the results its sheet printed.
    void Continua(const FisaArhivata& fisa, bool doarCitire = false);
    bool DoarCitire() const { return m_doarCitire; }
    // The next evaluation begun (after the new-sheet reset, which forgets this) is a
    // re-evaluation of the one with this uid: the archive keeps the link.
    void Reevalueaza(const QUuid& anterioara);
    // Keeps it in the archive, closed: it is not offered again.
    void Renunta(FisaArhivata fisa);

    // The sheet was saved: the save goes into the history and the evaluation as it now
    // stands is kept as a read-only version, in the same write.
    void Salvata(const QString& cale);
    void Tiparita(const QString& imprimanta);
    // Waits until every step so far is on the disk.
    void Goleste();

    // The evaluation kept now: null before the first step of a sheet and after its reset.
    QUuid UidCurent() const;
    // The SHA-256 of the questionnaire file the archive follows evaluations of.
    const QString& Sha256Chestionar() const { return m_sha256; }
    // How the program names that edition (NumeleEditiilor); empty when the archive can't
    // be read.
    QString NumeEditiei(const QString& sha256);
    // The archive itself, for the screens that read and change it: runs lucru in the
    // writing thread after every step queued, and waits; throws what lucru throws
    // (EroareArhiva). EroareArhiva too when the archive is not open.
    void Executa(const std::function<void(Arhiva&)>& lucru);
    // The same for another thread's writes (the sender's, an evaluation brought from the server),
    // safe after this object is gone (ArhivaInFundal::scriereDinAltFir).
    ScriereLocala ScriereDinAltFir() { return m_fundal.scriereDinAltFir(); }

signals:
    // A write failed after the last one that succeeded; sent in the thread of this object.
    void scriereEsuata(const QString& mesaj);
    // The archive was no longer at its place and was started again there with the
    // evaluation on screen in it; the message says so, once. Sent in this object's thread.
    void arhivaRepornita(const QString& mesaj);
    // A step of an evaluation is on the disk; sent in this object's thread.
    void fisaScrisa(const QUuid& uid);

private:
    void urmaresteEvaluarea();
    void scrie(bool continutSchimbat, bool cuVersiune = false);
    void elibereaza(std::unique_ptr<QLockFile> lacat);
    FisaArhivata fisaCurenta() const;
    QString deschide(const QString& cale);
    void pastreazaEditia();
    std::shared_ptr<const EditieChestionar> editiaFisei(const FisaArhivata& fisa);
    void incarca(const StareEvaluare& stare, const std::shared_ptr<const EditieChestionar>& editie);
    void incepeFisa();
    void inchideFisa();
    bool blocheaza(const QUuid& uid);

    Evaluare& m_evaluare;
    ArhivaInFundal m_fundal;
    QString m_cale;
    QString m_sha256;
    // Editions read from the archive while this program runs, by SHA-256.
    std::map<QString, std::shared_ptr<const EditieChestionar>> m_editii;
    // The evaluation being kept: identity, status and history; its content is taken
    // from Evaluare at each write.
    std::optional<FisaArhivata> m_fisa;
    std::optional<FisaArhivata> m_scrisa; // the last state of it queued for writing
    std::unique_ptr<QLockFile> m_lacat;
    QUuid m_uidBlocat;            // the evaluation m_lacat locks
    QUuid m_anterioaraUrmatoarei; // the link of the next evaluation begun
    bool m_doarCitire = false;    // the evaluation on screen is only shown
    bool m_pas = false;           // a real step since the last write
    bool m_continut = false;      // the person, an answer or a result changed
    bool m_inceput = false;       // a change that begins an evaluation: a text typed, an answer
};
