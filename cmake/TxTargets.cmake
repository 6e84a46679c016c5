# The build's targets are made by the functions of this file, each with an
# explicit list of its files and the libraries it may use. Every target also
# records its layer, files and dependencies in a manifest that the layer check
# (scripts/check_layers.py, CTest "layer_check") reads: an #include that
# reaches a library the target does not depend on, or a layer it may not see,
# fails the check, and so does a source file that no target lists.
#
# Layers (KIND), and what each may include:
#   platform  plain C++, no gateway knowledge     -> platform
#   net       the network module (libcurl, OpenSSL) -> platform headers
#   logic     a subsystem's headless logic        -> platform, logic
#   ui        the Qt widgets layer                -> platform, ui
#   forms     a subsystem's forms                 -> platform, logic, ui, forms
#   app       the programs                        -> everything
#   test      headless test suites and support    -> platform, logic, test
#   formtest  form test suites and their support  -> everything
# Only ui, forms, app and formtest may include Qt headers.

set_property(GLOBAL PROPERTY TX_MANIFEST "")

function(tx_manifest_add target kind)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  set(lines "target ${target} ${kind}")
  foreach(d ${M_DEPENDS})
    list(APPEND lines "dep ${target} ${d}")
  endforeach()
  foreach(s ${M_SOURCES})
    list(APPEND lines "src ${target} ${s}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TX_MANIFEST ${lines})
endfunction()

function(tx_absolute_sources out)
  set(result "")
  foreach(s ${ARGN})
    if(IS_ABSOLUTE "${s}")
      list(APPEND result "${s}")
    else()
      list(APPEND result "${CMAKE_CURRENT_SOURCE_DIR}/${s}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tx_add_library(<name> KIND <platform|logic|ui|forms>
#                SOURCES <files relative to this folder>...
#                DEPENDS <libraries>...)
# A static library over src/. A library without sources yet (a forms library
# whose first form is still to come) is an interface library that carries its
# dependencies, so the programs can already link it.
function(tx_add_library name)
  cmake_parse_arguments(A "" "KIND" "SOURCES;DEPENDS" ${ARGN})
  if(NOT A_KIND MATCHES "^(platform|logic|ui|forms)$")
    message(FATAL_ERROR "tx_add_library(${name}): KIND must be platform, logic, ui or forms")
  endif()
  tx_absolute_sources(srcs ${A_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPENDS})
  endif()
  if(NOT A_KIND MATCHES "^(ui|forms)$")
    # Headless layers never see Qt's code generator.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  endif()
  tx_manifest_add(${name} ${A_KIND} SOURCES ${srcs} DEPENDS ${A_DEPENDS})
endfunction()

# tx_add_net_module(<name> SOURCES <files>... DEPENDS <libraries>...)
# A shared module that the platform layer loads with dlopen on first use
# (src/platform/NetModule.h), built into the programs' folder. It includes
# platform headers but links no project library: -z defs fails its link when
# it calls a function that lives in one. Only its entry point is exported.
function(tx_add_net_module name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  add_library(${name} MODULE ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_DEPENDS})
  set_target_properties(${name} PROPERTIES
    AUTOMOC OFF AUTORCC OFF
    PREFIX "lib" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT TESSRIX_FUZZ)
    # clang's sanitizer runtimes live in the programs, not in the module.
    target_link_options(${name} PRIVATE LINKER:-z,defs)
  endif()
  tx_manifest_add(${name} net SOURCES ${srcs} DEPENDS ${A_DEPENDS})
endfunction()

# tx_add_program(<name> SOURCES <files>... DEPENDS <libraries>...)
function(tx_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPENDS})
  tx_manifest_add(${name} app SOURCES ${srcs} DEPENDS ${A_DEPENDS})
endfunction()

# tx_add_test_library(<name> [FORMS] SOURCES <files>... DEPENDS <libraries>...)
# Shared test helpers; FORMS for helpers that need Qt.
function(tx_add_test_library name)
  cmake_parse_arguments(A "FORMS" "" "SOURCES;DEPENDS" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  set(kind test)
  if(A_FORMS)
    set(kind formtest)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPENDS})
  if(NOT A_FORMS)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  endif()
  tx_manifest_add(${name} ${kind} SOURCES ${srcs} DEPENDS ${A_DEPENDS})
endfunction()

# tx_add_test_suite(<name> [FORMS] SOURCES <files>... DEPENDS <libraries>...)
# One GoogleTest program test_<name>; its cases become CTest tests. A suite
# without FORMS tests headless logic: it links no Qt at all. FORMS suites
# drive real widgets (offscreen) under a QApplication.
function(tx_add_test_suite name)
  cmake_parse_arguments(A "FORMS" "" "SOURCES;DEPENDS" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  if(NOT srcs)
    return()
  endif()
  if(A_FORMS)
    set(kind formtest)
    set(support tx_test_support tx_test_forms_support)
  else()
    set(kind test)
    set(support tx_test_support GTest::gtest_main)
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${support} ${A_DEPENDS})
  if(NOT A_FORMS)
    set_target_properties(test_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  endif()
  target_compile_definitions(test_${name} PRIVATE
    TX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TX_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  # Test names keep GoogleTest's own parameter names (or indices): printed
  # values would put addresses into the names, which then change every run.
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  tx_manifest_add(test_${name} ${kind} SOURCES ${srcs} DEPENDS ${support} ${A_DEPENDS})
endfunction()

# tx_add_bench(<name> SOURCES <files>... DEPENDS <libraries>...)
# Without TESSRIX_BENCH the files are still checked, but nothing is built.
function(tx_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  if(NOT TESSRIX_BENCH)
    tx_manifest_add(bench_${name} test SOURCES ${srcs} DEPENDS tx_test_support ${A_DEPENDS})
    return()
  endif()
  add_executable(bench_${name} ${srcs})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark tx_test_support ${A_DEPENDS})
  target_compile_definitions(bench_${name} PRIVATE TX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tx_manifest_add(bench_${name} test SOURCES ${srcs} DEPENDS tx_test_support ${A_DEPENDS})
endfunction()

# tx_add_fuzz(<name> [SHARED] SOURCES <files>... DEPENDS <libraries>... [DEFINES <d>...])
# A libFuzzer target fuzz_<name>, built only with TESSRIX_FUZZ (clang); the
# files are checked by the layer check in every build. SHARED: the sources
# belong to another fuzz target listed before, built here with other DEFINES.
function(tx_add_fuzz name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;DEPENDS;DEFINES" ${ARGN})
  tx_absolute_sources(srcs ${A_SOURCES})
  if(A_SHARED)
    tx_manifest_add(fuzz_${name} test DEPENDS ${A_DEPENDS})
  else()
    tx_manifest_add(fuzz_${name} test SOURCES ${srcs} DEPENDS ${A_DEPENDS})
  endif()
  if(NOT TESSRIX_FUZZ)
    return()
  endif()
  add_executable(fuzz_${name} ${srcs})
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPENDS})
  target_compile_definitions(fuzz_${name} PRIVATE ${A_DEFINES})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_all fuzz_${name})
endfunction()

# Writes the manifest; called once at the end of the top-level CMakeLists.
function(tx_write_manifest file)
  get_property(lines GLOBAL PROPERTY TX_MANIFEST)
  string(JOIN "\n" content ${lines})
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}\n" @ONLY)
endfunction()
