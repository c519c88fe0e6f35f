#include "archive/Arhiva.h"

#include "archive/CautareArhiva.h"
#include "archive/DataEvaluarii.h"
#include "archive/EroareArhiva.h"
#include "archive/JsonArhiva.h"
#include "archive/LocatieArhiva.h"
#include "archive/SchemaArhiva.h"
#include "questionnaire/TipulSectiune.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cerrno>
#include <cstdio>

namespace
{

// Long enough for another copy of the program to finish any write of one evaluation,
// even on a slow disk.
constexpr int kAsteptareMs = 10000;

QString numeConexiune()
{
    static QAtomicInteger<quint64> numar;
    return QStringLiteral("velmora-arhiva-%1").arg(numar.fetchAndAddRelaxed(1));
}

// A null QString would be bound as NULL, which the NOT NULL columns refuse.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QString momentText(const QDateTime& moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QVariant momentSauNull(const QDateTime& moment)
{
    return moment.isValid() ? QVariant(momentText(moment)) : QVariant(QMetaType::fromType<QString>());
}

QVariant uidSauNull(const QUuid& uid)
{
    return uid.isNull() ? QVariant(QMetaType::fromType<QString>())
                        : QVariant(uid.toString(QUuid::WithoutBraces));
}

int cifre(QStringView t, qsizetype de, qsizetype cate)
{
    int n = 0;
    for (qsizetype i = de; i < de + cate; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The columns' own form, 2026-03-14T09:26:53.589Z, read directly: the list reads
// tens of thousands of them. Any other form goes through Qt's reader.
QDateTime momentDinText(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    const QStringView t(text);
    if (t.size() == 24 && t[4] == u'-' && t[7] == u'-' && t[10] == u'T' && t[13] == u':' && t[16] == u':' &&
        t[19] == u'.' && t[23] == u'Z') {
        const int an = cifre(t, 0, 4), luna = cifre(t, 5, 2), zi = cifre(t, 8, 2);
        const int ora = cifre(t, 11, 2), minut = cifre(t, 14, 2), secunda = cifre(t, 17, 2),
                  ms = cifre(t, 20, 3);
        const QDate data(an, luna, zi);
        const QTime timp(ora, minut, secunda, ms);
        if (data.isValid() && timp.isValid())
            return QDateTime(data, timp, Qt::UTC);
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QUuid uidDinText(const QVariant& v)
{
    return v.isNull() ? QUuid() : QUuid::fromString(v.toString());
}

StareFisa stareDinText(const QString& text)
{
    return text == QLatin1String("salvata") ? StareFisa::Salvata : StareFisa::Neterminata;
}

TipEveniment tipDinText(const QString& text)
{
    return text == QLatin1String("tiparire") ? TipEveniment::Tiparire : TipEveniment::Salvare;
}

bool eDeteriorare(const QSqlError& eroare)
{
    const int cod = CodSqlite(eroare);
    return cod == 11 /* SQLITE_CORRUPT */ || cod == 26 /* SQLITE_NOTADB */;
}

// A connection that lives only while the file is looked at before it is used.
class ConexiuneScurta
{
public:
    ConexiuneScurta(const QString& cale, const QString& optiuni) : m_nume(numeConexiune())
    {
        m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nume);
        m_bd.setDatabaseName(cale);
        m_bd.setConnectOptions(optiuni);
    }
    ~ConexiuneScurta()
    {
        m_bd.close();
        m_bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nume);
    }
    QSqlDatabase& bd() { return m_bd; }

private:
    QString m_nume;
    QSqlDatabase m_bd;
};

QString optiuniConexiune(bool doarCitire)
{
    QString optiuni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kAsteptareMs);
    if (doarCitire)
        optiuni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return optiuni;
}

// name-deteriorata-2026-03-14-092653.sqlite beside name.sqlite, -2, -3... when taken.
QString numeDeoparte(const QString& cale)
{
    const QFileInfo info(cale);
    const QString marca = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString sufix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString numar = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        const QString nume = info.dir().filePath(info.completeBaseName() + QStringLiteral("-deteriorata-") +
                                                 marca + numar + sufix);
        if (!QFileInfo::exists(nume) && !QFileInfo::exists(nume + QStringLiteral("-wal")))
            return nume;
    }
}

} // namespace

RandArhiva RandDinFisa(const FisaArhivata& f)
{
    RandArhiva r;
    r.id = f.id;
    r.uid = f.uid;
    r.anterioara = f.anterioara;
    r.nume = f.nume;
    r.prenume = f.prenume;
    r.varsta = f.varsta;
    r.dataCompletarii = f.dataCompletarii;
    r.numeCompletator = f.numeCompletator;
    r.functiaLocMunca = f.functiaLocMunca;
    r.tipHandicap = f.tipHandicap;
    r.adresa = f.adresa;
    QDateTime salvare, tiparire;
    for (const EvenimentFisa& e : f.evenimente) {
        QDateTime& ultima = e.tip == TipEveniment::Tiparire ? tiparire : salvare;
        if (!ultima.isValid() || e.moment > ultima)
            ultima = e.moment;
    }
    r.stare = StareRandului(f.stare, f.schimbata, f.modificata, salvare, tiparire);
    r.creata = f.creata;
    r.modificata = f.modificata;
    for (const SectiuneArhivata& s : f.sectiuni)
        r.sectiuni.append({s.titlu, s.punctata, s.punctaj, s.punctajMaxim, s.procent});
    r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
    return r;
}

OptiuniArhiva OptiuniArhiva::Program()
{
    OptiuniArhiva o;
    o.mutaDeteriorata = true;
    o.folderulProgramului = true;
    return o;
}

OptiuniArhiva OptiuniArhiva::Fereastra()
{
    // The program's own writer has the file open: a file found unusable now is
    // reported, never moved from under it.
    OptiuniArhiva o = Program();
    o.mutaDeteriorata = false;
    o.verificaIntegritatea = false;
    return o;
}

OptiuniArhiva OptiuniArhiva::Citire()
{
    OptiuniArhiva o;
    o.doarCitire = true;
    return o;
}

OptiuniArhiva OptiuniArhiva::Scriere()
{
    return OptiuniArhiva();
}

Arhiva::Arhiva(const QString& cale, const OptiuniArhiva& optiuni)
    : m_cale(cale), m_conexiune(numeConexiune()), m_doarCitire(optiuni.doarCitire)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw EroareArhiva(QStringLiteral("Programul nu are driverul SQLite al bibliotecii Qt (pachetul "
                                          "libqt6sql6-sqlite)."));
    try {
        deschide(optiuni);
    } catch (...) {
        m_bd.close();
        m_bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_conexiune);
        throw;
    }
}

Arhiva::~Arhiva()
{
    m_interogari.clear();
    m_bd.close();
    m_bd = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexiune);
}

void Arhiva::deschide(const OptiuniArhiva& optiuni)
{
    // SQLite would follow a link planted in the archive's place (or its journal's).
    RefuzaLegaturileArhivei(m_cale);
    if (optiuni.doarCitire) {
        if (!QFileInfo(m_cale).isFile())
            throw EroareArhiva(QStringLiteral("Arhiva '%1' nu exista.").arg(m_cale));
    } else {
        PregatesteFolderArhiva(QFileInfo(m_cale).absolutePath(), optiuni.folderulProgramului);
        PregatesteFisierArhiva(m_cale);
    }
    if (esteDeteriorata(optiuni)) {
        mutaDeoparte();
        PregatesteFisierArhiva(m_cale);
    }
    deschideConexiunea(optiuni.doarCitire);
}

// Looks at the file through a reader of its own, so that a file this version must not
// change is left exactly as it is. Throws for a newer version and for a file that
// can't be read; true for one that is not a sound archive and may be moved aside.
bool Arhiva::esteDeteriorata(const OptiuniArhiva& optiuni)
{
    QString motiv;
    {
        ConexiuneScurta c(m_cale, optiuniConexiune(true));
        try {
            if (!c.bd().open())
                throw c.bd().lastError();
            const AntetArhiva antet = CitesteAntet(c.bd());
            if (antet.versiune > kVersiuneSchema)
                throw EroareArhiva(MesajVersiuneNoua(m_cale));
            if (antet.areTabele && antet.idAplicatie != kIdAplicatie)
                motiv = QStringLiteral("nu este o arhiva Velmora");
            else if (optiuni.verificaIntegritatea && VerificaIntegritatea(c.bd()) != QLatin1String("ok"))
                motiv = QStringLiteral("fisierul este deteriorat");
            m_goala = antet.versiune == 0;
        } catch (const QSqlError& e) {
            if (!eDeteriorare(e))
                throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi citita: %2.")
                                       .arg(m_cale, MotivSqlCitire(e, m_cale)));
            motiv = QStringLiteral("fisierul este deteriorat sau nu este o arhiva");
        }
    }
    if (motiv.isEmpty())
        return false;
    if (!optiuni.mutaDeteriorata)
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi folosita: %2.").arg(m_cale, motiv));
    return true;
}

// Renames the file with its journal files, so that nothing of it is lost and the new
// archive does not take up the old journal.
void Arhiva::mutaDeoparte()
{
    const QString nou = numeDeoparte(m_cale);
    for (const QString& sufix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QByteArray din = QFile::encodeName(m_cale + sufix);
        const QByteArray in = QFile::encodeName(nou + sufix);
        if (std::rename(din.constData(), in.constData()) != 0 && !(errno == ENOENT && !sufix.isEmpty()))
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1' este deteriorata si nu poate fi mutata deoparte: %2.")
                    .arg(m_cale, MotivErrno(errno)));
    }
    m_caleMutata = nou;
    m_goala = false;
}

QString Arhiva::mesajMutare() const
{
    if (m_caleMutata.isEmpty())
        return QString();
    return QStringLiteral("Arhiva '%1' era deteriorata. A fost pastrata sub numele '%2' si a fost inceputa o "
                          "arhiva noua.")
        .arg(m_cale, m_caleMutata);
}

void Arhiva::deschideConexiunea(bool doarCitire)
{
    m_bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexiune);
    m_bd.setDatabaseName(m_cale);
    m_bd.setConnectOptions(optiuniConexiune(doarCitire));
    if (!m_bd.open())
        throw EroareArhiva(QStringLiteral("Arhiva '%1' nu poate fi deschisa: %2.")
                               .arg(m_cale, doarCitire ? MotivSqlCitire(m_bd.lastError(), m_cale)
                                                       : MotivSql(m_bd.lastError(), m_cale)));
    ConfigureazaConexiunea(m_bd, doarCitire);
    if (!doarCitire) {
        MigreazaArhiva(m_bd, m_cale);
        m_goala = false;
    }
}

void Arhiva::verificaScriere() const
{
    if (m_doarCitire)
        throw EroareArhiva(QStringLiteral("Arhiva '%1' a fost deschisa numai pentru citire.").arg(m_cale));
}

QSqlQuery& Arhiva::interogare(const char* sql)
{
    auto& q = m_interogari[sql];
    if (!q) {
        q = std::make_unique<QSqlQuery>(m_bd);
        // Every reader here goes through its rows once; the driver then keeps none.
        q->setForwardOnly(true);
        if (!q->prepare(QString::fromLatin1(sql))) {
            const std::unique_ptr<QSqlQuery> esuata = std::move(q);
            m_interogari.erase(sql);
            esec(*esuata, "pregatirea unei cereri");
        }
    }
    return *q;
}

void Arhiva::esec(const QSqlQuery& q, const char* ceFacea)
{
    throw EroareArhiva(
        QStringLiteral("Arhiva '%1': %2 nu a reusit: %3.")
            .arg(m_cale, QString::fromLatin1(ceFacea),
                 m_doarCitire ? MotivSqlCitire(q.lastError(), m_cale) : MotivSql(q.lastError(), m_cale)));
}

void Arhiva::executa(QSqlQuery& q, std::initializer_list<QVariant> valori, const char* ceFacea)
{
    int i = 0;
    for (const QVariant& v : valori)
        q.bindValue(i++, v);
    if (!q.exec())
        esec(q, ceFacea);
}

template <typename Lucru> void Arhiva::inTranzactie(Lucru&& lucru)
{
    executa(interogare(kSqlIncepeScrierea), {}, "inceperea scrierii");
    try {
        lucru();
        executa(interogare("COMMIT"), {}, "incheierea scrierii");
    } catch (...) {
        // After a failed COMMIT SQLite may already have rolled back; this one then
        // fails harmlessly.
        QSqlQuery(m_bd).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Arhiva::scrie(FisaArhivata& fisa, bool cuVersiune)
{
    verificaScriere();
    qint64 id = 0;
    inTranzactie([&] {
        id = scrieFisa(fisa, fisa.id);
        if (cuVersiune)
            scrieVersiune(fisa, id);
    });
    fisa.id = id;
}

void Arhiva::scrieVersiune(const FisaArhivata& fisa, qint64 id)
{
    FisaArhivata continut = fisa;
    continut.id = id;
    // Dated and named by the save it keeps; a write without one keeps the last change.
    QDateTime moment = fisa.modificata;
    QString cale;
    for (const EvenimentFisa& e : fisa.evenimente) {
        if (e.tip == TipEveniment::Salvare) {
            moment = e.moment;
            cale = e.cale;
        }
    }
    QSqlQuery& q = interogare("INSERT INTO versiuni (fisa_id, nr, moment, cale, continut) "
                              "SELECT ?, coalesce(max(nr), 0) + 1, ?, ?, ? FROM versiuni WHERE fisa_id = ?");
    executa(q,
            {id, momentText(moment), text(cale),
             QString::fromUtf8(QJsonDocument(FisaInJson(continut)).toJson(QJsonDocument::Compact)), id},
            "pastrarea versiunii");
}

qint64 Arhiva::scrieFisa(const FisaArhivata& fisa, qint64 id)
{
    QSqlQuery& q = interogare(
        "INSERT INTO fise (id, uid, creata, modificata, stare, inchisa, nume, prenume, varsta, adresa, "
        "tip_handicap, data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, "
        "sectiune_curenta, intrebare_curenta, anterioara, schimbata) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (id) DO UPDATE SET uid = excluded.uid, creata = excluded.creata, "
        "modificata = excluded.modificata, schimbata = excluded.schimbata, stare = excluded.stare, "
        "inchisa = excluded.inchisa, "
        "nume = excluded.nume, prenume = excluded.prenume, varsta = excluded.varsta, "
        "adresa = excluded.adresa, tip_handicap = excluded.tip_handicap, "
        "data_completarii = excluded.data_completarii, nume_completator = excluded.nume_completator, "
        "functia_loc_munca = excluded.functia_loc_munca, chestionar_sha256 = excluded.chestionar_sha256, "
        "sectiune_curenta = excluded.sectiune_curenta, intrebare_curenta = excluded.intrebare_curenta");
    executa(q,
            {id == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(id),
             fisa.uid.toString(QUuid::WithoutBraces), momentText(fisa.creata), momentText(fisa.modificata),
             TextStare(fisa.stare), int(fisa.inchisa), text(fisa.nume), text(fisa.prenume), text(fisa.varsta),
             text(fisa.adresa), text(fisa.tipHandicap), text(fisa.dataCompletarii),
             text(fisa.numeCompletator), text(fisa.functiaLocMunca), text(fisa.sha256Chestionar),
             int(fisa.sectiuneCurenta), int(fisa.intrebareCurenta), uidSauNull(fisa.anterioara),
             momentSauNull(fisa.schimbata)},
            "scrierea fisei");
    if (id == 0)
        id = q.lastInsertId().toLongLong();
    else
        stergeSurplusul(fisa, id);
    scrieSectiuni(fisa, id);
    scrieEvenimente(fisa, id);
    return id;
}

// Rows of sections, questions and events that the evaluation no longer has.
void Arhiva::stergeSurplusul(const FisaArhivata& fisa, qint64 id)
{
    executa(interogare("DELETE FROM sectiuni WHERE fisa_id = ? AND nr >= ?"), {id, int(fisa.sectiuni.size())},
            "stergerea sectiunilor in plus");
    for (int s = 0; s < fisa.sectiuni.size(); ++s)
        executa(interogare("DELETE FROM raspunsuri WHERE fisa_id = ? AND sectiune = ? AND intrebare >= ?"),
                {id, s, int(fisa.sectiuni[s].variante.size())}, "stergerea raspunsurilor in plus");
    executa(interogare("DELETE FROM evenimente WHERE fisa_id = ? AND nr >= ?"),
            {id, int(fisa.evenimente.size())}, "stergerea evenimentelor in plus");
}

void Arhiva::scrieSectiuni(const FisaArhivata& fisa, qint64 id)
{
    QSqlQuery& sectiune = interogare(
        "INSERT INTO sectiuni (fisa_id, nr, titlu, nr_intrebari, punctata, punctaj, punctaj_maxim, procent, "
        "intrebare_curenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (fisa_id, nr) DO UPDATE SET "
        "titlu = excluded.titlu, nr_intrebari = excluded.nr_intrebari, punctata = excluded.punctata, "
        "punctaj = excluded.punctaj, punctaj_maxim = excluded.punctaj_maxim, procent = excluded.procent, "
        "intrebare_curenta = excluded.intrebare_curenta");
    QSqlQuery& raspuns =
        interogare("INSERT INTO raspunsuri (fisa_id, sectiune, intrebare, varianta) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (fisa_id, sectiune, intrebare) DO UPDATE SET varianta = excluded.varianta");
    for (int s = 0; s < fisa.sectiuni.size(); ++s) {
        const SectiuneArhivata& sec = fisa.sectiuni[s];
        executa(sectiune,
                {id, s, text(sec.titlu), int(sec.variante.size()), int(sec.punctata), int(sec.punctaj),
                 int(sec.punctajMaxim), double(sec.procent), int(sec.intrebareCurenta)},
                "scrierea unei sectiuni");
        for (int i = 0; i < sec.variante.size(); ++i)
            executa(raspuns, {id, s, i, int(sec.variante[i])}, "scrierea unui raspuns");
    }
}

void Arhiva::scrieEvenimente(const FisaArhivata& fisa, qint64 id)
{
    QSqlQuery& q = interogare(
        "INSERT INTO evenimente (fisa_id, nr, tip, moment, cale, imprimanta) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (fisa_id, nr) DO UPDATE SET tip = excluded.tip, moment = excluded.moment, "
        "cale = excluded.cale, imprimanta = excluded.imprimanta");
    for (int e = 0; e < fisa.evenimente.size(); ++e) {
        const EvenimentFisa& ev = fisa.evenimente[e];
        executa(q,
                {id, e, TextTipEveniment(ev.tip), momentText(ev.moment), text(ev.cale), text(ev.imprimanta)},
                "scrierea unui eveniment");
    }
}

std::optional<FisaArhivata> Arhiva::citeste(qint64 id)
{
    if (m_goala)
        return std::nullopt;
    QSqlQuery& q = interogare(
        "SELECT uid, creata, modificata, stare, inchisa, nume, prenume, varsta, adresa, tip_handicap, "
        "data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, sectiune_curenta, "
        "intrebare_curenta, anterioara, schimbata FROM fise WHERE id = ?");
    executa(q, {id}, "citirea fisei");
    if (!q.next()) {
        q.finish();
        return std::nullopt;
    }
    FisaArhivata f;
    f.id = id;
    f.uid = QUuid::fromString(q.value(0).toString());
    f.creata = momentDinText(q.value(1).toString());
    f.modificata = momentDinText(q.value(2).toString());
    f.stare = stareDinText(q.value(3).toString());
    f.inchisa = q.value(4).toInt() != 0;
    QString* persoana[] = {&f.nume,        &f.prenume,         &f.varsta,          &f.adresa,
                           &f.tipHandicap, &f.dataCompletarii, &f.numeCompletator, &f.functiaLocMunca};
    for (int i = 0; i < 8; ++i)
        *persoana[i] = q.value(5 + i).toString();
    f.sha256Chestionar = q.value(13).toString();
    f.sectiuneCurenta = qint16(q.value(14).toInt());
    f.intrebareCurenta = qint16(q.value(15).toInt());
    f.anterioara = uidDinText(q.value(16));
    f.schimbata = momentDinText(q.value(17).toString());
    q.finish();
    citesteSectiuni(f);
    citesteEvenimente(f);
    return f;
}

void Arhiva::citesteSectiuni(FisaArhivata& f)
{
    QSqlQuery& s = interogare("SELECT nr, titlu, nr_intrebari, punctata, punctaj, punctaj_maxim, procent, "
                              "intrebare_curenta FROM sectiuni WHERE fisa_id = ? ORDER BY nr");
    executa(s, {f.id}, "citirea sectiunilor");
    while (s.next()) {
        SectiuneArhivata sec;
        sec.titlu = s.value(1).toString();
        sec.variante.resize(s.value(2).toInt());
        sec.punctata = s.value(3).toInt() != 0;
        sec.punctaj = qint16(s.value(4).toInt());
        sec.punctajMaxim = qint16(s.value(5).toInt());
        sec.procent = float(s.value(6).toDouble());
        sec.intrebareCurenta = qint16(s.value(7).toInt());
        if (s.value(0).toInt() != f.sectiuni.size())
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1': fisa %2 are sectiuni lipsa.").arg(m_cale).arg(f.id));
        f.sectiuni.append(sec);
    }
    s.finish();
    QSqlQuery& r = interogare("SELECT sectiune, intrebare, varianta FROM raspunsuri WHERE fisa_id = ? ORDER "
                              "BY sectiune, intrebare");
    executa(r, {f.id}, "citirea raspunsurilor");
    int gasite = 0;
    while (r.next()) {
        const int sec = r.value(0).toInt();
        const int intrebare = r.value(1).toInt();
        if (sec < 0 || sec >= f.sectiuni.size() || intrebare < 0 ||
            intrebare >= f.sectiuni[sec].variante.size())
            throw EroareArhiva(
                QStringLiteral("Arhiva '%1': fisa %2 are raspunsuri fara intrebare.").arg(m_cale).arg(f.id));
        f.sectiuni[sec].variante[intrebare] = qint16(r.value(2).toInt());
        ++gasite;
    }
    r.finish();
    int asteptate = 0;
    for (const SectiuneArhivata& sec : f.sectiuni)
        asteptate += sec.variante.size();
    if (gasite != asteptate)
        throw EroareArhiva(
            QStringLiteral("Arhiva '%1': fisa %2 are raspunsuri lipsa.").arg(m_cale).arg(f.id));
}

void Arhiva::citesteEvenimente(FisaArhivata& f)
{
    QSqlQuery& q =
        interogare("SELECT tip, moment, cale, imprimanta FROM evenimente WHERE fisa_id = ? ORDER BY nr");
    executa(q, {f.id}, "citirea evenimentelor");
    while (q.next())
        f.evenimente.append({tipDinText(q.value(0).toString()), momentDinText(q.value(1).toString()),
                             q.value(2).toString(), q.value(3).toString()});
    q.finish();
}

QList<qint64> Arhiva::iduri()
{
    QList<qint64> rezultat;
    if (m_goala)
        return rezultat;
    QSqlQuery& q = interogare("SELECT id FROM fise ORDER BY id");
    executa(q, {}, "citirea listei de fise");
    while (q.next())
        rezultat.append(q.value(0).toLongLong());
    q.finish();
    return rezultat;
}

QList<FisaArhivata> Arhiva::toate()
{
    QList<FisaArhivata> fise;
    for (qint64 id : iduri())
        if (auto f = citeste(id))
            fise.append(*f);
    return fise;
}

std::optional<FisaArhivata> Arhiva::ultimaNeterminata(const QString& sha256Chestionar)
{
    const QList<qint64> iduri = neterminate(sha256Chestionar);
    return iduri.isEmpty() ? std::nullopt : citeste(iduri.first());
}

QList<qint64> Arhiva::neterminate(const QString& sha256Chestionar)
{
    QList<qint64> iduri;
    if (m_goala)
        return iduri;
    QSqlQuery& q = interogare("SELECT id FROM fise WHERE chestionar_sha256 = ? AND stare = 'neterminata' "
                              "AND inchisa = 0 ORDER BY modificata DESC, id DESC");
    executa(q, {text(sha256Chestionar)}, "cautarea fiselor neterminate");
    while (q.next())
        iduri.append(q.value(0).toLongLong());
    q.finish();
    return iduri;
}

RaportImport Arhiva::importa(const QList<FisaArhivata>& fise)
{
    verificaScriere();
    RaportImport raport;
    inTranzactie([&] {
        QSet<QUuid> vazute;
        for (int i = 0; i < fise.size(); ++i) {
            const FisaArhivata& f = fise[i];
            QSqlQuery& dupaUid = interogare("SELECT id FROM fise WHERE uid = ?");
            executa(dupaUid, {f.uid.toString(QUuid::WithoutBraces)}, "cautarea fisei");
            const bool exista = dupaUid.next();
            const qint64 idExistent = exista ? dupaUid.value(0).toLongLong() : 0;
            dupaUid.finish();
            if (exista || vazute.contains(f.uid)) {
                raport.sarite.append(
                    exista ? QStringLiteral(
                                 "Fisa %1 din fisier (id %2) exista deja in arhiva (id %3); a fost sarita.")
                                 .arg(i + 1)
                                 .arg(f.id)
                                 .arg(idExistent)
                           : QStringLiteral(
                                 "Fisa %1 din fisier (id %2) apare de doua ori in fisier; a fost sarita.")
                                 .arg(i + 1)
                                 .arg(f.id));
                continue;
            }
            vazute.insert(f.uid);
            QSqlQuery& dupaId = interogare("SELECT 1 FROM fise WHERE id = ?");
            executa(dupaId, {f.id}, "cautarea fisei");
            const bool idOcupat = dupaId.next();
            dupaId.finish();
            raport.adaugate.append(scrieFisa(f, idOcupat ? 0 : f.id));
        }
    });
    return raport;
}

QList<VersiuneFisa> Arhiva::versiuni(qint64 id)
{
    QList<VersiuneFisa> rezultat;
    if (m_goala)
        return rezultat;
    QSqlQuery& q =
        interogare("SELECT nr, moment, cale, continut FROM versiuni WHERE fisa_id = ? ORDER BY nr");
    executa(q, {id}, "citirea versiunilor");
    while (q.next()) {
        VersiuneFisa v;
        v.nr = q.value(0).toInt();
        v.moment = momentDinText(q.value(1).toString());
        v.cale = q.value(2).toString();
        const QJsonDocument doc = QJsonDocument::fromJson(q.value(3).toString().toUtf8());
        try {
            if (!doc.isObject())
                throw EroareArhiva(QString());
            v.continut = FisaDinJson(doc.object());
        } catch (const EroareArhiva&) {
            q.finish();
            throw EroareArhiva(QStringLiteral("Arhiva '%1': versiunea %2 a fisei %3 este deteriorata.")
                                   .arg(m_cale)
                                   .arg(v.nr)
                                   .arg(id));
        }
        rezultat.append(v);
    }
    q.finish();
    return rezultat;
}

QList<RandArhiva> Arhiva::lista()
{
    QList<RandArhiva> randuri;
    if (m_goala)
        return randuri;
    // One read transaction: a write of another program between the statements is seen
    // by all or by none. Each table is read once in its own order and the rows put
    // together here, which spares the engine a lookup per row.
    executa(interogare("BEGIN"), {}, "citirea listei de fise");
    try {
        QHash<qint64, qsizetype> unde;
        QList<QDateTime> schimbari;
        citesteFiseLista(randuri, unde, schimbari);
        citesteStariLista(randuri, unde, schimbari);
        citesteSectiuniLista(randuri, unde);
        executa(interogare("COMMIT"), {}, "citirea listei de fise");
    } catch (...) {
        QSqlQuery(m_bd).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    std::sort(randuri.begin(), randuri.end(), [](const RandArhiva& a, const RandArhiva& b) {
        return a.modificata != b.modificata ? a.modificata > b.modificata : a.id > b.id;
    });
    return randuri;
}

// The rows with the status the record gives (saved or not), their places by id and
// the moments of their last changes, for the status the events then give.
void Arhiva::citesteFiseLista(QList<RandArhiva>& randuri, QHash<qint64, qsizetype>& unde,
                              QList<QDateTime>& schimbari)
{
    QSqlQuery& q = interogare("SELECT id, uid, anterioara, nume, prenume, varsta, data_completarii, "
                              "nume_completator, functia_loc_munca, tip_handicap, adresa, stare, creata, "
                              "modificata, schimbata FROM fise");
    executa(q, {}, "citirea listei de fise");
    while (q.next()) {
        RandArhiva r;
        r.id = q.value(0).toLongLong();
        r.uid = QUuid::fromString(q.value(1).toString());
        r.anterioara = uidDinText(q.value(2));
        r.nume = q.value(3).toString();
        r.prenume = q.value(4).toString();
        r.varsta = q.value(5).toString();
        r.dataCompletarii = q.value(6).toString();
        r.numeCompletator = q.value(7).toString();
        r.functiaLocMunca = q.value(8).toString();
        r.tipHandicap = q.value(9).toString();
        r.adresa = q.value(10).toString();
        r.stare = stareDinText(q.value(11).toString()) == StareFisa::Salvata ? StareRand::Salvata
                                                                             : StareRand::Neterminata;
        r.creata = momentDinText(q.value(12).toString());
        r.modificata = momentDinText(q.value(13).toString());
        r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
        unde.insert(r.id, randuri.size());
        randuri.append(std::move(r));
        schimbari.append(momentDinText(q.value(14).toString()));
    }
    q.finish();
}

// The status each row shows, from its last save and its last print.
void Arhiva::citesteStariLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde,
                               const QList<QDateTime>& schimbari)
{
    QList<QString> salvari(randuri.size()), tiparari(randuri.size());
    QSqlQuery& q = interogare("SELECT fisa_id, tip, moment FROM evenimente");
    executa(q, {}, "citirea istoricului");
    while (q.next()) {
        const auto it = unde.constFind(q.value(0).toLongLong());
        if (it == unde.constEnd())
            continue;
        // The columns' form sorts as it reads.
        QString& ultima =
            tipDinText(q.value(1).toString()) == TipEveniment::Tiparire ? tiparari[*it] : salvari[*it];
        const QString moment = q.value(2).toString();
        if (moment > ultima)
            ultima = moment;
    }
    q.finish();
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        RandArhiva& r = randuri[i];
        const StareFisa stare = r.stare == StareRand::Salvata ? StareFisa::Salvata : StareFisa::Neterminata;
        r.stare = StareRandului(stare, schimbari.value(i), r.modificata, momentDinText(salvari[i]),
                                momentDinText(tiparari[i]));
    }
}

void Arhiva::citesteSectiuniLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde)
{
    QSqlQuery& q =
        interogare("SELECT fisa_id, nr, titlu, punctata, punctaj, punctaj_maxim, procent FROM sectiuni");
    executa(q, {}, "citirea rezultatelor");
    while (q.next()) {
        const auto it = unde.constFind(q.value(0).toLongLong());
        const int nr = q.value(1).toInt();
        if (it == unde.constEnd() || nr < 0 || nr >= kMaxSectiuni)
            continue;
        QList<RezultatRand>& sectiuni = randuri[*it].sectiuni;
        if (sectiuni.size() <= nr)
            sectiuni.resize(nr + 1);
        sectiuni[nr] = {q.value(2).toString(), q.value(3).toInt() != 0, qint16(q.value(4).toInt()),
                        qint16(q.value(5).toInt()), float(q.value(6).toDouble())};
    }
    q.finish();
}

std::optional<QUuid> Arhiva::uidFisei(qint64 id)
{
    QSqlQuery& q = interogare("SELECT uid FROM fise WHERE id = ?");
    executa(q, {id}, "cautarea fisei");
    std::optional<QUuid> uid;
    if (q.next())
        uid = QUuid::fromString(q.value(0).toString());
    q.finish();
    return uid;
}

void Arhiva::leaga(qint64 id, qint64 anterioaraId)
{
    verificaScriere();
    inTranzactie([&] {
        const std::optional<QUuid> uid = uidFisei(id);
        if (!uid)
            throw EroareArhiva(QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(id).arg(m_cale));
        QUuid anterioara;
        if (anterioaraId != 0) {
            if (anterioaraId == id)
                throw EroareArhiva(QStringLiteral("Fisa %1 nu poate fi legata de ea insasi.").arg(id));
            const std::optional<QUuid> gasita = uidFisei(anterioaraId);
            if (!gasita)
                throw EroareArhiva(
                    QStringLiteral("Fisa %1 nu exista in arhiva '%2'.").arg(anterioaraId).arg(m_cale));
            anterioara = *gasita;
            // Going back from the earlier one must never come to this one.
            QSqlQuery& inapoi = interogare("SELECT anterioara FROM fise WHERE uid = ?");
            QSet<QUuid> vazute;
            for (QUuid pas = anterioara; !pas.isNull() && !vazute.contains(pas);) {
                if (pas == *uid)
                    throw EroareArhiva(
                        QStringLiteral("Fisa %1 nu poate urma dupa fisa %2: fisa %2 urmeaza deja dupa ea.")
                            .arg(id)
                            .arg(anterioaraId));
                vazute.insert(pas);
                executa(inapoi, {pas.toString(QUuid::WithoutBraces)}, "cautarea legaturilor");
                pas = inapoi.next() ? uidDinText(inapoi.value(0)) : QUuid();
                inapoi.finish();
            }
        }
        executa(interogare("UPDATE fise SET anterioara = ? WHERE id = ?"), {uidSauNull(anterioara), id},
                "legarea fiselor");
    });
}

// Ids with their typed date and beginning (columns 0, 1, 2), in the order of a child's
// evaluations.
QList<qint64> Arhiva::ordoneaza(QSqlQuery& q)
{
    struct Loc {
        QDate zi;
        QDateTime creata;
        qint64 id;
    };
    QList<Loc> locuri;
    while (q.next()) {
        const QDateTime creata = momentDinText(q.value(2).toString());
        locuri.append({ZiuaEvaluarii(q.value(1).toString(), creata), creata, q.value(0).toLongLong()});
    }
    q.finish();
    std::sort(locuri.begin(), locuri.end(), [](const Loc& a, const Loc& b) {
        return std::tie(a.zi, a.creata, a.id) < std::tie(b.zi, b.creata, b.id);
    });
    QList<qint64> iduri;
    for (const Loc& l : locuri)
        iduri.append(l.id);
    return iduri;
}

QList<qint64> Arhiva::evaluariCopil(qint64 id)
{
    if (m_goala)
        return {};
    // The links taken both ways, followed from this evaluation as far as they go.
    QSqlQuery& q = interogare(
        "WITH RECURSIVE muchii (de, la) AS ("
        "  SELECT uid, anterioara FROM fise WHERE anterioara IS NOT NULL"
        "  UNION ALL SELECT anterioara, uid FROM fise WHERE anterioara IS NOT NULL), "
        "lant (uid) AS ("
        "  SELECT uid FROM fise WHERE id = ?"
        "  UNION SELECT muchii.la FROM muchii JOIN lant ON muchii.de = lant.uid) "
        "SELECT fise.id, fise.data_completarii, fise.creata FROM fise JOIN lant ON fise.uid = lant.uid");
    executa(q, {id}, "cautarea evaluarilor copilului");
    return ordoneaza(q);
}

QList<qint64> Arhiva::aceleasiNume(qint64 id)
{
    if (m_goala)
        return {};
    QSqlQuery& q = interogare(
        "SELECT alta.id, alta.data_completarii, alta.creata FROM fise alta JOIN fise aceasta "
        "ON alta.nume = aceasta.nume AND alta.prenume = aceasta.prenume "
        "WHERE aceasta.id = ? AND alta.id <> aceasta.id AND (aceasta.nume <> '' OR aceasta.prenume <> '')");
    executa(q, {id}, "cautarea fiselor cu acelasi nume");
    QList<qint64> iduri = ordoneaza(q);
    const QList<qint64> legate = evaluariCopil(id);
    iduri.removeIf([&](qint64 i) { return legate.contains(i); });
    return iduri;
}

void Arhiva::sterge(const QList<qint64>& ids)
{
    verificaScriere();
    // The locks are held until the end, so that no program takes one of these up
    // while they are being deleted.
    std::vector<std::unique_ptr<QLockFile>> lacate;
    for (qint64 id : ids) {
        const std::optional<QUuid> uid = uidFisei(id);
        if (!uid)
            continue;
        auto lacat = std::make_unique<QLockFile>(CaleLacatFisa(m_cale, *uid));
        lacat->setStaleLockTime(0);
        if (!lacat->tryLock(0))
            throw EroareArhiva(
                QStringLiteral(
                    "Fisa %1 este deschisa in program si nu poate fi stearsa. Nicio fisa nu a fost "
                    "stearsa.")
                    .arg(id));
        lacate.push_back(std::move(lacat));
    }
    inTranzactie([&] {
        for (qint64 id : ids) {
            executa(interogare("UPDATE fise SET anterioara = (SELECT anterioara FROM fise WHERE id = ?) "
                               "WHERE anterioara = (SELECT uid FROM fise WHERE id = ?)"),
                    {id, id}, "pastrarea legaturilor");
            executa(interogare("DELETE FROM fise WHERE id = ?"), {id}, "stergerea fisei");
        }
    });
    golesteJurnalul();
}

// After a delete. A program reading at that moment keeps part of the journal; it is
// asked again a few times, then left for the next delete or the last program to close
// the archive, which empty it too.
void Arhiva::golesteJurnalul()
{
    for (int incercare = 0; incercare < 20; ++incercare) {
        try {
            if (GolesteJurnalul(m_bd))
                return;
        } catch (const QSqlError& e) {
            throw EroareArhiva(QStringLiteral("Arhiva '%1': golirea jurnalului nu a reusit: %2.")
                                   .arg(m_cale, MotivSql(e, m_cale)));
        }
        QThread::msleep(50);
    }
}
