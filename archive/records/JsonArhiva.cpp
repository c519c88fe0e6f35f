/*
 * Turns evaluations, their saved versions and the questionnaire editions into one JSON document
 * and reads it back, throwing EroareArhiva at the first thing found wrong. Reading goes from the
 * outside in: size, syntax, the check on the raw bytes, format and version, each record through
 * small typed readers, then the links between records, which need the whole list, and the
 * editions. A Loc travels down with the values so that an error can name its record and field. The
 * writers and readers agree on member names by hand, so a name changed on one side must be changed
 * on the other.
 */
#include "archive/records/JsonArhiva.h"

#include "archive/records/ChestionareJson.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonExact.h"
#include "archive/records/LimiteArhiva.h"
#include "archive/records/TextControl.h"
#include "archive/records/ValoriArhiva.h"
#include "questionnaire/TipulSectiune.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const QString kFormat = QString::fromLatin1(kFormatJsonArhiva);
constexpr int kVersiuneFormat = kVersiuneJsonArhiva;

QJsonObject sectiuneInJson(const SectiuneArhivata& s)
{
    QJsonArray variante;
    for (qint16 v : s.variante)
        variante.append(v);
    return {{"titlu", s.titlu},
            {"punctata", s.punctata},
            {"punctaj", s.punctaj},
            {"punctaj_maxim", s.punctajMaxim},
            {"procent", double(s.procent)},
            {"intrebare_curenta", s.intrebareCurenta},
            {"variante", variante}};
}

QJsonObject evenimentInJson(const EvenimentFisa& e)
{
    QJsonObject o{{"tip", TextTipEveniment(e.tip)}, {"moment", TextMoment(e.moment)}};
    if (e.tip == TipEveniment::Salvare)
        o.insert("cale", e.cale);
    else
        o.insert("imprimanta", e.imprimanta);
    return o;
}

// Where in a record the reader is, for the message when something there is wrong.
// Where a value lies in the file, for the messages. The path is put together only when
// a message needs it: a record has a few hundred values, and nearly every file is right.
class Loc
{
public:
    // The root of a path. fisa counts records from 1; 0 stands for the file itself, which changes
    // how the message begins. The name is empty for a whole record.
    Loc(int fisa, QString camp) : m_fisa(fisa), m_nume(std::move(camp)) {}
    // Both keep this one: they live no longer than the call they are made for.
    Loc camp(const QString& nume) const { return Loc(this, nume, -1); }
    Loc element(qsizetype i) const { return Loc(this, QString(), i); }
    [[noreturn]] void esec(const QString& motiv) const
    {
        // Both texts go into one arg call so that they are filled in together: a '%1' inside a
        // field name or a reason stays as it is instead of being taken for a place to fill.
        if (m_fisa == 0)
            throw EroareArhiva(QStringLiteral("Fisierul, campul '%1': %2.").arg(cale(), motiv));
        throw EroareArhiva(
            QStringLiteral("Fisa %1 din fisier, campul '%2': %3.").arg(m_fisa).arg(cale(), motiv));
    }

private:
    Loc(const Loc* parinte, QString nume, qsizetype index)
        : m_fisa(parinte->m_fisa), m_parinte(parinte), m_nume(std::move(nume)), m_index(index)
    {
    }

    // Climbs to the root and builds the text on the way back. From the root of a record,
    // camp("sectiuni"), element(2) and camp("titlu") give in turn sectiuni, sectiuni[2] and
    // sectiuni[2].titlu; indexes count from 0 although records count from 1.
    QString cale() const
    {
        if (m_parinte == nullptr)
            return m_nume;
        const QString inainte = m_parinte->cale();
        if (m_index >= 0)
            return inainte + QStringLiteral("[%1]").arg(m_index);
        return inainte.isEmpty() ? m_nume : inainte + QLatin1Char('.') + m_nume;
    }

    int m_fisa;
    // Not owned: null marks the root, and a parent must outlive its children. That is why the
    // readers keep the Loc of a list in a local variable while they go through its elements.
    const Loc* m_parinte = nullptr;
    QString m_nume;
    qsizetype m_index = -1;
};

// A member that is there but null passes here and is refused by the type check that follows, so
// the message speaks of its type and not of its absence.
QJsonValue membru(const QJsonObject& o, const QString& nume, const Loc& loc)
{
    const auto it = o.constFind(nume);
    if (it == o.constEnd())
        loc.camp(nume).esec(QStringLiteral("lipseste"));
    return *it;
}

QString textDin(const QJsonValue& v, const Loc& loc)
{
    if (!v.isString())
        loc.esec(QStringLiteral("trebuie sa fie un text"));
    return v.toString();
}

// A text the program's own boxes could have given: no longer than they take, and
// without characters that would steer a terminal or turn the text around on screen.
QString textCititDin(const QJsonValue& v, const Loc& loc, qsizetype maxim)
{
    const QString text = textDin(v, loc);
    if (text.size() > maxim)
        loc.esec(QStringLiteral("are mai mult de %1 de caractere").arg(maxim));
    if (const qsizetype poz = PrimulCaracterInterzis(text); poz >= 0)
        loc.esec(QStringLiteral("are la pozitia %1 un caracter de control (U+%2), pe care programul nu il "
                                "scrie niciodata")
                     .arg(poz + 1)
                     .arg(text[poz].unicode(), 4, 16, QLatin1Char('0')));
    return text;
}

bool booleanDin(const QJsonValue& v, const Loc& loc)
{
    if (!v.isBool())
        loc.esec(QStringLiteral("trebuie sa fie true sau false"));
    return v.toBool();
}

qint64 intregDin(const QJsonValue& v, const Loc& loc, qint64 minim, qint64 maxim)
{
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::trunc(d) || d < double(minim) || d > double(maxim))
        loc.esec(QStringLiteral("trebuie sa fie un numar intreg intre %1 si %2").arg(minim).arg(maxim));
    return qint64(d);
}

// A caller that gives no bounds gets the whole qint16 range. Bounds that are given must stay
// inside it, or the cast would change an accepted number.
qint16 intreg16Din(const QJsonValue& v, const Loc& loc, qint64 minim = std::numeric_limits<qint16>::min(),
                   qint64 maxim = std::numeric_limits<qint16>::max())
{
    return qint16(intregDin(v, loc, minim, maxim));
}

QJsonArray listaDin(const QJsonValue& v, const Loc& loc, qsizetype maxim)
{
    if (!v.isArray())
        loc.esec(QStringLiteral("trebuie sa fie o lista"));
    const QJsonArray a = v.toArray();
    if (a.size() > maxim)
        loc.esec(QStringLiteral("are mai mult de %1 elemente").arg(maxim));
    return a;
}

QJsonObject obiectDin(const QJsonValue& v, const Loc& loc)
{
    if (!v.isObject())
        loc.esec(QStringLiteral("trebuie sa fie un obiect"));
    return v.toObject();
}

QDateTime momentDin(const QJsonValue& v, const Loc& loc)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?Z$"));
    const QString text = textDin(v, loc);
    const QDateTime m = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Both tests are needed: Qt's ISO reading also takes forms without Z, such as local time or an
    // offset, which the pattern refuses, while 2026-02-30T10:00:00Z fits the pattern and only
    // isValid refuses it.
    if (!forma.match(text).hasMatch() || !m.isValid())
        loc.esec(QStringLiteral("trebuie sa fie un moment UTC de forma 2026-03-14T09:26:53.589Z"));
    return m.toUTC();
}

SectiuneArhivata sectiuneDin(const QJsonValue& v, const Loc& loc)
{
    const QJsonObject o = obiectDin(v, loc);
    SectiuneArhivata s;
    s.titlu = textCititDin(membru(o, "titlu", loc), loc.camp("titlu"), kLungimeMaximaText);
    s.punctata = booleanDin(membru(o, "punctata", loc), loc.camp("punctata"));
    s.punctaj = intreg16Din(membru(o, "punctaj", loc), loc.camp("punctaj"));
    s.punctajMaxim = intreg16Din(membru(o, "punctaj_maxim", loc), loc.camp("punctaj_maxim"));
    const QJsonValue procent = membru(o, "procent", loc);
    s.procent = float(procent.toDouble());
    // Tested after narrowing: 1e300 is a finite double but not a finite float.
    if (!procent.isDouble() || !std::isfinite(s.procent))
        loc.camp("procent").esec(QStringLiteral("trebuie sa fie un numar"));
    // Only the general limit is tested here; the section's own is compared once its answers are
    // read. With 3 answers, 0 to 3 pass and 4 is refused.
    s.intrebareCurenta =
        intreg16Din(membru(o, "intrebare_curenta", loc), loc.camp("intrebare_curenta"), 0, kMaxIntrebari);
    const Loc locVariante = loc.camp("variante");
    const QJsonArray variante = listaDin(membru(o, "variante", loc), locVariante, kMaxIntrebari);
    for (qsizetype i = 0; i < variante.size(); ++i)
        s.variante.append(intreg16Din(variante[i], locVariante.element(i), 0, kMaxVariante - 1));
    // One past the last question is where a finished section stands.
    if (s.intrebareCurenta > s.variante.size())
        loc.camp("intrebare_curenta").esec(QStringLiteral("trece de ultima intrebare a sectiunii"));
    return s;
}

EvenimentFisa evenimentDin(const QJsonValue& v, const Loc& loc)
{
    const QJsonObject o = obiectDin(v, loc);
    EvenimentFisa e;
    // The kind is read first because it decides which other member must be there: cale for a save,
    // imprimanta for a printing. The words come from TextTipEveniment, as in evenimentInJson, so
    // both sides use the same ones.
    const QString tip = textDin(membru(o, "tip", loc), loc.camp("tip"));
    if (tip == TextTipEveniment(TipEveniment::Salvare)) {
        e.tip = TipEveniment::Salvare;
        e.cale = textCititDin(membru(o, "cale", loc), loc.camp("cale"), kLungimeMaximaCale);
    } else if (tip == TextTipEveniment(TipEveniment::Tiparire)) {
        e.tip = TipEveniment::Tiparire;
        e.imprimanta =
            textCititDin(membru(o, "imprimanta", loc), loc.camp("imprimanta"), kLungimeMaximaImprimanta);
    } else {
        loc.camp("tip").esec(QStringLiteral("trebuie sa fie \"salvare\" sau \"tiparire\""));
    }
    e.moment = momentDin(membru(o, "moment", loc), loc.camp("moment"));
    return e;
}

// Walks the same table FisaInJson writes from, each entry pairing a member's name with a pointer
// to the field it fills. Every entry is required, so one added to the table is at once demanded of
// files written without it.
void persoanaDin(const QJsonValue& v, const Loc& loc, FisaArhivata& f)
{
    const QJsonObject o = obiectDin(v, loc);
    for (const ColoanaPersoana& camp : ColoanePersoana()) {
        const QString nume = QString::fromLatin1(camp.nume);
        f.*camp.camp = textCititDin(membru(o, nume, loc), loc.camp(nume), kLungimeMaximaDatePersoana);
    }
}

void verificaPozitia(const FisaArhivata& f, const Loc& loc);

// Reads the content of a record, whether it stands in the list or inside a version. A member named
// versiuni is not looked at here: versiuniDin reads it for a record, versiuneDin refuses it inside
// a version.
FisaArhivata fisaDin(const QJsonObject& o, const Loc& loc)
{
    FisaArhivata f;
    // Up to 2^53 a double holds every whole number exactly, which the comparison in intregDin
    // relies on.
    f.id = intregDin(membru(o, "id", loc), loc.camp("id"), 1, qint64(1) << 53);
    f.uid = QUuid::fromString(textDin(membru(o, "uid", loc), loc.camp("uid")));
    // fromString gives a null QUuid for text it cannot read, so this one test also catches
    // malformed text.
    if (f.uid.isNull())
        loc.camp("uid").esec(QStringLiteral("trebuie sa fie un identificator UUID"));
    // Files of older versions have no link and no moment of the last change.
    if (const QJsonValue anterioara = o.value("anterioara");
        !anterioara.isUndefined() && !anterioara.isNull()) {
        f.anterioara = QUuid::fromString(textDin(anterioara, loc.camp("anterioara")));
        if (f.anterioara.isNull())
            loc.camp("anterioara").esec(QStringLiteral("trebuie sa fie un identificator UUID"));
    }
    f.creata = momentDin(membru(o, "creata", loc), loc.camp("creata"));
    f.modificata = momentDin(membru(o, "modificata", loc), loc.camp("modificata"));
    if (const QJsonValue schimbata = o.value("schimbata"); !schimbata.isUndefined() && !schimbata.isNull())
        f.schimbata = momentDin(schimbata, loc.camp("schimbata"));
    const QString stare = textDin(membru(o, "stare", loc), loc.camp("stare"));
    if (stare != TextStare(StareFisa::Neterminata) && stare != TextStare(StareFisa::Salvata))
        loc.camp("stare").esec(QStringLiteral("trebuie sa fie \"neterminata\" sau \"salvata\""));
    f.stare = stare == TextStare(StareFisa::Salvata) ? StareFisa::Salvata : StareFisa::Neterminata;
    f.inchisa = booleanDin(membru(o, "inchisa", loc), loc.camp("inchisa"));
    persoanaDin(membru(o, "persoana", loc), loc.camp("persoana"), f);
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    f.sha256Chestionar = textDin(membru(o, "chestionar_sha256", loc), loc.camp("chestionar_sha256"));
    if (!hex.match(f.sha256Chestionar).hasMatch())
        loc.camp("chestionar_sha256").esec(QStringLiteral("trebuie sa aiba 64 de cifre hexazecimale mici"));
    // These two ranges are the general limits only; whether the position exists in this evaluation
    // is for verificaPozitia, which must run after the sections are read.
    f.sectiuneCurenta =
        intreg16Din(membru(o, "sectiune_curenta", loc), loc.camp("sectiune_curenta"), 0, kMaxSectiuni - 1);
    f.intrebareCurenta =
        intreg16Din(membru(o, "intrebare_curenta", loc), loc.camp("intrebare_curenta"), 0, kMaxIntrebari);
    const Loc locSectiuni = loc.camp("sectiuni");
    const QJsonArray sectiuni = listaDin(membru(o, "sectiuni", loc), locSectiuni, kMaxSectiuni);
    for (qsizetype i = 0; i < sectiuni.size(); ++i)
        f.sectiuni.append(sectiuneDin(sectiuni[i], locSectiuni.element(i)));
    const Loc locEvenimente = loc.camp("evenimente");
    const QJsonArray evenimente = listaDin(membru(o, "evenimente", loc), locEvenimente, kMaxEvenimente);
    for (qsizetype i = 0; i < evenimente.size(); ++i)
        f.evenimente.append(evenimentDin(evenimente[i], locEvenimente.element(i)));
    verificaPozitia(f, loc);
    return f;
}

FisaArhivata fisaDin(const QJsonValue& v, int nr)
{
    // toObject would turn another type into an empty object, and the message would then complain
    // of a missing id.
    if (!v.isObject())
        throw EroareArhiva(QStringLiteral("Fisa %1 din fisier nu este un obiect JSON.").arg(nr));
    return fisaDin(v.toObject(), Loc(nr, QString()));
}

QJsonObject versiuneInJson(const VersiuneFisa& v)
{
    // The content goes through the FisaInJson that takes no versions, so a version is never nested
    // in a version, which versiuneDin would refuse.
    return {{"nr", v.nr},
            {"moment", TextMoment(v.moment)},
            {"cale", v.cale},
            {"continut", FisaInJson(v.continut)}};
}

// A version is the same evaluation as it was: the same uid, no versions of its own, no
// link to itself.
VersiuneFisa versiuneDin(const QJsonValue& v, const Loc& loc, const QUuid& uid)
{
    const QJsonObject o = obiectDin(v, loc);
    VersiuneFisa versiune;
    versiune.nr = int(intregDin(membru(o, "nr", loc), loc.camp("nr"), 1, std::numeric_limits<int>::max()));
    versiune.moment = momentDin(membru(o, "moment", loc), loc.camp("moment"));
    versiune.cale = textCititDin(membru(o, "cale", loc), loc.camp("cale"), kLungimeMaximaCale);
    const Loc locContinut = loc.camp("continut");
    const QJsonObject continut = obiectDin(membru(o, "continut", loc), locContinut);
    if (continut.contains(QLatin1String("versiuni")))
        locContinut.camp("versiuni").esec(QStringLiteral("o versiune nu are la randul ei versiuni"));
    versiune.continut = fisaDin(continut, locContinut);
    if (versiune.continut.uid != uid)
        locContinut.camp("uid").esec(QStringLiteral("nu este cel al fisei"));
    if (versiune.continut.anterioara == uid)
        locContinut.camp("anterioara").esec(QStringLiteral("numeste chiar aceasta fisa"));
    return versiune;
}

// Files of the first version have none; the numbers go up as the saves did.
QList<VersiuneFisa> versiuniDin(const QJsonObject& o, const Loc& loc, const QUuid& uid)
{
    QList<VersiuneFisa> versiuni;
    const QJsonValue valoare = o.value("versiuni");
    // Only a missing member means no versions; a null goes on to listaDin and is refused.
    if (valoare.isUndefined())
        return versiuni;
    const Loc locVersiuni = loc.camp("versiuni");
    const QJsonArray lista = listaDin(valoare, locVersiuni, kMaxVersiuni);
    versiuni.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Loc locVersiune = locVersiuni.element(i);
        versiuni.append(versiuneDin(lista[i], locVersiune, uid));
        // Strictly rising, with gaps allowed: 1, 4, 7 passes, while 1, 4, 4 is refused at
        // versiuni[2].nr. No number can therefore repeat within an evaluation.
        if (i > 0 && versiuni[i].nr <= versiuni[i - 1].nr)
            locVersiune.camp("nr").esec(
                QStringLiteral("trebuie sa fie mai mare decat al versiunii dinainte"));
    }
    return versiuni;
}

FisaCuVersiuni fisaCuVersiuniDin(const QJsonValue& v, int nr)
{
    // fisaDin comes first: it makes sure that v is an object before toObject is used on it below,
    // and it gives the uid that the versions are compared with.
    FisaCuVersiuni f{fisaDin(v, nr), {}};
    f.versiuni = versiuniDin(v.toObject(), Loc(nr, QString()), f.fisa.uid);
    return f;
}

// The open section is one of the evaluation's, its question one of that section's.
// An evaluation without sections (no questionnaire was ever loaded) has no position.
void verificaPozitia(const FisaArhivata& f, const Loc& loc)
{
    if (f.sectiuni.isEmpty())
        return;
    // Must come before the next test, which indexes sectiuni with this value; esec throws, so an
    // index past the end never gets there. A negative one is already refused by fisaDin. Without
    // the return above, an evaluation with no sections would fail here.
    if (f.sectiuneCurenta >= f.sectiuni.size())
        loc.camp("sectiune_curenta").esec(QStringLiteral("nu este una dintre sectiunile fisei"));
    if (f.intrebareCurenta > f.sectiuni[f.sectiuneCurenta].variante.size())
        loc.camp("intrebare_curenta").esec(QStringLiteral("trece de ultima intrebare a sectiunii curente"));
}

// Takes only the two identifiers from each record. The links inside saved versions are not
// followed; versiuneDin checks only that they do not name the evaluation itself.
void verificaLegaturile(const QList<FisaCuVersiuni>& fise)
{
    QList<LegaturaFisier> legaturi;
    legaturi.reserve(fise.size());
    for (const FisaCuVersiuni& f : fise)
        legaturi.append({f.fisa.uid, f.fisa.anterioara});
    VerificaLegaturileFisierului(legaturi);
}

} // namespace

QJsonObject FisaInJson(const FisaArhivata& f)
{
    QJsonObject persoana;
    for (const ColoanaPersoana& camp : ColoanePersoana())
        persoana.insert(QString::fromLatin1(camp.nume), f.*camp.camp);
    QJsonArray sectiuni;
    for (const SectiuneArhivata& s : f.sectiuni)
        sectiuni.append(sectiuneInJson(s));
    QJsonArray evenimente;
    for (const EvenimentFisa& e : f.evenimente)
        evenimente.append(evenimentInJson(e));
    QJsonObject o{{"id", f.id},
                  {"uid", TextUid(f.uid)},
                  {"creata", TextMoment(f.creata)},
                  {"modificata", TextMoment(f.modificata)},
                  {"stare", TextStare(f.stare)},
                  {"inchisa", f.inchisa},
                  {"persoana", persoana},
                  {"chestionar_sha256", f.sha256Chestionar},
                  {"sectiune_curenta", f.sectiuneCurenta},
                  {"intrebare_curenta", f.intrebareCurenta},
                  {"sectiuni", sectiuni},
                  {"evenimente", evenimente}};
    // Both optional members are left out when unset, not written as null; fisaDin takes their
    // absence as no link and no moment.
    if (!f.anterioara.isNull())
        o.insert("anterioara", TextUid(f.anterioara));
    if (f.schimbata.isValid())
        o.insert("schimbata", TextMoment(f.schimbata));
    return o;
}

QJsonObject FisaInJson(const FisaArhivata& fisa, const QList<VersiuneFisa>& versiuni)
{
    QJsonObject o = FisaInJson(fisa);
    if (versiuni.isEmpty())
        return o;
    QJsonArray lista;
    for (const VersiuneFisa& v : versiuni)
        lista.append(versiuneInJson(v));
    o.insert("versiuni", lista);
    return o;
}

FisaArhivata FisaDinJson(const QJsonObject& o, int nr)
{
    return fisaDin(o, Loc(nr, QString()));
}

// Links between records are not checked here, since one record cannot show a circle of several. A
// caller that reads records singly has to gather their pairs for VerificaLegaturileFisierului.
FisaCuVersiuni FisaCuVersiuniDinJson(const QJsonObject& o, int nr)
{
    return fisaCuVersiuniDin(o, nr);
}

// An evaluation evaluates again an earlier one, never itself and never, going back
// through the file, one that comes after it.
void VerificaLegaturileFisierului(const QList<LegaturaFisier>& fise)
{
    // The step back from each evaluation that has one. For a uid without an entry, be it a first
    // evaluation or one absent from the file, value() gives a null QUuid and the walk ends, so a
    // link leading out of the file is accepted.
    QHash<QUuid, QUuid> anterioara;
    for (const LegaturaFisier& f : fise)
        if (!f.anterioara.isNull())
            anterioara.insert(f.uid, f.anterioara);
    for (qsizetype i = 0; i < fise.size(); ++i) {
        const LegaturaFisier& f = fise[i];
        const Loc loc(int(i + 1), QStringLiteral("anterioara"));
        if (f.anterioara == f.uid)
            loc.esec(QStringLiteral("numeste chiar aceasta fisa"));
        // This set ends the walk when a circle does not contain f. If X names A, A names B and B
        // names A, the walk from X meets A, B, then A again and stops; the walk from A meets B,
        // then A itself, and the error is raised there.
        QSet<QUuid> vazute{f.uid};
        for (QUuid pas = f.anterioara; !pas.isNull(); pas = anterioara.value(pas)) {
            if (pas == f.uid)
                loc.esec(QStringLiteral("inchide un cerc de fise care se reevalueaza una pe alta"));
            if (vazute.contains(pas))
                break; // a circle further back, reported at a record of its own
            vazute.insert(pas);
        }
    }
}

void VerificaJsonExact(QByteArrayView json, int nr, const QString& camp)
{
    std::optional<ProblemaJson> problema = ProblemaJsonExact(json);
    if (!problema)
        return;
    QList<PasJson> cale = std::move(problema->cale);
    // For a piece of JSON checked on its own: camp goes in front so that the message gives the
    // path as seen from the record.
    if (!camp.isEmpty())
        cale.prepend({camp, -1});
    // The whole file: its records and editions named as the rest of the import names them.
    if (nr == 0 && cale.size() >= 2 && cale[1].element >= 0) {
        // The first two steps, the list and the index, become the record's number and only the
        // rest is named as the field: a problem under fise at index 4 is reported for record 5.
        const QString rest = CampJson(cale.mid(2));
        if (cale[0].membru == QLatin1String("fise"))
            Loc(int(cale[1].element + 1), rest).esec(problema->motiv);
        if (cale[0].membru == QLatin1String("chestionare"))
            throw EroareArhiva(QStringLiteral("Chestionarul %1 din fisier, campul '%2': %3.")
                                   .arg(cale[1].element + 1)
                                   .arg(rest, problema->motiv));
    }
    Loc(nr, CampJson(cale)).esec(problema->motiv);
}

QByteArray ScrieJsonArhiva(const QList<FisaArhivata>& fise, const QList<ChestionarArhivat>& chestionare)
{
    QList<FisaCuVersiuni> cuVersiuni;
    cuVersiuni.reserve(fise.size());
    // With an empty version list no versiuni member is written, so both forms of the export can
    // share one writer.
    for (const FisaArhivata& f : fise)
        cuVersiuni.append({f, {}});
    return ScrieJsonArhivaCuVersiuni(cuVersiuni, chestionare);
}

int VersiuneJsonArhiva(const QList<ChestionarArhivat>& chestionare)
{
    // One edition with dinFise set is enough for kVersiuneJsonArhiva. Otherwise, and for an empty
    // list, where any_of is false, the file gets the other number, so the version follows what the
    // file contains.
    return std::any_of(chestionare.begin(), chestionare.end(),
                       [](const ChestionarArhivat& c) { return c.dinFise; })
               ? kVersiuneJsonArhiva
               : kVersiuneJsonFaraEditiiDinFise;
}

QByteArray ScrieJsonArhivaCuVersiuni(const QList<FisaCuVersiuni>& fise,
                                     const QList<ChestionarArhivat>& chestionare)
{
    QJsonArray lista;
    for (const FisaCuVersiuni& f : fise)
        lista.append(FisaInJson(f.fisa, f.versiuni));
    QJsonObject radacina{{"format", kFormat}, {"versiune", VersiuneJsonArhiva(chestionare)}, {"fise", lista}};
    if (!chestionare.isEmpty())
        radacina.insert("chestionare", ChestionareInJson(chestionare));
    return QJsonDocument(radacina).toJson(QJsonDocument::Indented);
}

QList<FisaArhivata> CitesteJsonArhiva(const QByteArray& octeti, QList<ChestionarArhivat>* chestionare)
{
    QList<FisaArhivata> fise;
    // Versions are read and checked before they are dropped, so a file with a wrong version is
    // refused here too. The returned list lives until the loop ends, which lets the records be
    // moved out of it.
    for (FisaCuVersiuni& f : CitesteJsonArhivaCuVersiuni(octeti, chestionare))
        fise.append(std::move(f.fisa));
    return fise;
}

QList<FisaCuVersiuni> CitesteJsonArhivaCuVersiuni(const QByteArray& octeti,
                                                  QList<ChestionarArhivat>* chestionare)
{
    // Before parsing, so that an oversized file is refused without building its document in
    // memory.
    if (octeti.size() > kMarimeMaximaImport)
        throw EroareArhiva(MesajImportPreaMare());
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(octeti, &eroare);
    if (eroare.error != QJsonParseError::NoError)
        throw EroareArhiva(QStringLiteral("Fisierul nu este JSON valid: %1 (la octetul %2).")
                               .arg(eroare.errorString())
                               .arg(eroare.offset));
    // Works on the bytes, not on doc, once they are known to parse, and before a value is taken
    // from doc.
    VerificaJsonExact(octeti, 0);
    const Loc loc(0, QString());
    if (!doc.isObject())
        throw EroareArhiva(QStringLiteral("Fisierul nu este un export al arhivei Velmora."));
    const QJsonObject o = doc.object();
    if (o.value("format") != kFormat)
        throw EroareArhiva(
            QStringLiteral("Fisierul nu este un export al arhivei Velmora (campul 'format')."));
    // The range goes up to the largest int, not to kVersiuneFormat, so that a newer file gets the
    // message below instead of one about a number out of range.
    if (intregDin(membru(o, "versiune", loc), loc.camp("versiune"), 1, std::numeric_limits<int>::max()) >
        kVersiuneFormat)
        throw EroareArhiva(QStringLiteral("Fisierul a fost facut de o versiune mai noua a programului."));
    // The limit keeps i + 1 in the loop, the record's number counted from 1, within an int.
    const QJsonArray lista =
        listaDin(membru(o, "fise", loc), loc.camp("fise"), std::numeric_limits<int>::max());
    QList<FisaCuVersiuni> fise;
    fise.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i)
        fise.append(fisaCuVersiuniDin(lista[i], int(i + 1)));
    // Only after the loop, because a record may link to one that stands later in the list.
    verificaLegaturile(fise);
    if (o.contains(QLatin1String("chestionare"))) {
        // Read even when the caller gave no place for them, so that an error thrown here stops the
        // reading either way. The caller's list is assigned only afterwards: it stays as it was if
        // this throws or if the file has no such member.
        QList<ChestionarArhivat> citite = ChestionareDinJson(o.value(QLatin1String("chestionare")));
        if (chestionare)
            *chestionare = std::move(citite);
    }
    return fise;
}

QString MesajImportPreaMare()
{
    // Whole-number division: a limit that is not a multiple of 1 MiB would be shown rounded down.
    return QStringLiteral("Fisierul are mai mult de %1 MiB, cat poate avea un export al arhivei; pentru "
                          "arhive mai mari folositi copiile (velmora-arhiva backup si restore).")
        .arg(kMarimeMaximaImport / (1024 * 1024));
}
