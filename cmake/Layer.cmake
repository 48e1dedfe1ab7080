# One layer = one library of every .cpp/.h in its folder, plus one GoogleTest
# executable of every .cpp in its tests/ folder. New files need no CMake edit.
function(tarvock_layer name)
    cmake_parse_arguments(ARG "" "" "LIBS;TEST_LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})

    file(GLOB test_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(test_sources)
        add_executable(${name}Tests ${test_sources})
        target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LIBS}
            Qt6::Test GTest::gtest GTest::gmock)
        target_compile_definitions(${name}Tests PRIVATE
            TARVOCK_TEST_BUNDLE="${TARVOCK_BUNDLE_DIR}"
            TARVOCK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        add_dependencies(${name}Tests bundle)
        add_test(NAME ${name} COMMAND ${name}Tests)
        set_tests_properties(${name} PROPERTIES TIMEOUT 300)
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
