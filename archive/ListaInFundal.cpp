#include "archive/ListaInFundal.h"

#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LucratorFundal.h"
#include "archive/server/LucrariServer.h"

#include <algorithm>

namespace
{

QList<RandArhiva> ListaLocala(const QString& cale, const std::function<bool()>& oprit)
{
    // The program's start has checked the file, and its writer has it open.
    OptiuniArhiva optiuni = OptiuniArhiva::Citire();
    optiuni.verificaIntegritatea = false;
    Arhiva arhiva(cale, optiuni);
    QList<RandArhiva> randuri;
    arhiva.parcurgeLista(
        [&](RandArhiva&& r) {
            randuri.append(std::move(r));
            // Every few hundred rows: a window closed meanwhile does not wait for the rest.
            return randuri.size() % 512 != 0 || !oprit();
        },
        true);
    SorteazaCaLista(randuri);
    return randuri;
}

} // namespace

// The local file answers: its reading stops within a few hundred rows and is waited for.
ListaInFundal::ListaInFundal(const QString& cale, std::function<void()> gata)
    : ListaInFundal([cale](const std::function<bool()>& oprit) { return ListaLocala(cale, oprit); },
                    std::move(gata), nullptr)
{
}

ListaInFundal::ListaInFundal(Citire citire, std::function<void()> gata, LucrariServer& lucrari)
    : ListaInFundal(std::move(citire), std::move(gata), &lucrari)
{
}

struct ListaInFundal::Stare {
    std::mutex mutex;
    std::condition_variable semnal;
    QList<RandArhiva> randuri;
    QString eroare;
    bool gata = false;
    bool opreste = false;
    std::function<void()> anunta;
};

ListaInFundal::ListaInFundal(Citire citire, std::function<void()> gata, LucrariServer* lucrari)
    : m_stare(std::make_shared<Stare>()), m_lucrari(lucrari),
      m_fir(std::make_unique<LucratorFundal>(QStringLiteral("lista-arhiva")))
{
    m_stare->anunta = std::move(gata);
    // Counted for the program's end until the reading of the server is over, even one left behind.
    auto inCurs = lucrari != nullptr ? std::make_shared<LucrariServer::InCurs>(*lucrari) : nullptr;
    m_fir->adauga([stare = m_stare, citire = std::move(citire), inCurs]() mutable {
        citeste(*stare, citire);
        inCurs.reset();
    });
}

// A reading of the server still going on is left to end by itself, telling nobody: the window
// never waits for a server that may not answer.
ListaInFundal::~ListaInFundal()
{
    bool gata = false;
    {
        const std::lock_guard<std::mutex> paza(m_stare->mutex);
        m_stare->opreste = true;
        gata = m_stare->gata;
    }
    if (gata || m_lucrari == nullptr)
        m_fir.reset();
    else
        m_lucrari->Lasa(std::move(m_fir));
}

void ListaInFundal::citeste(Stare& stare, const Citire& citire)
{
    QList<RandArhiva> randuri;
    QString eroare;
    try {
        randuri = citire([&stare] {
            const std::lock_guard<std::mutex> paza(stare.mutex);
            return stare.opreste;
        });
    } catch (const EroareArhiva& e) {
        randuri.clear();
        eroare = e.mesaj();
    }
    {
        // Told under the lock: the destructor, which takes it, never runs while the
        // window is being told.
        const std::lock_guard<std::mutex> paza(stare.mutex);
        stare.randuri = std::move(randuri);
        stare.eroare = eroare;
        stare.gata = true;
        if (!stare.opreste && stare.anunta)
            stare.anunta();
    }
    stare.semnal.notify_all();
}

bool ListaInFundal::gata() const
{
    const std::lock_guard<std::mutex> paza(m_stare->mutex);
    return m_stare->gata;
}

QList<RandArhiva> ListaInFundal::ia()
{
    std::unique_lock<std::mutex> paza(m_stare->mutex);
    m_stare->semnal.wait(paza, [this] { return m_stare->gata; });
    return std::exchange(m_stare->randuri, {});
}

QString ListaInFundal::eroare() const
{
    const std::lock_guard<std::mutex> paza(m_stare->mutex);
    return m_stare->eroare;
}
