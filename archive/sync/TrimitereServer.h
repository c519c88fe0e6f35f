#pragma once

#include "archive/records/FisaArhivata.h"
#include "archive/records/ScriereLocala.h"
#include "archive/records/StareTrimitere.h"
#include "archive/server/ConexiunePostgres.h"

#include <QObject>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LucratorFundal;
class LucrariServer;
class LucruTrimitere;

// Sends the local archive's evaluations to the service's server, each whole, in the order
// they were changed, as the logged-in role: one new there is added with its uid and its
// link; one already there is written over the server's revision the local copy is based
// on. Works in a thread of its own, with its own connection to the local file and its own
// server connection (made by fabrica, so that the caller decides how it logs in): the
// caller's thread never waits for the server. A server that can't be reached, or a
// connection that drops, is tried again after a pause that grows (1 s doubling, at most
// 30 s); only states are reported, never an error for the user to close. What is not sent
// yet is marked in the local file by the write itself, so that a program killed before
// sending sends it at its next start.
//
// When someone else changed the server's copy since the local copy's revision, neither is
// overwritten and nothing is merged: the evaluation is "in conflict", the server's copy is
// kept in the local file beside the local one, and the user chooses with pastreazaLocala()
// or pastreazaServer(); the copy not chosen becomes a saved version. An evaluation the
// server refuses to this role (begun by a colleague, another service's) is reported once
// and tried again only after it changes here or at the next start.
class TrimitereServer : public QObject
{
    Q_OBJECT

public:
    using FabricaConexiune = std::function<std::unique_ptr<ConexiunePostgres>()>;
    struct Pauze {
        std::chrono::milliseconds prima{1000};
        std::chrono::milliseconds maxima{30000};
        // Unsent work is looked for this often even without trimiteAcum().
        std::chrono::milliseconds periodica{60000};
    };

    // The server connection fabrica makes must be one for writing. lucrari counts the sender
    // for the program's end, and keeps it if it is left; it must outlive this object.
    TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                    QObject* parinte = nullptr);
    TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                    const Pauze& pauze, QObject* parinte = nullptr);
    // The same, its writes of the local file (the marks of what was sent, a server's copy kept)
    // made through the program's writer (ArhivaInFundal::scriereDinAltFir); its own connection
    // only reads, unless the writer is gone.
    TrimitereServer(LucrariServer& lucrari, const QString& caleArhiva, FabricaConexiune fabrica,
                    const Pauze& pauze, ScriereLocala scriere, QObject* parinte = nullptr);
    // Waits for the evaluation being sent, if any, until LucrariServer::Termen(); a sender
    // still waiting for a frozen server then is left to end by itself, reporting nothing more
    // (its thread kept by LucrariServer::Lasa). The rest is sent at the next start.
    ~TrimitereServer() override;

    // Both copies of an evaluation in conflict, read from the local file alone: the
    // server's as it was found. nullopt when it is not in conflict. Throws EroareArhiva.
    struct CopiiConflict {
        FisaArhivata locala;
        FisaArhivata server;
    };
    static std::optional<CopiiConflict> CitesteCopiile(const QString& caleArhiva, const QUuid& uid);

public slots:
    // After a local write: sends what is not on the server (at once, unless the server
    // is being waited for).
    void trimiteAcum();
    // Resolves a conflict. Keeping the local copy writes it over the server's (which
    // becomes a version there); keeping the server's copy replaces the local one with it
    // (the local one becomes a version here).
    void pastreazaLocala(const QUuid& uid);
    void pastreazaServer(const QUuid& uid);

signals:
    void stareSchimbata(const QUuid& uid, StareTrimitere stare);
    // Whether the server was reached at the last try; motiv says why not.
    void accesLaServer(bool accesibil, const QString& motiv);
    // The server refused the evaluation to this role: mesaj for the user.
    void refuzata(const QUuid& uid, const QString& mesaj);
    // A round of sending ended; ramase evaluations are still not on the server as they are
    // here (not sent, in conflict or refused).
    void runda(int ramase);

private:
    LucrariServer& m_lucrari;
    // Made here, then used and deleted only in m_fir's thread.
    LucruTrimitere* m_lucru = nullptr;
    std::unique_ptr<LucratorFundal> m_fir;
};
