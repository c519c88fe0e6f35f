#include "app/ArhivareEvaluare.h"

#include "archive/records/ChestionareArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvaluareDinFisa.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/RandArhiva.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/Limite.h"
#include "questionnaire/TipulSectiune.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace
{

QString sha256Fisier(const QString& cale)
{
    QFile f(cale);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// The evaluation's current edition, when it is the one the archive follows.
std::shared_ptr<const EditieChestionar> editiaCurenta(const Evaluare& evaluare, const QString& sha256)
{
    const std::shared_ptr<const EditieChestionar>& editie = evaluare.EditiaCurenta();
    return editie && editie->sha256 == sha256 ? editie : nullptr;
}

// Whether the person texts hold anything typed.
bool CuText(const DatePersoana& persoana)
{
    return std::any_of(persoana.begin(), persoana.end(),
                       [](const QString& t) { return !t.trimmed().isEmpty(); });
}

int intrebariFolosite(const Sectiune& s)
{
    return std::clamp<int>(s.nrIntrebari, 0, kMaxIntrebari);
}

} // namespace

ArhivareEvaluare::ArhivareEvaluare(Evaluare& evaluare, QObject* parent)
    : QObject(parent), m_evaluare(evaluare)
{
    connect(&m_fundal, &ArhivaInFundal::scriereEsuata, this, &ArhivareEvaluare::scriereEsuata,
            Qt::QueuedConnection);
    connect(&m_fundal, &ArhivaInFundal::arhivaRepornita, this, &ArhivareEvaluare::arhivaRepornita,
            Qt::QueuedConnection);
    connect(&m_fundal, &ArhivaInFundal::fisaScrisa, this, &ArhivareEvaluare::fisaScrisa,
            Qt::QueuedConnection);
}

ArhivareEvaluare::~ArhivareEvaluare()
{
    m_fundal.goleste();
}

QString ArhivareEvaluare::Deschide(const QString& cale, const QString& caleChestionar)
{
    m_sha256 = sha256Fisier(caleChestionar);
    return deschide(cale);
}

QString ArhivareEvaluare::Deschide(const QString& cale)
{
    const std::shared_ptr<const EditieChestionar>& editie = m_evaluare.EditiaCurenta();
    m_sha256 = editie ? editie->sha256 : QString();
    return deschide(cale);
}

QString ArhivareEvaluare::deschide(const QString& cale)
{
    try {
        m_fundal.deschide(cale, OptiuniArhiva::Program());
    } catch (const EroareArhiva& e) {
        return QStringLiteral(
                   "Fisele nu pot fi pastrate in arhiva.\r%1\rFisa poate fi salvata si tiparita ca "
                   "pana acum.")
            .arg(e.mesaj());
    }
    m_cale = cale;
    urmaresteEvaluarea();
    pastreazaEditia();
    return m_fundal.mesajMutare();
}

void ArhivareEvaluare::FolosesteCopia(const QString& caleCopie)
{
    m_fundal.folosesteCopia(caleCopie);
    pastreazaEditia();
}

void ArhivareEvaluare::pastreazaEditia()
{
    if (const std::shared_ptr<const EditieChestionar> editie = editiaCurenta(m_evaluare, m_sha256)) {
        const ChestionarArhivat chestionar{editie->sha256, editie->octeti, QDateTime::currentDateTimeUtc()};
        try {
            m_fundal.executa([&](Arhiva& arhiva) { arhiva.cunoasteEditia(chestionar); });
        } catch (const EroareArhiva& e) {
            // Kept with the next evaluation written; until then the evaluations that name it
            // open with the file the program read.
            emit scriereEsuata(e.mesaj());
        }
    }
}

void ArhivareEvaluare::urmaresteEvaluarea()
{
    Evaluare& evaluare = m_evaluare;
    const auto pas = [this] {
        m_pas = true;
        // Past a section's first question: the questions before it were answered, if only
        // with the variant chosen at first.
        m_inceput = m_inceput || m_evaluare.IntrebareCurenta() > 0;
    };
    const auto continut = [this] {
        m_pas = true;
        m_continut = true;
        m_inceput = true;
    };
    connect(&evaluare, &Evaluare::persoanaSchimbata, this, [this] {
        m_pas = true;
        m_continut = true;
        // The form left empty and confirmed writes its empty boxes: no evaluation yet.
        m_inceput = m_inceput || CuText(m_evaluare.Persoana());
    });
    connect(&evaluare, &Evaluare::raspunsSchimbat, this, continut);
    connect(&evaluare, &Evaluare::rezultatSchimbat, this, continut);
    connect(&evaluare, &Evaluare::pozitieSchimbata, this, pas);
    connect(&evaluare, &Evaluare::fisaNoua, this, [this] {
        inchideFisa();
        m_anterioaraUrmatoarei = QUuid();
    });
    connect(&evaluare, &Evaluare::schimbata, this, [this] {
        // A questionnaire installed at start or a reset is not a step of an evaluation, nor
        // is moving through a sheet nothing was typed or answered in; a restored evaluation
        // is written again as it now stands.
        if (m_pas && !m_fisa && m_inceput)
            incepeFisa();
        if (m_fisa && !m_doarCitire)
            scrie(m_continut);
        m_pas = false;
        m_continut = false;
        m_inceput = false;
    });
}

bool ArhivareEvaluare::blocheaza(const QUuid& uid)
{
    auto lacat = std::make_unique<QLockFile>(CaleLacatFisa(m_cale, uid));
    if (!IaLacatFisa(*lacat))
        return false;
    m_lacat = std::move(lacat);
    m_uidBlocat = uid;
    return true;
}

void ArhivareEvaluare::incepeFisa()
{
    FisaArhivata f;
    f.uid = QUuid::createUuid();
    f.creata = QDateTime::currentDateTimeUtc();
    f.schimbata = f.creata;
    // A new sheet is made with the current edition; an evaluation of another one on screen
    // is written under its own.
    f.sha256Chestionar = AltaEditie(m_evaluare) ? m_evaluare.Editie()->sha256 : m_sha256;
    f.anterioara = m_anterioaraUrmatoarei;
    m_anterioaraUrmatoarei = QUuid();
    blocheaza(f.uid);
    m_fisa = f;
    m_doarCitire = false;
}

void ArhivareEvaluare::inchideFisa()
{
    if (!m_fisa)
        return;
    // The new-sheet reset has already emptied the evaluation's texts and answers: the
    // record is closed as it was last written, not as the reset left it.
    FisaArhivata f = m_scrisa && m_scrisa->uid == m_fisa->uid ? *m_scrisa : fisaCurenta();
    f.inchisa = true;
    f.modificata = QDateTime::currentDateTimeUtc();
    if (!std::exchange(m_doarCitire, false))
        m_fundal.scrie(f);
    m_fisa.reset();
    m_scrisa.reset();
    elibereaza(std::move(m_lacat));
}

// After the writes queued so far: until the last of them is in the archive, another
// copy of the program must not take the evaluation up nor delete it.
void ArhivareEvaluare::elibereaza(std::unique_ptr<QLockFile> lacat)
{
    if (lacat)
        m_fundal.apoi([l = std::shared_ptr<QLockFile>(std::move(lacat))]() mutable { l.reset(); });
}

FisaArhivata ArhivareEvaluare::fisaCurenta() const
{
    FisaArhivata f = *m_fisa;
    const StareEvaluare stare = m_evaluare.Stare();
    PunePersoanaInFisa(stare.persoana, f);
    f.sectiuni.clear();
    for (int i = 0; i < m_evaluare.NrSectiuni() && i < kMaxSectiuni; ++i) {
        const StareSectiune& t = stare.sectiuni[i];
        SectiuneArhivata s;
        s.titlu = m_evaluare.Sectiuni()[i].nume;
        s.punctata = t.punctata;
        s.punctaj = t.punctaj;
        s.punctajMaxim = t.punctajMaxim;
        s.procent = t.procent;
        s.intrebareCurenta = t.intrebareCurenta;
        const int n = intrebariFolosite(m_evaluare.Sectiuni()[i]);
        s.variante = QList<qint16>(t.raspunsuri.begin(), t.raspunsuri.begin() + n);
        f.sectiuni.append(s);
    }
    f.sectiuneCurenta = stare.sectiuneCurenta;
    f.intrebareCurenta = m_evaluare.IntrebareCurenta();
    return f;
}

void ArhivareEvaluare::scrie(bool continutSchimbat, bool cuVersiune)
{
    m_fisa->modificata = QDateTime::currentDateTimeUtc();
    if (continutSchimbat) {
        m_fisa->stare = StareFisa::Neterminata;
        m_fisa->schimbata = m_fisa->modificata;
    }
    m_scrisa = fisaCurenta();
    m_fundal.scrie(*m_scrisa, cuVersiune);
}

std::optional<FisaArhivata> ArhivareEvaluare::Neterminata(QStringList* deteriorate)
{
    if (!Deschisa())
        return std::nullopt;
    std::optional<FisaArhivata> gasita;
    try {
        m_fundal.executa([&](Arhiva& arhiva) {
            for (qint64 id : arhiva.neterminateDeschise(m_sha256)) {
                std::optional<FisaArhivata> f;
                try {
                    f = arhiva.citeste(id);
                } catch (const EroareFisaDeteriorata& e) {
                    if (deteriorate)
                        deteriorate->append(e.mesaj());
                    continue;
                }
                if (f && blocheaza(f->uid)) {
                    gasita = f;
                    return;
                }
            }
        });
    } catch (const EroareArhiva& e) {
        emit scriereEsuata(e.mesaj());
    }
    return gasita;
}

// The edition of the questionnaire fisa was made with: the current one or one kept in the
// archive. Throws EroareEvaluare when it can't be had.
std::shared_ptr<const EditieChestionar> ArhivareEvaluare::editiaFisei(const FisaArhivata& fisa)
{
    if (fisa.sha256Chestionar == m_sha256)
        return editiaCurenta(m_evaluare, m_sha256);
    if (const auto gasita = m_editii.find(fisa.sha256Chestionar); gasita != m_editii.end())
        return gasita->second;
    std::optional<ChestionarArhivat> chestionar;
    int numar = 0;
    try {
        m_fundal.executa([&](Arhiva& arhiva) {
            chestionar = arhiva.chestionar(fisa.sha256Chestionar);
            numar = NumarEditie(arhiva.editii(), fisa.sha256Chestionar);
            // Kept in an archive started again at its place as well.
            if (chestionar)
                arhiva.cunoasteEditia(*chestionar);
        });
    } catch (const EroareArhiva& e) {
        throw EroareEvaluare(
            QStringLiteral("Chestionarul cu care a fost completata nu poate fi citit din arhiva.\r%1")
                .arg(e.mesaj()));
    }
    if (!chestionar)
        throw EroareEvaluare(QStringLiteral(
            "Fisa a fost completata cu o editie a chestionarului care nu este in arhiva. Se va putea "
            "deschide "
            "dupa ce editia ei este adusa in arhiva: pornind programul cu acel chestionar sau importand un "
            "export care il cuprinde."));
    std::shared_ptr<const EditieChestionar> editie;
    try {
        editie = EditieDinOcteti(chestionar->octeti, QStringLiteral("resc.dat"), chestionar->adaugat, numar,
                                 chestionar->dinFise);
    } catch (const EroareChestionar& e) {
        throw EroareEvaluare(
            QStringLiteral("Chestionarul cu care a fost completata nu poate fi citit.\r%1").arg(e.mesaj()));
    }
    if (editie->sha256 != fisa.sha256Chestionar)
        throw EroareEvaluare(
            QStringLiteral("Chestionarul cu care a fost completata este deteriorat in arhiva."));
    if (editie->chestionar->nrSectiuni > kMaxSectiuniAfisate)
        throw EroareEvaluare(QStringLiteral("Chestionarul cu care a fost completata are %1 sectiuni, dar "
                                            "fereastra principala are doar %2 randuri de sectiuni.")
                                 .arg(editie->chestionar->nrSectiuni)
                                 .arg(kMaxSectiuniAfisate));
    m_editii[editie->sha256] = editie;
    return editie;
}

// With its edition when the program knows editions (it read its questionnaire file);
// otherwise on the questionnaire installed.
void ArhivareEvaluare::incarca(const StareEvaluare& stare,
                               const std::shared_ptr<const EditieChestionar>& editie)
{
    if (editie)
        IncarcaEvaluarea(m_evaluare, stare, editie);
    else
        m_evaluare.IncarcaStare(stare);
}

void ArhivareEvaluare::Continua(const FisaArhivata& fisa, bool doarCitire)
{
    const std::shared_ptr<const EditieChestionar> editie = editiaFisei(fisa);
    // Its results are the ones its sheet printed, which nothing here can compute again: it is
    // only shown, never written.
    doarCitire = doarCitire || (editie && editie->dinFise);
    const StareEvaluare stare = StareDinFisa(fisa);
    // The lock of the evaluation on screen goes once its last state is written; the
    // lock taken when this one was offered at start is kept.
    std::unique_ptr<QLockFile> lacatAnterior;
    QUuid uidAnterior;
    const bool blocataDeja = m_lacat && m_uidBlocat == fisa.uid;
    if (!blocataDeja) {
        lacatAnterior = std::move(m_lacat);
        uidAnterior = m_uidBlocat;
        // A lock this program gives back after a queued write (an evaluation just
        // closed) is free once the queue is written.
        bool blocata = blocheaza(fisa.uid);
        if (!blocata) {
            m_fundal.goleste();
            blocata = blocheaza(fisa.uid);
        }
        if (!blocata) {
            m_lacat = std::move(lacatAnterior);
            throw EroareArhiva(QStringLiteral("Fisa %1 este deschisa in alta copie a programului.")
                                   .arg(NumeCopil(fisa.nume, fisa.prenume)));
        }
    }
    const std::optional<FisaArhivata> fisaAnterioara = m_fisa;
    const std::optional<FisaArhivata> scrisaAnterioara = m_scrisa;
    const bool doarCitireAnterior = std::exchange(m_doarCitire, doarCitire);
    m_fisa = fisa;
    // Open again: if the program ends before the evaluator leaves it, the next start offers it.
    m_fisa->inchisa = doarCitire ? fisa.inchisa : false;
    try {
        incarca(stare, editie);
    } catch (...) {
        m_doarCitire = doarCitireAnterior;
        m_fisa = fisaAnterioara;
        if (!blocataDeja) {
            m_lacat = std::move(lacatAnterior);
            m_uidBlocat = uidAnterior;
        }
        throw;
    }
    // The evaluation it replaces on screen is left as a new sheet leaves one: closed as it was
    // last written, so that the next start does not offer it in place of this one.
    if (fisaAnterioara && !doarCitireAnterior && fisaAnterioara->uid != fisa.uid && scrisaAnterioara &&
        scrisaAnterioara->uid == fisaAnterioara->uid) {
        FisaArhivata inchisa = *scrisaAnterioara;
        inchisa.inchisa = true;
        inchisa.modificata = QDateTime::currentDateTimeUtc();
        m_fundal.scrie(inchisa);
    }
    elibereaza(std::move(lacatAnterior));
}

void ArhivareEvaluare::Reevalueaza(const QUuid& anterioara)
{
    m_anterioaraUrmatoarei = anterioara;
}

void ArhivareEvaluare::Renunta(FisaArhivata fisa)
{
    fisa.inchisa = true;
    m_fundal.scrie(fisa);
    elibereaza(std::move(m_lacat));
}

void ArhivareEvaluare::Salvata(const QString& cale)
{
    if (!Deschisa() || m_doarCitire)
        return;
    if (!m_fisa)
        incepeFisa();
    m_fisa->evenimente.append({TipEveniment::Salvare, QDateTime::currentDateTimeUtc(),
                               QFileInfo(cale).absoluteFilePath(), QString()});
    m_fisa->stare = StareFisa::Salvata;
    scrie(false, true);
}

void ArhivareEvaluare::Tiparita(const QString& imprimanta)
{
    if (!Deschisa() || m_doarCitire)
        return;
    if (!m_fisa)
        incepeFisa();
    m_fisa->evenimente.append(
        {TipEveniment::Tiparire, QDateTime::currentDateTimeUtc(), QString(), imprimanta});
    scrie(false);
}

void ArhivareEvaluare::Goleste()
{
    m_fundal.goleste();
}

QString ArhivareEvaluare::NumeEditiei(const QString& sha256)
{
    std::map<QString, QString> nume;
    try {
        Executa([&](Arhiva& arhiva) { nume = NumeleEditiilor(arhiva.editii(), m_sha256); });
    } catch (const EroareArhiva&) {
        return {};
    }
    const auto gasit = nume.find(sha256);
    return gasit == nume.end() ? QString() : gasit->second;
}

QUuid ArhivareEvaluare::UidCurent() const
{
    return m_fisa ? m_fisa->uid : QUuid();
}

void ArhivareEvaluare::Executa(const std::function<void(Arhiva&)>& lucru)
{
    if (!Deschisa())
        throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
    m_fundal.executa(lucru);
}
