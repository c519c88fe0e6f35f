/*
 * Defines the destructor of the interface for writing an evaluation's parts.
 */
#include "archive/records/ScriereParti.h"

ScriereParti::~ScriereParti() = default;
