# One layer = one library of every .cpp/.h below its folder (its concern
# folders included), plus one GoogleTest executable of every .cpp below its
# tests/ folder. New files need no CMake edit.
function(tarvock_layer name)
    cmake_parse_arguments(ARG "" "" "LIBS;TEST_LIBS" ${ARGN})
    # Paths relative to the layer, so a checkout inside a folder called
    # "tests" or "gallery" still builds.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # Tests, benchmarks, tools, the gallery, the screens and program entries are built apart.
    list(FILTER sources EXCLUDE REGEX "(^|/)(tests|benchmarks|gallery|screens|tool|fuzz)/")
    list(FILTER sources EXCLUDE REGEX "(^|/)main\\.cpp$")
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})

    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(test_sources)
        add_executable(${name}Tests ${test_sources})
        # Test helpers at tests/ are shared by every concern folder's tests.
        target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LIBS}
            Qt6::Test GTest::gtest GTest::gmock)
        target_compile_definitions(${name}Tests PRIVATE
            TARVOCK_TEST_BUNDLE="${TARVOCK_BUNDLE_DIR}"
            TARVOCK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        if(TARVOCK_SANITIZE)
            # Tests of the sanitizers' own setup build only here.
            target_compile_definitions(${name}Tests PRIVATE TARVOCK_SANITIZE)
            # Keeps ASan's sized-delete check for every caller but the web
            # engine, leaves what the engine allocates itself out of the leak
            # check, and keeps libraries loaded for the leak check at exit;
            # exported so that shared libraries call them too. A web page or
            # profile still alive at exit, which that leak check cannot see,
            # fails the program.
            target_sources(${name}Tests PRIVATE ${CMAKE_SOURCE_DIR}/scripts/sanitizer/EngineCode.cpp
                ${CMAKE_SOURCE_DIR}/scripts/sanitizer/ForeignSizedDelete.cpp
                ${CMAKE_SOURCE_DIR}/scripts/sanitizer/EngineAllocations.cpp
                ${CMAKE_SOURCE_DIR}/scripts/sanitizer/EnginePagesAtExit.cpp
                ${CMAKE_SOURCE_DIR}/scripts/sanitizer/KeptLibraries.cpp)
            target_link_libraries(${name}Tests PRIVATE ${CMAKE_DL_LIBS})
            target_link_options(${name}Tests PRIVATE -Wl,--export-dynamic-symbol=_ZdlPvm
                -Wl,--export-dynamic-symbol=_Znwm -Wl,--export-dynamic-symbol=dlclose)
        endif()
        add_dependencies(${name}Tests bundle)
        add_test(NAME ${name} COMMAND ${name}Tests)
        # Only a program that hangs meets the limit: the tests wait for
        # events, and a loaded machine makes a whole program several times
        # slower (the application's took 210 s of its 300 at a load of 20).
        if(TARVOCK_SANITIZE)
            # The sanitizers slow every test program down, on a loaded
            # machine the more.
            set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
        else()
            set_tests_properties(${name} PROPERTIES TIMEOUT 900)
        endif()
    endif()
endfunction()

# Google Benchmarks: benchmarks/*.cpp of a layer, one executable each.
function(tarvock_benchmarks name)
    if(NOT benchmark_FOUND)
        return()
    endif()
    file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/benchmarks/*.cpp)
    foreach(src ${bench_sources})
        get_filename_component(stem ${src} NAME_WE)
        add_executable(${name}_${stem} ${src})
        target_link_libraries(${name}_${stem} PRIVATE ${name} benchmark::benchmark)
        target_compile_definitions(${name}_${stem} PRIVATE
            TARVOCK_TEST_BUNDLE="${TARVOCK_BUNDLE_DIR}")
        set_target_properties(${name}_${stem} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
    endforeach()
endfunction()
