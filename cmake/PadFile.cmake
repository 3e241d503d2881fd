# Pads files to a least size with bytes after their end:
#   cmake -DFILES=path=bytes,path=bytes [-DSTAMP=file] -P PadFile.cmake
# The films the installer times its reads on must be at least as long as
# the reads; what follows a film's last frame is never read by the player.
string(REPLACE "," ";" _entries "${FILES}")
foreach(_entry ${_entries})
  string(REPLACE "=" ";" _pair "${_entry}")
  list(GET _pair 0 _path)
  list(GET _pair 1 _min)
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "PadFile: ${_path} does not exist")
  endif()
  file(SIZE "${_path}" _size)
  if(_size LESS _min)
    math(EXPR _missing "${_min} - ${_size}")
    string(REPEAT " " ${_missing} _pad)
    file(APPEND "${_path}" "${_pad}")
  endif()
endforeach()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
