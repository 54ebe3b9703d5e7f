# Native build: tests of the portable core, the still renderer with libpng,
# and the benchmarks.
gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60)
add_test(NAME engine_includes_no_content COMMAND bash ${CMAKE_SOURCE_DIR}/tests/engine/engine_layering.sh ${CMAKE_SOURCE_DIR})
add_test(NAME changelog_names_the_version COMMAND bash ${CMAKE_SOURCE_DIR}/tests/changelog_test.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME kernel_avx512_shares_no_code
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fractal/avx512_symbols.sh $<TARGET_OBJECTS:orbelle_core>)

find_package(PNG REQUIRED)
# The tool's portable logic, shared by the tool and its tests.
add_library(render_tool_options STATIC tools/render/render_options.cpp tools/render/flight_timeline.cpp)
target_link_libraries(render_tool_options PUBLIC orbelle_core)
file(GLOB RENDER_TOOL_SOURCES CONFIGURE_DEPENDS tools/render/*.cpp)
list(FILTER RENDER_TOOL_SOURCES EXCLUDE REGEX "(_win32|render_options|flight_timeline)\\.cpp$")
add_executable(orbelle-render ${RENDER_TOOL_SOURCES})
target_link_libraries(orbelle-render PRIVATE render_tool_options PNG::PNG)

file(GLOB TOOL_TEST_SOURCES CONFIGURE_DEPENDS tests/tools/*.cpp)
if(TOOL_TEST_SOURCES)
  add_executable(tool_tests ${TOOL_TEST_SOURCES})
  target_link_libraries(tool_tests PRIVATE render_tool_options PNG::PNG ${GTEST_LIBS})
  target_compile_definitions(tool_tests PRIVATE ORBELLE_RENDER_PATH="$<TARGET_FILE:orbelle-render>")
  gtest_discover_tests(tool_tests DISCOVERY_TIMEOUT 60)
endif()

if(ORBELLE_BENCH AND NOT ORBELLE_SANITIZE)
  find_package(benchmark REQUIRED)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  if(BENCH_SOURCES)
    add_executable(orbelle_bench ${BENCH_SOURCES})
    target_link_libraries(orbelle_bench PRIVATE orbelle_core benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()
