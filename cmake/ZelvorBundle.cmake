# Bundles: a plug-in or module is a directory <name>.<ext>/Contents/ with its executable in MacOS/<name>, its
# resource files in Resources/ and its typed resources in Resources/rsrc/<TYPE>/<id>.bin.
#
#   include(ZelvorBundle)
#   zelvor_add_bundle(<name>
#     ENTRY_POINTS <symbol>...           exported functions (declare them HYX_EXPORT / extern "C" with default
#                                        visibility); nothing else leaves the executable
#     SOURCES <file>...
#     [EXTENSION <ext>]                  folder extension, "bundle" by default ("hyx" for effect plug-ins)
#     [INSIDE <parent folder>]           place it in <parent folder>/Contents/Resources/ instead of the top of
#                                        ${ZELVOR_BUNDLE_DIR}, e.g. INSIDE AC3FileCodec.bundle; the parent
#                                        bundle's target then builds this one too, whichever is declared first
#     [LIBRARIES <target>...]            linked privately (static libraries: each bundle gets its own copy)
#     [VERSION <x.y.z>]                  numeric version of the 'vers' 1 resource (default: project version)
#     [LONG_VERSION <text>]              its long version text (default: "<name> <version>")
#     [RESOURCES <file>...]              copied into Contents/Resources/ under their own names
#     [TYPED_RESOURCES <TYPE> <id> <file>...]  copied into Contents/Resources/rsrc/<TYPE>/<id>.bin
#   )
#
# The target <name> is the executable, a shared object built with hidden visibility and -fno-gnu-unique and
# linked with -Bsymbolic, --no-undefined and a version script, so that two bundles in one process never share
# a global and the last dlclose really unloads. It finds libzelvor_platform.so through an $ORIGIN-relative
# RUNPATH and is linked against it. The bundle folder is in the target property ZELVOR_BUNDLE_PATH.
#
# Static libraries that a bundle links must be compiled the same way: call zelvor_bundle_code(<target>) on them.

# Compile options of all code that ends up inside a bundle executable. Only g++ makes unique symbols.
function(zelvor_bundle_code target)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden
                         $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

function(zelvor_add_bundle name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXTENSION;INSIDE;VERSION;LONG_VERSION"
                        "ENTRY_POINTS;SOURCES;LIBRARIES;RESOURCES;TYPED_RESOURCES")
  if(NOT ARG_ENTRY_POINTS)
    message(FATAL_ERROR "zelvor_add_bundle(${name}): ENTRY_POINTS missing")
  endif()
  if(NOT ARG_EXTENSION)
    set(ARG_EXTENSION bundle)
  endif()
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${PROJECT_VERSION})
  endif()
  if(NOT DEFINED ARG_LONG_VERSION)
    set(ARG_LONG_VERSION "${name} ${ARG_VERSION}")
  endif()

  set(folder ${name}.${ARG_EXTENSION})
  if(ARG_INSIDE)
    set(bundle ${ZELVOR_BUNDLE_DIR}/${ARG_INSIDE}/Contents/Resources/${folder})
  else()
    set(bundle ${ZELVOR_BUNDLE_DIR}/${folder})
  endif()
  set(macos ${bundle}/Contents/MacOS)
  set(resources ${bundle}/Contents/Resources)

  # The executable.
  add_library(${name} MODULE ${ARG_SOURCES})
  zelvor_bundle_code(${name})
  target_link_libraries(${name} PRIVATE zelvor_platform ${ARG_LIBRARIES})
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
  list(JOIN ARG_ENTRY_POINTS "; " symbols)
  file(CONFIGURE OUTPUT ${exports} CONTENT "{\n  global: ${symbols};\n  local: *;\n};\n" @ONLY)
  file(RELATIVE_PATH platform_dir ${macos} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${macos}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${platform_dir}"
    LINK_DEPENDS ${exports}
    ZELVOR_BUNDLE_PATH ${bundle})
  # A fuzzing build leaves the sanitizer runtime to the fuzz target, which exports it to the bundles.
  if(NOT ZELVOR_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--enable-new-dtags
                      -Wl,--version-script=${exports})

  # Resources: the 'vers' 1 record, typed resources and plain files.
  set(outputs ${resources}/rsrc/vers/1.bin)
  add_custom_command(OUTPUT ${resources}/rsrc/vers/1.bin
    COMMAND vers-writer --version ${ARG_VERSION} --long "${ARG_LONG_VERSION}" ${resources}/rsrc/vers/1.bin
    DEPENDS vers-writer
    COMMENT "Writing the version resource of ${folder}"
    VERBATIM)
  list(LENGTH ARG_TYPED_RESOURCES typed_count)
  math(EXPR typed_rest "${typed_count} % 3")
  if(NOT typed_rest EQUAL 0)
    message(FATAL_ERROR "zelvor_add_bundle(${name}): TYPED_RESOURCES takes <TYPE> <id> <file> triples")
  endif()
  while(ARG_TYPED_RESOURCES)
    list(POP_FRONT ARG_TYPED_RESOURCES type id file)
    get_filename_component(file ${file} ABSOLUTE)
    set(target_file "${resources}/rsrc/${type}/${id}.bin")
    add_custom_command(OUTPUT "${target_file}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} "${target_file}"
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs "${target_file}")
  endwhile()
  foreach(file ${ARG_RESOURCES})
    get_filename_component(file ${file} ABSOLUTE)
    get_filename_component(file_name ${file} NAME)
    add_custom_command(OUTPUT ${resources}/${file_name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${resources}/${file_name}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${resources}/${file_name})
  endforeach()
  add_custom_target(${name}_resources DEPENDS ${outputs})
  add_dependencies(${name} ${name}_resources)

  # Nesting: the outer bundle's target depends on the bundles inside it, in either order of declaration.
  set_property(GLOBAL PROPERTY ZELVOR_BUNDLE_TARGET_${folder} ${name})
  if(ARG_INSIDE)
    set_property(GLOBAL APPEND PROPERTY ZELVOR_BUNDLE_CHILDREN_${ARG_INSIDE} ${name})
    get_property(parent GLOBAL PROPERTY ZELVOR_BUNDLE_TARGET_${ARG_INSIDE})
    if(parent)
      add_dependencies(${parent} ${name})
    endif()
  endif()
  get_property(children GLOBAL PROPERTY ZELVOR_BUNDLE_CHILDREN_${folder})
  if(children)
    add_dependencies(${name} ${children})
  endif()
endfunction()
