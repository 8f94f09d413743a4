# The tests' temporary folder, run as cmake -DDIR=FOLDER -DMODE=prepare|check -P this file:
# prepare makes it empty; check fails naming whatever the tests left in it.
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${DIR}")
  file(MAKE_DIRECTORY "${DIR}")
elseif(MODE STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true "${DIR}/*" "${DIR}/.*")
  if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "the tests left these in their temporary folder:\n  ${names}")
  endif()
else()
  message(FATAL_ERROR "MODE must be prepare or check, not '${MODE}'")
endif()
