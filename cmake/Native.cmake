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

# ---- the XScreenSaver module -------------------------------------------------
# engine/x11/ is the X11 side of the engine, app/x11/ the module's entry point
# and command line; tests/x11/ tests them without a display.
find_package(PkgConfig REQUIRED)
pkg_check_modules(X11_MODULE_DEPS REQUIRED IMPORTED_TARGET x11 xext cairo fontconfig libpci)
file(GLOB X11_FRONT_END_SOURCES CONFIGURE_DEPENDS engine/x11/*.cpp app/x11/*.cpp)
list(FILTER X11_FRONT_END_SOURCES EXCLUDE REGEX "app/x11/(main|processor_check)\\.cpp$")
add_library(orbelle_x11 STATIC ${X11_FRONT_END_SOURCES})
target_link_libraries(orbelle_x11 PUBLIC orbelle_core PkgConfig::X11_MODULE_DEPS)

add_executable(orbelle app/x11/main.cpp app/x11/processor_check.cpp)
target_link_libraries(orbelle PRIVATE orbelle_x11)
# The check must be able to run on any x86-64: built for the base instruction set.
set_source_files_properties(app/x11/processor_check.cpp PROPERTIES COMPILE_OPTIONS "-mno-avx;-mno-avx2;-mno-fma")

file(GLOB X11_TEST_SOURCES CONFIGURE_DEPENDS tests/x11/*.cpp)
if(X11_TEST_SOURCES)
  add_executable(x11_tests ${X11_TEST_SOURCES})
  target_link_libraries(x11_tests PRIVATE orbelle_x11 ${GTEST_LIBS})
  gtest_discover_tests(x11_tests DISCOVERY_TIMEOUT 60)
endif()
add_executable(x11_test_window tests/linux/test_window.cpp)
target_link_libraries(x11_test_window PRIVATE orbelle_x11)
