# After lab_catalogue.gts: the reports, read as their reader would, hold every part with the
# test's own figures: T52's as its Stop made it (report.yes), T51's as the catalogue made it again.
# T51's pages are made as pictures (report-page-N.png) to look at.
find_program(PDFTOTEXT pdftotext REQUIRED)
find_program(PDFTOPPM pdftoppm REQUIRED)
foreach(test T51 T52)
  set(report ${WORK}/1-2026/${test}/${test}.pdf)
  execute_process(COMMAND ${PDFTOTEXT} -layout ${report} - OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lab_catalogue: pdftotext could not read ${report}")
  endif()
  foreach(part "Test Report: ${test}" "Number of teeth" "steel" "bronze" "Test torque (in-lb)" "smith" "jones"
               "Worn through." "Gear wore past limit. Select Stop Test." "failure by wear" "Cycles to failure"
               "Wear (in)" "Efficiency (%)" "Temperatures" "Event log in brief" "Stops and faults"
               "stop: Gear wore past limit." "operator: Stop")
    string(FIND "${text}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "lab_catalogue: the report of ${test} lacks \"${part}\":\n${text}")
    endif()
  endforeach()
endforeach()
set(report ${WORK}/1-2026/T51/T51.pdf)
execute_process(COMMAND ${PDFTOPPM} -png -r 60 ${report} ${WORK}/report-page RESULT_VARIABLE result)
file(GLOB pages ${WORK}/report-page-*.png)
list(LENGTH pages count)
if(NOT result EQUAL 0 OR count LESS 2)
  message(FATAL_ERROR "lab_catalogue: pdftoppm made ${count} pages of ${report}")
endif()
