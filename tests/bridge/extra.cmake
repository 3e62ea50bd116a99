# The JVM round trip runs the harness of host/ on the JDK found there.
if(TARGET allotment_harness AND ALLOTMENT_JAVA_EXECUTABLE)
  add_dependencies(test_${name} allotment_harness allotment_harness_java)
  target_compile_definitions(test_${name} PRIVATE
    ALLOTMENT_JAVA="${ALLOTMENT_JAVA_EXECUTABLE}"
    ALLOTMENT_HARNESS_JAR="${ALLOTMENT_HARNESS_JAR}"
    ALLOTMENT_HOST_LIBDIR="${ALLOTMENT_HOST_LIBDIR}"
    ALLOTMENT_HOST_PRELOAD="${ALLOTMENT_HOST_PRELOAD}")
endif()
