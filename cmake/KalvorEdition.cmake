# Which edition this build makes: "demo" (the synthetic town, the default) or "volgograd"
# (a real district compiled from OpenStreetMap; see tools/make-edition/osm/). The choice
# selects the compiled-in constants (src/app/EditionInfo.cpp) and the data set the build
# writes beside the program in bin/.
set(KALVOR_EDITION "demo" CACHE STRING "Edition to build: demo or volgograd")
set_property(CACHE KALVOR_EDITION PROPERTY STRINGS demo volgograd)
if(NOT KALVOR_EDITION MATCHES "^(demo|volgograd)$")
    message(FATAL_ERROR "KALVOR_EDITION must be demo or volgograd, not '${KALVOR_EDITION}'")
endif()

# The OpenStreetMap extract of the volgograd edition, read in place, and the city's own
# telephone code (numbers with it are cut to their local digits in the directory).
set(KALVOR_OSM_INPUT "${KALVOR_SHARED_DIR}/testdata/osm/volgograd_sovetsky.osm.gz"
    CACHE FILEPATH "OpenStreetMap file the volgograd edition is compiled from")
set(KALVOR_OSM_AREA_CODE "8442")
