// Sets or removes an environment variable of the test process, on both builds.
#pragma once
#include <cstdlib>
#include <string>

namespace tavrel::sim {

inline void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());  // an empty value removes the variable
#else
  if (value.empty())
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace tavrel::sim
