#include "archive/Arhiva.h"

#include "archive/local/ConexiuneSqlite.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/EvidentaTrimiteri.h"

Arhiva::Arhiva(const QString& cale, const OptiuniArhiva& optiuni)
    : Arhiva(std::make_unique<ConexiuneSqlite>(cale, optiuni))
{
}

// The parts are built from *m_conexiune, so it must stay declared before them in the class:
// members are built in declaration order, whatever the order written here, and destroyed in
// reverse.
Arhiva::Arhiva(std::unique_ptr<ConexiuneArhiva> conexiune)
    : m_conexiune(std::move(conexiune)), m_fise(*m_conexiune), m_chestionare(*m_conexiune),
      m_lista(*m_conexiune), m_legaturi(*m_conexiune)
{
}

Arhiva::~Arhiva() = default;

QString Arhiva::iaMesajRepornire()
{
    return std::exchange(m_mesajRepornire, QString());
}

// Before every write: a write into a file no longer at the archive's place would be
// lost to every later start.
void Arhiva::verificaLocul()
{
    m_conexiune->verificaScriere();
    if (m_conexiune->mutata())
        m_mesajRepornire = m_conexiune->reporneste();
}

// The versions of the evaluation that the connection still reads from the file that
// is gone; none when it can't.
QList<VersiuneFisa> Arhiva::versiuniRamase(const QUuid& uid)
{
    // A failed read costs only the old versions. Letting the error out would stop scrie() before
    // the restart, and the evaluation in hand would not be written.
    try {
        if (const std::optional<qint64> id = m_fise.idDupaUid(uid))
            return m_fise.versiuni(*id);
    } catch (const EroareArhiva&) {
    }
    return {};
}

void Arhiva::scrie(FisaArhivata& fisa, bool cuVersiune, const QList<FisaArhivata>& amanate)
{
    try {
        scrieLaLoc(fisa, cuVersiune, amanate);
    } catch (const EroareArhivaDeteriorata&) {
        // The file is damaged where this write went: it goes aside whole, and the evaluation is
        // written whole into the archive started again at its place.
        if (!m_conexiune->marcheazaDeteriorata())
            throw;
        scrieLaLoc(fisa, cuVersiune, amanate);
    }
}

void Arhiva::scrieLaLoc(FisaArhivata& fisa, bool cuVersiune, const QList<FisaArhivata>& amanate)
{
    m_conexiune->verificaScriere();
    if (m_conexiune->mutata()) {
        // Read once: a start again that failed has closed the file they were read from.
        if (m_uidRamas != fisa.uid) {
            m_uidRamas = fisa.uid;
            m_versiuniRamase = versiuniRamase(fisa.uid);
        }
        m_mesajRepornire =
            m_conexiune->reporneste() +
            QStringLiteral(" Fisa la care lucrati a fost pastrata in ea intreaga, cu versiunile ei.");
    }
    const auto editia = [&] { pastreazaEditia(fisa.sha256Chestionar); };
    if (m_uidRamas.isNull() || m_uidRamas != fisa.uid) {
        m_fise.scrie(fisa, cuVersiune, {}, amanate, editia);
        return;
    }
    // Until it is written into the archive started again, under the id it has there (none
    // yet in a new file; another evaluation may hold its old one).
    fisa.id = m_fise.idDupaUid(fisa.uid).value_or(0);
    m_fise.scrie(fisa, cuVersiune, m_versiuniRamase, amanate, editia);
    m_uidRamas = QUuid();
    m_versiuniRamase.clear();
}

void Arhiva::leaga(qint64 id, qint64 anterioaraId)
{
    verificaLocul();
    // The link is part of the record its sum covers.
    m_legaturi.leaga(id, anterioaraId, [&] { m_fise.scrieSuma(id); });
}

void Arhiva::sterge(const QList<qint64>& ids)
{
    verificaLocul();
    m_conexiune->stergeFise(ids);
}

RaportImport Arhiva::importa(const QList<FisaArhivata>& fise, const QList<ChestionarArhivat>& chestionare)
{
    verificaLocul();
    return m_fise.importa(fise, [&] {
        for (const ChestionarArhivat& c : chestionare)
            m_chestionare.pastreaza(c);
    });
}

RaportImport Arhiva::importaDinFisa(const FisaArhivata& fisa, const ChestionarArhivat& chestionar,
                                    const FisaVeche& veche)
{
    verificaLocul();
    return m_fise.importaCu(fisa, [&](qint64 id) {
        m_chestionare.pastreaza(chestionar);
        FiseVechi(*m_conexiune).pastreaza(id, veche);
    });
}

// Inside the write of an evaluation.
void Arhiva::pastreazaEditia(const QString& sha256)
{
    // An edition never given to cunoasteEditia() is passed over: the evaluation is still written,
    // without its questionnaire.
    const auto cunoscuta = m_editiiCunoscute.find(sha256);
    if (cunoscuta != m_editiiCunoscute.end())
        m_chestionare.pastreaza(cunoscuta->second);
}

void Arhiva::cunoasteEditia(const ChestionarArhivat& chestionar)
{
    m_editiiCunoscute[chestionar.sha256] = chestionar;
    // An edition that no evaluation names stays in memory only, until pastreazaEditia() needs it.
    if (m_conexiune->doarCitire() || !m_chestionare.folosita(chestionar.sha256) ||
        m_chestionare.are(chestionar.sha256))
        return;
    verificaLocul();
    m_conexiune->inTranzactie([&] { m_chestionare.pastreaza(chestionar); });
}

RaportImport Arhiva::importaFlux(const std::function<bool(FisaCuVersiuni&)>& urmatoarea,
                                 const std::function<QList<ChestionarArhivat>()>& chestionare)
{
    verificaLocul();
    return m_fise.importa(urmatoarea, [&] {
        // The default argument is an empty function, and calling one throws
        // std::bad_function_call.
        if (!chestionare)
            return;
        for (const ChestionarArhivat& c : chestionare())
            m_chestionare.pastreaza(c);
    });
}

std::optional<FisaArhivata> Arhiva::citeste(qint64 id)
{
    // The revision is read before the content. In the other order, a change made by another
    // program between the two reads would pass as already seen.
    m_conexiune->citesteRevizia(id);
    return m_fise.citeste(id);
}

std::map<QUuid, StareTrimitere> Arhiva::stariTrimitere()
{
    return EvidentaTrimiteri(*m_conexiune).stari();
}

std::optional<StareTrimitere> Arhiva::stareTrimitere(const QUuid& uid)
{
    return EvidentaTrimiteri(*m_conexiune).stare(uid);
}

QHash<qint64, QUuid> Arhiva::copiiAleServerului()
{
    return EvidentaTrimiteri(*m_conexiune).copiiServer();
}
