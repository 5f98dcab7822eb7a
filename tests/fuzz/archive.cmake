# The archive unpacker: corpus in corpus/archive/.
add_executable(archive_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/archive_fuzz.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/archive_replay.cpp)
target_link_libraries(archive_corpus_replay PRIVATE aerivale_platform)
aerivale_target_options(archive_corpus_replay)
add_test(NAME archive_corpus_replay COMMAND archive_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/archive)

if(AERIVALE_FUZZ)
  # The unpacker's own sources are built into the fuzzer, so that its coverage guides the search.
  file(GLOB archive_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/archive/*.cpp)
  add_executable(archive_fuzz ${CMAKE_CURRENT_LIST_DIR}/archive_fuzz.cpp ${archive_fuzz_sources})
  target_include_directories(archive_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(archive_fuzz PRIVATE PkgConfig::LIBZIP)
  target_compile_options(archive_fuzz PRIVATE ${AERIVALE_WARNINGS} -fsanitize=fuzzer,address,undefined
                                              -fno-sanitize-recover=undefined)
  target_link_options(archive_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
