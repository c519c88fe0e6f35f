/*
 * Defines the destructor out of line, anchoring the interface's vtable here.
 */
#include "archive/records/Interogare.h"

Interogare::~Interogare() = default;
