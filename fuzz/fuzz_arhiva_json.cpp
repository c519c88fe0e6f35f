// The archive's JSON import (velmora-arhiva import) on any bytes, read whole and read as a
// stream: each either gives the evaluations or throws EroareArhiva, what it gives is written
// and read again unchanged, and what both readers take they take alike.
#include "archive/formats/FluxJsonArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{

std::optional<QList<FisaCuVersiuni>> citesteFlux(const QByteArray& json)
{
    QBuffer buffer;
    buffer.setData(json);
    buffer.open(QIODevice::ReadOnly);
    CititorFluxArhiva cititor(buffer);
    QList<FisaCuVersiuni> fise;
    try {
        FisaCuVersiuni f;
        while (cititor.urmatoarea(f))
            fise.append(f);
    } catch (const EroareArhiva& e) {
        if (e.mesaj().isEmpty())
            std::abort();
        return std::nullopt;
    }
    return fise;
}

QByteArray scrieFlux(const QList<FisaCuVersiuni>& fise)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ScriitorFluxArhiva scriitor(buffer);
    for (const FisaCuVersiuni& f : fise)
        scriitor.scrie(f.fisa, f.versiuni);
    scriitor.incheie();
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QList<FisaCuVersiuni>> flux = citesteFlux(json);
    if (flux && citesteFlux(scrieFlux(*flux)) != flux)
        std::abort(); // the streamed export does not give back what it was made from
    QList<FisaCuVersiuni> fise;
    try {
        fise = CitesteJsonArhivaCuVersiuni(json);
    } catch (const EroareArhiva& e) {
        if (e.mesaj().isEmpty())
            std::abort();
        return 0;
    }
    if (flux && *flux != fise)
        std::abort(); // the two readers took the same file differently
    try {
        if (CitesteJsonArhivaCuVersiuni(ScrieJsonArhivaCuVersiuni(fise)) != fise)
            std::abort(); // the export does not give back what it was made from
    } catch (const EroareArhiva&) {
        std::abort(); // the archive wrote an export it cannot import
    }
    return 0;
}
