korvane_bench(shell_cipher_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_cipher.cpp LIBS korvane_shell)
