#include "screens/ModelArhiva.h"

#include "archive/CautareArhiva.h"
#include "archive/DataEvaluarii.h"
#include "archive/ListaInFundal.h"
#include "scoring/Punctaj.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <tuple>

namespace
{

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

template <typename Cheie> void SorteazaDupa(std::vector<int>& ordine, Cheie cheie, bool descrescator)
{
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return descrescator ? cheie(b) < cheie(a) : cheie(a) < cheie(b); });
}

} // namespace

ModelArhiva::ModelArhiva(QObject* parinte) : QAbstractTableModel(parinte) {}

// The reading still going on is stopped and waited for.
ModelArhiva::~ModelArhiva() = default;

// The rows in the archive's order, the most recently changed first: the order shown at
// first.
void ModelArhiva::puneRanduri(QList<RandArhiva> randuri)
{
    m_randuri = std::move(randuri);
    m_cheiSortare.clear();
    asazaSectiunile();
    m_ordine.resize(m_randuri.size());
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
    m_chei.clear();
    m_inceputChei.assign(1, 0);
    m_inceputChei.reserve(m_randuri.size() + 1);
    // The texts most rows share (an evaluator, an age, a date) are kept once, and each
    // row's search key lives only in m_chei: a hundred thousand rows stay small.
    QSet<QString> texte;
    const auto comun = [&texte](QString& text) {
        if (!text.isEmpty())
            text = *texte.insert(text);
    };
    m_randuri.squeeze();
    for (RandArhiva& r : m_randuri) {
        m_chei += r.cheieCautare;
        m_inceputChei.push_back(m_chei.size());
        r.cheieCautare = QString();
        r.sectiuni.squeeze();
        for (QString* text : {&r.nume, &r.prenume, &r.varsta, &r.dataCompletarii, &r.numeCompletator,
                              &r.functiaLocMunca, &r.tipHandicap, &r.inceputaDe})
            comun(*text);
    }
}

// The rows of an edition all have the same titles: each distinct list of titles is
// matched to the columns once, and each row only says which list it has.
void ModelArhiva::asazaSectiunile()
{
    std::vector<QStringList> feluri;
    QHash<QStringList, int> dupaTitluri;
    m_felRand.clear();
    m_felRand.reserve(size_t(m_randuri.size()));
    int ultimul = -1;
    for (const RandArhiva& r : std::as_const(m_randuri)) {
        if (ultimul < 0 || !AceleasiTitluri(r.sectiuni, feluri[size_t(ultimul)])) {
            QStringList titluri = TitluriRand(r);
            const auto gasit = dupaTitluri.constFind(titluri);
            if (gasit != dupaTitluri.constEnd()) {
                ultimul = *gasit;
            } else {
                ultimul = int(feluri.size());
                dupaTitluri.insert(titluri, ultimul);
                feluri.push_back(std::move(titluri));
            }
        }
        m_felRand.push_back(ultimul);
    }
    // Every title, in the order first met: the newest rows' edition first.
    m_titluri.clear();
    for (const QStringList& titluri : feluri)
        for (const QString& t : titluri)
            if (!m_titluri.contains(t))
                m_titluri.append(t);
    m_locuri.assign(feluri.size(), {});
    for (size_t f = 0; f < feluri.size(); ++f) {
        m_locuri[f].reserve(size_t(m_titluri.size()));
        for (const QString& t : std::as_const(m_titluri))
            m_locuri[f].push_back(int(feluri[f].indexOf(t)));
    }
}

const RezultatRand* ModelArhiva::sectiunea(int rand, int coloana) const
{
    const int k = coloana - PrimaSectiune;
    if (k < 0 || k >= m_titluri.size())
        return nullptr;
    const int loc = m_locuri[size_t(m_felRand[size_t(rand)])][size_t(k)];
    return loc < 0 ? nullptr : &m_randuri[rand].sectiuni[loc];
}

// A scored section's percentage; -1 for one not scored or that the row's edition lacks, so
// that they sort first.
double ModelArhiva::procent(int rand, int coloana) const
{
    const RezultatRand* s = sectiunea(rand, coloana);
    return s && s->punctata ? s->procent : -1.0;
}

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
    m_rest = std::make_unique<ListaInFundal>(
        cale, [this] { QMetaObject::invokeMethod(this, &ModelArhiva::preiaRestul, Qt::QueuedConnection); });
    endResetModel();
    // A search kept from before is over every row.
    if (!m_cheie.isEmpty())
        TerminaIncarcarea();
}

void ModelArhiva::preiaRestul()
{
    if (m_rest && m_rest->gata())
        TerminaIncarcarea();
}

void ModelArhiva::TerminaIncarcarea()
{
    if (!m_rest)
        return;
    const std::unique_ptr<ListaInFundal> rest = std::move(m_rest);
    QList<RandArhiva> randuri = rest->ia();
    const QString eroare = rest->eroare();
    if (!eroare.isEmpty()) {
        emit incarcata(eroare);
        return;
    }
    // Until now the first rows were shown in the archive's order, unfiltered: when the
    // whole list begins with them, the rest only goes under them.
    bool subEle = m_cheie.isEmpty() && randuri.size() >= m_randuri.size();
    for (qsizetype i = 0; subEle && i < m_randuri.size(); ++i)
        subEle = randuri[i].id == m_randuri[i].id;
    const int inainte = int(m_afisate.size());
    const qsizetype titluri = m_titluri.size();
    QList<RandArhiva> vechi = std::exchange(m_randuri, {});
    puneRanduri(std::move(randuri));
    subEle = subEle && m_titluri.size() == titluri;
    if (subEle && int(m_randuri.size()) > inainte) {
        std::swap(m_randuri, vechi);
        beginInsertRows(QModelIndex(), inainte, int(vechi.size()) - 1);
        std::swap(m_randuri, vechi);
        filtreaza();
        endInsertRows();
    } else if (!subEle) {
        std::swap(m_randuri, vechi);
        beginResetModel();
        std::swap(m_randuri, vechi);
        if (m_coloana >= 0)
            sorteaza();
        filtreaza();
        endResetModel();
    }
    emit incarcata(QString());
}

void ModelArhiva::AdaugaServiciul(QList<RandArhiva> serviciu)
{
    TerminaIncarcarea();
    beginResetModel();
    // Both lists come in the list's own order: merged, not sorted again.
    QList<RandArhiva> locale = std::exchange(m_randuri, {});
    // Their search keys back from where puneRanduri() keeps them, for it to keep them again.
    for (qsizetype i = 0; i < locale.size(); ++i)
        locale[i].cheieCautare =
            m_chei.mid(m_inceputChei[size_t(i)], m_inceputChei[size_t(i) + 1] - m_inceputChei[size_t(i)]);
    locale.removeIf([](const RandArhiva& r) { return r.id < 0; });
    QHash<QUuid, qsizetype> dupaUid;
    dupaUid.reserve(locale.size());
    for (qsizetype i = 0; i < locale.size(); ++i)
        dupaUid.insert(locale[i].uid, i);
    QList<RandArhiva> doarAcolo;
    for (RandArhiva& r : serviciu) {
        const auto aici = dupaUid.constFind(r.uid);
        if (aici != dupaUid.constEnd()) {
            locale[*aici].inceputaDe = r.inceputaDe;
            continue;
        }
        r.id = -r.id;
        doarAcolo.append(std::move(r));
    }
    QList<RandArhiva> randuri;
    randuri.reserve(locale.size() + doarAcolo.size());
    std::merge(std::make_move_iterator(locale.begin()), std::make_move_iterator(locale.end()),
               std::make_move_iterator(doarAcolo.begin()), std::make_move_iterator(doarAcolo.end()),
               std::back_inserter(randuri), InainteInLista);
    m_cuServiciul = true;
    puneRanduri(std::move(randuri));
    if (m_coloana >= 0)
        sorteaza();
    filtreaza();
    endResetModel();
}

void ModelArhiva::SeteazaStariTrimitere(std::map<QUuid, StareTrimitere> stari)
{
    m_stariTrimitere = std::move(stari);
    m_cheiSortare.remove(Server);
    if (!m_afisate.empty())
        emit dataChanged(index(0, Server), index(rowCount() - 1, Server));
}

void ModelArhiva::SchimbaStareaTrimiterii(const QUuid& uid, StareTrimitere stare)
{
    m_stariTrimitere[uid] = stare;
    m_cheiSortare.remove(Server);
    const RandArhiva* r = FisaDupaUid(uid);
    const int rand = r ? RandulFisei(r->id) : -1;
    if (rand >= 0)
        emit dataChanged(index(rand, Server), index(rand, Server));
}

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
    const auto nume = m_numeEditii.find(r.chestionar);
    return nume == m_numeEditii.end() ? QString() : nume->second;
}

std::optional<StareTrimitere> ModelArhiva::StareaTrimiterii(const RandArhiva& r) const
{
    if (r.id < 0)
        return StareTrimitere::PeServer;
    const auto stare = m_stariTrimitere.find(r.uid);
    return stare == m_stariTrimitere.end() ? std::nullopt : std::optional(stare->second);
}

QList<qint64> ModelArhiva::EvaluariCopil(qint64 id) const
{
    QHash<QUuid, qsizetype> dupaUid;
    QMultiHash<QUuid, qsizetype> urmatoare;
    for (qsizetype i = 0; i < m_randuri.size(); ++i) {
        dupaUid.insert(m_randuri[i].uid, i);
        if (!m_randuri[i].anterioara.isNull())
            urmatoare.insert(m_randuri[i].anterioara, i);
    }
    const RandArhiva* inceput = Fisa(id);
    if (inceput == nullptr)
        return {};
    QSet<qsizetype> vazute{dupaUid.value(inceput->uid)};
    QList<qsizetype> deVazut(vazute.begin(), vazute.end());
    while (!deVazut.isEmpty()) {
        const RandArhiva& r = m_randuri[deVazut.takeLast()];
        QList<qsizetype> vecini = urmatoare.values(r.uid);
        if (const auto anterioara = dupaUid.constFind(r.anterioara); anterioara != dupaUid.constEnd())
            vecini.append(*anterioara);
        for (qsizetype v : std::as_const(vecini)) {
            if (!vazute.contains(v)) {
                vazute.insert(v);
                deVazut.append(v);
            }
        }
    }
    QList<qsizetype> copil(vazute.begin(), vazute.end());
    const auto loc = [this](qsizetype i) {
        const RandArhiva& r = m_randuri[i];
        return std::make_tuple(ZiuaEvaluarii(r.dataCompletarii, r.creata), r.creata, r.id);
    };
    std::sort(copil.begin(), copil.end(), [&](qsizetype a, qsizetype b) { return loc(a) < loc(b); });
    QList<qint64> iduri;
    for (qsizetype i : std::as_const(copil))
        iduri.append(m_randuri[i].id);
    return iduri;
}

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

void ModelArhiva::filtreaza()
{
    m_afisate.clear();
    m_afisate.reserve(m_ordine.size());
    if (m_cheie.trimmed().isEmpty()) {
        m_afisate = m_ordine;
        return;
    }
    // As PotrivesteCautarea, on the keys kept side by side (m_chei): a key typed goes
    // through memory in order, not from one row's text to another's.
    const QStringView chei(m_chei);
    QList<QStringView> cuvinte;
    for (QStringView cuvant : QStringView(m_cheie).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts))
        cuvinte.append(cuvant);
    for (int i : m_ordine) {
        const QStringView cheie =
            chei.sliced(m_inceputChei[size_t(i)], m_inceputChei[size_t(i) + 1] - m_inceputChei[size_t(i)]);
        bool gasit = true;
        for (QStringView cuvant : std::as_const(cuvinte))
            gasit = gasit && cheie.contains(cuvant);
        if (gasit)
            m_afisate.push_back(i);
    }
}

const RandArhiva& ModelArhiva::Rand(int rand) const
{
    return m_randuri[m_afisate.at(size_t(rand))];
}

int ModelArhiva::RandulFisei(qint64 id) const
{
    for (size_t k = 0; k < m_afisate.size(); ++k) {
        if (m_randuri[m_afisate[k]].id == id)
            return int(k);
    }
    return -1;
}

const RandArhiva* ModelArhiva::Fisa(qint64 id) const
{
    for (const RandArhiva& r : m_randuri) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

const RandArhiva* ModelArhiva::FisaDupaUid(const QUuid& uid) const
{
    for (const RandArhiva& r : m_randuri) {
        if (r.uid == uid)
            return &r;
    }
    return nullptr;
}

QList<RandArhiva> ModelArhiva::RanduriAfisate() const
{
    const_cast<ModelArhiva*>(this)->TerminaIncarcarea();
    QList<RandArhiva> randuri;
    randuri.reserve(qsizetype(m_afisate.size()));
    for (int i : m_afisate)
        randuri.append(m_randuri[i]);
    return randuri;
}

int ModelArhiva::rowCount(const QModelIndex& parinte) const
{
    return parinte.isValid() ? 0 : int(m_afisate.size());
}

int ModelArhiva::columnCount(const QModelIndex& parinte) const
{
    return parinte.isValid() ? 0 : PrimaSectiune + int(m_titluri.size());
}

QString ModelArhiva::textCelula(int rand, int coloana) const
{
    const RandArhiva& r = m_randuri[rand];
    switch (coloana) {
    case Nume:
        return r.nume;
    case Prenume:
        return r.prenume;
    case Varsta:
        return r.varsta;
    case DataCompletarii:
        return r.dataCompletarii;
    case Evaluator:
        return r.numeCompletator;
    case Stare:
        return TextStare(r);
    case Modificata:
        return TextModificata(r.modificata);
    case InceputaDe:
        return r.inceputaDe;
    case Server: {
        const std::optional<StareTrimitere> stare = StareaTrimiterii(r);
        return stare ? TextStareTrimitere(*stare) : QString();
    }
    case Editia:
        return NumeEditie(r);
    default:
        break;
    }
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
            const RezultatRand* s = sectiunea(rand, coloana);
            if (s && s->punctata)
                return QStringLiteral("%1: %2 din %3 puncte")
                    .arg(s->titlu)
                    .arg(s->punctaj)
                    .arg(s->punctajMaxim);
            return {};
        }
        return textCelula(rand, coloana);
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
    const QString titlu = sectiune < PrimaSectiune ? kAntete[sectiune] : m_titluri[sectiune - PrimaSectiune];
    if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole)
        return titlu;
    return {};
}

const std::vector<QString>& ModelArhiva::cheiText(int coloana)
{
    auto it = m_cheiSortare.find(coloana);
    if (it != m_cheiSortare.end())
        return *it;
    std::vector<QString> chei;
    chei.reserve(m_randuri.size());
    for (int i = 0; i < int(m_randuri.size()); ++i)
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
    TerminaIncarcarea();
    emit layoutAboutToBeChanged();
    const QModelIndexList vechi = persistentIndexList();
    std::vector<qint64> iduriVechi;
    for (const QModelIndex& i : vechi)
        iduriVechi.push_back(i.row() < rowCount() ? Rand(i.row()).id : 0);

    m_coloana = coloana;
    m_ordinea = ordine;
    sorteaza();
    filtreaza();

    QModelIndexList noi;
    for (size_t k = 0; k < iduriVechi.size(); ++k) {
        const int rand = RandulFisei(iduriVechi[k]);
        noi.append(rand < 0 ? QModelIndex() : index(rand, vechi[int(k)].column()));
    }
    changePersistentIndexList(vechi, noi);
    emit layoutChanged();
}

void ModelArhiva::sorteaza()
{
    const int coloana = m_coloana;
    // Equal keys keep the archive's order, the most recently changed first.
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
    const bool desc = m_ordinea == Qt::DescendingOrder;
    const QList<RandArhiva>& r = m_randuri;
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
            m_ordine, [&](int i) { return AniDin(r[i].varsta); }, desc);
        break;
    case DataCompletarii:
        // Typed dates in time order; a text that is no date after them, as text.
        SorteazaDupa(
            m_ordine,
            [&](int i) {
                const QDate zi = DataTastata(r[i].dataCompletarii);
                return std::make_pair(zi.isValid() ? zi.toJulianDay() : std::numeric_limits<qint64>::max(),
                                      zi.isValid() ? QString() : r[i].dataCompletarii);
            },
            desc);
        break;
    case Stare:
        SorteazaDupa(
            m_ordine, [&](int i) { return RangStare(r[i]); }, desc);
        break;
    case Modificata:
        SorteazaDupa(
            m_ordine, [&](int i) { return r[i].modificata; }, desc);
        break;
    default:
        SorteazaDupa(
            m_ordine, [&](int i) { return procent(i, coloana); }, desc);
        break;
    }
}
