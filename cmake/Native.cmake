# Native build: tests of the portable core, the still renderer with libpng,
# and the benchmarks.
gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60)
add_test(NAME includes_run_down_the_layers COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layering/include_layers_test.sh ${CMAKE_SOURCE_DIR})
add_test(NAME changelog_names_the_version COMMAND bash ${CMAKE_SOURCE_DIR}/tests/changelog_test.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME kernel_avx512_shares_no_code
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fractal/simd/avx512_symbols.sh $<TARGET_OBJECTS:orbelle_core>)

gtest_discover_tests(deep_tests DISCOVERY_TIMEOUT 60)

find_package(PNG REQUIRED)
file(GLOB RENDER_TOOL_SOURCES CONFIGURE_DEPENDS tools/render/*.cpp)
list(FILTER RENDER_TOOL_SOURCES EXCLUDE REGEX "(_win32|render_options|flight_timeline|deep_flight_path)\\.cpp$")
add_executable(orbelle-render ${RENDER_TOOL_SOURCES})
target_link_libraries(orbelle-render PRIVATE render_tool_options orbelle_deep PNG::PNG)

file(GLOB TOOL_TEST_SOURCES CONFIGURE_DEPENDS tests/tools/*.cpp)
if(TOOL_TEST_SOURCES)
  add_executable(tool_tests ${TOOL_TEST_SOURCES})
  target_link_libraries(tool_tests PRIVATE render_tool_options orbelle_deep PNG::PNG ${GTEST_LIBS})
  target_compile_definitions(tool_tests PRIVATE ORBELLE_RENDER_PATH="$<TARGET_FILE:orbelle-render>")
  gtest_discover_tests(tool_tests DISCOVERY_TIMEOUT 60)
endif()

if(ORBELLE_BENCH AND NOT ORBELLE_SANITIZE)
  find_package(benchmark REQUIRED)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  if(BENCH_SOURCES)
    add_executable(orbelle_bench ${BENCH_SOURCES})
    target_link_libraries(orbelle_bench PRIVATE orbelle_deep benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()

# ---- the XScreenSaver module -------------------------------------------------
# engine/x11/ is the X11 side of the engine, app/x11/ the module's entry point
# and command line; tests/x11/ tests them without a display.
pkg_check_modules(X11_MODULE_DEPS REQUIRED IMPORTED_TARGET x11 xext xinerama cairo pangocairo fontconfig libpci)
file(GLOB X11_FRONT_END_SOURCES CONFIGURE_DEPENDS engine/x11/*.cpp app/x11/*.cpp)
list(FILTER X11_FRONT_END_SOURCES EXCLUDE REGEX "app/x11/(main|processor_check)\\.cpp$")
add_library(orbelle_x11 STATIC ${X11_FRONT_END_SOURCES})
target_link_libraries(orbelle_x11 PUBLIC orbelle_core PkgConfig::X11_MODULE_DEPS)

add_executable(orbelle app/x11/main.cpp app/x11/processor_check.cpp)
target_link_libraries(orbelle PRIVATE orbelle_x11 orbelle_deep)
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

# ---- install and package (the module) ----------------------------------------
# cmake --install puts the program where XScreenSaver looks for its modules and
# the settings description where its settings program reads them; cpack -G DEB
# makes orbelle_<version>_amd64.deb of the same files.
include(GNUInstallDirs)
install(TARGETS orbelle RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES app/x11/orbelle.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
set(CPACK_PACKAGE_CONTACT "The Orbelle developers <tallowmere@users.noreply.github.com>")
# Debian wants a copyright file and a change log in its own format beside the
# project's, both compressed reproducibly (no name, no time; the date follows SOURCE_DATE_EPOCH).
string(TIMESTAMP ORBELLE_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(app/x11/package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
set(ORBELLE_PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package/changelog.gz ${CMAKE_BINARY_DIR}/package/CHANGELOG.md.gz)
add_custom_command(OUTPUT ${ORBELLE_PACKAGE_DOCS}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${CMAKE_BINARY_DIR}/package/CHANGELOG.md.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
add_custom_target(orbelle_package_docs ALL DEPENDS ${ORBELLE_PACKAGE_DOCS})
install(FILES app/x11/package/copyright ${ORBELLE_PACKAGE_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbelle)

# The manual page that XScreenSaver's settings program opens with "Documentation...".
string(TIMESTAMP ORBELLE_MAN_DATE "%Y-%m-%d" UTC)
configure_file(app/x11/orbelle.6.in ${CMAKE_BINARY_DIR}/package/orbelle.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/orbelle.6.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/package/orbelle.6 > ${CMAKE_BINARY_DIR}/package/orbelle.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/orbelle.6)
add_custom_target(orbelle_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/package/orbelle.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/orbelle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbelle)
set(CPACK_PACKAGE_VENDOR "The Orbelle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless Mandelbrot zoom for XScreenSaver")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "An endless, animated zoom into the Mandelbrot set, rendered on the processor\n in double precision, with a faint line of system information and a clock.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Korean, Japanese and Chinese texts need fonts with those scripts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
