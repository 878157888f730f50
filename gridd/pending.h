#pragma once
// Marks a function whose work the daemon does not do yet: it logs and changes nothing.

#include "vntctrace.h"

#define VNTC_NOT_BUILT(what) VNTC_LOG(::ZORV_VNTC::kTraceWarning, what << " not built yet")
