// The worker thread of the archive's writer, its list reader and the sender: jobs in order, a job
// for a moment, one dropped, a run that waits and brings back what it throws, the answer delivered
// on the owner's thread and never after it stopped, a job stuck past the deadline left to end by
// itself, and what is queued run before the destructor returns.

#include "archive/records/LucratorFundal.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using Ceas = LucratorFundal::Ceas;

// A job held until the test lets it go.
class Poarta
{
public:
    void asteapta()
    {
        std::unique_lock lacat(m_mutex);
        m_ajuns = true;
        m_semnal.notify_all();
        m_semnal.wait(lacat, [this] { return m_deschisa; });
    }
    void asteaptaSosirea()
    {
        std::unique_lock lacat(m_mutex);
        m_semnal.wait(lacat, [this] { return m_ajuns; });
    }
    void deschide()
    {
        const std::lock_guard lacat(m_mutex);
        m_deschisa = true;
        m_semnal.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_semnal;
    bool m_ajuns = false;
    bool m_deschisa = false;
};

// Appended to from the worker's thread, read once it is waited for.
class Jurnal
{
public:
    void scrie(int n)
    {
        const std::lock_guard lacat(m_mutex);
        m_numere.push_back(n);
    }
    std::vector<int> numere()
    {
        const std::lock_guard lacat(m_mutex);
        return m_numere;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_numere;
};

} // namespace

class TestLucratorFundal : public QObject
{
    Q_OBJECT

private slots:
    // In the order given, on one thread that is not the caller's; goleste() waits for all of them.
    void lucrarileInOrdine()
    {
        LucratorFundal lucrator(QStringLiteral("test"));
        Jurnal jurnal;
        std::atomic<bool> peAltFir{true};
        const QThread* aici = QThread::currentThread();
        for (int i = 0; i < 50; ++i)
            lucrator.adauga([&, i] {
                if (QThread::currentThread() == aici)
                    peAltFir = false;
                jurnal.scrie(i);
            });
        lucrator.goleste();
        std::vector<int> asteptate(50);
        for (int i = 0; i < 50; ++i)
            asteptate[std::size_t(i)] = i;
        QCOMPARE(jurnal.numere(), asteptate);
        QVERIFY(peAltFir);
    }

    // A job for a moment holds up none given after it; one dropped before it starts never runs.
    void lucrareProgramataSiAnulata()
    {
        LucratorFundal lucrator(QStringLiteral("test"));
        Jurnal jurnal;
        Poarta poarta;
        const Ceas::time_point inceput = Ceas::now();
        lucrator.adaugaLa(inceput + 200ms, [&] {
            jurnal.scrie(Ceas::now() >= inceput + 200ms ? 1 : -1);
            poarta.deschide();
        });
        const quint64 anulata = lucrator.adaugaLa(inceput + 100ms, [&] { jurnal.scrie(3); });
        lucrator.adauga([&] { jurnal.scrie(2); });
        QVERIFY(lucrator.anuleaza(anulata));
        QVERIFY(!lucrator.anuleaza(anulata));
        lucrator.goleste();
        QCOMPARE(jurnal.numere(), std::vector<int>{2});
        poarta.asteapta();
        lucrator.goleste();
        QCOMPARE(jurnal.numere(), (std::vector<int>{2, 1}));
    }

    // executa() runs after what is queued and brings back what the job throws.
    void executaAsteaptaSiAruncaMaiDeparte()
    {
        LucratorFundal lucrator(QStringLiteral("test"));
        Jurnal jurnal;
        lucrator.adauga([&] { jurnal.scrie(1); });
        lucrator.executa([&] { jurnal.scrie(2); });
        QCOMPARE(jurnal.numere(), (std::vector<int>{1, 2}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 lucrator.executa([] { throw std::runtime_error("refuzata"); }));
        lucrator.executa([&] { jurnal.scrie(3); });
        QCOMPARE(jurnal.numere(), (std::vector<int>{1, 2, 3}));
    }

    // The answer runs on the owner's thread, from its event loop, in the order given.
    void raspunsulPeFirulProprietarului()
    {
        LucratorFundal lucrator(QStringLiteral("test"));
        std::vector<int> primite;
        bool peFirulTestului = true;
        lucrator.adauga([&] {
            for (int i = 0; i < 3; ++i)
                lucrator.inapoi([&, i] {
                    peFirulTestului = peFirulTestului && QThread::currentThread() == thread();
                    primite.push_back(i);
                });
        });
        lucrator.goleste();
        QVERIFY(primite.empty());
        QTRY_COMPARE(primite, (std::vector<int>{0, 1, 2}));
        QVERIFY(peFirulTestului);
    }

    // A job stuck past the deadline: opreste() gives up on it, drops what is queued and delivers
    // nothing more; the job is told to give up, the thread ends by itself once it does, and its
    // last job still runs there.
    void opritaInainteDeTermen()
    {
        LucratorFundal lucrator(QStringLiteral("test"));
        Poarta poarta;
        std::atomic<bool> aVazutOprirea{false};
        std::atomic<bool> aRulatDupa{false};
        std::atomic<bool> sfarsitPeFir{false};
        const QThread* aici = QThread::currentThread();
        lucrator.laSfarsit([&] { sfarsitPeFir = QThread::currentThread() != aici; });
        bool livrata = false;
        lucrator.adauga([&] {
            poarta.asteapta();
            aVazutOprirea = lucrator.oprit();
            lucrator.inapoi([&] { livrata = true; });
        });
        lucrator.adauga([&] { aRulatDupa = true; });
        poarta.asteaptaSosirea();
        QVERIFY(!lucrator.opreste(Ceas::now() + 50ms));
        QVERIFY(!lucrator.terminat());
        poarta.deschide();
        QTRY_VERIFY(lucrator.inactiv());
        QCoreApplication::processEvents();
        QVERIFY(aVazutOprirea);
        QVERIFY(!aRulatDupa);
        QVERIFY(sfarsitPeFir);
        QVERIFY(!livrata);
    }

    // The destructor runs what is queued, then the last job, before it returns.
    void destructorulRuleazaCeEsteInCoada()
    {
        Jurnal jurnal;
        // The gate outlives the worker: the job that waits at it is still in it when the block ends.
        Poarta poarta;
        {
            LucratorFundal lucrator(QStringLiteral("test"));
            lucrator.laSfarsit([&] { jurnal.scrie(9); });
            lucrator.adauga([&] { poarta.asteapta(); });
            for (int i = 0; i < 3; ++i)
                lucrator.adauga([&, i] { jurnal.scrie(i); });
            // For later than the destructor: dropped.
            lucrator.adaugaLa(Ceas::now() + 1h, [&] { jurnal.scrie(-1); });
            poarta.deschide();
        }
        QCOMPARE(jurnal.numere(), (std::vector<int>{0, 1, 2, 9}));
    }
};

QTEST_GUILESS_MAIN(TestLucratorFundal)
#include "test_lucrator_fundal.moc"
