# Windows build: the screen-saver module, the still renderer and the test
# programs, which CTest runs under wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
# GCC does not keep the stack 32-byte aligned on 64-bit Windows, so spilled AVX
# registers must not use aligned moves.
add_compile_options(-Wa,-muse-unaligned-vector-move)
# Reproducible programs: no link time in the PE header, no build folder in the code.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
add_link_options(-Wl,--no-insert-timestamp)
add_compile_definitions(UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00)

# The shipped programs import only DLLs that Windows always takes from the system
# folder (and comctl32, which the manifest binds); the others are loaded from the
# system folder at run time (engine/win32/system/system_library.h). Test programs may
# import those directly.
set(WIN32_SYSTEM_LIBS comctl32 shlwapi gdi32 uuid ole32 shell32 user32 advapi32)
set(WIN32_TEST_LIBS version msimg32 gdiplus dxgi pdh winhttp winmm)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS engine/win32/*.cpp engine/win32/*/*.cpp fractal/win32/*.cpp)
add_library(orbelle_win32 STATIC ${PLATFORM_SOURCES})
target_link_libraries(orbelle_win32 PUBLIC orbelle_core ${WIN32_SYSTEM_LIBS})

file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
# The resource script's version record and the manifest's assembly version come
# from the project version.
configure_file(app/orbelle_version.h.in ${CMAKE_BINARY_DIR}/generated/orbelle_version.h @ONLY)
configure_file(app/orbelle.manifest.in ${CMAKE_BINARY_DIR}/generated/orbelle.manifest @ONLY)
add_executable(Orbelle WIN32 ${APP_SOURCES} app/orbelle.rc)
target_include_directories(Orbelle PRIVATE ${CMAKE_BINARY_DIR}/generated)
set_target_properties(Orbelle PROPERTIES SUFFIX ".scr")
target_link_options(Orbelle PRIVATE -municode)
target_link_libraries(Orbelle PRIVATE orbelle_win32 orbelle_deep)

file(GLOB RENDER_TOOL_SOURCES CONFIGURE_DEPENDS tools/render/*.cpp)
# Its _win32 files stand for the _native ones (the screen saver's GDI+ writer
# instead of libpng, ...); its portable logic is render_tool_options.
list(FILTER RENDER_TOOL_SOURCES EXCLUDE REGEX "(_native|render_options|flight_timeline|deep_flight_path)\\.cpp$")
add_executable(orbelle-render ${RENDER_TOOL_SOURCES})
target_link_libraries(orbelle-render PRIVATE render_tool_options orbelle_deep orbelle_win32)

add_test(NAME windows.core_tests COMMAND core_tests)
add_test(NAME windows.deep_tests COMMAND deep_tests)
# The tool's logic; the tests that run the tool itself need a POSIX shell and
# libpng, and an end-to-end test renders under wine instead (test_deep_render.sh).
file(GLOB TOOL_TEST_SOURCES CONFIGURE_DEPENDS tests/tools/*.cpp)
list(FILTER TOOL_TEST_SOURCES EXCLUDE REGEX "_tool_test\\.cpp$")
add_executable(tool_tests ${TOOL_TEST_SOURCES})
target_link_libraries(tool_tests PRIVATE render_tool_options ${GTEST_LIBS})
add_test(NAME windows.tool_tests COMMAND tool_tests)

file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/app/*.cpp tests/engine/win32/*.cpp tests/engine/win32/*/*.cpp tests/fractal/win32/*.cpp)
if(WIN32_TEST_SOURCES)
  add_executable(win32_tests ${WIN32_TEST_SOURCES})
  target_link_libraries(win32_tests PRIVATE orbelle_win32 ${GTEST_LIBS} ${WIN32_TEST_LIBS})
  add_dependencies(win32_tests Orbelle)
  add_test(NAME windows.win32_tests COMMAND win32_tests)
  set_tests_properties(windows.win32_tests PROPERTIES
    ENVIRONMENT "ORBELLE_SCR=$<TARGET_FILE:Orbelle>" RESOURCE_LOCK display)
endif()

# Small Windows programs the end-to-end tests drive (another process's window, ...).
set(E2E_HELPER_ENV "")
file(GLOB TEST_HELPER_SOURCES CONFIGURE_DEPENDS tests/helpers/*.cpp)
foreach(source ${TEST_HELPER_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE orbelle_win32 ${WIN32_TEST_LIBS})
  target_link_options(${name} PRIVATE -municode)
  string(TOUPPER ${name} upper)
  list(APPEND E2E_HELPER_ENV "HELPER_${upper}=$<TARGET_FILE:${name}>")
endforeach()

# A DLL that marks where it was loaded, planted beside the module under system DLLs' names.
add_library(planted_dll SHARED tests/planted_dll/planted_dll.cpp)
set_target_properties(planted_dll PROPERTIES PREFIX "")
list(APPEND E2E_HELPER_ENV "PLANTED_DLL=$<TARGET_FILE:planted_dll>")

# Version resources for what compares versions in tests: the Windows test program and the
# update probe carry the screen saver's own version; the stand-in modules play installed
# copies of other versions and of the other edition for the installer prompt.
function(add_version_resource target major minor build)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/version_module/version_module.rc)
  target_compile_definitions(${target} PRIVATE VERSION_MAJOR=${major} VERSION_MINOR=${minor} VERSION_BUILD=${build})
endfunction()
target_link_libraries(trust_certificate PRIVATE crypt32)
add_version_resource(update_check_probe ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH})
if(TARGET win32_tests)
  add_version_resource(win32_tests ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH})
endif()
foreach(version "older:1:2:9" "newer:1:10:0" "other_edition:2:0:1")
  string(REPLACE ":" ";" parts ${version})
  list(GET parts 0 name)
  list(GET parts 1 major)
  list(GET parts 2 minor)
  list(GET parts 3 build)
  add_executable(version_module_${name} WIN32 tests/version_module/version_module.cpp)
  target_link_options(version_module_${name} PRIVATE -municode)
  add_version_resource(version_module_${name} ${major} ${minor} ${build})
  string(TOUPPER ${name} upper)
  list(APPEND E2E_HELPER_ENV "VERSION_MODULE_${upper}=$<TARGET_FILE:version_module_${name}>")
endforeach()

# The Linux build's render tool, which test_deep_render.sh compares the Windows one with.
set(ORBELLE_NATIVE_RENDER ${CMAKE_SOURCE_DIR}/build/native/orbelle-render CACHE FILEPATH
    "The native build's orbelle-render (scripts/build.sh native)")
list(APPEND E2E_HELPER_ENV "ORBELLE_NATIVE_RENDER=${ORBELLE_NATIVE_RENDER}")

# End-to-end tests: scripts that start Orbelle.scr under wine on the test display.
file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS tests/e2e/test_*.sh)
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e.${name} COMMAND bash ${script})
  set_tests_properties(e2e.${name} PROPERTIES
    ENVIRONMENT "ORBELLE_VERSION=${PROJECT_VERSION};ORBELLE_SCR=$<TARGET_FILE:Orbelle>;ORBELLE_RENDER=$<TARGET_FILE:orbelle-render>;E2E_LIB=${CMAKE_SOURCE_DIR}/tests/e2e/lib.sh;${E2E_HELPER_ENV}"
    RESOURCE_LOCK display TIMEOUT 300)
endforeach()
# Without a native build there is nothing to compare with.
set_tests_properties(e2e.test_deep_render PROPERTIES SKIP_RETURN_CODE 77)
# Routes flown deep into their dives in real time.
set_tests_properties(e2e.test_deep_dives PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
set_tests_properties(e2e.test_leave_dive PROPERTIES TIMEOUT 600)
