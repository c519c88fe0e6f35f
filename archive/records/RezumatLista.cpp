/*
 * Writes and reads the text that keeps an evaluation's section results on its own row, and fills
 * that text and the last save and print moments for a whole archive. TextRezultate is the writer
 * for the fill too, so there is one format for RezultateDinText to parse. Titles are shared
 * between rows only as long as the caller passes the same TitluriComune.
 */
#include "archive/records/RezumatLista.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <charconv>

QDateTime UltimulEveniment(const FisaArhivata& fisa, TipEveniment tip)
{
    QDateTime ultimul;
    for (const EvenimentFisa& e : fisa.evenimente) {
        // The first event of the kind is taken as it is, then only a later one replaces it, so the
        // events may come in any order.
        if (e.tip == tip && (!ultimul.isValid() || e.moment > ultimul))
            ultimul = e.moment;
    }
    return ultimul;
}

QString TextRezultate(const QList<SectiuneArhivata>& sectiuni)
{
    QByteArray text;
    for (const SectiuneArhivata& s : sectiuni) {
        const QByteArray titlu = s.titlu.toUtf8();
        char procent[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same float,
        // whatever the locale.
        const auto [sfarsit, eroare] = std::to_chars(procent, procent + sizeof procent, s.procent);
        // A scored section "Atenție" with 7 of 8 points gives "1;7;8;87.5;8;Atenție\n": seven
        // characters, but eight bytes in UTF-8, and the reader steps over the title by bytes.
        text += QByteArray::number(int(s.punctata)) + ';' + QByteArray::number(s.punctaj) + ';' +
                QByteArray::number(s.punctajMaxim) + ';' +
                QByteArray(procent, eroare == std::errc() ? int(sfarsit - procent) : 0) + ';' +
                QByteArray::number(titlu.size()) + ';' + titlu + '\n';
    }
    return QString::fromUtf8(text);
}

QString TitluriComune::titlu(QByteArrayView utf8)
{
    for (const auto& [octeti, text] : m_titluri) {
        if (QByteArrayView(octeti) == utf8)
            return text;
    }
    // A list with many different titles would make this slow: past a few dozen they
    // are no longer shared.
    QString text = QString::fromUtf8(utf8);
    if (m_titluri.size() < 64)
        m_titluri.emplace_back(utf8.toByteArray(), text);
    return text;
}

bool RezultateDinText(QByteArrayView utf8, QList<RezultatRand>& sectiuni, TitluriComune& titluri)
{
    return ParcurgeRezultate(utf8, [&](const SectiuneRezumat& s) {
        sectiuni.append(
            {titluri.titlu(s.titlu), s.punctata, qint16(s.punctaj), qint16(s.punctajMaxim), s.procent});
    });
}

void CompleteazaRezumatele(const std::function<std::unique_ptr<Interogare>(const char* sql)>& pregateste,
                           const std::function<void(const Interogare&)>& esec)
{
    const auto executa = [&](Interogare& q, std::initializer_list<QVariant> valori) {
        if (!q.exec(valori))
            esec(q);
    };
    // max() over no rows is NULL, so an evaluation never saved or never printed gets NULL in that
    // column.
    const std::unique_ptr<Interogare> momente = pregateste(
        "UPDATE fise SET "
        "ultima_salvare = (SELECT max(moment) FROM evenimente WHERE fisa_id = fise.id AND tip = 'salvare'), "
        "ultima_tiparire = (SELECT max(moment) FROM evenimente WHERE fisa_id = fise.id AND tip = "
        "'tiparire')");
    executa(*momente, {});

    // Section by section, in the order of the evaluations: one evaluation's text is
    // written when the next one's sections begin.
    const std::unique_ptr<Interogare> sectiuni =
        pregateste("SELECT fisa_id, titlu, punctata, punctaj, punctaj_maxim, procent "
                   "FROM sectiuni ORDER BY fisa_id, nr");
    executa(*sectiuni, {});
    const std::unique_ptr<Interogare> scrie = pregateste("UPDATE fise SET rezultate = ? WHERE id = ?");
    qint64 fisa = 0;
    QList<SectiuneArhivata> aleFisei;
    const auto scrieFisa = [&] {
        // 0 means no evaluation has begun: the first change of id and an empty result both write
        // nothing.
        if (fisa == 0)
            return;
        executa(*scrie, {ValoareText(TextRezultate(aleFisei)), fisa});
        aleFisei.clear();
    };
    while (sectiuni->next()) {
        const qint64 id = sectiuni->value(0).toLongLong();
        // For rows of evaluations 3, 3, 5, the text of 3 is written on reaching 5, and that of 5
        // after the loop. This relies on the ORDER BY keeping an evaluation's sections together.
        if (id != fisa) {
            scrieFisa();
            fisa = id;
        }
        SectiuneArhivata s;
        s.titlu = sectiuni->value(1).toString();
        s.punctata = sectiuni->value(2).toInt() != 0;
        s.punctaj = qint16(sectiuni->value(3).toInt());
        s.punctajMaxim = qint16(sectiuni->value(4).toInt());
        s.procent = float(sectiuni->value(5).toDouble());
        aleFisei.append(s);
    }
    // The loop also ends when reading fails, so this comes before the last write: esec throws, and
    // an evaluation read only in part is not written.
    if (sectiuni->esuata())
        esec(*sectiuni);
    scrieFisa();
}
