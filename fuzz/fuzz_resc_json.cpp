// The questionnaire JSON that velmora-resc encodes: read, encoded as a questionnaire file, and
// what encodes is read back by the program's own reader, which must give the same questionnaire.
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/FunctiiBD.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace
{

bool Egale(const ChestionarFisier& a, const ChestionarFisier& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].titlu != b[i].titlu || a[i].intrebari.size() != b[i].intrebari.size())
            return false;
        for (qsizetype j = 0; j < a[i].intrebari.size(); ++j) {
            const IntrebareFisier& qa = a[i].intrebari[j];
            const IntrebareFisier& qb = b[i].intrebari[j];
            if (qa.text != qb.text || qa.variante.size() != qb.variante.size())
                return false;
            for (qsizetype k = 0; k < qa.variante.size(); ++k) {
                const VariantaFisier& va = qa.variante[k];
                const VariantaFisier& vb = qb.variante[k];
                if (va.text != vb.text || va.puncte != vb.puncte)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ChestionarFisier chestionar;
    QString eroare;
    if (!CitesteJson(json, chestionar, eroare)) {
        if (eroare.isEmpty())
            std::abort();
        return 0;
    }
    VerificaLimite(chestionar);
    ScrieJson(chestionar);
    QByteArray octeti;
    if (!CodificaChestionar(chestionar, octeti, eroare))
        return 0;
    std::unique_ptr<ChestionarCitit> citit;
    try {
        citit = CitesteSectiuniDinOcteti(octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar&) {
        std::abort(); // the tool wrote a file the program cannot read
    }
    if (!Egale(ChestionarDinSectiuni(citit->sectiuni, citit->nrSectiuni), chestionar))
        std::abort();
    return 0;
}
