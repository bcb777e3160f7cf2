# The computer opponent: planning on small fixtures, the order list, the
# answers, the saved groups, and computer against computer on the sample.
vortrel_test(NAME test_ai_planning LABEL ai GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_planning_test.cpp)
vortrel_test(NAME test_ai_frame LABEL ai GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_frame_test.cpp)
vortrel_test(NAME test_ai_sample_battle LABEL ai GAME TIMEOUT 600
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_sample_battle_test.cpp)
vortrel_test(NAME test_ai_board_planning LABEL ai GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_board_planning_test.cpp)
vortrel_test(NAME test_ai_board_battle LABEL ai GAME TIMEOUT 600
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_board_battle_test.cpp)
vortrel_test(NAME test_ai_board_execution LABEL ai GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_board_execution_test.cpp)
