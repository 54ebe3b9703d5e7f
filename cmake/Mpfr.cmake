# MPFR (with GMP) as the target Mpfr::Mpfr: the system's in the native build;
# in the Windows build the static libraries that scripts/mingw-mp.sh cross-builds
# from Debian's sources of the same versions, linked into the programs like the
# C and C++ runtimes, so no DLL comes with them.
if(WIN32)
  set(ORBELLE_MINGW_MP "" CACHE PATH "Prefix of the Windows GMP and MPFR (printed by scripts/mingw-mp.sh)")
  if(NOT EXISTS "${ORBELLE_MINGW_MP}/lib/libmpfr.a" OR NOT EXISTS "${ORBELLE_MINGW_MP}/lib/libgmp.a")
    message(FATAL_ERROR "No Windows GMP and MPFR in ORBELLE_MINGW_MP='${ORBELLE_MINGW_MP}': "
                        "configure with -DORBELLE_MINGW_MP=$(scripts/mingw-mp.sh), as scripts/build.sh windows does")
  endif()
  add_library(Mpfr::Gmp STATIC IMPORTED)
  set_target_properties(Mpfr::Gmp PROPERTIES IMPORTED_LOCATION ${ORBELLE_MINGW_MP}/lib/libgmp.a
                                             INTERFACE_INCLUDE_DIRECTORIES ${ORBELLE_MINGW_MP}/include)
  add_library(Mpfr::Mpfr STATIC IMPORTED)
  set_target_properties(Mpfr::Mpfr PROPERTIES IMPORTED_LOCATION ${ORBELLE_MINGW_MP}/lib/libmpfr.a
                                              INTERFACE_INCLUDE_DIRECTORIES ${ORBELLE_MINGW_MP}/include
                                              INTERFACE_LINK_LIBRARIES Mpfr::Gmp)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
  add_library(Mpfr::Mpfr ALIAS PkgConfig::MPFR)
endif()
