# The maker of the manual pages' OPTIONS sections (data/man/make_page.cmake)
# on a small page and option table: each option of the table gets an entry in
# its order, with its heading made from its name, other spelling and value,
# and the page's description or else its help line, escaped for roff; a
# description of an option the table lacks, a page without the end of its
# descriptions, and a broken table row are refused.
#   cmake -DMAKER=<make_page.cmake> -DFIXTURE=<folder> -DWORK=<scratch> -P man_options_test.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the maker; `status`, `err` and the page made (`made`) are left set.
function(make_page source table)
  file(REMOVE ${WORK}/page.6)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DTABLE=${table} -DPROGRAM=t
                          -DOUTPUT=${WORK}/page.6 -P ${MAKER}
    RESULT_VARIABLE result ERROR_VARIABLE error)
  set(status ${result} PARENT_SCOPE)
  set(err "${error}" PARENT_SCOPE)
endfunction()

make_page(${FIXTURE}/page.6.in ${FIXTURE}/page.options)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fixture's page was not made:\n${err}")
endif()
file(READ ${WORK}/page.6 made)
file(READ ${FIXTURE}/expected.6 expected)
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "the page made:\n${made}\ndiffers from the one expected:\n${expected}")
endif()

# Pages and tables that must be refused, with the words the refusal must say.
file(READ ${FIXTURE}/page.options table)
string(REGEX REPLACE "--color\t[^\n]*\n" "" without_color "${table}")
file(WRITE ${WORK}/without_color.options "${without_color}")
file(READ ${FIXTURE}/page.6.in page)
string(REPLACE ".\\\" end of options\n" "" unended "${page}")
file(WRITE ${WORK}/unended.6.in "${unended}")
file(WRITE ${WORK}/broken.options "--seed N deal from a fixed seed\n")
set(refusals
  "${FIXTURE}/page.6.in|${WORK}/without_color.options|describes --color, which t does not have"
  "${WORK}/unended.6.in|${FIXTURE}/page.options|no line '.\\\" end of options'"
  "${FIXTURE}/page.6.in|${WORK}/broken.options|not a row of name, other spelling, value and help"
)
foreach(entry IN LISTS refusals)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 source)
  list(GET fields 1 table_file)
  list(GET fields 2 words)
  make_page(${source} ${table_file})
  # CMake wraps its error messages: compare with the blanks run together.
  string(REGEX REPLACE "[ \t\n]+" " " flat "${err}")
  string(FIND "${flat}" "${words}" at)
  if(status EQUAL 0 OR EXISTS ${WORK}/page.6 OR at LESS 0)
    message(FATAL_ERROR "${source} with ${table_file} was not refused with '${words}' "
                        "(status ${status}):\n${err}")
  endif()
endforeach()
message(STATUS "the page was made as expected, and every bad input refused")
