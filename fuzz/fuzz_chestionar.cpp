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

void InstaleazaSemnul()
{
    auto semn = std::make_unique<std::array<Sectiune, kMaxSectiuni>>();
    (*semn)[0].nume = TitluSemn();
    Evaluare::Instanta().IncarcaChestionar(*semn, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octeti = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    InstaleazaSemnul();
    try {
        CitesteChestionarDinOcteti(Evaluare::Instanta(), octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar& e) {
        if (Evaluare::Instanta().NrSectiuni() != 1 ||
            Evaluare::Instanta().Sectiuni()[0].nume != TitluSemn() || e.mesaj().isEmpty())
            std::abort();
        return 0;
    }
    if (Evaluare::Instanta().NrSectiuni() < 0 || Evaluare::Instanta().NrSectiuni() > kMaxSectiuni)
        std::abort();
    for (int i = 0; i < Evaluare::Instanta().NrSectiuni(); ++i) {
        const Sectiune& s = Evaluare::Instanta().Sectiuni()[i];
        if (s.nrIntrebari > kMaxIntrebari || s.nume.size() > 500)
            std::abort();
    }
    return 0;
}
