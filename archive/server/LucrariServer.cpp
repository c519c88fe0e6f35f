#include "archive/server/LucrariServer.h"

#include "archive/records/LucratorFundal.h"

#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace
{

// A window's thread waits this long at most for a thread it stops (a sender, a reading).
constexpr std::chrono::milliseconds kAsteptareFereastra{1500};

} // namespace

struct LucrariServer::InCurs::Stare {
    mutable std::mutex mutex;
    std::condition_variable gata;
    int inCurs = 0;
    std::optional<std::chrono::steady_clock::time_point> sfarsit;
};

LucrariServer::InCurs::InCurs(LucrariServer& lucrari) : m_stare(lucrari.m_stare)
{
    const std::lock_guard<std::mutex> blocare(m_stare->mutex);
    ++m_stare->inCurs;
}

LucrariServer::InCurs::~InCurs()
{
    const std::lock_guard<std::mutex> blocare(m_stare->mutex);
    --m_stare->inCurs;
    m_stare->gata.notify_all();
}

LucrariServer::LucrariServer() : m_stare(std::make_shared<InCurs::Stare>()) {}

LucrariServer::~LucrariServer()
{
    for (std::unique_ptr<LucratorFundal>& lucrator : m_lasate)
        if (!lucrator->terminat())
            static_cast<void>(lucrator.release());
}

void LucrariServer::Porneste(QObject* context, std::function<Continuare()> lucru)
{
    QPointer<QObject> tinta(context);
    // Counted from now, not from when the thread gets going: the end must not miss it.
    auto inCurs = std::make_shared<InCurs>(*this);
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

// Those whose thread has ended and whose last word was delivered are joined and let go.
void LucrariServer::stergeTerminate()
{
    m_lasate.erase(std::remove_if(m_lasate.begin(), m_lasate.end(),
                                  [](const std::unique_ptr<LucratorFundal>& l) { return l->inactiv(); }),
                   m_lasate.end());
}

void LucrariServer::Lasa(std::unique_ptr<LucratorFundal> lucrator)
{
    stergeTerminate();
    m_lasate.push_back(std::move(lucrator));
}

void LucrariServer::IncepeSfarsitul()
{
    const std::lock_guard<std::mutex> blocare(m_stare->mutex);
    if (!m_stare->sfarsit)
        m_stare->sfarsit = std::chrono::steady_clock::now() + kAsteptareLaSfarsit;
}

std::chrono::steady_clock::time_point LucrariServer::Termen() const
{
    const std::lock_guard<std::mutex> blocare(m_stare->mutex);
    return m_stare->sfarsit.value_or(std::chrono::steady_clock::now() + kAsteptareFereastra);
}

bool LucrariServer::Asteapta()
{
    const auto termen = Termen();
    std::unique_lock<std::mutex> blocare(m_stare->mutex);
    return m_stare->gata.wait_until(blocare, termen, [this] { return m_stare->inCurs == 0; });
}

int LucrariServer::Incheie(int cod)
{
    stergeTerminate();
    if (!Asteapta()) {
        std::fflush(nullptr);
        std::_Exit(cod);
    }
    return cod;
}
