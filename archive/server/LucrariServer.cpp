#include "archive/server/LucrariServer.h"

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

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
    std::thread([tinta, lucru = std::move(lucru), inCurs]() mutable {
        Continuare apoi = lucru();
        if (QCoreApplication::instance() != nullptr)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [tinta, apoi = std::move(apoi)] {
                    if (tinta && apoi)
                        apoi();
                },
                Qt::QueuedConnection);
        inCurs.reset();
    }).detach();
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
    if (!Asteapta()) {
        std::fflush(nullptr);
        std::_Exit(cod);
    }
    return cod;
}

} // namespace LucrariServer
