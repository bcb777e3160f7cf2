# The layer map: includes and library symbols run one way down.
vortrel_script_test(NAME structure_include_map LABEL structure
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/include_map.py ${CMAKE_SOURCE_DIR})
vortrel_script_test(NAME structure_link_map LABEL structure
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/link_map.py ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_NM})
