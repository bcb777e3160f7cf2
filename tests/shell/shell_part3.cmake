# Phases and their tables, the game's message box, the menu commands and
# the option dialogs.
file(GLOB part3_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)

vortrel_test(NAME test_phases LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/phases_test.cpp ${part3_rc})
vortrel_test(NAME test_msg_box LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/msg_box_test.cpp ${part3_rc})
vortrel_test(NAME test_menu LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp ${part3_rc})
vortrel_test(NAME test_options_dialog LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/options_dialog_test.cpp ${part3_rc})
