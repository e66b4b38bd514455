# SPDX-License-Identifier: GPL-3.0-or-later
# Draws every picture into a scratch folder and compares each file byte for byte
# with the committed one in res/: the pictures are exactly what the drawing code makes, and no
# committed picture is left without its code.
#   cmake -DPICGEN=... -DRES_DIR=... -DOUT_DIR=... [-DEMULATOR=...]
#         -P picgen_reproduces.cmake
# EMULATOR, a list, runs picgen when it is built for another processor.
foreach(var PICGEN RES_DIR OUT_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${EMULATOR} ${PICGEN} ${OUT_DIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "picgen failed: ${err}")
endif()

file(GLOB drawn RELATIVE ${OUT_DIR} ${OUT_DIR}/*)
file(GLOB committed RELATIVE ${RES_DIR} ${RES_DIR}/*.bmp ${RES_DIR}/*.png ${RES_DIR}/*.ico)
list(SORT drawn)
list(SORT committed)
if(NOT drawn STREQUAL committed)
    list(JOIN drawn " " drawn_text)
    list(JOIN committed " " committed_text)
    message(FATAL_ERROR "picgen draws: ${drawn_text}\nres/ holds: ${committed_text}")
endif()
set(differ)
foreach(file IN LISTS drawn)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${file} ${RES_DIR}/${file}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        list(APPEND differ ${file})
    endif()
endforeach()
if(differ)
    list(JOIN differ " " differ_text)
    message(FATAL_ERROR "redrawn pictures differ from res/: ${differ_text} (run "
                        "tools/draw-pictures.sh and commit, or find what made the drawing "
                        "machine-dependent)")
endif()
list(LENGTH drawn count)
message(STATUS "${count} pictures redrawn byte for byte")
