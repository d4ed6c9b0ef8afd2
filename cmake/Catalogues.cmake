# Qt Linguist catalogues: one per translation context, kept by lupdate from the folders
# that use the context, compiled by lrelease and embedded under :/i18n.
#
#   ftpd_add_catalogue(<target> <file.ts> <source folder>...)
#
# `update_translations` rewrites every catalogue from its sources; the test
# catalogue_<name> runs the same lupdate on a scratch copy and fails when an entry
# vanished or a text has no translation.
if(NOT TARGET update_translations)
  add_custom_target(update_translations)
endif()

function(ftpd_add_catalogue target ts)
  get_filename_component(ts ${ts} ABSOLUTE)
  get_filename_component(name ${ts} NAME_WE)
  set(folders)
  foreach(folder IN LISTS ARGN)
    get_filename_component(folder ${folder} ABSOLUTE)
    list(APPEND folders ${folder})
  endforeach()
  set(lupdate_options -silent -locations none -no-ui-lines)

  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(qm ${qm_dir}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
    COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Compiling the catalogue ${name}"
    VERBATIM)
  set_source_files_properties(${qm} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} ${name}_catalogue PREFIX /i18n BASE ${qm_dir} FILES ${qm})

  add_custom_target(update_translations_${name}
    COMMAND Qt6::lupdate ${lupdate_options} ${folders} -ts ${ts}
    COMMENT "Updating the catalogue ${name} from its sources"
    VERBATIM)
  add_dependencies(update_translations update_translations_${name})

  if(BUILD_TESTING)
    add_test(NAME catalogue_${name}
      COMMAND ${CMAKE_COMMAND}
        -DLUPDATE=$<TARGET_FILE:Qt6::lupdate>
        "-DOPTIONS=${lupdate_options}"
        -DTS=${ts}
        "-DFOLDERS=${folders}"
        -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/catalogue_check/${name}
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckCatalogue.cmake)
    set_tests_properties(catalogue_${name} PROPERTIES LABELS catalogue)
  endif()
endfunction()
