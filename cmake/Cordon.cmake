# Small helpers so each module's CMakeLists.txt stays three lines long.

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(cordon_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# cordon_module(NAME <name> [DEPS <targets...>])
# A static library cordon_<name> from every .cpp in the current folder.
# Headers are included from the repository root: "platform/core/Object.h".
function(cordon_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only (or not yet written): still a target others can link.
    add_library(cordon_${M_NAME} INTERFACE)
    target_include_directories(cordon_${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(cordon_${M_NAME} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(cordon_${M_NAME} STATIC ${sources})
  target_include_directories(cordon_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(cordon_${M_NAME} PUBLIC ${M_DEPS})
endfunction()

# cordon_test(NAME <name> [DEPS <targets...>])
# One GoogleTest executable test_<name> from every *_test.cpp in the current
# folder, linked with the shared test support library.
function(cordon_test)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${T_NAME} ${sources})
  target_link_libraries(test_${T_NAME} PRIVATE ${T_DEPS} cordon_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${T_NAME} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${T_NAME}."
                       PROPERTIES ENVIRONMENT "CORDON_DATA_DIR=${PROJECT_SOURCE_DIR}/data")
endfunction()

# cordon_bench(NAME <name> SOURCES <files...> [DEPS <targets...>])
function(cordon_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${B_NAME} ${B_SOURCES})
  target_link_libraries(bench_${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
