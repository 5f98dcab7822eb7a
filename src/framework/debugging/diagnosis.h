// A stopwatch alone, for timing a stretch of code by hand: record, then log the seconds passed.
#pragma once

#include "framework/debugging/stopwatch.h"

namespace Tavrin::Debugging {

class Diagnosis : public detail::TimingStatics<Diagnosis> {};

}  // namespace Tavrin::Debugging
