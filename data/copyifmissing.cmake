# Copies FROM to TO unless TO exists: the setup file there is the user's.
if(NOT EXISTS "${TO}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
