// The program's paths on this machine, resolved once from the executable's
// location and the user's local application-data folder.
#pragma once
#include <string>

#include "shell/program_paths.h"

namespace tavrel {

const ProgramPaths& GetProgramPaths();
// Creates the profile folder (one level) when it does not exist; no error is
// reported, callers find out on their first write.
void CreateProfileFolder();

}  // namespace tavrel
