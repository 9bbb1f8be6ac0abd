# Helpers that every folder's CMakeLists.txt uses to declare its library and its tests.

include(GoogleTest)

# The fonts the tests lay out in, the same on every machine (tests/support/fonts.conf).
set(QX_TEST_FONTS ${PROJECT_SOURCE_DIR}/tests/support/fonts.conf)

function(qx_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_DISABLE_DEPRECATED_BEFORE=0x060400
                                               QT_NO_KEYWORDS)
endfunction()

# qx_add_library(<target> [SHARED|MODULE] ALIAS <name> SOURCES ... PUBLIC ... PRIVATE ...)
# The include root of every library is the source root: <core/Global.h>.
function(qx_add_library target)
  cmake_parse_arguments(A "SHARED;MODULE" "ALIAS" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  elseif(A_MODULE)
    set(kind MODULE)
  endif()
  add_library(${target} ${kind} ${A_SOURCES})
  if(A_ALIAS)
    add_library(qx::${A_ALIAS} ALIAS ${target})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  qx_set_warnings(${target})
endfunction()

# qx_add_gtest(<target> SOURCES ... LIBS ...)
# One GoogleTest executable per source folder. It links the Qt-aware main of tests/support,
# which creates the application on the offscreen platform and a private settings folder.
function(qx_add_gtest target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} qx_testsupport GTest::gtest GTest::gmock)
  qx_set_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QX_BIN_DIR=${QX_BIN_DIR};FONTCONFIG_FILE=${QX_TEST_FONTS}"
               TIMEOUT 300)
endfunction()

# qx_add_qtest(<target> SOURCES ... LIBS ...): one QTest class per executable (QTEST_MAIN).
function(qx_add_qtest target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} Qt6::Test)
  qx_set_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QX_BIN_DIR=${QX_BIN_DIR};FONTCONFIG_FILE=${QX_TEST_FONTS}"
    TIMEOUT 300)
endfunction()
