// The RTF reader into a document, laid out as printing lays it out. One application object on
// the offscreen platform serves the whole run.
#include "rtf/CititorRTF.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nume[] = "fuzz_rtf";
    static char* argv[] = {nume, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    if (!CitesteRTF(rtf, document)) {
        if (!document.isEmpty())
            std::abort(); // a refused input leaves nothing behind
        return 0;
    }
    document.setDocumentMargin(0);
    document.setTextWidth(700);
    if (document.size().height() < 0)
        std::abort();
    return 0;
}
