#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class LucratorFundal;

// What talks to the service's server runs off the windows' thread and is never waited for
// longer than the program can bear: a frozen server (its processes stopped, or the network
// silent while the kernel still answers) holds a call for as long as it stays so. The
// program's end waits for such work until its deadline (Termen), then leaves it: everything
// is in the local archive first, and what was not sent goes at the next start. One object,
// owned by the program's start (beyond the program's own pieces, whose threads it outlives),
// used on the windows' thread.
class LucrariServer
{
public:
    // The longest the program's end waits for the server.
    static constexpr std::chrono::milliseconds kAsteptareLaSfarsit{1800};

    using Continuare = std::function<void()>;

    LucrariServer();
    // Joins the workers left whose thread has ended; one still waiting for a server is left to
    // the process's end (Incheie), never waited for.
    ~LucrariServer();
    LucrariServer(const LucrariServer&) = delete;
    LucrariServer& operator=(const LucrariServer&) = delete;

    // Runs lucru on a thread of its own; the function it returns then runs on the caller's
    // thread, unless context is gone by then. lucru must not throw.
    void Porneste(QObject* context, std::function<Continuare()> lucru);

    // A thread of another unit that may wait for the server, counted while it lives (one object
    // made and destroyed on that thread, or handed over with the work). It may outlive its
    // LucrariServer.
    class InCurs
    {
    public:
        explicit InCurs(LucrariServer& lucrari);
        ~InCurs();
        InCurs(const InCurs&) = delete;
        InCurs& operator=(const InCurs&) = delete;

    private:
        struct Stare;
        friend class LucrariServer;
        std::shared_ptr<Stare> m_stare;
    };

    // Keeps a worker whose owner went while it was still waiting for a server: it ends by itself
    // (its owner asked it to, LucratorFundal::opreste) and is joined here once it has, or the
    // program's end leaves it (Incheie). Called on the thread the worker was made on.
    void Lasa(std::unique_ptr<LucratorFundal> lucrator);

    // The program is ending: from now on every wait for the server ends by the same deadline.
    void IncepeSfarsitul();
    // Until when a thread talking to the server may be waited for: the end's deadline once the
    // program ends, else a moment from now (a window is never held longer).
    std::chrono::steady_clock::time_point Termen() const;
    // Waits until no such work runs, at most until Termen(); true when none is left.
    bool Asteapta();
    // The program's last step, once its windows and its archive are closed: waits for that work
    // until Termen(), and when some is still waiting for a server, ends the process at once with
    // cod, without the libraries' teardown running under that thread (nothing is lost: the work is
    // in the local archive). Else returns cod.
    int Incheie(int cod);

private:
    void stergeTerminate();

    // Shared with the threads counted, which may outlive this object.
    std::shared_ptr<InCurs::Stare> m_stare;
    std::vector<std::unique_ptr<LucratorFundal>> m_lasate;
};
