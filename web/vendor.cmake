# Lays out the lab page in OUT: its own files, then the browser builds of the libraries it uses
# from MODULES (web/node_modules) in vendor/, with one file naming each library, its version and
# its licence.
file(REMOVE_RECURSE ${OUT})
foreach(name IN LISTS PAGE_FILES)
  file(COPY ${SOURCE}/${name} DESTINATION ${OUT})
endforeach()
file(COPY ${MODULES}/mqtt/dist/mqtt.min.js ${MODULES}/uplot/dist/uPlot.iife.min.js ${MODULES}/uplot/dist/uPlot.min.css
     DESTINATION ${OUT}/vendor)
set(licences "The lab page carries these libraries, unchanged, in their browser builds.\n")
foreach(package mqtt uplot)
  file(READ ${MODULES}/${package}/package.json manifest)
  string(JSON version GET "${manifest}" version)
  string(JSON licence GET "${manifest}" license)
  file(GLOB licence_file ${MODULES}/${package}/LICENSE*)
  file(READ ${licence_file} text)
  string(APPEND licences "\n==== ${package} ${version} (${licence}) ====\n\n${text}\n")
endforeach()
file(WRITE ${OUT}/vendor/LICENSES.txt "${licences}")
