#include "archive/ArhivaInFundal.h"

#include "archive/local/CopieArhiva.h"
#include "archive/records/EroareArhiva.h"

#include <QFile>

#include <exception>

ArhivaInFundal::ArhivaInFundal(QObject* parent) : QObject(parent)
{
    // Started once every member it uses exists.
    m_fir = std::thread([this] { bucla(); });
}

ArhivaInFundal::~ArhivaInFundal()
{
    {
        std::lock_guard lacat(m_mutex);
        m_opreste = true;
    }
    m_semnal.notify_all();
    m_fir.join();
}

void ArhivaInFundal::bucla()
{
    for (;;) {
        Lucrare lucrare;
        {
            std::unique_lock lacat(m_mutex);
            m_semnal.wait(lacat, [this] { return m_opreste || !m_coada.empty(); });
            if (m_coada.empty()) {
                // The connection belongs to this thread and is closed in it.
                m_arhiva.reset();
                return;
            }
            lucrare = std::move(m_coada.front());
            m_coada.pop_front();
        }
        if (lucrare.fisa)
            scrieInFir(std::move(*lucrare.fisa), lucrare.versiune);
        else
            lucrare.lucru();
        {
            std::lock_guard lacat(m_mutex);
            ++m_terminate;
        }
        m_semnal.notify_all();
    }
}

void ArhivaInFundal::adauga(Lucrare lucrare, bool inlocuiesteFisa)
{
    {
        std::lock_guard lacat(m_mutex);
        if (inlocuiesteFisa) {
            // Only the last state of the evaluation in the queue may be replaced, and not
            // when it keeps a version: that one is written as it was.
            for (auto it = m_coada.rbegin(); it != m_coada.rend(); ++it) {
                if (it->fisa && it->fisa->uid == lucrare.fisa->uid) {
                    if (it->versiune)
                        break;
                    it->fisa = std::move(lucrare.fisa);
                    it->versiune = lucrare.versiune;
                    return;
                }
            }
        }
        m_coada.push_back(std::move(lucrare));
        ++m_trimise;
    }
    m_semnal.notify_all();
}

void ArhivaInFundal::executa(const std::function<void(Arhiva&)>& lucru)
{
    inFir([&] {
        if (!m_arhiva)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        lucru(*m_arhiva);
    });
}

void ArhivaInFundal::inFir(const std::function<void()>& lucru)
{
    std::exception_ptr eroare;
    bool gata = false;
    adauga({std::nullopt,
            [&] {
                try {
                    lucru();
                } catch (...) {
                    eroare = std::current_exception();
                }
                std::lock_guard lacat(m_mutex);
                gata = true;
            }},
           false);
    {
        std::unique_lock lacat(m_mutex);
        m_semnal.wait(lacat, [&] { return gata; });
    }
    if (eroare)
        std::rethrow_exception(eroare);
}

void ArhivaInFundal::deschide(const QString& cale, const OptiuniArhiva& optiuni)
{
    inFir([&] {
        m_optiuni = optiuni;
        // The copy of the day, due at the first write, will read the whole file: read at the
        // opening instead, a damaged file is found before anything is written into it.
        if (optiuni.folderulProgramului && !AreCopiaZilei(cale, QDateTime::currentDateTime()))
            m_optiuni.verificareRapida = true;
        m_arhiva = std::make_unique<Arhiva>(cale, m_optiuni);
        m_mesajMutare = m_arhiva->mesajMutare();
        m_caleMutata = m_arhiva->caleMutata();
        m_copii = optiuni.folderulProgramului;
    });
    m_deschisa = true;
}

void ArhivaInFundal::folosesteCopia(const QString& caleCopie)
{
    inFir([&] {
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
    if (m_deschisa)
        adauga({fisa, {}, cuVersiune}, true);
}

void ArhivaInFundal::apoi(std::function<void()> lucru)
{
    adauga({std::nullopt, std::move(lucru)}, false);
}

void ArhivaInFundal::goleste()
{
    std::unique_lock lacat(m_mutex);
    const quint64 tinta = m_trimise;
    m_semnal.wait(lacat, [&] { return m_terminate >= tinta; });
}

void ArhivaInFundal::scrieInFir(FisaArhivata fisa, bool versiune)
{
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
    if (!m_copii || m_ziuaCopiei == acum.date())
        return;
    m_ziuaCopiei = acum.date();
    const RaportCopie raport = CopieZilnica(m_arhiva->cale(), acum);
    // The write that follows keeps the damaged file aside and says so (arhivaRepornita).
    if (raport.arhivaDeteriorata && m_arhiva->marcheazaDeteriorata())
        return;
    if (!raport.probleme.isEmpty())
        emit copieEsuata(raport.probleme.join(QLatin1Char('\n')));
}
