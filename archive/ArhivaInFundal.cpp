#include "archive/ArhivaInFundal.h"

#include "archive/local/CopieArhiva.h"
#include "archive/records/EroareArhiva.h"

#include <QFile>

#include <exception>

ArhivaInFundal::ArhivaInFundal(QObject* parent) : QObject(parent)
{
    // The connection belongs to the writing thread and is closed in it.
    m_fir.laSfarsit([this] { m_arhiva.reset(); });
    m_acces->scriitor = this;
}

// What is still queued is written as the writing thread ends (m_fir, the last member). A write
// of another thread's under way is waited for.
ArhivaInFundal::~ArhivaInFundal()
{
    const std::lock_guard lacat(m_acces->mutex);
    m_acces->scriitor = nullptr;
}

ScriereLocala ArhivaInFundal::scriereDinAltFir()
{
    return [acces = m_acces](const std::function<void(ConexiuneArhiva&)>& lucru) {
        // Held while the write runs: the writer does not go meanwhile.
        const std::lock_guard lacat(acces->mutex);
        if (acces->scriitor == nullptr)
            return false;
        bool scrisa = false;
        acces->scriitor->m_fir.executa([&] {
            if (!acces->scriitor->m_arhiva)
                return;
            lucru(acces->scriitor->m_arhiva->conexiune());
            scrisa = true;
        });
        return scrisa;
    };
}

void ArhivaInFundal::executa(const std::function<void(Arhiva&)>& lucru)
{
    m_fir.executa([&] {
        if (!m_arhiva)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        lucru(*m_arhiva);
    });
}

void ArhivaInFundal::deschide(const QString& cale, const OptiuniArhiva& optiuni)
{
    m_fir.executa([&] {
        m_optiuni = optiuni;
        // The copy of the day, due at the first write, will read the whole file: read at the
        // opening instead, a damaged file is found before anything is written into it.
        if (optiuni.folderulProgramului && !AreCopiaZilei(cale, QDateTime::currentDateTime()))
            m_optiuni.verificareRapida = true;
        m_arhiva = std::make_unique<Arhiva>(cale, m_optiuni);
        m_mesajMutare = m_arhiva->mesajMutare();
        m_caleMutata = m_arhiva->caleMutata();
        m_copiiSiguranta = optiuni.folderulProgramului;
    });
    m_deschisa = true;
}

void ArhivaInFundal::folosesteCopia(const QString& caleCopie)
{
    m_fir.executa([&] {
        if (!m_arhiva)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        const QString cale = m_arhiva->cale();
        const bool goala = m_arhiva->iduri().isEmpty();
        // The copy is checked whole before it is put in place: this opening need not read it again.
        OptiuniArhiva optiuni = m_optiuni;
        optiuni.verificareRapida = false;
        m_arhiva.reset();
        try {
            const QString pastrata = RestaureazaCopia(caleCopie, cale);
            if (goala && !pastrata.isEmpty())
                for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                    QFile::remove(pastrata + sufix);
        } catch (...) {
            m_arhiva = std::make_unique<Arhiva>(cale, optiuni);
            throw;
        }
        m_arhiva = std::make_unique<Arhiva>(cale, optiuni);
        m_iduri.clear();
    });
}

void ArhivaInFundal::scrie(const FisaArhivata& fisa, bool cuVersiune)
{
    if (!m_deschisa)
        return;
    std::shared_ptr<DeScris> deScris;
    {
        const std::lock_guard lacat(m_mutex);
        // Only the last state of the evaluation in the queue may be replaced, and not when it
        // keeps a version: that one is written as it was.
        const auto ultima = m_ultimaInCoada.constFind(fisa.uid);
        if (ultima != m_ultimaInCoada.constEnd() && !(*ultima)->versiune) {
            (*ultima)->fisa = fisa;
            (*ultima)->versiune = cuVersiune;
            return;
        }
        deScris = std::make_shared<DeScris>(DeScris{fisa, cuVersiune});
        m_ultimaInCoada.insert(fisa.uid, deScris);
    }
    m_fir.adauga([this, deScris] { scrieUrmatoarea(deScris); });
}

void ArhivaInFundal::scrieUrmatoarea(const std::shared_ptr<DeScris>& deScris)
{
    DeScris acum;
    {
        const std::lock_guard lacat(m_mutex);
        const auto ultima = m_ultimaInCoada.constFind(deScris->fisa.uid);
        if (ultima != m_ultimaInCoada.constEnd() && *ultima == deScris)
            m_ultimaInCoada.erase(ultima);
        acum = std::move(*deScris);
    }
    scrieInFir(std::move(acum.fisa), acum.versiune);
}

void ArhivaInFundal::apoi(std::function<void()> lucru)
{
    m_fir.adauga(std::move(lucru));
}

void ArhivaInFundal::goleste()
{
    m_fir.goleste();
}

void ArhivaInFundal::scrieInFir(FisaArhivata fisa, bool versiune)
{
    // The caller's copy may still carry id 0 after the first write. The id remembered by uid makes
    // this a replacement; an unknown uid gives 0, and the evaluation is added.
    if (fisa.id == 0)
        fisa.id = m_iduri.value(fisa.uid);
    copiaZilei();
    const auto amanate = m_versiuniAmanate.constFind(fisa.uid);
    try {
        m_arhiva->scrie(fisa, versiune,
                        amanate == m_versiuniAmanate.constEnd() ? QList<FisaArhivata>() : *amanate);
        m_versiuniAmanate.remove(fisa.uid);
        m_iduri.insert(fisa.uid, fisa.id);
        if (const QString repornire = m_arhiva->iaMesajRepornire(); !repornire.isEmpty())
            emit arhivaRepornita(repornire);
        if (m_esuata) {
            m_esuata = false;
            emit scriereRefacuta();
        }
        emit fisaScrisa(fisa.uid);
    } catch (const EroareArhiva& e) {
        // Kept in the order saved: after two failed saves with a version, the next write of this
        // evaluation passes both on as amanate. They are removed only once a write succeeds.
        if (versiune)
            m_versiuniAmanate[fisa.uid].append(fisa);
        if (!m_esuata)
            emit scriereEsuata(e.mesaj());
        m_esuata = true;
    }
}

// Before the first write of a day, so that the copy holds the archive as the day found it.
void ArhivaInFundal::copiaZilei()
{
    const QDateTime acum = QDateTime::currentDateTime();
    if (!m_copiiSiguranta || m_ziuaCopiei == acum.date())
        return;
    m_ziuaCopiei = acum.date();
    const RaportCopie raport = CopieZilnica(m_arhiva->cale(), acum);
    // The write that follows keeps the damaged file aside and says so (arhivaRepornita).
    if (raport.arhivaDeteriorata && m_arhiva->marcheazaDeteriorata())
        return;
    if (!raport.probleme.isEmpty())
        emit copieEsuata(raport.probleme.join(QLatin1Char('\n')));
}
