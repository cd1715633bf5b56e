# Runs one operator script headless against the simulated rig in a fresh installation folder.
# An installation laid out beside the script (NAME.install/) is copied in first.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(folder ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
if(EXISTS ${folder}/${name}.install)
  file(COPY ${folder}/${name}.install/ DESTINATION ${WORK})
endif()
execute_process(
  COMMAND ${GEAR_TESTER} --headless --script ${SCRIPT} --install-dir ${WORK} --start 2026-01-05T08:00
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name}: gear-tester ended with ${result}")
endif()
# Checks of what the script left that a script step cannot make (a PDF's text, its pages).
if(EXISTS ${folder}/${name}.check.cmake)
  include(${folder}/${name}.check.cmake)
endif()
