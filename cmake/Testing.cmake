# ftpd_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib... [ENVIRONMENT VAR=value...] [LABELS l...])
function(ftpd_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENVIRONMENT;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FTPD_FIXTURES="${FTPD_FIXTURES}")
  ftpd_warnings(${name})
  # The environment is set by running each test through `cmake -E env`: a list given as the
  # ENVIRONMENT property loses all but its first entry on its way through
  # gtest_discover_tests.
  set(environment ${FTPD_SANITIZER_ENV} ${T_ENVIRONMENT})
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ${T_PROPERTIES})
endfunction()
