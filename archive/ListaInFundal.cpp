#include "archive/ListaInFundal.h"

#include "archive/Arhiva.h"
#include "archive/EroareArhiva.h"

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

ListaInFundal::ListaInFundal(const QString& cale, std::function<void()> gata)
    : ListaInFundal([cale](const std::function<bool()>& oprit) { return ListaLocala(cale, oprit); },
                    std::move(gata))
{
}

ListaInFundal::ListaInFundal(Citire citire, std::function<void()> gata)
    : m_anunta(std::move(gata)), m_fir([this, citire = std::move(citire)] { citeste(citire); })
{
}

ListaInFundal::~ListaInFundal()
{
    {
        const std::lock_guard<std::mutex> paza(m_mutex);
        m_opreste = true;
    }
    m_fir.join();
}

void ListaInFundal::citeste(const Citire& citire)
{
    QList<RandArhiva> randuri;
    QString eroare;
    try {
        randuri = citire([this] {
            const std::lock_guard<std::mutex> paza(m_mutex);
            return m_opreste;
        });
    } catch (const EroareArhiva& e) {
        randuri.clear();
        eroare = e.mesaj();
    }
    {
        // Told under the lock: the destructor, which takes it, never runs while the
        // window is being told.
        const std::lock_guard<std::mutex> paza(m_mutex);
        m_randuri = std::move(randuri);
        m_eroare = eroare;
        m_gata = true;
        if (!m_opreste && m_anunta)
            m_anunta();
    }
    m_semnal.notify_all();
}

bool ListaInFundal::gata() const
{
    const std::lock_guard<std::mutex> paza(m_mutex);
    return m_gata;
}

QList<RandArhiva> ListaInFundal::ia()
{
    std::unique_lock<std::mutex> paza(m_mutex);
    m_semnal.wait(paza, [this] { return m_gata; });
    return std::exchange(m_randuri, {});
}

QString ListaInFundal::eroare() const
{
    const std::lock_guard<std::mutex> paza(m_mutex);
    return m_eroare;
}
