// The archive's JSON import (velmora-arhiva import) on any bytes: it either gives the evaluations
// or throws EroareArhiva, and what it gives is written and read again unchanged.
#include "archive/EroareArhiva.h"
#include "archive/JsonArhiva.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<FisaArhivata> fise;
    try {
        fise = CitesteJsonArhiva(json);
    } catch (const EroareArhiva& e) {
        if (e.mesaj().isEmpty())
            std::abort();
        return 0;
    }
    try {
        if (CitesteJsonArhiva(ScrieJsonArhiva(fise)) != fise)
            std::abort(); // the export does not give back what it was made from
    } catch (const EroareArhiva&) {
        std::abort(); // the archive wrote an export it cannot import
    }
    return 0;
}
