# Each folder under src/ is one layer and one static library. A layer links only the layers
# before it; tools/check-layers keeps the includes honest.
set(AERIVALE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)

# A ThreadSanitizer build (the "tsan" preset) gives every program the suppressions of
# tools/setup/tsan.supp, compiled in.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  set(AERIVALE_TSAN_SUPPRESSIONS_FILE ${CMAKE_CURRENT_LIST_DIR}/../tools/setup/tsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AERIVALE_TSAN_SUPPRESSIONS_FILE})
  file(READ ${AERIVALE_TSAN_SUPPRESSIONS_FILE} AERIVALE_TSAN_SUPPRESSIONS)
  # The suppressions match function names, so the runtime must be able to symbolize. It asks for
  # the symbolizer of its own compiler's version by name and gives up when that one is missing;
  # any installed version reads the build's symbols.
  string(REGEX MATCH "^[0-9]+" compiler_major ${CMAKE_CXX_COMPILER_VERSION})
  find_program(AERIVALE_SYMBOLIZER NAMES llvm-symbolizer-${compiler_major} llvm-symbolizer)
  if(AERIVALE_SYMBOLIZER)
    set(AERIVALE_TSAN_OPTIONS "external_symbolizer_path=${AERIVALE_SYMBOLIZER}")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tsan_suppressions.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/tsan_suppressions.cpp @ONLY)
endif()

function(aerivale_target_options target)
  target_compile_options(${target} PRIVATE ${AERIVALE_WARNINGS})
  get_target_property(type ${target} TYPE)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread" AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/tsan_suppressions.cpp)
  endif()
  if(AERIVALE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# aerivale_layer(NAME DEPENDS lower layers... LIBS packages...)
function(aerivale_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(aerivale_${name} STATIC ${sources})
  target_include_directories(aerivale_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(aerivale_${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  aerivale_target_options(aerivale_${name})
endfunction()

# aerivale_program(NAME SOURCES... LIBS ...)
function(aerivale_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  aerivale_target_options(${name})
endfunction()
