#pragma once

#include "archive/records/StareTrimitere.h"
#include "archive/sync/TrimitereServer.h"

class ArhivareEvaluare;
class SesiuneServer;
class LucrariServer;

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <map>
#include <optional>

// The program's sending of its own archive to the service's server: one sender
// (TrimitereServer), started once the login succeeded and the archive is open, nudged
// after each step the writing thread put on the disk, and the one owner of where each
// evaluation stands. The sender is stopped before the program's archive keeper goes (Program
// stops it first); while it does not run, nothing has a state and the windows show none.
class TrimitereProgramului : public QObject
{
    Q_OBJECT

public:
    // The sending from the archive arhivarea gives (nullptr: none) with the session's login; its
    // sender counted by lucrari for the program's end.
    TrimitereProgramului(LucrariServer& lucrari, SesiuneServer& sesiune,
                         std::function<ArhivareEvaluare*()> arhivarea);
    // The sender stops first (see Opreste).
    ~TrimitereProgramului() override;

    // Starts the sender when logged in (SesiuneServer) and the archive is open, and reads
    // every evaluation's state; nothing when it already runs or either is missing. Runs
    // again at each change of the login.
    void Porneste();
    bool Activa() const;
    // Stops the sender, waiting for it as long as its own end does; the states are forgotten. The
    // archive writer it sends from goes only after this.
    void Opreste();

    std::optional<StareTrimitere> Stare(const QUuid& uid) const;
    // What the server said when it refused the evaluation; empty when it did not.
    QString Refuz(const QUuid& uid) const;

    // The conflict's two choices, in the sender's thread; the state follows.
    void PastreazaLocala(const QUuid& uid);
    void PastreazaServer(const QUuid& uid);
    // An evaluation just brought from the server into the local archive (AduceDeLaServer):
    // the server has it as it is here.
    void Adusa(const QUuid& uid);

    // Shorter waits between tries (tests), for the senders started from now on.
    void SeteazaPauze(const TrimitereServer::Pauze& pauze);
    // The pauses between tries, also those of the login tried again (ServerLaPornire).
    const TrimitereServer::Pauze& Pauzele() const;

signals:
    // A state changed, or all of them (the sender started or stopped: uid null).
    void stareSchimbata(const QUuid& uid);
    // The server refused the evaluation to this role, once per refusal.
    void refuzata(const QUuid& uid, const QString& mesaj);

private:
    void laStare(const QUuid& uid, StareTrimitere stare);
    void laRefuz(const QUuid& uid, const QString& mesaj);

    LucrariServer& m_lucrari;
    SesiuneServer& m_sesiune;
    std::function<ArhivareEvaluare*()> m_arhivarea;
    TrimitereServer::Pauze m_pauze;
    QPointer<TrimitereServer> m_trimitere;
    std::map<QUuid, StareTrimitere> m_stari;
    std::map<QUuid, QString> m_refuzuri;
};
