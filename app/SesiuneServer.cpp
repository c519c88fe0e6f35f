#include "app/SesiuneServer.h"

#include "archive/sync/FiseServiciu.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <algorithm>

namespace
{

struct Limita {
    const char* cheie;
    const char* valoare;
};

// An unreachable server is told within seconds, not after the system's minutes. A connection
// whose server went away with the network (no reset ever comes) is given up within about half
// a minute instead of never: TCP keepalives for a connection waiting for an answer, a limit on
// unacknowledged data for one sending. The threads that read and send, and the windows that
// wait for them as they close, are never held longer.
constexpr Limita kLimite[] = {
    {"connect_timeout", "10"},    {"keepalives", "1"},       {"keepalives_idle", "10"},
    {"keepalives_interval", "5"}, {"keepalives_count", "3"}, {"tcp_user_timeout", "30000"},
};

} // namespace

QString CuTimpLimita(const QString& conexiune)
{
    QString cuLimite = conexiune;
    for (const Limita& l : kLimite) {
        const QRegularExpression areCheia(QStringLiteral("(^|\\s)%1\\s*=").arg(QLatin1String(l.cheie)));
        if (!conexiune.contains(areCheia))
            cuLimite += QStringLiteral(" %1=%2").arg(QLatin1String(l.cheie), QLatin1String(l.valoare));
    }
    return cuLimite;
}

SesiuneServer::SesiuneServer()
{
    m_reincercare.setSingleShot(true);
    connect(&m_reincercare, &QTimer::timeout, this, &SesiuneServer::laReincercare);
    // Another state or other settings (from any thread: queued then) end the tries.
    connect(this, &SesiuneServer::stareSchimbata, this, [this] {
        if (StareCurenta() != Stare::Configurata || Setari() != m_setariReincercarii)
            OpresteReincercarea();
    });
}

void SesiuneServer::ReincearcaMaiTarziu(const QString& parola, std::chrono::milliseconds prima,
                                        std::chrono::milliseconds maxima)
{
    m_parolaReincercarii = parola;
    m_setariReincercarii = Setari();
    if (m_reincercareInCurs) {
        // The try of the last pause did not reach it either.
        m_reincercareInCurs = false;
        m_pauza = std::min(m_pauza * 2, maxima);
        m_reincercare.start(m_pauza);
    } else if (!m_reincercare.isActive()) {
        if (m_pauza.count() == 0)
            m_pauza = prima;
        m_reincercare.start(m_pauza);
    }
}

void SesiuneServer::OpresteReincercarea()
{
    m_reincercare.stop();
    m_reincercareInCurs = false;
    m_pauza = std::chrono::milliseconds(0);
}

void SesiuneServer::laReincercare()
{
    if (StareCurenta() != Stare::Configurata || Setari() != m_setariReincercarii)
        return;
    m_reincercareInCurs = true;
    emit reincearca(m_parolaReincercarii);
}

SesiuneServer::Stare SesiuneServer::StareCurenta() const
{
    QMutexLocker blocare(&m_mutex);
    return m_stare;
}

QString SesiuneServer::Rol() const
{
    QMutexLocker blocare(&m_mutex);
    return m_rol;
}

bool SesiuneServer::Coordonator() const
{
    QMutexLocker blocare(&m_mutex);
    return m_coordonator;
}

std::optional<SetariServer> SesiuneServer::Setari() const
{
    QMutexLocker blocare(&m_mutex);
    return m_setari;
}

QString SesiuneServer::Conexiune() const
{
    QMutexLocker blocare(&m_mutex);
    return m_setari ? CuTimpLimita(ScrieConexiune(*m_setari)) : QString();
}

void SesiuneServer::Incarca()
{
    std::optional<SetariServer> setari;
    try {
        setari = IncarcaSetariServer();
    } catch (const EroareArhiva&) {
        Configureaza(std::nullopt);
        throw;
    }
    Configureaza(setari);
}

void SesiuneServer::Configureaza(const std::optional<SetariServer>& setari)
{
    {
        QMutexLocker blocare(&m_mutex);
        // The same settings saved again keep the login of this run.
        if (setari == m_setari && m_stare != Stare::Locala)
            return;
        m_setari = setari;
        m_parola.clear();
    }
    seteaza(setari ? Stare::Configurata : Stare::Locala, QString());
}

SesiuneServer::Login SesiuneServer::Incearca(const QString& conexiune, const QString& parola)
{
    if (conexiune.isEmpty())
        throw EroareArhiva(QStringLiteral("Nu este aleasa nicio arhiva comuna."));
    ConexiunePostgres legatura(conexiune, ConexiunePostgres::Scop::Citire, parola);
    Login login{legatura.rol(), false};
    try {
        login.coordonator = legatura.coordonator();
    } catch (const EroareArhiva&) {
        // A login in none of the service's roles may not ask: it is no coordinator.
    }
    return login;
}

bool SesiuneServer::Conectata(const SetariServer& setari, const QString& parola, const Login& login)
{
    {
        QMutexLocker blocare(&m_mutex);
        if (m_setari != setari)
            return false;
        m_parola = parola;
    }
    seteaza(Stare::Conectata, login.rol, login.coordonator);
    return true;
}

SesiuneServer::Proba SesiuneServer::Testeaza(const SetariServer& setari)
{
    try {
        return {Proba::Rezultat::Primit, Incearca(CuTimpLimita(ScrieConexiune(setari)), QString()).rol, {}};
    } catch (const EroareAutentificare&) {
        return {Proba::Rezultat::CereParola, {}, {}};
    } catch (const EroareArhiva& e) {
        return {Proba::Rezultat::Esuata, {}, e.mesaj()};
    }
}

std::unique_ptr<ConexiunePostgres> SesiuneServer::Conecteaza(ConexiunePostgres::Scop scop) const
{
    return ConectareDeAcum(scop)();
}

SesiuneServer::Conectare SesiuneServer::ConectareDeAcum(ConexiunePostgres::Scop scop) const
{
    QString conexiune;
    QString parola;
    {
        QMutexLocker blocare(&m_mutex);
        if (m_setari) {
            conexiune = CuTimpLimita(ScrieConexiune(*m_setari));
            parola = m_parola;
        }
    }
    return [conexiune, scop, parola]() -> std::unique_ptr<ConexiunePostgres> {
        if (conexiune.isEmpty())
            throw EroareArhiva(QStringLiteral("Nu este aleasa nicio arhiva comuna."));
        return std::make_unique<ConexiunePostgres>(conexiune, scop, parola);
    };
}

ListaInFundal::Citire SesiuneServer::CitireServiciu() const
{
    return [conectare = ConectareDeAcum(ConexiunePostgres::Scop::Citire)](
               const std::function<bool()>& oprit) { return ListaServiciului(conectare(), oprit); };
}

void SesiuneServer::seteaza(Stare stare, const QString& rol, bool coordonator)
{
    {
        QMutexLocker blocare(&m_mutex);
        m_stare = stare;
        m_rol = rol;
        m_coordonator = coordonator;
    }
    emit stareSchimbata();
}
