/*
 * Defines Initialize as a single use of the FPX_NOT_BUILT macro.
 */
#include "main.h"

#include "pending.h"

void Initialize() { FPX_NOT_BUILT("Initialize"); }
