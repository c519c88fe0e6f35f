#include "archive/server/LucrariServer.h"

#include "archive/records/LucratorFundal.h"

#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace LucrariServer
{

namespace
{

// A window's thread waits this long at most for a thread it stops (a sender, a reading).
constexpr std::chrono::milliseconds kAsteptareFereastra{1500};

std::mutex gMutex;
std::condition_variable gGata;
int gInCurs = 0;
std::optional<std::chrono::steady_clock::time_point> gSfarsit;
// Workers left (Lasa); only touched on the windows' thread. At the process's end those whose
// thread ended are joined; one still waiting for a server is left to the end (Incheie), never
// waited for.
class Lasate
{
public:
    ~Lasate()
    {
        for (std::unique_ptr<LucratorFundal>& lucrator : m_lucratori)
            if (!lucrator->terminat())
                static_cast<void>(lucrator.release());
    }
    void adauga(std::unique_ptr<LucratorFundal> lucrator) { m_lucratori.push_back(std::move(lucrator)); }
    // Those whose thread has ended and whose last word was delivered are joined and let go.
    void stergeTerminate()
    {
        m_lucratori.erase(
            std::remove_if(m_lucratori.begin(), m_lucratori.end(),
                           [](const std::unique_ptr<LucratorFundal>& l) { return l->inactiv(); }),
            m_lucratori.end());
    }

private:
    std::vector<std::unique_ptr<LucratorFundal>> m_lucratori;
};
Lasate gLasate;

} // namespace

InCurs::InCurs()
{
    const std::lock_guard<std::mutex> blocare(gMutex);
    ++gInCurs;
}

InCurs::~InCurs()
{
    const std::lock_guard<std::mutex> blocare(gMutex);
    --gInCurs;
    gGata.notify_all();
}

void Porneste(QObject* context, std::function<Continuare()> lucru)
{
    QPointer<QObject> tinta(context);
    // Counted from now, not from when the thread gets going: the end must not miss it.
    auto inCurs = std::make_shared<InCurs>();
    auto lucrator = std::make_unique<LucratorFundal>(QStringLiteral("lucrare-server"));
    lucrator->adauga([tinta, lucru = std::move(lucru), inCurs, pe = lucrator.get()]() mutable {
        Continuare apoi = lucru();
        pe->inapoi([tinta, apoi = std::move(apoi)] {
            if (tinta && apoi)
                apoi();
        });
        inCurs.reset();
    });
    // Its only job queued: it ends once that job has, and is let go after its last word.
    lucrator->opresteDupaCoada();
    Lasa(std::move(lucrator));
}

void Lasa(std::unique_ptr<LucratorFundal> lucrator)
{
    gLasate.stergeTerminate();
    gLasate.adauga(std::move(lucrator));
}

void IncepeSfarsitul()
{
    const std::lock_guard<std::mutex> blocare(gMutex);
    if (!gSfarsit)
        gSfarsit = std::chrono::steady_clock::now() + kAsteptareLaSfarsit;
}

std::chrono::steady_clock::time_point Termen()
{
    const std::lock_guard<std::mutex> blocare(gMutex);
    return gSfarsit.value_or(std::chrono::steady_clock::now() + kAsteptareFereastra);
}

bool Asteapta()
{
    const auto termen = Termen();
    std::unique_lock<std::mutex> blocare(gMutex);
    return gGata.wait_until(blocare, termen, [] { return gInCurs == 0; });
}

int Incheie(int cod)
{
    gLasate.stergeTerminate();
    if (!Asteapta()) {
        std::fflush(nullptr);
        std::_Exit(cod);
    }
    return cod;
}

} // namespace LucrariServer
