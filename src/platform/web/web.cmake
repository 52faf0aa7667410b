# The web front-end: the engine compiled to WebAssembly with emscripten, as
# yrk.js + yrk.wasm for the page in web/. Built by tools/web/build.sh.
set(YRK_ENGINE_DIRS platform video store world sound input textwin board script elements game editor frame)
set(YRK_ENGINE_SOURCES)
foreach(dir IN LISTS YRK_ENGINE_DIRS)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND YRK_ENGINE_SOURCES ${dir_sources})
endforeach()
# The desktop program's entry, command line and settings file (toml++) are
# not the page's: the page has its own entry and keeps no settings file.
list(REMOVE_ITEM YRK_ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/src/frame/main.cpp
  ${CMAKE_SOURCE_DIR}/src/frame/settings_options.cpp
  ${CMAKE_SOURCE_DIR}/src/frame/settings_file.cpp
  ${CMAKE_SOURCE_DIR}/src/frame/demo_session.cpp
  ${CMAKE_SOURCE_DIR}/src/frame/web_main.cpp)

add_library(yrk_engine STATIC ${YRK_ENGINE_SOURCES})
target_include_directories(yrk_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(yrk_engine PRIVATE ${YRK_WARNINGS})
target_compile_definitions(yrk_engine PUBLIC YRK_VERSION="${PROJECT_VERSION}")

# Only the parts of the media library that need no FreeType or libpng: the
# pixel frames (the font's glyphs come as a bit file made by a native tool)
# and the square-wave synthesiser.
file(GLOB YRK_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(yrk_web ${YRK_WEB_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/frame/web_main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/headless/headless_platform.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/frame_pixels.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/render/font_bits.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/audio/square_synth.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/audio/speaker_recorder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/audio/wav_writer.cpp)
set_target_properties(yrk_web PROPERTIES OUTPUT_NAME yrk SUFFIX .js)
target_compile_options(yrk_web PRIVATE ${YRK_WARNINGS})
target_link_libraries(yrk_web PRIVATE yrk_engine)
# ASYNCIFY turns the engine's one wait (WaitUntil) into a sleep that gives
# the browser its turn, so the engine's loops stay as they are. The page
# starts one instance of the module for each world it opens.
target_link_options(yrk_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sMODULARIZE -sEXPORT_NAME=createYrk -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sMAXIMUM_MEMORY=536870912
  -sEXPORTED_FUNCTIONS=_main,_yrk_key,_yrk_key_release,_yrk_text_key,_yrk_audio_render,_yrk_audio_start,_yrk_set_mute,_yrk_request_close
  -sASYNCIFY_IMPORTS=yrk_page_sleep
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -lidbfs.js)
