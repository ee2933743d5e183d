// Following a file name's symbolic links to the file they end at, through
// the seam: a program that replaces a file by renaming a new one over it
// must rename over that file's name, not over the link.
#pragma once

#include <string>
#include <string_view>

#include "buffile/os_services.h"

namespace lexiform {

// Links followed before the name is taken for a loop, as the system's own
// limit.
inline constexpr int MostLinksFollowed = 40;

struct LinkEnd {
  std::string Path;        // the name the links end at
  bool Exists = false;     // whether a file is there
  FileIdentity Identity;   // which one, when it exists
};

// Follows the links from `path`, each relative one from the directory of
// the link that names it. 0, ELOOP past MostLinksFollowed links, ENOENT for
// a link that names nothing, or the error of a look that failed.
Status FollowLinks(std::string_view path, LinkEnd& end);

// Everything up to and including the last slash; "" for a name without one.
std::string_view DirectoryPart(std::string_view path);

}  // namespace lexiform
