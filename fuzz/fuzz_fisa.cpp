// The sheet read back from RTF: the paragraphs through the RTF reader, then the sheet from them.
// One application object on the offscreen platform serves the whole run.
#include "rtf/ParagrafeRTF.h"
#include "sheet/CitireFisa.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nume[] = "fuzz_fisa";
    static char* argv[] = {nume, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> paragrafe = ParagrafeRTF(rtf);
    if (!paragrafe)
        return 0;
    try {
        const FisaCitita fisa = CitesteFisa(*paragrafe);
        // What was read keeps to the questionnaire's slots, whatever the input.
        if (fisa.sectiuni.size() > kMaxSectiuni)
            std::abort();
        for (const SectiuneCitita& s : fisa.sectiuni) {
            if (s.intrebari.size() > kMaxIntrebari)
                std::abort();
            for (const IntrebareCitita& q : s.intrebari)
                if (q.variante.size() > kMaxVariante || q.aleasa >= q.variante.size() ||
                    (q.aleasa < 0) != q.variante.isEmpty())
                    std::abort();
        }
    } catch (const EroareFisaCitita& e) {
        if (e.mesaj().isEmpty())
            std::abort(); // every refusal says why
    }
    return 0;
}
