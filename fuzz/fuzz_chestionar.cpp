// The questionnaire file reader (resc.dat) on any bytes: it either fills the model or throws
// EroareChestionar and leaves the model as it was.
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

// A model the reader never makes, to see whether a failure touched the one in use: one section
// whose title cannot come from a file, as it is longer than any title a file may store.
const QString& TitluSemn()
{
    static const QString titlu(kLungimeMaximaText + 1, QLatin1Char('s'));
    return titlu;
}

void InstaleazaSemnul(Evaluare& evaluare)
{
    auto semn = std::make_unique<std::array<Sectiune, kMaxSectiuni>>();
    (*semn)[0].nume = TitluSemn();
    evaluare.IncarcaChestionar(*semn, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octeti = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Evaluare evaluare;
    InstaleazaSemnul(evaluare);
    try {
        CitesteChestionarDinOcteti(evaluare, octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar& e) {
        if (evaluare.NrSectiuni() != 1 || evaluare.Sectiuni()[0].nume != TitluSemn() || e.mesaj().isEmpty())
            std::abort();
        return 0;
    }
    if (evaluare.NrSectiuni() < 0 || evaluare.NrSectiuni() > kMaxSectiuni)
        std::abort();
    for (int i = 0; i < evaluare.NrSectiuni(); ++i) {
        const Sectiune& s = evaluare.Sectiuni()[i];
        if (s.nrIntrebari > kMaxIntrebari || s.nume.size() > 500)
            std::abort();
    }
    return 0;
}
