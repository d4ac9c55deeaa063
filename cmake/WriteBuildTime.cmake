# Writes the build's date and time, in UTC ("2026-01-02 15:04:05Z"), into the file OUT: the
# build text that the game shows as its version. SOURCE_DATE_EPOCH, when set, stands for now.
if(NOT OUT)
  message(FATAL_ERROR "WriteBuildTime.cmake: give the file to write as -DOUT=...")
endif()
string(TIMESTAMP built "%Y-%m-%d %H:%M:%SZ" UTC)
file(WRITE "${OUT}" "${built}\n")
