# Fails when any of our own sources is not formatted by the committed .clang-format.
file(GLOB_RECURSE sources
	${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h
	${ROOT}/game/*.cpp ${ROOT}/game/*.h ${ROOT}/app/*.cpp ${ROOT}/app/*.h
	${ROOT}/tools/*.cpp ${ROOT}/tools/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
	${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "some sources are not formatted; run clang-format -i on them")
endif()
