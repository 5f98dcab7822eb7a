/*
 * Opens a fixed list of graphics driver libraries so that they stay mapped until the process ends,
 * at most once per process and only in builds where the compiler reports the address sanitizer.
 */
#include "engine/graphics/driver_residency.h"

#include <dlfcn.h>

#include <initializer_list>

namespace engine {

void KeepGraphicsDriversLoaded() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0",
                              "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                              "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so", "libd3d12.so"}) {
    // RTLD_NODELETE holds the library without its handle being kept.
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // absent ones are simply skipped
  }
#endif
#endif
}

}  // namespace engine
