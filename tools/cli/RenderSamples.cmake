# The options dialog's sample pictures, drawn by kalvor-cli from the built edition's map near
# its middle: the three smoothing modes (123 × 99) and the eight detail levels (179 × 179),
# into Data/Samples of the program folder.
#   cmake -DCLI=kalvor-cli -DPROGRAM=bin -P RenderSamples.cmake
execute_process(COMMAND ${CLI} info --edition ${PROGRAM}
    OUTPUT_VARIABLE info RESULT_VARIABLE failed)
string(REGEX MATCH "map extents: *(-?[0-9]+)[^,]*, *(-?[0-9]+)[^-]* - *(-?[0-9]+)[^,]*, *(-?[0-9]+)"
    extents "${info}")
if(failed OR NOT extents)
    message(FATAL_ERROR "kalvor-cli info gave no map extents")
endif()
math(EXPR x "(${CMAKE_MATCH_1} + ${CMAKE_MATCH_3}) / 2")
math(EXPR y "(${CMAKE_MATCH_2} + ${CMAKE_MATCH_4}) / 2")
# The smoothing samples a little north of the middle, among houses with numbers and names.
math(EXPR yHouses "${y} - (${CMAKE_MATCH_4} - ${CMAKE_MATCH_2}) / 16")
set(out ${PROGRAM}/Data/Samples)
file(MAKE_DIRECTORY ${out})
function(render name centre)
    execute_process(COMMAND ${CLI} render --edition ${PROGRAM} --center ${centre}
                            --out ${out}/${name} ${ARGN}
        OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "kalvor-cli render failed for ${name}")
    endif()
endfunction()
foreach(mode 0 1 2)
    render(AA${mode}.png ${x},${yHouses} --width 123 --height 99 --scale 80 --aa ${mode} --3d
           --numbers)
endforeach()
foreach(level 1 2 3 4 5 6 7 8)
    render(Detail${level}.png ${x},${y} --width 179 --height 179 --scale 12 --detail ${level} --aa 2)
endforeach()
