# vestrin_library(<target> DIR <dir> [QT <components>] [LINK <targets>])
# A static library from every source below <dir>; headers are found from <dir>.
# Globbing keeps the libraries open to new files without editing this list.
function(vestrin_library target)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${ARG_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# vestrin_gtest(<target> SOURCES <files> LINK <targets> [LABELS <labels>] [QT_MAIN]
#               [TIMEOUT <s>] [PROCESSORS <n>])
# A GoogleTest executable whose cases CTest runs headless with a private
# configuration folder, so no test ever touches the user's settings.
# PROCESSORS: how many of "ctest -j"'s slots each case takes.
function(vestrin_gtest target)
  cmake_parse_arguments(ARG "QT_MAIN;OWN_MAIN" "TIMEOUT;PROCESSORS" "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    # The sources bring their own main().
  elseif(ARG_QT_MAIN)
    target_link_libraries(${target} PRIVATE vestrin_test_qtmain)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${target})
  file(MAKE_DIRECTORY ${home}/config ${home}/runtime ${home}/data)
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # gtest_discover_tests flattens list values given through PROPERTIES (an
  # ENVIRONMENT list would become separate property names), so the private
  # environment is applied by running every test, and the discovery, through
  # "cmake -E env": the module uses the target's emulator for both.
  set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/runtime;XDG_DATA_HOME=${home}/data;HOME=${home};VESTRIN_EXTRA_PORTS=;VESTRIN_PORT=;LC_ALL=C.UTF-8;LANGUAGE=;LANG=C.UTF-8")
  if(VESTRIN_SANITIZE)
    # The discovery runs each test binary at build time, before any caller
    # could export options, so the options are set here for it and for every
    # test run alike. LeakSanitizer is on; tests/lsan.supp lists the system
    # libraries' own allocations, each with its reason.
    # The kill-during-save tests prove the save's atomicity in the plain
    # build with their full 1,000 rounds; here a few dozen rounds are enough
    # to run the same code under the checks.
    list(APPEND env "VESTRIN_KILL_ROUNDS=50"
                    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
                    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  list(JOIN env ";" env)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;${env}")
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_PROCESSORS)
    list(APPEND props PROCESSORS ${ARG_PROCESSORS})
  endif()
  if(ARG_LABELS)
    list(JOIN ARG_LABELS "," labels)  # one value; CTest -L matches by regex
    list(APPEND props LABELS ${labels})
  endif()
  # NO_PRETTY_VALUES: a case's name is its own name ("Cases/...Refused/Empty")
  # or its index, never the parameter's value appended to it; a parameter
  # struct would print as a byte dump of 300 characters in every output line.
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${props}
  )
endfunction()
