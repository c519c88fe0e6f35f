#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One thread of its owner's, fed a queue of jobs that run on it one after the other in the order
// they were given; a job given a moment waits for it, then runs in its turn. The thread never
// outlives this object: the destructor stops it and joins it. What the thread has to tell the
// owner's thread goes back through inapoi(), run there between its events, so that the owner's
// state is only ever touched on its own thread.
class LucratorFundal : public QObject
{
    Q_OBJECT

public:
    using Lucru = std::function<void()>;
    using Ceas = std::chrono::steady_clock;

    // nume is the thread's name (seen in a debugger, at most 15 characters).
    explicit LucratorFundal(const QString& nume, QObject* parinte = nullptr);
    // Runs what is queued and due (unless opreste() dropped it), runs the last job, and joins.
    ~LucratorFundal() override;
    LucratorFundal(const LucratorFundal&) = delete;
    LucratorFundal& operator=(const LucratorFundal&) = delete;

    // Queues lucru after what is queued; returns its number, for anuleaza().
    quint64 adauga(Lucru lucru);
    // Queues lucru for the moment cand (at once, in its turn, when that is past).
    quint64 adaugaLa(Ceas::time_point cand, Lucru lucru);
    // A job not started yet is dropped; true when it was.
    bool anuleaza(quint64 nr);
    // Runs on the thread as it ends, after every other job (the thread's own connections are
    // closed there). Given before the first job.
    void laSfarsit(Lucru lucru);

    // Waits until every job queued so far for now has run.
    void goleste();
    // Runs lucru on the thread after what is queued and waits; what it throws is thrown here.
    // Returns without running it when opreste() drops it first.
    void executa(const Lucru& lucru);

    // Asks the thread to end: the jobs not started are dropped, and oprit() tells the one running
    // to give up. Waits for it until termen; true when the thread has ended (and is joined).
    // From then on nothing given to inapoi() runs.
    bool opreste(Ceas::time_point termen);
    // Asks the thread to end once what is queued and due has run, without waiting.
    void opresteDupaCoada();
    // Whether the thread was asked to end (for a long job, from the thread).
    bool oprit() const;
    // Whether the thread has ended.
    bool terminat() const;
    // Ended, with nothing left to deliver to inapoi(): the object can go.
    bool inactiv() const;

    // From the thread: lucru runs on this object's thread, after the events already waiting
    // there; never once opreste() was called or this object is gone.
    void inapoi(Lucru lucru);

private:
    struct Lucrare {
        quint64 nr = 0;
        Ceas::time_point cand;
        bool programata = false; // waits for cand
        Lucru lucru;
    };
    Q_INVOKABLE void livreaza();
    void bucla();
    bool urmatoarea(Lucrare& lucrare);
    quint64 pune(Lucrare lucrare);

    mutable std::mutex m_mutex;
    std::condition_variable m_semnal;
    std::deque<Lucrare> m_coada;
    quint64 m_ultimul = 0;   // the number of the last job given
    quint64 m_terminate = 0; // jobs run (or dropped), to wait on
    quint64 m_date = 0;      // jobs given
    quint64 m_inLucru = 0;   // the number of the job running, 0 when none is
    bool m_opreste = false;  // the destructor: what is due runs, then the thread ends
    bool m_oprit = false;    // opreste(): nothing more runs
    bool m_terminat = false;
    Lucru m_laSfarsit;
    std::vector<Lucru> m_inapoi; // waiting for this object's thread
    bool m_livrareCeruta = false;
    bool m_faraLivrare = false; // only on this object's thread
    std::thread m_fir;
};
