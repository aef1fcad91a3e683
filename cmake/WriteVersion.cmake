# Writes Version.h from its template: cmake -DSOURCE= -DVERSION= -DTEMPLATE=
# -DOUTPUT= -P WriteVersion.cmake. The file keeps its time when nothing changed.
execute_process(COMMAND git -C ${SOURCE} describe --always --dirty --abbrev=12
                OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE failed)
if(failed OR COMMIT STREQUAL "")
  set(COMMIT "unknown")
endif()
string(REPLACE "." "," VERSION_COMMAS "${VERSION}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
