#include "app/TrimitereProgramului.h"

#include "app/ArhivareEvaluare.h"
#include "app/SesiuneServer.h"
#include "archive/Arhiva.h"
#include "archive/records/EroareArhiva.h"

TrimitereProgramului::TrimitereProgramului(LucrariServer& lucrari, SesiuneServer& sesiune,
                                           std::function<ArhivareEvaluare*()> arhivarea)
    : m_lucrari(lucrari), m_sesiune(sesiune), m_arhivarea(std::move(arhivarea))
{
    // A login from the settings window starts the sending too; another server's
    // settings or a forgotten login stop it.
    connect(&m_sesiune, &SesiuneServer::stareSchimbata, this, [this] {
        if (m_sesiune.StareCurenta() != SesiuneServer::Stare::Conectata)
            Opreste();
        Porneste();
    });
}

bool TrimitereProgramului::Activa() const
{
    return !m_trimitere.isNull();
}

void TrimitereProgramului::SeteazaPauze(const TrimitereServer::Pauze& pauze)
{
    m_pauze = pauze;
}

const TrimitereServer::Pauze& TrimitereProgramului::Pauzele() const
{
    return m_pauze;
}

void TrimitereProgramului::Porneste()
{
    ArhivareEvaluare* arhivare = m_arhivarea();
    if (Activa() || arhivare == nullptr || !arhivare->Deschisa() ||
        m_sesiune.StareCurenta() != SesiuneServer::Stare::Conectata)
        return;
    std::map<QUuid, StareTrimitere> stari;
    try {
        arhivare->Executa([&](Arhiva& arhiva) { stari = arhiva.stariTrimitere(); });
    } catch (const EroareArhiva&) {
        // The sender reads the states again as it sends.
    }
    m_stari = std::move(stari);
    m_refuzuri.clear();
    // Each connection with the login of its moment; the sender stops before the session goes.
    auto fabrica = [&sesiune = m_sesiune] { return sesiune.Conecteaza(ConexiunePostgres::Scop::Scriere); };
    // Stopped by Opreste before the keeper goes: the sender stops before the archive closes.
    auto* trimitere = new TrimitereServer(m_lucrari, arhivare->Cale(), fabrica, m_pauze,
                                          arhivare->ScriereDinAltFir(), this);
    m_trimitere = trimitere;
    connect(trimitere, &TrimitereServer::stareSchimbata, this, &TrimitereProgramului::laStare);
    connect(trimitere, &TrimitereServer::refuzata, this, &TrimitereProgramului::laRefuz);
    connect(arhivare, &ArhivareEvaluare::fisaScrisa, trimitere, &TrimitereServer::trimiteAcum);
    connect(trimitere, &QObject::destroyed, this, [this] {
        m_stari.clear();
        m_refuzuri.clear();
        emit stareSchimbata(QUuid());
    });
    // What an earlier run left unsent goes now.
    trimitere->trimiteAcum();
    emit stareSchimbata(QUuid());
}

TrimitereProgramului::~TrimitereProgramului()
{
    Opreste();
}

void TrimitereProgramului::Opreste()
{
    // The destroyed signal above forgets the states.
    delete m_trimitere.data();
}

std::optional<StareTrimitere> TrimitereProgramului::Stare(const QUuid& uid) const
{
    if (!Activa() || uid.isNull())
        return std::nullopt;
    const auto it = m_stari.find(uid);
    if (it == m_stari.end())
        return std::nullopt;
    return it->second;
}

QString TrimitereProgramului::Refuz(const QUuid& uid) const
{
    const auto it = m_refuzuri.find(uid);
    return it == m_refuzuri.end() ? QString() : it->second;
}

void TrimitereProgramului::PastreazaLocala(const QUuid& uid)
{
    if (Activa())
        m_trimitere->pastreazaLocala(uid);
}

void TrimitereProgramului::PastreazaServer(const QUuid& uid)
{
    if (Activa())
        m_trimitere->pastreazaServer(uid);
}

void TrimitereProgramului::Adusa(const QUuid& uid)
{
    if (Activa())
        laStare(uid, StareTrimitere::PeServer);
}

void TrimitereProgramului::laStare(const QUuid& uid, StareTrimitere stare)
{
    m_stari[uid] = stare;
    // On the server at last, or in conflict there: the refusal is over.
    if (stare != StareTrimitere::Netrimisa)
        m_refuzuri.erase(uid);
    emit stareSchimbata(uid);
}

void TrimitereProgramului::laRefuz(const QUuid& uid, const QString& mesaj)
{
    m_refuzuri[uid] = mesaj;
    emit refuzata(uid, mesaj);
    emit stareSchimbata(uid);
}
