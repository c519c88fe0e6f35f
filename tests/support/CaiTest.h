#pragma once

// Where a test or a benchmark finds the build's programs, the bundled questionnaire and the
// sources' data. The build writes them into velmora-cai-teste.txt at the top of the build folder
// (one NAME=path a line), read at run time rather than compiled in, so that an object file does not
// depend on the folder it was built in and a compiler cache serves another clone of the sources.

#include <QString>

namespace CaiTest
{

// The path the build gave nume ("VELMORA_ARHIVA_EXE", "VELMORA_TEST_DATA"...), with rest appended;
// ends the process with a message naming the file when the build gave none.
QString Cale(const char* nume, const char* rest = "");

} // namespace CaiTest
