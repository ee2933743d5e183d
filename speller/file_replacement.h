// Putting new contents in a file's place in one step, as the compiler
// replaces a dictionary: the bytes go to a new file of a unique name in the
// same directory, which is renamed over the name only once it is complete,
// so that a failure at any point leaves the old file as it was and no
// reader ever sees half a file. A name that is a symbolic link stands for
// the file it ends at; an old file's permission bits go to the new one.
// Everything goes through the file seam (buffile/os_services.h).
#pragma once

#include <string_view>

#include "buffile/status.h"

namespace lexiform {

// 0, or the errno value of the step that failed (the new file then gone).
Status ReplaceFileContents(std::string_view path, std::string_view bytes);

}  // namespace lexiform
