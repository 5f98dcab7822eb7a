// Conversions between the times the save streams (ticks and a kind, as the file holds them) and
// the engine's DateTime with which the game computes.
#pragma once

#include "engine/core/date_time.h"
#include "platform/object_stream/stream_document.h"

namespace Aerivale {

// Kind 3 of the stream is a local time stored during a clock change; it counts as local.
inline engine::DateTime ToDateTime(platform::StreamDateTime time) {
  const engine::DateTimeKind kind = time.kind == 1   ? engine::DateTimeKind::Utc
                                    : time.kind == 0 ? engine::DateTimeKind::Unspecified
                                                     : engine::DateTimeKind::Local;
  return engine::DateTime(time.ticks, kind);
}

inline platform::StreamDateTime ToStreamTime(engine::DateTime time) {
  return {time.Ticks(), static_cast<int>(time.Kind())};
}

// Tick 0 stands for "never" in the save.
inline bool IsNever(platform::StreamDateTime time) { return time.ticks == 0; }

}  // namespace Aerivale
