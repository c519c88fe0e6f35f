#include "questionnaire/FunctiiBD.h"

#include "questionnaire/Cp1252.h"
#include "questionnaire/TipulSectiune.h"

#include <QFile>
#include <limits>
#include <memory>

EroareChestionar::EroareChestionar(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}

QString EroareChestionar::mesaj() const
{
    return QString::fromStdString(what());
}

namespace {

constexpr int kLungimeMaximaText = 500;

// Sequential reading of comma- and line-separated fields, as the questionnaire file
// is written: blanks before a field are skipped, a field ends at a comma or a line end
// (CR LF, LF or CR), and a quoted text runs to the next double quote.
class CititorCampuri {
public:
    CititorCampuri(QByteArray date, QString cale) : m_date(std::move(date)), m_cale(std::move(cale)) {}

    bool laSfarsit() const { return m_poz >= m_date.size(); }

    QString citesteText(const QString& camp)
    {
        incepeCamp(camp);
        QByteArray valoare;
        if (m_date.at(m_poz) == '"') {
            const qsizetype sfarsit = m_date.indexOf('"', m_poz + 1);
            const qsizetype capat = sfarsit < 0 ? m_date.size() : sfarsit;
            valoare = m_date.mid(m_poz + 1, capat - m_poz - 1);
            numaraLinii(m_poz, capat);
            m_poz = sfarsit < 0 ? m_date.size() : sfarsit + 1;
            // Whatever stands between the closing quote and the separator is dropped.
            while (!laSfarsit() && !laSeparator())
                ++m_poz;
        } else {
            valoare = citestePanaLaSeparator();
        }
        consumaSeparator();
        return Cp1252::decodeaza(valoare);
    }

    qint16 citesteNumar(const QString& camp, bool esteNumarator)
    {
        incepeCamp(camp);
        const QByteArray brut = citestePanaLaSeparator().trimmed();
        consumaSeparator();
        bool ok = false;
        const qlonglong valoare = brut.toLongLong(&ok, 10);
        if (!ok || brut.isEmpty())
            eroare(camp, QStringLiteral("valoarea '%1' nu este un numar intreg").arg(Cp1252::decodeaza(brut)));
        if (valoare < std::numeric_limits<qint16>::min() || valoare > std::numeric_limits<qint16>::max())
            eroare(camp, QStringLiteral("numarul %1 nu este intre -32768 si 32767").arg(valoare));
        if (esteNumarator && valoare == std::numeric_limits<qint16>::min())
            eroare(camp, QStringLiteral("numarul -32768 nu poate fi folosit ca numar de elemente"));
        return static_cast<qint16>(valoare);
    }

    [[noreturn]] void eroare(const QString& camp, const QString& motiv) const
    {
        throw EroareChestionar(QStringLiteral("Fisierul chestionarului '%1' nu poate fi citit: la linia %2, "
                                              "campul %3: %4.")
                                   .arg(m_cale)
                                   .arg(m_linieCamp)
                                   .arg(camp, motiv));
    }

private:
    bool laSeparator() const
    {
        const char c = m_date.at(m_poz);
        return c == ',' || c == '\r' || c == '\n';
    }

    void incepeCamp(const QString& camp)
    {
        while (!laSfarsit() && (m_date.at(m_poz) == ' ' || m_date.at(m_poz) == '\t'))
            ++m_poz;
        m_linieCamp = m_linie;
        if (laSfarsit())
            eroare(camp, QStringLiteral("fisierul se termina inainte de acest camp"));
    }

    QByteArray citestePanaLaSeparator()
    {
        const qsizetype inceput = m_poz;
        while (!laSfarsit() && !laSeparator())
            ++m_poz;
        return m_date.mid(inceput, m_poz - inceput);
    }

    void consumaSeparator()
    {
        while (!laSfarsit() && (m_date.at(m_poz) == ' ' || m_date.at(m_poz) == '\t'))
            ++m_poz;
        if (laSfarsit())
            return;
        const char c = m_date.at(m_poz);
        if (c == ',') {
            ++m_poz;
        } else if (c == '\r') {
            ++m_poz;
            if (!laSfarsit() && m_date.at(m_poz) == '\n')
                ++m_poz;
            ++m_linie;
        } else if (c == '\n') {
            ++m_poz;
            ++m_linie;
        }
    }

    void numaraLinii(qsizetype de, qsizetype pana)
    {
        for (qsizetype i = de; i < pana; ++i) {
            if (m_date.at(i) == '\n' || (m_date.at(i) == '\r' && (i + 1 >= pana || m_date.at(i + 1) != '\n')))
                ++m_linie;
        }
    }

    QByteArray m_date;
    QString m_cale;
    qsizetype m_poz = 0;
    int m_linie = 1;
    int m_linieCamp = 1;
};

QString decodeazaCamp(CititorCampuri& cititor, const QString& camp, const QString& text, qint16 cheie)
{
    try {
        return DecodeazaText(text, cheie);
    } catch (const EroareChestionar& e) {
        cititor.eroare(camp, e.mesaj());
    }
}

void verificaIndex(CititorCampuri& cititor, const QString& camp, int index, int limita, const QString& ce)
{
    if (index >= limita)
        cititor.eroare(camp, QStringLiteral("%1 (cel mult %2 sunt permise)").arg(ce).arg(limita));
}

} // namespace

QString DecodeazaText(const QString& text, qint16 cheie)
{
    QString rezultat;
    rezultat.reserve(text.size());
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (p >= kLungimeMaximaText)
            throw EroareChestionar(QStringLiteral("textul are mai mult de %1 de caractere").arg(kLungimeMaximaText));
        const int cod = Cp1252::laOctet(text.at(p));
        if (cod < 0)
            throw EroareChestionar(
                QStringLiteral("caracterul %1 nu exista in pagina de cod Windows-1252").arg(p + 1));
        const int suma = cod + cheie;
        if (suma < 0 || suma > 255)
            throw EroareChestionar(
                QStringLiteral("caracterul %1 decodat iese din intervalul 0..255 (depasire)").arg(p + 1));
        rezultat.append(Cp1252::laCaracter(static_cast<unsigned char>(suma)));
    }
    return rezultat;
}

void CitesteChestionar(const QString& cale)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        throw EroareChestionar(QStringLiteral("Fisierul chestionarului '%1' nu poate fi deschis: %2.")
                                   .arg(cale, fisier.errorString()));
    CititorCampuri cititor(fisier.readAll(), cale);
    fisier.close();

    // Read into a fresh copy so that a failure leaves the model as it was.
    auto sectiuni = std::make_unique<std::array<Sectiune, kMaxSectiuni>>();
    int i = 0;
    while (!cititor.laSfarsit()) {
        const QString nrS = QString::number(i + 1);
        const QString campTitlu = QStringLiteral("'titlul sectiunii %1'").arg(nrS);
        const QString titlu = cititor.citesteText(campTitlu);
        verificaIndex(cititor, campTitlu, i, kMaxSectiuni, QStringLiteral("o sectiune in plus"));
        Sectiune& s = (*sectiuni)[i];
        s.nume = decodeazaCamp(cititor, campTitlu, titlu, kCheieSectiune);
        s.nrIntrebari = cititor.citesteNumar(QStringLiteral("'numarul de intrebari al sectiunii %1'").arg(nrS), true);
        for (int j = 0; j < s.nrIntrebari; ++j) {
            const QString nrI = QStringLiteral("intrebarii %1 din sectiunea %2").arg(j + 1).arg(nrS);
            const QString campText = QStringLiteral("'textul %1'").arg(nrI);
            const QString text = cititor.citesteText(campText);
            verificaIndex(cititor, campText, j, kMaxIntrebari,
                          QStringLiteral("sectiunea %1 are o intrebare in plus").arg(nrS));
            Intrebare& q = s.intrebari[j];
            q.text = decodeazaCamp(cititor, campText, text, kCheieIntrebare);
            q.nrVariante = cititor.citesteNumar(QStringLiteral("'numarul de variante al %1'").arg(nrI), true);
            for (int k = 0; k < q.nrVariante; ++k) {
                const QString nrV = QStringLiteral("variantei %1 a %2").arg(k + 1).arg(nrI);
                const QString campVar = QStringLiteral("'textul %1'").arg(nrV);
                const QString textVar = cititor.citesteText(campVar);
                verificaIndex(cititor, campVar, k, kMaxVariante,
                              QStringLiteral("intrebarea %1 din sectiunea %2 are o varianta in plus")
                                  .arg(j + 1)
                                  .arg(nrS));
                Varianta& v = q.variante[k];
                v.text = decodeazaCamp(cititor, campVar, textVar, kCheieVarianta);
                v.puncte = cititor.citesteNumar(QStringLiteral("'punctajul %1'").arg(nrV), false);
            }
        }
        ++i;
    }
    gSectiuni = std::move(*sectiuni);
    gNrSectiuni = static_cast<qint16>(i);
}

void ReseteazaFisa(const std::function<void(qint16)>& ascundeRand)
{
    gNume.clear();
    gPrenume.clear();
    gAdresa.clear();
    gTipHandicap.clear();
    gVarsta = QStringLiteral("0");
    gSectiuneCurenta = 0;
    gIntrebareCurenta = 0;
    for (qint16 i = 0; i < gNrSectiuni && i < kMaxSectiuni; ++i) {
        Sectiune& s = gSectiuni[i];
        for (int j = 0; j < s.nrIntrebari && j < kMaxIntrebari; ++j)
            s.intrebari[j].variantaAleasa = 0;
        s.punctaj = 0;
        s.punctajMaxim = 0;
        s.procent = 0.0f;
        if (ascundeRand)
            ascundeRand(i);
    }
}
