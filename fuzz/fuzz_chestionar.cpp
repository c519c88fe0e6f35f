// The questionnaire file reader (resc.dat) on any bytes: it either fills the model or throws
// EroareChestionar and leaves the model as it was.
#include "evaluare/IncarcareChestionar.h"
#include "questionnaire/TipulSectiune.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octeti = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    gNrSectiuni = -1; // a value the reader never sets, to see whether a failure touched the model
    try {
        CitesteChestionarDinOcteti(octeti, QStringLiteral("resc.dat"));
    } catch (const EroareChestionar& e) {
        if (gNrSectiuni != -1 || e.mesaj().isEmpty())
            std::abort();
        return 0;
    }
    if (gNrSectiuni < 0 || gNrSectiuni > kMaxSectiuni)
        std::abort();
    for (int i = 0; i < gNrSectiuni; ++i) {
        const Sectiune& s = gSectiuni[i];
        if (s.nrIntrebari > kMaxIntrebari || s.nume.size() > 500)
            std::abort();
    }
    return 0;
}
