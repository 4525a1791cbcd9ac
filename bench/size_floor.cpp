// The smallest DLL that throws and catches a C++ exception: the floor
// the shipped DLL's size is compared with.
#include <stdexcept>

extern "C" __declspec(dllexport) int REALPluginMain(void *) {
  try {
    throw std::runtime_error("floor");
  } catch (const std::exception &) {
    return 1;
  }
}
