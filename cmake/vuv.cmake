# Helpers shared by every folder: programs with resource bundles, and tests.

# vuv_add_program(<name> RESOURCES <dir> SOURCES <files...> [LIBRARIES <libs...>]
#                 [GENERATED <files...>])
# Builds a device program: its sources, linked with the device layer and its
# own resource bundle, compiled by vuvrc from <dir> (and from any GENERATED
# files, which other build steps write into the bundle's build folder). A
# program of the engine (one linking vuv_shell) also gets the engine's own
# resources, the dialogs in VUV/resources.
function(vuv_add_program name)
  cmake_parse_arguments(P "" "RESOURCES" "SOURCES;LIBRARIES;GENERATED" ${ARGN})
  get_filename_component(res_dir "${P_RESOURCES}" ABSOLUTE)
  file(GLOB_RECURSE res_files CONFIGURE_DEPENDS "${res_dir}/*")
  if(vuv_shell IN_LIST P_LIBRARIES)
    file(GLOB engine_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/VUV/resources/*")
    list(APPEND P_GENERATED ${engine_files})
  endif()
  set(bundle "${CMAKE_CURRENT_BINARY_DIR}/${name}.vuvres")
  add_custom_command(
    OUTPUT "${bundle}"
    COMMAND vuvrc --program "${name}" -o "${bundle}" "${res_dir}" ${P_GENERATED}
    DEPENDS vuvrc ${res_files} ${P_GENERATED}
    COMMENT "Compiling resources of ${name}"
    VERBATIM)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${name}_bundle.S")
  file(CONFIGURE OUTPUT "${asm}" CONTENT [[
    .section .rodata
    .balign 16
    .globl vuv_bundle_start
vuv_bundle_start:
    .incbin "@bundle@"
    .globl vuv_bundle_end
vuv_bundle_end:
    .section .note.GNU-stack,"",@progbits
]] @ONLY)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${bundle}")
  add_executable(${name} ${P_SOURCES} "${asm}")
  target_link_libraries(${name} PRIVATE vuv_platform_main ${P_LIBRARIES})
endfunction()

# vuv_add_test(<name> LABEL <folder> SOURCES <files...> [LIBRARIES <libs...>])
# A GoogleTest program registered with CTest under the label of its folder.
function(vuv_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()
