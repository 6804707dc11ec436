# Runs test suites as a user would, with HOME and XDG_CONFIG_HOME pointing at
# a read-only home that holds ORVO's installed preferences folder, and fails
# when a suite fails or anything in that home was created or changed.
# Usage: cmake -DHOME_DIR=<folder> -DSUITES=<suite;...> -P leaves_the_callers_home_alone.cmake

function(describe_home out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${HOME_DIR}/*")
  list(SORT entries)
  set(description "")
  foreach(entry IN LISTS entries)
    file(TIMESTAMP "${entry}" changed "%s")
    set(hash "folder")
    if(NOT IS_DIRECTORY "${entry}")
      file(SHA256 "${entry}" hash)
    endif()
    string(APPEND description "${entry} ${changed} ${hash}\n")
  endforeach()
  set(${out} "${description}" PARENT_SCOPE)
endfunction()

set(writable OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(read_only OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(EXISTS "${HOME_DIR}")
  file(CHMOD_RECURSE "${HOME_DIR}" DIRECTORY_PERMISSIONS ${writable} FILE_PERMISSIONS ${writable})
  file(REMOVE_RECURSE "${HOME_DIR}")
endif()
# As tools/install.sh leaves it, with a setting of the user's.
file(MAKE_DIRECTORY "${HOME_DIR}/.config/Corvane/ORVO" "${HOME_DIR}/.vst3")
file(WRITE "${HOME_DIR}/.config/Corvane/ORVO/preferences.xml"
  "<Preferences>\n  <scaleFactor Value=\"1.25\"/>\n</Preferences>\n")
file(CHMOD_RECURSE "${HOME_DIR}" DIRECTORY_PERMISSIONS ${read_only} FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
describe_home(before)

set(failures "")
foreach(suite IN LISTS SUITES)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config" "${suite}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND failures "${suite} failed (${status}):\n${output}\n")
  endif()
endforeach()

describe_home(after)
if(NOT before STREQUAL after)
  string(APPEND failures "the caller's home changed.\nBefore:\n${before}After:\n${after}")
endif()
file(CHMOD_RECURSE "${HOME_DIR}" DIRECTORY_PERMISSIONS ${writable} FILE_PERMISSIONS ${writable})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
