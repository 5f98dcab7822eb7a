# The table reader and every cell kind: corpus in corpus/tables/.
add_executable(tables_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/tables_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/archive_replay.cpp)
target_link_libraries(tables_corpus_replay PRIVATE aerivale_data)
aerivale_target_options(tables_corpus_replay)
add_test(NAME tables_corpus_replay COMMAND tables_corpus_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/tables)

if(AERIVALE_FUZZ)
  # The reader's own sources are built into the fuzzer, so that its coverage guides the search.
  file(GLOB tables_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/data/csv/*.cpp)
  add_executable(tables_fuzz ${CMAKE_CURRENT_LIST_DIR}/tables_fuzz.cpp ${tables_fuzz_sources})
  target_include_directories(tables_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tables_fuzz PRIVATE aerivale_engine aerivale_platform)
  target_compile_options(tables_fuzz PRIVATE ${AERIVALE_WARNINGS} -fsanitize=fuzzer,address,undefined
                                             -fno-sanitize-recover=undefined)
  target_link_options(tables_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
