# OpenCV core + imgproc as a baseline for the benchmarks and one agreement test; the app never links it.
# Debian's libopencv-imgproc-dev ships no CMake package file, so fall back to its headers and libraries.
# Sets OpenCV_FOUND, OpenCV_LIBS (targets whose headers are system headers) and OpenCV_INCLUDE_DIRS.
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(NOT OpenCV_FOUND)
  find_path(KELVARRA_OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  find_library(KELVARRA_OPENCV_CORE_LIBRARY opencv_core)
  find_library(KELVARRA_OPENCV_IMGPROC_LIBRARY opencv_imgproc)
  if(KELVARRA_OPENCV_INCLUDE_DIR AND KELVARRA_OPENCV_CORE_LIBRARY AND KELVARRA_OPENCV_IMGPROC_LIBRARY)
    if(NOT TARGET kelvarra_opencv_baseline)
      add_library(kelvarra_opencv_baseline INTERFACE IMPORTED)
      set_target_properties(kelvarra_opencv_baseline PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${KELVARRA_OPENCV_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES "${KELVARRA_OPENCV_IMGPROC_LIBRARY};${KELVARRA_OPENCV_CORE_LIBRARY}")
    endif()
    set(OpenCV_FOUND TRUE)
    set(OpenCV_LIBS kelvarra_opencv_baseline)
    set(OpenCV_INCLUDE_DIRS "${KELVARRA_OPENCV_INCLUDE_DIR}")
  endif()
endif()
