# Editor pictures drawn at build time: a generator program writes bmp<id>.png (ids in five digits) for every id
# of a range into a bundle's Contents/Resources/, and the bundle's target waits for them. The pictures are
# drawn again whenever the generator is rebuilt (its code, the look or the editor's layout changed).
#
#   include(ZelvorArtwork)
#   zelvor_bundle_artwork(<bundle target> GENERATOR <name> SOURCES <file>... FIRST <id> LAST <id>)
function(zelvor_bundle_artwork bundle_target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "GENERATOR;FIRST;LAST" "SOURCES")
  add_executable(${ARG_GENERATOR} ${ARG_SOURCES})
  target_link_libraries(${ARG_GENERATOR} PRIVATE zelvor_artwork)
  get_target_property(bundle ${bundle_target} ZELVOR_BUNDLE_PATH)
  set(resources ${bundle}/Contents/Resources)
  set(pictures)
  foreach(id RANGE ${ARG_FIRST} ${ARG_LAST})
    string(LENGTH "${id}" digits)
    set(name "${id}")
    while(digits LESS 5)
      string(PREPEND name "0")
      math(EXPR digits "${digits} + 1")
    endwhile()
    list(APPEND pictures ${resources}/bmp${name}.png)
  endforeach()
  add_custom_command(OUTPUT ${pictures}
    COMMAND ${ARG_GENERATOR} ${resources}
    DEPENDS ${ARG_GENERATOR}
    COMMENT "Drawing the editor pictures of ${bundle_target}"
    VERBATIM)
  add_custom_target(${bundle_target}_artwork DEPENDS ${pictures})
  add_dependencies(${bundle_target} ${bundle_target}_artwork)
endfunction()
