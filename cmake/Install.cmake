# `cmake --install` puts the libraries side by side, as they find each other, and a package with
# which find_package(Noxa) gives Noxa::NOXA_DspLib, Noxa::ExtIOmc_NOXA_MIRUX, Noxa::NOXA_basic_USB_FX3
# and, for a host that loads them at run time, Noxa::headers.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(Products NOXA_DspLib ExtIOmc_NOXA_MIRUX NOXA_basic_USB_FX3)
foreach(Product ${Products})
  target_link_libraries(${Product} INTERFACE headers)
endforeach()

set(LibraryFolder ${CMAKE_INSTALL_LIBDIR})
set(StandIns drmdwt libnoxa_audio BexolaDspTx)
if(WIN32)
  set(LibraryFolder ${CMAKE_INSTALL_BINDIR})
else()
  list(APPEND StandIns NOXA_SimulatedBus)
endif()

install(TARGETS ${Products} headers EXPORT Noxa
  COMPONENT product INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${BinFolder}/NoxaKyrTxInterface.dll DESTINATION ${LibraryFolder} COMPONENT product)
install(DIRECTORY include/noxa TYPE INCLUDE COMPONENT product)

# Left out with --component product, where the real libraries are at hand.
foreach(StandIn ${StandIns})
  install(PROGRAMS $<TARGET_FILE:${StandIn}> DESTINATION ${LibraryFolder} COMPONENT standins)
endforeach()

set(PackageFolder ${CMAKE_INSTALL_LIBDIR}/cmake/Noxa)
write_basic_package_version_file(NoxaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NoxaConfigVersion.cmake
  DESTINATION ${PackageFolder} COMPONENT product)
install(EXPORT Noxa FILE NoxaConfig.cmake NAMESPACE Noxa::
  DESTINATION ${PackageFolder} COMPONENT product)
