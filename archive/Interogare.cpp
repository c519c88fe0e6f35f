/*
 * Gives Interogare its destructor, defined out of line with default behaviour.
 */
#include "archive/Interogare.h"

Interogare::~Interogare() = default;
