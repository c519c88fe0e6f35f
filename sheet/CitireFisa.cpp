#include "sheet/CitireFisa.h"

#include <QRegularExpression>

EroareFisaCitita::EroareFisaCitita(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroareFisaCitita::mesaj() const
{
    return QString::fromStdString(what());
}

namespace
{

const QString kTitluStudiu = QStringLiteral("TELVIR- Studiul 'Sarnova' 2005");
const QString kTitluProgram = QStringLiteral("VELMORA");
const QString kSemnatura = QStringLiteral("Semnatura,");
const QString kSituatia = QStringLiteral("Situatia Centralizata:");
const QString kGrad = QStringLiteral("Grad de integrare ");
const QString kSufixVarsta = QStringLiteral(" ani");
const QString kInceputIntrebare = QStringLiteral("     ");
const QString kInceputVarianta = QStringLiteral("        ");
constexpr QChar kVertical = QChar(0x2502);
constexpr QChar kColtStangaJos = QChar(0x2514);

// The labels of the person texts, in the order the sheet prints them; the surname and the first
// name share the first one.
const QString kEticheteDate[] = {
    QStringLiteral("Nume si prenume: "),
    QStringLiteral("Varsta: "),
    QStringLiteral("Adresa: "),
    QStringLiteral("Tip si grad de handicap: "),
    QStringLiteral("Data completarii: "),
    QStringLiteral("Numele, prenumele persoanei care a completat grila: "),
    QStringLiteral("Functia si locul de munca: "),
};
constexpr int kNrEtichete = int(std::size(kEticheteDate));

[[noreturn]] void Refuza(const QString& mesaj)
{
    throw EroareFisaCitita(mesaj);
}

[[noreturn]] void RefuzaIncompleta(const QString& ce)
{
    Refuza(QStringLiteral("Fisa nu este intreaga: se termina inainte de %1.").arg(ce));
}

// The label starts the paragraph; a word processor may have dropped the space after it when
// nothing followed.
bool IncepeCu(const QString& paragraf, const QString& eticheta)
{
    return paragraf.startsWith(eticheta) || paragraf == eticheta.trimmed();
}

QString DupaEticheta(const QString& paragraf, const QString& eticheta)
{
    return paragraf.size() > eticheta.size() ? paragraf.mid(eticheta.size()) : QString();
}

bool EsteVarianta(const QString& p)
{
    if (!p.startsWith(kInceputVarianta) || p.size() < kInceputVarianta.size() + 1)
        return false;
    const QChar semn = p[kInceputVarianta.size()];
    if (semn != u'x' && semn != u'.')
        return false;
    return p.size() == kInceputVarianta.size() + 1 || p[kInceputVarianta.size() + 1] == u' ';
}

bool EsteIntrebare(const QString& p)
{
    return p.startsWith(kInceputIntrebare);
}

bool EstePunctaj(const QString& p)
{
    return p.startsWith(QStringLiteral("Punctaj maxim:"));
}

// The paragraphs read one by one, the empty ones counted: the sheet's layout sets empty
// paragraphs between its parts, which tells a variant from a question that looks like one.
class Paragrafe
{
public:
    explicit Paragrafe(const QStringList& paragrafe) : m_p(paragrafe) {}

    // The next paragraph that is not empty, with the empty ones before it in gol(); nullopt at
    // the end.
    std::optional<QString> urmator()
    {
        m_gol = 0;
        while (m_i < m_p.size() && m_p[m_i].isEmpty()) {
            ++m_i;
            ++m_gol;
        }
        if (m_i >= m_p.size())
            return std::nullopt;
        return Normalizat(m_p[m_i++]);
    }

    QString cere(const QString& ce)
    {
        const std::optional<QString> p = urmator();
        if (!p)
            RefuzaIncompleta(ce);
        return *p;
    }

    int gol() const { return m_gol; }

    // Every paragraph up to the next one that is not empty, the empty ones too.
    QStringList panaLaUrmatorul()
    {
        QStringList rezultat;
        while (m_i < m_p.size() && m_p[m_i].isEmpty())
            rezultat.append(m_p[m_i++]);
        return rezultat;
    }

    // The paragraph that urmator() gives next, not taken.
    std::optional<QString> priveste() const
    {
        qsizetype i = m_i;
        while (i < m_p.size() && m_p[i].isEmpty())
            ++i;
        return i < m_p.size() ? std::optional<QString>(Normalizat(m_p[i])) : std::nullopt;
    }

private:
    static QString Normalizat(QString p)
    {
        p.replace(QChar::LineSeparator, QLatin1Char('\n'));
        p.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        p.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return p;
    }

    const QStringList& m_p;
    qsizetype m_i = 0;
    int m_gol = 0;
};

void CitesteAntetul(Paragrafe& p)
{
    const std::optional<QString> studiu = p.urmator();
    const std::optional<QString> program = p.urmator();
    if (!studiu || !program || studiu->trimmed() != kTitluStudiu || program->trimmed() != kTitluProgram)
        Refuza(QStringLiteral("Documentul nu este o fisa de evaluare Velmora: nu incepe cu titlul fisei."));
}

// The value of each label runs to the next label: a line break a word processor made a
// paragraph is a line break again, and the empty paragraphs the layout puts after the last line
// are not part of it.
QString ValoareCamp(Paragrafe& p, const QString& primul, const QString& eticheta, const QString& urmatoarea)
{
    QStringList randuri{DupaEticheta(primul, eticheta)};
    while (true) {
        const QStringList goale = p.panaLaUrmatorul();
        const std::optional<QString> alt = p.priveste();
        if (!alt)
            RefuzaIncompleta(QStringLiteral("semnatura"));
        if (IncepeCu(*alt, urmatoarea))
            break;
        randuri.append(goale);
        randuri.append(*p.urmator());
    }
    return randuri.join(QLatin1Char('\n'));
}

void CitesteDatele(Paragrafe& p, FisaCitita& fisa)
{
    QString valori[kNrEtichete];
    QString paragraf = p.cere(QStringLiteral("datele persoanei"));
    for (int k = 0; k < kNrEtichete; ++k) {
        if (!IncepeCu(paragraf, kEticheteDate[k]))
            Refuza(QStringLiteral("Documentul nu este o fisa de evaluare Velmora: lipseste \"%1\".")
                       .arg(kEticheteDate[k].trimmed()));
        const QString urmatoarea = k + 1 < kNrEtichete ? kEticheteDate[k + 1] : kSemnatura;
        valori[k] = ValoareCamp(p, paragraf, kEticheteDate[k], urmatoarea);
        paragraf = p.cere(QStringLiteral("semnatura"));
    }
    if (paragraf.trimmed() != kSemnatura)
        Refuza(QStringLiteral("Documentul nu este o fisa de evaluare Velmora: lipseste semnatura."));

    // Surname and first name are printed joined by a space.
    const qsizetype spatiu = valori[0].indexOf(QLatin1Char(' '));
    fisa.persoana[int(CampPersoana::Nume)] = spatiu < 0 ? valori[0] : valori[0].left(spatiu);
    fisa.persoana[int(CampPersoana::Prenume)] = spatiu < 0 ? QString() : valori[0].mid(spatiu + 1);
    QString varsta = valori[1];
    if (varsta == kSufixVarsta.trimmed())
        varsta.clear();
    else if (varsta.endsWith(kSufixVarsta))
        varsta.chop(kSufixVarsta.size());
    else
        Refuza(QStringLiteral("Varsta din fisa nu este scrisa in ani: \"%1\".").arg(varsta));
    fisa.persoana[int(CampPersoana::Varsta)] = varsta;
    fisa.persoana[int(CampPersoana::Adresa)] = valori[2];
    fisa.persoana[int(CampPersoana::TipHandicap)] = valori[3];
    fisa.persoana[int(CampPersoana::DataCompletarii)] = valori[4];
    fisa.persoana[int(CampPersoana::NumeCompletator)] = valori[5];
    fisa.persoana[int(CampPersoana::FunctiaLocMunca)] = valori[6];
    for (const QString& text : fisa.persoana)
        if (text.size() > 32767)
            Refuza(
                QStringLiteral("Un text din datele persoanei este mai lung decat poate fi scris in fisa."));
}

QString NumeSectiune(const SectiuneCitita& s, qsizetype nr)
{
    return s.titlu.isEmpty() ? QStringLiteral("%1").arg(nr) : QStringLiteral("%1 (%2)").arg(nr).arg(s.titlu);
}

void VerificaLungimea(const QString& text, const QString& ce)
{
    if (text.size() > kLungimeMaximaText)
        Refuza(QStringLiteral("%1 are mai mult de %2 caractere: nu poate fi din chestionar.")
                   .arg(ce)
                   .arg(kLungimeMaximaText));
}

// A question's text or a variant's goes on in the paragraphs right after it that have no mark of
// their own: the line breaks a word processor turned into paragraphs.
QString Continuare(Paragrafe& p, QString text, QString& paragraf, const QString& ce)
{
    while (true) {
        paragraf = p.cere(ce);
        if (p.gol() > 0 || EsteVarianta(paragraf) || EsteIntrebare(paragraf) || EstePunctaj(paragraf))
            return text;
        text += QLatin1Char('\n') + paragraf;
    }
}

// False for a second variant marked "x".
bool CitesteMarcaj(IntrebareCitita& intrebare, const QString& paragraf)
{
    if (paragraf[kInceputVarianta.size()] == u'x') {
        if (intrebare.aleasa >= 0)
            return false;
        intrebare.aleasa = int(intrebare.variante.size());
    }
    intrebare.variante.append(paragraf.mid(kInceputVarianta.size() + 2));
    return true;
}

// Reads a question from its paragraph; paragraf is left at the first paragraph after it.
IntrebareCitita CitesteIntrebarea(Paragrafe& p, QString& paragraf, const QString& loc)
{
    IntrebareCitita intrebare;
    intrebare.text = Continuare(p, paragraf.mid(kInceputIntrebare.size()), paragraf, loc);
    // One empty paragraph before the first variant; four after the last before what follows.
    bool prima = true;
    while (EsteVarianta(paragraf) && (prima ? p.gol() < 4 : p.gol() == 0)) {
        prima = false;
        if (!CitesteMarcaj(intrebare, paragraf))
            Refuza(QStringLiteral("%1 are mai multe variante marcate cu \"x\".").arg(loc));
        if (intrebare.variante.size() > kMaxVariante)
            Refuza(QStringLiteral("%1 are mai mult de %2 variante.").arg(loc).arg(kMaxVariante));
        intrebare.variante.last() = Continuare(p, intrebare.variante.last(), paragraf, loc);
    }
    if (!intrebare.variante.isEmpty() && intrebare.aleasa < 0)
        Refuza(QStringLiteral("%1 nu are nicio varianta marcata cu \"x\".").arg(loc));
    VerificaLungimea(intrebare.text, loc);
    for (const QString& v : intrebare.variante)
        VerificaLungimea(v, QStringLiteral("O varianta din ") + loc.toLower());
    return intrebare;
}

void CitesteTotalurile(Paragrafe& p, SectiuneCitita& s, const QString& paragraf, const QString& loc)
{
    static const QRegularExpression punctaj(QStringLiteral(
        "^Punctaj maxim: (-?\\d+) punct\\(e\\)\\s+Punctaj realizat: (-?\\d+) punct\\(e\\)\\s*$"));
    const QRegularExpressionMatch m = punctaj.match(paragraf);
    if (!m.hasMatch())
        Refuza(QStringLiteral("Punctajul sectiunii %1 nu se poate citi.").arg(loc));
    s.punctajMaxim = m.captured(1).toInt();
    s.punctaj = m.captured(2).toInt();
    const QString linie = p.cere(QStringLiteral("gradul de integrare al sectiunii ") + loc);
    if (linie.isEmpty() || linie.count(QLatin1Char('-')) != linie.size()) {
        Refuza(QStringLiteral("Dupa punctajul sectiunii %1 lipseste linia de despartire.").arg(loc));
    }
    const QString grad = p.cere(QStringLiteral("gradul de integrare al sectiunii ") + loc);
    const qsizetype doua = grad.lastIndexOf(QStringLiteral(": "));
    if (!grad.startsWith(kGrad) || doua < kGrad.size() || !ValoareProcent(grad.mid(doua + 2)))
        Refuza(QStringLiteral("Gradul de integrare al sectiunii %1 nu se poate citi.").arg(loc));
    s.litera = grad.mid(kGrad.size(), doua - kGrad.size());
    s.procent = grad.mid(doua + 2).trimmed();
}

// A section from its first paragraph (its title, or its first question or its results when the
// title is empty: the layout then leaves that paragraph empty).
SectiuneCitita CitesteSectiunea(Paragrafe& p, QString paragraf, qsizetype nr)
{
    SectiuneCitita s;
    if (!EsteIntrebare(paragraf) && !EstePunctaj(paragraf)) {
        s.titlu = paragraf;
        while (true) {
            paragraf = p.cere(QStringLiteral("sfarsitul sectiunii ") + NumeSectiune(s, nr));
            if (p.gol() > 0 || EsteIntrebare(paragraf) || EstePunctaj(paragraf))
                break;
            s.titlu += QLatin1Char('\n') + paragraf;
        }
        VerificaLungimea(s.titlu, QStringLiteral("Titlul sectiunii ") + NumeSectiune(s, nr));
    }
    const QString loc = NumeSectiune(s, nr);
    while (!EstePunctaj(paragraf)) {
        if (!EsteIntrebare(paragraf))
            Refuza(QStringLiteral("Sectiunea %1 are un paragraf care nu este nici intrebare, nici "
                                  "varianta: \"%2\".")
                       .arg(loc, paragraf.left(60)));
        if (s.intrebari.size() == kMaxIntrebari)
            Refuza(QStringLiteral("Sectiunea %1 are mai mult de %2 intrebari.").arg(loc).arg(kMaxIntrebari));
        const QString locIntrebare =
            QStringLiteral("Intrebarea %1 din sectiunea %2").arg(s.intrebari.size() + 1).arg(loc);
        s.intrebari.append(CitesteIntrebarea(p, paragraf, locIntrebare));
    }
    CitesteTotalurile(p, s, paragraf, loc);
    return s;
}

// The summary table repeats every section's percentage: a sheet cut short or changed by hand
// shows here.
void VerificaSituatia(Paragrafe& p, const FisaCitita& fisa)
{
    std::optional<QString> paragraf;
    bool integrare = false;
    while ((paragraf = p.urmator())) {
        QStringList celule = paragraf->split(kVertical);
        if (celule.size() >= 2 && celule[1].trimmed() == QLatin1String("INTEGRARE")) {
            celule = celule.mid(2, celule.size() - 3);
            if (celule.size() != fisa.sectiuni.size())
                Refuza(
                    QStringLiteral("Situatia centralizata nu are cate o coloana pentru fiecare sectiune."));
            for (qsizetype i = 0; i < celule.size(); ++i) {
                const QString procent = fisa.sectiuni[i].procent;
                if (celule[i].trimmed() != procent && !(celule[i].trimmed().isEmpty() && procent.size() > 7))
                    Refuza(QStringLiteral("In situatia centralizata sectiunea %1 are %2, nu %3 ca in fisa.")
                               .arg(i + 1)
                               .arg(celule[i].trimmed(), procent));
            }
            integrare = true;
        } else if (integrare && paragraf->trimmed().startsWith(kColtStangaJos)) {
            return;
        }
    }
    RefuzaIncompleta(QStringLiteral("sfarsitul situatiei centralizate"));
}

} // namespace

FisaCitita CitesteFisa(const QStringList& paragrafe)
{
    Paragrafe p(paragrafe);
    FisaCitita fisa;
    CitesteAntetul(p);
    CitesteDatele(p, fisa);
    while (true) {
        const QString paragraf = p.cere(QStringLiteral("situatia centralizata"));
        if (paragraf == kSituatia)
            break;
        if (fisa.sectiuni.size() == kMaxSectiuni)
            Refuza(QStringLiteral("Fisa are mai mult de %1 sectiuni.").arg(kMaxSectiuni));
        fisa.sectiuni.append(CitesteSectiunea(p, paragraf, fisa.sectiuni.size() + 1));
    }
    VerificaSituatia(p, fisa);
    return fisa;
}

std::optional<float> ValoareProcent(const QString& text)
{
    QString numar = text.trimmed();
    if (!numar.endsWith(QLatin1Char('%')))
        return std::nullopt;
    numar.chop(1);
    numar.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression forma(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!forma.match(numar).hasMatch())
        return std::nullopt;
    bool ok = false;
    const float valoare = numar.toFloat(&ok);
    return ok ? std::optional<float>(valoare) : std::nullopt;
}
