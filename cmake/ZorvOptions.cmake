# INTERFACE targets that our own targets link: the language level with warnings, and the sanitizers.

add_library(zorv_warnings INTERFACE)
target_compile_features(zorv_warnings INTERFACE cxx_std_17)
target_compile_options(zorv_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX,C>:-Wall -Wextra -Werror>)

add_library(zorv_sanitizers INTERFACE)
if(ZORV_SANITIZE)
  target_compile_options(zorv_sanitizers INTERFACE
    -fsanitize=${ZORV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(zorv_sanitizers INTERFACE -fsanitize=${ZORV_SANITIZE})
endif()

add_library(zorv_options INTERFACE)
target_link_libraries(zorv_options INTERFACE zorv_warnings zorv_sanitizers Threads::Threads)
if(ZORV_PLATFORM STREQUAL "host")
  target_compile_definitions(zorv_options INTERFACE ZORV_PLATFORM_HOST=1)
endif()
# 64-bit file offsets and inode numbers on the 32-bit device too: without them stat and readdir fail (EOVERFLOW)
# on file systems with large inode numbers, and files above 2 GiB cannot be handled.
target_compile_definitions(zorv_options INTERFACE _FILE_OFFSET_BITS=64)

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# A test executable linked against our libraries, registered with CTest. SERIAL: its tests run with nothing beside
# them (a time bound that other tests' load would break).
function(zorv_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zorv_options GTest::gtest GTest::gmock GTest::gtest_main)
  # A test that starts one of our programs prefixes it with ZORV_TEST_EMULATOR (qemu-arm in the cross build).
  # One entry only: the discovery script splits a list value of ENVIRONMENT into separate properties, and every
  # entry after the first would be lost.
  string(REPLACE ";" " " emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZORV_TEST_EMULATOR=${emulator}" ${serial})
endfunction()

# A test of the panel: its main (fpx_testsupport) creates the QApplication, on the offscreen platform.
function(zorv_add_fpx_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} fpx_testsupport zorv_options GTest::gtest GTest::gmock)
  string(REPLACE ";" " " emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZORV_TEST_EMULATOR=${emulator}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
endfunction()
