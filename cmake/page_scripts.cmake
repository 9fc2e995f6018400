# The page's scripts in the site (web/CMakeLists.txt runs this script):
# copied afresh from web/page, with the cores' module and the forms'
# layout, then bundled and minified in place (web/tools/minify.mjs). Copy
# and minification are one step, so that a rebuild never minifies a
# minified file.
#   cmake -DSITE=<site> -DPAGE=<web/page> -DTOOLS=<web/tools>
#         -DCORES=<dentoplex.js> -DRESOURCE_SCRIPT=<dentoplex.rc>
#         -DSTAMP=<file> -P page_scripts.cmake
foreach(setting SITE PAGE TOOLS CORES RESOURCE_SCRIPT STAMP)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "page_scripts.cmake: ${setting} is not set")
  endif()
endforeach()

# None of an older build's scripts stays to be served.
file(GLOB old_scripts ${SITE}/*.js)
if(old_scripts)
  file(REMOVE ${old_scripts})
endif()
file(MAKE_DIRECTORY ${SITE})
file(GLOB scripts ${PAGE}/*.js)
foreach(script ${scripts} ${CORES})
  get_filename_component(name ${script} NAME)
  file(COPY_FILE ${script} ${SITE}/${name})
endforeach()
execute_process(COMMAND node ${TOOLS}/form_layout.mjs ${RESOURCE_SCRIPT}
                OUTPUT_FILE ${SITE}/form_layout.js COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND node ${TOOLS}/minify.mjs ${SITE} COMMAND_ERROR_IS_FATAL ANY)
file(TOUCH ${STAMP})
