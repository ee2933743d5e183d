// Putting new contents in a file's place in one step, through the one
// file replacement every program uses (buffile/replace_file.h): the old
// file stays as it was until the whole new one is in place, links are
// followed, permissions, owner and group are kept. A pipe or socket is
// refused; a device is written directly.
#pragma once

#include <string_view>

#include "buffile/status.h"

namespace lexiform {

// 0, or the errno value of the step that failed (the new file then gone);
// EINVAL for a name the replacement refuses.
Status ReplaceFileContents(std::string_view path, std::string_view bytes);

}  // namespace lexiform
