# The web page: tools/web/build.sh compiles it with emscripten into
# build/<type>/web (a fixture every browser test needs), then each case plays
# it in headless Chromium and in headless Firefox and compares the canvas
# with the headless front-end's --screenshot of the same run
# (browser_test.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(YRK_WEB_PAGE ${CMAKE_BINARY_DIR}/web)
add_test(NAME web_page_build
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/build.sh --font-tool $<TARGET_FILE:font_bits_tool>
          --world ${YRK_DEMO_DIR}/DEFAULT.YRK --out ${YRK_WEB_PAGE})
set_tests_properties(web_page_build PROPERTIES FIXTURES_SETUP yrk_web_page TIMEOUT 1200)
foreach(browser chromium firefox)
  set(cases replay typed_keys sound open_world drop_world bad_input save_restore)
  if(browser STREQUAL "firefox")
    list(REMOVE_ITEM cases drop_world)  # Marionette has no way to drop files from outside
  endif()
  foreach(case IN LISTS cases)
    add_test(NAME web_${browser}_${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.py ${case}
              --browser ${browser} --page ${YRK_WEB_PAGE} --yrk $<TARGET_FILE:yrk>)
    # One browser at a time: each is heavy, and the cases share nothing else.
    set_tests_properties(web_${browser}_${case} PROPERTIES
      FIXTURES_REQUIRED yrk_web_page TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK yrk_browser)
  endforeach()
endforeach()

# The web front-end's logic natively, against a fake page (web_platform_test.cpp).
target_sources(test_web PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/web_platform.cpp)
