# Runs the menu demo headless with its script, the screenshots going to
# SHOTS, and checks its exit status, the log it prints at its stop and the
# screenshots.
file(MAKE_DIRECTORY "${SHOTS}")
file(READ "${SCRIPT}" script)
string(REPLACE "SHOTS_DIR" "${SHOTS}" script "${script}")
file(WRITE "${SHOTS}/run.script" "${script}")
set(SCRIPT "${SHOTS}/run.script")
include("${CMAKE_CURRENT_LIST_DIR}/../../shell/headless_run.cmake")
foreach(shot mid-fade shown submenu form)
  if(NOT EXISTS "${SHOTS}/${shot}.png")
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()
