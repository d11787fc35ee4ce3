# cmake -DFROM=<baked assets> -DTO=<site>/assets -P WebPictures.cmake
# Copies the pictures that the browser build fetches on demand (masks and reference colourings)
# beside the page, leaving out what the asset package already holds.
file(GLOB masks RELATIVE ${FROM} ${FROM}/Mixer/Large/*.png)
file(GLOB references RELATIVE ${FROM} ${FROM}/Mixer/*Org.png)
file(REMOVE_RECURSE ${TO}/Mixer)
foreach(f IN LISTS masks references)
  get_filename_component(dir ${TO}/${f} DIRECTORY)
  file(COPY ${FROM}/${f} DESTINATION ${dir})
endforeach()
file(TOUCH ${TO}/.copied)
