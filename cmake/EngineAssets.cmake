# Compiles every file under `dir` into `target`: one generated .cpp of bytes per file, and one
# that defines nova::NxAssets::registerEmbeddedAssets(), which registers each file with the
# platform's embedded resources under its path below `dir` ("nova/images/ui/button.png").
# Another library's resources name their own registering function and its header:
#   nova_embed_assets(target dir REGISTRY game::registerGameResources HEADER game/GameResources.hpp)
# Files of the folder "__ASSET__" are the resources of embedded-data classes, registered without
# folder and extension after "__ASSET__:" ("__ASSET__/bitmap_a_B.png" as "__ASSET__:bitmap_a_B"):
# those names hold a colon, which a file name cannot hold on Windows.
# The UI toolkit's default images ("nova/nova-ui/img/...") are also registered under the resource
# names of their image classes: "__ASSET__:image___ASSET__" + the path with "/", "-" and "." as "_".
set(NOVA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(nova_embed_assets target dir)
  cmake_parse_arguments(EMBED "" "REGISTRY;HEADER" "" ${ARGN})
  # Each library's arrays get their own symbol prefix, so two of them link into one program.
  set(prefix kAsset)
  if(NOT EMBED_REGISTRY)
    set(EMBED_REGISTRY nova::NxAssets::registerEmbeddedAssets)
    set(EMBED_HEADER engine/core/NxAssets.hpp)
  else()
    set(prefix k${target}Asset)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
  list(SORT files)
  set(outDir ${CMAKE_CURRENT_BINARY_DIR}/embedded_${target})
  set(generated "")
  set(decls "")
  set(adds "")
  set(i 0)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${dir} ${file})
    if(rel MATCHES "^__ASSET__/([^/]+)\\.[^./]+$")
      set(rel "__ASSET__:${CMAKE_MATCH_1}")
    endif()
    set(symbol ${prefix}${i})
    set(out ${outDir}/${symbol}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol} -P ${NOVA_EMBED_SCRIPT}
      DEPENDS ${file} ${NOVA_EMBED_SCRIPT}
      COMMENT "Embedding ${rel}"
      VERBATIM)
    list(APPEND generated ${out})
    string(APPEND decls "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}Size;\n")
    string(APPEND adds "    aster::EmbeddedResources::add(\"${rel}\", std::span<const uint8_t>(nova::embedded::${symbol}, nova::embedded::${symbol}Size));\n")
    if(rel MATCHES "^nova/nova-ui/img/")
      string(REGEX REPLACE "[-/.]" "_" classed "${rel}")
      string(APPEND adds "    aster::EmbeddedResources::add(\"__ASSET__:image___ASSET__${classed}\", std::span<const uint8_t>(nova::embedded::${symbol}, nova::embedded::${symbol}Size));\n")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(registry ${outDir}/registerEmbeddedAssets.cpp)
  file(CONFIGURE OUTPUT ${registry} CONTENT "#include <cstddef>
#include <cstdint>
#include <span>

#include \"${EMBED_HEADER}\"
#include \"platform/assets/EmbeddedResources.hpp\"

namespace nova::embedded {
@decls@}  // namespace nova::embedded

void ${EMBED_REGISTRY}() {
@adds@}
" @ONLY)
  target_sources(${target} PRIVATE ${generated} ${registry})
endfunction()
