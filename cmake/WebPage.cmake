# The browser build's page: `huebrush` becomes huebrush.js + huebrush.wasm + huebrush.data (the
# assets the menu needs, loaded before the program starts) in HB_WEB_SITE_DIR, beside the page
# shell of web/ (index.html, the manifest, the icons) and the pictures' masks and reference
# colourings under assets/, which the program fetches when a picture opens (they are two thirds
# of the assets). Any static file server can serve it.
set(HB_WEB_SITE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "where the web build's site is written")

function(hb_web_page target)
  set(site ${HB_WEB_SITE_DIR})
  set(web ${PROJECT_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    "SHELL:--pre-js ${web}/huebrush-page.js"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_hb_state_json']"
    # SDL's audio calls these from its JavaScript; emcc adds them only for its own SDL port.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl-library-funcs.json"
    "SHELL:--preload-file ${HB_ASSET_DIR}@/assets"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config/ads.json@/ads.json"
    "SHELL:--exclude-file */.baked"
    "SHELL:--exclude-file */Mixer/Large/*"
    "SHELL:--exclude-file */Mixer/*Org.png")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/huebrush-page.js)

  set(shell_files index.html manifest.webmanifest)
  set(outputs)
  foreach(f IN LISTS shell_files)
    add_custom_command(OUTPUT ${site}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/${f} ${site}/${f}
      DEPENDS ${web}/${f} VERBATIM)
    list(APPEND outputs ${site}/${f})
  endforeach()
  # The game's own icon, as drawn for the menu: the SVG for any size, the baked 512 px PNG.
  add_custom_command(OUTPUT ${site}/icon.svg ${site}/icon-512.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets-src/ui/game_icon.svg ${site}/icon.svg
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HB_ASSET_DIR}/UI/game_icon.png ${site}/icon-512.png
    DEPENDS ${PROJECT_SOURCE_DIR}/assets-src/ui/game_icon.svg ${HB_ASSET_DIR}/UI/game_icon.png VERBATIM)
  list(APPEND outputs ${site}/icon.svg ${site}/icon-512.png)
  add_custom_command(OUTPUT ${site}/assets/.copied
    COMMAND ${CMAKE_COMMAND} -DFROM=${HB_ASSET_DIR} -DTO=${site}/assets -P ${PROJECT_SOURCE_DIR}/cmake/WebPictures.cmake
    DEPENDS ${HB_ASSET_DIR}/.baked ${PROJECT_SOURCE_DIR}/cmake/WebPictures.cmake VERBATIM)
  list(APPEND outputs ${site}/assets/.copied)
  add_custom_target(${target}_page ALL DEPENDS ${outputs})
  add_dependencies(${target} ${target}_page)
endfunction()
