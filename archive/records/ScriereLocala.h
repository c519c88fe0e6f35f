#pragma once

#include <functional>

class ConexiuneArhiva;

// A write of the local file handed to the program's writer (ArhivaInFundal::scriereDinAltFir),
// so that every write of the running program's file goes through its one writing thread: runs
// lucru there on the archive's connection, after what is queued, and waits; what lucru throws is
// thrown here. False, with nothing run, when there is no writer any more (the program is ending)
// or its archive is not open: the caller then writes on a connection of its own. From any thread
// but the writer's own.
using ScriereLocala = std::function<bool(const std::function<void(ConexiuneArhiva&)>& lucru)>;
