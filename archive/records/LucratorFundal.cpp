/*
 * Runs jobs one at a time on a thread of its own and hands results back to the thread this object
 * lives in. pune queues a job and urmatoarea takes the first one due, while m_mutex guards the
 * queue, the counters and the end flags. One condition, m_semnal, wakes both the worker and those
 * who wait for it. There are two ways to end: m_opreste lets the jobs already due run first,
 * m_oprit drops whatever is still queued. Either way the laSfarsit job runs last on the worker.
 */
#include "archive/records/LucratorFundal.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <optional>
#include <pthread.h>

LucratorFundal::LucratorFundal(const QString& nume, QObject* parinte) : QObject(parinte)
{
    // Started once every member it uses exists.
    m_fir = std::thread([this, nume = nume.left(15).toUtf8()] {
        // Linux refuses a thread name longer than 15 bytes, hence the cut above.
        pthread_setname_np(pthread_self(), nume.constData());
        bucla();
    });
}

LucratorFundal::~LucratorFundal()
{
    // Results not yet delivered are dropped from here on, but the jobs already due still run, and
    // the join waits for them however long they take.
    m_faraLivrare = true;
    {
        const std::lock_guard lacat(m_mutex);
        m_opreste = true;
    }
    m_semnal.notify_all();
    if (m_fir.joinable())
        m_fir.join();
}

quint64 LucratorFundal::pune(Lucrare lucrare)
{
    quint64 nr = 0;
    {
        const std::lock_guard lacat(m_mutex);
        // Numbers start at 1, which leaves 0 in m_inLucru to mean that no job is running.
        nr = lucrare.nr = ++m_ultimul;
        if (!lucrare.programata)
            ++m_date;
        m_coada.push_back(std::move(lucrare));
    }
    // Wakes all, because goleste and executa wait on the same condition: a single wake could reach
    // one of them and leave the worker asleep.
    m_semnal.notify_all();
    return nr;
}

quint64 LucratorFundal::adauga(Lucru lucru)
{
    return pune({0, {}, false, std::move(lucru)});
}

quint64 LucratorFundal::adaugaLa(Ceas::time_point cand, Lucru lucru)
{
    return pune({0, cand, true, std::move(lucru)});
}

// False when the job is running, has run or was never queued; a running job is not interrupted.
bool LucratorFundal::anuleaza(quint64 nr)
{
    {
        const std::lock_guard lacat(m_mutex);
        const auto it =
            std::find_if(m_coada.begin(), m_coada.end(), [nr](const Lucrare& l) { return l.nr == nr; });
        if (it == m_coada.end())
            return false;
        // Counted as finished, or goleste would wait for a job that will not run.
        if (!it->programata)
            ++m_terminate;
        m_coada.erase(it);
    }
    m_semnal.notify_all();
    return true;
}

// Replaces the one set before. It has to be set before the worker leaves its loop, which takes it
// just once.
void LucratorFundal::laSfarsit(Lucru lucru)
{
    const std::lock_guard lacat(m_mutex);
    m_laSfarsit = std::move(lucru);
}

// Under the lock: the first job due, else waits; false once the thread is to end.
bool LucratorFundal::urmatoarea(Lucrare& lucrare)
{
    std::unique_lock lacat(m_mutex);
    for (;;) {
        if (m_oprit)
            return false;
        const Ceas::time_point acum = Ceas::now();
        std::optional<Ceas::time_point> primaProgramata;
        for (auto it = m_coada.begin(); it != m_coada.end(); ++it) {
            // The queue is searched in the order jobs were added, not by their times: at 10:06 a
            // job set for 10:05 runs before one set for 10:00 that was added after it.
            if (!it->programata || it->cand <= acum) {
                lucrare = std::move(*it);
                m_coada.erase(it);
                // Set under the same lock as the removal, so executa cannot find its job neither
                // queued nor running.
                m_inLucru = lucrare.nr;
                return true;
            }
            primaProgramata = primaProgramata ? std::min(*primaProgramata, it->cand) : it->cand;
        }
        // Ending: what is due has run; a job for later is dropped.
        if (m_opreste)
            return false;
        // A new job or a request to end wakes it sooner, and the loop then looks through the whole
        // queue again.
        if (primaProgramata)
            m_semnal.wait_until(lacat, *primaProgramata);
        else
            m_semnal.wait(lacat);
    }
}

void LucratorFundal::bucla()
{
    Lucrare lucrare;
    while (urmatoarea(lucrare)) {
        // Run without the lock, so a job may queue others. An exception that left it would end the
        // program, which is why executa catches its own.
        lucrare.lucru();
        // What the job captured is released before it counts as finished, so whoever goleste lets
        // go on finds it gone.
        lucrare.lucru = nullptr;
        {
            const std::lock_guard lacat(m_mutex);
            if (!lucrare.programata)
                ++m_terminate;
            m_inLucru = 0;
        }
        m_semnal.notify_all();
    }
    Lucru ultimul;
    {
        const std::lock_guard lacat(m_mutex);
        ultimul = std::move(m_laSfarsit);
    }
    if (ultimul)
        ultimul();
    {
        const std::lock_guard lacat(m_mutex);
        m_terminat = true;
    }
    m_semnal.notify_all();
}

// Waits for the jobs without a set time that were added before the call: with 5 added and 3
// finished it waits for 5, and a sixth added meanwhile does not raise that. Called from such a
// job, it would wait for that job itself.
void LucratorFundal::goleste()
{
    std::unique_lock lacat(m_mutex);
    const quint64 tinta = m_date;
    m_semnal.wait(lacat, [&] { return m_terminate >= tinta || m_oprit; });
}

// Runs lucru on the worker and blocks until it is done, passing its exception on to the caller.
// The job refers to this call's local variables, so the call must not return while it runs.
void LucratorFundal::executa(const Lucru& lucru)
{
    std::exception_ptr eroare;
    bool gata = false;
    const quint64 nr = adauga([&] {
        try {
            lucru();
        } catch (...) {
            eroare = std::current_exception();
        }
        const std::lock_guard lacat(m_mutex);
        gata = true;
    });
    {
        std::unique_lock lacat(m_mutex);
        // Dropped by opreste(): it never runs. Running: waited for, it uses what is here.
        m_semnal.wait(lacat, [&] { return gata || (m_oprit && m_inLucru != nr); });
    }
    if (eroare)
        std::rethrow_exception(eroare);
}

// Waits until termen for the running job and the laSfarsit one. False means the thread is still
// running and has not been joined; the call can be repeated, and the destructor joins in any case.
bool LucratorFundal::opreste(Ceas::time_point termen)
{
    m_faraLivrare = true;
    {
        std::unique_lock lacat(m_mutex);
        m_oprit = true;
        for (const Lucrare& l : m_coada)
            if (!l.programata)
                ++m_terminate;
        m_coada.clear();
        m_semnal.notify_all();
        if (!m_semnal.wait_until(lacat, termen, [this] { return m_terminat; }))
            return false;
    }
    if (m_fir.joinable())
        m_fir.join();
    return true;
}

// Returns at once, and results are still delivered, unlike after opreste. terminat() tells when
// the thread is done.
void LucratorFundal::opresteDupaCoada()
{
    {
        const std::lock_guard lacat(m_mutex);
        m_opreste = true;
    }
    m_semnal.notify_all();
}

bool LucratorFundal::inactiv() const
{
    const std::lock_guard lacat(m_mutex);
    // A finished thread is not enough: its last results may still wait for the posted call.
    return m_terminat && !m_livrareCeruta;
}

bool LucratorFundal::oprit() const
{
    const std::lock_guard lacat(m_mutex);
    return m_oprit;
}

bool LucratorFundal::terminat() const
{
    const std::lock_guard lacat(m_mutex);
    return m_terminat;
}

// The call posted carries nothing of ours: what it runs is handed over under the lock, which
// orders it for the thread that takes it.
void LucratorFundal::inapoi(Lucru lucru)
{
    const std::lock_guard lacat(m_mutex);
    m_inapoi.push_back(std::move(lucru));
    // One posted call serves all results waiting: three handed over before it runs are delivered
    // together, in order.
    if (!m_livrareCeruta) {
        m_livrareCeruta = true;
        QMetaObject::invokeMethod(this, "livreaza", Qt::QueuedConnection);
    }
}

void LucratorFundal::livreaza()
{
    std::vector<Lucru> lucrari;
    {
        const std::lock_guard lacat(m_mutex);
        lucrari.swap(m_inapoi);
        // Lowered under the lock that takes the results, so one handed over later posts a new call
        // and is not left behind.
        m_livrareCeruta = false;
    }
    for (const Lucru& lucru : lucrari) {
        // Looked at before each result, because one of them may call opreste, and the rest must
        // then not run.
        if (m_faraLivrare)
            return;
        lucru();
    }
}
