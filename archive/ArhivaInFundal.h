#pragma once

#include "archive/Arhiva.h"
#include "archive/records/LucratorFundal.h"
#include "archive/records/ScriereLocala.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>
#include <mutex>

// The archive written from a thread of its own, so that the commit's sync to the disk
// never holds up a click. Writes happen in the order they were asked for; a later state
// of an evaluation still waiting in the queue replaces the earlier one in its place (the
// archive keeps whole evaluations, so nothing is lost), except a state that keeps a
// version, which is written as it was; a version whose write failed is kept in memory
// and written with the next write of its evaluation that succeeds. Everything queued
// is on the disk before goleste() or the destructor returns.
class ArhivaInFundal : public QObject
{
    Q_OBJECT

public:
    explicit ArhivaInFundal(QObject* parent = nullptr);
    // Writes what is still queued, then stops the thread; scriereDinAltFir() answers false from
    // the moment it starts.
    ~ArhivaInFundal() override;

    // Opens the archive in the writing thread and waits. Throws EroareArhiva; the
    // archive then stays closed and scrie() does nothing. The program's own archive
    // (optiuni.folderulProgramului) is copied at the first write of each day; on a day
    // without a copy its opening reads it through first (OptiuniArhiva::verificareRapida).
    void deschide(const QString& cale, const OptiuniArhiva& optiuni);
    bool deschisa() const { return m_deschisa; }
    // As Arhiva::mesajMutare and caleMutata, for the opening above.
    const QString& mesajMutare() const { return m_mesajMutare; }
    const QString& caleMutata() const { return m_caleMutata; }
    // Puts the copy at caleCopie in the place of the archive opened (RestaureazaCopia) and
    // opens it there, in the writing thread, after what is queued; the archive that was there
    // is kept aside, unless it holds no evaluation (the one started in place of a damaged
    // file). Throws EroareArhiva; the archive that was there then stays open.
    void folosesteCopia(const QString& caleCopie);

    // Queues the evaluation's current state and returns at once. Its id is given by
    // the archive on the first write; later states may carry id 0. With cuVersiune the
    // state is also kept as a version (Arhiva::scrie).
    void scrie(const FisaArhivata& fisa, bool cuVersiune = false);
    // Runs lucru in the writing thread after what is queued, without waiting.
    void apoi(std::function<void()> lucru);
    // Waits until everything queued so far has been written or has failed.
    void goleste();
    // Runs lucru on the archive in the writing thread after what is queued, and waits;
    // an exception it throws is thrown here.
    void executa(const std::function<void(Arhiva&)>& lucru);
    // For another thread's writes of this archive (the sender's, an evaluation brought from the
    // server): safe to call from any thread for as long as it is kept, answering false once this
    // writer is gone.
    ScriereLocala scriereDinAltFir();

signals:
    // From the writing thread: the first write that failed after one that succeeded (the
    // message names the file and the reason), and the first that succeeded again.
    void scriereEsuata(const QString& mesaj);
    void scriereRefacuta();
    // From the writing thread: a write found the archive no longer at its place and
    // started it again there (Arhiva::iaMesajRepornire); the evaluation is in it whole.
    void arhivaRepornita(const QString& mesaj);
    // From the writing thread: the copy of the day could not be made in a folder (one
    // sentence per folder); the writes go on.
    void copieEsuata(const QString& mesaj);
    // From the writing thread: the evaluation's state is on the disk (what sends it on
    // waits for this, never the click).
    void fisaScrisa(const QUuid& uid);

private:
    // A state waiting in the queue, which a later one may take the place of.
    struct DeScris {
        FisaArhivata fisa;
        bool versiune = false; // the state is kept as a version too
    };
    void scrieUrmatoarea(const std::shared_ptr<DeScris>& deScris);
    void scrieInFir(FisaArhivata fisa, bool versiune);
    void copiaZilei();

    // The last state of each evaluation still waiting, under m_mutex (the writing thread takes
    // it out as it starts on it).
    std::mutex m_mutex;
    QHash<QUuid, std::shared_ptr<DeScris>> m_ultimaInCoada;
    // What scriereDinAltFir() hands out: this writer, until it goes.
    struct Acces {
        std::mutex mutex;
        ArhivaInFundal* scriitor = nullptr;
    };
    std::shared_ptr<Acces> m_acces = std::make_shared<Acces>();

    // Owned by the writing thread.
    std::unique_ptr<Arhiva> m_arhiva;
    QHash<QUuid, qint64> m_iduri;
    QHash<QUuid, QList<FisaArhivata>> m_versiuniAmanate; // saves whose write failed
    bool m_esuata = false;
    // The program's archive is copied at its first write of each day (CopieArhiva).
    bool m_copiiSiguranta = false;
    QDate m_ziuaCopiei;

    bool m_deschisa = false;
    QString m_mesajMutare;
    QString m_caleMutata;
    OptiuniArhiva m_optiuni;

    // Last: its thread is stopped and joined before the members it uses go.
    LucratorFundal m_fir{QStringLiteral("arhiva-scriere")};
};
