# vv_folder_library(<target> [DEPS ...]): a static library of every .cpp in the
# current folder (new files are picked up on the next build).
function(vv_folder_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _src EXCLUDE REGEX ".*/main_[^/]*\\.cpp$")
  if(_src)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
    vv_link_check(${target})
  else()
    # No sources yet: an empty archive keeps the link line uniform.
    add_library(${target} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
  endif()
endfunction()

# vv_link_check(<target>): links every object of a folder library into a
# program with only the libraries it declares, so a call into a folder above
# (or into nothing) fails the build, not just the objects some program uses.
function(vv_link_check target)
  set(_main ${CMAKE_CURRENT_BINARY_DIR}/${target}_linkcheck.cpp)
  if(NOT EXISTS ${_main})
    file(WRITE ${_main} "int main() { return 0; }\n")
  endif()
  add_executable(${target}_linkcheck ${_main})
  target_link_libraries(${target}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# The environment of every test: the headless backend, SDL's dummy drivers
# and the game's own time zone, the one it takes without TZ, so that no test
# reads the machine's (the tests that read local time also set the zone they
# expect themselves, tests/scoped_zone.h, for runs outside ctest).
set(VV_TEST_ENV "VV_BACKEND=headless;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TZ=EST5EDT,M4.1.0/2,M10.5.0/2")

# vv_test_binary(<name> <folder> LIBS ...): one GoogleTest binary per folder of tests.
function(vv_test_binary name folder)
  cmake_parse_arguments(ARG "" "WHOLE_SHARDS" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # A test's hang guards are never shorter than ctest's own timeout for it.
  set(_timeout 1500)
  target_compile_definitions(${name} PRIVATE
    VV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${folder}"
    VV_TEST_TIMEOUT_SECONDS=${_timeout})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS PROPERTIES TIMEOUT ${_timeout})
  # gtest_discover_tests hands its PROPERTIES on as one flat list, so of a
  # list value (the environment) only the first entry arrives: the discovered
  # tests get their environment from a file ctest reads after their own.
  set(_envfile "${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake")
  file(WRITE "${_envfile}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${VV_TEST_ENV}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_envfile}")
  # The binary once more as one process, beside the one-test runs: a test that
  # leaves the next one something freed or half-made fails here. A binary
  # whose tests take longer than the whole suite may runs as WHOLE_SHARDS
  # processes, each with its share of the tests (gtest's own sharding, which
  # deals them out in turn, so neighbours still mix). The longest go first.
  if(NOT ARG_WHOLE_SHARDS OR ARG_WHOLE_SHARDS LESS 2)
    add_test(NAME Whole.${name} COMMAND ${name})
    set_tests_properties(Whole.${name} PROPERTIES TIMEOUT 3000 COST 100000 ENVIRONMENT "${VV_TEST_ENV}")
  else()
    math(EXPR _last "${ARG_WHOLE_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME Whole.${name}.${_i} COMMAND ${name})
      set_tests_properties(Whole.${name}.${_i} PROPERTIES TIMEOUT 3000 COST 100000 ENVIRONMENT
        "${VV_TEST_ENV};GTEST_TOTAL_SHARDS=${ARG_WHOLE_SHARDS};GTEST_SHARD_INDEX=${_i}")
    endforeach()
  endif()
endfunction()
