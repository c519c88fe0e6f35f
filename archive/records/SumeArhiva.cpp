#include "archive/records/SumeArhiva.h"

#include "archive/records/ValoriArhiva.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cstring>

namespace
{

// The record's fields fed to the hash one after another, each text after its length, so
// that no two records hash alike by moving bytes from one field into the next. Made for
// every write and every reading of a record: a document of them would cost more than the
// write itself.
class Suma
{
public:
    Suma() { m_hash.addData(QByteArrayView("velmora-fisa-1")); }

    void numar(qint64 valoare)
    {
        char octeti[sizeof valoare];
        qToBigEndian(valoare, octeti);
        m_hash.addData(QByteArrayView(octeti, sizeof octeti));
    }
    void text(const QString& t)
    {
        const QByteArray utf8 = t.toUtf8();
        numar(utf8.size());
        m_hash.addData(utf8);
    }
    void moment(const QDateTime& m)
    {
        numar(m.isValid() ? 1 : 0);
        if (m.isValid())
            text(TextMoment(m));
    }
    void uid(const QUuid& u)
    {
        numar(u.isNull() ? 0 : 1);
        if (!u.isNull())
            text(TextUid(u));
    }
    void real(float valoare)
    {
        quint32 biti = 0;
        std::memcpy(&biti, &valoare, sizeof biti);
        numar(biti);
    }
    QString rezultat() const { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

void sectiune(Suma& s, const SectiuneArhivata& sec)
{
    s.text(sec.titlu);
    s.numar(sec.punctata ? 1 : 0);
    s.numar(sec.punctaj);
    s.numar(sec.punctajMaxim);
    s.real(sec.procent);
    s.numar(sec.intrebareCurenta);
    s.numar(sec.variante.size());
    for (qint16 v : sec.variante)
        s.numar(v);
}

void eveniment(Suma& s, const EvenimentFisa& e)
{
    s.text(TextTipEveniment(e.tip));
    s.moment(e.moment);
    s.text(e.cale);
    s.text(e.imprimanta);
}

} // namespace

QString SumaFisei(const FisaArhivata& fisa)
{
    Suma s;
    s.uid(fisa.uid);
    s.uid(fisa.anterioara);
    s.moment(fisa.creata);
    s.moment(fisa.modificata);
    s.moment(fisa.schimbata);
    s.text(TextStare(fisa.stare));
    s.numar(fisa.inchisa ? 1 : 0);
    for (const ColoanaPersoana& camp : ColoanePersoana())
        s.text(fisa.*camp.camp);
    s.text(fisa.sha256Chestionar);
    s.numar(fisa.sectiuneCurenta);
    s.numar(fisa.intrebareCurenta);
    s.numar(fisa.sectiuni.size());
    for (const SectiuneArhivata& sec : fisa.sectiuni)
        sectiune(s, sec);
    s.numar(fisa.evenimente.size());
    for (const EvenimentFisa& e : fisa.evenimente)
        eveniment(s, e);
    return s.rezultat();
}

QString SumaVersiunii(const QString& moment, const QString& cale, const QString& continut)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part ends in a byte no text of the archive holds, so that no two splits hash alike.
    for (const QString& parte : {moment, cale, continut}) {
        hash.addData(parte.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}
