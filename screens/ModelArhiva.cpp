/*
 * Holds the archive's list of evaluations for a table view, packed into a few shared buffers
 * instead of one object per row. Rows enter through Impachetare into m_p; m_ordine then lists
 * their positions in sorted order, and m_afisate is the part of m_ordine that passes the search,
 * so a change of order has to be followed by filtreaza. Row numbers from the view index m_afisate,
 * while most private methods take positions in m_p. The first rows can be shown while
 * ListaInFundal reads the rest, and the operations that need every row call TerminaIncarcarea
 * first. Rows from the server are merged in by AdaugaServiciul.
 */
#include "screens/ModelArhiva.h"

#include "archive/ListaInFundal.h"
#include "archive/records/CautareArhiva.h"
#include "archive/records/DataEvaluarii.h"
#include "scoring/Punctaj.h"

#include <QSet>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iterator>
#include <limits>
#include <numeric>
#include <tuple>

namespace
{

// Indexed by column number in headerData, so the order has to follow the columns before
// PrimaSectiune.
const QStringList kAntete = {QStringLiteral("Nume"),       QStringLiteral("Prenume"),
                             QStringLiteral("Varsta"),     QStringLiteral("Data"),
                             QStringLiteral("Evaluator"),  QStringLiteral("Stare"),
                             QStringLiteral("Modificata"), QStringLiteral("Inceputa de"),
                             QStringLiteral("Server"),     QStringLiteral("Editia")};

QString TextModificata(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// Whether two rows' sections have the same titles in the same order: the titles read
// are shared between rows, so that this is mostly a comparison of pointers.
bool AceleasiTitluri(const QList<RezultatRand>& a, const QStringList& titluri)
{
    if (a.size() != titluri.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        const QString& t = a[k].titlu;
        if (t.constData() != titluri[k].constData() && t != titluri[k])
            return false;
    }
    return true;
}

QStringList TitluriRand(const RandArhiva& r)
{
    QStringList titluri;
    titluri.reserve(r.sectiuni.size());
    for (const RezultatRand& s : r.sectiuni)
        titluri.append(s.titlu);
    return titluri;
}

// An age typed as a number sorts as a number, before any other text.
int AniDin(const QString& text)
{
    bool numar = false;
    const int ani = text.trimmed().toInt(&numar);
    return numar ? ani : std::numeric_limits<int>::max();
}

// Stands for an invalid date in the packed rows. As the smallest value it sorts before every real
// moment, and Moment turns it back into an invalid QDateTime.
constexpr qint64 kFaraMoment = std::numeric_limits<qint64>::min();

qint64 Milisecunde(const QDateTime& moment)
{
    return moment.isValid() ? moment.toMSecsSinceEpoch() : kFaraMoment;
}

QDateTime Moment(qint64 milisecunde)
{
    return milisecunde == kFaraMoment ? QDateTime() : QDateTime::fromMSecsSinceEpoch(milisecunde, Qt::UTC);
}

// A large list is read in the background: its rows as read, each text and list in a block
// of its own, were freed into that thread's part of the heap, which glibc keeps for the
// process unless asked to give it back (a hundred thousand rows: about 120 MB). Asking costs
// a few milliseconds, more than the memory of ten thousand rows is worth.
void RedaMemoria(qsizetype randuri)
{
    constexpr qsizetype kRanduriMulte = 20000;
#if defined(__GLIBC__)
    if (randuri >= kRanduriMulte)
        malloc_trim(0);
#else
    Q_UNUSED(randuri);
#endif
}

// Descending order swaps the two keys instead of reversing the result, so rows with equal keys
// keep their earlier order in both directions. The key function runs at each comparison, so costly
// keys are worth preparing beforehand, as cheiText does.
template <typename Cheie> void SorteazaDupa(std::vector<int>& ordine, Cheie cheie, bool descrescator)
{
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return descrescator ? cheie(b) < cheie(a) : cheie(a) < cheie(b); });
}

} // namespace

ModelArhiva::ModelArhiva(QObject* parinte) : QAbstractTableModel(parinte) {}

// The reading still going on is stopped and waited for.
ModelArhiva::~ModelArhiva() = default;

// A row's own texts lie end to end from r.texte, and just their lengths are kept. With r.texte 100
// and lengths 3, 2 and 5, field 2 starts at 105 and is 5 characters long.
QStringView ModelArhiva::Pastrate::text(const RandPastrat& r, int camp) const
{
    qsizetype inceput = r.texte;
    for (int k = 0; k < camp; ++k)
        inceput += r.lungimi[k];
    return QStringView(texte).sliced(inceput, r.lungimi[camp]);
}

// The row as the archive gave it, but for its search key, kept only in chei.
RandArhiva ModelArhiva::Pastrate::rand(int i) const
{
    const RandPastrat& p = randuri[size_t(i)];
    RandArhiva r;
    // An id of 0 in a packed row means that the row has none.
    if (p.idLocal != 0)
        r.idLocal = p.idLocal;
    if (p.idServer != 0)
        r.idServer = p.idServer;
    r.uid = p.uid;
    r.anterioara = p.anterioara;
    r.nume = text(p, 0).toString();
    r.prenume = text(p, 1).toString();
    r.adresa = text(p, 2).toString();
    r.varsta = comune[p.comune[ComunVarsta]];
    r.dataCompletarii = comune[p.comune[ComunData]];
    r.numeCompletator = comune[p.comune[ComunCompletator]];
    r.functiaLocMunca = comune[p.comune[ComunFunctia]];
    r.tipHandicap = comune[p.comune[ComunTipHandicap]];
    r.inceputaDe = comune[p.comune[ComunInceputaDe]];
    r.chestionar = comune[p.comune[ComunChestionar]];
    r.stare = p.stare;
    r.creata = Moment(p.creata);
    r.modificata = Moment(p.modificata);
    // The row's results lie in one run from p.rezultate, in the order of its list of titles, so
    // title k belongs to result p.rezultate + k.
    const QStringList& aleRandului = feluri[size_t(p.fel)];
    r.sectiuni.reserve(aleRandului.size());
    for (qsizetype k = 0; k < aleRandului.size(); ++k) {
        const size_t loc = p.rezultate + size_t(k);
        const RezultatPastrat& s = rezultate[loc];
        r.sectiuni.append(RezultatRand{aleRandului[k], punctate[loc], s.punctaj, s.punctajMaxim, s.procent});
    }
    return r;
}

// Packs rows one after another into a Pastrate: each row's own texts and results go into
// its shared buffers, and the texts most rows share (an evaluator, an age, a date, an
// edition) and each list of section titles are kept once.
struct ModelArhiva::Impachetare {
    Pastrate& p;
    // The empty text is position 0 from the start; the constructor puts the matching empty entry
    // into p.comune. The two have to agree, as later positions are taken from the size of
    // p.comune.
    QHash<QString, quint32> dupaText{{QString(), 0}};
    QHash<QStringList, int> dupaTitluri;
    // The position in p.feluri of the last list of titles used by the first adauga, -1 before any
    // row.
    int ultimul = -1;
    // Another packing's shared texts and lists of titles, as they are here (or not yet).
    std::vector<quint32> dinComune;
    // Like dinComune, indexed by the source's positions, so one Impachetare can take rows from a
    // single source Pastrate only. Here -1 marks a list not yet carried over; in dinComune it is
    // kNecunoscut.
    std::vector<int> dinFeluri;

    // The target has to be empty. The four counts just reserve room, so that large buffers are not
    // copied while they grow. inceputChei gets one entry more than there are rows, since row i's
    // key runs from entry i to entry i + 1.
    Impachetare(Pastrate& tinta, qsizetype randuri, qsizetype texte, qsizetype chei, qsizetype rezultate)
        : p(tinta)
    {
        p.randuri.reserve(size_t(randuri));
        p.texte.reserve(texte);
        p.chei.reserve(chei);
        p.inceputChei.reserve(size_t(randuri) + 1);
        p.inceputChei.push_back(0);
        p.rezultate.reserve(size_t(rezultate));
        p.punctate.reserve(size_t(rezultate));
        p.comune.emplace_back();
    }

    // Gives the position of a text in p.comune, adding it at its first appearance; equal texts
    // thus share one entry.
    quint32 comun(const QString& text)
    {
        const auto gasit = dupaText.constFind(text);
        if (gasit != dupaText.constEnd())
            return *gasit;
        const auto loc = quint32(p.comune.size());
        p.comune.push_back(text);
        dupaText.insert(text, loc);
        return loc;
    }

    int fel(QStringList titluri)
    {
        const auto gasit = dupaTitluri.constFind(titluri);
        if (gasit != dupaTitluri.constEnd())
            return *gasit;
        const int loc = int(p.feluri.size());
        dupaTitluri.insert(titluri, loc);
        p.feluri.push_back(std::move(titluri));
        return loc;
    }

    // Has to be called once per row, in the order of p.randuri, or the keys would belong to other
    // rows. Keys of 7 and 3 characters leave 0, 7, 10 in inceputChei: the second key is characters
    // 7 to 9.
    void cheie(QStringView text)
    {
        p.chei += text;
        p.inceputChei.push_back(quint32(p.chei.size()));
    }

    void adauga(const RandArhiva& r)
    {
        RandPastrat q;
        q.idLocal = r.idLocal.value_or(0);
        q.idServer = r.idServer.value_or(0);
        q.uid = r.uid;
        q.anterioara = r.anterioara;
        q.creata = Milisecunde(r.creata);
        q.modificata = Milisecunde(r.modificata);
        q.stare = r.stare;
        // The start is taken before the texts are appended; the same holds for q.rezultate below.
        q.texte = quint32(p.texte.size());
        int k = 0;
        // The order is the one in which rand() reads fields 0, 1 and 2 back.
        for (const QString* text : {&r.nume, &r.prenume, &r.adresa}) {
            q.lungimi[k++] = quint32(text->size());
            p.texte += *text;
        }
        // The order of this second list has to match the Comun positions by which rand() and
        // comun() look the texts up.
        k = 0;
        for (const QString* text : {&r.varsta, &r.dataCompletarii, &r.numeCompletator, &r.functiaLocMunca,
                                    &r.tipHandicap, &r.inceputaDe, &r.chestionar})
            q.comune[k++] = comun(*text);
        // The rows of an edition all have the same titles: mostly the same list as the
        // row before's.
        if (ultimul < 0 || !AceleasiTitluri(r.sectiuni, p.feluri[size_t(ultimul)]))
            ultimul = fel(TitluriRand(r));
        q.fel = ultimul;
        q.rezultate = quint32(p.rezultate.size());
        for (const RezultatRand& s : r.sectiuni) {
            p.rezultate.push_back(RezultatPastrat{s.procent, s.punctaj, s.punctajMaxim});
            p.punctate.push_back(s.punctata);
        }
        cheie(r.cheieCautare);
        p.randuri.push_back(q);
    }

    // Row i of din, begun by inceputaDe when that is given.
    void adauga(const Pastrate& din, int i, const QString* inceputaDe)
    {
        const RandPastrat& d = din.randuri[size_t(i)];
        // Ids, links, moments, state and text lengths hold as they are. The starts and the
        // positions in shared lists refer to din's buffers and are replaced below.
        RandPastrat q = d;
        q.texte = quint32(p.texte.size());
        // The row's own texts are neighbours in din.texte, so they are copied as one block of
        // their total length.
        p.texte +=
            QStringView(din.texte).sliced(d.texte, qsizetype(d.lungimi[0]) + d.lungimi[1] + d.lungimi[2]);
        dinComune.resize(din.comune.size(), kNecunoscut);
        // Each position is translated from din.comune to p.comune. The text is looked up the first
        // time it is met, and later rows reuse the number found, without hashing the text again.
        for (quint32& c : q.comune) {
            if (dinComune[c] == kNecunoscut)
                dinComune[c] = comun(din.comune[c]);
            c = dinComune[c];
        }
        // Done after the loop, which would otherwise read this new position as one in din.comune.
        if (inceputaDe != nullptr)
            q.comune[ComunInceputaDe] = comun(*inceputaDe);
        dinFeluri.resize(din.feluri.size(), -1);
        if (dinFeluri[size_t(d.fel)] < 0)
            dinFeluri[size_t(d.fel)] = fel(din.feluri[size_t(d.fel)]);
        q.fel = dinFeluri[size_t(d.fel)];
        q.rezultate = quint32(p.rezultate.size());
        const auto n = size_t(din.feluri[size_t(d.fel)].size());
        for (size_t k = d.rezultate; k < d.rezultate + n; ++k) {
            p.rezultate.push_back(din.rezultate[k]);
            p.punctate.push_back(din.punctate[k]);
        }
        cheie(QStringView(din.chei).sliced(din.inceputChei[size_t(i)],
                                           din.inceputChei[size_t(i) + 1] - din.inceputChei[size_t(i)]));
        p.randuri.push_back(q);
    }

    // The sections' columns: every title, in the order first met (the newest rows' edition
    // first), and where each list of titles has each.
    void termina()
    {
        // Runs once, after the last row, as it needs all the lists of titles. Lists (A, B) and (B,
        // C) give the columns A, B, C, and locuri becomes (0, 1, -1) for the first and (-1, 0, 1)
        // for the second, -1 meaning that the list lacks the title.
        for (const QStringList& titluri : p.feluri)
            for (const QString& t : titluri)
                if (!p.titluri.contains(t))
                    p.titluri.append(t);
        p.locuri.assign(p.feluri.size(), {});
        for (size_t f = 0; f < p.feluri.size(); ++f) {
            p.locuri[f].reserve(size_t(p.titluri.size()));
            for (const QString& t : std::as_const(p.titluri))
                p.locuri[f].push_back(int(p.feluri[f].indexOf(t)));
        }
    }

    static constexpr quint32 kNecunoscut = std::numeric_limits<quint32>::max();
};

// The rows in the archive's order, the most recently changed first: the order shown at
// first.
void ModelArhiva::puneRanduri(QList<RandArhiva> randuri)
{
    qsizetype texte = 0, chei = 0, rezultate = 0;
    for (const RandArhiva& r : std::as_const(randuri)) {
        texte += r.nume.size() + r.prenume.size() + r.adresa.size();
        chei += r.cheieCautare.size();
        rezultate += r.sectiuni.size();
    }
    m_p = Pastrate();
    Impachetare impachetare(m_p, randuri.size(), texte, chei, rezultate);
    for (RandArhiva& r : randuri) {
        impachetare.adauga(r);
        // Each row's texts are released as soon as they are packed, which keeps down the memory
        // held in both forms at once.
        r = RandArhiva();
    }
    impachetare.termina();
    dupaImpachetare();
    // Emptied before RedaMemoria, so that this block too can go back to the system.
    randuri = QList<RandArhiva>();
    RedaMemoria(m_p.numar());
}

// Sort keys are kept by position in m_p.randuri, so those of the former rows would be wrong for
// the new ones. The order starts as 0, 1, 2 and so on, the order in which the rows were packed.
void ModelArhiva::dupaImpachetare()
{
    m_cheiSortare.clear();
    m_ordine.resize(m_p.randuri.size());
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
}

// Gives the position in m_p.rezultate and m_p.punctate of a cell's result. For column
// PrimaSectiune + 2, a row whose results start at 40 and whose edition has that title in place 1
// gives 41. It is -1 for a column that is no section or a title the edition lacks.
int ModelArhiva::sectiunea(int rand, int coloana) const
{
    const int k = coloana - PrimaSectiune;
    if (k < 0 || k >= m_p.titluri.size())
        return -1;
    const RandPastrat& r = m_p.randuri[size_t(rand)];
    const int loc = m_p.locuri[size_t(r.fel)][size_t(k)];
    return loc < 0 ? -1 : int(r.rezultate) + loc;
}

// A scored section's percentage; -1 for one not scored or that the row's edition lacks, so
// that they sort first.
double ModelArhiva::procent(int rand, int coloana) const
{
    const int s = sectiunea(rand, coloana);
    return s >= 0 && m_p.punctate[size_t(s)] ? double(m_p.rezultate[size_t(s)].procent) : -1.0;
}

// Drops a reading still going on, so that its rows cannot replace these later. The chosen sort is
// forgotten, but the search key stays and filters the new rows.
void ModelArhiva::SeteazaRanduri(QList<RandArhiva> randuri)
{
    m_rest.reset();
    m_cuServiciul = false;
    beginResetModel();
    puneRanduri(std::move(randuri));
    m_coloana = -1;
    filtreaza();
    endResetModel();
}

void ModelArhiva::SeteazaPrimele(QList<RandArhiva> primele, int total, const QString& cale)
{
    m_rest.reset();
    m_cuServiciul = false;
    beginResetModel();
    puneRanduri(std::move(primele));
    m_coloana = -1;
    m_total = total;
    filtreaza();
    // The notice is queued, so preiaRestul runs from the event loop of the model's thread,
    // whichever thread gives the notice, and not in the middle of this reset.
    m_rest = std::make_unique<ListaInFundal>(
        cale, [this] { QMetaObject::invokeMethod(this, &ModelArhiva::preiaRestul, Qt::QueuedConnection); });
    endResetModel();
    // A search kept from before is over every row.
    if (!m_cheie.isEmpty())
        TerminaIncarcarea();
}

// A queued notice can arrive after the rest was already taken, or when another reading has
// replaced the one it came from; hence both tests.
void ModelArhiva::preiaRestul()
{
    if (m_rest && m_rest->gata())
        TerminaIncarcarea();
}

// Puts the whole list in place of the first rows; does nothing when no reading is pending. Views
// get an insertion when the shown rows can stay, or a reset otherwise. On an error the first rows
// remain and incarcata carries the message; on success it carries an empty text.
void ModelArhiva::TerminaIncarcarea()
{
    if (!m_rest)
        return;
    // Taken out of the member first, so that a slot reached by the signals below and calling back
    // into this method finds nothing left to do.
    const std::unique_ptr<ListaInFundal> rest = std::move(m_rest);
    QList<RandArhiva> randuri = rest->ia();
    const QString eroare = rest->eroare();
    if (!eroare.isEmpty()) {
        emit incarcata(eroare);
        return;
    }
    // Until now the first rows were shown in the archive's order, unfiltered: when the
    // whole list begins with them, the rest only goes under them.
    bool subEle = m_cheie.isEmpty() && randuri.size() >= m_p.numar();
    // Rows are compared by local id, place by place; a missing id counts as 0, as in the packed
    // rows.
    for (int i = 0; subEle && i < m_p.numar(); ++i)
        subEle = randuri[i].idLocal.value_or(0) == m_p.randuri[size_t(i)].idLocal;
    const int inainte = int(m_afisate.size());
    const qsizetype titluri = m_p.titluri.size();
    Pastrate vechi = std::exchange(m_p, {});
    puneRanduri(std::move(randuri));
    // A different number of titles changes the number of columns, which an insertion of rows
    // cannot announce, so that case goes to the reset.
    subEle = subEle && m_p.titluri.size() == titluri;
    if (subEle && m_p.numar() > inainte) {
        // Views may read the model while beginInsertRows signals, so the old rows are put back for
        // that moment; vechi then holds the new ones, whose count gives the last row. With 200
        // rows shown and 5000 read, rows 200 to 4999 are announced. The second swap brings the new
        // rows in, and filtreaza makes them count.
        std::swap(m_p, vechi);
        beginInsertRows(QModelIndex(), inainte, vechi.numar() - 1);
        std::swap(m_p, vechi);
        filtreaza();
        endInsertRows();
    } else if (!subEle) {
        // The same exchange as above: the old rows answer until the reset has been announced.
        std::swap(m_p, vechi);
        beginResetModel();
        std::swap(m_p, vechi);
        if (m_coloana >= 0)
            sorteaza();
        filtreaza();
        endResetModel();
    }
    emit incarcata(QString());
}

// Merges the server's rows with those held here. An evaluation found in both places stays one row,
// the local one, and takes just inceputaDe from the server. The reading is finished first, because
// a local row not yet loaded would make its server copy look like one held only there.
void ModelArhiva::AdaugaServiciul(QList<RandArhiva> serviciu)
{
    TerminaIncarcarea();
    beginResetModel();
    const qsizetype citite = serviciu.size();
    const Pastrate vechi = std::exchange(m_p, {});
    std::vector<int> locale;
    locale.reserve(vechi.randuri.size());
    QHash<QUuid, int> dupaUid;
    dupaUid.reserve(vechi.numar());
    qsizetype texte = 0, chei = 0, rezultate = 0;
    for (int i = 0; i < vechi.numar(); ++i) {
        const RandPastrat& r = vechi.randuri[size_t(i)];
        // Rows without a local id come from an earlier merge. They are left out, so that a new
        // call replaces the server's rows instead of adding to them.
        if (r.idLocal == 0)
            continue;
        locale.push_back(i);
        dupaUid.insert(r.uid, i);
        texte += qsizetype(r.lungimi[0]) + r.lungimi[1] + r.lungimi[2];
        chei += vechi.inceputChei[size_t(i) + 1] - vechi.inceputChei[size_t(i)];
        rezultate += vechi.feluri[size_t(r.fel)].size();
    }
    // Keyed by the local row's position in vechi, the number with which the merge below looks it
    // up.
    QHash<int, QString> inceputaDe;
    QList<RandArhiva> doarAcolo;
    for (RandArhiva& r : serviciu) {
        const auto aici = dupaUid.constFind(r.uid);
        if (aici != dupaUid.constEnd()) {
            inceputaDe.insert(*aici, r.inceputaDe);
            continue;
        }
        texte += r.nume.size() + r.prenume.size() + r.adresa.size();
        chei += r.cheieCautare.size();
        rezultate += r.sectiuni.size();
        doarAcolo.append(std::move(r));
    }
    // Both lists come in the list's own order (InainteInLista): merged, not sorted again.
    Impachetare impachetare(m_p, qsizetype(locale.size()) + doarAcolo.size(), texte, chei, rezultate);
    const auto inainte = [&vechi](const RandArhiva& r, int i) {
        const RandPastrat& l = vechi.randuri[size_t(i)];
        const qint64 modificata = Milisecunde(r.modificata);
        // At one moment those held here first.
        return modificata > l.modificata;
    };
    size_t l = 0;
    qsizetype s = 0;
    while (l < locale.size() || s < doarAcolo.size()) {
        // Takes the server's row when the local ones are used up or when it is strictly newer.
        // Local rows changed at 12:00 and 9:00 and server rows at 10:00 and 9:00 come out as local
        // 12:00, server 10:00, local 9:00, server 9:00.
        if (l == locale.size() || (s < doarAcolo.size() && inainte(doarAcolo[s], locale[l]))) {
            impachetare.adauga(doarAcolo[s++]);
            continue;
        }
        const auto deAcolo = inceputaDe.constFind(locale[l]);
        impachetare.adauga(vechi, locale[l], deAcolo == inceputaDe.constEnd() ? nullptr : &*deAcolo);
        ++l;
    }
    impachetare.termina();
    dupaImpachetare();
    doarAcolo = QList<RandArhiva>();
    serviciu = QList<RandArhiva>();
    // Judged by the number of rows read from the server, not by the size of the merged list.
    RedaMemoria(citite);
    m_cuServiciul = true;
    if (m_coloana >= 0)
        sorteaza();
    filtreaza();
    endResetModel();
}

// The sort keys of this column are made from the states, so they are dropped. The rows keep their
// places even when sorted by this column; the new states count at the next sort.
void ModelArhiva::SeteazaStariTrimitere(std::map<QUuid, StareTrimitere> stari)
{
    m_stariTrimitere = std::move(stari);
    m_cheiSortare.remove(Server);
    if (!m_afisate.empty())
        emit dataChanged(index(0, Server), index(rowCount() - 1, Server));
}

void ModelArhiva::SchimbaStareaTrimiterii(const QUuid& uid, StareTrimitere stare)
{
    // Recorded even when no row has this uid or the search hides it; the signal is sent only for a
    // row that is shown.
    m_stariTrimitere[uid] = stare;
    m_cheiSortare.remove(Server);
    const int fisa = cautaUid(uid);
    const int rand = fisa < 0 ? -1 : randulPastratului(fisa);
    if (rand >= 0)
        emit dataChanged(index(rand, Server), index(rand, Server));
}

// As with the sending states, the column's sort keys are dropped and the cells redrawn, while the
// rows are not sorted again.
void ModelArhiva::SeteazaEditii(std::map<QString, QString> nume, const QString& curenta)
{
    m_numeEditii = std::move(nume);
    m_editiaCurenta = curenta;
    m_cheiSortare.remove(Editia);
    if (!m_afisate.empty())
        emit dataChanged(index(0, Editia), index(rowCount() - 1, Editia));
}

QString ModelArhiva::NumeEditie(const RandArhiva& r) const
{
    return numeEditie(r.chestionar);
}

QString ModelArhiva::numeEditie(const QString& chestionar) const
{
    // An edition without a known name gives an empty cell.
    const auto nume = m_numeEditii.find(chestionar);
    return nume == m_numeEditii.end() ? QString() : nume->second;
}

std::optional<StareTrimitere> ModelArhiva::StareaTrimiterii(const RandArhiva& r) const
{
    return stareaTrimiterii(r.idLocal.has_value(), r.uid);
}

// A row not held here is on the server by definition. For a local row with no recorded state the
// answer is empty, which is not the same as PeServer.
std::optional<StareTrimitere> ModelArhiva::stareaTrimiterii(bool aici, const QUuid& uid) const
{
    if (!aici)
        return StareTrimitere::PeServer;
    const auto stare = m_stariTrimitere.find(uid);
    return stare == m_stariTrimitere.end() ? std::nullopt : std::optional(stare->second);
}

// Collects the evaluations linked to this one through anterioara, following the links both ways,
// and returns their uids in time order. If B and C both name A as anterioara, starting from B
// reaches A and then C. It goes through all the packed rows, including those the search hides; an
// unknown uid gives an empty list.
QList<QUuid> ModelArhiva::EvaluariCopil(const QUuid& uid) const
{
    QHash<QUuid, qsizetype> dupaUid;
    // Several evaluations can name the same one as anterioara, hence a multi-hash.
    QMultiHash<QUuid, qsizetype> urmatoare;
    const std::vector<RandPastrat>& randuri = m_p.randuri;
    for (qsizetype i = 0; i < qsizetype(randuri.size()); ++i) {
        dupaUid.insert(randuri[size_t(i)].uid, i);
        if (!randuri[size_t(i)].anterioara.isNull())
            urmatoare.insert(randuri[size_t(i)].anterioara, i);
    }
    const int inceput = cautaUid(uid);
    if (inceput < 0)
        return {};
    // The start goes through dupaUid too: if a uid occurred twice, cautaUid would give its first
    // row but dupaUid its last, and the walk uses the latter.
    QSet<qsizetype> vazute{dupaUid.value(randuri[size_t(inceput)].uid)};
    QList<qsizetype> deVazut(vazute.begin(), vazute.end());
    while (!deVazut.isEmpty()) {
        const RandPastrat& r = randuri[size_t(deVazut.takeLast())];
        QList<qsizetype> vecini = urmatoare.values(r.uid);
        if (const auto anterioara = dupaUid.constFind(r.anterioara); anterioara != dupaUid.constEnd())
            vecini.append(*anterioara);
        for (qsizetype v : std::as_const(vecini)) {
            // Marking a row when it is queued keeps it from being queued twice and ends the walk
            // even if the links form a circle.
            if (!vazute.contains(v)) {
                vazute.insert(v);
                deVazut.append(v);
            }
        }
    }
    QList<qsizetype> copil(vazute.begin(), vazute.end());
    // The sort key: the evaluation's day first, then the moment of creation, then rows without a
    // local id before those with one, and last the id itself, so that the order does not depend on
    // the set's.
    const auto loc = [&](qsizetype i) {
        const RandPastrat& r = randuri[size_t(i)];
        return std::make_tuple(ZiuaEvaluarii(comun(int(i), ComunData), Moment(r.creata)), r.creata,
                               r.idLocal != 0, r.idLocal != 0 ? r.idLocal : r.idServer);
    };
    std::sort(copil.begin(), copil.end(), [&](qsizetype a, qsizetype b) { return loc(a) < loc(b); });
    QList<QUuid> uiduri;
    for (qsizetype i : std::as_const(copil))
        uiduri.append(randuri[size_t(i)].uid);
    return uiduri;
}

// The normalised keys are compared, so a change in the typed text that leaves the key as it was
// causes no reset.
void ModelArhiva::Cauta(const QString& text)
{
    TerminaIncarcarea();
    const QString cheie = CheieCautare(text);
    if (cheie == m_cheie)
        return;
    beginResetModel();
    m_cheie = cheie;
    filtreaza();
    endResetModel();
}

// Rebuilds m_afisate from m_ordine, keeping its order; it sends no signals, so callers wrap it in
// their own. A row is kept when its key contains each word of the search, anywhere and in any
// order: the words "pop" and "an" both occur in "ana popescu". A blank search keeps every row.
void ModelArhiva::filtreaza()
{
    m_afisate.clear();
    m_afisate.reserve(m_ordine.size());
    if (m_cheie.trimmed().isEmpty()) {
        m_afisate = m_ordine;
        return;
    }
    // As PotrivesteCautarea, on the keys kept side by side (m_p.chei): a key typed goes
    // through memory in order, not from one row's text to another's.
    const QStringView chei(m_p.chei);
    QList<QStringView> cuvinte;
    for (QStringView cuvant : QStringView(m_cheie).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts))
        cuvinte.append(cuvant);
    for (int i : m_ordine) {
        const QStringView cheie = chei.sliced(m_p.inceputChei[size_t(i)],
                                              m_p.inceputChei[size_t(i) + 1] - m_p.inceputChei[size_t(i)]);
        bool gasit = true;
        for (QStringView cuvant : std::as_const(cuvinte))
            gasit = gasit && cheie.contains(cuvant);
        if (gasit)
            m_afisate.push_back(i);
    }
}

// Takes a row number of the view and unpacks a full copy; at() throws when the number is out of
// range.
RandArhiva ModelArhiva::Rand(int rand) const
{
    return m_p.rand(m_afisate.at(size_t(rand)));
}

int ModelArhiva::RandulFisei(qint64 idLocal) const
{
    // Rows without a local id carry 0, so a search for 0 would find one of them.
    if (idLocal == 0)
        return -1;
    for (size_t k = 0; k < m_afisate.size(); ++k) {
        if (m_p.randuri[size_t(m_afisate[k])].idLocal == idLocal)
            return int(k);
    }
    return -1;
}

// Gives -1 both for a uid that is not in the list and for a row hidden by the search.
int ModelArhiva::RandulDupaUid(const QUuid& uid) const
{
    const int fisa = cautaUid(uid);
    return fisa < 0 ? -1 : randulPastratului(fisa);
}

// Turns a position in m_p.randuri into a row number of the view, by going through m_afisate; -1
// when the search hides the row.
int ModelArhiva::randulPastratului(int fisa) const
{
    const auto k = std::find(m_afisate.begin(), m_afisate.end(), fisa);
    return k == m_afisate.end() ? -1 : int(k - m_afisate.begin());
}

// Callers have to keep 0 out, as it would match the first row without a local id.
int ModelArhiva::cautaId(qint64 idLocal) const
{
    const auto r = std::find_if(m_p.randuri.begin(), m_p.randuri.end(),
                                [idLocal](const RandPastrat& p) { return p.idLocal == idLocal; });
    return r == m_p.randuri.end() ? -1 : int(r - m_p.randuri.begin());
}

int ModelArhiva::cautaUid(const QUuid& uid) const
{
    const auto r = std::find_if(m_p.randuri.begin(), m_p.randuri.end(),
                                [&uid](const RandPastrat& p) { return p.uid == uid; });
    return r == m_p.randuri.end() ? -1 : int(r - m_p.randuri.begin());
}

// Looks among all the packed rows, so a row hidden by the search is found too.
std::optional<RandArhiva> ModelArhiva::Fisa(qint64 idLocal) const
{
    const int i = idLocal == 0 ? -1 : cautaId(idLocal);
    return i < 0 ? std::nullopt : std::optional(m_p.rand(i));
}

std::optional<RandArhiva> ModelArhiva::FisaDupaUid(const QUuid& uid) const
{
    const int i = cautaUid(uid);
    return i < 0 ? std::nullopt : std::optional(m_p.rand(i));
}

QList<RandArhiva> ModelArhiva::RanduriAfisate() const
{
    // Though const, the method may load the rest of the list and so send the model's signals; it
    // does this before it looks at m_afisate, which the loading changes.
    const_cast<ModelArhiva*>(this)->TerminaIncarcarea();
    QList<RandArhiva> randuri;
    randuri.reserve(qsizetype(m_afisate.size()));
    for (int i : m_afisate)
        randuri.append(m_p.rand(i));
    return randuri;
}

int ModelArhiva::rowCount(const QModelIndex& parinte) const
{
    return parinte.isValid() ? 0 : int(m_afisate.size());
}

int ModelArhiva::columnCount(const QModelIndex& parinte) const
{
    return parinte.isValid() ? 0 : PrimaSectiune + int(m_p.titluri.size());
}

// Here rand is a position in m_p.randuri, not a row of the view. The same text serves the cell,
// its tooltip and, through cheiText, the sort keys.
QString ModelArhiva::textCelula(int rand, int coloana) const
{
    const RandPastrat& r = m_p.randuri[size_t(rand)];
    switch (coloana) {
    case Nume:
        return m_p.text(r, 0).toString();
    case Prenume:
        return m_p.text(r, 1).toString();
    case Varsta:
        return comun(rand, ComunVarsta);
    case DataCompletarii:
        return comun(rand, ComunData);
    case Evaluator:
        return comun(rand, ComunCompletator);
    case Stare: {
        // TextStare looks only at whether every section is scored.
        static const QList<RezultatRand> kPunctata = [] {
            RezultatRand s;
            s.punctata = true;
            return QList<RezultatRand>{s};
        }();
        return TextStare(r.stare, totPunctat(rand) ? kPunctata : QList<RezultatRand>());
    }
    case Modificata:
        return TextModificata(Moment(r.modificata));
    case InceputaDe:
        return comun(rand, ComunInceputaDe);
    case Server: {
        const std::optional<StareTrimitere> stare = stareaTrimiterii(r.idLocal != 0, r.uid);
        return stare ? TextStareTrimitere(*stare) : QString();
    }
    case Editia:
        return numeEditie(comun(rand, ComunChestionar));
    default:
        break;
    }
    // A negative percentage means not scored and leaves the cell empty, whereas a scored 0 is
    // written out.
    const double p = procent(rand, coloana);
    return p < 0 ? QString() : TextProcent(float(p));
}

QVariant ModelArhiva::data(const QModelIndex& index, int rol) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int rand = m_afisate[size_t(index.row())];
    const int coloana = index.column();
    switch (rol) {
    case Qt::DisplayRole:
        // A line break typed in a name would make the row's text climb out of its line.
        return textCelula(rand, coloana).simplified();
    case Qt::ToolTipRole:
        if (coloana >= PrimaSectiune) {
            const int s = sectiunea(rand, coloana);
            if (s >= 0 && m_p.punctate[size_t(s)])
                return QStringLiteral("%1: %2 din %3 puncte")
                    .arg(m_p.titluri[coloana - PrimaSectiune])
                    .arg(m_p.rezultate[size_t(s)].punctaj)
                    .arg(m_p.rezultate[size_t(s)].punctajMaxim);
            return {};
        }
        // The tooltip shows the text as typed, line breaks included.
        return textCelula(rand, coloana);
    // The percentage as a number; an empty value for a section not scored keeps it apart from a
    // real 0.
    case RolProcent: {
        if (coloana < PrimaSectiune)
            return {};
        const double p = procent(rand, coloana);
        return p < 0 ? QVariant() : QVariant(p);
    }
    default:
        return {};
    }
}

QVariant ModelArhiva::headerData(int sectiune, Qt::Orientation orientare, int rol) const
{
    if (orientare != Qt::Horizontal || sectiune < 0 || sectiune >= columnCount())
        return QAbstractTableModel::headerData(sectiune, orientare, rol);
    const QString titlu =
        sectiune < PrimaSectiune ? kAntete[sectiune] : m_p.titluri[sectiune - PrimaSectiune];
    if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole)
        return titlu;
    return {};
}

// Search keys of a column's texts, one per packed row, made at the first sort and kept until the
// rows or the column's source data change. Without them each comparison in the sort would build
// two texts anew.
const std::vector<QString>& ModelArhiva::cheiText(int coloana)
{
    auto it = m_cheiSortare.find(coloana);
    if (it != m_cheiSortare.end())
        return *it;
    std::vector<QString> chei;
    chei.reserve(m_p.randuri.size());
    for (int i = 0; i < m_p.numar(); ++i)
        chei.push_back(CheieCautare(textCelula(i, coloana)));
    return *m_cheiSortare.insert(coloana, std::move(chei));
}

void ModelArhiva::sort(int coloana, Qt::SortOrder ordine)
{
    if (coloana < 0 || coloana >= columnCount())
        return;
    // The first rows are in this order already, and so is the whole list when it comes.
    if (m_rest && coloana == Modificata && ordine == Qt::DescendingOrder) {
        m_coloana = coloana;
        m_ordinea = ordine;
        return;
    }
    // Comes before layoutAboutToBeChanged because it may send an insertion or a reset of its own,
    // which must not fall inside a layout change.
    TerminaIncarcarea();
    emit layoutAboutToBeChanged();
    const QModelIndexList vechi = persistentIndexList();
    std::vector<QUuid> uiduriVechi;
    // The rows' numbers are about to change, so each persistent index, such as a view's selection,
    // is remembered by uid and later pointed at the row where that uid has landed.
    for (const QModelIndex& i : vechi)
        uiduriVechi.push_back(i.row() < rowCount() ? m_p.randuri[size_t(m_afisate[size_t(i.row())])].uid
                                                   : QUuid());

    m_coloana = coloana;
    m_ordinea = ordine;
    sorteaza();
    filtreaza();

    QModelIndexList noi;
    for (size_t k = 0; k < uiduriVechi.size(); ++k) {
        const int rand = uiduriVechi[k].isNull() ? -1 : RandulDupaUid(uiduriVechi[k]);
        // The column stays; a uid no longer shown gets an invalid index.
        noi.append(rand < 0 ? QModelIndex() : index(rand, vechi[int(k)].column()));
    }
    changePersistentIndexList(vechi, noi);
    emit layoutChanged();
}

// Sorts m_ordine by m_coloana and m_ordinea; what is shown changes only when filtreaza runs after
// it.
void ModelArhiva::sorteaza()
{
    const int coloana = m_coloana;
    // Equal keys keep the archive's order, the most recently changed first.
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
    const bool desc = m_ordinea == Qt::DescendingOrder;
    const std::vector<RandPastrat>& r = m_p.randuri;
    switch (coloana) {
    case Nume:
    case Prenume:
    case Evaluator:
    case InceputaDe:
    case Server:
    case Editia: {
        const std::vector<QString>& chei = cheiText(coloana);
        SorteazaDupa(
            m_ordine, [&](int i) -> const QString& { return chei[size_t(i)]; }, desc);
        break;
    }
    case Varsta:
        SorteazaDupa(
            m_ordine, [&](int i) { return AniDin(comun(i, ComunVarsta)); }, desc);
        break;
    case DataCompletarii:
        // Typed dates in time order; a text that is no date after them, as text.
        SorteazaDupa(
            m_ordine,
            [&](int i) {
                // A valid date gives its day number and an empty text; any other text gives the
                // largest number and itself. Such texts thus come after the dates in ascending
                // order, sorted among themselves, and before them in descending order.
                const QString& data = comun(i, ComunData);
                const QDate zi = DataTastata(data);
                return std::make_pair(zi.isValid() ? zi.toJulianDay() : std::numeric_limits<qint64>::max(),
                                      zi.isValid() ? QString() : data);
            },
            desc);
        break;
    case Stare:
        SorteazaDupa(
            m_ordine, [&](int i) { return rangStare(i); }, desc);
        break;
    case Modificata:
        SorteazaDupa(
            m_ordine, [&](int i) { return r[size_t(i)].modificata; }, desc);
        break;
    default:
        // The section columns: a section not scored counts as -1, so in ascending order it comes
        // before a scored 0.
        SorteazaDupa(
            m_ordine, [&](int i) { return procent(i, coloana); }, desc);
        break;
    }
}

// An evaluation without sections does not count as fully scored.
bool ModelArhiva::totPunctat(int rand) const
{
    const RandPastrat& r = m_p.randuri[size_t(rand)];
    const auto n = size_t(m_p.feluri[size_t(r.fel)].size());
    for (size_t k = r.rezultate; k < r.rezultate + n; ++k)
        if (!m_p.punctate[k])
            return false;
    return n > 0;
}

// As RangStare.
int ModelArhiva::rangStare(int rand) const
{
    // From first to last in ascending order: unfinished with sections not scored, unfinished but
    // fully scored, saved, then any other state.
    const StareRand stare = m_p.randuri[size_t(rand)].stare;
    if (stare == StareRand::Neterminata)
        return totPunctat(rand) ? 1 : 0;
    return stare == StareRand::Salvata ? 2 : 3;
}
